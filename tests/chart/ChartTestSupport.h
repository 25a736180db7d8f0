#pragma once
// Shared parts of the chart tests: the message texts in place for each test, and a chart
// that counts the repaint requests it accepts.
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
