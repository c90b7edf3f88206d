/*
 * Builds the general page of the tolerance sheet: units, ADJ mode, four reference-section combos,
 * four angle and bow plane values, and the offered and chosen keyword lists. OnInitDialog fills
 * them from the sheet's file and model. OnKillActive passes the marks of the chosen keywords to
 * the sheet whenever the page is left. OnOK copies the units, values, ADJ mode and section names
 * back into the sheet's file. With no sheet, only the base initialisation runs and OK writes
 * nothing.
 */
#include "app/dialogs/TolCalculationPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "airfoil/Sorvi.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/TolCalculationSteps.h"
#include "app/dialogs/TolFileSheet.h"
#include "datafiles/FlavorFile.h"
#include "datafiles/ToleranceFile.h"
#include "platform/Messages.h"

namespace {

// The reference-section combos and the file's name behind each.
struct SectionCombo {
    int id;
    // A pointer to the CToleranceFile member that holds this section name, so one loop serves all
    // four combos in both OnInitDialog and OnOK.
    std::string CToleranceFile::*name;
};
// Pairs each combo with its file field, and sets the order in which the combos are filled and
// read.
constexpr SectionCombo kSectionCombos[] = {
    {CTolCalculationPage::kIdRootSect, &CToleranceFile::m_rootSectName},
    {CTolCalculationPage::kIdTipSect, &CToleranceFile::m_tipSectName},
    {CTolCalculationPage::kIdRefSect, &CToleranceFile::m_refSectName},
    {CTolCalculationPage::kIdRootAngSect, &CToleranceFile::m_rootAngSectName},
};

}  // namespace

CTolCalculationPage::CTolCalculationPage(std::string title) : CSorviPropertyPage(std::move(title)) {}

void CTolCalculationPage::CreateControls()
{
    m_offered = NewControl<QListWidget>(this, kIdOffered);
    // Extended selection lets Add and Remove act on several keywords at once.
    m_offered->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_chosen = NewControl<QListWidget>(this, kIdChosen);
    m_chosen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* add = NewControl<QPushButton>(this, kIdAdd, tr("Add >>"));
    auto* remove = NewControl<QPushButton>(this, kIdRemove, tr("<< Remove"));
    auto* flavor = NewControl<QPushButton>(this, kIdFlavor, tr("From Flavor..."));

    auto* general = new QGroupBox(tr("General"), this);
    auto* form = new QGridLayout(general);
    // Each grid row holds two label and field pairs: column 0 uses grid columns 0 and 1, and
    // column 1 uses columns 2 and 3.
    const auto addRow = [&](int row, int column, const QString& label, QWidget* field) {
        form->addWidget(new QLabel(label, general), row, column * 2);
        form->addWidget(field, row, column * 2 + 1);
    };
    auto* units = NewControl<QComboBox>(general, kIdUnits);
    addRow(0, 0, tr("Units"), units);
    auto* adjust = NewControl<QComboBox>(general, kIdAdjust);
    // The item index is the ADJ mode: OnInitDialog selects file.m_adjustMode as an index, and OnOK
    // stores the index back.
    adjust->addItems({tr("0 - every section"), tr("1 - consecutive sections"), tr("2 - marked sections (I)")});
    addRow(0, 1, tr("ADJ"), adjust);
    addRow(1, 0, tr("Root section"), NewControl<QComboBox>(general, kIdRootSect));
    addRow(1, 1, tr("Tip section"), NewControl<QComboBox>(general, kIdTipSect));
    addRow(2, 0, tr("Reference section"), NewControl<QComboBox>(general, kIdRefSect));
    addRow(2, 1, tr("Root angle section"), NewControl<QComboBox>(general, kIdRootAngSect));
    addRow(3, 0, tr("Root angle"), NewControl<QLineEdit>(general, kIdRootAngle));
    addRow(3, 1, tr("Bow plane angle"), NewControl<QLineEdit>(general, kIdBowPlaneAngle));
    addRow(4, 0, tr("Bow plane Y"), NewControl<QLineEdit>(general, kIdBowPlaneY));
    addRow(4, 1, tr("Bow plane X"), NewControl<QLineEdit>(general, kIdBowPlaneX));

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addSpacing(12);
    buttons->addWidget(flavor);
    buttons->addStretch();

    auto* offeredColumn = new QVBoxLayout;
    offeredColumn->addWidget(new QLabel(tr("Keywords"), this));
    offeredColumn->addWidget(m_offered);
    auto* chosenColumn = new QVBoxLayout;
    chosenColumn->addWidget(new QLabel(tr("Edited on the section pages"), this));
    chosenColumn->addWidget(m_chosen);

    auto* lists = new QHBoxLayout;
    lists->addLayout(offeredColumn, 1);
    lists->addLayout(buttons);
    lists->addLayout(chosenColumn, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addLayout(lists, 1);

    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(flavor, &QPushButton::clicked, this, [this] { OnTakeFlavor(); });
    // Clearing the selection makes the next Add get -1 as its position instead of a row.
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, [this] { OnChosenDoubleClick(); });
}

bool CTolCalculationPage::OnInitDialog()
{
    // Without a sheet there is no file or model to show.
    if (!m_sheet)
        return CSorviPropertyPage::OnInitDialog();
    const CToleranceFile& file = m_sheet->GetFile();
    const CSorvi& model = m_sheet->GetModel();
    // The members take the file's values before the base initialisation runs, so that step works
    // with them and not with the defaults.
    m_rootAngle = file.m_rootAngle;
    m_bowPlaneAngle = file.m_bowPlaneAngle;
    m_bowPlaneY = file.m_bowPlaneY;
    m_bowPlaneX = file.m_bowPlaneX;
    CSorviPropertyPage::OnInitDialog();

    for (const std::string& name : TolOfferedKeywords())
        m_offered->addItem(QString::fromStdString(name));
    auto* units = FindControl<QComboBox>(this, kIdUnits);
    units->addItems({"IN", "MM"});
    // The leading empty item is index 0, meaning no section. It is also what every combo selects
    // when the file was not read.
    std::vector<std::string> sectionItems{""};
    for (int i = 0; i < model.GetSectionCount(); ++i)
        if (const CSection* s = model.GetSection(i))
            sectionItems.push_back(s->GetName());
    for (const SectionCombo& c : kSectionCombos) {
        auto* combo = FindControl<QComboBox>(this, c.id);
        for (const std::string& item : sectionItems)
            combo->addItem(QString::fromStdString(item));
        // Every combo gets the same list. Only a file that was read picks the entry matching its
        // stored name through FindTolComboItem.
        combo->setCurrentIndex(m_sheet->IsFileRead() ? FindTolComboItem(sectionItems, file.*c.name) : 0);
    }
    if (m_sheet->IsFileRead()) {
        // Index 0 is IN and 1 is MM, matching the order added above; OnOK maps index 0 back to
        // m_isInch.
        units->setCurrentIndex(file.m_isInch ? 0 : 1);
        // The chosen list starts as the keywords in use in the sections the sheet read from the
        // file.
        SetChosen(TolKeywordsInUse(m_sheet->GetWorkingSectionsFromFile()));
    } else {
        // A new file starts in the model's units.
        units->setCurrentIndex(model.IsInch() ? 0 : 1);
    }
    FindControl<QComboBox>(this, kIdAdjust)->setCurrentIndex(m_sheet->IsFileRead() ? file.m_adjustMode : 0);
    return true;
}

void CTolCalculationPage::DoDataExchange(CDataExchange& dx)
{
    dx.Double(kIdRootAngle, m_rootAngle);
    dx.Double(kIdBowPlaneAngle, m_bowPlaneAngle);
    dx.Double(kIdBowPlaneY, m_bowPlaneY);
    dx.Double(kIdBowPlaneX, m_bowPlaneX);
}

std::vector<std::string> CTolCalculationPage::GetChosen() const
{
    std::vector<std::string> out;
    if (m_chosen)
        for (int i = 0; i < m_chosen->count(); ++i)
            out.push_back(m_chosen->item(i)->text().toStdString());
    return out;
}

void CTolCalculationPage::SetChosen(const std::vector<std::string>& names)
{
    m_chosen->clear();
    for (const std::string& name : names)
        m_chosen->addItem(QString::fromStdString(name));
}

void CTolCalculationPage::OnAdd()
{
    std::vector<std::string> candidates;
    for (int i = 0; i < m_offered->count(); ++i)
        if (m_offered->item(i)->isSelected())
            candidates.push_back(m_offered->item(i)->text().toStdString());
    const QList<QListWidgetItem*> selected = m_chosen->selectedItems();
    // When exactly one chosen item is selected, its row is the insert position. With none or
    // several selected, the position is -1.
    const int before = selected.size() == 1 ? m_chosen->row(selected.front()) : -1;
    // The chosen list is rebuilt whole from the result of AddTolKeywords.
    SetChosen(AddTolKeywords(GetChosen(), candidates, before));
}

void CTolCalculationPage::OnRemove()
{
    // takeItem detaches the row and delete frees the item. The row is looked up for each item
    // because earlier removals shift the rows.
    for (QListWidgetItem* item : m_chosen->selectedItems())
        delete m_chosen->takeItem(m_chosen->row(item));
}

void CTolCalculationPage::OnChosenDoubleClick()
{
    m_chosen->clearSelection();
}

void CTolCalculationPage::OnTakeFlavor()
{
    FileDialogRequest request;
    request.mustExist = true;
    request.defaultSuffix = "FLV";
    request.filter = FormatMessage(kFlavorFilterId);
    const std::string path = ChooseFile(this, request);
    if (path.empty())
        return;
    // The flavor shows its own read error; an unreadable one leaves the list empty.
    const CFlavorFile flavor(path, "");
    SetChosen(flavor.IsOK() ? FlavorCalculationNames(flavor) : std::vector<std::string>{});
}

bool CTolCalculationPage::OnKillActive()
{
    // The m_chosen check covers a page whose controls were never made.
    if (m_sheet && m_chosen) {
        const std::vector<std::string> chosen = GetChosen();
        const TolSelectionMarks marks = TolMarksOfChosen(chosen);
        // Leaving the page hands the sheet the marks of the current chosen keywords, so the
        // section pages work from what is chosen here.
        m_sheet->SetSelectionMarks(marks.characteristics, marks.parameters);
    }
    return CSorviPropertyPage::OnKillActive();
}

void CTolCalculationPage::OnOK()
{
    if (!m_sheet)
        return;
    CToleranceFile& file = m_sheet->GetFile();
    file.m_isInch = FindControl<QComboBox>(this, kIdUnits)->currentIndex() == 0;
    file.m_rootAngle = m_rootAngle;
    file.m_bowPlaneAngle = m_bowPlaneAngle;
    file.m_bowPlaneY = m_bowPlaneY;
    file.m_bowPlaneX = m_bowPlaneX;
    // A combo with no current item (-1) leaves m_adjustMode as it was.
    if (const int adjust = FindControl<QComboBox>(this, kIdAdjust)->currentIndex(); adjust >= 0)
        file.m_adjustMode = adjust;
    for (const SectionCombo& c : kSectionCombos) {
        const auto* combo = FindControl<QComboBox>(this, c.id);
        // The same holds for the section combos. The empty item at index 0 stores an empty name.
        if (combo->currentIndex() >= 0)
            file.*c.name = combo->currentText().toStdString();
    }
}
