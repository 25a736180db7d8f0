#pragma once
// Shared parts of the chart tests: the message texts in place for each test, a chart that
// counts the repaint requests it accepts, a function for series fed by functions, and a
// chart on a host panel.
#include "chart/core/Chart.h"
#include "chart/core/ZelProcs.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/CanvasUnitRestart.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include <gtest/gtest.h>
#include <memory>

#include <numeric>

class ChartTexts : public ::testing::Test {
protected:
    void SetUp() override {
        Zelconst_Initialize();
        Zelproco_Initialize();
    }
    void TearDown() override {
        Zelproco_Finalize();
        Zelconst_Finalize();
        // The extension has its text from program start, not from the unit start.
        ZelMsg_ZelExtension = "zel";
    }
};

// Starts every unit a window holding charts needs, as the program does, and stops them after.
class StartedChartUnits : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterClassesUnit();
        RegisterGraphicsUnit();
        RegisterFormsUnit();
        RegisterChartCoreUnits();
        InitializeUnits();
    }
    void TearDown() override {
        FinalizeUnits();
        RestartCanvasUnit();
        // The extension has its text from program start, not from the unit start.
        ZelMsg_ZelExtension = "zel";
    }
};

class TCountingChart : public TChart {
public:
    explicit TCountingChart(TComponent* AOwner) : TChart(AOwner) {}
    void Invalidate() override {
        if (AutoRepaint) ++Invalidations;
        TChart::Invalidate();
    }
    int Invalidations = 0;
};

// The mean of the values handed over (0 for none), and how many values there were.
class TMeanFunction : public TZelFunction {
    ZEL_CLASS(TMeanFunction, TZelFunction)
public:
    explicit TMeanFunction(TComponent* AOwner) : TZelFunction(AOwner) {}
    Double CalculateValue(const TChartValues& V) override {
        LastSize = static_cast<Integer>(V.size());
        if (V.empty()) return 0;
        return std::accumulate(V.begin(), V.end(), 0.0) / static_cast<Double>(V.size());
    }
    Integer LastSize = 0;
};

// A 2D chart of Width x Height on a host panel (a chart shows its finished picture only on a
// window), repainted whole into a bitmap of its size as a window repaints it.
class HostedChart : public ChartTexts {
protected:
    static constexpr Integer Width = 400, Height = 300;
    void SetUp() override {
        ChartTexts::SetUp();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, Width, Height);
        Chart = std::make_unique<TChart>(nullptr);
        Chart->SetParent(Host.get());
        Chart->SetBounds(0, 0, Width, Height);
        Chart->SetView3D(false);
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetSize(Width, Height);
    }
    void TearDown() override {
        Chart.reset();
        Host.reset();
        Bmp.reset();
        ChartTexts::TearDown();
    }
    // The buffer is marked stale so that the chart draws anew.
    void Repaint() {
        Chart->Canvas()->Invalidate();
        Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, Width, Height});
    }
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
};
