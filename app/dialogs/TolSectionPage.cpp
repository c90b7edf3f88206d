/*
 * One page per tolerance section, with index -1 for the default. It holds a keyword list built
 * from the sheet's selection marks, plus edits for the selected keyword. The page edits its own
 * copy m_section, taken in SetSection and written back through ITolSheetLink in CopyIntoSheet.
 * m_shown names the keyword whose values are on display. ShowSelected first stores those values
 * through StoreTolKeyword, then shows the newly selected keyword; a refused value keeps the old
 * keyword selected. Which fields are visible depends on DisplayTolKeyword's result and on whether
 * the page is a model section.
 */
#include "app/dialogs/TolSectionPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <initializer_list>

#include "app/dialogs/MethodDialog.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/TolSheetLink.h"
#include "datafiles/Keyword.h"

namespace {

constexpr int kIdNominal = 1020;
constexpr int kIdMethod = 1065;
constexpr int kIdList = 1102;
constexpr int kIdFirstLabel = 1103;
constexpr int kIdSecondLabel = 1104;
constexpr int kIdNominalLabel = 1105;
constexpr int kIdFirst = 1106;
constexpr int kIdSecond = 1107;
constexpr int kIdValue1Label = 1109;
constexpr int kIdValue1 = 1110;
constexpr int kIdValue2Label = 1111;
constexpr int kIdValue2 = 1112;
constexpr int kIdValue3 = 1113;
constexpr int kIdTolerances = 1114;
constexpr int kIdLimits = 1115;
constexpr int kIdInherit = 1116;
constexpr int kIdDisable = 1117;
constexpr int kIdValue3Label = 1118;
constexpr int kIdIMark = 1126;
constexpr int kIdMethodText = 1238;
constexpr int kIdMethodLabel = 1240;

constexpr int kMsgNotNumber = 11167;
constexpr int kMsgNotWholeNumber = 11168;

// The label of each value edit, which names the field in a message.
int LabelOf(int edit)
{
    switch (edit) {
    case kIdFirst: return kIdFirstLabel;
    case kIdSecond: return kIdSecondLabel;
    case kIdNominal: return kIdNominalLabel;
    case kIdValue1: return kIdValue1Label;
    case kIdValue2: return kIdValue2Label;
    default: return kIdValue3Label;
    }
}

}  // namespace

CTolSectionPage::CTolSectionPage(std::string title) : CSorviPropertyPage(std::move(title)) {}

// The index is kept even without a link, but a copy is taken only when a link is set and the
// source exists. The name is set apart from Copy, which leaves it out.
void CTolSectionPage::SetSection(int index)
{
    m_index = index;
    if (!m_link)
        return;
    const CToleranceSection* source = index == -1 ? &m_link->GetWorkingDefaultSection()
                                                  : m_link->GetWorkingSection(index);
    if (!source)
        return;
    m_section.Copy(*source, false);
    m_section.m_name = source->m_name;
}

void CTolSectionPage::CreateControls()
{
    m_list = NewControl<QListWidget>(this, kIdList);
    // Single selection: RebuildList and ShowSelected read only the front of selectedItems.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* tolerances = NewControl<QRadioButton>(this, kIdTolerances, tr("Tolerances"));
    auto* limits = NewControl<QRadioButton>(this, kIdLimits, tr("Limits"));
    auto* firstLabel = NewControl<QLabel>(this, kIdFirstLabel, tr("Lower"));
    auto* secondLabel = NewControl<QLabel>(this, kIdSecondLabel, tr("Upper"));
    auto* nominalLabel = NewControl<QLabel>(this, kIdNominalLabel, tr("Nominal"));
    auto* first = NewControl<QLineEdit>(this, kIdFirst);
    auto* second = NewControl<QLineEdit>(this, kIdSecond);
    auto* nominal = NewControl<QLineEdit>(this, kIdNominal);
    auto* value1Label = NewControl<QLabel>(this, kIdValue1Label, tr("Value 1"));
    auto* value2Label = NewControl<QLabel>(this, kIdValue2Label, tr("Value 2"));
    auto* value3Label = NewControl<QLabel>(this, kIdValue3Label, tr("Value 3"));
    auto* value1 = NewControl<QLineEdit>(this, kIdValue1);
    auto* value2 = NewControl<QLineEdit>(this, kIdValue2);
    auto* value3 = NewControl<QLineEdit>(this, kIdValue3);
    auto* inherit = NewControl<QPushButton>(this, kIdInherit, tr("Use Default"));
    auto* disable = NewControl<QPushButton>(this, kIdDisable, tr("Disable / Enable"));
    auto* iMark = NewControl<QCheckBox>(this, kIdIMark, tr("Marked section (I)"));
    auto* methodLabel = NewControl<QLabel>(this, kIdMethodLabel, tr("Method:"));
    auto* methodText = NewControl<QLabel>(this, kIdMethodText);
    auto* method = NewControl<QPushButton>(this, kIdMethod, tr("Method..."));
    methodText->setMinimumWidth(160);

    auto* fields = new QGridLayout;
    auto* radios = new QHBoxLayout;
    radios->addWidget(tolerances);
    radios->addWidget(limits);
    radios->addStretch();
    fields->addLayout(radios, 0, 0, 1, 2);
    int row = 1;
    for (auto [label, edit] : {std::pair<QLabel*, QLineEdit*>{firstLabel, first}, {secondLabel, second},
                               {nominalLabel, nominal}, {value1Label, value1}, {value2Label, value2},
                               {value3Label, value3}}) {
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(inherit);
    buttons->addWidget(disable);
    buttons->addStretch();
    fields->addLayout(buttons, row++, 0, 1, 2);
    auto* methodRow = new QHBoxLayout;
    methodRow->addWidget(methodLabel);
    methodRow->addWidget(methodText, 1);
    methodRow->addWidget(method);
    fields->addLayout(methodRow, row++, 0, 1, 2);
    fields->addWidget(iMark, row++, 0, 1, 2);
    fields->setRowStretch(row, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(fields, 2);

    // A selection change stores the previous keyword's edits before the new one is shown.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelChangeList(); });
    connect(inherit, &QPushButton::clicked, this, [this] { OnInherit(); });
    connect(disable, &QPushButton::clicked, this, [this] { OnDisable(); });
    connect(iMark, &QCheckBox::clicked, this, [this] { OnIMark(); });
    connect(method, &QPushButton::clicked, this, [this] { OnMethod(); });
}

bool CTolSectionPage::OnInitDialog()
{
    CSorviPropertyPage::OnInitDialog();
    if (IsModelSection())
        FindControl<QCheckBox>(this, kIdIMark)->setChecked(m_section.m_iFlag);
    ShowSelected();  // nothing selected yet: every field hidden until the list is filled
    return true;
}

void CTolSectionPage::DoDataExchange(CDataExchange& dx)
{
    // UpdateData chooses the direction: true reads the controls into m_texts and m_methodText,
    // false writes them out.
    dx.Radio({kIdTolerances, kIdLimits}, m_texts.radio);
    dx.Text(kIdFirst, m_texts.first);
    dx.Text(kIdSecond, m_texts.second);
    dx.Text(kIdNominal, m_texts.nominal);
    dx.Text(kIdValue1, m_texts.values[0]);
    dx.Text(kIdValue2, m_texts.values[1]);
    dx.Text(kIdValue3, m_texts.values[2]);
    dx.Text(kIdMethodText, m_methodText);
}

bool CTolSectionPage::OnSetActive()
{
    // m_list is null before CreateControls, so a flagged page without controls keeps its flag
    // until it has them.
    if (m_refresh && m_list) {
        m_refresh = false;
        RebuildList();
        ShowSelected();
    }
    return true;
}

void CTolSectionPage::RebuildList()
{
    // Without the blocker, clear and setCurrentRow would fire itemSelectionChanged and run
    // ShowSelected in the middle of the rebuild; OnSetActive calls it once afterwards instead.
    const QSignalBlocker block(m_list);
    const QListWidgetItem* current = m_list->selectedItems().isEmpty() ? nullptr : m_list->selectedItems().front();
    const QString remembered = current ? current->text() : QString();
    m_list->clear();
    // The list order is parameters by index, then characteristics by code, not the calculation
    // page's chosen order.
    if (m_link) {
        const auto& params = m_link->GetParameterMarks();
        for (int i = 0; i < kSectionParameterCount; ++i)
            if (params[size_t(i)])
                m_list->addItem(QString::fromStdString(GetKeywordName(i, KEYWORD_SECTION_PARAMETER)));
        const auto& chars = m_link->GetCharacteristicMarks();
        for (int code = 0; code < kCharacteristicCount; ++code)
            if (chars[size_t(code)])
                m_list->addItem(QString::fromStdString(GetKeywordName(code, KEYWORD_CHARACTERISTIC)));
    }
    const int count = m_list->count();
    if (count == 0)
        return;
    // The keyword itself when it is still there; a prefix search alone would take
    // LE_OFFSET2 for LE_OFFSET. Otherwise the first entry that begins with the name,
    // from the second entry on and wrapping, else the first entry.
    int found = -1;
    // The exact test is case-sensitive and the prefix test is not. Example: with "LE_OFFSET"
    // removed and list {A, LE_OFFSET1, LE_OFFSET2}, k=1 finds LE_OFFSET1.
    if (!remembered.isEmpty()) {
        for (int i = 0; i < count && found < 0; ++i)
            if (m_list->item(i)->text() == remembered)
                found = i;
        for (int k = 1; k <= count && found < 0; ++k) {
            const int i = k % count;
            if (m_list->item(i)->text().startsWith(remembered, Qt::CaseInsensitive))
                found = i;
        }
    }
    // With nothing remembered or nothing matched, the first row is selected.
    m_list->setCurrentRow(found < 0 ? 0 : found);
}

bool CTolSectionPage::StoreShown()
{
    // Nothing on display or no controls: there is nothing to store, so this succeeds.
    if (m_shown.empty() || !IsCreated())
        return true;
    // Pulls the edit texts into m_texts before StoreTolKeyword reads them.
    UpdateData(true);
    const TolRefusedEdit refused = StoreTolKeyword(m_section, m_shown, m_texts);
    // Refused id 0 means the texts were accepted.
    if (refused.id == 0)
        return true;
    // A number with a tail ("0,05") is never stored as its leading digits: the field is
    // refused with its text, as the checked fields of every dialog are.
    auto* edit = FindControl<QLineEdit>(this, refused.id);
    auto* label = FindControl<QLabel>(this, LabelOf(refused.id));
    // The message gets the keyword, the field's label and the refused text.
    SorviMessageBox(window(), refused.whole ? kMsgNotWholeNumber : kMsgNotNumber,
                    {m_shown, label ? label->text().toStdString() : std::string(),
                     edit ? edit->text().toStdString() : std::string()},
                    MessageKind::Warning);
    if (edit) {
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

void CTolSectionPage::ShowSelected()
{
    if (!m_list)
        return;
    if (!StoreShown()) {
        // The refused text stays on display with its own keyword selected.
        const QSignalBlocker block(m_list);
        // m_shown still names the refused keyword, so the list is set back to it without another
        // selection signal.
        for (int i = 0; i < m_list->count(); ++i)
            if (m_list->item(i)->text().toStdString() == m_shown)
                m_list->setCurrentRow(i);
        return;
    }
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // m_shown changes only after a successful store; with no selection it is empty and the fields
    // show as for no keyword.
    m_shown = selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
    const TolKeywordDisplay d = DisplayTolKeyword(m_section, m_shown, IsModelSection());
    m_texts = d.texts;
    m_methodText = d.methodText;
    UpdateData(false);

    const bool characteristic = d.keyword.kind == TolKeyword::kCharacteristic;
    const bool model = IsModelSection();
    // Ids with no control are skipped.
    auto show = [this](std::initializer_list<int> ids, bool visible) {
        for (int id : ids)
            if (QWidget* w = GetDlgItem(id))
                w->setVisible(visible);
    };
    // Example: a keyword with valueCount 2 shows value 1 and value 2 and hides value 3.
    show({kIdFirstLabel, kIdFirst, kIdSecondLabel, kIdSecond, kIdNominalLabel, kIdNominal, kIdTolerances, kIdLimits,
          kIdDisable},
         characteristic);
    show({kIdValue1Label, kIdValue1}, d.valueCount >= 1);
    show({kIdValue2Label, kIdValue2}, d.valueCount >= 2);
    show({kIdValue3Label, kIdValue3}, d.valueCount >= 3);
    // Inherit appears only on model sections, and only when the keyword is a characteristic or has
    // values.
    show({kIdInherit}, model && (characteristic || d.valueCount > 0));
    show({kIdIMark}, model);
    show({kIdMethodText, kIdMethodLabel, kIdMethod}, model && d.offersMethod);
}

void CTolSectionPage::OnSelChangeList()
{
    ShowSelected();
}

void CTolSectionPage::OnInherit()
{
    if (m_shown.empty() || !IsModelSection() || !m_link)
        return;
    // Clearing m_shown afterwards makes ShowSelected skip StoreShown, so the old edit texts do not
    // overwrite the inherited values.
    InheritTolKeyword(m_section, m_shown, m_link->GetWorkingDefaultSection());
    m_shown.clear();  // the edits still show the values before the change
    ShowSelected();
}

void CTolSectionPage::OnDisable()
{
    if (m_shown.empty())
        return;
    // Cleared for the same reason as in OnInherit, so the old edits do not overwrite the toggled
    // state.
    ToggleTolCharacteristic(m_section, m_shown);
    m_shown.clear();
    ShowSelected();
}

void CTolSectionPage::OnIMark()
{
    // The default page ignores the box.
    if (IsModelSection())
        m_section.m_iFlag = FindControl<QCheckBox>(this, kIdIMark)->isChecked();
}

void CTolSectionPage::OnMethod()
{
    int code = 0;
    // Needs a model section and a shown keyword that TolMethodChooserCode gives a chooser code
    // for.
    if (!IsModelSection() || !TolMethodChooserCode(m_shown, code))
        return;
    CMethodDialog dlg(code, TolMethodText(m_section, m_shown), true, this);
    if (!dlg.HasMethods()) {
        SorviMessageBox(this, kMsgNoMethods);
        return;
    }
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    std::string text = dlg.GetResultText();
    // When the method is not in use the text is emptied, which clears the method from the section.
    if (!dlg.GetUseMethod())
        text.clear();
    m_methodText = text;
    // The label is set directly as well, since no UpdateData(false) follows.
    FindControl<QLabel>(this, kIdMethodText)->setText(QString::fromStdString(text));
    ApplyTolMethodText(m_section, m_shown, text);
}

bool CTolSectionPage::OnKillActive()
{
    // A refused value keeps this page active.
    if (!StoreShown())
        return false;
    // The store is done, so clearing m_shown keeps ShowSelected from storing twice while it
    // redisplays the keyword from m_section.
    m_shown.clear();
    ShowSelected();
    CopyIntoSheet();
    return CSorviPropertyPage::OnKillActive();
}

void CTolSectionPage::OnOK()
{
    CopyIntoSheet();
}

void CTolSectionPage::CopyIntoSheet()
{
    if (!m_link)
        return;
    // The default page writes only to the sheet's working default section.
    if (m_index == -1) {
        m_link->GetWorkingDefaultSection().Copy(m_section, false);
        return;
    }
    if (!IsModelSection())
        return;
    // When the controls exist, the checkbox state wins over m_iFlag.
    if (IsCreated())
        m_section.m_iFlag = FindControl<QCheckBox>(this, kIdIMark)->isChecked();
    // Nothing is written when the sheet has no working section at this index.
    if (CToleranceSection* target = m_link->GetWorkingSection(m_index))
        target->Copy(m_section, false);
}
