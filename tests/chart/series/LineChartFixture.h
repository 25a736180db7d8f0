#pragma once
// The chart of the line-family tests: a 400 x 300 chart in 2D without legend on a host
// panel, drawn into a bitmap, optionally through a canvas that records what the series ask
// for (and passes it on to the real canvas).
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/series/LineTestCanvas.h"

#include "platform/graphics/Bitmap.h"

#include <memory>
#include <utility>

class LineChartFixture : public ChartTexts {
protected:
    explicit LineChartFixture(bool Record = true) : FRecord(Record) {}
    void SetUp() override {
        ChartTexts::SetUp();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 600, 500);
        Chart = std::make_unique<TCountingChart>(nullptr);
        Chart->SetParent(Host.get());
        Chart->SetBounds(0, 0, W, H);
        Chart->SetView3D(false);
        Chart->GetLegend()->SetVisible(false);
        if (FRecord) {
            Rec = new TRecordingCanvas();
            Chart->SetInternalCanvas(Rec);
        }
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetSize(W, H);
    }
    void TearDown() override {
        Chart.reset();
        Host.reset();
        Bmp.reset();
        ChartTexts::TearDown();
    }
    template <class T> T* Make(std::initializer_list<std::pair<double, double>> Points) {
        auto* S = new T(Chart.get());
        S->SetParentChart(Chart.get());
        for (auto [X, Y] : Points)
            S->AddXY(X, Y);
        return S;
    }
    // The whole chart into the bitmap.
    void Draw() { Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, W, H}); }

    static constexpr Integer W = 400, H = 300;
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TCountingChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
    TRecordingCanvas* Rec = nullptr;

private:
    bool FRecord;
};
