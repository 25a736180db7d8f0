// The vector series in a chart: shafts and exact arrow head points for each direction, head
// colours, the extremes of both ends, the sample spiral, bad values, and pictures.
#include "chart/series/ZelSurfa.h"
#include "chart/core/chart/Registries.h"
#include "tests/chart/series/Chart3DFixture.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using TLine = TRecording3DCanvas::Line;

class Vector3D : public Chart3DFixture {
protected:
    void SetUp() override {
        Chart3DFixture::SetUp();
        V = Make<TVector3DSeries>();
        FixAxes(0, 100, 0, 100, 0, 100);
    }
    TPoint3D Pos(Double X, Double Y, Double Z) {
        return TPoint3D{V->CalcXPosValue(X), V->CalcYPosValue(Y),
                        Chart->GetDepthAxis()->CalcPosValue(Z)};
    }
    static TPoint3D Offset(const TPoint3D& P, Integer DX, Integer DY) {
        return TPoint3D{P.X + DX, P.Y + DY, P.Z};
    }
    TVector3DSeries* V = nullptr;
};

TEST_F(Vector3D, ShaftAndEndHeadForEachDirection) {
    // Arrow width 4 back along the shaft, height 4 to each side (the defaults); screen Y grows
    // downwards.
    const struct {
        const char* Name;
        Double X1, Y1;
        TPoint Wing0, Wing1;
    } Cases[] = {
        {"right", 80, 50, {-4, -4}, {-4, 4}},
        {"up", 50, 80, {-4, 4}, {4, 4}},
        {"left", 20, 50, {4, 4}, {4, -4}},
        {"down", 50, 20, {4, -4}, {-4, -4}},
        // No length: the head opens to the left.
        {"none", 50, 50, {-4, -4}, {-4, 4}},
    };
    for (const auto& C : Cases) {
        V->Clear();
        V->AddVector(50, 50, 30, C.X1, C.Y1, 30);
        Draw();
        const TPoint3D S = Pos(50, 50, 30), E = Pos(C.X1, C.Y1, 30);
        const std::vector<TLine> Expected = {
            {S, E},
            {Offset(E, C.Wing0.X, C.Wing0.Y), E},
            {E, Offset(E, C.Wing1.X, C.Wing1.Y)},
        };
        EXPECT_EQ(Rec->Lines, Expected) << C.Name;
    }
}

TEST_F(Vector3D, HeadsOnADiagonalAndAtTheStart) {
    V->SetArrowWidth(10);
    V->SetArrowHeight(0);
    V->GetStartArrow()->SetVisible(true);
    // 45 degrees up and right on the screen: the end 150 pixels right of the start and 150
    // pixels up.
    Draw();
    const Double X1 = Chart->GetBottomAxis()->CalcPosPoint(V->CalcXPosValue(20) + 150);
    const Double Y1 = Chart->GetLeftAxis()->CalcPosPoint(V->CalcYPosValue(20) - 150);
    V->AddVector(20, 20, 50, X1, Y1, 50);
    Draw();
    const TPoint3D S = Pos(20, 20, 50), E = Pos(X1, Y1, 50);
    ASSERT_EQ(E.X - S.X, S.Y - E.Y);
    // Ten pixels back along the shaft: 7 across and 7 down, rounded; both heads point the
    // same way, so the start head opens towards the start as well.
    const std::vector<TLine> Expected = {
        {S, E},
        {Offset(S, -7, 7), S},
        {S, Offset(S, -7, 7)},
        {Offset(E, -7, 7), E},
        {E, Offset(E, -7, 7)},
    };
    EXPECT_EQ(Rec->Lines, Expected);
    // Without either head only the shaft is drawn.
    V->GetStartArrow()->SetVisible(false);
    V->GetEndArrow()->SetVisible(false);
    Draw();
    EXPECT_EQ(Rec->Lines, std::vector<TLine>{Expected[0]});
}

TEST_F(Vector3D, HeadColourFollowsTheVectorUnlessSet) {
    V->SetUseColorRange(false);
    V->SetColorEachPoint(true);
    V->AddVector(20, 50, 50, 80, 50, 50, String(), clRed);
    V->GetPen()->SetWidth(3);
    V->GetEndArrow()->SetWidth(3);
    Chart->SetView3DWalls(false);
    Chart->GetBottomAxis()->GetGrid()->SetVisible(false);
    Chart->GetLeftAxis()->GetGrid()->SetVisible(false);
    Draw();
    const TPoint3D E = Pos(80, 50, 50);
    const TPoint Wing = Screen(E.X - 3, E.Y - 3, E.Z);
    const TPoint Shaft = Screen(E.X - 30, E.Y, E.Z);
    EXPECT_EQ(Bmp->GetCanvas()->GetPixel(Shaft.X, Shaft.Y), clRed);
    EXPECT_EQ(Bmp->GetCanvas()->GetPixel(Wing.X, Wing.Y), clRed);
    V->GetEndArrow()->SetColor(clBlue);
    Draw();
    EXPECT_EQ(Bmp->GetCanvas()->GetPixel(Shaft.X, Shaft.Y), clRed);
    EXPECT_EQ(Bmp->GetCanvas()->GetPixel(Wing.X, Wing.Y), clBlue);
}

TEST_F(Vector3D, CloneKeepsEndsAndArrows) {
    V->AddVector(1, 2, 3, 4, 5, 6);
    V->SetArrowWidth(7);
    V->SetArrowHeight(9);
    V->GetStartArrow()->SetVisible(true);
    V->GetEndArrow()->SetColor(clBlue);
    auto* C = dynamic_cast<TVector3DSeries*>(CloneChartSeries(V));
    ASSERT_NE(C, nullptr);
    ASSERT_EQ(C->Count(), 1);
    EXPECT_EQ(C->GetZValue(0), 3);
    EXPECT_EQ(C->GetEndXValues()->Value[0], 4);
    EXPECT_EQ(C->GetEndYValues()->Value[0], 5);
    EXPECT_EQ(C->GetEndZValues()->Value[0], 6);
    EXPECT_EQ(C->GetArrowWidth(), 7);
    EXPECT_EQ(C->GetArrowHeight(), 9);
    EXPECT_TRUE(C->GetStartArrow()->Visible());
    EXPECT_EQ(C->GetEndArrow()->GetColor(), clBlue);
}

TEST(VectorSeries, ExtremesHoldBothEnds) {
    TVector3DSeries V(nullptr);
    V.AddVector(0, 5, 0, -3, 1, 2);
    V.AddVector(4, 2, 1, 1, 9, 5);
    EXPECT_EQ(V.MinXValue(), -3);
    EXPECT_EQ(V.MaxXValue(), 4);
    EXPECT_EQ(V.MinYValue(), 1);
    EXPECT_EQ(V.MaxYValue(), 9);
    EXPECT_EQ(V.MinZValue(), 0);
    EXPECT_EQ(V.MaxZValue(), 5);
    // An end that is not a number leaves the extremes to the others.
    TVector3DSeries W(nullptr);
    W.AddVector(1, 1, 1, std::numeric_limits<Double>::quiet_NaN(), 1, 1);
    W.AddVector(2, 1, 1, 3, 1, 1);
    EXPECT_EQ(W.MinXValue(), 1);
}

TEST(VectorSeries, SampleSpiralTurnsOncePerVectorForFour) {
    TVector3DSeries V(nullptr);
    V.AddSampleValues(4);
    ASSERT_EQ(V.Count(), 4);
    for (Integer I = 0; I < 4; ++I) {
        SCOPED_TRACE(I);
        // u = 2 pi I: sine 0, cosine 1.
        EXPECT_NEAR(V.XValues()->Value[I], I, 1e-9);
        EXPECT_EQ(V.YValues()->Value[I], I);
        EXPECT_NEAR(V.GetZValue(I), 1, 1e-9);
        EXPECT_NEAR(V.GetEndXValues()->Value[I], I, 1e-9);
        EXPECT_NEAR(V.GetEndYValues()->Value[I], I, 1e-9);
        EXPECT_NEAR(V.GetEndZValues()->Value[I], I + 1, 1e-9);
    }
    EXPECT_EQ(V.NumSampleValues(), 250);
}

TEST_F(Vector3D, BadValuesAndNullVectorsLeaveNoTrace) {
    const Double NaN = std::numeric_limits<Double>::quiet_NaN();
    V->GetMarks()->SetVisible(true);
    V->AddVector(30, 30, 30, 30, 30, 30); // no length
    V->AddVector(40, 40, 40, 50, 50, 50);
    Draw();
    EXPECT_EQ(Rec->Lines.size(), 6u);
    TBitmap Clean;
    Clean.Assign(Bmp.get());
    // Start Y values within the others', so the colour range stays as it was.
    V->AddVector(NaN, 35, 1, 2, 2, 2);
    V->AddVector(1, 35, 1, 2, 2, std::numeric_limits<Double>::infinity());
    V->AddVector(10, 35, 10, 20, 20, 20, String(), clNone);
    Draw();
    EXPECT_EQ(Rec->Lines.size(), 6u);
    EXPECT_EQ(DifferentPixels(Clean), 0);
}

// The sample spiral draws; a star of arrows shows each arrow in its colour.
TEST(VectorSeries, PicturesOfTheSampleSpiral) {
    Zelconst_Initialize();
    Zelproco_Initialize();
    {
        TPanel Host(nullptr);
        Host.SetBounds(0, 0, 800, 700);
        TChart Chart(nullptr);
        Chart.SetParent(&Host);
        Chart.SetBounds(0, 0, 600, 450);
        Chart.GetLegend()->SetVisible(false);
        Chart.SetView3D(true);
        TView3DOptions* O = Chart.View3DOptions();
        O->SetOrthogonal(false);
        O->SetRotation(330);
        O->SetElevation(345);
        O->SetPerspective(25);
        auto* V = new TVector3DSeries(&Chart);
        Chart.AddSeries(V);
        V->GetMarks()->SetVisible(false);
        V->FillSampleValues(0);
        V->GetStartArrow()->SetVisible(true);
        V->GetStartArrow()->SetColor(clGray);
        TBitmap Bmp;
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(600, 450);
        V->SetActive(false);
        Chart.Draw(Bmp.GetCanvas(), TRect{0, 0, 600, 450});
        const std::vector<int> Empty = PixelColors(&Bmp);
        V->SetActive(true);
        Chart.Draw(Bmp.GetCanvas(), TRect{0, 0, 600, 450});
        SaveTestPicture(&Bmp, "vector3d_spiral");
        EXPECT_GT(DifferentPixels(Empty, PixelColors(&Bmp)), 1000);
        V->Clear();
        V->SetArrowWidth(10);
        V->SetArrowHeight(5);
        const TColor Colors[] = {clRed,  clGreen,  clBlue, clMaroon,
                                 clNavy, clPurple, clTeal, clBlack};
        for (Integer I = 0; I < 8; ++I) {
            const Double A = I * std::numbers::pi / 4;
            V->AddVector(0, 0, 0, std::cos(A), std::sin(A), I % 2, String(), Colors[I]);
        }
        Chart.Draw(Bmp.GetCanvas(), TRect{0, 0, 600, 450});
        SaveTestPicture(&Bmp, "vector3d_star");
        // Every arrow shows in its own colour.
        const std::vector<int> Star = PixelColors(&Bmp);
        for (TColor Colour : Colors)
            EXPECT_GT(CountPixels(Star, [&](int C) { return C == Colour; }), 0) << Colour;
    }
    Zelproco_Finalize();
    Zelconst_Finalize();
}

} // namespace
