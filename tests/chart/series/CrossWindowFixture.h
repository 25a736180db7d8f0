#pragma once
// Windows that hold charts whose series feed each other across windows: windows built as the
// program builds them (owned by the Application) or owned by nothing, sources owned by the
// window, its chart or nothing, and what the tests of links across windows ask of them.
#include "chart/core/Chart.h"
#include "chart/core/chart/Registries.h"
#include "chart/series/Series.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace CrossWindow {

enum TWindowOwner { woApplication, woNothing };
inline const char* const WindowOwnerNames[] = {"windows of the Application", "windows of no owner"};

enum TSourceOwner { soWindow, soChart, soNothing };
inline const char* const SourceOwnerNames[] = {"source of its window", "source of its chart",
                                               "source of no owner"};

inline bool Contains(const String& Text, const String& Part) {
    return Text.find(Part) != String::npos;
}

inline String ReplaceAll(String Text, const String& What, const String& With) {
    for (size_t At = Text.find(What); At != String::npos; At = Text.find(What, At + With.size()))
        Text.replace(At, What.size(), With);
    return Text;
}

// The window whose layout writes C: a series goes with its chart, then owners up to a form.
inline TCustomForm* WindowOf(TComponent* C) {
    while (C != nullptr) {
        if (auto* F = dynamic_cast<TCustomForm*>(C)) return F;
        auto* S = dynamic_cast<TChartSeries*>(C);
        C = S != nullptr && S->ParentChart() != nullptr ? S->ParentChart() : C->Owner();
    }
    return nullptr;
}

inline TChart* ChartIn(TComponent* Window, const String& Name) {
    return dynamic_cast<TChart*>(Window->FindComponent(Name));
}

// The series named Name on one of the window's charts, whoever owns it.
inline TChartSeries* SeriesIn(TComponent* Window, const String& Name) {
    for (Integer I = 0; Window != nullptr && I < Window->ComponentCount(); ++I)
        if (auto* Chart = dynamic_cast<TChart*>(Window->Components(I)))
            for (Integer J = 0; J < Chart->SeriesCount(); ++J)
                if (SameText(Chart->GetSeries(J)->GetName(), Name)) return Chart->GetSeries(J);
    return nullptr;
}

class CrossWindowFixture : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
    }
    void TearDown() override {
        FreeAll();
        SeriesLayoutFixture::TearDown();
    }

    // An empty window as the program makes one (owned by the Application) or owned by nothing;
    // the test frees it.
    TForm* NewForm(TWindowOwner O) {
        auto* F = new TForm(O == woApplication ? static_cast<TComponent*>(Application) : nullptr);
        Windows.push_back(F);
        return F;
    }

    // A window with charts "Chart1" .. "Chart<Charts>".
    TForm* NewWindow(TWindowOwner O, const String& Name, Integer Charts = 1) {
        TForm* F = NewForm(O);
        F->SetName(Name);
        F->SetBounds(0, 0, 320 * Charts, 240);
        for (Integer I = 0; I < Charts; ++I) {
            auto* Chart = new TChart(F);
            Chart->SetName("Chart" + IntToStr(I + 1));
            Chart->SetParent(F);
            Chart->SetBounds(I * 320, 0, 300, 200);
        }
        return F;
    }

    // The layout read into a new window, as the program opens one.
    TForm* ReadWindow(TWindowOwner O, const String& Text) {
        TForm* F = NewForm(O);
        try {
            ReadLayoutInto(F, Text);
        } catch (...) {
            Free(F);
            throw;
        }
        return F;
    }

    // The layout read into a new window; null, with the failure reported, when it does not read.
    TForm* Read(TWindowOwner O, const String& Text, const String& What) {
        try {
            return ReadWindow(O, Text);
        } catch (const Exception& E) {
            ADD_FAILURE() << What << ": does not read: " << E.Message() << "\n" << Text;
            return nullptr;
        }
    }

    void Free(TComponent* F) {
        if (F == nullptr) return;
        std::erase(Windows, F);
        delete F;
    }

    // Series of no owner before the charts that would free them, then the windows, the
    // newest first.
    void FreeAll() {
        Loose.clear();
        while (!Windows.empty())
            Free(Windows.back());
    }

    // A bar series named Name on Chart, owned as asked, holding Points stored points.
    TChartSeries* NewSource(TSourceOwner O, TForm* Window, TChart* Chart, const String& Name,
                            Integer Points) {
        TChartSeries* S = nullptr;
        if (O == soNothing) {
            S = new TBarSeries(nullptr);
            Loose.emplace_back(S);
            S->SetName(Name);
            S->SetParentChart(Chart);
        } else {
            S = CreateNewSeries(O == soWindow ? static_cast<TComponent*>(Window) : Chart, Chart,
                                TBarSeries::StaticClass());
            S->SetName(Name);
        }
        for (Integer I = 0; I < Points; ++I)
            S->AddXY(I, 10 + I);
        S->ManualData = true;
        return S;
    }
    // The same on the window's Chart1.
    TChartSeries* NewSource(TSourceOwner O, TForm* Window, const String& Name, Integer Points) {
        return NewSource(O, Window, ChartIn(Window, "Chart1"), Name, Points);
    }

    // A line series of the window named Name on Chart (by default its Chart1).
    static TChartSeries* NewLine(TForm* Window, TChart* Chart, const String& Name) {
        TChartSeries* S = CreateNewSeries(Window, Chart, TLineSeries::StaticClass());
        S->SetName(Name);
        return S;
    }
    static TChartSeries* NewLine(TForm* Window, const String& Name) {
        return NewLine(Window, ChartIn(Window, "Chart1"), Name);
    }

    std::vector<TComponent*> Windows;
    std::vector<std::unique_ptr<TChartSeries>> Loose; // series of no owner
};

} // namespace CrossWindow
