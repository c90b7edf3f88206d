/*
 * Draws the header block of a report page in one of two forms, chosen once by the constructor:
 * three lines of left, centred and right text from a header file, or a plain line of part, file,
 * measurement time and section followed by the name=value pairs. SetVariables must run before
 * drawing, since it stores the values the plain form shows and rewrites the cells in place.
 * GetHeight and Draw both size the font by dividing a width by CharactersPerLine, and both wrap
 * the pairs through PlaceVariables, so the height they report matches what Draw lays out. Title,
 * note and a colour legend follow under either form.
 */
#include "report/ViewHeaderComponent.h"

#include <algorithm>

#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "report/DrawText.h"
#include "report/ReportText.h"

namespace {

enum {
    kMsgNominal = 1105,
    kMsgPart = 10112,
    kMsgFile = 10113,
    kMsgSection = 10159,
    kMsgLegend = 10237,
    kMsgPlusIn = 10238,
    kMsgMinusIn = 10239,
    kMsgPlusOut = 10240,
    kMsgMinusOut = 10241,
};

// A TEXT value holding its own field more than once would make the cell grow without end.
constexpr size_t kMaxCellLength = 4096;

// The search resumes just past the inserted value, so a value that itself contains the field is
// not scanned again in this call. For example, with field "<A>" and value "x<A>", the first
// replacement at 0 resumes the search at 4. The field must not be empty, or find would match
// without end; SubstituteFields always passes one that includes both brackets.
void ReplaceAll(std::string& text, const std::string& field, const std::string& value)
{
    for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
}

} // namespace

CViewHeaderComponent::CViewHeaderComponent(const std::string& headerFile, const std::string& title,
                                           const std::string& note, bool legend)
    : CViewComponent(0), m_headerFile(headerFile), m_title(title), m_note(note)
{
    // Both the caller's request and the "Legend" setting must allow the legend.
    m_legend = legend && GetSettingInt("Sorvi", "Legend", 1) != 0;
    // A file that gives no cell any text would leave the header lines blank, as one that
    // cannot be read would: either takes the plain form.
    m_plainForm = m_headerFile.empty() || !ReadHeaderFile(m_headerFile, m_cells) || HeaderCellsBlank(m_cells);
}

void CViewHeaderComponent::SetVariables(const std::vector<std::string>& names, const std::vector<std::string>& values,
                                        const std::string& partName, std::time_t measured)
{
    m_varNames = names;
    m_varValues = values;
    m_partName = partName;
    m_measured = measured;
    // One timestamp for every cell, so DATE and TIME agree across the nine cells.
    const std::time_t now = std::time(nullptr);
    // The cells are overwritten, so a later call only finds the fields an earlier one left
    // unresolved.
    for (std::string& cell : m_cells)
        cell = SubstituteFields(cell, m_varNames, m_varValues, m_partName, m_measured, now);
}

// Each "<name>" is looked up first in the caller's pairs, which therefore override DATE, TIME,
// MEASDATE, MEASTIME and PART. Unknown names stay as written and the scan steps past their '>'.
// For example, with part "P1", "Part <PART> <X>" becomes "Part P1 <X>": the scan resumes at 7,
// skips "<X>" and ends.
std::string CViewHeaderComponent::SubstituteFields(const std::string& cell, const std::vector<std::string>& names,
                                                   const std::vector<std::string>& values, const std::string& partName,
                                                   std::time_t measured, std::time_t now)
{
    std::string text = TrimRight(cell);
    size_t pos = 0;
    // Stops once the text passes kMaxCellLength, even with fields left, bounding growth from
    // values that hold other fields.
    while (text.size() <= kMaxCellLength) {
        const size_t open = text.find('<', pos);
        if (open == std::string::npos)
            break;
        const size_t close = text.find('>', open + 1);
        // A '<' with no later '>' ends substitution for the rest of the cell.
        if (close == std::string::npos)
            break;
        const std::string name = text.substr(open + 1, close - open - 1);
        std::string value;
        bool found = false;
        // Only as many pairs as the shorter of the two lists are searched.
        for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
            if (names[i] == name) {
                value = values[i];
                found = true;
                break;
            }
        }
        if (!found) {
            found = true;
            if (name == "DATE")
                value = FormatReportDate(now);
            else if (name == "TIME")
                value = FormatReportTime(now);
            else if (name == "MEASDATE")
                value = FormatReportDate(measured);
            else if (name == "MEASTIME")
                value = FormatReportTime(measured);
            else if (name == "PART")
                value = partName;
            else
                found = false;
        }
        if (!found) {
            pos = close + 1;
            continue;
        }
        const std::string field = text.substr(open, close - open + 1);
        ReplaceAll(text, field, value);
        // Scanning resumes after the inserted value, so the value's own text is not treated as a
        // field at this position.
        pos = open + value.size();
    }
    return text;
}

std::string CViewHeaderComponent::GetPlainLine() const
{
    std::string line = FormatMessage(kMsgPart) + "=" + m_partName;
    // Only the text after the last '/' is shown; an empty path drops the file part entirely.
    const size_t slash = m_analysisPath.rfind('/');
    const std::string fileName = slash == std::string::npos ? m_analysisPath : m_analysisPath.substr(slash + 1);
    if (!fileName.empty())
        line += "  " + FormatMessage(kMsgFile) + "=" + fileName;
    // The measured date and time always appear, even when no time was set (0).
    line += "  " + FormatReportDate(m_measured) + " " + FormatReportTime(m_measured);
    if (!m_sectionName.empty())
        line += "  " + FormatMessage(kMsgSection) + "=" + m_sectionName;
    return line;
}

std::string CViewHeaderComponent::VariableText(size_t i) const
{
    // A name without a matching value shows as "name=".
    return m_varNames[i] + "=" + (i < m_varValues.size() ? m_varValues[i] : std::string());
}

int CViewHeaderComponent::CharactersPerLine(bool printing) const
{
    int n = 0;
    if (!m_plainForm) {
        // The centre text is centred, so each side must reserve the wider of its left and right
        // texts. For example, sides of 10 and 20 with a centre of 30 give 2*20+30+2=72, so the
        // floor of 98 applies.
        n = 98;
        for (int row = 0; row < 3; ++row) {
            const int side = std::max(DrawTextLength(GetCell(row, 0)), DrawTextLength(GetCell(row, 2)));
            n = std::max(n, 2 * side + DrawTextLength(GetCell(row, 1)) + 2);
        }
    } else {
        n = std::max(78, DrawTextLength(GetPlainLine()));
        for (size_t i = 0; i < m_varNames.size(); ++i)
            n = std::max(n, DrawTextLength(VariableText(i)));
    }
    n = std::max({n, DrawTextLength(m_title), DrawTextLength(m_note)});
    // Two characters of margin, plus five more when printing.
    return n + 2 + (printing ? 5 : 0);
}

// A text wraps when it and its one-character gap would pass right. With a null 'at' this only
// counts the wraps, as GetHeight needs.
int CViewHeaderComponent::PlaceVariables(int left, int right, int cw, std::vector<DrawPoint>* at) const
{
    int x = left + cw;
    int line = 0;
    for (size_t i = 0; i < m_varNames.size(); ++i) {
        const int length = DrawTextLength(VariableText(i));
        if (x + (length + 1) * cw > right) {
            ++line;
            x = left + cw;
        }
        if (at)
            at->push_back({x, line});
        x += (length + 1) * cw;
    }
    return line;
}

double CViewHeaderComponent::GetHeight(int, double, CDrawContext& dc, const DrawRect& page)
{
    // Returns no height for an empty page, which also avoids dividing by zero below.
    if (page.Height() <= 0)
        return 0.0;
    const int cw0 = page.Width() / CharactersPerLine(dc.IsPrinting());
    DrawSize cell;
    // The font is selected only to learn the cell size, then the previous one is restored.
    const CDrawFont previous = SelectReportFont(dc, cw0 * 3 / 2, cw0, cell);
    dc.SelectFont(previous);

    int lines = 0;
    if (!m_plainForm) {
        lines = 4;
    } else {
        lines = 2 + PlaceVariables(page.left, page.right, cell.cx, nullptr);
        if (!m_varNames.empty())
            ++lines;
    }
    if (!m_title.empty())
        ++lines;
    if (!m_note.empty())
        ++lines;
    if (m_legend)
        ++lines;
    // The result is a fraction of the page height. For example, 6 lines of 20 pixels on a
    // 1200-pixel page give 0.1.
    return static_cast<double>(lines) * cell.cy / page.Height();
}

void CViewHeaderComponent::Draw(int index, int, CDrawContext& dc, const DrawRect& page)
{
    const DrawRect rect = GetRect(index, page);
    dc.Rectangle(rect);
    // Text must not blank out the grid and frame lines it stands on.
    const BkMode previousMode = dc.SetBkMode(BkMode::Transparent);

    // The plain form sizes its characters by its own width, the cell form by the page's.
    const int across = m_plainForm ? rect.Width() : page.Width();
    const int cw0 = across / CharactersPerLine(dc.IsPrinting());
    DrawSize cell;
    const CDrawFont previous = SelectReportFont(dc, cw0 * 3 / 2, cw0, cell);
    const int cw = cell.cx;
    const int ch = cell.cy;
    const DrawColor black = MakeDrawColor(0, 0, 0);
    dc.SetTextColor(black);
    // Half a line of margin above the first text.
    int y = rect.top + ch / 2;

    if (!m_plainForm) {
        for (int row = 0; row < 3; ++row) {
            dc.SetTextAlign(TA_LEFT | TA_TOP);
            dc.TextOut(rect.left + cw, y, GetCell(row, 0));
            dc.SetTextAlign(TA_CENTER | TA_TOP);
            dc.TextOut((rect.left + rect.right) / 2, y, GetCell(row, 1));
            dc.SetTextAlign(TA_RIGHT | TA_TOP);
            dc.TextOut(rect.right - cw, y, GetCell(row, 2));
            y += ch;
        }
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        if (!m_title.empty()) {
            dc.TextOut(rect.left + cw, y, m_title);
            y += ch;
        }
        if (!m_note.empty()) {
            dc.TextOut(rect.left + cw, y, m_note);
            y += ch;
        }
    } else {
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        dc.TextOut(rect.left + cw, y, GetPlainLine());
        if (!m_title.empty()) {
            y += ch;
            dc.TextOut(rect.left + cw, y, m_title);
        }
        y += ch;
        std::vector<DrawPoint> at;
        const int wrapped = PlaceVariables(rect.left, rect.right, cw, &at);
        for (size_t i = 0; i < at.size(); ++i)
            dc.TextOut(at[i].x, y + at[i].y * ch, VariableText(i));
        // Only when pairs were drawn does y move past them: one line plus each wrap.
        if (!at.empty())
            y += (wrapped + 1) * ch;
        if (!m_note.empty()) {
            dc.TextOut(rect.left + cw, y, m_note);
            y += ch;
        }
    }

    if (m_legend) {
        struct Entry {
            int id;
            const char* key;
            DrawColor defaultColor;
        };
        // Each entry pairs a message with the setting key of its colour and a fallback. The
        // colours are read at every drawing.
        const Entry entries[] = {
            {kMsgNominal, "NominalColor", 0x000000},   {kMsgPlusIn, "PlusInTolColor", 0x00FF00},
            {kMsgMinusIn, "MinusInTolColor", 0x00FF00}, {kMsgPlusOut, "PlusOutTolColor", 0x0000FF},
            {kMsgMinusOut, "MinusOutTolColor", 0x0000FF},
        };
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        const std::string legend = FormatMessage(kMsgLegend);
        // The label is followed by a two-character gap and each entry by one, matching the
        // advances below.
        int length = DrawTextLength(legend) + 2;
        for (const Entry& e : entries)
            length += DrawTextLength(FormatMessage(e.id)) + 1;
        // A legend longer than the line is narrowed to fit it whole.
        int lw = cw;
        // For example, with length 60, cw 10 and a 480-pixel rect, 610 exceeds 480, so w becomes
        // 480/61 = 7.
        if ((length + 1) * cw > rect.Width()) {
            const int w = std::max(1, rect.Width() / (length + 1));
            DrawSize narrow;
            SelectReportFont(dc, w * 3 / 2, w, narrow);  // the previous font is restored below
            lw = std::max(1, narrow.cx);
        }
        int x = rect.left + lw;
        dc.TextOut(x, y, legend);
        x += (DrawTextLength(legend) + 2) * lw;
        for (const Entry& e : entries) {
            const std::string text = FormatMessage(e.id);
            dc.SetTextColor(GetSettingColor(e.key, e.defaultColor));
            dc.TextOut(x, y, text);
            x += (DrawTextLength(text) + 1) * lw;
        }
        dc.SetTextColor(black);
    }
    dc.SelectFont(previous);
    dc.SetBkMode(previousMode);
}
