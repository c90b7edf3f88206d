/*
 * Fits measured 2-D section points onto nominal ones with a rigid 2-D transform, then measures the
 * fitted points against optional form and tolerance zones. Points, normals, parameters and weights
 * are stored per row, and indexes outside 0..n-1 are ignored. Fit, FitTwoPoints, Translate and
 * Rotate set the shared transform and then rebuild every fitted row from its measured row;
 * RefitMinMax adds a min-max shift on top. The zone passes read the fitted rows and keep a
 * per-point closest point and deviation, which the Range getters later sum up without recomputing.
 * A zone pass must therefore follow the last change of the transform, and GetResult turns the
 * transform back into a shift and an angle in degrees.
 */
#include "geometry/BestFit.h"

#include <algorithm>
#include <cmath>

#include "geometry/DeviationZone.h"
#include "geometry/FormZone.h"
#include "geometry/MinMaxFit.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"
#include "geometry/Solvers.h"

namespace {
// Used only to turn angles between radians and degrees.
constexpr double kPi = 3.14159265358979323846;
}

// By default all four zones are on with weight 1, stations run from 5 to 95 percent, and every
// limit and offset is zero.
BestFitRecord::BestFitRecord()
    : m_zoneOn{1, 1, 1, 1},
      m_zoneWeight{1, 1, 1, 1},
      m_algorithm(1),
      m_rotationMode(0),
      m_translationMode(0),
      m_curveOption(0),
      m_anchor(1),
      m_iterations(3),
      m_useNominals(0),
      m_stationPercent{5.0, 95.0},
      m_leDistanceWindow{0.0, 0.0},
      m_rotationLimit{0.0, 0.0},
      m_shiftLimit{0.0, 0.0, 0.0, 0.0},
      m_curveOffset{0.0, 0.0},
      m_forgeAngle(0.0)
{
}

// A negative count becomes an empty fit, and every point matrix gets m_n rows of two columns.
CBestFit::CBestFit(int n)
    : m_n(n > 0 ? n : 0),
      m_measured(m_n, 2),
      m_fitted(m_n, 2),
      m_nominal(m_n, 2),
      m_normals(m_n, 2),
      m_params(m_n),
      m_weights(m_n),
      m_transform(2)
{
    const auto count = static_cast<std::size_t>(m_n);
    m_zoneCheckX.assign(count, 0.0);
    m_zoneCheckY.assign(count, 0.0);
    m_zoneCheckDev.assign(count, 0.0);
    // Every point starts in no region, so a leading-edge-only zone pass counts no point until
    // regions are assigned.
    m_region.assign(count, kRegionNone);
}

CBestFit::~CBestFit() = default;

namespace {
// Rows outside 0 .. n-1 are left alone.
void SetRow(CMatrix& m, int n, int i, double x, double y)
{
    // Writes outside the rows are dropped silently, while the getters below report them by
    // returning false.
    if (i < 0 || i >= n)
        return;
    m[i][0] = x;
    m[i][1] = y;
}

bool GetRow(const CMatrix& m, int n, int i, double& x, double& y)
{
    if (i < 0 || i >= n)
        return false;
    x = m[i][0];
    y = m[i][1];
    return true;
}
}  // namespace

void CBestFit::SetMeasuredPoint(int i, double x, double y) { SetRow(m_measured, m_n, i, x, y); }
void CBestFit::SetFittedPoint(int i, double x, double y) { SetRow(m_fitted, m_n, i, x, y); }
void CBestFit::SetNominalPoint(int i, double x, double y) { SetRow(m_nominal, m_n, i, x, y); }
void CBestFit::SetNormal(int i, double x, double y) { SetRow(m_normals, m_n, i, x, y); }

void CBestFit::SetNominalParam(int i, double t)
{
    if (i < 0 || i >= m_n)
        return;
    m_params[i] = t;
}

bool CBestFit::GetMeasuredPoint(int i, double& x, double& y) const { return GetRow(m_measured, m_n, i, x, y); }
bool CBestFit::GetFittedPoint(int i, double& x, double& y) const { return GetRow(m_fitted, m_n, i, x, y); }
bool CBestFit::GetNominalPoint(int i, double& x, double& y) const { return GetRow(m_nominal, m_n, i, x, y); }
bool CBestFit::GetNormal(int i, double& x, double& y) const { return GetRow(m_normals, m_n, i, x, y); }

bool CBestFit::GetNominalParam(int i, double& t) const
{
    if (i < 0 || i >= m_n)
        return false;
    t = m_params[i];
    return true;
}

bool CBestFit::SetWeight(int i, double w)
{
    if (i < 0 || i >= m_n)
        return false;
    m_weights[i] = w;
    return true;
}

// An index out of range reads as weight 0, the same as a point that does not count.
double CBestFit::GetWeight(int i) const
{
    if (i < 0 || i >= m_n)
        return 0.0;
    return m_weights[i];
}

void CBestFit::ResetWeights()
{
    for (int i = 0; i < m_n; ++i)
        m_weights[i] = 1.0;
}

bool CBestFit::GetTransform(CTransform* transform) const
{
    // Only the rotation block, origin and offset are copied, element by element; a null target
    // gives false.
    if (!transform)
        return false;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c)
            transform->m_rotation[r][c] = m_transform.m_rotation[r][c];
        transform->m_origin[r] = m_transform.m_origin[r];
        transform->m_offset[r] = m_transform.m_offset[r];
    }
    return true;
}

bool CBestFit::SetTransform(const CTransform* transform)
{
    if (!transform)
        return false;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c)
            m_transform.m_rotation[r][c] = transform->m_rotation[r][c];
        m_transform.m_origin[r] = transform->m_origin[r];
        m_transform.m_offset[r] = transform->m_offset[r];
    }
    return true;
}

// Each fitted row is overwritten, so fitted points set by hand last only until the next fit,
// Translate or Rotate.
void CBestFit::ApplyTransform()
{
    for (int i = 0; i < m_n; ++i)
        m_transform.Transform(m_measured[i], 1, m_fitted[i]);
}

// Takes ownership; a zone set earlier is destroyed here.
void CBestFit::SetFormZone(std::unique_ptr<CFormZone> zone) { m_formZone = std::move(zone); }

void CBestFit::SetToleranceZone(std::unique_ptr<CDeviationZone> zone) { m_toleranceZone = std::move(zone); }

namespace {
// Rotation block of a 2-D fit transform.
void SetRotation(CTransform& t, double angle)
{
    // Counter-clockwise by angle: at pi/2, (1,0) is carried to (0,1).
    const double c = std::cos(angle), s = std::sin(angle);
    t.m_rotation[0][0] = c;
    t.m_rotation[0][1] = -s;
    t.m_rotation[1][0] = s;
    t.m_rotation[1][1] = c;
}
}  // namespace

bool CBestFit::Fit(const BestFitRecord& record, const double* nominalCentre, const double* measuredCentre)
{
    double s[2] = {0.0, 0.0};  // measured centre
    double p[2] = {0.0, 0.0};  // nominal centre
    // Given centres are used only when both are passed; with neither given and a translation mode
    // other than 0 or 2, both centres stay at zero.
    if (nominalCentre && measuredCentre) {
        s[0] = measuredCentre[0];
        s[1] = measuredCentre[1];
        p[0] = nominalCentre[0];
        p[1] = nominalCentre[1];
    } else if (record.m_translationMode == 0 || record.m_translationMode == 2) {
        // Without weight there is no centre to take.
        double sum = 0.0;
        for (int i = 0; i < m_n; ++i)
            sum += m_weights[i];
        // Fails before dividing when there are no points or the weights sum to about zero.
        if (m_n == 0 || std::fabs(sum) < 1e-12)
            return false;
        WeightedMean(m_n, 2, m_measured.GetRowPointers(), s, m_weights.GetData());
        WeightedMean(m_n, 2, m_nominal.GetRowPointers(), p, m_weights.GetData());
        // In mode 2 the shift d is clamped into [lower, upper] and then into [-upper, -lower].
        // With upper 0.3 and lower -0.1, a shift of 0.5 becomes 0.3 and then 0.1, and -0.5 becomes
        // -0.1; the measured centre is then moved to p + d.
        if (record.m_translationMode == 2) {
            for (int k = 0; k < 2; ++k) {
                const double upper = record.m_shiftLimit[k];
                const double lower = record.m_shiftLimit[2 + k];
                double d = s[k] - p[k];
                if (d > upper)
                    d = upper;
                else if (d < lower)
                    d = lower;
                if (d > -lower)
                    d = -lower;
                else if (d < -upper)
                    d = -upper;
                s[k] = p[k] + d;
            }
        }
    }

    double angle = 0.0;
    if (record.m_rotationMode == 0 || record.m_rotationMode == 2) {
        // sx and sd are the weighted cross and dot sums of the centred pairs. Measured (1,0)
        // against nominal (1,1) gives sx = 1 and sd = 1, so atan gives 45 degrees, turning the
        // measured direction onto the nominal one.
        double sx = 0.0, sd = 0.0;
        for (int i = 0; i < m_n; ++i) {
            const double w = m_weights[i];
            const double rx = m_measured[i][0] - s[0], ry = m_measured[i][1] - s[1];
            const double qx = m_nominal[i][0] - p[0], qy = m_nominal[i][1] - p[1];
            sx += w * (qy * rx - qx * ry);
            sd += w * (qx * rx + qy * ry);
        }
        // A best turn near 90 degrees leaves sd near zero, and the fit is refused.
        if (std::fabs(sd) < 1e-12)
            return false;
        // Principal value: a turn beyond +-90 degrees folds back into that range.
        angle = std::atan(sx / sd);
        if (record.m_rotationMode == 2) {
            // Limits are in degrees, or in minutes when AngleFormat is 0: a limit of 30 then gives
            // 0.5 degrees, about 0.00873 rad.
            double factor = kPi / 180.0;
            if (GetSettingInt("Sorvi", "AngleFormat", 1) == 0)
                factor /= 60.0;
            const double lower = record.m_rotationLimit[0] * factor;
            const double upper = record.m_rotationLimit[1] * factor;
            if (upper < angle)
                angle = upper;
            else if (angle < lower)
                angle = lower;
        }
    }

    // Rotation modes other than 0 and 2 leave the angle at 0, so only the centres move the points.
    m_transform.m_origin[0] = s[0];
    m_transform.m_origin[1] = s[1];
    m_transform.m_offset[0] = p[0];
    m_transform.m_offset[1] = p[1];
    SetRotation(m_transform, angle);
    ApplyTransform();
    return true;
}

bool CBestFit::FitTwoPoints(const double* nominal1, const double* nominal2, const double* measured1,
                            const double* measured2)
{
    // All four pointers are dereferenced unchecked and must each hold two values.
    double u[2] = {measured2[0] - measured1[0], measured2[1] - measured1[1]};
    double v[2] = {nominal2[0] - nominal1[0], nominal2[1] - nominal1[1]};
    // Tested before normalising, so perpendicular pairs are refused, and so are zero or very short
    // spans.
    if (std::fabs(DotProduct(u, v, 2)) < 1e-12)
        return false;
    Normalize(u, u, 2);
    Normalize(v, v, 2);
    // The clamp keeps rounding just past 1 from making acos return NaN; Cross2D supplies the sign
    // that acos cannot give.
    double angle = std::acos(std::clamp(DotProduct(u, v, 2), -1.0, 1.0));
    if (Cross2D(u, v) < 0.0)
        angle = -angle;
    m_transform.m_origin[0] = measured1[0];
    m_transform.m_origin[1] = measured1[1];
    m_transform.m_offset[0] = nominal1[0];
    m_transform.m_offset[1] = nominal1[1];
    SetRotation(m_transform, angle);
    ApplyTransform();
    return true;
}

bool CBestFit::RefitMinMax(const BestFitRecord& record)
{
    // Refreshes the fitted rows first, because the solver reads them.
    ApplyTransform();
    // With both CV and CC zones on, the current fit is kept and no min-max shift is made.
    if (record.m_zoneOn[kRegionCV] && record.m_zoneOn[kRegionCC])
        return true;
    CMinMaxFit solver(m_n);
    solver.SetData(m_nominal, m_fitted, m_weights, m_transform);
    if (!solver.Solve(true))
        return false;
    CTransform shift(2);
    // The solver rewrites the fitted rows, and only its offset is added, leaving the rotation as
    // it was.
    solver.GetResult(m_fitted, shift);
    m_transform.m_offset[0] += shift.m_offset[0];
    m_transform.m_offset[1] += shift.m_offset[1];
    return true;
}

template <class Zone>
int CBestFit::CalcZoneDeviations(Zone* zone, bool leOnly, double& minimum, double& maximum)
{
    // Both bounds start at zero, so they always take zero in: deviations 0.02 and 0.05 give
    // minimum 0 and maximum 0.05.
    minimum = maximum = 0.0;
    if (!zone)
        return -1;
    int count = 0;
    for (int i = 0; i < m_n; ++i) {
        m_zoneCheckX[i] = m_zoneCheckY[i] = m_zoneCheckDev[i] = 0.0;
        if (leOnly && m_region[i] != kRegionLE)
            continue;
        double closest[2] = {0.0, 0.0};
        double deviation = 0.0;
        // Points that are skipped, or whose deviation cannot be found, keep zero entries.
        if (zone->GetDeviation(m_fitted[i], closest, deviation, i)) {
            m_zoneCheckX[i] = closest[0];
            m_zoneCheckY[i] = closest[1];
            m_zoneCheckDev[i] = deviation;
            minimum = std::min(minimum, deviation);
            maximum = std::max(maximum, deviation);
            ++count;
        }
    }
    return count;
}

int CBestFit::GetZoneRange(bool hasZone, bool leOnly, double& minimum, double& maximum) const
{
    minimum = maximum = 0.0;
    if (!hasZone)
        return -1;
    int count = 0;
    for (int i = 0; i < m_n; ++i) {
        const double d = m_zoneCheckDev[i];
        // An exact zero is taken to mean not measured, so this count can be lower than the zone
        // pass's count when a deviation is exactly 0.
        if ((!leOnly || m_region[i] == kRegionLE) && d != 0.0) {
            minimum = std::min(minimum, d);
            maximum = std::max(maximum, d);
            ++count;
        }
    }
    return count;
}

int CBestFit::CalcFormZoneDeviations(double& minimum, double& maximum)
{
    return CalcZoneDeviations(m_formZone.get(), false, minimum, maximum);
}

int CBestFit::GetFormZoneRange(double& minimum, double& maximum) const
{
    return GetZoneRange(m_formZone != nullptr, false, minimum, maximum);
}

// The tolerance zone covers the leading edge only.
int CBestFit::CalcToleranceZoneDeviations(double& minimum, double& maximum)
{
    return CalcZoneDeviations(m_toleranceZone.get(), true, minimum, maximum);
}

int CBestFit::GetToleranceZoneRange(double& minimum, double& maximum) const
{
    return GetZoneRange(m_toleranceZone != nullptr, true, minimum, maximum);
}

bool CBestFit::GetResult(double& shiftX, double& shiftY, double& angle, int mode) const
{
    if (mode == -1)
        mode = m_resultMode;
    // asin of the sine entry only gives angles within plus or minus 90 degrees.
    if (mode != 1) {
        shiftX = m_transform.m_offset[0] - m_transform.m_origin[0];
        shiftY = m_transform.m_offset[1] - m_transform.m_origin[1];
        angle = std::asin(std::clamp(m_transform.m_rotation[1][0], -1.0, 1.0)) * 180.0 / kPi;
        return true;
    }
    // Mode 1 measures from the point o that the transform carries to zero. The shift is -o, and
    // the angle is the one between the direction from o to the farthest measured point and that
    // point's fitted position.
    if (m_n == 0)
        return false;
    // The point that the transform carries to the origin.
    const double zero[2] = {0.0, 0.0};
    double o[2];
    m_transform.InverseTransform(zero, 1, o);
    shiftX = -o[0];
    shiftY = -o[1];
    int far = 0;
    double farDistance = -1.0;
    for (int i = 0; i < m_n; ++i) {
        const double d = Distance(m_measured[i], o, 2);
        if (d > farDistance) {
            farDistance = d;
            far = i;
        }
    }
    double u[2] = {m_measured[far][0] - o[0], m_measured[far][1] - o[1]};
    double v[2] = {m_fitted[far][0], m_fitted[far][1]};
    Normalize(u, u, 2);
    Normalize(v, v, 2);
    angle = std::acos(std::clamp(DotProduct(u, v, 2), -1.0, 1.0)) * 180.0 / kPi;
    if (Cross2D(v, u) > 0.0)
        angle = -angle;
    return true;
}

void CBestFit::Translate(const double* v)
{
    // v must hold two values; the fitted rows are rebuilt at once.
    m_transform.m_origin[0] -= v[0];
    m_transform.m_origin[1] -= v[1];
    ApplyTransform();
}

void CBestFit::Rotate(double angle)
{
    // Turns the transform in place about axis 2, then rebuilds the fitted rows.
    m_transform.RotateAboutAxis(2, angle);
    ApplyTransform();
}
