// The flavor editor sheet and its two commands offscreen, answered through the
// scripted modal seam: the sixteen tabs and the title; OK with only the first page
// shown keeps every other field of a full flavor; "new" over an existing file edits
// and rewrites it; Cancel, a failed read and a failed write leave the file as it was;
// the compensation page edits the flavor and no setting; the writer's warning after
// a successful write.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "WithoutFileOverride.h"
#include "app/dialogs/BestFitPage.h"
#include "app/dialogs/CalculationPage.h"
#include "app/dialogs/CompensationPage.h"
#include "app/dialogs/DialogGround.h"
#include "app/dialogs/FlavorOptionPages.h"
#include "app/dialogs/FlavorSheet.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "app/shell/PasswordGate.h"
#include "datafiles/FlavorFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "tests/TestFiles.h"
#include "tests/datafiles/CaptureSink.h"

namespace flavor_sheet_test {

namespace fs = std::filesystem;

namespace {

using F = CFlavorFile;

// A plain "!" comment that the writer drops. Its absence after a command proves the file was
// rewritten.
constexpr const char* kPlainComment = "! not written back\n";

// A flavor that differs from the defaults almost everywhere: best fits of several
// methods with their own parameters, a calculation list with labels, methods,
// multipliers, offsets and best-fit choices, option values and texts, the summary
// word, the global flags and compensation values unlike the settings' defaults.
void FillFlavor(F& f)
{
    // Set-up 1 is reset to FlavorBestFit's defaults before its fields are set. The other set-ups
    // keep the file's defaults in the fields not set here.
    f.m_bestFits[0] = FlavorBestFit{};
    f.m_bestFits[0].algorithm = F::ALG_CLSQ;
    f.m_bestFits[0].zones = {1, 1, 0, 1};
    f.m_bestFits[0].weights = {2, 3, 1, 4};
    f.m_bestFits[0].maxIters = 14;
    f.m_bestFits[0].noRotate = 1;
    f.m_bestFits[1].algorithm = F::ALG_2POINT;
    f.m_bestFits[1].zones = {0, 0, 0, 0};
    f.m_bestFits[1].offset1 = 10;
    f.m_bestFits[1].offset2 = 80;
    f.m_bestFits[2].algorithm = F::ALG_DAVUREZOZ;
    f.m_bestFits[2].zones = {0, 0, 0, 0};
    f.m_bestFits[2].maxIters = 3;
    f.m_bestFits[2].vectorFit = 1;
    f.m_bestFits[2].rootTip = 1;
    f.m_bestFits[3].algorithm = F::ALG_LSQ;
    f.m_bestFits[3].zones = {0, 0, 1, 0};
    f.m_bestFits[3].useNominals = 1;
    f.m_bestFits[3].resultMode = 2;
    f.m_bestFits[3].noTranslate = 1;
    f.m_bestFits[9].algorithm = F::ALG_2POINT_FORGE;
    f.m_bestFits[9].zones = {0, 0, 0, 0};
    f.m_bestFits[9].offset1 = 0;
    f.m_bestFits[9].offset2 = 100;
    f.m_bestFits[9].forge = -1.5;

    // m_calcList holds the codes in this order, and m_characteristics is indexed by code.
    const int codes[] = {3, 0, 28, 57, 91};  // five characteristics, not in code order
    f.m_calcCount = 5;
    for (int i = 0; i < 5; ++i) {
        f.m_calcList[size_t(i)] = codes[i];
        FlavorCharacteristic& c = f.m_characteristics[size_t(codes[i])];
        c.label1 = "Label " + std::to_string(codes[i]);
        // Odd positions, codes 0 and 57, get a second label. Multipliers run 1.0, 1.25, 1.5, 1.75,
        // 2.0 and offsets 0 down to -0.5.
        c.label2 = i % 2 ? "Second label" : "";
        c.multiplier = 1.0 + 0.25 * i;
        c.offset = -0.125 * i;
        c.bestFit = (i * 3) % 4;  // set-ups 1, 4, 3, 2, 1
    }
    // Code 40 is not listed, yet ExpectSameFlavor checks every code, so the writer has to keep its
    // data too.
    f.m_characteristics[40].label1 = "kept though not listed";
    f.m_characteristics[40].multiplier = 2.0;

    f.m_options[F::OPT_ZONEFORM] = 2;
    f.m_options[F::OPT_SAVECSV] = 1;
    f.m_options[F::OPT_SAVECMM] = 2;
    f.m_options[F::OPT_AUTOPRINT] = 0;
    f.m_options[F::OPT_REPORT] = 3;
    f.m_options[F::OPT_HEADER] = 1;
    f.m_headerText = "/hdr/blade.hdr";
    f.m_options[F::OPT_NOTE] = 1;
    f.m_noteText = "first article";
    f.m_options[F::OPT_SAVEDP] = 1;
    f.m_databaseFolder = "/db/results";
    f.m_options[F::OPT_MAGNIFY] = 1;
    f.m_magnify1 = 2.5;
    f.m_magnify2 = 0.5;
    f.m_options[F::OPT_SCALE] = 1;
    f.m_scale = 12.75;
    f.m_options[F::OPT_MCLPOINTLE] = 3;
    // 0x15 is 21, bits 1, 4 and 16.
    f.m_summary = 0x15;
    f.m_fromStack = 1;
    f.m_xyzBestFit = 1;
    // Both flavors compared are read from files, so a value the writer cannot keep still compares
    // equal.
    f.m_bestFitAvgFind = 0;
    f.m_calcCmm = 1;
    f.m_xyzFormat = 2;
    f.m_stockPlot = 12;
    // Compensation values in the flavor, differing from the settings a test puts in place, so a
    // value taken from the settings would show.
    f.m_compensationMethod = 1;
    f.m_filterSpacing = 7;
    f.m_resortEnds = 0;
    f.m_removeSquare = 1;
}

// Compares field by field. SCOPED_TRACE names the set-up or code of each failure.
void ExpectSameFlavor(const F& a, const F& b)
{
    for (int k = 0; k < F::kBestFitCount; ++k) {
        SCOPED_TRACE("best fit " + std::to_string(k + 1));
        const FlavorBestFit& x = a.m_bestFits[size_t(k)];
        const FlavorBestFit& y = b.m_bestFits[size_t(k)];
        EXPECT_EQ(x.algorithm, y.algorithm);
        EXPECT_EQ(x.offset1, y.offset1);
        EXPECT_EQ(x.offset2, y.offset2);
        EXPECT_EQ(x.maxIters, y.maxIters);
        EXPECT_EQ(x.useNominals, y.useNominals);
        EXPECT_DOUBLE_EQ(x.forge, y.forge);
        EXPECT_EQ(x.vectorFit, y.vectorFit);
        EXPECT_EQ(x.rootTip, y.rootTip);
        EXPECT_EQ(x.zones, y.zones);
        EXPECT_EQ(x.noTranslate, y.noTranslate);
        EXPECT_EQ(x.noRotate, y.noRotate);
        EXPECT_EQ(x.weights, y.weights);
        EXPECT_EQ(x.resultMode, y.resultMode);
    }
    EXPECT_EQ(a.m_pointReport, b.m_pointReport);
    EXPECT_EQ(a.m_calcCount, b.m_calcCount);
    EXPECT_EQ(a.m_calcList, b.m_calcList);
    for (int code = 0; code < F::kCodeCount; ++code) {
        SCOPED_TRACE("characteristic " + std::to_string(code));
        const FlavorCharacteristic& x = a.m_characteristics[size_t(code)];
        const FlavorCharacteristic& y = b.m_characteristics[size_t(code)];
        EXPECT_EQ(x.method, y.method);
        EXPECT_EQ(x.label1, y.label1);
        EXPECT_EQ(x.label2, y.label2);
        // Multipliers and offsets pass through text in the file, so they are compared within 1e-9.
        EXPECT_NEAR(x.multiplier, y.multiplier, 1e-9);
        EXPECT_NEAR(x.offset, y.offset, 1e-9);
        EXPECT_EQ(x.bestFit, y.bestFit);
    }
    EXPECT_EQ(a.m_options, b.m_options);
    EXPECT_DOUBLE_EQ(a.m_magnify1, b.m_magnify1);
    EXPECT_DOUBLE_EQ(a.m_magnify2, b.m_magnify2);
    EXPECT_DOUBLE_EQ(a.m_scale, b.m_scale);
    EXPECT_EQ(a.m_summary, b.m_summary);
    EXPECT_EQ(a.m_fromStack, b.m_fromStack);
    EXPECT_EQ(a.m_xyzBestFit, b.m_xyzBestFit);
    EXPECT_EQ(a.m_bestFitAvgFind, b.m_bestFitAvgFind);
    EXPECT_EQ(a.m_bestFitAvgOut, b.m_bestFitAvgOut);
    EXPECT_EQ(a.m_calcCmm, b.m_calcCmm);
    EXPECT_EQ(a.m_xyzFormat, b.m_xyzFormat);
    EXPECT_EQ(a.m_stockMinMax, b.m_stockMinMax);
    EXPECT_EQ(a.m_stockPlot, b.m_stockPlot);
    EXPECT_EQ(a.m_databaseFolder, b.m_databaseFolder);
    EXPECT_EQ(a.m_secondFolder, b.m_secondFolder);
    EXPECT_EQ(a.m_headerText, b.m_headerText);
    EXPECT_EQ(a.m_noteText, b.m_noteText);
    EXPECT_EQ(a.m_distributionFile, b.m_distributionFile);
    EXPECT_EQ(a.m_compensationMethod, b.m_compensationMethod);
    EXPECT_EQ(a.m_filterSpacing, b.m_filterSpacing);
    EXPECT_EQ(a.m_resortEnds, b.m_resortEnds);
    EXPECT_EQ(a.m_removeSquare, b.m_removeSquare);
    EXPECT_EQ(a.GetCommentLines(), b.GetCommentLines());
}

// The full flavor as a file in folder (the test folder when empty), with a kept "!!"
// comment and a plain one that the writer drops, so a rewritten file shows.
std::string WriteFullFlavor(const std::string& name, const std::string& folder = "")
{
    // TestPath("") gives the test folder ready for a file name. A folder given by the caller gets
    // "/" added.
    const std::string path = (folder.empty() ? TestPath("") : folder + "/") + name;
    // The flavor below must start from the built-in defaults, not from an older file of the same
    // name.
    fs::remove(path);
    {
        F f(path, "");
        FillFlavor(f);
        EXPECT_TRUE(f.Write());
    }
    std::string bytes;
    ReadFileBytes(path, bytes);
    // The two comment lines go in front of what the writer wrote, through an atomic rewrite.
    EXPECT_TRUE(WriteFileAtomic(path, kPlainComment + std::string("!! kept comment\n") + bytes));
    return path;
}

std::string Bytes(const std::string& path)
{
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// Copies of the seam's records, kept after the seam is destroyed.
struct CommandRun {
    std::vector<CScriptedModalSeam::DialogRun> dialogs;
    std::vector<std::string> messages;  // message boxes through the seam
    std::vector<FileDialogRequest> fileRequests;
    // How many times the password gate was asked.
    int gateAsked = 0;
};

// Runs a flavor command from the frame; the file dialog answers path (none: cancel),
// script acts on the shown sheet. Message boxes take their first button.
CommandRun RunCommand(int command, const std::string& path, const std::function<void(CFlavorSheet&)>& script)
{
    CommandRun run;
    CMainFrame frame(nullptr);
    // The gate is replaced by one that counts and always lets the command through. The previous
    // gate is put back at the end.
    auto previous = SetPasswordGateForTest([&](QWidget*) { return ++run.gateAsked, true; });
    {
        // The seam lives in an inner scope, so it is gone before the gate is restored. Its records
        // are copied out first.
        CScriptedModalSeam seam;
        // With no answer queued, the file dialog counts as cancelled.
        if (!path.empty())
            seam.fileAnswers.push_back({path});
        seam.dialogScripts.push_back([&](QDialog& d) {
            // Throws std::bad_cast if the shown dialog is not a CFlavorSheet.
            auto& sheet = dynamic_cast<CFlavorSheet&>(d);
            EXPECT_EQ(sheet.parentWidget(), &frame);
            script(sheet);
        });
        // Checks that the frame handles the command. Whether the file was written is checked
        // through the records and the file's bytes.
        EXPECT_TRUE(frame.RunCommand(command));
        run.dialogs = seam.dialogs;
        run.messages = seam.messages;
        run.fileRequests = seam.fileRequests;
    }
    SetPasswordGateForTest(previous);
    return run;
}

void Press(QDialog& d, int id)
{
    FindControl<QPushButton>(&d, id)->click();
}

}  // namespace

TEST(FlavorSheet, OkWithOnlyTheFirstPageShownKeepsEveryOtherFieldOfTheFile)
{
    // Settings unlike the file: a compensation value from the settings would show.
    SetSettingInt("Sorvi", "FilterSpacing", 9);
    SetSettingInt("Sorvi", "CompensationMethod", 0);
    const std::string path = WriteFullFlavor("full.FLV");
    // Read back from the file, so it holds what the writer kept of FillFlavor's values.
    const F original(path, "");
    ASSERT_TRUE(original.IsOK()) << original.GetErrorText();

    std::string title;
    std::vector<std::string> tabs;
    std::vector<bool> created;
    bool pageClassesInOrder = false;
    const CommandRun run = RunCommand(cmd::EditFlavor, path, [&](CFlavorSheet& sheet) {
        title = sheet.windowTitle().toStdString();
        for (int i = 0; i < sheet.GetTabControl()->count(); ++i)
            tabs.push_back(sheet.GetTabControl()->tabText(i).toStdString());
        // Sixteen pages: the calculation page, four option pages and the compensation page, then
        // ten best-fit pages.
        pageClassesInOrder = sheet.GetPageCount() == 16 && dynamic_cast<CCalculationPage*>(sheet.GetPage(0)) &&
                             dynamic_cast<CSpecialPage*>(sheet.GetPage(1)) &&
                             dynamic_cast<CSpecialPage2*>(sheet.GetPage(2)) &&
                             dynamic_cast<CSpecialPage3*>(sheet.GetPage(3)) &&
                             dynamic_cast<CSpecialPage4*>(sheet.GetPage(4)) &&
                             dynamic_cast<CCompensationPage*>(sheet.GetPage(5));
        for (int k = 0; k < 10; ++k) {
            // Page 6 + k edits set-up k.
            auto* fit = dynamic_cast<CBestFitPage*>(sheet.GetPage(6 + k));
            pageClassesInOrder = pageClassesInOrder && fit && fit->GetFitIndex() == k;
        }
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            created.push_back(sheet.GetPage(i)->IsCreated());
        // The calculation list shows the five listed characteristics.
        EXPECT_EQ(FindControl<QListWidget>(sheet.GetPage(0), 1059)->count(), 5);
        Press(sheet, kIdOk);
    });

    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].result, QDialog::Accepted);
    EXPECT_TRUE(run.messages.empty());
    // The gate is asked once per command.
    EXPECT_EQ(run.gateAsked, 1);
    ASSERT_EQ(run.fileRequests.size(), 1u);
    EXPECT_FALSE(run.fileRequests[0].save);
    EXPECT_TRUE(run.fileRequests[0].mustExist);
    EXPECT_EQ(run.fileRequests[0].defaultSuffix, "FLV");
    EXPECT_EQ(run.fileRequests[0].filter, FormatMessage(10095));

    EXPECT_EQ(title, FormatMessage(10235) + " - " + path);
    ASSERT_EQ(tabs.size(), 16u);
    // The first and last best-fit tabs take their titles from messages 10251 and 10260.
    EXPECT_EQ(tabs[6], FormatMessage(10251));
    EXPECT_EQ(tabs[15], FormatMessage(10260));
    EXPECT_TRUE(pageClassesInOrder);
    // Only the first page was created. Every other field must be written from the flavor as read,
    // not from controls that were never shown.
    EXPECT_EQ(created, std::vector<bool>({true, false, false, false, false, false, false, false, false, false, false,
                                          false, false, false, false, false}));

    // The plain comment is gone, so the file was rewritten.
    EXPECT_EQ(Bytes(path).find(kPlainComment), std::string::npos) << "the file was written";
    const F back(path, "");
    ASSERT_TRUE(back.IsOK()) << back.GetErrorText();
    ExpectSameFlavor(original, back);
}

TEST(FlavorSheet, NewOnAnExistingNameEditsThatFileAndANewNameStartsFromTheDefaults)
{
    struct Case {
        bool exists;
        const char* why;
    };
    const Case cases[] = {
        {true, "an existing name: after the overwrite prompt the sheet shows the file, OK rewrites it"},
        {false, "a new name: the defaults, without a message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = TestPath("new.FLV");
        const std::string reference = TestPath("reference.FLV");
        fs::remove(path);
        fs::remove(reference);
        // A plain comment, a list of two, one best fit, a label and a compensation method, in a
        // form the writer does not reproduce.
        const std::string handWritten = "! hand-written\nCALCS 2\nCHORD\nMAXTHK\nBESTFIT1 CLSQ CV CC\n"
                                        "CHORD LABEL1 Chord length\nCOMPENSATIONMETHOD 1\n";
        if (c.exists) {
            WriteTestFile("new.FLV", handWritten);
            // An identical copy, so the writer's form of the same input can be made beside it.
            WriteTestFile("reference.FLV", handWritten);
        }
        int listed = -1;
        int method = -2;
        std::string title;
        // The answer has no extension, yet the sheet edits new.FLV, as the title check below
        // shows.
        const CommandRun run = RunCommand(cmd::NewFlavor, TestPath("new"), [&](CFlavorSheet& sheet) {
            title = sheet.windowTitle().toStdString();
            listed = FindControl<QListWidget>(sheet.GetPage(0), 1059)->count();
            // The best-fit page has to be shown before its combo exists.
            EXPECT_TRUE(sheet.SetActivePage(CFlavorSheet::kFirstBestFitTab));
            method = FindControl<QComboBox>(sheet.GetPage(CFlavorSheet::kFirstBestFitTab), 1054)->currentIndex();
            Press(sheet, kIdOk);
        });
        ASSERT_EQ(run.fileRequests.size(), 1u);
        EXPECT_TRUE(run.fileRequests[0].save);
        EXPECT_TRUE(run.fileRequests[0].overwritePrompt);
        ASSERT_EQ(run.dialogs.size(), 1u);
        EXPECT_EQ(run.dialogs[0].result, QDialog::Accepted);
        // An existing name costs the overwrite prompt, which takes its first button. A new name
        // shows no message.
        EXPECT_EQ(run.messages.size(), c.exists ? 1u : 0u) << "only the overwrite prompt";
        EXPECT_EQ(title, FormatMessage(10235) + " - " + path);
        EXPECT_EQ(listed, c.exists ? 2 : 0);
        // The combo index is the algorithm value plus one: CLSQ from the file, LSQ from the
        // defaults.
        EXPECT_EQ(method, (c.exists ? F::ALG_CLSQ : F::ALG_LSQ) + 1);

        // What OK wrote is the writer's form of what was read (or of the defaults).
        {
            // Reading the reference and writing it back gives the expected bytes. With no
            // reference file this writes the defaults.
            F expected(reference, "");
            ASSERT_TRUE(expected.Write());
        }
        EXPECT_EQ(Bytes(path), Bytes(reference));
        if (c.exists) {
            // The written file is not the hand-written text, at least because the plain comment is
            // dropped.
            EXPECT_NE(Bytes(path), handWritten);
        }
    }
}

TEST(FlavorSheet, CancelAndACancelledFileDialogLeaveTheFileUntouched)
{
    const std::string path = WriteFullFlavor("cancel.FLV");
    const std::string before = Bytes(path);
    const CommandRun cancelled = RunCommand(cmd::EditFlavor, path, [](CFlavorSheet& sheet) {
        // Changes on two shown pages, then Cancel: nothing of them may reach the file.
        EXPECT_TRUE(sheet.SetActivePage(CFlavorSheet::kCompensationTab));
        FindControl<QLineEdit>(sheet.GetPage(CFlavorSheet::kCompensationTab), 1212)->setText("12");
        EXPECT_TRUE(sheet.SetActivePage(CFlavorSheet::kFirstBestFitTab + 1));
        Press(sheet, kIdCancel);
    });
    ASSERT_EQ(cancelled.dialogs.size(), 1u);
    EXPECT_EQ(cancelled.dialogs[0].result, QDialog::Rejected);
    // The sheet was closed by Cancel, not left open.
    EXPECT_FALSE(cancelled.dialogs[0].leftOpen);
    EXPECT_TRUE(cancelled.messages.empty());
    EXPECT_EQ(Bytes(path), before);

    // A cancelled file dialog, for either command: one request, no sheet and no message.
    for (int command : {cmd::EditFlavor, cmd::NewFlavor}) {
        const CommandRun none = RunCommand(command, "", [](CFlavorSheet&) { ADD_FAILURE() << "no sheet"; });
        EXPECT_EQ(none.fileRequests.size(), 1u);
        EXPECT_TRUE(none.dialogs.empty());
        EXPECT_TRUE(none.messages.empty());
    }
    EXPECT_EQ(Bytes(path), before);
}

TEST(FlavorSheet, AFailedWriteNamesThePathAndLeavesTheOldFileByteForByte)
{
    struct Case {
        int command;
        int message;
    };
    // Each command names the failed path with its own message.
    const Case cases[] = {{cmd::EditFlavor, 10033}, {cmd::NewFlavor, 10039}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string folder = TestPath("locked");
        // A fresh folder per case, so no file or temporary from the previous case remains.
        fs::remove_all(folder);
        fs::create_directory(folder);
        const std::string path = WriteFullFlavor("old.FLV", folder);
        const std::string before = Bytes(path);
        // With the folder read-only, the file in it cannot be replaced.
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        CommandRun run;
        bool holds = false;
        {
            CWithoutFileOverride guard;
            holds = guard.Holds();
            // The compensation page is shown and changed before OK, so the failed write has
            // something to lose.
            run = RunCommand(c.command, path, [](CFlavorSheet& sheet) {
                // A page shown and changed: what it stores must not reach the disk.
                EXPECT_TRUE(sheet.SetActivePage(CFlavorSheet::kCompensationTab));
                FindControl<QLineEdit>(sheet.GetPage(CFlavorSheet::kCompensationTab), 1212)->setText("12");
                Press(sheet, kIdOk);
            });
        }
        // Permissions are restored before any skip or assertion can leave the loop, so the next
        // case can remove the folder.
        chmod(folder.c_str(), 0700);
        // When the guard does not hold, the write would not fail, and the rest would test nothing.
        if (!holds)
            GTEST_SKIP() << "the folder cannot be made read-only for this process";
        ASSERT_EQ(run.dialogs.size(), 1u);
        EXPECT_EQ(run.dialogs[0].result, QDialog::Accepted);
        ASSERT_FALSE(run.messages.empty());
        // The message names the path and the system's reason.
        EXPECT_EQ(run.messages.back(), FormatMessage(c.message, {path, "Permission denied"}));
        EXPECT_EQ(Bytes(path), before);
        // The failed write left only old.FLV in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary left";
    }
}

TEST(FlavorSheet, TheCompensationPageEditsTheFlavorAndNoSetting)
{
    // Settings unlike the file's 0 and 7, so using them in place of the flavor's values would
    // show.
    SetSettingInt("Sorvi", "FilterSpacing", 9);
    SetSettingInt("Sorvi", "RemoveSquare", 0);
    SetSettingInt("Sorvi", "CompensationMethod", 1);
    const std::string path = WriteTestFile("comp.FLV", "CALCS 1\nCHORD\nCOMPENSATIONMETHOD 0\nFILTERSPACING 7\n");
    std::string shownSpacing;
    bool method0 = false;
    const CommandRun run = RunCommand(cmd::EditFlavor, path, [&](CFlavorSheet& sheet) {
        // The page pointer exists before activation. Its controls exist only after SetActivePage.
        QWidget* page = sheet.GetPage(CFlavorSheet::kCompensationTab);
        EXPECT_TRUE(sheet.SetActivePage(CFlavorSheet::kCompensationTab));
        shownSpacing = FindControl<QLineEdit>(page, 1212)->text().toStdString();
        method0 = FindControl<QAbstractButton>(page, 1209)->isChecked();
        FindControl<QLineEdit>(page, 1212)->setText("12");
        // Check 1217 stores m_removeSquare. The file has no value for it, so back reads 1 only if
        // the page stored it.
        FindControl<QAbstractButton>(page, 1217)->setChecked(true);
        Press(sheet, kIdOk);
    });
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].result, QDialog::Accepted);
    EXPECT_EQ(shownSpacing, "7") << "the flavor's value, not the setting's";
    EXPECT_TRUE(method0);
    const F back(path, "");
    EXPECT_EQ(back.m_filterSpacing, 12);
    EXPECT_EQ(back.m_removeSquare, 1);
    EXPECT_EQ(back.m_compensationMethod, 0);
    EXPECT_EQ(back.m_calcCount, 1);
    // The settings keep what the test set.
    EXPECT_EQ(GetSettingInt("Sorvi", "FilterSpacing", -1), 9);
    EXPECT_EQ(GetSettingInt("Sorvi", "RemoveSquare", -1), 0);
    EXPECT_EQ(GetSettingInt("Sorvi", "CompensationMethod", -1), 1);
}

TEST(FlavorSheet, AnExistingFileThatCannotBeReadIsNotEdited)
{
    struct Case {
        const char* name;
        // A null entry makes a folder of that name instead of a file.
        const char* bytes;  // null: a folder of that name
        int readerMessage;  // shown by the reader, naming the file and line 3 (0: none)
        const char* why;
    };
    const Case cases[] = {
        {"offsets.FLV", "CALCS 1\nCHORD\nBESTFIT2 2POINT 95 5\nCHORD LABEL1 lost\n", 10043,
         "the reader stopped at line 3: OK would drop line 4"},
        {"keyword.FLV", "CALCS 1\nCHORD\nNOSUCHWORD 1\nCHORD LABEL1 lost\n", 10138, "an unknown keyword stops it"},
        {"calcs.FLV", "CALCS 2\nCHORD\nNOSUCH\nCHORD LABEL1 read\n", 10053,
         "a name in the list that is no characteristic: read on, but the list would lose it"},
        {"folder.FLV", nullptr, 0, "a folder of the name cannot be opened: the command says so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = TestPath(c.name);
        // remove_all, because the last case leaves a folder under the name.
        fs::remove_all(path);
        if (c.bytes)
            WriteTestFile(c.name, c.bytes);
        else
            fs::create_directory(path);
        const std::string before = c.bytes ? Bytes(path) : "";
        // Catches what the reader shows, so it can be told apart from the command's messages
        // through the seam.
        CaptureSink sink;
        const CommandRun run = RunCommand(cmd::EditFlavor, path, [](CFlavorSheet& sheet) {
            ADD_FAILURE() << "the sheet must not open";
            Press(sheet, kIdCancel);
        });
        EXPECT_TRUE(run.dialogs.empty());
        if (c.readerMessage) {
            ASSERT_EQ(sink.Ids(), std::vector<int>{c.readerMessage});
            EXPECT_EQ(sink.shown[0].kind, MessageKind::Error);
            EXPECT_NE(sink.shown[0].text.find(path), std::string::npos) << sink.shown[0].text;
            EXPECT_NE(sink.shown[0].text.find("line 3"), std::string::npos) << sink.shown[0].text;
            EXPECT_TRUE(run.messages.empty()) << "shown once, by the reader";
            EXPECT_EQ(Bytes(path), before);
        } else {
            EXPECT_TRUE(sink.shown.empty());
            // A folder gives the reader nothing to report, so the command shows message 10156 with
            // the path.
            EXPECT_EQ(run.messages, std::vector<std::string>{FormatMessage(10156, {path})});
        }
        fs::remove_all(path);
    }

    // With the built-in sink in force (standard error) the reader's error passes
    // through the command's watch as well.
    const std::string path = WriteTestFile("plain.FLV", "BESTFIT2 2POINT 95 5\n");
    const CommandRun run = RunCommand(cmd::EditFlavor, path, [](CFlavorSheet&) { ADD_FAILURE() << "no sheet"; });
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_TRUE(run.messages.empty());
}

TEST(FlavorSheet, TheWritersWarningFollowsASuccessfulWrite)
{
    // Best fit 3 is chosen by CHORD but never set up: the reader warns, the sheet still
    // opens, and the writer warns again once the file is written.
    const std::string path = WriteTestFile("unused.FLV", "CALCS 1\nCHORD\nBESTFIT1 LSQ\nCHORD USEBESTFIT 3\n");
    // Set-up 3 is named by CHORD but never set up.
    CaptureSink sink;
    const CommandRun run = RunCommand(cmd::EditFlavor, path, [](CFlavorSheet& sheet) { Press(sheet, kIdOk); });
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].result, QDialog::Accepted);
    EXPECT_TRUE(run.messages.empty());
    // The first 10301 comes from the reader when the file is opened, and the second from the
    // writer after OK.
    ASSERT_EQ(sink.Ids(), (std::vector<int>{10301, 10301}));
    EXPECT_EQ(sink.shown[1].kind, MessageKind::Warning);
    EXPECT_EQ(sink.shown[1].text, FormatMessage(10301, {path, "3"}));
    // The reference to the missing set-up is written back, not dropped.
    EXPECT_NE(Bytes(path).find("USEBESTFIT 3"), std::string::npos);
}

// A look at the sheet on the sample flavor, as a user sees it: the first tab and the
// first best-fit tab. Nothing is written.
TEST(FlavorSheet, Screenshot)
{
    const std::string sample = std::string(SORVI_SOURCE_DIR) + "/samples/BLADE.FLV";
    // Bytes kept to prove at the end that only pictures were written.
    const std::string before = Bytes(sample);
    F flavor(sample, "");
    ASSERT_TRUE(flavor.IsOK()) << flavor.GetErrorText();
    // The sheet is built directly with its caption and flavor, not through a command, and shown
    // without a modal run.
    CFlavorSheet sheet(CFlavorSheet::kCaptionId);
    sheet.SetFlavor(&flavor);
    sheet.show();
    // The first page's controls are shown, then laid out, by queued events, as the
    // event loop of a modal run would.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const fs::path folder = SORVI_TEST_OUTPUT;
    fs::create_directories(folder);
    EXPECT_TRUE(sheet.grab().save(QString::fromStdString((folder / "flavor-sheet.png").string())));
    // Showing the tab creates its page, and one round of events shows its controls.
    EXPECT_TRUE(sheet.SetActivePage(CFlavorSheet::kFirstBestFitTab));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet.grab().save(QString::fromStdString((folder / "flavor-sheet-bestfit1.png").string())));
    EXPECT_EQ(sheet.windowTitle().toStdString(), FormatMessage(10235) + " - " + sample);
    sheet.hide();
    // The sample file is unchanged.
    EXPECT_EQ(Bytes(sample), before);
}

}  // namespace flavor_sheet_test
