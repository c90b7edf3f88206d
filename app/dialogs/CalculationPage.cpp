#include "app/dialogs/CalculationPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "app/dialogs/MethodDialog.h"
#include "app/dialogs/MethodText.h"
#include "app/dialogs/ModalSeam.h"
#include "datafiles/FlavorFile.h"
#include "datafiles/Keyword.h"
#include "platform/NumberText.h"

namespace {

constexpr int kIdChosen = 1059;
constexpr int kIdAll = 1060;
constexpr int kIdAdd = 1061;
constexpr int kIdRemove = 1062;
constexpr int kIdMethodText = 1064;
constexpr int kIdMethod = 1065;
constexpr int kIdLabel1 = 1066;
constexpr int kIdLabel2 = 1067;
constexpr int kIdMultiplier = 1068;
constexpr int kIdOffset = 1069;
constexpr int kIdBestFit = 1229;
constexpr int kIdFromStack = 1249;

constexpr int kMsgNotNumber = 11167;

// The names the form gives the two number fields; a refused field is named by them.
constexpr const char* kMultiplierName = "Multiplier";
constexpr const char* kOffsetName = "Offset";

// The characteristics that are never evaluated with a best fit: bow (0-2), thickness
// and chord family up to the edge radii (27-37), NUMOUTTOL (61), EXTREME to EXTREME4 (63-66).
bool UsesBestFit(int code)
{
    return !(code <= 2 || (code >= 27 && code <= 37) || code == 61 || (code >= 63 && code <= 66));
}

// The characteristic code of a name; -1 when it is none.
int CharacteristicCode(const std::string& name)
{
    int index = 0;
    int group = 0;
    if (!FindKeyword(name, index, group) || group != KEYWORD_CHARACTERISTIC)
        return -1;
    return index;
}

QString FourDecimals(double value)
{
    return QString::fromStdString(FormatText("%.4f", value));
}

// The number of the field; fallback when it holds none (a NaN or an infinity would
// spoil every result of the characteristic). False for a number written with a tail
// ("0,5", "2.5x"): it is never taken for its leading digits.
bool ReadReal(const QLineEdit* edit, double fallback, double& value)
{
    switch (ScanFieldDouble(edit->text().toStdString(), value)) {
    case NumberScan::kWhole:
        if (!std::isfinite(value))
            value = fallback;
        return true;
    case NumberScan::kNone:
        value = fallback;
        return true;
    case NumberScan::kTail:
        break;
    }
    return false;
}

// The number a field shows into value, written back with four decimals, when it was typed
// in or shows another number than value; a field only looked at keeps a value read with
// more decimals than it shows. The field holds no number with a tail (refused before).
void TakeTypedNumber(QLineEdit* edit, double fallback, double& value)
{
    if (!edit->isModified() && edit->text() == FourDecimals(value))
        return;
    double typed = 0.0;
    if (!ReadReal(edit, fallback, typed))
        return;
    edit->setText(FourDecimals(typed));
    value = typed;
}

}  // namespace

CCalculationPage::CCalculationPage() : CSorviPropertyPage("Calculations") {}

void CCalculationPage::CreateControls()
{
    m_all = NewControl<QListWidget>(this, kIdAll);
    m_chosen = NewControl<QListWidget>(this, kIdChosen);
    m_all->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_chosen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* add = NewControl<QPushButton>(this, kIdAdd, tr("Add >>"));
    auto* remove = NewControl<QPushButton>(this, kIdRemove, tr("<< Remove"));
    auto* method = NewControl<QPushButton>(this, kIdMethod, tr("..."));
    m_label1 = NewControl<QLineEdit>(this, kIdLabel1);
    m_label2 = NewControl<QLineEdit>(this, kIdLabel2);
    m_method = NewControl<QLineEdit>(this, kIdMethodText);
    m_method->setReadOnly(true);  // changed only through the chooser
    m_multiplier = NewControl<QLineEdit>(this, kIdMultiplier);
    m_offset = NewControl<QLineEdit>(this, kIdOffset);
    m_bestFit = NewControl<QComboBox>(this, kIdBestFit);
    for (int k = 1; k <= CFlavorFile::kBestFitCount; ++k)
        m_bestFit->addItem(tr("Best fit %1").arg(k));
    auto* fromStack = NewControl<QCheckBox>(this, kIdFromStack, tr("FROMSTACK"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Characteristics"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Calculations"), this), 0, 2);
    grid->addWidget(m_all, 1, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(m_chosen, 1, 2);
    auto* form = new QFormLayout;
    form->addRow(tr("Label 1"), m_label1);
    form->addRow(tr("Label 2"), m_label2);
    auto* methodRow = new QHBoxLayout;
    methodRow->addWidget(m_method, 1);
    methodRow->addWidget(method);
    form->addRow(tr("Method"), methodRow);
    form->addRow(tr(kMultiplierName), m_multiplier);
    form->addRow(tr(kOffsetName), m_offset);
    form->addRow(tr("Best fit"), m_bestFit);
    grid->addLayout(form, 2, 0, 1, 3);
    grid->addWidget(fromStack, 3, 0, 1, 3);

    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(method, &QPushButton::clicked, this, [this] { OnMethod(); });
    connect(m_chosen, &QListWidget::itemSelectionChanged, this, [this] {
        if (LeavesShownEntry())
            OnSelChangeList();
    });
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, [this] { OnDblClkList(); });
    connect(m_bestFit, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeBestFit(); });
    // An edit stores when it loses the focus; Return stores too, before the sheet's
    // default button takes the key.
    for (QLineEdit* edit : {m_label1, m_label2, m_multiplier, m_offset}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { OnEditDone(edit, true); });
    }
}

bool CCalculationPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Another window or a menu taking the focus, or Cancel, leaves nothing to refuse:
        // the field is still there when the user comes back (and Cancel stores nothing).
        // A refused text shown then would stand between the user and Cancel for good.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* to = QApplication::focusWidget();
        const bool away = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                          (to && GetSheet() && to == FindControlWidget(GetSheet(), kIdCancel));
        OnEditDone(watched, !away);
    }
    return CSorviPropertyPage::eventFilter(watched, event);
}

void CCalculationPage::OnEditDone(const QObject* edit, bool refuse)
{
    if (edit == m_label1)
        OnKillFocusLabel1();
    else if (edit == m_label2)
        OnKillFocusLabel2();
    else if (edit == m_multiplier || edit == m_offset)
        StoreNumber(edit == m_multiplier ? m_multiplier : m_offset, refuse);
}

bool CCalculationPage::OnInitDialog()
{
    if (m_flavor)
        m_fromStack = m_flavor->m_fromStack;
    CSorviPropertyPage::OnInitDialog();
    {
        const QSignalBlocker blockAll(m_all);
        for (int code = 0; code < kCharacteristicCount; ++code)
            m_all->addItem(QString::fromStdString(GetKeywordName(code, KEYWORD_CHARACTERISTIC)));
    }
    m_entries.clear();
    if (m_flavor) {
        const QSignalBlocker blockChosen(m_chosen);
        for (int p = 0; p < m_flavor->m_calcCount && p < CFlavorFile::kCodeCount; ++p) {
            const int code = m_flavor->m_calcList[size_t(p)];
            if (code < 0 || code >= CFlavorFile::kCodeCount)
                continue;  // never read so; guarded all the same
            const FlavorCharacteristic& c = m_flavor->m_characteristics[size_t(code)];
            Entry e;
            e.name = GetKeywordName(code, KEYWORD_CHARACTERISTIC);
            e.label1 = c.label1;
            e.label2 = c.label2;
            e.methodText = MethodTextFromWord(code, c.method);
            e.multiplier = c.multiplier;
            e.offset = c.offset;
            e.bestFit = c.bestFit;
            m_chosen->addItem(QString::fromStdString(e.name));
            m_entries.push_back(std::move(e));
        }
    }
    OnSelChangeList();
    return true;
}

void CCalculationPage::DoDataExchange(CDataExchange& dx)
{
    dx.Check(kIdFromStack, m_fromStack);
    if (!dx.m_bSaveAndValidate)
        OnSelChangeList();
}

int CCalculationPage::SingleSelection() const
{
    if (!m_chosen)
        return -1;
    int row = -1;
    for (int i = 0; i < m_chosen->count(); ++i) {
        if (!m_chosen->item(i)->isSelected())
            continue;
        if (row >= 0)
            return -1;
        row = i;
    }
    return row;
}

void CCalculationPage::OnSelChangeList()
{
    if (!m_chosen)
        return;
    const int row = SingleSelection();
    const bool one = row >= 0 && size_t(row) < m_entries.size();
    m_shownRow = one ? row : -1;
    for (QLineEdit* edit : {m_method, m_label1, m_label2, m_multiplier, m_offset})
        edit->setEnabled(one);
    const QSignalBlocker block(m_bestFit);
    if (one) {
        const Entry& e = m_entries[size_t(row)];
        m_label1->setText(QString::fromStdString(e.label1));
        m_label2->setText(QString::fromStdString(e.label2));
        m_method->setText(QString::fromStdString(e.methodText));
        m_multiplier->setText(FourDecimals(e.multiplier));
        m_offset->setText(FourDecimals(e.offset));
        m_bestFit->setCurrentIndex(e.bestFit);
        const int code = CharacteristicCode(e.name);
        m_bestFit->setEnabled(code >= 0 && UsesBestFit(code));
    } else {
        m_label1->clear();
        m_label2->clear();
        m_method->clear();
        m_multiplier->setText(FourDecimals(1.0));
        m_offset->setText(FourDecimals(0.0));
        m_bestFit->setCurrentIndex(0);
        m_bestFit->setEnabled(false);
    }
}

void CCalculationPage::OnDblClkList()
{
    if (!LeavesShownEntry())
        return;
    {
        const QSignalBlocker block(m_chosen);
        m_chosen->clearSelection();
    }
    OnSelChangeList();
}

void CCalculationPage::OnKillFocusLabel1()
{
    if (const int row = SingleSelection(); row >= 0)
        m_entries[size_t(row)].label1 = m_label1->text().toStdString();
}

void CCalculationPage::OnKillFocusLabel2()
{
    if (const int row = SingleSelection(); row >= 0)
        m_entries[size_t(row)].label2 = m_label2->text().toStdString();
}

void CCalculationPage::OnKillFocusMultiplier()
{
    StoreNumber(m_multiplier, true);
}

void CCalculationPage::OnKillFocusOffset()
{
    StoreNumber(m_offset, true);
}

void CCalculationPage::StoreNumber(QLineEdit* edit, bool refuse)
{
    const int row = SingleSelection();
    if (row < 0)
        return;
    const bool multiplier = edit == m_multiplier;
    double value = 0.0;
    if (!ReadReal(edit, multiplier ? 1.0 : 0.0, value)) {
        if (refuse)
            RefuseField(edit);
        return;
    }
    edit->setText(FourDecimals(value));
    (multiplier ? m_entries[size_t(row)].multiplier : m_entries[size_t(row)].offset) = value;
}

QLineEdit* CCalculationPage::RefusedField() const
{
    if (m_shownRow < 0)
        return nullptr;
    for (QLineEdit* edit : {m_multiplier, m_offset}) {
        double value = 0.0;
        if (!ReadReal(edit, 0.0, value))
            return edit;
    }
    return nullptr;
}

void CCalculationPage::RefuseField(QLineEdit* edit)
{
    const int row = m_shownRow;
    const std::string name = row >= 0 && size_t(row) < m_entries.size() ? m_entries[size_t(row)].name : "";
    m_refused = edit;
    m_refusedText = edit->text();
    SorviMessageBox(window(), kMsgNotNumber,
                    {name, edit == m_multiplier ? kMultiplierName : kOffsetName, edit->text().toStdString()},
                    MessageKind::Warning);
    // The focus goes back to the field, its text selected to be typed over, once the move
    // that left it (a click, Tab) is over; that move has then said the refusal, and an
    // OK after it says it again.
    QPointer<QLineEdit> field(edit);
    QMetaObject::invokeMethod(
        this,
        [this, field] {
            if (!field)
                return;
            if (m_refused == field)
                m_refused = nullptr;
            FocusRefused(field);
        },
        Qt::QueuedConnection);
}

void CCalculationPage::FocusRefused(QLineEdit* edit)
{
    if (!edit->isEnabled() || !edit->isVisible())
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

bool CCalculationPage::LeavesShownEntry()
{
    QLineEdit* refused = RefusedField();
    if (!refused) {
        TakeShownFields();
        return true;
    }
    // The entry whose number is refused stays selected with its text; leaving the field
    // for the list has said it, otherwise it is said here.
    if (m_refused != refused || m_refusedText != refused->text())
        RefuseField(refused);
    {
        const QSignalBlocker block(m_chosen);
        m_chosen->clearSelection();
        if (m_shownRow < m_chosen->count()) {
            m_chosen->setCurrentRow(m_shownRow);
            m_chosen->item(m_shownRow)->setSelected(true);
        }
    }
    FocusRefused(refused);
    return false;
}

void CCalculationPage::TakeShownFields()
{
    if (m_shownRow < 0 || size_t(m_shownRow) >= m_entries.size())
        return;
    Entry& e = m_entries[size_t(m_shownRow)];
    e.label1 = m_label1->text().toStdString();
    e.label2 = m_label2->text().toStdString();
    TakeTypedNumber(m_multiplier, 1.0, e.multiplier);
    TakeTypedNumber(m_offset, 0.0, e.offset);
}

bool CCalculationPage::OnKillActive()
{
    // A field refused when it was left keeps its text: the page is not left, so that OK
    // never stores the flavor without the value typed. The move that took the focus from
    // the field to OK (the click on it, Return) has said it; any other OK says it here.
    if (QLineEdit* edit = RefusedField()) {
        if (m_refused != edit || m_refusedText != edit->text())
            RefuseField(edit);
        m_refused = nullptr;
        FocusRefused(edit);
        return false;
    }
    TakeShownFields();
    return CSorviPropertyPage::OnKillActive();
}

void CCalculationPage::OnSelChangeBestFit()
{
    const int row = SingleSelection();
    const int index = m_bestFit->currentIndex();
    if (row >= 0 && index >= 0)
        m_entries[size_t(row)].bestFit = index;
}

void CCalculationPage::OnMethod()
{
    const int row = SingleSelection();
    if (row < 0)
        return;
    Entry& e = m_entries[size_t(row)];
    const int code = CharacteristicCode(e.name);
    if (code < 0)
        return;
    CMethodDialog dlg(code, e.methodText, false, this);
    if (!dlg.HasMethods()) {
        SorviMessageBox(this, kMsgNoMethods);
        return;
    }
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    e.methodText = dlg.GetResultText();
    m_method->setText(QString::fromStdString(e.methodText));
}

void CCalculationPage::OnAdd()
{
    if (!LeavesShownEntry())
        return;
    const int selected = SingleSelection();
    int insertAt = selected >= 0 ? selected : m_chosen->count();
    {
        const QSignalBlocker block(m_chosen);
        for (int i = 0; i < m_all->count(); ++i) {
            QListWidgetItem* item = m_all->item(i);
            if (!item->isSelected())
                continue;
            const QString name = item->text();
            if (!m_chosen->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
                continue;  // every characteristic appears once
            Entry e;
            e.name = name.toStdString();
            m_chosen->insertItem(insertAt, name);
            m_entries.insert(m_entries.begin() + insertAt, std::move(e));
            ++insertAt;
        }
    }
    OnSelChangeList();
}

void CCalculationPage::OnRemove()
{
    if (!LeavesShownEntry())
        return;
    {
        const QSignalBlocker block(m_chosen);
        for (int i = m_chosen->count() - 1; i >= 0; --i) {
            if (!m_chosen->item(i)->isSelected())
                continue;
            delete m_chosen->takeItem(i);
            m_entries.erase(m_entries.begin() + i);
        }
    }
    OnSelChangeList();
}

void CCalculationPage::OnOK()
{
    if (!m_flavor)
        return;
    CFlavorFile& f = *m_flavor;
    f.m_fromStack = m_fromStack;
    int count = 0;
    for (const Entry& e : m_entries) {
        const int code = CharacteristicCode(e.name);
        if (code < 0 || count >= CFlavorFile::kCodeCount)
            continue;  // not a characteristic: never stored under a code of -1
        f.m_calcList[size_t(count++)] = code;
        FlavorCharacteristic& c = f.m_characteristics[size_t(code)];
        c.label1 = e.label1;
        c.label2 = e.label2;
        c.multiplier = e.multiplier;
        c.offset = e.offset;
        c.bestFit = e.bestFit;
        c.method = MethodWordFromText(code, e.methodText);
    }
    f.m_calcCount = count;
    for (size_t p = size_t(count); p < f.m_calcList.size(); ++p)
        f.m_calcList[p] = -1;
}
