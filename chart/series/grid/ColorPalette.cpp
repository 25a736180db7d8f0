// The series colour palette and its hidden chart.
#include "chart/series/grid/ColorPalette.h"

void TSpecialChart::Invalidate() {
    if (OwnerSeries != nullptr) OwnerSeries->Repaint();
}

TSeriesColorPalette::TSeriesColorPalette(TChartSeries* AOwner) {
    // The series and chart are created with no owner component, so the destructor deletes both
    // itself.
    FSeries = new TPaletteSeries(nullptr);
    FChart = new TSpecialChart(nullptr);
    // With OwnerSeries set, the hidden chart's Invalidate repaints AOwner, so every palette change
    // reaches the series that owns the palette.
    FChart->OwnerSeries = AOwner;
    FSeries->SetParentChart(FChart);
}

TSeriesColorPalette::~TSeriesColorPalette() {
    delete FSeries;
    delete FChart;
}

void TSeriesColorPalette::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TSeriesColorPalette*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FSeries->Assign(S->FSeries);
}

void TSeriesColorPalette::InitColors(TColor Color, Double Min, Double Max) {
    FSeries->BeginUpdate();
    try {
        FSeries->Clear();
        // Two points at Min and Max give the palette series the value span it maps to colours.
        FSeries->AddXYZ(0, Min, 0);
        FSeries->AddXYZ(0, Max, 0);
        FSeries->SetSeriesColor(Color);
        FSeries->DoBeforeDrawChart();
    } catch (...) {
        FSeries->EndUpdate();
        throw;
    }
    FSeries->EndUpdate();
}
