/*
 * Rewrites a nominal file so that every line the editor left unchanged keeps its bytes.
 * SplitWrittenNominal splits the bytes read into lines carrying the reader's roles, checks each
 * keyword, and groups the lines into a head, one block per section and a tail; it also records the
 * byte-order mark and the line end. NominalFileText then writes the head (renewing UNITS or
 * NUM_SECT only when they differ), the deleted comments, each section through WriteSection, and
 * the tail, all through CLineWriter. WriteSection compares a ValuesOf snapshot with the one taken
 * when the file was read and regenerates only the heading, the changes or the points that differ.
 */
#include "app/nominaleditor/NominalFileLines.h"

#include <cstring>

#include "app/nominaleditor/NominalEditText.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

using Role = CNominalFile::LineRole;

// The keyword a line of this role begins with, as the reader saw it (a line ends at a
// NUL byte; blanks before the keyword do not count).
bool BeginsAsRead(std::string_view text, Role role)
{
    // A line ends at a NUL byte here, as it did for the reader.
    text = text.substr(0, text.find('\0'));
    std::string word;
    CTextScanner(text).NextWord(word);
    switch (role) {
    case Role::kUnits: return word == "UNITS";
    case Role::kSectionCount: return word == "NUM_SECT";
    case Role::kSection: return word == "SECTION";
    case Role::kEnd: return word == "NOSE" || word == "TAIL";
    case Role::kChanges: return word == "CHANGES" || word == "OFFSETS";
    case Role::kPoint: return !word.empty();
    case Role::kOther: return true;
    }
    return false;
}

bool SameHeading(const SectionValues& a, const SectionValues& b)
{
    // The z values are compared exactly, and the eight end values as raw ints.
    return a.name == b.name && a.z == b.z && a.pointCount == b.pointCount && a.orientation == b.orientation &&
           a.skewed == b.skewed && std::memcmp(a.ends, b.ends, sizeof a.ends) == 0;
}

bool SameChanges(const SectionValues& a, const SectionValues& b)
{
    return a.leChange == b.leChange && a.teChange == b.teChange;
}

// The same points, bit for bit.
bool SamePoints(const SectionValues& a, const SectionValues& b)
{
    // memcmp compares bits, so 0.0 and -0.0 differ while a NaN equals the same NaN; empty point
    // lists skip memcmp.
    return a.pointCount == b.pointCount && a.hasNormals == b.hasNormals && a.hasTolerancePair == b.hasTolerancePair &&
           a.points.size() == b.points.size() &&
           (a.points.empty() || std::memcmp(a.points.data(), b.points.data(), a.points.size() * sizeof(double)) == 0);
}

// Gathers the file's text: lines as written and lines written anew.
class CLineWriter {
public:
    // The text starts with the byte-order mark; m_markSize keeps Separate from adding a line end
    // after the mark alone.
    explicit CLineWriter(const WrittenNominal& file)
        : m_lineEnd(file.lineEnd), m_text(file.mark), m_markSize(file.mark.size())
    {
    }

    // A written line already carries its own line end, if it had one.
    void Written(const WrittenLine& line)
    {
        Separate();
        m_text += line.text;
    }
    // Lines ending with "\n", each given the file's line end.
    void Anew(std::string_view lines)
    {
        // Each "\n" in generated text becomes the file's line end, so CRLF files get "\r\n"; a
        // last piece without "\n" still receives one.
        Separate();
        while (!lines.empty()) {
            const size_t end = lines.find('\n');
            m_text += lines.substr(0, end);
            m_text += m_lineEnd;
            lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        }
    }
    std::string Take() { return std::move(m_text); }

private:
    // The file's last line may have no line end; it gets one when a line follows.
    void Separate()
    {
        // E.g. a last head line "NUM_SECT 2" without LF gets the line end before the next line is
        // added.
        if (!m_text.empty() && m_text.size() > m_markSize && m_text.back() != '\n')
            m_text += m_lineEnd;
    }

    std::string m_lineEnd;
    std::string m_text;
    size_t m_markSize;
};

void WriteSection(CLineWriter& out, const CNomDlgSect& section, bool companion)
{
    // A section with no written block is written whole anew.
    if (!section.m_written) {
        out.Anew(NominalSectionText(section, companion));
        return;
    }
    const WrittenSection& written = *section.m_written;
    const SectionValues now = ValuesOf(section);
    const bool pointsKept = SamePoints(now, written.read);
    const bool changesKept = SameChanges(now, written.read);
    // The companion's tail SQUARE is PARTIAL: that line is not the file's.
    const bool partialTail = companion && section.m_tailP1 >= 0 && section.m_tailP2 >= 0 &&
                             section.m_tailType == CNomDlgSect::kSquareEnd;
    // A changed CHANGES value also renews the heading, because the new CHANGES line is written as
    // part of that heading.
    const bool headingKept = SameHeading(now, written.read) && changesKept && !partialTail;
    // Records whether the block has a CHANGES or OFFSETS line to keep in place.
    bool changeLine = false;
    for (const WrittenLine& line : written.lines)
        changeLine = changeLine || line.role == Role::kChanges;

    bool pointsWritten = false;
    for (const WrittenLine& line : written.lines) {
        switch (line.role) {
        case Role::kSection:
            if (headingKept)
                out.Written(line);
            else
                out.Anew(NominalSectionHeading(section, companion, !(changesKept && changeLine)));
            break;
        case Role::kEnd:
            // A renewed heading already holds NOSE and TAIL, so the old end lines are dropped.
            if (headingKept)
                out.Written(line);
            break;
        case Role::kChanges:
            if (changesKept)
                out.Written(line);
            break;
        case Role::kPoint:
            if (pointsKept) {
                out.Written(line);
            } else if (!pointsWritten) {
                out.Anew(NominalPointLines(section));
                pointsWritten = true;
            }
            break;
        default: out.Written(line); break;
        }
    }
}

}  // namespace

SectionValues ValuesOf(const CNomDlgSect& section)
{
    SectionValues v;
    v.name = section.m_name;
    v.z = section.m_z;
    v.pointCount = section.m_pointCount;
    v.orientation = section.m_orientation;
    v.skewed = section.m_skewed;
    // The eight end values are packed nose first, then tail, in this order for SameHeading.
    const int ends[8] = {section.m_noseP1, section.m_noseP2, section.m_noseType, section.m_noseForce,
                         section.m_tailP1, section.m_tailP2, section.m_tailType, section.m_tailForce};
    std::memcpy(v.ends, ends, sizeof ends);
    v.leChange = section.m_leChange;
    v.teChange = section.m_teChange;
    v.hasNormals = section.m_hasNormals;
    v.hasTolerancePair = section.m_hasTolerancePair;
    // Every held row is captured, not only m_pointCount of them.
    for (int k = 0; k < section.HeldRows(); ++k) {
        const double* p = section.Point(k);
        v.points.insert(v.points.end(), p, p + CNomDlgSect::kColumns);
    }
    return v;
}

bool SplitWrittenNominal(std::string_view bytes, const std::vector<Role>& roles, int sectionCount,
                         WrittenNominal& file, std::vector<std::vector<WrittenLine>>& blocks)
{
    file = WrittenNominal();
    blocks.clear();
    // The mark is stored apart so that line roles start at the first real line.
    file.mark = std::string(bytes.substr(0, ByteOrderMarkSize(bytes)));
    bytes.remove_prefix(file.mark.size());
    // Lines as the reader counts them: each ends at a LF, the last one may not.
    std::vector<WrittenLine> lines;
    // Each line keeps its own LF and any CR before it, so a kept line is rewritten byte for byte.
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        const size_t size = end == std::string_view::npos ? bytes.size() : end + 1;
        WrittenLine& line = lines.emplace_back();
        line.text = std::string(bytes.substr(0, size));
        if (lines.size() <= roles.size())
            line.role = roles[lines.size() - 1];
        bytes.remove_prefix(size);
    }
    // A file that has fewer lines than the reader assigned roles to is refused.
    if (roles.size() > lines.size())
        return false;
    // The line end is taken from the first line alone.
    if (!lines.empty() && lines.front().text.ends_with("\r\n"))
        file.lineEnd = "\r\n";

    // Each block ends at its last point line: it is the next section line or the end
    // of what was read that closes it.
    std::vector<size_t> sectionAt, lastPointOf;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!BeginsAsRead(lines[i].text, lines[i].role))
            return false;
        if (lines[i].role == Role::kSection) {
            sectionAt.push_back(i);
            lastPointOf.push_back(0);
        } else if (lines[i].role == Role::kPoint) {
            // A point line before any SECTION line refuses the file.
            if (sectionAt.empty())
                return false;
            lastPointOf.back() = i;
        }
    }
    if (static_cast<int>(sectionAt.size()) != sectionCount)
        return false;
    // Each section needs a point line after it; the initial 0 fails this test when it has none.
    for (size_t k = 0; k < sectionAt.size(); ++k)
        if (lastPointOf[k] <= sectionAt[k])
            return false;

    // E.g. UNITS, NUM_SECT, SECTION, NOSE, point, point, comment, SECTION, point, comment: the
    // head is the first two lines, block 0 runs from the first SECTION to its last point, block 1
    // from the comment to its point, and the last comment is the tail.
    const size_t first = sectionAt.empty() ? lines.size() : sectionAt.front();
    file.head.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    size_t from = first;
    for (size_t k = 0; k < sectionAt.size(); ++k) {
        blocks.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(from),
                            lines.begin() + static_cast<std::ptrdiff_t>(lastPointOf[k] + 1));
        from = lastPointOf[k] + 1;
    }
    file.tail.assign(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
    file.sectionCount = sectionCount;
    return true;
}

std::vector<std::string> KeptCommentLines(const WrittenSection& section)
{
    std::vector<std::string> kept;
    for (const WrittenLine& line : section.lines) {
        // Only lines of role kOther that begin with "!!" are kept, without their LF and CR.
        if (line.role != Role::kOther || !line.text.starts_with("!!"))
            continue;
        std::string text = line.text;
        if (text.ends_with('\n'))
            text.pop_back();
        if (text.ends_with('\r'))
            text.pop_back();
        kept.push_back(std::move(text));
    }
    return kept;
}

std::string NominalFileText(const WrittenNominal& file, int unitsSelection,
                            const std::vector<const CNomDlgSect*>& sections, bool companion)
{
    CLineWriter out(file);
    const int count = static_cast<int>(sections.size());
    for (const WrittenLine& line : file.head) {
        // UNITS is renewed only when the selection differs from what the file read, and NUM_SECT
        // only when the count does.
        if (line.role == Role::kUnits && unitsSelection != file.units)
            out.Anew(FormatText("UNITS %s\n", unitsSelection == 0 ? "INCH" : "MM"));
        else if (line.role == Role::kSectionCount && count != file.sectionCount)
            out.Anew(FormatText("NUM_SECT %d\n", count));
        else
            out.Written(line);
    }
    // Comments of deleted sections follow the head, before the first section.
    for (const std::string& comment : file.deletedComments)
        out.Anew(comment + "\n");
    for (const CNomDlgSect* section : sections)
        WriteSection(out, *section, companion);
    for (const WrittenLine& line : file.tail)
        out.Written(line);
    return out.Take();
}
