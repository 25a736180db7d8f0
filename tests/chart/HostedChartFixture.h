#pragma once
// The chart of the series tests that draw whole charts: a Width x Height chart without legend
// on a host panel (so that its drawing reaches a bitmap), in 3D unless a fixture switches it
// off, and a 24-bit bitmap of the same size to draw it into.
#include "chart/core/engine/EngineUnit.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/ChartTestSupport.h"

#include <memory>

template <Integer Width, Integer Height>
class HostedChartFixture : public ChartTexts {
protected:
    static constexpr Integer W = Width, H = Height;

    void SetUp() override {
        ChartTexts::SetUp();
        ZeEngine_Initialize();
        NewChart();
    }
    // A fresh chart and bitmap in place of the old ones.
    void NewChart() {
        Chart.reset();
        // Room for tests that draw the chart larger than its own size.
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 1000, 800);
        Chart = std::make_unique<TChart>(nullptr);
        Chart->SetParent(Host.get());
        Chart->SetBounds(0, 0, W, H);
        Chart->SetView3D(true);
        Chart->GetLegend()->SetVisible(false);
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetPixelFormat(pf24bit);
        Bmp->SetSize(W, H);
    }
    void TearDown() override {
        Chart.reset();
        Host.reset();
        Bmp.reset();
        ZeEngine_Finalize();
        ChartTexts::TearDown();
    }
    void DrawChart() { Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, W, H}); }

    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
};

// The grid series tests' chart.
using GridChartFixture = HostedChartFixture<600, 450>;
