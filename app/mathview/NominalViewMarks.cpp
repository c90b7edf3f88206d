// The math-file view's display list: the normal of every nominal point (record 12) and
// its tolerance pair as two segments along that normal (records 8 and 9), appended to
// the view's marks file, which every drawing of the view replays.
#include <cmath>
#include <string>
#include <vector>

#include "airfoil/Section.h"
#include "app/mathview/NominalView.h"
#include "geometry/Settings.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

namespace {

// Tolerances at or below this size draw no segment.
constexpr double kNoTolerance = 0.00001;

} // namespace

void CNominalView::WriteDisplayList()
{
    const CSection* section = GetSection();
    if (!section)
        return;
    const CCurve* profile = section->GetProfile();
    if (!profile)
        return;
    std::vector<std::string> lines;
    for (int i = 0; i < section->GetNominalPointCount(); ++i) {
        double p[3];
        if (!section->GetNominalPoint(i, p[0], p[1], p[2]))
            continue;
        double foot[2], t = 0.0, d[2] = {0.0, 0.0};
        profile->ClosestPoint(p, foot, &t, d, 0.0, 0.0, 600);
        const double length = std::hypot(d[0], d[1]);
        // A profile without a direction there gives no normal to draw along.
        if (!(length > 1e-15))
            continue;
        const double n[2] = {d[1] / length, -d[0] / length};
        lines.push_back(FormatText("12 %f %f %f %f %d\n", p[0], p[1], n[0], n[1], i + 1));
        double a = 0.0, b = 0.0;
        if (!section->GetNominalTolerance(i, a, b))
            continue;
        // The customer's wide pair stands for no tolerance.
        if (CustomerID == "ZAV" && a < -0.9 && b > 0.9)
            a = b = 0.0;
        if (std::fabs(a) > kNoTolerance)
            lines.push_back(FormatText("8 %f %f %f %f\n", p[0], p[1], p[0] + n[0] * a, p[1] + n[1] * a));
        if (std::fabs(b) > kNoTolerance)
            lines.push_back(FormatText("9 %f %f %f %f\n", p[0], p[1], p[0] + n[0] * b, p[1] + n[1] * b));
    }
    if (lines.empty())
        return;
    CTextFile file;
    bool written = file.Open(GetMarksPath(), CTextFile::Mode::Append);
    // One write per record, so a replay never meets part of one.
    for (size_t k = 0; written && k < lines.size(); ++k)
        written = file.WriteString(lines[k]);
    std::string reason = file.GetErrorReason();
    written = file.Close() && written;
    if (!written) {
        if (reason.empty())
            reason = file.GetErrorReason();
        ShowMessage(11631, {section->GetName(), GetMarksPath(), reason});
    }
}
