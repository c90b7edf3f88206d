// The CMM text report: the head, the result lines of every section and
// calculation (grouped by section, or by calculation), and the DIMENSION lines.
#include <string>

#include "analysis/AnalysisFile.h"
#include "datafiles/ParserFile.h"
#include "geometry/Settings.h"
#include "geometry/TextRoutines.h"
#include "output/CmmLines.h"
#include "output/OutputFiles.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

constexpr int kTitle = 10111;
constexpr int kPart = 10112;
constexpr int kSection = 10159;
constexpr int kCalculation = 10268;
constexpr int kEndsEarly = 10982;
// These are the message numbers of the six column headings of the head.
constexpr int kHeadings[6] = {10067, 1105, 1106, 1107, 1108, 1109};
// When m_extra holds this exact value, the sixth column becomes ten blanks instead of a number or
// a bar.
constexpr double kExtraBlank = 1e20;

void ResultLine(CTextFile& file, const std::string& label, const CmmFields& fields)
{
    FilePrintf(file, "%s\n", CmmLine(20, label, fields).c_str());
}

void CellLine(CTextFile& file, const std::string& label, const CAnalysisCell& cell, bool dms)
{
    // A blank field is nine spaces. Printed with %10s, it is still padded to the column's ten
    // characters.
    const std::string blank(9, ' ');
    // Any m_valid of 1 or more counts as valid. The value 2 marks an angle, which is shown in
    // degrees, minutes and seconds only when the DMS option is set.
    const bool valid = cell.m_valid >= 1;
    const bool angle = dms && cell.m_valid == 2;
    const int d = cell.m_decimals;
    const double deviation = valid ? cell.m_actual - cell.m_nominal : 0.0;
    const double plus = cell.m_plusTol, minus = cell.m_minusTol;
    CmmFields f;
    f[0] = valid ? CmmValue(cell.m_actual, d, angle) : blank;
    // A nominal or tolerance below -1e10 counts as unset and prints blank.
    f[1] = cell.m_nominal < -1e10 ? blank : CmmValue(cell.m_nominal, d, angle);
    f[2] = valid ? CmmValue(deviation, d, angle) : blank;
    f[3] = plus < -1e10 ? blank : CmmValue(plus, d, angle);
    f[4] = minus < -1e10 ? blank : CmmValue(minus, d, angle);
    // The sixth column is chosen in this order: an explicit extra value, then a band without
    // width, then the excess beyond a limit, and last the bar. For example, with plus 0.1, minus
    // -0.1 and deviation 0.15, the column shows 0.05.
    if (!valid)
        f[5] = blank;
    else if (cell.m_extra == kExtraBlank)
        f[5] = std::string(10, ' ');
    else if (cell.m_extra != 0.0)
        f[5] = CmmValue(cell.m_extra, d, angle);
    else if (plus <= minus)
        f[5] = " ?????????";
    else if (minus > deviation)
        f[5] = CmmValue(deviation - minus, d, angle);
    else if (plus < deviation)
        f[5] = CmmValue(deviation - plus, d, angle);
    else
        f[5] = CmmBar(deviation, minus, plus);
    ResultLine(file, label, f);
}

void DimensionLines(CTextFile& file, const CAnalysisFile& a)
{
    // m_expandTol widens the band only for the out-of-tolerance test, while the bar still uses the
    // plain band. Unlike CellLine, the zero-width check here comes after the excess tests.
    const double e = a.m_expandTol;
    for (int i = 0; i < a.m_dimensionCount && i < static_cast<int>(a.m_dimensionCells.size()); ++i) {
        const CAnalysisCell& cell = a.m_dimensionCells[static_cast<size_t>(i)];
        const int d = cell.m_decimals;
        const double deviation = cell.m_actual - cell.m_nominal;
        const double plus = cell.m_plusTol, minus = cell.m_minusTol;
        CmmFields f = {CmmNumber(cell.m_actual, d), CmmNumber(cell.m_nominal, d), CmmNumber(deviation, d),
                    CmmNumber(plus, d), CmmNumber(minus, d)};
        if (minus - e > deviation)
            f[5] = CmmNumber(deviation - minus, d);
        else if (plus + e < deviation)
            f[5] = CmmNumber(deviation - plus, d);
        else if (plus == minus)
            f[5] = " ?????????";
        else
            f[5] = CmmBar(deviation, minus, plus);
        // Dimension labels are cut to 20 characters, whereas cell labels are only padded.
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
    // The 21 leading spaces place the headings over the fields that follow the 20-character label.
    FilePrintf(file, "\n                     %9s %9s %9s %9s %9s %9s\n\n", h[0].c_str(), h[1].c_str(), h[2].c_str(),
               h[3].c_str(), h[4].c_str(), h[5].c_str());
}

const std::string& RowName(const CAnalysisFile& a, int row)
{
    // A static empty string keeps the returned reference valid for rows that have no measured
    // record.
    static const std::string none;
    return row >= 0 && row < static_cast<int>(a.m_measRecords.size()) ? a.m_measRecords[static_cast<size_t>(row)].m_name
                                                                        : none;
}

// The row's model section has a tolerance section of its name; otherwise the report
// ends here (its lines are the section's toleranced characteristics) and the log names
// the section.
bool RowHasTolerance(const CAnalysisFile& a, int row, const std::string& path)
{
    // A row without a model index passes -1 to FindToleranceSection.
    const int model = row < static_cast<int>(a.m_rowModelIndex.size()) ? a.m_rowModelIndex[static_cast<size_t>(row)] : -1;
    if (a.FindToleranceSection(model) >= 0)
        return true;
    const std::string text = FormatMessage(kEndsEarly, {path, RowName(a, row)});
    // The reason goes only to the debug log. No message box is shown.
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
    // When the flavor's m_calcCmm is nonzero, the report is grouped by calculation instead of by
    // section.
    if (m_flavor && m_flavor->m_calcCmm != 0) {
        WriteCmmReportByCalc();
        return;
    }
    // The flag is cleared before opening, so a failed open leaves it false.
    m_cmmReportWritten = false;
    const std::string path = GetResultFilePath(*this, ".CMM");
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    Head(file, *this);
    const bool dms = Dms(*this);
    bool complete = true;
    // The first row without a tolerance section ends the report, and the DIMENSION lines are left
    // out. The file is still closed, and m_cmmReportWritten reflects only whether the close
    // succeeded.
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
        // The calculation heading uses the label of row 0 at width 50.
        GetCalcLabel(0, column, 50, label);
        FilePrintf(file, "%s %s\n\n", FormatMessage(kCalculation).c_str(), label.c_str());
        for (int row = 0; row < m_sectionCount; ++row) {
            // The check runs inside every column. A failing row stops the report partway through
            // that column, keeping the lines written before it and dropping the column's trailing
            // blank line.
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
