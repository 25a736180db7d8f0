// Click tests on lines, polygons, triangles and ellipses, and crossing lines, with points on
// edges and vertices.
#include "chart/core/procs/HitTests.h"
#include <gtest/gtest.h>

namespace {

// The cases fit a hit when the distance to the segment is at most the tolerance plus 1, measured
// to the nearest end point beyond the ends. An exact end point hits even with tolerance -5. A
// degenerate segment is measured as a point.
TEST(PointInLine, EndPointsToleranceAndDegenerateSegments) {
    struct Case {
        TPoint P;
        Integer X0, Y0, X1, Y1, Tolerance;
        bool Expected;
        const char* What;
    };
    const Case Cases[] = {
        {{0, 0}, 0, 0, 10, 0, -5, true, "an end point, even with a negative tolerance"},
        {{10, 0}, 0, 0, 10, 0, -5, true, "the other end point"},
        {{5, 1}, 0, 0, 10, 0, 0, true, "distance 1.0 with tolerance 0"},
        {{5, 2}, 0, 0, 10, 0, 0, false, "distance 2 with tolerance 0"},
        {{5, 2}, 0, 0, 10, 0, 1, true, "distance 2 with tolerance 1"},
        {{12, 0}, 0, 0, 10, 0, 0, false, "beyond the end: distance to the end point, 2"},
        {{11, 0}, 0, 0, 10, 0, 0, true, "one past the end"},
        {{4, 4}, 3, 3, 3, 3, 0, false, "degenerate: sqrt 2 from the point"},
        {{4, 3}, 3, 3, 3, 3, 0, true, "degenerate: 1 from the point"},
        {{1, 2}, 0, 0, 3, 3, 0, true, "diagonal, about 0.71 away"},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(PointInLine(C.P, C.X0, C.Y0, C.X1, C.Y1, C.Tolerance), C.Expected) << C.What;
        // The TPoint overload must agree with the coordinate form in every case.
        EXPECT_EQ(PointInLine(C.P, TPoint{C.X0, C.Y0}, TPoint{C.X1, C.Y1}, C.Tolerance),
                  C.Expected)
            << C.What;
    }
    // The nearest point of the segment (0,-1)-(0,-5) is (0,-1); from (2,1) that is √(4+4) ≈ 2.83,
    // too far for tolerance 0.
    EXPECT_FALSE(PointInLineTolerance(TPoint{2, 1}, 0, -1, 0, -5, 0)) << "distance sqrt 8";
}

TEST(PointInPolygon, HalfOpenSpansOnEdgesAndVertices) {
    // The square (0,0)-(10,10).
    const TPoint Square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        TPoint P;
        bool Expected;
        const char* What;
    };
    // The cases show the half-open rule: edges and vertices at the smaller X or Y count as inside,
    // those at the larger do not.
    const Case Cases[] = {
        {{5, 5}, true, "inside"},
        {{5, 0}, true, "on the top edge: the smaller Y of the side edges counts"},
        {{5, 10}, false, "on the bottom edge: the larger Y does not count"},
        {{0, 5}, true, "on the left edge: P.X < x fails there, but the right edge counts"},
        {{10, 5}, false, "on the right edge: no edge lies right of it"},
        {{0, 0}, true, "top-left vertex"},
        {{10, 0}, false, "top-right vertex"},
        {{0, 10}, false, "bottom-left vertex"},
        {{-1, 5}, false, "left of it"},
        {{11, 5}, false, "right of it"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ZelProcs::PointInPolygon(C.P, Square, 3), C.Expected) << C.What;
    // -1 as the last index means no points, which never contains anything.
    EXPECT_FALSE(ZelProcs::PointInPolygon(TPoint{0, 0}, Square, -1)) << "no points";
    EXPECT_TRUE(ZelProcs::PointInPolygon(TPoint{5, 5}, TPointArray(Square, Square + 4)));
    // Coordinates whose 32-bit product would wrap still give the right answer.
    const TPoint Big[3] = {{-2000000000, -100000}, {2000000000, -100000}, {0, 100000}};
    EXPECT_TRUE(ZelProcs::PointInPolygon(TPoint{0, 0}, Big, 2));
}

TEST(PointInTriangle, BaseAndApexForms) {
    // Base on y = 10 from x 0 to 10, apex (5, 0).
    EXPECT_TRUE(PointInTriangle(TPoint{5, 5}, 0, 10, 10, 0));
    // At y = 1 the triangle is only about one pixel wide around x = 5, so (1, 1) lies outside.
    EXPECT_FALSE(PointInTriangle(TPoint{1, 1}, 0, 10, 10, 0));
    EXPECT_TRUE(PointInTriangle(TPoint{5, 5}, TPoint{0, 10}, TPoint{5, 0}, TPoint{10, 10}));
    // Base on x = 0 from y 0 to 10, apex (10, 5).
    EXPECT_TRUE(PointInHorizTriangle(TPoint{3, 5}, 0, 10, 0, 10));
    // Near the apex at x = 10, the triangle spans only about y 4.5..5.5, so (9, 1) lies outside.
    EXPECT_FALSE(PointInHorizTriangle(TPoint{9, 1}, 0, 10, 0, 10));
}

// The ellipse is the one inscribed in the given rectangle, and points on its boundary count as
// inside.
TEST(PointInEllipse, BoundaryIncludedFlatRectangleNever) {
    EXPECT_TRUE(PointInEllipse(TPoint{10, 5}, 0, 0, 20, 10)) << "centre";
    EXPECT_TRUE(PointInEllipse(TPoint{0, 5}, 0, 0, 20, 10)) << "left end of the axis";
    EXPECT_TRUE(PointInEllipse(TPoint{10, 0}, TRect{0, 0, 20, 10})) << "top of the axis";
    EXPECT_FALSE(PointInEllipse(TPoint{1, 1}, 0, 0, 20, 10)) << "corner";
    EXPECT_FALSE(PointInEllipse(TPoint{0, 0}, 0, 0, 20, 1)) << "one pixel high";
    EXPECT_FALSE(PointInEllipse(TPoint{0, 0}, 0, 0, 0, 0)) << "empty";
}

TEST(CrossingLines, CrossingParallelTouchingAndVertical) {
    Double X = 0, Y = 0;
    // The diagonals of the 10×10 square cross at (5, 5), which is written to X and Y.
    EXPECT_TRUE(CrossingLines(0, 0, 10, 10, 0, 10, 10, 0, X, Y));
    EXPECT_DOUBLE_EQ(X, 5);
    EXPECT_DOUBLE_EQ(Y, 5);
    EXPECT_FALSE(CrossingLines(0, 0, 10, 0, 0, 5, 10, 5, X, Y)) << "parallel";
    EXPECT_DOUBLE_EQ(X, 10) << "parallel lines give X2";
    // Extended, the two lines meet at (5, 5), which lies past the end of both segments, so there
    // is no crossing.
    EXPECT_FALSE(CrossingLines(0, 0, 4, 4, 10, 0, 6, 4, X, Y)) << "lines meet beyond both";
    // A touching end point counts as a crossing.
    EXPECT_TRUE(CrossingLines(0, 0, 10, 0, 5, 0, 5, -5, X, Y))
        << "an end point of one lies on the other";
    // A vertical segment has no slope; the meeting point is still found.
    EXPECT_TRUE(CrossingLines(5, -5, 5, 5, 0, 0, 10, 0, X, Y));
    EXPECT_DOUBLE_EQ(X, 5);
    EXPECT_DOUBLE_EQ(Y, 0);
    // A horizontal line at y 2 and a vertical one at x 3 meet at (3, 2).
    EXPECT_TRUE(CrossingLines(0, 2, 10, 2, 3, 0, 3, 10, X, Y));
    EXPECT_DOUBLE_EQ(X, 3);
    EXPECT_DOUBLE_EQ(Y, 2);
}

} // namespace
