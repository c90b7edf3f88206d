// The stack fit: one motion of all measured sections of the sample blade must come
// back from the fit of all their points together.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "airfoil/Sorvi.h"
#include "geometry/BestFit.h"
#include "geometry/PlaneGeometry.h"
#include "tests/airfoil/MeasuredFixtures.h"

namespace stack_fit_test {

namespace {

double MotionError(const CTransform& fit, const CTransform& motion, const CSection& s)
{
    double worst = 0.0;
    for (int i = 0; i < s.GetNominalPointCount(); ++i) {
        double p[3], m[2], f[2];
        s.GetNominalPoint(i, p[0], p[1], p[2]);
        motion.Transform(p, 1, m);
        fit.Transform(m, 1, f);
        worst = std::max(worst, Distance(p, f, 2));
    }
    return worst;
}

void Measure(CSection& s, const CTransform& motion, int count)
{
    MakeMeasuredSet(s, motion, 0.0);
    const MeasuredPoints m = SampleMeasured(s, count);
    ASSERT_TRUE(s.EvaluateMeasuredPoints(m.x.data(), m.y.data(), count));
}

std::string SamplePath()
{
    static const std::string path = ConvertNominalFile(SampleNominalPath(), "STACKSAMPLE");
    return path;
}

TEST(StackFitTest, OneMotionOfEverySectionComesBackOnce)
{
    for (int iterations : {3, 0}) {  // 0 still fits once
        SCOPED_TRACE(iterations);
        CSorvi model(SamplePath());
        ASSERT_EQ(model.GetSectionCount(), 6);
        const CTransform motion = Motion(1.5, 0.3, -0.2);
        for (int s = 0; s < 6; ++s)
            Measure(*model.GetSection(s), motion, 150);
        ASSERT_TRUE(model.StackBestFit(iterations, true, -1, -1));
        CBestFit* fit = model.GetStackFit();
        ASSERT_NE(fit, nullptr);
        ASSERT_EQ(fit->GetPointCount(), 900);
        for (int s = 0; s < 6; ++s)
            EXPECT_LT(MotionError(*fit->GetTransformObject(), motion, *model.GetSection(s)), 1e-3) << s;
        // Made once per model: another call, whatever it asks, keeps the fit as it is.
        const double angle = fit->GetTransformObject()->m_rotation[1][0];
        EXPECT_TRUE(model.StackBestFit(5, false, 0, 1));
        EXPECT_EQ(model.GetStackFit(), fit);
        EXPECT_EQ(fit->GetTransformObject()->m_rotation[1][0], angle);
    }
}

TEST(StackFitTest, RootTipPairAloneWeighsInEveryRound)
{
    // Sections 1 and 4 moved one way, the others another: the pair's motion comes back
    // and the other sections keep weight 0 after every round.
    CSorvi model(SamplePath());
    const CTransform pairMotion = Motion(1.0, 0.2, 0.1), otherMotion = Motion(-2.0, -0.5, 0.4);
    for (int s = 0; s < 6; ++s)
        Measure(*model.GetSection(s), s == 1 || s == 4 ? pairMotion : otherMotion, 120);
    ASSERT_TRUE(model.StackBestFit(4, false, 4, 1));
    const CBestFit& fit = *model.GetStackFit();
    for (int s : {1, 4})
        EXPECT_LT(MotionError(*fit.GetTransformObject(), pairMotion, *model.GetSection(s)), 1e-3) << s;
    for (int k = 0; k < fit.GetPointCount(); ++k) {
        const int s = k / 120;
        if (s == 1 || s == 4) {
            EXPECT_GT(fit.GetWeight(k), 0.0) << k;
        } else {
            EXPECT_EQ(fit.GetWeight(k), 0.0) << k;
        }
    }
}

TEST(StackFitTest, TwoMeasuredPointsInAllFailWithoutAnEngine)
{
    CSorvi model(SamplePath());
    Measure(*model.GetSection(2), Motion(1.0, 0.1, 0.1), 2);
    EXPECT_FALSE(model.StackBestFit(3, false, -1, -1));
    EXPECT_EQ(model.GetStackFit(), nullptr);
    // A pair that names no measured section has no weight: the round fails.
    Measure(*model.GetSection(3), Motion(1.0, 0.1, 0.1), 50);
    EXPECT_FALSE(model.StackBestFit(3, false, 0, 5));
    EXPECT_EQ(model.GetStackFit(), nullptr);
}

}  // namespace

}  // namespace stack_fit_test
