// The calculation page on a one-page sheet: loading a flavor, the fields of the single
// selected entry, adding, removing, the method chooser, storing on OK, and a round trip
// through the flavor file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "TestFiles.h"
#include "app/dialogs/CalculationPage.h"
#include "app/dialogs/DialogGround.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "datafiles/FlavorFile.h"
#include "datafiles/Keyword.h"
#include "platform/Messages.h"

namespace calculation_page_test {

namespace {

// Returns the keyword index of a characteristic name, which is its code. The expectation fails the
// test when the name is unknown or belongs to another keyword group.
int Code(const std::string& name)
{
    int index = -1;
    int group = -1;
    EXPECT_TRUE(FindKeyword(name, index, group) && group == KEYWORD_CHARACTERISTIC) << name;
    return index;
}

// Three chosen characteristics, BOWX, CHORD and AREA (codes 0, 28 and 86 in CalcList), spread a
// label, multiplier, method, best fit, offset and second label among them. Each field thus has a
// loaded value to show.
const char* const kFlavor =
    "BESTFIT1 LSQ\nBESTFIT2 LSQ\n"
    "CALCS 3\nBOWX\nCHORD\nAREA\n"
    "BOWX LABEL1 Bow in X\nBOWX MULTIPLIER 2.5\nCHORD METHOD VORST\n"
    "AREA USEBESTFIT 2\nAREA OFFSET -0.125\nAREA LABEL2 A2\n";

class CalculationPageTest : public ::testing::Test {
protected:
    void SetUp() override { Open(kFlavor); }

    // The old sheet goes first, so its page never holds the flavor about to be replaced. The text
    // is then written, parsed and shown.
    void Open(const std::string& text)
    {
        m_sheet.reset();
        m_path = WriteTestFile("calc.flv", text);
        m_flavor = std::make_unique<CFlavorFile>(m_path, "");
        // A parse error fails here with the reader's own error text.
        ASSERT_TRUE(m_flavor->GetErrorText().empty()) << m_flavor->GetErrorText();
        ShowSheet();
    }
    // Each call builds a new sheet and page. After m_flavor is changed directly, ShowSheet makes
    // the page load those changes, and the page exists only once the sheet is shown.
    void ShowSheet()
    {
        m_sheet = std::make_unique<CSorviPropertySheet>("Flavor");
        m_page = static_cast<CCalculationPage*>(m_sheet->AddPage(std::make_unique<CCalculationPage>()));
        m_page->SetFlavor(m_flavor.get());
        m_sheet->show();
        ASSERT_TRUE(m_page->IsCreated());
    }

    QListWidget* Chosen() const { return FindControl<QListWidget>(m_page, 1059); }
    // The full list is in code order, so a code is also its row there (SelectNames relies on
    // this).
    QListWidget* All() const { return FindControl<QListWidget>(m_page, 1060); }
    QLineEdit* Edit(int id) const { return FindControl<QLineEdit>(m_page, id); }
    QComboBox* BestFit() const { return FindControl<QComboBox>(m_page, 1229); }
    std::string Text(int id) const { return Edit(id)->text().toStdString(); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < Chosen()->count(); ++i)
            names.push_back(Chosen()->item(i)->text().toStdString());
        return names;
    }
    // Selects exactly these rows of the chosen list, as a user's clicks do.
    void SelectRows(std::initializer_list<int> rows)
    {
        Chosen()->clearSelection();
        for (int r : rows)
            Chosen()->item(r)->setSelected(true);
    }
    // The row of the one selected entry, or -1 when none or several are selected.
    int SingleSelectedRow() const
    {
        const QList<QListWidgetItem*> selected = Chosen()->selectedItems();
        return selected.size() == 1 ? Chosen()->row(selected.front()) : -1;
    }
    void SelectNames(std::initializer_list<const char*> names)
    {
        All()->clearSelection();
        for (const char* n : names)
            All()->item(Code(n))->setSelected(true);
    }
    void Click(int id) { FindControl<QPushButton>(m_page, id)->click(); }
    // Types text into an edit and leaves it.
    void Leave(int id, const std::string& text)
    {
        Edit(id)->setText(QString::fromStdString(text));
        // The focus-out event is sent by hand, so the page's leave handling runs without the edit
        // ever having had the focus.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(Edit(id), &out);
    }
    void PressOk()
    {
        // This asserts acceptance; where a refusal is expected the tests click OK directly
        // instead.
        FindControl<QPushButton>(m_sheet.get(), kIdOk)->click();
        ASSERT_EQ(m_sheet->result(), QDialog::Accepted);
    }
    std::vector<int> CalcList() const
    {
        // Only the first m_calcCount codes count; the remove test shows -1 after them.
        return {m_flavor->m_calcList.begin(), m_flavor->m_calcList.begin() + m_flavor->m_calcCount};
    }
    // m_characteristics is indexed by code, so a removed characteristic keeps its values there.
    const FlavorCharacteristic& Stored(const char* name) const { return m_flavor->m_characteristics[Code(name)]; }
    // The fields as shown for no or several selected entries.
    void ExpectEmptyDisabledFields()
    {
        for (int id : {1064, 1066, 1067, 1068, 1069})
            EXPECT_FALSE(Edit(id)->isEnabled()) << id;
        EXPECT_EQ(Text(1066), "");
        EXPECT_EQ(Text(1067), "");
        EXPECT_EQ(Text(1064), "");
        // With no entry or several, the multiplier and offset still show 1 and 0 to four decimals,
        // and best fit shows item 0.
        EXPECT_EQ(Text(1068), "1.0000");
        EXPECT_EQ(Text(1069), "0.0000");
        EXPECT_EQ(BestFit()->currentIndex(), 0);
        EXPECT_FALSE(BestFit()->isEnabled());
    }

    CScriptedModalSeam m_seam;
    std::string m_path;
    std::unique_ptr<CFlavorFile> m_flavor;
    std::unique_ptr<CSorviPropertySheet> m_sheet;
    CCalculationPage* m_page = nullptr;
};

}  // namespace

TEST_F(CalculationPageTest, LoadsTheFlavorAndShowsTheSingleSelectedEntry)
{
    // 92 characteristics, codes 0 to 91.
    ASSERT_EQ(All()->count(), 92);
    EXPECT_EQ(All()->item(0)->text(), "BOWX");
    EXPECT_EQ(All()->item(91)->text(), "WAVINESS");
    EXPECT_EQ(Names(), (std::vector<std::string>{"BOWX", "CHORD", "AREA"}));
    ExpectEmptyDisabledFields();

    SelectRows({0});
    EXPECT_EQ(Text(1066), "Bow in X");
    EXPECT_EQ(Text(1064), "ZERO + STACK");  // word 0 names the zero option of each group
    EXPECT_EQ(Text(1068), "2.5000");
    EXPECT_TRUE(Edit(1068)->isEnabled());
    EXPECT_FALSE(BestFit()->isEnabled());  // bow is never best-fitted
    SelectRows({1});
    EXPECT_EQ(Text(1064), "VORST");
    // The method text can only be changed through the chooser button 1065.
    EXPECT_TRUE(Edit(1064)->isReadOnly());
    SelectRows({2});
    EXPECT_EQ(Text(1067), "A2");
    EXPECT_EQ(Text(1069), "-0.1250");
    EXPECT_EQ(Text(1064), "");  // AREA has no options
    EXPECT_EQ(BestFit()->currentIndex(), 1);
    EXPECT_TRUE(BestFit()->isEnabled());
    // Two selected rows blank and disable the fields again.
    SelectRows({0, 2});
    ExpectEmptyDisabledFields();
}

// Names are inserted above the single selected row in code order, not in the order picked. LETHCK,
// TETHCK and MAXTHK are codes 7, 17 and 27, so the stored list is 0, 7, 17, 27, 28, 86.
TEST_F(CalculationPageTest, AddInsertsBeforeTheSingleSelectedEntryInCodeOrder)
{
    SelectRows({1});
    SelectNames({"MAXTHK", "TETHCK", "LETHCK"});
    Click(1061);
    EXPECT_EQ(Names(), (std::vector<std::string>{"BOWX", "LETHCK", "TETHCK", "MAXTHK", "CHORD", "AREA"}));
    // The entry that was selected still is, with its own fields.
    EXPECT_TRUE(Chosen()->item(4)->isSelected());
    EXPECT_EQ(Text(1064), "VORST");
    SelectRows({2});
    EXPECT_EQ(Text(1066), "");
    EXPECT_EQ(Text(1068), "1.0000");
    // A new entry starts with no label, multiplier 1 and best fit 0.
    EXPECT_EQ(BestFit()->currentIndex(), 0);

    PressOk();
    EXPECT_EQ(CalcList(), (std::vector<int>{0, 7, 17, 27, 28, 86}));
    // CHORD keeps its loaded VORST as method 5, and the added LETHCK stores method 0.
    EXPECT_EQ(Stored("CHORD").method, 5);
    EXPECT_EQ(Stored("LETHCK").method, 0);
}

// Without a single selected row, names are appended at the end. Names already chosen are skipped
// without any message or dialog.
TEST_F(CalculationPageTest, AddWithoutSingleSelectionAppendsAndSkipsChosenNamesSilently)
{
    SelectRows({0, 2});
    SelectNames({"BOWX", "LETHCK", "AREA"});
    Click(1061);
    EXPECT_EQ(Names(), (std::vector<std::string>{"BOWX", "CHORD", "AREA", "LETHCK"}));
    Click(1061);  // every one chosen already
    SelectRows({});
    SelectNames({"AREA"});
    Click(1061);
    EXPECT_EQ(Names(), (std::vector<std::string>{"BOWX", "CHORD", "AREA", "LETHCK"}));
    EXPECT_TRUE(m_seam.messages.empty());
    EXPECT_TRUE(m_seam.dialogs.empty());
}

// 1068 is the multiplier and 1069 the offset, both shown to four decimals. Text that is no finite
// number falls back to 1 or 0 and is taken silently. A number with a tail, such as 2.5x or 0,5, is
// refused: its text stays, the entry keeps its last value, and message 11167 names the entry, the
// field and the text.
TEST_F(CalculationPageTest, MultiplierAndOffsetAreReadAsNumbersOrFallBack)
{
    struct Case {
        int id;
        const char* typed;
        const char* shown;
        double stored;
        bool refused = false;  // a number with a tail: said with its text, nothing stored
    } cases[] = {
        {1068, "x", "1.0000", 1.0},          {1068, "nan", "1.0000", 1.0},    // never a NaN or infinity
        {1068, "-inf", "1.0000", 1.0},       {1068, "1e999", "1.0000", 1.0},
        {1068, " 0.12345", "0.1235", 0.12345},
        {1068, "2.5x", "2.5x", 0.12345, true}, {1068, "0,5", "0,5", 0.12345, true},  // was 2.5 and 0
        {1069, "-0.25", "-0.2500", -0.25},   {1069, "0,5", "0,5", -0.25, true},
        {1069, "x", "0.0000", 0.0},          {1069, "NaN", "0.0000", 0.0},
        {1069, "", "0.0000", 0.0},
    };
    // Every case works on AREA in turn, so a refused case keeps the value left by the case before
    // it: 0.12345 for the multiplier, -0.25 for the offset.
    SelectRows({2});
    for (const Case& c : cases) {
        const size_t before = m_seam.messages.size();
        Leave(c.id, c.typed);
        EXPECT_EQ(Text(c.id), c.shown) << c.typed;
        const CCalculationPage::Entry& e = m_page->GetEntries()[2];
        // The entry's value before OK, read from the page and not from the flavor.
        EXPECT_EQ(c.id == 1068 ? e.multiplier : e.offset, c.stored) << c.typed;
        const std::vector<std::string> said = {
            FormatMessage(11167, {"AREA", c.id == 1068 ? "Multiplier" : "Offset", c.typed})};
        // Only the messages this case added are compared.
        EXPECT_EQ(std::vector<std::string>(m_seam.messages.begin() + long(before), m_seam.messages.end()),
                  c.refused ? said : std::vector<std::string>{})
            << c.typed;
    }
    // OK right after a refused field (leaving it said so) keeps the sheet open and the
    // flavor as it was; the field is said once.
    Leave(1068, "0,5");
    const size_t before = m_seam.messages.size();
    FindControl<QPushButton>(m_sheet.get(), kIdOk)->click();
    EXPECT_NE(m_sheet->result(), QDialog::Accepted);
    // No new message: the refusal was already said when the field was left.
    EXPECT_EQ(m_seam.messages.size(), before);
    // The flavor still holds the loaded -0.125, because the refused OK wrote nothing.
    EXPECT_EQ(Stored("AREA").offset, -0.125);
    Leave(1068, "0.12345");
    PressOk();
    // The accepted OK stores the whole entry, including the offset 0 left by the last offset case.
    EXPECT_EQ(Stored("AREA").offset, 0.0);
    EXPECT_EQ(Stored("AREA").multiplier, 0.12345);
}

// A refused multiplier as a user meets it: the field is left by Tab, by a click on the
// offset or on another entry; the refusal is said, the focus comes back to the field with
// the text selected (what is typed next replaces it), the entry stays selected, and every
// OK after that says why. Cancel is never held up by the refused text.
TEST_F(CalculationPageTest, ARefusedFieldTakesTheFocusBackAndEveryRefusedOkSaysWhy)
{
    // The sheet must be the active window for the focus moves below to behave as a user's.
    m_sheet->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(m_sheet->isActiveWindow());
    // Key presses go to whichever widget has the focus, so the typing lands where the focus really
    // is.
    auto type = [](const QString& text) {
        for (QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &key);
        }
    };
    const std::string refusal = FormatMessage(11167, {"AREA", "Multiplier", "0,5"});
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"Tab",
         [this] {
             QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
             QApplication::sendEvent(Edit(1068), &tab);
         }},
        {"a click on the offset", [this] { Edit(1069)->setFocus(Qt::MouseFocusReason); }},
        {"a click on another entry",
         [this] {
             Chosen()->setFocus(Qt::MouseFocusReason);
             SelectRows({0});
         }},
    };
    SelectRows({2});
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Each way starts from the multiplier edit holding the refused text.
        Edit(1068)->setFocus(Qt::MouseFocusReason);
        Edit(1068)->setText("0,5");
        m_seam.messages.clear();
        way.leave();
        QApplication::processEvents();
        EXPECT_EQ(m_seam.messages, std::vector<std::string>{refusal});
        EXPECT_EQ(QApplication::focusWidget(), Edit(1068));
        EXPECT_EQ(Edit(1068)->selectedText(), "0,5");
        // AREA is still the single selected entry, even after the click on row 0.
        EXPECT_EQ(Names()[size_t(SingleSelectedRow())], "AREA");
        EXPECT_EQ(Text(1069), "-0.1250");
        // Each OK after the box says why and leaves the focus on the field.
        for (int ok = 1; ok <= 2; ++ok) {
            FindControl<QPushButton>(m_sheet.get(), kIdOk)->click();
            QApplication::processEvents();
            EXPECT_NE(m_sheet->result(), QDialog::Accepted);
            // One message from leaving the field, plus one for each OK so far.
            EXPECT_EQ(m_seam.messages.size(), size_t(1 + ok));
            EXPECT_EQ(m_seam.messages.back(), refusal);
            EXPECT_EQ(QApplication::focusWidget(), Edit(1068));
        }
        // AREA has no multiplier in kFlavor, so its entry keeps the default 1 through all
        // refusals.
        EXPECT_EQ(m_page->GetEntries()[2].multiplier, 1.0);
    }
    // What is typed next replaces the refused text, in the refused field.
    type("2");
    EXPECT_EQ(Text(1068), "2");
    EXPECT_EQ(Text(1069), "-0.1250");
    Edit(1068)->setText("0,5");
    m_seam.messages.clear();
    // Moving the focus to Cancel says nothing, and Cancel then rejects with the flavor untouched.
    FindControl<QPushButton>(m_sheet.get(), kIdCancel)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(m_seam.messages.empty());
    FindControl<QPushButton>(m_sheet.get(), kIdCancel)->click();
    EXPECT_EQ(m_sheet->result(), QDialog::Rejected);
    EXPECT_EQ(Stored("AREA").multiplier, 1.0);
}

// Without a window manager the sheet is not activated again once the refusal's box is
// gone: what is typed then reaches the field, but a click on OK or on another entry moves
// the focus without the field ever losing it. What the fields show is stored all the
// same, or refused aloud.
TEST_F(CalculationPageTest, TypedOverARefusedFieldIsStoredWhateverTheActivation)
{
    const struct {
        int id;
        const char* over;
        const char* then;  // "ok" or "list": a click on OK or on another entry, then OK
        double multiplier, offset;
    } cases[] = {
        {1068, "0.25", "ok", 0.25, -0.125},
        {1069, "-0.5", "ok", 1.0, -0.5},
        {1068, "3", "list", 3.0, -0.125},
        {1068, "0,7", "ok", 1.0, -0.125},  // still no number as written: said, nothing stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.over) + " " + c.then);
        // Each case reopens the flavor, so no value or message of the case before remains.
        Open(kFlavor);
        m_seam.messages.clear();
        m_sheet->activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(m_sheet->isActiveWindow());
        SelectRows({2});
        Edit(c.id)->setFocus(Qt::MouseFocusReason);
        Edit(c.id)->setText("0,5");
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(Edit(c.id), &tab);
        QApplication::processEvents();
        ASSERT_EQ(m_seam.messages.size(), 1u);
        ASSERT_EQ(m_sheet->focusWidget(), Edit(c.id));
        ASSERT_EQ(Edit(c.id)->selectedText(), "0,5");

        // The box took the activation with it.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QApplication::processEvents();
        ASSERT_FALSE(m_sheet->isActiveWindow());
        // Keys go to the sheet's own focus widget, because the application's focus is now in the
        // other window.
        for (QChar ch : QString(c.over)) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(m_sheet->focusWidget(), &key);
        }
        ASSERT_EQ(Text(c.id), c.over);
        if (std::string(c.then) == "list") {
            Chosen()->setFocus(Qt::MouseFocusReason);
            SelectRows({0});
            // BOWX shows its loaded 2.5, so moving to another entry left the typed 3 with AREA.
            EXPECT_EQ(Text(1068), "2.5000");
        }
        auto* ok = FindControl<QPushButton>(m_sheet.get(), kIdOk);
        ok->setFocus(Qt::MouseFocusReason);
        ok->click();
        QApplication::processEvents();
        // Only 0,7 is refused again. It joins the refusal from the first Tab, so OK is the second
        // message.
        const bool refused = std::string(c.over) == "0,7";
        EXPECT_EQ(m_sheet->result() == QDialog::Accepted, !refused);
        EXPECT_EQ(m_seam.messages.size(), refused ? 2u : 1u);
        if (refused) {
            EXPECT_EQ(m_seam.messages.back(), FormatMessage(11167, {"AREA", "Multiplier", "0,7"}));
        }
        // The entry holds the typed value, or the default multiplier 1 and the loaded offset
        // -0.125 when it was refused.
        EXPECT_EQ(m_page->GetEntries()[2].multiplier, c.multiplier);
        EXPECT_EQ(m_page->GetEntries()[2].offset, c.offset);
        if (!refused) {
            EXPECT_EQ(Stored("AREA").multiplier, c.multiplier);
            EXPECT_EQ(Stored("AREA").offset, c.offset);
        }
    }
}

TEST_F(CalculationPageTest, EditsStoreIntoTheSingleSelectedEntryOnly)
{
    SelectRows({1});
    Leave(1066, "Chord 1");
    Edit(1067)->setText("Chord 2");
    emit Edit(1067)->returnPressed();  // Return stores before the sheet's OK takes the key
    SelectRows({2});
    // Combo index 3 is stored as bestFit 3.
    BestFit()->setCurrentIndex(3);
    SelectRows({0, 1});
    // With two rows selected, the typed label and multiplier go nowhere: edits reach a single
    // selected entry only.
    Leave(1066, "lost");
    Leave(1068, "7");
    SelectRows({1});
    EXPECT_EQ(Text(1066), "Chord 1");
    EXPECT_EQ(Text(1067), "Chord 2");
    EXPECT_EQ(Text(1068), "1.0000");
    SelectRows({2});
    EXPECT_EQ(BestFit()->currentIndex(), 3);
    PressOk();
    EXPECT_EQ(Stored("CHORD").label1, "Chord 1");
    EXPECT_EQ(Stored("CHORD").label2, "Chord 2");
    EXPECT_EQ(Stored("AREA").bestFit, 3);
    EXPECT_EQ(Stored("BOWX").label1, "Bow in X");
}

TEST_F(CalculationPageTest, TheChooserSetsTheMethodTextAndOkItsWord)
{
    SelectRows({});
    SelectNames({"LETHCK"});
    Click(1061);
    SelectRows({3});
    // In the chooser, 1093 and 1094 are the two word combos. OK joins them as "first + second" in
    // the method text.
    m_seam.dialogScripts.push_back([](QDialog& d) {
        FindControl<QComboBox>(&d, 1093)->setCurrentText("SQUARE");
        FindControl<QComboBox>(&d, 1094)->setCurrentText("ENDX");
        FindControl<QPushButton>(&d, kIdOk)->click();
    });
    Click(1065);
    EXPECT_EQ(Text(1064), "SQUARE + ENDX");
    std::string first, second;
    // On reopening, the chooser starts from the words already chosen, and Cancel keeps the text.
    m_seam.dialogScripts.push_back([&](QDialog& d) {
        first = FindControl<QComboBox>(&d, 1093)->currentText().toStdString();
        second = FindControl<QComboBox>(&d, 1094)->currentText().toStdString();
        FindControl<QPushButton>(&d, kIdCancel)->click();
    });
    Click(1065);
    EXPECT_EQ(first, "SQUARE");
    EXPECT_EQ(second, "ENDX");
    EXPECT_EQ(Text(1064), "SQUARE + ENDX");
    PressOk();
    // The words SQUARE and ENDX are stored as method number 23 on OK.
    EXPECT_EQ(Stored("LETHCK").method, 23);
}

// The chooser opens for no selection or for several selected entries. For MAXTHK, which has no
// options, message 10170 is shown instead and the method text stays empty.
TEST_F(CalculationPageTest, MethodButtonNeedsOneEntryWithOptions)
{
    SelectRows({});
    Click(1065);
    SelectRows({0, 1});
    Click(1065);
    EXPECT_TRUE(m_seam.dialogs.empty());
    EXPECT_TRUE(m_seam.messages.empty());

    SelectRows({});
    SelectNames({"MAXTHK"});
    Click(1061);
    SelectRows({3});
    Click(1065);
    EXPECT_TRUE(m_seam.dialogs.empty());
    ASSERT_EQ(m_seam.messages.size(), 1u);
    EXPECT_EQ(m_seam.messages[0], FormatMessage(10170));
    EXPECT_EQ(Text(1064), "");
}

TEST_F(CalculationPageTest, DoubleClickClearsTheSelectionAndTheFields)
{
    SelectRows({2});
    EXPECT_EQ(Text(1069), "-0.1250");
    // A double click clears the selection, so the fields blank out as for no entry.
    emit Chosen()->itemDoubleClicked(Chosen()->item(2));
    EXPECT_TRUE(Chosen()->selectedItems().isEmpty());
    ExpectEmptyDisabledFields();
}

TEST_F(CalculationPageTest, BestFitChoiceOnlyForCharacteristicsThatUseOne)
{
    SelectRows({});
    // Selecting every name appends only the 89 not yet chosen, so the list ends with all 92.
    All()->selectAll();
    Click(1061);
    ASSERT_EQ(Chosen()->count(), 92);  // the three chosen ones were skipped
    // Codes whose best-fit combo stays disabled: BOWX, code 0, is off, while AREA, 86, is on.
    auto noBestFit = [](int c) { return c <= 2 || (c >= 27 && c <= 37) || c == 61 || (c >= 63 && c <= 66); };
    for (int row = 0; row < 92; ++row) {
        SelectRows({row});
        const int code = Code(Chosen()->item(row)->text().toStdString());
        EXPECT_EQ(BestFit()->isEnabled(), !noBestFit(code)) << Chosen()->item(row)->text().toStdString();
    }
}

TEST_F(CalculationPageTest, RemoveKeepsTheOtherEntriesInStepAndTheFlavorKeepsRemovedValues)
{
    // Removing rows 0 and 2 leaves CHORD, which keeps its own fields.
    SelectRows({0, 2});
    Click(1062);
    EXPECT_EQ(Names(), (std::vector<std::string>{"CHORD"}));
    ExpectEmptyDisabledFields();
    SelectRows({0});
    EXPECT_EQ(Text(1064), "VORST");
    EXPECT_EQ(Text(1066), "");
    // Check 1249 is stored in m_fromStack.
    FindControl<QCheckBox>(m_page, 1249)->setChecked(true);
    PressOk();
    EXPECT_EQ(CalcList(), (std::vector<int>{28}));
    // After the count, m_calcList holds -1.
    EXPECT_EQ(m_flavor->m_calcList[1], -1);
    EXPECT_EQ(m_flavor->m_fromStack, 1);
    // Values of characteristics taken out stay under their codes.
    EXPECT_EQ(Stored("BOWX").label1, "Bow in X");
    EXPECT_EQ(Stored("BOWX").multiplier, 2.5);
    EXPECT_EQ(Stored("AREA").bestFit, 1);
}

// The list becomes 0, -1, 86, 92. The codes -1 and 92 lie outside 0 to 91, so they are dropped on
// load and not written back, and the count shrinks from 4 to 2.
TEST_F(CalculationPageTest, CodesThatAreNoCharacteristicAreNeverLoadedOrStored)
{
    m_flavor->m_calcCount = 4;
    m_flavor->m_calcList[1] = -1;
    m_flavor->m_calcList[3] = 92;
    ShowSheet();
    EXPECT_EQ(Names(), (std::vector<std::string>{"BOWX", "AREA"}));
    PressOk();
    EXPECT_EQ(CalcList(), (std::vector<int>{0, 86}));
}

TEST_F(CalculationPageTest, CancelAndAPageWithoutFlavorWriteNothing)
{
    SelectRows({});
    SelectNames({"LETHCK"});
    Click(1061);
    // Cancel leaves the flavor's list as loaded, without the added LETHCK.
    FindControl<QPushButton>(m_sheet.get(), kIdCancel)->click();
    EXPECT_EQ(CalcList(), (std::vector<int>{0, 28, 86}));

    // A page that is never given a flavor still lists all 92 characteristics, chooses none and
    // accepts OK.
    CSorviPropertySheet sheet("Flavor");
    auto* page = static_cast<CCalculationPage*>(sheet.AddPage(std::make_unique<CCalculationPage>()));
    sheet.show();
    EXPECT_EQ(FindControl<QListWidget>(page, 1060)->count(), 92);
    EXPECT_EQ(FindControl<QListWidget>(page, 1059)->count(), 0);
    FindControl<QPushButton>(&sheet, kIdOk)->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(CalculationPageTest, OkWithoutChangesWritesTheSameFile)
{
    // The first write puts the text into the writer's own form, so that form is what the
    // comparison checks. It covers doubled METHOD lines, trailing label spaces, a label of an
    // unlisted characteristic, FROMSTACK, and a multiplier with more decimals than shown.
    Open("!! kept\nBESTFIT1 LSQ\nBESTFIT2 CLSQ\nBESTFIT3 MINMAX\n"
         "CALCS 6\nLETHCK\nCHDANG\nBOWY\nLEANGLE\nAREA\nCHORD\n"
         "LETHCK METHOD SQUARE\nLETHCK METHOD ENDX\nCHDANG METHOD LE_DIST\nCHDANG METHOD MCL\n"
         "BOWY METHOD DLB\nBOWY METHOD CONCAVE\nLEANGLE METHOD ROTATION\nLEANGLE METHOD BESTFIT\n"
         "CHORD METHOD MINCIRCLE\nTETHCK METHOD STACKY\n"
         "LETHCK MULTIPLIER 1.23456789\nAREA OFFSET -0.000049\nLEANGLE USEBESTFIT 3\nAREA USEBESTFIT 2\n"
         "LETHCK LABEL1 LE thickness  \nLETHCK LABEL2 at 2 mm\nTETHCK LABEL1 not listed\nFROMSTACK\n");
    ASSERT_TRUE(m_flavor->Write());
    const std::string before = ReadTestFile(m_path);
    m_flavor = std::make_unique<CFlavorFile>(m_path, "");
    ShowSheet();
    for (int row = 0; row < Chosen()->count(); ++row)
        SelectRows({row});  // looking changes nothing
    SelectRows({0});        // nor OK with LETHCK's 1.23456789 shown as 1.2346
    PressOk();
    ASSERT_TRUE(m_flavor->Write());
    EXPECT_EQ(ReadTestFile(m_path), before);
    // The first METHOD word of a doubled pair is still written.
    EXPECT_NE(before.find("LETHCK METHOD SQUARE"), std::string::npos);
}

// Saves a picture of the sheet to SORVI_TEST_OUTPUT for a look and checks only that it is not
// empty.
TEST_F(CalculationPageTest, PageRendersForALook)
{
    SelectRows({2});
    m_sheet->resize(640, 560);
    QApplication::processEvents();
    const QImage image = m_sheet->grab().toImage();
    EXPECT_GT(image.width(), 0);
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / "CalculationPage.png").string()));
}

}  // namespace calculation_page_test
