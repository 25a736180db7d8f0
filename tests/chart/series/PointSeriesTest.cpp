// Pointers of line and point series: drawn over the segments on both sides, for a single
// point, not for a null point left as a gap; hit tests of pointers; the point series'
// fixed settings; pictures with pointers in 2D and 3D.
#include "chart/series/line/LineSeries.h"
#include "tests/chart/series/LineChartFixture.h"
#include "tests/common/TestPictures.h"

#include "platform/graphics/Bitmap.h"

#include <array>
#include <memory>
#include <vector>

namespace {

class PointSeriesTest : public LineChartFixture {
protected:
    PointSeriesTest() : LineChartFixture(false) {}
    TColor Px(TChartSeries* S, Integer I) {
        return Bmp->GetCanvas()->GetPixel(S->CalcXPos(I), S->CalcYPos(I));
    }
};

TEST_F(PointSeriesTest, PointersLieOverTheLine) {
    auto* S = Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}, {3, 90}, {4, 30}});
    S->SetSeriesColor(clBlue);
    S->GetLinePen()->SetWidth(3);
    // The line in the series colour, each pointer in its point's colour.
    S->SetColorEachLine(false);
    for (Integer I = 0; I < 5; ++I)
        S->SetValueColor(I, clLime);
    S->GetPointer()->Show();
    S->GetPointer()->GetPen()->SetVisible(false);
    S->GetPointer()->SetDraw3D(false);
    Draw();
    for (Integer I = 0; I < 5; ++I)
        EXPECT_EQ(Px(S, I), clLime) << "pointer " << I << " drawn after both of its segments";
    S->SetNull(2);
    Draw();
    EXPECT_NE(Px(S, 2), clLime) << "no pointer for a null point left as a gap";
    EXPECT_EQ(Px(S, 1), clLime);
    EXPECT_EQ(Px(S, 3), clLime);
    S->Clear();
    S->AddXY(1, 5, "", clLime);
    Draw();
    EXPECT_EQ(Px(S, 0), clLime) << "a single point draws its pointer";
}

TEST_F(PointSeriesTest, PointerHitTests) {
    auto* S = Make<TPointSeries>({{0, 10}, {1, 40}, {2, 20}});
    EXPECT_TRUE(S->GetPointer()->GetVisible());
    EXPECT_FALSE(S->GetShowLine());
    EXPECT_FALSE(S->GetClickableLine());
    S->GetPointer()->SetHorizSize(4);
    S->GetPointer()->SetVertSize(4);
    Draw();
    const Integer X = S->CalcXPos(1), Y = S->CalcYPos(1);
    EXPECT_EQ(S->Clicked(X + 3, Y), 1);
    EXPECT_EQ(S->Clicked(X + 4, Y), -1) << "strictly inside the half size";
    EXPECT_EQ(S->Clicked(X, Y - 3), 1);
    S->GetPointer()->SetStyle(psNothing);
    EXPECT_EQ(S->Clicked(X + 3, Y), -1) << "an invisible shape is never hit";
    EXPECT_EQ(S->Clicked(X, Y), 1) << "the point's own pixel still is";
    S->GetPointer()->SetStyle(psRectangle);
    S->OnGetPointerStyle = [](TChartSeries*, Integer I) { return I == 1 ? psNothing : psCircle; };
    EXPECT_EQ(S->Clicked(X + 3, Y), -1);
}

TEST_F(PointSeriesTest, ClickOnAPointerFiresOnClickPointer) {
    auto* S = Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}, {3, 60}});
    S->GetPointer()->Show();
    S->GetPointer()->SetHorizSize(4);
    S->GetPointer()->SetVertSize(4);
    std::vector<std::array<Integer, 3>> Fired;
    S->OnClickPointer = [&](TCustomSeries* Sender, Integer I, Integer X, Integer Y) {
        EXPECT_EQ(Sender, S);
        Fired.push_back({I, X, Y});
    };
    EXPECT_TRUE(S->RaiseClicked()) << "a visible pointer with a handler wants clicks";
    // No zoom started by the clicks.
    Chart->GetZoom()->Allow = false;
    Chart->SetAllowPanning(pmNone);
    Draw();
    const Integer X = S->CalcXPos(2), Y = S->CalcYPos(2);
    Chart->MouseDown(mbLeft, {}, X + 2, Y - 1);
    EXPECT_EQ(Fired, (std::vector<std::array<Integer, 3>>{{2, X + 2, Y - 1}}));
    // On the line between two pointers: a series click, not a pointer click.
    const Integer MX = (S->CalcXPos(0) + S->CalcXPos(1)) / 2;
    Fired.clear();
    Chart->MouseDown(mbLeft, {}, MX, (S->CalcYPos(0) + S->CalcYPos(1)) / 2);
    EXPECT_TRUE(Fired.empty());
    // An OnClick handler that cancels the click stops it.
    int Clicks = 0;
    S->OnClick = [&](TChartSeries*, Integer, TMouseButton, TShiftState, Integer, Integer) {
        ++Clicks;
        Chart->CancelMouse = true;
    };
    Chart->MouseDown(mbLeft, {}, X, Y);
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(Fired.empty());
    S->OnClick = {};
    S->GetPointer()->Hide();
    EXPECT_FALSE(S->RaiseClicked());
}

TEST_F(PointSeriesTest, FixedSettingsAndColours) {
    auto* P = Make<TPointSeries>({{0, 1}});
    auto* L = Make<TLineSeries>({{0, 1}});
    L->SetStairs(true);
    P->Assign(L);
    EXPECT_FALSE(P->GetShowLine()) << "a point series stays without a line";
    EXPECT_TRUE(P->GetPointer()->GetVisible());
    P->GetPointer()->SetColor(clRed);
    P->SetColorEachPoint(true);
    EXPECT_EQ(P->GetPointer()->GetColor(), clDefault);
    P->SetTransparency(40);
    EXPECT_EQ(P->GetPointer()->GetTransparency(), 40) << "the pointer's transparency";
    L->Assign(P);
    EXPECT_TRUE(L->GetShowLine());
    EXPECT_FALSE(L->GetPointer()->GetVisible()) << "a line copied from a point series";
}

// Pointers in 2D and 3D, each in its point's colour.
TEST_F(PointSeriesTest, PicturesWithPointers) {
    auto* P = Make<TPointSeries>({});
    auto* L = Make<TLineSeries>({});
    for (int I = 0; I < 10; ++I) {
        P->AddXY(I, 20 + (I * 37) % 60);
        L->AddXY(I, 50 + (I * 13) % 30);
    }
    P->SetColorEachPoint(true);
    L->GetPointer()->Show();
    L->GetPointer()->SetStyle(psCircle);
    L->SetStairs(true);
    Draw();
    SaveTestPicture(Bmp.get(), "point_line_pointers_2d");
    // Each pointer of the point series is filled with its point's colour (looked at beside
    // its centre, where the line series' steps do not pass).
    for (Integer I = 0; I < P->Count(); ++I)
        EXPECT_EQ(Bmp->GetCanvas()->GetPixel(P->CalcXPos(I) - 2, P->CalcYPos(I) - 1),
                  P->GetValueColor(I))
            << I;
    const std::vector<int> Flat = PixelColors(Bmp.get());
    Chart->SetView3D(true);
    Draw();
    SaveTestPicture(Bmp.get(), "point_line_pointers_3d");
    const std::vector<int> Deep = PixelColors(Bmp.get());
    EXPECT_GT(DifferentPixels(Flat, Deep), 1000);
    for (Integer I = 0; I < P->Count(); ++I) {
        const int Colour = P->GetValueColor(I);
        EXPECT_GT(CountPixels(Deep, [&](int C) { return C == Colour; }), 0) << I;
    }
}

} // namespace
