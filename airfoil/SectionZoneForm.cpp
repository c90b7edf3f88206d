// Zone form: the measured section's deviation from the nominal one at fixed
// places (stations along the camber line or its chord, or every nominal point)
// instead of at the measured points, under the section's best fit.
#include <cmath>
#include <initializer_list>

#include "airfoil/Section.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"

namespace {

// Puts a transform on curves for the life of the scope and gives back the one
// they had.
class CTransformScope {
public:
    CTransformScope(std::initializer_list<CCurve*> curves, const CTransform* transform)
    {
        for (CCurve* c : curves) {
            m_curves[m_count] = c;
            m_saved[m_count] = c->GetTransform();
            c->SetTransform(transform);
            ++m_count;
        }
    }
    ~CTransformScope()
    {
        for (int i = 0; i < m_count; ++i)
            m_curves[i]->SetTransform(m_saved[i]);
    }
    CTransformScope(const CTransformScope&) = delete;
    CTransformScope& operator=(const CTransformScope&) = delete;

private:
    CCurve* m_curves[2] = {nullptr, nullptr};
    const CTransform* m_saved[2] = {nullptr, nullptr};
    int m_count = 0;
};

// Parameter t moved by one period towards the window, then tested strictly inside it.
bool InsideWindow(double t, const CCurve* window, double period)
{
    const double a = window->GetStartParam();
    const double b = window->GetEndParam();
    if (t < a)
        t += period;
    else if (t > b)
        t -= period;
    return a < t && t < b;
}

}  // namespace

int CSection::GetEdgeThicknessAtNominal(double* deviation, const CTransform* fit, double* meaX,
                                        double* meaY)
{
    CCurve* nominal = m_profile.get();
    CCurve* measured = m_measuredProfile.get();
    if (!nominal || !measured)
        return 0;
    const double P = measured->GetPeriod();
    const CCurve* leWindow = m_curves[kMeasuredBase + kLeadingEdge].get();
    const CCurve* teWindow = m_curves[kMeasuredBase + kTrailingEdge].get();
    const bool crossingRule = CustomerID == "ZAV";
    CTransformScope scope({measured}, fit);

    double tn = 0.0, tm = 0.0;
    bool fullSearch = true;
    bool afterSkip = false;
    for (int i = 0; i < m_nomCount; ++i) {
        const double N[2] = {m_nomX[i], m_nomY[i]};
        double F[2], t[2];
        if (nominal->ClosestPoint(N, F, &tn, t, 0.0, 0.0, fullSearch ? 800 : -1) > 0.001) {
            nominal->ClosestPoint(N, F, &tn, t, 0.0, 0.0, 800);
            fullSearch = true;
        } else {
            fullSearch = false;
        }
        const double normal[2] = {t[1], -t[0]};
        double n[2];
        Normalize(n, normal, 2);

        double M[2];
        const int samples = i == 0 ? 800 : (afterSkip ? 600 : -1);
        double d = measured->ClosestPointFacing(N, n, M, &tm, nullptr, 0.0, 0.0, samples, 0);
        if (d > 1000.0)
            d = measured->ClosestPoint(N, M, &tm, nullptr, 0.0, 0.0, 800);
        afterSkip = false;
        meaX[i] = M[0];
        meaY[i] = M[1];
        // Inside the measured window of a PARTIAL end nothing was measured.
        if ((m_noseType == kPartialEnd && leWindow && InsideWindow(tm, leWindow, P)) ||
            (m_tailType == kPartialEnd && teWindow && InsideWindow(tm, teWindow, P))) {
            deviation[i] = 1.0;
            afterSkip = true;
            continue;
        }
        if (tm < measured->GetStartParam())
            tm += P;
        else if (tm > measured->GetEndParam())
            tm -= P;

        if (crossingRule) {
            double X[2], tx = tm, cross = 0.0;
            if (measured->IntersectLine(N, n, X, 0.0, 0.0, &tx, &cross, false, true) &&
                3.0 * std::fabs(d) > cross) {
                d = cross;
                meaX[i] = M[0] = X[0];
                meaY[i] = M[1] = X[1];
            }
        }
        const double v[2] = {M[0] - N[0], M[1] - N[1]};
        deviation[i] = Cross2D(v, t) < 0.0 ? -d : d;
    }
    return 1;
}
