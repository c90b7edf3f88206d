// The main frame's bars: user toolbars made in the customisation dialog and kept
// across a restart, commands dropped onto them, user images, docking on every side and
// floating, the tab area's document menu and the lock-key panes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "app/shell/ChildFrame.h"
#include "app/shell/CommandIds.h"
#include "app/shell/LockKeyPanes.h"
#include "app/shell/MainFrame.h"
#include "app/shell/ToolbarCustomizeDlg.h"
#include "app/shell/UserToolbars.h"
#include "geometry/Settings.h"
#include "ViewDouble.h"

namespace frame_bars_test {

namespace fs = std::filesystem;

namespace {

void Drain()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void ForgetToolbars()
{
    for (int slot = 0; slot < kUserToolbarCount; ++slot) {
        SetSettingString("UserToolbars", "Name" + std::to_string(slot), "");
        SetSettingString("UserToolbars", "Buttons" + std::to_string(slot), "");
    }
    SetSettingString("Workspace", "FrameLayout", "");
}

template <class W>
W* Named(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void Select(QListWidget& list, const QString& text)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text() == text)
            list.setCurrentRow(i);
}

// A strip of n user images, each filled with its own grey.
std::string WriteImageStrip(const std::string& name, int n, int height = kUserImageSize)
{
    QImage strip(kUserImageSize * n, height, QImage::Format_RGB888);
    for (int i = 0; i < n; ++i)
        for (int x = 0; x < kUserImageSize; ++x)
            for (int y = 0; y < height; ++y)
                strip.setPixelColor(i * kUserImageSize + x, y, QColor(i * 40, i * 40, i * 40));
    const std::string path = (fs::path(std::getenv("TMPDIR")) / name).string();
    EXPECT_TRUE(strip.save(QString::fromStdString(path), "BMP"));
    return path;
}

}  // namespace

TEST(FrameBarsTest, AUserToolbarMadeInTheDialogSurvivesARestart)
{
    ForgetToolbars();
    {
        CMainFrame frame(nullptr);
        CToolbarCustomizeDlg* dlg = frame.OnCustomize();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(frame.OnCustomize(), dlg) << "one dialog at a time";
        EXPECT_FALSE(dlg->isModal());
        auto* name = Named<QLineEdit>(*dlg, "name");
        auto* commands = Named<QListWidget>(*dlg, "commands");
        name->setText("Inspection");
        Named<QPushButton>(*dlg, "new")->click();
        EXPECT_FALSE(dlg->NewToolbar()) << "a name already taken";
        Select(*commands, "Open...");
        EXPECT_TRUE(dlg->AddSelectedCommand());
        // The frame's own toolbar is neither renamed nor deleted.
        Select(*Named<QListWidget>(*dlg, "toolbars"), frame.GetToolBar()->windowTitle());
        name->setText("Mine");
        EXPECT_FALSE(dlg->RenameToolbar());
        EXPECT_FALSE(dlg->DeleteToolbar());
        // A second one, renamed, then deleted.
        name->setText("Scratch");
        ASSERT_TRUE(dlg->NewToolbar());
        name->setText("Scratch 2");
        EXPECT_TRUE(dlg->RenameToolbar());
        EXPECT_NE(frame.GetUserToolbars().Find("Scratch 2"), nullptr);
        EXPECT_TRUE(dlg->DeleteToolbar());
        EXPECT_EQ(frame.GetUserToolbars().GetBars().size(), 1u);
        dlg->close();
    }
    CMainFrame again(nullptr);
    QToolBar* bar = again.GetUserToolbars().Find("Inspection");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(again.GetUserToolbars().GetBars().size(), 1u);
    EXPECT_EQ(again.GetUserToolbars().GetButtons(bar), (std::vector<UserToolbarButton>{{cmd::FileOpen, -1}}));
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0], again.GetAction(cmd::FileOpen));
    EXPECT_EQ(bar->objectName().toStdString(), "c" + std::to_string(kFirstUserToolbarId));
    ForgetToolbars();
}

TEST(FrameBarsTest, TenUserToolbarsAtMost)
{
    ForgetToolbars();
    CMainFrame frame(nullptr);
    CUserToolbars& bars = frame.GetUserToolbars();
    for (int i = 0; i < kUserToolbarCount; ++i)
        EXPECT_NE(bars.Create(QString("Bar %1").arg(i)), nullptr) << i;
    EXPECT_EQ(bars.Create("Eleven"), nullptr);
    EXPECT_EQ(bars.Create(""), nullptr);
    bars.Remove(bars.Find("Bar 3"));
    QToolBar* again = bars.Create("Bar 3 again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->objectName().toStdString(), "c" + std::to_string(kFirstUserToolbarId + 3));
    ForgetToolbars();
}

TEST(FrameBarsTest, ACommandDroppedOnAUserToolbarBecomesAButton)
{
    ForgetToolbars();
    CMainFrame frame(nullptr);
    QToolBar* bar = frame.GetUserToolbars().Create("Drops");
    ASSERT_NE(bar, nullptr);
    auto drop = [&](const QByteArray& command) {
        QMimeData data;
        data.setData(kCommandMimeType, command);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &enter);
        QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
        return enter.isAccepted() && event.isAccepted();
    };
    EXPECT_TRUE(drop(QByteArray::number(cmd::PrintToPdf)));
    EXPECT_FALSE(drop("999999")) << "no such command";
    // The frame's own toolbar takes no drops.
    QMimeData data;
    data.setData(kCommandMimeType, QByteArray::number(cmd::FileOpen));
    QDropEvent onStandard(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.GetToolBar(), &onStandard);
    EXPECT_EQ(frame.GetUserToolbars().GetButtons(bar), (std::vector<UserToolbarButton>{{cmd::PrintToPdf, -1}}));
    ForgetToolbars();
}

TEST(FrameBarsTest, UserImagesComeFromAStripOfAtMostTheLimit)
{
    EXPECT_EQ(LoadUserImages(WriteImageStrip("three.bmp", 3)).size(), 3u);
    EXPECT_TRUE(LoadUserImages(WriteImageStrip("short.bmp", 3, kUserImageSize - 1)).empty());
    EXPECT_TRUE(LoadUserImages((fs::path(std::getenv("TMPDIR")) / "none.bmp").string()).empty());
    // 24-bit rows of 20 images by 400 rows: more than 819,200 bytes.
    const std::string big = WriteImageStrip("big.bmp", 20, 400);
    ASSERT_GT(fs::file_size(big), size_t(kMaxUserImagesBytes));
    EXPECT_TRUE(LoadUserImages(big).empty());
    const std::vector<UserToolbarButton> parsed = ParseButtons("57601,22831:2,x,:3,0,5:-1,57602");
    EXPECT_EQ(parsed, (std::vector<UserToolbarButton>{{57601, -1}, {22831, 2}, {57602, -1}}));
    EXPECT_EQ(FormatButtons(parsed), "57601,22831:2,57602");

    // A button with a user image runs its command and follows its enabling.
    ForgetToolbars();
    const fs::path before = fs::current_path();
    fs::current_path(std::getenv("TMPDIR"));
    fs::copy_file(WriteImageStrip("strip.bmp", 2), "UserImages.bmp", fs::copy_options::overwrite_existing);
    {
        CMainFrame frame(nullptr);
        fs::current_path(before);
        CUserToolbars& bars = frame.GetUserToolbars();
        ASSERT_EQ(bars.GetUserImages().size(), 2u);
        EXPECT_FALSE(bars.SetUserImages({QIcon()})) << "the first images stay";
        QToolBar* bar = bars.Create("Pictures");
        ASSERT_TRUE(bars.AddCommand(bar, cmd::PrintToPdf, 1));
        QAction* button = bar->actions().back();
        EXPECT_NE(button, frame.GetAction(cmd::PrintToPdf));
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->isEnabled(), frame.GetAction(cmd::PrintToPdf)->isEnabled());
    }
    // Started elsewhere, without the images: the command's own icon, the choice kept.
    CMainFrame again(nullptr);
    QToolBar* bar = again.GetUserToolbars().Find("Pictures");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(again.GetUserToolbars().GetButtons(bar), (std::vector<UserToolbarButton>{{cmd::PrintToPdf, 1}}));
    EXPECT_EQ(bar->actions().back(), again.GetAction(cmd::PrintToPdf));
    ForgetToolbars();
}

TEST(FrameBarsTest, ToolbarsDockOnEverySideFloatAndKeepTheirPlace)
{
    ForgetToolbars();
    {
        CMainFrame frame(nullptr);
        frame.show();
        QToolBar* standard = frame.GetToolBar();
        EXPECT_EQ(standard->allowedAreas(), Qt::AllToolBarAreas);
        EXPECT_TRUE(standard->isMovable());
        EXPECT_TRUE(standard->isFloatable());
        for (Qt::ToolBarArea area : {Qt::LeftToolBarArea, Qt::BottomToolBarArea, Qt::RightToolBarArea}) {
            frame.addToolBar(area, standard);
            EXPECT_EQ(frame.toolBarArea(standard), area);
        }
        // The menu bar stays at the top: no drag grip, no other side.
        auto* menuPane = qobject_cast<QToolBar*>(frame.GetMenuBar()->parentWidget());
        ASSERT_NE(menuPane, nullptr);
        EXPECT_FALSE(menuPane->isMovable());
        EXPECT_FALSE(menuPane->isFloatable());
        EXPECT_EQ(menuPane->allowedAreas(), Qt::TopToolBarArea);
        EXPECT_EQ(frame.toolBarArea(menuPane), Qt::TopToolBarArea);
        // As a layout saved when it could still be moved had it: the next start puts it back.
        frame.addToolBar(Qt::BottomToolBarArea, menuPane);
        QToolBar* mine = frame.GetUserToolbars().Create("Mine");
        frame.GetUserToolbars().AddCommand(mine, cmd::FileOpen);
        Drain();
        // Dragged by its handle, where the style puts it, into the middle of the frame,
        // away from every edge where it would dock again: it floats.
        QStyleOptionToolBar option;
        option.initFrom(mine);
        option.features = QStyleOptionToolBar::Movable;
        option.toolBarArea = Qt::TopToolBarArea;
        option.state |= QStyle::State_Horizontal;
        const QRect handle = mine->style()->subElementRect(QStyle::SE_ToolBarHandle, &option, mine);
        const QPoint from = mine->mapToGlobal(handle.center());
        const QPoint to = frame.mapToGlobal(frame.rect().center());
        auto mouse = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
            QMouseEvent e(type, mine->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(mine, &e);
        };
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 10; ++step)
            mouse(QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        Drain();
        EXPECT_TRUE(mine->isFloating());
        frame.SaveLayout();
        // For a look at the frame under a real display: stay up a while.
        if (const char* hold = std::getenv("SORVI_SHOT_SECONDS"))
            for (int i = 0; i < std::atoi(hold) * 20; ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
    }
    CMainFrame again(nullptr);
    again.show();
    Drain();
    EXPECT_EQ(again.toolBarArea(again.GetToolBar()), Qt::RightToolBarArea);
    EXPECT_EQ(again.toolBarArea(qobject_cast<QToolBar*>(again.GetMenuBar()->parentWidget())), Qt::TopToolBarArea);
    ASSERT_NE(again.GetUserToolbars().Find("Mine"), nullptr);
    EXPECT_TRUE(again.GetUserToolbars().Find("Mine")->isFloating());
    ForgetToolbars();
}

TEST(FrameBarsTest, TabAreaHasItsDocumentMenuAndTheStatusBarItsLockPanes)
{
    SetSettingInt("Sorvi", "ViewState", 0);
    CMainFrame frame(nullptr);
    frame.show();
    Drain();
    auto* menu = frame.GetMdiArea()->findChild<QToolButton*>("document-menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->geometry().right(), frame.GetMdiArea()->width() - 1);
    EXPECT_TRUE(menu->isHidden()) << "no documents, no menu";
    const int key = 0;
    frame.AddView(std::make_unique<CViewDouble>(IHostedView::Kind::Report, &key, "PART"));
    frame.UpdateCommandUI();
    EXPECT_FALSE(menu->isHidden());
    emit menu->menu()->aboutToShow();
    ASSERT_EQ(menu->menu()->actions().size(), 1);
    EXPECT_EQ(menu->menu()->actions()[0]->text(), frame.GetChildren()[0]->windowTitle());
    EXPECT_TRUE(menu->menu()->actions()[0]->isChecked());
    for (LockKey key : {LockKey::Caps, LockKey::Num, LockKey::Scroll}) {
        const QLabel* pane = frame.GetLockKeyPanes().Pane(key);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->parentWidget(), frame.statusBar());
        // Blank unless the platform says the key is on.
        const std::optional<bool> on = ReadLockKeyState(key);
        EXPECT_EQ(pane->text().isEmpty(), !on.value_or(false));
    }
}

// Started without a file (the tab row empty), then documents opened one by one as File >
// Open opens them, with titles long enough for the tab row to scroll, then a narrower
// window: the document menu is there and covers neither scroll arrow.
TEST(FrameBarsTest, TheDocumentMenuStaysBesideTheTabScrollButtons)
{
    SetSettingInt("Sorvi", "ViewState", 0);
    CMainFrame frame(nullptr);
    frame.show();
    Drain();
    QMdiArea* area = frame.GetMdiArea();
    auto* menu = area->findChild<QToolButton*>("document-menu");
    auto* tabs = area->findChild<QTabBar*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(tabs, nullptr);
    const auto check = [&](const char* when, int scrollButtons) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(menu->isVisible());
        const QRect place = menu->geometry();
        EXPECT_FALSE(place.isEmpty());
        EXPECT_TRUE(area->rect().contains(place));
        // What is on top at the menu's place is the menu.
        EXPECT_EQ(area->childAt(place.center()), menu);
        int shown = 0;
        for (QToolButton* scroll : tabs->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (!scroll->isVisible())
                continue;
            ++shown;
            const QRect arrow(scroll->mapTo(area, QPoint(0, 0)), scroll->size());
            EXPECT_FALSE(arrow.intersects(place)) << scroll->objectName().toStdString();
        }
        EXPECT_EQ(shown, scrollButtons);
    };
    const int keys[12] = {};
    frame.AddView(std::make_unique<CViewDouble>(IHostedView::Kind::Report, &keys[0], "PART"));
    Drain();
    check("the first document after an empty start", 0);
    for (int i = 1; i < 12; ++i)
        frame.AddView(std::make_unique<CViewDouble>(IHostedView::Kind::Report, &keys[i],
                                                    "A DOCUMENT WITH A LONG NAME " + std::to_string(i)));
    Drain();
    check("a tab row that scrolls", 2);
    frame.resize(frame.width() - 237, frame.height());
    Drain();
    check("a narrower window", 2);
}

}  // namespace frame_bars_test
