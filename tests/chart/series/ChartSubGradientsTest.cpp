// Every gradient of a chart and of its series, drawn with its sub-gradient visible, the way a
// window paints the chart (the whole chart drawn again and copied to the bitmap): the
// panel's background and the gradients of texts paint the sub-gradient over the gradient;
// the fills of walls, legend, titles, marks, pointers and series take the gradient alone.
#include "chart/series/Series.h"
#include "tests/chart/HostedChartFixture.h"
#include "tests/common/TestPictures.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr TColor Main = clRed;
constexpr TColor Over = clBlue;
// Blue at 50 % over red.
const TColor Blended = static_cast<TColor>(RGB(127, 0, 127));

// Compares each of the three channels separately, so a colour counts as near only when red, green
// and blue are each within Tolerance of Want; with the default 2, RGB(128, 1, 126) is near
// Blended, but RGB(131, 0, 127) is not.
bool Near(int Color, TColor Want, int Tolerance = 2) {
    const COLORREF A = static_cast<COLORREF>(Color), B = static_cast<COLORREF>(Want);
    return std::abs(GetRValue(A) - GetRValue(B)) <= Tolerance &&
           std::abs(GetGValue(A) - GetGValue(B)) <= Tolerance &&
           std::abs(GetBValue(A) - GetBValue(B)) <= Tolerance;
}

class ChartSubGradients : public HostedChartFixture<400, 300> {
protected:
    // Every picture comes from a fresh DrawChart, so a vector always reflects the settings made
    // before the call; comparing two of them shows exactly what the settings in between changed.
    std::vector<int> Picture() {
        DrawChart();
        return PixelColors(Bmp.get());
    }
    // Four points with marks hidden, so mark labels add no pixels to the pictures; the "marks"
    // rows turn marks back on themselves.
    TBarSeries* Bars() {
        auto* B = new TBarSeries(Chart.get());
        Chart->AddSeries(B);
        B->GetMarks()->SetVisible(false);
        for (double V : {3.0, 5.0, 2.0, 4.0})
            B->Add(V, "", clDefault);
        return B;
    }
    // Same four points and hidden marks as Bars, for any series class T whose marks and Add take
    // these arguments.
    template <class T> T* Series() {
        auto* S = new T(Chart.get());
        Chart->AddSeries(S);
        S->GetMarks()->SetVisible(false);
        for (double V : {3.0, 5.0, 2.0, 4.0})
            S->Add(V, "", clDefault);
        return S;
    }
    // Shows the title or foot opaque with a 20-point bold caption, so both its box and its text
    // cover enough pixels for the blended count to pass 20.
    TChartTitle* Title(TChartTitle* T) {
        T->SetCaption("Gradients of a chart");
        T->SetVisible(true);
        T->SetTransparent(false);
        T->GetFont()->SetSize(20);
        T->GetFont()->SetStyle(TFontStyles{fsBold});
        return T;
    }
};

struct Case {
    const char* Name;
    // Builds the chart's part and gives its gradient.
    std::function<TCustomZelGradient*()> Make;
    // Whether the sub-gradient is painted over the gradient (else only the gradient fills).
    bool DrawsSubGradient;
    // True for every row except the "in 2D" ones, which give false as their fourth value.
    bool View3D = true;
    // Shows the gradient, where its Visible alone does not (none: Visible).
    std::function<void()> Show = nullptr;
};

TEST_F(ChartSubGradients, EveryGradientDrawsWithItsSubGradientVisible) {
    // Reads Chart at each call rather than once, so each case's Make works on the chart NewChart
    // built for that iteration.
    auto C = [this] { return Chart.get(); };
    // Set by GradientBars and read by ShowBarGradient; Make runs before Show in the loop, so it
    // always holds the current case's bars.
    TBarSeries* LastBars = nullptr;
    // Bars take their gradient from their style.
    auto GradientBars = [&]() -> TCustomZelGradient* {
        LastBars = Bars();
        return LastBars->GetGradient();
    };
    // Bars only paint their gradient under the bsRectGradient style, so for these rows Show
    // replaces SetVisible.
    const auto ShowBarGradient = [&] { LastBars->SetBarStyle(bsRectGradient); };
    const Case Cases[] = {
        {"panel",
         [&]() -> TCustomZelGradient* {
             Bars();
             return C()->GetGradient();
         },
         true},
        {"rounded panel",
         [&]() -> TCustomZelGradient* {
             Bars();
             // A radius of 20 makes the panel draw rounded, a separate path from the square panel
             // row.
             C()->SetBorderRound(20);
             return C()->GetGradient();
         },
         true},
        {"panel in 2D",
         [&]() -> TCustomZelGradient* {
             Bars();
             return C()->GetGradient();
         },
         true, false},
        {"back wall",
         [&]() -> TCustomZelGradient* {
             Bars();
             // The back wall is set opaque here, otherwise its gradient would not fill.
             C()->GetBackWall()->SetTransparent(false);
             return C()->GetBackWall()->GetGradient();
         },
         false},
        {"back wall in 2D",
         [&]() -> TCustomZelGradient* {
             Bars();
             C()->GetBackWall()->SetTransparent(false);
             return C()->GetBackWall()->GetGradient();
         },
         false, false},
        {"left wall",
         [&]() -> TCustomZelGradient* {
             Bars();
             return C()->GetLeftWall()->GetGradient();
         },
         false},
        {"bottom wall",
         [&]() -> TCustomZelGradient* {
             Bars();
             return C()->GetBottomWall()->GetGradient();
         },
         false},
        {"right wall",
         [&]() -> TCustomZelGradient* {
             Bars();
             // The right wall is made visible here; the left and bottom walls are used as they
             // come.
             C()->GetRightWall()->SetVisible(true);
             return C()->GetRightWall()->GetGradient();
         },
         false},
        {"legend",
         [&]() -> TCustomZelGradient* {
             Bars();
             C()->GetLegend()->SetVisible(true);
             return C()->GetLegend()->GetGradient();
         },
         false},
        {"legend font",
         [&]() -> TCustomZelGradient* {
             Bars();
             C()->GetLegend()->SetVisible(true);
             C()->GetLegend()->GetFont()->SetSize(20);
             return C()->GetLegend()->GetFont()->GetGradient();
         },
         true},
        {"title",
         [&]() -> TCustomZelGradient* {
             Bars();
             return Title(C()->GetTitle())->GetGradient();
         },
         false},
        {"title font",
         [&]() -> TCustomZelGradient* {
             Bars();
             return Title(C()->GetTitle())->GetFont()->GetGradient();
         },
         true},
        {"foot",
         [&]() -> TCustomZelGradient* {
             Bars();
             return Title(C()->GetFoot())->GetGradient();
         },
         false},
        {"foot font",
         [&]() -> TCustomZelGradient* {
             Bars();
             return Title(C()->GetFoot())->GetFont()->GetGradient();
         },
         true},
        {"marks",
         [&]() -> TCustomZelGradient* {
             TBarSeries* B = Bars();
             B->GetMarks()->SetVisible(true);
             B->GetMarks()->GetFont()->SetSize(16);
             return B->GetMarks()->GetGradient();
         },
         false},
        {"marks font",
         [&]() -> TCustomZelGradient* {
             TBarSeries* B = Bars();
             B->GetMarks()->SetVisible(true);
             B->GetMarks()->GetFont()->SetSize(16);
             return B->GetMarks()->GetFont()->GetGradient();
         },
         true},
        {"pointers",
         [&]() -> TCustomZelGradient* {
             auto* P = Series<TPointSeries>();
             P->GetPointer()->SetHorizSize(12);
             P->GetPointer()->SetVertSize(12);
             return P->GetPointer()->GetGradient();
         },
         false},
        {"pointers in 2D",
         [&]() -> TCustomZelGradient* {
             auto* P = Series<TPointSeries>();
             P->GetPointer()->SetHorizSize(12);
             P->GetPointer()->SetVertSize(12);
             return P->GetPointer()->GetGradient();
         },
         false, false},
        {"bars", GradientBars, false, true, ShowBarGradient},
        {"bars in 2D", GradientBars, false, false, ShowBarGradient},
        {"area", [&]() -> TCustomZelGradient* { return Series<TAreaSeries>()->GetGradient(); },
         false},
        {"area in 2D",
         [&]() -> TCustomZelGradient* { return Series<TAreaSeries>()->GetGradient(); }, false,
         false},
        {"pie", [&]() -> TCustomZelGradient* { return Series<TPieSeries>()->GetCircleGradient(); },
         false},
        {"pie in 2D",
         [&]() -> TCustomZelGradient* { return Series<TPieSeries>()->GetCircleGradient(); }, false,
         false},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        // Each case starts on a new chart, so no wall, legend or series from an earlier case shows
        // in its pictures.
        NewChart();
        Chart->SetView3D(K.View3D);
        TCustomZelGradient* G = K.Make();
        ASSERT_NE(G, nullptr);
        // Taken before the gradient is visible; the first check needs Plain to differ from it,
        // which proves that the row's gradient is actually drawn.
        const std::vector<int> Off = Picture();
        if (K.Show)
            K.Show();
        else
            G->SetVisible(true);
        // With equal start and end colours the gradient fills flat red, so blending over it yields
        // a single colour that can be counted.
        G->SetStartColor(Main);
        G->SetEndColor(Main);
        const std::vector<int> Plain = Picture();
        TSubGradient* Sub = G->GetSubGradient();
        Sub->SetVisible(true);
        Sub->SetStartColor(Over);
        Sub->SetEndColor(Over);
        // Blue at 50 % over red gives about RGB(127, 0, 127), the Blended colour that Near looks
        // for.
        Sub->SetTransparency(50);
        const std::vector<int> WithSub = Picture();

        // The row draws the gradient it names.
        EXPECT_GT(DifferentPixels(Off, Plain), 0);
        // Counted in WithSub; for parts that draw the sub-gradient, the check below also requires
        // Plain to have no such pixel, so these pixels can only come from the sub-gradient.
        const int BlendedPixels = CountPixels(WithSub, [](int P) { return Near(P, Blended); });
        if (K.DrawsSubGradient) {
            EXPECT_GT(BlendedPixels, 20);
            EXPECT_EQ(CountPixels(Plain, [](int P) { return Near(P, Blended); }), 0);
        } else {
            // For fills that take the gradient alone, turning on the sub-gradient must change no
            // pixel at all.
            EXPECT_EQ(DifferentPixels(Plain, WithSub), 0);
        }
        // The window painted again shows the same.
        EXPECT_EQ(DifferentPixels(WithSub, Picture()), 0);
        // Saved under the row's name, e.g. "subgradient-panel in 2D".
        SaveTestPicture(Bmp.get(), std::string("subgradient-") + K.Name);
    }
}

// A panel of a top-to-bottom gradient under a radial sub-gradient: the panel's edge keeps the
// gradient's ramp from top to bottom, and the sub-gradient's rings lie over it.
TEST_F(ChartSubGradients, ARadialSubGradientOverAPanelGradient) {
    Chart->GetTitle()->SetCaption("Radial over top to bottom");
    Bars();
    TZelGradient* G = Chart->GetGradient();
    G->SetVisible(true);
    // Top-to-bottom from white to navy, so on the left edge the top pixel is near white and the
    // bottom one near navy.
    G->SetDirection(gdTopBottom);
    G->SetStartColor(clWhite);
    G->SetEndColor(clNavy);
    const std::vector<int> Plain = Picture();
    TSubGradient* Sub = G->GetSubGradient();
    Sub->SetVisible(true);
    Sub->SetDirection(gdRadial);
    Sub->SetStartColor(clYellow);
    Sub->SetEndColor(clRed);
    // At 40 % the radial sub-gradient lets the ramp below show through, which keeps the top and
    // bottom of the edge different.
    Sub->SetTransparency(40);
    const std::vector<int> WithSub = Picture();
    SaveTestPicture(Bmp.get(), "subgradient-radial-over-panel");

    // Pixels are stored row after row, so the index is Y * W + X; in the 400 by 300 picture, At(P,
    // 2, H - 3) reads index 297 * 400 + 2 = 118802.
    auto At = [&](const std::vector<int>& P, Integer X, Integer Y) { return P[Y * W + X]; };
    // Top and bottom of the left edge differ under the sub-gradient as they do without it.
    EXPECT_NE(At(Plain, 2, 2), At(Plain, 2, H - 3));
    // Checks that the vertical ramp still shows once the sub-gradient lies over it.
    EXPECT_NE(At(WithSub, 2, 2), At(WithSub, 2, H - 3));
    // Red, the radial's outer colour, shows at the corners; yellow, its centre, nearer the middle.
    const COLORREF Corner = static_cast<COLORREF>(At(WithSub, 2, 2));
    // At the corner the radial's outer red lies over a ramp that is nearly white there, so red
    // must outweigh blue.
    EXPECT_GT(GetRValue(Corner), GetBValue(Corner));
    EXPECT_NE(At(WithSub, 2, 2), At(Plain, 2, 2));
    // A second painting must match the first pixel for pixel.
    EXPECT_EQ(DifferentPixels(WithSub, Picture()), 0);
}

} // namespace
