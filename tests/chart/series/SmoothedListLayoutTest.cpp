// A series smoothing a list of sources, stored in a window layout: its points and the order of
// its value lists do not depend on which of its sources changed last, so the layout it writes
// reads back into a fresh window and writes the same text again.
#include "chart/series/Series.h"
#include "chart/series/ZelSpline.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <memory>
#include <ostream>
#include <vector>

namespace {

// What the smoothed series holds: its value list orders and its points.
struct TCurve {
    TChartListOrder XOrder = loNone, YOrder = loNone;
    std::vector<double> X, Y;
    bool operator==(const TCurve&) const = default;
    friend void PrintTo(const TCurve& C, std::ostream* Os) {
        *Os << "orders " << C.XOrder << "/" << C.YOrder << ", " << C.X.size() << " points:";
        for (size_t I = 0; I < C.X.size(); ++I)
            *Os << " (" << C.X[I] << "," << C.Y[I] << ")";
    }
};

TCurve CurveOf(TChartSeries* S) {
    TCurve C;
    C.XOrder = S->XValues()->Order();
    C.YOrder = S->YValues()->Order();
    for (Integer I = 0; I < S->Count(); ++I) {
        C.X.push_back(S->XValues()->Value[I]);
        C.Y.push_back(S->YValues()->Value[I]);
    }
    return C;
}

class SmoothedListLayout : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
    }

    // A window as a program makes it: owned by the application or by nobody, its chart and
    // its series owned by the window (or the series by the chart).
    static TForm* NewWindow(bool OfApplication) {
        auto* Form = new TForm(OfApplication ? static_cast<TComponent*>(Application) : nullptr);
        Form->SetName("Form1");
        return Form;
    }
};

// Sources of other orientations: the line is vertical, the horizontal area runs along Y and
// the pie along X. The smoothing follows the first series of the list, whichever source was
// refreshed last; the written layout holds what the read gives back.
TEST_F(SmoothedListLayout, ReadBackWritesTheSameText) {
    struct Case {
        const char* Name;
        bool OfApplication;
        bool SeriesOfChart;
        bool PieFirst; // the pie is the first source, else the horizontal area
    } Cases[] = {
        {"window of the application, area first", true, false, false},
        {"window of nobody, area first", false, false, false},
        {"window of the application, series of the chart, area first", true, true, false},
        {"window of the application, pie first", true, false, true},
        {"window of nobody, series of the chart, pie first", false, true, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TForm* Form = NewWindow(C.OfApplication);
        auto* Chart = new TChart(Form);
        Chart->SetName("Chart1");
        Chart->SetParent(Form);
        TComponent* Owner = C.SeriesOfChart ? static_cast<TComponent*>(Chart) : Form;
        auto* Area = new THorizAreaSeries(Owner);
        Area->SetName("Series1");
        Area->SetParentChart(Chart);
        auto* Pie = new TPieSeries(Owner);
        Pie->SetName("Series2");
        Pie->SetParentChart(Chart);
        auto* Line = new TLineSeries(Owner);
        Line->SetName("Series3");
        Line->SetParentChart(Chart);
        auto* F = new TSmoothingFunction(Owner);
        F->SetName("ZelFunction1");
        Line->SetFunction(F);
        Area->ManualData = Pie->ManualData = true;
        for (Integer I = 0; I < 4; ++I) {
            Area->AddXY(10.0 * (I % 3), I);
            Pie->Add(5.0 + I * I);
        }
        TChartSeries* First = C.PieFirst ? static_cast<TChartSeries*>(Pie) : Area;
        TChartSeries* Second = C.PieFirst ? static_cast<TChartSeries*>(Area) : Pie;
        Line->GetDataSources()->Add(First);
        Line->GetDataSources()->Add(Second);
        // The second source changes last, and the layout is written then.
        Second->RefreshSeries();
        const TCurve Made = CurveOf(Line);
        ASSERT_GT(Made.X.size(), 4u);
        const String Text = WriteLayoutText(Form);
        Line->CheckDataSource();
        EXPECT_EQ(CurveOf(Line), Made) << "refreshing the list gives another curve";
        delete Form;
        for (bool Fresh : {true, false}) {
            SCOPED_TRACE(Fresh ? "read into a window of the application" : "read into a window of nobody");
            std::unique_ptr<TForm> Again(new TForm(Fresh ? static_cast<TComponent*>(Application) : nullptr));
            ReadLayoutInto(Again.get(), Text);
            auto* Back = dynamic_cast<TLineSeries*>(Again->FindComponent("Series3"));
            if (Back == nullptr && C.SeriesOfChart)
                Back = dynamic_cast<TLineSeries*>(
                    Again->FindComponent("Chart1")->FindComponent("Series3"));
            ASSERT_NE(Back, nullptr);
            ASSERT_EQ(Back->GetDataSources()->Count(), 2);
            EXPECT_EQ(CurveOf(Back), Made);
            EXPECT_EQ(WriteLayoutText(Again.get()), Text);
        }
    }
}

} // namespace
