/*
 * Lets the user pick a method for a characteristic or section-parameter code from one or two fixed
 * word lists and returns the choice as text. A static table of MethodRow entries, each serving a
 * range of codes, supplies the words and label messages. FindRow picks the row, the constructor
 * builds the controls, OnInitDialog fills the lists and preselects the current text,
 * OnSelChangeFirst shows or hides the second list, and OnOK joins the chosen words with
 * kMethodSeparator into m_result.
 */
#include "app/dialogs/MethodDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

#include "app/dialogs/MethodText.h"
#include "datafiles/Keyword.h"
#include "platform/Messages.h"

namespace {

constexpr int kIdFirstList = 1093;
constexpr int kIdSecondList = 1094;
constexpr int kIdFirstLabel = 1096;
constexpr int kIdSecondLabel = 1097;
constexpr int kIdTitle = 1098;
constexpr int kIdUseMethod = 1237;
constexpr int kMsgTitle = 10126;
// The chord-angle rows show their second list only from this first-list item (LE_DIST) on.
constexpr int kFirstItemWithSide = 2;

}  // namespace

struct CMethodDialog::MethodRow {
    int first;  // the codes served, first to last
    int last;
    std::vector<const char*> list1;
    int label1;
    std::vector<const char*> list2;  // empty: one list
    int label2;
    bool sideFromLeDist;  // second list shown only from LE_DIST on
};

namespace {

// The chooser table, fixed in the dialog: the words of each list in this order.
const std::vector<CMethodDialog::MethodRow>& Rows()
{
    // The code ranges do not overlap, so FindRow's first match is the only one; negative ranges
    // are looked up as section parameters under the negated code.
    static const std::vector<CMethodDialog::MethodRow> rows = {
        {0, 2, {"ZERO", "DLB"}, 10103, {"STACK", "CONVEX", "CONCAVE", "CENTROID"}, 10263, false},
        {7, 26, {"NORMAL", "XWIDTH", "YWIDTH", "SQUARE"}, 10110,
         {"TIPARC", "STACKARC", "STACKX", "STACKY", "POINTS", "ENDX", "ENDY", "ANGLEOFFSET", "CONVEX_X", "CONCAVE_X",
          "PERCENT_X"},
         10102, false},
        {28, 28, {"TANGENT", "NOSETAIL", "RADCENTER", "CALIPER", "XAXIS", "VORST", "MINCIRCLE"}, 10104, {}, 0, false},
        {29, 31, {"NOSETAIL", "CALIPER", "LE_DIST", "LE_TE", "STACK", "VORST"}, 10104, {"CONCAVE", "CONVEX", "MCL"},
         10247, true},
        {32, 35, {"CHORD", "XAXIS", "YAXIS", "RADIAL", "END_POINT"}, 10108, {}, 0, false},
        {36, 37, {"MCL", "180", "120", "90", "INZONE"}, 10105, {}, 0, false},
        {44, 48, {"REFZERO", "REFDATUM"}, 10106, {}, 0, false},
        {49, 50, {"XPLUS", "XMINUS", "YPLUS", "YMINUS", "ROTATION", "SQUARE_CHORD"}, 10107, {"MEASURED", "BESTFIT"},
         10198, false},
        {51, 52, {"CONSTANT", "VARIABLE", "NOMFILE", "VARFILE"}, 10109, {}, 0, false},
        {57, 58, {"CONSTANT", "VARIABLE"}, 10109, {}, 0, false},
        {63, 66, {"XPLUS", "XMINUS", "YPLUS", "YMINUS", "ANGLE"}, 10108, {}, 0, false},
        {67, 70, {"BASEZERO", "BASEDATUM"}, 10286, {}, 0, false},
        {-21, -20, {"TIPARC", "STACKARC", "STACKX", "STACKY", "ENDX", "ENDY"}, 10102,
         {"NORMAL", "XWIDTH", "YWIDTH", "SQUARE"}, 10110, false},
    };
    return rows;
}

// A code in no range, such as 27, gives null: the first list stays empty and the second is hidden.
const CMethodDialog::MethodRow* FindRow(int code)
{
    for (const CMethodDialog::MethodRow& row : Rows())
        if (code >= row.first && code <= row.last)
            return &row;
    return nullptr;
}

void Fill(QComboBox* list, const std::vector<const char*>& words)
{
    for (const char* w : words)
        list->addItem(QString::fromLatin1(w));
}

// Selects the item that reads exactly text; none when no item does.
void Match(QComboBox* list, const std::string& text)
{
    // The comparison is exact and case sensitive: a stored "convex" does not select CONVEX.
    list->setCurrentIndex(list->findText(QString::fromStdString(text), Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

QString Text(int id, std::initializer_list<std::string_view> args = {})
{
    return QString::fromStdString(FormatMessage(id, args));
}

}  // namespace

bool CMethodDialog::HasMethods(int code)
{
    return FindRow(code) != nullptr;
}

CMethodDialog::CMethodDialog(int code, const std::string& currentText, bool offerUseMethod, QWidget* parent)
    : CSorviDialog(parent), m_code(code), m_row(FindRow(code)), m_result(currentText),
      m_offerUseMethod(offerUseMethod)
{
    if (m_row)
        m_listCount = m_row->list2.empty() ? 1 : 2;
    setWindowTitle(tr("Method"));
    auto* layout = new QVBoxLayout(this);
    m_title = NewControl<QLabel>(this, kIdTitle);
    layout->addWidget(m_title);
    auto* grid = new QGridLayout;
    m_label1 = NewControl<QLabel>(this, kIdFirstLabel);
    m_list1 = NewControl<QComboBox>(this, kIdFirstList);
    m_label2 = NewControl<QLabel>(this, kIdSecondLabel);
    m_list2 = NewControl<QComboBox>(this, kIdSecondList);
    grid->addWidget(m_label1, 0, 0);
    grid->addWidget(m_list1, 0, 1);
    grid->addWidget(m_label2, 1, 0);
    grid->addWidget(m_list2, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    m_useCheck = NewControl<QCheckBox>(this, kIdUseMethod, tr("Use a method"));
    layout->addWidget(m_useCheck);
    layout->addWidget(CreateOkCancel());
    // Only a choice made in the first list can show or hide the second.
    connect(m_list1, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeFirst(); });
}

void CMethodDialog::DoDataExchange(CDataExchange& dx)
{
    dx.Check(kIdUseMethod, m_useMethod);
}

bool CMethodDialog::OnInitDialog()
{
    // An existing method ticks the box; the tick is set before the base OnInitDialog call, which
    // comes ahead of every branch below.
    if (m_offerUseMethod && !m_result.empty())
        m_useMethod = 1;
    CSorviDialog::OnInitDialog();
    if (!m_offerUseMethod)
        m_useCheck->hide();
    // E.g. code 30 names characteristic keyword 30, code -21 section parameter 21.
    const std::string& name = m_code >= 0 ? GetKeywordName(m_code, KEYWORD_CHARACTERISTIC)
                                          : GetKeywordName(-m_code, KEYWORD_SECTION_PARAMETER);
    m_title->setText(Text(kMsgTitle, {name}));
    if (!m_row) {
        m_label2->hide();
        m_list2->hide();
        return true;
    }
    // First-list signals stay blocked while it is filled and preselected, so OnSelChangeFirst does
    // not fire per step; it is called once explicitly below.
    const QSignalBlocker block(m_list1);
    Fill(m_list1, m_row->list1);
    Fill(m_list2, m_row->list2);
    // Both lists start unselected, so a current text matching no word leaves them without a
    // selection.
    m_list1->setCurrentIndex(-1);
    m_list2->setCurrentIndex(-1);
    m_label1->setText(Text(m_row->label1));
    if (m_listCount == 2) {
        if (!m_result.empty()) {
            // A two-list method is the two words joined by kMethodSeparator; LE_DIST, separator,
            // MCL selects LE_DIST and MCL. Text with no separator, or one at position 0, is
            // matched whole against the first list.
            const size_t cut = m_result.find(kMethodSeparator);
            if (cut != std::string::npos && cut > 0) {
                Match(m_list1, m_result.substr(0, cut));
                Match(m_list2, m_result.substr(cut + kMethodSeparator.size()));
            } else {
                Match(m_list1, m_result);
            }
        }
        m_label2->setText(Text(m_row->label2));
        OnSelChangeFirst();
    } else {
        Match(m_list1, m_result);
        m_label2->hide();
        m_list2->hide();
    }
    return true;
}

void CMethodDialog::OnSelChangeFirst()
{
    if (!m_row || m_listCount != 2)
        return;
    // For the LE_DIST-dependent row, no selection (-1), NOSETAIL (0) and CALIPER (1) hide the
    // second list.
    const bool shown = !m_row->sideFromLeDist || m_list1->currentIndex() >= kFirstItemWithSide;
    m_label2->setVisible(shown);
    m_list2->setVisible(shown);
}

std::string CMethodDialog::SelectedOrFirst(const QComboBox* list)
{
    if (list->count() == 0)
        return {};
    // No selection falls back to the first word, so a non-empty list always yields a word.
    const int index = list->currentIndex() >= 0 ? list->currentIndex() : 0;
    return list->itemText(index).toStdString();
}

void CMethodDialog::OnOK()
{
    // The text is built before the exchange but stored only after it succeeds, so a failed
    // exchange leaves m_result as it was. A hidden second list still adds its selected or first
    // word.
    std::string result = SelectedOrFirst(m_list1);
    if (m_listCount == 2) {
        result += kMethodSeparator;
        result += SelectedOrFirst(m_list2);
    }
    if (!UpdateData(true))
        return;
    m_result = result;
    EndDialog(QDialog::Accepted);
}
