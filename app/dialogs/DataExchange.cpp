/*
 * Moves values both ways between dialog members and Qt controls found by object name. Each
 * exchange call first checks that no earlier call has failed. On load it writes the member into
 * its control; on save it reads and checks the control and queues a store lambda. Fail records the
 * first refusal, drops the queue, warns and focuses the control, so Commit then stores nothing;
 * otherwise Commit runs the queued stores in call order. UpdateData ties one exchange,
 * DoDataExchange and Commit together.
 */
#include "app/dialogs/DataExchange.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/dialogs/ModalSeam.h"
#include "platform/NumberText.h"

namespace {

// Message ids for: not a whole number, not a number, whole number out of range, number out of
// range, and text too long.
constexpr int kNotWhole = 11540;
constexpr int kNotNumber = 11541;
constexpr int kWholeRange = 11542;
constexpr int kNumberRange = 11543;
constexpr int kTooLong = 11544;

// A null widget, or one of no listed class, reads as empty text, which the number checks then
// refuse.
QString GetControlText(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QLabel*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QComboBox*>(w))
        return e->currentText();
    if (auto* e = qobject_cast<const QAbstractButton*>(w))
        return e->text();
    return {};
}

// A null or unsupported widget is left unchanged.
void SetControlText(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->setPlainText(text);
    else if (auto* e = qobject_cast<QTextEdit*>(w))
        e->setPlainText(text);
    else if (auto* e = qobject_cast<QLabel*>(w))
        e->setText(text);
    else if (auto* e = qobject_cast<QComboBox*>(w)) {
        // An editable combo just shows the text. A non-editable one with no item of that text gets
        // index -1, which clears its selection.
        const int i = e->findText(text);
        if (e->isEditable())
            e->setEditText(text);
        else
            e->setCurrentIndex(i);
    } else if (auto* e = qobject_cast<QAbstractButton*>(w))
        e->setText(text);
}

std::string Whole(int v) { return FormatText("%d", v); }
// Fifteen significant digits: 0.1 shows as "0.1", but 1.0/3 shows as "0.333333333333333", which
// reads back as a slightly different value.
std::string Real(double v) { return FormatText("%.15g", v); }

}  // namespace

QString ControlName(int id)
{
    return QStringLiteral("c%1").arg(id);
}

QWidget* FindControlWidget(const QWidget* root, int id)
{
    if (!root)
        return nullptr;
    // findChild searches every descendant, so a control inside a group box, such as a separator
    // button, is found.
    return root->findChild<QWidget*>(ControlName(id));
}

CDataExchange::CDataExchange(QWidget* root, bool save) : m_bSaveAndValidate(save), m_root(root) {}

void CDataExchange::Fail(int id, const std::string& message)
{
    // Clearing the queue means a later Commit stores nothing, not even the values of calls that
    // passed.
    m_failed = true;
    m_failedId = id;
    m_pending.clear();
    // The warning is parented to the root's top-level window, or to no window when there is no
    // root.
    SorviMessageBox(m_root ? m_root->window() : nullptr, message, MessageKind::Warning);
    FocusRefusedControl(m_root, id);
}

void FocusRefusedControl(const QWidget* root, int id)
{
    if (QWidget* w = FindControlWidget(root, id)) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }
}

void CDataExchange::Text(int id, std::string& value, int maxChars)
{
    if (!Active())
        return;
    QWidget* w = Control(id);
    if (!m_bSaveAndValidate) {
        SetControlText(w, QString::fromStdString(value));
        return;
    }
    const QString text = GetControlText(w);
    // size() counts UTF-16 units. Example: with maxChars 3, "abcd" is refused and the message
    // quotes 4 and 3.
    if (maxChars > 0 && text.size() > maxChars) {
        Fail(id, FormatMessage(kTooLong, {Whole(int(text.size())), Whole(maxChars)}));
        return;
    }
    // The text is copied into the lambda but value is held by reference, so the member must still
    // exist at Commit.
    Later([&value, t = text.toStdString()] { value = t; });
}

bool CDataExchange::ReadInt(int id, int& value)
{
    const std::string text = GetControlText(Control(id)).toStdString();
    CTextScanner scan(text);
    // A failed read and leftover text after the number both refuse the entry, and the message
    // quotes the whole text.
    if (!scan.NextInt(value) || !scan.AtEnd()) {
        Fail(id, FormatMessage(kNotWhole, {text}));
        return false;
    }
    return true;
}

bool CDataExchange::ReadDouble(int id, double& value)
{
    const std::string text = GetControlText(Control(id)).toStdString();
    CTextScanner scan(text);
    if (!scan.NextDouble(value) || !scan.AtEnd()) {
        Fail(id, FormatMessage(kNotNumber, {text}));
        return false;
    }
    return true;
}

void CDataExchange::Int(int id, int& value)
{
    if (!Active())
        return;
    if (!m_bSaveAndValidate) {
        SetControlText(Control(id), QString::fromStdString(Whole(value)));
        return;
    }
    int v = 0;
    if (ReadInt(id, v))
        Later([&value, v] { value = v; });
}

void CDataExchange::Int(int id, int& value, int min, int max)
{
    if (!Active())
        return;
    if (!m_bSaveAndValidate) {
        // Loading shows the value without checking the range.
        Int(id, value);
        return;
    }
    int v = 0;
    if (!ReadInt(id, v))
        return;
    // The bounds are inclusive: with 1 to 50, both 1 and 50 pass.
    if (v < min || v > max) {
        Fail(id, FormatMessage(kWholeRange, {Whole(v), Whole(min), Whole(max)}));
        return;
    }
    Later([&value, v] { value = v; });
}

void CDataExchange::Double(int id, double& value)
{
    if (!Active())
        return;
    if (!m_bSaveAndValidate) {
        SetControlText(Control(id), QString::fromStdString(Real(value)));
        return;
    }
    double v = 0;
    if (ReadDouble(id, v))
        Later([&value, v] { value = v; });
}

void CDataExchange::Double(int id, double& value, double min, double max)
{
    if (!Active())
        return;
    if (!m_bSaveAndValidate) {
        Double(id, value);
        return;
    }
    double v = 0;
    if (!ReadDouble(id, v))
        return;
    if (v < min || v > max) {
        // Unlike the whole-number check, which quotes the parsed value, this message quotes the
        // text as typed.
        Fail(id, FormatMessage(kNumberRange, {GetControlText(Control(id)).toStdString(), Real(min), Real(max)}));
        return;
    }
    Later([&value, v] { value = v; });
}

void CDataExchange::Check(int id, int& value)
{
    if (!Active())
        return;
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    if (!m_bSaveAndValidate) {
        if (b)
            b->setChecked(value != 0);
        return;
    }
    // A missing or unchecked button gives 0. For a partly checked tri-state box, the next line
    // overrides isChecked, so that state is always stored as 2.
    int v = b && b->isChecked() ? 1 : 0;
    if (auto* box = qobject_cast<QCheckBox*>(b); box && box->checkState() == Qt::PartiallyChecked)
        v = 2;
    Later([&value, v] { value = v; });
}

void CDataExchange::Check(int id, bool& value)
{
    if (!Active())
        return;
    int v = value ? 1 : 0;
    if (!m_bSaveAndValidate) {
        // Loading reuses the int overload with 0 or 1. Saving into a bool never gives 2: a partly
        // checked box saves as its isChecked value.
        Check(id, v);
        return;
    }
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    const bool checked = b && b->isChecked();
    Later([&value, checked] { value = checked; });
}

void CDataExchange::Radio(std::initializer_list<int> ids, int& index)
{
    if (!Active())
        return;
    if (!m_bSaveAndValidate) {
        int i = 0;
        for (int id : ids) {
            if (auto* b = qobject_cast<QAbstractButton*>(Control(id))) {
                // Exclusive groups do not uncheck the last checked button themselves.
                const bool exclusive = b->autoExclusive();
                b->setAutoExclusive(false);
                b->setChecked(i == index);
                b->setAutoExclusive(exclusive);
            }
            // i advances for every id, including one with no button, so indexes stay aligned with
            // the positions in ids.
            ++i;
        }
        return;
    }
    int found = -1;
    int i = 0;
    for (int id : ids) {
        // The first checked button wins; when none is checked, -1 is stored.
        if (auto* b = qobject_cast<QAbstractButton*>(Control(id)); b && b->isChecked() && found < 0)
            found = i;
        ++i;
    }
    Later([&index, found] { index = found; });
}

void CDataExchange::ComboIndex(int id, int& index)
{
    if (!Active())
        return;
    auto* c = qobject_cast<QComboBox*>(Control(id));
    if (!m_bSaveAndValidate) {
        if (c)
            c->setCurrentIndex(index);
        return;
    }
    // A missing combo saves -1.
    const int v = c ? c->currentIndex() : -1;
    Later([&index, v] { index = v; });
}

void CDataExchange::ComboText(int id, std::string& value)
{
    // ComboText is Text with no length limit, so an editable combo's typed text is stored as it
    // is.
    Text(id, value);
}

bool CDataExchange::Commit()
{
    if (m_failed)
        return false;
    // The stores run in the order of the exchange calls.
    for (auto& store : m_pending)
        store();
    m_pending.clear();
    return true;
}

bool CDataExchangeHost::UpdateData(bool save)
{
    // Load calls never fail, so UpdateData(false) always returns true; only a refused save returns
    // false.
    CDataExchange dx(ExchangeRoot(), save);
    DoDataExchange(dx);
    return dx.Commit();
}
