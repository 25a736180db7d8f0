// The series colour palette: colours after InitColors for ranges and settings, a second
// range, repaints reaching the owner series through the hidden chart, and Assign.
#include "chart/series/ZelSurfa.h"
#include "tests/chart/ChartTestSupport.h"

#include <memory>

namespace {

// Each test gets a fresh counting chart holding one surface series, and a palette built for that
// series. TearDown releases the palette before the chart, so the palette never outlives the chart
// its owner series was added to.
class ColorPalette : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        // The engine is started before any chart object exists and finalized only after both the
        // palette and the chart are gone.
        ZeEngine_Initialize();
        Chart = std::make_unique<TCountingChart>(nullptr);
        Owner = new TSurfaceSeries(Chart.get());
        Chart->AddSeries(Owner);
        P = std::make_unique<TSeriesColorPalette>(Owner);
    }
    void TearDown() override {
        P.reset();
        Chart.reset();
        ZeEngine_Finalize();
        ChartTexts::TearDown();
    }
    std::unique_ptr<TCountingChart> Chart;
    TSurfaceSeries* Owner = nullptr;
    std::unique_ptr<TSeriesColorPalette> P;
};

TEST_F(ColorPalette, InitColorsSpansTheRange) {
    P->InitColors(clRed, 0, 100);
    const TCustom3DPalette& Pal = P->GetPalette();
    // Thirty-two entries span the range evenly over 31 intervals. For 0 to 100, entry 1 sits at
    // 100/31 and entry 31 at exactly 100.
    ASSERT_EQ(Pal.size(), 32u);
    EXPECT_DOUBLE_EQ(Pal[0].UpToValue, 0);
    EXPECT_NEAR(Pal[1].UpToValue, 100.0 / 31, 1e-9);
    EXPECT_NEAR(Pal[31].UpToValue, 100, 1e-9);
    // The bottom of the range maps to white and the top to 0x800000. Values outside the range are
    // clamped to these end colours.
    EXPECT_EQ(P->GetValueColorValue(0), clWhite);
    EXPECT_EQ(P->GetValueColorValue(100), TColor(0x800000));
    // Outside the range: the end colours.
    EXPECT_EQ(P->GetValueColorValue(-5), clWhite);
    EXPECT_EQ(P->GetValueColorValue(500), TColor(0x800000));

    // Both mappings off: the given colour for every value.
    P->SetUseColorRange(false);
    // With both the colour range and the palette off, the colour passed to InitColors comes back
    // unchanged.
    EXPECT_EQ(P->GetValueColorValue(50), clRed);
    // The palette alone.
    P->SetUsePalette(true);
    // With the palette alone switched on, the lookup defers to the owner series' own surface
    // palette colour.
    EXPECT_EQ(P->GetValueColorValue(50), P->Series()->GetSurfacePaletteColor(50));
}

TEST_F(ColorPalette, EqualMinAndMaxGiveTheEndColour) {
    // When minimum equals maximum, every value below, at or above it gets the start end colour,
    // white.
    P->InitColors(clRed, 7, 7);
    for (Double V : {-1.0, 7.0, 100.0})
        EXPECT_EQ(P->GetValueColorValue(V), clWhite) << V;
}

TEST_F(ColorPalette, SecondRangeRebuildsThePaletteOnlyWhenItIsInUse) {
    P->InitColors(clRed, 0, 100);
    // With the palette off, a second InitColors updates only the colour range. The palette entries
    // built by the first call are kept.
    P->InitColors(clRed, 0, 10);
    // The colour range follows; the palette of the first call stays.
    EXPECT_EQ(P->GetValueColorValue(10), TColor(0x800000));
    EXPECT_NEAR(P->GetPalette().back().UpToValue, 100, 1e-9);

    P->SetUsePalette(true);
    // Once UsePalette is on, InitColors rebuilds the palette too, so its last entry moves to the
    // new maximum, 10.
    P->InitColors(clRed, 0, 10);
    EXPECT_NEAR(P->GetPalette().back().UpToValue, 10, 1e-9);
}

TEST_F(ColorPalette, ChangesRepaintTheOwnerSeries) {
    // TCountingChart counts invalidations. A palette setter must raise the count, which shows the
    // repaint travels through the owner series to its chart.
    int Before = Chart->Invalidations;
    P->SetStartColor(clGreen);
    EXPECT_GT(Chart->Invalidations, Before);
    Before = Chart->Invalidations;
    P->SetUsePalette(true);
    EXPECT_GT(Chart->Invalidations, Before);
}

TEST_F(ColorPalette, AssignTakesSettingsAndPalette) {
    TSeriesColorPalette Other(Owner);
    Other.SetStartColor(clGreen);
    Other.SetPaletteSteps(5);
    Other.SetUsePalette(true);
    // InitColors runs after PaletteSteps and UsePalette are set, so Other holds a built palette.
    // The test then compares its size and one entry's colour after Assign.
    Other.InitColors(clBlue, 0, 4);
    P->Assign(&Other);
    EXPECT_EQ(P->GetStartColor(), clGreen);
    EXPECT_EQ(P->GetPaletteSteps(), 5);
    EXPECT_TRUE(P->GetUsePalette());
    ASSERT_EQ(P->GetPalette().size(), Other.GetPalette().size());
    EXPECT_EQ(P->GetPalette()[2].Color, Other.GetPalette()[2].Color);

    TChartBrush Brush{TNotifyEvent()};
    // Assigning from an unrelated type, here a brush, throws EConvertError rather than copying
    // anything.
    EXPECT_THROW(P->Assign(&Brush), EConvertError);
}

} // namespace
