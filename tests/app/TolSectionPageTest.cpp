// The tolerance section page on a sheet with a sheet double: the keyword list and its
// refresh, the edits and what leaving the page copies back, the buttons 1116 and 1117,
// the "I" mark, the method chooser and which controls each page shows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <memory>

#include "app/dialogs/DialogGround.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "app/dialogs/TolSectionPage.h"
#include "app/dialogs/TolSheetLink.h"
#include "datafiles/Keyword.h"
#include "platform/Messages.h"

namespace tol_section_page_test {

namespace {

// Looks the keyword up by name and returns its index within its group, dropping the group. An
// unknown name records a non-fatal failure that names it and returns -1.
int Index(const char* name)
{
    int index = -1;
    int group = -1;
    EXPECT_TRUE(FindKeyword(name, index, group)) << name;
    return index;
}

// The sheet's side: working copies and selection marks.
class SheetDouble : public ITolSheetLink {
public:
    CToleranceSection& GetWorkingDefaultSection() override { return def; }
    // Model pages pass their own index and get the matching working copy. Any index outside the
    // vector gives nullptr, the default page's -1 included.
    CToleranceSection* GetWorkingSection(int index) override
    {
        return index >= 0 && size_t(index) < sections.size() ? &sections[size_t(index)] : nullptr;
    }
    const CharacteristicMarks& GetCharacteristicMarks() const override { return chars; }
    const ParameterMarks& GetParameterMarks() const override { return params; }

    // Clears both mark arrays, then marks each name in the array of its group. An unknown name
    // fails fatally, and because ASSERT returns from this function, the names after it stay
    // unmarked.
    void Choose(std::initializer_list<const char*> names)
    {
        chars.fill(false);
        params.fill(false);
        for (const char* n : names) {
            int index = 0, group = 0;
            ASSERT_TRUE(FindKeyword(n, index, group)) << n;
            (group == KEYWORD_CHARACTERISTIC ? chars[size_t(index)] : params[size_t(index)]) = true;
        }
    }

    // The working default section, which the default page edits and the inherit button reads.
    CToleranceSection def;
    // Working copies of the model sections, indexed by a page's section index. SetUp sizes the
    // vector before any page holds a pointer into it.
    std::vector<CToleranceSection> sections;
    // The marks that decide which keywords a page lists. Changing them takes effect on a page only
    // after MarkForRefresh.
    CharacteristicMarks chars{};
    ParameterMarks params{};
};

// Read when used: the message table is loaded after static start-up.
std::string Inherited() { return FormatMessage(10173); }
std::string Disabled() { return FormatMessage(10174); }

class TolSectionPageTest : public ::testing::Test {
protected:
    // Two model sections, ROOT and TIP, with seven chosen keywords: four parameters and three
    // characteristics.
    void SetUp() override
    {
        m_link.sections.resize(2);
        m_link.sections[0].m_name = "ROOT";
        m_link.sections[1].m_name = "TIP";
        m_link.Choose({"LE_OFFSET", "LE_OFFSET2", "LE_CHANGE", "EXCLUDE3", "CHORD", "LETHCK", "MAXTHK"});
        // As a fresh file gives them: everything of a model section inherits.
        for (CToleranceSection& s : m_link.sections)
            s.Copy(m_link.def, true);
        // ROOT's CHORD gets its own tolerances, -0.01 and 0.02, with type 0 and saved type 0. The
        // display tests read these values, and the 1117 restore tests depend on the saved type.
        ToleranceRecord& chord = m_link.sections[0].m_tolerances[size_t(Index("CHORD"))];
        chord.m_type = 0;
        chord.m_savedType = 0;
        chord.m_inherited = false;
        chord.m_minusTol = -0.01;
        chord.m_plusTol = 0.02;
    }

    // Pages go in as default (-1), ROOT (0) and TIP (1), so sheet page 2 is TIP. The sheet is
    // shown so that activation and layout run as they would for a user.
    void Build()
    {
        m_sheet = std::make_unique<CSorviPropertySheet>("Tolerances");
        m_default = AddSectionPage("Default Section", -1);
        m_root = AddSectionPage("ROOT", 0);
        m_tip = AddSectionPage("TIP", 1);
        m_sheet->show();
    }
    // The link is set before SetSection, so the page has the sheet's side when it is bound to its
    // section. The sheet owns the page, and the fixture keeps only raw pointers.
    CTolSectionPage* AddSectionPage(const std::string& title, int index)
    {
        auto page = std::make_unique<CTolSectionPage>(title);
        page->SetSheetLink(&m_link);
        page->SetSection(index);
        return static_cast<CTolSectionPage*>(m_sheet->AddPage(std::move(page)));
    }
    // Looks for the page by identity and asserts that it became active. A page that refuses to be
    // left must therefore be tested through SetActivePage directly, not through this helper.
    void Show(CTolSectionPage* page)
    {
        for (int i = 0; i < m_sheet->GetPageCount(); ++i) {
            if (m_sheet->GetPage(i) == page) {
                ASSERT_TRUE(m_sheet->SetActivePage(i));
            }
        }
    }

    static QListWidget* List(CTolSectionPage* p) { return FindControl<QListWidget>(p, 1102); }
    static QLineEdit* Edit(CTolSectionPage* p, int id) { return FindControl<QLineEdit>(p, id); }
    // Reads the edit with that id if there is one, else a label with the same id, as for 1238.
    static std::string Text(CTolSectionPage* p, int id)
    {
        if (auto* e = Edit(p, id))
            return e->text().toStdString();
        return FindControl<QLabel>(p, id)->text().toStdString();
    }
    // Clicks through QAbstractButton so the same helper works for push buttons and for the check
    // box 1126.
    static void Click(CTolSectionPage* p, int id) { FindControl<QAbstractButton>(p, id)->click(); }
    // Exactly one row must carry the name. Setting the current row drives the page's own keyword
    // switch, which stores the keyword shown before. The last assertion checks that the page moved
    // its display.
    static void Select(CTolSectionPage* p, const char* name)
    {
        QListWidget* list = List(p);
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        list->setCurrentRow(list->row(items.front()));
        ASSERT_EQ(p->GetShownKeyword(), name);
    }
    static std::vector<std::string> Entries(CTolSectionPage* p)
    {
        std::vector<std::string> names;
        for (int i = 0; i < List(p)->count(); ++i)
            names.push_back(List(p)->item(i)->text().toStdString());
        return names;
    }
    // An empty string stands for no selection or more than one selected item.
    static std::string Selected(CTolSectionPage* p)
    {
        const auto items = List(p)->selectedItems();
        return items.size() == 1 ? items.front()->text().toStdString() : std::string();
    }
    // isHidden reports the widget's own hidden flag, so it gives an answer for pages that are not
    // on screen.
    static bool Hidden(CTolSectionPage* p, int id) { return p->GetDlgItem(id)->isHidden(); }
    // Reads the ROOT page's own copy, not the working section, so it sees what the page stored on
    // a keyword switch before the tab is left.
    const ToleranceRecord& RootRecord(const char* name) const
    {
        return m_root->GetSection().m_tolerances[size_t(Index(name))];
    }

    SheetDouble m_link;
    std::unique_ptr<CSorviPropertySheet> m_sheet;
    CTolSectionPage* m_default = nullptr;
    CTolSectionPage* m_root = nullptr;
    CTolSectionPage* m_tip = nullptr;
};

}  // namespace

TEST_F(TolSectionPageTest, BindingCopiesTheWorkingSection)
{
    Build();
    EXPECT_EQ(m_default->GetSectionIndex(), -1);
    EXPECT_EQ(m_root->GetSectionIndex(), 0);
    // The page's copy already holds CHORD's own type 0 from SetUp right after binding.
    EXPECT_EQ(RootRecord("CHORD").m_type, 0);
    // Its own copy: the working section changes only when the page is left.
    m_link.sections[0].m_leOffset[0] = 9;
    // Still unset, as the default copy left it, because the page works on its own copy.
    EXPECT_FALSE(ToleranceRecord::IsSet(m_root->GetSection().m_leOffset[0]));
}

TEST_F(TolSectionPageTest, ListShowsParametersThenCharacteristics)
{
    Build();
    Show(m_root);
    // CHORD was chosen fifth but is listed last, since all parameters come before characteristics.
    EXPECT_EQ(Entries(m_root), (std::vector<std::string>{"LE_OFFSET", "LE_OFFSET2", "LE_CHANGE", "EXCLUDE3",
                                                         "LETHCK", "MAXTHK", "CHORD"}));  // code order
    // On first display the first entry is selected and shown.
    EXPECT_EQ(Selected(m_root), "LE_OFFSET");
    EXPECT_EQ(m_root->GetShownKeyword(), "LE_OFFSET");
}

TEST_F(TolSectionPageTest, ListIsRebuiltAfterARefreshAndKeepsTheSelectedKeyword)
{
    Build();
    Show(m_root);
    Select(m_root, "LE_OFFSET");
    // Leaving ROOT here makes the next Show a fresh activation.
    Show(m_default);

    // Without the refresh mark the list stays as it was.
    m_link.Choose({"LE_OFFSET", "CHORD"});
    Show(m_root);
    // The marks changed, but without MarkForRefresh the seven old entries remain.
    EXPECT_EQ(Entries(m_root).size(), 7u);

    // LE_OFFSET2 is still there: the selected LE_OFFSET must not become LE_OFFSET2.
    Show(m_default);
    m_link.Choose({"LE_OFFSET2", "LE_OFFSET", "TE_OFFSET", "CHORD"});
    m_root->MarkForRefresh();
    Show(m_root);
    EXPECT_EQ(Entries(m_root), (std::vector<std::string>{"LE_OFFSET", "LE_OFFSET2", "TE_OFFSET", "CHORD"}));
    // The exact name wins over LE_OFFSET2, which only begins with it.
    EXPECT_EQ(Selected(m_root), "LE_OFFSET");

    // A characteristic is kept the same way.
    Select(m_root, "CHORD");
    Show(m_default);
    m_link.Choose({"BOWX", "CHORD", "WAVINESS"});
    m_root->MarkForRefresh();
    Show(m_root);
    EXPECT_EQ(Selected(m_root), "CHORD");
    // The rebuilt page shows CHORD's values from its own copy again.
    EXPECT_EQ(Text(m_root, 1106), "-0.010000");

    // Gone: the first entry that begins with the name, else the first entry.
    Show(m_default);
    m_link.Choose({"BOWX", "CHORD_VARTOL"});
    m_root->MarkForRefresh();
    Show(m_root);
    // CHORD is gone, and CHORD_VARTOL begins with the name. As a parameter it is also the first
    // entry.
    EXPECT_EQ(Selected(m_root), "CHORD_VARTOL");
    Show(m_default);
    m_link.Choose({"BOWX", "BOWY"});
    m_root->MarkForRefresh();
    Show(m_root);
    // No entry begins with CHORD_VARTOL, so the first entry, BOWX, is taken.
    EXPECT_EQ(Selected(m_root), "BOWX");
    EXPECT_EQ(m_root->GetShownKeyword(), "BOWX");

    // Nothing chosen: an empty list and nothing on display.
    Show(m_default);
    m_link.Choose({});
    m_root->MarkForRefresh();
    Show(m_root);
    EXPECT_EQ(List(m_root)->count(), 0);
    EXPECT_EQ(m_root->GetShownKeyword(), "");
    // With nothing shown, both the value edit 1110 and the tolerance edit 1106 are hidden.
    EXPECT_TRUE(Hidden(m_root, 1110));
    EXPECT_TRUE(Hidden(m_root, 1106));
}

TEST_F(TolSectionPageTest, TypedOffsetOverAnInheritedOneIsStoredWhenTheTabIsLeft)
{
    Build();
    Show(m_root);
    Select(m_root, "LE_OFFSET");
    // LE_OFFSET inherits because SetUp copied ROOT from the default with everything inheriting.
    EXPECT_EQ(Text(m_root, 1110), Inherited());
    Edit(m_root, 1110)->setText("0.5");
    // Leaving the tab copies the page's section into working section 0. The typed value clears the
    // inherit mark there.
    Show(m_tip);
    EXPECT_EQ(m_link.sections[0].m_leOffset[0], 0.5);
    EXPECT_FALSE(m_link.sections[0].m_paramInherited[size_t(Index("LE_OFFSET"))]);
    // The other section is untouched.
    EXPECT_TRUE(m_link.sections[1].m_paramInherited[size_t(Index("LE_OFFSET"))]);
    Show(m_root);
    // Values are shown back with six decimals.
    EXPECT_EQ(Text(m_root, 1110), "0.500000");
}

TEST_F(TolSectionPageTest, ExclusionWordsAreStoredAsBits)
{
    Build();
    Show(m_root);
    Select(m_root, "EXCLUDE3");
    // The words are typed in lower case with a comma. The switch away and back stores them and
    // shows them again.
    Edit(m_root, 1110)->setText("cv, te");
    Select(m_root, "CHORD");
    Select(m_root, "EXCLUDE3");
    // EXCLUDE3 lives in slot 2. The two words give 9, and the display shows them upper case and
    // space-separated.
    EXPECT_EQ(m_root->GetSection().m_exclude[2], 9);
    EXPECT_EQ(Text(m_root, 1110), "CV TE");
}

TEST_F(TolSectionPageTest, LowerToleranceAlone)
{
    Build();
    Show(m_root);
    Select(m_root, "LETHCK");
    EXPECT_EQ(Text(m_root, 1106), Disabled());  // a fresh characteristic is disabled
    // Only the lower edit is filled, the nominal is empty and radio 1114 is checked. The stored
    // type 0 shows that this radio picks tolerances.
    Edit(m_root, 1106)->setText("0.002");
    Edit(m_root, 1107)->clear();
    Edit(m_root, 1020)->clear();
    FindControl<QRadioButton>(m_root, 1114)->setChecked(true);
    Select(m_root, "CHORD");
    const ToleranceRecord& r = RootRecord("LETHCK");
    EXPECT_EQ(r.m_type, 0);
    EXPECT_FALSE(r.m_inherited);
    EXPECT_EQ(r.m_minusTol, 0.002);
    // The empty upper edit leaves the upper tolerance unset, and it is shown back as an empty
    // field.
    EXPECT_FALSE(ToleranceRecord::IsSet(r.m_plusTol));
    Select(m_root, "LETHCK");
    EXPECT_EQ(Text(m_root, 1106), "0.002000");
    EXPECT_EQ(Text(m_root, 1107), "");
}

// A tolerance typed 0,05 was stored as 0. Such a field is refused with its text: nothing
// is stored, the keyword stays on display, and neither another tab nor OK is taken.
TEST_F(TolSectionPageTest, ANumberWithATailIsRefusedWithItsTextAndNotStored)
{
    // The seam records the messages the page raises, so the test can count them.
    CScriptedModalSeam seam;
    Build();
    Show(m_root);
    Select(m_root, "CHORD");
    Edit(m_root, 1107)->setText("0,05");
    // A click on another keyword.
    QListWidget* list = List(m_root);
    const QRect row = list->visualItemRect(list->findItems("LETHCK", Qt::MatchExactly).front());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, row.center(), list->viewport()->mapToGlobal(row.center()), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &click);
    }
    // Message 11167 names the keyword, the side and the refused text.
    const std::string said = FormatMessage(11167, {"CHORD", "Upper", "0,05"});
    EXPECT_EQ(seam.messages, std::vector<std::string>{said});
    // The click was refused: CHORD stays selected and shown, the text stays as typed, and the page
    // copy keeps 0.02.
    EXPECT_EQ(Selected(m_root), "CHORD");
    EXPECT_EQ(m_root->GetShownKeyword(), "CHORD");
    EXPECT_EQ(Text(m_root, 1107), "0,05");
    EXPECT_EQ(RootRecord("CHORD").m_plusTol, 0.02);

    // Switching to TIP, page 2, is refused too.
    EXPECT_FALSE(m_sheet->SetActivePage(2));
    FindControl<QPushButton>(m_sheet.get(), kIdOk)->click();
    EXPECT_NE(m_sheet->result(), QDialog::Accepted);
    // The click, the tab and OK each raised the message once, three times in all.
    EXPECT_EQ(seam.messages, std::vector<std::string>(3, said));
    EXPECT_EQ(m_link.sections[0].m_tolerances[size_t(Index("CHORD"))].m_plusTol, 0.02);

    // Once the text reads as a number, the tab can be left. The value is stored and no further
    // message appears.
    Edit(m_root, 1107)->setText("0.05");
    Show(m_tip);
    EXPECT_EQ(m_link.sections[0].m_tolerances[size_t(Index("CHORD"))].m_plusTol, 0.05);
    EXPECT_EQ(seam.messages.size(), 3u);
}

TEST_F(TolSectionPageTest, LimitsWithNominal)
{
    Build();
    Show(m_root);
    Select(m_root, "CHORD");
    // Radio 1115 picks limits. With a nominal as well, the stored type becomes 3.
    FindControl<QRadioButton>(m_root, 1115)->setChecked(true);
    Edit(m_root, 1106)->setText("1.9");
    Edit(m_root, 1107)->setText("2.1");
    Edit(m_root, 1020)->setText("2");
    Select(m_root, "LETHCK");
    Select(m_root, "CHORD");
    // The switch to LETHCK and back stores the limits and shows them again with the same radio.
    EXPECT_EQ(RootRecord("CHORD").m_type, 3);
    EXPECT_TRUE(FindControl<QRadioButton>(m_root, 1115)->isChecked());
    EXPECT_EQ(Text(m_root, 1020), "2.000000");
}

TEST_F(TolSectionPageTest, ClearingBothEditsDisablesAndButton1117KeepsItDisabled)
{
    Build();
    Show(m_root);
    Select(m_root, "CHORD");
    Edit(m_root, 1106)->clear();
    Edit(m_root, 1107)->clear();
    Select(m_root, "LETHCK");
    Select(m_root, "CHORD");
    // With both edits cleared the record becomes disabled, type -1. The nominal edit then shows
    // the disabled text as well.
    EXPECT_EQ(RootRecord("CHORD").m_type, -1);
    EXPECT_EQ(Text(m_root, 1106), Disabled());
    EXPECT_EQ(Text(m_root, 1020), Disabled());
    // The store made the saved type -1 too, so 1117 has nothing to restore and CHORD stays
    // disabled.
    Click(m_root, 1117);
    EXPECT_EQ(RootRecord("CHORD").m_type, -1);
    EXPECT_EQ(Text(m_root, 1107), Disabled());
    // Typing new values enables it again.
    Edit(m_root, 1106)->setText("-0.5");
    Edit(m_root, 1107)->setText("0.5");
    Edit(m_root, 1020)->clear();
    // New tolerances with no nominal re-enable CHORD as type 0 when the keyword is left.
    Select(m_root, "LETHCK");
    EXPECT_EQ(RootRecord("CHORD").m_type, 0);
    EXPECT_EQ(RootRecord("CHORD").m_plusTol, 0.5);
}

TEST_F(TolSectionPageTest, Button1117TwiceRestoresUnlessAnotherKeywordWasShown)
{
    Build();
    Show(m_root);
    Select(m_root, "CHORD");
    // The first click disables CHORD, keeping its saved type 0 from SetUp.
    Click(m_root, 1117);
    EXPECT_EQ(RootRecord("CHORD").m_type, -1);
    EXPECT_EQ(Text(m_root, 1106), Disabled());
    // The second click restores type 0 and CHORD's own tolerances.
    Click(m_root, 1117);
    EXPECT_EQ(RootRecord("CHORD").m_type, 0);
    EXPECT_FALSE(RootRecord("CHORD").m_inherited);
    EXPECT_EQ(Text(m_root, 1106), "-0.010000");
    EXPECT_EQ(Text(m_root, 1107), "0.020000");

    // The switch between the clicks stores the disabled record, which makes the saved type -1, so
    // the next click cannot restore it.
    Click(m_root, 1117);
    Select(m_root, "LETHCK");
    Select(m_root, "CHORD");
    Click(m_root, 1117);
    EXPECT_EQ(RootRecord("CHORD").m_type, -1);
    EXPECT_EQ(Text(m_root, 1106), Disabled());
}

TEST_F(TolSectionPageTest, Button1116OnADisabledCharacteristicInheritsTheDefaultsType)
{
    // The default's CHORD is set to its own type 3.
    ToleranceRecord& def = m_link.def.m_tolerances[size_t(Index("CHORD"))];
    def.m_type = 3;
    def.m_inherited = false;
    Build();
    Show(m_root);
    Select(m_root, "CHORD");
    Click(m_root, 1117);  // disabled
    // On a disabled characteristic, 1116 takes the default's type 3, saves it and inherits. Radio
    // 1115 is checked because type 3 holds limits.
    Click(m_root, 1116);
    EXPECT_EQ(RootRecord("CHORD").m_type, 3);
    EXPECT_EQ(RootRecord("CHORD").m_savedType, 3);
    EXPECT_TRUE(RootRecord("CHORD").m_inherited);
    EXPECT_EQ(Text(m_root, 1106), Inherited());
    EXPECT_TRUE(FindControl<QRadioButton>(m_root, 1115)->isChecked());

    // A parameter toggles its mark; the edit is not stored over the change.
    Select(m_root, "LE_OFFSET");
    EXPECT_EQ(Text(m_root, 1110), Inherited());
    Edit(m_root, 1110)->setText("0.75");
    // The first click clears the inherit mark without storing 0.75. The edit then shows the unset
    // value as empty.
    Click(m_root, 1116);
    EXPECT_FALSE(m_root->GetSection().m_paramInherited[size_t(Index("LE_OFFSET"))]);
    EXPECT_EQ(Text(m_root, 1110), "");
    Click(m_root, 1116);
    EXPECT_TRUE(m_root->GetSection().m_paramInherited[size_t(Index("LE_OFFSET"))]);
    EXPECT_EQ(Text(m_root, 1110), Inherited());
    // The typed 0.75 never reached the section.
    EXPECT_FALSE(ToleranceRecord::IsSet(m_root->GetSection().m_leOffset[0]));
}

TEST_F(TolSectionPageTest, ChangeCodeAndMethodWordsFromTheChooser)
{
    Build();
    Show(m_root);
    Select(m_root, "LE_CHANGE");
    // A _CHANGE parameter on a model page shows the chooser button 1065.
    EXPECT_FALSE(Hidden(m_root, 1065));
    CScriptedModalSeam seam;
    // Queues a script that the seam runs on the next dialog. It picks the two words in 1093 and
    // 1094, sets check box 1237 and presses OK.
    auto choose = [&seam](const char* first, const char* second, bool use) {
        seam.dialogScripts.push_back([=](QDialog& d) {
            FindControl<QComboBox>(&d, 1093)->setCurrentText(first);
            FindControl<QComboBox>(&d, 1094)->setCurrentText(second);
            FindControl<QCheckBox>(&d, 1237)->setChecked(use);
            FindControl<QPushButton>(&d, kIdOk)->click();
        });
    };
    choose("STACKY", "SQUARE", true);
    Click(m_root, 1065);
    // The two words give code 33, and label 1238 shows them joined by " + ".
    EXPECT_EQ(m_root->GetSection().m_leChangeCode, 33);
    EXPECT_EQ(Text(m_root, 1238), "STACKY + SQUARE");

    choose("ENDX", "XWIDTH", false);
    Click(m_root, 1065);
    // With the check box off the code becomes -1 and the label empty, even though words were
    // picked.
    EXPECT_EQ(m_root->GetSection().m_leChangeCode, -1);
    EXPECT_EQ(Text(m_root, 1238), "");

    // A characteristic's method word.
    Select(m_root, "LETHCK");
    choose("SQUARE", "ENDX", true);
    Click(m_root, 1065);
    // On a characteristic the chooser writes the method word, here 23. The switch away and back
    // shows it kept.
    EXPECT_EQ(RootRecord("LETHCK").m_method, 23);
    Select(m_root, "CHORD");
    Select(m_root, "LETHCK");
    EXPECT_EQ(Text(m_root, 1238), "SQUARE + ENDX");

    // Cancel changes nothing.
    seam.dialogScripts.push_back([](QDialog&) {});
    Click(m_root, 1065);
    EXPECT_EQ(RootRecord("LETHCK").m_method, 23);

    // No options: message 10170, no chooser.
    const size_t runs = seam.dialogs.size();
    Select(m_root, "MAXTHK");
    Click(m_root, 1065);
    // This is the first message of the test, since every chooser run before it raised none.
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0], FormatMessage(10170));
    EXPECT_EQ(seam.dialogs.size(), runs);
    EXPECT_EQ(RootRecord("MAXTHK").m_method, -1);
}

TEST_F(TolSectionPageTest, DefaultPageHidesTheModelOnlyControls)
{
    Build();
    // The number of value edits the keyword shows, and whether it offers the method chooser.
    struct Case {
        const char* keyword;
        bool characteristic;
        int values;
        bool method;
    } cases[] = {
        {"LE_OFFSET", false, 1, false},
        {"LE_CHANGE", false, 1, true},
        {"CHORD", true, 0, true},
    };
    for (CTolSectionPage* page : {m_default, m_root}) {
        Show(page);
        const bool model = page == m_root;
        for (const Case& c : cases) {
            Select(page, c.keyword);
            SCOPED_TRACE(std::string(c.keyword) + (model ? " model" : " default"));
            // Tolerance edits, limit controls, the radios and 1117 show only for characteristics,
            // on both pages.
            for (int id : {1106, 1107, 1020, 1103, 1104, 1105, 1114, 1115, 1117})
                EXPECT_EQ(Hidden(page, id), !c.characteristic) << id;
            // The first value controls show when the keyword has at least one value.
            for (int id : {1109, 1110})
                EXPECT_EQ(Hidden(page, id), c.values < 1) << id;
            // None of the keywords here has more than one value, so these further controls stay
            // hidden.
            for (int id : {1111, 1112, 1118, 1113})
                EXPECT_TRUE(Hidden(page, id)) << id;
            // The inherit button 1116 and the mark check box 1126 show only on model pages.
            EXPECT_EQ(Hidden(page, 1116), !model);
            EXPECT_EQ(Hidden(page, 1126), !model);
            // The method text and chooser show only on a model page and only for keywords that
            // offer a method.
            for (int id : {1238, 1240, 1065})
                EXPECT_EQ(Hidden(page, id), !(model && c.method)) << id;
        }
    }
    // The default page shows a disabled characteristic as empty fields.
    Show(m_default);
    Select(m_default, "LETHCK");
    // On the default page a disabled characteristic is shown as empty fields, not as the disabled
    // text.
    EXPECT_EQ(Text(m_default, 1106), "");
}

TEST_F(TolSectionPageTest, DefaultPageEditsTheWorkingDefault)
{
    Build();
    Show(m_default);
    Select(m_default, "CHORD");
    Edit(m_default, 1106)->setText("-1");
    Edit(m_default, 1107)->setText("1");
    // Leaving the default page stores its edits into the link's working default.
    Show(m_root);
    const ToleranceRecord& r = m_link.def.m_tolerances[size_t(Index("CHORD"))];
    EXPECT_EQ(r.m_type, 0);
    EXPECT_FALSE(r.m_inherited);
    EXPECT_EQ(r.m_plusTol, 1.0);
    // The section pages inherit from what the default page left behind.
    Select(m_root, "LETHCK");
    // The default is changed directly after that store. The 1116 click on ROOT's disabled LETHCK
    // still takes type 1, so the default is read at click time.
    m_link.def.m_tolerances[size_t(Index("LETHCK"))].m_type = 1;
    Click(m_root, 1116);
    EXPECT_EQ(RootRecord("LETHCK").m_type, 1);
}

TEST_F(TolSectionPageTest, IMarkAndOkCopyBack)
{
    // Set before Build so that ROOT and TIP are bound to copies that already carry the mark.
    m_link.sections[1].m_iFlag = true;
    Build();
    Show(m_root);
    Show(m_tip);
    EXPECT_TRUE(FindControl<QCheckBox>(m_tip, 1126)->isChecked());
    // Says what it marks, in the words of the calculation page's ADJ 2.
    EXPECT_EQ(FindControl<QCheckBox>(m_tip, 1126)->text(), "Marked section (I)");
    // Unchecking changes the page copy at once, but the working copy only when TIP is left.
    Click(m_tip, 1126);  // off
    EXPECT_FALSE(m_tip->GetSection().m_iFlag);
    Show(m_root);
    EXPECT_FALSE(m_link.sections[1].m_iFlag);
    Click(m_root, 1126);  // on
    Select(m_root, "LE_OFFSET2");
    Edit(m_root, 1110)->setText("1.25");
    // ROOT is never left here. OK still copies the active page's mark and its typed offset back,
    // and keeps the section name.
    m_sheet->OnOK();
    EXPECT_EQ(m_sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(m_link.sections[0].m_iFlag);
    EXPECT_EQ(m_link.sections[0].m_leOffset[1], 1.25);
    EXPECT_EQ(m_link.sections[0].m_name, "ROOT");
}

TEST_F(TolSectionPageTest, PageForALook)
{
    Build();
    Show(m_root);
    Select(m_root, "CHORD");
    m_sheet->resize(640, 420);
    QCoreApplication::processEvents();  // the layout shows new children from the event loop
    EXPECT_FALSE(List(m_root)->isHidden());
    // A width above 100 shows that the layout gave the list room after the resize.
    EXPECT_GT(List(m_root)->width(), 100);
    const QImage image = m_sheet->grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The image goes to the folder named by SORVI_TEST_OUTPUT, which is created if it is missing.
    const std::filesystem::path folder = SORVI_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.save(QString::fromStdString((folder / "TolSectionPage.png").string())));
}

}  // namespace tol_section_page_test
