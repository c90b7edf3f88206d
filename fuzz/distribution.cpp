// Curve distribution files, named in a recipe and written by the user: a file that
// reads gives at least ten fractions in [0, 1] and sizes its point matrix by them;
// one that does not leaves the distribution empty. A read distribution spreads its
// points over a circle without failing.
#include <cmath>
#include <vector>

#include "FuzzSupport.h"
#include "geometry/CurveDistribution.h"
#include "geometry/NurbCurve.h"

namespace {

// A closed circle fitted through 40 points, the kind of profile the distributions
// are laid on.
CNurbCurve& Circle()
{
    static CNurbCurve* circle = nullptr;
    if (circle)
        return *circle;
    const int n = 40;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = std::cos(6.283185307179586 * i / n);
        y[static_cast<size_t>(i)] = std::sin(6.283185307179586 * i / n);
    }
    circle = new CNurbCurve(n, x.data(), y.data(), nullptr, 1, 1, 0, 0, 0.0, nullptr, 0, 0, 0.0, 0);  // kept
    fuzz::Require(circle->IsValid(), "the circle is made");
    return *circle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::PutFile("STATIONS.DST", data, size);
    CCurveDistribution d(&Circle());
    if (!d.ReadFile(path)) {
        fuzz::Require(d.GetCount() == 0 && d.GetFractions().empty() && !d.GetPoints(),
                      "a file that does not read leaves the distribution empty");
        return 0;
    }
    // Ten or more lines; a closed pattern gives its last fraction back to the first.
    fuzz::Require(d.GetCount() >= 9 && d.GetCount() == static_cast<int>(d.GetFractions().size()),
                  "the count is that of the fractions");
    for (const double f : d.GetFractions())
        fuzz::Require(f >= 0.0 && f <= 1.0, "every fraction lies in [0, 1]");
    fuzz::Require(d.GetPoints() && d.GetPoints()->GetRows() == 2 * d.GetCount() && d.GetPoints()->GetColumns() == 3,
                  "two points a fraction");
    if (d.Distribute(Circle().GetStartParam(), 0.5 * (Circle().GetStartParam() + Circle().GetEndParam()))) {
        const CMatrix& p = *d.GetPoints();
        for (int r = 0; r < p.GetRows(); ++r)
            fuzz::Require(std::isfinite(p[r][0]) && std::isfinite(p[r][1]), "every point is a point");
    }
    return 0;
}
