// The CMM text report: the head, the result lines of every section and
// calculation (grouped by section, or by calculation), and the DIMENSION lines.
#include <string>

#include "analysis/AnalysisFile.h"
#include "datafiles/ParserFile.h"
#include "geometry/Settings.h"
#include "geometry/TextRoutines.h"
#include "output/OutputFiles.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

constexpr int kTitle = 10111;
constexpr int kPart = 10112;
constexpr int kSection = 10159;
constexpr int kCalculation = 10268;
constexpr int kEndsEarly = 10982;
constexpr int kHeadings[6] = {10067, 1105, 1106, 1107, 1108, 1109};
constexpr double kExtraBlank = 1e20;

std::string Number(double value, int decimals) { return FormatText(" %9.*f", decimals, value); }

// " %9.*f", or the angle in degrees, minutes and seconds.
std::string Value(double value, int decimals, bool angle)
{
    if (!angle)
        return Number(value, decimals);
    std::string text;
    FormatAngleDMS(value, text);
    return text;
}

// " ---------" with '*' at bar position k (0 .. 8) of (deviation - minus) / (plus - minus).
std::string Bar(double deviation, double minus, double plus)
{
    int k = static_cast<int>((deviation - minus) * 9.0 / (plus - minus));
    k = k < 0 ? 0 : k > 8 ? 8 : k;
    std::string bar = " ---------";
    bar[static_cast<size_t>(k) + 1] = '*';
    return bar;
}

void ResultLine(CTextFile& file, const std::string& label, const std::string (&fields)[6])
{
    FilePrintf(file, "%-20s%10s%10s%10s%10s%10s%10s\n", label.c_str(), fields[0].c_str(), fields[1].c_str(),
               fields[2].c_str(), fields[3].c_str(), fields[4].c_str(), fields[5].c_str());
}

void CellLine(CTextFile& file, const std::string& label, const CAnalysisCell& cell, bool dms)
{
    const std::string blank(9, ' ');
    const bool valid = cell.m_valid >= 1;
    const bool angle = dms && cell.m_valid == 2;
    const int d = cell.m_decimals;
    const double deviation = valid ? cell.m_actual - cell.m_nominal : 0.0;
    const double plus = cell.m_plusTol, minus = cell.m_minusTol;
    std::string f[6];
    f[0] = valid ? Value(cell.m_actual, d, angle) : blank;
    f[1] = cell.m_nominal < -1e10 ? blank : Value(cell.m_nominal, d, angle);
    f[2] = valid ? Value(deviation, d, angle) : blank;
    f[3] = plus < -1e10 ? blank : Value(plus, d, angle);
    f[4] = minus < -1e10 ? blank : Value(minus, d, angle);
    if (!valid)
        f[5] = blank;
    else if (cell.m_extra == kExtraBlank)
        f[5] = std::string(10, ' ');
    else if (cell.m_extra != 0.0)
        f[5] = Value(cell.m_extra, d, angle);
    else if (plus <= minus)
        f[5] = " ?????????";
    else if (minus > deviation)
        f[5] = Value(deviation - minus, d, angle);
    else if (plus < deviation)
        f[5] = Value(deviation - plus, d, angle);
    else
        f[5] = Bar(deviation, minus, plus);
    ResultLine(file, label, f);
}

void DimensionLines(CTextFile& file, const CAnalysisFile& a)
{
    const double e = a.m_expandTol;
    for (int i = 0; i < a.m_dimensionCount && i < static_cast<int>(a.m_dimensionCells.size()); ++i) {
        const CAnalysisCell& cell = a.m_dimensionCells[static_cast<size_t>(i)];
        const int d = cell.m_decimals;
        const double deviation = cell.m_actual - cell.m_nominal;
        const double plus = cell.m_plusTol, minus = cell.m_minusTol;
        std::string f[6] = {Number(cell.m_actual, d), Number(cell.m_nominal, d), Number(deviation, d),
                            Number(plus, d), Number(minus, d)};
        if (minus - e > deviation)
            f[5] = Number(deviation - minus, d);
        else if (plus + e < deviation)
            f[5] = Number(deviation - plus, d);
        else if (plus == minus)
            f[5] = " ?????????";
        else
            f[5] = Bar(deviation, minus, plus);
        ResultLine(file, cell.m_label.substr(0, 20), f);
    }
}

void Head(CTextFile& file, const CAnalysisFile& a)
{
    FilePrintf(file, "%s\n\n", FormatMessage(kTitle, {a.GetPathName()}).c_str());
    const std::string part =
        FormatMessage(kPart) + " = " + a.m_partName + "    " + FormatReportDate(LocalDate(a.m_date));
    FilePrintf(file, "%s\n\n", part.c_str());
    for (int i = 0; i < a.m_textCount && i < static_cast<int>(a.m_textKeys.size()) &&
                    i < static_cast<int>(a.m_textValues.size());
         ++i)
        FilePrintf(file, "%-20s = %s\n", a.m_textKeys[static_cast<size_t>(i)].c_str(),
                   a.m_textValues[static_cast<size_t>(i)].c_str());
    std::string h[6];
    for (int i = 0; i < 6; ++i)
        h[i] = FormatMessage(kHeadings[i]);
    FilePrintf(file, "\n                     %9s %9s %9s %9s %9s %9s\n\n", h[0].c_str(), h[1].c_str(), h[2].c_str(),
               h[3].c_str(), h[4].c_str(), h[5].c_str());
}

const std::string& RowName(const CAnalysisFile& a, int row)
{
    static const std::string none;
    return row >= 0 && row < static_cast<int>(a.m_measRecords.size()) ? a.m_measRecords[static_cast<size_t>(row)].m_name
                                                                        : none;
}

// The row's model section has a tolerance section of its name; otherwise the report
// ends here, as the original does, and the log names the section.
bool RowHasTolerance(const CAnalysisFile& a, int row, const std::string& path)
{
    const int model = row < static_cast<int>(a.m_rowModelIndex.size()) ? a.m_rowModelIndex[static_cast<size_t>(row)] : -1;
    if (a.FindToleranceSection(model) >= 0)
        return true;
    const std::string text = FormatMessage(kEndsEarly, {path, RowName(a, row)});
    DebugPrint(0, "%s", text.c_str());
    return false;
}

const CAnalysisCell* Cell(const CAnalysisFile& a, int row, int column)
{
    if (row < 0 || row >= static_cast<int>(a.m_cells.size()))
        return nullptr;
    const auto& cells = a.m_cells[static_cast<size_t>(row)];
    return column >= 0 && column < static_cast<int>(cells.size()) ? &cells[static_cast<size_t>(column)] : nullptr;
}

bool Dms(const CAnalysisFile& a) { return a.m_flavor && a.m_flavor->m_options[CFlavorFile::OPT_DMS] != 0; }

}  // namespace

void CAnalysisFile::WriteCmmReport()
{
    if (m_flavor && m_flavor->m_calcCmm != 0) {
        WriteCmmReportByCalc();
        return;
    }
    m_cmmReportWritten = false;
    const std::string path = GetResultFilePath(*this, ".CMM");
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    Head(file, *this);
    const bool dms = Dms(*this);
    bool complete = true;
    for (int row = 0; row < m_sectionCount && complete; ++row) {
        if (!RowHasTolerance(*this, row, path)) {
            complete = false;
            break;
        }
        FilePrintf(file, "%s %s\n\n", FormatMessage(kSection).c_str(), RowName(*this, row).c_str());
        for (int column = 0; column < m_calcCount; ++column) {
            const CAnalysisCell* cell = Cell(*this, row, column);
            if (!cell)
                continue;
            std::string label;
            GetCalcLabel(row, column, 20, label);
            CellLine(file, label, *cell, dms);
        }
        FilePrintf(file, "\n");
    }
    if (complete)
        DimensionLines(file, *this);
    m_cmmReportWritten = CloseResultFile(*this, file);
}

void CAnalysisFile::WriteCmmReportByCalc()
{
    m_cmmReportWritten = false;
    const std::string path = GetResultFilePath(*this, ".CMM");
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    Head(file, *this);
    const bool dms = Dms(*this);
    bool complete = true;
    for (int column = 0; column < m_calcCount && complete; ++column) {
        std::string label;
        GetCalcLabel(0, column, 50, label);
        FilePrintf(file, "%s %s\n\n", FormatMessage(kCalculation).c_str(), label.c_str());
        for (int row = 0; row < m_sectionCount; ++row) {
            if (!RowHasTolerance(*this, row, path)) {
                complete = false;
                break;
            }
            if (const CAnalysisCell* cell = Cell(*this, row, column))
                CellLine(file, RowName(*this, row), *cell, dms);
        }
        if (complete)
            FilePrintf(file, "\n");
    }
    if (complete)
        DimensionLines(file, *this);
    m_cmmReportWritten = CloseResultFile(*this, file);
}
