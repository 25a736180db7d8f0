// The B-spline: curve points of approximating and interpolating splines, corners where a
// point is entered three times, the fragment cap, the capacity steps and knuckle flags.
#include "chart/series/spline/BSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Tests a B-spline that takes points through AddPoint and maps a parameter t in [0, 1] to a curve
// point through Value. The tests check worked curve points in approximating and interpolating
// mode, and that a t outside [0, 1] or a NaN t gives (0, 0). A knuckle enters its point three
// times, adding two vertices, but is not kept at either end. Capacity grows in steps of five and
// clears the knuckle flags, fragments read back at most 600, and Clear restores the defaults.
struct TPt {
    double X, Y;
};

void AddAll(TBSpline& S, const std::vector<TPt>& Points) {
    for (const TPt& P : Points)
        S.AddPoint(P.X, P.Y);
}

// Both coordinates must lie within 1e-4, and a failure names the case and the t it was sampled at.
void ExpectAt(TBSpline& S, double T, TPt Want, const char* Name) {
    const TVertex V = S.Value(T);
    EXPECT_NEAR(V.X, Want.X, 1e-4) << Name << " at t=" << T;
    EXPECT_NEAR(V.Y, Want.Y, 1e-4) << Name << " at t=" << T;
}

TEST(BSpline, CurvePointsOfKnownInputs) {
    struct TCase {
        const char* Name;
        std::vector<TPt> Points;
        bool Interpolated;
        std::vector<std::pair<double, TPt>> Samples;
    };
    const std::vector<TPt> Zigzag = {{0, 0}, {1, 3}, {2, -1}, {3, 4}, {4, 0}};
    const std::vector<TPt> Corner = {{0, 0}, {1, 3}, {2, 2}, {2, 2}, {2, 2}, {3, 4}, {4, 0}};
    // With n vertices the samples sit at t = k/(n-1): the zigzag's five points fall at quarters,
    // and the corner's seven vertices fall at sixths.
    const TCase Cases[] = {
        {"two points", {{0, 0}, {10, 5}}, false, {{0, {0, 0}}, {0.5, {5, 2.5}}, {1, {10, 5}}}},
        {"two points interpolated", {{0, 0}, {10, 5}}, true, {{0, {0, 0}}, {0.5, {5, 2.5}}, {1, {10, 5}}}},
        {"interpolated passes every point", Zigzag, true,
         {{0, {0, 0}}, {0.25, {1, 3}}, {0.5, {2, -1}}, {0.75, {3, 4}}, {1, {4, 0}}}},
        {"approximating", Zigzag, false,
         {{0, {0, 0}}, {0.25, {1, 1.83333}}, {0.5, {2, 0.5}}, {0.75, {3, 2.5}}, {1, {4, 0}}}},
        {"three equal points make a corner", Corner, true,
         {{0, {0, 0}}, {1.0 / 6, {1, 3}}, {2.0 / 6, {1.83333, 2.33333}}, {3.0 / 6, {2, 2}},
          {4.0 / 6, {2.16667, 2.58333}}, {5.0 / 6, {3, 4}}, {1, {4, 0}}}},
        {"one point", {{3, 4}}, false, {{0, {0, 0}}, {0.5, {0, 0}}, {1, {0, 0}}}},
        {"no point", {}, true, {{0, {0, 0}}, {1, {0, 0}}}},
        {"far outside the curve", Zigzag, false, {{-10, {0, 0}}, {10, {0, 0}}, {-1e300, {0, 0}}}},
    };
    for (const TCase& C : Cases) {
        TBSpline S;
        AddAll(S, C.Points);
        // The mode is set after the points are added, so the curve must reflect a mode chosen
        // last.
        S.SetInterpolated(C.Interpolated);
        for (const auto& [T, Want] : C.Samples)
            ExpectAt(S, T, Want, C.Name);
    }
    TBSpline S;
    AddAll(S, Zigzag);
    const TVertex NaN = S.Value(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(NaN.X, 0);
    EXPECT_EQ(NaN.Y, 0);
}

TEST(BSpline, KnucklesEnterAPointThreeTimesButNeverAtTheEnds) {
    TBSpline S;
    AddAll(S, {{0, 0}, {1, 3}, {2, -1}});
    // Points read back at indices 1 to 3, so flags set on the end points 1 and 3 do not hold; only
    // 2 does, and the vertex count becomes 3 + 2 = 5.
    for (Integer I = 0; I < S.GetCapacity(); ++I)
        S.SetKnuckle(I, true);
    EXPECT_FALSE(S.GetKnuckle(1));
    EXPECT_FALSE(S.GetKnuckle(3));
    EXPECT_TRUE(S.GetKnuckle(2));
    EXPECT_EQ(S.GetNumberOfVertices(), 5);
    // The knuckle's middle copy lies on the curve: a corner at (1, 3).
    S.SetInterpolated(true);
    // Five vertices give four intervals, so t = 0.5 lands on vertex 2, the middle copy of the
    // knuckle.
    ExpectAt(S, 0.5, {1, 3}, "knuckle");
    // A changed point makes the spline rebuild.
    S.SetPoint(2, TVertex{1, 5});
    ExpectAt(S, 0.5, {1, 5}, "moved knuckle");
}

TEST(BSpline, CapacityGrowsInStepsOfFiveAndClearsTheKnuckles) {
    TBSpline S;
    AddAll(S, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    EXPECT_EQ(S.GetCapacity(), 5);
    S.SetKnuckle(2, true);
    S.AddPoint(5, 5);
    EXPECT_EQ(S.GetCapacity(), 10);
    EXPECT_FALSE(S.GetKnuckle(2));
    EXPECT_EQ(S.GetNumberOfVertices(), 6);
}

TEST(BSpline, FragmentsAreCappedAt600) {
    TBSpline S;
    EXPECT_EQ(S.GetFragments(), 100);
    const struct {
        Integer Write, Read;
    } Cases[] = {{1000, 600}, {600, 600}, {0, 0}, {-5, -5}, {250, 250}};
    for (const auto& C : Cases) {
        S.SetFragments(C.Write);
        EXPECT_EQ(S.GetFragments(), C.Read) << C.Write;
    }
    S.Clear();
    EXPECT_EQ(S.GetFragments(), 100);
    EXPECT_FALSE(S.GetInterpolated());
    EXPECT_EQ(S.GetNumberOfPoints(), 0);
}

TEST(BSpline, LongInterpolatedCurvesStayOnTheirPoints) {
    // Solving the system over its three diagonals keeps long inputs cheap and exact.
    TBSpline S;
    const Integer N = 5000;
    for (Integer I = 0; I < N; ++I)
        S.AddPoint(I, std::sin(I * 0.01) * 100);
    S.SetInterpolated(true);
    // t = K/(N-1) puts sample K on input point K; for example, K = 2500 gives t = 2500/4999.
    for (Integer K : {0, 1, 2500, 4998, 4999}) {
        const TVertex V = S.Value(double(K) / (N - 1));
        EXPECT_NEAR(V.X, K, 1e-6) << K;
        EXPECT_NEAR(V.Y, std::sin(K * 0.01) * 100, 1e-6) << K;
    }
}

} // namespace
