/*
 * Builds the flavor-file option pages of a property sheet. Each page lists combo rows and check
 * rows bound to flavor values by key. CFlavorOptionPage loads, exchanges and stores these rows,
 * while the four page classes add their own layout and extra fields through LoadExtra,
 * ExchangeExtra, StoreExtra and AfterLoad. OnInitDialog reads the flavor into members and
 * controls, the data exchange moves check and text values, and OnOK writes everything back into
 * the same flavor through FieldOf. Two helpers turn a typed database folder into a proposed file,
 * and a chosen file back into its folder.
 */
#include "app/dialogs/FlavorOptionPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialogs/FlavorPageExchange.h"
#include "datafiles/FlavorFile.h"
#include "output/ResultDatabase.h"

namespace {

using Flavor = CFlavorFile;

// Value keys of the rows: option numbers (0-32), or one of these global values.
constexpr int kFieldXyzFormat = 100;
constexpr int kFieldXyzBestFit = 101;
constexpr int kFieldCalcCmm = 102;
constexpr int kFieldBestFitAvgFind = 103;
constexpr int kFieldBestFitAvgOut = 104;
constexpr int kFieldStockMinMax = 105;

// Returns a reference, so one switch serves both the reads in OnInitDialog and the writes in OnOK.
// A key from 100 up picks a named member; for example, kFieldCalcCmm gives f.m_calcCmm. Anything
// else is taken as an option number and indexes m_options, so every row's field must be a valid
// option number or one of the keys above.
int& FieldOf(CFlavorFile& f, int field)
{
    switch (field) {
    case kFieldXyzFormat:
        return f.m_xyzFormat;
    case kFieldXyzBestFit:
        return f.m_xyzBestFit;
    case kFieldCalcCmm:
        return f.m_calcCmm;
    case kFieldBestFitAvgFind:
        return f.m_bestFitAvgFind;
    case kFieldBestFitAvgOut:
        return f.m_bestFitAvgOut;
    case kFieldStockMinMax:
        return f.m_stockMinMax;
    default:
        return f.m_options[size_t(field)];
    }
}

// Message ids of the filter texts for the browse buttons of pages 2 and 4, turned into text by
// FormatMessage.
constexpr int kFilterHeader = 10096;
constexpr int kFilterDistribution = 10306;
constexpr int kFilterDatabase = 10132;

// CSpecialPage2
constexpr int kIdZoneForm = 1087;
constexpr int kIdEmbed = 1094;
constexpr int kIdHeader = 1089;
constexpr int kIdHeaderBrowse = 1090;
constexpr int kIdNote = 1092;
constexpr int kIdDistribution = 1081;
constexpr int kIdDistributionBrowse = 1093;
// Index of the third ZONEFORM item (NOMINAL); the EMBED box is shown only while the combo stands
// at this index.
constexpr int kZoneFormNominal = 2;

// CSpecialPage3
constexpr int kIdSummaryFirst = 1265;  // 1265-1269: bits 1, 2, 4, 8, 16
constexpr int kIdUnitsFirst = 1277;    // 1277-1280: units digit 0-3 of STOCKPLOT
constexpr int kUnitsCount = 4;
constexpr int kIdTensFirst = 1281;     // 1281-1283: tens digit 0-2
constexpr int kTensCount = 3;

// CSpecialPage
constexpr int kIdMagnify1 = 1204;
constexpr int kIdMagnify2 = 1205;
constexpr int kIdScale = 1206;

// CSpecialPage4
constexpr int kIdDatabaseFolder = 1080;
constexpr int kIdDatabaseBrowse = 1091;
constexpr int kIdSecondFolder = 1082;
constexpr int kIdSecondButton = 1092;

// A row of radio buttons with consecutive ids in a box of its own (one group).
QGroupBox* RadioGroup(QWidget* parent, const QString& title, int firstId, const QStringList& texts)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < texts.size(); ++i)
        layout->addWidget(NewControl<QRadioButton>(box, firstId + i, texts[i]));
    return box;
}

// A radio group of consecutive ids through the exchange.
void RadioRun(CDataExchange& dx, int first, int count, int& index)
{
    // The exchange takes an initializer list; both groups are short and fixed.
    if (count == kUnitsCount)
        dx.Radio({first, first + 1, first + 2, first + 3}, index);
    else
        dx.Radio({first, first + 1, first + 2}, index);
}

}  // namespace

// A folder "C:/data" gives "C:/data/" followed by CResultDatabase::kCurrentFile, and "C:/data/"
// gives the same result. An empty text, or one of a single character such as "/", comes back
// unchanged, so no file name is proposed at the root.
std::string ProposedDatabaseFile(const std::string& folder)
{
    if (folder.size() <= 1)
        return folder;
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    return path + CResultDatabase::kCurrentFile;
}

// The path up to and including its last "/": "/db/res/x.db" gives "/db/res/". A path with no "/"
// is returned whole.
std::string FolderOfChosenFile(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

// ---------------------------------------------------------------------------------

CFlavorOptionPage::CFlavorOptionPage(std::string title, CFlavorFile* flavor, std::vector<ComboRow> combos,
                                     std::vector<CheckRow> checks)
    : CSorviPropertyPage(std::move(title)), m_pFlavor(flavor), m_combos(std::move(combos)),
      m_checks(std::move(checks))
{
}

// Returns the combo with this id if one was already made by CreateControls or an earlier call.
// Otherwise it makes one and fills it with the items of the combo row that has this id, in the
// row's order. A combo is filled only once, at creation, so items are never doubled.
QComboBox* CFlavorOptionPage::Combo(int id)
{
    if (auto* combo = FindControl<QComboBox>(this, id))
        return combo;
    auto* combo = NewControl<QComboBox>(this, id);
    for (const ComboRow& row : m_combos)
        if (row.id == id)
            for (const char* item : row.items)
                combo->addItem(QString::fromLatin1(item));
    return combo;
}

QWidget* CFlavorOptionPage::Check(int id, const QString& text)
{
    return NewControl<QCheckBox>(this, id, text);
}

// Check rows exchange through m_checkValues, where slot i belongs to m_checks[i]; the page's own
// fields follow in ExchangeExtra.
void CFlavorOptionPage::DoDataExchange(CDataExchange& dx)
{
    for (size_t i = 0; i < m_checks.size(); ++i)
        dx.Check(m_checks[i].id, m_checkValues[i]);
    ExchangeExtra(dx);
}

// The order matters. Check values and extra fields are read from the flavor before
// UpdateData(false) pushes them into the controls. Combo selections are then set on the combos
// directly, and AfterLoad runs last, so page 2 shows or hides EMBED from the zone form just
// selected. Without a flavor, each row shows its own initial value and the extra fields keep their
// member defaults.
bool CFlavorOptionPage::OnInitDialog()
{
    for (size_t i = 0; i < m_checks.size(); ++i)
        m_checkValues[i] = m_pFlavor ? (FieldOf(*m_pFlavor, m_checks[i].field) != 0 ? 1 : 0) : m_checks[i].initial;
    if (m_pFlavor)
        LoadExtra(*m_pFlavor);
    UpdateData(false);
    for (const ComboRow& row : m_combos)
        SelectItem(Combo(row.id), m_pFlavor ? FieldOf(*m_pFlavor, row.field) : row.initial);
    AfterLoad();
    return true;
}

void CFlavorOptionPage::OnOK()
{
    // Without a flavor the page has nowhere to write, so every edit on it is dropped.
    if (!m_pFlavor)
        return;
    for (const ComboRow& row : m_combos) {
        int& value = FieldOf(*m_pFlavor, row.field);
        // StoredItem receives the flavor's current value along with the combo, and its result
        // replaces that value.
        value = StoredItem(FindControl<QComboBox>(this, row.id), value);
    }
    for (size_t i = 0; i < m_checks.size(); ++i) {
        int& value = FieldOf(*m_pFlavor, m_checks[i].field);
        // As with the combos, each check row is stored from the old value and the box's state
        // together.
        value = StoredCheck(value, m_checkValues[i] != 0);
    }
    // Extra fields are stored last, after every row.
    StoreExtra(*m_pFlavor);
}

// ---------------------------------------------------------------------------------

CSpecialPage::CSpecialPage(CFlavorFile* flavor)
    : CFlavorOptionPage(QObject::tr("Outputs").toStdString(), flavor,
                        {
                            {1081, Flavor::OPT_DMS, 0, {"OFF", "ON"}},
                            {1071, Flavor::OPT_AUTOPRINT, 1, {"OFF", "ON", "OUT"}},
                            {1069, Flavor::OPT_REPORT, 0, {"DEV", "NOM", "ACT", "OUTDEV", "OUTOUT"}},
                            {1082, Flavor::OPT_COLUMNS, 1, {"BEST", "SECTIONS", "CALCS"}},
                            {1072, Flavor::OPT_AUTOPLOT, 0, {"OFF", "ON", "OUT", "EMBEDDED", "TEMPLATE"}},
                            {1188, Flavor::OPT_EXPLODE, 0, {"OFF", "ENDS", "ALL", "ENDSSEP", "ALLSEP"}},
                            {1084, Flavor::OPT_WHISKER, -1, {"OFF", "OUTTOL", "NOMINAL"}},
                            {1269, kFieldXyzFormat, 0, {"0", "1", "2"}},
                        },
                        {
                            {1076, Flavor::OPT_SAVEAS, 0},
                            {1078, Flavor::OPT_SAVEBCD, 0},
                            {1073, Flavor::OPT_SAVECMM, 0},
                            {1097, Flavor::OPT_POINTEXCEPT, 0},
                            {1077, Flavor::OPT_SAVECSV, 0},
                            {1075, Flavor::OPT_SAVEIGES, 0},
                            {1083, Flavor::OPT_PLOTEDGES, 1},
                            {1085, Flavor::OPT_SHOWTOLS, 0},
                            {1074, Flavor::OPT_SAVEXYZ, 0},
                            {1093, Flavor::OPT_SAVEMCL, 0},
                            {1094, Flavor::OPT_SAVEBESTFIT, 0},
                            {1095, kFieldXyzBestFit, 0},
                            {1096, kFieldCalcCmm, 0},
                        })
{
}

// Each check id placed here must be one of the constructor's check rows, because DoDataExchange
// exchanges every row by id. Combos come from Combo(), so they carry their row's items.
void CSpecialPage::CreateControls()
{
    auto* layout = new QHBoxLayout(this);
    auto* report = new QFormLayout;
    report->addRow(tr("Angles in degrees, minutes, seconds (DMS)"), Combo(1081));
    report->addRow(tr("Print the report (AUTOPRINT)"), Combo(1071));
    report->addRow(tr("Report values (REPORT)"), Combo(1069));
    report->addRow(tr("Summary columns (COLUMNS)"), Combo(1082));
    report->addRow(tr("Plots (AUTOPLOT)"), Combo(1072));
    report->addRow(tr("Edge plots (EXPLODE)"), Combo(1188));
    report->addRow(tr("Whiskers (WHISKER)"), Combo(1084));
    report->addRow(tr("Point file layout (XYZFORMAT)"), Combo(1269));
    report->addRow(Check(1083, tr("Plot the edges (PLOTEDGES)")));
    report->addRow(Check(1085, tr("Show tolerances (SHOWTOLS)")));
    auto* magnify = new QHBoxLayout;
    // MAGNIFY takes two numbers, one edit each; both are exchanged as doubles in ExchangeExtra.
    magnify->addWidget(NewControl<QLineEdit>(this, kIdMagnify1));
    magnify->addWidget(NewControl<QLineEdit>(this, kIdMagnify2));
    report->addRow(tr("Magnification (MAGNIFY)"), magnify);
    report->addRow(tr("Print scale (SCALE)"), NewControl<QLineEdit>(this, kIdScale));
    layout->addLayout(report);

    auto* files = new QGroupBox(tr("Result files"), this);
    auto* list = new QVBoxLayout(files);
    list->addWidget(Check(1076, tr("Section data (SAVEAS)")));
    list->addWidget(Check(1078, tr("Section points (SAVEBCD)")));
    list->addWidget(Check(1073, tr("CMM report (SAVECMM)")));
    list->addWidget(Check(1097, tr("Point exceptions (POINTEXCEPT)")));
    list->addWidget(Check(1077, tr("Result table (SAVECSV)")));
    list->addWidget(Check(1075, tr("IGES curves (SAVEIGES)")));
    list->addWidget(Check(1074, tr("Point list (SAVEXYZ)")));
    list->addWidget(Check(1095, tr("Point list after the best fit (XYZBESTFIT)")));
    list->addWidget(Check(1093, tr("Mean camber line (SAVEMCL)")));
    list->addWidget(Check(1094, tr("Best-fit results (SAVEBESTFIT)")));
    list->addWidget(Check(1096, tr("Calculate the CMM report (CALCCMM)")));
    list->addStretch();
    layout->addWidget(files);
}

// Magnification and scale are not option values, so they are carried as page members outside the
// row tables.
void CSpecialPage::LoadExtra(const CFlavorFile& flavor)
{
    m_magnify1 = flavor.m_magnify1;
    m_magnify2 = flavor.m_magnify2;
    m_scale = flavor.m_scale;
}

void CSpecialPage::StoreExtra(CFlavorFile& flavor)
{
    flavor.m_magnify1 = m_magnify1;
    flavor.m_magnify2 = m_magnify2;
    flavor.m_scale = m_scale;
}

void CSpecialPage::ExchangeExtra(CDataExchange& dx)
{
    dx.Double(kIdMagnify1, m_magnify1);
    dx.Double(kIdMagnify2, m_magnify2);
    dx.Double(kIdScale, m_scale);
}

// ---------------------------------------------------------------------------------

CSpecialPage2::CSpecialPage2(CFlavorFile* flavor)
    : CFlavorOptionPage(QObject::tr("Plots and notes").toStdString(), flavor,
                        {
                            {kIdZoneForm, Flavor::OPT_ZONEFORM, 0, {"OFF", "CHORD", "NOMINAL", "MCL"}},
                            {1257, Flavor::OPT_SAVEAVG, 0, {"OFF", "NOM", "DIST"}},
                        },
                        {
                            {1088, Flavor::OPT_DRILL, 0},
                            {kIdEmbed, Flavor::OPT_EMBED, 0},
                            {1086, Flavor::OPT_MIRVANE, 0},
                            {1258, kFieldBestFitAvgFind, 1},
                            {1259, kFieldBestFitAvgOut, 0},
                        })
{
}

// ZONEFORM, EMBED and the two averaged best-fit checks are rows of the base class; the header,
// note and distribution edits are this page's extra text fields.
void CSpecialPage2::CreateControls()
{
    auto* form = new QFormLayout(this);
    form->addRow(tr("Zone form (ZONEFORM)"), Combo(kIdZoneForm));
    form->addRow(Check(kIdEmbed, tr("Embed the zone form in the form plot (EMBED)")));
    form->addRow(Check(1088, tr("Centre-drill correction (DRILL)")));
    form->addRow(Check(1086, tr("Lot statistics (MIRVANE)")));

    auto* header = new QHBoxLayout;
    header->addWidget(NewControl<QLineEdit>(this, kIdHeader));
    auto* headerBrowse = NewControl<QPushButton>(this, kIdHeaderBrowse, tr("Browse..."));
    header->addWidget(headerBrowse);
    form->addRow(tr("Report header file (HEADER)"), header);
    form->addRow(tr("Note (NOTE)"), NewControl<QLineEdit>(this, kIdNote));

    form->addRow(tr("Averaged analysis (SAVEAVG)"), Combo(1257));
    auto* dist = new QHBoxLayout;
    dist->addWidget(NewControl<QLineEdit>(this, kIdDistribution));
    auto* distBrowse = NewControl<QPushButton>(this, kIdDistributionBrowse, tr("Browse..."));
    dist->addWidget(distBrowse);
    form->addRow(tr("Distribution file (SAVEAVG DIST)"), dist);
    form->addRow(Check(1258, tr("Find the average best fit (BESTFITAVGFIND)")));
    form->addRow(Check(1259, tr("Write the average best fit (BESTFITAVGOUT)")));

    // Changing the zone form updates EMBED at once. AfterLoad calls the same handler, because
    // selecting the index a combo already shows emits no change signal.
    connect(FindControl<QComboBox>(this, kIdZoneForm), &QComboBox::currentIndexChanged, this,
            [this] { OnZoneFormChanged(); });
    // Both browse buttons share Browse; they differ only in the edit they fill, the default
    // extension and the filter.
    connect(headerBrowse, &QPushButton::clicked, this, [this] { Browse(kIdHeader, "HDR", kFilterHeader); });
    connect(distBrowse, &QPushButton::clicked, this,
            [this] { Browse(kIdDistribution, "DST", kFilterDistribution); });
}

void CSpecialPage2::LoadExtra(const CFlavorFile& flavor)
{
    m_header = flavor.m_headerText;
    m_note = flavor.m_noteText;
    m_distribution = flavor.m_distributionFile;
}

void CSpecialPage2::StoreExtra(CFlavorFile& flavor)
{
    // The writer writes HEADER and NOTE only while their option is on, so the text
    // decides: a typed text is written, a cleared one is not.
    flavor.m_headerText = m_header;
    flavor.m_noteText = m_note;
    // Neither option has a row or a box on this page. StoredCheck gets each option's old value and
    // whether its text is non-empty.
    int& header = flavor.m_options[CFlavorFile::OPT_HEADER];
    int& note = flavor.m_options[CFlavorFile::OPT_NOTE];
    header = StoredCheck(header, !m_header.empty());
    note = StoredCheck(note, !m_note.empty());
    flavor.m_distributionFile = m_distribution;
}

void CSpecialPage2::ExchangeExtra(CDataExchange& dx)
{
    dx.Text(kIdNote, m_note);
    dx.Text(kIdDistribution, m_distribution);
    dx.Text(kIdHeader, m_header);
}

void CSpecialPage2::AfterLoad()
{
    OnZoneFormChanged();
}

void CSpecialPage2::OnZoneFormChanged()
{
    // EMBED means something only for the nominal zone form; its value is kept either way.
    if (QWidget* embed = GetDlgItem(kIdEmbed))
        embed->setVisible(FindControl<QComboBox>(this, kIdZoneForm)->currentIndex() == kZoneFormNominal);
}

// With mustExist set, ChooseFiles warns and asks again for a missing file. An extensionless name
// that does not exist gets the extension first, so "logo" is checked as "logo.HDR". The edit's
// text is the starting path, and a cancel leaves the edit untouched.
void CSpecialPage2::Browse(int editId, const char* extension, int filterId)
{
    auto* edit = FindControl<QLineEdit>(this, editId);
    FileDialogRequest request;
    request.mustExist = true;
    request.defaultSuffix = extension;
    request.filter = FormatMessage(filterId);
    request.initialPath = edit->text().toStdString();
    const std::string path = ChooseFile(this, request);
    if (!path.empty())
        edit->setText(QString::fromStdString(path));
}

// ---------------------------------------------------------------------------------

CSpecialPage3::CSpecialPage3(CFlavorFile* flavor)
    : CFlavorOptionPage(QObject::tr("Summary and stock").toStdString(), flavor,
                        {
                            {1271, Flavor::OPT_MCLPOINTLE, 0, {"TIPARC", "STACKARC", "STACK_X", "STACK_Y", "END_X", "END_Y"}},
                            {1273, Flavor::OPT_MCLPOINTTE, 0, {"TIPARC", "STACKARC", "STACK_X", "STACK_Y", "END_X", "END_Y"}},
                            {1272, Flavor::OPT_PICKUPSIDELE, 0, {"NORMAL", "X", "Y", "SQUARE"}},
                            {1274, Flavor::OPT_PICKUPSIDETE, 0, {"NORMAL", "X", "Y", "SQUARE"}},
                        },
                        {
                            {1276, kFieldStockMinMax, 0},
                        })
{
}

// Summary box ids follow bit numbers: kIdSummaryFirst + 2 is the Mean box, which stands for bit
// value 4.
void CSpecialPage3::CreateControls()
{
    auto* layout = new QGridLayout(this);
    auto* summary = new QGroupBox(tr("Statistic lines of the summary (SUMMARY)"), this);
    auto* lines = new QVBoxLayout(summary);
    const char* const statistics[] = {"Minimum", "Maximum", "Mean", "Sum", "Range"};
    for (int bit = 0; bit < 5; ++bit)
        lines->addWidget(NewControl<QCheckBox>(summary, kIdSummaryFirst + bit, tr(statistics[bit])));
    layout->addWidget(summary, 0, 0);

    auto* ends = new QFormLayout;
    ends->addRow(tr("Mean camber line, LE end (MCLPOINTLE)"), Combo(1271));
    ends->addRow(tr("Mean camber line, TE end (MCLPOINTTE)"), Combo(1273));
    ends->addRow(tr("Pick-up side, LE (PICKUPSIDELE)"), Combo(1272));
    ends->addRow(tr("Pick-up side, TE (PICKUPSIDETE)"), Combo(1274));
    layout->addLayout(ends, 0, 1);

    // Radio index 0 to 3 is the units digit of STOCKPLOT, and the tens group beside it gives the
    // tens digit.
    layout->addWidget(RadioGroup(this, tr("Stock labels (STOCKPLOT units)"), kIdUnitsFirst,
                                 {tr("None"), tr("Stations out of tolerance"),
                                  tr("First and last station of each run out of tolerance"), tr("Every station")}),
                      1, 0);
    layout->addWidget(RadioGroup(this, tr("Stock label values (STOCKPLOT tens)"), kIdTensFirst,
                                 {tr("Stock"), tr("Excess over the violated limit"), tr("Stock (mode 2)")}),
                      1, 1);
    layout->addWidget(Check(1276, tr("Label the zone minimum and maximum (STOCKMINMAX)")), 2, 0, 1, 2);
}

void CSpecialPage3::LoadExtra(const CFlavorFile& flavor)
{
    // An m_summary of 22 (binary 10110) checks Maximum, Mean and Range.
    for (int bit = 0; bit < 5; ++bit)
        m_summaryBits[size_t(bit)] = (flavor.m_summary >> bit) & 1u ? 1 : 0;
    // STOCKPLOT holds two digits. A value of 21 selects units 1 ("Stations out of tolerance") and
    // tens 2 ("Stock (mode 2)").
    m_units = flavor.m_stockPlot % 10;
    m_tens = flavor.m_stockPlot / 10;
}

void CSpecialPage3::StoreExtra(CFlavorFile& flavor)
{
    // The summary is rebuilt from the five boxes alone, starting at 0, so bits above the fifth are
    // not carried over.
    unsigned int summary = 0;
    for (int bit = 0; bit < 5; ++bit)
        if (m_summaryBits[size_t(bit)])
            summary |= 1u << bit;
    flavor.m_summary = summary;
    // A digit without a button of its own is kept.
    const int units = StoredIndex(m_units, flavor.m_stockPlot % 10);
    const int tens = StoredIndex(m_tens, flavor.m_stockPlot / 10);
    // For example, units 3 and tens 1 store 13.
    flavor.m_stockPlot = tens * 10 + units;
}

void CSpecialPage3::ExchangeExtra(CDataExchange& dx)
{
    for (int bit = 0; bit < 5; ++bit)
        dx.Check(kIdSummaryFirst + bit, m_summaryBits[size_t(bit)]);
    RadioRun(dx, kIdUnitsFirst, kUnitsCount, m_units);
    RadioRun(dx, kIdTensFirst, kTensCount, m_tens);
}

// ---------------------------------------------------------------------------------

CSpecialPage4::CSpecialPage4(CFlavorFile* flavor)
    : CFlavorOptionPage(QObject::tr("Database").toStdString(), flavor, {},
                        {
                            {1079, Flavor::OPT_SAVEDP, 0},
                            {1081, Flavor::OPT_SAVEDPPLUS, 0},
                        })
{
}

// SAVEDP and SAVEDPPLUS are check rows handled by the base class; the two folders are this page's
// text fields.
void CSpecialPage4::CreateControls()
{
    auto* form = new QFormLayout(this);
    form->addRow(Check(1079, tr("Save the results in the database (SAVEDP)")));
    auto* folder = new QHBoxLayout;
    folder->addWidget(NewControl<QLineEdit>(this, kIdDatabaseFolder));
    auto* browse = NewControl<QPushButton>(this, kIdDatabaseBrowse, tr("Browse..."));
    folder->addWidget(browse);
    form->addRow(tr("Database folder"), folder);
    form->addRow(Check(1081, tr("Save the second table (SAVEDPPLUS)")));
    auto* second = new QHBoxLayout;
    second->addWidget(NewControl<QLineEdit>(this, kIdSecondFolder));
    // The second table's folder is typed; its button has nothing to do.
    auto* secondButton = NewControl<QPushButton>(this, kIdSecondButton, tr("Browse..."));
    secondButton->setEnabled(false);
    second->addWidget(secondButton);
    form->addRow(tr("Second table folder"), second);
    // Only the database folder's button is connected.
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseDatabase(); });
}

void CSpecialPage4::LoadExtra(const CFlavorFile& flavor)
{
    m_databaseFolder = flavor.m_databaseFolder;
    m_secondFolder = flavor.m_secondFolder;
}

void CSpecialPage4::StoreExtra(CFlavorFile& flavor)
{
    flavor.m_databaseFolder = m_databaseFolder;
    flavor.m_secondFolder = m_secondFolder;
}

void CSpecialPage4::ExchangeExtra(CDataExchange& dx)
{
    dx.Text(kIdDatabaseFolder, m_databaseFolder);
    dx.Text(kIdSecondFolder, m_secondFolder);
}

// The typed folder becomes a proposed file through ProposedDatabaseFile, and the chosen file's
// folder goes back into the edit. For example, typing "/db/res" and choosing "/db/res/x.db" leaves
// "/db/res/". With mustExist set, the chosen database file must already exist, and a cancel leaves
// the edit as it was.
void CSpecialPage4::OnBrowseDatabase()
{
    auto* edit = FindControl<QLineEdit>(this, kIdDatabaseFolder);
    FileDialogRequest request;
    request.mustExist = true;
    request.defaultSuffix = "db";
    request.filter = FormatMessage(kFilterDatabase);
    request.initialPath = ProposedDatabaseFile(edit->text().toStdString());
    const std::string path = ChooseFile(this, request);
    if (!path.empty())
        edit->setText(QString::fromStdString(FolderOfChosenFile(path)));
}
