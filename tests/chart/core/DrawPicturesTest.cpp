// Whole charts drawn for a person to look at: walls, four titles, axes and a series with
// marks in 2D, orthogonal 3D and rotated 3D.
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"

#include "chart/core/engine/Pointer.h"
#include "platform/graphics/Bitmap.h"

#include <memory>

namespace {

// A series that draws each point as a box from zero to its value in its depth row, with a
// pointer of another style on top of each box.
class TBoxSeries : public TChartSeries {
public:
    // The pointer belongs to the series through unique_ptr and is created with the series as its
    // owner argument.
    explicit TBoxSeries(TComponent* AOwner)
        : TChartSeries(AOwner), Pointer(std::make_unique<TSeriesPointer>(this)) {}
    // Draws a box 16 pixels wide, centred on the point's X, from the zero line Y0 to the value Y.
    // In 3D the box is a cube through the series' depth slot StartZ..EndZ; in 2D it is a flat
    // rectangle. A 6 by 6 yellow pointer is then drawn halfway between Y and Y0.
    void DrawValue(Integer I) override {
        TCanvas3D* C = ParentChart()->Canvas();
        const Integer X = CalcXPos(I);
        const Integer Y = CalcYPos(I);
        const Integer Y0 = CalcYPosValue(0);
        C->AssignVisiblePen(GetPen());
        C->Brush->SetStyle(bsSolid);
        C->Brush->SetColor(GetValueColor(I));
        if (ParentChart()->View3D())
            C->Cube(X - 8, X + 8, Y, Y0, StartZ, EndZ, true);
        else
            C->Rectangle(X - 8, Y, X + 8, Y0);
        // The style is picked by I % 6, so each series of six points shows each style once and
        // point 6 would reuse the first.
        static const TSeriesPointerStyle Styles[] = {psRectangle, psCircle, psTriangle,
                                                     psDiamond, psStar, psDownTriangle};
        Pointer->DrawPointer(C, ParentChart()->View3D(), X, (Y + Y0) / 2, 6, 6, clYellow, Styles[I % 6]);
    }
    std::unique_ptr<TSeriesPointer> Pointer;
    // The 12-pixel margins on both sides are wider than the 8 pixels each box reaches from its
    // point, so the first and last boxes stay inside the axis ends.
    void CalcHorizMargins(Integer& L, Integer& R) override { L = R = 12; }
};

// Sets up a 480 by 360 chart inside a 600 by 500 panel. It has four titles, an opaque back wall,
// 4-pixel left and bottom walls, and two box series of six points whose marks show their values.
// The bitmap has the chart's size.
class DrawPictures : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 600, 500);
        Chart = std::make_unique<TChart>(nullptr);
        Chart->SetParent(Host.get());
        Chart->SetBounds(0, 0, 480, 360);
        Chart->GetTitle()->SetCaption("Title");
        Chart->GetSubTitle()->SetCaption("Sub title");
        Chart->GetFoot()->SetCaption("Foot");
        Chart->GetSubFoot()->SetCaption("Sub foot");
        Chart->GetBackWall()->SetTransparent(false);
        Chart->GetBackWall()->SetColor(static_cast<TColor>(0xE0E0E0));
        Chart->GetLeftWall()->SetSize(4);
        Chart->GetBottomWall()->SetSize(4);
        for (int K = 0; K < 2; ++K) {
            auto* S = new TBoxSeries(Chart.get());
            S->SetParentChart(Chart.get());
            for (int I = 0; I < 6; ++I)
                S->AddXY(I, 20 + ((I * 37 + K * 53) % 80), "", clDefault);
            S->GetMarks()->SetVisible(true);
            S->GetMarks()->SetStyle(smsValue);
        }
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetSize(480, 360);
    }
    void TearDown() override {
        // The chart is freed before the panel it is placed on.
        Chart.reset();
        Host.reset();
        Bmp.reset();
        ChartTexts::TearDown();
    }
    void DrawAndSave(const char* Name) {
        Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 480, 360});
        SaveTestPicture(Bmp.get(), Name);
    }
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
};

TEST_F(DrawPictures, TwoDimensional) {
    Chart->SetView3D(false);
    DrawAndSave("sequence_2d");
    // Two pixels inside the top-left corner of the chart rectangle must have the colour set on the
    // back wall.
    const TRect R = Chart->ChartRect;
    EXPECT_EQ(Bmp->GetCanvas()->GetPixel(R.Left + 2, R.Top + 2), static_cast<TColor>(0xE0E0E0))
        << "the back wall fills the chart rectangle";
}

TEST_F(DrawPictures, Orthogonal) {
    DrawAndSave("sequence_ortho");
    EXPECT_GT(Chart->Width3D, 0);
    // The two series take depth rows 0 and 1, so the highest row is 1.
    EXPECT_EQ(Chart->HighestZOrder, 1) << "two depth rows";
}

TEST_F(DrawPictures, Rotated) {
    // Turns the view away from orthogonal, with rotation, elevation and perspective. Only the
    // depth width is checked; the picture is for a person to judge.
    Chart->View3DOptions()->SetOrthogonal(false);
    Chart->View3DOptions()->SetRotation(340);
    Chart->View3DOptions()->SetElevation(340);
    Chart->View3DOptions()->SetPerspective(30);
    DrawAndSave("sequence_rotated");
    EXPECT_GT(Chart->Width3D, 0);
}

} // namespace
