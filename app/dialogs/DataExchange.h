#pragma once
// Data exchange between a dialog's members and its controls, with range checks.
//
// Controls are found by their numeric id: a control with id 1006 has the objectName
// "c1006" (NewControl and ControlName make such names; tests find controls with
// FindControl). One CDataExchange runs in one direction:
//  - load (save == false): every member is shown in its control;
//  - save (save == true): every control's text is checked (number syntax, range,
//    length); the values wait until Commit, which stores all of them at once. The
//    first failure shows our standard message through the modal seam, puts the focus
//    on the control, and ends the exchange: later calls do nothing and Commit stores
//    nothing, so a failed OK leaves every member as it was.
//
// Supported controls: text of QLineEdit, QPlainTextEdit, QTextEdit, QLabel,
// QAbstractButton and (editable) QComboBox; check state of QAbstractButton; index of
// QComboBox and of a group of radio buttons.
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Dialog ids of the two standard buttons.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// "c<id>".
QString ControlName(int id);
QWidget* FindControlWidget(const QWidget* root, int id);
// The focus on a refused control, the text of an edit selected to be typed over.
void FocusRefusedControl(const QWidget* root, int id);
template <class W>
W* FindControl(const QWidget* root, int id)
{
    return qobject_cast<W*>(FindControlWidget(root, id));
}
// A new control named for its id, parented to parent.
template <class W, class... A>
W* NewControl(QWidget* parent, int id, A&&... args)
{
    auto* w = new W(std::forward<A>(args)..., parent);
    w->setObjectName(ControlName(id));
    return w;
}

class CDataExchange {
public:
    CDataExchange(QWidget* root, bool save);
    CDataExchange(const CDataExchange&) = delete;
    CDataExchange& operator=(const CDataExchange&) = delete;

    const bool m_bSaveAndValidate;
    bool Failed() const { return m_failed; }
    // The id of the control that failed; 0 when none.
    int FailedId() const { return m_failedId; }

    // Text; maxChars > 0 refuses longer texts.
    void Text(int id, std::string& value, int maxChars = 0);
    // Whole numbers ("%d" with nothing after the number but blanks).
    void Int(int id, int& value);
    void Int(int id, int& value, int min, int max);
    // Real numbers (shown with 15 significant digits, "%.15g").
    void Double(int id, double& value);
    void Double(int id, double& value, double min, double max);
    // Check box: 0 or 1 (2 for a tri-state box that is partly checked).
    void Check(int id, int& value);
    void Check(int id, bool& value);
    // A group of radio buttons: the index of the checked one in ids, -1 for none.
    void Radio(std::initializer_list<int> ids, int& index);
    // Combo box: the index of the current item (-1 none), or its text.
    void ComboIndex(int id, int& index);
    void ComboText(int id, std::string& value);

    // Save direction: stores every value checked, when nothing failed. Returns !Failed().
    bool Commit();

    QWidget* Control(int id) const { return FindControlWidget(m_root, id); }

private:
    bool Active() const { return !m_failed; }
    void Fail(int id, const std::string& message);
    void Later(std::function<void()> store) { m_pending.push_back(std::move(store)); }
    bool ReadInt(int id, int& value);
    bool ReadDouble(int id, double& value);

    QWidget* m_root;
    bool m_failed = false;
    int m_failedId = 0;
    std::vector<std::function<void()>> m_pending;
};

// A window whose members are exchanged with its controls: a dialog or a property page.
class CDataExchangeHost {
public:
    virtual ~CDataExchangeHost() = default;
    // The exchange of every member; override and call the CDataExchange functions.
    virtual void DoDataExchange(CDataExchange& dx) { (void)dx; }
    // save: controls to members (checked; false and nothing stored on a failure);
    // otherwise members to controls.
    bool UpdateData(bool save = true);
    QWidget* GetDlgItem(int id) const { return FindControlWidget(ExchangeRoot(), id); }

protected:
    virtual QWidget* ExchangeRoot() const = 0;
};
