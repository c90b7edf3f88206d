// The nominal data editor driven through its controls offscreen: what it loads and
// shows, the round trip of what OK writes through the read-only nominal reader, the
// section buttons, reading pasted points, the "UT" companion, a failed write, and the
// two commands of the main frame with the conversion they hand on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextEdit>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WithoutFileOverride.h"
#include "app/dialogs/ColumnDef.h"
#include "app/dialogs/NomToMathDlg.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/nominaleditor/EndDialog.h"
#include "app/nominaleditor/NominalDlg.h"
#include "app/nominaleditor/SectionDef.h"
#include "app/shell/CommandIds.h"
#include "app/shell/GuiMessageSink.h"
#include "app/shell/MainFrame.h"
#include "app/shell/PasswordGate.h"
#include "datafiles/NominalFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "samples/generate/BladeShapes.h"
#include "tests/TestFiles.h"

namespace nominal_dlg_test {

namespace fs = std::filesystem;

namespace {

// Three blade sections: plain, "+Y" with changes, and one with normals and pairs.
std::string SampleText()
{
    std::vector<sample::NomSection> blade;
    for (int i = 0; i < 3; ++i) {
        sample::NomSection s;
        s.name = "R" + std::to_string(i + 1);
        s.z = 0.5 * i - 0.5;
        s.shape.chord = 2.0 - 0.1 * i;
        s.shape.staggerDeg = 25.0 + 5.0 * i;
        s.shape.pointsPerSide = 20;
        s.shape.arcPoints = 5;
        blade.push_back(s);
    }
    blade[1].words = "+Y";
    blade[1].changeLine = "CHANGES 0.1 0.2\n";
    blade[2].values = 8;
    return sample::NominalText(blade, true, "!! made for the editor's tests\n");
}

std::string Nominal(const std::string& name)
{
    return WriteTestFile(name, SampleText());
}

void Click(QWidget& d, int id)
{
    FindControl<QPushButton>(&d, id)->click();
}

std::vector<std::string> Rows(QWidget& d)
{
    std::vector<std::string> rows;
    auto* list = FindControl<QListWidget>(&d, CNominalDlg::kListId);
    for (int i = 0; i < list->count(); ++i)
        rows.push_back(list->item(i)->text().toStdString());
    return rows;
}

QTextEdit* Points(QWidget& d)
{
    return FindControl<QTextEdit>(&d, CNominalDlg::kPointsId);
}

// The section dialog's answer: name (new sections), z, then OK.
std::function<void(QDialog&)> SectionAnswer(const char* name, const char* z)
{
    return [=](QDialog& d) {
        if (name)
            FindControl<QLineEdit>(&d, CSectionDef::kNameId)->setText(name);
        FindControl<QLineEdit>(&d, CSectionDef::kZId)->setText(z);
        Click(d, kIdOk);
    };
}

class CCustomer {
public:
    explicit CCustomer(std::string id) : m_saved(CustomerID) { CustomerID = std::move(id); }
    ~CCustomer() { CustomerID = m_saved; }

private:
    std::string m_saved;
};

// Lines of a text: the start of the k-th line after the one starting at from, the line
// starting at start, and replacements.
size_t LineStart(const std::string& text, size_t from, int k)
{
    for (int i = 0; i < k; ++i)
        from = text.find('\n', from) + 1;
    return from;
}

std::string LineAt(const std::string& text, size_t start)
{
    return text.substr(start, text.find('\n', start) - start);
}

void ReplaceLine(std::string& text, size_t start, const std::string& line)
{
    text.replace(start, text.find('\n', start) - start, line);
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(NominalDlg, WhatOkWritesReadsBackAsTheSameSections)
{
    const std::string path = Nominal("trip.nom");
    std::string readOnly = kNominalReadOnly;
    const CNominalFile before(path, nullptr, "", readOnly);
    ASSERT_TRUE(before.IsOK()) << before.GetErrorText();

    CScriptedModalSeam seam;
    seam.messageAnswers = {MsgAnswer::No};  // no conversion now
    std::vector<std::string> rows;
    std::string header, firstLine;
    int lines = 0;
    seam.dialogScripts.push_back([&](QDialog& d) {
        rows = Rows(d);
        header = FindControl<QLabel>(&d, CNominalDlg::kHeaderId)->text().toStdString();
        lines = Points(d)->document()->blockCount();
        firstLine = Points(d)->document()->firstBlock().text().toStdString();
        EXPECT_TRUE(FindControl<QRadioButton>(&d, CNominalDlg::kInchId)->isChecked());
        Click(d, kIdOk);
    });
    CNominalDlg dlg(before);
    ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_EQ(seam.dialogs.at(0).title, "Nominal Data - " + path);
    EXPECT_EQ(rows, (std::vector<std::string>{"+   0.00000\tR2", "+   0.50000\tR3", "-   0.50000\tR1"}));
    // The first row is selected: R2, with its orientation and changes.
    EXPECT_EQ(header, "Section R2 Z=0.00000\nLE Change = 0.10000\nTE Change = 0.20000\n" + FormatMessage(10006) +
                          " = +" + FormatMessage(10029) + "\n");
    EXPECT_EQ(lines, before.GetSection(1).m_pointCount);
    EXPECT_EQ(firstLine.substr(firstLine.size() - 4), " 001");
    EXPECT_EQ(seam.messages, (std::vector<std::string>{FormatMessage(10266, {path})}));

    const std::string written = ReadTestFile(path);
    EXPECT_EQ(written.substr(0, written.find('\n')), "!! made for the editor's tests");
    readOnly = kNominalReadOnly;
    const CNominalFile after(path, nullptr, "", readOnly);
    ASSERT_TRUE(after.IsOK()) << after.GetErrorText();
    EXPECT_EQ(after.IsInch(), before.IsInch());
    ASSERT_EQ(after.GetSectionCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CNominalSection& a = before.GetSection(i);
        const CNominalSection& b = after.GetSection(i);
        SCOPED_TRACE(a.m_name);
        EXPECT_EQ(b.m_name, a.m_name);
        EXPECT_EQ(b.m_z, a.m_z);
        EXPECT_EQ(b.m_orientation, a.m_orientation);
        EXPECT_EQ(b.m_leChange, a.m_leChange);
        EXPECT_EQ(b.m_teChange, a.m_teChange);
        EXPECT_EQ(b.m_vectorFlag, a.m_vectorFlag);
        EXPECT_EQ(b.m_pairFlag, a.m_pairFlag);
        ASSERT_EQ(b.m_pointCount, a.m_pointCount);
        // The sample's points have six decimals, which "%f" keeps.
        EXPECT_EQ(b.m_x, a.m_x);
        EXPECT_EQ(b.m_y, a.m_y);
        EXPECT_EQ(b.m_zs, a.m_zs);
        EXPECT_EQ(b.m_i, a.m_i);
        EXPECT_EQ(b.m_k, a.m_k);
        EXPECT_EQ(b.m_a, a.m_a);
        EXPECT_EQ(b.m_b, a.m_b);
    }
    EXPECT_EQ(after.GetSection(2).m_vectorFlag, 1);
    EXPECT_EQ(after.GetSection(2).m_pairFlag, 1);
}

TEST(NominalDlg, NewFileSectionsNamesAndOkWithoutSections)
{
    const std::string path = TestPath("new.nom");
    fs::remove(path);
    std::string readOnly = kNominalReadOnly;
    const CNominalFile nominal(path, nullptr, "", readOnly);
    CScriptedModalSeam seam;
    seam.messageAnswers = {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::No};
    std::vector<std::string> rowsAfter;
    bool leftOpenAfterEmptyOk = false;
    bool leftOpenWithoutPoints = false;
    bool writtenWithoutPoints = true;
    CNominalDlg dlg(nominal);
    seam.dialogScripts.push_back([&](QDialog& d) {
        Click(d, kIdOk);  // no sections yet
        leftOpenAfterEmptyOk = d.isVisible();
        Click(d, CNominalDlg::kNoseId);  // nothing shown: nothing happens
        Click(d, CNominalDlg::kNewSectionId);
        Click(d, CNominalDlg::kNewSectionId);  // the same name in other case
        Click(d, CNominalDlg::kNewSectionId);
        rowsAfter = Rows(d);
        // Sections without points would not read back: refused, naming the first.
        Click(d, kIdOk);
        leftOpenWithoutPoints = d.isVisible();
        writtenWithoutPoints = fs::exists(path);
        std::string pasted;
        for (int k = 0; k < 10; ++k)
            pasted += std::to_string(k) + ".5,2.25,3\n";
        auto* list = FindControl<QListWidget>(&d, CNominalDlg::kListId);
        for (int row = 0; row < 2; ++row) {
            list->setCurrentRow(row);
            Points(d)->setPlainText(QString::fromStdString(pasted));
            Click(d, CNominalDlg::kReadPointsId);
        }
        Click(d, kIdOk);
    });
    seam.dialogScripts.push_back(SectionAnswer("a1", "1.5"));
    seam.dialogScripts.push_back(SectionAnswer("A1", "2"));
    seam.dialogScripts.push_back(SectionAnswer("B2", "-0.5"));
    for (int row = 0; row < 2; ++row) {
        seam.dialogScripts.push_back([](QDialog& d) {  // the columns of the pasted points
            FindControl<QLineEdit>(&d, CColumnDef::kPatternId)->setText("X*Y*Z");
            FindControl<QRadioButton>(&d, CColumnDef::kSeparatorIds[1])->click();  // commas
            Click(d, kIdOk);
        });
    }
    ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    ASSERT_EQ(seam.messages.size(), 6u);
    EXPECT_EQ(seam.messages[0], nominal.GetErrorText());  // the reader's message; an empty editor
    EXPECT_EQ(seam.messages[1], FormatMessage(10089));
    EXPECT_TRUE(leftOpenAfterEmptyOk);
    EXPECT_EQ(seam.messages[2], FormatMessage(10175, {"A1"}));
    EXPECT_EQ(seam.messages[3], FormatMessage(10905, {"a1", "0"}));
    EXPECT_TRUE(leftOpenWithoutPoints);
    EXPECT_FALSE(writtenWithoutPoints);
    EXPECT_EQ(seam.messages[4], FormatMessage(10283, {"20"}));  // the points at z 3
    EXPECT_EQ(seam.messages[5], FormatMessage(10266, {path}));
    EXPECT_EQ(rowsAfter, (std::vector<std::string>{"+   1.50000\ta1", "-   0.50000\tB2"}));
    EXPECT_EQ(dlg.GetUnits(), 0);
    // The new row went to list index 1, so the record to array index 1.
    const std::string text = ReadTestFile(path);
    EXPECT_EQ(text.rfind("UNITS INCH\nNUM_SECT 2\nSECTION a1 10 1.500000\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nSECTION B2 10 -0.500000\n"), std::string::npos) << text;
}

TEST(NominalDlg, EditAndDeleteFollowTheRowsByName)
{
    const std::string path = Nominal("rows.nom");
    std::string readOnly = kNominalReadOnly;
    const CNominalFile nominal(path, nullptr, "", readOnly);
    CScriptedModalSeam seam;
    std::vector<std::string> afterEdit, afterDelete;
    int shownAfterDelete = -2;
    CNominalDlg dlg(nominal);
    seam.dialogScripts.push_back([&](QDialog& d) {
        auto* list = FindControl<QListWidget>(&d, CNominalDlg::kListId);
        list->setCurrentRow(2);  // R1
        emit list->itemDoubleClicked(list->currentItem());
        afterEdit = Rows(d);
        // The edited row stays selected: delete it (yes), then the row in its place.
        Click(d, CNominalDlg::kDeleteSectionId);
        afterDelete = Rows(d);
        shownAfterDelete = dlg.GetShownIndex();
        Click(d, kIdCancel);
    });
    seam.dialogScripts.push_back(SectionAnswer(nullptr, "3"));
    dlg.DoModal();
    EXPECT_EQ(afterEdit, (std::vector<std::string>{"+   0.00000\tR2", "+   0.50000\tR3", "+   3.00000\tR1"}));
    EXPECT_EQ(seam.messages, (std::vector<std::string>{FormatMessage(10179, {"R1"})}));
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"+   0.00000\tR2", "+   0.50000\tR3"}));
    // The last row was deleted: nothing is selected or shown, and the pane holds nothing.
    EXPECT_EQ(shownAfterDelete, -1);
    EXPECT_EQ(dlg.GetPane()->m_pointCount, 0);
    ASSERT_EQ(dlg.GetSections().size(), 2u);
    EXPECT_EQ(dlg.GetSections()[0]->m_name, "R2");  // file order kept
    // Cancel wrote nothing.
    EXPECT_EQ(ReadTestFile(path), SampleText());
}

TEST(NominalDlg, ReadingPastedPointsAndColouringTheEnds)
{
    const std::string path = Nominal("paste.nom");
    std::string readOnly = kNominalReadOnly;
    const CNominalFile nominal(path, nullptr, "", readOnly);
    CScriptedModalSeam seam;
    std::vector<std::string> texts;
    QColor endColour, plainColour;
    bool underlined = false;
    CNominalDlg dlg(nominal);
    seam.dialogScripts.push_back([&](QDialog& d) {
        std::string pasted = "X Y Z\n";
        for (int k = 0; k < 12; ++k)
            pasted += std::to_string(k) + ".5,2.25," + (k == 3 ? "" : "3") + "\n";
        Points(d)->setPlainText(QString::fromStdString(pasted));
        Click(d, CNominalDlg::kReadPointsId);
        Click(d, CNominalDlg::kNoseId);
        for (QTextBlock b = Points(d)->document()->begin(); b.isValid(); b = b.next())
            texts.push_back(b.text().toStdString());
        const QTextBlock end = Points(d)->document()->findBlockByNumber(4);
        endColour = end.begin().fragment().charFormat().foreground().color();
        underlined = end.begin().fragment().charFormat().fontUnderline();
        plainColour = Points(d)->document()->findBlockByNumber(5).begin().fragment().charFormat().foreground().color();
        Click(d, kIdCancel);
    });
    seam.dialogScripts.push_back([](QDialog& d) {
        FindControl<QLineEdit>(&d, CColumnDef::kPatternId)->setText("X*Y*Z");
        FindControl<QRadioButton>(&d, CColumnDef::kSeparatorIds[1])->click();  // commas
        Click(d, kIdOk);
    });
    seam.dialogScripts.push_back([](QDialog& d) {
        FindControl<QLineEdit>(&d, CEndDialog::kFirstId)->setText("5");
        Click(d, kIdOk);
    });
    dlg.DoModal();
    ASSERT_EQ(texts.size(), 11u);  // the line without z and the title line are skipped
    EXPECT_EQ(texts[0], "  0.50000   2.25000   3.00000 001");
    EXPECT_EQ(texts[3], "  4.50000   2.25000   3.00000 004");
    const CNomDlgSect& shown = *dlg.GetSections()[size_t(dlg.GetShownIndex())];
    EXPECT_EQ(shown.m_pointCount, 11);
    EXPECT_EQ(shown.m_hasNormals, 0);
    EXPECT_EQ(shown.m_noseP1, 4);
    EXPECT_EQ(shown.m_noseP2, -1);
    EXPECT_EQ(endColour, QColor(0, 0, 255));
    EXPECT_TRUE(underlined);
    EXPECT_EQ(plainColour, QColor(Qt::black));
    EXPECT_EQ(seam.dialogs.at(1).title, FormatMessage(10176, {"11"}));
}

// A pasted line whose numbers are not written whole reads no point at all: the text
// stays to be mended, the line is named, and it is selected in the point text, which has
// the focus.
TEST(NominalDlg, AMisreadPastedLineReadsNoPoint)
{
    const std::string path = Nominal("misread-paste.nom");
    std::string readOnly = kNominalReadOnly;
    const CNominalFile nominal(path, nullptr, "", readOnly);
    CScriptedModalSeam seam;
    const std::string pasted = "1.0 2.0 3.0\n4.0 2,5 3.0\n5.0 6.0 7.0";
    std::string after, selected;
    QWidget* focus = nullptr;
    seam.dialogScripts.push_back([&](QDialog& d) {
        Points(d)->setPlainText(QString::fromStdString(pasted));
        Click(d, CNominalDlg::kReadPointsId);
        after = Points(d)->toPlainText().toStdString();
        selected = Points(d)->textCursor().selectedText().toStdString();
        focus = d.focusWidget();
        Click(d, kIdCancel);
    });
    seam.dialogScripts.push_back([](QDialog& d) {
        FindControl<QLineEdit>(&d, CColumnDef::kPatternId)->setText("X*Y*Z");
        Click(d, kIdOk);
    });
    CNominalDlg dlg(nominal);
    dlg.DoModal();
    EXPECT_EQ(seam.messages, (std::vector<std::string>{FormatMessage(11144, {"2", "2,5"})}));
    EXPECT_EQ(after, pasted);
    EXPECT_EQ(selected, "4.0 2,5 3.0");
    EXPECT_EQ(focus, Points(dlg));
    EXPECT_EQ(dlg.GetSections()[size_t(dlg.GetShownIndex())]->m_pointCount,
              nominal.GetSection(dlg.GetShownIndex()).m_pointCount);
}

TEST(NominalDlg, SquareOffTakesThePaneSelection)
{
    const std::string path = Nominal("square.nom");
    std::string readOnly = kNominalReadOnly;
    const CNominalFile nominal(path, nullptr, "", readOnly);
    CScriptedModalSeam seam;
    seam.messageAnswers = {MsgAnswer::Ok, MsgAnswer::No, MsgAnswer::Yes};
    int countAfterNo = 0;
    CNominalDlg dlg(nominal);
    seam.dialogScripts.push_back([&](QDialog& d) {
        CDrawNominal* pane = dlg.GetPane();
        pane->Select(false, 4);
        Click(d, CNominalDlg::kSquareOffId);  // one point: the warning
        pane->Select(true, 2);                // 5 and 3 (1-based), swapped to 3 and 5
        Click(d, CNominalDlg::kSquareOffId);  // no
        countAfterNo = dlg.GetSections()[size_t(dlg.GetShownIndex())]->m_pointCount;
        pane->Select(false, 4);
        pane->Select(true, 2);
        Click(d, CNominalDlg::kSquareOffId);  // yes
        Click(d, kIdCancel);
    });
    dlg.DoModal();
    const std::string question = "Okay to Square off points define by points 3 and 5?";
    EXPECT_EQ(seam.messages,
              (std::vector<std::string>{"Must select two points for corners that are separated by exactly one point",
                                        question, question}));
    EXPECT_EQ(countAfterNo, 44);
    EXPECT_EQ(dlg.GetSections()[size_t(dlg.GetShownIndex())]->m_pointCount, 60);
    EXPECT_EQ(Points(dlg)->document()->blockCount(), 60);
    EXPECT_EQ(dlg.GetPane()->m_selected1, -1);  // shown again: the selection is cleared
}

TEST(NominalDlg, CompanionForTheZavCustomer)
{
    const CCustomer zav("ZAV");
    fs::create_directories(TestPath("zav"));
    const std::string path = WriteTestFile("zav/PART.NOM", SampleText());
    const std::string companion = TestPath("zav/PARTUT.NOM");
    fs::remove(companion);
    {
        std::string readOnly = kNominalReadOnly;
        const CNominalFile nominal(path, nullptr, "", readOnly);
        CScriptedModalSeam seam;
        seam.messageAnswers = {MsgAnswer::Yes, MsgAnswer::No};
        CNominalDlg dlg(nominal);
        seam.dialogScripts.push_back([](QDialog& d) {
            Click(d, CNominalDlg::kTailId);
            Click(d, kIdOk);
        });
        seam.dialogScripts.push_back([](QDialog& d) {
            FindControl<QRadioButton>(&d, CEndDialog::kSquareId)->click();
            FindControl<QLineEdit>(&d, CEndDialog::kFirstId)->setText("40");
            FindControl<QLineEdit>(&d, CEndDialog::kSecondId)->setText("42");
            Click(d, kIdOk);
        });
        ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
        EXPECT_EQ(seam.messages, (std::vector<std::string>{"Create UT file now too?", FormatMessage(10266, {path})}));
    }
    const std::string first = ReadTestFile(path), second = ReadTestFile(companion);
    EXPECT_NE(first.find("SECTION R2 44 0.000000 +Y\nTAIL 40 42 SQUARE\nCHANGES"), std::string::npos);
    std::string expected = first;
    expected.replace(expected.find("TAIL 40 42 SQUARE"), 17, "TAIL 40 42 PARTIAL");
    EXPECT_EQ(second, expected);

    // The companion itself (its name holds "UT.") asks nothing.
    std::string readOnly = kNominalReadOnly;
    const CNominalFile nominal(companion, nullptr, "", readOnly);
    CScriptedModalSeam seam;
    seam.messageAnswers = {MsgAnswer::No};
    CNominalDlg dlg(nominal);
    seam.dialogScripts.push_back([](QDialog& d) { Click(d, kIdOk); });
    ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_EQ(seam.messages, (std::vector<std::string>{FormatMessage(10266, {companion})}));
}

TEST(NominalDlg, AFailedWriteKeepsTheOldFileAndTheDialog)
{
    const std::string folder = TestPath("lockednom");
    fs::remove_all(folder);
    fs::create_directory(folder);
    const std::string path = folder + "/old.nom";
    ASSERT_TRUE(WriteFileAtomic(path, SampleText()));
    std::string readOnly = kNominalReadOnly;
    const CNominalFile nominal(path, nullptr, "", readOnly);
    ASSERT_TRUE(nominal.IsOK());
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    CScriptedModalSeam seam;
    bool holds = false;
    {
        CWithoutFileOverride guard;
        holds = guard.Holds();
        CNominalDlg dlg(nominal);
        seam.dialogScripts.push_back([](QDialog& d) { Click(d, kIdOk); });
        dlg.DoModal();
    }
    chmod(folder.c_str(), 0700);
    if (!holds)
        GTEST_SKIP() << "the folder cannot be made read-only for this process";
    EXPECT_TRUE(seam.dialogs.at(0).leftOpen);
    EXPECT_EQ(seam.messages, (std::vector<std::string>{FormatMessage(10039, {path, "Permission denied"})}));
    EXPECT_EQ(ReadTestFile(path), SampleText());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(NominalCommands, FileDialogEditorAndTheConversionHandedToTheFrame)
{
    CMainFrame frame(nullptr);
    int asked = 0;
    auto previous = SetPasswordGateForTest([&](QWidget*) { return ++asked, true; });
    const std::string path = Nominal("command.nom");
    {
        // Edit: yes to the conversion keeps the path for the nominal-to-math command,
        // which runs after the editor, preset with it.
        CScriptedModalSeam seam;
        seam.fileAnswers.push_back({path});
        QWidget* parent = nullptr;
        seam.dialogScripts.push_back([&](QDialog& d) {
            parent = d.parentWidget();
            Click(d, kIdOk);
        });
        std::string preset;
        seam.dialogScripts.push_back([&](QDialog& d) {
            preset = FindControl<QLineEdit>(&d, CNomToMathDlg::kNominalId)->text().toStdString();
            Click(d, kIdCancel);
        });
        ASSERT_TRUE(frame.RunCommand(cmd::EditNominal));
        ASSERT_EQ(seam.fileRequests.size(), 1u);
        EXPECT_FALSE(seam.fileRequests[0].save);
        EXPECT_EQ(seam.fileRequests[0].filter, FormatMessage(10093));
        EXPECT_EQ(parent, &frame);
        ASSERT_EQ(seam.dialogs.size(), 1u);
        EXPECT_EQ(seam.dialogs[0].result, QDialog::Accepted);
        EXPECT_EQ(seam.dialogs[0].title, "Nominal Data - " + path);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(seam.dialogs.size(), 2u) << "command 22773 was posted";
        EXPECT_EQ(preset, path);
        EXPECT_EQ(frame.TakePendingNominalPath(), "");
        EXPECT_EQ(asked, 2) << "both commands are gated";
    }
    {
        // New: a save dialog; the new name is read (its error shown), the editor starts
        // empty; Cancel writes nothing and posts nothing.
        CScriptedModalSeam seam;
        const std::string fresh = TestPath("fresh");
        fs::remove(fresh + ".NOM");
        seam.fileAnswers.push_back({fresh});
        seam.dialogScripts.push_back([](QDialog& d) { Click(d, kIdCancel); });
        ASSERT_TRUE(frame.RunCommand(cmd::NewNominal));
        ASSERT_EQ(seam.fileRequests.size(), 1u);
        EXPECT_TRUE(seam.fileRequests[0].save);
        EXPECT_EQ(seam.dialogs.at(0).title, "Nominal Data - " + fresh + ".NOM");
        EXPECT_EQ(seam.messages, (std::vector<std::string>{FormatMessage(10156, {fresh + ".NOM"})}));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(seam.dialogs.size(), 1u);
        EXPECT_FALSE(fs::exists(fresh + ".NOM"));
    }
    SetPasswordGateForTest(previous);
}

// The editor as the frame opens it: its section rows show a gap between the height and
// the name (the row itself keeps its tab), and once the file is read the status bar no
// longer names the last section read.
TEST(NominalCommands, RowsReadWholeAndTheReadingStatusIsGoneOnceRead)
{
    CMainFrame frame(nullptr);
    CGuiMessageSink sink;
    IMessageSink* previousSink = SetMessageSink(&sink);
    auto previousGate = SetPasswordGateForTest([](QWidget*) { return true; });
    CScriptedModalSeam seam;
    seam.fileAnswers.push_back({Nominal("rows.nom")});
    std::string status = "(not asked)";
    std::vector<std::string> shown;
    seam.dialogScripts.push_back([&](QDialog& d) {
        status = frame.GetStatusText();
        auto* list = FindControl<QListWidget>(&d, CNominalDlg::kListId);
        auto* rows = qobject_cast<QStyledItemDelegate*>(list->itemDelegate());
        ASSERT_NE(rows, nullptr);
        for (int i = 0; i < list->count(); ++i)
            shown.push_back(rows->displayText(list->item(i)->data(Qt::DisplayRole), list->locale()).toStdString());
        EXPECT_EQ(Rows(d).front(), "+   0.00000\tR2");
        Click(d, kIdCancel);
    });
    EXPECT_TRUE(frame.RunCommand(cmd::EditNominal));
    SetPasswordGateForTest(previousGate);
    SetMessageSink(previousSink);
    EXPECT_EQ(status, "");
    EXPECT_EQ(shown, (std::vector<std::string>{"+   0.00000  R2", "+   0.50000  R3", "-   0.50000  R1"}));
}

// An existing file that does not read opens no editor (OK would replace it); a UA input
// is edited through the NOM file made beside it, and the UA file is never written.
TEST(NominalCommands, UnreadableFileOpensNoEditorAndUaInputWritesItsNomFile)
{
    CMainFrame frame(nullptr);
    auto previous = SetPasswordGateForTest([](QWidget*) { return true; });
    {
        const std::string broken = WriteTestFile("broken.nom", SampleText().substr(0, SampleText().size() / 2));
        const std::string before = ReadTestFile(broken);
        CScriptedModalSeam seam;
        seam.fileAnswers.push_back({broken});
        ASSERT_TRUE(frame.RunCommand(cmd::EditNominal));
        EXPECT_TRUE(seam.dialogs.empty());
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_NE(seam.messages[0].find(broken), std::string::npos) << seam.messages[0];
        EXPECT_EQ(ReadTestFile(broken), before);
    }
    {
        fs::create_directories(TestPath("uaedit"));
        std::vector<sample::NomSection> blade(2);
        for (int i = 0; i < 2; ++i) {
            blade[i].name = "U" + std::to_string(i + 1);
            blade[i].z = i;
            blade[i].shape.pointsPerSide = 20;
        }
        const std::string ua = WriteTestFile("uaedit/PART.UA", sample::UaText(blade, true));
        const std::string uaText = ReadTestFile(ua);
        CScriptedModalSeam seam;
        seam.fileAnswers.push_back({ua});
        seam.dialogScripts.push_back([](QDialog& d) { Click(d, kIdOk); });
        seam.messageAnswers.push_back(MsgAnswer::No);
        ASSERT_TRUE(frame.RunCommand(cmd::EditNominal));
        ASSERT_EQ(seam.dialogs.size(), 1u);
        const std::string nom = TestPath("uaedit/PART.NOM");
        EXPECT_EQ(seam.dialogs[0].title, "Nominal Data - " + nom);
        EXPECT_EQ(ReadTestFile(ua), uaText);
        std::string out = kNominalReadOnly;
        CNominalFile back(nom, nullptr, "", out);
        ASSERT_TRUE(back.IsOK()) << back.GetErrorText();
        EXPECT_EQ(back.GetSectionCount(), 2);
    }
    SetPasswordGateForTest(previous);
}

// Every other line the reading refuses stops the editor from opening with the reading's
// message: the file is never written back.
TEST(NominalCommands, OtherRefusedLinesOpenNoEditorAndTheFileStays)
{
    CMainFrame frame(nullptr);
    auto previous = SetPasswordGateForTest([](QWidget*) { return true; });
    const std::string sample = SampleText();
    const std::string firstPoint = LineAt(sample, LineStart(sample, sample.find("SECTION R1"), 1));
    const struct {
        const char* why;
        std::string from, to;
    } cases[] = {
        {"a point value with a tail", firstPoint, firstPoint + ";5"},
        {"a change with a decimal comma", "CHANGES 0.1 0.2", "CHANGES 0.1 0,2"},
        {"an end point with a decimal comma", "SECTION R1 44 -0.5000\n", "SECTION R1 44 -0.5000\nTAIL 19,5\n"},
        {"an end point beyond the section", "SECTION R1 44 -0.5000\n", "SECTION R1 44 -0.5000\nNOSE 45\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string text = sample;
        Replace(text, c.from, c.to);
        const std::string path = WriteTestFile("refused-line.nom", text);
        std::string readOnly = kNominalReadOnly;
        const std::string refusal = CNominalFile(path, nullptr, "", readOnly).GetErrorText();
        ASSERT_NE(refusal, "");
        CScriptedModalSeam seam;
        seam.fileAnswers.push_back({path});
        ASSERT_TRUE(frame.RunCommand(cmd::EditNominal));
        EXPECT_TRUE(seam.dialogs.empty());
        EXPECT_EQ(seam.messages, std::vector<std::string>{refusal});
        EXPECT_EQ(ReadTestFile(path), text);
    }
    SetPasswordGateForTest(previous);
}

// A point line the conversion refuses (a decimal comma in y makes z 528027 in a section
// at its height) opens in the editor all the same, which names it with the
// conversion's own words, so that it can be mended; nothing is written.
TEST(NominalCommands, OpeningNamesTheLinesTheConversionWouldRefuse)
{
    std::string text = SampleText();
    const size_t first = text.find('\n', text.find("SECTION R1")) + 1;
    const size_t end = text.find('\n', first);
    std::string line = text.substr(first, end - first);  // "x y z"
    line = line.substr(0, line.rfind(' '));
    line[line.rfind('.')] = ',';
    text.replace(first, end - first, line);
    const std::string path = WriteTestFile("misread.nom", text);
    std::string math = TestPath("misread.MTH");
    const CNominalFile conversion(path, nullptr, "", math);
    ASSERT_FALSE(conversion.IsOK());
    ASSERT_NE(conversion.GetErrorText().find(line), std::string::npos) << conversion.GetErrorText();

    CMainFrame frame(nullptr);
    auto previous = SetPasswordGateForTest([](QWidget*) { return true; });
    CScriptedModalSeam seam;
    seam.fileAnswers.push_back({path});
    seam.dialogScripts.push_back([](QDialog& d) { Click(d, kIdCancel); });
    ASSERT_TRUE(frame.RunCommand(cmd::EditNominal));
    SetPasswordGateForTest(previous);
    ASSERT_EQ(seam.dialogs.size(), 1u);
    EXPECT_EQ(seam.dialogs[0].title, "Nominal Data - " + path);
    EXPECT_EQ(seam.messages, (std::vector<std::string>{FormatMessage(11148, {"1", conversion.GetErrorText()})}));
    EXPECT_EQ(ReadTestFile(path), text);
}

// The sample with lines the reader takes otherwise than they are written: in R1 a point
// line whose decimal comma makes y's fraction its z (refused by the conversion, read by
// the editor), one without z and one with a word after its numbers; comment and blank
// lines; R2's change on one side only, under the other keyword, after a "!!" line; R3's
// name in lower case, an x with nine decimals and blank lines among its points; with
// extra a section beyond NUM_SECT, which is never read.
std::string OddText(bool extra)
{
    std::string t = SampleText();
    const size_t r1 = t.find("SECTION R1");
    const size_t p1 = LineStart(t, r1, 1);
    std::string line = LineAt(t, p1);
    line = line.substr(0, line.rfind(' '));
    line[line.rfind('.')] = ',';
    ReplaceLine(t, p1, line);
    const size_t p2 = LineStart(t, r1, 2);
    line = LineAt(t, p2);
    ReplaceLine(t, p2, line.substr(0, line.rfind(' ')));
    const size_t p3 = LineStart(t, r1, 3);
    ReplaceLine(t, p3, LineAt(t, p3) + " pt");
    t.insert(LineStart(t, t.find("NUM_SECT"), 1), "! plain comment\n\n");
    t.insert(t.find("SECTION R2"), "!! R2 from drawing 7\n");
    Replace(t, "CHANGES 0.1 0.2\n", "OFFSETS 0.25 0\n");
    const size_t r3 = t.find("SECTION R3");
    t.replace(r3, 10, "SECTION r3");
    const size_t q1 = LineStart(t, r3, 1);
    t.insert(t.find(' ', q1), "789");
    t.insert(LineStart(t, r3, 6), "\n \t\n");
    if (extra) {
        t += "SECTION EXTRA 10 9\n";
        for (int k = 0; k < 10; ++k)
            t += std::to_string(k) + " 1 9\n";
    }
    return t;
}

// The text saved by another editor: a UTF-8 mark, CR LF and no line end after the last
// line, unless asked for.
std::string WindowsText(const std::string& lf, bool finalLineEnd)
{
    std::string text = "\xEF\xBB\xBF";
    for (char c : lf)
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    if (!finalLineEnd && text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    return text;
}

// Where two texts first differ, with the lines there, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return "";
    const size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
    return "at byte " + std::to_string(at) + ":\n  written: " + b.substr(from, 60) + "\n  wanted:  " +
           a.substr(from, 60);
}

// OK writes every line the user did not change as it was written: without an edit the
// file byte for byte; an edit rewrites only the lines of what it changed; the misread
// point line of R1 stays as written throughout. Each edit on the file as this program
// saves it and as another editor saves it (mark, CR LF, no last line end).
TEST(NominalDlg, OkWritesWhatWasNotChangedAsItWasWritten)
{
    auto selectRow = [](QDialog& d, int row) { FindControl<QListWidget>(&d, CNominalDlg::kListId)->setCurrentRow(row); };
    // Rows: 0 R2, 1 R3, 2 R1.
    struct Row {
        const char* what;
        std::function<void(QDialog&)> edit;
        std::vector<std::function<void(QDialog&)>> dialogs;
        std::function<void(std::string&)> expected;  // on the LF text
        bool newLastLine = false;                     // the last line written is new
    } rows[] = {
        {"no edit", [](QDialog&) {}, {}, [](std::string&) {}},
        {"z of R2",
         [&](QDialog& d) {
             selectRow(d, 0);
             auto* list = FindControl<QListWidget>(&d, CNominalDlg::kListId);
             emit list->itemDoubleClicked(list->currentItem());
         },
         {SectionAnswer(nullptr, "3")},
         [](std::string& t) { Replace(t, "SECTION R2 44 0.0000 +Y\n", "SECTION R2 44 3.000000 +Y\n"); }},
        {"tail of R1, whose points the reading refused",
         [&](QDialog& d) {
             selectRow(d, 2);
             Click(d, CNominalDlg::kTailId);
         },
         {[](QDialog& d) {
             FindControl<QRadioButton>(&d, CEndDialog::kSquareId)->click();
             FindControl<QLineEdit>(&d, CEndDialog::kFirstId)->setText("40");
             FindControl<QLineEdit>(&d, CEndDialog::kSecondId)->setText("42");
             Click(d, kIdOk);
         }},
         [](std::string& t) { Replace(t, "SECTION R1 44 -0.5000\n", "SECTION R1 44 -0.500000\nTAIL 40 42 SQUARE\n"); }},
        {"units",
         [](QDialog& d) { FindControl<QRadioButton>(&d, CNominalDlg::kMillimetreId)->click(); },
         {},
         [](std::string& t) { Replace(t, "UNITS INCH\n", "UNITS MM\n"); }},
        {"R2 deleted: its \"!!\" line kept",
         [&](QDialog& d) {
             selectRow(d, 0);
             Click(d, CNominalDlg::kDeleteSectionId);
         },
         {},
         [](std::string& t) {
             const size_t from = t.find("!! R2 from drawing 7\n");
             t.erase(from, t.find("SECTION r3") - from);
             Replace(t, "NUM_SECT 3\n", "NUM_SECT 2\n");
             Replace(t, "! plain comment\n\n", "! plain comment\n\n!! R2 from drawing 7\n");
         }},
        {"a new section, last",
         [&](QDialog& d) {
             Click(d, CNominalDlg::kNewSectionId);
             std::string pasted;
             for (int k = 0; k < 10; ++k)
                 pasted += std::to_string(k) + ".5,2.25,-1\n";
             Points(d)->setPlainText(QString::fromStdString(pasted));
             Click(d, CNominalDlg::kReadPointsId);
         },
         {SectionAnswer("S9", "-1"),
          [](QDialog& d) {
              FindControl<QLineEdit>(&d, CColumnDef::kPatternId)->setText("X*Y*Z");
              FindControl<QRadioButton>(&d, CColumnDef::kSeparatorIds[1])->click();  // commas
              Click(d, kIdOk);
          }},
         [](std::string& t) {
             Replace(t, "NUM_SECT 3\n", "NUM_SECT 4\n");
             std::string added = "SECTION S9 10 -1.000000\n";
             for (int k = 0; k < 10; ++k)
                 added += std::to_string(k) + ".500000 2.250000 -1.000000\n";
             const size_t extra = t.find("SECTION EXTRA");
             t.insert(extra == std::string::npos ? t.size() : extra, added);
         },
         true},
    };
    for (const bool windows : {false, true}) {
        const std::string lf = OddText(!windows);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (windows ? ", saved by another editor" : ""));
            const std::string original = windows ? WindowsText(lf, false) : lf;
            const std::string path = WriteTestFile("odd.nom", original);
            std::string readOnly = kNominalReadOnly;
            const CNominalFile nominal(path, nullptr, "", readOnly);
            ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
            ASSERT_EQ(nominal.GetRefusedLineCount(), 1);
            CScriptedModalSeam seam;
            seam.messageAnswers = {MsgAnswer::Ok};  // the refused line said on opening
            CNominalDlg dlg(nominal);
            seam.dialogScripts.push_back([&](QDialog& d) {
                row.edit(d);
                Click(d, kIdOk);
            });
            for (const auto& script : row.dialogs)
                seam.dialogScripts.push_back(script);
            ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
            std::string wanted = lf;
            row.expected(wanted);
            if (windows)
                wanted = WindowsText(wanted, row.newLastLine);
            const std::string written = ReadTestFile(path);
            EXPECT_EQ(FirstDifference(wanted, written), "");
        }
    }
}

// The misread point line stays in the file, so that the conversion names it as before,
// until the user replaces the section's points: then the file converts.
TEST(NominalDlg, ARefusedPointLineStaysUntilItsPointsAreReplaced)
{
    const std::string path = WriteTestFile("refused-kept.nom", OddText(false));
    std::string math = TestPath("refused-kept.MTH");
    fs::remove(math);
    std::string refusal;
    {
        const CNominalFile conversion(path, nullptr, "", math);
        refusal = conversion.GetErrorText();
        ASSERT_NE(refusal.find(","), std::string::npos) << refusal;
    }
    auto edit = [&](std::function<void(QDialog&)> script, std::vector<std::function<void(QDialog&)>> more) {
        std::string readOnly = kNominalReadOnly;
        const CNominalFile nominal(path, nullptr, "", readOnly);
        ASSERT_TRUE(nominal.IsOK()) << nominal.GetErrorText();
        CScriptedModalSeam seam;
        seam.messageAnswers = {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::No};
        CNominalDlg dlg(nominal);
        seam.dialogScripts.push_back([&](QDialog& d) {
            script(d);
            Click(d, kIdOk);
        });
        for (auto& s : more)
            seam.dialogScripts.push_back(std::move(s));
        ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    };
    // Another section's height changed: R1's lines as they were.
    edit(
        [](QDialog& d) {
            auto* list = FindControl<QListWidget>(&d, CNominalDlg::kListId);
            list->setCurrentRow(0);
            emit list->itemDoubleClicked(list->currentItem());
        },
        {SectionAnswer(nullptr, "0.25")});
    {
        const CNominalFile conversion(path, nullptr, "", math);
        EXPECT_EQ(conversion.GetErrorText(), refusal);
        EXPECT_FALSE(fs::exists(math));
    }
    // The line mended in the point text and the points read again.
    const std::string sample = SampleText();
    const std::string mended = LineAt(sample, LineStart(sample, sample.find("SECTION R1"), 1));
    edit(
        [&](QDialog& d) {
            FindControl<QListWidget>(&d, CNominalDlg::kListId)->setCurrentRow(2);
            QStringList lines = Points(d)->toPlainText().split('\n');
            lines[0] = QString::fromStdString(mended);
            Points(d)->setPlainText(lines.join('\n'));
            Click(d, CNominalDlg::kReadPointsId);
        },
        {[](QDialog& d) {
            FindControl<QLineEdit>(&d, CColumnDef::kPatternId)->setText("X*Y*Z");
            Click(d, kIdOk);
        }});
    const std::string written = ReadTestFile(path);
    EXPECT_NE(written.find(mended.substr(0, 20)), std::string::npos);
    // The other sections' lines as written.
    EXPECT_NE(written.find("!! R2 from drawing 7\nSECTION R2 44 0.250000 +Y\nOFFSETS 0.25 0\n"), std::string::npos);
    const std::string odd = OddText(false);
    EXPECT_NE(written.find(odd.substr(odd.find("SECTION r3"))), std::string::npos);
    const CNominalFile conversion(path, nullptr, "", math);
    EXPECT_TRUE(conversion.IsOK()) << conversion.GetErrorText();
}

// A look at the editor as a user sees it.
TEST(NominalDlg, Screenshot)
{
    const std::string path = Nominal("look.nom");
    std::string readOnly = kNominalReadOnly;
    const CNominalFile nominal(path, nullptr, "", readOnly);
    CNominalDlg dlg(nominal);
    dlg.resize(1100, 620);
    dlg.show();
    dlg.GetPane()->Select(false, 10);
    dlg.GetPane()->Select(true, 12);
    dlg.ColourPointLines(false);
    QCoreApplication::processEvents();
    const fs::path folder = SORVI_TEST_OUTPUT;
    fs::create_directories(folder);
    EXPECT_TRUE(dlg.grab().save(QString::fromStdString((folder / "nominal-editor.png").string())));
    dlg.hide();
}

}  // namespace

}  // namespace nominal_dlg_test
