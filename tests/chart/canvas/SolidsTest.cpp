// 3D solids and the 3D pie slice: the faces that show, their darkened colours, cylinders and
// cones, pyramids, 3D pixels, spheres, triangle surfaces and pie slices.
#include "CanvasCoreFixture.h"

#include <cmath>

namespace {

// A canvas on a white 200 x 200 bitmap; the orthogonal view moves depth 10 to (+10, -10).
class Solids : public CanvasUnit {
protected:
    void SetUp() override {
        CanvasUnit::SetUp();
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(200, 200);
        C.SetUseBuffer(false);
        Opt.SetOrthogonal(true);
        Opt.SetOrthoAngle(45);
    }
    void Paint(bool Is3D) {
        const TRect R{0, 0, 200, 200};
        C.InitWindow(Bmp.GetCanvas(), &Opt, clWhite, Is3D, R);
        C.Projection(40, R, R);
        C.ResetState();
        C.Pen->SetStyle(psClear);
        C.Brush->SetColor(clRed);
    }
    TColor Px(Integer X, Integer Y) { return Bmp.GetCanvas()->GetPixel(X, Y); }

    TBitmap Bmp;
    TZelCanvas3D C;
    TView3DOptions Opt{nullptr};
};

const TColor DarkRed = static_cast<TColor>(RGB(127, 0, 0));
const TColor HalfDarkRed = static_cast<TColor>(RGB(191, 0, 0));

TEST_F(Solids, CubeShowsFrontRightAndTopWithDarkenedSides) {
    Paint(true);
    C.Cube(50, 100, 80, 130, 0, 20, true);
    EXPECT_EQ(Px(75, 105), clRed);
    EXPECT_EQ(Px(110, 105), DarkRed);   // right side
    EXPECT_EQ(Px(80, 72), HalfDarkRed); // top
    EXPECT_EQ(Px(45, 105), clWhite);    // no left side
    EXPECT_EQ(Px(75, 135), clWhite);    // no bottom

    // The seven-integer form ignores its seventh value.
    TBitmap Copy;
    Copy.Assign(&Bmp);
    C.Brush->SetColor(clRed);
    C.Cube(50, 100, 80, 130, 0, 20, 12345, true, 0);
    for (Integer Y = 50; Y < 150; Y += 3)
        for (Integer X = 40; X < 140; X += 3)
            ASSERT_EQ(Px(X, Y), Copy.GetCanvas()->GetPixel(X, Y)) << X << "," << Y;
}

TEST_F(Solids, FlatCubeIsItsFrontFace) {
    Paint(false);
    C.Cube(50, 100, 80, 130, 0, 20, true);
    EXPECT_EQ(Px(75, 105), clRed);
    EXPECT_EQ(Px(105, 105), clWhite);
    EXPECT_EQ(Px(75, 75), clWhite);
}

TEST_F(Solids, CylinderEqualsFullConeAndConeComesToAPoint) {
    Paint(true);
    C.Cylinder(true, 20, 40, 80, 140, 0, 20, true);
    TBitmap Cylinder;
    Cylinder.Assign(&Bmp);
    C.Brush->SetColor(clWhite);
    C.FillRect(TRect{0, 0, 200, 200});
    C.Brush->SetColor(clRed);
    C.Cone(true, 20, 40, 80, 140, 0, 20, true, 100);
    Integer Differences = 0;
    for (Integer Y = 0; Y < 200; ++Y)
        for (Integer X = 0; X < 200; ++X)
            if (Px(X, Y) != Cylinder.GetCanvas()->GetPixel(X, Y)) ++Differences;
    EXPECT_EQ(Differences, 0);
    EXPECT_NE(Px(50, 130), clWhite);

    // A cone of 0 % has its apex at the top centre: the top corners stay empty while its
    // base is as wide as the box.
    Paint(true);
    C.Brush->SetColor(clWhite);
    C.FillRect(TRect{0, 0, 200, 200});
    C.Brush->SetColor(clRed);
    C.Cone(true, 120, 40, 180, 140, 0, 20, false, 0);
    EXPECT_EQ(Px(125, 50), clWhite);
    EXPECT_EQ(Px(135, 45), clWhite);
    EXPECT_NE(Px(150, 135), clWhite);
    EXPECT_NE(Px(175, 128), clWhite);
}

TEST_F(Solids, PyramidPointsToTop) {
    Paint(false);
    C.Pyramid(true, 50, 50, 100, 100, 0, 20, true);
    EXPECT_EQ(Px(75, 95), clRed);
    EXPECT_EQ(Px(52, 55), clWhite);
    // Top equal to Bottom: no side at all.
    C.Brush->SetColor(clBlue);
    C.Pyramid(true, 120, 80, 170, 80, 0, 20, true);
    EXPECT_EQ(Px(145, 79), clWhite);
}

TEST_F(Solids, PixelsSpheresAndTriangleSurfaces) {
    Paint(false);
    C.Pen->SetStyle(psSolid);
    C.Pen->SetColor(clBlue);
    C.Pen->SetWidth(3);
    C.SetPixel3D(20, 20, 5, clLime);
    EXPECT_EQ(Px(20, 20), clBlue); // a wide pen draws its own dot
    C.Pen->SetWidth(1);
    C.SetPixel3D(30, 20, 5, clLime);
    EXPECT_EQ(Px(30, 20), clLime);
    EXPECT_EQ(C.GetPixel3D(30, 20, 5), clLime);

    C.Pen->SetStyle(psClear);
    C.Sphere(100, 100, 0, 20);
    EXPECT_EQ(Px(100, 100), clRed);
    EXPECT_EQ(Px(117, 117), clWhite);

    struct Source {
        Integer Calls = 0;
        void Triangle(Integer Index, TPoint3D (&P)[3], TColor (&Colors)[3], Integer (&)[3]) {
            ++Calls;
            const Integer X = 10 + 40 * (Index - 1);
            P[0] = {X, 150, 0};
            P[1] = {X + 30, 150, 0};
            P[2] = {X, 190, 0};
            Colors[0] = Colors[1] = Colors[2] = clRed;
        }
    } S;
    C.TriSurface(1, 0, TZelCanvasTriPoints::Method<&Source::Triangle>(&S));
    C.TriSurface(1, 50, TZelCanvasTriPoints::Method<&Source::Triangle>(&S));
    EXPECT_EQ(S.Calls, 2);
    EXPECT_EQ(Px(15, 160), clRed);
    C.TriSurface(2, 50, TZelCanvasTriPoints::Method<&Source::Triangle>(&S));
    const COLORREF Mixed = static_cast<COLORREF>(Px(55, 160));
    EXPECT_EQ(GetRValue(Mixed), 255);
    EXPECT_NEAR(GetGValue(Mixed), 127, 2);
    EXPECT_EQ(C.BlendTransparency, 0);
}

TEST_F(Solids, PieSliceTopRimAndOutside) {
    Paint(false);
    // The front half of a pie 10 pixels thick: top face in the brush colour, the rim below
    // it darkened, nothing behind the centre or below the rim.
    C.Pie3D(100, 80, 50, 30, 0, 10, M_PI, 2 * M_PI, true, true);
    EXPECT_EQ(Px(100, 95), clRed);
    EXPECT_EQ(Px(100, 115), static_cast<TColor>(RGB(223, 0, 0)));
    EXPECT_EQ(Px(100, 125), clWhite);
    EXPECT_EQ(Px(100, 60), clWhite);
    EXPECT_EQ(C.Brush->GetColor(), clRed); // the sides' darkening is undone

    // Start above End wraps round through 0: 300 to 30 degrees covers the right end only.
    C.Pie3D(100, 160, 40, 20, 0, 0, 300 * M_PI / 180, 30 * M_PI / 180, false, true);
    EXPECT_EQ(Px(130, 160), clRed);
    EXPECT_EQ(Px(70, 160), clWhite);

    // A whole turn is the full ellipse, with a hole for a donut.
    C.Brush->SetColor(clBlue);
    C.Pie3D(40, 160, 30, 30, 0, 0, 0, 2 * M_PI, false, true, 50);
    EXPECT_EQ(Px(40, 140), clBlue);
    EXPECT_EQ(Px(15, 160), clBlue);
    EXPECT_EQ(Px(40, 160), clWhite);
}

TEST_F(Solids, BevelledSliceHasNoGapBetweenTopAndRim) {
    Paint(false);
    // A bevelled donut slice from 0 to 258 degrees: the chamfer joins the shrunk top face to
    // the rim also on the front left.
    C.Pie3D(100, 100, 60, 35, 0, 15, 0, 4.5, false, true, 40, nullptr, 20);
    EXPECT_NE(Px(59, 125), clWhite);
    EXPECT_EQ(Px(100, 60), clWhite);
}

TEST_F(Solids, BadPieAnglesDrawNothing) {
    Paint(false);
    C.Pie3D(100, 100, 40, 40, 0, 10, NAN, 1, false, true);
    C.Pie3D(100, 100, 40, 40, 0, 10, 0, INFINITY, false, true);
    EXPECT_EQ(Px(100, 100), clWhite);
}

} // namespace
