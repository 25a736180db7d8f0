// The chart's walls: the room they take, their extents, and where they are drawn in 2D,
// orthogonal 3D and rotated 3D.
#include "tests/chart/ChartTestSupport.h"
#include "chart/canvas/ZelFilters.h"
#include "platform/graphics/Bitmap.h"

#include <memory>

namespace {

// The chart sits on a panel and is drawn into a bitmap of the same 400x250 size as the rectangle
// passed to Draw. Chart coordinates such as ChartRect can therefore be read back as bitmap pixels.
class Walls : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        // On a host window, so that the pass reaches the bitmap.
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 500, 400);
        Chart = std::make_unique<TChart>(nullptr);
        Chart->SetParent(Host.get());
        Chart->SetBounds(0, 0, 400, 250);
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetSize(400, 250);
    }
    void TearDown() override {
        Chart.reset();
        Host.reset();
        Bmp.reset();
        ChartTexts::TearDown();
    }
    // Every pass uses the full bitmap rectangle, so the pixel reads and the At projection refer to
    // the same pass.
    void Draw() { Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 250}); }
    TColor Pixel(const TPoint& P) { return Bmp->GetCanvas()->GetPixel(P.X, P.Y); }
    TColor Pixel(Integer X, Integer Y) { return Bmp->GetCanvas()->GetPixel(X, Y); }
    // The screen point of (X, Y, Z) in the last pass' projection.
    TPoint At(Integer X, Integer Y, Integer Z) {
        return Chart->Canvas()->Calculate3DPosition(X, Y, Z);
    }
    // Hides the axes and all wall outlines and fills the back wall solid red. Pixel checks then
    // see only wall fills: red at the back, and the left and bottom walls in the default colors
    // checked in DefaultsOfTheFourWalls.
    void OpaqueWalls() {
        Chart->SetAxisVisible(false);
        Chart->GetBackWall()->SetTransparent(false);
        Chart->GetBackWall()->SetColor(clRed);
        Chart->GetBackWall()->GetBrush()->SetStyle(bsSolid);
        Chart->GetLeftWall()->GetPen()->SetVisible(false);
        Chart->GetBottomWall()->GetPen()->SetVisible(false);
        Chart->GetBackWall()->GetPen()->SetVisible(false);
    }
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
};

// Compares the four edges one by one. The caller streams the edges itself when a check fails.
bool Same(const TRect& A, const TRect& B) {
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

// SetSize on GetWalls reaches the right wall too, and Hide switches off GetView3DWalls.
TEST_F(Walls, DefaultsOfTheFourWalls) {
    EXPECT_EQ(Chart->GetBackWall()->GetColor(), clSilver);
    EXPECT_TRUE(Chart->GetBackWall()->GetTransparent());
    EXPECT_FALSE(Chart->GetBackWall()->GetShadow()->Visible());
    EXPECT_EQ(Chart->GetLeftWall()->GetColor(), static_cast<TColor>(0x80FFFF));
    EXPECT_EQ(Chart->GetBottomWall()->GetColor(), clWhite);
    EXPECT_FALSE(Chart->GetRightWall()->GetVisible());
    EXPECT_TRUE(Chart->GetLeftWall()->GetDark3D());
    EXPECT_EQ(Chart->GetLeftWall()->GetEndPosition(), 100);
    EXPECT_FALSE(Chart->GetLeftWall()->IsColorStored());
    Chart->GetWalls()->SetSize(4);
    EXPECT_EQ(Chart->GetRightWall()->GetSize(), 4);
    Chart->GetWalls()->Hide();
    EXPECT_FALSE(Chart->GetView3DWalls());
}

// The chart rectangle is 250 wide, and each case expects the top to move down by the depth plus
// the back wall's size of 5. At 90 degrees that is 40+4+5 = 49, and the right edge of 300 loses
// the same 4+5, giving 291. At 91 degrees the depth is 0, so the top is 40+5 = 45.
TEST_F(Walls, ChartRectangleGivesRoomToDepthAndWalls) {
    struct Case {
        Integer Angle;
        bool RightVisible;
        Integer Width3D;
        TRect Expected;
    };
    Chart->GetBackWall()->SetSize(5);
    Chart->GetRightWall()->SetSize(2);
    Chart->GetLeftWall()->SetSize(3);
    // Depth 4 (15 % of 250 per mille, rounded) drawn straight up at 90 degrees; at 91 the
    // steep slope leaves no horizontal depth.
    for (const Case& C : {Case{90, false, 4, TRect{50, 49, 291, 240}},
                          Case{90, true, 4, TRect{50, 49, 288, 240}},
                          Case{91, false, 0, TRect{59, 45, 300, 240}}}) {
        Chart->GetRightWall()->SetVisible(C.RightVisible);
        Chart->View3DOptions()->SetOrthoAngle(C.Angle);
        // CalcWallsRect shrinks ChartRect in place, so each case starts again from the same
        // rectangle and recomputes the sizes.
        Chart->ChartRect = TRect{50, 40, 300, 240};
        Chart->ReCalcWidthHeight();
        Chart->HighestZOrder = 0;
        Chart->CalcWallsRect();
        EXPECT_EQ(Chart->Width3D, C.Width3D) << C.Angle;
        EXPECT_TRUE(Same(Chart->ChartRect, C.Expected))
            << C.Angle << ": " << Chart->ChartRect.Left << " " << Chart->ChartRect.Top << " "
            << Chart->ChartRect.Right << " " << Chart->ChartRect.Bottom;
    }
    // A rotated view keeps the rectangle.
    Chart->View3DOptions()->SetOrthogonal(false);
    Chart->ChartRect = TRect{50, 40, 300, 240};
    Chart->ReCalcWidthHeight();
    Chart->CalcWallsRect();
    EXPECT_TRUE(Same(Chart->ChartRect, TRect{50, 40, 300, 240}));
    EXPECT_GT(Chart->Width3D, 0);
}

TEST_F(Walls, SideWallExtentsAndSizes) {
    // The rectangle's height is 200. By default the left wall spans the whole height, from 100 to
    // 300. With a start of 25 and an end of 50, both are measured from the top: 100+200*25/100 =
    // 150 and 100+200*50/100 = 200.
    Chart->ChartRect = TRect{20, 100, 380, 300};
    Integer P0, P1;
    Chart->GetLeftWall()->CalcPositions(P0, P1);
    EXPECT_EQ(P0, 100);
    EXPECT_EQ(P1, 300);
    Chart->GetLeftWall()->SetEndPosition(50);
    Chart->GetLeftWall()->SetStartPosition(25);
    Chart->GetLeftWall()->CalcPositions(P0, P1);
    EXPECT_EQ(P1, 200);
    EXPECT_EQ(P0, 150);
    // The end is measured over the height with the floor's thickness.
    Chart->GetBottomWall()->SetSize(20);
    Chart->GetLeftWall()->SetStartPosition(0);
    Chart->GetLeftWall()->CalcPositions(P0, P1);
    EXPECT_EQ(P1, 320 - 110);
    // CalcWallSize reports the floor's size of 20 for the bottom axis, and 0 for an axis whose
    // wall is hidden or when the chart is 2D.
    EXPECT_EQ(Chart->CalcWallSize(Chart->BottomAxis()), 20);
    EXPECT_EQ(Chart->CalcWallSize(Chart->RightAxis()), 0) << "the right wall is hidden";
    Chart->SetView3D(false);
    EXPECT_EQ(Chart->CalcWallSize(Chart->BottomAxis()), 0) << "walls take no room in 2D";
}

// Dark3D shading applies only while the brush is not clear. A transparent wall yields no blend
// object even at 50 transparency. AutoHide alone turns ShouldDraw off.
TEST_F(Walls, TransparencyAndSlabSides) {
    TChartLeftWall* W = Chart->GetLeftWall();
    EXPECT_TRUE(W->ApplyDark3D());
    W->GetBrush()->SetStyle(bsClear);
    EXPECT_FALSE(W->ApplyDark3D());
    W->SetTransparent(true);
    W->SetTransparency(50);
    EXPECT_EQ(W->TryDrawWall(10, 100), nullptr) << "a transparent wall does no blending";
    EXPECT_TRUE(W->ShouldDraw());
    W->SetAutoHide(true);
    EXPECT_FALSE(W->ShouldDraw());
}

// The outline is drawn at ChartRect's Right and Bottom, not inside them, so the 2D wall covers one
// pixel more each way. The column right after it shows neither the outline nor the fill.
TEST_F(Walls, TwoDimensionalBackWallCoversTheRectangleAndOneMorePixel) {
    OpaqueWalls();
    Chart->GetBackWall()->GetPen()->SetVisible(true);
    Chart->SetView3D(false);
    Draw();
    const TRect R = Chart->ChartRect;
    const Integer MidY = (R.Top + R.Bottom) / 2;
    EXPECT_EQ(Pixel((R.Left + R.Right) / 2, MidY), clRed);
    EXPECT_EQ(Pixel(R.Left, MidY), clBlack);
    EXPECT_EQ(Pixel(R.Right, MidY), clBlack) << "one pixel wider";
    EXPECT_EQ(Pixel((R.Left + R.Right) / 2, R.Bottom), clBlack) << "one pixel taller";
    EXPECT_NE(Pixel(R.Right + 1, MidY), clBlack);
    EXPECT_NE(Pixel(R.Right + 1, MidY), clRed);
}

// Walls are sampled through the projection the pass just used. The back wall is read at the full
// depth W, and the side wall and floor at W/2. W > 4 keeps that midpoint clear of both the front
// and the back planes.
TEST_F(Walls, OrthogonalWallsLieAtTheirDepths) {
    OpaqueWalls();
    Draw();
    const TRect R = Chart->ChartRect;
    const Integer W = Chart->Width3D;
    ASSERT_GT(W, 4);
    const Integer MidX = (R.Left + R.Right) / 2;
    const Integer MidY = (R.Top + R.Bottom) / 2;
    EXPECT_EQ(Pixel(At(MidX, MidY, W)), clRed) << "back wall at the full depth";
    EXPECT_EQ(Pixel(At(R.Left, MidY, W / 2)), static_cast<TColor>(0x80FFFF)) << "left wall";
    EXPECT_EQ(Pixel(At(MidX, R.Bottom, W / 2)), clWhite) << "floor";
    // The back wall does not reach the front plane's right edge.
    EXPECT_NE(Pixel(R.Right + W + 2, MidY), clRed);
}

// The same three samples as in the orthogonal test. At follows the rotated projection, so the
// points move with the view.
TEST_F(Walls, RotatedWallsFollowTheProjection) {
    OpaqueWalls();
    Chart->View3DOptions()->SetOrthogonal(false);
    Chart->View3DOptions()->SetRotation(345);
    Chart->View3DOptions()->SetElevation(345);
    Draw();
    const TRect R = Chart->ChartRect;
    const Integer W = Chart->Width3D;
    ASSERT_GT(W, 4);
    const Integer MidX = (R.Left + R.Right) / 2;
    const Integer MidY = (R.Top + R.Bottom) / 2;
    EXPECT_EQ(Pixel(At(MidX, MidY, W)), clRed);
    EXPECT_EQ(Pixel(At(R.Left, MidY, W / 2)), static_cast<TColor>(0x80FFFF));
    EXPECT_EQ(Pixel(At(MidX, R.Bottom, W / 2)), clWhite);
}

// Silver has equal red, green and blue. Mixing it half and half with the green background
// therefore raises green above red. After the gray-scale filter is added, all three channels are
// equal, yet the pixel differs from plain silver.
TEST_F(Walls, PartlyTransparentBackWallShowsTheBackgroundThroughItsFilters) {
    // The time-over window's wall: opaque, half transparent, a gray-scale filter and no
    // picture of its own, over a green panel.
    Chart->SetAxisVisible(false);
    Chart->SetColor(clGreen);
    TChartBackWall* W = Chart->GetBackWall();
    W->SetTransparent(false);
    W->SetColor(clSilver);
    W->GetPen()->SetVisible(false);
    W->SetTransparency(50);
    Draw();
    const TRect R = Chart->ChartRect;
    const TPoint Mid = At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2, Chart->Width3D);
    const TColor Plain = Pixel(Mid);
    EXPECT_GT(GetGValue(Plain), GetRValue(Plain)) << "half silver, half green";
    W->GetPicture()->GetFilters()->Add(TGrayScaleFilter::StaticClass());
    Draw();
    const TColor Gray = Pixel(Mid);
    EXPECT_EQ(GetRValue(Gray), GetGValue(Gray)) << "the background through the filter is gray";
    EXPECT_EQ(GetGValue(Gray), GetBValue(Gray));
    EXPECT_NE(Gray, clSilver) << "still mixed with the background";
}

// With a series that does not use axes as the only series, the back wall is not painted: the
// centre pixel is not red. The series lives on the stack and is removed from the chart before the
// test ends.
TEST_F(Walls, WallsNeedASeriesThatUsesAxes) {
    OpaqueWalls();
    Chart->SetView3D(false);
    class TNoAxes : public TChartSeries {
    public:
        TNoAxes() : TChartSeries(nullptr) {}
        bool UseAxis() override { return false; }
    } Pie;
    Pie.Add(1);
    Chart->AddSeries(&Pie);
    Draw();
    const TRect R = Chart->ChartRect;
    EXPECT_NE(Pixel((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), clRed);
    Chart->RemoveSeries(&Pie);
}

} // namespace
