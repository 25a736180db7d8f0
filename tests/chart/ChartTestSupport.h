#pragma once
// Shared parts of the chart tests: the message texts in place for each test, a chart that
// counts the repaint requests it accepts, a function for series fed by functions, and a
// window with a chart written as a layout and read back.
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

// A window "Form1" holding a chart "Chart1", as a stored layout makes them.
struct TChartWindow {
    std::unique_ptr<TForm> Form;
    TChart* Chart = nullptr;
    // A series named Name, owned by the window and shown on its chart.
    TChartSeries* AddSeries(const String& Name) {
        auto* S = new TChartSeries(Form.get());
        S->SetName(Name);
        S->SetParentChart(Chart);
        return S;
    }
};

inline TChartWindow NewChartWindow() {
    TChartWindow W;
    W.Form = std::make_unique<TForm>(nullptr);
    W.Form->SetName("Form1");
    W.Chart = new TChart(W.Form.get());
    W.Chart->SetName("Chart1");
    W.Chart->SetParent(W.Form.get());
    return W;
}

// The window written as a layout and read into a new one; Text, when given, gets the layout
// as text.
inline std::unique_ptr<TForm> RoundTripWindow(TForm* Form, String* Text = nullptr) {
    TMemoryStream Binary;
    {
        TWriter Writer(&Binary);
        Writer.WriteRootComponent(Form);
    }
    if (Text != nullptr) {
        Binary.SetPosition(0);
        TStringStream T;
        ObjectBinaryToText(&Binary, &T);
        *Text = T.DataString();
    }
    Binary.SetPosition(0);
    auto Copy = std::make_unique<TForm>(nullptr);
    TReader Reader(&Binary);
    Reader.ReadRootComponent(Copy.get());
    return Copy;
}
