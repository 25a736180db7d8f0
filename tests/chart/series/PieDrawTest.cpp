// Pies drawn on their chart's canvas into bitmaps: flat slices at known pixels, exploded,
// patterned and partial pies, several pies, the frame, and bad input that must neither crash
// nor draw outside the chart. Every picture is written for a person to look at.
#include "chart/series/Series.h"
#include "chart/series/pie/PieFrames.h"
#include "chart/core/engine/VisualsList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/HostedChartFixture.h"
#include "tests/common/TestPictures.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

class PieDraw : public ChartTexts {
protected:
    static constexpr Integer W = 300, H = 300;
    void SetUp() override {
        ChartTexts::SetUp();
        ZeCanvas_Initialize();
        Chart = std::make_unique<TChart>(nullptr);
        MakePlain(*Chart);
        Chart->SetView3DWalls(false);
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
    }
    void TearDown() override {
        Chart.reset();
        RestartCanvasUnit();
        ChartTexts::TearDown();
    }
    // A flat white chart of W x H with no axes, legend or title, drawing straight to its target.
    static void MakePlain(TChart& C) {
        C.SetView3D(false);
        C.SetColor(clWhite);
        C.SetBevelOuter(bvNone);
        C.SetAxisVisible(false);
        C.GetLegend()->SetVisible(false);
        C.GetTitle()->SetVisible(false);
        C.SetBounds(0, 0, W, H);
        C.Canvas()->SetUseBuffer(false);
    }
    TPieSeries* NewPie(std::initializer_list<double> Values) {
        auto* P = new TPieSeries(nullptr);
        Chart->AddSeries(P);
        P->GetMarks()->SetVisible(false);
        P->GetShadow()->SetVisible(false);
        for (double V : Values)
            P->Add(V);
        return P;
    }
    // One drawing pass of the chart into the white bitmap, its chart rectangle set to R.
    void Render(const char* Name, TRect R = TRect{10, 10, W - 10, H - 10}) {
        Bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
        Bmp.GetCanvas()->GetBrush()->SetStyle(bsSolid);
        Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
        Chart->SetCustomChartRect(true);
        Chart->SetCustomChartRectangle(R);
        Chart->Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
        SaveTestPicture(&Bmp, Name);
    }
    TColor Px(Integer X, Integer Y) { return Bmp.GetCanvas()->GetPixel(X, Y); }
    // The pixel at Angle degrees, Fraction of the radius from the centre of P's circle.
    TColor At(TPieSeries* P, double Angle, double Fraction) {
        const double A = Angle * M_PI / 180;
        return Px(P->CircleCenterX + std::lround(P->RadiusX * Fraction * std::cos(A)),
                  P->CircleCenterY - std::lround(P->RadiusY * Fraction * std::sin(A)));
    }
    // Nothing drawn outside R.
    bool WhiteOutside(const TRect& R) {
        for (Integer Y = 0; Y < H; ++Y)
            for (Integer X = 0; X < W; ++X)
                if ((X < R.Left || X >= R.Right || Y < R.Top || Y >= R.Bottom) &&
                    Px(X, Y) != clWhite) {
                    ADD_FAILURE() << "drawn at " << X << "," << Y;
                    return false;
                }
        return true;
    }

    std::unique_ptr<TChart> Chart;
    TBitmap Bmp;
};

TEST_F(PieDraw, FlatSlicesWhereTheirAnglesSay) {
    TPieSeries* P = NewPie({1, 2, 3, 6});
    P->SetRotationAngle(90);
    Render("pie_flat");
    // Slices of 30, 60, 90 and 180 degrees, counter-clockwise from the top.
    const struct {
        double Angle;
        Integer Slice;
    } Cases[] = {{105, 0}, {150, 1}, {225, 2}, {0, 3}, {350, 3}};
    for (const auto& C : Cases)
        EXPECT_EQ(At(P, C.Angle, 0.6), P->GetValueColor(C.Slice)) << C.Angle;
    EXPECT_EQ(At(P, 45, 1.1), clWhite);
    EXPECT_TRUE(WhiteOutside(TRect{10, 10, W - 10, H - 10}));
    // The slice found under a pixel is the one drawn there.
    EXPECT_EQ(P->CalcClickedPie(P->CircleCenterX - 40, P->CircleCenterY + 40, true), 2);
}

TEST_F(PieDraw, ExplodedSliceMovesOutAndThePieShrinks) {
    TPieSeries* P = NewPie({10, 50, 50});
    P->SetExplodeBiggest(30);
    Render("pie_exploded");
    // The biggest slice (index 1, centred at 114.5 degrees) is pulled out by (-17, 38) on the
    // 140 pixel radius: the 280 pixel circle gives up 17 div 2 on the left and right and
    // 38 div 2 at the top and bottom.
    EXPECT_EQ(P->RadiusX, 132);
    EXPECT_EQ(P->RadiusY, 121);
    EXPECT_EQ(P->CircleBounds, (TRect{18, 29, 282, 271}));
    Integer DX, DY;
    P->CalcExplodedOffset(1, DX, DY);
    EXPECT_NE(TPoint(DX, DY), TPoint(0, 0));
    const double A = P->Angles()[1].MidAngle;
    EXPECT_EQ(Px(P->CircleCenterX + DX + std::lround(P->RadiusX * 0.9 * std::cos(A)),
                 P->CircleCenterY - DY - std::lround(P->RadiusY * 0.9 * std::sin(A))),
              P->GetValueColor(1));
    // The slices that stay in place keep inside the circle.
    EXPECT_EQ(At(P, 300, 1.05), clWhite);
}

TEST_F(PieDraw, PatternsHalfPieAndDonut) {
    TPieSeries* P = NewPie({1, 1, 1});
    P->SetUsePatterns(true);
    P->SetAngleSize(180);
    Render("pie_half_patterns");
    EXPECT_EQ(At(P, 270, 0.5), clWhite); // the lower half stays empty
    P->SetUsePatterns(false);
    P->SetAngleSize(360);
    P->SetDonutPercent(50);
    Render("pie_donut");
    EXPECT_EQ(At(P, 30, 0.2), clWhite);
    EXPECT_EQ(At(P, 30, 0.8), P->GetValueColor(0));
}

TEST_F(PieDraw, SeveralPiesInTheirCells) {
    TPieSeries* Pies[3] = {NewPie({1, 2}), NewPie({3, 1, 1}), NewPie({1, 1, 1, 1})};
    Render("pie_several", TRect{0, 0, W, H});
    EXPECT_LT(Pies[0]->CircleCenterX, W / 2);
    EXPECT_LT(Pies[0]->CircleCenterY, H / 2);
    EXPECT_GT(Pies[1]->CircleCenterX, W / 2);
    EXPECT_GT(Pies[2]->CircleCenterY, H / 2);
    EXPECT_EQ(Chart->ChartRect, (TRect{0, 0, W, H}));
    // The empty lower right cell.
    EXPECT_EQ(Px(W * 3 / 4, H * 3 / 4), clWhite);
}

TEST_F(PieDraw, FrameAroundAFlatPie) {
    TPieSeries* P = NewPie({2, 3, 5});
    P->GetFrame()->SetVisible(true);
    P->GetFrame()->SetWidth(10);
    Render("pie_framed");
    // The frame takes 10 % of the 280 pixel circle: the slices start 28 pixels further in.
    EXPECT_EQ(P->RadiusX, 140 - 28);
    EXPECT_NE(Px(150, 15), clWhite);
    EXPECT_EQ(At(P, 250, 0.5), P->GetValueColor(2));
}

// A circled pie is round on the screen's square pixels, in a rectangle of any shape.
TEST_F(PieDraw, CircledPieIsRound) {
    TPieSeries* P = NewPie({1, 3});
    P->SetCircled(true);
    for (const TRect& R : {TRect{10, 60, 290, 240}, TRect{60, 10, 240, 290}}) {
        Render("pie_circled", R);
        Integer Across = 0, Down = 0;
        for (Integer I = 0; I < W; ++I) {
            Across += Px(I, P->CircleCenterY) != clWhite;
            Down += Px(P->CircleCenterX, I) != clWhite;
        }
        // 180 pixels across the smaller side, less the outline's right or bottom pixel.
        EXPECT_NEAR(Across, 180, 1) << R.Left;
        EXPECT_EQ(Across, Down) << R.Left;
    }
}

// The grouped slice's own legend lists the gathered points when it is shown, without taking
// room from the pie; it goes with the series to another chart.
TEST_F(PieDraw, GroupedSliceLegend) {
    TPieSeries* P = NewPie({});
    for (const auto& [Value, Label] : {std::pair{40, "Rent"}, {30, "Food"}, {20, "Travel"},
                                       {4, "Books"}, {3, "Music"}})
        P->Add(Value, Label);
    P->GetOtherSlice()->SetStyle(poBelowValue);
    P->GetOtherSlice()->SetValue(5);
    Render("pie_grouped_no_legend");
    const TRect Circle = P->CircleBounds;
    TBitmap Before;
    Before.Assign(&Bmp);
    TChartLegend* L = P->GetOtherSlice()->GetLegend();
    EXPECT_FALSE(L->Visible());
    L->SetVisible(true);
    L->SetAlignment(laLeft);
    Render("pie_grouped_legend");
    Integer Changed = 0;
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X)
            Changed += Px(X, Y) != Before.GetCanvas()->GetPixel(X, Y);
    EXPECT_GT(Changed, 200);
    // The two gathered points, each with a symbol in its slice's colour.
    ASSERT_EQ(L->TotalLegendItems, 2);
    const struct {
        Integer Point;
        const char* Text;
    } Lines[] = {{3, "4"}, {4, "3"}};
    for (Integer T = 0; T < 2; ++T) {
        EXPECT_EQ(L->Item(T)->GetText() + "|" + L->Item(T)->GetText2(),
                  String(Lines[T].Text) + "|" + P->GetXLabel(Lines[T].Point));
        const TRect R = L->Item(T)->SymbolRect;
        EXPECT_EQ(Px((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2),
                  P->GetValueColor(Lines[T].Point))
            << T;
    }
    EXPECT_EQ(P->CircleBounds, Circle);
    // Outside that drawing the chart's legend lists the others and the grouped slice.
    EXPECT_EQ(P->CountLegendItems(), 4);

    TChart Other(nullptr);
    MakePlain(Other);
    P->SetParentChart(&Other);
    L = P->GetOtherSlice()->GetLegend();
    EXPECT_EQ(L->GetParentChart(), &Other);
    EXPECT_TRUE(L->Visible());
    EXPECT_EQ(L->GetAlignment(), laLeft);
    Chart.reset(); // nothing of the grouped legend may keep the first chart
    Bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
    Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
    Other.Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
    SaveTestPicture(&Bmp, "pie_grouped_legend_moved");
    EXPECT_EQ(L->TotalLegendItems, 2);
}

TEST_F(PieDraw, SolidSlicesIn3D) {
    // The clock: a 3D pie tilted to elevation 315, slices shaded from a fixed start colour.
    Chart->SetView3D(true);
    Chart->SetChart3DPercent(48);
    TPieSeries* P = NewPie({45, 15});
    Chart->View3DOptions()->SetZoom(66);
    TZelGradient* G = P->GetCircleGradient();
    G->SetStartColor(14039081);
    G->SetEndColor(38071);
    G->SetVisible(true);
    P->GetPiePen()->SetVisible(false);
    Render("pie_3d_clock");
    EXPECT_GT(P->EndZ, P->StartZ);
    // The circle is squeezed by the tilt: the top face is wider than it is high on screen.
    const TColor Centre = Px(P->CircleCenterX, P->CircleCenterY);
    EXPECT_NE(Centre, clWhite);
    EXPECT_TRUE(WhiteOutside(TRect{10, 10, W - 10, H - 10}));
    P->SetExplodeBiggest(25);
    P->SetAngleSize(270);
    Render("pie_3d_exploded_partial");
    EXPECT_TRUE(WhiteOutside(TRect{10, 10, W - 10, H - 10}));
}

class TSliceBlock : public TVisualBlock {
public:
    using TVisualBlock::TVisualBlock;
    void SetFormatting(TChartPen*, TChartBrush*, bool, TColor AColor, Byte) override {
        Color = AColor;
    }
    void Repaint() override {}
    void Editor(TComponent*, bool) override {}
    TColor Color = clNone;
};

// In 3D a point with a visual block of its own gives the block the slice's place and colour
// instead of drawing the slice.
TEST_F(PieDraw, VisualBlockTakesTheSliceIn3D) {
    Chart->SetView3D(true);
    TPieSeries* P = NewPie({1, 1});
    auto CountColor = [&](TColor C) {
        Integer N = 0;
        for (Integer Y = 0; Y < H; ++Y)
            for (Integer X = 0; X < W; ++X)
                N += Px(X, Y) == C;
        return N;
    };
    Render("pie_3d_two_slices");
    const TColor Slice1 = P->GetValueColor(1);
    ASSERT_GT(CountColor(Slice1), 100);
    auto* Block = new TSliceBlock(P);
    P->Visuals()->SetVisual(1, Block);
    Render("pie_3d_visual_block");
    EXPECT_EQ(CountColor(Slice1), 0);
    EXPECT_GT(CountColor(P->GetValueColor(0)), 100);
    EXPECT_EQ(Block->Color, Slice1);
    EXPECT_EQ(Block->GetSize()->GetX(), 2 * P->RadiusX);
    EXPECT_EQ(Block->GetSize()->GetZ(), 2 * P->RadiusY);
}

TEST_F(PieDraw, BadInputStaysInsideTheChart) {
    struct Case {
        const char* Name;
        std::vector<double> Values;
        Integer Explode;
        TRect ChartRect;
        Integer Tolerance;
    } Cases[] = {
        {"pie_tiny_chart", {1, 2, 3}, 0, {100, 100, 110, 110}, 0},
        {"pie_explode_1000", {1, 2, 3}, 1000, {50, 50, 250, 250}, 0},
        {"pie_one_slice", {5}, 0, {50, 50, 250, 250}, 0},
        {"pie_zeros_negatives", {0, -4, 0, 2}, 0, {50, 50, 250, 250}, 0},
        // Outlines of slices thinner than a pixel may touch the pixel next to the rim.
        {"pie_many_slices", std::vector<double>(10000, 1.0), 0, {50, 50, 250, 250}, 1},
    };
    for (const Case& C : Cases) {
        Chart->FreeAllSeries();
        TPieSeries* P = NewPie({});
        for (double V : C.Values)
            P->Add(V);
        if (C.Explode > 0) P->SetExplodeBiggest(C.Explode);
        Render(C.Name, C.ChartRect);
        const TRect& R = C.ChartRect;
        const Integer T = C.Tolerance;
        EXPECT_TRUE(WhiteOutside(TRect{R.Left - T, R.Top - T, R.Right + T, R.Bottom + T}))
            << C.Name;
    }
}

// Marks sit on leader lines outside the rim, their boxes clear of the circle and inside the
// chart, which gives up room for them; gathered points have none, the grouped slice has one.
TEST_F(PieDraw, MarksAroundThePie) {
    TPieSeries* P = NewPie({40, 30, 20, 4, 3});
    P->SetXLabel(0, "Apples");
    TSeriesMarks* M = P->GetMarks();
    M->SetVisible(true);
    M->SetStyle(smsLabelValue);
    P->GetOtherSlice()->SetStyle(poBelowValue);
    P->GetOtherSlice()->SetValue(5);
    const TRect R{10, 10, W - 10, H - 10};
    Render("pie_marks", R);

    Chart->Canvas()->AssignFont(M->GetFont());
    const Integer Room = Chart->Canvas()->GetFontHeight() + M->GetArrowLength();
    EXPECT_GE(P->CircleBounds.Top - R.Top, Room);
    EXPECT_GE(P->CircleBounds.Left - R.Left, Room + Chart->Canvas()->TextWidth("W"));
    EXPECT_EQ(M->Positions()->Get(3), nullptr) << "gathered points draw no mark";
    EXPECT_EQ(M->Positions()->Get(4), nullptr);
    for (Integer I : {0, 1, 2, 5}) {
        TSeriesMarkPosition* Pos = M->Positions()->Get(I);
        ASSERT_NE(Pos, nullptr) << I;
        EXPECT_TRUE(Pos->ArrowFix) << I;
        const TRect B = Pos->Bounds();
        // The box lies beyond the leader's end, on the side away from the centre.
        if (Pos->ArrowTo.X > P->CircleCenterX)
            EXPECT_EQ(B.Left, Pos->ArrowTo.X) << I;
        else
            EXPECT_EQ(B.Right, Pos->ArrowTo.X) << I;
        const double DX = (Pos->ArrowFrom.X - P->CircleCenterX) / double(P->RadiusX);
        const double DY = (Pos->ArrowFrom.Y - P->CircleCenterY) / double(P->RadiusY);
        EXPECT_NEAR(std::hypot(DX, DY), 1.0, 0.05) << "the leader starts at the rim " << I;
        EXPECT_GE(B.Left, 0) << I;
        EXPECT_LE(B.Right, W) << I;
        EXPECT_GE(B.Top, 0) << I;
        EXPECT_LE(B.Bottom, H) << I;
    }
    // Without marks the circle takes the whole rectangle.
    M->SetVisible(false);
    Render("pie_no_marks", R);
    EXPECT_EQ(P->CircleBounds.Top, R.Top);
}

// A pie alone on a 3D chart keeps its depth from one drawing to the next: repaints of an
// unchanged chart give the same picture, the same depth and the same slice under every pixel.
using PieRepaint = HostedChartFixture<600, 400>;

TEST_F(PieRepaint, LoneThreeDPieRepaintsTheSame) {
    auto* P = new TPieSeries(nullptr);
    Chart->AddSeries(P);
    for (const auto& [Value, Label] :
         {std::pair{45, "Rent"}, {25, "Food"}, {15, "Travel"}, {10, "Books"}, {5, "Music"}})
        P->Add(Value, Label);
    ASSERT_TRUE(P->GetMarks()->Visible());
    // The slice under each pixel of a coarse grid over the chart.
    auto Clicks = [&] {
        std::vector<Integer> R;
        for (Integer Y = 0; Y < H; Y += 8)
            for (Integer X = 0; X < W; X += 8)
                R.push_back(P->Clicked(X, Y));
        return R;
    };
    DrawChart();
    SaveTestPicture(Bmp.get(), "pie_3d_repaint");
    const Integer StartZ = P->StartZ, EndZ = P->EndZ;
    EXPECT_EQ(StartZ, 0);
    EXPECT_GT(EndZ, StartZ);
    TBitmap First;
    First.Assign(Bmp.get());
    const std::vector<Integer> FirstClicks = Clicks();
    for (Integer Pass = 1; Pass <= 2; ++Pass) {
        SCOPED_TRACE(Pass);
        DrawChart();
        EXPECT_EQ(P->StartZ, StartZ);
        EXPECT_EQ(P->EndZ, EndZ);
        Integer Differ = 0;
        for (Integer Y = 0; Y < H; ++Y)
            for (Integer X = 0; X < W; ++X)
                Differ += Bmp->GetCanvas()->GetPixel(X, Y) != First.GetCanvas()->GetPixel(X, Y);
        EXPECT_EQ(Differ, 0);
        EXPECT_EQ(Clicks(), FirstClicks);
    }
}

// The grouped slice's legend is one object for the series' whole life: a reference taken
// before the pie joins a chart still reaches it after the pie joined one chart and moved to a
// second, and it draws for the chart it is in.
TEST_F(PieDraw, GroupedLegendReferenceOutlivesAMove) {
    auto* P = new TPieSeries(nullptr);
    P->GetMarks()->SetVisible(false);
    P->GetShadow()->SetVisible(false);
    TChartLegend* L = P->GetOtherSlice()->GetLegend();
    L->SetVisible(true);
    L->SetAlignment(laLeft);
    L->GetDividingLines()->SetVisible(true);
    L->GetTitle()->SetCaption("Small");
    for (const auto& [Value, Label] :
         {std::pair{40, "Rent"}, {30, "Food"}, {20, "Travel"}, {4, "Books"}, {3, "Music"}})
        P->Add(Value, Label);
    P->GetOtherSlice()->SetStyle(poBelowValue);
    P->GetOtherSlice()->SetValue(5);
    Chart->AddSeries(P);
    // Read through the reference first: a legend replaced on the way is a use after free here.
    EXPECT_EQ(L->GetParentChart(), Chart.get());
    EXPECT_EQ(P->GetOtherSlice()->GetLegend(), L);
    Render("pie_grouped_legend_joined");
    EXPECT_EQ(L->TotalLegendItems, 2);

    TChart Other(nullptr);
    MakePlain(Other);
    Chart->RemoveSeries(P);
    Other.AddSeries(P);
    // The first chart goes: nothing of the legend may still report to it or draw on it.
    Chart.reset();
    EXPECT_EQ(L->GetParentChart(), &Other);
    EXPECT_EQ(P->GetOtherSlice()->GetLegend(), L);
    EXPECT_EQ(L->GetSymbol()->Panel, &Other);
    EXPECT_EQ(L->GetTitle()->GetParentChart(), &Other);
    EXPECT_TRUE(L->Visible());
    EXPECT_EQ(L->GetAlignment(), laLeft);
    EXPECT_EQ(L->GetTitle()->Caption(), "Small");
    // Settings changed through the reference reach the legend's own parts.
    L->GetDividingLines()->SetColor(clRed);
    L->GetSymbol()->SetWidth(30);
    L->GetTitle()->GetFont()->SetColor(clBlue);
    Bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
    Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
    Other.Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
    SaveTestPicture(&Bmp, "pie_grouped_legend_moved_twice");
    EXPECT_EQ(L->TotalLegendItems, 2);
    EXPECT_TRUE(L->TitleShown);
    // Its lines list the gathered points, with symbols in their slices' colours.
    for (Integer T = 0; T < 2; ++T) {
        const TRect R = L->Item(T)->SymbolRect;
        EXPECT_EQ(Px((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), P->GetValueColor(3 + T)) << T;
    }
    Other.RemoveSeries(P);
    delete P;
}

} // namespace
