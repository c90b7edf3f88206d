// The comma-separated result tables: the CSV table with its zone-form lines, the
// correction table of customer JEB and the BSF table. A field holding a comma,
// a double quote or a line break is quoted (CsvField); every other field is
// written as it stands.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "datafiles/ParserFile.h"
#include "geometry/Settings.h"
#include "output/DrillCorrections.h"
#include "output/OutputFiles.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// Message identifiers passed to FormatMessage for the concave and convex words in zone-form line
// names.
constexpr int kConcaveText = 10005;
constexpr int kConvexText = 10006;

// Out-of-range rows get an empty name; the static string keeps the returned reference valid.
const std::string& RowName(const CAnalysisFile& a, int row)
{
    static const std::string none;
    return row >= 0 && row < static_cast<int>(a.m_measRecords.size()) ? a.m_measRecords[static_cast<size_t>(row)].m_name
                                                                        : none;
}

// A row past the model-index table is looked up as model -1. The CSV and BSF writers stop at the
// first row for which this is false.
bool RowHasTolerance(const CAnalysisFile& a, int row)
{
    const int model = row < static_cast<int>(a.m_rowModelIndex.size()) ? a.m_rowModelIndex[static_cast<size_t>(row)] : -1;
    return a.FindToleranceSection(model) >= 0;
}

// Null when there is no model or the row is out of range; the callers test for null.
const CSection* RowSection(const CAnalysisFile& a, int row)
{
    if (!a.m_model || row < 0 || row >= static_cast<int>(a.m_rowModelIndex.size()))
        return nullptr;
    return a.m_model->GetSection(a.m_rowModelIndex[static_cast<size_t>(row)]);
}

// Null for a row without cells, so the column loops below run zero times.
const std::vector<CAnalysisCell>* RowCells(const CAnalysisFile& a, int row)
{
    return row >= 0 && row < static_cast<int>(a.m_cells.size()) ? &a.m_cells[static_cast<size_t>(row)] : nullptr;
}

// The smallest of the declared count and both list sizes, so indexing m_textKeys and m_textValues
// up to it stays in bounds.
int TextCount(const CAnalysisFile& a)
{
    int n = a.m_textCount;
    n = std::min<int>(n, static_cast<int>(a.m_textKeys.size()));
    return std::min<int>(n, static_cast<int>(a.m_textValues.size()));
}

// Zone form 0 (no zone-form lines) when there is no flavor file.
int ZoneForm(const CAnalysisFile& a) { return a.m_flavor ? a.m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] : 0; }

// The first 5 characters of the name, cut before a '-' that is not its first character.
std::string ShortPrefix(const std::string& name)
{
    // "AB-12XYZ" gives "AB-12", then "AB"; "-ABCD" keeps its leading dash, because a dash at
    // position 0 is not a cut.
    std::string p = name.substr(0, 5);
    const size_t dash = p.find('-');
    if (dash != std::string::npos && dash > 0)
        p.resize(dash);
    return p;
}

// The 30 lines ",PREFIX_CC1,value" .. ",PREFIX_CV15,value" of the row's zone form.
void ZoneFormLines(CTextFile& file, const CAnalysisFile& a, int row, const std::string& prefix)
{
    // Only the first zone-form matrix is used; a row past its rows, or a matrix with fewer than 30
    // columns, prints nothing.
    const CMatrix* zone = a.m_zoneForm[0].get();
    if (!zone || row >= zone->GetRows() || zone->GetColumns() < 30)
        return;
    const std::string cc = FormatMessage(kConcaveText), cv = FormatMessage(kConvexText);
    for (int q = 0; q < 30; ++q) {
        // q 0..14 gives the concave names numbered 1..15, and q 15..29 gives the convex names
        // numbered 1..15.
        const std::string name = prefix + "_" + (q < 15 ? cc : cv) + FormatText("%d", q % 15 + 1);
        // The columns are rotated by 15: concave name 1 (q 0) prints column 15, and convex name 1
        // (q 15) prints column 0.
        FilePrintf(file, ",%s,%.4f\n", CsvField(name).c_str(), (*zone)[row][(q + 15) % 30]);
    }
}

std::string Tolerance(double value, int decimals)
{
    // A tolerance below -1e10 counts as absent and prints as nine blanks, the same width used for
    // a missing actual value.
    return value < -1e10 ? std::string(9, ' ') : FormatText("%.*f", decimals, value);
}

// The file-name part after the last '/' or '\'.
std::string NameAfterSeparator(const std::string& path)
{
    // Both separators are searched, so a path of either style loses its folder.
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

void CAnalysisFile::WriteCsvFile()
{
    // Customer JEB gets the correction table in place of this one, at the same .CSV path.
    if (CustomerID == "JEB") {
        WriteCorrectionCsvFile();
        return;
    }
    CTextFile file;
    if (!OpenResultFile(*this, GetResultFilePath(*this, ".CSV"), CTextFile::Mode::Write, file))
        return;
    // First line: part name, then the local date and time as year, month, day, hour, minute and
    // second, unpadded.
    const std::tm t = LocalDate(m_date);
    FilePrintf(file, "%s,%d,%d,%d,%d,%d,%d\n", CsvField(m_partName).c_str(), t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
               t.tm_hour, t.tm_min, t.tm_sec);
    const int texts = TextCount(*this);
    // Two lines of equal length: the TEXT keys, then the TEXT values.
    for (const auto* list : {&m_textKeys, &m_textValues}) {
        for (int i = 0; i < texts; ++i)
            FilePrintf(file, i == 0 ? "%s" : ",%s", CsvField((*list)[static_cast<size_t>(i)]).c_str());
        FilePrintf(file, "\n");
    }
    // The loop ends at the first row without a tolerance section, so later rows are not written
    // even if they have one.
    for (int row = 0; row < m_sectionCount && RowHasTolerance(*this, row); ++row) {
        const std::vector<CAnalysisCell>* cells = RowCells(*this, row);
        const std::string name = CsvField(RowName(*this, row));
        for (int column = 0; cells && column < m_calcCount && column < static_cast<int>(cells->size()); ++column) {
            const CAnalysisCell& cell = (*cells)[static_cast<size_t>(column)];
            std::string label;
            GetCalcLabel(row, column, 50, label);
            const int d = cell.m_decimals;
            // An actual value with m_valid below 1 prints as nine blanks; the nominal is always
            // written.
            FilePrintf(file, "%s,%s,%s,%s,%s,%s\n", name.c_str(), CsvField(label).c_str(),
                       cell.m_valid >= 1 ? FormatText("%.*f", d, cell.m_actual).c_str() : "         ",
                       FormatText("%.*f", d, cell.m_nominal).c_str(), Tolerance(cell.m_plusTol, d).c_str(),
                       Tolerance(cell.m_minusTol, d).c_str());
        }
    }
    // Zone form 1 or 3 writes the name line and the 30 zone-form lines. Zone form 2 writes name,
    // nominal point count and ZONE, then one line per toleranced point.
    const int zoneForm = ZoneForm(*this);
    for (int row = 0; row < m_sectionCount; ++row) {
        const std::string& name = RowName(*this, row);
        if (zoneForm == 1 || zoneForm == 3) {
            FilePrintf(file, "%s\n", CsvField(name).c_str());
            ZoneFormLines(file, *this, row, ShortPrefix(name));
        } else if (zoneForm == 2) {
            const CSection* section = RowSection(*this, row);
            // n is 0 without a section, so the point loop below never dereferences a null section.
            const int n = section ? section->GetNominalPointCount() : 0;
            FilePrintf(file, "%s,%d,ZONE\n", CsvField(name).c_str(), n);
            const std::vector<double>* dev =
                row < static_cast<int>(m_nomPointDev.size()) ? &m_nomPointDev[static_cast<size_t>(row)] : nullptr;
            for (int i = 0; dev && i < n && i < static_cast<int>(dev->size()); ++i) {
                double a = 0.0, b = 0.0;
                section->GetNominalTolerance(i, a, b);
                // For customer ZAV, a band wider than 0.9 on both sides is treated as no band, and
                // the point is skipped.
                if (CustomerID == "ZAV" && a < -0.9 && b > 0.9)
                    a = b = 0.0;
                // Only a point with a nonempty band (b above a) is written, as its 1-based index
                // and its deviation.
                if (b > a)
                    FilePrintf(file, "%d,%.*f\n", i + 1, m_decimals, (*dev)[static_cast<size_t>(i)]);
            }
        }
    }
    CloseResultFile(*this, file);
}

void CAnalysisFile::WriteCorrectionCsvFile()
{
    CTextFile file;
    if (!OpenResultFile(*this, GetResultFilePath(*this, ".CSV"), CTextFile::Mode::Write, file))
        return;
    // Parallel tables: the value of calculation code kCodes[k] is written under the name
    // kNames[k]; index 2 (code 43, TW) also feeds the relative twist.
    static constexpr std::array<int, 12> kCodes = {38, 39, 43, 27, 7, 17, 28, 4, 3, 5, 6, 29};
    static constexpr std::array<const char*, 12> kNames = {"DX",       "DY",       "TW",       "PI",
                                                           "LE",       "TE",       "CW",       "_TECONTR",
                                                           "_LECONTR", "_CVCONTR", "_CCCONTR", "_CHDANG"};
    // Falls back to row 0 when the reference row is out of range.
    const int refRow = m_refRow >= 0 && m_refRow < m_sectionCount ? m_refRow : 0;
    double refTwist = kUnset;
    const int zoneForm = ZoneForm(*this);
    // The prefix of row 0 forms part of every relative-twist name.
    const std::string firstPrefix = ShortPrefix(RowName(*this, 0));
    for (int row = 0; row < m_sectionCount; ++row) {
        const std::string& name = RowName(*this, row);
        const std::string prefix = ShortPrefix(name);
        FilePrintf(file, "%s\n", CsvField(name).c_str());
        if (zoneForm == 1 || zoneForm == 3)
            ZoneFormLines(file, *this, row, prefix);
        std::array<double, 12> values;
        // The tests below treat a value above -1e19 as set, so kUnset marks a code with no valid
        // cell, which prints as an empty field.
        values.fill(kUnset);
        const std::vector<CAnalysisCell>* cells = RowCells(*this, row);
        for (int column = 0; cells && column < m_calcCount && column < static_cast<int>(cells->size()) &&
                             column < static_cast<int>(m_calcCodes.size());
             ++column) {
            const CAnalysisCell& cell = (*cells)[static_cast<size_t>(column)];
            if (cell.m_valid <= 0)
                continue;
            // When a code appears in several valid columns, the last one wins.
            for (size_t k = 0; k < kCodes.size(); ++k)
                if (m_calcCodes[static_cast<size_t>(column)] == kCodes[k])
                    values[k] = cell.m_actual;
        }
        const double twist = values[2];
        double relative = kUnset;
        // Relative twist is the reference twist minus this row's: with a reference twist of 1.2
        // and a row twist of 0.7 it is 0.5. Rows before the reference row have no reference twist
        // yet and get none.
        if (twist > -1e19) {
            if (row == refRow)
                refTwist = twist;
            else if (refTwist > -1e19)
                relative = refTwist - twist;
        }
        for (size_t k = 0; k < kCodes.size(); ++k) {
            const std::string field = CsvField(prefix + kNames[k]);
            if (values[k] > -1e19)
                FilePrintf(file, ",%s,%.4f\n", field.c_str(), values[k]);
            else
                FilePrintf(file, ",%s,\n", field.c_str());
        }
        // Written only for rows after the first, named row prefix + first prefix + "TW".
        if (row > 0 && relative > -1e19)
            FilePrintf(file, ",%s,%.4f\n", CsvField(prefix + firstPrefix + "TW").c_str(), relative);
        FilePrintf(file, "\n");
    }
    // The three drill corrections close the file, with an empty field for each one that is unset.
    const DrillCorrections drill = ComputeDrillCorrections(this);
    const std::pair<const char*, double> lines[3] = {
        {"CT_BOW", drill.bow}, {"CT_TWIST", drill.twist}, {"CT_DISP", drill.displacement}};
    for (const auto& [name, value] : lines) {
        if (value > -1e19)
            FilePrintf(file, "%s,%.4f\n", name, value);
        else
            FilePrintf(file, "%s,\n", name);
    }
    CloseResultFile(*this, file);
}

void CAnalysisFile::WriteBsfFile()
{
    // The BSF file is written next to the other results, or into the flavor's second folder when
    // that is set.
    std::string path = GetResultFilePath(*this, ".BSF");
    std::string folder = m_flavor ? Trim(m_flavor->m_secondFolder) : std::string();
    // Trailing separators are removed so that the join adds exactly one '/'.
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    // Only the file name is kept: folder "D:\bsf\" and path "/out/P1.BSF" give "D:\bsf/P1.BSF".
    if (!folder.empty())
        path = folder + "/" + NameAfterSeparator(path);
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    const int texts = TextCount(*this);
    // Fixed columns, then one column per TEXT key.
    std::string header = "Part,Section,Calculation,Nominal,PlusTol,MinusTol,Measured,Date,Time";
    for (int i = 0; i < texts; ++i)
        header += "," + CsvField(m_textKeys[static_cast<size_t>(i)]);
    FilePrintf(file, "%s\n", header.c_str());
    const std::tm t = LocalDate(m_date);
    // Date and time are unpadded (e.g. 2024-3-5,9:7:2) and are followed by the TEXT values; this
    // tail ends every data line.
    std::string tail = FormatText(",%d-%d-%d,%d:%d:%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                                  t.tm_min, t.tm_sec);
    for (int i = 0; i < texts; ++i)
        tail += "," + CsvField(m_textValues[static_cast<size_t>(i)]);
    const std::string part = CsvField(m_partName);
    // As in the CSV table, the rows end at the first one without a tolerance section.
    for (int row = 0; row < m_sectionCount && RowHasTolerance(*this, row); ++row) {
        const std::vector<CAnalysisCell>* cells = RowCells(*this, row);
        const std::string name = CsvField(RowName(*this, row));
        for (int column = 0; cells && column < m_calcCount && column < static_cast<int>(cells->size()); ++column) {
            const CAnalysisCell& cell = (*cells)[static_cast<size_t>(column)];
            // Unlike the CSV table, cells without a valid actual value are left out entirely.
            if (cell.m_valid < 1)
                continue;
            std::string label;
            GetCalcLabel(row, column, 50, label);
            label = Trim(label);
            // Commas in the label become blanks, so the label column never needs quoting because
            // of a comma.
            for (char& c : label)
                if (c == ',')
                    c = ' ';
            const int d = cell.m_decimals;
            // An absent tolerance is an empty field here, not the nine blanks of the CSV table.
            const auto tolerance = [d](double v) { return v < -1e10 ? std::string() : FormatText("%.*f", d, v); };
            FilePrintf(file, "%s,%s,%s,%s,%s,%s,%s%s\n", part.c_str(), name.c_str(), CsvField(label).c_str(),
                       FormatText("%.*f", d, cell.m_nominal).c_str(), tolerance(cell.m_plusTol).c_str(),
                       tolerance(cell.m_minusTol).c_str(), FormatText("%.*f", d, cell.m_actual).c_str(),
                       tail.c_str());
        }
    }
    CloseResultFile(*this, file);
}
