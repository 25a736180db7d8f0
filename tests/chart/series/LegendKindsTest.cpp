// The legend of charts with pie and bar series: what it lists for each kind of series, the
// symbols in the points' colours, and pictures for a person to look at.
#include "chart/series/Series.h"
#include "platform/graphics/Bitmap.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"
#include "tests/chart/CanvasUnitRestart.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <memory>

namespace {

class LegendKinds : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        ZeCanvas_Initialize();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 600, 500);
        Chart = std::make_unique<TChart>(nullptr);
        Chart->SetParent(Host.get());
        Chart->SetBounds(0, 0, 400, 300);
        Chart->SetView3D(false);
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetSize(400, 300);
    }
    void TearDown() override {
        Chart.reset();
        Host.reset();
        Bmp.reset();
        RestartCanvasUnit();
        ChartTexts::TearDown();
    }
    void Draw() { Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300}); }
    std::vector<String> Lines() {
        std::vector<String> R;
        TChartLegend* L = Chart->GetLegend();
        for (Integer T = L->GetFirstValue(); T <= L->LastValue; ++T)
            R.push_back(L->Item(T)->GetText() + "|" + L->Item(T)->GetText2());
        return R;
    }
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
};

TEST_F(LegendKinds, APieListsItsSlicesInTheirColours) {
    auto* P = new TPieSeries(nullptr);
    Chart->AddSeries(P);
    P->Add(10, "North");
    P->Add(30, "South");
    P->Add(60, "West");
    Draw();
    TChartLegend* L = Chart->GetLegend();
    EXPECT_EQ(L->InternalLegendStyle, lsValues);
    EXPECT_EQ(Lines(), (std::vector<String>{"10|North", "30|South", "60|West"}));
    // Each symbol is filled with its slice's colour.
    for (Integer T = 0; T < 3; ++T) {
        const TRect R = L->Item(T)->SymbolRect;
        const TColor Got = Bmp->GetCanvas()->GetPixel((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        EXPECT_EQ(ColorToRGB(Got), ColorToRGB(P->GetValueColor(T))) << T;
    }
    SaveTestPicture(Bmp.get(), "legend-pie-values");
    L->SetTextStyle(ltsRightPercent);
    L->SetAlignment(laBottom);
    Draw();
    EXPECT_EQ(Lines(), (std::vector<String>{"North|10 %", "South|30 %", "West|60 %"}));
    SaveTestPicture(Bmp.get(), "legend-pie-percent-bottom");
}

TEST_F(LegendKinds, BarSeriesListTheirTitles) {
    for (const char* Name : {"Spring", "Summer"}) {
        auto* B = new TBarSeries(nullptr);
        Chart->AddSeries(B);
        B->SetTitle(Name);
        B->Add(3);
        B->Add(5);
    }
    Chart->GetLegend()->SetCheckBoxes(true);
    Draw();
    EXPECT_EQ(Chart->GetLegend()->InternalLegendStyle, lsSeries);
    EXPECT_EQ(Lines(), (std::vector<String>{"Spring|", "Summer|"}));
    SaveTestPicture(Bmp.get(), "legend-bars-checkboxes");
    Chart->GetLegend()->SetLegendStyle(lsLastValues);
    Draw();
    EXPECT_EQ(Lines(), (std::vector<String>{"5|", "5|"}));
}

// A test that shut the canvas unit down leaves it running with its default font name for the
// tests after it: a chart font made afterwards is an Arial font again.
class CanvasStopper : public LegendKinds {
public:
    void TestBody() override {}
    void Run() {
        SetUp();
        TearDown();
    }
};

class LayoutStopper : public SeriesLayoutFixture {
public:
    void TestBody() override {}
    void Run() {
        SetUp();
        TearDown();
    }
};

TEST(TestIsolation, StoppingTheCanvasUnitLeavesItRunning) {
    CanvasStopper().Run();
    EXPECT_EQ(GetDefaultFontName, "Arial");
    LayoutStopper().Run();
    EXPECT_EQ(GetDefaultFontName, "Arial");
    TZelFont Font(TNotifyEvent{});
    EXPECT_EQ(Font.GetName(), "Arial");
}

} // namespace
