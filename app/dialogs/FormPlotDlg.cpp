/*
 * Shows a modal dialog that edits one form-plot set-up, kept as a BestFitRecord plus the plain
 * values in m_values. The constructor lays out every control and takes the header and note texts
 * from the analysis's flavor. OnInitDialog loads the remembered settings into the record, arranges
 * the controls for its algorithm and pushes the values into the controls. The list and combo
 * handlers pass the controls into the record through Collect, then re-arrange or refresh the
 * tolerances. m_busy silences the handlers while the dialog changes controls itself, and OK checks
 * the ranges only after the record, note and settings are written.
 */
#include "app/dialogs/FormPlotDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

#include "analysis/AnalysisFile.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/NoteRecallDlg.h"
#include "app/dialogs/NotesFile.h"
#include "platform/Messages.h"

namespace {

// Message id of the file-type filter text offered by the header file chooser.
constexpr int kHeaderFilter = 10096;

// Control ids of the dialog.
enum : int {
    kAlgorithm = 1160,
    kSections = 1161,
    kIterations = 1162,
    kRotation = 1163,
    kTranslation = 1164,
    kPivot = 1165,
    kLePercent = 1166,
    kTePercent = 1167,
    kFitCV = 1168,
    kFitCC = 1169,
    kFitLE = 1170,
    kFitTE = 1171,
    kPlotCV = 1172,
    kPlotCC = 1173,
    kPlotLE = 1174,
    kPlotTE = 1175,
    kWeightCV = 1176,
    kWeightCC = 1177,
    kWeightLE = 1178,
    kWeightTE = 1179,
    kFormMinus = 1180,
    kFormPlus = 1181,
    kRotMinus = 1182,
    kRotPlus = 1183,
    kTranMinusX = 1184,
    kTranPlusX = 1185,
    kTranMinusY = 1186,
    kTranPlusY = 1187,
    kSeparate = 1188,
    kPlotValue1 = 1189,
    kPlotValue2 = 1190,
    kSideMagnification = 1191,
    kBrowseHeader = 1193,
    kRecallNote = 1195,
    kRotationLabel = 1196,
    kIterationsLabel = 1197,
    kTranslationLabel = 1198,
    kLePercentLabel = 1199,
    kTePercentLabel = 1200,
    kPivotLabel = 1201,
    kModesLabel = 1202,
    kHeaderFile = 1089,
    kNote = 1092,
    kUseNominals = 1260,
};

// Message text as a QString; Arrange fills the rotation and translation combos with it.
QString Text(int id) { return QString::fromStdString(FormatMessage(id)); }

// Ids with no widget under root are skipped, so an id list may name controls that are absent.
void ShowIds(const QWidget* root, std::span<const int> ids, bool show)
{
    for (int id : ids)
        if (QWidget* w = FindControlWidget(root, id))
            w->setVisible(show);
}

// Every numeric edit is capped at 110 pixels wide so the grids stay narrow.
QLineEdit* NumberEdit(QWidget* parent, int id)
{
    auto* e = NewControl<QLineEdit>(parent, id);
    e->setMaximumWidth(110);
    return e;
}

}  // namespace

// The header and note come from the flavor only when the analysis has one; OnInitDialog's
// UpdateData(false) later puts them into the edits.
CFormPlotDlg::CFormPlotDlg(const CAnalysisFile& analysis, BestFitRecord& record, QWidget* parent)
    : CSorviDialog(parent), m_analysis(analysis), m_record(record)
{
    if (analysis.m_flavor) {
        m_values.headerFile = analysis.m_flavor->m_headerText;
        m_values.note = analysis.m_flavor->m_noteText;
    }
    setWindowTitle(tr("Form Plot Parameters"));

    // Section list on the left; best fit, plot and page options on the right.
    auto* top = new QGridLayout(this);
    auto* sectionBox = new QGroupBox(tr("Section"), this);
    auto* sectionLayout = new QVBoxLayout(sectionBox);
    m_sections = NewControl<QListWidget>(sectionBox, kSections);
    sectionLayout->addWidget(m_sections);
    // The section list spans rows 0..2 of column 0, beside the fit, plot and page boxes.
    top->addWidget(sectionBox, 0, 0, 3, 1);

    auto* fitBox = new QGroupBox(tr("Best fit"), this);
    auto* fit = new QGridLayout(fitBox);
    auto* algorithm = NewControl<QComboBox>(fitBox, kAlgorithm);
    algorithm->addItems({tr("None"), tr("Least squares"), tr("Fit to curve"), tr("Two points"),
                         tr("Two points from the TE"), tr("Vector"), tr("Minimax"),
                         tr("Two points with forge angle")});
    auto* useNominals = NewControl<QComboBox>(fitBox, kUseNominals);
    useNominals->addItems({tr("Measured against nominal curves"), tr("Measured against nominal points")});
    fit->addWidget(new QLabel(tr("Algorithm"), fitBox), 0, 0);
    fit->addWidget(algorithm, 0, 1, 1, 3);
    fit->addWidget(useNominals, 1, 1, 1, 3);
    fit->addWidget(NewControl<QLabel>(fitBox, kModesLabel, tr("Alignment")), 2, 0);
    fit->addWidget(NewControl<QLabel>(fitBox, kRotationLabel, tr("Rotation")), 3, 0);
    // The rotation and translation combos start empty; Arrange fills them with the texts
    // ArrangeFormPlot gives for the algorithm.
    fit->addWidget(NewControl<QComboBox>(fitBox, kRotation), 3, 1, 1, 3);
    fit->addWidget(NewControl<QLabel>(fitBox, kTranslationLabel, tr("Translation")), 4, 0);
    fit->addWidget(NewControl<QComboBox>(fitBox, kTranslation), 4, 1, 1, 3);
    auto* pivot = NewControl<QComboBox>(fitBox, kPivot);
    pivot->addItems({tr("LE camber line end"), tr("LE point"), tr("TE camber line end"), tr("TE point")});
    fit->addWidget(NewControl<QLabel>(fitBox, kPivotLabel, tr("Pivot")), 5, 0);
    fit->addWidget(pivot, 5, 1, 1, 3);
    fit->addWidget(NewControl<QLabel>(fitBox, kIterationsLabel, tr("Iterations")), 6, 0);
    fit->addWidget(NumberEdit(fitBox, kIterations), 6, 1);
    fit->addWidget(NewControl<QLabel>(fitBox, kLePercentLabel, tr("LE percent")), 7, 0);
    fit->addWidget(NumberEdit(fitBox, kLePercent), 7, 1);
    fit->addWidget(NewControl<QLabel>(fitBox, kTePercentLabel, tr("TE percent")), 7, 2);
    fit->addWidget(NumberEdit(fitBox, kTePercent), 7, 3);

    // Zones: fit flag and weight per zone.
    fit->addWidget(new QLabel(tr("Zones fitted, weight"), fitBox), 8, 0, 1, 4);
    const struct {
        const char* name;
        int check;
        int weight;
    } zones[] = {{"CV", kFitCV, kWeightCV}, {"CC", kFitCC, kWeightCC}, {"LE", kFitLE, kWeightLE},
                 {"TE", kFitTE, kWeightTE}};
    // Two zones per grid row: i=0 puts CV at row 9, columns 0 and 1; i=3 puts TE at row 10,
    // columns 2 and 3.
    for (int i = 0; i < 4; ++i) {
        fit->addWidget(NewControl<QCheckBox>(fitBox, zones[i].check, QString::fromLatin1(zones[i].name)), 9 + i / 2,
                       (i % 2) * 2);
        fit->addWidget(NumberEdit(fitBox, zones[i].weight), 9 + i / 2, (i % 2) * 2 + 1);
    }

    // Limits: minus and plus of each.
    fit->addWidget(new QLabel(tr("Minus"), fitBox), 11, 1);
    fit->addWidget(new QLabel(tr("Plus"), fitBox), 11, 2);
    const struct {
        const char* label;
        int minus;
        int plus;
    } limits[] = {{"Form tolerance", kFormMinus, kFormPlus},
                  {"Rotation limit", kRotMinus, kRotPlus},
                  {"Translation X limit", kTranMinusX, kTranPlusX},
                  {"Translation Y limit", kTranMinusY, kTranPlusY}};
    // The limit rows are 12..15, with minus in column 1 and plus in column 2 under the headings of
    // row 11.
    for (int i = 0; i < 4; ++i) {
        fit->addWidget(new QLabel(tr(limits[i].label), fitBox), 12 + i, 0);
        fit->addWidget(NumberEdit(fitBox, limits[i].minus), 12 + i, 1);
        fit->addWidget(NumberEdit(fitBox, limits[i].plus), 12 + i, 2);
    }
    top->addWidget(fitBox, 0, 1);

    auto* plotBox = new QGroupBox(tr("Plot"), this);
    auto* plot = new QGridLayout(plotBox);
    plot->addWidget(NewControl<QCheckBox>(plotBox, kPlotCV, tr("Convex")), 0, 0);
    plot->addWidget(NewControl<QCheckBox>(plotBox, kPlotCC, tr("Concave")), 0, 1);
    plot->addWidget(NewControl<QCheckBox>(plotBox, kPlotLE, tr("LE")), 0, 2);
    plot->addWidget(NewControl<QCheckBox>(plotBox, kPlotTE, tr("TE")), 0, 3);
    plot->addWidget(NewControl<QCheckBox>(plotBox, kSeparate, tr("Separate plots")), 1, 0, 1, 2);
    plot->addWidget(new QLabel(tr("Side magnification"), plotBox), 2, 0, 1, 2);
    plot->addWidget(NumberEdit(plotBox, kSideMagnification), 2, 2, 1, 2);
    plot->addWidget(new QLabel(tr("Plot values"), plotBox), 3, 0, 1, 2);
    plot->addWidget(NumberEdit(plotBox, kPlotValue1), 3, 2);
    plot->addWidget(NumberEdit(plotBox, kPlotValue2), 3, 3);
    top->addWidget(plotBox, 1, 1);

    auto* pageBox = new QGroupBox(tr("Page"), this);
    auto* page = new QGridLayout(pageBox);
    auto* browse = NewControl<QPushButton>(pageBox, kBrowseHeader, tr("Browse..."));
    auto* recall = NewControl<QPushButton>(pageBox, kRecallNote, tr("Recall..."));
    // Neither button may become the default button, so Enter in an edit does not open a chooser.
    browse->setAutoDefault(false);
    recall->setAutoDefault(false);
    page->addWidget(new QLabel(tr("Header file"), pageBox), 0, 0);
    page->addWidget(NewControl<QLineEdit>(pageBox, kHeaderFile), 0, 1);
    page->addWidget(browse, 0, 2);
    page->addWidget(new QLabel(tr("Note"), pageBox), 1, 0);
    page->addWidget(NewControl<QLineEdit>(pageBox, kNote), 1, 1);
    page->addWidget(recall, 1, 2);
    top->addWidget(pageBox, 2, 1);
    top->addWidget(CreateOkCancel(), 3, 0, 1, 2);

    // Connected only after every control exists; each handler returns at once while m_busy is set.
    connect(m_sections, &QListWidget::currentRowChanged, this, [this] { OnSelectSection(); });
    connect(algorithm, &QComboBox::currentIndexChanged, this, [this] { OnAlgorithmChange(); });
    // No pointer to the translation combo is kept, so it is found by its id.
    connect(Combo(kTranslation), &QComboBox::currentIndexChanged, this, [this] { OnTranslationChange(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseHeader(); });
    connect(recall, &QPushButton::clicked, this, [this] { OnRecallNote(); });
}

QComboBox* CFormPlotDlg::Combo(int id) const
{
    return FindControl<QComboBox>(this, id);
}

// The range checks run only when m_checkRanges is set. Collect's exchange therefore checks only
// that each text is a number, and a lePercent of 0 passes Collect but fails OK's final exchange.
void CFormPlotDlg::DoDataExchange(CDataExchange& dx)
{
    FormPlotValues& v = m_values;
    const bool r = m_checkRanges;
    dx.ComboIndex(kTranslation, v.translationRow);
    dx.ComboIndex(kRotation, v.rotationRow);
    dx.ComboIndex(kPivot, v.pivotRow);
    dx.ComboIndex(kAlgorithm, v.algorithmRow);
    dx.ComboIndex(kUseNominals, v.useNominalsRow);
    dx.Check(kPlotCC, v.plotCC);
    dx.Check(kPlotCV, v.plotCV);
    dx.Check(kPlotLE, v.plotLE);
    dx.Check(kPlotTE, v.plotTE);
    dx.Check(kSeparate, v.separatePlots);
    dx.Text(kHeaderFile, v.headerFile);
    dx.Text(kNote, v.note);
    dx.Double(kPlotValue1, v.plotValue1);
    if (r)
        dx.Double(kPlotValue2, v.plotValue2, 0.0, 100.0);
    else
        dx.Double(kPlotValue2, v.plotValue2);
    if (r)
        dx.Double(kSideMagnification, v.sideMagnification, 0.001, 10000.0);
    else
        dx.Double(kSideMagnification, v.sideMagnification);
    dx.Double(kFormMinus, v.formMinusTol);
    dx.Double(kFormPlus, v.formPlusTol);
    // LE 1..49 and TE 51..99 keep the two percentages on either side of 50.
    if (r)
        dx.Int(kLePercent, v.lePercent, 1, 49);
    else
        dx.Int(kLePercent, v.lePercent);
    if (r)
        dx.Int(kIterations, v.iterations, 1, 30);
    else
        dx.Int(kIterations, v.iterations);
    dx.Double(kTranMinusX, v.tranMinusX);
    dx.Double(kTranPlusX, v.tranPlusX);
    dx.Double(kTranMinusY, v.tranMinusY);
    dx.Double(kTranPlusY, v.tranPlusY);
    if (r)
        dx.Int(kTePercent, v.tePercent, 51, 99);
    else
        dx.Int(kTePercent, v.tePercent);
    dx.Double(kRotMinus, v.rotMinus);
    dx.Double(kRotPlus, v.rotPlus);
    dx.Check(kFitCC, v.fitCC);
    dx.Check(kFitCV, v.fitCV);
    dx.Check(kFitLE, v.fitLE);
    dx.Check(kFitTE, v.fitTE);
    // Pointers let one loop give each of the four weights the same 0..100 range.
    const std::pair<int, int*> weights[] = {
        {kWeightCC, &v.weightCC}, {kWeightCV, &v.weightCV}, {kWeightLE, &v.weightLE}, {kWeightTE, &v.weightTE}};
    for (const auto& [id, value] : weights) {
        if (r)
            dx.Int(id, *value, 0, 100);
        else
            dx.Int(id, *value);
    }
}

// m_busy stays set throughout, so setCurrentRow(0) and Arrange's combo changes call no handler.
// The settings go into the record before Arrange, which reads the record.
bool CFormPlotDlg::OnInitDialog()
{
    m_busy = true;
    LoadFormPlotSettings(m_analysis.m_partName, m_record);
    Arrange();
    ValuesFromRecord(m_record, m_values);
    m_sections->clear();
    for (const std::string& name : SectionRowNames(m_analysis))
        m_sections->addItem(QString::fromStdString(name));
    // With no sections, sectionRow and the tolerances keep their values.
    if (m_sections->count() > 0) {
        m_sections->setCurrentRow(0);
        m_values.sectionRow = 0;
        PickSectionTolerances(m_analysis, 0, m_values);
    }
    // Pushes every value of m_values into its control.
    UpdateData(false);
    m_busy = false;
    return true;
}

void CFormPlotDlg::Arrange()
{
    // The previous m_busy is restored, not cleared, so Arrange can run inside OnInitDialog
    // (already busy) and from the handlers.
    const bool busy = m_busy;
    m_busy = true;
    const FormPlotArrangement a = ArrangeFormPlot(m_record);
    Combo(kAlgorithm)->setCurrentIndex(a.algorithmRow);
    Combo(kUseNominals)->setCurrentIndex(a.useNominalsRow);
    ShowIds(this, kUseNominalsIds, a.showUseNominals);
    ShowIds(this, kPercentIds, a.showPercents);
    ShowIds(this, kModeIds, a.showModes);
    ShowIds(this, kPivotIds, a.showPivot);
    ShowIds(this, kIterationIds, a.showIterations);
    const auto refill = [this](int id, const std::vector<int>& texts, int row) {
        // An empty text list leaves that combo's items and selection unchanged.
        if (texts.empty())
            return;
        QComboBox* combo = Combo(id);
        combo->clear();
        for (int t : texts)
            combo->addItem(Text(t));
        combo->setCurrentIndex(row);
    };
    refill(kRotation, a.rotationTexts, a.rotationRow);
    refill(kTranslation, a.translationTexts, a.translationRow);
    if (a.selectPivot)
        Combo(kPivot)->setCurrentIndex(a.pivotRow);
    // The combos as they now stand are the values a later exchange starts from.
    m_values.algorithmRow = Combo(kAlgorithm)->currentIndex();
    m_values.useNominalsRow = Combo(kUseNominals)->currentIndex();
    m_values.rotationRow = Combo(kRotation)->currentIndex();
    m_values.translationRow = Combo(kTranslation)->currentIndex();
    m_values.pivotRow = Combo(kPivot)->currentIndex();
    m_busy = busy;
}

bool CFormPlotDlg::Collect()
{
    // Numbers only; the ranges are left for OK.
    m_checkRanges = false;
    if (!UpdateData(true))
        return false;
    // A row outside 0..m_sectionCount-1 (-1 when nothing is selected) keeps the previous
    // sectionRow.
    const int row = m_sections->currentRow();
    if (row >= 0 && row < m_analysis.m_sectionCount)
        m_values.sectionRow = row;
    CollectFormPlot(m_values, m_record);
    return true;
}

void CFormPlotDlg::ShowTolerances()
{
    const bool busy = m_busy;
    m_busy = true;
    // An exchange toward the controls that touches only the eight tolerance edits, so the user's
    // other unsaved entries stay as typed.
    CDataExchange dx(this, false);
    dx.Double(kFormMinus, m_values.formMinusTol);
    dx.Double(kFormPlus, m_values.formPlusTol);
    dx.Double(kRotMinus, m_values.rotMinus);
    dx.Double(kRotPlus, m_values.rotPlus);
    dx.Double(kTranMinusX, m_values.tranMinusX);
    dx.Double(kTranPlusX, m_values.tranPlusX);
    dx.Double(kTranMinusY, m_values.tranMinusY);
    dx.Double(kTranPlusY, m_values.tranPlusY);
    m_busy = busy;
}

void CFormPlotDlg::OnSelectSection()
{
    if (m_busy)
        return;
    const int row = m_sections->currentRow();
    // Ignores -1 and any row beyond the analysis's sections.
    if (row < 0 || row >= m_analysis.m_sectionCount)
        return;
    m_values.sectionRow = row;
    PickSectionTolerances(m_analysis, row, m_values);
    ShowTolerances();
}

void CFormPlotDlg::OnAlgorithmChange()
{
    if (m_busy)
        return;
    // Collect must come first so the record holds the new algorithm that Arrange reads. If a text
    // is no number, the record is untouched and Arrange rebuilds the controls from it as it was.
    Collect();
    Arrange();
}

void CFormPlotDlg::OnTranslationChange()
{
    if (m_busy)
        return;
    const bool collected = Collect();
    // A failed collection re-arranges too, putting the combos back from the unchanged record.
    if (m_record.m_algorithm == 1 || !collected)
        Arrange();
}

void CFormPlotDlg::OnBrowseHeader()
{
    auto* edit = FindControl<QLineEdit>(this, kHeaderFile);
    FileDialogRequest request;
    // Only an existing file can be chosen, HDR is the default suffix and the chooser starts at the
    // current text. An empty path (cancelled) leaves the edit as it was.
    request.mustExist = true;
    request.defaultSuffix = "HDR";
    request.initialPath = edit->text().toStdString();
    request.filter = FormatMessage(kHeaderFilter);
    const std::string path = ChooseFile(this, request);
    if (!path.empty())
        edit->setText(QString::fromStdString(path));
}

void CFormPlotDlg::OnRecallNote()
{
    CNoteRecallDlg dlg(this);
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    // The value and the edit are set together, so a later exchange reads back the recalled note.
    m_values.note = dlg.m_note;
    FindControl<QLineEdit>(this, kNote)->setText(QString::fromStdString(m_values.note));
}

void CFormPlotDlg::OnOK()
{
    // A text that is no number cannot be collected: its message was shown and nothing
    // is written.
    if (!Collect())
        return;
    // The reduced note is written back into the edit, so the final UpdateData(true) reads this
    // form rather than the original text.
    m_values.note = NoteAsLine(m_values.note);
    FindControl<QLineEdit>(this, kNote)->setText(QString::fromStdString(m_values.note));
    // Adds the note to the notes file before the range check, so it stays added even when the
    // dialog stays open.
    AddNote(m_values.note);
    // The set-up is stored under the analysis's part name, the name OnInitDialog's
    // LoadFormPlotSettings is given.
    SaveFormPlotSettings(m_analysis.m_partName, m_record);
    // The ranges last: a value out of range keeps the dialog open, what was written stays.
    m_checkRanges = true;
    const bool valid = UpdateData(true);
    m_checkRanges = false;
    if (!valid)
        return;
    EndDialog(QDialog::Accepted);
}
