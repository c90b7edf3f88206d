// The math file (MTH) read into the airfoil model, as the analysis and the
// math-file document read it. A file read whole has no error text; any other
// gives an empty model. The first sections of a model read whole answer the
// questions the analysis asks of them: their nominal points, the maximum
// thickness, k between the points, and their curves over their ranges.
#include <cmath>

#include "FuzzSupport.h"
#include "airfoil/Sorvi.h"
#include "geometry/Curve.h"
#include "geometry/Settings.h"

namespace {

// Sections looked at per input: enough to reach every kind, few enough to stay fast.
constexpr int kSectionsChecked = 3;

void CheckSection(const CSection& s)
{
    const int n = s.GetNominalPointCount();
    fuzz::Require(n >= 0, "a point count is not negative");
    double x = 0, y = 0, k = 0, a = 0, b = 0;
    for (int p = 0; p < n; ++p) {
        fuzz::Require(s.GetNominalPoint(p, x, y, k), "every nominal point within the count is readable");
        fuzz::Require(s.GetNominalTolerance(p, a, b), "every tolerance pair within the count is readable");
    }
    fuzz::Require(!s.GetNominalPoint(n, x, y, k) && !s.GetNominalPoint(-1, x, y, k),
                  "no nominal point outside the count");
    s.GetNominalMaxThickness();
    if (n > 0) {
        s.GetNominalPoint(0, x, y, k);
        s.InterpolateNominalK(x, y);
        s.GetNominalPoint(n / 2, x, y, k);
        s.InterpolateNominalK(x + 0.5, y - 0.5);
    }
    s.InterpolateNominalK(0.0, 0.0);
    for (int c = 0; c <= CSection::kMeanCamber; ++c) {
        const CCurve* curve = s.GetCurve(c);
        if (!curve)
            continue;
        const double t0 = curve->GetStartParam(), t1 = curve->GetEndParam();
        double point[3], d1[3], d2[3];
        for (int i = 0; i <= 6; ++i)
            curve->Evaluate(point, t0 + (t1 - t0) * i / 6, d1, d2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DebugLevel = -1;  // no trace log growing with every input
    const std::string path = fuzz::PutFile("IN.MTH", data, size);
    CSorvi model(path);
    if (!model.GetErrorText().empty()) {
        fuzz::Require(model.GetSectionCount() == 0, "a model with an error text holds no sections");
        fuzz::Require(model.GetSection(0) == nullptr, "a model with an error text has no section 0");
        return 0;
    }
    const int count = model.GetSectionCount();
    fuzz::Require(count >= 0, "a section count is not negative");
    fuzz::Require(model.GetSection(count) == nullptr && model.GetSection(-1) == nullptr,
                  "no section outside the count");
    for (int i = 0; i < count; ++i) {
        const CSection* s = model.GetSection(i);
        fuzz::Require(s != nullptr, "every section within the count exists");
        if (i < kSectionsChecked)
            CheckSection(*s);
    }
    return 0;
}
