// The 3D point and bubble series in a chart: the joining lines around null points, base lines,
// pointer depths, bubble radii in pixels, the value ranges widened by the radii, clicks on
// points and bubbles, bad values, the gallery entries of the unit, and pictures.
#include "chart/series/ZelPoin3.h"
#include "chart/core/chart/Registries.h"
#include "tests/chart/series/Chart3DFixture.h"

#include <cmath>
#include <limits>

namespace {

// Stands for a value that is not a number, fed as radius, coordinate or depth so the tests can
// check that such points are skipped rather than drawn or used for ranges.
constexpr Double NaN = std::numeric_limits<Double>::quiet_NaN();

class Point3D : public Chart3DFixture {
protected:
    // Where the series puts point I before projection.
    TPoint3D At(TPoint3DSeries* S, Integer I) {
        // Built from the series' own position functions, so expectations follow whatever axis
        // scales the last Draw left, not hand-computed pixels.
        return TPoint3D{S->CalcXPos(I), S->CalcYPos(I), S->CalcZPos(I)};
    }
    // Screen position of point I.
    TPoint ScreenOf(TPoint3DSeries* S, Integer I) {
        // Goes through the fixture's Screen projection, so the point clicked is the one the chart
        // shows under the current 3D view.
        const TPoint3D P = At(S, I);
        return Screen(P.X, P.Y, P.Z);
    }
};

// Each case lists the null points and the segments expected between them. With nulls {2}, point 1
// joins straight to point 3, giving segments 0-1 and 1-3. With nulls {1, 2}, the only segment is
// 0-3.
TEST_F(Point3D, LinesJoinTheLastDrawnPointAcrossNullPoints) {
    const struct {
        std::vector<Integer> Nulls;
        std::vector<std::pair<Integer, Integer>> Segments;
    } Cases[] = {
        {{}, {{0, 1}, {1, 2}, {2, 3}}},
        {{2}, {{0, 1}, {1, 3}}},
        {{1, 2}, {{0, 3}}},
        // A null first point starts no line, in this pass or the next.
        {{0}, {{1, 2}, {2, 3}}},
        {{3}, {{0, 1}, {1, 2}}},
    };
    for (const auto& C : Cases) {
        // Each case starts on an empty chart, so lines recorded by the previous case's series
        // cannot leak into this one.
        Chart->FreeAllSeries();
        auto* S = Make<TPoint3DSeries>();
        // With pointers hidden, the expected list holds only joining segments and must match the
        // recorded lines exactly.
        S->GetPointer()->SetVisible(false);
        const Double Ys[] = {10, 40, 20, 30};
        for (Integer I = 0; I < 4; ++I) {
            bool Null = false;
            for (Integer N : C.Nulls)
                Null = Null || N == I;
            // A point becomes null by having the colour clNone. Z is twice the index, so every
            // segment also moves in depth.
            S->AddXYZ(I, Ys[I], I * 2, String(), Null ? clNone : clDefault);
        }
        std::vector<TRecording3DCanvas::Line> Expected;
        // Drawn twice because a second pass must not start a line from a null first point or carry
        // one over from the first pass. Expected is rebuilt after each Draw since At reads the
        // positions just laid out.
        for (int Pass = 0; Pass < 2; ++Pass) {
            Draw();
            Expected.clear();
            for (auto [A, B] : C.Segments)
                Expected.push_back({At(S, A), At(S, B)});
            EXPECT_EQ(Rec->Lines, Expected) << "nulls " << C.Nulls.size() << " pass " << Pass;
        }
    }
}

// With the line pen hidden and base lines on, the only recorded lines are base lines. Each runs
// from the bottom of the pointer down to the left axis's end.
TEST_F(Point3D, HiddenLinePenAndBaseLines) {
    auto* S = Make<TPoint3DSeries>();
    S->GetPointer()->SetVisible(false);
    S->GetLinePen()->SetVisible(false);
    S->GetBaseLine()->SetVisible(true);
    // The lowest point sits on the axis end: its pointer reaches below it, so no base line.
    S->AddXYZ(0, 0, 0);
    S->AddXYZ(1, 50, 1);
    S->AddXYZ(2, 100, 2);
    Draw();
    // The pixel end of the vertical axis, where each base line stops.
    const Integer AxisEnd = Chart->GetLeftAxis()->IEndPos();
    const Integer V = S->GetPointer()->GetVertSize();
    std::vector<TRecording3DCanvas::Line> Expected;
    for (Integer I : {1, 2}) {
        const TPoint3D P = At(S, I);
        // Starts V pixels below the point's centre, at the bottom of its pointer. Point 0 has the
        // lowest value and sits on the axis end, so it gets no base line.
        Expected.push_back({TPoint3D{P.X, P.Y + V, P.Z}, TPoint3D{P.X, AxisEnd, P.Z}});
    }
    EXPECT_EQ(Rec->Lines, Expected);
}

// The depth axis is fixed at 0..10 so that one unit spans a known pixel count. The check that this
// count is over four keeps the three cases apart.
TEST_F(Point3D, PointerDepthIsAtLeastOnePixelEachSide) {
    auto* S = Make<TPoint3DSeries>();
    S->AddXYZ(0, 0, 0);
    S->AddXYZ(10, 10, 10);
    Chart->SetChart3DPercent(100);
    Chart->GetDepthAxis()->SetMinMax(0, 10);
    Draw();
    const Integer PixelsPerUnit = Chart->GetDepthAxis()->CalcSizeValue(1);
    ASSERT_GT(PixelsPerUnit, 4);
    const struct {
        Double DepthSize;
        Integer HalfSpan;
    } Cases[] = {
        {0, 1},
        {2, PixelsPerUnit},
        // Half the pixel size, truncated.
        {3, Chart->GetDepthAxis()->CalcSizeValue(3) / 2},
    };
    for (const auto& C : Cases) {
        S->SetDepthSize(C.DepthSize);
        // Fills StartZ, MiddleZ and EndZ for point 1 from the current DepthSize.
        S->CalcZPositions(1);
        EXPECT_EQ(S->MiddleZ, S->CalcZPos(1)) << C.DepthSize;
        // A depth of 0 still spans one pixel on each side. A depth of 2 spans one unit on each
        // side. A depth of 3 that covers 25 pixels gives a half span of 12.
        EXPECT_EQ(S->MiddleZ - S->StartZ, C.HalfSpan) << C.DepthSize;
        EXPECT_EQ(S->EndZ - S->MiddleZ, C.HalfSpan) << C.DepthSize;
    }
    // The depth axis makes room for the last pointer's depth.
    EXPECT_EQ(S->MaxZValue(), 13);
    // The last DepthSize set was 3, so the range grows only upward: 10 + 3 = 13 at the top, while
    // the bottom stays at 0.
    EXPECT_EQ(S->MinZValue(), 0);
}

// Point 2 repeats point 1 exactly, so a hit at that place must report the earlier index.
TEST_F(Point3D, ClickSelectsTheFirstPointerWithinItsHalfSizes) {
    auto* S = Make<TPoint3DSeries>();
    S->AddXYZ(0, 0, 0);
    S->AddXYZ(5, 50, 5);
    S->AddXYZ(5, 50, 5); // the same place: the first one wins
    S->AddXYZ(10, 100, 10);
    Draw();
    const TPoint P = ScreenOf(S, 1);
    const Integer H = S->GetPointer()->GetHorizSize(), V = S->GetPointer()->GetVertSize();
    const struct {
        Integer DX, DY, Expected;
    } Cases[] = {
        {0, 0, 1}, {H - 1, 0, 1}, {0, V - 1, 1}, {1 - H, 1 - V, 1}, {H, 0, -1}, {0, -V, -1},
    };
    // Offsets up to H - 1 and V - 1 in either direction hit point 1. An offset of H across or V up
    // misses, so the half sizes bound the hit strictly.
    for (const auto& C : Cases)
        EXPECT_EQ(S->Clicked(P.X + C.DX, P.Y + C.DY), C.Expected) << C.DX << "," << C.DY;
    const TPoint Last = ScreenOf(S, 3);
    EXPECT_EQ(S->Clicked(Last.X, Last.Y), 3);
    // Hidden pointers are not hit; a point without colour is not hit either.
    S->SetValueColor(3, clNone);
    EXPECT_EQ(S->Clicked(Last.X, Last.Y), -1);
    // Once the pointer is hidden, even the centre of point 1 misses.
    S->GetPointer()->SetVisible(false);
    EXPECT_EQ(S->Clicked(P.X, P.Y), -1);
}

TEST_F(Point3D, MouseDownOnAPointerRaisesOnClickPointer) {
    auto* S = Make<TPoint3DSeries>();
    S->AddXYZ(0, 0, 0);
    S->AddXYZ(5, 50, 5);
    S->AddXYZ(10, 100, 10);
    Draw();
    // Starts at -2, a value neither a point index nor the -1 that Clicked uses for no hit, so an
    // event that never fires can be told apart.
    Integer Clicked = -2;
    TChartSeries* From = nullptr;
    S->OnClickPointer = [&](TPoint3DSeries* Sender, Integer ValueIndex, Integer, Integer) {
        From = Sender;
        Clicked = ValueIndex;
    };
    // Checked after the handler is assigned, because MouseDown only routes to series that report
    // they take clicks.
    EXPECT_TRUE(S->RaiseClicked());
    const TPoint P = ScreenOf(S, 1);
    Chart->MouseDown(mbLeft, {}, P.X, P.Y);
    EXPECT_EQ(Clicked, 1);
    EXPECT_EQ(From, S);
    // A click handler that takes the click stops the pointer event.
    Clicked = -2;
    // Setting CancelMouse in OnClick makes the chart stop before OnClickPointer, so Clicked keeps
    // its sentinel.
    S->OnClick = [&](TChartSeries*, Integer, TMouseButton, TShiftState, Integer, Integer) {
        Chart->CancelMouse = true;
    };
    Chart->MouseDown(mbLeft, {}, P.X, P.Y);
    EXPECT_EQ(Clicked, -2);
}

TEST_F(Point3D, LegendSymbolColourWithAPointerStyleHandler) {
    auto* S = Make<TPoint3DSeries>();
    S->AddXYZ(1, 1, 1, String(), clRed);
    S->OnGetPointerStyle = [](TChartSeries*, Integer) { return psRectangle; };
    Draw();
    // The pointer's own colour when it has one, else the point's.
    for (TColor Own : {clDefault, clBlue}) {
        S->GetPointer()->SetColor(Own);
        // Cleared before each legend draw so exactly one rectangle colour is recorded per case.
        Rec->Clear();
        S->DrawLegendShape(0, TRect{10, 10, 30, 24});
        ASSERT_EQ(Rec->RectangleColors.size(), 1u);
        // With the default pointer colour the symbol takes the point's red; an explicit blue
        // overrides it.
        EXPECT_EQ(Rec->RectangleColors[0], Own == clDefault ? clRed : clBlue);
    }
}

// ---- Bubbles -----------------------------------------------------------------------------------

class Bubble3D : public Point3D {
protected:
    void SetUp() override {
        Point3D::SetUp();
        // Made after the base setup, so every bubble test starts with this one bubble series on
        // the chart.
        B = Make<TBubble3DSeries>();
    }
    TBubble3DSeries* B = nullptr;
};

TEST_F(Bubble3D, RadiiInPixelsFollowTheVerticalAxis) {
    B->AddBubble(10, 10, 10, 5);
    B->AddBubble(30, 60, 50, 20);
    B->AddBubble(50, 40, 90, 1);
    Draw();
    ASSERT_EQ(Rec->Circles.size(), 3u);
    TChartAxis* Left = Chart->GetLeftAxis();
    const TRect& R = Chart->ChartRect;
    for (Integer I = 0; I < 3; ++I) {
        SCOPED_TRACE(I);
        const TRect Box = Rec->Circles[I].Box;
        // For the first bubble, Y 10 with radius 5, the box should reach from the axis position of
        // 15 down to that of 5. The one-pixel tolerance allows for rounding.
        const Double Y = B->YValues()->Value[I], Radius = B->GetRadiusValues()->Value[I];
        // A circle: as wide as high, centred on the point.
        EXPECT_EQ(Box.Right - Box.Left, Box.Bottom - Box.Top);
        EXPECT_EQ((Box.Left + Box.Right) / 2, B->CalcXPos(I));
        EXPECT_EQ((Box.Top + Box.Bottom) / 2, B->CalcYPos(I));
        // Its top and bottom are where the axis puts Y + radius and Y - radius.
        EXPECT_NEAR(Box.Top, Left->CalcYPosValue(Y + Radius), 1);
        EXPECT_NEAR(Box.Bottom, Left->CalcYPosValue(Y - Radius), 1);
        // The axes were widened to hold it whole.
        EXPECT_GE(Box.Top, R.Top);
        EXPECT_LE(Box.Bottom, R.Bottom);
        // Drawn at the point's depth; the bubble extends behind it.
        EXPECT_EQ(Rec->Circles[I].Z, B->CalcZPos(I));
        B->CalcZPositions(I);
        // The depth half span is the radius measured on the depth axis, at least one pixel. The
        // bubble starts at the point's Z and extends 2 * D behind it.
        const Integer D = std::max(1, Chart->GetDepthAxis()->CalcSizeValue(Radius));
        EXPECT_EQ(B->StartZ, B->CalcZPos(I));
        EXPECT_EQ(B->MiddleZ, B->StartZ + D);
        EXPECT_EQ(B->EndZ, B->StartZ + 2 * D);
    }
}

TEST_F(Bubble3D, RangesWidenedByTheRadii) {
    B->AddBubble(0, 10, 100, 5);
    B->AddBubble(1, 30, 40, 1);
    B->AddBubble(2, 20, 60, 12);
    // The Y bounds are the largest Y + radius and the smallest Y - radius over all points. The
    // maximum is max(15, 31, 32) = 32 and the minimum is min(5, 29, 8) = 5.
    EXPECT_EQ(B->MaxYValue(), 32);
    EXPECT_EQ(B->MinYValue(), 5);
    // Z uses the same rule with the same radii: 100 + 5 = 105 at the top and 40 - 1 = 39 at the
    // bottom.
    EXPECT_EQ(B->MaxZValue(), 105);
    EXPECT_EQ(B->MinZValue(), 39);
    B->SetDepthSize(10);
    // With DepthSize 10 the top becomes 100 + 10 = 110.
    EXPECT_EQ(B->MaxZValue(), 110);
    // Radii that are not numbers, or negative, never narrow the range of the values.
    B->AddBubble(3, 0, 0, NaN);
    B->AddBubble(4, 50, 50, -100);
    // The raw values 50 and 0 become the bounds, so the NaN and negative radii added nothing in
    // either direction.
    EXPECT_EQ(B->MaxYValue(), 50);
    EXPECT_EQ(B->MinYValue(), 0);
}

TEST_F(Bubble3D, ClickUsesEachBubblesOwnRadius) {
    B->AddBubble(10, 50, 50, 20);
    B->AddBubble(90, 50, 50, 1); // drawn last, and small
    Draw();
    const TPoint Big = ScreenOf(B, 0);
    // The big bubble's radius in pixels on the vertical axis. It must exceed ten so the two-pixel
    // margins inside and the one pixel outside are meaningful.
    const Integer R = Chart->GetLeftAxis()->CalcSizeValue(20);
    ASSERT_GT(R, 10);
    EXPECT_EQ(B->Clicked(Big.X + R - 2, Big.Y), 0);
    EXPECT_EQ(B->Clicked(Big.X, Big.Y - (R - 2)), 0);
    EXPECT_EQ(B->Clicked(Big.X + R + 1, Big.Y), -1);
    // Neither drawing nor the hit test changes the pointer's own sizes, which layouts store:
    // the last bubble's radius is under one pixel.
    const Integer Own = 4;
    EXPECT_EQ(B->GetPointer()->GetHorizSize(), Own);
    EXPECT_EQ(B->GetPointer()->GetVertSize(), Own);
    // A near-zero radius for the second bubble, to check that drawing it does not overwrite the
    // pointer sizes shown above.
    B->GetRadiusValues()->Value[1] = 1e-6;
    Draw();
    EXPECT_EQ(B->Clicked(Big.X, Big.Y), 0);
    EXPECT_EQ(B->GetPointer()->GetHorizSize(), Own);
    EXPECT_EQ(B->GetPointer()->GetVertSize(), Own);
}

TEST_F(Bubble3D, BadValuesDrawNothingOutsideTheChart) {
    auto* V = Make<TPoint3DSeries>();
    // With margins not inflated and the axes fixed, the empty and filled draws share one layout,
    // so pixel differences come only from the series.
    V->GetPointer()->SetInflateMargins(false);
    B->GetPointer()->SetInflateMargins(false);
    FixAxes(0, 100, 0, 100, 0, 100);
    Draw();
    // Holds the picture with no points, used as the reference for changed pixels.
    TBitmap Empty;
    Empty.Assign(Bmp.get());

    const Double Inf = std::numeric_limits<Double>::infinity();
    B->AddBubble(50, 50, 50, 0);
    B->AddBubble(60, 50, 50, -10);
    B->AddBubble(70, 50, 50, NaN);
    B->AddBubble(NaN, 50, 50, 10);
    B->AddBubble(20, Inf, 50, 10);
    B->AddBubble(20, 20, NaN, 10);
    B->AddBubble(95, 95, 95, 1e12); // far larger than the chart
    B->AddBubble(-500, 400, 1000, 30);
    V->AddXYZ(NaN, 10, 10);
    V->AddXYZ(10, 10, 10);
    V->AddXYZ(1e300, -1e300, 1e300);
    V->AddXYZ(20, 20, Inf);
    Draw();
    Save("bubble3d_bad_values");

    // Only the finite points are drawn.
    EXPECT_EQ(Rec->Circles.size(), 4u);
    EXPECT_EQ(Rec->Lines.size(), 1u);
    // Every changed pixel lies within the chart's cube as projected.
    const TRect& R = Chart->ChartRect;
    TRect Box{R.Left, R.Top, R.Right, R.Bottom};
    // Projects the chart rectangle's corners at the front and back depths and grows Box to cover
    // all of them.
    for (Integer Z : {0, Chart->Width3D})
        for (TPoint P : {TPoint{R.Left, R.Top}, TPoint{R.Right, R.Bottom}}) {
            const TPoint Q = Screen(P.X, P.Y, Z);
            Box.Left = std::min(Box.Left, Q.X);
            Box.Top = std::min(Box.Top, Q.Y);
            Box.Right = std::max(Box.Right, Q.X);
            Box.Bottom = std::max(Box.Bottom, Q.Y);
        }
    Integer Changed = 0, Outside = 0;
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X) {
            if (Bmp->GetCanvas()->GetPixel(X, Y) == Empty.GetCanvas()->GetPixel(X, Y)) continue;
            ++Changed;
            // A one-pixel margin around the projected cube allows for pen width and rounding.
            if (X < Box.Left - 1 || X > Box.Right + 1 || Y < Box.Top - 1 || Y > Box.Bottom + 1)
                ++Outside;
        }
    // Guards against a pass where nothing was drawn, which would make the outside count vacuously
    // zero.
    EXPECT_GT(Changed, 0);
    EXPECT_EQ(Outside, 0);
}

TEST_F(Bubble3D, PointsWithoutAPlaceLeaveNoTrace) {
    FixAxes(0, 100, 0, 100, 0, 100);
    B->GetMarks()->SetVisible(true);
    auto* P = Make<TPoint3DSeries>();
    P->GetMarks()->SetVisible(true);
    B->AddBubble(50, 50, 50, 5);
    P->AddXYZ(30, 30, 30);
    P->AddXYZ(60, 40, 30);
    Draw();
    TBitmap Clean;
    Clean.Assign(Bmp.get());
    const Double Bad[][4] = {
        {NaN, 10, 10, 5}, {10, NaN, 10, 5}, {10, 10, NaN, 5}, {10, 10, 10, NaN}};
    for (const auto& V : Bad) {
        B->AddBubble(V[0], V[1], V[2], V[3]);
        // The last row has only a NaN radius, which the point series has no use for. Adding it
        // there would be a valid point that really draws.
        if (std::isfinite(V[3])) P->AddXYZ(V[0], V[1], V[2]);
    }
    Draw();
    // No pointer, line or mark of them, and the drawn ones as before.
    EXPECT_EQ(DifferentPixels(Clean), 0);
}

TEST_F(Bubble3D, AutomaticAxesStayFiniteWithBadValues) {
    B->AddBubble(NaN, NaN, NaN, NaN);
    B->AddBubble(1, 10, 1, 5);
    B->AddBubble(2, 20, 2, -3);
    B->AddBubble(3, 30, 3, 0);
    Draw();
    for (TChartAxis* A : {Chart->GetLeftAxis(), Chart->GetBottomAxis(),
                          static_cast<TChartAxis*>(Chart->GetDepthAxis())}) {
        EXPECT_TRUE(std::isfinite(A->GetMinimum()));
        EXPECT_TRUE(std::isfinite(A->GetMaximum()));
    }
    // Only the all-NaN row is skipped; the negative and zero radii still draw circles.
    EXPECT_EQ(Rec->Circles.size(), 3u);
}

TEST_F(Bubble3D, CloneKeepsRadiiAndSettings) {
    B->AddBubble(1, 2, 3, 4);
    B->AddBubble(5, 6, 7, 8);
    B->SetDepthSize(2);
    B->GetBaseLine()->SetVisible(true);
    B->GetPointer()->SetDraw3D(false);
    auto* C = dynamic_cast<TBubble3DSeries*>(CloneChartSeries(B));
    ASSERT_NE(C, nullptr);
    ASSERT_EQ(C->Count(), 2);
    EXPECT_EQ(C->GetZValue(1), 7);
    EXPECT_EQ(C->GetRadiusValues()->Value[1], 8);
    EXPECT_EQ(C->GetDepthSize(), 2);
    EXPECT_TRUE(C->GetBaseLine()->Visible());
    EXPECT_FALSE(C->GetPointer()->GetDraw3D());
    // Values that were not set before cloning: a bubble's pointer style and its hidden line pen.
    EXPECT_EQ(C->GetPointer()->GetStyle(), psCircle);
    EXPECT_FALSE(C->GetLinePen()->Visible());
}

// ---- Registration ------------------------------------------------------------------------------

TEST(ZelPoin3Unit, RegistersBothSeriesOnceOnThe3DPage) {
    // The units this one registers into are started first and shut down last, in reverse order.
    Zelconst_Initialize();
    Zelproco_Initialize();
    auto Entries = [] {
        std::vector<TZelSeriesType*> R;
        // Finds this unit's entries among all registered types. The null check covers a registry
        // that does not exist.
        for (Integer I = 0; ZelSeriesTypes != nullptr && I < ZelSeriesTypes->Count(); ++I) {
            TZelSeriesType* T = ZelSeriesTypes->Get(I);
            if (T->SeriesClass == TPoint3DSeries::StaticClass() ||
                T->SeriesClass == TBubble3DSeries::StaticClass())
                R.push_back(T);
        }
        return R;
    };
    ZelPoin3_Initialize();
    // A second start must not add duplicate entries, as the count of two below shows.
    ZelPoin3_Initialize();
    const auto R = Entries();
    ASSERT_EQ(R.size(), 2u);
    EXPECT_EQ(R[0]->SeriesClass, TPoint3DSeries::StaticClass());
    EXPECT_EQ(R[0]->GetDescription(), "Point 3D");
    EXPECT_EQ(R[1]->SeriesClass, TBubble3DSeries::StaticClass());
    EXPECT_EQ(R[1]->GetDescription(), "Bubble 3D");
    for (TZelSeriesType* T : R) {
        EXPECT_EQ(T->GetGalleryPage(), "3D");
        EXPECT_EQ(T->NumGallerySeries, 1);
    }
    EXPECT_NE(GetClass("TBubble3DSeries"), nullptr);
    ZelPoin3_Finalize();
    EXPECT_TRUE(Entries().empty());
    // A second shut-down follows one that already removed the entries.
    ZelPoin3_Finalize();
    // It can start again after a shut-down.
    ZelPoin3_Initialize();
    EXPECT_EQ(Entries().size(), 2u);
    ZelPoin3_Finalize();
    EXPECT_TRUE(Entries().empty());
    Zelproco_Finalize();
    Zelconst_Finalize();
}

// ---- Pictures ----------------------------------------------------------------------------------

class Point3DPictures : public Chart3DFixture {
protected:
    void SetUp() override {
        Chart3DFixture::SetUp();
        TView3DOptions* O = Chart->View3DOptions();
        O->SetOrthogonal(false);
        // Turns the view off-orthogonal with rotation and elevation, so depth shows in the
        // pictures.
        O->SetRotation(345);
        O->SetElevation(345);
        O->SetPerspective(0);
    }
};

// Every point shows in its own colour; marks, the legend, bubbles and the flat view each
// change the picture.
TEST_F(Point3DPictures, PointsBubblesAndStyles) {
    auto* P = Make<TPoint3DSeries>();
    P->GetBaseLine()->SetVisible(true);
    P->SetColorEachPoint(true);
    for (Integer I = 0; I < 24; ++I)
        P->AddXYZ(I, 50 + 40 * std::sin(I * 0.5), 50 + 40 * std::cos(I * 0.5), String(),
                  I == 10 ? clNone : clDefault);
    // An inactive series draws nothing, which gives the background used for comparison below.
    P->SetActive(false);
    Draw();
    const std::vector<int> Empty = PixelColors(Bmp.get());
    P->SetActive(true);
    Draw();
    Save("point3d_spiral");
    const std::vector<int> Spiral = PixelColors(Bmp.get());
    for (Integer I = 0; I < P->Count(); ++I) {
        if (I == 10) continue;
        const int Colour = P->GetValueColor(I);
        EXPECT_GT(CountPixels(Spiral, [&](int C) { return C == Colour; }), 0) << I;
    }

    P->GetPointer()->SetStyle(psTriangle);
    P->SetLineTransparency(60);
    P->SetDepthSize(5);
    P->GetMarks()->SetVisible(true);
    P->GetMarks()->SetDrawEvery(4);
    Chart->GetLegend()->SetVisible(true);
    Draw();
    Save("point3d_triangles_transparent_line_marks_legend");
    // More than 500 changed pixels shows that the triangles, transparent line, marks and legend
    // altered the picture.
    EXPECT_GT(DifferentPixels(Spiral, PixelColors(Bmp.get())), 500);
    Chart->GetLegend()->SetVisible(false);

    Chart->FreeAllSeries();
    auto* B = Make<TBubble3DSeries>();
    B->GetPointer()->GetGradient()->SetVisible(true);
    // A fixed seed keeps the random bubbles, and so the saved picture, the same on every run.
    RandSeed = 7;
    for (Integer I = 0; I < 30; ++I)
        B->AddBubble(I, Random(100), Random(100), 2 + Random(8));
    Draw();
    Save("bubble3d_gradient");
    const std::vector<int> Bubbles = PixelColors(Bmp.get());
    // A picture counts as changed when more than a fiftieth of all pixels differ. The flat view
    // uses the same threshold.
    EXPECT_GT(DifferentPixels(Empty, Bubbles), W * H / 50);
    Chart->SetView3D(false);
    Draw();
    Save("bubble3d_flat_chart");
    EXPECT_GT(DifferentPixels(Bubbles, PixelColors(Bmp.get())), W * H / 50);
}

} // namespace
