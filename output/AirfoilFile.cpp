// The airfoil section data file: a block of labelled header lines, then the
// coordinates of every measured section. MA when every measured section has 112
// or 124 points, as many as its nominal: the raw points themselves from the
// leading edge on. AS otherwise: 112 points distributed along the raw profile.
// The nominal (NOM) file gives the section structure, the part's UA header the
// airfoil type.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "datafiles/UAFile.h"
#include "geometry/Curve.h"
#include "geometry/CurveDistribution.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "output/ASSection.h"
#include "output/OutputFiles.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// Message ids for FormatMessage and ShowMessage: kSectionsLeftOut is shown once after writing when
// any section failed, and kNoStructure wraps every NOM read failure and a section count that
// differs from the model's.
constexpr int kSectionsLeftOut = 10161;
constexpr int kNoStructure = 10988;
constexpr int kNoExtension = 10989;
constexpr int kNoVectors = 11030;
constexpr int kAirfoilInputUtf16Text = 10887;
// The nominal reader's own messages for a number (11100) or whole number (11101) with a tail.
constexpr int kNotANumber = 11100;
constexpr int kNotWholeNumber = 11101;

// The only point counts the MA form accepts, checked against both the nominal and the measured
// count of a section.
constexpr int kMaPointCounts[2] = {112, 124};
// A SECTION name longer than this is treated as no name, so its line fails with the generic
// message.
constexpr size_t kMaxNomName = 79;
// The shortest lines a NOM file can hold: "SECTION a 1 0" and "0 0 0 0 0 0", each
// with its line end.
constexpr long long kMinSectionLineBytes = 14;
// These minimum line sizes bound a count before anything is sized for it: NUM_SECT 1000 needs 1000
// * (14 + 12) = 26000 bytes left in the file, with one byte of slack.
constexpr long long kMinPointLineBytes = 12;

bool IsMaCount(int n) { return n == kMaPointCounts[0] || n == kMaPointCounts[1]; }

// Where the file name of path starts.
size_t NameStart(const std::string& path)
{
    // Both separators count, so "C:\a/b.x" gives 5; callers use it to keep a dot in a folder name
    // from being taken as an extension.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// Six numbers of a point line.
bool SixNumbers(const std::string& line, double* v)
{
    // False as soon as one of the six numbers is missing, with the earlier values already written
    // to v; anything after the sixth number is not examined.
    CTextScanner scan(line);
    for (int k = 0; k < 6; ++k)
        if (!scan.NextDouble(v[k]))
            return false;
    return true;
}

// How many numbers a line begins with (0 for a keyword line such as NOSE or TAIL).
int LeadingNumbers(const std::string& line)
{
    // Counts numbers until the first one the scanner cannot read, so "1.0 2.0 NOSE" gives 2.
    CTextScanner scan(line);
    int count = 0;
    for (double v = 0.0; scan.NextDouble(v);)
        ++count;
    return count;
}

// The first model-order row whose record measures the section named name; -1 none.
int FindRow(const CAnalysisFile& a, const std::string& name)
{
    // The bound uses both the section count and the record list size, so a shorter list is never
    // overrun; with duplicate names the lowest row wins.
    const int rows = std::min(a.m_sectionCount, static_cast<int>(a.m_measRecords.size()));
    for (int row = 0; row < rows; ++row)
        if (a.m_measRecords[static_cast<size_t>(row)].m_name == name)
            return row;
    return -1;
}

// The record's raw points: the count every raw array holds.
int RawCount(const MeasRecord& r)
{
    // The smallest of the declared count and the three array sizes, never below 0: a count of 124
    // with arrays of 124, 124 and 120 gives 120.
    const size_t held = std::min({r.m_rawX.size(), r.m_rawY.size(), r.m_rawZ.size()});
    return std::max(0, std::min(r.m_pointCount, static_cast<int>(held)));
}

// A unit vector along d; false when d has no length.
bool Normalise(double* d)
{
    const double len = std::hypot(d[0], d[1]);
    // The negated test also rejects NaN, which compares false with everything.
    if (!(len > 0.0) || !std::isfinite(len))
        return false;
    d[0] /= len;
    d[1] /= len;
    return true;
}

}  // namespace

bool CAnalysisFile::ReadNomFile(int& count, std::vector<CASSection>& sections, std::string* why)
{
    // The outputs are reset first: a failure before NUM_SECT leaves them at 0 and empty, while a
    // later failure leaves the count and the sections read so far.
    count = 0;
    sections.clear();
    // Every failure closes the file and stores its text only when the caller passed a place for
    // it.
    auto fail = [&](const std::string& text) {
        if (why)
            *why = text;
        m_file.Close();
        return false;
    };
    // A file still open from earlier use is closed so the read starts from the first line.
    if (m_file.IsOpen())
        m_file.Close();
    // A relative name is looked for in the analysis file's folder first, then as written.
    const std::string path = GetStructureNomPath();
    if (!m_file.Open(path, CTextFile::Mode::Read)) {
        // A UTF-16 file gets its own message instead of the generic cannot-be-read text.
        if (m_file.IsUtf16())
            return fail(FormatMessage(kAirfoilInputUtf16Text, {path}));
        return fail(FormatText("\"%s\" cannot be read (%s)", path.c_str(), m_file.GetErrorReason().c_str()));
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A size that cannot be read is stored as 0.
    m_fileSize = ec ? 0 : static_cast<long long>(size);
    m_bytesRead = 0;
    // Line numbers in the messages count from this file's first line.
    m_lineCount = 0;
    auto at = [&](const char* what) {
        return FormatText("\"%s\", line %d: %s", path.c_str(), m_lineCount, what);
    };

    // UNITS must be the first line read; its value is not used here.
    if (!GetNextLine(true) || m_keyword != "UNITS")
        return fail(at("a UNITS line is expected"));
    // A number of the nominal's structure is written whole: "6.5" or "128x" is refused,
    // never read as its leading digits (a comma separates numbers in this reading).
    auto notWhole = [&](int id, const std::string& text) {
        // The message gets the refused text, the keyword, the path and the line number, in that
        // order.
        return fail(FormatMessage(id, {text, m_keyword, path, FormatText("%d", m_lineCount)}));
    };
    int sectionCount = 0;
    if (!GetNextLine(true) || m_keyword != "NUM_SECT")
        return fail(at("a NUM_SECT line with a section count of at least 1 is expected"));
    const NumberScan countRead = ScanCount(m_rest, sectionCount);
    // A count with a tail is quoted as written after the keyword; any other unreadable count, or
    // one below 1, gets the generic message.
    if (countRead == NumberScan::kTail)
        return notWhole(kNotWholeNumber, Trim(LineAsWritten().substr(m_keyword.size())));
    if (countRead != NumberScan::kWhole || sectionCount < 1)
        return fail(at("a NUM_SECT line with a section count of at least 1 is expected"));
    // The product is formed in long long so a huge count cannot overflow int before it is
    // compared.
    if (static_cast<long long>(sectionCount) * (kMinSectionLineBytes + kMinPointLineBytes) > RemainingBytes() + 1)
        return fail(at("the section count is more than the file can hold"));
    count = sectionCount;
    // The sections are sized once before the loop, so each entry is filled in place by its index.
    sections.resize(static_cast<size_t>(sectionCount));

    for (int s = 0; s < sectionCount; ++s) {
        if (!GetNextLine(true) || m_keyword != "SECTION")
            return fail(at("a SECTION line is expected"));
        CTextScanner scan(m_rest);
        std::string name;
        int n = 0;
        double z = 0.0;
        // A missing or overlong name leaves points at kNone, so the line fails at the generic
        // check.
        const bool named = scan.NextWord(name) && name.size() <= kMaxNomName;
        // The text is captured before each read so a refused number is quoted from where it
        // starts: for "SECTION A 128x 0" word() cuts at the first space or tab and gives "128x".
        const std::string_view countText = scan.Rest();
        const NumberScan points = named ? scan.NextWholeInt(n) : NumberScan::kNone;
        const std::string_view heightText = scan.Rest();
        // The height is read only after a whole point count.
        const NumberScan height = points == NumberScan::kWhole ? scan.NextWholeDouble(z) : NumberScan::kNone;
        auto word = [](std::string_view text) { return std::string(text.substr(0, text.find_first_of(" \t"))); };
        if (points == NumberScan::kTail)
            return notWhole(kNotWholeNumber, word(countText));
        if (height == NumberScan::kTail)
            return notWhole(kNotANumber, word(heightText));
        if (points != NumberScan::kWhole || n < 1 || height != NumberScan::kWhole)
            return fail(at("the SECTION line gives no name, point count and height"));
        // The same size bound as for NUM_SECT, here n * 12 bytes for the section's point lines.
        if (static_cast<long long>(n) * kMinPointLineBytes > RemainingBytes() + 1)
            return fail(at("the point count is more than the file can hold"));
        CASSection& entry = sections[static_cast<size_t>(s)];
        entry.m_pointCount = n;
        entry.m_z = z;
        entry.m_name = ToUpper(name);
        // One row of six values per point line, owned by the entry.
        entry.m_coordinates = std::make_unique<CMatrix>(n, 6);
        // Lines before the first point (NOSE, TAIL, CHANGES ...) are passed over. The
        // first line of numbers is the section's first point: one without its vector
        // (x y, x y z) means the nominal has no vectors to give.
        double v[6];
        bool first = false;
        // Lines with no leading number are skipped; a line with 1 to 5 numbers stops the read with
        // kNoVectors; the loop ends on the first six-number line, which stays in v as point 0.
        while (!first && GetNextLine(false)) {
            first = SixNumbers(m_line, v);
            const int numbers = first ? 6 : LeadingNumbers(m_line);
            if (numbers > 0 && numbers < 6)
                return fail(FormatMessage(kNoVectors, {path, FormatText("%d", m_lineCount), entry.m_name,
                                                       FormatText("%d", numbers)}));
        }
        if (!first)
            return fail(at("the file ends before the section's points"));
        for (int k = 0; k < n; ++k) {
            // Point 0 reuses the line found above; every later point must be the very next line
            // and hold six numbers, so no keyword line may come between points.
            if (k > 0 && (!GetNextLine(false) || !SixNumbers(m_line, v)))
                return fail(at("a point line of six numbers is expected"));
            for (int c = 0; c < 6; ++c)
                (*entry.m_coordinates)[k][c] = v[c];
        }
    }
    // The file is closed on success as well as on every failure.
    m_file.Close();
    return true;
}

bool CAnalysisFile::GetSectionCoordinates(CMatrix& coordinates, int count, int row, int modelSection, bool ma)
{
    // row indexes the measured records and modelSection the model's sections; both are checked
    // before use.
    const CSection* section = m_model ? m_model->GetSection(modelSection) : nullptr;
    if (!section || row < 0 || row >= static_cast<int>(m_measRecords.size()))
        return false;
    const MeasRecord& record = m_measRecords[static_cast<size_t>(row)];
    const int m = section->GetNominalPointCount();
    // Checked before either branch, so the AS form also needs a nominal count of 112 or 124.
    if (!IsMaCount(m))
        return false;
    // The NOM section sizes the block; one of another count cannot hold the rows.
    if (count != m || coordinates.GetRows() < m || coordinates.GetColumns() < 3)
        return false;
    CCurve* raw = section->GetRawProfile();
    const CCurve* le = section->GetMeasuredCurve(CSection::kLeadingEdge);
    const CCurve* te = section->GetMeasuredCurve(CSection::kTrailingEdge);
    const CCurve* mcl = section->GetMeasuredCurve(CSection::kMeanCamber);
    // All four curves are required whichever branch runs.
    if (!raw || !le || !te || !mcl)
        return false;
    const int rawCount = RawCount(record);

    if (ma) {
        // The probe-centre point at the LE reference, and the raw point nearest it.
        double A[2], t[2];
        le->Evaluate(A, le->GetRefParam(), t, nullptr);
        // n is the LE tangent turned clockwise: a tangent of (1,0) gives (0,-1).
        double n[2] = {t[1], -t[0]};
        if (!Normalise(n) || rawCount < m)
            return false;
        // With A = (0,0), n = (0,-1) and a probe radius of 0.5, P is (0,-0.5).
        const double P[2] = {A[0] + m_probeRadius * n[0], A[1] + m_probeRadius * n[1]};
        int i0 = 0;
        double best = -1.0;
        // Only the first m raw points are searched (rawCount was checked to be at least m); on a
        // tie the earliest index wins.
        for (int i = 0; i < m; ++i) {
            const double d = std::hypot(record.m_rawX[static_cast<size_t>(i)] - P[0],
                                        record.m_rawY[static_cast<size_t>(i)] - P[1]);
            if (best < 0.0 || d < best) {
                best = d;
                i0 = i;
            }
        }
        for (int j = 0; j < m; ++j) {
            // The raw points are taken backwards from i0 with wrap-around: with m = 112 and i0 =
            // 5, j = 0 gives 5, j = 5 gives 0, j = 6 gives 111 and j = 111 gives 6.
            const auto k = static_cast<size_t>((m + i0 - j) % m);
            coordinates[j][0] = record.m_rawX[k];
            coordinates[j][1] = record.m_rawY[k];
            coordinates[j][2] = record.m_rawZ[k];
        }
        return true;
    }

    // The back-offs are fractions of the camber line's parameter length L.
    const double leBackoff = GetSettingDouble("Sorvi", "MeaMclLEBackoff", kMeaMclBackoffDefault);
    const double teBackoff = GetSettingDouble("Sorvi", "MeaMclTEBackoff", kMeaMclBackoffDefault);
    const double t0 = mcl->GetStartParam(), t1 = mcl->GetEndParam(), L = t1 - t0;
    double P[2], D[2], hit[2];
    double rawLe = 0.0, rawTe = 0.0;
    mcl->Evaluate(P, t0, nullptr, nullptr);
    mcl->Evaluate(hit, t0 + leBackoff * L, D, nullptr);
    // At the LE the tangent points into the section, so it is reversed to aim the ray from the
    // camber line's start out through the raw profile.
    D[0] = -D[0];
    D[1] = -D[1];
    if (!Normalise(D) || !raw->IntersectLine(P, D, hit, 0.0, 0.0, &rawLe, nullptr, true, false))
        return false;
    mcl->Evaluate(P, t1, nullptr, nullptr);
    // At the TE the tangent already points outwards, so it is used as it is.
    mcl->Evaluate(hit, t1 - teBackoff * L, D, nullptr);
    if (!Normalise(D) || !raw->IntersectLine(P, D, hit, 0.0, 0.0, &rawTe, nullptr, true, false))
        return false;

    CCurveDistribution distribution(raw);
    // The built-in distribution of m points, spread between the two raw-profile crossings.
    distribution.UseBuiltIn(m);
    if (distribution.GetCount() < 1 || !distribution.Distribute(rawLe, rawTe))
        return false;
    const CMatrix* points = distribution.GetPoints();
    if (!points || points->GetRows() < m)
        return false;
    for (int k = 0; k < m; ++k) {
        // The distributed points are written in reverse, so row m - 1 becomes coordinate row 0.
        const double* p = (*points)[m - 1 - k];
        // z is the section height when there are no raw points; otherwise it is taken from the raw
        // point nearest in x and y.
        double z = section->GetZ();
        double best = -1.0;
        for (int i = 0; i < rawCount; ++i) {
            const auto u = static_cast<size_t>(i);
            const double d = std::hypot(record.m_rawX[u] - p[0], record.m_rawY[u] - p[1]);
            if (best < 0.0 || d < best) {
                best = d;
                z = record.m_rawZ[u];
            }
        }
        coordinates[k][0] = p[0];
        coordinates[k][1] = p[1];
        coordinates[k][2] = z;
    }
    return true;
}

bool CAnalysisFile::WriteAirfoilFile()
{
    if (!m_model)
        return false;
    const std::string& analysisPath = GetPathName();
    const size_t dot = analysisPath.rfind('.');
    // A dot at or before the start of the file name is refused: "dir.v/part" has its dot in a
    // folder, and "/a/.x" is a name that is only an extension.
    if (dot == std::string::npos || dot <= NameStart(analysisPath)) {
        AddOutputFailure(*this, analysisPath, FormatMessage(kNoExtension, {analysisPath}));
        return false;
    }

    // The type stays 1 unless a UA file gives one of 0 or more; the first such file wins.
    int airfoilType = 1;
    for (const std::string& uaPath : GetAirfoilTypeFiles()) {
        const CUAFile header(uaPath, "");
        // One saved as UTF-16 is there but gives no type: said, as every reader says it.
        if (header.IsUtf16())
            ShowMessage(kAirfoilInputUtf16Text, {header.GetPathName()}, MessageKind::Warning);
        if (header.GetAirfoilType() >= 0) {
            airfoilType = header.GetAirfoilType();
            break;
        }
    }

    int nomCount = 0;
    std::vector<CASSection> nom;
    std::string why;
    if (!ReadNomFile(nomCount, nom, &why)) {
        // A NOM failure is reported against the .AS name, since the MA choice is made only later.
        AddOutputFailure(*this, GetResultFilePath(*this, ".AS"), FormatMessage(kNoStructure, {why}));
        return false;
    }
    // The NOM sections are indexed by model section index below, so their counts must match.
    if (nomCount != m_model->GetSectionCount()) {
        const std::string text = FormatText("it holds %d sections, the model %d", nomCount, m_model->GetSectionCount());
        AddOutputFailure(*this, GetResultFilePath(*this, ".AS"), FormatMessage(kNoStructure, {text}));
        return false;
    }

    // Unmeasured sections are skipped in this test, so a model with none measured still gets the
    // MA form; the first measured section with another count, or one differing from its nominal,
    // switches to AS.
    bool ma = true;
    for (int d = 0; d < m_model->GetSectionCount() && ma; ++d) {
        const CSection* section = m_model->GetSection(d);
        if (!section || FindRow(*this, section->GetName()) < 0)
            continue;
        const int measured = section->GetMeasuredPointCount();
        if (!IsMaCount(measured) || measured != section->GetNominalPointCount())
            ma = false;
    }

    const std::string path = GetResultFilePath(*this, ma ? ".MA" : ".AS");
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return false;

    const std::string fileName = path.substr(NameStart(path));
    // The serial number is the first text value, else "UNKNOWN".
    const std::string serial = m_textCount >= 1 && !m_textValues.empty() ? m_textValues[0] : "UNKNOWN";
    FilePrintf(file, "TITLE: GRENO & TOLVEN %s S/N: %s\n", fileName.c_str(), serial.c_str());
    std::string comment = "COMMENT";
    // The remaining text pairs go on the COMMENT line, bounded by the count and by both arrays.
    for (int i = 1; i < m_textCount && i < static_cast<int>(m_textKeys.size()) &&
                    i < static_cast<int>(m_textValues.size());
         ++i)
        comment += " " + m_textKeys[static_cast<size_t>(i)] + "=" + m_textValues[static_cast<size_t>(i)];
    FilePrintf(file, "%s\n", comment.c_str());
    FilePrintf(file, "ENGLISH(IN)/METRIC(MM) INDICATOR :%s\n", m_model->IsInch() ? "IN-P" : "MM-P");
    FilePrintf(file, "REFERENCE AIRFOIL TYPE           :%4d\n", airfoilType);
    FilePrintf(file, "AERO REF. LINE CANT ANGLE (DEG)  :%9.4f\n", 0.0);
    FilePrintf(file, "NUMBER OF AIRFOILS               :%4d\n", 1);
    FilePrintf(file, "TOTAL NUMBER OF SURFACE PROFILES :%4d\n", 1);
    FilePrintf(file, "SURFACE PROFILE NUMBER           :%4d\n", 1);
    FilePrintf(file, "EXTERNAL SURFACE PROFILE TITLE   :EXTERNAL\n");
    FilePrintf(file, "PROFILE CONDITION (HOT/COLD)     :COLD\n");
    FilePrintf(file, "COATING CONDITION (BARE/COATED)  :COATED\n");
    // The probe radius is written as the coating thickness.
    FilePrintf(file, "COATING THICKNESS AND DENSITY    :%10.6f %f\n", m_probeRadius, 0.0);
    // The section total is m_sectionCount, not the number of sections that end up written.
    FilePrintf(file, "TOTAL NUMBER OF SECTIONS         :%4d\n", m_sectionCount);
    // front() is safe: a successful NOM read holds at least one section.
    FilePrintf(file, "NUMBER OF POINTS PER SECTION     :%4d\n", nom.front().m_pointCount);
    FilePrintf(file, "SPLINE REGION INDICATOR          :%4d\n", 0);
    FilePrintf(file, "REF. SURF.(PLANAR/CONICAL/RANDOM):RANDOM\n");

    int written = 0, failed = 0;
    for (int d = 0; d < m_model->GetSectionCount(); ++d) {
        const CSection* section = m_model->GetSection(d);
        const int row = section ? FindRow(*this, section->GetName()) : -1;
        // An unmeasured section is skipped without counting as failed.
        if (row < 0)
            continue;
        CASSection& entry = nom[static_cast<size_t>(d)];
        // A section whose coordinates cannot be found is counted and left out; the header already
        // written is not changed.
        if (!entry.m_coordinates || !GetSectionCoordinates(*entry.m_coordinates, entry.m_pointCount, row, d, ma)) {
            ++failed;
            continue;
        }
        const MeasRecord& record = m_measRecords[static_cast<size_t>(row)];
        const CMatrix& c = *entry.m_coordinates;
        const int n = entry.m_pointCount;
        // A skewed section goes back into the measuring machine's frame.
        auto point = [&](int k) {
            std::array<double, 3> p = {c[k][0], c[k][1], c[k][2]};
            // Without a frame on the record the point is written as computed.
            if (record.m_frame) {
                const double in[3] = {p[0], p[1], p[2]};
                record.m_frame->InverseTransform(in, 1, p.data());
            }
            return p;
        };
        FilePrintf(file, "SECTION NUMBER                   :%4d\n", d + 1);
        FilePrintf(file, "SECTION TITLE                    : %s\n", record.m_name.c_str());
        FilePrintf(file, "REFERENCE RADIUS                 : %f\n", section->GetZ());
        FilePrintf(file, "REFERENCE CONE ANGLE (DEG)       : %f\n", 0.0);
        // The tail is the middle row: 112 points give row 56.
        const auto nose = point(0), tail = point(n / 2);
        FilePrintf(file, "NOSE POINT (X,Y,S)               :%10.6f %10.6f %10.6f\n", nose[0], nose[1], nose[2]);
        FilePrintf(file, "TAIL POINT (X,Y,S)               :%10.6f %10.6f %10.6f\n", tail[0], tail[1], tail[2]);
        // The first coordinate line repeats the nose point, so the loop starts at row 1.
        FilePrintf(file, "SECTION COORDINATES (X,Y,S)      :%10.6f %10.6f %10.6f\n", nose[0], nose[1], nose[2]);
        for (int k = 1; k < n; ++k) {
            const auto p = point(k);
            FilePrintf(file, "                                 :%10.6f %10.6f %10.6f\n", p[0], p[1], p[2]);
        }
        ++written;
    }
    // Sections left out are reported once, with the written and failed counts and the file path.
    if (failed > 0)
        ShowMessage(kSectionsLeftOut, {FormatText("%d", written), FormatText("%d", failed), path},
                    MessageKind::Information);
    CloseResultFile(*this, file);
    // True even when some sections were left out.
    return true;
}
