// The section and end dialogs of the nominal editor, driven through their controls:
// which names and end definitions they refuse (the dialog stays open and the members
// keep their values) and what OK leaves for the caller.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/ScriptedModalSeam.h"
#include "app/nominaleditor/EndDialog.h"
#include "app/nominaleditor/SectionDef.h"
#include "platform/Messages.h"

namespace section_end_dialogs_test {

namespace {

// Looks up a line edit by control id in the running dialog; when none is found, the failure names
// the id and the null pointer still goes back to the caller.
QLineEdit* Edit(QDialog& d, int id)
{
    QLineEdit* e = FindControl<QLineEdit>(&d, id);
    EXPECT_NE(e, nullptr) << "edit " << id;
    return e;
}

// Runs the dialog through the scripted seam: script fills the controls, then OK is
// clicked. Returns whether the dialog closed with OK; messages gets what it showed and
// title its window title.
bool RunWithOk(CSorviDialog& dlg, const std::function<void(QDialog&)>& script,
               std::vector<std::string>* messages = nullptr, std::string* title = nullptr)
{
    // The seam is set up before DoModal so that the dialog, once shown, runs the pushed script
    // instead of waiting for a user; it lives only for this one modal run.
    CScriptedModalSeam seam;
    seam.dialogScripts.push_back([&](QDialog& d) {
        script(d);
        // OK is pressed after the script so that the dialog's own checks judge what the script
        // typed; a refused OK leaves the dialog open, and the result below then comes out as not
        // accepted.
        FindControl<QPushButton>(&d, kIdOk)->click();
    });
    // The result is read before the seam goes away, so the messages and dialogs it recorded are
    // still there to copy out.
    const bool accepted = dlg.DoModal() == QDialog::Accepted;
    if (messages)
        *messages = seam.messages;
    // Only the first recorded dialog gives the title, and that is the dialog under test, the first
    // one shown in this run.
    if (title && !seam.dialogs.empty())
        *title = seam.dialogs.front().title;
    return accepted;
}

} // namespace

// Each case opens a new section (empty starting name), types one name and a Z of 7.25, and presses
// OK; the cases mark the length edge, where 80 characters pass and 81 are refused.
TEST(SectionDef, ANewNameMustBeOneWordOfAtMostEightyCharacters)
{
    struct Case {
        std::string name;
        bool accepted;
        const char* why;
    } cases[] = {
        {"", false, "empty"},
        {"A 1", false, "a blank: the file reads one word"},
        {"A\t1", false, "a tab"},
        {" A1", false, "a leading blank"},
        {std::string(81, 'N'), false, "81 characters"},
        {std::string(80, 'N'), true, "80 characters"},
        {"A1", true, "one word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The empty name makes this a new section with an editable name; 1.5 is the starting Z,
        // which a refused OK must leave in m_z.
        CSectionDef dlg("", 1.5, 0.1, 0.2, 0, 0);
        std::vector<std::string> messages;
        const bool accepted = RunWithOk(
            dlg,
            [&](QDialog& d) {
                EXPECT_TRUE(Edit(d, CSectionDef::kNameId)->isEnabled());
                Edit(d, CSectionDef::kNameId)->setText(QString::fromStdString(c.name));
                // Z is changed in every case, so an accepted OK shows that the typed values reach
                // the members, and a refused one shows that m_z keeps 1.5.
                Edit(d, CSectionDef::kZId)->setText("7.25");
            },
            &messages);
        EXPECT_EQ(accepted, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(dlg.m_name, c.name);
            EXPECT_DOUBLE_EQ(dlg.m_z, 7.25);
        } else {
            // A refusal shows exactly one message: 10166 formatted with the name as typed, which
            // is an empty argument for the empty case.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], FormatMessage(10166, {c.name}));
            EXPECT_EQ(dlg.m_name, "") << "nothing kept from a refused OK";
            EXPECT_DOUBLE_EQ(dlg.m_z, 1.5);
        }
    }
}

TEST(SectionDef, AnExistingSectionShowsItsValuesWithTheNameReadOnly)
{
    // A non-empty name marks an existing section: orientation index 2 is expected to show as "-X",
    // and the last argument, 1, as a checked skew box.
    CSectionDef dlg("S20", 1.5, 0.1, 0.2, 2, 1);
    const bool accepted = RunWithOk(dlg, [](QDialog& d) {
        EXPECT_FALSE(Edit(d, CSectionDef::kNameId)->isEnabled());
        EXPECT_EQ(Edit(d, CSectionDef::kNameId)->text(), "S20");
        EXPECT_EQ(Edit(d, CSectionDef::kZId)->text(), "1.5");
        EXPECT_EQ(Edit(d, CSectionDef::kTeChangeId)->text(), "0.2");
        auto* orientation = FindControl<QComboBox>(&d, CSectionDef::kOrientationId);
        // The orientation member is the combo index, so choosing index 3 below has to come back as
        // m_orientation 3.
        ASSERT_EQ(orientation->count(), 5);
        EXPECT_EQ(orientation->currentText(), "-X");
        EXPECT_TRUE(FindControl<QCheckBox>(&d, CSectionDef::kSkewedId)->isChecked());

        orientation->setCurrentIndex(3);
        FindControl<QCheckBox>(&d, CSectionDef::kSkewedId)->setChecked(false);
        Edit(d, CSectionDef::kLeChangeId)->setText("0.05");
    });
    ASSERT_TRUE(accepted);
    EXPECT_EQ(dlg.m_name, "S20");
    EXPECT_EQ(dlg.m_orientation, 3);
    EXPECT_EQ(dlg.m_skewed, 0);
    EXPECT_DOUBLE_EQ(dlg.m_leChange, 0.05);
    // The trailing-edge change is never touched in the script, so it keeps the 0.2 given to the
    // constructor.
    EXPECT_DOUBLE_EQ(dlg.m_teChange, 0.2);
}

// With a count of 20, a point number from 0 to 20 passes, so 20 is accepted while 21 and -1 are
// refused. A point of 0 counts as absent, which SQUARE and PARTIAL refuse with 10172. The range
// check runs first: SQUARE with 12 and 21 gets the range refusal, not 10172.
TEST(EndDialog, SquareOrPartialNeedsBothPointsAndEveryNumberStaysWithinTheCount)
{
    struct Case {
        int typeId;
        const char *first, *second;
        bool accepted;
        int message;  // 10172, -1 the range refusal, 0 none
        const char* why;
    } cases[] = {
        {CEndDialog::kSquareId, "12", "0", false, 10172, "SQUARE without a second point"},
        {CEndDialog::kPartialId, "0", "14", false, 10172, "PARTIAL without a first point"},
        {CEndDialog::kRoundId, "12", "0", true, 0, "round needs no second point"},
        {CEndDialog::kSquareId, "12", "14", true, 0, "SQUARE with both"},
        {CEndDialog::kRoundId, "21", "0", false, -1, "above the count"},
        {CEndDialog::kSquareId, "12", "21", false, -1, "above the count, before the end rule"},
        {CEndDialog::kRoundId, "-1", "0", false, -1, "below 0"},
        {CEndDialog::kRoundId, "20", "0", true, 0, "the count itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The arguments are force, end type, first point, second point, count and title, as
        // ShowsTheGivenEnd shows. All-zero values here let a refused OK be checked by its members
        // staying at zero.
        CEndDialog dlg(0, 0, 0, 0, 20, "Nose end of S1 (20 points)");
        std::vector<std::string> messages;
        std::string title;
        const bool accepted = RunWithOk(
            dlg,
            [&](QDialog& d) {
                FindControl<QRadioButton>(&d, c.typeId)->setChecked(true);
                // Force is always checked, so an accepted OK must turn m_force from 0 into 1.
                FindControl<QCheckBox>(&d, CEndDialog::kForceId)->setChecked(true);
                Edit(d, CEndDialog::kFirstId)->setText(c.first);
                Edit(d, CEndDialog::kSecondId)->setText(c.second);
            },
            &messages, &title);
        EXPECT_EQ(title, "Nose end of S1 (20 points)");
        EXPECT_EQ(accepted, c.accepted);
        if (c.message == 0) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            // The single message is compared with 10172 only to tell the two refusals apart; the
            // wording of the range refusal is not checked.
            EXPECT_EQ(messages[0] == FormatMessage(10172), c.message == 10172) << messages[0];
        }
        if (accepted) {
            EXPECT_EQ(dlg.m_force, 1);
            // The type is stored as the chosen radio id's distance from kRoundId, so round is 0.
            EXPECT_EQ(dlg.m_endType, c.typeId - CEndDialog::kRoundId);
            EXPECT_EQ(dlg.m_firstPoint, std::stoi(c.first));
            EXPECT_EQ(dlg.m_secondPoint, std::stoi(c.second));
        } else {
            EXPECT_EQ(dlg.m_force, 0) << "nothing kept from a refused OK";
            EXPECT_EQ(dlg.m_endType, 0);
            EXPECT_EQ(dlg.m_firstPoint, 0);
        }
    }
}

TEST(EndDialog, ShowsTheGivenEnd)
{
    // Forced, type 2, points 5 and 9, a count of 30 and the title "Tail": type 2 is expected to
    // check the PARTIAL button and leave ROUND unchecked.
    CEndDialog dlg(1, 2, 5, 9, 30, "Tail");
    const bool accepted = RunWithOk(dlg, [](QDialog& d) {
        EXPECT_TRUE(FindControl<QCheckBox>(&d, CEndDialog::kForceId)->isChecked());
        EXPECT_TRUE(FindControl<QRadioButton>(&d, CEndDialog::kPartialId)->isChecked());
        EXPECT_FALSE(FindControl<QRadioButton>(&d, CEndDialog::kRoundId)->isChecked());
        EXPECT_EQ(Edit(d, CEndDialog::kFirstId)->text(), "5");
        EXPECT_EQ(Edit(d, CEndDialog::kSecondId)->text(), "9");
    });
    EXPECT_TRUE(accepted);
    // OK with nothing changed gives back the type it was given.
    EXPECT_EQ(dlg.m_endType, 2);
}

}  // namespace section_end_dialogs_test
