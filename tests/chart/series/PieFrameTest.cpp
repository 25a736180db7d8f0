// Pie frames: ring widths of the rectangular and the circular frame, their defaults, the
// frame a pie makes for itself, and a stored layout that still names the frame's series.
#include "chart/series/Series.h"
#include "chart/series/pie/PieFrames.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <memory>

namespace {

class PieFrame : public ChartTexts {
protected:
    static constexpr Integer W = 240, H = 240;
    void SetUp() override {
        ChartTexts::SetUp();
        ZeCanvas_Initialize();
        Chart = std::make_unique<TChart>(nullptr);
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
        TCanvas3D* C = Chart->Canvas();
        C->SetUseBuffer(false);
        C->InitWindow(Bmp.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, W, H});
        C->ResetState();
    }
    void TearDown() override {
        Chart.reset();
        RestartCanvasUnit();
        ChartTexts::TearDown();
    }
    TColor Px(Integer X, Integer Y) { return Bmp.GetCanvas()->GetPixel(X, Y); }
    // Rings in plain colours, so that widths show as colour changes along a row (a brush
    // given alone fills in its Color).
    static void PlainRings(TFramedBorder& F) {
        const struct {
            TFrameBrush* B;
            TColor C;
        } Rings[] = {
            {F.GetOuterBrush(), clRed}, {F.GetMiddleBrush(), clLime}, {F.GetInnerBrush(), clBlue}};
        for (const auto& R : Rings) {
            R.B->GetGradient()->SetVisible(false);
            R.B->SetColor(R.C);
        }
    }
    // Lengths of the runs of equal colour along row Y from X0 on.
    std::vector<std::pair<TColor, Integer>> Runs(Integer Y, Integer X0, Integer X1) {
        std::vector<std::pair<TColor, Integer>> Result;
        for (Integer X = X0; X < X1; ++X) {
            const TColor C = Px(X, Y);
            if (Result.empty() || Result.back().first != C)
                Result.push_back({C, 1});
            else
                ++Result.back().second;
        }
        return Result;
    }
    std::unique_ptr<TChart> Chart;
    TBitmap Bmp;
};

TEST_F(PieFrame, Defaults) {
    TFramedBorder F(Chart.get());
    EXPECT_EQ(F.GetWidth(), 10);
    EXPECT_FALSE(F.GetCircled());
    EXPECT_EQ(F.GetInnerBrush()->GetBackColor(), clRed);
    EXPECT_EQ(F.GetMiddleBrush()->GetBackColor(), clYellow);
    EXPECT_EQ(F.GetOuterBrush()->GetBackColor(), clGreen);
    EXPECT_EQ(F.GetOuterBrush()->GetGradient()->GetEndColor(), clGreen);
    EXPECT_EQ(F.CalcWidth(TRect{0, 0, 200, 100}), 10);
    F.SetDefaultCircled(true);
    EXPECT_TRUE(F.GetCircled());
    EXPECT_FALSE(F.IsCircledStored());

    TCircularFrame CF(Chart.get());
    EXPECT_EQ(CF.GetTotalAngle(), 360);
    for (TFrameBrush* B : {CF.GetInnerBrush(), CF.GetMiddleBrush(), CF.GetOuterBrush()}) {
        EXPECT_TRUE(B->GetGradient()->Visible());
        EXPECT_EQ(B->GetGradient()->GetStartColor(), B->GetGradient()->GetEndColor());
    }
}

TEST_F(PieFrame, RectangularRingWidths) {
    struct Case {
        Integer Width;
        std::vector<std::pair<TColor, Integer>> Expected;
    } Cases[] = {
        // 40 pixels of frame: outer 4, middle 28, inner 8, then the inside.
        {20, {{clRed, 4}, {clLime, 28}, {clBlue, 8}, {clWhite, 10}}},
        // No width: every fill falls on the same rectangle, the inside's brush shows.
        {0, {{clWhite, 50}}},
    };
    for (const Case& C : Cases) {
        TFramedBorder F(Chart.get());
        PlainRings(F);
        F.GetBrush()->SetColor(clWhite);
        F.GetBrush()->SetBackColor(clWhite);
        F.SetWidth(C.Width);
        F.Draw(TRect{10, 10, 210, 230});
        EXPECT_EQ(Runs(120, 10, 60), C.Expected) << C.Width;
    }
    SaveTestPicture(&Bmp, "pie_frame_rectangular");
}

TEST_F(PieFrame, CircularRingWidths) {
    TCircularFrame F(Chart.get());
    PlainRings(F);
    F.SetDefaultCircled(true);
    F.SetWidth(20); // 40 pixels of 200: outer 6, middle 24, the inner covers the rest
    F.Draw(TRect{20, 20, 220, 220});
    const auto R = Runs(120, 20, 120);
    ASSERT_GE(R.size(), 3u);
    EXPECT_EQ(R[0], std::make_pair(clRed, 6));
    EXPECT_EQ(R[1], std::make_pair(clLime, 24));
    EXPECT_EQ(R[2], std::make_pair(clBlue, 70));
    SaveTestPicture(&Bmp, "pie_frame_circular");
}

TEST_F(PieFrame, OpenFrameOverlapsItsCut) {
    TCircularFrame F(Chart.get());
    PlainRings(F);
    F.SetDefaultCircled(true);
    F.SetWidth(20);
    F.SetTotalAngle(180);
    F.Draw(TRect{20, 20, 220, 220});
    // The upper half is framed; a few degrees past each cut too, the bottom stays empty.
    EXPECT_EQ(Px(120, 22), clRed);
    EXPECT_NE(Px(24, 128), clWhite);
    EXPECT_EQ(Px(120, 217), clWhite);
    SaveTestPicture(&Bmp, "pie_frame_open");
}

TEST_F(PieFrame, PieMakesItsFrameOnFirstAccess) {
    auto* P = new TPieSeries(nullptr);
    Chart->AddSeries(P);
    EXPECT_FALSE(P->HasFrame());
    TCircularFrame* F = P->GetFrame();
    EXPECT_TRUE(P->HasFrame());
    EXPECT_TRUE(F->GetCircled());
    EXPECT_FALSE(F->IsCircledStored());
    EXPECT_EQ(F->GetWidth(), 4);
    EXPECT_FALSE(F->Visible());
    EXPECT_EQ(F->GetParentChart(), Chart.get());
    EXPECT_EQ(F->GetOuterBrush()->GetGradient()->GetStartColor(), clSilver);
    P->SetFrame(nullptr);
    EXPECT_FALSE(P->HasFrame());
}

} // namespace
