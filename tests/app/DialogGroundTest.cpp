// The dialog ground: data exchange with ranges, the property sheet's page life, the
// scripted modal seam and the file dialogs of the tool commands.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ServeUntil.h"
#include "app/dialogs/DialogGround.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "platform/Messages.h"

namespace dialog_ground_test {

namespace fs = std::filesystem;

namespace {

// A dialog of every kind of exchange: a count 1..10, a factor 0..1, a name of at most
// 8 characters, a check box, two radio buttons and a combo box.
class CTestDlg : public CSorviDialog {
public:
    // Each control gets the id that DoDataExchange binds and the test scripts find it by, so an id
    // changed here must change in both places; the layout order only decides where the control
    // shows.
    CTestDlg()
    {
        setWindowTitle("Test");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(NewControl<QLineEdit>(this, 1001));
        layout->addWidget(NewControl<QLineEdit>(this, 1002));
        layout->addWidget(NewControl<QLineEdit>(this, 1003));
        layout->addWidget(NewControl<QCheckBox>(this, 1004));
        layout->addWidget(NewControl<QRadioButton>(this, 1005));
        layout->addWidget(NewControl<QRadioButton>(this, 1006));
        auto* combo = NewControl<QComboBox>(this, 1007);
        combo->addItems({"A", "B", "C"});
        layout->addWidget(combo);
        // The scripts close the dialog by clicking the buttons with ids kIdOk and kIdCancel, so
        // without this pair no script could accept or cancel it.
        layout->addWidget(CreateOkCancel());
    }
    // The same calls fill the controls when the dialog opens and read them back on OK; the tests
    // expect a failure in any one binding to leave every member as it was, whether it is bound
    // before or after the failing control.
    void DoDataExchange(CDataExchange& dx) override
    {
        // The bounds are inclusive: 10 is stored, while 11 and 0 are refused with the range in the
        // message; blanks around the number are accepted, as " 10 " shows.
        dx.Int(1001, count, 1, 10);
        // Exponent forms are read as numbers, so "1e-1" stores 0.1; 1.5 and -0.001 fall outside
        // 0..1 and are refused.
        dx.Double(1002, factor, 0.0, 1.0);
        // Eight characters pass; nine are refused with the count in the message.
        dx.Text(1003, name, 8);
        dx.Check(1004, flag);
        // choice is the position in this list, so the start value 1 checks 1006, and checking 1005
        // stores 0.
        dx.Radio({1005, 1006}, choice);
        // item is the row of the combo box, so the start value 2 shows "C" on opening.
        dx.ComboIndex(1007, item);
    }
    // These start values are what the initialisation test reads from the controls and what the
    // failure test expects to find unchanged.
    int count = 3;
    double factor = 0.25;
    std::string name = "blade";
    int flag = 1;
    int choice = 1;
    int item = 2;
};

QString TextOf(const QWidget* root, int id)
{
    return FindControl<QLineEdit>(root, id)->text();
}

}  // namespace

TEST(DataExchangeTest, InitialisationShowsTheMembers)
{
    CScriptedModalSeam seam;
    CTestDlg dlg;
    // The seam runs each queued script on the next dialog it shows modally, while that dialog is
    // open; this script only reads, so the dialog is still open when it returns.
    seam.dialogScripts.push_back([](QDialog& d) {
        EXPECT_EQ(TextOf(&d, 1001), "3");
        EXPECT_EQ(TextOf(&d, 1002), "0.25");
        EXPECT_EQ(TextOf(&d, 1003), "blade");
        EXPECT_TRUE(FindControl<QCheckBox>(&d, 1004)->isChecked());
        EXPECT_FALSE(FindControl<QRadioButton>(&d, 1005)->isChecked());
        EXPECT_TRUE(FindControl<QRadioButton>(&d, 1006)->isChecked());
        EXPECT_EQ(FindControl<QComboBox>(&d, 1007)->currentIndex(), 2);
    });
    // Nothing clicks OK, so DoModal gives Rejected and the seam records one dialog, left open,
    // under its title.
    EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    ASSERT_EQ(seam.dialogs.size(), 1u);
    EXPECT_TRUE(seam.dialogs[0].leftOpen);
    EXPECT_EQ(seam.dialogs[0].title, "Test");
}

TEST(DataExchangeTest, OkStoresEveryValue)
{
    CScriptedModalSeam seam;
    CTestDlg dlg;
    seam.dialogScripts.push_back([](QDialog& d) {
        // " 10 " checks both that blanks around a number are accepted and that the upper bound
        // itself is stored.
        FindControl<QLineEdit>(&d, 1001)->setText(" 10 ");
        FindControl<QLineEdit>(&d, 1002)->setText("1e-1");
        FindControl<QLineEdit>(&d, 1003)->setText("vane");
        FindControl<QCheckBox>(&d, 1004)->setChecked(false);
        // Checking 1005 unchecks 1006, as radio buttons in one parent do, so the exchange reads
        // index 0.
        FindControl<QRadioButton>(&d, 1005)->setChecked(true);
        FindControl<QComboBox>(&d, 1007)->setCurrentIndex(0);
        // Clicking OK runs the exchange in its reading direction; with every value valid no
        // message is shown and the dialog is accepted.
        FindControl<QPushButton>(&d, kIdOk)->click();
    });
    EXPECT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(dlg.count, 10);
    EXPECT_DOUBLE_EQ(dlg.factor, 0.1);
    EXPECT_EQ(dlg.name, "vane");
    EXPECT_EQ(dlg.flag, 0);
    EXPECT_EQ(dlg.choice, 0);
    EXPECT_EQ(dlg.item, 0);
}

// Any failed check keeps the dialog open, names the value and stores nothing, not even
// the fields that were checked before the failing one.
TEST(DataExchangeTest, AFailedCheckKeepsTheDialogOpenAndStoresNothing)
{
    // Each case puts one bad text into one control and gives the exact message the seam must
    // capture; why names the case in the trace.
    struct Case {
        int id;
        const char* text;
        const char* message;
        const char* why;
    } cases[] = {
        {1001, "11", "11 is out of range: enter a whole number from 1 to 10.", "above the range"},
        {1001, "0", "0 is out of range: enter a whole number from 1 to 10.", "below the range"},
        {1001, "", "\"\" is not a whole number: enter a whole number.", "empty"},
        {1001, "4x", "\"4x\" is not a whole number: enter a whole number.", "trailing text"},
        {1001, "2.5", "\"2.5\" is not a whole number: enter a whole number.", "not whole"},
        {1002, "1.5", "1.5 is out of range: enter a number from 0 to 1.", "real above the range"},
        {1002, "-0.001", "-0.001 is out of range: enter a number from 0 to 1.", "real below the range"},
        {1002, "abc", "\"abc\" is not a number: enter a number.", "not a number"},
        {1003, "123456789", "The text has 9 characters: enter no more than 8.", "text too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CScriptedModalSeam seam;
        CTestDlg dlg;
        seam.dialogScripts.push_back([&](QDialog& d) {
            FindControl<QLineEdit>(&d, 1003)->setText("changed");  // a valid change first
            // The check box is bound after every control that can fail, so unchecking it shows
            // that later fields are not stored either.
            FindControl<QCheckBox>(&d, 1004)->setChecked(false);
            FindControl<QLineEdit>(&d, c.id)->setText(c.text);
            FindControl<QPushButton>(&d, kIdOk)->click();
            // After a failed check the dialog stays visible and the focus moves to the control
            // that failed.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), FindControlWidget(&d, c.id));
        });
        // The script leaves the dialog open after the failure, so DoModal ends Rejected with
        // exactly one message shown.
        EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
        EXPECT_TRUE(seam.dialogs.at(0).leftOpen);
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0], c.message);
        // Every member keeps its start value, though the script changed 1003 and 1004 as well.
        EXPECT_EQ(dlg.count, 3);
        EXPECT_EQ(dlg.factor, 0.25);
        EXPECT_EQ(dlg.name, "blade");
        EXPECT_EQ(dlg.flag, 1);
    }
}

TEST(DataExchangeTest, ARangeFailureThenACorrectionIsStored)
{
    CScriptedModalSeam seam;
    CTestDlg dlg;
    seam.dialogScripts.push_back([](QDialog& d) {
        // 99 is above the range, so the first OK shows one message and keeps the dialog open for
        // the correction.
        FindControl<QLineEdit>(&d, 1001)->setText("99");
        FindControl<QPushButton>(&d, kIdOk)->click();
        ASSERT_TRUE(d.isVisible());
        FindControl<QLineEdit>(&d, 1001)->setText("7");
        // The second OK with 7 passes, so there is one message in all and the corrected value is
        // stored.
        FindControl<QPushButton>(&d, kIdOk)->click();
    });
    EXPECT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(dlg.count, 7);
}

namespace {

// A page with one whole number 0..100 that it writes to a store on OK; it records
// when it was initialised (its members shown in its controls).
class CTestPage : public CSorviPropertyPage {
public:
    // The store is held by reference and read once here; the page writes m_value back to it only
    // in OnOK, so the store must outlive the page.
    CTestPage(std::string title, int id, int& store) : CSorviPropertyPage(std::move(title)), m_id(id), m_store(store)
    {
        m_value = store;
    }
    // Making controls is kept apart from OnInitDialog: the tests show a sheet makes the controls
    // of every page, yet fills only those of pages it has initialised.
    void CreateControls() override
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(NewControl<QLineEdit>(this, m_id));
    }
    // initialised counts the times the sheet initialises this page; the base call is what shows
    // the members in the controls.
    bool OnInitDialog() override
    {
        ++initialised;
        return CSorviPropertyPage::OnInitDialog();
    }
    // The range 0..100 is inclusive; the tests use 200 and -1 as values that fail.
    void DoDataExchange(CDataExchange& dx) override { dx.Int(m_id, m_value, 0, 100); }
    // The tests see this run only for pages that were initialised, and only after every check has
    // passed.
    void OnOK() override { m_store = m_value; }

    int initialised = 0;

private:
    int m_id;
    // Bound to a store in SheetFixture or to a local of the test; the page does not keep it alive.
    int& m_store;
    int m_value;
};

// AddPage takes ownership of each page and returns it as a base pointer, cast back so the tests
// can read initialised; first and second only point into the sheet.
struct SheetFixture {
    SheetFixture()
    {
        first = static_cast<CTestPage*>(sheet.AddPage(std::make_unique<CTestPage>("First", 1101, store1)));
        second = static_cast<CTestPage*>(sheet.AddPage(std::make_unique<CTestPage>("Second", 1201, store2)));
    }
    // The stores are declared before the sheet, so they are built before the pages that refer to
    // them and destroyed after them.
    int store1 = 5;
    int store2 = 6;
    CSorviPropertySheet sheet{"Sheet"};
    CTestPage* first;
    CTestPage* second;
};

}  // namespace

TEST(PropertySheetTest, APageNeverShownIsNeverInitialisedAndWritesNothing)
{
    CScriptedModalSeam seam;
    SheetFixture f;
    // No page is initialised before DoModal; when the sheet is shown only the start page, index 0,
    // is.
    EXPECT_EQ(f.first->initialised, 0);
    seam.dialogScripts.push_back([&](QDialog& d) {
        EXPECT_EQ(f.first->initialised, 1);
        EXPECT_EQ(f.second->initialised, 0);
        // Its controls are made (the sheet takes the size of its largest page), but
        // they show nothing of its members.
        const auto* edit = FindControl<QLineEdit>(&d, 1201);
        ASSERT_NE(edit, nullptr);
        // The second page's control exists but stays blank, because that page was never
        // initialised.
        EXPECT_EQ(edit->text(), "");
        FindControl<QLineEdit>(&d, 1101)->setText("42");
        FindControl<QPushButton>(&d, kIdOk)->click();
    });
    // A sentinel: if the unshown second page wrote on OK, store2 would become 6 again.
    f.store2 = -1;  // what the second page would write back is its own start value, 6
    EXPECT_EQ(f.sheet.DoModal(), QDialog::Accepted);
    EXPECT_EQ(f.store1, 42);
    EXPECT_EQ(f.store2, -1);
    // IsCreated stays false for the page never shown, even though its control exists.
    EXPECT_FALSE(f.second->IsCreated());
}

TEST(PropertySheetTest, OkChecksTheActivePageThenAsksEveryShownPage)
{
    CScriptedModalSeam seam;
    SheetFixture f;
    seam.dialogScripts.push_back([&](QDialog& d) {
        FindControl<QLineEdit>(&d, 1101)->setText("11");
        // Moving to page 1 checks page 0, where 11 passes, and initialises page 1, which then
        // shows its store's 6.
        ASSERT_TRUE(f.sheet.SetActivePage(1));
        EXPECT_EQ(f.second->initialised, 1);
        EXPECT_EQ(FindControl<QLineEdit>(&d, 1201)->text(), "6");
        FindControl<QLineEdit>(&d, 1201)->setText("200");
        // OK checks the active page first; 200 fails, so no page's OnOK runs and store1 keeps 5.
        FindControl<QPushButton>(&d, kIdOk)->click();
        // The active page fails: the sheet stays, the first page has written nothing.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(f.store1, 5);
        FindControl<QLineEdit>(&d, 1201)->setText("22");
        // With 22 every shown page passes and each one's OnOK writes its value, while page 0 is
        // not initialised a second time.
        FindControl<QPushButton>(&d, kIdOk)->click();
    });
    EXPECT_EQ(f.sheet.DoModal(), QDialog::Accepted);
    EXPECT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(f.store1, 11);
    EXPECT_EQ(f.store2, 22);
    EXPECT_EQ(f.first->initialised, 1);
}

TEST(PropertySheetTest, LeavingAPageThatFailsItsCheckKeepsItsTab)
{
    CScriptedModalSeam seam;
    SheetFixture f;
    seam.dialogScripts.push_back([&](QDialog& d) {
        FindControl<QLineEdit>(&d, 1101)->setText("-1");
        // -1 fails page 0's check, so the sheet refuses to change page and page 1 is never
        // initialised.
        EXPECT_FALSE(f.sheet.SetActivePage(1));
        EXPECT_EQ(f.sheet.GetActiveIndex(), 0);
        EXPECT_EQ(f.second->initialised, 0);
        // Cancel: nothing is written by any page.
        FindControl<QPushButton>(&d, kIdCancel)->click();
    });
    EXPECT_EQ(f.sheet.DoModal(), QDialog::Rejected);
    EXPECT_EQ(seam.messages.size(), 1u);
    // The script's Cancel closed the sheet, so it is not recorded as left open; the one message
    // comes from the refused page change.
    EXPECT_FALSE(seam.dialogs.at(0).leftOpen);
    EXPECT_EQ(f.store1, 5);
}

TEST(PropertySheetTest, TheStartPageIsTheFirstInitialised)
{
    CScriptedModalSeam seam;
    int a = 1, b = 2;
    // The third argument is the start page index: with 1, page B is initialised and active when
    // the sheet shows, and page A never is.
    CSorviPropertySheet sheet("Sheet", nullptr, 1);
    auto* pa = static_cast<CTestPage*>(sheet.AddPage(std::make_unique<CTestPage>("A", 1101, a)));
    auto* pb = static_cast<CTestPage*>(sheet.AddPage(std::make_unique<CTestPage>("B", 1201, b)));
    seam.dialogScripts.push_back([&](QDialog&) {
        EXPECT_EQ(pa->initialised, 0);
        EXPECT_EQ(pb->initialised, 1);
        EXPECT_EQ(sheet.GetActivePage(), pb);
    });
    sheet.DoModal();
}

namespace {
// Every test uses the same folder under TMPDIR; it is not emptied between tests, and OLD.FLV is
// written again in each SetUp.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(std::getenv("TMPDIR")) / "filedialogs";
        fs::create_directories(folder);
        existing = (folder / "OLD.FLV").string();
        // One line is enough, as the tests need only that OLD.FLV exists, for the replace prompt
        // and the must-exist check.
        std::ofstream(existing) << "x\n";
    }
    fs::path folder;
    std::string existing;
    CScriptedModalSeam seam;
};
}  // namespace

TEST_F(FileDialogTest, TheTableGivesEachCommandsDialog)
{
    // The table holds ten rows, each found by a command id and an optional second number.
    EXPECT_EQ(FileDialogTable().size(), 10u);
    // Command 22795 with 1 gives a save dialog that prompts before replacing and adds the TOL
    // suffix; its filter and title come from the message catalogue by number.
    const FileDialogRow* row = FindFileDialogRow(22795, 1);
    ASSERT_NE(row, nullptr);
    const FileDialogRequest r = RequestForRow(*row);
    EXPECT_TRUE(r.save);
    EXPECT_TRUE(r.overwritePrompt);
    EXPECT_EQ(r.defaultSuffix, "TOL");
    EXPECT_EQ(r.filter, FormatMessage(10097));
    EXPECT_EQ(r.title, FormatMessage(10164));
    // The table gives no starting path; the caller sets one when it needs it, as the columns test
    // does.
    EXPECT_TRUE(r.initialPath.empty());
    const FileDialogRequest open = RequestForRow(*FindFileDialogRow(22791));
    EXPECT_FALSE(open.save);
    EXPECT_TRUE(open.mustExist);
    EXPECT_TRUE(open.title.empty());
    // 22791 has a row only for the default second number, and 22822 has none, so both lookups give
    // null.
    EXPECT_EQ(FindFileDialogRow(22791, 1), nullptr);
    EXPECT_EQ(FindFileDialogRow(22822), nullptr);
}

// Qt's own Open dialog (no desktop one offscreen) on a folder of the program's files:
// every column shows what it holds whole, and together they fit the view.
TEST_F(FileDialogTest, TheOpenDialogsColumnsReadWhole)
{
    // A long name with spaces gives the name column something to widen for.
    std::ofstream((folder / "SECOND STAGE BLADE.FLV").string()) << "x\n";
    FileDialogRequest request = RequestForRow(*FindFileDialogRow(22791));
    request.initialPath = folder.string();
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(nullptr, request);
    dialog->show();
    // treeView is the object name of the detail view inside Qt's own file dialog.
    auto* view = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr);
    // The folder is read on the file system model's own thread.
    ServeUntil([view] { return view->model()->rowCount(view->rootIndex()) >= 2; });
    // Exactly the two files written to the folder are listed.
    ASSERT_EQ(view->model()->rowCount(view->rootIndex()), 2);
    // One more round of events lets the view size its columns to the rows that have just arrived.
    QCoreApplication::processEvents();
    const QHeaderView* header = view->header();
    // All the columns together must fit into the visible part of the view.
    EXPECT_LE(header->length(), view->viewport()->width());
    // What a column's cells ask for (the tree view's own answer, through its base).
    const QAbstractItemView* cells = view;
    for (int column = 0; column < header->count(); ++column) {
        // Hidden columns take no room, so only shown ones must be at least as wide as their cells
        // ask.
        if (!header->isSectionHidden(column)) {
            EXPECT_GE(header->sectionSize(column), cells->sizeHintForColumn(column)) << column;
        }
    }
    dialog->reject();
}

TEST_F(FileDialogTest, CancelEndsSilently)
{
    // With no file answer queued the seam cancels the dialog: the result is empty, one request is
    // recorded and no message is shown.
    EXPECT_EQ(RunCommandFileDialog(nullptr, 22792), "");
    EXPECT_EQ(seam.fileRequests.size(), 1u);
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(FileDialogTest, SaveAddsTheSuffixAndAsksBeforeReplacing)
{
    const std::string fresh = (folder / "NEW").string();
    seam.fileAnswers.push_back({fresh});
    // The row's default suffix is added to a name that has none, and a new file brings no prompt.
    EXPECT_EQ(RunCommandFileDialog(nullptr, 22792), fresh + ".FLV");
    EXPECT_TRUE(seam.messages.empty());

    // "OLD" becomes OLD.FLV, which exists: No asks again, Yes takes it.
    seam.fileAnswers.push_back({(folder / "OLD").string()});
    seam.fileAnswers.push_back({existing});
    // No to the first replace prompt shows the file dialog again, which gives OLD.FLV itself; Yes
    // to the second prompt takes it, so there are two prompts in all, the first naming the full
    // path.
    seam.messageAnswers = {MsgAnswer::No, MsgAnswer::Yes};
    EXPECT_EQ(RunCommandFileDialog(nullptr, 22792), existing);
    ASSERT_EQ(seam.messages.size(), 2u);
    EXPECT_EQ(seam.messages[0], FormatMessage(11545, {existing}));

    // No, then cancel: nothing chosen.
    seam.messages.clear();
    seam.fileAnswers.push_back({existing});
    seam.messageAnswers = {MsgAnswer::No};
    // After No there is no file answer left, so the dialog is cancelled and nothing is chosen,
    // after a single prompt.
    EXPECT_EQ(RunCommandFileDialog(nullptr, 22792), "");
    EXPECT_EQ(seam.messages.size(), 1u);
}

TEST_F(FileDialogTest, OpenWantsAnExistingFile)
{
    const std::string missing = (folder / "NONE.FLV").string();
    seam.fileAnswers.push_back({missing});
    seam.fileAnswers.push_back({(folder / "OLD").string()});  // the suffix finds OLD.FLV
    // A file that does not exist brings message 11546 and the dialog again; the next answer is
    // accepted because the suffix turns it into the existing OLD.FLV.
    EXPECT_EQ(RunCommandFileDialog(nullptr, 22791), existing);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0], FormatMessage(11546, {missing}));
}

}  // namespace dialog_ground_test
