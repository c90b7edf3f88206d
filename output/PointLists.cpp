// The point lists: the measured points of every section (layout 0, optionally with
// their normals, under the first fit or turned onto the edge chord), the deviation
// table at the nominal points (layout 1) and the best-fit deviations by side
// (layout 2), as the recipe's XYZFORMAT chooses.
#include <cmath>
#include <string>

#include "airfoil/Section.h"
#include "analysis/AnalysisFile.h"
#include "datafiles/ParserFile.h"
#include "geometry/BestFit.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"
#include "output/OutputFiles.h"
#include "output/ResultRows.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace {

// Message ids are taken as given: a missing fit (with path, section and 1-based set-up number) and
// missing nominal-point deviations.
constexpr int kNoFit = 10984;
constexpr int kNoNominalDeviations = 10987;

// The 3-D transform that puts the measured LE point on the origin and the TE point on +x.
CTransform EdgeChordTransform(const double* le, const double* te)
{
    // atan2 gives the chord direction in (-π, π]. For le (1,1) and te (3,3), angle is π/4 and c =
    // s ≈ 0.707. Rows (c, s) and (-s, c) turn that direction onto +x.
    const double angle = std::atan2(te[1] - le[1], te[0] - le[0]);
    const double c = std::cos(angle), s = std::sin(angle);
    CTransform t(3);
    t.m_rotation[0][0] = c;
    t.m_rotation[0][1] = s;
    t.m_rotation[1][0] = -s;
    t.m_rotation[1][1] = c;
    t.m_origin[0] = le[0];
    t.m_origin[1] = le[1];
    return t;
}

// The recipe's set-ups chosen for the side table: leading edge, trailing edge, general.
struct SideSetups {
    // -1 means not chosen yet; ChooseSideSetups replaces every -1 before returning.
    int le = -1, te = -1, general = -1;
};

SideSetups ChooseSideSetups(const CFlavorFile& flavor)
{
    SideSetups s;
    for (int k = 0; k < CFlavorFile::kBestFitCount; ++k) {
        const FlavorBestFit& b = flavor.m_bestFits[static_cast<size_t>(k)];
        // Slots without an algorithm take no role.
        if (b.algorithm == CFlavorFile::ALG_NONE)
            continue;
        const bool cv = b.zones[CFlavorFile::ZONE_CV] != 0, cc = b.zones[CFlavorFile::ZONE_CC] != 0;
        const bool le = b.zones[CFlavorFile::ZONE_LE] != 0, te = b.zones[CFlavorFile::ZONE_TE] != 0;
        // A fit on LE alone or on TE alone takes that role, the first such slot winning. Any other
        // zone mix, including none, can become the general set-up.
        if (le && !cv && !cc && !te) {
            if (s.le < 0)
                s.le = k;
        } else if (te && !cv && !cc && !le) {
            if (s.te < 0)
                s.te = k;
        } else if (s.general < 0) {
            s.general = k;
        }
    }
    // Without a general fit, slot 0 is used even if its algorithm is none. LE and TE fall back to
    // the general one. Example: slot 0 on CV+CC and slot 1 on LE only give le 1, te 0, general 0.
    if (s.general < 0)
        s.general = 0;
    if (s.le < 0)
        s.le = s.general;
    if (s.te < 0)
        s.te = s.general;
    return s;
}

// Deviation of fit point k along its normal: (fitted - nominal) . normal.
bool FitPointDeviation(const CBestFit& fit, int k, double* actual, double* nominal, double& dev)
{
    double v[2];
    // Any failed read returns false; actual and nominal may then be partly filled and must not be
    // used.
    if (!fit.GetFittedPoint(k, actual) || !fit.GetNominalPoint(k, nominal) || !fit.GetNormal(k, v))
        return false;
    // The sign follows the normal: actual - nominal = (0.1, 0) with normal (1, 0) gives 0.1.
    dev = (actual[0] - nominal[0]) * v[0] + (actual[1] - nominal[1]) * v[1];
    return true;
}

int RegionOf(const CBestFit& fit, int k)
{
    // Points past the end of m_region count as kRegionNone and fall on no side.
    return k >= 0 && k < static_cast<int>(fit.m_region.size()) ? fit.m_region[static_cast<size_t>(k)] : kRegionNone;
}

}  // namespace

void CAnalysisFile::WriteXyzFile()
{
    // Layout 0, and any value other than 1 or 2, writes the point list; without a recipe it is 0.
    const int layout = m_flavor ? m_flavor->m_xyzFormat : 0;
    if (layout == 1) {
        WriteXyzDeviationTable();
        return;
    }
    if (layout == 2) {
        WriteXyzSideTable();
        return;
    }
    // QOR gets a .DAT file with no header and coordinates only; others get XYZIJK lines with
    // normals.
    const bool qor = CustomerID == "QOR";
    const std::string path = GetResultFilePath(*this, qor ? ".DAT" : ".XYZ");
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    if (!qor)
        FilePrintf(file, "XYZIJK\n");
    const bool bestFit = m_flavor && m_flavor->m_xyzBestFit != 0;
    const bool special = GetSettingInt("Sorvi", "SpecialXYZ", 0) != 0;
    const int sections = m_model ? m_model->GetSectionCount() : 0;
    for (int s = 0; s < sections; ++s) {
        const CSection* section = m_model->GetSection(s);
        if (!section || section->GetMeasuredPointCount() < 1)
            continue;
        const CTransform* frame = section->GetFrame();
        CTransform chord;
        const CTransform* t = nullptr;
        double le[2], te[2];
        // The chord turn wins over the first fit. A section whose edge points are not found falls
        // back to the fit when asked, else to no transform.
        if (special && section->FindEdgePoints(1, le, te, nullptr, nullptr, nullptr, nullptr)) {
            chord = EdgeChordTransform(le, te);
            t = &chord;
        } else if (bestFit) {
            t = section->GetBestFitTransform(0);
            // The section is skipped with a warning; the remaining sections are still written.
            if (!t) {
                ShowMessage(kNoFit, {path, section->GetName(), "1"}, MessageKind::Warning);
                continue;
            }
        }
        for (int i = 0; i < section->GetMeasuredPointCount(); ++i) {
            double p[3] = {0.0, 0.0, 0.0}, n[3] = {0.0, 0.0, 0.0};
            if (!section->GetMeasuredPoint(i, p, n))
                continue;
            if (t) {
                // The fit or chord transform is applied before the frame's inverse; both work in
                // the section frame.
                t->Transform(p, 1, p);
                t->Transform(n, 0, n);
            }
            if (frame) {
                // A line holds its point and its normal in one frame: both go back
                // into the machine frame, the normal by the rotation alone.
                frame->InverseTransform(p, 1, p);
                frame->InverseTransform(n, 0, n);
                // Renormalized only after the frame step; without a frame the normal is written as
                // read.
                Normalize(n, n, 3);
            }
            if (qor)
                FilePrintf(file, "%f %f %f\n", p[0], p[1], p[2]);
            else
                FilePrintf(file, "%f, %f, %f, %f, %f, %f\n", p[0], p[1], p[2], n[0], n[1], n[2]);
        }
    }
    CloseResultFile(*this, file);
}

// Writes one line per banded nominal point, with nominal and measured coordinates, deviation and
// limits, in blocks per row.
void CAnalysisFile::WriteXyzDeviationTable()
{
    const std::string path = GetResultFilePath(*this, ".XYZ");
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    FilePrintf(file, "Sect, Num, NomX, NomY, NomZ, ActX, ActY, ActZ, Dev, -Tol, +Tol\n\n");
    // With XYZBESTFIT set the stored deviation is printed; otherwise it is recomputed against the
    // profile tangent below.
    const bool storedDev = m_flavor && m_flavor->m_xyzBestFit != 0;
    const bool zav = CustomerID == "ZAV";
    for (int row = 0; row < m_sectionCount; ++row) {
        const CSection* section = RowModelSection(*this, row);
        const std::string& name = RowRecordName(*this, row);
        // Without a section n is 0, and the row is then rejected with the warning below.
        const int n = section ? section->GetNominalPointCount() : 0;
        // The measured points at the nominal points come from the zone-form evaluation.
        if (!section || !HasNominalPointDeviations(row, *section) ||
            static_cast<int>(m_nomPointActX.size()) <= row || static_cast<int>(m_nomPointActY.size()) <= row ||
            static_cast<int>(m_nomPointActX[static_cast<size_t>(row)].size()) < n ||
            static_cast<int>(m_nomPointActY[static_cast<size_t>(row)].size()) < n) {
            ShowMessage(kNoNominalDeviations, {path, name}, MessageKind::Warning);
            continue;
        }
        const CCurve* profile = section->GetProfile();
        const double z = section->GetZ();
        for (int r = 0; r < n; ++r) {
            double a = 0.0, b = 0.0, x = 0.0, y = 0.0, k = 0.0;
            // Points without a band or nominal data are skipped; numbers stay r + 1, so the list
            // can have gaps.
            if (!section->GetNominalTolerance(r, a, b) || !(b > a) || !section->GetNominalPoint(r, x, y, k))
                continue;
            // The band test ran first, so a wide ZAV point is still listed, only with limits 0, 0.
            if (zav && a < -0.9 && b > 0.9)
                a = b = 0.0;
            const double actX = m_nomPointActX[static_cast<size_t>(row)][static_cast<size_t>(r)];
            const double actY = m_nomPointActY[static_cast<size_t>(row)][static_cast<size_t>(r)];
            double dev = m_nomPointDev[static_cast<size_t>(row)][static_cast<size_t>(r)];
            if (!storedDev) {
                dev = 0.0;
                const double nominal[2] = {x, y};
                double foot[2], t = 0.0, tangent[2] = {0.0, 0.0};
                if (profile) {
                    // The deviation is the offset of the measured point across the profile tangent
                    // at the nominal point's closest point. Tangent (1, 0) with offset (0, 0.2)
                    // gives (0·0 - 0.2·1)/1 = -0.2.
                    profile->ClosestPoint(nominal, foot, &t, tangent, 0.0, 0.0, 600);
                    const double length = std::hypot(tangent[0], tangent[1]);
                    // A zero-length tangent, or no profile, leaves the deviation at 0.
                    if (length > 0.0)
                        dev = ((actX - x) * tangent[1] - (actY - y) * tangent[0]) / length;
                }
            }
            // The section's z serves for both the nominal and the measured point.
            FilePrintf(file, "%s, %d, %f, %f, %f, %f, %f, %f, %f, %f, %f\n", name.c_str(), r + 1, x, y, z, actX, actY,
                       z, dev, a, b);
        }
        FilePrintf(file, "\n");
    }
    CloseResultFile(*this, file);
}

// Writes best-fit deviations by side: LE points of the LE fit, TE points of the TE fit, then CV
// and CC points of the general fit.
void CAnalysisFile::WriteXyzSideTable()
{
    const std::string path = GetResultFilePath(*this, ".XYZ");
    CTextFile file;
    if (!OpenResultFile(*this, path, CTextFile::Mode::Write, file))
        return;
    // Without a recipe, all three roles use slot 0.
    const SideSetups setups = m_flavor ? ChooseSideSetups(*m_flavor) : SideSetups {0, 0, 0};
    FilePrintf(file, "Sect, Side, NomX, NomY, ActX, ActY, Dev\n\n");
    for (int row = 0; row < m_sectionCount; ++row) {
        const CSection* section = RowModelSection(*this, row);
        const std::string& name = RowRecordName(*this, row);
        const CBestFit* fits[3] = {nullptr, nullptr, nullptr};
        const int chosen[3] = {setups.le, setups.te, setups.general};
        int missing = -1;
        // Stops at the first set-up whose fit the row lacks; missing holds that slot and is
        // reported 1-based, and the row is skipped.
        for (int i = 0; i < 3 && missing < 0; ++i) {
            fits[i] = section ? section->GetBestFit(RowFitIndex(*this, row, chosen[i])) : nullptr;
            if (!fits[i])
                missing = chosen[i];
        }
        if (missing >= 0) {
            ShowMessage(kNoFit, {path, name, FormatText("%d", missing + 1)}, MessageKind::Warning);
            continue;
        }
        const CBestFit& le = *fits[0];
        const CBestFit& te = *fits[1];
        const CBestFit& general = *fits[2];
        double actual[2], nominal[2], dev = 0.0;
        // Only LE-region points of the LE fit are listed.
        for (int k = 0; k < le.GetPointCount(); ++k)
            if (RegionOf(le, k) == kRegionLE && FitPointDeviation(le, k, actual, nominal, dev))
                FilePrintf(file, "%s, LE, %f, %f, %f, %f, %f\n", name.c_str(), nominal[0], nominal[1], actual[0],
                           actual[1], dev);
        int first = -1, last = -1;
        // Records the first and last TE-region indices of the TE fit while listing them.
        for (int k = 0; k < te.GetPointCount(); ++k) {
            if (RegionOf(te, k) != kRegionTE)
                continue;
            if (first < 0)
                first = k;
            last = k;
            if (FitPointDeviation(te, k, actual, nominal, dev))
                FilePrintf(file, "%s, TE, %f, %f, %f, %f, %f\n", name.c_str(), nominal[0], nominal[1], actual[0],
                           actual[1], dev);
        }
        // The sides run from the middle of the TE points round the profile.
        const int start = first < 0 ? 0 : (first + last) / 2;
        // Start example: TE points at indices 40 to 46 give start 43; with no TE points, start is
        // 0.
        const int n = general.GetPointCount();
        for (int j = 0; j < n; ++j) {
            // The modulo wraps back to index 0: with n = 100 and start 43, j = 57 gives k = 0.
            // With n = 0 the loop does not run.
            const int k = (start + j) % n;
            const int region = RegionOf(general, k);
            // Only CV and CC points are listed, in wrap order starting at start.
            if ((region != kRegionCV && region != kRegionCC) || !FitPointDeviation(general, k, actual, nominal, dev))
                continue;
            FilePrintf(file, "%s, %s, %f, %f, %f, %f, %f\n", name.c_str(), region == kRegionCV ? "CV" : "CC",
                       nominal[0], nominal[1], actual[0], actual[1], dev);
        }
        // A blank line ends each row's block.
        FilePrintf(file, "\n");
    }
    CloseResultFile(*this, file);
}
