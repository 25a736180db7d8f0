#pragma once
// Tests of series stored in window layouts: the units a layout of charts and series needs are
// started for each test and stopped after it, with the form and panel classes known to the
// reader.
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "chart/series/Series.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/LayoutText.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <gtest/gtest.h>

class SeriesLayoutFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterClassesUnit();
        RegisterGraphicsUnit();
        RegisterFormsUnit();
        RegisterZelconstUnit();
        RegisterZelprocoUnit();
        RegisterChartUnit();
        RegisterSeriesUnit();
        InitializeUnits();
        RegisterClasses({TForm::StaticClass(), TPanel::StaticClass()});
    }
    void TearDown() override {
        FinalizeUnits();
        RestartCanvasUnit();
        // The extension has its text from program start, not from the unit start.
        ZelMsg_ZelExtension = "zel";
    }
};
