#pragma once
// CSorvi: the nominal model of one airfoil, every section of the part in the
// order of its math file (MTH), and the stack fit of all measured sections.
//
// The math file, little-endian and packed: int16 2002, int16 section count,
// uint8 unit (1 inch, 0 mm); per section: double z, 12 UTF-16 units of name
// (zero-filled, no terminator at 12), int16 nose and tail end types, int16 skew
// flag, 6 doubles (plane normal and frame origin, or zeros), int32 profile
// marker and the profile's NURBS record when it is above 0, doubles period,
// LE and TE parameters, 3 doubles maximum thickness (x, y, value), 4 x 2
// doubles windows (side A, side B, LE, TE), int32 camber-line marker and its
// NURBS record when above 0; then per section int32 n and n x (x, y, k, a, b).
//
// A file that is missing, is no math file, ends early or holds a damaged record
// gives an empty model (count 0) with an error text naming the file, the
// section and the byte offset; nothing of it is half-accepted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "airfoil/Section.h"

class CBinaryReader;
class CBestFit;

class CSorvi {
public:
    // Reads the file at path whole and parses it.
    explicit CSorvi(const std::string& path);
    // Parses what the archive holds; path names it (the math-file document).
    CSorvi(CBinaryReader& archive, const std::string& path);
    virtual ~CSorvi();
    CSorvi(const CSorvi&) = delete;
    CSorvi& operator=(const CSorvi&) = delete;

    // Fills the model from the archive; false (model empty, error text set) on failure.
    bool Read(CBinaryReader& archive);

    int GetSectionCount() const { return m_sectionCount; }
    bool IsInch() const { return m_isInch != 0; }
    // Null outside 0 .. count - 1.
    CSection* GetSection(int i) const;
    // Null before a successful stack fit.
    CBestFit* GetStackFit() const { return m_stackFit.get(); }
    const std::string& GetPathName() const { return m_path; }
    // Empty when the model was read whole.
    const std::string& GetErrorText() const { return m_error; }

    // --- Stack fit (SorviStackFit.cpp) ------------------------------------------------

    // One least-squares fit of the measured points of every section together, made once
    // per model: true at once when it exists. `iterations` rounds (clamped to 1 .. 30) of
    // a fit followed by every section's deviation evaluation; with useNormals the points
    // carry their measured normals. With both sectionA and sectionB 0 or more only those
    // two sections weigh, in every round. False, and no stack fit kept, with fewer than 3
    // measured points in all or when a round's fit fails.
    bool StackBestFit(int iterations, bool useNormals, int sectionA, int sectionB);

private:
    bool Fail(int id, size_t offset, int section, const std::string& extra = {});

    int16_t m_sectionCount = 0;
    uint8_t m_isInch = 0;
    std::string m_path;
    std::unique_ptr<CBestFit> m_stackFit;
    std::vector<std::unique_ptr<CSection>> m_sections;
    std::string m_error;
};
