#pragma once
// The tolerance of one characteristic in one section (ToleranceRecord) and
// everything a tolerance file says about one section (CToleranceSection):
// its parameters, one record per calculation code and one "inherited from the
// default section" flag per section-parameter keyword.
#include <array>
#include <string>
#include <string_view>

#include "datafiles/Keyword.h"

struct ToleranceRecord {
    // A number without a value; it counts as unset below -1e19.
    static constexpr double kUnset = -1e20;
    static bool IsSet(double value) { return value > -1e19; }

    ToleranceRecord() = default;

    // Reads the numbers of one tolerance (type 0: minus, plus) or limit line
    // (type 1: lower, upper), with an optional nominal that makes the type 2 or 3.
    // False, and the record unchanged, for another type or fewer than two numbers.
    bool Parse(int type, std::string_view text);
    // Derives the pair that was not given from the pair given and the nominal.
    void Update();
    // Copies the source; with reset the copy counts as inherited.
    ToleranceRecord& Copy(const ToleranceRecord& source, bool reset);

    // -1 none, 0 tolerances, 1 limits, 2 tolerances and nominal, 3 limits and nominal.
    int m_type = -1;
    // Kept by the tolerance editor while a characteristic is switched off.
    int m_savedType = -1;
    // True: not given in this section (not written by the tolerance file writer).
    bool m_inherited = true;
    bool m_savedInherited = true;
    double m_nominal = kUnset;
    double m_plusTol = 0;   // upper limit = nominal + plus tolerance
    double m_minusTol = 0;  // lower limit = nominal + minus tolerance (signed)
    double m_upperLimit = 0;
    double m_lowerLimit = 0;
    // Calculation-method option bits of the characteristic; -1 none given.
    int m_method = -1;
};

class CToleranceSection {
public:
    static constexpr int kSeriesCount = 10;     // LE_OFFSET .. LE_OFFSET10 and the like
    // Most sections a file may announce: the airfoil model counts its sections in 16 bits.
    static constexpr int kMaxSectionCount = 32767;

    using PointPair = std::array<int, 2>;
    using ValuePair = std::array<double, 2>;

    CToleranceSection() { Reset(); }

    // Every parameter and flag to its start value; the name and the records stay.
    void Reset();
    // Copies every parameter and record of the source, not the name; with reset
    // everything of the copy counts as inherited and the I flag is cleared.
    void Copy(const CToleranceSection& source, bool reset);

    std::string m_name;
    bool m_iFlag = false;  // set by "SECTION name I"
    std::array<PointPair, kSeriesCount> m_lePoints{};
    std::array<PointPair, kSeriesCount> m_tePoints{};
    std::array<double, kSeriesCount> m_leOffset{};
    std::array<double, kSeriesCount> m_teOffset{};
    double m_leChange = ToleranceRecord::kUnset;
    double m_teChange = ToleranceRecord::kUnset;
    std::array<double, kSeriesCount> m_leAngle{};
    std::array<double, kSeriesCount> m_teAngle{};
    ValuePair m_gageOffsets{};
    ValuePair m_leAngOffset{};
    ValuePair m_teAngOffset{};
    ValuePair m_leVarTol{};
    ValuePair m_teVarTol{};
    ValuePair m_midVarTol{};
    ValuePair m_chordVarTol{};
    double m_leZone = 1.0;
    double m_teZone = 1.0;
    std::array<double, 4> m_extremeAng{};
    std::array<double, 3> m_minStockDist{};
    double m_waveWidth = ToleranceRecord::kUnset;
    std::array<int, kSeriesCount> m_exclude{};
    // Two-digit point-and-side codes of LE_CHANGE and TE_CHANGE; -1 none.
    int m_leChangeCode = -1;
    int m_teChangeCode = -1;
    std::array<ToleranceRecord, kCharacteristicCount> m_tolerances{};
    // By section-parameter keyword index: true when taken from the default section.
    std::array<bool, kSectionParameterCount> m_paramInherited{};
};
