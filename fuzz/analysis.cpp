// The analysis file read against a small fixed model, as sorvi-batch and the
// application read it. Once per process the model's files are made in the
// private folder (a two-section math file converted from its nominal text, one
// section skewed, and the recipe and tolerance files naming those sections);
// each input is the analysis file beside them. A read fails exactly when it
// has an error text; a successful one leaves tables of one row per kept
// section, records whose point counts fit their arrays, and no section twice.
#include <cstdio>

#include "FuzzSupport.h"
#include "SmallBlade.h"
#include "analysis/AnalysisFile.h"
#include "geometry/Settings.h"

namespace {

void MakeModelOnce()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    DebugLevel = -1;  // no trace log growing with every input
    const std::string nom = fuzz::PutFile("M.NOM", fuzz::SmallBladeNominal());
    std::string mth = fuzz::Folder() + "M.MTH";
    CNominalFile nominal(nom, nullptr, "", mth);
    fuzz::Require(nominal.IsOK() && nominal.GetSectionCount() == 2, "the fixture model converts");
    std::remove(nom.c_str());
    fuzz::PutFile("F.FLV", fuzz::SmallBladeFlavor());
    fuzz::PutFile("T.TOL", fuzz::SmallBladeTolerance());
}

template <class Table>
bool RowsOrNone(const Table& table, int rows)
{
    return table.empty() || static_cast<int>(table.size()) == rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MakeModelOnce();
    // An odd-sized input stands for a file handed in, so that OVERRIDE CALCS may stand.
    HandedInFlag = static_cast<uint8_t>(size & 1);
    const std::string path = fuzz::PutFile("IN.RPT", data, size);
    CAnalysisFile analysis(path, 0);
    const bool ok = analysis.Read();
    fuzz::Require(ok == analysis.GetErrorText().empty(), "a read fails exactly when it has an error text");
    fuzz::Require(HandedInFlag == 0, "every read clears the handed-in flag");
    fuzz::RequireNoTemporaries();
    if (!ok)
        return 0;

    const int rows = analysis.m_sectionCount;
    fuzz::Require(rows >= 0, "the row count is not negative");
    fuzz::Require(RowsOrNone(analysis.m_rowModelIndex, rows) && RowsOrNone(analysis.m_rowFitIndex, rows) &&
                      RowsOrNone(analysis.m_cells, rows) && RowsOrNone(analysis.m_nomPointDev, rows) &&
                      RowsOrNone(analysis.m_nomPointActX, rows) && RowsOrNone(analysis.m_nomPointActY, rows),
                  "every per-row table has a row per kept section");
    for (const auto& row : analysis.m_cells)
        fuzz::Require(static_cast<int>(row.size()) == analysis.m_calcCount, "every row has a cell per column");
    fuzz::Require(static_cast<int>(analysis.m_calcCodes.size()) == analysis.m_calcCount,
                  "a calculation code per column");
    fuzz::Require(static_cast<int>(analysis.m_measRecords.size()) >= rows, "a record per kept section");
    fuzz::Require(static_cast<int>(analysis.m_textKeys.size()) == analysis.m_textCount &&
                      static_cast<int>(analysis.m_textValues.size()) == analysis.m_textCount,
                  "a key and a value per TEXT line");
    fuzz::Require(static_cast<int>(analysis.m_dimensionCells.size()) == analysis.m_dimensionCount,
                  "a cell per DIMENSION line");
    fuzz::Require(analysis.m_platformCount == 0 ||
                      (analysis.m_platform && analysis.m_platform->GetRows() == analysis.m_platformCount),
                  "a platform row per PLATFORM line");
    for (size_t i = 0; i < analysis.m_measRecords.size(); ++i) {
        const MeasRecord& r = analysis.m_measRecords[i];
        fuzz::Require(r.HoldsPoints(), "a record's point count is within its arrays");
        if (static_cast<int>(i) >= rows)
            continue;
        fuzz::Require(r.m_pointCount >= 10, "a kept record holds at least 10 points");
        fuzz::Require(r.IsPointIndex(r.m_leIndex) && r.IsPointIndex(r.m_teIndex),
                      "a kept record's edge points are among its points");
        for (size_t j = 0; j < i; ++j)
            fuzz::Require(analysis.m_measRecords[j].m_name != r.m_name, "no section is measured twice");
    }
    return 0;
}
