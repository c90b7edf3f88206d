// The small dialogs offscreen, driven through their controls: what each shows,
// which entries it refuses (the dialog stays open and stores nothing, the refused
// field focused) and what OK leaves for the caller or in the settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "app/dialogs/AverageDlg.h"
#include "app/dialogs/CenterDrillDlg.h"
#include "app/dialogs/ColumnDef.h"
#include "app/dialogs/FilePropertyDialog.h"
#include "app/dialogs/HiddenDlg.h"
#include "app/dialogs/PlotParameters.h"
#include "app/dialogs/PointTolDlg.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/dialogs/ThicknessIndexDlg.h"
#include "app/nominaleditor/EndDialog.h"
#include "app/nominaleditor/SectionDef.h"
#include "datafiles/FlavorFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/SampleCopy.h"
#include "tests/TestFiles.h"

namespace small_dialogs_test {

namespace fs = std::filesystem;

namespace {

// EXPECT_NE rather than ASSERT_NE, because ASSERT can only be used in functions returning void;
// the failure names the missing id.
QLineEdit* Edit(QDialog& d, int id)
{
    QLineEdit* e = FindControl<QLineEdit>(&d, id);
    EXPECT_NE(e, nullptr) << "edit " << id;
    return e;
}

// Converting to std::string lets EXPECT_EQ compare the text with plain literals.
std::string TextOf(QDialog& d, int id) { return Edit(d, id)->text().toStdString(); }

// Clicking the button runs the dialog's own OK handling rather than calling accept directly.
void ClickOk(QDialog& d) { FindControl<QPushButton>(&d, kIdOk)->click(); }

// Runs the dialog through the scripted seam: script fills the controls, then OK is
// clicked. Returns whether the dialog closed with OK; messages gets what it showed.
bool RunWithOk(CSorviDialog& dlg, const std::function<void(QDialog&)>& script,
               std::vector<std::string>* messages = nullptr)
{
    // The seam exists only for this call, so the script it is given belongs to this DoModal.
    CScriptedModalSeam seam;
    seam.dialogScripts.push_back([&](QDialog& d) {
        script(d);
        ClickOk(d);
    });
    // A refused OK leaves the dialog open, and the run then ends without Accepted.
    const bool accepted = dlg.DoModal() == QDialog::Accepted;
    // Copied before the seam goes out of scope at the end of the function.
    if (messages)
        *messages = seam.messages;
    return accepted;
}

// Settings written by a test are taken out of the shared settings file again.
class SettingsFileScope {
public:
    // The settings file is saved and then removed, so the test starts with no settings; the
    // error_code overload keeps a missing file from throwing.
    SettingsFileScope() : m_path(std::getenv("SORVI_SETTINGS"))
    {
        m_saved = ReadTestFile(m_path);
        std::error_code ec;
        fs::remove(m_path, ec);
    }
    // Writing the saved text back removes everything the test stored.
    ~SettingsFileScope() { WriteFileAtomic(m_path, m_saved); }
    // Reads the file as it is now, not as it was saved.
    std::string Text() const { return ReadTestFile(m_path); }

private:
    std::string m_path;
    std::string m_saved;
};

// The ten keys in the order the dialog is expected to write them; the tenth is the checkbox,
// stored as an integer.
const char* const kDrillKeys[10] = {"Bow1",   "Bow2",   "Bow3",   "Disp1",  "Disp2",
                                    "Disp3",  "Twist1", "Twist2", "Twist3", "SpecialXYZ"};
// Edits of the nine weights in the order of the keys.
const int kDrillEdits[9] = {1042, 1043, 1044, 1048, 1049, 1050, 1045, 1046, 1047};

}  // namespace

TEST(CenterDrillDlg, ShowsDefaultsAndOkWritesTheTenSettingsInOrder)
{
    SettingsFileScope settings;
    CCenterDrillDlg dlg;
    const bool accepted = RunWithOk(dlg, [](QDialog& d) {
        // All weights default to 1 except the last two Twist weights, which are 2 and 3.
        const char* defaults[9] = {"1", "1", "1", "1", "1", "1", "1", "2", "3"};
        for (int n = 0; n < 9; ++n)
            EXPECT_EQ(TextOf(d, kDrillEdits[n]), defaults[n]) << kDrillKeys[n];
        EXPECT_FALSE(FindControl<QCheckBox>(&d, 1222)->isChecked());
        for (int n = 0; n < 9; ++n)
            Edit(d, kDrillEdits[n])->setText(QString::number(n + 1) + ".5");
        FindControl<QCheckBox>(&d, 1222)->setChecked(true);
    });
    ASSERT_TRUE(accepted);

    // A fresh settings file lists the keys in the order they were written.
    const std::string text = settings.Text();
    // Each entry must be found at or after the one before it; the file was removed at the start of
    // the test, so it holds only this dialog's writes.
    size_t previous = 0;
    for (int n = 0; n < 10; ++n) {
        // For example Disp1 (n = 3) gives "Disp1=4.5", and the tenth key gives "SpecialXYZ=1"
        // because of the checked box.
        const std::string entry = std::string(kDrillKeys[n]) + "=" + (n < 9 ? std::to_string(n + 1) + ".5" : "1");
        // Searching with the newline included means a longer value such as 4.55 would not count as
        // a match.
        const size_t at = text.find(entry + "\n");
        ASSERT_NE(at, std::string::npos) << entry << " in\n" << text;
        EXPECT_GE(at, previous) << entry << " written out of order";
        previous = at;
    }

    // The next dialog reads what this one stored.
    CCenterDrillDlg again;
    // m_twist[2] is Twist3 (key 8, 9.5), and m_disp[0] is Disp1 (key 3, 4.5).
    EXPECT_DOUBLE_EQ(again.m_twist[2], 9.5);
    EXPECT_DOUBLE_EQ(again.m_disp[0], 4.5);
    EXPECT_EQ(again.m_specialXYZ, 1);
}

TEST(CenterDrillDlg, AnEntryThatIsNoFiniteNumberIsRefusedWithNothingStored)
{
    SettingsFileScope settings;
    // Every stored value is first set to 7, and SpecialXYZ to 0, so any write at all would show.
    for (int n = 0; n < 9; ++n)
        SetSettingDouble("Sorvi", kDrillKeys[n], 7);
    SetSettingInt("Sorvi", "SpecialXYZ", 0);
    // Letters, not-a-number, both infinities, a number that overflows to infinity, trailing junk
    // and an empty field.
    const char* refused[] = {"abc", "nan", "inf", "-inf", "1e999", "2.5x", ""};
    for (const char* bad : refused) {
        SCOPED_TRACE(bad);
        // A fresh dialog for each input, so each one starts from the stored 7s.
        CCenterDrillDlg dlg;
        std::vector<std::string> messages;
        const bool accepted = RunWithOk(
            dlg,
            [bad](QDialog& d) {
                for (int n = 0; n < 9; ++n)
                    Edit(d, kDrillEdits[n])->setText("3");
                FindControl<QCheckBox>(&d, 1222)->setChecked(true);
                // The last weight on the form; every other entry is good.
                Edit(d, 1047)->setText(bad);
            },
            &messages);
        EXPECT_FALSE(accepted);
        // Exactly one message for each refusal.
        EXPECT_EQ(messages.size(), 1u);
        for (int n = 0; n < 9; ++n)
            EXPECT_EQ(GetSettingDouble("Sorvi", kDrillKeys[n], 0), 7) << kDrillKeys[n];
        EXPECT_EQ(GetSettingInt("Sorvi", "SpecialXYZ", -1), 0);
        // The dialog's own member keeps the value it read, 7, even though the edit held 3.
        EXPECT_DOUBLE_EQ(dlg.m_bow[0], 7);
    }
}

TEST(ThicknessIndexDlg, AcceptsZeroToTenOnly)
{
    struct Case {
        const char* text;
        bool accepted;
        int index;
    };
    // The edges 0 and 10 are accepted, and surrounding spaces are trimmed (" 4 " gives 4); a
    // refused entry leaves m_index at 0, the value the edit starts with.
    const Case cases[] = {{"0", true, 0},    {"10", true, 10},  {" 4 ", true, 4},  {"11", false, 0},
                          {"-1", false, 0},  {"2.5", false, 0}, {"abc", false, 0}, {"", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CThicknessIndexDlg dlg;
        std::vector<std::string> messages;
        const bool accepted = RunWithOk(
            dlg,
            [&](QDialog& d) {
                EXPECT_EQ(TextOf(d, 1272), "0");
                Edit(d, 1272)->setText(c.text);
            },
            &messages);
        EXPECT_EQ(accepted, c.accepted);
        // No message when the entry is accepted, and one when it is refused.
        EXPECT_EQ(messages.size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(dlg.m_index, c.index);
    }
}

TEST(PlotParameters, ShowsThePlotsValuesAndChecksRangesAtTheirEdges)
{
    struct Case {
        int id;
        const char* text;
        bool accepted;
    };
    // Each limit is tried at its edge and just past it; the index c.id - 1053 below maps 1053 to
    // 1057 onto the five values in the order of got.
    const Case cases[] = {
        {1053, "1", true},     {1053, "10000", true}, {1053, "0.999", false}, {1053, "10000.01", false},
        {1054, "1", true},     {1054, "10000", true}, {1054, "0", false},     {1054, "1e5", false},
        {1057, "-1", true},    {1057, "100", true},   {1057, "-1.001", false}, {1057, "100.5", false},
        {1055, "-1e6", true},  {1056, "1e6", true},   {1055, "nan", false},   {1056, "inf", false},
    };
    // Zones 1 and 3 are on, so checkboxes 1050 and 1052 start checked.
    PlotZoneSwitches zones;
    zones.zone[1] = 1;
    zones.zone[3] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        // The five numbers appear in edits 1053 to 1057, for example 2.0 as "2" and -1.0 as "-1".
        CPlotParameters dlg(2.0, 3.0, -0.05, 0.07, -1.0, zones);
        const bool accepted = RunWithOk(dlg, [&](QDialog& d) {
            EXPECT_EQ(TextOf(d, 1053), "2");
            EXPECT_EQ(TextOf(d, 1054), "3");
            EXPECT_EQ(TextOf(d, 1055), "-0.05");
            EXPECT_EQ(TextOf(d, 1056), "0.07");
            EXPECT_EQ(TextOf(d, 1057), "-1");
            const bool checked[4] = {false, true, false, true};
            for (int n = 0; n < 4; ++n)
                EXPECT_EQ(FindControl<QCheckBox>(&d, 1049 + n)->isChecked(), checked[n]) << n;
            // Zone 0 is turned on as well, so a refused OK can be seen to leave the zones
            // unchanged.
            FindControl<QCheckBox>(&d, 1049)->setChecked(true);
            Edit(d, c.id)->setText(c.text);
        });
        EXPECT_EQ(accepted, c.accepted);
        // A refused entry leaves every value the plot gave.
        EXPECT_EQ(dlg.m_zones.zone[0], c.accepted ? 1 : 0);
        if (accepted) {
            double v = 0;
            // The expected value is parsed from the same text, for example "1e6" gives 1000000.
            ASSERT_TRUE(ScanDouble(c.text, v));
            const double got[5] = {dlg.m_sideMagnification, dlg.m_endMagnification, dlg.m_lowerTolerance,
                                   dlg.m_upperTolerance, dlg.m_printScale};
            // For id 1057 the index is 4, which is m_printScale.
            EXPECT_DOUBLE_EQ(got[c.id - 1053], v);
        } else {
            EXPECT_DOUBLE_EQ(dlg.m_sideMagnification, 2.0);
            EXPECT_DOUBLE_EQ(dlg.m_printScale, -1.0);
        }
    }
}

TEST(PointTolDlg, TakesAnyNumbersAndGivesThemBack)
{
    CPointTolDlg dlg(0, 0);
    // Set before the run, so the step edit shows "1".
    dlg.m_step = 1;
    const bool accepted = RunWithOk(dlg, [](QDialog& d) {
        EXPECT_EQ(TextOf(d, 1230), "0");
        EXPECT_EQ(TextOf(d, 1234), "1");
        Edit(d, 1230)->setText("0.02");
        // Negative tolerances, a negative first point and a negative step are all taken as they
        // are.
        Edit(d, 1231)->setText("-0.03");
        Edit(d, 1232)->setText("-4");
        Edit(d, 1233)->setText("12");
        Edit(d, 1234)->setText("-2");
    });
    ASSERT_TRUE(accepted);
    EXPECT_DOUBLE_EQ(dlg.m_plus, 0.02);
    EXPECT_DOUBLE_EQ(dlg.m_minus, -0.03);
    EXPECT_EQ(dlg.m_first, -4);
    EXPECT_EQ(dlg.m_last, 12);
    EXPECT_EQ(dlg.m_step, -2);

    CPointTolDlg refused(0.1, 0.2);
    // "1.5" is refused in this field, and m_first keeps 0.
    EXPECT_FALSE(RunWithOk(refused, [](QDialog& d) { Edit(d, 1232)->setText("1.5"); }));
    EXPECT_EQ(refused.m_first, 0);
}

TEST(ColumnDef, PreviewFollowsEditsAndSeparatorClicks)
{
    SettingsFileScope settings;
    // A stored pattern, read back into the pattern edit.
    SetSettingString("Sorvi", "ColumnDefinitions", "X*Y*Z");
    CColumnDef dlg;
    CScriptedModalSeam seam;
    seam.dialogScripts.push_back([](QDialog& d) {
        auto preview = [&d] { return FindControl<QLabel>(&d, 1083)->text().toStdString(); };
        EXPECT_EQ(TextOf(d, 1082), "X*Y*Z");
        EXPECT_TRUE(FindControl<QRadioButton>(&d, 1154)->isChecked());
        // With the first separator chosen, the fields split at each star and are joined by three
        // spaces.
        EXPECT_EQ(preview(), "X   Y   Z");
        Edit(d, 1082)->setText("X**Y*Z*+");
        // The empty field between the two stars shows as "...".
        EXPECT_EQ(preview(), "X   ...   Y   Z   +");
        // The second and third separators join the fields with " , " and " > ".
        FindControl<QRadioButton>(&d, 1155)->click();
        EXPECT_EQ(preview(), "X , ... , Y , Z , +");
        FindControl<QRadioButton>(&d, 1156)->click();
        EXPECT_EQ(preview(), "X > ... > Y > Z > +");
        ClickOk(d);
    });
    ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_EQ(GetSettingString("Sorvi", "ColumnDefinitions", ""), "X**Y*Z*+");
    // What the caller reads.
    EXPECT_EQ(dlg.m_separator, 2);
    // "X**Y*Z*+" splits into X, empty, Y, Z and +: five columns, with Y at index 2 and + at index
    // 4; this pattern leaves minus at -1.
    EXPECT_EQ(dlg.m_columns.count, 5);
    EXPECT_EQ(dlg.m_columns.y, 2);
    EXPECT_EQ(dlg.m_columns.plus, 4);
    EXPECT_EQ(dlg.m_columns.minus, -1);
    // The separator kind is not stored: the next run starts with blanks.
    CColumnDef again;
    EXPECT_TRUE(RunWithOk(again, [](QDialog& d) { EXPECT_TRUE(FindControl<QRadioButton>(&d, 1154)->isChecked()); }));
    EXPECT_EQ(again.m_separator, 0);
}

TEST(ColumnDef, PatternWithoutXYZIsRefusedWith10044AndStaysOpen)
{
    // The settings file is removed, so ColumnDefinitions is not set yet.
    SettingsFileScope settings;
    CColumnDef dlg;
    CScriptedModalSeam seam;
    seam.dialogScripts.push_back([](QDialog& d) {
        // No setting yet: the default pattern.
        EXPECT_EQ(TextOf(d, 1082), "X*Y*Z*I*J*K");
        // A missing Z, an empty pattern and lowercase letters, so the letters are matched by case.
        for (const char* bad : {"X*Y", "", "x*y*z"}) {
            Edit(d, 1082)->setText(bad);
            ClickOk(d);
            // The script never gets a successful OK, so DoModal ends Rejected.
            EXPECT_TRUE(d.isVisible()) << bad;
        }
    });
    EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    // One message for each refused click.
    ASSERT_EQ(seam.messages.size(), 3u);
    for (const std::string& m : seam.messages)
        EXPECT_EQ(m, FormatMessage(10044));
    // Getting the default "(none)" back means the key was never written.
    EXPECT_EQ(GetSettingString("Sorvi", "ColumnDefinitions", "(none)"), "(none)");
}

TEST(FilePropertyDialog, FourRowsWithPlainPathsEvenWhenOneIsEmpty)
{
    const std::string flavorPath = WriteTestFile("PROPS.FLV", "");
    // Names with markup-like tags check that RowPath returns the text as given, tags included.
    CAnalysisFile analysis(TestPath("PROPS <b>1</b>.ANA"), 0);
    analysis.m_nominalFile = "/parts/<i>blade</i>.NOM";
    // An empty tolerance path still gets its own row.
    analysis.m_toleranceFile = "";
    analysis.m_flavor = std::make_unique<CFlavorFile>(flavorPath, "");
    CFilePropertyDialog dlg(&analysis);
    CScriptedModalSeam seam;
    seam.dialogScripts.push_back([](QDialog&) {});
    dlg.DoModal();
    ASSERT_EQ(dlg.RowCount(), 4);
    const std::string paths[4] = {analysis.GetPathName(), "/parts/<i>blade</i>.NOM", "",
                                  analysis.m_flavor->GetPathName()};
    for (int row = 0; row < 4; ++row) {
        // The labels are messages 10242 to 10245 in row order.
        EXPECT_EQ(dlg.RowLabel(row), FormatMessage(10242 + row)) << row;
        EXPECT_EQ(dlg.RowPath(row), paths[row]) << row;
    }
    // Makes sure the flavor row compares a real path, not two empty strings.
    EXPECT_FALSE(paths[3].empty());

    // With no analysis there are still four rows, and their paths are empty.
    CFilePropertyDialog none(nullptr);
    // A script for this second run.
    seam.dialogScripts.push_back([](QDialog&) {});
    none.DoModal();
    ASSERT_EQ(none.RowCount(), 4);
    EXPECT_EQ(none.RowPath(0), "");
}

// The sample read as a user opens it, its math file named bare on the NOMINAL line: every
// row gives the file it was found as, in the analysis file's folder.
TEST(FilePropertyDialog, TheMathFileNamedBareShowsWhereItWasFoundAsTheOtherRowsDo)
{
    const std::string folder = TestPath("props-sample/");
    // Removes anything left from earlier runs before the sample is copied in.
    fs::remove_all(folder);
    fs::create_directories(folder);
    CopySampleForReport(folder, ReadTestFile(SampleFile("BLADE.RPT")), "", false);
    CAnalysisFile analysis(folder + "BLADE.RPT", 0);
    ASSERT_TRUE(analysis.Read()) << analysis.GetErrorText();
    // The name stays bare as the file wrote it; the rows below must still give the full path.
    ASSERT_EQ(analysis.m_nominalFile, "BLADE.MTH");
    CFilePropertyDialog dlg(&analysis);
    CScriptedModalSeam seam;
    seam.dialogScripts.push_back([](QDialog&) {});
    dlg.DoModal();
    const char* const names[4] = {"BLADE.RPT", "BLADE.MTH", "BLADE.TOL", "BLADE.FLV"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(dlg.RowPath(row), folder + names[row]) << row;
}

// A refused OK says why and gives the refused field the focus with its text selected,
// to be typed over; the dialog stays open. The averaging dialog, which never said why,
// names an output it cannot write with the system's reason before it reads anything.
TEST(RefusedOk, SaysWhyAndTheRefusedFieldHasTheFocusWithItsTextSelected)
{
    SettingsFileScope settings;
    // Each row has a dialog factory, the entries that get it refused, the field expected to get
    // the focus with its text, and the message expected.
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<CSorviDialog>()> make;
        std::function<void(QDialog&)> fill;
        int field;
        const char* text;
        std::string message;
    } rows[] = {
        {"section name", [] { return std::make_unique<CSectionDef>("", 0.0, 0.0, 0.0, 0, 0); },
         [](QDialog& d) { Edit(d, CSectionDef::kNameId)->setText("A 1"); }, CSectionDef::kNameId, "A 1",
         FormatMessage(10166, {"A 1"})},
        {"square end without its second point",
         [] { return std::make_unique<CEndDialog>(0, 0, 0, 0, 44, "Nose"); },
         [](QDialog& d) {
             // Square is chosen and the first point given, while the second is left at "0", which
             // is the refused field.
             FindControl<QRadioButton>(&d, CEndDialog::kSquareId)->click();
             Edit(d, CEndDialog::kFirstId)->setText("5");
         },
         CEndDialog::kSecondId, "0", FormatMessage(10172)},
        {"column pattern without Z", [] { return std::make_unique<CColumnDef>(); },
         [](QDialog& d) { Edit(d, CColumnDef::kPatternId)->setText("X*Y"); }, CColumnDef::kPatternId, "X*Y",
         FormatMessage(10044)},
        {"passwords that differ", [] { return std::make_unique<CHiddenDlg>(); },
         [](QDialog& d) {
             // The two entries differ, and the second, 1242, is the one expected to get the focus.
             FindControl<QCheckBox>(&d, 1043)->setChecked(true);
             Edit(d, 1241)->setText("secret");
             Edit(d, 1242)->setText("secrte");
         },
         1242, "secrte", FormatMessage(10303)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dialog);
        std::unique_ptr<CSorviDialog> dlg = row.make();
        QWidget* focus = nullptr;
        std::string selected;
        bool open = false;
        CScriptedModalSeam seam;
        seam.dialogScripts.push_back([&](QDialog& d) {
            row.fill(d);
            ClickOk(d);
            // Read inside the script while the dialog is still open, before DoModal returns.
            open = d.isVisible();
            focus = d.focusWidget();
            selected = Edit(d, row.field)->selectedText().toStdString();
        });
        EXPECT_EQ(dlg->DoModal(), QDialog::Rejected);
        EXPECT_TRUE(open);
        EXPECT_EQ(seam.messages, std::vector<std::string>{row.message});
        // Compares with the control widget itself, found by its id.
        EXPECT_EQ(focus, FindControlWidget(dlg.get(), row.field));
        EXPECT_EQ(selected, row.text);
    }

    // This seam has no scripts: the averaging dialog is not run modally, and accept is called on
    // it directly.
    CScriptedModalSeam seam;
    CAverageDlg average;
    const std::string output = TestPath("no-such-folder/OUT.RPT");
    average.OutputEdit()->setText(QString::fromStdString(output));
    average.InputEdit()->setPlainText(QString::fromStdString(TestPath("MISSING.AVG")));
    // Rejected is set first, so the check below shows that accept did not turn it into Accepted.
    average.setResult(QDialog::Rejected);
    average.accept();
    EXPECT_EQ(average.result(), QDialog::Rejected);
    // The message names the output path and the system's reason it cannot be written.
    EXPECT_EQ(seam.messages, std::vector<std::string>{FormatMessage(10039, {output, "No such file or directory"})});
    // The output edit gets the focus with the whole path selected, to be typed over.
    EXPECT_EQ(average.focusWidget(), average.OutputEdit());
    EXPECT_EQ(average.OutputEdit()->selectedText().toStdString(), output);
}

}  // namespace small_dialogs_test
