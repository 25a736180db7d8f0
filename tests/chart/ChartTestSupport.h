#pragma once
// Shared parts of the chart tests: the message texts in place for each test, a chart that
// counts the repaint requests it accepts, and a function for series fed by functions.
#include "chart/core/Chart.h"
#include "chart/core/ZelProcs.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/CanvasUnitRestart.h"
#include <gtest/gtest.h>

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
