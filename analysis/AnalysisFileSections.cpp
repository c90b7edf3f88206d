// The measured sections of the analysis file: the NUM_SECT line and one block
// per section (header, points within the section's height window, alignment).
// A section whose alignment fails is counted and shown, and the read goes on.
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

constexpr size_t kMaxNameLength = 79;
// The shortest section header ("a b 0") and point line ("0 0 0"), line end included.
constexpr long long kMinHeaderBytes = 6;
constexpr long long kMinPointBytes = 6;
// A point value beyond this (section units or probe vector) is no measurement.
constexpr double kMaxPointValue = 1e6;

// A value written longer than this is no measured value (a double needs 24
// characters at most); it is refused rather than read as whatever its digits say.
constexpr size_t kMaxNumberChars = 64;
// Shown of a bad value as written: enough to find it in the line.
constexpr size_t kShownChars = 32;
const char* const kColumnNames[5] = {"x", "y", "z", "i", "j"};

bool IsNumber(const std::string& word)
{
    double v = 0.0;
    return ScanDouble(word, v);
}

// What one point line gives: up to five values x y z i j, or the first column
// that is there but holds no usable number.
struct PointLine {
    double v[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    int count = 0;        // values read
    int badColumn = -1;   // 0..4 (x, y, z, i, j) when a value is no number
    bool tooLong = false; // a number, but longer than any measured value is written
    size_t length = 0;    // characters of the bad value
    std::string badText;  // the bad value as written, cut and with control bytes shown as '?'
};

// The white space of the number scanner, here where it is asked for every value.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool StartsNumber(std::string_view text)
{
    return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.');
}

// Each value must be a whole finite number: "1.2.3", "0.5x", "nan" or "inf" are
// refused where they stand. Numbers written together with the next one's sign
// ("1.25-3.5") read as two, as a scanf format reads them; words after the fifth
// value are not looked at.
PointLine ReadPointLine(std::string_view line)
{
    PointLine p;
    auto refuse = [&p](std::string_view text, bool tooLong) {
        p.badColumn = p.count;
        p.tooLong = tooLong;
        p.length = text.size();
        p.badText.assign(text.substr(0, kShownChars));
        for (char& c : p.badText)
            if (static_cast<unsigned char>(c) < 32 || c == 127)
                c = '?';
        if (text.size() > kShownChars)
            p.badText += "...";
        return p;
    };
    // The word at the start of text (what is shown of a bad value).
    auto wordOf = [](std::string_view text) {
        size_t end = 0;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        return text.substr(0, end);
    };
    CTextScanner scan(line);
    std::string_view before = scan.Rest();
    while (p.count < 5 && !before.empty()) {
        double value = 0.0;
        if (!scan.NextDouble(value))
            return refuse(wordOf(before), false);
        const std::string_view rest = scan.Rest();
        // The number and the blanks after it; none after it: the line ends, or the next
        // number's sign follows at once.
        std::string_view number = before.substr(0, before.size() - rest.size());
        const bool blankAfter = !number.empty() && IsBlank(number.back());
        if (!blankAfter && !rest.empty() && !((rest[0] == '+' || rest[0] == '-') && StartsNumber(rest.substr(1))))
            return refuse(wordOf(before), false);
        while (!number.empty() && IsBlank(number.back()))
            number.remove_suffix(1);
        if (number.size() > kMaxNumberChars)
            return refuse(number, true);
        p.v[p.count++] = value;
        before = rest;
    }
    return p;
}

// "9 %f %f %f %f z %f %f znom=%f zdiff=%f section %s": one per point of a skewed
// section (16,000 on a large part), so made without printf.
std::string SkewTraceLine(const double v[3], const double mapped[3], double zNominal, const std::string& name)
{
    std::string line = "9 ";
    const double values[] = {v[0], v[1], mapped[0], mapped[1]};
    for (const double value : values) {
        AppendFixed(line, value);
        line += ' ';
    }
    line += "z ";
    AppendFixed(line, v[2]);
    line += ' ';
    AppendFixed(line, mapped[2]);
    line += " znom=";
    AppendFixed(line, zNominal);
    line += " zdiff=";
    AppendFixed(line, mapped[2] - zNominal);
    line += " section ";
    line += name;
    return line;
}

}  // namespace

bool CAnalysisFile::ReadSections(ReadState& state)
{
    const std::string& path = GetPathName();
    if (state.sectionsSeen)
        return Fail(10143, {path, LineNumber()});
    state.sectionsSeen = true;
    state.numSectLine = m_lineCount;
    int count = 0;
    const NumberScan read = ScanCount(m_rest, count);
    if (read == NumberScan::kTail)
        return Fail(11150, {path, LineNumber(), "NUM_SECT", LineAsWritten()});
    if (read == NumberScan::kNone || count < 0)
        return Fail(10048, {path, LineNumber()});
    state.numSectCount = count;
    if (count == 0) {
        m_sectionCount = 0;
        return true;
    }
    // Every block needs at least its header line: more sections than the rest of
    // the file can hold end where the file ends, before anything is made for them.
    if (static_cast<long long>(count) * kMinHeaderBytes > RemainingBytes() + 1)
        return Fail(10062, {path});
    m_sectionCount = count;

    m_progress = std::make_unique<CProgressBar>(m_sectionCount);
    if (m_progress->IsCreated())
        m_progress->SetPos(0);
    else
        m_progress.reset();

    m_measRecords.assign(static_cast<size_t>(m_sectionCount), MeasRecord());
    for (int i = 0; i < m_sectionCount; ++i)
        if (!ReadSectionBlock(i, state))
            return false;
    return true;
}

bool CAnalysisFile::ReadSectionBlock(int i, ReadState& state)
{
    const std::string& path = GetPathName();
    std::string stage = FormatMessage(10230);
    if (m_progress)
        m_progress->SetText(stage);

    if (!GetNextLine(false))
        return Fail(10062, {path});
    CTextScanner header(m_line);
    std::string word, name;
    int n = 0, n1 = 0, n2 = 0;
    // "%s %s %d %d %d": the fields read up to the first that is missing. A count is
    // written whole: "159.0" or "80x" is refused, never read as its leading digits.
    std::string badCount;
    auto nextCount = [&header, &badCount](int& value) {
        const std::string_view at = header.Rest();
        const NumberScan read = header.NextWholeInt(value);
        if (read == NumberScan::kTail)
            badCount.assign(at.substr(0, at.find_first_of(" \t")));
        return read == NumberScan::kWhole;
    };
    int fields = 0;
    if (header.NextWord(word))
        fields = 1;
    if (fields == 1 && header.NextWord(name))
        fields = 2;
    if (fields == 2 && nextCount(n))
        fields = 3;
    if (fields == 3 && nextCount(n1))
        fields = 4;
    if (fields == 4 && nextCount(n2))
        fields = 5;
    // A point line read as a section line: the block before gave too few points.
    auto pointLine = [&](const CSection* section) {
        if (section || i == 0 || !IsNumber(word))
            return false;
        Fail(10885, {path, LineNumber(), m_measRecords[static_cast<size_t>(i) - 1].m_name,
                     FormatText("%d", state.lastDeclared)});
        return true;
    };
    if (!badCount.empty()) {
        if (pointLine(FindModelSection(ToUpper(name))))
            return false;
        return Fail(11151, {path, LineNumber(), LineAsWritten(), badCount});
    }
    const bool twoRuns = fields == 5;
    if (fields < 3 || word.size() > kMaxNameLength || name.size() > kMaxNameLength || n < 0 ||
        (twoRuns && (n1 < 0 || n2 < 0 || static_cast<long long>(n1) + n2 > n)))
        return Fail(10076, {path, LineNumber()});
    // n point lines must fit in what is left of the file.
    if (static_cast<long long>(n) * kMinPointBytes > RemainingBytes() + 1)
        return Fail(10056, {path, name});

    MeasRecord& record = m_measRecords[static_cast<size_t>(i)];
    record.Allocate(n);
    record.m_name = ToUpper(name);
    const std::string sectionText = FormatMessage(10159) + " " + record.m_name;

    CSection* section = FindModelSection(record.m_name);
    if (pointLine(section))
        return false;
    if (!section)
        return Fail(10131, {record.m_name, path});
    for (const auto& [seen, line] : state.sectionLines)
        if (seen == record.m_name)
            return Fail(10881, {path, record.m_name, FormatText("%d", line), LineNumber()});
    state.sectionLines.emplace_back(record.m_name, m_lineCount);
    state.lastDeclared = n;
    const double zNominal = section->GetZ();
    const double zTolerance = SectionHeightWindow(m_model->IsInch());

    record.m_frame = section->GetFrame();
    if (record.m_frame)
        record.m_frame->Dump("AnalFile Using Skew Alignment for " + record.m_name);
    SetStatusText(FormatText("%s - %s", sectionText.c_str(), stage.c_str()));

    int count = n;
    int discarded = 0;
    // Lines dropped for a value out of all range: named, unlike a probe hit off the height.
    int outOfRange = 0;
    int firstOutOfRangeLine = 0;
    std::string firstOutOfRangeValue;
    bool halfVectorSaid = false;
    // One trace line per point of a skewed section: written together.
    CTraceBatch trace;
    for (int j = 0; j < count;) {
        if (!GetNextLine(false))
            return Fail(10056, {path, record.m_name});
        const PointLine p = ReadPointLine(m_line);
        // A section line read as a point: this block gave more points than it has.
        std::string next;
        if (p.badColumn == 0 && IsSectionLine(m_line, next))
            return Fail(10896, {path, LineNumber(), next, FormatText("%d", j + 1), record.m_name,
                                FormatText("%d", n)});
        if (p.badColumn >= 0 && p.tooLong)
            return Fail(10884, {path, LineNumber(), FormatText("%d", j + 1), record.m_name,
                                kColumnNames[p.badColumn], FormatText("%zu", p.length), p.badText});
        if (p.badColumn >= 0)
            return Fail(10883, {path, LineNumber(), FormatText("%d", j + 1), record.m_name,
                                kColumnNames[p.badColumn], p.badText});
        if (p.count < 3)
            return Fail(10071, {record.m_name, FormatText("%d", j + 1), FormatText("%d", count), path, LineNumber()});
        double v[5] = {p.v[0], p.v[1], p.v[2], p.v[3], p.v[4]};
        if (p.count < 5) {
            // x y z alone is a point without a probe vector; i without j is said.
            if (p.count == 4 && !halfVectorSaid) {
                halfVectorSaid = true;
                ShowMessage(10888, {path, LineNumber(), FormatText("%d", j + 1), record.m_name},
                            MessageKind::Warning);
            }
            record.m_hasVectors = 0;
            v[3] = v[4] = 0.0;
        }
        int outColumn = -1;
        for (int c = 0; c < 5 && outColumn < 0; ++c)
            if (std::fabs(v[c]) > kMaxPointValue)
                outColumn = c;
        const bool inRange = outColumn < 0;
        const auto s = static_cast<size_t>(j);
        if (record.m_frame) {
            double mapped[3];
            record.m_frame->Transform(v, 1, mapped);
            if (CTraceBatch::Wants(0))
                trace.PrintLine(SkewTraceLine(v, mapped, zNominal, record.m_name));
            v[0] = mapped[0];
            v[1] = mapped[1];
            v[2] = mapped[2];
        }
        if (!inRange || std::fabs(v[2] - zNominal) > zTolerance) {
            // A point off the section's height: dropped, and the next line takes its place.
            trace.Print(0, "Discarded point with bad Z:\n %s", m_line.c_str());
            if (!inRange && outOfRange++ == 0) {
                firstOutOfRangeLine = m_lineCount;
                firstOutOfRangeValue = FormatText("%s = %g", kColumnNames[outColumn], p.v[outColumn]);
            }
            if (twoRuns)
                (j < n1 ? n1 : n2) -= 1;
            ++discarded;
            --count;
            continue;
        }
        record.m_x[s] = v[0];
        record.m_y[s] = v[1];
        record.m_z[s] = v[2];
        record.m_i[s] = v[3];
        record.m_j[s] = v[4];
        ++j;
    }
    trace.Flush();
    record.m_pointCount = count;
    if (discarded > count / 5) {
        // Named for the cause that drops the most: heights, or values no measurement gives.
        const int offHeight = discarded - outOfRange;
        // No point left: said so, not as a fifth of none kept.
        if (count == 0 && outOfRange == 0)
            return Fail(11116, {path, record.m_name, FormatText("%d", offHeight), FormatText("%g", zTolerance)});
        if (count == 0 && offHeight > 0)
            return Fail(11117, {path, record.m_name, FormatText("%d", outOfRange),
                                FormatText("%d", firstOutOfRangeLine), firstOutOfRangeValue,
                                FormatText("%d", offHeight), FormatText("%g", zTolerance)});
        if (offHeight > count / 5 || outOfRange == 0)
            return Fail(10265, {record.m_name, path, FormatText("%d", offHeight), FormatText("%d", count),
                                FormatText("%g", zTolerance)});
        // Each clause only where it holds: points off the height, and the fifth of a
        // count that is left at all.
        if (offHeight > 0)
            return Fail(10889, {path, record.m_name, FormatText("%d", outOfRange),
                                FormatText("%d", firstOutOfRangeLine), firstOutOfRangeValue,
                                FormatText("%d", offHeight), FormatText("%g", zTolerance), FormatText("%d", count)});
        if (count == 0)
            return Fail(11031, {path, record.m_name, FormatText("%d", outOfRange),
                                FormatText("%d", firstOutOfRangeLine), firstOutOfRangeValue});
        return Fail(11032, {path, record.m_name, FormatText("%d", outOfRange), FormatText("%d", firstOutOfRangeLine),
                            firstOutOfRangeValue, FormatText("%d", count)});
    }
    if (outOfRange > 0)
        ShowMessage(10882, {path, record.m_name, FormatText("%d", outOfRange), FormatText("%d", firstOutOfRangeLine)},
                    MessageKind::Warning);
    if (!CheckMeasuredSpread(record))
        return false;

    stage = FormatMessage(10231);
    if (m_progress)
        m_progress->SetText(stage);
    SetStatusText(FormatText("%s - %s", sectionText.c_str(), stage.c_str()));

    m_errorText.clear();
    const unsigned flags = GetAlignmentFlags(*section);
    int aligned = 0;
    if (twoRuns) {
        aligned = AlignSectionBySides(record, n1, n2, flags);
    } else {
        aligned = AlignSection(record, flags);
        record.m_leJoinIndex = 0;
        record.m_teJoinIndex = 0;
    }
    if (aligned >= 10) {
        if (m_progress)
            m_progress->SetPos(i + 1);
        return true;
    }
    ++state.failed;
    if (!state.failedNames.empty())
        state.failedNames += ", ";
    state.failedNames += record.m_name;
    m_errorText += "\n" + FormatMessage(10134, {record.m_name, path});
    GetMessageSink().ShowMessage(10134, m_errorText, MessageKind::Information);
    return true;
}

bool CAnalysisFile::IsSectionLine(const std::string& line, std::string& name) const
{
    CTextScanner header(line);
    std::string word;
    int n = 0;
    if (!header.NextWord(word) || !header.NextWord(name) || !header.NextInt(n) || n < 0)
        return false;
    name = ToUpper(name);
    return FindModelSection(name) != nullptr;
}

bool CAnalysisFile::CheckMeasuredSpread(const MeasRecord& record)
{
    const int n = record.m_pointCount;
    if (n < 10)
        return true;  // too few to align: the alignment says so
    const auto count = static_cast<size_t>(n);
    double mx = 0.0, my = 0.0, scale = 0.0;
    for (size_t k = 0; k < count; ++k) {
        mx += record.m_x[k];
        my += record.m_y[k];
        scale = std::max({scale, std::fabs(record.m_x[k]), std::fabs(record.m_y[k])});
    }
    mx /= n;
    my /= n;
    double sxx = 0.0, sxy = 0.0, syy = 0.0;
    for (size_t k = 0; k < count; ++k) {
        const double dx = record.m_x[k] - mx, dy = record.m_y[k] - my;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    // The extent of the points along their main direction and across it.
    const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    const double ux = std::cos(angle), uy = std::sin(angle);
    constexpr double kHuge = std::numeric_limits<double>::max();
    double loAlong = kHuge, hiAlong = -kHuge, loAcross = kHuge, hiAcross = -kHuge;
    for (size_t k = 0; k < count; ++k) {
        const double dx = record.m_x[k] - mx, dy = record.m_y[k] - my;
        const double along = dx * ux + dy * uy, across = dy * ux - dx * uy;
        loAlong = std::min(loAlong, along);
        hiAlong = std::max(hiAlong, along);
        loAcross = std::min(loAcross, across);
        hiAcross = std::max(hiAcross, across);
    }
    const double along = hiAlong - loAlong, across = hiAcross - loAcross;
    const std::string& path = GetPathName();
    if (along <= 1e-12 * (1.0 + scale))
        return Fail(10890, {path, record.m_name, FormatText("%d", n), FormatText("%g", record.m_x[0]),
                            FormatText("%g", record.m_y[0])});
    // No airfoil is thinner than a ten-thousandth of its length.
    if (across <= 1e-4 * along)
        return Fail(10891, {path, record.m_name, FormatText("%d", n)});
    // The points are probe centres: the profile lies the radius inside them on every
    // side, so the points reach more than twice the radius across in any direction.
    if (m_probeRadius >= 0.5 * across)
        return Fail(10892, {path, FormatText("%g", m_probeRadius), record.m_name, FormatText("%g", across),
                            FormatText("%g", 0.5 * across)});
    return true;
}
