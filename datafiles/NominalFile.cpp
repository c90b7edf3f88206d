#include "datafiles/NominalFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "datafiles/MathFile.h"
#include "datafiles/UAFile.h"
#include "geometry/Matrix.h"
#include "geometry/Settings.h"
#include "geometry/Svd.h"
#include "geometry/Transform.h"
#include "platform/BinaryArchive.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/ParallelRun.h"
#include "platform/SettingsStore.h"

namespace {

// The shortest text a section block can take: "SECTION A 10 0" and ten point
// lines "0 0", each with its line end.
constexpr std::uintmax_t kMinSectionBytes = 15 + 10 * 4;
// The shortest point line, "0 0" with its line end.
constexpr std::uintmax_t kMinPointLineBytes = 4;

std::string Num(int value) { return FormatText("%d", value); }

// Values of one point line (commas count as blanks): up to eight reals in `count`,
// each written whole; the values end at a word that is no number, and those beyond
// the eighth are not read. kTail, with `tail` the value as it stands, for a number
// with any other tail ("-10.412;440", "0.5mm"), whose leading digits are no value.
NumberScan ReadPointValues(const std::string& line, double values[8], int& count, std::string& tail)
{
    // Only a line with a comma is copied to blank them.
    std::string blanked;
    std::string_view text = line;
    if (line.find(',') != std::string::npos) {
        blanked = line;
        for (char& c : blanked)
            if (c == ',')
                c = ' ';
        text = blanked;
    }
    CTextScanner scan(text);
    count = 0;
    while (count < 8) {
        const NumberScan read = scan.NextWholeDouble(values[count]);
        if (read == NumberScan::kTail) {
            CTextScanner(scan.Rest()).NextWord(tail);
            return read;
        }
        if (read == NumberScan::kNone)
            break;
        ++count;
    }
    return NumberScan::kWhole;
}

// True when the points lie on one straight line as far as the file's printed
// decimals tell: their spread across the best line through them is a millionth
// of their extent along it or less. Such a section encloses nothing.
bool PointsOnALine(const CMatrix& points, int n)
{
    double cx = 0, cy = 0;
    for (int i = 0; i < n; ++i) {
        cx += points[i][0];
        cy += points[i][1];
    }
    cx /= n;
    cy /= n;
    double sxx = 0, sxy = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        const double dx = points[i][0] - cx, dy = points[i][1] - cy;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const double ux = std::cos(angle), uy = std::sin(angle);
    double lo = 0, hi = 0, across = 0;
    for (int i = 0; i < n; ++i) {
        const double dx = points[i][0] - cx, dy = points[i][1] - cy;
        const double along = dx * ux + dy * uy;
        lo = std::min(lo, along);
        hi = std::max(hi, along);
        across = std::max(across, std::fabs(dy * ux - dx * uy));
    }
    return !(across > 1e-6 * (hi - lo));
}

std::string FirstWord(const std::string& line)
{
    std::string word;
    CTextScanner(line).NextWord(word);
    return word;
}

}  // namespace

// What the NOSE or TAIL lines of one section give (point numbers 0-based,
// negative = not given).
struct CNominalFile::EndLine {
    int p1 = -1;
    int p2 = -1;
    int force = 0;
    int16_t type = 0;
};

// One section between its reading and its model: what the model is built from,
// what the section said (in the order said) and how the build ended.
struct CNominalFile::SectionWork {
    CMessageLog log;
    std::vector<std::array<double, 8>> rows;  // x y z i j k a b of every point as read
    bool skewed = false;
    EndLine nose, tail;
    int endLine = 0;  // the line the section's block ends on, for its failure text
    bool warning = false;  // the point vectors turn over
    std::string failure;   // empty: the model was built
    // Outside read-only mode, the section's two parts of the math file.
    bool storable = false;
    CBinaryWriter record, pointBytes;
};

double AsNominalText(double value)
{
    double read = value;
    ScanDouble(FormatText("%f", value), read);
    return read;
}

std::string SectionHeightWindowText(bool inch)
{
    return FormatText("%g %s", SectionHeightWindow(inch), inch ? "in" : "mm");
}

std::string GetUpperExtension(const std::string& path)
{
    std::string name = GetFileNamePart(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : ToUpper(std::string_view(name).substr(dot + 1));
}

std::string MakeMathPath(const std::string& nominalPath)
{
    if (nominalPath.empty())
        return {};
    std::string name = GetFileNamePart(nominalPath);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return nominalPath + ".MTH";
    return nominalPath.substr(0, nominalPath.size() - name.size() + dot) + ".MTH";
}

std::string ConvertedNominalPath(const std::string& nominalPath)
{
    const std::string ext = GetUpperExtension(nominalPath);
    return ext == "UA" || ext == "UAF" ? CUAFile::MakeNomPath(nominalPath) : std::string();
}

CNominalFile::CNominalFile(const std::string& path, CToleranceFile* tolerances,
                           const std::string& defaultDir, std::string& outputPath, CRunInputs* inputs)
    : CParserFile(path, defaultDir, ""), m_tolerances(tolerances), m_inputs(inputs ? inputs : &m_ownInputs)
{
    if (!IsOK())
        return;
    m_readPath = m_path;
    // What the conversion reads, known before it writes anything.
    m_inputs->Add(CRunInputs::Kind::kNominalFile, m_path);
    m_inputs->AddSettingsFile();
    m_inputs->AddProgramFiles();
    m_readOnly = outputPath == kNominalReadOnly ? 1 : 0;
    if (!ConvertUaFile())
        return;

    m_outputPath = outputPath.empty() ? MakeMathPath(m_path) : outputPath;
    m_readOnly = m_outputPath == kNominalReadOnly ? 1 : 0;
    // Writing onto the input would replace the nominal text with the math file.
    if (!m_readOnly && (IsSameFile(m_outputPath, m_path) || IsSameFile(m_outputPath, m_readPath))) {
        m_errorText = FormatMessage(11830, {m_outputPath});
        m_file.Close();
        return;
    }
    if (!m_readOnly && RefusesOutput(m_outputPath, CRunInputs::Kind::kMathFile)) {
        m_file.Close();
        return;
    }
    // The math file goes to a temporary file beside the target; it replaces the
    // target only once the whole conversion succeeded.
    if (!m_readOnly && !m_outputFile.Open(m_outputPath, CTextFile::Mode::Write, m_inputs)) {
        m_errorText = FormatMessage(10039, {m_outputPath, m_outputFile.GetErrorReason()});
        m_file.Close();
        return;
    }
    outputPath = m_outputPath;

    int warningIndex = -1;
    bool ok = ReadSections(warningIndex);
    if (ok && !m_readOnly) {
        if (m_outputFile.Close()) {
            NoteMathFile();
        } else {
            m_errorText = FormatMessage(10039, {m_outputPath, m_outputFile.GetErrorReason()});
            ok = false;
        }
    }
    if (warningIndex >= 0)
        ShowMessage(198, {GetSection(warningIndex).m_name}, MessageKind::Warning);
    m_file.Close();
    if (!ok)
        m_outputFile.Abandon();
}

CNominalFile::~CNominalFile() = default;

bool CNominalFile::ConvertUaFile()
{
    const std::string nomPath = ConvertedNominalPath(m_path);
    if (nomPath.empty())
        return true;
    m_file.Close();
    m_inputs->Add(CRunInputs::Kind::kConvertedNominal, nomPath);
    if (RefusesOutput(nomPath, CRunInputs::Kind::kConvertedNominal))
        return false;
    {
        // A conversion refuses in the UA file what its nominal file's reader would
        // refuse; the editor takes the file as it stands, to mend it.
        CUAFile ua(m_path, m_tolerances, nomPath, m_defaultDir, m_readOnly == 0, m_inputs);
        if (!ua.IsOK()) {
            m_errorText = ua.GetErrorText();
            return false;
        }
        m_uaLines = ua.GetSectionLines();
    }
    if (!m_file.Open(nomPath, CTextFile::Mode::Read)) {
        m_errorText = m_file.IsUtf16() ? FormatMessage(10887, {nomPath}) : FormatMessage(10081, {nomPath});
        return false;
    }
    m_readPath = nomPath;
    return true;
}

bool CNominalFile::RefusesOutput(const std::string& outputPath, CRunInputs::Kind kind)
{
    m_errorText = m_inputs->Refuse(outputPath, kind);
    return !m_errorText.empty();
}

void CNominalFile::NoteMathFile()
{
    // The settings file is rewritten whole: one that is another file the run reads (a
    // tolerance file named by SORVI_SETTINGS, a link to the header file) keeps it.
    const std::string settings = CSettingsStore::Instance().GetPath();
    const std::string input = m_inputs->FindReplaced(settings, CRunInputs::Kind::kSettingsFile);
    if (input.empty()) {
        CSettingsStore::Instance().Write("Sorvi", "MathFile", m_outputPath, m_inputs);
        return;
    }
    m_settingsRefusal = ShowMessage(11191, {settings, input, "MathFile"}, MessageKind::Warning);
}

bool CNominalFile::NextLine(std::string& line) { return ReadLine(line, false); }

void CNominalFile::MarkLine(LineRole role)
{
    if (!m_readOnly || m_lineCount <= 0)
        return;
    const size_t index = static_cast<size_t>(m_lineCount) - 1;
    if (m_lineRoles.size() <= index)
        m_lineRoles.resize(index + 1, LineRole::kOther);
    m_lineRoles[index] = role;
}

bool CNominalFile::Fail(int id, std::initializer_list<std::string_view> args)
{
    m_errorText = FailText(id, args, m_lineCount);
    return false;
}

std::string CNominalFile::FailText(int id, std::initializer_list<std::string_view> args, int line) const
{
    std::vector<std::string_view> all(args);
    std::string lineText = Num(line);
    all.push_back(m_readPath);
    all.push_back(lineText);
    switch (all.size()) {
    case 2: return FormatMessage(id, {all[0], all[1]});
    case 3: return FormatMessage(id, {all[0], all[1], all[2]});
    case 4: return FormatMessage(id, {all[0], all[1], all[2], all[3]});
    case 5: return FormatMessage(id, {all[0], all[1], all[2], all[3], all[4]});
    case 6: return FormatMessage(id, {all[0], all[1], all[2], all[3], all[4], all[5]});
    default: return FormatMessage(id, {all[0], all[1], all[2], all[3], all[4], all[5], all[6]});
    }
}

std::string CNominalFile::OffHeightText(int index, int p, const std::string& line, const std::string& name,
                                        double pointZ, double z) const
{
    const std::string window = SectionHeightWindowText(m_unit != 0);
    // A NOM file the UA conversion wrote has its sections and points in the UA file's
    // order, one point a line: the UA file is the one to mend, not a file nobody typed.
    if (index >= 1 && static_cast<size_t>(index) <= m_uaLines.size())
        return CUAFile::OffHeightText(m_path, m_uaLines[static_cast<size_t>(index - 1)], p, pointZ, z, m_unit != 0);
    return FailText(11102, {TrimRight(line), name, FormatText("%g", pointZ), FormatText("%g", z), window},
                    m_lineCount);
}

bool CNominalFile::FailTail(bool wholeNumber, std::string_view rest, std::string_view keyword)
{
    std::string word;
    CTextScanner(rest).NextWord(word);
    return Fail(wholeNumber ? 11101 : 11100, {word, keyword});
}

bool CNominalFile::ReadSections(int& warningIndex)
{
    m_sectionCount = 0;
    std::string line, keyword, unit;
    if (!NextLine(line))
        return Fail(10140, {});
    CTextScanner units(line);
    if (!units.NextWord(keyword) || keyword != "UNITS" || !units.NextWord(unit))
        return Fail(10140, {});
    if (unit.compare(0, 2, "MM") == 0)
        m_unit = 0;
    else if (unit.compare(0, 2, "IN") == 0)
        m_unit = 1;
    else
        return Fail(10140, {});
    MarkLine(LineRole::kUnits);

    {
        int count = 0;
        if (!NextLine(line))
            return Fail(10048, {});
        CTextScanner scan(line);
        if (!scan.NextWord(keyword) || keyword != "NUM_SECT")
            return Fail(10048, {});
        const NumberScan read = scan.NextWholeInt(count);
        if (read == NumberScan::kTail)
            return FailTail(true, scan.Rest(), keyword);
        if (read == NumberScan::kNone || count <= 0 || count > INT16_MAX)
            return Fail(10048, {});
        MarkLine(LineRole::kSectionCount);
        m_sectionCount = static_cast<int16_t>(count);
        // Sections are added as they are read, so a count the file cannot hold
        // ends where the file ends; room is made only for what the file can hold.
        std::error_code ec;
        m_fileSize = std::filesystem::file_size(m_readPath, ec);
        if (ec)
            m_fileSize = 0;
        std::uintmax_t most = m_fileSize / kMinSectionBytes + 1;
        m_sections.reserve(static_cast<size_t>(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(count), most)));
    }

    // Every block is read in turn, up to the first that fails; the models are then
    // built on the workers and finished in section order, each section's sayings
    // said then, so that messages, trace and the first failure are the serial
    // run's whatever the thread count.
    std::vector<SectionWork> works;
    works.reserve(m_sections.capacity());
    bool readFailed = false;
    for (int i = 1; i <= m_sectionCount && !readFailed; ++i) {
        SectionWork& work = works.emplace_back();
        CMessageCapture capture(work.log);
        readFailed = !ReadSection(i, work);
    }
    const int toBuild = static_cast<int>(works.size()) - (readFailed ? 1 : 0);
    // Under a caller's capture this already runs on a worker: no pool in a pool.
    const int threads = GetCapturedLog() ? 1 : ChooseWorkerThreads();
    auto build = [&](int i) {
        SectionWork& work = works[static_cast<size_t>(i)];
        CMessageCapture capture(work.log);
        BuildSection(m_sections[static_cast<size_t>(i)], work);
    };
    auto finish = [&](int i) {
        SectionWork& work = works[static_cast<size_t>(i)];
        work.log.Replay(WriteTraceLine);
        if (!work.failure.empty()) {
            m_errorText = work.failure;
            return false;
        }
        if (work.warning && warningIndex < 0)
            warningIndex = i;
        return true;
    };
    if (!RunInOrder(toBuild, threads, build, finish))
        return false;
    if (readFailed) {
        works.back().log.Replay(WriteTraceLine);
        return false;
    }

    if (m_readOnly)
        return true;
    return WriteMathFile(works);
}

bool CNominalFile::ReadEndLine(const std::string& line, int npts, const std::string& name, EndLine& end)
{
    CTextScanner scan(line);
    std::string keyword;
    scan.NextWord(keyword);
    // A point the section does not have is refused here, naming the section.
    auto pointNumber = [&](int number, int& out) {
        if (number > npts)
            return Fail(10042, {name, Num(number), Num(npts)});
        out = number > 0 ? number - 1 : -1;
        return true;
    };
    // A point number is whole: "119,5" is no point 119 followed by 5.
    int p1 = 0;
    const NumberScan first = scan.NextWholeInt(p1);
    if (first == NumberScan::kTail)
        return FailTail(true, scan.Rest(), keyword);
    if (first == NumberScan::kNone)
        return true;  // no first number: this line sets no point
    if (!pointNumber(p1, end.p1))
        return false;
    int p2 = 0;
    std::string word;
    const NumberScan second = scan.NextWholeInt(p2);
    if (second == NumberScan::kTail)
        return FailTail(true, scan.Rest(), keyword);
    if (second == NumberScan::kNone) {
        // keyword, p1, FORCE
        if (scan.NextWord(word) && ToUpper(word) == "FORCE")
            end.force = 1;
        return true;
    }
    if (!pointNumber(p2, end.p2))
        return false;
    if (!scan.NextWord(word))
        return true;
    word = ToUpper(word);
    end.type = word == "SQUARE" ? 1 : word == "PARTIAL" ? 2 : 0;
    if (scan.NextWord(word) && ToUpper(word) == "FORCE")
        end.force = 1;
    return true;
}

bool CNominalFile::ReadSection(int index, SectionWork& work)
{
    std::string line;
    if (!NextLine(line))
        return Fail(10061, {Num(index)});

    // SECTION name npts z [word [word]]
    CTextScanner scan(line);
    std::string keyword, name;
    int npts = 0;
    double z = 0;
    if (!scan.NextWord(keyword) || keyword != "SECTION" || !scan.NextWord(name) || name.size() > 199)
        return Fail(10065, {Num(index)});
    const NumberScan count = scan.NextWholeInt(npts);
    if (count == NumberScan::kTail)
        return FailTail(true, scan.Rest(), keyword);
    const NumberScan height = count == NumberScan::kWhole ? scan.NextWholeDouble(z) : NumberScan::kNone;
    if (height == NumberScan::kTail)
        return FailTail(false, scan.Rest(), keyword);
    if (height == NumberScan::kNone || npts < 10)
        return Fail(10065, {Num(index)});
    int skewed = 0, orientation = 0;
    std::string word;
    for (int w = 0; w < 2 && scan.NextWord(word); ++w) {
        if (word == "SKEWED")
            skewed = 1;
        else if (word == "+X")
            orientation = 1;
        else if (word == "-X")
            orientation = 2;
        else if (word == "+Y")
            orientation = 3;
        else if (word == "-Y")
            orientation = 4;
    }
    MarkLine(LineRole::kSection);
    CNominalSection& section = m_sections.emplace_back();
    section.m_name = ToUpper(name);
    section.m_z = z;
    section.m_orientation = orientation;
    section.Init(npts, 1, 1, m_unit);
    SetStatusText(FormatMessage(10229, {section.m_name, Num(index), Num(m_sectionCount)}));

    // Up to two end lines, NOSE and TAIL, in either order.
    if (!NextLine(line))
        return Fail(10136, {Num(index)});
    EndLine& nose = work.nose;
    EndLine& tail = work.tail;
    for (int e = 0; e < 2; ++e) {
        std::string word0 = FirstWord(line);
        if (word0 != "NOSE" && word0 != "TAIL")
            break;
        if (!ReadEndLine(line, npts, section.m_name, word0 == "NOSE" ? nose : tail))
            return false;
        MarkLine(LineRole::kEnd);
        if (!NextLine(line))
            return Fail(10136, {Num(index)});
    }

    // An optional change line; otherwise the line is the first point line.
    double leChange = 0, teChange = 0;
    bool haveLine = true;
    {
        std::string word0 = FirstWord(line);
        if (word0 == "OFFSETS" || word0 == "CHANGES") {
            CTextScanner changes(line);
            changes.NextWord(word0);
            for (double* change : {&leChange, &teChange}) {
                const NumberScan read = changes.NextWholeDouble(*change);
                if (read == NumberScan::kTail)
                    return FailTail(false, changes.Rest(), word0);
                if (read == NumberScan::kNone)
                    return Fail(10073, {Num(index)});
            }
            MarkLine(LineRole::kChanges);
            haveLine = false;
        }
    }

    // A section not marked SKEWED lies in the plane at its height: a point line
    // whose own z lies beyond the window is a misread line (a decimal comma in y
    // makes x y z of x y), not a point of this section. The editor reads such a
    // file all the same, to mend it, and is told which lines these are.

    // The point lines; the list grows as lines come, so a count the file
    // cannot hold ends at the end of the file, not in a huge allocation.
    std::vector<std::array<double, 8>> rows;
    rows.reserve(static_cast<size_t>(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(npts), m_fileSize / kMinPointLineBytes)));
    for (int p = 0; p < npts; ++p) {
        if (!haveLine && !NextLine(line))
            return Fail(10066, {Num(p), Num(index)});
        haveLine = false;
        double v[8] = {};
        int count = 0;
        std::string tail;
        if (ReadPointValues(line, v, count, tail) == NumberScan::kTail)
            return Fail(11147, {tail, TrimRight(line)});
        std::array<double, 8> row = {v[0], v[1], z, 0, 0, 0, 0, 0};
        switch (count) {
        case 2: break;
        case 3: row[2] = v[2]; break;
        case 5: row = {v[0], v[1], v[2], 0, 0, 0, v[3], v[4]}; break;
        case 6: row = {v[0], v[1], v[2], v[3], v[4], v[5], 0, 0}; break;
        case 8: row = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]}; break;
        default: return Fail(10078, {Num(p), Num(index)});
        }
        MarkLine(LineRole::kPoint);
        if (skewed == 0 && LiesOffSectionHeight(row[2], z, m_unit != 0)) {
            std::string refusal = OffHeightText(index, p, line, section.m_name, row[2], z);
            if (!m_readOnly) {
                m_errorText = std::move(refusal);
                return false;
            }
            if (m_refusedLines.size() < kRefusedLinesKept)
                m_refusedLines.push_back(std::move(refusal));
            ++m_refusedLineCount;
        }
        rows.push_back(row);
    }

    // Vector and pair flags over the points as read.
    int vectorFlag = 0, pairFlag = 0;
    for (const auto& r : rows) {
        if (std::fabs(r[5]) > 0.0001 || (m_readOnly && (std::fabs(r[3]) > 0.0001 || std::fabs(r[4]) > 0.0001)))
            vectorFlag = 1;
        if (std::fabs(r[6]) > 0.00001 || std::fabs(r[7]) > 0.00001)
            pairFlag = 1;
    }
    section.Init(npts, vectorFlag, pairFlag, m_unit);

    section.m_noseP1 = nose.p1;
    section.m_noseP2 = nose.p2;
    section.m_tailP1 = tail.p1;
    section.m_tailP2 = tail.p2;
    section.m_noseForce = nose.force;
    section.m_tailForce = tail.force;
    section.m_noseType = nose.type;
    section.m_tailType = tail.type;
    section.m_leChange = leChange;
    section.m_teChange = teChange;

    work.rows = std::move(rows);
    work.skewed = skewed != 0;
    work.endLine = m_lineCount;
    return true;
}

bool CNominalFile::PlacePoints(CNominalSection& section, SectionWork& work, CMatrix& points,
                               double nosePoint[3], double tailPoint[3]) const
{
    const EndLine& nose = work.nose;
    const EndLine& tail = work.tail;
    const int npts = section.m_pointCount;
    for (int p = 0; p < npts; ++p)
        for (int c = 0; c < 8; ++c)
            points[p][c] = work.rows[static_cast<size_t>(p)][static_cast<size_t>(c)];
    work.rows = {};

    // End points for the model: the coordinates of the points the end lines name.
    auto take = [&](int number, double* out) {
        if (number >= 0)
            for (int c = 0; c < 3; ++c)
                out[c] = points[number][c];
    };
    take(nose.p1, nosePoint);
    take(tail.p1, tailPoint);

    // A skewed section is mapped into its own plane: x, y in the plane, k turned
    // with the frame, z the mean height of the mapped points.
    if (work.skewed && !m_readOnly) {
        double centroid[3], normal[3];
        if (!FitPlane(npts, points.GetRowPointers(), centroid, normal)) {
            work.failure = FailText(10080, {section.m_name}, work.endLine);
            return false;
        }
        double origin[3] = {centroid[0], centroid[1], centroid[2]};
        if (std::fabs(normal[2]) > 0.000001) {
            origin[0] = 0;
            origin[1] = 0;
            origin[2] = (centroid[0] * normal[0] + centroid[1] * normal[1] + centroid[2] * normal[2]) / normal[2];
        }
        section.SetFrame(normal, origin);
        const CTransform& frame = *section.GetFrame();
        double zSum = 0;
        for (int p = 0; p < npts; ++p) {
            double mapped[3], turned[3];
            frame.Transform(points[p], 1, mapped);
            frame.Transform(points[p] + 3, 0, turned);
            points[p][0] = mapped[0];
            points[p][1] = mapped[1];
            points[p][5] = turned[2];
            zSum += mapped[2];
        }
        section.m_z = zSum / npts;
        frame.Transform(nosePoint, 1, nosePoint);
        frame.Transform(tailPoint, 1, tailPoint);
    } else if (work.skewed) {
        section.m_skewed = 1;
    }

    if (PointsOnALine(points, npts)) {
        work.failure = FailText(10904, {section.m_name}, work.endLine);
        return false;
    }
    return true;
}

void CNominalFile::BuildSection(CNominalSection& section, SectionWork& work) const
{
    const EndLine& nose = work.nose;
    const EndLine& tail = work.tail;
    const int endFlags = nose.force + 2 * tail.force;
    CMatrix points(section.m_pointCount, 8);
    double nosePoint[3] = {}, tailPoint[3] = {};
    if (!PlacePoints(section, work, points, nosePoint, tailPoint))
        return;

    int built = 0;
    if (nose.p2 < 0 && tail.p2 < 0) {
        int warning = 0;
        built = section.BuildModel(points, nose.p1 >= 0 ? nosePoint : nullptr,
                                   tail.p1 >= 0 ? tailPoint : nullptr, section.m_leChange,
                                   section.m_teChange, endFlags, warning);
        work.warning = built && warning;
    } else {
        built = section.BuildModelFromEdgeRanges(points, nose.p1, nose.p2, tail.p1, tail.p2, nose.type,
                                                 tail.type, section.m_leChange, section.m_teChange, endFlags);
    }
    if (!built) {
        work.failure = FailText(10080, {section.m_name}, work.endLine);
        return;
    }
    // Whatever else encloses nothing leaves the thickness search without a result
    // (-1 or unset): no math file can hold such a section.
    const double* thick = section.m_maxThickness;
    if (!(thick[2] > 0.0) || !std::isfinite(thick[2]) || thick[0] < -1e19 || thick[1] < -1e19) {
        work.failure = FailText(10904, {section.m_name}, work.endLine);
        return;
    }
    if (!m_readOnly)
        work.storable = WriteMathFileSection(section, work.record, work.pointBytes);
}

bool CNominalFile::WriteMathFile(const std::vector<SectionWork>& works)
{
    CBinaryWriter header;
    bool ok = WriteMathFileHeader(header, m_unit, works.size());
    for (const SectionWork& work : works)
        ok = ok && work.storable;
    if (!ok) {
        m_errorText = FormatMessage(10039, {m_outputPath, std::strerror(EINVAL)});
        return false;
    }
    ok = m_outputFile.WriteString(header.Data());
    for (const SectionWork& work : works)
        ok = ok && m_outputFile.WriteString(work.record.Data());
    for (const SectionWork& work : works)
        ok = ok && m_outputFile.WriteString(work.pointBytes.Data());
    if (!ok) {
        m_errorText = FormatMessage(10039, {m_outputPath, m_outputFile.GetErrorReason()});
        return false;
    }
    return true;
}
