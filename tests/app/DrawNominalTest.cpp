// The nominal drawing pane: the mapping and the selection rule as plain functions,
// then the widget offscreen inside a small owner dialog of the test's own: painting
// and stored positions, the zoom box, re-centring, selection by double click with the
// command to the owner, the status read-out and the context menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/DataExchange.h"
#include "app/nominaleditor/DrawNominal.h"
#include "app/nominaleditor/NomDlgSect.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "tests/datafiles/CaptureSink.h"

namespace draw_nominal_test {

namespace {

// ---- plain functions -----------------------------------------------------------------

TEST(DrawNominalMapping, FitsTheNarrowerDirectionAndASinglePointSitsInTheMiddle)
{
    const PaneRect plot{3, 3, 203, 103};  // 200 by 100 pixels, centre (103, 53)
    // The scale is the pixels per world unit of the tighter direction times 0.95, and the world
    // centre is the middle of the box: 10 by 2 gives min(200/10, 100/2) = 20, 1 by 4 gives
    // min(200/1, 100/4) = 25, and a row 8 wide with no height uses x alone, 200/8 = 25.
    struct Case {
        const char* why;
        double minX, minY, maxX, maxY;
        double scale, worldX, worldY;
    } cases[] = {
        {"one point: both spans none", 5, 7, 5, 7, 0.95, 5, 7},
        {"x decides: 10 wide, 2 high", 0, 0, 10, 2, 20 * 0.95, 5, 1},
        {"y decides: 1 wide, 4 high", -1, -2, 0, 2, 25 * 0.95, -0.5, 0},
        {"a row of points: no y span", 0, 1, 8, 1, 25 * 0.95, 4, 1},
        {"a span at the threshold counts as none", 0, 0, 0.00001, 0.00001, 0.95, 0.000005, 0.000005},
    };
    // With both spans at or below the threshold, as for one point or for spans of 0.00001, the
    // scale is 0.95 and the box's middle lands on the centre pixel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const PaneMapping m = FitToBox(plot, c.minX, c.minY, c.maxX, c.maxY);
        // The device centre is the centre of the plot in every case; only the scale and the world
        // centre depend on the box.
        EXPECT_DOUBLE_EQ(m.deviceX, 103);
        EXPECT_DOUBLE_EQ(m.deviceY, 53);
        EXPECT_NEAR(m.scale, c.scale, 1e-12);
        EXPECT_DOUBLE_EQ(m.worldX, c.worldX);
        EXPECT_DOUBLE_EQ(m.worldY, c.worldY);
    }
    // The single point is drawn at the centre pixel.
    const PaneMapping one = FitToBox(plot, 5, 7, 5, 7);
    int X = 0, Y = 0;
    ASSERT_TRUE(WorldToDevice(one, plot, 5, 7, X, Y));
    EXPECT_EQ(X, 103);
    EXPECT_EQ(Y, 53);
}

TEST(DrawNominalMapping, DrawsOnlyInsideTheMarginTruncatesAndInvertsAboveTheLeastScale)
{
    const PaneRect plot{3, 3, 203, 103};
    PaneMapping m;
    // With this mapping X = 103 + 10 x and Y = 53 - 10 y, truncated; a point is drawn only from
    // left + 2 to right - 2 and from top + 2 to bottom - 2, which is X 5..201 and Y 5..101.
    m.deviceX = 103, m.deviceY = 53, m.worldX = 0, m.worldY = 0, m.scale = 10;
    struct Case {
        double x, y;
        bool drawn;
        int X, Y;
    } cases[] = {
        {0.25, -0.25, true, 105, 55},    // 105.5 and 55.5 truncate
        {-9.5, 0, true, 8, 53},          // 8 = left + 5
        {-9.8, 0, true, 5, 53},          // exactly left + 2
        {-9.81, 0, false, 0, 0},         // just beyond
        {9.8, 0, true, 201, 53},         // exactly right - 2
        {9.9, 0, false, 0, 0},
        {0, 4.8, true, 103, 5},          // exactly top + 2
        {0, -4.8, true, 103, 101},       // exactly bottom - 2
        {0, -4.9, false, 0, 0},
        {1e300, 0, false, 0, 0},         // far away: refused, no overflow
    };
    // -9.81 maps to 4.9 and 9.9 to 202, both past the margin; 1e300 is refused without overflow,
    // and a refused point leaves X and Y as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatText("%g %g", c.x, c.y));
        int X = -7, Y = -7;
        ASSERT_EQ(WorldToDevice(m, plot, c.x, c.y, X, Y), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(X, c.X);
            EXPECT_EQ(Y, c.Y);
        } else {
            EXPECT_EQ(X, -7);  // untouched
        }
    }

    double x = 0, y = 0;
    // (123 - 103) / 10 = 2 and (53 - 33) / 10 = 2, the second positive because device y grows
    // downwards.
    ASSERT_TRUE(DeviceToWorld(m, 123, 33, x, y));
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 2);  // device y runs down
    // A scale of 1e-8 is still inverted; anything smaller, including the 0 of a mapping never
    // fitted, is refused and leaves x and y untouched.
    m.scale = 1e-8;
    EXPECT_TRUE(DeviceToWorld(m, 123, 33, x, y));
    m.scale = 0.99e-8;
    x = y = 42;
    EXPECT_FALSE(DeviceToWorld(m, 123, 33, x, y));
    EXPECT_EQ(x, 42);
    m.scale = 0;  // never fitted
    EXPECT_FALSE(DeviceToWorld(m, 123, 33, x, y));
}

// Extending with a new point puts it first and moves the old first to second; extending with the
// first drops it and moves the second up; extending with the second drops it; a plain click leaves
// only its own point.
TEST(DrawNominal, SelectFollowsTheRuleOfPlainAndExtendingClicks)
{
    QWidget owner;
    // Select needs no owner that takes commands, so a plain widget serves as parent.
    CDrawNominal pane(&owner, QRect(0, 0, 100, 100));
    struct Step {
        bool extend;
        int k;
        int first, second;
        const char* why;
    } steps[] = {
        {true, 7, 7, -1, "extend with nothing selected"},
        {true, 9, 9, 7, "extend with a new point: it comes first"},
        {true, 9, 7, -1, "the first again: the second moves up"},
        {true, 3, 3, 7, "a new point again"},
        {true, 7, 3, -1, "the second again: dropped"},
        {true, 9, 9, 3, ""},
        {false, 7, 7, -1, "a plain click leaves only its point"},
        {false, 7, 7, -1, "the same plain click again"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.why) + " k=" + std::to_string(s.k));
        pane.Select(s.extend, s.k);
        EXPECT_EQ(pane.m_selected1, s.first);
        EXPECT_EQ(pane.m_selected2, s.second);
    }
}

// ---- the widget -------------------------------------------------------------------------

// A small editor of the test's own: owns the pane and records the commands posted to it
// together with the point the pane reported at that moment.
class COwnerDlg : public QDialog, public IDrawNominalOwner {
public:
    // The pane gets a 206 by 106 rectangle inside a shown dialog, so painting, grabbing and
    // mapping to global positions work offscreen.
    COwnerDlg()
    {
        resize(320, 200);
        pane = new CDrawNominal(this, QRect(10, 10, 206, 106));
        show();
    }
    // m_lastClicked is read when the posted command arrives, so each entry in clicked is the point
    // as the owner sees it at that moment.
    void OnDrawNominalCommand(int id) override
    {
        commands.push_back(id);
        clicked.push_back(pane->m_lastClicked);
    }
    CDrawNominal* pane;
    std::vector<int> commands;
    std::vector<int> clicked;
};

// A grid of n by n points one unit apart: point k = (k % n, k / n).
CNomDlgSect Grid(int n)
{
    // Reset with full clears the definition and sizes n squared rows without normals or
    // tolerances; only x and y are set here.
    CNomDlgSect s;
    s.m_name = "G1";
    s.Reset(n * n, 0, 0, true);
    for (int k = 0; k < n * n; ++k) {
        s.Point(k)[CNomDlgSect::kX] = k % n;
        s.Point(k)[CNomDlgSect::kY] = k / n;
    }
    return s;
}

// sendEvent delivers at once, so the pane's handler has run when Send returns; anything the pane
// posts still waits for the event loop.
void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
          Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF local(at);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, held, mods);
    QApplication::sendEvent(w, &e);
}

void Drag(QWidget* w, QPoint from, QPoint to)
{
    Send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    // The move carries the left button as held, which makes it a drag of the zoom box.
    Send(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    Send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

// A double click as the window system delivers it: press, release, double click, release.
void DoubleClick(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at, mods);
    Send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at, mods);
    Send(w, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at, mods);
    Send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at, mods);
}

// Grabbing paints the pane, and painting is when the mapping is fitted and the device positions
// are stored, so the tests paint before they read them.
QImage Paint(CDrawNominal& pane) { return pane.grab().toImage(); }

void ExpectSameMapping(const PaneMapping& a, const PaneMapping& b)
{
    EXPECT_DOUBLE_EQ(a.scale, b.scale);
    EXPECT_DOUBLE_EQ(a.worldX, b.worldX);
    EXPECT_DOUBLE_EQ(a.worldY, b.worldY);
    EXPECT_DOUBLE_EQ(a.deviceX, b.deviceX);
    EXPECT_DOUBLE_EQ(a.deviceY, b.deviceY);
}

TEST(DrawNominal, PaintsFiveBySquaresInTheirColoursAndStoresWhereEachPointWent)
{
    COwnerDlg owner;
    CDrawNominal& pane = *owner.pane;
    EXPECT_EQ(pane.objectName(), "c88888");
    const CNomDlgSect grid = Grid(5);
    pane.SetSection(&grid);
    EXPECT_EQ(pane.m_pointCount, 25);
    // Nose and tail end points are drawn blue, the two selected points (12, then 6 added) red and
    // the other points black, as the mark table below checks.
    pane.m_noseP1 = 8;
    pane.m_tailP2 = 16;
    pane.Select(false, 12);
    pane.Select(true, 6);
    // 22222 in both coordinates is what GetDevicePosition gives for a point that is not drawn.
    EXPECT_EQ(pane.GetDevicePosition(3), QPoint(22222, 22222)) << "nothing drawn before the first paint";
    const QImage image = Paint(pane);

    // The whole grid fitted: each stored position is the truncated mapping of its point.
    const PaneRect& plot = pane.GetPlotRect();
    const QRect client = pane.contentsRect();
    // The plot is the contents inset by three pixels on the left and the right.
    EXPECT_EQ(plot.left, client.left() + 3);
    EXPECT_EQ(plot.right, client.right() + 1 - 3);
    const PaneMapping fit = FitToBox(plot, 0, 0, 4, 4);
    ExpectSameMapping(pane.GetMapping(), fit);
    for (int k = 0; k < 25; ++k) {
        int X = 0, Y = 0;
        // Each stored position is exactly what WorldToDevice gives with the fitted mapping,
        // truncation included.
        ASSERT_TRUE(WorldToDevice(fit, plot, k % 5, k / 5, X, Y));
        EXPECT_EQ(pane.GetDevicePosition(k), QPoint(X, Y)) << k;
    }

    const QColor background = pane.palette().color(QPalette::Base);
    struct {
        int k;
        QColor colour;
    } marks[] = {{8, Qt::blue}, {16, Qt::blue}, {12, Qt::red}, {6, Qt::red}, {7, Qt::black}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.k);
        const QPoint at = pane.GetDevicePosition(m.k);
        // The outline runs from X-2 to X+2; one pixel further is background again.
        for (QPoint corner : {QPoint(-2, -2), QPoint(2, 2), QPoint(-2, 2), QPoint(0, -2)})
            EXPECT_EQ(image.pixelColor(at + corner), m.colour) << corner.x() << "," << corner.y();
        EXPECT_EQ(image.pixelColor(at + QPoint(3, 3)), background);
        EXPECT_EQ(image.pixelColor(at + QPoint(-3, 0)), background);
    }

    // Without a section nothing is there to find any more.
    pane.SetSection(nullptr);
    EXPECT_EQ(pane.m_pointCount, 0);
    DoubleClick(&pane, pane.GetDevicePosition(7));
    QApplication::processEvents();
    EXPECT_TRUE(owner.commands.empty());
}

TEST(DrawNominal, ABoxZoomsOnlyWhenAtLeastFiveByFivePixels)
{
    COwnerDlg owner;
    CDrawNominal& pane = *owner.pane;
    const CNomDlgSect grid = Grid(5);
    pane.SetSection(&grid);
    Paint(pane);
    const PaneMapping fit = pane.GetMapping();
    const QPoint centre = pane.GetDevicePosition(12);

    struct Case {
        QPoint from, to;
        bool zooms;
        const char* why;
    } cases[] = {
        {centre, centre + QPoint(4, 40), false, "4 by 40"},
        {centre, centre + QPoint(40, 4), false, "40 by 4"},
        {centre, centre + QPoint(5, 5), true, "5 by 5"},
        {centre + QPoint(5, 5), centre, true, "5 by 5 dragged up and left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        pane.OnCommand(CDrawNominal::kCmdResetZoom);
        Paint(pane);
        Drag(&pane, c.from, c.to);
        // The drag only requests a zoom; the next paint fits the box and turns the state into
        // kZoomed, while a box under 5 pixels in either direction is dropped and the state stays
        // kFitAll.
        EXPECT_EQ(pane.GetZoomState(), c.zooms ? CDrawNominal::kZoomRequested : CDrawNominal::kFitAll);
        Paint(pane);
        if (!c.zooms) {
            ExpectSameMapping(pane.GetMapping(), fit);
            continue;
        }
        // The box's corners, read with the fitted mapping, become the fitted box.
        EXPECT_EQ(pane.GetZoomState(), CDrawNominal::kZoomed);
        const int left = std::min(c.from.x(), c.to.x());
        const int top = std::min(c.from.y(), c.to.y());
        double x1, y1, x2, y2;
        // The box's lower-left device corner (left, top + 5) gives the world minimum and its
        // upper-right corner (left + 5, top) the maximum, since device y runs down.
        ASSERT_TRUE(DeviceToWorld(fit, left, top + 5, x1, y1));
        ASSERT_TRUE(DeviceToWorld(fit, left + 5, top, x2, y2));
        ExpectSameMapping(pane.GetMapping(), FitToBox(pane.GetPlotRect(), x1, y1, x2, y2));
    }

    // The context menu's reset goes back to the whole section; a new section does too.
    pane.OnCommand(CDrawNominal::kCmdResetZoom);
    Paint(pane);
    ExpectSameMapping(pane.GetMapping(), fit);
    Drag(&pane, centre, centre + QPoint(20, 20));
    Paint(pane);
    ASSERT_EQ(pane.GetZoomState(), CDrawNominal::kZoomed);
    // Setting a section, even the same one, goes back to fitting all of it.
    pane.SetSection(&grid);
    EXPECT_EQ(pane.GetZoomState(), CDrawNominal::kFitAll);
    Paint(pane);
    ExpectSameMapping(pane.GetMapping(), fit);
}

TEST(DrawNominal, ShiftDoubleClickRecentresOnlyWhileZoomedAndKeepsTheScale)
{
    COwnerDlg owner;
    CDrawNominal& pane = *owner.pane;
    const CNomDlgSect grid = Grid(5);
    pane.SetSection(&grid);
    Paint(pane);
    const PaneMapping fit = pane.GetMapping();
    const QPoint aside = pane.GetDevicePosition(12) + QPoint(30, -20);

    // While the whole section is fitted, a Shift double click changes nothing.
    DoubleClick(&pane, aside, Qt::ShiftModifier);
    Paint(pane);
    ExpectSameMapping(pane.GetMapping(), fit);

    const QPoint centre = pane.GetDevicePosition(12);
    Drag(&pane, centre - QPoint(40, 30), centre + QPoint(40, 30));
    Paint(pane);
    ASSERT_EQ(pane.GetZoomState(), CDrawNominal::kZoomed);
    const PaneMapping zoomed = pane.GetMapping();
    double wx, wy;
    // The world point under the click, read with the zoomed mapping, must become the new world
    // centre while the scale stays as it was.
    ASSERT_TRUE(DeviceToWorld(zoomed, aside.x(), aside.y(), wx, wy));
    DoubleClick(&pane, aside, Qt::ShiftModifier);
    Paint(pane);
    const PaneMapping moved = pane.GetMapping();
    EXPECT_DOUBLE_EQ(moved.scale, zoomed.scale);
    EXPECT_DOUBLE_EQ(moved.worldX, wx);
    EXPECT_DOUBLE_EQ(moved.worldY, wy);
    EXPECT_EQ(pane.GetZoomState(), CDrawNominal::kZoomed);
    EXPECT_TRUE(owner.commands.empty()) << "a Shift double click selects nothing";
}

TEST(DrawNominal, DoubleClickSelectsAndPostsTheCommandToTheOwner)
{
    COwnerDlg owner;
    CDrawNominal& pane = *owner.pane;
    const CNomDlgSect grid = Grid(5);
    pane.SetSection(&grid);
    Paint(pane);

    // Two pixels off in both directions still hits (squared distance 8).
    DoubleClick(&pane, pane.GetDevicePosition(7) + QPoint(2, 2));
    // The selection command is posted, so the owner sees it only after the event loop runs; 1026
    // is the id it carries.
    EXPECT_TRUE(owner.commands.empty()) << "posted, not sent";
    QApplication::processEvents();
    EXPECT_EQ(owner.commands, std::vector<int>{1026});
    EXPECT_EQ(owner.clicked, std::vector<int>{7});
    EXPECT_EQ(pane.m_selected1, 7);

    // Control extends the selection: 9 comes first and 7 moves to second.
    DoubleClick(&pane, pane.GetDevicePosition(9), Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(owner.clicked, (std::vector<int>{7, 9}));
    EXPECT_EQ(pane.m_selected1, 9);
    EXPECT_EQ(pane.m_selected2, 7);

    // Away from every point (3 pixels off one way: squared distance 9) nothing happens.
    DoubleClick(&pane, pane.GetDevicePosition(3) + QPoint(3, 0));
    QApplication::processEvents();
    EXPECT_EQ(owner.commands.size(), 2u);
    EXPECT_EQ(pane.m_selected1, 9);

    // The context menu's second command clears both.
    Send(&pane, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, pane.GetDevicePosition(4));
    QMenu* menu = pane.GetContextMenu();
    ASSERT_TRUE(menu->isVisible());
    QAction* clear = menu->findChild<QAction*>("c22801");
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    menu->hide();
    EXPECT_EQ(pane.m_selected1, -1);
    EXPECT_EQ(pane.m_selected2, -1);
}

TEST(DrawNominal, PointsOutsideTheZoomAreNeitherDrawnNorHit)
{
    CaptureSink sink;
    COwnerDlg owner;
    CDrawNominal& pane = *owner.pane;
    const CNomDlgSect grid = Grid(5);
    pane.SetSection(&grid);
    Paint(pane);

    // The read-out names a point by its 1-based number, else the coordinates.
    const QPoint right = pane.GetDevicePosition(13);  // (3, 2), right of the centre
    // A pointer near point 13 names it by its 1-based number, 14, after message 10124.
    Send(&pane, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, right + QPoint(1, -1));
    ASSERT_FALSE(sink.status.empty());
    EXPECT_EQ(sink.status.back(), FormatMessage(10124) + " 14");

    const QPoint centre = pane.GetDevicePosition(12);
    // A 16 by 16 box round point 12 zooms so far that only point 12 stays inside the margin; every
    // other position reads 22222.
    Drag(&pane, centre - QPoint(8, 8), centre + QPoint(8, 8));
    Paint(pane);
    ASSERT_EQ(pane.GetZoomState(), CDrawNominal::kZoomed);
    for (int k = 0; k < 25; ++k) {
        if (k != 12) {
            EXPECT_EQ(pane.GetDevicePosition(k), QPoint(22222, 22222)) << k;
        }
    }

    // Where point 14 was before the zoom there is nothing now.
    Send(&pane, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, right);
    double x, y;
    ASSERT_TRUE(pane.DeviceToWorld(right.x(), right.y(), x, y));
    // Away from any drawn point the read-out gives the world coordinates under the pointer.
    EXPECT_EQ(sink.status.back(), FormatText("X = %f  Y = %f", x, y));
    // Hits use only the positions stored at the last paint, so a double click where point 13 was
    // drawn before the zoom selects nothing.
    DoubleClick(&pane, right);
    QApplication::processEvents();
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_EQ(pane.m_selected1, -1);

    // The one point left is found where it is drawn now.
    DoubleClick(&pane, pane.GetDevicePosition(12));
    QApplication::processEvents();
    EXPECT_EQ(owner.clicked, std::vector<int>{12});
}

TEST(DrawNominal, TheReadOutIsABlankBeforeAnythingWasFitted)
{
    CaptureSink sink;
    COwnerDlg owner;
    // Before any paint has fitted a mapping, the read-out is a single blank, sent once.
    Send(owner.pane, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(50, 50));
    ASSERT_EQ(sink.status.size(), 1u);
    EXPECT_EQ(sink.status[0], " ");
}

TEST(DrawNominal, ARecordWithFewerRowsThanItsCountIsDrawnAsFarAsItGoes)
{
    COwnerDlg owner;
    CNomDlgSect section = Grid(2);
    // Grid(2) holds 4 rows; the pane takes the smaller of the claimed count and the rows actually
    // present.
    section.m_pointCount = 9;  // claims more than it holds
    owner.pane->SetSection(&section);
    EXPECT_EQ(owner.pane->m_pointCount, 4);
    Paint(*owner.pane);
    EXPECT_NE(owner.pane->GetDevicePosition(3), QPoint(22222, 22222));
}

}  // namespace

// Reset keeps or clears the definition fields as asked and sizes the points.
TEST(NomDlgSect, ResetSizesThePointsAndClearsTheDefinitionOnlyWhenFull)
{
    // A new section has no point storage, and -1 marks both end points as none.
    CNomDlgSect s;
    EXPECT_EQ(s.m_pointCount, 0);
    EXPECT_EQ(s.m_points, nullptr);
    EXPECT_EQ(s.m_noseP1, -1);
    EXPECT_EQ(s.m_tailP2, -1);

    s.m_name = "A1";
    s.m_z = 2.5;
    s.m_noseType = CNomDlgSect::kSquareEnd;
    s.m_noseP1 = 4;
    s.m_leChange = 0.2;
    s.m_skewed = 1;
    s.m_orientation = 3;
    // Reset without full sizes the points and sets the two flags but keeps every definition field.
    s.Reset(3, 1, 1, false);
    ASSERT_NE(s.m_points, nullptr);
    EXPECT_EQ(s.m_points->GetRows(), 3);
    // There are eight columns whatever the flags, which the loop over c < 8 below relies on.
    EXPECT_EQ(s.m_points->GetColumns(), 8);
    EXPECT_EQ(s.m_hasNormals, 1);
    EXPECT_EQ(s.m_hasTolerancePair, 1);
    EXPECT_EQ(s.m_noseP1, 4) << "kept without full";
    EXPECT_DOUBLE_EQ(s.m_z, 2.5);
    s.Point(2)[CNomDlgSect::kPlus] = 0.1;

    // Reset with full makes zeroed rows and clears the definition fields, but leaves the name and
    // orientation alone.
    s.Reset(2, 0, 0, true);
    EXPECT_EQ(s.m_pointCount, 2);
    // Point gives null past the last row.
    EXPECT_EQ(s.Point(2), nullptr);
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(s.Point(k)[c], 0.0);
    EXPECT_DOUBLE_EQ(s.m_z, 0);
    EXPECT_EQ(s.m_noseType, 0);
    EXPECT_EQ(s.m_noseP1, -1);
    EXPECT_DOUBLE_EQ(s.m_leChange, 0);
    EXPECT_EQ(s.m_skewed, 0);
    EXPECT_EQ(s.m_name, "A1") << "the name and orientation are not Reset's";
    EXPECT_EQ(s.m_orientation, 3);

    // A count of zero leaves no point storage at all.
    s.Reset(0, 0, 0, true);
    EXPECT_EQ(s.m_points, nullptr);
}

// A picture of the pane for a look (build/test-output/DrawNominal.png): a circle of
// points with both end marks and two selected points.
TEST(DrawNominal, RendersALookAtACircleSection)
{
    COwnerDlg owner;
    CNomDlgSect circle;
    // An ellipse 20 by 8 of 48 points, with the nose at point 0, the tail at point 24, and points
    // 10 and 30 selected.
    circle.Reset(48, 0, 0, true);
    for (int k = 0; k < 48; ++k) {
        circle.Point(k)[CNomDlgSect::kX] = 20 * std::cos(k * 2 * M_PI / 48);
        circle.Point(k)[CNomDlgSect::kY] = 8 * std::sin(k * 2 * M_PI / 48);
    }
    owner.pane->SetSection(&circle);
    owner.pane->m_noseP1 = 0;
    owner.pane->m_tailP1 = 24;
    owner.pane->Select(false, 10);
    owner.pane->Select(true, 30);
    // SORVI_TEST_OUTPUT names the output folder; it is made first so that the save can succeed.
    std::filesystem::create_directories(SORVI_TEST_OUTPUT);
    EXPECT_TRUE(Paint(*owner.pane).save(QString(SORVI_TEST_OUTPUT) + "/DrawNominal.png"));
}

}  // namespace draw_nominal_test
