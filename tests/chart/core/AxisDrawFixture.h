#pragma once
// A chart whose axes measure and draw on a GDI canvas over a white 24-bit bitmap, and the
// layout steps the chart's drawing pass runs for its axes.
#include "tests/chart/ChartTestSupport.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <memory>
#include <vector>

class AxisCanvas : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        ZeCanvas_Initialize();
        Chart = std::make_unique<TChart>(nullptr);
        Chart->SetView3D(false);
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
        // The chart's own canvas draws straight into the bitmap.
        C = static_cast<TZelCanvas3D*>(Chart->Canvas());
        C->SetUseBuffer(false);
        C->InitWindow(Bmp.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, W, H});
        C->ResetState();
        SetChartRect(TRect{0, 0, W, H});
    }
    void TearDown() override {
        Chart.reset();
        RestartCanvasUnit();
        ChartTexts::TearDown();
    }
    void Resize(Integer AW, Integer AH) {
        W = AW;
        H = AH;
        Bmp.SetSize(W, H);
        C->InitWindow(Bmp.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, W, H});
        C->ResetState();
    }
    void SetChartRect(const TRect& R) {
        Chart->ChartRect = R;
        Chart->ReCalcWidthHeight();
    }
    TChartSeries* AddSeries(std::initializer_list<std::pair<double, double>> Points) {
        auto* S = new TChartSeries(Chart.get());
        S->SetParentChart(Chart.get());
        for (auto [X, Y] : Points) S->AddXY(X, Y);
        return S;
    }
    // The axes' part of the chart's drawing pass: ranges, the room each visible axis takes
    // from Bounds, then spans and positions in the remaining rectangle.
    TRect Layout(const TRect& Bounds, const std::vector<TChartAxis*>& Axes) {
        SetChartRect(Bounds);
        for (TChartAxis* A : Axes) {
            A->IsShown = true;
            A->InternalCalcPositions();
            A->AdjustMaxMin();
        }
        TRect R = Bounds;
        for (TChartAxis* A : Axes) A->CalcRect(R, true);
        SetChartRect(R);
        for (TChartAxis* A : Axes) {
            A->InternalCalcPositions();
            A->AdjustMaxMin();
            TRect Final = R;
            A->CalcRect(Final, false);
        }
        return R;
    }
    void DrawAxes(const std::vector<TChartAxis*>& Axes) {
        for (TChartAxis* A : Axes) A->Draw(false);
    }
    TColor Px(Integer X, Integer Y) { return Bmp.GetCanvas()->GetPixel(X, Y); }

    Integer W = 400, H = 300;
    TBitmap Bmp;
    TZelCanvas3D* C = nullptr;
    std::unique_ptr<TChart> Chart;
};
