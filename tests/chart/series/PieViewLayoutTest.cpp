// A pie's 3D view and the chart's own view where layouts and whole-chart copies meet: a layout
// that stores the chart's view with an active pie keeps it; one that leaves the view out shows
// the pie's view; a layout of a chart in a pie's view always says that it stores one; and a
// chart copied from another while a pie shows its view keeps the copy as its own.
#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "tests/chart/LayoutText.h"
#include "tests/chart/series/PieViewSupport.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <functional>
#include <memory>

namespace {

using namespace PieViewSupport;

const View Default{true, 345, 345, 15, 0, 100};
const View OwnA{true, 20, 340, 25, 5, 100};
const View OwnB{false, 10, 20, 40, 0, 90};

class PieViewLayout : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterClasses({TChart::StaticClass(), TPieSeries::StaticClass()});
    }
};

TChart* ChartOf(TComponent* Root, const char* Name) {
    return dynamic_cast<TChart*>(Root->FindComponent(Name));
}

// ---- Layouts written by hand --------------------------------------------------------------

// A window with Chart1 and a pie on it, as the writer puts it: inside the chart's block, after
// the chart's own lines.
String HandLayout(const String& ChartLines, const String& PieLines = "") {
    return "object Form1: TForm\n"
           "  object Chart1: TChart\n" +
           ChartLines + "    object Series1: TPieSeries\n" + PieLines +
           "    end\n"
           "  end\n"
           "end\n";
}

TEST_F(PieViewLayout, AHandWrittenLayoutShowsThePieViewUnlessItStoresAView) {
    const struct {
        const char* Name;
        String ChartLines;
        View Shown;
        // The chart's view once the pie is made inactive.
        View Own;
    } Cases[] = {
        {"no view lines", "", PieView, Default},
        {"only the chart's 3D switch", "    View3D = False\n", PieView, Default},
        {"only a zoom",
         "    View3DOptions.Zoom = 80\n",
         {true, 345, 345, 15, 0, 80},
         {true, 345, 345, 15, 0, 80}},
        // A stored value that is the default still says that the layout stored a view.
        {"only a default elevation", "    View3DOptions.Elevation = 345\n", Default, Default},
        {"a whole view",
         "    View3DOptions.Orthogonal = False\n"
         "    View3DOptions.Rotation = 10\n"
         "    View3DOptions.Elevation = 20\n"
         "    View3DOptions.Perspective = 40\n"
         "    View3DOptions.Zoom = 90\n",
         OwnB, OwnB},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const String Hand = HandLayout(C.ChartLines);
        std::unique_ptr<TForm> Read;
        ASSERT_NO_THROW(Read = ReadLayoutText(Hand)) << Hand;
        TChart* Chart = ChartOf(Read.get(), "Chart1");
        ASSERT_NE(Chart, nullptr);
        EXPECT_EQ(ViewOf(Chart), C.Shown);

        // Written and read back: the same view, and the same text again.
        const String Written = WriteLayoutText(Read.get());
        std::unique_ptr<TForm> Back = ReadLayoutText(Written);
        EXPECT_EQ(ViewOf(ChartOf(Back.get(), "Chart1")), C.Shown) << Written;
        EXPECT_EQ(WriteLayoutText(Back.get()), Written);

        auto* Pie = dynamic_cast<TPieSeries*>(Read->FindComponent("Series1"));
        ASSERT_NE(Pie, nullptr);
        Pie->SetActive(false);
        EXPECT_EQ(ViewOf(Chart), C.Own);
    }
}

TEST_F(PieViewLayout, AnInactivePieLeavesTheChartsView) {
    for (const String& Lines : {String(), String("    View3DOptions.Rotation = 20\n")}) {
        const String Hand = HandLayout(Lines, "      Active = False\n");
        SCOPED_TRACE(Hand);
        std::unique_ptr<TForm> Read = ReadLayoutText(Hand);
        TChart* Chart = ChartOf(Read.get(), "Chart1");
        View Expected = Default;
        if (!Lines.empty()) Expected.Rotation = 20;
        EXPECT_EQ(ViewOf(Chart), Expected);
        auto* Pie = dynamic_cast<TPieSeries*>(Read->FindComponent("Series1"));
        Pie->SetActive(true);
        EXPECT_EQ(ViewOf(Chart), PieView);
        Pie->SetActive(false);
        EXPECT_EQ(ViewOf(Chart), Expected);
    }
}

// Each chart of a window knows whether its own layout stored a view.
TEST_F(PieViewLayout, TwoChartsOneWithViewLines) {
    const String Hand = "object Form1: TForm\n"
                        "  object Chart1: TChart\n"
                        "    View3DOptions.Rotation = 20\n"
                        "    object Series1: TPieSeries\n"
                        "    end\n"
                        "  end\n"
                        "  object Chart2: TChart\n"
                        "    object Series2: TPieSeries\n"
                        "    end\n"
                        "  end\n"
                        "end\n";
    std::unique_ptr<TForm> Read = ReadLayoutText(Hand);
    View Rotated = Default;
    Rotated.Rotation = 20;
    EXPECT_EQ(ViewOf(ChartOf(Read.get(), "Chart1")), Rotated);
    EXPECT_EQ(ViewOf(ChartOf(Read.get(), "Chart2")), PieView);
    const String Written = WriteLayoutText(Read.get());
    EXPECT_EQ(ReadAndWriteAgain(Read.get(), Written), Written);
}

// A chart that read a layout with view lines and then one without (a chart's layout read into
// the same chart again) shows the pie's view the second time.
TEST_F(PieViewLayout, TheSameChartReadAgainWithoutViewLines) {
    auto Chart = std::make_unique<TChart>(nullptr);
    const auto Layout = [](const char* Lines) {
        return String("object Chart1: TChart\n") + Lines +
               "  object Series1: TPieSeries\n"
               "  end\n"
               "end\n";
    };
    ReadLayoutInto(Chart.get(), Layout("  View3DOptions.Rotation = 20\n"));
    EXPECT_EQ(Chart->View3DOptions()->GetRotation(), 20);
    ASSERT_EQ(Chart->SeriesCount(), 1);
    Chart->Series(0)->Free();
    ReadLayoutInto(Chart.get(), Layout(""));
    ASSERT_EQ(Chart->SeriesCount(), 1);
    EXPECT_EQ(ViewOf(Chart.get()), PieView);
}

// ---- A chart in a pie's view, written --------------------------------------------------------

// The view shown under an active pie is what a layout stores, even when every value of it is
// the default: reading the layout back must not show the pie's view instead.
TEST_F(PieViewLayout, ADefaultViewShownUnderAPieIsStored) {
    const struct {
        const char* Name;
        std::function<void(TChart*)> Change;
    } Cases[] = {
        {"set", [](TChart* C) { SetView(C, Default); }},
        {"copied from a new chart",
         [](TChart* C) {
             TChart Fresh(nullptr);
             C->Assign(&Fresh);
         }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        auto Form = std::make_unique<TForm>(nullptr);
        Form->SetName("Form1");
        auto* Chart = new TChart(Form.get());
        Chart->SetName("Chart1");
        Chart->SetParent(Form.get());
        auto* Pie = new TPieSeries(Form.get());
        Pie->SetName("Series1");
        Pie->SetParentChart(Chart);
        ASSERT_EQ(ViewOf(Chart), PieView);
        Case.Change(Chart);
        ASSERT_EQ(ViewOf(Chart), Default);

        const String Text = WriteLayoutText(Form.get());
        std::unique_ptr<TForm> Back = ReadLayoutText(Text);
        EXPECT_EQ(ViewOf(ChartOf(Back.get(), "Chart1")), Default) << Text;
        EXPECT_EQ(WriteLayoutText(Back.get()), Text);
    }
    // Without a pie the default view writes no view line.
    auto Form = std::make_unique<TForm>(nullptr);
    auto* Chart = new TChart(Form.get());
    Chart->SetName("Chart1");
    EXPECT_EQ(WriteLayoutText(Form.get()).find("View3DOptions"), String::npos);
}

// ---- A whole chart copied under an active pie ---------------------------------------------------

class PieViewAssign : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        A = std::make_unique<TChart>(nullptr);
        B = std::make_unique<TChart>(nullptr);
        SetView(A.get(), OwnA);
        SetView(B.get(), OwnB);
    }
    void TearDown() override {
        B.reset();
        A.reset();
        SeriesLayoutFixture::TearDown();
    }
    static TPieSeries* NewPie(TCustomAxisPanel* Chart) {
        auto* P = new TPieSeries(nullptr);
        Chart->AddSeries(P);
        return P;
    }
    std::unique_ptr<TChart> A, B;
};

// Every way a pie leaves its chart; the pie is freed after, when it still exists.
struct Leave {
    const char* Name;
    std::function<void(TChart* From, TChart* Other, TChartSeries*& P)> Run;
};
const Leave Leaves[] = {
    {"RemoveSeries", [](TChart* C, TChart*, TChartSeries*& P) { C->RemoveSeries(P); }},
    {"RemoveAllSeries", [](TChart* C, TChart*, TChartSeries*&) { C->RemoveAllSeries(); }},
    {"SetParentChart_null", [](TChart*, TChart*, TChartSeries*& P) { P->SetParentChart(nullptr); }},
    {"moved_to_another_chart",
     [](TChart*, TChart* Other, TChartSeries*& P) { P->SetParentChart(Other); }},
    {"made_inactive", [](TChart*, TChart*, TChartSeries*& P) { P->SetActive(false); }},
    {"SetAllActive_false",
     [](TChart* C, TChart*, TChartSeries*&) { C->SeriesList()->SetAllActive(false); }},
    {"type_changed_to_line",
     [](TChart*, TChart*, TChartSeries*& P) { ChangeSeriesType(P, TLineSeries::StaticClass()); }},
    {"Free",
     [](TChart*, TChart*, TChartSeries*& P) {
         P->Free();
         P = nullptr;
     }},
};

TEST_F(PieViewAssign, TheCopiedViewStaysWhenThePieGoes) {
    auto Other = std::make_unique<TChart>(nullptr);
    for (const Leave& L : Leaves) {
        for (int Pies : {1, 2}) {
            SCOPED_TRACE(String(L.Name) + (Pies == 2 ? ", two pies" : ""));
            SetView(A.get(), OwnA);
            TChartSeries* P = NewPie(A.get());
            TChartSeries* Second = Pies == 2 ? NewPie(A.get()) : nullptr;
            ASSERT_EQ(ViewOf(A.get()), PieView);
            A->Assign(B.get());
            EXPECT_EQ(ViewOf(A.get()), OwnB);
            // With two pies the first, which holds the chart's own view, goes first and the
            // second takes the copy over.
            L.Run(A.get(), Other.get(), P);
            if (Second != nullptr) L.Run(A.get(), Other.get(), Second);
            EXPECT_EQ(ViewOf(A.get()), OwnB);
            EXPECT_EQ(ViewOf(B.get()), OwnB);
            for (TChartSeries* S : {P, Second})
                if (S != nullptr) S->Free();
            EXPECT_EQ(ViewOf(A.get()), OwnB);
            // Nothing of the pies' is left in the chart: a later copy is plain.
            SetView(Other.get(), OwnA);
            A->Assign(Other.get());
            EXPECT_EQ(ViewOf(A.get()), OwnA);
        }
    }
}

// A copy from a chart that itself shows a pie's view takes the view shown; a chart copied
// onto itself keeps its own view under the pie.
TEST_F(PieViewAssign, CopiesFromAPieChartAndOntoItself) {
    TPieSeries* OnB = NewPie(B.get());
    const View ShownOnB = ViewOf(B.get());
    TPieSeries* OnA = NewPie(A.get());
    A->Assign(A.get());
    OnA->SetActive(false);
    EXPECT_EQ(ViewOf(A.get()), OwnA);
    OnA->SetActive(true);
    A->Assign(B.get());
    OnA->Free();
    EXPECT_EQ(ViewOf(A.get()), ShownOnB);
    OnB->Free();
    EXPECT_EQ(ViewOf(B.get()), OwnB);
}

// Charts and pies freed in several orders after a copy under the pie: nothing freed is read
// (the sanitizers see to that).
TEST_F(PieViewAssign, FreedInSeveralOrders) {
    // The chart frees the pies it holds, one of them owned by a window that outlives it.
    {
        auto Form = std::make_unique<TForm>(nullptr);
        auto C = std::make_unique<TChart>(nullptr);
        C->AddSeries(new TPieSeries(Form.get()));
        NewPie(C.get());
        C->Assign(B.get());
        C.reset();
        EXPECT_EQ(Form->ComponentCount(), 0);
    }
    // A pie moved from a chart copied under it to another chart, then the first chart freed.
    {
        auto C = std::make_unique<TChart>(nullptr);
        TPieSeries* P = NewPie(C.get());
        NewPie(C.get());
        C->Assign(B.get());
        P->SetParentChart(A.get());
        C.reset();
        EXPECT_EQ(ViewOf(A.get()), PieView);
        P->Free();
        EXPECT_EQ(ViewOf(A.get()), OwnA);
    }
    // A window that owns a chart and its pies, made in either order, freed after a copy.
    for (bool PiesFirst : {true, false}) {
        SCOPED_TRACE(PiesFirst ? "pies made first" : "chart made first");
        auto Window = std::make_unique<TForm>(nullptr);
        TPieSeries* Pies[2] = {};
        if (PiesFirst)
            for (TPieSeries*& P : Pies)
                P = new TPieSeries(Window.get());
        auto* C = new TChart(Window.get());
        C->SetParent(Window.get());
        if (!PiesFirst)
            for (TPieSeries*& P : Pies)
                P = new TPieSeries(Window.get());
        for (TPieSeries* P : Pies)
            C->AddSeries(P);
        C->Assign(B.get());
        Window.reset();
    }
    // A pie freed, then the chart copied again and freed.
    {
        auto C = std::make_unique<TChart>(nullptr);
        TPieSeries* P = NewPie(C.get());
        C->Assign(B.get());
        P->Free();
        C->Assign(A.get());
        EXPECT_EQ(ViewOf(C.get()), OwnA);
    }
}

} // namespace
