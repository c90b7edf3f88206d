// The measured sections of the analysis file: the NUM_SECT line and one block
// per section (header, points within the section's height window, alignment).
// A section whose alignment fails is counted and shown, and the read goes on.
#include <cmath>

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

bool IsNumber(const std::string& word)
{
    double v = 0.0;
    return ScanDouble(word, v);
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
    int count = 0;
    if (!ScanInt(m_rest, count) || count < 0)
        return Fail(10048, {path, LineNumber()});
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
    // "%s %s %d %d %d": the fields read up to the first that is missing.
    int fields = 0;
    if (header.NextWord(word))
        fields = 1;
    if (fields == 1 && header.NextWord(name))
        fields = 2;
    if (fields == 2 && header.NextInt(n))
        fields = 3;
    if (fields == 3 && header.NextInt(n1))
        fields = 4;
    if (fields == 4 && header.NextInt(n2))
        fields = 5;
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
    // A point line read as a section line: the block before gave too few points.
    if (!section && i > 0 && IsNumber(word))
        return Fail(10885, {path, LineNumber(), m_measRecords[static_cast<size_t>(i) - 1].m_name,
                            FormatText("%d", state.lastDeclared)});
    if (!section)
        return Fail(10131, {record.m_name, path});
    for (const auto& [seen, line] : state.sectionLines)
        if (seen == record.m_name)
            return Fail(10881, {path, record.m_name, FormatText("%d", line), LineNumber()});
    state.sectionLines.emplace_back(record.m_name, m_lineCount);
    state.lastDeclared = n;
    const double zNominal = section->GetZ();
    const double zTolerance = m_model->IsInch() ? 0.5 : 12.0;

    record.m_frame = section->GetFrame();
    if (record.m_frame)
        record.m_frame->Dump("AnalFile Using Skew Alignment for " + record.m_name);
    SetStatusText(FormatText("%s - %s", sectionText.c_str(), stage.c_str()));

    int count = n;
    int discarded = 0;
    // Lines dropped for a value out of all range: named, unlike a probe hit off the height.
    int outOfRange = 0;
    int firstOutOfRangeLine = 0;
    // One trace line per point of a skewed section: written together.
    CTraceBatch trace;
    for (int j = 0; j < count;) {
        if (!GetNextLine(false))
            return Fail(10056, {path, record.m_name});
        CTextScanner scan(m_line);
        double v[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
        int got = 0;
        while (got < 5 && scan.NextDouble(v[got]))
            ++got;
        if (got < 3)
            return Fail(10071, {record.m_name, FormatText("%d", j + 1), FormatText("%d", count), path, LineNumber()});
        if (got < 5) {
            record.m_hasVectors = 0;
            v[3] = v[4] = 0.0;
        }
        bool inRange = true;
        for (const double value : v)
            inRange = inRange && std::fabs(value) <= kMaxPointValue;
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
            if (!inRange && outOfRange++ == 0)
                firstOutOfRangeLine = m_lineCount;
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
    if (discarded > count / 5)
        return Fail(10265, {record.m_name, path, FormatText("%d", discarded), FormatText("%d", count),
                            FormatText("%g", zTolerance)});
    if (outOfRange > 0)
        ShowMessage(10882, {path, record.m_name, FormatText("%d", outOfRange), FormatText("%d", firstOutOfRangeLine)},
                    MessageKind::Warning);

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
