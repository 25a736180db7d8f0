// The 3D view a pie applies to its chart while it is active there: the chart's own view is
// saved when the pie joins or is made active, and goes back to that chart, never to another,
// on every way out: removed, cleared, moved, made inactive, replaced by another class or freed,
// in any order with the charts and with other pies on the same chart.
#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "tests/chart/LayoutText.h"
#include "tests/chart/series/PieViewSupport.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <functional>
#include <memory>

namespace {

using namespace PieViewSupport;

// The own views of two charts.
const View OwnA{true, 20, 340, 25, 5, 100};
const View OwnB{true, 10, 20, 40, 0, 100};

class PieView3D : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        A = NewChart(OwnA);
        B = NewChart(OwnB);
    }
    void TearDown() override {
        B.reset();
        A.reset();
        SeriesLayoutFixture::TearDown();
    }
    static std::unique_ptr<TChart> NewChart(const View& Own) {
        auto C = std::make_unique<TChart>(nullptr);
        SetView(C.get(), Own);
        return C;
    }
    static TPieSeries* NewPie(TCustomAxisPanel* Chart, bool Active = true) {
        auto* P = new TPieSeries(nullptr);
        P->SetActive(Active);
        if (Chart != nullptr) Chart->AddSeries(P);
        P->Add(3);
        P->Add(5);
        return P;
    }
    std::unique_ptr<TChart> A, B;
};

// Every way an active pie leaves its chart (the pie still exists after all but the last).
struct Leave {
    const char* Name;
    std::function<void(TChart*, TPieSeries*&)> Run;
};
const Leave Leaves[] = {
    {"RemoveSeries", [](TChart* C, TPieSeries*& P) { C->RemoveSeries(P); }},
    {"RemoveSeries_by_index", [](TChart* C, TPieSeries*&) { C->RemoveSeries(Integer(0)); }},
    {"RemoveAllSeries", [](TChart* C, TPieSeries*&) { C->RemoveAllSeries(); }},
    {"SeriesList_Clear", [](TChart* C, TPieSeries*&) { C->SeriesList()->Clear(); }},
    {"SetParentChart_null", [](TChart*, TPieSeries*& P) { P->SetParentChart(nullptr); }},
    {"made_inactive", [](TChart*, TPieSeries*& P) { P->SetActive(false); }},
    {"SeriesList_SetAllActive_false",
     [](TChart* C, TPieSeries*&) { C->SeriesList()->SetAllActive(false); }},
    {"Free", [](TChart*, TPieSeries*& P) {
         P->Free();
         P = nullptr;
     }},
};

TEST_F(PieView3D, EveryWayOutGivesTheChartItsOwnView) {
    for (const Leave& L : Leaves) {
        SCOPED_TRACE(L.Name);
        SetView(A.get(), OwnA);
        TPieSeries* P = NewPie(A.get());
        EXPECT_EQ(ViewOf(A.get()), PieView);
        ASSERT_NE(P->SavedView3DOptions(), nullptr);
        L.Run(A.get(), P);
        EXPECT_EQ(ViewOf(A.get()), OwnA);
        EXPECT_EQ(ViewOf(B.get()), OwnB);
        if (P == nullptr) continue;
        EXPECT_EQ(P->SavedView3DOptions(), nullptr);
        // Back on the chart, active: the pie's view again, until it goes for good.
        P->SetActive(true);
        if (P->GetParentChart() == nullptr) A->AddSeries(P);
        EXPECT_EQ(ViewOf(A.get()), PieView);
        P->Free();
        EXPECT_EQ(ViewOf(A.get()), OwnA);
    }
}

TEST_F(PieView3D, AMovedPieGivesEachChartItsOwnViewBack) {
    struct Move {
        const char* Name;
        std::function<void(TPieSeries*)> Run;
    } Moves[] = {
        {"SetParentChart", [&](TPieSeries* P) { P->SetParentChart(B.get()); }},
        {"AddSeries", [&](TPieSeries* P) { B->AddSeries(P); }},
        {"removed_then_added",
         [&](TPieSeries* P) {
             A->RemoveSeries(P);
             B->AddSeries(P);
         }},
    };
    for (const Move& M : Moves) {
        for (bool Active : {true, false}) {
            SCOPED_TRACE(std::string(M.Name) + (Active ? " active" : " inactive"));
            TPieSeries* P = NewPie(A.get(), Active);
            EXPECT_EQ(ViewOf(A.get()), Active ? PieView : OwnA);
            M.Run(P);
            ASSERT_EQ(P->GetParentChart(), B.get());
            EXPECT_EQ(ViewOf(A.get()), OwnA);
            EXPECT_EQ(ViewOf(B.get()), Active ? PieView : OwnB);
            EXPECT_EQ(P->SavedViewChart(), Active ? B.get() : nullptr);
            P->SetActive(true);
            EXPECT_EQ(ViewOf(B.get()), PieView);
            P->SetActive(false);
            EXPECT_EQ(ViewOf(B.get()), OwnB);
            P->SetActive(true);
            // Back to the first chart and freed there: each chart has its own view.
            P->SetParentChart(A.get());
            EXPECT_EQ(ViewOf(B.get()), OwnB);
            EXPECT_EQ(ViewOf(A.get()), PieView);
            P->SetParentChart(B.get());
            P->Free();
            EXPECT_EQ(ViewOf(A.get()), OwnA);
            EXPECT_EQ(ViewOf(B.get()), OwnB);
        }
    }
}

// Two active pies share the chart's view: the chart keeps the pies' view while either is
// there and gets its own back when the second goes, in either order and whichever way.
TEST_F(PieView3D, TwoPiesOnOneChart) {
    for (const Leave& L : Leaves) {
        if (std::string(L.Name) == "RemoveAllSeries" || std::string(L.Name) == "SeriesList_Clear" ||
            std::string(L.Name) == "SeriesList_SetAllActive_false" ||
            std::string(L.Name) == "RemoveSeries_by_index")
            continue; // they take both pies at once: the first test covers them
        for (bool FirstGoesFirst : {true, false}) {
            SCOPED_TRACE(std::string(L.Name) + (FirstGoesFirst ? " first" : " second") +
                         " goes first");
            TPieSeries* P1 = NewPie(A.get());
            TPieSeries* P2 = NewPie(A.get());
            EXPECT_EQ(ViewOf(A.get()), PieView);
            TPieSeries*& Going = FirstGoesFirst ? P1 : P2;
            TPieSeries*& Staying = FirstGoesFirst ? P2 : P1;
            L.Run(A.get(), Going);
            EXPECT_EQ(ViewOf(A.get()), PieView);
            EXPECT_EQ(Staying->SavedViewChart(), A.get());
            L.Run(A.get(), Staying);
            EXPECT_EQ(ViewOf(A.get()), OwnA);
            for (TPieSeries* P : {P1, P2})
                if (P != nullptr) P->Free();
            EXPECT_EQ(ViewOf(A.get()), OwnA);
        }
    }
    // Both at once, and the second made active again alone.
    TPieSeries* P1 = NewPie(A.get());
    TPieSeries* P2 = NewPie(A.get());
    A->SeriesList()->SetAllActive(false);
    EXPECT_EQ(ViewOf(A.get()), OwnA);
    P2->SetActive(true);
    EXPECT_EQ(ViewOf(A.get()), PieView);
    P1->SetActive(true);
    P2->SetParentChart(B.get());
    EXPECT_EQ(ViewOf(A.get()), PieView);
    EXPECT_EQ(ViewOf(B.get()), PieView);
    A->RemoveAllSeries();
    EXPECT_EQ(ViewOf(A.get()), OwnA);
    P1->Free();
    P2->Free();
    EXPECT_EQ(ViewOf(B.get()), OwnB);
}

// A chart freed before its pie, or with it: nothing freed is read (the sanitizers see to
// that) and the other chart keeps its own view.
TEST_F(PieView3D, ChartsFreedFirst) {
    // The pie came from A and is on B when A goes.
    TPieSeries* P = NewPie(A.get());
    P->SetParentChart(B.get());
    A.reset();
    EXPECT_EQ(ViewOf(B.get()), PieView);
    P->Free();
    EXPECT_EQ(ViewOf(B.get()), OwnB);

    // The chart frees the pie it holds, owned by a window that outlives it.
    A = NewChart(OwnA);
    auto Form = std::make_unique<TForm>(nullptr);
    auto* Q = new TPieSeries(Form.get());
    A->AddSeries(Q);
    auto* R = new TPieSeries(Form.get());
    A->AddSeries(R);
    A.reset();
    EXPECT_EQ(Form->ComponentCount(), 0);
    Form.reset();

    // A pie moved away from a chart that is then freed with a second pie on it.
    A = NewChart(OwnA);
    TPieSeries* S = NewPie(A.get());
    NewPie(A.get());
    S->SetParentChart(B.get());
    A.reset();
    S->SetParentChart(nullptr);
    EXPECT_EQ(ViewOf(B.get()), OwnB);
    S->Free();
    A = NewChart(OwnA);

    // A window that owns a shown chart and its pies frees them in the order they were made.
    for (bool PiesFirst : {true, false}) {
        SCOPED_TRACE(PiesFirst ? "pies made first" : "chart made first");
        auto Window = std::make_unique<TForm>(nullptr);
        TPieSeries* Pies[2] = {};
        if (PiesFirst)
            for (TPieSeries*& P : Pies)
                P = new TPieSeries(Window.get());
        auto* C = new TChart(Window.get());
        C->SetParent(Window.get());
        SetView(C, OwnA);
        if (!PiesFirst)
            for (TPieSeries*& P : Pies)
                P = new TPieSeries(Window.get());
        for (TPieSeries* P : Pies)
            C->AddSeries(P);
        Pies[1]->SetParentChart(B.get());
        Pies[1]->SetParentChart(C);
        EXPECT_EQ(ViewOf(C), PieView);
        Window.reset();
        EXPECT_EQ(ViewOf(B.get()), OwnB);
    }
}

TEST_F(PieView3D, ChangingTheClassToAndFromAPie) {
    for (bool Active : {true, false}) {
        SCOPED_TRACE(Active ? "active" : "inactive");
        TChartSeries* S = new TLineSeries(nullptr);
        S->SetActive(Active);
        A->AddSeries(S);
        ChangeSeriesType(S, TPieSeries::StaticClass());
        ASSERT_NE(dynamic_cast<TPieSeries*>(S), nullptr);
        EXPECT_EQ(S->Active(), Active);
        EXPECT_EQ(ViewOf(A.get()), Active ? PieView : OwnA);
        ChangeSeriesType(S, TLineSeries::StaticClass());
        EXPECT_EQ(ViewOf(A.get()), OwnA);
        // A pie replaced by a pie's kin keeps nothing of the first one's saved view.
        ChangeSeriesType(S, TPieSeries::StaticClass());
        S->SetActive(true);
        EXPECT_EQ(ViewOf(A.get()), PieView);
        ChangeSeriesType(S, TBarSeries::StaticClass());
        EXPECT_EQ(ViewOf(A.get()), OwnA);
        S->Free();
        EXPECT_EQ(ViewOf(A.get()), OwnA);
    }
}

// A layout written while pies are on their charts reads back into charts that show the same
// views, and writes the same text again.
TEST_F(PieView3D, LayoutWrittenWithPiesReadsBackTheSame) {
    RegisterClasses({TForm::StaticClass(), TChart::StaticClass(), TPieSeries::StaticClass()});
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetName("Form1");
    auto MakeChart = [&](const char* Name, const View& Own) {
        auto* C = new TChart(Form.get());
        C->SetName(Name);
        C->SetParent(Form.get());
        SetView(C, Own);
        return C;
    };
    TChart* C1 = MakeChart("Chart1", OwnA);
    TChart* C2 = MakeChart("Chart2", OwnB);
    TChart* C3 = MakeChart("Chart3", OwnB);
    auto AddPie = [&](TChart* C, const char* Name, bool Active) {
        auto* P = new TPieSeries(Form.get());
        P->SetName(Name);
        P->SetActive(Active);
        P->SetParentChart(C);
        return P;
    };
    AddPie(C1, "Series1", true);
    AddPie(C1, "Series2", true);
    AddPie(C2, "Series3", false);
    // A pie that came to the third chart from the first.
    TPieSeries* Moved = AddPie(C1, "Series4", true);
    Moved->SetParentChart(C3);
    const View Shown[] = {ViewOf(C1), ViewOf(C2), ViewOf(C3)};
    EXPECT_EQ(Shown[1], OwnB);

    const String Text = WriteLayoutText(Form.get());
    std::unique_ptr<TForm> Back = ReadLayoutText(Text);
    EXPECT_EQ(WriteLayoutText(Back.get()), Text);
    const char* Names[] = {"Chart1", "Chart2", "Chart3"};
    for (int I = 0; I < 3; ++I) {
        auto* C = dynamic_cast<TChart*>(Back->FindComponent(Names[I]));
        ASSERT_NE(C, nullptr) << Text;
        EXPECT_EQ(ViewOf(C), Shown[I]) << Names[I];
    }
    // The inactive pie made active there takes that chart's view as its own.
    auto* Inactive = dynamic_cast<TPieSeries*>(Back->FindComponent("Series3"));
    ASSERT_NE(Inactive, nullptr);
    Inactive->SetActive(true);
    Inactive->SetActive(false);
    EXPECT_EQ(ViewOf(Inactive->GetParentChart()), OwnB);
}

// While a pie is active on a chart, the view the chart shows is the one its layout stores: a
// view turned by the user, or copied from another chart, reads back as it was shown.
TEST_F(PieView3D, ViewChangedUnderAnActivePieReadsBackAsShown) {
    RegisterClasses({TForm::StaticClass(), TChart::StaticClass(), TPieSeries::StaticClass()});
    const struct {
        const char* Name;
        std::function<void(TChart*, TChart*)> Change;
    } Cases[] = {
        {"turned", [](TChart* C, TChart*) { C->View3DOptions()->SetRotation(30); }},
        {"copied from another chart", [](TChart* C, TChart* Other) { C->Assign(Other); }},
    };
    for (const auto& Case : Cases) {
        auto Form = std::make_unique<TForm>(nullptr);
        Form->SetName("Form1");
        TChart* Charts[2];
        for (int I = 0; I < 2; ++I) {
            Charts[I] = new TChart(Form.get());
            Charts[I]->SetName("Chart" + IntToStr(I + 1));
            Charts[I]->SetParent(Form.get());
            SetView(Charts[I], I == 0 ? OwnA : OwnB);
        }
        auto* P = new TPieSeries(Form.get());
        P->SetName("Series1");
        P->SetParentChart(Charts[0]);
        Case.Change(Charts[0], Charts[1]);
        const View Shown = ViewOf(Charts[0]);

        const String Text = WriteLayoutText(Form.get());
        std::unique_ptr<TForm> Back = ReadLayoutText(Text);
        EXPECT_EQ(WriteLayoutText(Back.get()), Text) << Case.Name;
        auto* C = dynamic_cast<TChart*>(Back->FindComponent("Chart1"));
        ASSERT_NE(C, nullptr) << Text;
        EXPECT_EQ(ViewOf(C), Shown) << Case.Name;
    }
}

} // namespace
