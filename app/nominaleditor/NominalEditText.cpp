/*
 * Holds the editing work of the nominal editor that needs no window: list rows and shown texts for
 * a section, reading pasted point lines by a column layout, the normal-reversal check, tolerances
 * over a point range, squaring off a corner, and the text of the nominal file. Each function reads
 * or rewrites one CNomDlgSect through Point(k), whose columns are indexed by the kX..kPlus
 * constants. Loops stop at the smaller of m_pointCount and HeldRows(). ReadPastedPoints produces
 * what StorePastedPoints stores, and OrderSquareCorners puts q and r into the order
 * SquareOffCorner needs.
 */
#include "app/nominaleditor/NominalEditText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "geometry/PointListShaping.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

enum { kMsgConvexSide = 10006, kMsgX = 10028, kMsgY = 10029, kMsgNoOrientation = 10246 };

// The points of a squared-off end and where the corners fall among them.
constexpr int kSquarePoints = 19;
// Used only to remap end points that sat on q or r, so those end points land on these offsets
// inside the inserted block.
constexpr int kFirstCornerAt = 4;
constexpr int kSecondCornerAt = 14;

// Gives a remainder in 0..n-1 even for a negative i, e.g. Modulo(-1, 10) = ((-1 % 10) + 10) % 10 =
// 9; every caller first rules out n <= 0.
int Modulo(int i, int n)
{
    return ((i % n) + n) % n;
}

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// Any orientation other than the four axis values gives the no-orientation message after "=".
std::string OrientationLine(int orientation)
{
    std::string axis;
    switch (orientation) {
    case CNomDlgSect::kPlusX: axis = "+" + FormatMessage(kMsgX); break;
    case CNomDlgSect::kMinusX: axis = "-" + FormatMessage(kMsgX); break;
    case CNomDlgSect::kPlusY: axis = "+" + FormatMessage(kMsgY); break;
    case CNomDlgSect::kMinusY: axis = "-" + FormatMessage(kMsgY); break;
    default: return FormatMessage(kMsgConvexSide) + " = " + FormatMessage(kMsgNoOrientation);
    }
    return FormatMessage(kMsgConvexSide) + " = " + axis;
}

// The next token of the rest of a line; false when the line has ended.
bool NextToken(std::string_view& rest, bool& ended, int separator, std::string_view& token)
{
    // Once a call has handed out the line's last token, every later call returns false.
    if (ended)
        return false;
    // In blank mode the rest is trimmed at both ends on each call, so a run of blanks separates
    // like one blank and trailing blanks never yield an empty token.
    if (separator == kSeparatorBlanks) {
        size_t b = 0, e = rest.size();
        while (b < e && IsSpaceChar(rest[b]))
            ++b;
        while (e > b && IsSpaceChar(rest[e - 1]))
            --e;
        rest = rest.substr(b, e - b);
        if (rest.empty())
            return false;
        size_t cut = 0;
        while (cut < rest.size() && !IsBlankOrTab(rest[cut]))
            ++cut;
        token = rest.substr(0, cut);
        if (cut == rest.size())
            ended = true;
        else
            rest = rest.substr(cut + 1);
        return true;
    }
    // Comma and tab modes trim nothing, so "1,,2" yields an empty middle token and "1,2," a last
    // empty one; each still takes a column position in ReadPastedLine.
    const char mark = separator == kSeparatorComma ? ',' : '\t';
    const size_t cut = rest.find(mark);
    if (cut == std::string_view::npos) {
        token = rest;
        ended = true;
    } else {
        token = rest.substr(0, cut);
        rest = rest.substr(cut + 1);
    }
    return true;
}

// The number of one token: kWhole when the token holds one number and nothing else
// (blanks aside; in blank mode also a comma right after it, the separator of
// "1.0, 2.0, 3.0"), kTail for a number with anything else ("2,5", "0.5mm", "1 2"),
// whose leading digits are no value.
NumberScan ReadToken(std::string_view token, int separator, double& value)
{
    CTextScanner scan(token);
    NumberScan read = scan.NextWholeDouble(value);
    // Retries a blank-mode token such as "1.0," without its comma, so "1.0, 2.0" reads as two
    // whole numbers.
    if (read == NumberScan::kTail && separator == kSeparatorBlanks && token.ends_with(',')) {
        token.remove_suffix(1);
        scan = CTextScanner(token);
        read = scan.NextWholeDouble(value);
    }
    // A number read whole with text still left in the token is demoted to kTail.
    return read == NumberScan::kWhole && !scan.AtEnd() ? NumberScan::kTail : read;
}

// End point numbers of one end as the file writes them.
std::string EndLine(const char* keyword, int p1, int p2, int type, int force, bool partialForSquare)
{
    // A negative first point means no end, so no line is written at all.
    if (p1 < 0)
        return {};
    // Point numbers are written 1-based; e.g. p1 = 0, p2 = 18, square type and force give "NOSE 1
    // 19 SQUARE FORCE".
    std::string line = FormatText("%s %d", keyword, p1 + 1);
    if (p2 >= 0) {
        line += FormatText(" %d", p2 + 1);
        if (type == CNomDlgSect::kSquareEnd)
            line += partialForSquare ? " PARTIAL" : " SQUARE";
        else if (type == CNomDlgSect::kPartialEnd)
            line += " PARTIAL";
    }
    // FORCE is appended even when only the first point is set.
    if (force)
        line += " FORCE";
    return line + "\n";
}

}  // namespace

// --- List rows and shown texts --------------------------------------------------------

std::string SectionRowText(const CNomDlgSect& section)
{
    // The sign comes before the absolute value padded to width 10, so in plain text order '+' rows
    // sort before '-' rows, and within one sign rows sort by absolute z while it fits the width
    // (below 10000).
    return FormatText("%c%10.5f\t%s", section.m_z < 0.0 ? '-' : '+', std::fabs(section.m_z), section.m_name.c_str());
}

std::string SectionNameOfRow(const std::string& row)
{
    if (row.empty())
        return {};
    // Dropping the first character removes the sign; the skipped word is the absolute z that
    // SectionRowText writes before the tab.
    CTextScanner scan(std::string_view(row).substr(1));
    std::string skipped, name;
    if (!scan.NextWord(skipped) || !scan.NextWord(name))
        return {};
    return name.substr(0, 80);
}

int SortedRowIndex(const std::vector<std::string>& rows, const std::string& row)
{
    // The rows must already be in ascending text order; upper_bound places the new row after any
    // equal ones.
    return static_cast<int>(std::upper_bound(rows.begin(), rows.end(), row) - rows.begin());
}

bool IsSameSectionName(const std::string& a, const std::string& b)
{
    return ToUpper(a) == ToUpper(b);
}

std::string SectionHeaderText(const CNomDlgSect& section)
{
    // A section that is not skewed still ends with "\r\n" followed by an empty last line.
    if (section.m_name.empty())
        return {};
    return FormatText("Section %s Z=%.5f\r\nLE Change = %.5f\r\nTE Change = %.5f\r\n%s\r\n%s", section.m_name.c_str(),
                      section.m_z, section.m_leChange, section.m_teChange,
                      OrientationLine(section.m_orientation).c_str(), section.m_skewed ? "Skewed" : "");
}

std::string PointLinesText(const CNomDlgSect& section)
{
    std::string text;
    // Taking the smaller count keeps a point count above the stored rows from reading past them.
    const int rows = std::min(section.m_pointCount, section.HeldRows());
    for (int k = 0; k < rows; ++k) {
        const double* p = section.Point(k);
        if (k > 0)
            text += "\r\n";
        text += FormatText("%9.5f %9.5f %9.5f", p[CNomDlgSect::kX], p[CNomDlgSect::kY], p[CNomDlgSect::kZ]);
        if (section.m_hasNormals)
            text += FormatText(" %9.5f %9.5f %9.5f", p[CNomDlgSect::kI], p[CNomDlgSect::kJ], p[CNomDlgSect::kK]);
        if (section.m_hasTolerancePair)
            text += FormatText(" %9.5f %9.5f", p[CNomDlgSect::kMinus], p[CNomDlgSect::kPlus]);
        text += FormatText(" %03d", k + 1);
    }
    return text;
}

// --- Pasted points -----------------------------------------------------------------------

bool ReadPastedLine(const std::string& line, const ColumnLayout& columns, int separator, PointRow& row,
                    std::string* tail)
{
    // Cleared first because ReadPastedPoints reuses one string for every line; a line refused for
    // a missing column must leave it empty.
    if (tail)
        tail->clear();
    if (line.size() <= 4 || line.size() >= 1000)
        return false;
    std::string_view rest(line);
    // Only one trailing control character goes, for example the '\r' of a CRLF line.
    if (static_cast<unsigned char>(rest.back()) < 32)
        rest.remove_suffix(1);
    // Maps each PointRow column to the token position that feeds it; a negative position means the
    // layout does not use that column.
    const int targets[CNomDlgSect::kColumns] = {columns.x, columns.y, columns.z,     columns.i,
                                                columns.j, columns.k, columns.minus, columns.plus};
    bool got[CNomDlgSect::kColumns] = {};
    // Columns the layout does not name stay 0.
    row.fill(0.0);
    bool ended = false;
    std::string_view token;
    std::string_view firstTail;
    bool tailed = false;
    // At most columns.count tokens are read; a token without a number is skipped but still uses up
    // its position.
    for (int t = 0; t < columns.count && NextToken(rest, ended, separator, token); ++t) {
        double value = 0.0;
        const NumberScan read = ReadToken(token, separator, value);
        if (read == NumberScan::kNone)
            continue;
        // If the layout names one position for several columns, each of them receives the same
        // value.
        for (int c = 0; c < CNomDlgSect::kColumns; ++c)
            if (targets[c] == t) {
                row[static_cast<size_t>(c)] = value;
                got[c] = true;
                // Only the first tail is reported, even when several columns hold one.
                if (read == NumberScan::kTail && !tailed) {
                    firstTail = token;
                    tailed = true;
                }
            }
    }
    // A used column without a number refuses the line with the tail left empty, so the caller
    // skips it silently.
    for (int c = 0; c < CNomDlgSect::kColumns; ++c)
        if (targets[c] >= 0 && !got[c])
            return false;
    // Every column has a number, but one written with a tail: a misread line.
    if (tailed) {
        if (tail)
            *tail = Trim(firstTail);
        return false;
    }
    return true;
}

bool IsReversalExempt(int p, const CNomDlgSect& section, int n)
{
    if (n <= 0)
        return false;
    // Exempts the two corners of an end and their outer neighbours; e.g. with n = 40, corners 10
    // and 11 exempt 9, 10, 11, 12; corners 0 and 39 exempt 0, 1, 38, 39; corners 0 and 1 exempt 39
    // via Modulo(-1, 40), plus 0, 1, 2.
    auto atEnd = [&](int type, int f, int s) {
        if (type <= 0 || f < 0 || s < 0)
            return false;
        int exempt[4];
        if ((f == 0 && s == n - 1) || (s == 0 && f == n - 1)) {
            exempt[0] = 0, exempt[1] = 1, exempt[2] = n - 2, exempt[3] = n - 1;
        } else if (s == f + 1) {
            exempt[0] = f - 1, exempt[1] = f, exempt[2] = s, exempt[3] = s + 1;
        } else if (f == s + 1) {
            exempt[0] = s - 1, exempt[1] = s, exempt[2] = f, exempt[3] = f + 1;
        } else {
            return false;
        }
        for (int e : exempt)
            if (Modulo(e, n) == p)
                return true;
        return false;
    };
    return atEnd(section.m_noseType, section.m_noseP1, section.m_noseP2) ||
           atEnd(section.m_tailType, section.m_tailP1, section.m_tailP2);
}

int FindNormalReversal(const std::vector<PointRow>& rows, const CNomDlgSect& section, int n)
{
    // Starts at 1, so the first row is never reported.
    for (size_t p = 1; p < rows.size(); ++p) {
        if (IsReversalExempt(static_cast<int>(p), section, n))
            continue;
        const PointRow& a = rows[p - 1];
        const PointRow& b = rows[p];
        // Only i and j enter the product; e.g. (1, 0) then (-0.1, 0.99) gives -0.1, a reversal.
        if (b[CNomDlgSect::kI] * a[CNomDlgSect::kI] + b[CNomDlgSect::kJ] * a[CNomDlgSect::kJ] < 0.0)
            return static_cast<int>(p);
    }
    return -1;
}

PastedPoints ReadPastedPoints(const std::vector<std::string>& lines, const ColumnLayout& columns, int separator,
                              const CNomDlgSect& before)
{
    PastedPoints out;
    // Normals count only when all three of I, J and K are named; the pair needs both minus and
    // plus.
    out.hasNormals = columns.i >= 0 && columns.j >= 0 && columns.k >= 0 ? 1 : 0;
    out.hasTolerancePair = columns.minus >= 0 && columns.plus >= 0 ? 1 : 0;
    PointRow row{};
    std::string tail;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (ReadPastedLine(lines[k], columns, separator, row, &tail))
            out.rows.push_back(row);
        else if (!tail.empty() && out.refusedLine < 0) {
            out.refusedLine = static_cast<int>(k);
            out.refusedText = tail;
        }
    }
    // The exemptions use the ends of `before` with n set to the number of lines given, not the
    // number of rows accepted.
    if (out.hasNormals)
        out.reversal = FindNormalReversal(out.rows, before, static_cast<int>(lines.size()));
    return out;
}

void StorePastedPoints(CNomDlgSect& section, const PastedPoints& pasted)
{
    section.Reset(static_cast<int>(pasted.rows.size()), pasted.hasNormals, pasted.hasTolerancePair, false);
    // Only the columns the pasted flags switch on are written here.
    for (int k = 0; k < section.HeldRows(); ++k) {
        const PointRow& r = pasted.rows[static_cast<size_t>(k)];
        double* p = section.Point(k);
        for (int c = CNomDlgSect::kX; c <= CNomDlgSect::kZ; ++c)
            p[c] = r[static_cast<size_t>(c)];
        if (pasted.hasNormals)
            for (int c = CNomDlgSect::kI; c <= CNomDlgSect::kK; ++c)
                p[c] = r[static_cast<size_t>(c)];
        if (pasted.hasTolerancePair)
            for (int c = CNomDlgSect::kMinus; c <= CNomDlgSect::kPlus; ++c)
                p[c] = r[static_cast<size_t>(c)];
    }
}

// --- Point tolerances ----------------------------------------------------------------------

std::vector<int> PointToleranceIndexes(int n, int first, int last, int step)
{
    std::vector<int> out;
    if (n <= 0 || step == 0)
        return out;
    // The step widens to long long before llabs, so a step of INT_MIN has a defined absolute
    // value.
    const long long stride = std::llabs(static_cast<long long>(step));
    const int start = first >= 1 && first <= n ? first - 1 : 0;
    int end = last >= 1 && last <= n ? last - 1 : n - 1;
    // A wrapped range runs past the last point; e.g. n = 10, first 8, last 3, step 2 gives start 7
    // and end 12, so i = 7, 9, 11 yields 7, 9, 1.
    if (end < start)
        end += n;
    // A range whose span is smaller than the step selects nothing, e.g. a single point with step 1
    // gives 0 < 1.
    if (end - start < stride)
        return out;
    for (long long i = start; i <= end; i += stride)
        out.push_back(static_cast<int>(i % n));
    return out;
}

void ApplyPointTolerances(CNomDlgSect& section, double plus, double minus, int first, int last, int step)
{
    // With plus not above minus, the selected points still receive zeros; only the default range
    // (0, 0, 1) also clears the flag.
    if (plus > minus) {
        section.m_hasTolerancePair = 1;
    } else {
        plus = minus = 0.0;
        if (first == 0 && last == 0 && step == 1)
            section.m_hasTolerancePair = 0;
    }
    const int n = std::min(section.m_pointCount, section.HeldRows());
    for (int i : PointToleranceIndexes(n, first, last, step)) {
        double* p = section.Point(i);
        p[CNomDlgSect::kMinus] = minus;
        p[CNomDlgSect::kPlus] = plus;
    }
}

// --- Squaring off a corner -----------------------------------------------------------------

bool OrderSquareCorners(int n, int& q, int& r)
{
    if (n <= 0 || q < 0 || r < 0 || q >= n || r >= n)
        return false;
    // Accepts r two steps after q around the closed list; e.g. n = 20, q = 19, r = 1 gives
    // Modulo(-18, 20) = 2.
    if (Modulo(r - q, n) == 2)
        return true;
    // E.g. n = 20, q = 5, r = 3 fails the first test (18) and passes this one, leaving q = 3, r =
    // 5.
    if (Modulo(q - r, n) == 2) {
        std::swap(q, r);
        return true;
    }
    return false;
}

bool SquareOffCorner(CNomDlgSect& section, int q, int r)
{
    const int n = std::min(section.m_pointCount, section.HeldRows());
    if (n < 10 || q < 0 || q >= n || Modulo(r - q, n) != 2 || r < 0 || r >= n)
        return false;
    // The shape is built from four points: the one before q, q, r and the one after r; the point
    // between q and r is dropped.
    const int before = Modulo(q - 1, n);
    const int middle = Modulo(q + 1, n);
    const int after = Modulo(r + 1, n);
    const int corners[4] = {before, q, r, after};
    double x[4], y[4];
    for (int c = 0; c < 4; ++c) {
        x[c] = section.Point(corners[c])[CNomDlgSect::kX];
        y[c] = section.Point(corners[c])[CNomDlgSect::kY];
    }
    double xo[kSquarePoints], yo[kSquarePoints];
    // A failure here returns before the section is touched.
    if (!MakeSquareEnd(1, 2, 4, x, y, kSquarePoints, xo, yo, 0.0))
        return false;

    // Points 1-5 take the columns of the point before the first corner, 15-19 those of
    // the point after the second, 6-14 those of the removed middle point.
    auto sourceOf = [&](int k) { return k < 5 ? before : k >= 14 ? after : middle; };
    // n - 3 old points plus 19 new ones gives n + 16.
    std::vector<PointRow> rows;
    rows.reserve(static_cast<size_t>(n + 16));
    // -1 stays for the dropped middle point, so an end point on it becomes -1.
    std::vector<int> newIndex(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const double* old = section.Point(i);
        // The block goes where q stood; when the corners wrap (q = n-2, r = 0), r and the middle
        // point are simply skipped where they fall.
        if (i == q) {
            // E.g. n = 20, q = 5, r = 7: points 0..4 keep their places, the block fills 5..23 with
            // q at 9 and r at 19, and points 8..19 move to 24..35.
            const int base = static_cast<int>(rows.size());
            newIndex[static_cast<size_t>(q)] = base + kFirstCornerAt;
            newIndex[static_cast<size_t>(r)] = base + kSecondCornerAt;
            for (int k = 0; k < kSquarePoints; ++k) {
                const double* src = section.Point(sourceOf(k));
                PointRow p{};
                p[CNomDlgSect::kX] = xo[k];
                p[CNomDlgSect::kY] = yo[k];
                // New points take the section's z rather than the old points' z.
                p[CNomDlgSect::kZ] = section.m_z;
                if (section.m_hasNormals)
                    for (int c = CNomDlgSect::kI; c <= CNomDlgSect::kK; ++c)
                        p[static_cast<size_t>(c)] = src[c];
                if (section.m_hasTolerancePair)
                    for (int c = CNomDlgSect::kMinus; c <= CNomDlgSect::kPlus; ++c)
                        p[static_cast<size_t>(c)] = src[c];
                rows.push_back(p);
            }
        } else if (i != middle && i != r) {
            newIndex[static_cast<size_t>(i)] = static_cast<int>(rows.size());
            PointRow p{};
            std::copy(old, old + CNomDlgSect::kColumns, p.begin());
            rows.push_back(p);
        }
    }
    // The four end points are read after the walk: a point before q moved by nothing,
    // one after it by 16, the corners onto their places among the new points.
    auto follow = [&](int& p) {
        // End points outside 0..n-1, such as -1 for none, are left as they are.
        if (p >= 0 && p < n)
            p = newIndex[static_cast<size_t>(p)];
    };
    follow(section.m_noseP1);
    follow(section.m_noseP2);
    follow(section.m_tailP1);
    follow(section.m_tailP2);

    // The section is rebuilt from the gathered rows, keeping its normal and pair flags.
    section.Reset(static_cast<int>(rows.size()), section.m_hasNormals, section.m_hasTolerancePair, false);
    for (int k = 0; k < section.HeldRows(); ++k)
        std::copy(rows[static_cast<size_t>(k)].begin(), rows[static_cast<size_t>(k)].end(), section.Point(k));
    return true;
}

// --- The nominal file ------------------------------------------------------------------------

std::string NominalSectionText(const CNomDlgSect& section, bool companion)
{
    return NominalSectionHeading(section, companion, true) + NominalPointLines(section);
}

std::string NominalSectionHeading(const CNomDlgSect& section, bool companion, bool changes)
{
    // Orientation values 1 to 4 add an axis word; any other value adds nothing.
    static const char* const kOrientationWords[] = {"", " +X", " -X", " +Y", " -Y"};
    // The count written is m_pointCount even where fewer rows are held and written by
    // NominalPointLines.
    std::string text = FormatText("SECTION %s %d %f", section.m_name.c_str(), section.m_pointCount, section.m_z);
    if (section.m_orientation >= 1 && section.m_orientation <= 4)
        text += kOrientationWords[section.m_orientation];
    if (section.m_skewed)
        text += " SKEWED";
    text += "\n";
    text += EndLine("NOSE", section.m_noseP1, section.m_noseP2, section.m_noseType, section.m_noseForce, false);
    text += EndLine("TAIL", section.m_tailP1, section.m_tailP2, section.m_tailType, section.m_tailForce, companion);
    // CHANGES is written only when both changes are positive.
    if (changes && section.m_leChange > 0.0 && section.m_teChange > 0.0)
        text += FormatText("CHANGES %f %f\n", section.m_leChange, section.m_teChange);
    return text;
}

std::string NominalPointLines(const CNomDlgSect& section)
{
    std::string text;
    const int rows = std::min(section.m_pointCount, section.HeldRows());
    for (int k = 0; k < rows; ++k) {
        const double* p = section.Point(k);
        text += FormatText("%f %f %f", p[CNomDlgSect::kX], p[CNomDlgSect::kY], p[CNomDlgSect::kZ]);
        if (section.m_hasNormals)
            text += FormatText(" %f %f %f", p[CNomDlgSect::kI], p[CNomDlgSect::kJ], p[CNomDlgSect::kK]);
        if (section.m_hasTolerancePair)
            text += FormatText(" %f %f", p[CNomDlgSect::kMinus], p[CNomDlgSect::kPlus]);
        text += "\n";
    }
    return text;
}

std::string NominalFileBody(int unitsSelection, const std::vector<const CNomDlgSect*>& sections, bool companion)
{
    // Selection 0 writes INCH; every other value writes MM.
    std::string text = FormatText("UNITS %s\n", unitsSelection == 0 ? "INCH" : "MM");
    text += FormatText("NUM_SECT %d\n", static_cast<int>(sections.size()));
    for (const CNomDlgSect* section : sections)
        text += NominalSectionText(*section, companion);
    return text;
}

int CountOffPlanePoints(const std::vector<const CNomDlgSect*>& sections)
{
    int count = 0;
    for (const CNomDlgSect* section : sections) {
        // Skewed sections are skipped because their points are not expected on one z.
        if (section->m_skewed)
            continue;
        const int rows = std::min(section->m_pointCount, section->HeldRows());
        for (int k = 0; k < rows; ++k)
            if (std::fabs(section->Point(k)[CNomDlgSect::kZ] - section->m_z) > 0.1)
                ++count;
    }
    return count;
}

bool WantsCompanionFile(const std::string& path)
{
    // The search starts at index 1 and is case-sensitive; e.g. "/d/WINGUT.NOM" contains "UT." and
    // gets no companion.
    return path.find("UT.", 1) == std::string::npos;
}

std::string CompanionNominalPath(const std::string& path)
{
    // Only '/' separates folders; e.g. "/d.v/wing.nom" becomes "/d.v/wingUT.NOM", and "/d/.nom" is
    // not cut because its dot starts the name, giving "/d/.nomUT.NOM".
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    const size_t cut = dot != std::string::npos && dot > nameStart ? dot : path.size();
    return path.substr(0, cut) + "UT.NOM";
}
