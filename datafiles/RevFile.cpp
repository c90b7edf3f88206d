#include "datafiles/RevFile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "datafiles/NominalFile.h"
#include "datafiles/ParserFile.h"
#include "geometry/NurbCurve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PointListShaping.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/RunInputs.h"
#include "platform/TextFile.h"

namespace {

// Reads REV data lines: one trailing control character and the leading blanks
// go, empty and "!" lines are skipped, commas count as blanks.
class CRevReader {
public:
    explicit CRevReader(CTextFile& file) : m_file(file) {}

    bool NextDataLine(std::string& line)
    {
        while (CParserFile::ReadRawLine(line, m_file)) {
            ++m_lineNumber;
            line = TrimLeft(line);
            if (line.empty() || line[0] == '!')
                continue;
            m_asWritten = line;
            for (char& c : line)
                if (c == ',')
                    c = ' ';
            return true;
        }
        return false;
    }
    int GetLineNumber() const { return m_lineNumber; }
    // The last data line as written, its commas kept: what a message quotes.
    const std::string& GetLineAsWritten() const { return m_asWritten; }

private:
    CTextFile& m_file;
    int m_lineNumber = 0;
    std::string m_asWritten;
};

// Why a RADIUS line as written (its commas kept) gives no probe radius. The line is
// classified as it is read, commas counting as blanks, so "RADIUS,0,5" is told like
// "RADIUS 0,5": no number written whole (11142: "abc", "0.5mm"); a comma that stands for
// a decimal point (11105: "0,5" reads as the two numbers 0 and 5); or something after the
// radius, a unit or a second number (11143, with that text, as written, in `follows`).
int RadiusFault(const std::string& lineAsWritten, std::string& follows)
{
    std::string blanked = lineAsWritten;
    std::replace(blanked.begin(), blanked.end(), ',', ' ');
    const std::string_view line(blanked), written(lineAsWritten);
    // Positions in both texts are the same: a comma became one blank.
    const auto skip = [&](size_t at, bool space) {
        while (at < line.size() && IsSpaceChar(line[at]) == space)
            ++at;
        return at;
    };
    // The value starts after the keyword's word and the separators behind it.
    const size_t valueAt = skip(skip(0, false), true);
    CTextScanner scan(line.substr(valueAt));
    double radius = 0;
    if (scan.NextWholeDouble(radius) != NumberScan::kWhole)
        return 11142;
    // A whole number ends at white space, or at a comma as written.
    const size_t numberEnd = skip(valueAt, false);
    std::string_view digits = written.substr(valueAt, numberEnd - valueAt);
    if (digits.starts_with('+') || digits.starts_with('-'))
        digits.remove_prefix(1);
    const std::string_view after = written.substr(numberEnd);
    // Digits, a comma and digits without a point of their own: a decimal comma. A number
    // with its own point, or a comma before a word, a blank or a decimal, is a radius with
    // something after it.
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (after.size() > 1 && after[0] == ',' && isDigit(after[1]) && std::ranges::all_of(digits, isDigit)) {
        const size_t nextEnd = skip(numberEnd + 1, false);
        if (written.substr(numberEnd + 1, nextEnd - numberEnd - 1).find('.') == std::string_view::npos)
            return 11105;
    }
    follows = Trim(written.substr(skip(numberEnd, true)));
    return follows.empty() ? 11142 : 11143;
}

double Dist2(const double* x, const double* y, int i, double px, double py)
{
    double dx = x[i] - px, dy = y[i] - py;
    return dx * dx + dy * dy;
}

// Moves every joined point one radius against the outward normal of the curve
// fitted through them (the joined list runs counter-clockwise, so the normal
// (d.y, -d.x) points outward). False when no curve can be fitted.
bool OffsetPoints(int m, const double* x, const double* y, double radius, std::vector<double>& ox,
                  std::vector<double>& oy)
{
    // The fit cleans its input in place: it gets copies, so every joined point
    // is offset and written.
    std::vector<double> fx(x, x + m), fy(y, y + m);
    CNurbCurve curve(m, fx.data(), fy.data(), nullptr, 1, 1, 0, 1, 0.0, nullptr, -1, -1, 0.0, 0);
    if (!curve.IsValid())
        return false;
    ox.resize(static_cast<size_t>(m));
    oy.resize(static_cast<size_t>(m));
    double t = 0;
    for (int i = 0; i < m; ++i) {
        double p[2] = {x[i], y[i]}, q[2], d[2] = {0, 0};
        curve.ClosestPoint(p, q, &t, d, 0, 0, i == 0 ? 400 : -1);
        double n[2] = {d[1], -d[0]};
        Normalize(n, n, 2);
        ox[static_cast<size_t>(i)] = x[i] - radius * n[0];
        oy[static_cast<size_t>(i)] = y[i] - radius * n[1];
    }
    return true;
}

}  // namespace

std::string MakeRevNomPath(const std::string& revPath) { return StripExtension(revPath) + ".NOM"; }

int JoinRuns(int n1, int n2, double x[], double y[], double z[])
{
    if (n1 < 10 || n2 < 10)
        return 0;
    // The middle of the first run: its point nearest the midpoint of its ends.
    double mx = (x[0] + x[n1 - 1]) / 2, my = (y[0] + y[n1 - 1]) / 2;
    int k = 0;
    double best = 1e300;
    for (int i = 0; i < n1; ++i)
        if (double d = Dist2(x, y, i, mx, my); d < best) {
            best = d;
            k = i;
        }
    // Its direction there, from three points before to three after.
    if (k < 3 || k + 3 >= n1)
        return 0;
    double d[2] = {x[k + 3] - x[k - 3], y[k + 3] - y[k - 3]};
    // The point of the second run facing it, and the direction of that run.
    int j = n1;
    best = 1e300;
    for (int i = n1; i < n1 + n2; ++i)
        if (double dd = Dist2(x, y, i, x[k + 3], y[k + 3]); dd < best) {
            best = dd;
            j = i;
        }
    if (j + 6 >= n1 + n2)
        return 0;
    double toSecond[2] = {x[j] - x[k - 3], y[j] - y[k - 3]};
    double along[2] = {x[j + 6] - x[j], y[j + 6] - y[j]};
    bool reverseFirst = Cross2D(d, toSecond) < 0;
    bool reverseSecond = reverseFirst;
    if (DotProduct(d, along, 2) > 0)
        reverseSecond = !reverseSecond;

    auto reverse = [&](int from, int count) {
        for (int a = from, b = from + count - 1; a < b; ++a, --b) {
            std::swap(x[a], x[b]);
            std::swap(y[a], y[b]);
            std::swap(z[a], z[b]);
        }
    };
    if (reverseFirst)
        reverse(0, n1);
    if (reverseSecond)
        reverse(n1, n2);

    int junction1 = 0, junction2 = 0;
    int m = TrimCrossingChains(n1, n2, x, y, z, nullptr, nullptr, junction1, junction2, 0, nullptr, true);
    return m < 10 ? 0 : m;
}

bool ConvertRevFile(const std::string& revPath, std::string& nomPath, std::string& errorText, CRunInputs* inputs)
{
    errorText.clear();
    if (nomPath.empty())
        nomPath = MakeRevNomPath(revPath);
    CTextFile rev;
    if (!rev.Open(revPath, CTextFile::Mode::Read)) {
        errorText = FormatMessage(rev.IsUtf16() ? 10887 : 10156, {revPath});
        return false;
    }
    // Writing onto the input would replace the REV file with the nominal text.
    if (IsSameFile(nomPath, revPath)) {
        errorText = FormatMessage(11830, {nomPath});
        return false;
    }
    CRunInputs alone(CRunInputs::kConversionRefusal);
    CRunInputs& run = inputs ? *inputs : alone;
    run.Add(CRunInputs::Kind::kRevFile, revPath);
    run.AddSettingsFile();
    run.AddProgramFiles();
    run.Add(CRunInputs::Kind::kConvertedNominal, nomPath);
    if (errorText = run.Refuse(nomPath, CRunInputs::Kind::kConvertedNominal); !errorText.empty())
        return false;
    // Written to a temporary file beside the target and renamed over it at the end.
    CTextFile nom;
    if (!nom.Open(nomPath, CTextFile::Mode::Write, &run)) {
        errorText = FormatMessage(10039, {nomPath, nom.GetErrorReason()});
        return false;
    }
    CRevReader reader(rev);
    auto fail = [&](int id, std::initializer_list<std::string_view> args) {
        errorText = FormatMessage(id, args);
        nom.Abandon();
        return false;
    };
    std::string lineNumber;
    auto here = [&]() -> std::string_view {
        lineNumber = FormatText("%d", reader.GetLineNumber());
        return lineNumber;
    };

    std::string line, keyword, value;
    double radius = 0;
    for (;;) {
        if (!reader.NextDataLine(line))
            return fail(10088, {revPath});
        CParserFile::SplitKeyword(line, keyword, value);
        if (keyword != "RADIUS")
            continue;
        // One number written whole: commas separate numbers here, so "0,5" is two.
        CTextScanner scan(value);
        if (scan.NextWholeDouble(radius) != NumberScan::kWhole || !scan.AtEnd()) {
            // Named for what is wrong with the line as written.
            std::string follows;
            const int id = RadiusFault(reader.GetLineAsWritten(), follows);
            return fail(id, {revPath, here(), reader.GetLineAsWritten(), follows});
        }
        break;
    }
    int sectionCount = 0;
    for (;;) {
        if (!reader.NextDataLine(line))
            return fail(10048, {revPath, here()});
        CParserFile::SplitKeyword(line, keyword, value);
        if (keyword != "NUM_SECT")
            continue;
        // A count the nominal reader would refuse is refused here.
        CTextScanner scan(value);
        if (scan.NextWholeInt(sectionCount) != NumberScan::kWhole || !scan.AtEnd() || sectionCount <= 0 ||
            sectionCount > INT16_MAX)
            return fail(10048, {revPath, here()});
        break;
    }

    std::string body;
    int written = 0;
    for (int s = 1; s <= sectionCount; ++s) {
        if (!reader.NextDataLine(line))
            return fail(10062, {revPath});
        CTextScanner scan(line);
        std::string first, name;
        int npts = 0, n1 = 0, n2 = 0;
        // Commas separate numbers here, as blanks do; any other tail makes a value no
        // number, never its leading digits.
        auto tail = [&](const CTextScanner& at) {
            std::string word;
            CTextScanner(at.Rest()).NextWord(word);
            return fail(11141, {revPath, here(), word, reader.GetLineAsWritten()});
        };
        if (!scan.NextWord(first) || !scan.NextWord(name) || name.size() > 79)
            return fail(10076, {revPath, here()});
        const NumberScan count = scan.NextWholeInt(npts);
        if (count == NumberScan::kTail)
            return tail(scan);
        if (count == NumberScan::kNone || npts < 0)
            return fail(10076, {revPath, here()});
        // Run counts not given leave the section's runs unknown (it is left out).
        for (int* run : {&n1, &n2}) {
            const NumberScan read = scan.NextWholeInt(*run);
            if (read == NumberScan::kTail)
                return tail(scan);
            if (read == NumberScan::kNone)
                break;
        }
        const int sectionLine = reader.GetLineNumber();

        // The lists grow as lines come: a point count the file cannot hold ends
        // at the end of the file, not in a huge allocation.
        std::vector<double> x, y, z;
        for (int p = 0; p < npts; ++p) {
            if (!reader.NextDataLine(line))
                return fail(10056, {revPath, name});
            double v[3];
            CTextScanner values(line);
            for (double& coordinate : v) {
                const NumberScan read = values.NextWholeDouble(coordinate);
                if (read == NumberScan::kTail)
                    return tail(values);
                if (read == NumberScan::kNone)
                    return fail(10071, {name, FormatText("%d", p + 1), FormatText("%d", npts), revPath, here()});
            }
            x.push_back(v[0]);
            y.push_back(v[1]);
            z.push_back(v[2]);
        }

        // Runs that do not fit in the section's points cannot be joined.
        int m = 0;
        if (n1 >= 0 && n2 >= 0 && static_cast<long long>(n1) + n2 <= npts)
            m = JoinRuns(n1, n2, x.data(), y.data(), z.data());
        std::vector<double> ox, oy;
        if (m < 10 || !OffsetPoints(m, x.data(), y.data(), radius, ox, oy)) {
            ShowMessage(10134, {name, revPath}, MessageKind::Information);
            continue;
        }
        double zSum = 0;
        for (int i = 0; i < m; ++i)
            zSum += z[static_cast<size_t>(i)];
        // The nominal reader refuses a section whose points lie off its height, the
        // mean z written here: the runs are refused here, where they can be named.
        const double height = AsNominalText(zSum / m);
        double lowest = height, highest = height;
        bool off = false;
        for (int i = 0; i < m; ++i) {
            const double zi = AsNominalText(z[static_cast<size_t>(i)]);
            lowest = std::min(lowest, zi);
            highest = std::max(highest, zi);
            off = off || LiesOffSectionHeight(zi, height, true);
        }
        if (off)
            return fail(11146, {revPath, FormatText("%d", sectionLine), name, FormatText("%g", height),
                                FormatText("%g", lowest), FormatText("%g", highest), SectionHeightWindowText(true)});
        body += FormatText("SECTION %s %d %f\n", name.c_str(), m, zSum / m);
        for (size_t i = 0; i < static_cast<size_t>(m); ++i)
            body += FormatText("%f %f %f\n", ox[i], oy[i], z[i]);
        ++written;
    }
    rev.Close();
    // With every section left out the nominal file would announce none, which
    // its reader refuses: that is a failed conversion, not an empty success.
    if (written == 0)
        return fail(10901, {revPath});

    // NUM_SECT announces the sections actually written.
    nom.WriteString("UNITS INCH\n");
    nom.WriteString(FormatText("NUM_SECT %d\n", written));
    nom.WriteString(body);
    if (!nom.Close()) {
        errorText = FormatMessage(10039, {nomPath, nom.GetErrorReason()});
        return false;
    }
    return true;
}
