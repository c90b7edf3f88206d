#pragma once
// A chain of curves placed one after the other in a single parameter that runs
// from 0 to the sum of the members' parameter spans. The chain owns its members
// (but not the base curve of a member window). A chain is open.
#include <memory>
#include <vector>

#include "geometry/Curve.h"

class CConcatCurve : public CCurve {
public:
    CConcatCurve();
    // Deletes the members.
    ~CConcatCurve() override;

    // Appends a member and takes it over; a null curve is ignored.
    void Append(std::unique_ptr<CCurve> curve);
    int GetMemberCount() const { return static_cast<int>(m_members.size()); }

    int GetType() const override { return kChain; }
    int Evaluate(double* point, double t, double* d1, double* d2) const override;
    int IsValid() const override { return !m_members.empty(); }
    int GetStoredSize() const override { return 0; }
    void Write(CBinaryWriter& file) const override;
    // Computed on first use and not recomputed after a later append.
    void GetBounds(double* min, double* max) const override;
    double GetStartParam() const override { return m_t0; }
    double GetEndParam() const override { return m_total; }
    // The chain's range follows from its members.
    void SetStartParam(double) override {}
    void SetEndParam(double) override {}

private:
    std::vector<std::unique_ptr<CCurve>> m_members;
    std::vector<double> m_starts;  // chain parameter where member i begins
    std::vector<double> m_ends;    // chain parameter where member i ends
    double m_t0 = 0.0;
    double m_total = 0.0;
    mutable double m_min[2] = {1.0, 1.0};
    mutable double m_max[2] = {0.0, 0.0};
};
