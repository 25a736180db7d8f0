#pragma once
// Tests of series stored in window layouts: the units a layout of charts and series needs are
// started for each test and stopped after it, with the form and panel classes known to the
// reader.
#include "chart/core/Chart.h"
#include "chart/core/chart/Registries.h"
#include "chart/core/engine/Functions.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "chart/series/Series.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/LayoutText.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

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

// A window "Form1" with two charts, "Chart1" and "Chart2", the standard series and the moving
// average function known to the reader.
class TwoChartWindowFixture : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
        RegisterClass(TZelMovingFunction::StaticClass());
        NewWindow();
    }
    void TearDown() override {
        Form.reset();
        UnRegisterClass(TZelMovingFunction::StaticClass());
        SeriesLayoutFixture::TearDown();
    }

    // A new window of two charts in place of the one before.
    void NewWindow() {
        Form.reset();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetName("Form1");
        Form->SetBounds(0, 0, 640, 240);
        for (Integer I = 0; I < 2; ++I) {
            Charts[I] = new TChart(Form.get());
            Charts[I]->SetName("Chart" + IntToStr(I + 1));
            Charts[I]->SetParent(Form.get());
            Charts[I]->SetBounds(I * 320, 0, 300, 200);
        }
    }

    std::unique_ptr<TForm> Form;
    TChart* Charts[2] = {};
};

// Every series class of the gallery, once, in gallery order.
inline std::vector<TClass> GallerySeriesClasses() {
    std::vector<TClass> R;
    for (Integer I = 0; ZelSeriesTypes != nullptr && I < ZelSeriesTypes->Count(); ++I) {
        const TZelSeriesType* T = ZelSeriesTypes->Get(I);
        if (T->FunctionClass == nullptr && T->SeriesClass != nullptr &&
            std::find(R.begin(), R.end(), T->SeriesClass) == R.end())
            R.push_back(T->SeriesClass);
    }
    return R;
}

// Two charts side by side on a host panel, drawn into one bitmap.
class TwoChartsFixture : public SeriesLayoutFixture {
protected:
    static constexpr Integer W = 240, H = 180;
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 2 * W, H);
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
    }
    void TearDown() override {
        Host.reset();
        SeriesLayoutFixture::TearDown();
    }
    void Draw(TChart* C) {
        Bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
        Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
        C->Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
    }
    std::unique_ptr<TPanel> Host;
    TBitmap Bmp;
};
