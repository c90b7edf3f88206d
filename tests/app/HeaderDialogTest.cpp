// The report header editor offscreen and the two commands that open it: what the nine
// edits show for new, short, CR LF and Latin-1 files, what OK writes, that a failed write
// keeps the old file and the dialog, and that Cancel and a cancelled file dialog write
// nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "WithoutFileOverride.h"
#include "app/dialogs/HeaderDialog.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MainFrame.h"
#include "app/shell/PasswordGate.h"
#include "platform/Messages.h"
#include "tests/TestFiles.h"

namespace header_dialog_test {

namespace fs = std::filesystem;

namespace {

QLineEdit* Cell(QDialog& d, int k)
{
    QLineEdit* e = FindControl<QLineEdit>(&d, CHeaderDialog::kFirstCellId + k);
    EXPECT_NE(e, nullptr) << "cell " << k;
    return e;
}

std::vector<std::string> Cells(QDialog& d)
{
    std::vector<std::string> texts;
    for (int k = 0; k < kHeaderCellCount; ++k)
        texts.push_back(Cell(d, k)->text().toStdString());
    return texts;
}

struct EditorRun {
    int result = 0;
    std::vector<std::string> shown;  // the edits when the dialog opened
    std::string title;
    std::vector<std::string> messages;
    bool leftOpen = false;
};

// Opens the editor on path; script types into the opened dialog and presses a button.
EditorRun RunEditor(const std::string& path, const std::function<void(QDialog&)>& script)
{
    CScriptedModalSeam seam;
    EditorRun run;
    seam.dialogScripts.push_back([&](QDialog& d) {
        run.shown = Cells(d);
        script(d);
    });
    CHeaderDialog dlg(path);
    run.result = dlg.DoModal();
    run.title = seam.dialogs.at(0).title;
    run.leftOpen = seam.dialogs.at(0).leftOpen;
    run.messages = seam.messages;
    return run;
}

void Click(QDialog& d, int id) { FindControl<QPushButton>(&d, id)->click(); }

std::vector<std::string> Padded(std::vector<std::string> first)
{
    first.resize(kHeaderCellCount);
    return first;
}

}  // namespace

TEST(HeaderDialog, ShowsTheFileAndOkRewritesItWithNineLines)
{
    struct Case {
        std::string bytes;  // the file before; "-" for none
        std::vector<std::string> shown;
        std::string written;  // after OK, nothing typed
        const char* why;
    };
    const Case cases[] = {
        {"-", {}, std::string(9, '\n'), "a new name: nine empty edits, nine empty lines"},
        {"L0\nC0\nR0\nL1\n", {"L0", "C0", "R0", "L1"}, "L0\nC0\nR0\nL1\n\n\n\n\n\n", "four lines fill cells 0-3"},
        {"L0\r\nC0\r\nR0\r\nL1\r\n", {"L0", "C0", "R0", "L1"}, "L0\nC0\nR0\nL1\n\n\n\n\n\n",
         "CR LF reads like LF and is written with LF"},
        {"Op <OPERATOR>\xE9\n", {"Op <OPERATOR>\xC3\xA9"}, "Op <OPERATOR>\xE9\n\n\n\n\n\n\n\n\n",
         "a Latin-1 byte shows as its character and is written back as the same byte"},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         "1\n2\n3\n4\n5\n6\n7\n8\n9\n", "lines after the ninth are dropped"},
    };
    for (const Case& c : cases) {
        const std::string path = TestPath("edit.hdr");
        fs::remove(path);
        if (c.bytes != "-")
            WriteTestFile("edit.hdr", c.bytes);
        const EditorRun run = RunEditor(path, [](QDialog& d) { Click(d, kIdOk); });
        EXPECT_EQ(run.result, QDialog::Accepted) << c.why;
        EXPECT_EQ(run.shown, Padded(c.shown)) << c.why;
        EXPECT_EQ(run.title, "Report Header - " + path) << c.why;
        EXPECT_TRUE(run.messages.empty()) << c.why;
        EXPECT_EQ(ReadTestFile(path), c.written) << c.why;
    }
}

// A header saved as UTF-16 is no new file: it is named for what it is, the editor closes
// as cancelled, and OK pressed before it closes writes nothing either.
TEST(HeaderDialog, Utf16FileIsSaidAndNeverWrittenOver)
{
    using namespace std::string_literals;
    const std::string old = "\xFF\xFE" "P\0a\0r\0t\0\n\0"s;
    const std::string path = WriteTestFile("wide.hdr", old);
    for (bool pressOk : {false, true}) {
        bool closedByItself = false;
        const EditorRun run = RunEditor(path, [&](QDialog& d) {
            if (pressOk) {
                Cell(d, 0)->setText("typed");
                Click(d, kIdOk);
            }
            QCoreApplication::processEvents();
            closedByItself = !d.isVisible();
        });
        EXPECT_EQ(run.result, QDialog::Rejected) << pressOk;
        EXPECT_TRUE(closedByItself) << pressOk;
        EXPECT_EQ(run.shown, Padded({})) << pressOk;
        EXPECT_EQ(run.messages, std::vector<std::string>{FormatMessage(10887, {path})}) << pressOk;
        EXPECT_EQ(ReadTestFile(path), old) << pressOk;
    }
}

TEST(HeaderDialog, TypedCellsAreWrittenInOrderEachOnOneLine)
{
    const std::string path = WriteTestFile("typed.hdr", "old\n");
    const EditorRun run = RunEditor(path, [](QDialog& d) {
        Cell(d, 0)->setText("Part <PART>");
        Cell(d, 4)->setText(QString::fromUtf8("Caf\xC3\xA9"));
        Cell(d, 8)->setText("two\nlines");
        Click(d, kIdOk);
    });
    EXPECT_EQ(run.result, QDialog::Accepted);
    EXPECT_EQ(ReadTestFile(path), "Part <PART>\n\n\n\nCaf\xC3\xA9\n\n\n\ntwo lines\n");
}

TEST(HeaderDialog, CancelWritesNothing)
{
    const std::string old = "Left\r\nCentre\r\n";
    const std::string path = WriteTestFile("cancel.hdr", old);
    const EditorRun run = RunEditor(path, [](QDialog& d) {
        Cell(d, 0)->setText("changed");
        Click(d, kIdCancel);
    });
    EXPECT_EQ(run.result, QDialog::Rejected);
    EXPECT_EQ(ReadTestFile(path), old);

    const std::string missing = TestPath("never.hdr");
    fs::remove(missing);
    RunEditor(missing, [](QDialog& d) { Click(d, kIdCancel); });
    EXPECT_FALSE(fs::exists(missing));
}

TEST(HeaderDialog, AFailedWriteKeepsTheOldFileAndTheDialogWithTheTypedTexts)
{
    const std::string folder = TestPath("locked");
    fs::remove_all(folder);
    fs::create_directory(folder);
    const std::string path = folder + "/old.hdr";
    const std::string old = "Left\r\n\xE9\n";
    ASSERT_TRUE(WriteFileAtomic(path, old));
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    EditorRun run;
    std::vector<std::string> afterOk;
    bool holds = false;
    {
        CWithoutFileOverride guard;
        holds = guard.Holds();
        run = RunEditor(path, [&](QDialog& d) {
            Cell(d, 2)->setText("typed");
            Click(d, kIdOk);
            afterOk = Cells(d);
        });
    }
    chmod(folder.c_str(), 0700);
    if (!holds)
        GTEST_SKIP() << "the folder cannot be made read-only for this process";
    EXPECT_TRUE(run.leftOpen);
    EXPECT_EQ(run.result, QDialog::Rejected);  // the script ended with it open
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], FormatMessage(10039, {path, "Permission denied"}));
    EXPECT_EQ(afterOk, Padded({"Left", "\xC3\xA9", "typed"}));
    EXPECT_EQ(ReadTestFile(path), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(HeaderCommands, FileDialogThenEditorAndCancelEndsSilently)
{
    struct Case {
        int command;
        bool save;
        const char* answer;  // the name chosen in the file dialog
        const char* file;    // the file edited
        const char* why;
    };
    const Case cases[] = {
        {cmd::NewHeader, true, "new", "new.HDR", "new header: a save dialog; a bare name gets the extension"},
        {cmd::EditHeader, false, "old.hdr", "old.hdr", "edit header: an open dialog for an existing file"},
    };
    for (const Case& c : cases) {
        CMainFrame frame(nullptr);
        int asked = 0;
        auto previous = SetPasswordGateForTest([&](QWidget*) { return ++asked, true; });
        const std::string path = TestPath(c.file);
        fs::remove(path);
        if (!c.save)
            WriteTestFile(c.file, "L0\n");

        // Cancel in the file dialog: no editor, no message, the file as it was.
        {
            CScriptedModalSeam seam;
            EXPECT_TRUE(frame.RunCommand(c.command)) << c.why;
            ASSERT_EQ(seam.fileRequests.size(), 1u) << c.why;
            EXPECT_EQ(seam.fileRequests[0].save, c.save) << c.why;
            EXPECT_EQ(seam.fileRequests[0].defaultSuffix, "HDR") << c.why;
            EXPECT_EQ(seam.fileRequests[0].filter, FormatMessage(10096)) << c.why;
            EXPECT_TRUE(seam.dialogs.empty()) << c.why;
            EXPECT_TRUE(seam.messages.empty()) << c.why;
            EXPECT_EQ(fs::exists(path), !c.save) << c.why;
        }
        // A chosen name (without its extension) opens the editor on it, parented to the frame.
        {
            CScriptedModalSeam seam;
            seam.fileAnswers.push_back({TestPath(c.answer)});
            QWidget* parent = nullptr;
            std::vector<std::string> shown;
            seam.dialogScripts.push_back([&](QDialog& d) {
                parent = d.parentWidget();
                shown = Cells(d);
                Cell(d, 2)->setText("R0");
                Click(d, kIdOk);
            });
            EXPECT_TRUE(frame.RunCommand(c.command)) << c.why;
            ASSERT_EQ(seam.dialogs.size(), 1u) << c.why;
            EXPECT_EQ(seam.dialogs[0].result, QDialog::Accepted) << c.why;
            EXPECT_EQ(seam.dialogs[0].title, "Report Header - " + path) << c.why;
            EXPECT_EQ(parent, &frame) << c.why;
            EXPECT_EQ(shown, Padded({c.save ? "" : "L0"})) << c.why;
        }
        EXPECT_EQ(ReadTestFile(path), std::string(c.save ? "" : "L0") + "\n\nR0\n\n\n\n\n\n\n") << c.why;
        EXPECT_EQ(asked, 2) << c.why << ": the command is gated";
        SetPasswordGateForTest(previous);
    }
}

// A look at the dialog as a user sees it.
TEST(HeaderDialog, Screenshot)
{
    const std::string path = WriteTestFile("look.hdr", "KVO Turbine Blades\nInspection report <PART>\n<DATE> <TIME>\n"
                                                       "Operator <OPERATOR>\n\nMeasured <MEASDATE>\n");
    CHeaderDialog dlg(path);
    dlg.show();
    const fs::path folder = SORVI_TEST_OUTPUT;
    fs::create_directories(folder);
    EXPECT_TRUE(dlg.grab().save(QString::fromStdString((folder / "header-dialog.png").string())));
    EXPECT_EQ(dlg.GetCells()[1], "Inspection report <PART>");
}

}  // namespace header_dialog_test
