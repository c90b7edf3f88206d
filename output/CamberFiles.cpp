// The camber-line file (102 points along the nominal and the measured mean camber
// line of every row, each run framed by its LE and TE point) and the best-fit file
// (the shift and rotation of every row's group-0 fit in both result forms).
#include <string>

#include "airfoil/Section.h"
#include "analysis/AnalysisFile.h"
#include "datafiles/ParserFile.h"
#include "geometry/BestFit.h"
#include "output/OutputFiles.h"
#include "output/ResultRows.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

constexpr int kPart = 10112;
constexpr int kNoFit = 10984;
constexpr int kNoNominalCamber = 10985;
constexpr int kNoMeasuredCamber = 10986;
// Each camber run has 100 curve points. Every block header therefore announces kCamberPoints + 2
// lines, counting the LE point and the TE point that frame the run.
constexpr int kCamberPoints = 100;

// 100 points from the curve's start to its end; 0, 0 when there is no curve, so the
// block keeps the line count its header gives.
void CamberLines(CTextFile& file, const CCurve* curve, double z)
{
    const double a = curve ? curve->GetStartParam() : 0.0;
    const double b = curve ? curve->GetEndParam() : 0.0;
    for (int i = 0; i < kCamberPoints; ++i) {
        double p[2] = {0.0, 0.0};
        if (curve)
            curve->Evaluate(p, i == kCamberPoints - 1 ? b : a + i * (b - a) / (kCamberPoints - 1), nullptr, nullptr);
        FilePrintf(file, "%f, %f, %f\n", p[0], p[1], z);
    }
}

// A measured edge point; 0, 0 while the record has none, like a failed nominal search.
void EdgeLine(CTextFile& file, const double* point, double z)
{
    // A coordinate at or below -1e19 means the edge point was never set, so the line falls back to
    // 0, 0.
    const bool set = point && point[0] > -1e19 && point[1] > -1e19;
    FilePrintf(file, "%f, %f, %f\n", set ? point[0] : 0.0, set ? point[1] : 0.0, z);
}

}  // namespace

void CAnalysisFile::WriteMclFile()
{
    const std::string path = GetResultFilePath(*this, ".MCL");
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    // The same title line is written before and after the TEXT pairs.
    const std::string title =
        FormatMessage(kPart) + " = " + m_partName + "    " + FormatReportDate(LocalDate(m_date));
    FilePrintf(file, "%s\n\n", title.c_str());
    // The loop stops at m_textCount or at the shorter of the two vectors, whichever comes first,
    // so a count larger than the stored pairs cannot index past them.
    for (int i = 0; i < m_textCount && i < static_cast<int>(m_textKeys.size()) &&
                    i < static_cast<int>(m_textValues.size());
         ++i)
        FilePrintf(file, "%-20s = %s\n", m_textKeys[static_cast<size_t>(i)].c_str(),
                   m_textValues[static_cast<size_t>(i)].c_str());
    FilePrintf(file, "%s\n\n", title.c_str());
    // Every row writes both of its blocks, even without curves, so the file always holds NUMSECT
    // times two blocks.
    FilePrintf(file, "NUMSECT %d\n", m_sectionCount);
    for (int row = 0; row < m_sectionCount; ++row) {
        const std::string& name = RowRecordName(*this, row);
        const CSection* section = RowModelSection(*this, row);
        const double z = section ? section->GetZ() : 0.0;
        double le[2] = {0.0, 0.0}, te[2] = {0.0, 0.0};
        // FindEdgePoints may have written part of le and te before failing, so all four values are
        // reset to 0.
        if (!section || !section->FindEdgePoints(0, le, te, nullptr, nullptr, nullptr, nullptr))
            le[0] = le[1] = te[0] = te[1] = 0.0;
        const CCurve* nominal = section ? section->GetCurve(CSection::kMeanCamber) : nullptr;
        const CCurve* measured = section ? section->GetMeasuredCurve(CSection::kMeanCamber) : nullptr;
        // A missing curve only warns. Its block is still written, filled with 0, 0 lines.
        if (!nominal)
            ShowMessage(kNoNominalCamber, {path, name}, MessageKind::Warning);
        if (!measured)
            ShowMessage(kNoMeasuredCamber, {path, name}, MessageKind::Warning);

        FilePrintf(file, "%s NOMINAL %d\n", name.c_str(), kCamberPoints + 2);
        FilePrintf(file, "%f, %f, %f\n", le[0], le[1], z);
        CamberLines(file, nominal, z);
        FilePrintf(file, "%f, %f, %f\n", te[0], te[1], z);

        // A row beyond the measured records has no record, and its edge lines become 0, 0.
        const MeasRecord* record =
            row < static_cast<int>(m_measRecords.size()) ? &m_measRecords[static_cast<size_t>(row)] : nullptr;
        FilePrintf(file, "%s MEASURED %d\n", name.c_str(), kCamberPoints + 2);
        EdgeLine(file, record ? record->m_lePoint.data() : nullptr, z);
        CamberLines(file, measured, z);
        EdgeLine(file, record ? record->m_tePoint.data() : nullptr, z);
    }
    CloseResultFile(*this, file);
}

void CAnalysisFile::WriteBestFitFile()
{
    const std::string path = GetResultFilePath(*this, ".BFT");
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    for (int row = 0; row < m_sectionCount; ++row) {
        // A negative index means the row has no group-0 fit. The row is then skipped without a
        // message, unlike a fit index whose fit object is missing.
        const int index = RowFitIndex(*this, row, 0);
        if (index < 0)
            continue;
        const std::string& name = RowRecordName(*this, row);
        const CSection* section = RowModelSection(*this, row);
        const CBestFit* fit = section ? section->GetBestFit(index) : nullptr;
        if (!fit) {
            ShowMessage(kNoFit, {path, name, "1"}, MessageKind::Warning);
            continue;
        }
        double x = 0.0, y = 0.0, angle = 0.0;
        // Each row gets two lines, result form 1 first and result form 0 second, and a blank line
        // follows the second.
        fit->GetResult(x, y, angle, 1);
        FilePrintf(file, "%s %f %f %f\n", name.c_str(), x, y, angle);
        fit->GetResult(x, y, angle, 0);
        FilePrintf(file, "%s %f %f %f\n\n", name.c_str(), x, y, angle);
    }
    CloseResultFile(*this, file);
}
