// The tolerance file editor through the main frame's two commands (22795 new, 22796 edit),
// answered by the scripted modal seam: the sheet's tabs and title, the working sections
// matched by position, the sections dropped by name when the counts differ, the
// calculation page (units, reference sections, the chosen keywords and the flavor list),
// what OK writes and Cancel does not, and the commands ending with the file untouched
// when the math file or the tolerance file cannot be read or the write fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "airfoil/Sorvi.h"
#include "app/dialogs/DialogGround.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/dialogs/TolCalculationPage.h"
#include "app/dialogs/TolFileSheet.h"
#include "app/dialogs/TolSectionPage.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "app/shell/SorviApp.h"
#include "datafiles/Keyword.h"
#include "datafiles/ToleranceFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "tests/WithoutFileOverride.h"
#include "tests/airfoil/AirfoilFixtures.h"

namespace tol_file_sheet_test {

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;
using Calc = CTolCalculationPage;

int Code(const char* name)
{
    int index = -1;
    int group = -1;
    EXPECT_TRUE(FindKeyword(name, index, group)) << name;
    return index;
}

// A model whose sections carry the given names, made as the program makes math files.
std::string MakeModel(const std::string& tag, const Names& names, bool inch)
{
    std::vector<sample::NomSection> list;
    for (size_t i = 0; i < names.size(); ++i) {
        sample::NomSection s;
        s.name = names[i];
        s.z = 10.0 * double(i);
        s.shape.pointsPerSide = 30;
        s.shape.chord = inch ? 2.0 : 40.0;
        const sample::Profile p = sample::MakeProfile(s.shape);
        s.endLines = "NOSE " + std::to_string(p.le + 1) + "\nTAIL " + std::to_string(p.te + 1) + "\n";
        list.push_back(s);
    }
    return ConvertNominalText(sample::NominalText(list, inch), tag);
}

// A tolerance file: a default section with CHORD and LE_OFFSET, then the given section
// blocks (each "SECTION name ..." with its lines).
std::string TolText(const Names& blocks, const std::string& head = "UNITS IN\n")
{
    std::string text = head + "SETTOL CHORD -0.1 0.1\nLE_OFFSET 0.25\n";
    if (!blocks.empty())
        text += "NUM_SECT " + std::to_string(blocks.size()) + "\n";
    for (const std::string& b : blocks)
        text += b;
    return text;
}

Names SectionNames(const CToleranceFile& file)
{
    Names out;
    for (const CToleranceSection& s : file.m_sections)
        out.push_back(s.m_name);
    return out;
}

Names Entries(const QListWidget* list)
{
    Names out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->text().toStdString());
    return out;
}

QListWidget* List(CSorviPropertyPage* page, int id) { return FindControl<QListWidget>(page, id); }
QComboBox* Combo(CTolFileSheet& sheet, int id) { return FindControl<QComboBox>(sheet.GetCalculationPage(), id); }

void Click(QWidget* root, int id) { FindControl<QPushButton>(root, id)->click(); }

// The keyword list of a section page as the user sees it when the tab is shown.
Names ShownList(CTolFileSheet& sheet, int tab)
{
    EXPECT_TRUE(sheet.SetActivePage(tab));
    return Entries(List(sheet.GetPage(tab), 1102));
}

void SelectOffered(CTolFileSheet& sheet, const Names& names)
{
    QListWidget* offered = List(sheet.GetCalculationPage(), Calc::kIdOffered);
    offered->clearSelection();
    for (const std::string& n : names) {
        const auto items = offered->findItems(QString::fromStdString(n), Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << n;
        items.front()->setSelected(true);
    }
}

class TolFileSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSettingInt("Sorvi", "UsePasswords", 0);
        folder = TestPath("tolsheet/");
        fs::remove_all(folder);
        fs::create_directories(folder);
        frame = app.CreateMainFrame();
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, ec);
    }

    std::string WriteTol(const std::string& name, const std::string& text)
    {
        const std::string path = folder + name;
        WriteTestFile("tolsheet/" + name, text);
        return path;
    }

    // One run of the command: the math file, the tolerance file, then the sheet's script
    // (none: the sheet is cancelled). True when the sheet ran.
    bool Run(int command, const std::string& math, const std::string& tol,
             std::function<void(CTolFileSheet&)> script = nullptr)
    {
        seam.fileAnswers.push_back({math});
        seam.fileAnswers.push_back({tol});
        bool ran = false;
        seam.dialogScripts.push_back([&](QDialog& d) {
            ran = true;
            if (script)
                script(dynamic_cast<CTolFileSheet&>(d));
        });
        EXPECT_TRUE(frame->RunCommand(command));
        seam.dialogScripts.clear();
        return ran;
    }
    static void Ok(CTolFileSheet& sheet) { Click(&sheet, kIdOk); }

    CScriptedModalSeam seam;
    CSorviApp app;
    CMainFrame* frame = nullptr;
    std::string folder;
};

}  // namespace

TEST_F(TolFileSheetTest, NewFileForAMillimetreModel)
{
    const std::string math = MakeModel("MM3", {"S1", "S2", "S3"}, false);
    const std::string tol = folder + "NEW.TOL";
    std::string caption;
    Names titles;
    const bool ran = Run(cmd::NewTolerance, math, tol, [&](CTolFileSheet& sheet) {
        caption = sheet.windowTitle().toStdString();
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            titles.push_back(sheet.GetPage(i)->GetTitle());
        EXPECT_EQ(Combo(sheet, Calc::kIdUnits)->currentText(), "MM");
        for (int id : {Calc::kIdRootSect, Calc::kIdTipSect, Calc::kIdRefSect, Calc::kIdRootAngSect}) {
            EXPECT_EQ(Combo(sheet, id)->currentIndex(), 0) << id;
            EXPECT_EQ(Combo(sheet, id)->count(), 4) << id;  // the empty item and the three sections
        }
        EXPECT_EQ(Combo(sheet, Calc::kIdAdjust)->currentIndex(), 0);
        EXPECT_TRUE(Entries(List(sheet.GetCalculationPage(), Calc::kIdChosen)).empty());
        EXPECT_TRUE(ShownList(sheet, 3).empty());
        EXPECT_TRUE(ShownList(sheet, 1).empty());

        // Chosen keywords reach the section pages once the page is left.
        ASSERT_TRUE(sheet.SetActivePage(0));
        SelectOffered(sheet, {"CHORD", "LE_OFFSET"});
        Click(sheet.GetCalculationPage(), Calc::kIdAdd);
        EXPECT_EQ(ShownList(sheet, 3), (Names{"LE_OFFSET", "CHORD"}));
        FindControl<QLineEdit>(sheet.GetPage(3), 1110)->setText("0.5");  // S2's LE_OFFSET
        Ok(sheet);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(caption, FormatMessage(10236) + " - " + tol);
    EXPECT_EQ(titles, (Names{"Calculations", "Default Section", "S1", "S2", "S3"}));
    EXPECT_TRUE(seam.messages.empty());

    const CToleranceFile written(tol, "", "");
    ASSERT_TRUE(written.IsOK()) << written.GetErrorText();
    EXPECT_FALSE(written.m_isInch);
    EXPECT_EQ(SectionNames(written), (Names{"S1", "S2", "S3"}));
    EXPECT_EQ(written.m_sections[1].m_leOffset[0], 0.5);
    EXPECT_EQ(written.m_tipSectName, "");
    EXPECT_EQ(written.m_adjustMode, 0);
}

TEST_F(TolFileSheetTest, CancelWritesNothing)
{
    const std::string math = MakeModel("C2", {"S1", "S2"}, true);
    const std::string text = TolText({"SECTION S1\n", "SECTION S2\n"});
    const std::string tol = WriteTol("EDIT.TOL", text);
    EXPECT_TRUE(Run(cmd::EditTolerance, math, tol, [](CTolFileSheet& sheet) {
        SelectOffered(sheet, {"LE_OFFSET"});
        Click(sheet.GetCalculationPage(), Calc::kIdAdd);
        ASSERT_TRUE(sheet.SetActivePage(2));
        FindControl<QLineEdit>(sheet.GetPage(2), 1110)->setText("9");
        ASSERT_TRUE(sheet.SetActivePage(3));
        Click(&sheet, kIdCancel);
    }));
    EXPECT_EQ(ReadTestFile(tol), text);

    // A new file cancelled is never made.
    const std::string fresh = folder + "NEVER.TOL";
    EXPECT_TRUE(Run(cmd::NewTolerance, math, fresh, [](CTolFileSheet& sheet) { Click(&sheet, kIdCancel); }));
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(TolFileSheetTest, TwoFileSectionsAgainstThreeModelSections)
{
    const std::string math = MakeModel("M3", {"S1", "S2", "S3"}, true);
    const std::string tol = WriteTol(
        "TWO.TOL", TolText({"SECTION S1\nSETTOL MAXTHK -0.02 0.03\n", "SECTION S2 I\nEXCLUDE3 9\n"}));
    Names chosen;
    const bool ran = Run(cmd::EditTolerance, math, tol, [&](CTolFileSheet& sheet) {
        // The third section starts as the file's default section.
        const CToleranceSection& third = *sheet.GetWorkingSection(2);
        EXPECT_EQ(third.m_name, "S3");
        EXPECT_EQ(third.m_tolerances[size_t(Code("CHORD"))].m_type, 0);
        EXPECT_EQ(third.m_tolerances[size_t(Code("CHORD"))].m_minusTol, -0.1);
        EXPECT_EQ(third.m_leOffset[0], 0.25);
        EXPECT_EQ(third.m_tolerances[size_t(Code("MAXTHK"))].m_type, -1);
        EXPECT_TRUE(sheet.GetWorkingSection(1)->m_iFlag);
        // Only the two sections read from the file are scanned for keywords in use.
        chosen = Entries(List(sheet.GetCalculationPage(), Calc::kIdChosen));
        Ok(sheet);
    });
    ASSERT_TRUE(ran);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0], FormatMessage(11060, {"3", "2"}) + "\n" + FormatMessage(10282));
    EXPECT_EQ(chosen, (Names{"LE_OFFSET", "EXCLUDE3", "MAXTHK", "CHORD"}));

    const CToleranceFile written(tol, "", "");
    ASSERT_TRUE(written.IsOK()) << written.GetErrorText();
    EXPECT_EQ(SectionNames(written), (Names{"S1", "S2", "S3"}));
    EXPECT_TRUE(written.m_sections[1].m_iFlag);
    EXPECT_EQ(written.m_sections[1].m_exclude[2], 9);
    EXPECT_EQ(written.m_sections[0].m_tolerances[size_t(Code("MAXTHK"))].m_plusTol, 0.03);
    EXPECT_EQ(written.m_sections[2].m_tolerances[size_t(Code("CHORD"))].m_plusTol, 0.1);
    EXPECT_NE(ReadTestFile(tol).find("NUM_SECT 3\n"), std::string::npos);
}

TEST_F(TolFileSheetTest, ADifferentNameAtAPositionTakesTheModelsName)
{
    const std::string math = MakeModel("N2", {"S1", "S2"}, true);
    const std::string tol =
        WriteTol("NAMES.TOL", TolText({"SECTION X1\nSETTOL MAXTHK -0.02 0.03\n", "SECTION S2\n"}));
    EXPECT_TRUE(Run(cmd::EditTolerance, math, tol, [](CTolFileSheet& sheet) {
        EXPECT_EQ(sheet.GetTabTitles(), (Names{"S1", "S2"}));
        EXPECT_EQ(sheet.GetWorkingSection(0)->m_name, "S1");
        Ok(sheet);
    }));
    EXPECT_TRUE(seam.messages.empty());  // equal counts: nothing is dropped, nothing said
    const CToleranceFile written(tol, "", "");
    EXPECT_EQ(SectionNames(written), (Names{"S1", "S2"}));
    EXPECT_EQ(written.m_sections[0].m_tolerances[size_t(Code("MAXTHK"))].m_plusTol, 0.03);
}

TEST_F(TolFileSheetTest, SectionsTheModelDoesNotHaveAreDropped)
{
    struct Case {
        Names model;
        Names expected;
        std::vector<double> leOffsets;
    } cases[] = {
        {{"S1", "S3"}, {"S1", "S3"}, {0.1, 0.3}},  // S3 keeps its own values: dropped by name first
        {{"S1"}, {"S1"}, {0.1}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.size());
        const std::string math = MakeModel("D" + std::to_string(++run), c.model, true);
        const std::string tol = WriteTol("DROP" + std::to_string(run) + ".TOL",
                                         TolText({"SECTION S1\nLE_OFFSET 0.1\n", "SECTION S2\nLE_OFFSET 0.2\n",
                                                  "SECTION S3\nLE_OFFSET 0.3\n"}));
        seam.messages.clear();
        EXPECT_TRUE(Run(cmd::EditTolerance, math, tol, [](CTolFileSheet& sheet) { Ok(sheet); }));
        EXPECT_EQ(seam.messages.size(), 1u);
        const CToleranceFile written(tol, "", "");
        ASSERT_TRUE(written.IsOK()) << written.GetErrorText();
        EXPECT_EQ(SectionNames(written), c.expected);
        for (size_t i = 0; i < c.leOffsets.size(); ++i)
            EXPECT_EQ(written.m_sections[i].m_leOffset[0], c.leOffsets[i]);
    }
}

// Every name matches, so nothing is dropped and the file keeps a section beyond the
// model's count: NUM_SECT must count it, or the file written would not read back.
TEST_F(TolFileSheetTest, SectionCountWrittenIsTheNumberOfBlocks)
{
    const std::string math = MakeModel("K2", {"S1", "S2"}, true);
    const std::string tol = WriteTol(
        "MORE.TOL", TolText({"SECTION S1\nLE_OFFSET 0.1\n", "SECTION S1\nLE_OFFSET 0.2\n", "SECTION S2\nLE_OFFSET 0.3\n"}));
    EXPECT_TRUE(Run(cmd::EditTolerance, math, tol, [](CTolFileSheet& sheet) { Ok(sheet); }));
    EXPECT_EQ(seam.messages.size(), 1u);  // the counts differ: said, nothing dropped
    const std::string text = ReadTestFile(tol);
    EXPECT_NE(text.find("NUM_SECT 3\n"), std::string::npos) << text;
    const CToleranceFile written(tol, "", "");
    ASSERT_TRUE(written.IsOK()) << written.GetErrorText();
    // Matched by position: the second block takes the model's second name.
    EXPECT_EQ(SectionNames(written), (Names{"S1", "S2", "S2"}));
    EXPECT_EQ(written.m_sections[1].m_leOffset[0], 0.2);
    EXPECT_EQ(written.m_sections[2].m_leOffset[0], 0.3);
}

TEST_F(TolFileSheetTest, ReferenceSectionsAreMatchedAndAnUnknownOneIsStoredEmpty)
{
    const std::string math = MakeModel("R2", {"S10", "S1"}, false);
    const std::string tol = WriteTol(
        "REF.TOL", TolText({"SECTION S10\n", "SECTION S1\n"}, "UNITS MM\nTIPSECT NOPE\nROOTSECT s1\nREFSECT S\nADJ 2\n"));
    EXPECT_TRUE(Run(cmd::EditTolerance, math, tol, [](CTolFileSheet& sheet) {
        EXPECT_EQ(Combo(sheet, Calc::kIdTipSect)->currentIndex(), 0);
        EXPECT_EQ(Combo(sheet, Calc::kIdRootSect)->currentText(), "S1");  // not S10
        EXPECT_EQ(Combo(sheet, Calc::kIdRefSect)->currentText(), "S10");
        EXPECT_EQ(Combo(sheet, Calc::kIdRootAngSect)->currentIndex(), 0);
        EXPECT_EQ(Combo(sheet, Calc::kIdUnits)->currentText(), "MM");
        EXPECT_EQ(Combo(sheet, Calc::kIdAdjust)->currentIndex(), 2);
        FindControl<QLineEdit>(sheet.GetCalculationPage(), Calc::kIdRootAngle)->setText("12.5");
        Ok(sheet);
    }));
    const CToleranceFile written(tol, "", "");
    ASSERT_TRUE(written.IsOK()) << written.GetErrorText();
    EXPECT_EQ(written.m_tipSectName, "");
    EXPECT_EQ(written.m_rootSectName, "S1");
    EXPECT_EQ(written.m_refSectName, "S10");
    EXPECT_EQ(written.m_adjustMode, 2);
    EXPECT_EQ(written.m_rootAngle, 12.5);
    EXPECT_FALSE(written.m_isInch);
    EXPECT_EQ(ReadTestFile(tol).find("TIPSECT"), std::string::npos);
}

TEST_F(TolFileSheetTest, ChosenListFromTheSeparatorAFlavorAndRemoval)
{
    const std::string math = MakeModel("L2", {"S1", "S2"}, true);
    const std::string tol = WriteTol("LIST.TOL", TolText({"SECTION S1\nLE_OFFSET 0.1\n", "SECTION S2\n"}));
    const std::string flavor = WriteTol("TWO.FLV", "CALCS 2\nCHORD\nLETHCK\n");
    seam.fileAnswers.push_back({math});
    seam.fileAnswers.push_back({tol});
    seam.fileAnswers.push_back({flavor});
    bool ran = false;
    seam.dialogScripts.push_back([&](QDialog& d) {
        ran = true;
        auto& sheet = dynamic_cast<CTolFileSheet&>(d);
        CSorviPropertyPage* calc = sheet.GetCalculationPage();
        QListWidget* chosen = List(calc, Calc::kIdChosen);
        const Names before = Entries(chosen);
        EXPECT_EQ(before, (Names{"LE_OFFSET", "CHORD"}));

        SelectOffered(sheet, {""});
        Click(calc, Calc::kIdAdd);
        EXPECT_EQ(Entries(chosen), before);

        // The flavor's list replaces the chosen one; the parameter goes.
        Click(calc, Calc::kIdFlavor);
        EXPECT_EQ(Entries(chosen), (Names{"CHORD", "LETHCK"}));
        EXPECT_EQ(ShownList(sheet, 2), (Names{"LETHCK", "CHORD"}));  // code order
        EXPECT_EQ(ShownList(sheet, 1), (Names{"LETHCK", "CHORD"}));

        // Removing every entry empties every section page's list.
        ASSERT_TRUE(sheet.SetActivePage(0));
        chosen->selectAll();
        Click(calc, Calc::kIdRemove);
        EXPECT_TRUE(Entries(chosen).empty());
        EXPECT_TRUE(ShownList(sheet, 2).empty());
        EXPECT_TRUE(ShownList(sheet, 3).empty());
        EXPECT_TRUE(ShownList(sheet, 1).empty());
        Click(&sheet, kIdCancel);
    });
    EXPECT_TRUE(frame->RunCommand(cmd::EditTolerance));
    EXPECT_TRUE(ran);
    EXPECT_EQ(seam.fileRequests.size(), 3u);
    EXPECT_EQ(seam.fileRequests[2].defaultSuffix, "FLV");
}

// The two mends: a math file that gives no model, and a tolerance file that exists but
// does not read, end the command with a message and the tolerance file as it was.
TEST_F(TolFileSheetTest, UnreadableInputsEndTheCommandAndLeaveTheFile)
{
    const std::string good = MakeModel("G2", {"S1", "S2"}, true);
    const std::string text = TolText({"SECTION S1\n", "SECTION S2\n"});
    struct Case {
        const char* why;
        std::string math;
        std::string tolText;
        size_t fileDialogs;  // how far the command got
        std::string messagePart;
    } cases[] = {
        {"no math file", WriteTol("BAD.MTH", "not a math file"), text, 1, "BAD.MTH"},
        {"no sections", WriteTol("EMPTY.MTH", std::string("\xd2\x07\x00\x00\x00", 5)), text, 1, "EMPTY.MTH"},
        {"tolerance file does not read", good, "UNITS IN\nNUM_SECT x\nSECTION S1\n", 2, "line 2"},
    };
    for (int command : {cmd::EditTolerance, cmd::NewTolerance}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (command == cmd::NewTolerance ? " (new)" : " (edit)"));
            const std::string tol = WriteTol("KEEP.TOL", c.tolText);
            seam.messages.clear();
            seam.fileRequests.clear();
            // A save over the existing file asks to replace it first: Yes.
            seam.messageAnswers.assign({MsgAnswer::Yes});
            EXPECT_FALSE(Run(command, c.math, tol));
            EXPECT_EQ(seam.fileRequests.size(), c.fileDialogs);
            ASSERT_FALSE(seam.messages.empty());
            EXPECT_NE(seam.messages.back().find(c.messagePart), std::string::npos) << seam.messages.back();
            EXPECT_EQ(ReadTestFile(tol), c.tolText);
            seam.fileAnswers.clear();
        }
    }
}

TEST_F(TolFileSheetTest, AFailedWriteKeepsTheOldFile)
{
    const std::string math = MakeModel("W2", {"S1", "S2"}, true);
    const std::string text = TolText({"SECTION S1\n", "SECTION S2\n"});
    const std::string tol = WriteTol("LOCKED.TOL", text);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    CWithoutFileOverride noOverride;
    if (!noOverride.Holds())
        GTEST_SKIP() << "the folder cannot be made read-only for this process";
    EXPECT_TRUE(Run(cmd::EditTolerance, math, tol, [](CTolFileSheet& sheet) {
        Combo(sheet, Calc::kIdUnits)->setCurrentIndex(1);
        Ok(sheet);
    }));
    ASSERT_EQ(seam.messages.size(), 1u);
    const std::string expectedStart = FormatMessage(10033, {tol, "@"}).substr(0, 20);
    EXPECT_EQ(seam.messages[0].substr(0, 20), expectedStart);
    EXPECT_NE(seam.messages[0].find(tol), std::string::npos);
    EXPECT_EQ(ReadTestFile(tol), text);
}

// A picture of the sheet on the sample blade's tolerance file, for a look
// (build/test-output/TolFileSheet*.png).
TEST_F(TolFileSheetTest, SheetRendersForALook)
{
    const std::string math = ConvertNominalFile(SampleNominalPath(), "BLADE");
    const std::string tol = WriteTol("BLADE.TOL", ReadTestFile(std::string(SORVI_SOURCE_DIR) + "/samples/BLADE.TOL"));
    const fs::path out = SORVI_TEST_OUTPUT;
    fs::create_directories(out);
    EXPECT_TRUE(Run(cmd::EditTolerance, math, tol, [&](CTolFileSheet& sheet) {
        sheet.resize(760, 600);
        QApplication::processEvents();
        EXPECT_TRUE(sheet.grab().save(QString::fromStdString((out / "TolFileSheet.png").string())));
        ASSERT_TRUE(sheet.SetActivePage(3));
        QApplication::processEvents();
        EXPECT_TRUE(sheet.grab().save(QString::fromStdString((out / "TolFileSheetSection.png").string())));
        Click(&sheet, kIdCancel);
    }));
}

}  // namespace tol_file_sheet_test
