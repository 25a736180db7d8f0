// Rectangle arithmetic and MulDiv.
#include "platform/gdi/Windows.h"
#include "tests/platform/gdi/GdiSurface.h"
#include <gtest/gtest.h>

namespace {

// Bounds takes a left, top, width and height, so Bounds(10, 20, 5, 6) ends at 10 + 5 = 15 and 20 +
// 6 = 26. Width and Height are Right - Left and Bottom - Top, which gives 10 - 3 = 7 and 6 - 4 =
// 2.
TEST(GdiRect, ConstructorsAndSize) {
    EXPECT_EQ(Rect(1, 2, 3, 4), (TRect{1, 2, 3, 4}));
    EXPECT_EQ(Bounds(10, 20, 5, 6), Rect(10, 20, 15, 26));
    EXPECT_EQ(Point(7, -8), (TPoint{7, -8}));
    TRect R = Rect(3, 4, 10, 6);
    EXPECT_EQ(R.Width(), 7);
    EXPECT_EQ(R.Height(), 2);
    EXPECT_EQ(R.TopLeft(), Point(3, 4));
    EXPECT_EQ(R.BottomRight(), Point(10, 6));
}

// Right and bottom edges are exclusive, so two squares that share the line x = 10 do not meet. A
// backwards rectangle such as (5, 5, 1, 1) counts as empty, just like a zero-width one.
TEST(GdiRect, IntersectAndUnion) {
    struct Case {
        TRect A, B;
        BOOL Meets;
        TRect Inter, Union;
    } Cases[] = {
        {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), TRUE, Rect(5, 5, 10, 10), Rect(0, 0, 15, 15)},
        {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), FALSE, Rect(0, 0, 0, 0), Rect(0, 0, 20, 10)}, // touching
        {Rect(0, 0, 10, 10), Rect(2, 2, 4, 4), TRUE, Rect(2, 2, 4, 4), Rect(0, 0, 10, 10)},
        // An empty rectangle takes no part in a union and meets nothing.
        {Rect(0, 0, 10, 10), Rect(50, 50, 50, 60), FALSE, Rect(0, 0, 0, 0), Rect(0, 0, 10, 10)},
        {Rect(5, 5, 1, 1), Rect(0, 0, 10, 10), FALSE, Rect(0, 0, 0, 0), Rect(0, 0, 10, 10)},
    };
    for (const Case& C : Cases) {
        TRect I{9, 9, 9, 9}, U;
        EXPECT_EQ(IntersectRect(&I, &C.A, &C.B), C.Meets) << C.A << C.B;
        EXPECT_EQ(I, C.Inter) << C.A << C.B;
        UnionRect(&U, &C.A, &C.B);
        EXPECT_EQ(U, C.Union) << C.A << C.B;
    }
    TRect E1 = Rect(3, 3, 3, 3), E2 = Rect(1, 1, 0, 5), U{1, 1, 1, 1};
    // With both inputs empty the union has nothing to cover, so UnionRect reports FALSE and clears
    // U to all zeros.
    EXPECT_FALSE(UnionRect(&U, &E1, &E2));
    EXPECT_EQ(U, Rect(0, 0, 0, 0));
}

TEST(GdiRect, PointsEdgesAndMoves) {
    TRect R = Rect(0, 0, 10, 5);
    EXPECT_TRUE(PtInRect(&R, Point(0, 0)));
    EXPECT_TRUE(PtInRect(&R, Point(9, 4)));
    EXPECT_FALSE(PtInRect(&R, Point(10, 4))); // right and bottom edges are outside
    EXPECT_FALSE(PtInRect(&R, Point(9, 5)));
    EXPECT_FALSE(PtInRect(&R, Point(-1, 0)));
    EXPECT_FALSE(IsRectEmpty(&R));
    TRect Flat = Rect(0, 0, 10, 0), Back = Rect(10, 0, 0, 5);
    EXPECT_TRUE(IsRectEmpty(&Flat));
    EXPECT_TRUE(IsRectEmpty(&Back));
    // Positive deltas grow both sides and negative deltas shrink them: (0, 0, 10, 5) inflated by 2
    // and -1 becomes (-2, 1, 12, 4), and an offset of (-3, 10) then gives (-5, 11, 9, 14).
    InflateRect(&R, 2, -1);
    EXPECT_EQ(R, Rect(-2, 1, 12, 4));
    OffsetRect(&R, -3, 10);
    EXPECT_EQ(R, Rect(-5, 11, 9, 14));
    TRect Same = R;
    EXPECT_TRUE(EqualRect(&R, &Same));
    Same.Right++;
    EXPECT_FALSE(EqualRect(&R, &Same));
    SetRect(&R, 4, 3, 2, 1);
    EXPECT_EQ(R, Rect(4, 3, 2, 1)); // stored as given
    SetRectEmpty(&R);
    EXPECT_EQ(R, Rect(0, 0, 0, 0));
    // Arithmetic near the limits wraps rather than being undefined.
    TRect Edge = Rect(0, 0, 2147483647, 10);
    // Right starts at 2147483647, so moving it by one leaves the 32-bit range; only Left, 0 + 1 =
    // 1, is checked.
    OffsetRect(&Edge, 1, 0);
    EXPECT_EQ(Edge.Left, 1);
    // Null rectangle pointers are answered with FALSE.
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(PtInRect(nullptr, Point(0, 0)));
}

// A remainder is produced only when the cut spans a whole side. Top reaches past the left, right
// and top edges, so rows 0 to 3 go and (0, 4, 10, 10) is left. Middle spans no side, so A comes
// back whole. Cutting A by itself leaves nothing and gives FALSE with a zeroed result.
TEST(GdiRect, SubtractLeavesARectangleOnlyForFullCuts) {
    TRect A = Rect(0, 0, 10, 10), D;
    TRect Top = Rect(-1, -1, 11, 4), Middle = Rect(3, 3, 6, 6);
    EXPECT_TRUE(SubtractRect(&D, &A, &Top));
    EXPECT_EQ(D, Rect(0, 4, 10, 10));
    EXPECT_TRUE(SubtractRect(&D, &A, &Middle));
    EXPECT_EQ(D, A);
    EXPECT_FALSE(SubtractRect(&D, &A, &A));
    EXPECT_EQ(D, Rect(0, 0, 0, 0));
}

// The exact quotient is rounded half away from zero: 10 * 72 / 96 = 7.5 gives 8, -768 / 72 ≈
// -10.67 gives -11, and 3 / -2 = -1.5 gives -2. The product 2000000000 * 3 must be held wider than
// 32 bits before the division by 4. A zero divisor and a quotient that overflows both give -1.
TEST(GdiRect, MulDivRoundsAndRefusesZero) {
    struct Case {
        Integer A, B, C, Expected;
    } Cases[] = {
        {10, 72, 96, 8},    {-8, 96, 72, -11},  {1, 1, 2, 1},  {-1, 1, 2, -1},
        {3, 1, -2, -2},     {2000000000, 3, 4, 1500000000}, {5, 7, 0, -1},
        {2000000000, 2000000000, 1, -1}, // does not fit
    };
    for (const Case& C : Cases) EXPECT_EQ(MulDiv(C.A, C.B, C.C), C.Expected) << C.A << "*" << C.B << "/" << C.C;
}

} // namespace
