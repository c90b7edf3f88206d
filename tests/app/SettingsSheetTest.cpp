// The settings sheet offscreen, answered through the scripted modal seam: which pages
// write on OK, the form plot switches and footer lines, the report page's ranges,
// colours and after-OK action (through the main frame's settings command), the
// spline page's percent back-offs and ranges, the compensation page's method buttons
// (settings and flavor), and the database folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QColorDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QMdiSubWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "app/dialogs/ColorBox.h"
#include "app/dialogs/CompensationPage.h"
#include "app/dialogs/DatabasePage.h"
#include "app/dialogs/DialogGround.h"
#include "app/dialogs/FormPlotPage.h"
#include "app/dialogs/ReportPage.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/dialogs/SettingsSheet.h"
#include "app/dialogs/SplinePage.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "app/shell/PasswordGate.h"
#include "analysis/AnalysisFile.h"
#include "datafiles/FlavorFile.h"
#include "datafiles/NominalFile.h"
#include "geometry/Settings.h"
#include "platform/SettingsStore.h"
#include "report/PrinterDefaults.h"
#include "report/SampleCopy.h"
#include "report/SorviDoc.h"
#include "report/SorviView.h"
#include "ViewDouble.h"

namespace settings_sheet_test {

namespace fs = std::filesystem;

namespace {

// Default handed to GetSettingString, so a key that was never written reads back as this marker
// instead of any real value.
constexpr const char* kUnset = "<unset>";

// Values come back as the store's text, so numbers compare as strings such as "1" or "0.005".
std::string Stored(const char* key)
{
    return GetSettingString("Sorvi", key, kUnset);
}

// The store's file is removed and any error from a missing file is ignored; tests call this first
// so that no key from an earlier run is stored.
void ForgetSettings()
{
    std::error_code ec;
    fs::remove(CSettingsStore::Instance().GetPath(), ec);
}

// Switches the sheet to the page before searching it, so every lookup also visits that page; a
// page counts as shown once visited, and OkAtOnceWritesOnlyTheFormPlotPage shows that only shown
// pages write on OK. The dynamic_cast on a reference throws if d is not a settings sheet.
template <class W>
W* Control(QDialog& d, int page, int id)
{
    auto& sheet = dynamic_cast<CSettingsSheet&>(d);
    EXPECT_TRUE(sheet.SetActivePage(page));
    W* w = FindControl<W>(sheet.GetPage(page), id);
    EXPECT_NE(w, nullptr) << "control " << id << " on page " << page;
    return w;
}

void ClickOk(QDialog& d)
{
    FindControl<QPushButton>(&d, kIdOk)->click();
}

struct SheetRun {
    bool accepted = false;
    std::vector<std::string> messages;
};

// One modal run of the sheet; script drives it (and presses OK when it wants to).
SheetRun RunSheet(std::function<void(QDialog&)> script, std::vector<std::function<void(QDialog&)>> nested = {})
{
    // The seam answers modal dialogs in the order they appear: first the sheet with script, then,
    // one by one, the dialogs the sheet opens (for example the colour dialogs), with the nested
    // scripts in their given order.
    CScriptedModalSeam seam;
    seam.dialogScripts.push_back(std::move(script));
    for (auto& n : nested)
        seam.dialogScripts.push_back(std::move(n));
    // The sheet is built after the seam, so the seam is already in place when DoModal shows it.
    CSettingsSheet sheet(CSettingsSheet::kCaptionId);
    const bool accepted = sheet.DoModal() == QDialog::Accepted;
    // The messages are copied out before the seam is destroyed on return.
    return {accepted, seam.messages};
}

// Pixels of colour c in rect of the window as it shows now: the screen's copy, not a
// new drawing of the window.
int ShownPixels(QWidget& window, const QColor& c, QRect rect = {})
{
    // Pending events are served first so that paints already queued reach the screen before it is
    // grabbed.
    QCoreApplication::processEvents();
    // grabWindow copies what the screen shows, so a plot that has not been painted again still
    // shows its old colours; grab() would draw the widget afresh.
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    if (rect.isNull())
        rect = shot.rect();
    int n = 0;
    // The loops clamp the rectangle to the image, so a window rectangle reaching past the grab
    // costs nothing; pixels count only on an exact colour match.
    for (int y = std::max(0, rect.top()); y <= std::min(shot.height() - 1, rect.bottom()); ++y)
        for (int x = std::max(0, rect.left()); x <= std::min(shot.width() - 1, rect.right()); ++x)
            if (shot.pixelColor(x, y) == c)
                ++n;
    return n;
}

// A hosted view that counts the frame's updates.
class CCountingView : public CViewDouble {
public:
    using CViewDouble::CViewDouble;
    // Each update the frame sends to its views adds one, so a test can count how many updates each
    // view received.
    void OnUpdate() override { ++updates; }
    int updates = 0;
};

}  // namespace

// Every line of the best-fit footer list reads whole, without scrolling, on the sheet
// as it first shows.
TEST(SettingsSheetTest, EveryBestFitFooterLineIsWholeInView)
{
    ForgetSettings();
    int lines = 0;
    RunSheet([&](QDialog& d) {
        QCoreApplication::processEvents();
        // Page 0 is the form plot page, the page the sheet opens on; all five page indexes used
        // here follow the titles checked in OkAtOnceWritesOnlyTheFormPlotPage.
        auto* list = Control<QListWidget>(d, 0, CFormPlotPage::kFooterListId);
        const QRect view = list->viewport()->rect();
        lines = list->count();
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            const QRect place = list->visualItemRect(item);
            // The item's rectangle must lie inside the viewport, so no line needs a vertical
            // scroll to be seen.
            EXPECT_TRUE(view.contains(place)) << item->text().toStdString();
            // The room from the item's left edge to the viewport's right edge must be at least the
            // text's width, so no line is cut off on the right.
            EXPECT_GE(view.right() - place.left(), list->fontMetrics().horizontalAdvance(item->text()))
                << item->text().toStdString();
        }
    });
    // The count is taken inside the script and checked after the run, against the page's own
    // number of footer lines.
    EXPECT_EQ(lines, CFormPlotPage::kFooterLines);
}

TEST(SettingsSheetTest, OkAtOnceWritesOnlyTheFormPlotPage)
{
    ForgetSettings();
    std::vector<std::string> titles;
    std::string caption;
    const SheetRun run = RunSheet([&](QDialog& d) {
        auto& sheet = dynamic_cast<CSettingsSheet&>(d);
        caption = d.windowTitle().toStdString();
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            titles.push_back(sheet.GetPage(i)->GetTitle());
        // The sheet opens on page 0, the only page shown when OK follows at once.
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        ClickOk(d);
    });
    EXPECT_TRUE(run.accepted);
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(caption, "Settings");
    EXPECT_EQ(titles, (std::vector<std::string>{"Form Plot", "Report", "Spline", "Compensation", "Database"}));
    // The form plot page's defaults, all of them.
    EXPECT_EQ(Stored("DeviationLegs"), "1");
    EXPECT_EQ(Stored("MeasuredCurve"), "1");
    EXPECT_EQ(Stored("PointTolerances"), "1");
    for (const char* key : CFormPlotPage::kFooterKeys)
        EXPECT_EQ(Stored(key), "1") << key;
    // Nothing of the pages never shown.
    for (const char* key : {"ZoomScreen", "Orientation", "MaxHeight", "NominalColor", "SegmentsPerCurve",
                            "MeaMclLEBackoff", "CompensationMethod", "FilterSpacing", "Database", "SaveZoneForm"})
        EXPECT_EQ(Stored(key), kUnset) << key;
}

TEST(SettingsSheetTest, CancelWritesNothing)
{
    ForgetSettings();
    const SheetRun run = RunSheet([](QDialog& d) {
        // A value typed on the spline page, which also visits that page, must still not be written
        // when the sheet is cancelled.
        Control<QLineEdit>(d, 2, 1037)->setText("100");
        FindControl<QPushButton>(&d, kIdCancel)->click();
    });
    EXPECT_FALSE(run.accepted);
    // Not even the first page, shown from the start, writes anything on Cancel.
    EXPECT_EQ(Stored("DeviationLegs"), kUnset);
    EXPECT_EQ(Stored("SegmentsPerCurve"), kUnset);
}

TEST(SettingsSheetTest, FormPlotPageShowsTheSettingsAndStoresTheFooterLines)
{
    ForgetSettings();
    // These values are stored before the sheet opens, so the page has to read them in when it
    // shows.
    SetSettingInt("Sorvi", "LabelSides", 1);
    SetSettingInt("Sorvi", "AxisDisplay", 2);
    SetSettingInt("Sorvi", "FooterUnits", 0);
    SetSettingInt("Sorvi", "FooterStdDev", 5);  // any non-zero selects its line
    const SheetRun run = RunSheet([](QDialog& d) {
        auto* list = Control<QListWidget>(d, 0, CFormPlotPage::kFooterListId);
        // Eleven lines, running from "Section title" to "Std dev"; the last one is selected
        // because of the FooterStdDev value of 5 stored above.
        ASSERT_EQ(list->count(), 11);
        EXPECT_EQ(list->item(0)->text().toStdString(), "Section title");
        EXPECT_EQ(list->item(10)->text().toStdString(), "Std dev");
        EXPECT_FALSE(list->item(2)->isSelected());
        EXPECT_TRUE(list->item(10)->isSelected());
        EXPECT_TRUE(Control<QCheckBox>(d, 0, 1016)->isChecked());
        // The stored AxisDisplay value of 2 picks entry 2 of kAxisDisplayIds. MeasuredCurve was
        // never stored, so entry 1 is its default, which OkAtOnce also stores as "1".
        EXPECT_TRUE(Control<QRadioButton>(d, 0, CFormPlotPage::kAxisDisplayIds[2])->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(d, 0, CFormPlotPage::kMeasuredCurveIds[1])->isChecked());
        // No line selected; legs off; measured curve "none".
        list->clearSelection();
        Control<QCheckBox>(d, 0, 1006)->setChecked(false);
        Control<QRadioButton>(d, 0, CFormPlotPage::kMeasuredCurveIds[0])->click();
        ClickOk(d);
    });
    EXPECT_TRUE(run.accepted);
    // With no line selected every footer key is written as 0, so the 5 stored before becomes 0 as
    // well.
    for (const char* key : CFormPlotPage::kFooterKeys)
        EXPECT_EQ(Stored(key), "0") << key;
    EXPECT_EQ(Stored("DeviationLegs"), "0");
    EXPECT_EQ(Stored("MeasuredCurve"), "0");
    // Settings left alone on a shown page are written back as they were read.
    EXPECT_EQ(Stored("AxisDisplay"), "2");
    EXPECT_EQ(Stored("LabelSides"), "1");
}

// The settings command of the main frame: gated; a visited report page writes all of
// its settings, sets the paper orientation and updates every view, also unchanged;
// OK with only the first page shown updates nothing.
TEST(SettingsSheetTest, ReportPageOkAppliesTheOrientationAndUpdatesEveryView)
{
    ForgetSettings();
    CMainFrame frame(nullptr);
    int report = 0, math = 0;
    auto reportView = std::make_unique<CCountingView>(IHostedView::Kind::Report, &report, "A.RPT");
    auto mathView = std::make_unique<CCountingView>(IHostedView::Kind::MathFile, &math, "B.MTH");
    CCountingView* r = reportView.get();
    CCountingView* m = mathView.get();
    frame.AddView(std::move(reportView));
    frame.AddView(std::move(mathView));
    int asked = 0;
    // The gate is replaced by one that counts each request and always grants it; previous holds
    // the gate that was in place, and the end of the test puts it back.
    auto previous = SetPasswordGateForTest([&](QWidget*) { return ++asked, true; });

    // One settings command: exactly one dialog, the sheet, must be recorded, and its result tells
    // whether OK was pressed.
    auto run = [&](std::function<void(QDialog&)> script) {
        CScriptedModalSeam seam;
        seam.dialogScripts.push_back(std::move(script));
        EXPECT_TRUE(frame.RunCommand(cmd::Settings));
        EXPECT_EQ(seam.dialogs.size(), 1u);
        // If the expectation above already failed, the empty list is not indexed.
        return seam.dialogs.empty() ? false : seam.dialogs[0].result == QDialog::Accepted;
    };

    // Only the first page shown: no orientation, no update.
    SetPrinterOrientation(kPrinterPortrait);
    EXPECT_TRUE(run([](QDialog& d) { ClickOk(d); }));
    EXPECT_EQ(asked, 1);
    // Only the first page was shown, so neither view got an update.
    EXPECT_EQ(r->updates + m->updates, 0);
    EXPECT_EQ(GetPrinterOrientation(), kPrinterPortrait);
    EXPECT_EQ(Stored("ZoomScreen"), kUnset);

    // Report page visited, nothing changed: every setting written with its default.
    EXPECT_TRUE(run([](QDialog& d) {
        auto& sheet = dynamic_cast<CSettingsSheet&>(d);
        EXPECT_TRUE(sheet.SetActivePage(1));
        ClickOk(d);
    }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(m->updates, 1);
    // The report page's default orientation, stored as "1", sets the printer to landscape even
    // though nothing on the page was changed.
    EXPECT_EQ(GetPrinterOrientation(), kPrinterLandscape);
    // The colour defaults are stored as decimal integers of the colour reference: 16711680 is
    // 0xFF0000, 65280 is 0x00FF00 and 255 is 0x0000FF.
    const std::pair<const char*, const char*> defaults[] = {
        {"ZoomScreen", "2"},       {"AngleFormat", "1"},    {"ViewState", "0"},         {"Orientation", "1"},
        {"NominalColor", "0"},     {"PlusTolColor", "16711680"}, {"MinusTolColor", "16711680"},
        {"PlusInTolColor", "65280"}, {"MinusInTolColor", "65280"}, {"PlusOutTolColor", "255"},
        {"MinusOutTolColor", "255"}, {"CloseAll", "1"},      {"ExpandTols", "0"},        {"FontUnits", "0"},
        {"DecimalsInch", "4"},     {"DecimalsMM", "3"},     {"DecimalsAngle", "3"},     {"StartMinimized", "0"},
        {"AbortFailed", "0"},      {"AutoPDF", "0"},        {"MaxHeight", "0.2"},
    };
    for (const auto& [key, value] : defaults)
        EXPECT_EQ(Stored(key), value) << key;

    // Portrait chosen: the printer defaults follow at once.
    EXPECT_TRUE(run([](QDialog& d) {
        // Entry 0 of kOrientationIds is portrait: the printer follows it as soon as the command
        // returns.
        Control<QRadioButton>(d, 1, CReportPage::kOrientationIds[0])->click();
        ClickOk(d);
    }));
    EXPECT_EQ(GetPrinterOrientation(), kPrinterPortrait);
    // Each OK with the report page visited adds one update to every view, whatever its kind.
    EXPECT_EQ(r->updates, 2);
    EXPECT_EQ(m->updates, 2);

    // Refused by the gate: no sheet at all.
    SetPasswordGateForTest([&](QWidget*) { return ++asked, false; });
    {
        CScriptedModalSeam seam;
        EXPECT_TRUE(frame.RunCommand(cmd::Settings));
        EXPECT_TRUE(seam.dialogs.empty());
    }
    SetPasswordGateForTest(previous);
}

TEST(SettingsSheetTest, ViewStateTakesEffectAtTheNextFrame)
{
    ForgetSettings();
    CMainFrame frame(nullptr);
    ASSERT_EQ(frame.GetMdiArea()->viewMode(), QMdiArea::TabbedView);
    CScriptedModalSeam seam;
    seam.dialogScripts.push_back([](QDialog& d) {
        // Entry 1 of kViewStateIds is stored as "1". The frame already open stays tabbed, and only
        // a frame built afterwards opens in sub-window mode, so the setting is read when a frame
        // is built.
        Control<QRadioButton>(d, 1, CReportPage::kViewStateIds[1])->click();
        ClickOk(d);
    });
    EXPECT_TRUE(frame.RunCommand(cmd::Settings));
    EXPECT_EQ(Stored("ViewState"), "1");
    EXPECT_EQ(frame.GetMdiArea()->viewMode(), QMdiArea::TabbedView);
    CMainFrame next(nullptr);
    EXPECT_EQ(next.GetMdiArea()->viewMode(), QMdiArea::SubWindowView);
}

// One field of a page set to a text, then OK: accepted (and the setting stored as
// expected) or refused with a message, the sheet open and nothing stored.
TEST(SettingsSheetTest, RangesOfTheReportAndSplinePages)
{
    struct Case {
        int page;
        int id;
        const char* text;
        const char* key;
        // A null stored value marks a refused case. In the cases, DecimalsInch refuses 0 and 7 but
        // takes 6. DecimalsMM takes 0 and refuses 7. DecimalsAngle takes 4 but refuses 5 and the
        // non-integer 2.5. MaxHeight must be positive and finite. Back-offs are typed in percent
        // and stored as fractions, so 0.5 becomes 0.005, 5.5 is refused, 0 is taken and a negative
        // value is refused. Segments per curve refuse 49 and 2001 but take 50.
        const char* stored;  // null: refused
    } cases[] = {
        {1, 1247, "0", "DecimalsInch", nullptr},
        {1, 1247, "7", "DecimalsInch", nullptr},
        {1, 1247, "6", "DecimalsInch", "6"},
        {1, 1248, "0", "DecimalsMM", "0"},
        {1, 1248, "7", "DecimalsMM", nullptr},
        {1, 1249, "5", "DecimalsAngle", nullptr},
        {1, 1249, "4", "DecimalsAngle", "4"},
        {1, 1249, "2.5", "DecimalsAngle", nullptr},
        {1, CReportPage::kMaxHeightId, "0", "MaxHeight", nullptr},
        {1, CReportPage::kMaxHeightId, "-0.1", "MaxHeight", nullptr},
        {1, CReportPage::kMaxHeightId, "nan", "MaxHeight", nullptr},
        {1, CReportPage::kMaxHeightId, "inf", "MaxHeight", nullptr},
        {1, CReportPage::kMaxHeightId, "0.15", "MaxHeight", "0.15"},
        {2, 1046, "0.5", "MeaMclLEBackoff", "0.005"},
        {2, 1046, "5.5", "MeaMclLEBackoff", nullptr},
        {2, 1047, "0", "NomMclTEBackoff", "0"},
        {2, 1047, "-0.1", "NomMclTEBackoff", nullptr},
        {2, 1037, "49", "SegmentsPerCurve", nullptr},
        {2, 1037, "2001", "SegmentsPerCurve", nullptr},
        {2, 1037, "50", "SegmentsPerCurve", "50"},
        {2, 1250, "64", "NominalMCLPoints", nullptr},
        {2, 1250, "400", "NominalMCLPoints", "400"},
        {2, 1251, "401", "MeasuredMCLPoints", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // Settings are cleared for each case, so a value stored by an earlier accepted case cannot
        // look like a stored refusal.
        ForgetSettings();
        bool leftOpen = false;
        const SheetRun run = RunSheet([&](QDialog& d) {
            Control<QLineEdit>(d, c.page, c.id)->setText(c.text);
            ClickOk(d);
            // Read right after the click: a refused OK keeps the sheet visible.
            leftOpen = d.isVisible();
        });
        if (c.stored) {
            EXPECT_TRUE(run.accepted);
            EXPECT_TRUE(run.messages.empty());
            EXPECT_EQ(Stored(c.key), c.stored);
        } else {
            EXPECT_TRUE(leftOpen);
            EXPECT_FALSE(run.accepted);
            EXPECT_EQ(run.messages.size(), 1u);
            EXPECT_EQ(Stored(c.key), kUnset);
            EXPECT_EQ(Stored("DeviationLegs"), kUnset);  // the shown first page neither
        }
    }
}

TEST(SettingsSheetTest, SplinePageShowsPercentAndTheDefaultsTheCalculationsUse)
{
    ForgetSettings();
    // The back-off is stored as a fraction, so 0.02 must show as "2" in field 1045.
    SetSettingDouble("Sorvi", "NomMclLEBackoff", 0.02);
    std::map<int, std::string> shown;
    const SheetRun run = RunSheet([&](QDialog& d) {
        for (int id : {1037, 1250, 1251, 1046, 1048, 1045, 1047})
            shown[id] = Control<QLineEdit>(d, 2, id)->text().toStdString();
        EXPECT_TRUE(Control<QCheckBox>(d, 2, 1040)->isChecked());
        ClickOk(d);
    });
    EXPECT_TRUE(run.accepted);
    // Without any stored value the fields show 2000 segments, 75 points for both point counts and
    // back-offs of 0.4 and 0.1 percent. After OK these are stored as 0.004 and 0.001, while the
    // stored 0.02 comes back unchanged.
    EXPECT_EQ(shown[1037], "2000");
    EXPECT_EQ(shown[1250], "75");
    EXPECT_EQ(shown[1251], "75");
    EXPECT_EQ(shown[1046], "0.4");
    EXPECT_EQ(shown[1048], "0.4");
    EXPECT_EQ(shown[1045], "2");
    EXPECT_EQ(shown[1047], "0.1");
    EXPECT_EQ(Stored("NominalMCLPoints"), "75");
    EXPECT_EQ(Stored("MeasuredMCLPoints"), "75");
    EXPECT_EQ(Stored("MeaMclLEBackoff"), "0.004");
    EXPECT_EQ(Stored("NomMclTEBackoff"), "0.001");
    EXPECT_EQ(Stored("NomMclLEBackoff"), "0.02");
    EXPECT_EQ(Stored("MeasuredRemove"), "1");
}

namespace {
// The sample blade computed in a fresh folder with the settings as they stand: every
// file the run leaves (its math file and result files), by name.
std::map<std::string, std::string> SampleResults(const std::string& name)
{
    // Each call works in its own folder under TMPDIR, removed and made anew first, so no file left
    // by an earlier call takes part.
    const std::string samples = std::string(SORVI_SOURCE_DIR) + "/samples/";
    const fs::path dir = fs::path(std::getenv("TMPDIR")) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : {"BLADE.RPT", "BLADE.FLV", "BLADE.TOL"})
        fs::copy_file(samples + f, dir / f);
    // No results database here.
    std::ifstream in(dir / "BLADE.FLV");
    std::string flavor((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The first occurrence of this line is cut out of the copied flavor, and the file is written
    // again with the rest.
    flavor.erase(flavor.find("SAVEDP DATABASE\n"), std::string("SAVEDP DATABASE\n").size());
    std::ofstream(dir / "BLADE.FLV") << flavor;
    std::string math = (dir / "BLADE.MTH").string();
    // The math file's path points into the fresh folder, where BLADE.MTH is then expected among
    // the results.
    CNominalFile nominal(samples + "BLADE.NOM", nullptr, "", math);
    EXPECT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
    // The flag is set only around the report's load and reset afterwards, so writing result files
    // belongs to this run alone.
    WriteOutputsFlag = 1;
    {
        // The document lives only inside this block, so it has ended before the folder is listed.
        CSorviDoc doc;
        doc.SetLogFolder(dir.string() + "/");
        doc.Load((dir / "BLADE.RPT").string());
    }
    WriteOutputsFlag = 0;
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        std::ifstream f(e.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // A report names the analysis file: the run's folder is no result.
        for (size_t at = text.find(dir.string()); at != std::string::npos; at = text.find(dir.string(), at))
            text.replace(at, dir.string().size(), "FOLDER");
        files[e.path().filename().string()] = text;
    }
    return files;
}
}  // namespace

TEST(SettingsSheetTest, OkWithNothingChangedLeavesEveryResultByteForByte)
{
    ForgetSettings();
    // The first run happens while no setting is stored, so every value it uses comes from its
    // defaults.
    const auto before = SampleResults("results-before");
    ASSERT_TRUE(before.count("BLADE.CMM") && before.count("BLADE.MCL") && before.count("BLADE.MTH"));
    ASSERT_TRUE(before.count("Sorvi.Log"));
    // Every page shown, nothing changed.
    const SheetRun run = RunSheet([](QDialog& d) {
        auto& sheet = dynamic_cast<CSettingsSheet&>(d);
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            EXPECT_TRUE(sheet.SetActivePage(i));
        ClickOk(d);
    });
    EXPECT_TRUE(run.accepted);
    // A spline setting is stored now, so the second run reads stored values where the first used
    // defaults.
    ASSERT_NE(Stored("MeasuredMCLPoints"), kUnset);
    const auto after = SampleResults("results-after");
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [file, text] : before) {
        const std::string& other = after.at(file);
        // The position of the first differing byte, used only to show 60 characters of both texts
        // around it; the four-iterator mismatch also stops at the end of the shorter text.
        const auto at = std::mismatch(text.begin(), text.end(), other.begin(), other.end()).first - text.begin();
        EXPECT_TRUE(other == text) << file << " differs at byte " << at << ": \"" << text.substr(size_t(at), 60)
                                   << "\" against \"" << other.substr(size_t(at), 60) << "\"";
    }
}

TEST(SettingsSheetTest, ColourSwatchesTakeTheChosenColourAndKeepItOnCancel)
{
    // A colour reference keeps red in its lowest byte and blue in its highest, so QColor(0x12,
    // 0x34, 0x56) becomes 0x563412.
    EXPECT_EQ(ColorFromRef(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromRef(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(RefFromColor(QColor(0x12, 0x34, 0x56)), 0x563412u);

    ForgetSettings();
    // 0x0000FF is stored, which by the layout above is red.
    SetSettingInt("Sorvi", "PlusOutTolColor", 0x0000FF);
    ColorRef afterOk = 0, afterCancel = 0;
    QColor painted;
    const SheetRun run = RunSheet(
        [&](QDialog& d) {
            auto& sheet = dynamic_cast<CSettingsSheet&>(d);
            ASSERT_TRUE(sheet.SetActivePage(1));
            auto* swatch = dynamic_cast<CColorBox*>(FindControlWidget(sheet.GetPage(1), 1041));
            ASSERT_NE(swatch, nullptr);
            EXPECT_EQ(swatch->GetColor(), 0x0000FFu);
            // The centre pixel of a fresh drawing of the swatch, expected to be the stored red.
            painted = swatch->grab().toImage().pixelColor(swatch->width() / 2, swatch->height() / 2);
            // Each click of button 1025 opens a colour dialog, and the seam answers them in order
            // with the two nested scripts below.
            Control<QPushButton>(d, 1, 1025)->click();  // OK in the colour dialog
            afterOk = swatch->GetColor();
            Control<QPushButton>(d, 1, 1025)->click();  // Cancel
            afterCancel = swatch->GetColor();
            ClickOk(d);
        },
        {[](QDialog& c) {
             auto& dlg = dynamic_cast<QColorDialog&>(c);
             // The colour dialog opens on the swatch's current colour.
             EXPECT_EQ(dlg.currentColor(), QColor(255, 0, 0));
             // This choice is accepted, so the swatch takes reference 0x302010.
             dlg.setCurrentColor(QColor(0x10, 0x20, 0x30));
             dlg.accept();
         },
         [](QDialog& c) {
             dynamic_cast<QColorDialog&>(c).setCurrentColor(QColor(0, 255, 255));
             // The colour is changed and then the dialog is rejected, so the swatch must keep
             // 0x302010.
             c.reject();
         }});
    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(painted, QColor(255, 0, 0));
    EXPECT_EQ(afterOk, 0x302010u);
    EXPECT_EQ(afterCancel, 0x302010u);
    // The chosen reference is stored as its decimal number.
    EXPECT_EQ(Stored("PlusOutTolColor"), std::to_string(0x302010));
}

TEST(SettingsSheetTest, CompensationMethodHidesTheSpacingAndKeepsIt)
{
    ForgetSettings();
    SetSettingInt("Sorvi", "FilterSpacing", 7);
    bool hiddenAfter1 = false, shownAfter0 = false, hiddenAgain = false;
    const SheetRun run = RunSheet([&](QDialog& d) {
        auto* spacing = Control<QLineEdit>(d, 3, CCompensationPage::kFilterSpacingId);
        auto* label = Control<QLabel>(d, 3, CCompensationPage::kSpacingLabelId);
        EXPECT_EQ(spacing->text(), "7");
        EXPECT_TRUE(spacing->isVisible());
        // Method 1 hides the spacing field, its label and its unit; method 0 shows the field and
        // label again.
        Control<QRadioButton>(d, 3, CCompensationPage::kMethod1Id)->click();
        // isHidden is used for the hidden checks because it reports whether the widget itself was
        // hidden, while isVisible is true only when it and all its parents are shown.
        hiddenAfter1 = spacing->isHidden() && label->isHidden() &&
                       Control<QLabel>(d, 3, CCompensationPage::kSpacingUnitId)->isHidden();
        Control<QRadioButton>(d, 3, CCompensationPage::kMethod0Id)->click();
        shownAfter0 = spacing->isVisible() && label->isVisible();
        Control<QRadioButton>(d, 3, CCompensationPage::kMethod1Id)->click();
        hiddenAgain = spacing->isHidden();
        ClickOk(d);
    });
    EXPECT_TRUE(run.accepted);
    EXPECT_TRUE(hiddenAfter1);
    EXPECT_TRUE(shownAfter0);
    EXPECT_TRUE(hiddenAgain);
    // The spacing of 7 is still stored although its field ended hidden. ResortEnds and
    // RemoveSquare, never touched, are stored as 1 and 0.
    EXPECT_EQ(Stored("CompensationMethod"), "1");
    EXPECT_EQ(Stored("FilterSpacing"), "7");
    EXPECT_EQ(Stored("ResortEnds"), "1");
    EXPECT_EQ(Stored("RemoveSquare"), "0");
}

TEST(SettingsSheetTest, AMethodClickChecksTheSpacingRange)
{
    // Both 0 and 51 are refused as soon as a method button is clicked; the message gives the range
    // as 1 to 50.
    for (const char* text : {"0", "51"}) {
        SCOPED_TRACE(text);
        ForgetSettings();
        std::vector<std::string> atClick;
        bool stillShown = false;
        const SheetRun run = RunSheet([&](QDialog& d) {
            auto* spacing = Control<QLineEdit>(d, 3, CCompensationPage::kFilterSpacingId);
            spacing->setText(text);
            // This click is refused: it shows one message, and the field stays visible although
            // method 1 would otherwise hide it.
            Control<QRadioButton>(d, 3, CCompensationPage::kMethod1Id)->click();
            // The refused spacing stays in view to be mended.
            stillShown = spacing->isVisible();
            spacing->setText("50");
            // With 50 typed the click passes, so the run shows no second message, and OK then
            // stores 50.
            Control<QRadioButton>(d, 3, CCompensationPage::kMethod1Id)->click();
            ClickOk(d);
        });
        ASSERT_EQ(run.messages.size(), 1u);
        // The message contains the value as typed.
        EXPECT_NE(run.messages[0].find(text), std::string::npos) << run.messages[0];
        EXPECT_NE(run.messages[0].find("1 to 50"), std::string::npos) << run.messages[0];
        EXPECT_TRUE(stillShown);
        EXPECT_TRUE(run.accepted);
        EXPECT_EQ(Stored("FilterSpacing"), "50");
    }
}

// The flavor editor's use of the page: the flavor's values in, OK stores them back
// into the flavor and writes no setting.
TEST(SettingsSheetTest, CompensationPageWithAFlavorEditsTheFlavor)
{
    ForgetSettings();
    // The path does not exist, so the values the page should show are set by hand on the flavor
    // object.
    CFlavorFile flavor("/nonexistent/sheet.flv", "");
    flavor.m_compensationMethod = 1;
    flavor.m_filterSpacing = 9;
    flavor.m_resortEnds = 0;
    CScriptedModalSeam seam;
    bool hidden = false;
    std::string shownSpacing;
    seam.dialogScripts.push_back([&](QDialog& d) {
        // FindControl works on the dialog directly, as this sheet is a plain property sheet with
        // one page and the Control helper needs a settings sheet.
        auto* spacing = FindControl<QLineEdit>(&d, CCompensationPage::kFilterSpacingId);
        shownSpacing = spacing->text().toStdString();
        // Hidden at first because the flavor's method is 1.
        hidden = spacing->isHidden();
        FindControl<QRadioButton>(&d, CCompensationPage::kMethod0Id)->click();
        spacing->setText("12");
        FindControl<QCheckBox>(&d, CCompensationPage::kRemoveSquareId)->setChecked(true);
        ClickOk(d);
    });
    CSorviPropertySheet sheet("Flavor");
    auto* page = static_cast<CCompensationPage*>(sheet.AddPage(std::make_unique<CCompensationPage>()));
    // The flavor is set before DoModal, so the page reads from the flavor and writes its OK into
    // the flavor instead of into the settings.
    page->SetFlavor(&flavor);
    EXPECT_EQ(page->GetFlavor(), &flavor);
    EXPECT_EQ(sheet.DoModal(), QDialog::Accepted);
    EXPECT_EQ(shownSpacing, "9");
    EXPECT_TRUE(hidden);
    EXPECT_EQ(flavor.m_compensationMethod, 0);
    EXPECT_EQ(flavor.m_filterSpacing, 12);
    // ResortEnds is not touched and keeps the flavor's 0 rather than the default 1 seen in
    // CompensationMethodHidesTheSpacingAndKeepsIt.
    EXPECT_EQ(flavor.m_resortEnds, 0);
    EXPECT_EQ(flavor.m_removeSquare, 1);
    for (const char* key : {"CompensationMethod", "FilterSpacing", "ResortEnds", "RemoveSquare"})
        EXPECT_EQ(Stored(key), kUnset) << key;
}

TEST(SettingsSheetTest, DatabaseFolderGetsItsTrailingSlashUnlessEmpty)
{
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"results", "results/"},
        {"/data/db/", "/data/db/"},
        {"", ""},
        {"/", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ForgetSettings();
        const SheetRun run = RunSheet([&](QDialog& d) {
            Control<QLineEdit>(d, 4, CDatabasePage::kFolderId)->setText(c.typed);
            Control<QCheckBox>(d, 4, CDatabasePage::kSaveZoneFormId)->setChecked(true);
            ClickOk(d);
        });
        EXPECT_TRUE(run.accepted);
        // A slash is added to a folder unless it already ends in one or is empty, so "results"
        // becomes "results/" while "" and "/" stay as typed.
        EXPECT_EQ(Stored("Database"), c.stored);
        EXPECT_EQ(Stored("SaveZoneForm"), "1");
    }
}

TEST(SettingsSheetTest, BrowseProposesTheDatabaseFileAndTakesTheChosenFolder)
{
    // "/data" and "/data/" both lead to the same proposed file, while "d" and "" come back
    // unchanged. FolderOf keeps a path up to its last slash, as in "/e/db/", but gives a path with
    // only the leading slash, or with none, back whole.
    EXPECT_EQ(CDatabasePage::SuggestedFile("/data"), "/data/kelvos6.db");
    EXPECT_EQ(CDatabasePage::SuggestedFile("/data/"), "/data/kelvos6.db");
    EXPECT_EQ(CDatabasePage::SuggestedFile("d"), "d");
    EXPECT_EQ(CDatabasePage::SuggestedFile(""), "");
    EXPECT_EQ(CDatabasePage::FolderOf("/e/db/kelvos6.db"), "/e/db/");
    EXPECT_EQ(CDatabasePage::FolderOf("/kelvos6.db"), "/kelvos6.db");
    EXPECT_EQ(CDatabasePage::FolderOf("kelvos6.db"), "kelvos6.db");

    ForgetSettings();
    const fs::path folder = fs::temp_directory_path() / "sheet-db";
    fs::create_directories(folder);
    const std::string chosen = (folder / "kelvos6.db").string();
    // The chosen file is actually created, since the browse request asks for a file that must
    // exist.
    std::ofstream(chosen) << "x";

    CScriptedModalSeam seam;
    std::string afterChoice, afterCancel;
    seam.dialogScripts.push_back([&](QDialog& d) {
        auto* edit = Control<QLineEdit>(d, 4, CDatabasePage::kFolderId);
        edit->setText("/data");
        // The first browse gets the one queued answer; the second finds no answer left, which is
        // taken as a cancel, and the field keeps what the first one set.
        Control<QPushButton>(d, 4, CDatabasePage::kBrowseId)->click();
        afterChoice = edit->text().toStdString();
        Control<QPushButton>(d, 4, CDatabasePage::kBrowseId)->click();  // cancelled
        afterCancel = edit->text().toStdString();
        ClickOk(d);
    });
    // The answer is queued before DoModal, so it is waiting when the script's first browse asks.
    seam.fileAnswers.push_back({chosen});
    CSettingsSheet sheet(CSettingsSheet::kCaptionId);
    EXPECT_EQ(sheet.DoModal(), QDialog::Accepted);
    ASSERT_EQ(seam.fileRequests.size(), 2u);
    // The request opens on the file proposed for the typed "/data" and is an open, not a save.
    EXPECT_EQ(seam.fileRequests[0].initialPath, "/data/kelvos6.db");
    EXPECT_TRUE(seam.fileRequests[0].mustExist);
    EXPECT_FALSE(seam.fileRequests[0].save);
    // The field holds the chosen file's folder with its trailing slash.
    EXPECT_EQ(afterChoice, folder.string() + "/");
    EXPECT_EQ(afterCancel, folder.string() + "/");
    EXPECT_EQ(Stored("Database"), folder.string() + "/");
}

#ifdef SORVI_TEST_OUTPUT
// Every page as the user sees it, for a look (build/test-output/settings-page-N.png).
TEST(SettingsSheetTest, PagesRenderForALook)
{
    ForgetSettings();
    fs::create_directories(SORVI_TEST_OUTPUT);
    int saved = 0;
    RunSheet([&](QDialog& d) {
        auto& sheet = dynamic_cast<CSettingsSheet&>(d);
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            ASSERT_TRUE(sheet.SetActivePage(i));
            QCoreApplication::processEvents();  // the new page's layout
            d.adjustSize();
            const std::string path = std::string(SORVI_TEST_OUTPUT) + "/settings-page-" + std::to_string(i) + ".png";
            saved += d.grab().save(QString::fromStdString(path)) ? 1 : 0;
        }
    });
    // One picture for each of the five pages.
    EXPECT_EQ(saved, 5);
}
#endif

TEST(SettingsSheetTest, AfterOkEveryOpenPageShowsTheNewColoursAtOnce)
{
    ForgetSettings();
    const std::string folder = TestPath("settingsview/");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The sample report is copied into a fresh folder, so the document below loads from that copy.
    CopySampleForReport(folder, ReadTestFile(SampleFile("BLADE.RPT")), "", true);
    const QColor green(0, 255, 0), magenta(255, 0, 255);
    // The gate always grants here; the previous one is put back at the end.
    auto previous = SetPasswordGateForTest([](QWidget*) { return true; });
    // Tabbed (one page in front) and classic (pages side by side, one of them active).
    for (int viewState : {0, 1}) {
        SCOPED_TRACE(viewState);
        SetSettingInt("Sorvi", "ViewState", viewState);
        // 0x00FF00 is green in either byte order, so both in-tolerance colours start green.
        SetSettingInt("Sorvi", "PlusInTolColor", 0x00FF00);
        SetSettingInt("Sorvi", "MinusInTolColor", 0x00FF00);
        auto doc = std::make_shared<CSorviDoc>();
        ASSERT_TRUE(doc->Load(folder + "BLADE.RPT"));
        CMainFrame frame(nullptr);
        frame.resize(1200, 900);
        frame.show();
        frame.AddView(OpenReportView(doc, &frame));
        // Twenty rounds of events give the report's windows time to open and paint before they are
        // measured.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        // The form plots of the first two sections in front.
        QMdiArea* mdi = frame.GetMdiArea();
        const QList<QMdiSubWindow*> windows = mdi->subWindowList();
        // More than three windows are needed, since windows 0 and 2 serve as the plots.
        ASSERT_GT(windows.size(), 3);
        std::vector<QMdiSubWindow*> plots = {windows[0]};
        // In classic mode every other window is minimised and the two plots are placed side by
        // side, each 600 wide, so both are visible at once.
        if (viewState != 0) {
            for (QMdiSubWindow* w : windows)
                if (w != windows[0] && w != windows[2])
                    w->showMinimized();
            windows[2]->setGeometry(600, 0, 600, 700);
            windows[0]->setGeometry(0, 0, 600, 700);
            plots.push_back(windows[2]);
        }
        mdi->setActiveSubWindow(windows[0]);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        for (QMdiSubWindow* w : plots) {
            w->widget()->repaint();  // a page not in front shows its plot once looked at
            // Each plot's rectangle is moved from area coordinates into frame coordinates; more
            // than 100 green pixels show that the plot is on screen in the old colours.
            ASSERT_GT(ShownPixels(frame, green, w->geometry().translated(mdi->mapTo(&frame, QPoint(0, 0)))), 100);
        }
        mdi->setActiveSubWindow(windows[0]);

        CScriptedModalSeam seam;
        // Buttons 1023 and 1024 each open a colour dialog, answered below with magenta in turn.
        seam.dialogScripts.push_back([](QDialog& d) {
            ASSERT_TRUE(dynamic_cast<CSettingsSheet&>(d).SetActivePage(1));
            Control<QPushButton>(d, 1, 1023)->click();  // plus, in tolerance
            Control<QPushButton>(d, 1, 1024)->click();  // minus, in tolerance
            ClickOk(d);
        });
        for (int k = 0; k < 2; ++k)
            seam.dialogScripts.push_back([](QDialog& c) {
                dynamic_cast<QColorDialog&>(c).setCurrentColor(QColor(255, 0, 255));
                c.accept();
            });
        EXPECT_TRUE(frame.RunCommand(cmd::Settings));
        // Nothing drawn again by hand: what the window shows now has the new colours.
        for (QMdiSubWindow* w : plots) {
            const QRect shown = w->geometry().translated(mdi->mapTo(&frame, QPoint(0, 0)));
            // Only ShownPixels serves events after the command, and nothing repaints by hand, so
            // the new colours must come from the command's own updates: no green is left and
            // magenta appears.
            EXPECT_EQ(ShownPixels(frame, green, shown), 0);
            EXPECT_GT(ShownPixels(frame, magenta, shown), 100);
        }
        if (viewState != 0) {
            const std::filesystem::path out = SORVI_TEST_OUTPUT;
            std::filesystem::create_directories(out);
            // A picture of the classic layout after the change is saved for a look.
            frame.screen()->grabWindow(frame.winId()).save(QString::fromStdString((out / "settings-new-colours.png").string()));
        }
    }
    // ViewState goes back to 0, so frames built later open tabbed again.
    SetSettingInt("Sorvi", "ViewState", 0);
    SetPasswordGateForTest(previous);
}

}  // namespace settings_sheet_test
