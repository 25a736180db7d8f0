// Projection of canvas points to the screen in the flat, orthogonal and rotated views, and
// back.
#include "CanvasCoreFixture.h"

#include <climits>
#include <cmath>

namespace {

class Projection : public CanvasUnit {
protected:
    void SetUp() override {
        CanvasUnit::SetUp();
        Dest.SetSize(200, 200);
        C.SetUseBuffer(false);
    }
    // A paint of the rectangle (0, 0, 200, 200), whose centre is (100, 100), at depth 40.
    void Paint(bool Is3D, TView3DOptions* Opt, TRect R = TRect{0, 0, 200, 200}) {
        C.InitWindow(Dest.GetCanvas(), Opt, clWhite, Is3D, R);
        C.Projection(40, R, R);
    }
    // Options for a rotated view with nothing rotated.
    void Straight() {
        Opt.SetOrthogonal(false);
        Opt.SetElevation(0);
        Opt.SetRotation(0);
        Opt.SetTilt(0);
        Opt.SetPerspective(0);
    }
    TBitmap Dest;
    TZelCanvas3D C;
    TView3DOptions Opt{nullptr};
};

TEST_F(Projection, FlatViewPassesPointsUnchanged) {
    Opt.SetZoom(300);
    Opt.SetHorizOffset(7);
    Paint(false, &Opt);
    EXPECT_EQ(C.Calculate3DPosition(10, 20, 99), (TPoint{10, 20}));
    EXPECT_EQ(C.ZoomFactor, 1);
    Integer X = 10, Y = 20;
    C.Calculate2DPosition(X, Y, 99);
    EXPECT_EQ((TPoint{X, Y}), (TPoint{10, 20}));
}

TEST_F(Projection, OrthogonalSlopes) {
    struct Case {
        Integer Angle;
        TPoint Expected;
    } Cases[] = {{45, {110, 90}}, {135, {90, 90}}, {90, {110, 90}}, {0, {110, 100}}};
    for (const Case& K : Cases) {
        Opt.SetOrthogonal(true);
        Opt.SetOrthoAngle(K.Angle);
        Paint(true, &Opt);
        EXPECT_TRUE(C.IsOrthogonal);
        EXPECT_TRUE(std::isfinite(C.OrthoDY)) << K.Angle;
        EXPECT_EQ(C.Calculate3DPosition(100, 100, 10), K.Expected) << K.Angle;
        // The inverse is exact in the orthogonal view.
        const TPoint P = C.Calculate3DPosition(37, 61, 10);
        Integer X = P.X, Y = P.Y;
        C.Calculate2DPosition(X, Y, 10);
        EXPECT_EQ((TPoint{X, Y}), (TPoint{37, 61})) << K.Angle;
    }
    EXPECT_EQ(C.OrthoDY, 0); // angle 0: depth runs straight to the right
}

// Chart code divides by the options' ortho ratio where the canvas draws with its slope: the
// two must agree for every angle, the folded and the upright ones too.
TEST_F(Projection, OrthoRatioIsTheProjectionSlope) {
    for (Integer Angle : {0, 30, 45, 60, 89, 90, 91, 120, 135, 180, 270, -45, -90}) {
        Opt.SetOrthogonal(true);
        Opt.SetOrthoAngle(Angle);
        Paint(true, &Opt);
        EXPECT_DOUBLE_EQ(Opt.CalcOrthoRatio(), C.OrthoDY) << Angle;
    }
    Opt.SetOrthoAngle(90);
    EXPECT_EQ(Opt.CalcOrthoRatio(), 1.0);
    Opt.SetOrthoAngle(89);
    EXPECT_NEAR(Opt.CalcOrthoRatio(), 57.29, 0.01);
}

TEST_F(Projection, OrthogonalZoomAndOffsets) {
    Opt.SetOrthogonal(true);
    Opt.SetOrthoAngle(45);
    Opt.SetZoom(200);
    Opt.SetHorizOffset(5);
    Opt.SetVertOffset(-3);
    Paint(true, &Opt);
    EXPECT_EQ(C.Calculate3DPosition(110, 100, 0), (TPoint{125, 97}));
    EXPECT_EQ(C.Calculate3DPosition(100, 100, 10), (TPoint{125, 77}));
}

TEST_F(Projection, RotatedViewWithoutAngles) {
    Straight();
    Opt.SetZoom(200);
    Opt.SetHorizOffset(4);
    Opt.SetVertOffset(6);
    Paint(true, &Opt);
    EXPECT_FALSE(C.IsOrthogonal);
    EXPECT_DOUBLE_EQ(C.ZoomFactor, 2);
    for (Integer Z : {0, 20, 300}) {
        EXPECT_EQ(C.Calculate3DPosition(110, 120, Z), (TPoint{124, 146})) << Z;
        Integer X = 124, Y = 146;
        C.Calculate2DPosition(X, Y, Z);
        EXPECT_EQ((TPoint{X, Y}), (TPoint{110, 120})) << Z;
    }
    TPoint F;
    C.Calc3DPoint(F, 110.0, 120.0, 5.0);
    EXPECT_EQ(F, (TPoint{124, 146}));
}

TEST_F(Projection, RotationTurnsDepthIntoScreenX) {
    Straight();
    Opt.SetRotation(90);
    Paint(true, &Opt);
    // A quarter turn about the vertical axis: depth from the centre shows as X.
    const TPoint Near = C.Calculate3DPosition(100, 100, 0);
    const TPoint Far = C.Calculate3DPosition(100, 100, 40);
    EXPECT_EQ(Near.Y, 100);
    EXPECT_EQ(Far.Y, 100);
    EXPECT_EQ(std::abs(Far.X - Near.X), 40);
    EXPECT_GE(C.InverseB, 0.00001); // cos 90 is held above zero for the inverse
}

TEST_F(Projection, PerspectiveSwitchAndNarrowRectangles) {
    Straight();
    Opt.SetPerspective(15);
    Paint(true, &Opt, TRect{50, 50, 50, 150});
    EXPECT_TRUE(C.IsPerspective);
    EXPECT_DOUBLE_EQ(C.PerspectiveFactor, 15.0 / 150.0); // width 0 counts as 1

    Opt.SetPerspective(-5);
    Paint(true, &Opt);
    EXPECT_FALSE(C.IsPerspective);
    Opt.SetPerspective(0);
    Paint(true, &Opt);
    EXPECT_FALSE(C.IsPerspective);

    // A point at the eye of a strong perspective has no finite projection: it stays within
    // the integer range instead of overflowing.
    Opt.SetPerspective(100);
    Opt.SetElevation(90);
    Paint(true, &Opt, TRect{0, 0, 1, 1});
    const TPoint P = C.Calculate3DPosition(INT_MAX / 2, INT_MIN / 2, -INT_MAX / 2);
    EXPECT_GE(P.X, INT_MIN);
    Integer X = 5, Y = 5;
    C.Calculate2DPosition(X, Y, 0);
}

TEST_F(Projection, NoOptionsAndDisabledRotation) {
    Paint(true, nullptr);
    EXPECT_EQ(C.ZoomFactor, 1);
    EXPECT_EQ(C.XCenterOffset, 100);
    EXPECT_EQ(C.YCenterOffset, 100);

    Straight();
    Opt.SetZoom(200);
    Opt.SetHorizOffset(4);
    Paint(true, &Opt);
    C.DisableRotation();
    EXPECT_EQ(C.Calculate3DPosition(110, 120, 30), (TPoint{110, 120}));
    TPoint F;
    C.Calc3DPoint(F, 110.0, 120.0, 30.0);
    EXPECT_EQ(F, (TPoint{124, 140}));
    C.EnableRotation();
    EXPECT_EQ(C.Calculate3DPosition(110, 120, 30), (TPoint{124, 140}));

    // The rectangle and corner helpers project through the same state.
    TPoint Q[4];
    C.FourPointsFromRect(TRect{100, 100, 110, 105}, 0, Q);
    EXPECT_EQ(Q[0], (TPoint{104, 100}));
    EXPECT_EQ(Q[2], (TPoint{124, 110}));
    EXPECT_EQ(C.RectFromRectZ(TRect{100, 100, 110, 105}, 0), (TRect{104, 100, 125, 111}));
    EXPECT_EQ(C.CalcRect3D(TRect{110, 105, 100, 100}, 0), (TRect{124, 110, 104, 100}));
}

} // namespace
