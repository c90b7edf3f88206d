// Nominal points outside their tolerance band: the count per row and the
// point-exception report in the CMM file.
#include <string>
#include <vector>

#include "analysis/AnalysisFile.h"
#include "datafiles/ParserFile.h"
#include "geometry/Settings.h"
#include "output/OutputFiles.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

constexpr int kTitle = 10278;
// Message ids are taken as given: title, part label, no-exceptions line and summary.
constexpr int kPart = 10112;
constexpr int kNone = 10281;
constexpr int kSummary = 10261;
// The six column headings, in the order the exception lines print their fields.
constexpr int kHeadings[6] = {10159, 10124, 1106, 1107, 1108, 1109};
// The OPT_ZONEFORM value for which the report is written at all.
constexpr int kZoneFormNominal = 2;

// The band (a, b) of nominal point k and whether the deviation d lies outside it;
// excess gets d - a (below) or d - b (above). False for a point without a band.
bool OutOfBand(const CSection& section, int k, double d, double e, bool& banded, double& a, double& b,
               double& excess)
{
    a = 0.0;
    // Reset so a point whose tolerance the section leaves unfilled reads as unbanded (b > a
    // fails).
    b = 0.0;
    section.GetNominalTolerance(k, a, b);
    // For ZAV, a band reaching beyond ±0.9 on both sides counts as no band: a = -1, b = 1 become
    // 0, 0, and the point is never out.
    if (CustomerID == "ZAV" && a < -0.9 && b > 0.9)
        a = b = 0.0;
    banded = b > a;
    if (!banded)
        return false;
    // e widens both limits, but excess is measured from the unwidened limit. With a = -0.1, b =
    // 0.1, e = 0.02: d = 0.13 is out with excess 0.03, and d = 0.11 is in.
    if (d < a - e) {
        excess = d - a;
        return true;
    }
    if (d > b + e) {
        excess = d - b;
        return true;
    }
    return false;
}

const CSection* RowSection(const CAnalysisFile& a, int row)
{
    // Rows map to model sections through m_rowModelIndex; null when there is no model or the row
    // has no entry.
    if (!a.m_model || row < 0 || row >= static_cast<int>(a.m_rowModelIndex.size()))
        return nullptr;
    return a.m_model->GetSection(a.m_rowModelIndex[static_cast<size_t>(row)]);
}

// The deviations of the row's nominal points; null when the row has none for its section.
const std::vector<double>* RowDeviations(const CAnalysisFile& a, int row, const CSection& section)
{
    if (row < 0 || row >= static_cast<int>(a.m_nomPointDev.size()))
        return nullptr;
    const std::vector<double>& dev = a.m_nomPointDev[static_cast<size_t>(row)];
    // At least one deviation per nominal point is needed, so the index k in callers never passes
    // the vector's end.
    return static_cast<int>(dev.size()) >= section.GetNominalPointCount() && !dev.empty() ? &dev : nullptr;
}

}  // namespace

int CAnalysisFile::CountPointsOutOfTolerance(int row) const
{
    const CSection* section = RowSection(*this, row);
    const std::vector<double>* dev = section ? RowDeviations(*this, row, *section) : nullptr;
    if (!dev)
        return 0;
    int count = 0;
    for (int k = 0; k < section->GetNominalPointCount(); ++k) {
        bool banded = false;
        double a, b, excess;
        // a, b and excess are only needed by the report; here just the out/in result counts.
        count += OutOfBand(*section, k, (*dev)[static_cast<size_t>(k)], m_expandTol, banded, a, b, excess) ? 1 : 0;
    }
    return count;
}

void CAnalysisFile::WritePointExceptionReport()
{
    if (!m_flavor || m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] != kZoneFormNominal)
        return;
    const std::string path = GetResultFilePath(*this, ".CMM");
    CTextFile file;
    // Appended only to the report this run wrote; never to an older file.
    const bool append = m_cmmReportWritten;
    if (!OpenResultFile(*this, path, append ? CTextFile::Mode::Append : CTextFile::Mode::Write, file))
        return;
    // An appended report gets only its title; a new file also gets the part and date line and the
    // key/value texts.
    if (append) {
        FilePrintf(file, "%s\n", FormatMessage(kTitle).c_str());
    } else {
        FilePrintf(file, "%s\n\n", FormatMessage(kTitle).c_str());
        const std::string part =
            FormatMessage(kPart) + " = " + m_partName + "    " + FormatReportDate(LocalDate(m_date));
        FilePrintf(file, "%s\n\n", part.c_str());
        // Bounded by m_textCount and by both vectors, so a short vector ends the list early.
        for (int i = 0; i < m_textCount && i < static_cast<int>(m_textKeys.size()) &&
                        i < static_cast<int>(m_textValues.size());
             ++i)
            FilePrintf(file, "%-20s = %s\n", m_textKeys[static_cast<size_t>(i)].c_str(),
                       m_textValues[static_cast<size_t>(i)].c_str());
    }
    FilePrintf(file, "\n");
    int total = 0;
    // The total is counted first to choose between the no-exceptions line and the headings; each
    // row is counted again below.
    for (int row = 0; row < m_sectionCount; ++row)
        total += CountPointsOutOfTolerance(row);
    if (total < 1) {
        FilePrintf(file, "%s\n", FormatMessage(kNone).c_str());
    } else {
        std::string h[6];
        for (int i = 0; i < 6; ++i)
            h[i] = FormatMessage(kHeadings[i]);
        FilePrintf(file, "%9s %9s %9s %9s %9s %9s\n", h[0].c_str(), h[1].c_str(), h[2].c_str(), h[3].c_str(),
                   h[4].c_str(), h[5].c_str());
    }
    int banded = 0;
    const bool zav = CustomerID == "ZAV";
    for (int row = 0; row < m_sectionCount; ++row) {
        // A blank line separates each row that has exceptions.
        if (CountPointsOutOfTolerance(row) > 0)
            FilePrintf(file, "\n");
        const CSection* section = RowSection(*this, row);
        const std::vector<double>* dev = section ? RowDeviations(*this, row, *section) : nullptr;
        if (!dev)
            continue;
        const int n = section->GetNominalPointCount();
        const std::string title =
            row < static_cast<int>(m_rowTitles.size()) ? m_rowTitles[static_cast<size_t>(row)] : std::string();
        for (int k = 0; k < n; ++k) {
            // Numbers are 1-based by default. For ZAV they are k up to n/2 and k - 1 beyond it,
            // e.g. with n = 10, k = 4 prints 4 and k = 7 prints 6.
            const int number = !zav ? k + 1 : k <= n / 2 ? k : k - 1;
            bool hasBand = false;
            double a, b, excess;
            const double d = (*dev)[static_cast<size_t>(k)];
            const bool out = OutOfBand(*section, k, d, m_expandTol, hasBand, a, b, excess);
            // Counts every banded point of every row, in or out, as the summary's denominator.
            banded += hasBand ? 1 : 0;
            if (out)
                FilePrintf(file, "%9s %9s %9s %9s %9s %9s\n", title.c_str(), FormatText("%9d", number).c_str(),
                           FormatText("%9.*f", m_decimals, d).c_str(), FormatText("%9.*f", m_decimals, b).c_str(),
                           FormatText("%9.*f", m_decimals, a).c_str(),
                           FormatText("%9.*f", m_decimals, excess).c_str());
        }
    }
    if (total > 0)
        FilePrintf(file, "\n%s\n", (FormatMessage(kSummary) + FormatText(" %d / %d", total, banded)).c_str());
    // The close result is not checked; CloseResultFile keeps any failure itself.
    CloseResultFile(*this, file);
}
