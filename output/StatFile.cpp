/*
 * Reads, extends and rewrites the STAT file of a lot. The file holds a title, the part name, a
 * counts line, one line per parameter code and per serial label, and for each parameter and
 * section a header line, a limits line and a line of 10-column values, one per serial. The
 * constructor locks a companion ".lock" file, then parses any existing file. Define fixes or
 * checks the layout and names the new serial, SetValue fills each cell, and Write either adds the
 * values as a new serial column or overwrites the column of a serial with the same label, then
 * rewrites the whole file. The lock lasts until destruction.
 */
#include "output/StatFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "airfoil/Sorvi.h"
#include "analysis/AnalysisFile.h"
#include "output/OutputFiles.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

// Message identifiers passed to FormatMessage for the part-name mismatch and the value that would
// not read back.
constexpr int kPartNameDiffers = 10100;
constexpr int kValueTooWide = 10991;

// Values are read back from fixed columns of this width.
constexpr size_t kColumn = 10;
// A serial label is read back as one word of at most this many characters.
constexpr size_t kMaxLabel = 99;

// Indexed by parameter code minus 1, for codes 1..36.
const char* const kDescriptions[36] = {
    "V (LE) Thickness",      "U (TE) Thickness",      "AR Thickness",          "AF Thickness",
    "AL Thickness",          "AG Thickness",          "Max Thickness (H)",     "M Dimension (Chord)",
    "AE Drop Distance",      "AK Drop Distance",      "AN Angle",              "N Angle",
    "Y Disp/Lean/Bow",       "X Disp/Lean/Bow",       "T - Contour (Concave)", "T - Contour (Convex)",
    "Unknown",               "Unknown",               "Unknown",               "Unknown",
    "Unknown",               "Unknown",               "Unknown",               "Unknown",
    "Unknown",               "Unknown",               "Unknown",               "Unknown",
    "A Angle",               "H Angle",               "Hook Angle",            "Unknown",
    "Chord Angle",           "W Dimension",           "K - Contour (Concave)", "K - Contour (Convex)",
};

// "%A, %B %d, %Y" in English, whatever the locale.
std::string FormatCreatedDate(const std::tm& t)
{
    // Fixed English names, so the title does not depend on the locale.
    static const char* const kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
    static const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
    // Out-of-range fields fall back to the first name instead of indexing outside the tables.
    const int day = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
    const int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    return FormatText("%s, %s %02d, %d", kDays[day], kMonths[month], t.tm_mday, t.tm_year + 1900);
}

// "%lf %lf %lf".
bool ReadLimits(std::string_view line, StatCell& cell)
{
    CTextScanner scan(line);
    // The limits line holds lower, upper and nominal in that order, the order Compose writes.
    return scan.NextDouble(cell.lower) && scan.NextDouble(cell.upper) && scan.NextDouble(cell.nominal);
}

// n values, each read with "%lf" where the previous one's column ended.
bool ReadValues(std::string_view line, int n, std::vector<double>& values)
{
    size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        if (!ScanDouble(line.substr(pos), values[static_cast<size_t>(i)]))
            return false;
        // Each value is scanned from the start of its 10-column slot, so "   1.00000   2.00000" is
        // read at 0 and 10. The clamp keeps substr in range on a short line, and a missing value
        // then fails the scan.
        pos = std::min(pos + kColumn, line.size());
    }
    return true;
}

// A field reads back when it fits its column and, unless it starts the line, begins
// with a blank (a full column would run into the number before it).
bool FieldReadsBack(const std::string& field, bool first)
{
    double v = 0.0;
    if (!ScanDouble(field, v))
        return false;  // nan, inf
    // "%10.5f" of 1234.5 is "1234.50000", exactly 10 characters with no leading blank, so it reads
    // back only at the start of a line; 12345.5 gives 11 characters and never does.
    return field.size() < kColumn || (field.size() == kColumn && (first || field[0] == ' '));
}

}  // namespace

CStatFile::CStatFile(const std::string& folder, const std::string& partName, const std::string& lotId,
                     const CSorvi* model)
    : m_partName(partName), m_lotId(lotId), m_model(model)
{
    // The lock is taken before the file is examined, so no other run can change the file between
    // this read and the rewrite.
    m_path = PathFor(folder, partName, lotId);
    Lock();
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) {
        // No file yet: the lot starts empty and m_readResult keeps its initial value.
        if (errno == ENOENT || errno == ENOTDIR)
            return;  // a new lot
        // It may exist; rewriting it blind could lose its serials.
        m_error = std::strerror(errno);
        m_readResult = -2;
        return;
    }
    if (!m_file.Open(m_path, CTextFile::Mode::Read)) {
        m_error = m_file.GetErrorReason();
        m_readResult = -2;
        return;
    }
    // Parse gives 1 when complete, -1 when the file ends early and -2 when it is invalid; Write
    // refuses any negative result.
    m_readResult = Parse();
    m_file.Close();
}

std::string CStatFile::PathFor(const std::string& folder, const std::string& partName, const std::string& lotId)
{
    return LotStatFilePath(folder, partName, lotId);
}

CStatFile::~CStatFile()
{
    // Removed while still held: a run waiting on it finds it gone and makes its own.
    if (m_lockFd >= 0) {
        ::unlink((m_path + ".lock").c_str());
        ::close(m_lockFd);
    }
}

// Each pass opens the lock path and waits for an exclusive lock, and passes repeat until the
// locked file is still the one at the path. On failure m_lockFd is -1 and m_lockError is set for
// Write to report.
bool CStatFile::Lock()
{
    const std::string lockPath = m_path + ".lock";
    for (;;) {
        // O_NOFOLLOW makes the open fail when the lock path is a symbolic link.
        m_lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (m_lockFd < 0) {
            m_lockError = std::strerror(errno);
            return false;
        }
        int locked = 0;
        // A wait cut short by a signal is retried.
        while ((locked = ::flock(m_lockFd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            m_lockError = std::strerror(errno);
            ::close(m_lockFd);
            m_lockFd = -1;
            return false;
        }
        // The holder before us removes the file as it lets go: the lock counts only
        // while the file locked is still the one at the path.
        struct stat held {}, named {};
        if (::fstat(m_lockFd, &held) != 0) {
            m_lockError = std::strerror(errno);
            ::close(m_lockFd);
            m_lockFd = -1;
            return false;
        }
        // A failing stat (the file was already removed) or a different inode means the lock is on
        // a file no longer at the path, so it is closed and the loop opens the path again.
        if (::stat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return true;
        ::close(m_lockFd);
    }
}

std::string CStatFile::GetDescription(int code)
{
    // Codes outside 1..36 get the fixed placeholder text.
    return code >= 1 && code <= 36 ? kDescriptions[code - 1] : "Need Discripiton Here";
}

bool CStatFile::ReadLine()
{
    if (!m_file.ReadString(m_line))
        return false;
    // m_lineNumber counts the lines read so far, which places the line in parse error messages.
    ++m_lineNumber;
    return true;
}

int CStatFile::ParseFail(const char* text)
{
    // Returns -2, so a parse step can return ParseFail(...) directly.
    m_error = FormatText("%s On Line %d", text, m_lineNumber);
    return -2;
}

int CStatFile::Parse()
{
    const int incomplete = -1;
    // Set first, so every early return with -1 carries this message; it is cleared only on full
    // success.
    m_error = "File is Incomplete";
    struct stat st {};
    // The size is 0 when stat fails, which makes any positive counts fail the size check below.
    const unsigned long long size = ::stat(m_path.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0;

    // A STAT file is text: a NUL byte means it is damaged, and what a reader took
    // from such a line would not be what is written back, so it is never rewritten.
    std::string bytes;
    if (ReadFileBytes(m_path, bytes)) {
        if (const size_t nul = bytes.find('\0'); nul != std::string::npos) {
            // The line of the NUL byte is 1 plus the newlines before it.
            m_lineNumber = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(nul), '\n'));
            return ParseFail("Not a text file");
        }
    }
    if (!ReadLine())
        return incomplete;
    m_title = m_line;
    for (int i = 2; i <= 5; ++i)
        if (!ReadLine())
            return incomplete;
    if (!ReadLine())
        return incomplete;
    if (m_line != m_partName) {
        m_error = FormatMessage(kPartNameDiffers, {m_line, m_partName}) + FormatText(" On Line %d", m_lineNumber);
        return -2;
    }
    if (!ReadLine() || !ReadLine())
        return incomplete;

    CTextScanner counts(m_line);
    int s = 0, n = 0, p = 0;
    // Sections, serials and parameters; a fourth number, if present, is not read.
    if (!counts.NextInt(s) || !counts.NextInt(n) || !counts.NextInt(p) || s < 0 || n < 0 || p < 0)
        return ParseFail("Invalid Number of Sections Line");
    // The counts must fit in what the file holds before anything is sized by them:
    // a code line takes 2 bytes, a serial line 4, a cell at least 8 and 10 per
    // serial after the first.
    const unsigned long long cells = static_cast<unsigned long long>(s) * static_cast<unsigned long long>(p);
    // Example: a 1000-byte file with s 2, n 3 and p 4 has 8 cells of at least 8 + 20 = 28 bytes,
    // 224 in all, and 2*4 + 4*3 = 20 bytes of code and serial lines, so it passes.
    const unsigned long long perCell = 8 + (n > 0 ? 10ULL * static_cast<unsigned long long>(n - 1) : 0);
    // Without characteristics no line bounds the section count: a million is far above
    // any part's and keeps the section list small.
    if (2ULL * p + 4ULL * n > size || s > 1000000 || cells > size / 8 || cells > INT_MAX ||
        (cells > 0 && perCell > size / cells))
        return ParseFail("Invalid Number of Sections Line");
    m_numSections = s;
    m_numSerials = n;
    m_numParams = p;
    // cells is at most INT_MAX here, so the cast keeps its value.
    m_numCells = static_cast<int>(cells);
    m_paramCodes.assign(static_cast<size_t>(p), 0);
    m_sectionIndex.assign(static_cast<size_t>(s), 0);
    m_serials.assign(static_cast<size_t>(n), std::string());
    m_cells.assign(static_cast<size_t>(m_numCells), StatCell());
    for (StatCell& cell : m_cells)
        cell.serials.assign(static_cast<size_t>(n), 0.0);

    for (int& code : m_paramCodes) {
        if (!ReadLine())
            return incomplete;
        // Only the leading code is read; the description after it is ignored.
        if (!ScanInt(m_line, code))
            return ParseFail("Invalid Parameter Definition Line");
    }
    for (std::string& label : m_serials) {
        if (!ReadLine())
            return incomplete;
        CTextScanner scan(m_line);
        int number = 0;
        // The leading serial number is ignored: a label's column is its position in the list.
        if (!scan.NextInt(number) || !scan.NextWord(label))
            return ParseFail("Invalid Serial Number Line");
        if (label.size() > kMaxLabel)
            label.resize(kMaxLabel);
    }
    for (int pi = 0; pi < p; ++pi)
        for (int si = 0; si < s; ++si) {
            // Cells are stored parameter-major, cell si + pi * s; SetValue, FindUnreadableValue
            // and Compose use the same layout.
            StatCell& cell = m_cells[static_cast<size_t>(si + pi * s)];
            // The first line of each cell (code, section name, Z) is skipped.
            if (!ReadLine() || !ReadLine())
                return incomplete;
            if (!ReadLimits(m_line, cell))
                return ParseFail("Invalid Tolerance Line");
            if (!ReadLine())
                return incomplete;
            if (!ReadValues(m_line, n, cell.serials))
                return ParseFail("Invalid Tolerance Line");
        }
    m_error.clear();
    return 1;
}

int CStatFile::Define(int sectionCount, const std::vector<int>& sectionIndex, int paramCount,
                      const std::vector<int>& codes, const std::string& serial)
{
    // The vectors must hold at least the counts given.
    if (sectionCount < 0 || paramCount < 0 || static_cast<int>(sectionIndex.size()) < sectionCount ||
        static_cast<int>(codes.size()) < paramCount)
        return 0;
    // A file without serials takes its layout from the arguments. Otherwise only the counts must
    // match, and the stored codes and section indices stay until SetValue replaces them.
    if (m_numSerials == 0) {
        m_numSections = sectionCount;
        m_numParams = paramCount;
        m_numCells = sectionCount * paramCount;
        m_sectionIndex.assign(sectionIndex.begin(), sectionIndex.begin() + sectionCount);
        m_paramCodes.assign(codes.begin(), codes.begin() + paramCount);
        m_cells.assign(static_cast<size_t>(m_numCells), StatCell());
    } else if (sectionCount != m_numSections) {
        m_error = "Number of Sections Changed!";
        return 0;
    } else if (paramCount != m_numParams) {
        m_error = "Number of Parameters Changed!";
        return 0;
    }
    m_newSerial = serial;
    return 1;
}

int CStatFile::SetValue(int s, int modelIndex, int p, int code, double lower, double upper, double nominal,
                        double value)
{
    // Rejected before Define has sized the cells, or for a section or parameter out of range.
    if (m_cells.empty() || s < 0 || s >= m_numSections || p < 0 || p >= m_numParams)
        return 0;
    // Section index and code are shared by every cell of that section or parameter, so the last
    // call for each wins.
    m_sectionIndex[static_cast<size_t>(s)] = modelIndex;
    m_paramCodes[static_cast<size_t>(p)] = code;
    StatCell& cell = m_cells[static_cast<size_t>(s + p * m_numSections)];
    cell.lower = lower;
    cell.upper = upper;
    cell.nominal = nominal;
    cell.value = value;
    return 1;
}

bool CStatFile::FindUnreadableValue(std::string& problem) const
{
    // Each value is formatted as Compose will write it and checked to parse back; with a serial to
    // add, the new value counts as one more field on its line.
    const bool adding = !m_newSerial.empty();
    for (int p = 0; p < m_numParams; ++p)
        for (int s = 0; s < m_numSections; ++s) {
            const StatCell& cell = m_cells[static_cast<size_t>(s + p * m_numSections)];
            std::vector<double> line1 = {cell.lower, cell.upper, cell.nominal};
            std::vector<double> line2 = cell.serials;
            if (adding)
                line2.push_back(cell.value);
            for (const std::vector<double>* line : {&line1, &line2})
                for (size_t k = 0; k < line->size(); ++k) {
                    // Only the first field of a line may fill its column with no leading blank.
                    if (FieldReadsBack(FormatText("%10.5f", (*line)[k]), k == 0))
                        continue;
                    const int code = m_paramCodes[static_cast<size_t>(p)];
                    const CSection* section =
                        m_model ? m_model->GetSection(m_sectionIndex[static_cast<size_t>(s)]) : nullptr;
                    // The message names the value, the parameter code with its description and the
                    // section name (empty without a model).
                    problem = FormatMessage(kValueTooWide, {FormatText("%.5f", (*line)[k]),
                                                            FormatText("%d %s", code, GetDescription(code).c_str()),
                                                            section ? section->GetName() : std::string()});
                    return true;
                }
        }
    return false;
}

std::string CStatFile::Compose() const
{
    const bool adding = !m_newSerial.empty();
    // Title, four empty lines, part name and one empty line, matching the lines Parse skips.
    std::string text = m_title + "\n\n\n\n\n" + m_partName + "\n\n";
    // The serial count includes the column being added; the fourth count is always 0.
    text += FormatText("%5d%5d%5d%5d\n", m_numSections, m_numSerials + (adding ? 1 : 0), m_numParams, 0);
    for (int code : m_paramCodes)
        text += FormatText("%4d  %5s\n", code, GetDescription(code).c_str());
    for (size_t i = 0; i < m_serials.size(); ++i)
        text += FormatText("%4d  %s\n", static_cast<int>(i + 1), m_serials[i].c_str());
    if (adding)
        text += FormatText("%4d  %s\n", static_cast<int>(m_serials.size() + 1), m_newSerial.c_str());
    for (int p = 0; p < m_numParams; ++p)
        for (int s = 0; s < m_numSections; ++s) {
            const StatCell& cell = m_cells[static_cast<size_t>(s + p * m_numSections)];
            const CSection* section = m_model ? m_model->GetSection(m_sectionIndex[static_cast<size_t>(s)]) : nullptr;
            // Header line: code, section name left-justified in 8, 8 blanks and the section's Z;
            // Parse skips it.
            text += FormatText("%4d%-8s%8s%10.5f\n", m_paramCodes[static_cast<size_t>(p)],
                               section ? section->GetName().c_str() : "", "", section ? section->GetZ() : 0.0);
            text += FormatText("%10.5f%10.5f%10.5f\n", cell.lower, cell.upper, cell.nominal);
            for (double v : cell.serials)
                text += FormatText("%10.5f", v);
            if (adding)
                text += FormatText("%10.5f", cell.value);
            text += '\n';
        }
    return text;
}

int CStatFile::Write(CAnalysisFile* analysis)
{
    // A file that did not read whole is never rewritten from what was read.
    if (m_readResult < 0 || m_newSerial.empty() || m_cells.empty())
        return 0;
    // A lock failure is reported to the analysis as an output failure, and nothing is written
    // without the lock.
    if (!m_lockError.empty()) {
        m_error = m_lockError;
        if (analysis)
            AddOutputFailure(*analysis, m_path, m_lockError);
        return 0;
    }
    // When the new label already exists, its column is overwritten with the current values and
    // nothing is added.
    for (size_t j = 0; j < m_serials.size(); ++j)
        if (m_serials[j] == m_newSerial) {
            for (StatCell& cell : m_cells)
                cell.serials[j] = cell.value;
            m_newSerial.clear();
            break;
        }
    const bool adding = !m_newSerial.empty();
    // The title is made afresh only for a file without serials: the path and today's date.
    if (m_serials.empty()) {
        const std::time_t now = std::time(nullptr);
        m_title = FormatText("%s Created %s", m_path.c_str(), FormatCreatedDate(LocalDate(now)).c_str());
    }
    // Checked before the file is opened, so a value that would not read back leaves the existing
    // file untouched.
    if (std::string problem; FindUnreadableValue(problem)) {
        m_error = problem;
        return 0;
    }
    const std::string text = Compose();
    if (analysis) {
        // With an analysis, the result-file helpers open and close the file and record a failure
        // there; without one, the file's own error reason is kept and the partial write abandoned.
        if (!OpenResultFile(*analysis, m_path, CTextFile::Mode::Write, m_file, CRunInputs::Kind::kLotStatFile))
            return 0;
        m_file.WriteString(text);
        if (!CloseResultFile(*analysis, m_file))
            return 0;
    } else {
        if (!m_file.Open(m_path, CTextFile::Mode::Write) || !m_file.WriteString(text) || !m_file.Close()) {
            m_error = m_file.GetErrorReason();
            m_file.Abandon();
            return 0;
        }
    }
    m_error.clear();
    // The number of serial columns now in the file: 3 read plus one added gives 4, while
    // overwriting a column gives 3.
    return static_cast<int>(m_serials.size()) + (adding ? 1 : 0);
}
