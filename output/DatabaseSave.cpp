// Saving an analysis in the results database: the part, one run for the
// analysis's date, the run's TEXT pairs, every valid cell as a characteristic of
// the part with its measured value and, with the setting SaveZoneForm, the
// zone-form values of every section, all in one write transaction.
#include <algorithm>
#include <string>

#include "analysis/AnalysisFile.h"
#include "analysis/ResultDatabaseFiles.h"
#include "geometry/Settings.h"
#include "output/ResultDatabase.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

constexpr int kConcaveText = 10005;
constexpr int kConvexText = 10006;
constexpr int kLocked = 10030;
constexpr int kPartNotWritten = 10031;
constexpr int kNotOpen = 10032;
constexpr int kNoFolder = 10167;
constexpr int kNotCommitted = 10994;

// Seconds added to the analysis date to make the run time, as the stored runs
// have always been keyed.
constexpr int64_t kRunTimeOffset = 10800;

// The characteristic-name suffix of a calculation code; null for the counts
// (NUMOUTTOL, PERCOUTTOL) and codes outside the list, which are never stored.
const char* GetDatabaseSuffix(int code)
{
    static const char* const kSuffixes[92] = {
        "_LDB_X", "_LDB_Y", "_LDB_T", "_LECONT", "_TECONT", "_CONT_CV", "_CONT_CC",
        "_LETH", "_LETH2", "_LETH3", "_LETH4", "_LETH5", "_LETH6", "_LETH7", "_LETH8", "_LETH9", "_LETH10",
        "_TETH", "_TETH2", "_TETH3", "_TETH4", "_TETH5", "_TETH6", "_TETH7", "_TETH8", "_TETH9", "_TETH10",
        "_MAXTH", "_CHORD", "_NANG", "_RELCHDANG", "_ADJCHDANG",
        "_LEPOS", "_LEPOS2", "_TEPOS", "_TEPOS2", "_LERAD", "_TERAD",
        "_SHIFT_X", "_SHIFT_Y", "_SHIFT_T", "_SHIFT_U", "_SHIFT_V", "_TWIST",
        "_RELSHIFT_X", "_RELSHIFT_Y", "_RELSHIFT_T", "_RELTWIST", "_RELTWIST2", "_LEANG", "_TEANG",
        "_MINFORM", "_MAXFORM", "_CVMIN", "_CVMAX", "_CCMIN", "_CCMAX", "_LEMIN", "_LEMAX", "_TEMIN", "_TEMAX",
        nullptr, nullptr, "_EXTREME", "_EXTREME2", "_EXTREME3", "_EXTREME4",
        "_ADJSHIFT_X", "_ADJSHIFT_Y", "_ADJSHIFT_T", "_ADJTWIST",
        "_MINSTOCK", "_MAXSTOCK", "_MINSTOCKLE", "_MAXSTOCKLE", "_MINSTOCKTE", "_MAXSTOCKTE",
        "_CENTROID_X", "_CENTROID_Y", "_CENTROID_T", "_RELCENTROID_X", "_RELCENTROID_Y", "_RELCENTROID_T",
        "_ADJCENTROID_X", "_ADJCENTROID_Y", "_ADJCENTROID_T", "_AREA_X",
        "_CV_WAVE", "_CC_WAVE", "_LE_WAVE", "_TE_WAVE", "_WAVE",
    };
    return code >= 0 && code < 92 ? kSuffixes[code] : nullptr;
}

// One characteristic and its value in the run. A characteristic the database
// refuses fails the whole save: the transaction then stores nothing.
bool SaveValue(CResultDatabase& db, const std::string& part, const std::string& name, double nominal,
               double plusTol, double minusTol, double value, int64_t time)
{
    DbCharacteristicRecord record;
    record.SetName(name);
    record.m_nominal = static_cast<float>(nominal);
    record.m_plusTol = static_cast<float>(plusTol);
    record.m_minusTol = static_cast<float>(minusTol);
    if (!db.WriteCharacteristic(part, record))
        return false;
    DbMeasurementRecord m;
    m.m_value = static_cast<float>(value);
    m.m_time = time;
    return db.WriteMeasurement(m);
}

// The zone-form characteristics of one row; false when one could not be stored.
bool SaveZoneForm(CAnalysisFile& a, CResultDatabase& db, const std::string& part, int row,
                  const std::string& section, int64_t time)
{
    const int zoneForm = a.m_flavor ? a.m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] : 0;
    if (zoneForm == 1 || zoneForm == 3) {
        const CMatrix* zone = a.m_zoneForm[0].get();
        if (!zone || row >= zone->GetRows() || zone->GetColumns() < 30)
            return true;
        const std::string cc = FormatMessage(kConcaveText), cv = FormatMessage(kConvexText);
        for (int i = 0; i < 30; ++i) {
            const std::string name = section + "_" + (i < 15 ? cc : cv) + FormatText("%02d", i % 15 + 1);
            if (!SaveValue(db, part, name, 0.0, 0.0, 0.0, (*zone)[row][(i + 15) % 30], time))
                return false;
        }
    } else if (zoneForm == 2) {
        if (!a.m_model || row >= static_cast<int>(a.m_rowModelIndex.size()) ||
            row >= static_cast<int>(a.m_nomPointDev.size()))
            return true;
        const CSection* s = a.m_model->GetSection(a.m_rowModelIndex[static_cast<size_t>(row)]);
        const std::vector<double>& dev = a.m_nomPointDev[static_cast<size_t>(row)];
        const int n = s ? s->GetNominalPointCount() : 0;
        for (int i = 0; i < n && i < static_cast<int>(dev.size()); ++i) {
            double lower = 0.0, upper = 0.0;
            s->GetNominalTolerance(i, lower, upper);
            if (CustomerID == "ZAV" && lower < -0.9 && upper > 0.9)
                lower = upper = 0.0;
            if (upper <= lower)
                continue;
            if (!SaveValue(db, part, FormatText("%s_Z_%03d", section.c_str(), i + 1), 0.0, upper, lower,
                           dev[static_cast<size_t>(i)], time))
                return false;
        }
    }
    return true;
}

// The save itself; message is the number of the error text.
bool SaveRun(CAnalysisFile& a, const std::string& folder, std::string& error, int& message)
{
    CResultDatabase db(folder);
    if (!db.IsOpen()) {
        message = kNotOpen;
        error = FormatMessage(message, {folder});
        return false;
    }
    if (!db.BeginWrite("SORVI")) {
        message = kLocked;
        error = FormatMessage(message, {folder});
        return false;
    }
    const std::string part = a.m_partName.substr(0, kDbPartNameWidth);
    DbPartRecord partRecord;
    SetDbField(partRecord.m_name, kDbPartNameWidth, part);
    const int64_t time = static_cast<int64_t>(a.m_date) + kRunTimeOffset;
    // Characteristics and the run take the part name as the part record keeps it
    // (upper case, cut to its width).
    bool ok = db.FindOrCreatePart(partRecord);
    const std::string stored = GetDbField(partRecord.m_name, kDbPartNameWidth);
    ok = ok && db.CreateRun(stored, time) != 0;
    if (!ok) {
        message = kPartNotWritten;
        error = FormatMessage(message, {a.m_partName, folder});
        return false;  // the database object rolls the transaction back
    }

    const size_t texts = std::min({static_cast<size_t>(std::max(a.m_textCount, 0)), a.m_textKeys.size(),
                                   a.m_textValues.size()});
    // A key beyond the part's key table is left out; a failed statement stops the save.
    for (size_t i = 0; i < texts && !db.WriteFailed(); ++i) {
        DbTextKeyRecord key;
        const int id = db.FindOrCreateTextKey(a.m_textKeys[i], key);
        if (id > 0)
            db.CreateTextValue(a.m_textValues[i], id);
    }

    const int saveZoneForm = GetSettingInt("Sorvi", "SaveZoneForm", 0);
    bool saved = !db.WriteFailed();
    for (int row = 0; saved && row < a.m_sectionCount && row < static_cast<int>(a.m_cells.size()); ++row) {
        const std::string section =
            row < static_cast<int>(a.m_measRecords.size())
                ? a.m_measRecords[static_cast<size_t>(row)].m_name.substr(0, kDbCharacteristicNameWidth)
                : std::string();
        const std::vector<CAnalysisCell>& cells = a.m_cells[static_cast<size_t>(row)];
        for (int column = 0; saved && column < a.m_calcCount && column < static_cast<int>(cells.size()) &&
                             column < static_cast<int>(a.m_calcCodes.size());
             ++column) {
            const CAnalysisCell& cell = cells[static_cast<size_t>(column)];
            const char* suffix = GetDatabaseSuffix(a.m_calcCodes[static_cast<size_t>(column)]);
            if (cell.m_valid > 0 && suffix)
                saved = SaveValue(db, stored, section + suffix, cell.m_nominal, cell.m_plusTol, cell.m_minusTol,
                                  cell.m_actual, time);
        }
        if (saved && saveZoneForm != 0)
            saved = SaveZoneForm(a, db, stored, row, section, time);
    }
    // Any failed statement rolls the whole save back: a run is stored whole or not at all.
    if (!db.EndWrite(saved)) {
        message = kNotCommitted;
        error = FormatMessage(message, {a.m_partName, folder});
        return false;
    }
    a.m_filesWritten.push_back(db.GetFilePath());
    return true;
}

}  // namespace

bool CAnalysisFile::WriteDatabase(const std::string& folder, std::string& error)
{
    int message = 0;
    return SaveRun(*this, folder, error, message);
}

void CAnalysisFile::SaveToDatabase()
{
    const std::string folder = GetDatabaseFolder();
    if (folder.empty()) {
        // What was not written is the database, not the analysis file the text names.
        const std::string text = ShowMessage(kNoFolder, {GetPathName()}, MessageKind::Warning);
        m_outputFailures.push_back({CResultDatabase::kCurrentFile, text});
        return;
    }
    // The database is written in place, and its journal beside it: a database that is
    // another file this run reads, or a journal that would be one, is left alone. The
    // database is the writer's own (known since the read; an analysis made without a
    // read learns it here).
    for (const std::string& file : GetResultDatabaseFiles(folder)) {
        m_inputs.Add(CRunInputs::Kind::kResultDatabase, file);
        if (RefuseReplacingInput(file, CRunInputs::Kind::kResultDatabase) || RefuseReplacingInput(file + "-journal"))
            return;
    }
    std::string error;
    int message = 0;
    if (!SaveRun(*this, folder, error, message)) {
        GetMessageSink().ShowMessage(message, error, MessageKind::Warning);
        m_outputFailures.push_back({folder, error});
    }
}
