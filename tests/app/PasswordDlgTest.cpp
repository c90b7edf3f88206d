// The password gate and the hidden settings offscreen, answered through the scripted
// modal seam: who may pass the gate, and what the hidden settings store.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <sys/stat.h>

#include "app/dialogs/HiddenDlg.h"
#include "app/dialogs/PasswordDlg.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "geometry/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/TextFile.h"
#include "security/PasswordHash.h"

namespace password_dlg_test {

namespace {

// Drives the password prompt and the hidden settings dialog offscreen through CScriptedModalSeam:
// a test queues scripts in dialogScripts before the modal call, then reads the seam's dialogs and
// messages to see what was shown. Each test writes its starting values into the shared settings
// store under one section, runs CheckPassword or CHiddenDlg::DoModal, and reads the store back.
// Scripts are lambdas that read and fill controls found by numeric id, then press OK or Cancel.
// Tests reset UsePasswords and the password values afterwards, so later tests start unlocked.
const char* const kSection = "Sorvi";

// The "<unset>" fallback tells a missing key apart from an empty stored value, so a comparison
// with "" passes only when an empty value was really written.
std::string Setting(const char* key) { return GetSettingString(kSection, key, "<unset>"); }

// Hashes made by tests use a small count; the count is read back from the value.
std::string Hashed(const std::string& text)
{
    std::string stored;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // a failed hash leaves stored empty.
    EXPECT_TRUE(HashPassword(text, stored, 1000));
    return stored;
}

// Writes all three gate values on every call, so a master password from one case cannot carry into
// the next; master defaults to empty, meaning none is stored.
void SetPasswords(int use, const std::string& password, const std::string& master = "")
{
    SetSettingInt(kSection, "UsePasswords", use);
    SetSettingString(kSection, "PassWord", password);
    SetSettingString(kSection, "MasterPassWord", master);
}

// These find controls by the numeric id the dialogs give them, so scripts can read and fill fields
// without a visible window.
QLineEdit* Edit(QDialog& d, int id) { return FindControl<QLineEdit>(&d, id); }
QCheckBox* Check(QDialog& d, int id) { return FindControl<QCheckBox>(&d, id); }
void Click(QDialog& d, int id) { FindControl<QPushButton>(&d, id)->click(); }

// A script for the password prompt: types text and presses OK, or presses Cancel.
std::function<void(QDialog&)> Type(const std::string& text)
{
    // Captures text by value because the lambda runs later, inside the modal call, after Type has
    // returned; it checks that the prompt masks input and starts empty before typing.
    return [text](QDialog& d) {
        QLineEdit* edit = Edit(d, 1241);
        // On a missing box, ASSERT_NE returns from the lambda before anything is clicked.
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(edit->text().isEmpty());
        edit->setText(QString::fromStdString(text));
        Click(d, kIdOk);
    };
}
std::function<void(QDialog&)> Cancel()
{
    return [](QDialog& d) { Click(d, kIdCancel); };
}

// One row of the gate table: the three stored values, the scripted answer and whether
// CheckPassword should return true; why labels failure output.
struct GateCase {
    int use;
    std::string password, master;
    std::function<void(QDialog&)> answer;  // null: no prompt expected
    bool passes;
    const char* why;
};

TEST(GatePrompt, WhoPasses)
{
    const std::string right = Hashed("right");
    const std::string master = Hashed("master");
    const std::string wrong = FormatMessage(10304);
    // Hashes made with the small count still match, since the count is read from the stored value.
    // An empty stored password accepts an empty text or Cancel and nothing else, and a master
    // password counts only when one is stored.
    const GateCase cases[] = {
        {0, right, "", nullptr, true, "no lock: no prompt"},
        {1, right, "", Type("right"), true, "the password"},
        {1, right, "", Type("wrong"), false, "a wrong text"},
        {1, right, "", Type(""), false, "an empty text against a password"},
        {1, right, "", Cancel(), false, "Cancel against a password"},
        {1, right, master, Type("master"), true, "the master password"},
        {1, "", "", Type(""), true, "no password: an empty text"},
        {1, "", "", Cancel(), true, "no password: Cancel"},
        {1, "", "", Type("x"), false, "no password: any other text"},
        {1, "", "", Type("master"), false, "no master password is built in"},
    };
    for (const GateCase& c : cases) {
        SetPasswords(c.use, c.password, c.master);
        CScriptedModalSeam seam;
        if (c.answer)
            seam.dialogScripts.push_back(c.answer);
        // The nullptr argument runs the prompt with no parent; the queued script, if any, answers
        // it.
        EXPECT_EQ(CheckPassword(nullptr), c.passes) << c.why;
        // One prompt when an answer is scripted, none when the lock is off.
        EXPECT_EQ(seam.dialogs.size(), c.answer ? 1u : 0u) << c.why;
        // Every refusal shows exactly the one message formatted from 10304; a pass shows none.
        if (c.passes)
            EXPECT_TRUE(seam.messages.empty()) << c.why;
        else
            EXPECT_EQ(seam.messages, std::vector<std::string>{wrong}) << c.why;
        // Nothing typed reaches a message.
        for (const std::string& m : seam.messages)
            EXPECT_EQ(m.find("wrong"), std::string::npos);
    }
    // Leaves the gate unlocked for later tests that share the same store.
    SetPasswords(0, "");
}

TEST(GatePrompt, OlderValueIsHashedOnFirstUse)
{
    SetPasswords(1, "616263");  // "abc" in the older hexadecimal form
    {
        CScriptedModalSeam seam;
        seam.dialogScripts.push_back(Type("ABC"));
        // Case matters: "ABC" fails against the older value, and a failed attempt leaves the
        // stored value untouched.
        EXPECT_FALSE(CheckPassword(nullptr));
        EXPECT_EQ(Setting("PassWord"), "616263");
    }
    {
        CScriptedModalSeam seam;
        seam.dialogScripts.push_back(Type("abc"));
        EXPECT_TRUE(CheckPassword(nullptr));
    }
    // Only a successful match rewrites the value; it becomes a hash with a count of 600000, not
    // the 1000 the tests use. rfind at position 0 tests for a prefix.
    const std::string rewritten = Setting("PassWord");
    EXPECT_EQ(rewritten.rfind("pbkdf2-sha256$600000$", 0), 0u) << rewritten;
    {
        CScriptedModalSeam seam;
        seam.dialogScripts.push_back(Type("abc"));
        EXPECT_TRUE(CheckPassword(nullptr));
        // The same seam is reused, and each pushed script answers the next prompt. Once the value
        // is hashed, the stored digits themselves no longer open the gate.
        seam.dialogScripts.push_back(Type("616263"));
        EXPECT_FALSE(CheckPassword(nullptr)) << "the digits themselves are no password";
    }
    SetPasswords(0, "");
}

// The hidden settings with one script; returns the dialog's result.
int RunHidden(CScriptedModalSeam& seam, std::function<void(QDialog&)> script)
{
    // The script is queued before DoModal so it runs once the dialog is open; the caller keeps the
    // seam to inspect its messages afterwards.
    seam.dialogScripts.push_back(std::move(script));
    CHiddenDlg dlg(nullptr);
    return dlg.DoModal();
}

// Sets known starting values for the hidden dialog and clears them on scope exit, including the
// in-memory CustomerID, which the dialog sets directly.
struct HiddenStart {
    HiddenStart(int use, const std::string& password)
    {
        SetSettingInt(kSection, "SaveCompInfo", 1);
        SetSettingInt(kSection, "DebugLevel", 0);
        SetSettingString(kSection, "CustomerID", "");
        SetPasswords(use, password);
    }
    ~HiddenStart()
    {
        SetPasswords(0, "");
        SetSettingString(kSection, "CustomerID", "");
        CustomerID.clear();
    }
};

TEST(HiddenDlg, PasswordBoxes)
{
    const std::string old = Hashed("old");
    HiddenStart start(1, old);
    // The message expected when the two password boxes disagree.
    const std::string differ = FormatMessage(10303);
    {
        // The stored password is never shown; a new one typed only once is refused and
        // nothing at all is stored.
        CScriptedModalSeam seam;
        EXPECT_EQ(RunHidden(seam,
                            [](QDialog& d) {
                                EXPECT_TRUE(Edit(d, 1241)->text().isEmpty());
                                EXPECT_TRUE(Edit(d, 1242)->text().isEmpty());
                                EXPECT_EQ(Edit(d, 1241)->echoMode(), QLineEdit::Password);
                                EXPECT_EQ(Edit(d, 1242)->echoMode(), QLineEdit::Password);
                                // Box 1043 starts checked because HiddenStart set UsePasswords to
                                // 1.
                                EXPECT_TRUE(Check(d, 1043)->isChecked());
                                // Typing 7 here shows that a refused password also discards this
                                // change: DebugLevel is still 0 afterwards.
                                Edit(d, 1040)->setText("7");
                                Edit(d, 1241)->setText("new");
                                Click(d, kIdOk);
                                // OK leaves the dialog open on a mismatch, and DoModal then
                                // returns Rejected.
                                EXPECT_TRUE(d.isVisible()) << "stays open";
                            }),
                  QDialog::Rejected);
        EXPECT_EQ(seam.messages, std::vector<std::string>{differ});
        EXPECT_EQ(Setting("PassWord"), old);
        EXPECT_EQ(GetSettingInt(kSection, "DebugLevel", -5), 0);
    }
    {
        // Both boxes empty: the stored password stays.
        CScriptedModalSeam seam;
        // Empty boxes mean no change, so OK keeps the hash and writes UsePasswords back as 1.
        EXPECT_EQ(RunHidden(seam, [](QDialog& d) { Click(d, kIdOk); }), QDialog::Accepted);
        EXPECT_TRUE(seam.messages.empty());
        EXPECT_EQ(Setting("PassWord"), old);
        EXPECT_EQ(GetSettingInt(kSection, "UsePasswords", -5), 1);
    }
    {
        // The lock off: the boxes are ignored, even when they differ, and PassWord stays.
        CScriptedModalSeam seam;
        EXPECT_EQ(RunHidden(seam,
                            [](QDialog& d) {
                                // Unchecking the lock turns UsePasswords off but keeps PassWord,
                                // so switching it on again restores the old password.
                                Check(d, 1043)->setChecked(false);
                                Edit(d, 1241)->setText("new");
                                Edit(d, 1242)->setText("other");
                                Click(d, kIdOk);
                            }),
                  QDialog::Accepted);
        EXPECT_TRUE(seam.messages.empty());
        EXPECT_EQ(GetSettingInt(kSection, "UsePasswords", -5), 0);
        EXPECT_EQ(Setting("PassWord"), old);
    }
    {
        // Switched on again, the gate asks for the old password.
        SetSettingInt(kSection, "UsePasswords", 1);
        CScriptedModalSeam seam;
        seam.dialogScripts.push_back(Type("old"));
        EXPECT_TRUE(CheckPassword(nullptr));
    }
}

TEST(HiddenDlg, NewPasswordReplacesTheOlderFormHashed)
{
    // Starts from the older hexadecimal value to check that a new password is stored hashed, not
    // in that form.
    HiddenStart start(1, "616263");
    CScriptedModalSeam seam;
    EXPECT_EQ(RunHidden(seam,
                        [](QDialog& d) {
                            // Non-ASCII UTF-8 bytes check that the text survives the trip through
                            // QString into the hash.
                            Edit(d, 1241)->setText("n\xC3\xA9w");
                            Edit(d, 1242)->setText("n\xC3\xA9w");
                            Click(d, kIdOk);
                        }),
              QDialog::Accepted);
    const std::string stored = Setting("PassWord");
    EXPECT_EQ(GetPasswordForm(stored), PasswordForm::Hashed);
    EXPECT_TRUE(MatchPassword(stored, "n\xC3\xA9w"));
    EXPECT_FALSE(MatchPassword(stored, "abc"));
    // Nothing typed is kept in the dialog's members or written to the file in the clear.
    std::string bytes;
    // Scans the raw settings file for the typed bytes.
    ReadFileBytes(CSettingsStore::Instance().GetPath(), bytes);
    EXPECT_EQ(bytes.find("n\xC3\xA9w"), std::string::npos);
}

TEST(HiddenDlg, DebugLevelRange)
{
    // The accepted range is -1 to 20 inclusive. Values just outside it and non-numeric text are
    // refused with one message, and then neither DebugLevel nor CustomerID is stored.
    const struct {
        const char* typed;
        bool accepted;
        int stored;
    } cases[] = {
        {"-1", true, -1}, {"20", true, 20}, {"-2", false, 0}, {"21", false, 0}, {"two", false, 0},
    };
    for (const auto& c : cases) {
        // A fresh start for each row with the lock off, so only the range check can refuse.
        HiddenStart start(0, "");
        CScriptedModalSeam seam;
        const std::string typed = c.typed;
        const int result = RunHidden(seam, [typed](QDialog& d) {
            Edit(d, 1040)->setText(QString::fromStdString(typed));
            // A customer value is typed in every row, to show that a refusal stores none of the
            // fields.
            Edit(d, 1042)->setText("QOT");
            Click(d, kIdOk);
        });
        EXPECT_EQ(result == QDialog::Accepted, c.accepted) << c.typed;
        EXPECT_EQ(seam.messages.size(), c.accepted ? 0u : 1u) << c.typed;
        EXPECT_EQ(GetSettingInt(kSection, "DebugLevel", -5), c.stored) << c.typed;
        // A refused entry stores nothing at all.
        EXPECT_EQ(Setting("CustomerID"), c.accepted ? "QOT" : "") << c.typed;
    }
}

TEST(HiddenDlg, WritesInOrderAndTakesTheCustomerAtOnce)
{
    // From no settings file at all, the values appear in the order they are written.
    const std::string path = CSettingsStore::Instance().GetPath();
    // Deleting the file leaves every key absent, so the dialog shows its defaults and the file's
    // line order follows the dialog's write order.
    std::remove(path.c_str());
    // DebugLevel and CustomerID are globals of the running program; the level is saved to compare
    // after the dialog closes.
    const int debugLevel = DebugLevel;
    CScriptedModalSeam seam;
    EXPECT_EQ(RunHidden(seam,
                        [](QDialog& d) {
                            EXPECT_TRUE(Check(d, 1041)->isChecked()) << "SaveCompInfo defaults to 1";
                            EXPECT_EQ(Edit(d, 1040)->text(), "0");
                            Check(d, 1041)->setChecked(false);
                            Edit(d, 1040)->setText("3");
                            Edit(d, 1042)->setText("ZAV");
                            Check(d, 1043)->setChecked(true);
                            Edit(d, 1241)->setText("pw");
                            Edit(d, 1242)->setText("pw");
                            Click(d, kIdOk);
                        }),
              QDialog::Accepted);
    EXPECT_EQ(CustomerID, "ZAV") << "the customer identifier takes effect at once";
    EXPECT_EQ(DebugLevel, debugLevel) << "the trace level waits for the next start";

    std::string bytes;
    ReadFileBytes(path, bytes);
    const size_t hashAt = bytes.find("PassWord=pbkdf2-sha256$");
    // The four values must sit next to each other in this order.
    const size_t rest = bytes.find("SaveCompInfo=0\nDebugLevel=3\nCustomerID=ZAV\nUsePasswords=1\n");
    EXPECT_NE(hashAt, std::string::npos) << bytes;
    EXPECT_NE(rest, std::string::npos) << bytes;
    EXPECT_LT(hashAt, rest) << "the password is stored before the lock";

    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Masking with 07777 drops the file-type bits; 0600 means only the owner may read or write the
    // file.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // There is no HiddenStart here, so the cleanup is done by hand.
    SetPasswords(0, "");
    SetSettingString(kSection, "CustomerID", "");
    CustomerID.clear();
}

}  // namespace

}  // namespace password_dlg_test
