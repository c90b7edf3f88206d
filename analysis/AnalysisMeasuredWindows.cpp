// Section preparation, second half: the compensated measured profile cut into
// its side and edge windows, the nominal windows re-cut to match, the measured
// mean camber line, the edge points where its end rays meet the measured
// edges, the evaluation of the measured points and the edge thickness records.
#include <cmath>
#include <memory>

#include "analysis/AnalysisFile.h"
#include "analysis/SectionPreparation.h"
#include "geometry/Circle.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"
#include "geometry/SubCurve.h"
#include "platform/Messages.h"

namespace {

constexpr int kNoWindows = 10125;

// A parameter interval [lo, hi] of a closed curve.
struct Window {
    double lo = 0.0;
    double hi = 0.0;
};

// The four windows of one curve set, in the order side A, side B, LE, TE.
struct WindowSet {
    Window sideA, sideB, le, te;
};

// A window brought into one span of its curve: no longer than a span, starting
// within the first span, not running backwards.
void IntoRange(Window& w, double span)
{
    if (w.hi - w.lo > span)
        w.hi -= span;
    if (w.lo > span) {
        w.lo -= span;
        w.hi -= span;
    }
    if (w.hi < w.lo)
        w.hi += span;
}

// The side windows between the edge windows; which side runs from the LE to
// the TE follows the nominal section (sideBFromLe).
void FormSides(WindowSet& w, bool sideBFromLe, double span)
{
    if (sideBFromLe) {
        w.sideA = {w.le.hi, w.te.lo};
        w.sideB = {w.te.hi, w.le.lo};
    } else {
        w.sideA = {w.te.hi, w.le.lo};
        w.sideB = {w.le.hi, w.te.lo};
    }
    for (Window* window : {&w.sideA, &w.sideB, &w.le, &w.te})
        IntoRange(*window, span);
}

// The parameter of the point of curve at distance r from P within [a, b]; the
// nearer end of the interval when there is none.
double AtDistance(const CCurve& curve, const double* P, double r, double a, double b)
{
    double point[2], t = a;
    curve.PointAtDistance(P, r, point, a, b, &t, nullptr);
    return t;
}

// The parameter of the point of the measured profile closest to measured point k.
double ClosestToPoint(const CCurve& profile, const MeasRecord& record, int k)
{
    const double p[2] = {record.m_x[static_cast<size_t>(k)], record.m_y[static_cast<size_t>(k)]};
    double t = 0.0;
    profile.ClosestPoint(p, nullptr, &t, nullptr, 0.0, 0.0, 1000);
    return t;
}

// A window of base with its edge point; refParam -1 leaves it unset.
std::unique_ptr<CSubCurve> MakeWindow(CCurve* base, const Window& w, double period, double refParam = -1.0)
{
    auto curve = std::make_unique<CSubCurve>(base, w.lo, w.hi, period);
    if (refParam != -1.0)
        curve->SetRefParam(refParam);
    return curve;
}

// Where a SQUARE end sits for the camber line: a full circle of radius 1 about the edge point.
// Whether the section's nominal camber line ends at its nominal LE (TE) point, as it
// does where the nominal edge gave it a circle there instead of its window.
bool NominalCamberEndsAtEdge(const CSection& section, bool le)
{
    const CCurve* mcl = section.GetCurve(CSection::kMeanCamber);
    const CCurve* edge = section.GetCurve(le ? CSection::kLeadingEdge : CSection::kTrailingEdge);
    if (!mcl || !edge || edge->GetRefParam() == -1.0)
        return true;  // nothing to compare: the end stays at the edge point
    double end[2], point[2], a[2], b[2];
    mcl->Evaluate(a, mcl->GetStartParam(), nullptr, nullptr);
    mcl->Evaluate(b, mcl->GetEndParam(), nullptr, nullptr);
    edge->Evaluate(point, edge->GetRefParam(), nullptr, nullptr);
    // The camber line's end nearer the edge point.
    const bool startNearer = Distance(a, point, 2) < Distance(b, point, 2);
    end[0] = startNearer ? a[0] : b[0];
    end[1] = startNearer ? a[1] : b[1];
    return Distance(end, point, 2) < 1e-6;
}

std::unique_ptr<CCircle> EndCircle(const double* point)
{
    const double centre[3] = {point[0], point[1], 0.0};
    const double start[3] = {point[0] + 1.0, point[1], 0.0};
    return std::make_unique<CCircle>(centre, start, start, 1.0);
}

// The crossing of the camber line's end ray with an edge window, at the
// fraction backoff of the line in from its start (atStart) or from its end.
// False, nothing written, when the ray meets the window nowhere.
bool EdgePointFromMcl(const CCurve& mcl, double backoff, bool atStart, const CCurve& window, double* point,
                      double& t)
{
    const double L = mcl.GetEndParam() - mcl.GetStartParam();
    const double at = atStart ? mcl.GetStartParam() + backoff * L : mcl.GetEndParam() - backoff * L;
    double Q[2] = {0.0, 0.0}, tangent[2] = {0.0, 0.0}, dir[2];
    mcl.Evaluate(Q, at, tangent, nullptr);
    Normalize(dir, tangent, 2);
    if (atStart) {
        dir[0] = -dir[0];
        dir[1] = -dir[1];
    }
    double crossing[2], tCrossing = 0.0;
    if (!window.IntersectLine(Q, dir, crossing, window.GetStartParam(), window.GetEndParam(), &tCrossing, nullptr,
                              true, false))
        return false;
    point[0] = crossing[0];
    point[1] = crossing[1];
    t = tCrossing;
    return true;
}

// An edge thickness record (x, y, diameter) by the camber-line method; (0, 0,
// -1) for an end that is not round or a thickness that cannot be computed.
void EdgeThickness(const CSection& section, int edge, int endType, double* record)
{
    double centre[2], diameter = -1.0;
    if (endType == CSection::kRoundEnd &&
        section.GetEdgeThickness(edge, 0, centre, &diameter, nullptr, nullptr, nullptr, 1.0, nullptr)) {
        record[0] = centre[0];
        record[1] = centre[1];
        record[2] = diameter;
        return;
    }
    record[0] = 0.0;
    record[1] = 0.0;
    record[2] = -1.0;
}

}  // namespace

bool CAnalysisFile::PrepareMeasuredWindows(SectionPreparation& prep)
{
    CSection& section = *prep.section;
    MeasRecord& record = *prep.record;
    const CToleranceSection* tolerance = prep.tolerance;
    CCurve* N = section.GetProfile();
    CCurve* nomSideA = section.GetCurve(CSection::kSideA);
    CCurve* nomSideB = section.GetCurve(CSection::kSideB);
    CCurve* nomLe = section.GetCurve(CSection::kLeadingEdge);
    CCurve* nomTe = section.GetCurve(CSection::kTrailingEdge);
    CCurve* nomMcl = section.GetCurve(CSection::kMeanCamber);
    if (!prep.profile || !prep.profile->IsValid() || !N || N->GetPeriod() <= 0.0 || !nomSideA || !nomSideB ||
        !nomLe || !nomTe) {
        DebugPrint(0, "Section %s: a measured profile, a closed nominal profile and its four nominal windows "
                   "are needed", record.m_name.c_str());
        return Fail(kNoWindows, {record.m_name, GetPathName()});
    }

    // Without a tolerance section of the record's name the change values are not given.
    const double leChange = tolerance ? tolerance->m_leChange : ToleranceRecord::kUnset;
    const double teChange = tolerance ? tolerance->m_teChange : ToleranceRecord::kUnset;
    const int leCode = tolerance ? tolerance->m_leChangeCode : -1;
    const int teCode = tolerance ? tolerance->m_teChangeCode : -1;
    const bool fromStack = m_flavor && m_flavor->m_fromStack != 0;
    double leSearch = prep.leSearchDistance, teSearch = prep.teSearchDistance;
    double leStack = -1.0, teStack = -1.0;
    if (!fromStack) {
        if (leChange > 0.0)
            leSearch = 1.5 * leChange;
        if (teChange > 0.0)
            teSearch = 1.5 * teChange;
    } else {
        if (leChange > 0.0)
            leStack = leChange;
        if (teChange > 0.0)
            teStack = teChange;
    }

    section.SetMeasuredProfile(prep.profile.release());
    CCurve* M = section.GetMeasuredProfile();
    const double s = M->GetEndParam() - M->GetStartParam();
    const double P = N->GetPeriod();
    double tLEm = prep.meaLeParam, tTEm = prep.meaTeParam;
    const double tLE = prep.nomLeParam, tTE = prep.nomTeParam;
    const double origin[2] = {0.0, 0.0};
    const int n = record.m_pointCount;

    // LE windows.
    WindowSet mea, nom;
    const bool lePartial = prep.noseEndIndex > 0 && section.GetNoseType() == CSection::kPartialEnd;
    const bool tePartial = prep.tailEndIndex > 0 && section.GetTailType() == CSection::kPartialEnd;
    if (lePartial) {
        // The run is closed: the point after the last one is point 0.
        mea.le = {ClosestToPoint(*M, record, prep.noseEndIndex), ClosestToPoint(*M, record, (prep.noseEndIndex + 1) % n)};
        nom.le = {nomLe->GetStartParam(), nomLe->GetEndParam()};
    } else if (leStack > 0.0) {
        mea.le = {AtDistance(*M, origin, leStack, tLEm + 7 * s / 8, tLEm + s),
                  AtDistance(*M, origin, leStack, tLEm, tLEm + s / 8)};
        nom.le = {AtDistance(*N, origin, leStack, tLE + 7 * P / 8, tLE + P),
                  AtDistance(*N, origin, leStack, tLE, tLE + P / 8)};
    } else {
        mea.le = {AtDistance(*M, record.m_lePoint.data(), leSearch, 0.0, tLEm),
                  AtDistance(*M, record.m_lePoint.data(), leSearch, tLEm, s / 2)};
        nom.le = {AtDistance(*N, prep.nomLePoint, leSearch, 0.0, tLE),
                  AtDistance(*N, prep.nomLePoint, leSearch, tLE, P / 2)};
    }
    // TE windows.
    if (tePartial) {
        mea.te = {ClosestToPoint(*M, record, prep.tailEndIndex), ClosestToPoint(*M, record, (prep.tailEndIndex + 1) % n)};
        nom.te = {nomTe->GetStartParam(), nomTe->GetEndParam()};
    } else if (teStack > 0.0) {
        mea.te = {AtDistance(*M, origin, teStack, tTEm + 7 * s / 8, tTEm + s),
                  AtDistance(*M, origin, teStack, tTEm, tTEm + s / 8)};
        nom.te = {AtDistance(*N, origin, teStack, tTE + 7 * P / 8, tTE + P),
                  AtDistance(*N, origin, teStack, tTE, tTE + P / 8)};
    } else {
        mea.te = {AtDistance(*M, record.m_tePoint.data(), teSearch, s / 2, tTEm),
                  AtDistance(*M, record.m_tePoint.data(), teSearch, tTEm, s)};
        nom.te = {AtDistance(*N, prep.nomTePoint, teSearch, P / 2, tTE),
                  AtDistance(*N, prep.nomTePoint, teSearch, tTE, P)};
    }

    // Which nominal side starts at the LE window's end decides how the sides are formed.
    double Q[2], startA[2], startB[2];
    nomLe->Evaluate(Q, nomLe->GetEndParam(), nullptr, nullptr);
    nomSideA->Evaluate(startA, nomSideA->GetStartParam(), nullptr, nullptr);
    nomSideB->Evaluate(startB, nomSideB->GetStartParam(), nullptr, nullptr);
    const bool sideBFromLe = Distance(Q, startB, 2) > Distance(Q, startA, 2);

    // Edge zones by the camber line where a change value is given: the LE
    // first, the TE then with the LE window as refined.
    const struct {
        int edge;
        bool byDistance;
        double change;
        int code;
        int pointOption, sideOption;
    } edges[2] = {
        {CSection::kLeadingEdge, !lePartial && leStack <= 0.0, leChange, leCode, CFlavorFile::OPT_MCLPOINTLE,
         CFlavorFile::OPT_PICKUPSIDELE},
        {CSection::kTrailingEdge, !tePartial && teStack <= 0.0, teChange, teCode, CFlavorFile::OPT_MCLPOINTTE,
         CFlavorFile::OPT_PICKUPSIDETE},
    };
    for (const auto& e : edges) {
        if (!e.byDistance || !(e.change > -1e10))
            continue;
        const bool isLe = e.edge == CSection::kLeadingEdge;
        int mode = m_flavor ? m_flavor->m_options[e.pointOption] : 0;
        int side = m_flavor ? m_flavor->m_options[e.sideOption] : 0;
        if (e.code >= 0) {
            mode = e.code / 10;
            side = e.code % 10;
        }
        double t1 = 0.0, t2 = 0.0;
        if (!section.CalcMclEdge(e.edge, 0, mode, side, e.change, N, nomMcl, isLe ? nomLe : nomTe,
                                 isLe ? nomTe : nomLe, nomSideA, nomSideB, &t1, &t2))
            continue;
        (isLe ? nom.le : nom.te) = {t1, t2};

        WindowSet temp = mea;
        FormSides(temp, sideBFromLe, s);
        const auto leWindow = MakeWindow(M, mea.le, s, tLEm);
        const auto teWindow = MakeWindow(M, mea.te, s, tTEm);
        const auto sideA = MakeWindow(M, temp.sideA, s);
        const auto sideB = MakeWindow(M, temp.sideB, s);
        CCurve* own = isLe ? leWindow.get() : teWindow.get();
        CCurve* opposite = isLe ? teWindow.get() : leWindow.get();
        if (section.CalcMclEdge(e.edge, 1, mode, side, e.change, M, prep.mcl.get(), own, opposite, sideA.get(),
                                sideB.get(), &t1, &t2))
            (isLe ? mea.le : mea.te) = {t1, t2};
    }

    // Sides between the edge windows, every window within one span.
    FormSides(mea, sideBFromLe, s);
    FormSides(nom, sideBFromLe, P);

    // The measured curves, and the nominal windows re-cut to match them.
    section.SetMeasuredProfile(M);
    section.SetMeasuredCurve(CSection::kLeadingEdge, MakeWindow(M, mea.le, s, tLEm).release());
    section.SetMeasuredCurve(CSection::kTrailingEdge, MakeWindow(M, mea.te, s, tTEm).release());
    section.SetMeasuredCurve(CSection::kSideA, MakeWindow(M, mea.sideA, s).release());
    section.SetMeasuredCurve(CSection::kSideB, MakeWindow(M, mea.sideB, s).release());
    const std::pair<CCurve*, Window> recut[4] = {{nomLe, nom.le}, {nomTe, nom.te}, {nomSideA, nom.sideA},
                                                 {nomSideB, nom.sideB}};
    for (const auto& [curve, window] : recut) {
        curve->SetStartParam(window.lo);
        curve->SetEndParam(window.hi);
    }
    CCurve* meaLe = section.GetMeasuredCurve(CSection::kLeadingEdge);
    CCurve* meaTe = section.GetMeasuredCurve(CSection::kTrailingEdge);

    // The measured mean camber line.
    const int mclPoints = GetSettingInt("Sorvi", "MeasuredMCLPoints", kMeasuredMclPointsDefault);
    const int nose = section.GetNoseType(), tail = section.GetTailType();
    std::unique_ptr<CNurbCurve> mcl;
    if (nose == CSection::kRoundEnd && tail == CSection::kRoundEnd) {
        double leCamber = prep.leCamberDistance, teCamber = prep.teCamberDistance;
        if (leCamber < 0.0)
            leCamber = 0.75 * leSearch;
        if (teCamber < 0.0)
            teCamber = 0.75 * teSearch;
        prep.mcl.reset();
        mcl = std::make_unique<CNurbCurve>(mclPoints, tLEm, tTEm, leCamber, teCamber, M, 0);
    } else {
        std::unique_ptr<CCircle> leCircle, teCircle;
        CCurve* leEnd = meaLe;
        CCurve* teEnd = meaTe;
        // A SQUARE end is treated as the nominal one was: its camber line ends at the
        // edge point only when the nominal line does (a forced end); otherwise it runs
        // into the edge window, and the edge values of the two lines compare.
        if (nose == CSection::kSquareEnd && NominalCamberEndsAtEdge(section, true)) {
            leCircle = EndCircle(record.m_lePoint.data());
            leEnd = leCircle.get();
        } else if (nose == CSection::kPartialEnd) {
            leEnd = nullptr;
        }
        if (tail == CSection::kSquareEnd && NominalCamberEndsAtEdge(section, false)) {
            teCircle = EndCircle(record.m_tePoint.data());
            teEnd = teCircle.get();
        } else if (tail == CSection::kPartialEnd) {
            teEnd = nullptr;
        }
        prep.mcl.reset();
        mcl = std::make_unique<CNurbCurve>(mclPoints, section.GetMeasuredCurve(CSection::kSideB),
                                           section.GetMeasuredCurve(CSection::kSideA), leEnd, teEnd, 3);
    }
    if (!mcl->IsValid())
        return Fail(kNoWindows, {record.m_name, GetPathName()});

    // The edge points where the camber line's end rays leave the measured edges;
    // a ray that meets its edge nowhere leaves the point where it was.
    double point[2], t = 0.0;
    if (EdgePointFromMcl(*mcl, GetSettingDouble("Sorvi", "MeaMclLEBackoff", kMeaMclBackoffDefault), true, *meaLe,
                         point, t)) {
        record.m_lePoint = {point[0], point[1]};
        tLEm = t;
        meaLe->SetRefParam(t);
    } else {
        DebugPrint(1, "Section %s: the camber line's LE ray meets the measured LE nowhere", record.m_name.c_str());
    }
    if (EdgePointFromMcl(*mcl, GetSettingDouble("Sorvi", "MeaMclTEBackoff", kMeaMclBackoffDefault), false, *meaTe,
                         point, t)) {
        record.m_tePoint = {point[0], point[1]};
        tTEm = t;
        meaTe->SetRefParam(t);
    } else {
        DebugPrint(1, "Section %s: the camber line's TE ray meets the measured TE nowhere", record.m_name.c_str());
    }
    prep.meaLeParam = tLEm;
    prep.meaTeParam = tTEm;

    section.SetMeasuredCurve(CSection::kMeanCamber, mcl.release());
    section.GetMeasuredMaxThickness();
    if (!section.EvaluateMeasuredPoints(record.m_x.data(), record.m_y.data(), record.m_pointCount))
        DebugPrint(0, "Section %s: the measured points could not be evaluated", record.m_name.c_str());

    // Edge thickness records: unset (-1) without the measured curves.
    double le[3] = {-1.0, -1.0, -1.0}, te[3] = {-1.0, -1.0, -1.0};
    if (section.GetMeasuredCurve(CSection::kSideA) && section.GetMeasuredCurve(CSection::kSideB) &&
        section.GetMeasuredCurve(CSection::kMeanCamber) && meaLe && meaTe) {
        EdgeThickness(section, CSection::kLeadingEdge, nose, le);
        EdgeThickness(section, CSection::kTrailingEdge, tail, te);
    }
    section.SetLeEdgeThickness(le[0], le[1], le[2]);
    section.SetTeEdgeThickness(te[0], te[1], te[2]);
    return true;
}
