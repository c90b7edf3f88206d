#pragma once
// Small analysis objects for the component tests, filled member by member: a model of
// sections with per-point tolerance bands (made from math-file bytes), the rows measuring
// them with their point deviations, and the zone-form summary table.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "airfoil/Sorvi.h"
#include "analysis/AnalysisFile.h"
#include "datafiles/FlavorFile.h"
#include "geometry/Settings.h"
#include "platform/BinaryArchive.h"
#include "RecordingDrawContext.h"

namespace fixture {

struct SectionSpec {
    std::string name;
    std::vector<std::pair<double, double>> bands; // (a, b) per nominal point
    int nose = 0;
    int tail = 0;
};

// A model of the sections in math-file form (no curves).
inline std::unique_ptr<CSorvi> MakeModel(const std::vector<SectionSpec>& sections)
{
    CBinaryWriter w;
    w.PutInt16(2002);
    w.PutInt16(static_cast<int16_t>(sections.size()));
    w.PutUInt8(0);
    for (size_t s = 0; s < sections.size(); ++s) {
        w.PutDouble(10.0 * static_cast<double>(s));
        for (size_t i = 0; i < 12; ++i)
            w.PutUInt16(i < sections[s].name.size() ? static_cast<uint16_t>(sections[s].name[i]) : 0);
        w.PutInt16(static_cast<int16_t>(sections[s].nose));
        w.PutInt16(static_cast<int16_t>(sections[s].tail));
        w.PutInt16(0);
        for (int i = 0; i < 6; ++i)
            w.PutDouble(0.0);
        w.PutInt32(0); // no profile
        for (int i = 0; i < 3 + 3 + 8; ++i)
            w.PutDouble(0.0);
        w.PutInt32(0); // no camber line
    }
    for (const SectionSpec& s : sections) {
        w.PutInt32(static_cast<int32_t>(s.bands.size()));
        for (size_t i = 0; i < s.bands.size(); ++i) {
            w.PutDouble(static_cast<double>(i));
            w.PutDouble(0.0);
            w.PutDouble(0.0);
            w.PutDouble(s.bands[i].first);
            w.PutDouble(s.bands[i].second);
        }
    }
    CBinaryReader in(w.Data());
    return std::make_unique<CSorvi>(in, "TEST.MTH");
}

// An analysis whose rows measure the model's sections in order, with a recipe of
// defaults and the given ZONEFORM option.
inline std::unique_ptr<CAnalysisFile> MakeAnalysis(const std::vector<SectionSpec>& sections, int zoneForm)
{
    auto analysis = std::make_unique<CAnalysisFile>(std::string("/nonexistent/PART.ANA"), 0);
    analysis->m_flavor = std::make_unique<CFlavorFile>(std::string(), std::string());
    analysis->m_flavor->m_options[CFlavorFile::OPT_ZONEFORM] = zoneForm;
    analysis->m_model = MakeModel(sections);
    analysis->m_sectionCount = static_cast<int>(sections.size());
    analysis->m_decimals = 4;
    for (size_t s = 0; s < sections.size(); ++s) {
        analysis->m_rowModelIndex.push_back(static_cast<int>(s));
        analysis->m_rowTitles.push_back(sections[s].name);
        analysis->m_nomPointDev.emplace_back(sections[s].bands.size(), 0.0);
    }
    return analysis;
}

inline std::vector<std::pair<double, double>> Bands(int n, double a, double b)
{
    return std::vector<std::pair<double, double>>(static_cast<size_t>(n), {a, b});
}

// The character cell a component's fitted font gave: the last extent of "M" measured.
inline DrawSize FontCell(const CRecordingDrawContext& dc)
{
    DrawSize cell;
    for (const DrawCall& c : dc.Of(DrawCall::Measure))
        if (c.text == "M")
            cell = c.extent;
    return cell;
}

// A file in the test's private temporary folder.
inline std::string WriteTempFile(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = std::filesystem::path(std::getenv("TMPDIR")) / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Sets integer settings for the life of the object, then writes back the value each
// entry names as its default.
class ScopedSettings {
public:
    struct Entry {
        std::string key;
        int value;
        int restore;
    };
    explicit ScopedSettings(std::vector<Entry> entries) : m_entries(std::move(entries))
    {
        for (const Entry& e : m_entries)
            SetSettingInt("Sorvi", e.key, e.value);
    }
    ~ScopedSettings()
    {
        for (const Entry& e : m_entries)
            SetSettingInt("Sorvi", e.key, e.restore);
    }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    std::vector<Entry> m_entries;
};

} // namespace fixture
