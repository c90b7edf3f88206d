#pragma once
// MeasRecord: one measured-section block of the analysis file. The reader fills
// the points as read (mapped into the section's plane for a skewed section),
// the alignment puts them into one closed run starting on the convex side and
// finds the points nearest the nominal edges, and preparation replaces them by
// the probe-compensated points.
//
// The ten arrays are sized by the block header's point count; only the first
// m_pointCount entries are valid. A copy holds m_pointCount entries of each
// array, and none at all when the count is below 1. Unset indices are -1,
// unset reals -1e20.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CTransform;

class MeasRecord {
public:
    MeasRecord() = default;
    MeasRecord(const MeasRecord& other);
    MeasRecord& operator=(const MeasRecord& other);
    MeasRecord(MeasRecord&&) noexcept = default;
    MeasRecord& operator=(MeasRecord&&) noexcept = default;
    ~MeasRecord() = default;

    // Gives every array n zeroed entries (none when n < 1) and m_pointCount = n.
    void Allocate(int n);
    // True when m_pointCount is not negative and every array holds that many entries.
    bool HoldsPoints() const;
    // True when index is one of the valid points.
    bool IsPointIndex(int index) const { return index >= 0 && index < m_pointCount; }

    uint8_t m_hasVectors = 1;  // 0 when a point line gave fewer than five numbers
    int m_pointCount = 0;
    int m_leIndex = -1;       // point nearest the nominal LE point
    int m_teIndex = -1;       // point nearest the nominal TE point
    int m_leJoinIndex = -1;   // two-run block: where the merged run passes the LE end; 0 for one run
    int m_teJoinIndex = -1;   // the same at the TE end
    int m_leBreakIndex = -1;  // PARTIAL nose: where the measured run is open at the LE
    int m_teBreakIndex = -1;  // PARTIAL tail: the same at the TE
    std::string m_name;       // section name, upper case
    std::vector<double> m_x, m_y, m_z;           // points in the section's frame
    std::vector<double> m_rawX, m_rawY, m_rawZ;  // second copy: work buffer, then the raw points
    std::vector<double> m_i, m_j;                // probe vector of each point (0 when none given)
    std::vector<double> m_rawI, m_rawJ;
    std::array<double, 2> m_lePoint = {-1e20, -1e20};  // x, y of the point at m_leIndex
    std::array<double, 2> m_tePoint = {-1e20, -1e20};
    const CTransform* m_frame = nullptr;  // the model section's frame when skewed (not owned)

private:
    void CopyFrom(const MeasRecord& other);
};
