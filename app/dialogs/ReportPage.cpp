/*
 * Edits the report settings of section "Sorvi" as one page of the settings sheet. The constructor
 * reads most values into members, but ZoomScreen and the colours are read only in OnInitDialog,
 * when the tab is first shown. DoDataExchange moves radio indexes, switches and numbers between
 * members and controls, while colours live in m_colors and change only through their buttons.
 * OnKillActive adds a check of the largest character height to the base's check, and OnOK writes
 * every member back, then calls m_afterOK when it is set.
 */
#include "app/dialogs/ReportPage.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <span>

#include "app/dialogs/ModalSeam.h"
#include "geometry/Settings.h"
#include "platform/NumberText.h"

namespace {

const char* const kSection = "Sorvi";
constexpr int kMaxHeightRefused = 11750;

constexpr int kCloseAllId = 1210;
constexpr int kExpandTolsId = 1261;
constexpr int kStartMinimizedId = 1211;
constexpr int kAbortFailedId = 1212;
constexpr int kAutoPdfId = 1213;
constexpr int kDecimalsInchId = 1247;
constexpr int kDecimalsMMId = 1248;
constexpr int kDecimalsAngleId = 1249;

// Texts and ids are paired in order, with i walking ids alongside texts, so ids must have at least
// as many entries as texts; each text goes through QObject::tr.
QGroupBox* RadioGroup(QWidget* page, const QString& title, std::span<const int> ids,
                      std::initializer_list<const char*> texts)
{
    auto* box = new QGroupBox(title, page);
    auto* layout = new QVBoxLayout(box);
    size_t i = 0;
    for (const char* text : texts)
        layout->addWidget(NewControl<QRadioButton>(box, ids[i++], QObject::tr(text)));
    return box;
}

// Turns a fixed array of 2 or 5 ids into the list dx.Radio takes; any other size fails at compile
// time.
template <size_t N>
void Radio(CDataExchange& dx, const std::array<int, N>& ids, int& index)
{
    static_assert(N == 2 || N == 5);
    if constexpr (N == 2)
        dx.Radio({ids[0], ids[1]}, index);
    else
        dx.Radio({ids[0], ids[1], ids[2], ids[3], ids[4]}, index);
}

}  // namespace

// Each row holds a settings key, the ids of its swatch and button, and a default colour; row i is
// also entry i of m_colors, m_colorBoxes and the names in CreateControls.
const std::array<CReportPage::ColorRow, CReportPage::kColorCount> CReportPage::kColors{{
    {"NominalColor", 1036, 1020, 0x000000},
    {"PlusTolColor", 1037, 1021, 0xFF0000},
    {"MinusTolColor", 1038, 1022, 0xFF0000},
    {"PlusInTolColor", 1039, 1023, 0x00FF00},
    {"MinusInTolColor", 1040, 1024, 0x00FF00},
    {"PlusOutTolColor", 1041, 1025, 0x0000FF},
    {"MinusOutTolColor", 1042, 1026, 0x0000FF},
}};

// Read at construction, so the members hold the settings before the sheet runs; defaults apply
// when a key is missing, for example MaxHeight 0.2 and DecimalsInch 4.
CReportPage::CReportPage() : CSettingsPage(QObject::tr("Report").toStdString())
{
    m_closeAll = GetSettingInt(kSection, "CloseAll", 1);
    m_expandTols = GetSettingInt(kSection, "ExpandTols", 0);
    m_angleFormat = GetSettingInt(kSection, "AngleFormat", 1);
    m_viewState = GetSettingInt(kSection, "ViewState", 0);
    m_orientation = GetSettingInt(kSection, "Orientation", 1);
    m_fontUnits = GetSettingInt(kSection, "FontUnits", 0);
    m_maxHeight = GetSettingDouble(kSection, "MaxHeight", 0.2);
    m_decimalsInch = GetSettingInt(kSection, "DecimalsInch", 4);
    m_decimalsMM = GetSettingInt(kSection, "DecimalsMM", 3);
    m_decimalsAngle = GetSettingInt(kSection, "DecimalsAngle", 3);
    m_startMinimized = GetSettingInt(kSection, "StartMinimized", 0);
    m_abortFailed = GetSettingInt(kSection, "AbortFailed", 0);
    m_autoPdf = GetSettingInt(kSection, "AutoPDF", 0);
}

void CReportPage::CreateControls()
{
    // Column 0 holds angles and zoom (rows 1 to 2), column 1 three groups, column 2 the numbers
    // (rows 0 to 1) and switches (row 2), and column 3 the colours across all three rows.
    auto* layout = new QGridLayout(this);
    layout->addWidget(RadioGroup(this, tr("Angles"), kAngleFormatIds, {"Degrees:minutes:seconds", "Decimal degrees"}),
                      0, 0);
    layout->addWidget(RadioGroup(this, tr("Screen zoom"), kZoomScreenIds, {"50 %", "75 %", "100 %", "150 %", "200 %"}),
                      1, 0, 2, 1);
    layout->addWidget(RadioGroup(this, tr("Windows (from the next start)"), kViewStateIds,
                                 {"Document tabs", "Classic child windows"}),
                      0, 1);
    layout->addWidget(RadioGroup(this, tr("Paper"), kOrientationIds, {"Portrait", "Landscape"}), 1, 1);
    layout->addWidget(RadioGroup(this, tr("Character height unit"), kFontUnitsIds, {"Inch", "Millimetre"}), 2, 1);

    auto* numbers = new QGroupBox(tr("Numbers"), this);
    auto* form = new QFormLayout(numbers);
    form->addRow(tr("Largest character height"), NewControl<QLineEdit>(numbers, kMaxHeightId));
    form->addRow(tr("Decimals, inch (1 to 6)"), NewControl<QLineEdit>(numbers, kDecimalsInchId));
    form->addRow(tr("Decimals, millimetre (0 to 6)"), NewControl<QLineEdit>(numbers, kDecimalsMMId));
    form->addRow(tr("Decimals, angle (0 to 4)"), NewControl<QLineEdit>(numbers, kDecimalsAngleId));
    layout->addWidget(numbers, 0, 2, 2, 1);

    auto* switches = new QGroupBox(tr("Running"), this);
    auto* switchLayout = new QVBoxLayout(switches);
    switchLayout->addWidget(NewControl<QCheckBox>(switches, kCloseAllId, tr("Close all documents on a hand-over")));
    switchLayout->addWidget(NewControl<QCheckBox>(switches, kExpandTolsId, tr("Widen tolerances by half a decimal")));
    switchLayout->addWidget(NewControl<QCheckBox>(switches, kStartMinimizedId, tr("Start minimised with a file")));
    switchLayout->addWidget(NewControl<QCheckBox>(switches, kAbortFailedId, tr("Stop the analysis at a failed section")));
    switchLayout->addWidget(NewControl<QCheckBox>(switches, kAutoPdfId, tr("Report pages to PDF")));
    layout->addWidget(switches, 2, 2);

    auto* colors = new QGroupBox(tr("Colours"), this);
    auto* colorLayout = new QGridLayout(colors);
    // These labels must follow the order of kColors, since label i is shown beside row i's swatch.
    const char* names[kColorCount] = {"Nominal",          "Plus tolerance",     "Minus tolerance",
                                      "Plus in tolerance", "Minus in tolerance", "Plus out of tolerance",
                                      "Minus out of tolerance"};
    for (int i = 0; i < kColorCount; ++i) {
        const ColorRow& row = kColors[size_t(i)];
        // The swatches are kept so that OnInitDialog and OnColorButton can set them; they exist
        // only once this has run, which the sheet does before OnInitDialog.
        m_colorBoxes[size_t(i)] = NewControl<CColorBox>(colors, row.swatchId);
        auto* button = NewControl<QPushButton>(colors, row.buttonId, tr(names[i]));
        // i is captured by value, so each button keeps its own row index.
        connect(button, &QPushButton::clicked, this, [this, i] { OnColorButton(i); });
        colorLayout->addWidget(m_colorBoxes[size_t(i)], i, 0);
        colorLayout->addWidget(button, i, 1);
    }
    layout->addWidget(colors, 0, 3, 3, 1);
}

bool CReportPage::OnInitDialog()
{
    // Read here rather than in the constructor; the sheet calls OnOK only for pages that were
    // shown, so this read always comes before the write of ZoomScreen.
    m_zoomScreen = GetSettingInt(kSection, "ZoomScreen", 2);
    for (int i = 0; i < kColorCount; ++i) {
        const ColorRow& row = kColors[size_t(i)];
        // Each colour is stored as an int setting, and its swatch is set at once because the
        // exchange does not handle colours.
        m_colors[size_t(i)] = ColorRef(GetSettingInt(kSection, row.key, int(row.defaultColor)));
        m_colorBoxes[size_t(i)]->SetColor(m_colors[size_t(i)]);
    }
    return CSettingsPage::OnInitDialog();
}

// Colours are left out: m_colors changes only through the colour buttons.
void CReportPage::DoDataExchange(CDataExchange& dx)
{
    Radio(dx, kAngleFormatIds, m_angleFormat);
    Radio(dx, kZoomScreenIds, m_zoomScreen);
    Radio(dx, kViewStateIds, m_viewState);
    Radio(dx, kOrientationIds, m_orientation);
    Radio(dx, kFontUnitsIds, m_fontUnits);
    dx.Check(kCloseAllId, m_closeAll);
    dx.Check(kExpandTolsId, m_expandTols);
    dx.Check(kStartMinimizedId, m_startMinimized);
    dx.Check(kAbortFailedId, m_abortFailed);
    dx.Check(kAutoPdfId, m_autoPdf);
    // These bounds match the labels; the character height gets none here and is checked in
    // OnKillActive instead.
    dx.Int(kDecimalsInchId, m_decimalsInch, 1, 6);
    dx.Int(kDecimalsMMId, m_decimalsMM, 0, 6);
    dx.Int(kDecimalsAngleId, m_decimalsAngle, 0, 4);
    dx.Double(kMaxHeightId, m_maxHeight);
}

bool CReportPage::OnKillActive()
{
    // The base check runs first; when it fails, the height message is not shown.
    if (!CSettingsPage::OnKillActive())
        return false;
    // The exchange refuses what is no number (also "nan" and "inf"); a height of 0 or
    // less would leave no font that report text could use.
    if (m_maxHeight > 0)
        return true;
    auto* edit = FindControl<QLineEdit>(this, kMaxHeightId);
    // The message shows the text as typed, such as "0" or "-1"; without the box the member is
    // formatted with %g instead.
    const std::string typed = edit ? edit->text().toStdString() : FormatText("%g", m_maxHeight);
    SorviMessageBox(window(), kMaxHeightRefused, {typed}, MessageKind::Warning);
    if (edit) {
        edit->setFocus();
        // Focus and selection let the user retype at once; returning false keeps the tab and also
        // stops the sheet's OK.
        edit->selectAll();
    }
    return false;
}

bool CReportPage::ChooseColor(ColorRef& color)
{
    // A colour is taken only when the dialog is accepted, so Cancel leaves it unchanged; the
    // result is true either way.
    QColorDialog dlg(ColorFromRef(color), this);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (DoModal(dlg) == QDialog::Accepted)
        color = RefFromColor(dlg.selectedColor());
    return true;
}

void CReportPage::OnColorButton(int index)
{
    ChooseColor(m_colors[size_t(index)]);
    // The swatch is refreshed after Cancel too, then showing the same colour.
    m_colorBoxes[size_t(index)]->SetColor(m_colors[size_t(index)]);
}

void CReportPage::OnOK()
{
    // Runs through OnApply on sheet OK and writes every member, the colours included, whether or
    // not it changed.
    WriteInt("ZoomScreen", m_zoomScreen);
    WriteInt("AngleFormat", m_angleFormat);
    WriteInt("ViewState", m_viewState);
    WriteInt("Orientation", m_orientation);
    for (int i = 0; i < kColorCount; ++i)
        WriteInt(kColors[size_t(i)].key, int(m_colors[size_t(i)]));
    WriteInt("CloseAll", m_closeAll);
    WriteInt("ExpandTols", m_expandTols);
    WriteInt("FontUnits", m_fontUnits);
    WriteInt("DecimalsInch", m_decimalsInch);
    WriteInt("DecimalsMM", m_decimalsMM);
    WriteInt("DecimalsAngle", m_decimalsAngle);
    WriteInt("StartMinimized", m_startMinimized);
    WriteInt("AbortFailed", m_abortFailed);
    WriteInt("AutoPDF", m_autoPdf);
    WriteDouble("MaxHeight", m_maxHeight);
    // The callback runs only after every value has been written.
    if (m_afterOK)
        m_afterOK();
}
