/*
 * Builds one best-fit page of a property sheet, editing the entry m_bestFits[fit] of a
 * CFlavorFile. CreateControls makes every widget under a numeric ID, and FindControl and
 * GetDlgItem later reach the widget by that ID. OnInitDialog copies the entry into members, pushes
 * them to the controls and selects the combo items. OnLayout then shows only the controls the
 * chosen method uses, as BestFitVisibleControls lists them. DoDataExchange checks the edits'
 * ranges, and OnOK writes the members and combo choices back into the entry. Without a flavor file
 * the page starts at NONE, and OnOK stores nothing.
 */
#include "app/dialogs/BestFitPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "app/dialogs/FlavorPageExchange.h"
#include "datafiles/FlavorFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"

namespace {

// Control IDs that CreateControls assigns; the layout, the exchange and the handlers look the
// controls up by them.
constexpr int kIdEnabled = 1224;
constexpr int kIdMethod = 1054;
constexpr int kIdMethodLabel = 1225;
constexpr int kIdMaxIters = 1099;
constexpr int kIdMaxItersLabel = 1100;
constexpr int kIdOffsets = 1219;
constexpr int kIdOffset1 = 1056;
constexpr int kIdOffset2 = 1058;
constexpr int kIdOffsetLabel = 1055;
constexpr int kIdVectorFit = 1220;
constexpr int kIdRootTip = 1221;
constexpr int kIdZoneLabel = 1227;
constexpr int kIdCv = 1228;
constexpr int kIdCc = 1230;
constexpr int kIdLe = 1229;
constexpr int kIdTe = 1231;
constexpr int kIdWeightCv = 1176;
constexpr int kIdWeightCc = 1177;
constexpr int kIdWeightLabel = 10199;
constexpr int kIdWeightLe = 1178;
constexpr int kIdWeightTe = 1179;
constexpr int kIdNominals = 1260;
constexpr int kIdReportFit0 = 1266;
constexpr int kIdReportFit1 = 1267;
constexpr int kIdReportLabel = 1268;
constexpr int kIdNoTranslate = 1270;
constexpr int kIdNoRotate = 1233;
constexpr int kIdForge = 1059;
constexpr int kIdForgeLabel = 1273;

// Page titles are consecutive messages starting here, one per fit. Combo items start at NONE, so
// an item index is the method code plus one.
constexpr int kTitleFirst = 10251;
constexpr int kPelzanItem = CFlavorFile::ALG_PELZAN + 1;

bool IsQor() { return CustomerID == "QOR"; }

bool In(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// These are every control whose visibility OnLayout sets. kIdEnabled is not among them, so that
// loop never hides the enable check box. The list is built once, on the first call.
const std::vector<int>& BestFitLayoutControls()
{
    static const std::vector<int> ids{
        kIdMethod,      kIdMethodLabel, kIdOffsets,     kIdOffsetLabel, kIdOffset1,     kIdOffset2,
        kIdMaxIters,    kIdMaxItersLabel, kIdVectorFit, kIdRootTip,     kIdZoneLabel,   kIdCv,
        kIdCc,          kIdNominals,    kIdWeightCv,    kIdWeightCc,    kIdWeightLabel, kIdLe,
        kIdTe,          kIdWeightLe,    kIdWeightTe,    kIdReportFit0,  kIdReportFit1,  kIdReportLabel,
        kIdNoTranslate, kIdNoRotate,    kIdForge,       kIdForgeLabel};
    return ids;
}

std::vector<int> BestFitVisibleControls(int method, bool enabled, bool offsets)
{
    // A disabled page shows nothing. Otherwise the method combo and its label always show, plus
    // each group whose code list holds method. Example: method 9 with offsets off shows the method
    // row, the offsets check box, both offset edits with their label, the reported-fit row and the
    // forge row. Method -1 shows only the method row.
    std::vector<int> ids;
    if (!enabled)
        return ids;
    const auto show = [&](std::initializer_list<int> codes, std::initializer_list<int> controls) {
        if (In(method, codes))
            ids.insert(ids.end(), controls);
    };
    ids.insert(ids.end(), {kIdMethod, kIdMethodLabel});
    show({2, 3, 9}, {kIdOffsets});
    // When the offsets come from the tolerance file, the two percentage edits and their label stay
    // hidden.
    if (!offsets)
        show({2, 3, 9}, {kIdOffsetLabel, kIdOffset1, kIdOffset2});
    show({0, 1, 4, 5, 6, 8}, {kIdMaxIters, kIdMaxItersLabel});
    show({5}, {kIdVectorFit, kIdRootTip});
    show({0, 1, 4, 6, 7, 8, 10}, {kIdZoneLabel, kIdCv, kIdCc, kIdNominals});
    show({0, 1, 4, 7, 8}, {kIdWeightCv, kIdWeightCc, kIdWeightLabel});
    show({0, 1, 4, 8}, {kIdLe, kIdTe, kIdWeightLe, kIdWeightTe});
    show({0, 1, 2, 3, 4, 5, 6, 7, 9}, {kIdReportFit0, kIdReportFit1, kIdReportLabel});
    show({0}, {kIdNoTranslate, kIdNoRotate});
    show({9}, {kIdForge, kIdForgeLabel});
    return ids;
}

// The title is message kTitleFirst + fit, so fit 2 gives 10253.
CBestFitPage::CBestFitPage(CFlavorFile* flavor, int fit)
    : CSorviPropertyPage(FormatMessage(kTitleFirst + fit)), m_pFlavor(flavor), m_fit(fit)
{
}

QComboBox* CBestFitPage::MethodCombo() const
{
    return FindControl<QComboBox>(this, kIdMethod);
}

QComboBox* CBestFitPage::NominalsCombo() const
{
    return FindControl<QComboBox>(this, kIdNominals);
}

void CBestFitPage::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* enabled = NewControl<QCheckBox>(this, kIdEnabled, tr("Use this best fit"));
    layout->addWidget(enabled);

    auto* grid = new QGridLayout;
    int row = 0;
    auto* method = NewControl<QComboBox>(this, kIdMethod);
    // Items in code order from NONE (-1); CUSTOM only for one customer.
    method->addItems({"NONE", "LSQ", "CLSQ", "2POINT", "2POINT_TAIL", "VECTOR", "DAVUREZOZ", "LEARC", "PELZAN",
                      "MINMAX", "2POINT_FORGE"});
    // Appended after 2POINT_FORGE as item 11, which is method code 10.
    if (IsQor())
        method->addItem("MirnTreat");
    grid->addWidget(NewControl<QLabel>(this, kIdMethodLabel, tr("Method")), row, 0);
    grid->addWidget(method, row++, 1, 1, 2);

    grid->addWidget(NewControl<QLabel>(this, kIdMaxItersLabel, tr("Maximum iterations (1-30)")), row, 0);
    grid->addWidget(NewControl<QLineEdit>(this, kIdMaxIters), row++, 1);

    auto* offsets = NewControl<QCheckBox>(this, kIdOffsets, tr("Two-point offsets from the tolerance file"));
    grid->addWidget(offsets, row++, 0, 1, 3);
    grid->addWidget(NewControl<QLabel>(this, kIdOffsetLabel, tr("Two-point offsets (%: 2-30, 70-98)")), row, 0);
    grid->addWidget(NewControl<QLineEdit>(this, kIdOffset1), row, 1);
    grid->addWidget(NewControl<QLineEdit>(this, kIdOffset2), row++, 2);

    grid->addWidget(NewControl<QLabel>(this, kIdForgeLabel, tr("Forge angle (degrees)")), row, 0);
    grid->addWidget(NewControl<QLineEdit>(this, kIdForge), row++, 1);

    grid->addWidget(NewControl<QCheckBox>(this, kIdVectorFit, tr("Vector fit")), row, 0);
    grid->addWidget(NewControl<QCheckBox>(this, kIdRootTip, tr("Root and tip")), row++, 1);

    grid->addWidget(NewControl<QLabel>(this, kIdZoneLabel, tr("Zones")), row, 0);
    grid->addWidget(NewControl<QLabel>(this, kIdWeightLabel, tr("Weights (%, 0-100)")), row++, 1);
    auto* cv = NewControl<QCheckBox>(this, kIdCv, tr("Convex (CV)"));
    auto* cc = NewControl<QCheckBox>(this, kIdCc, tr("Concave (CC)"));
    const std::pair<QWidget*, int> zones[] = {{cv, kIdWeightCv},
                                              {cc, kIdWeightCc},
                                              {NewControl<QCheckBox>(this, kIdLe, tr("Leading edge (LE)")), kIdWeightLe},
                                              {NewControl<QCheckBox>(this, kIdTe, tr("Trailing edge (TE)")), kIdWeightTe}};
    // Each zone's check box sits in column 0, with its weight edit beside it on the same row.
    for (const auto& [check, weight] : zones) {
        grid->addWidget(check, row, 0);
        grid->addWidget(NewControl<QLineEdit>(this, weight), row++, 1);
    }

    auto* nominals = NewControl<QComboBox>(this, kIdNominals);
    nominals->addItems({tr("Fit the measured points"), tr("Fit the nominal points")});
    grid->addWidget(nominals, row++, 0, 1, 3);

    // The radio buttons sit in a box of their own so that no other group joins them.
    auto* report = new QWidget(this);
    auto* reportRow = new QHBoxLayout(report);
    reportRow->setContentsMargins(0, 0, 0, 0);
    reportRow->addWidget(NewControl<QLabel>(report, kIdReportLabel, tr("Reported fit")));
    reportRow->addWidget(NewControl<QRadioButton>(report, kIdReportFit0, tr("Mode 0")));
    reportRow->addWidget(NewControl<QRadioButton>(report, kIdReportFit1, tr("Mode 1")));
    reportRow->addStretch();
    grid->addWidget(report, row++, 0, 1, 3);

    grid->addWidget(NewControl<QCheckBox>(this, kIdNoTranslate, tr("No translation")), row, 0);
    grid->addWidget(NewControl<QCheckBox>(this, kIdNoRotate, tr("No rotation")), row++, 1);
    layout->addLayout(grid);
    layout->addStretch();

    // The first fit is always used.
    if (m_fit == 0)
        enabled->hide();

    // While OnInitDialog selects the stored item, m_loading suppresses this relayout. OnInitDialog
    // calls OnLayout itself once every control is set.
    connect(method, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            OnLayout();
    });
    connect(enabled, &QCheckBox::clicked, this, [this] { OnLayout(); });
    connect(offsets, &QCheckBox::clicked, this, [this] { OnLayout(); });
    // Only CV and CC clicks need a handler, to keep PELZAN's one-side rule.
    connect(cv, &QCheckBox::clicked, this, [this] { OnZoneClicked(true); });
    connect(cc, &QCheckBox::clicked, this, [this] { OnZoneClicked(false); });
}

void CBestFitPage::DoDataExchange(CDataExchange& dx)
{
    // The method and nominals combos are not exchanged here; their values are read from the
    // combos. Ranges are iterations 1-30, offsets 2-30 and 70-98, and weights 0-100. The forge
    // angle has no range.
    dx.Check(kIdEnabled, m_enabled);
    dx.Int(kIdMaxIters, m_maxIters, 1, 30);
    dx.Check(kIdOffsets, m_offsets);
    dx.Int(kIdOffset1, m_offset1, 2, 30);
    dx.Int(kIdOffset2, m_offset2, 70, 98);
    dx.Double(kIdForge, m_forge);
    dx.Check(kIdVectorFit, m_vectorFit);
    dx.Check(kIdRootTip, m_rootTip);
    dx.Check(kIdCv, m_cv);
    dx.Check(kIdCc, m_cc);
    dx.Check(kIdLe, m_le);
    dx.Check(kIdTe, m_te);
    dx.Int(kIdWeightCv, m_weightCv, 0, 100);
    dx.Int(kIdWeightCc, m_weightCc, 0, 100);
    dx.Int(kIdWeightLe, m_weightLe, 0, 100);
    dx.Int(kIdWeightTe, m_weightTe, 0, 100);
    dx.Radio({kIdReportFit0, kIdReportFit1}, m_reportFit);
    dx.Check(kIdNoTranslate, m_noTranslate);
    dx.Check(kIdNoRotate, m_noRotate);
}

bool CBestFitPage::OnInitDialog()
{
    m_loading = true;
    if (m_pFlavor) {
        const FlavorBestFit& fit = m_pFlavor->m_bestFits[size_t(m_fit)];
        // Fit 0 is always enabled. Any other fit is enabled only when it holds a method code of 0
        // or more, so a stored -1 shows the page disabled.
        m_enabled = m_fit == 0 || fit.algorithm >= 0 ? 1 : 0;
        m_method = fit.algorithm;
        m_useNominals = fit.useNominals;
        m_maxIters = fit.maxIters;
        // Offsets of 0 and 100 mark the pair as coming from the tolerance file, and OnOK writes
        // that pair back while the check box is set.
        m_offsets = fit.offset1 == 0 && fit.offset2 == 100 ? 1 : 0;
        // With the pair from the tolerance file the edits offer the usual stations.
        m_offset1 = m_offsets ? 5 : fit.offset1;
        m_offset2 = m_offsets ? 95 : fit.offset2;
        m_vectorFit = fit.vectorFit;
        m_rootTip = fit.rootTip;
        m_cv = fit.zones[CFlavorFile::ZONE_CV];
        m_cc = fit.zones[CFlavorFile::ZONE_CC];
        m_le = fit.zones[CFlavorFile::ZONE_LE];
        m_te = fit.zones[CFlavorFile::ZONE_TE];
        m_noTranslate = fit.noTranslate;
        m_noRotate = fit.noRotate;
        m_weightCv = fit.weights[CFlavorFile::ZONE_CV];
        m_weightCc = fit.weights[CFlavorFile::ZONE_CC];
        m_weightLe = fit.weights[CFlavorFile::ZONE_LE];
        m_weightTe = fit.weights[CFlavorFile::ZONE_TE];
        m_reportFit = fit.resultMode;
        m_forge = fit.forge;
    } else {
        // Without a flavor file the page starts at NONE, and the other members keep their
        // defaults.
        m_enabled = m_fit == 0 ? 1 : 0;
        m_method = CFlavorFile::ALG_NONE;
        m_useNominals = 0;
    }
    UpdateData(false);
    // The item is the code plus one, so NONE (-1) selects item 0.
    SelectItem(MethodCombo(), m_method + 1);
    SelectItem(NominalsCombo(), m_useNominals);
    m_loading = false;
    OnLayout();
    return true;
}

void CBestFitPage::OnLayout()
{
    // Only what the layout needs is read here; the edits are checked when the page is left.
    if (const int item = MethodCombo()->currentIndex(); item >= 0)
        m_method = item - 1;
    auto* enabled = FindControl<QCheckBox>(this, kIdEnabled);
    m_enabled = enabled->isChecked() ? 1 : 0;
    m_offsets = FindControl<QCheckBox>(this, kIdOffsets)->isChecked() ? 1 : 0;

    // CUSTOM on a page whose combo has no such item returns here, and the visibility stays as it
    // stands.
    if (m_method == CFlavorFile::ALG_CUSTOM && !IsQor())
        return;
    // On every relayout fit 0 is forced enabled and its check box is kept hidden.
    if (m_fit == 0) {
        m_enabled = 1;
        enabled->setChecked(true);
        enabled->hide();
    }
    const std::vector<int> shown = BestFitVisibleControls(m_method, m_enabled != 0, m_offsets != 0);
    // A layout ID with no control on the page is skipped. Every other control is shown exactly
    // when its ID is in shown.
    for (int id : BestFitLayoutControls())
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(std::find(shown.begin(), shown.end(), id) != shown.end());

    // PELZAN fits exactly one side.
    if (m_method == CFlavorFile::ALG_PELZAN) {
        auto* cv = FindControl<QCheckBox>(this, kIdCv);
        // Setting CC opposite to CV leaves exactly one of the two checked.
        FindControl<QCheckBox>(this, kIdCc)->setChecked(!cv->isChecked());
    }
}

void CBestFitPage::OnZoneClicked(bool cv)
{
    // This acts only while PELZAN is selected. The clicked box keeps its new state, and the other
    // box takes the opposite one.
    if (MethodCombo()->currentIndex() != kPelzanItem)
        return;
    auto* cvBox = FindControl<QCheckBox>(this, kIdCv);
    auto* ccBox = FindControl<QCheckBox>(this, kIdCc);
    if (cv)
        ccBox->setChecked(!cvBox->isChecked());
    else
        cvBox->setChecked(!ccBox->isChecked());
}

void CBestFitPage::OnOK()
{
    // Without a flavor file nothing is stored.
    if (!m_pFlavor)
        return;
    FlavorBestFit& fit = m_pFlavor->m_bestFits[size_t(m_fit)];
    // A method the combo cannot show (CUSTOM without its customer) stays as it was.
    const int item = MethodCombo()->currentIndex();
    // Item 0 stores -1 (NONE), and item 5 stores code 4.
    const int method = item >= 0 ? item - 1 : m_method;
    const bool enabled = m_fit == 0 || m_enabled != 0;

    // A disabled page stores ALG_NONE, which OnInitDialog reads back as disabled. Fit 0 cannot be
    // stored disabled.
    fit.algorithm = enabled ? method : CFlavorFile::ALG_NONE;
    fit.maxIters = m_maxIters;
    // A checked offsets box stores 0 and 100, the pair OnInitDialog recognises. Otherwise the
    // edited percentages are stored.
    fit.offset1 = m_offsets ? 0 : m_offset1;
    fit.offset2 = m_offsets ? 100 : m_offset2;
    fit.forge = m_forge;
    fit.vectorFit = m_vectorFit;
    fit.rootTip = m_rootTip;
    fit.zones[CFlavorFile::ZONE_CV] = m_cv;
    fit.zones[CFlavorFile::ZONE_CC] = m_cc;
    // LEARC fits the leading edge and never the trailing edge.
    const bool learc = method == CFlavorFile::ALG_LEARC;
    fit.zones[CFlavorFile::ZONE_LE] = learc ? 1 : m_le;
    fit.zones[CFlavorFile::ZONE_TE] = learc ? 0 : m_te;
    fit.noTranslate = m_noTranslate;
    fit.noRotate = m_noRotate;
    // The weights are listed in the order CV, CC, LE, TE.
    fit.weights = {m_weightCv, m_weightCc, m_weightLe, m_weightTe};
    // The combo choice and the radio index go through StoredItem and StoredIndex, with the entry's
    // current value passed alongside.
    fit.useNominals = StoredItem(NominalsCombo(), fit.useNominals);
    fit.resultMode = StoredIndex(m_reportFit, fit.resultMode);
}
