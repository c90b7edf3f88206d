// Method words as text and the method chooser: the " + " text of a word and back,
// which codes have lists, how the chooser opens on a text and what OK gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "app/dialogs/DialogGround.h"
#include "app/dialogs/MethodDialog.h"
#include "app/dialogs/MethodText.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "datafiles/Keyword.h"
#include "platform/Messages.h"

namespace method_chooser_test {

namespace {

// Finds a keyword and turns it into a chooser code: a characteristic gives its index, any other
// group gives the negated index. For example, LE_CHANGE gives -20.
int Code(const char* name)
{
    int index = -1;
    int group = -1;
    EXPECT_TRUE(FindKeyword(name, index, group)) << name;
    return group == KEYWORD_CHARACTERISTIC ? index : -index;
}

// The current text of the combo box with the given control id.
std::string Current(const QDialog& d, int id)
{
    return FindControl<QComboBox>(&d, id)->currentText().toStdString();
}

// Runs the chooser through the scripted seam: check looks at the opened dialog, then OK.
struct ChooserRun {
    int result = 0;
    std::string text;
    int useMethod = 0;
};
// The script is queued before the dialog is built, so DoModal runs check and then clicks OK. The
// run's DoModal result, result text and use-method value are returned; check is only called while
// DoModal runs.
ChooserRun RunChooser(int code, const std::string& current, bool offer, std::function<void(QDialog&)> check)
{
    CScriptedModalSeam seam;
    seam.dialogScripts.push_back([&](QDialog& d) {
        check(d);
        FindControl<QPushButton>(&d, kIdOk)->click();
    });
    CMethodDialog dlg(code, current, offer);
    ChooserRun run;
    run.result = dlg.DoModal();
    run.text = dlg.GetResultText();
    run.useMethod = dlg.GetUseMethod();
    return run;
}

}  // namespace

TEST(MethodText, WordAndTextOfKnownCharacteristics)
{
    struct Case {
        const char* name;
        int word;
        const char* text;
    } cases[] = {
        {"LETHCK", 23, "SQUARE + ENDX"},  // 3 for SQUARE, 20 for ENDX
        {"BOWX", 0, "ZERO + STACK"},      // a zero word names the zero option of each group
        {"BOWY", 5, "DLB + CONCAVE"},
        {"CHORD", 5, "VORST"},
        {"CHDANG", 18, "LE_DIST + MCL"},
        {"MAXTHK", 0, ""},  // no options
    };
    // Each case is checked in both directions: word to text, and text back to the same word.
    for (const Case& c : cases) {
        const int code = Code(c.name);
        EXPECT_EQ(MethodTextFromWord(code, c.word), c.text) << c.name;
        EXPECT_EQ(MethodWordFromText(code, c.text), c.word) << c.name;
    }
}

TEST(MethodText, TextIsAppliedLeftToRightAndUnknownPartsChangeNothing)
{
    // Each " + " part sets the option of its own group in a word that starts at 0, and unknown
    // parts are skipped. SQUARE (3) and ENDX (20) give 23 in either order, while XWIDTH replaces
    // SQUARE in the same group, giving 1.
    const int lethck = Code("LETHCK");
    EXPECT_EQ(MethodWordFromText(lethck, "ENDX + SQUARE"), 23);
    EXPECT_EQ(MethodWordFromText(lethck, "SQUARE + FOO + ENDX"), 23);
    EXPECT_EQ(MethodWordFromText(lethck, "SQUARE + XWIDTH"), 1);  // the later option of a group wins
    EXPECT_EQ(MethodWordFromText(lethck, "square + ENDX"), 20);   // names are case-sensitive
    EXPECT_EQ(MethodWordFromText(lethck, "SQUARE+ENDX"), 0);      // only " + " separates
    EXPECT_EQ(MethodWordFromText(lethck, "SQUARE + "), 3);
    EXPECT_EQ(MethodWordFromText(lethck, ""), 0);
    EXPECT_EQ(MethodWordFromText(Code("MAXTHK"), "SQUARE"), 0);
}

TEST(MethodText, EveryOptionSurvivesTextAndBack)
{
    // For each record with a non-negative key, its name is applied to a zero word, then the word
    // goes to text and back and must be unchanged.
    for (const MethodRecord& r : GetMethodTable()) {
        if (r.key < 0)
            continue;
        int word = 0;
        ASSERT_TRUE(ApplyMethodName(r.key, r.name, word));
        const std::string text = MethodTextFromWord(r.key, word);
        EXPECT_EQ(MethodWordFromText(r.key, text), word) << r.name << " of " << r.key << ": " << text;
    }
}

TEST(MethodDialog, HasMethodsFollowsTheCodeList)
{
    // The codes that have option lists: for characteristics, several positive ranges, and among
    // the negative codes only -21 and -20.
    auto expected = [](int c) {
        const int ranges[][2] = {{0, 2}, {7, 26}, {28, 37}, {44, 52}, {57, 58}, {63, 70}, {-21, -20}};
        for (const auto& r : ranges)
            if (c >= r[0] && c <= r[1])
                return true;
        return false;
    };
    // Covers every section parameter code (negative) and every characteristic code, through both
    // the static test and the instance method.
    for (int code = -(kSectionParameterCount - 1); code < kCharacteristicCount; ++code) {
        EXPECT_EQ(CMethodDialog::HasMethods(code), expected(code)) << code;
        EXPECT_EQ(CMethodDialog(code, "", false).HasMethods(), expected(code)) << code;
    }
    EXPECT_EQ(Code("LE_CHANGE"), -20);
    EXPECT_EQ(Code("TE_CHANGE"), -21);
    EXPECT_FALSE(CMethodDialog::HasMethods(Code("MAXTHK")));
}

TEST(MethodDialog, OpensOnBothPartsOfTheText)
{
    const ChooserRun run = RunChooser(Code("LETHCK"), "SQUARE + ENDX", false, [](QDialog& d) {
        // Combo 1093 holds the first part and combo 1094 the second. The use-method check box 1237
        // stays hidden because the caller did not offer it.
        EXPECT_EQ(Current(d, 1093), "SQUARE");
        EXPECT_EQ(Current(d, 1094), "ENDX");
        EXPECT_EQ(FindControl<QLabel>(&d, 1098)->text().toStdString(), FormatMessage(10126, {"LETHCK"}));
        EXPECT_EQ(FindControl<QLabel>(&d, 1096)->text().toStdString(), FormatMessage(10110));
        EXPECT_EQ(FindControl<QLabel>(&d, 1097)->text().toStdString(), FormatMessage(10102));
        EXPECT_FALSE(FindControl<QComboBox>(&d, 1094)->isHidden());
        EXPECT_TRUE(FindControl<QCheckBox>(&d, 1237)->isHidden());
        // Changing only the second list gives "SQUARE + STACKY": the first part is kept from the
        // opening text.
        FindControl<QComboBox>(&d, 1094)->setCurrentText("STACKY");
    });
    EXPECT_EQ(run.result, QDialog::Accepted);
    EXPECT_EQ(run.text, "SQUARE + STACKY");
}

TEST(MethodDialog, UnmatchedOrMissingItemsGiveTheFirstItems)
{
    struct Case {
        const char* name;
        const char* current;
        const char* first;   // list 1 after opening ("" none)
        const char* second;  // list 2 after opening
        const char* result;
    } cases[] = {
        {"LETHCK", "", "", "", "NORMAL + TIPARC"},
        {"LETHCK", "XWIDTH", "XWIDTH", "", "XWIDTH + TIPARC"},           // no " + ": list 1 only
        {"LETHCK", "FOO + ENDY", "", "ENDY", "NORMAL + ENDY"},
        {"LETHCK", " + ENDX", "", "", "NORMAL + TIPARC"},                // " + " at the start cuts nothing
        {"CHORD", "VORST", "VORST", "", "VORST"},                        // one list
        {"CHORD", "VORST + CONVEX", "", "", "TANGENT"},                  // one list: the whole text
        {"LE_CHANGE", "STACKX + SQUARE", "STACKX", "SQUARE", "STACKX + SQUARE"},
    };
    // A part that is not in its list leaves that combo empty on opening, and OK then gives the
    // list's first item. For example, LETHCK opened on "" gives "NORMAL + TIPARC"; a single-list
    // code matches the whole text, so "VORST + CONVEX" finds nothing and gives TANGENT.
    for (const Case& c : cases) {
        const ChooserRun run = RunChooser(Code(c.name), c.current, false, [&](QDialog& d) {
            EXPECT_EQ(Current(d, 1093), c.first) << c.name << " " << c.current;
            EXPECT_EQ(Current(d, 1094), c.second) << c.name << " " << c.current;
        });
        EXPECT_EQ(run.text, c.result) << c.name << " " << c.current;
    }
}

TEST(MethodDialog, ChordAngleShowsItsSideFromLeDistOnAndAlwaysGivesIt)
{
    const int chdang = Code("CHDANG");
    // CHDANG's second list and its label 1097 are hidden for NOSETAIL and CALIPER and shown for
    // LE_DIST, as the steps below check.
    ChooserRun run = RunChooser(chdang, "NOSETAIL", false, [](QDialog& d) {
        EXPECT_EQ(Current(d, 1093), "NOSETAIL");
        auto* first = FindControl<QComboBox>(&d, 1093);
        auto* second = FindControl<QComboBox>(&d, 1094);
        auto* label = FindControl<QLabel>(&d, 1097);
        EXPECT_TRUE(second->isHidden());
        EXPECT_TRUE(label->isHidden());
        first->setCurrentText("LE_DIST");
        EXPECT_FALSE(second->isHidden());
        EXPECT_FALSE(label->isHidden());
        first->setCurrentText("CALIPER");
        EXPECT_TRUE(second->isHidden());
        first->setCurrentText("NOSETAIL");
    });
    // The result still has a second part, CONCAVE, although that list was hidden for the whole
    // run.
    EXPECT_EQ(run.text, "NOSETAIL + CONCAVE");

    // A hidden second list still gives the item it holds.
    run = RunChooser(chdang, "STACK + MCL", false, [](QDialog& d) {
        EXPECT_FALSE(FindControl<QComboBox>(&d, 1094)->isHidden());
        FindControl<QComboBox>(&d, 1093)->setCurrentText("CALIPER");
        EXPECT_TRUE(FindControl<QComboBox>(&d, 1094)->isHidden());
    });
    EXPECT_EQ(run.text, "CALIPER + MCL");
}

TEST(MethodDialog, UseMethodCheckOnlyWhenAskedAndSetForAText)
{
    // -20 is LE_CHANGE. With the check offered, a non-empty opening text starts it checked;
    // unchecking it gives a use-method value of 0.
    ChooserRun run = RunChooser(-20, "TIPARC + NORMAL", true, [](QDialog& d) {
        auto* check = FindControl<QCheckBox>(&d, 1237);
        EXPECT_FALSE(check->isHidden());
        EXPECT_TRUE(check->isChecked());
        EXPECT_EQ(FindControl<QLabel>(&d, 1098)->text().toStdString(), FormatMessage(10126, {"LE_CHANGE"}));
        check->setChecked(false);
    });
    EXPECT_EQ(run.useMethod, 0);
    // -21 (TE_CHANGE) opened on empty text starts unchecked. Checking it gives 1, and the empty
    // text becomes the first items, "TIPARC + NORMAL".
    run = RunChooser(-21, "", true, [](QDialog& d) {
        auto* check = FindControl<QCheckBox>(&d, 1237);
        EXPECT_FALSE(check->isChecked());
        check->setChecked(true);
    });
    EXPECT_EQ(run.useMethod, 1);
    EXPECT_EQ(run.text, "TIPARC + NORMAL");
    // Not offered: hidden and never set.
    run = RunChooser(Code("BOWX"), "DLB + CENTROID", false,
                     [](QDialog& d) { EXPECT_FALSE(FindControl<QCheckBox>(&d, 1237)->isChecked()); });
    EXPECT_EQ(run.useMethod, 0);
    EXPECT_EQ(run.text, "DLB + CENTROID");
}

TEST(MethodDialog, CancelKeepsTheCurrentText)
{
    CScriptedModalSeam seam;
    seam.dialogScripts.push_back([](QDialog& d) {
        FindControl<QComboBox>(&d, 1093)->setCurrentText("XAXIS");
        FindControl<QPushButton>(&d, kIdCancel)->click();
    });
    // Cancel returns Rejected and the result text stays the opening "VORST", even though the first
    // list was changed to XAXIS.
    CMethodDialog dlg(Code("CHORD"), "VORST", false);
    EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    EXPECT_EQ(dlg.GetResultText(), "VORST");
}

TEST(MethodDialog, ChooserRendersForALook)
{
    CScriptedModalSeam seam;
    QImage image;
    seam.dialogScripts.push_back([&](QDialog& d) {
        // The events are processed before the grab so that the dialog is laid out and painted when
        // it is captured.
        QApplication::processEvents();
        image = d.grab().toImage();
    });
    CMethodDialog dlg(Code("CHDANG"), "LE_DIST + MCL", true);
    dlg.DoModal();
    EXPECT_GT(image.width(), 0);
    // The image is saved under the folder given by SORVI_TEST_OUTPUT; the test itself only checks
    // that something was captured.
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / "MethodDialog.png").string()));
}

}  // namespace method_chooser_test
