/*
 * Implements the nominal data editor. The constructor copies each section of a read CNominalFile
 * into an owned CNomDlgSect and keeps the file's written lines. OnInitDialog fills the sorted
 * section list and creates the drawing pane over a placeholder frame. Button handlers edit the
 * shown section, then ShowSection redraws the header, the point text and the pane. Rows map to
 * records by the section name in the row text, so list order and m_sections order may differ. OnOK
 * validates, writes the file or files, and may hand the path to the convert request.
 */
#include "app/nominaleditor/NominalDlg.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/ColumnDef.h"
#include "app/dialogs/ModalSeam.h"
#include "app/dialogs/PointTolDlg.h"
#include "app/nominaleditor/EndDialog.h"
#include "app/nominaleditor/NominalEditText.h"
#include "app/nominaleditor/SectionDef.h"
#include "datafiles/NominalFile.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

// Message numbers passed to SorviMessageBox and FormatMessage.
enum {
    kMsgCannotWrite = 10039,
    kMsgNoSections = 10089,
    kMsgNameUsed = 10175,
    kMsgNoseTitle = 10176,
    kMsgTailTitle = 10177,
    kMsgClearPoints = 10178,
    kMsgDeleteSection = 10179,
    kMsgConvertNow = 10266,
    kMsgNormalsReverse = 10267,
    kMsgOffPlane = 10283,
    kMsgTooFewPoints = 10905,
    kMsgRefusedLines = 11148,
    kMsgPastedTail = 11144,
};

// The nominal file's reader takes no section of fewer points.
constexpr int kMinSectionPoints = 10;

// The editor's template title; the path follows it.
constexpr const char* kTitle = "Nominal Data";
// Texts of the editor itself.
constexpr const char* kMsgCornersApart = "Must select two points for corners that are separated by exactly one point";
// Its %d arguments are the 1-based corner point numbers from OnSquareOff.
constexpr const char* kMsgSquareOff = "Okay to Square off points define by points %d and %d?";
constexpr const char* kMsgCreateUt = "Create UT file now too?";

// Turns CRLF into LF so the label and the text edit see one break per line.
QString FromText(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

QPushButton* Button(QWidget* parent, int id, const char* text)
{
    return NewControl<QPushButton>(parent, id, QString::fromLatin1(text));
}

// Draws a section row's tab as two blanks; the item keeps its text.
class CSectionRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // Only the drawn text changes; the item text, which sorting and SectionNameOfRow read,
        // keeps its tab.
        return QStyledItemDelegate::displayText(value, locale).replace(QLatin1Char('\t'), QStringLiteral("  "));
    }
};

}  // namespace

// A UA or UAF input was read through the NOM file made beside it: that file is the one
// edited and written, never the UA file.
CNominalDlg::CNominalDlg(const CNominalFile& nominal, QWidget* parent)
    : CSorviDialog(parent), m_nominal(nominal),
      m_path(nominal.GetReadPath().empty() ? nominal.GetPathName() : nominal.GetReadPath())
{
    // A failed read leaves m_sections empty, m_shown at -1 and m_units at its default 0 (inch).
    if (nominal.IsOK()) {
        m_units = nominal.IsInch() ? 0 : 1;
        for (const CNominalSection& s : nominal.GetSections()) {
            auto record = std::make_unique<CNomDlgSect>(true);
            // A negative point count from the file becomes 0, so Reset allocates no matrix.
            const int n = std::max(0, s.m_pointCount);
            record->Reset(n, s.m_vectorFlag, s.m_pairFlag, true);
            record->m_name = s.m_name;
            record->m_orientation = s.m_orientation;
            record->m_z = s.m_z;
            record->m_noseForce = s.m_noseForce;
            record->m_tailForce = s.m_tailForce;
            record->m_skewed = s.m_skewed;
            record->m_noseType = s.m_noseType;
            record->m_tailType = s.m_tailType;
            record->m_noseP1 = s.m_noseP1;
            record->m_noseP2 = s.m_noseP2;
            record->m_tailP1 = s.m_tailP1;
            record->m_tailP2 = s.m_tailP2;
            record->m_leChange = s.m_leChange;
            record->m_teChange = s.m_teChange;
            // Reads a file column defensively: a column shorter than the point count supplies 0
            // for the missing rows.
            auto at = [](const std::vector<double>& v, int k) {
                return k < static_cast<int>(v.size()) ? v[static_cast<size_t>(k)] : 0.0;
            };
            // The normal and pair columns keep the zeros Reset wrote whenever their flags are
            // clear.
            for (int k = 0; k < record->HeldRows(); ++k) {
                double* p = record->Point(k);
                p[CNomDlgSect::kX] = at(s.m_x, k);
                p[CNomDlgSect::kY] = at(s.m_y, k);
                p[CNomDlgSect::kZ] = at(s.m_zs, k);
                if (record->m_hasNormals) {
                    p[CNomDlgSect::kI] = at(s.m_i, k);
                    p[CNomDlgSect::kJ] = at(s.m_j, k);
                    p[CNomDlgSect::kK] = at(s.m_k, k);
                }
                if (record->m_hasTolerancePair) {
                    p[CNomDlgSect::kMinus] = at(s.m_a, k);
                    p[CNomDlgSect::kPlus] = at(s.m_b, k);
                }
            }
            m_sections.push_back(std::move(record));
        }
        // The first section in file order is marked shown here, but OnInitDialog selects list row
        // 0, and ShowSection then sets m_shown to that row's section.
        m_shown = 0;
        // Runs only after every record is filled, because each written section's read values are
        // taken from the records.
        KeepWrittenLines();
        // The conversion's own refusals, so that each line can be mended before it runs.
        if (const int refused = nominal.GetRefusedLineCount(); refused > 0) {
            std::string named;
            for (const std::string& text : nominal.GetRefusedLines())
                named += (named.empty() ? "" : "\n\n") + text;
            SorviMessageBox(parent, FormatMessage(kMsgRefusedLines, {FormatText("%d", refused), named}),
                            MessageKind::Warning);
        }
    } else {
        SorviMessageBox(parent, nominal.GetErrorText());
    }

    // The title shows m_path, which is the read path when the file was read through another one.
    setWindowTitle(QString::fromStdString(std::string(kTitle) + " - " + m_path));
    // Left: the sections and their buttons; middle: header, units and point text with
    // the point buttons; right: the placeholder of the drawing pane.
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_list = NewControl<QListWidget>(this, kListId);
    m_list->setMinimumWidth(180);
    // A row keeps its tab (it is how rows sort and name their section); shown, the tab is
    // a gap, in a fixed font so that the heights and names line up.
    m_list->setItemDelegate(new CSectionRowDelegate(m_list));
    // A fixed-pitch font, with the monospace style hint as the fallback when the named family is
    // absent.
    QFont rowFont(QStringLiteral("Liberation Mono"));
    rowFont.setStyleHint(QFont::Monospace);
    m_list->setFont(rowFont);
    left->addWidget(m_list, 1);
    left->addWidget(Button(this, kNewSectionId, "New Section"));
    left->addWidget(Button(this, kDeleteSectionId, "Delete Section"));
    left->addWidget(Button(this, kNoseId, "Nose..."));
    left->addWidget(Button(this, kTailId, "Tail..."));
    layout->addLayout(left);

    auto* middle = new QVBoxLayout;
    m_headerLabel = NewControl<QLabel>(this, kHeaderId);
    // Leaves room for five header lines.
    m_headerLabel->setMinimumHeight(5 * m_headerLabel->fontMetrics().height());
    m_headerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    middle->addWidget(m_headerLabel);
    auto* units = new QGroupBox(tr("Units"), this);
    auto* unitsRow = new QHBoxLayout(units);
    unitsRow->addWidget(NewControl<QRadioButton>(units, kInchId, tr("Inch")));
    unitsRow->addWidget(NewControl<QRadioButton>(units, kMillimetreId, tr("Millimetre")));
    middle->addWidget(units);
    m_points = NewControl<QTextEdit>(this, kPointsId);
    m_points->setLineWrapMode(QTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Liberation Mono"));
    fixed.setStyleHint(QFont::Monospace);
    m_points->setFont(fixed);
    m_points->setMinimumWidth(420);
    middle->addWidget(m_points, 1);
    auto* pointButtons = new QGridLayout;
    pointButtons->addWidget(Button(this, kReadPointsId, "Read Points"), 0, 0);
    pointButtons->addWidget(Button(this, kPasteId, "Paste"), 0, 1);
    pointButtons->addWidget(Button(this, kClearPointsId, "Clear Points"), 0, 2);
    pointButtons->addWidget(Button(this, kSelectCaretId, "Select Point"), 1, 0);
    pointButtons->addWidget(Button(this, kPointTolId, "Point Tolerances..."), 1, 1);
    pointButtons->addWidget(Button(this, kSquareOffId, "Square Off"), 1, 2);
    middle->addLayout(pointButtons);
    middle->addWidget(CreateOkCancel());
    layout->addLayout(middle, 1);

    // Only reserves space; the pane is created over its geometry in OnInitDialog.
    m_placeholder = NewControl<QFrame>(this, kPlaceholderId);
    m_placeholder->setMinimumSize(360, 360);
    layout->addWidget(m_placeholder, 1);

    // Connects the button found by id to a member handler that takes no arguments.
    auto connectButton = [this](int id, void (CNominalDlg::*handler)()) {
        connect(FindControl<QPushButton>(this, id), &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    connectButton(kNewSectionId, &CNominalDlg::OnNewSection);
    connectButton(kDeleteSectionId, &CNominalDlg::OnDeleteSection);
    connectButton(kReadPointsId, &CNominalDlg::OnReadPoints);
    connectButton(kPasteId, &CNominalDlg::OnPaste);
    connectButton(kClearPointsId, &CNominalDlg::OnClearPoints);
    connectButton(kSelectCaretId, &CNominalDlg::OnSelectAtCaret);
    connectButton(kPointTolId, &CNominalDlg::OnPointTolerances);
    connectButton(kSquareOffId, &CNominalDlg::OnSquareOff);
    // Nose and tail share OnEnd, told apart by the flag.
    connect(FindControl<QPushButton>(this, kNoseId), &QPushButton::clicked, this, [this] { OnEnd(true); });
    connect(FindControl<QPushButton>(this, kTailId), &QPushButton::clicked, this, [this] { OnEnd(false); });
    // A double-click opens the section definition of the current row.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnEditSection(); });
    // Row changes before the pane exists are ignored; ShowSection runs once explicitly in
    // OnInitDialog.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) {
        if (m_pane)
            ShowSection();
    });
}

CNominalDlg::~CNominalDlg() = default;

// Any failure to read or split the file returns early, leaving m_written and every record's
// m_written null, so writing falls back to NominalFileBody.
void CNominalDlg::KeepWrittenLines()
{
    std::string bytes;
    auto file = std::make_unique<WrittenNominal>();
    std::vector<std::vector<WrittenLine>> blocks;
    if (!ReadFileBytes(m_path, bytes) ||
        !SplitWrittenNominal(bytes, m_nominal.GetLineRoles(), static_cast<int>(m_sections.size()), *file, blocks))
        return;
    file->units = m_units;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        auto written = std::make_shared<WrittenSection>();
        // Indexed like m_sections, which is still in file order at this point.
        written->lines = std::move(blocks[i]);
        written->read = ValuesOf(*m_sections[i]);
        m_sections[i]->m_written = std::move(written);
    }
    m_written = std::move(file);
}

void CNominalDlg::DoDataExchange(CDataExchange& dx)
{
    // Only the units are exchanged; the header and the point text are set directly by ShowSection.
    dx.Radio({kInchId, kMillimetreId}, m_units);
}

bool CNominalDlg::OnInitDialog()
{
    {
        // Signals are blocked so currentRowChanged does not call ShowSection while rows are added.
        const QSignalBlocker quiet(m_list);
        for (const auto& section : m_sections)
            AddRow(*section);
        // Row 0 holds the lowest row text, which is not necessarily the first section in the file.
        if (m_list->count() > 0)
            m_list->setCurrentRow(0);
    }
    // The layout has placed the placeholder by now; the pane takes its rectangle.
    if (QLayout* l = layout())
        l->activate();
    m_pane = new CDrawNominal(this, m_placeholder->geometry());
    ShowSection();
    // Taken after the first ShowSection and forced to black without underline; OnPaste applies it
    // to the whole text.
    m_defaultFormat = m_points->currentCharFormat();
    m_defaultFormat.setForeground(QBrush(Qt::black));
    m_defaultFormat.setFontUnderline(false);
    return true;
}

void CNominalDlg::resizeEvent(QResizeEvent* event)
{
    CSorviDialog::resizeEvent(event);
    // The pane is not in the layout, so it is moved by hand to follow the placeholder.
    if (m_pane)
        m_pane->setGeometry(m_placeholder->geometry());
}

// --- Rows and sections -------------------------------------------------------------------

std::vector<std::string> CNominalDlg::RowTexts() const
{
    std::vector<std::string> rows;
    for (int i = 0; i < m_list->count(); ++i)
        rows.push_back(m_list->item(i)->text().toStdString());
    return rows;
}

int CNominalDlg::AddRow(const CNomDlgSect& section)
{
    // SortedRowIndex picks the insertion point among the current row texts, keeping the list in
    // ascending order.
    const std::string row = SectionRowText(section);
    const int index = SortedRowIndex(RowTexts(), row);
    m_list->insertItem(index, QString::fromStdString(row));
    return index;
}

int CNominalDlg::FindSection(const std::string& name) const
{
    // The first exact name match wins; -1 when there is none.
    for (size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i]->m_name == name)
            return static_cast<int>(i);
    return -1;
}

int CNominalDlg::SelectedSection() const
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return -1;
    // An empty name from the row text means the row names no section.
    const std::string name = SectionNameOfRow(item->text().toStdString());
    return name.empty() ? -1 : FindSection(name);
}

CNomDlgSect* CNominalDlg::Shown()
{
    // m_shown is -1 after a delete or with nothing selected; any index outside m_sections gives
    // null.
    return m_shown >= 0 && m_shown < static_cast<int>(m_sections.size()) ? m_sections[size_t(m_shown)].get()
                                                                         : nullptr;
}

// Raw pointers for the writers and checks; they stay valid only while m_sections is unchanged.
std::vector<const CNomDlgSect*> CNominalDlg::SectionPointers() const
{
    std::vector<const CNomDlgSect*> out;
    for (const auto& s : m_sections)
        out.push_back(s.get());
    return out;
}

void CNominalDlg::ShowSection()
{
    const int index = SelectedSection();
    if (index < 0) {
        // No row selected (the last one was deleted): nothing is shown.
        m_shown = -1;
        m_header.clear();
        m_headerLabel->clear();
        m_points->clear();
        if (m_pane) {
            // The pane's end marks are cleared too, so a later colouring finds none.
            m_pane->m_noseP1 = m_pane->m_noseP2 = m_pane->m_tailP1 = m_pane->m_tailP2 = -1;
            m_pane->SetSection(nullptr);
        }
        return;
    }
    CNomDlgSect& s = *m_sections[size_t(index)];
    m_header = SectionHeaderText(s);
    m_headerLabel->setText(FromText(m_header));
    m_points->setPlainText(FromText(PointLinesText(s)));
    // Pushes m_units to the radio buttons; the units belong to the whole file, not to a section.
    UpdateData(false);
    if (m_pane) {
        m_pane->m_noseP1 = s.m_noseP1;
        m_pane->m_noseP2 = s.m_noseP2;
        m_pane->m_tailP1 = s.m_tailP1;
        m_pane->m_tailP2 = s.m_tailP2;
        m_pane->SetSection(&s);
    }
    // Set after the pane gets the record, so Shown() follows the displayed section.
    m_shown = index;
    ColourPointLines(false);
}

void CNominalDlg::ColourPointLines(bool scroll)
{
    if (!m_pane)
        return;
    QTextDocument* doc = m_points->document();
    // Only lines that name a point are coloured: the smaller of the document's block count and the
    // pane's point count.
    const int lines = std::min(doc->blockCount(), m_pane->m_pointCount);
    const int ends[4] = {m_pane->m_noseP1, m_pane->m_noseP2, m_pane->m_tailP1, m_pane->m_tailP2};
    for (int k = 0; k < lines; ++k) {
        QColor wanted(Qt::black);
        // End marks win over selection, so a point that is both is blue.
        if (std::find(std::begin(ends), std::end(ends), k) != std::end(ends))
            wanted = QColor(0, 0, 255);
        else if (k == m_pane->m_selected1 || k == m_pane->m_selected2)
            wanted = QColor(255, 0, 0);
        const QTextBlock block = doc->findBlockByNumber(k);
        // An empty line has no fragment and counts as black.
        const QColor now = block.begin().atEnd() ? QColor(Qt::black)
                                                 : block.begin().fragment().charFormat().foreground().color();
        // Lines that already have the wanted colour are skipped, so most calls leave the document
        // untouched.
        if (now == wanted)
            continue;
        // A cursor of its own: the user's selection stays as it is.
        QTextCursor line(block);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(QBrush(wanted));
        // Coloured lines are underlined, and black ones lose any underline.
        format.setFontUnderline(wanted != QColor(Qt::black));
        line.mergeCharFormat(format);
    }
    if (scroll && m_pane->m_lastClicked >= 0) {
        const QTextBlock top = doc->findBlockByNumber(std::max(0, m_pane->m_lastClicked - 8));
        if (top.isValid())
            m_points->verticalScrollBar()->setValue(
                static_cast<int>(doc->documentLayout()->blockBoundingRect(top).top()));
    }
}

void CNominalDlg::OnDrawNominalCommand(int id)
{
    // Other pane commands need nothing from the editor.
    if (id == CDrawNominal::kCmdPointSelected)
        ColourPointLines(true);
}

// --- Section buttons ---------------------------------------------------------------------

void CNominalDlg::OnNewSection()
{
    // Starts an empty definition; the name is checked for duplicates only after the dialog closes.
    CSectionDef dlg("", 0.0, 0.0, 0.0, 0, 0, this);
    if (::DoModal(dlg) != QDialog::Accepted)
        return;
    for (const auto& s : m_sections)
        if (IsSameSectionName(s->m_name, dlg.m_name)) {
            SorviMessageBox(this, kMsgNameUsed, {dlg.m_name});
            return;
        }
    auto record = std::make_unique<CNomDlgSect>(true);
    record->m_name = dlg.m_name;
    record->m_z = dlg.m_z;
    record->m_leChange = dlg.m_leChange;
    record->m_teChange = dlg.m_teChange;
    record->m_orientation = dlg.m_orientation;
    record->m_skewed = dlg.m_skewed;
    int row = 0;
    {
        const QSignalBlocker quiet(m_list);
        row = AddRow(*record);
        m_list->setCurrentRow(row);
    }
    // The record goes at the list row index, clamped to the end; because rows map by name, this
    // only places it among the records.
    const size_t at = std::min(static_cast<size_t>(row), m_sections.size());
    m_sections.insert(m_sections.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
    ShowSection();
}

void CNominalDlg::OnEditSection()
{
    const int index = SelectedSection();
    if (index < 0)
        return;
    CNomDlgSect& s = *m_sections[size_t(index)];
    CSectionDef dlg(s.m_name, s.m_z, s.m_leChange, s.m_teChange, s.m_orientation, s.m_skewed, this);
    if (::DoModal(dlg) != QDialog::Accepted)
        return;
    s.m_z = dlg.m_z;
    s.m_leChange = dlg.m_leChange;
    s.m_teChange = dlg.m_teChange;
    s.m_orientation = dlg.m_orientation;
    s.m_skewed = dlg.m_skewed;
    {
        const QSignalBlocker quiet(m_list);
        // The row is removed and added again so that its text and sort position follow the edited
        // values; the name is never changed here.
        delete m_list->takeItem(m_list->currentRow());
        m_list->setCurrentRow(AddRow(s));
    }
    ShowSection();
}

void CNominalDlg::OnDeleteSection()
{
    const int index = SelectedSection();
    if (index < 0)
        return;
    // The confirmation names the section; any answer but Yes leaves everything as it was.
    if (SorviMessageBox(this, kMsgDeleteSection, {m_sections[size_t(index)]->m_name}, MessageKind::Warning,
                        MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // The pane never keeps a deleted record.
    if (m_pane)
        m_pane->SetSection(nullptr);
    m_shown = -1;
    // Its "!!" lines are kept, as the file's other comment lines are.
    if (const auto& written = m_sections[size_t(index)]->m_written; written && m_written)
        for (std::string& comment : KeptCommentLines(*written))
            m_written->deletedComments.push_back(std::move(comment));
    // index is the record found by name; it is independent of the list row removed below.
    m_sections.erase(m_sections.begin() + index);
    {
        const QSignalBlocker quiet(m_list);
        const int row = m_list->currentRow();
        delete m_list->takeItem(row);
        // The next row takes the deleted row's place; deleting the last row selects nothing, and
        // ShowSection then clears the view.
        m_list->setCurrentRow(row < m_list->count() ? row : -1);
    }
    ShowSection();
}

void CNominalDlg::OnEnd(bool nose)
{
    CNomDlgSect* s = Shown();
    if (!s || !m_pane)
        return;
    int& p1 = nose ? s->m_noseP1 : s->m_tailP1;
    int& p2 = nose ? s->m_noseP2 : s->m_tailP2;
    int& force = nose ? s->m_noseForce : s->m_tailForce;
    int& type = nose ? s->m_noseType : s->m_tailType;
    // Stored ends are 0-based with negatives for none, but the dialog uses 1-based numbers with 0
    // for none: index 4 shows as 5, and -1 shows as 0.
    auto oneBased = [](int p) { return p >= 0 ? p + 1 : 0; };
    // Any pane selection proposes the end points in place of the stored ones.
    const bool selected = m_pane->m_selected1 >= 0 || m_pane->m_selected2 >= 0;
    const int first = oneBased(selected ? m_pane->m_selected1 : p1);
    const int second = oneBased(selected ? m_pane->m_selected2 : p2);
    // The title carries the section's point count.
    const std::string title = FormatMessage(nose ? kMsgNoseTitle : kMsgTailTitle, {FormatText("%d", s->m_pointCount)});
    CEndDialog dlg(force, type, first, second, s->m_pointCount, title, this);
    if (::DoModal(dlg) != QDialog::Accepted)
        return;
    // Back to 0-based: 0 (none) becomes -1, and 5 becomes 4.
    p1 = dlg.m_firstPoint - 1;
    p2 = dlg.m_secondPoint - 1;
    force = dlg.m_force;
    type = dlg.m_endType;
    (nose ? m_pane->m_noseP1 : m_pane->m_tailP1) = p1;
    (nose ? m_pane->m_noseP2 : m_pane->m_tailP2) = p2;
    // The selection used for the proposal is cleared once the end is set.
    m_pane->OnCommand(CDrawNominal::kCmdClearSelection);
    ColourPointLines(false);
}

// --- Point buttons -----------------------------------------------------------------------

void CNominalDlg::OnReadPoints()
{
    CNomDlgSect* s = Shown();
    if (!s)
        return;
    CColumnDef columns(this);
    if (::DoModal(columns) != QDialog::Accepted)
        return;
    // Reads the units radio into m_units before the points are parsed.
    UpdateData(true);
    std::vector<std::string> lines;
    // Every text line goes to ReadPastedPoints in order, blank ones included.
    for (QTextBlock b = m_points->document()->begin(); b.isValid(); b = b.next())
        lines.push_back(b.text().toStdString());
    const PastedPoints pasted = ReadPastedPoints(lines, columns.m_columns, columns.m_separator, *s);
    // A misread line reads nothing: the text stays as it is, that line selected to be mended.
    if (pasted.refusedLine >= 0) {
        SorviMessageBox(this, kMsgPastedTail, {FormatText("%d", pasted.refusedLine + 1), pasted.refusedText},
                        MessageKind::Warning);
        QTextCursor line(m_points->document()->findBlockByNumber(pasted.refusedLine));
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        m_points->setTextCursor(line);
        m_points->setFocus();
        return;
    }
    // The reversal index and the one after it are reported, and the points are stored anyway.
    if (pasted.reversal >= 0)
        SorviMessageBox(this, kMsgNormalsReverse,
                        {FormatText("%d", pasted.reversal), FormatText("%d", pasted.reversal + 1)},
                        MessageKind::Warning);
    StorePastedPoints(*s, pasted);
    // ShowSection rewrites the point text from the stored record.
    ShowSection();
}

void CNominalDlg::OnPaste()
{
    // Changes only the text; the section's points change only through Read Points.
    m_points->paste();
    // Pasted text comes in black, without the colours and underlines of shown lines.
    QTextCursor all(m_points->document());
    all.select(QTextCursor::Document);
    all.setCharFormat(m_defaultFormat);
}

void CNominalDlg::OnClearPoints()
{
    CNomDlgSect* s = Shown();
    if (!s)
        return;
    if (SorviMessageBox(this, kMsgClearPoints, {}, MessageKind::Warning, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    m_points->clear();
    // With full false, the name, z, ends and FORCE fields are kept; only the points and the count
    // go, while both flags stay.
    s->Reset(0, s->m_hasNormals, s->m_hasTolerancePair, false);
    if (m_pane)
        m_pane->SetSection(s);
    ShowSection();
}

void CNominalDlg::OnSelectAtCaret()
{
    if (!Shown() || !m_pane)
        return;
    // The caret's 0-based line number is taken as the point index.
    const int line = m_points->textCursor().blockNumber();
    // A line below the last point names no point.
    if (line >= m_pane->m_pointCount)
        return;
    m_pane->Select(true, line);
    m_pane->update();
    ColourPointLines(false);
}

void CNominalDlg::OnPointTolerances()
{
    CNomDlgSect* s = Shown();
    if (!s)
        return;
    // Starts with zero tolerances, first and last 0 and step 1; ApplyPointTolerances interprets
    // the chosen range.
    CPointTolDlg dlg(0.0, 0.0, this);
    dlg.m_first = 0;
    dlg.m_last = 0;
    dlg.m_step = 1;
    if (::DoModal(dlg) != QDialog::Accepted)
        return;
    ApplyPointTolerances(*s, dlg.m_plus, dlg.m_minus, dlg.m_first, dlg.m_last, dlg.m_step);
    ShowSection();
}

void CNominalDlg::OnSquareOff()
{
    CNomDlgSect* s = Shown();
    // Needs at least 10 usable points, counting only rows that are both declared and held.
    if (!s || !m_pane || std::min(s->m_pointCount, s->HeldRows()) < 10)
        return;
    int q = m_pane->m_selected1, r = m_pane->m_selected2;
    // OrderSquareCorners may reorder q and r, and refuses corners that are not exactly one point
    // apart.
    if (!OrderSquareCorners(std::min(s->m_pointCount, s->HeldRows()), q, r)) {
        SorviMessageBox(this, kMsgCornersApart, MessageKind::Warning);
        return;
    }
    // The question shows 1-based point numbers.
    if (SorviMessageBox(this, FormatText(kMsgSquareOff, q + 1, r + 1), MessageKind::Information,
                        MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    SquareOffCorner(*s, q, r);
    ShowSection();
}

// --- OK: the nominal file ------------------------------------------------------------------

bool CNominalDlg::WriteNominalFile(const std::string& path, bool companion)
{
    CTextFile file;
    // A failed Open skips the writing; for an opened file, the result of Close decides success.
    bool ok = file.Open(path, CTextFile::Mode::Write);
    if (ok) {
        // With written lines, the unchanged parts are copied as read; otherwise the file's
        // comments are written, then a freshly formatted body.
        if (m_written) {
            file.WriteString(NominalFileText(*m_written, m_units, SectionPointers(), companion));
        } else {
            m_nominal.WriteComments(file);
            file.WriteString(NominalFileBody(m_units, SectionPointers(), companion));
        }
        ok = file.Close();
    }
    if (!ok)
        SorviMessageBox(this, kMsgCannotWrite, {path, file.GetErrorReason()});
    return ok;
}

void CNominalDlg::OnOK()
{
    // An editor without sections has nothing to write.
    if (m_sections.empty()) {
        SorviMessageBox(this, kMsgNoSections);
        return;
    }
    // If the units cannot be read, the dialog stays open.
    if (!UpdateData(true))
        return;
    // A file the reader would refuse is not saved: the section is named to be mended.
    for (const auto& s : m_sections) {
        // Checked before anything is written, so a section that is too short leaves every file
        // untouched.
        if (s->m_pointCount < kMinSectionPoints) {
            SorviMessageBox(this, kMsgTooFewPoints, {s->m_name, FormatText("%d", s->m_pointCount)});
            return;
        }
    }
    if (!WriteNominalFile(m_path, false))
        return;
    // Only for one customer ID, and only when WantsCompanionFile accepts the path, is the
    // companion file offered. A failed companion write keeps the dialog open, though the main file
    // is already written.
    if (CustomerID == "ZAV" && WantsCompanionFile(m_path) &&
        SorviMessageBox(this, kMsgCreateUt, MessageKind::Information, MsgButtons::YesNo) == MsgAnswer::Yes &&
        !WriteNominalFile(CompanionNominalPath(m_path), true))
        return;
    // Off-plane points are only reported; OK still goes on.
    if (const int off = CountOffPlanePoints(SectionPointers()); off > 0)
        SorviMessageBox(this, kMsgOffPlane, {FormatText("%d", off)}, MessageKind::Information);
    // The convert request runs only when it is set and the user answers Yes; a No still closes the
    // dialog as accepted.
    if (SorviMessageBox(this, kMsgConvertNow, {m_path}, MessageKind::Information, MsgButtons::YesNo) ==
            MsgAnswer::Yes &&
        m_convertRequest)
        m_convertRequest(m_path);
    EndDialog(QDialog::Accepted);
}
