/*
 * Builds the form-plot settings page and moves its ten switches and eleven footer-line flags
 * between the settings store and the page. Two tables reach the members through pointers to
 * members: kSwitches gives each switch its stored key and default, and kCheckBoxes ties eight of
 * those members to check-box ids, while the other two go through the radio groups. The constructor
 * loads the members, CreateControls builds the widgets, OnInitDialog selects the footer lines,
 * DoDataExchange moves the members to and from the controls, and OnOK writes everything back.
 */
#include "app/dialogs/FormPlotPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "geometry/Settings.h"
#include "platform/Messages.h"

namespace {

const char* const kSection = "Sorvi";

// One stored switch: the key, the value used when the key is absent, and the member that holds it,
// reached as this->*member.
struct Switch {
    const char* key;
    int defaultValue;
    int CFormPlotPage::*member;
};

// Read and write order; check boxes by id, the two radio groups apart.
constexpr std::array<Switch, 10> kSwitches{{
    {"DeviationLegs", 1, &CFormPlotPage::m_deviationLegs},
    {"LabelSides", 0, &CFormPlotPage::m_labelSides},
    {"MeasuredPoints", 0, &CFormPlotPage::m_measuredPoints},
    {"NominalCurves", 1, &CFormPlotPage::m_nominalCurves},
    {"NominalPoints", 0, &CFormPlotPage::m_nominalPoints},
    {"ToleranceCurves", 1, &CFormPlotPage::m_toleranceCurves},
    {"AxisDisplay", 0, &CFormPlotPage::m_axisDisplay},
    {"MeasuredCurve", 1, &CFormPlotPage::m_measuredCurve},
    {"Legend", 1, &CFormPlotPage::m_legend},
    {"PointTolerances", 1, &CFormPlotPage::m_pointTolerances},
}};

// Ties a check-box id to its member; the table order is the top-to-bottom order of the Draw group.
struct CheckBox {
    int id;
    int CFormPlotPage::*member;
    const char* text;
};

constexpr std::array<CheckBox, 8> kCheckBoxes{{
    {1006, &CFormPlotPage::m_deviationLegs, "Deviation legs"},
    {1016, &CFormPlotPage::m_labelSides, "Label the sides"},
    {1010, &CFormPlotPage::m_measuredPoints, "Measured points"},
    {1008, &CFormPlotPage::m_nominalCurves, "Nominal curves"},
    {1009, &CFormPlotPage::m_nominalPoints, "Nominal points"},
    {1007, &CFormPlotPage::m_toleranceCurves, "Tolerance curves"},
    {1019, &CFormPlotPage::m_legend, "Legend"},
    {1020, &CFormPlotPage::m_pointTolerances, "Point tolerances"},
}};

// Buttons are added in array order, so button i with ids[i] is the index the radio exchange
// stores.
QGroupBox* RadioGroup(QWidget* page, const QString& title, const std::array<int, 3>& ids,
                      const std::array<const char*, 3>& texts)
{
    auto* box = new QGroupBox(title, page);
    auto* layout = new QVBoxLayout(box);
    for (size_t i = 0; i < ids.size(); ++i)
        layout->addWidget(NewControl<QRadioButton>(box, ids[i], QObject::tr(texts[i])));
    return box;
}

}  // namespace

const std::array<const char*, CFormPlotPage::kFooterLines> CFormPlotPage::kFooterKeys{
    "FooterSectionTitle", "FooterFitParamters", "FooterUnits",    "FooterScale",
    "FooterAlignment",    "FooterWeights",      "FooterMinDev",   "FooterMaxDev",
    "FooterFormError",    "FooterMeanDev",      "FooterStdDev",
};

// Every switch starts from its stored value or its table default, before any control exists.
CFormPlotPage::CFormPlotPage() : CSettingsPage(QObject::tr("Form Plot").toStdString())
{
    for (const Switch& s : kSwitches)
        this->*s.member = GetSettingInt(kSection, s.key, s.defaultValue);
}

void CFormPlotPage::CreateControls()
{
    auto* layout = new QGridLayout(this);
    auto* checks = new QGroupBox(tr("Draw"), this);
    auto* checkLayout = new QVBoxLayout(checks);
    for (const CheckBox& c : kCheckBoxes)
        checkLayout->addWidget(NewControl<QCheckBox>(checks, c.id, tr(c.text)));
    // The Draw group fills column 0 over both rows, the two radio groups stack in column 1, and
    // the footer fills column 2 over both rows.
    layout->addWidget(checks, 0, 0, 2, 1);
    layout->addWidget(RadioGroup(this, tr("Axes"), kAxisDisplayIds, {"Small cross", "Full axes", "Full axes with ticks"}),
                      0, 1);
    layout->addWidget(RadioGroup(this, tr("Measured curve"), kMeasuredCurveIds,
                                 {"None", "Sampled curve", "Line through the points"}),
                      1, 1);

    auto* footer = new QGroupBox(tr("Best-fit footer"), this);
    auto* footerLayout = new QVBoxLayout(footer);
    auto* list = NewControl<QListWidget>(footer, kFooterListId);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // Line texts are consecutive message ids, so line k shows message kFirstFooterString + k and
    // pairs with kFooterKeys[k].
    for (int line = 0; line < kFooterLines; ++line)
        list->addItem(QString::fromStdString(FormatMessage(kFirstFooterString + line)));
    // Every line whole, without scrolling.
    const int frame = 2 * list->frameWidth();
    // Width adds room for a vertical scroll bar to the widest line; height is eleven row heights
    // plus both frame edges, e.g. rows of 16 and a frame width of 1 give 11 * 16 + 2 = 178.
    list->setMinimumSize(list->sizeHintForColumn(0) + frame + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                         kFooterLines * list->sizeHintForRow(0) + frame);
    footerLayout->addWidget(list);
    layout->addWidget(footer, 0, 2, 2, 1);
}

bool CFormPlotPage::OnInitDialog()
{
    auto* list = FindControl<QListWidget>(this, kFooterListId);
    for (int line = 0; line < kFooterLines; ++line)
        list->item(line)->setSelected(GetSettingInt(kSection, kFooterKeys[size_t(line)], 1) != 0);
    return CSettingsPage::OnInitDialog();
}

void CFormPlotPage::DoDataExchange(CDataExchange& dx)
{
    for (const CheckBox& c : kCheckBoxes)
        dx.Check(c.id, this->*c.member);
    // Each group exchanges the index of its chosen button, 0 to 2, in the order of its id array.
    dx.Radio({kAxisDisplayIds[0], kAxisDisplayIds[1], kAxisDisplayIds[2]}, m_axisDisplay);
    dx.Radio({kMeasuredCurveIds[0], kMeasuredCurveIds[1], kMeasuredCurveIds[2]}, m_measuredCurve);
}

void CFormPlotPage::OnOK()
{
    for (const Switch& s : kSwitches)
        WriteInt(s.key, this->*s.member);
    auto* list = FindControl<QListWidget>(this, kFooterListId);
    for (int line = 0; line < kFooterLines; ++line)
        WriteInt(kFooterKeys[size_t(line)], list && list->item(line)->isSelected() ? 1 : 0);
}
