// A series and the parts it owns (marks and their items, callout and symbol, pointer, the
// pie's grouped legend and frame, the axes it uses) follow it from chart to chart: whenever it
// joins one, moves to another or leaves, and whichever of the charts and the series is freed
// first, nothing of it keeps reporting to a chart it is no longer on. Run under the sanitizers,
// a part that keeps a freed chart is a report.
#include "chart/core/chart/Registries.h"
#include "chart/core/engine/Callout.h"
#include "chart/series/ZelPoin3.h"
#include "chart/series/ZelSurfa.h"
#include "chart/series/pie/PieFrames.h"
#include "platform/graphics/Bitmap.h"
#include "tests/common/TestPictures.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr Integer W = 240, H = 180;

TCustomZelPanel* Panel(TCustomAxisPanel* Chart) { return Chart; }

// Every part of the series that knows a chart, with the chart it knows.
std::vector<std::pair<std::string, TCustomZelPanel*>> PartCharts(TChartSeries* S) {
    std::vector<std::pair<std::string, TCustomZelPanel*>> R;
    TSeriesMarks* M = S->GetMarks();
    R.push_back({"Marks", M->GetParentChart()});
    R.push_back({"Marks.Callout", M->GetCallout()->GetParentChart()});
    R.push_back({"Marks.Symbol", M->GetSymbol()->GetParentChart()});
    for (Integer I = 0; I < M->Items()->Count(); ++I)
        if (TMarksItem* Item = M->Items()->Find(I))
            R.push_back({"Marks.Items[" + std::to_string(I) + "]", Item->GetParentChart()});
    TSeriesPointer* Pointer = nullptr;
    if (auto* L = dynamic_cast<TCustomSeries*>(S)) Pointer = L->GetPointer();
    if (auto* P = dynamic_cast<TPoint3DSeries*>(S)) Pointer = P->GetPointer();
    if (auto* C = dynamic_cast<TContourSeries*>(S)) Pointer = C->GetPointer();
    if (Pointer != nullptr) R.push_back({"Pointer", Pointer->GetParentChart()});
    if (auto* Pie = dynamic_cast<TPieSeries*>(S)) {
        TChartLegend* L = Pie->GetOtherSlice()->GetLegend();
        R.push_back({"OtherSlice.Legend", L->GetParentChart()});
        R.push_back({"OtherSlice.Legend.Symbol", L->GetSymbol()->Panel});
        R.push_back({"OtherSlice.Legend.Title", L->GetTitle()->GetParentChart()});
        R.push_back({"Frame", Pie->GetFrame()->GetParentChart()});
    }
    if (S->HorizAxisInUse() != nullptr)
        R.push_back({"HorizAxis", S->HorizAxisInUse()->GetParentChart()});
    if (S->VertAxisInUse() != nullptr)
        R.push_back({"VertAxis", S->VertAxisInUse()->GetParentChart()});
    if (S->CustomVertAxis != nullptr)
        R.push_back({"CustomVertAxis", S->CustomVertAxis->GetParentChart()});
    return R;
}

// The parts that know nothing of the chart the series is on.
std::string StrayParts(TChartSeries* S) {
    std::string R;
    for (const auto& [Name, Chart] : PartCharts(S))
        if (Chart != Panel(S->GetParentChart())) R += Name + " ";
    return R;
}

// Points, and every part made and shown: the marks with a box of their own for the first
// point, an arrow and a symbol; smoothing; the pie's grouped slice with its legend (and
// title) and frame.
void MakeParts(TChartSeries* S) {
    S->FillSampleValues(6);
    TSeriesMarks* M = S->GetMarks();
    M->SetVisible(true);
    M->GetItem(0)->SetColor(clRed);
    M->GetCallout()->SetVisible(true);
    M->GetSymbol()->SetVisible(true);
    // A line or area smooths through a function and a hidden series of its own.
    if (auto* L = dynamic_cast<TCustomSeries*>(S)) L->SetSmoothed(true);
    if (auto* Pie = dynamic_cast<TPieSeries*>(S)) {
        Pie->GetOtherSlice()->SetStyle(poBelowPercent);
        Pie->GetOtherSlice()->SetValue(20);
        TChartLegend* L = Pie->GetOtherSlice()->GetLegend();
        L->SetVisible(true);
        L->GetTitle()->GetText()->Add("Other");
        L->GetSymbol()->SetDefaultPen(false);
        Pie->GetFrame()->SetVisible(true);
    }
}

// Sets a value of every part, asks for a click and writes the series as a layout.
void TouchSeries(TChartSeries* S) {
    TSeriesMarks* M = S->GetMarks();
    M->SetVisible(!M->GetVisible());
    M->GetItem(0)->SetColor(clLime);
    M->GetItem(3)->SetTransparency(10);
    M->GetCallout()->SetVisible(!M->GetCallout()->GetVisible());
    M->GetSymbol()->SetVisible(!M->GetSymbol()->GetVisible());
    if (auto* L = dynamic_cast<TCustomSeries*>(S)) L->GetPointer()->SetVisible(true);
    if (auto* P = dynamic_cast<TPoint3DSeries*>(S)) P->GetPointer()->SetVisible(false);
    if (auto* C = dynamic_cast<TContourSeries*>(S)) C->GetPointer()->SetVisible(false);
    if (auto* Pie = dynamic_cast<TPieSeries*>(S)) {
        TChartLegend* L = Pie->GetOtherSlice()->GetLegend();
        L->SetVisible(!L->GetVisible());
        L->GetSymbol()->SetWidth(30);
        L->GetDividingLines()->SetVisible(true);
        L->GetTitle()->GetText()->Add("Rest");
        Pie->GetFrame()->SetWidth(6);
    }
    S->SetSeriesColor(clBlue);
    S->Clicked(W / 2, H / 2);
    TMemoryStream Stream;
    TWriter Writer(&Stream);
    Writer.WriteRootComponent(S);
}

enum class TTransition {
    AddSeries,       // made with its parts before it has a chart, then added to A
    MoveToChart,     // SetParentChart(B)
    MoveToNoChart,   // SetParentChart(nullptr)
    RemoveSeries,    // A->RemoveSeries
    RemoveAllSeries, // A->RemoveAllSeries
    ListClear,       // A->SeriesList()->Clear
    FreeAllSeries,   // A->FreeAllSeries: the series goes
    ChartFreed,      // delete A: the series goes with it
    SeriesFreed,     // delete the series
};

const char* Name(TTransition T) {
    switch (T) {
    case TTransition::AddSeries: return "AddSeries";
    case TTransition::MoveToChart: return "MoveToChart";
    case TTransition::MoveToNoChart: return "MoveToNoChart";
    case TTransition::RemoveSeries: return "RemoveSeries";
    case TTransition::RemoveAllSeries: return "RemoveAllSeries";
    case TTransition::ListClear: return "ListClear";
    case TTransition::FreeAllSeries: return "FreeAllSeries";
    case TTransition::ChartFreed: return "ChartFreed";
    case TTransition::SeriesFreed: return "SeriesFreed";
    }
    return "";
}

// Two charts side by side on a host panel, drawn into one bitmap.
class LifetimeFixture : public SeriesLayoutFixture {
protected:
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
    TChart* NewChart(Integer Left = 0) {
        auto* C = new TChart(nullptr);
        C->SetParent(Host.get());
        C->SetBounds(Left, 0, W, H);
        return C;
    }
    void Draw(TChart* C) {
        Bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
        Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
        C->Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
    }
    std::unique_ptr<TPanel> Host;
    TBitmap Bmp;
};

class SeriesLifetime : public LifetimeFixture, public ::testing::WithParamInterface<TTransition> {
protected:
    void SetUp() override {
        LifetimeFixture::SetUp();
        RegisterZelStandardSeries();
    }

    // Every series class of the gallery, once.
    static std::vector<TClass> SeriesClasses() {
        std::vector<TClass> R;
        for (Integer I = 0; I < ZelSeriesTypes->Count(); ++I) {
            const TZelSeriesType* T = ZelSeriesTypes->Get(I);
            if (T->FunctionClass == nullptr && T->SeriesClass != nullptr &&
                std::find(R.begin(), R.end(), T->SeriesClass) == R.end())
                R.push_back(T->SeriesClass);
        }
        return R;
    }

    void DrawAndWrite(TChart* C) {
        Draw(C);
        TMemoryStream Stream;
        TWriter Writer(&Stream);
        Writer.WriteRootComponent(C);
    }
};

TEST_P(SeriesLifetime, EverySeriesClassKeepsItsPartsOnItsChart) {
    const TTransition T = GetParam();
    const std::vector<TClass> Classes = SeriesClasses();
    ASSERT_GE(Classes.size(), 18u);
    for (TClass Class : Classes) {
        // The objects left after the transition are freed in every order; the ones still
        // there are touched after each free.
        for (int Order = 0; Order < 6; ++Order) {
            SCOPED_TRACE(std::string(Class->Name) + " " + Name(T) + " order " +
                         std::to_string(Order));
            TChart* A = NewChart(0);
            TChart* B = NewChart(W);
            auto* S = dynamic_cast<TChartSeries*>(CreateComponent(Class, nullptr));
            ASSERT_NE(S, nullptr);
            if (T == TTransition::AddSeries) {
                MakeParts(S);
                A->AddSeries(S);
            } else {
                A->AddSeries(S);
                MakeParts(S);
                S->SetCustomVertAxis(static_cast<TChartAxis*>(A->GetCustomAxes()->Add()));
            }
            DrawAndWrite(A);
            bool SeriesAlive = true;
            switch (T) {
            case TTransition::AddSeries: break;
            case TTransition::MoveToChart: S->SetParentChart(B); break;
            case TTransition::MoveToNoChart: S->SetParentChart(nullptr); break;
            case TTransition::RemoveSeries: A->RemoveSeries(S); break;
            case TTransition::RemoveAllSeries: A->RemoveAllSeries(); break;
            case TTransition::ListClear: A->SeriesList()->Clear(); break;
            case TTransition::FreeAllSeries:
                A->FreeAllSeries();
                SeriesAlive = false;
                break;
            case TTransition::ChartFreed:
                delete A;
                A = nullptr;
                SeriesAlive = false;
                break;
            case TTransition::SeriesFreed:
                delete S;
                SeriesAlive = false;
                break;
            }
            if (SeriesAlive) {
                EXPECT_EQ(StrayParts(S), "");
                EXPECT_EQ(A->SeriesList()->IndexOf(S) >= 0, S->GetParentChart() == A);
                EXPECT_EQ(B->SeriesList()->IndexOf(S) >= 0, S->GetParentChart() == B);
            } else {
                S = nullptr;
            }

            // What is left, in the order of this round; a chart frees the series it holds.
            std::vector<int> Left;
            if (A != nullptr) Left.push_back(0);
            Left.push_back(1);
            if (S != nullptr) Left.push_back(2);
            const int Orders = Left.size() == 3 ? 6 : static_cast<int>(Left.size());
            for (int I = 0; I < Order; ++I)
                std::next_permutation(Left.begin(), Left.end());
            auto TouchAll = [&] {
                if (S != nullptr) {
                    TouchSeries(S);
                    EXPECT_EQ(StrayParts(S), "");
                }
                for (TChart* C : {A, B})
                    if (C != nullptr) DrawAndWrite(C);
            };
            TouchAll();
            for (int Which : Left) {
                if (Which == 2 && S == nullptr) continue;
                TChart*& C = Which == 0 ? A : B;
                if (Which == 2) {
                    delete S;
                    S = nullptr;
                } else if (C != nullptr) {
                    if (S != nullptr && S->GetParentChart() == C) S = nullptr;
                    delete C;
                    C = nullptr;
                }
                TouchAll();
            }
            if (Order + 1 >= Orders) break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transitions, SeriesLifetime,
                         ::testing::Values(TTransition::AddSeries, TTransition::MoveToChart,
                                           TTransition::MoveToNoChart, TTransition::RemoveSeries,
                                           TTransition::RemoveAllSeries, TTransition::ListClear,
                                           TTransition::FreeAllSeries, TTransition::ChartFreed,
                                           TTransition::SeriesFreed),
                         [](const ::testing::TestParamInfo<TTransition>& I) {
                             return std::string(Name(I.param));
                         });

// The reproductions, each on a small 2D chart of its own.
class SeriesLifetimeCases : public LifetimeFixture {
protected:
    // A chart in 2D without a legend.
    TChart* NewChart() {
        TChart* C = LifetimeFixture::NewChart();
        C->SetView3D(false);
        C->GetLegend()->SetVisible(false);
        return C;
    }
    Integer CountPixels(TColor Color) {
        Integer N = 0;
        for (Integer Y = 0; Y < H; ++Y)
            for (Integer X = 0; X < W; ++X)
                if (Bmp.GetCanvas()->GetPixel(X, Y) == Color) ++N;
        return N;
    }
    // A blue line of two points with visible marks, the first one's box red.
    static TLineSeries* RedBoxLine() {
        auto* S = new TLineSeries(nullptr);
        S->SetSeriesColor(clBlue);
        S->GetMarks()->SetVisible(true);
        S->GetMarks()->GetItem(0)->SetColor(clRed);
        return S;
    }
};

// An item made on one chart draws its box on the chart the series moved to, also once the
// first chart is gone; an item made before the series had a chart draws its box once it has.
TEST_F(SeriesLifetimeCases, MarkItemDrawsItsBoxOnTheSeriesChart) {
    for (bool MadeOnChart : {false, true}) {
        SCOPED_TRACE(MadeOnChart ? "item made on the first chart" : "item made without a chart");
        std::unique_ptr<TChart> B(NewChart());
        TLineSeries* S = nullptr;
        if (MadeOnChart) {
            std::unique_ptr<TChart> A(NewChart());
            S = new TLineSeries(nullptr);
            S->SetParentChart(A.get());
            S->SetSeriesColor(clBlue);
            S->GetMarks()->SetVisible(true);
            S->GetMarks()->GetItem(0)->SetColor(clRed);
            S->SetParentChart(B.get());
        } else {
            S = RedBoxLine();
            B->AddSeries(S);
        }
        S->AddXY(0, 10);
        S->AddXY(1, 20);
        Draw(B.get());
        SaveTestPicture(&Bmp, MadeOnChart ? "lifetime-item-moved" : "lifetime-item-before-chart");
        EXPECT_GT(CountPixels(clRed), 20);
    }
}

// A series taken off its chart, by any way of leaving it, keeps nothing of that chart:
// once the chart is freed its parts can still be set.
TEST_F(SeriesLifetimeCases, RemovedSeriesPartsOutliveTheChart) {
    const struct {
        const char* Name;
        void (*Leave)(TChart* C, TChartSeries* S);
    } Ways[] = {
        {"RemoveSeries", [](TChart* C, TChartSeries* S) { C->RemoveSeries(S); }},
        {"RemoveAllSeries", [](TChart* C, TChartSeries*) { C->RemoveAllSeries(); }},
        {"SeriesList Clear", [](TChart* C, TChartSeries*) { C->SeriesList()->Clear(); }},
        {"SetParentChart(nullptr)",
         [](TChart*, TChartSeries* S) { S->SetParentChart(nullptr); }},
    };
    for (const auto& Way : Ways) {
        SCOPED_TRACE(Way.Name);
        auto* Pie = new TPieSeries(nullptr);
        auto* Line = new TLineSeries(nullptr);
        auto* Points = new TPoint3DSeries(nullptr);
        auto* Bubbles = new TBubble3DSeries(nullptr);
        std::unique_ptr<TChartSeries> Owned[] = {std::unique_ptr<TChartSeries>(Pie),
                                                 std::unique_ptr<TChartSeries>(Line),
                                                 std::unique_ptr<TChartSeries>(Points),
                                                 std::unique_ptr<TChartSeries>(Bubbles)};
        TChart* C = NewChart();
        for (auto& S : Owned) {
            C->AddSeries(S.get());
            S->GetMarks()->SetVisible(true);
        }
        Pie->GetOtherSlice()->GetLegend()->SetVisible(true);
        Pie->GetFrame()->SetVisible(true);
        for (auto& S : Owned)
            Way.Leave(C, S.get());
        EXPECT_EQ(C->SeriesCount(), 0);
        delete C;
        for (auto& S : Owned) {
            EXPECT_EQ(S->GetParentChart(), nullptr);
            S->GetMarks()->SetVisible(false);
        }
        Pie->GetOtherSlice()->GetLegend()->SetVisible(false);
        Pie->GetFrame()->SetVisible(false);
        Points->GetPointer()->SetVisible(false);
        Bubbles->GetPointer()->SetVisible(false);
    }
}

// A series list emptied by Clear leaves every series off the chart: the chart then frees
// none of them, and each is freed on its own after the chart.
TEST_F(SeriesLifetimeCases, SeriesListClearDetachesEverySeries) {
    TChart* C = NewChart();
    auto* S = new TBarSeries(nullptr);
    auto* T = new TLineSeries(nullptr);
    C->AddSeries(S);
    C->AddSeries(T);
    C->SeriesList()->Clear();
    EXPECT_EQ(S->GetParentChart(), nullptr);
    EXPECT_EQ(T->GetParentChart(), nullptr);
    delete C;
    delete S;
    delete T;
}

// A fast line taken off its chart answers a click without the chart's axes.
TEST_F(SeriesLifetimeCases, RemovedFastLineClicksWithoutTheChartsAxes) {
    TChart* C = NewChart();
    auto* S = new TFastLineSeries(nullptr);
    C->AddSeries(S);
    for (Integer I = 0; I < 5; ++I)
        S->AddXY(I, I * I);
    Draw(C);
    C->RemoveSeries(S);
    EXPECT_EQ(S->HorizAxisInUse(), nullptr);
    EXPECT_EQ(S->VertAxisInUse(), nullptr);
    delete C;
    S->Clicked(W / 2, H / 2);
    delete S;
}

// The pie's grouped legend draws with its own symbol pen and gives the chart its own back:
// another series' legend symbol drawn afterwards does not take the pie's pen, also once the
// pie is freed.
TEST_F(SeriesLifetimeCases, GroupedLegendGivesTheSymbolPenBack) {
    for (bool ChartLegend : {false, true}) {
        SCOPED_TRACE(ChartLegend ? "chart legend shown" : "chart legend hidden");
        std::unique_ptr<TChart> C(NewChart());
        C->GetLegend()->SetVisible(ChartLegend);
        auto* Bar = new TBarSeries(nullptr);
        C->AddSeries(Bar);
        Bar->AddY(3);
        Bar->AddY(5);
        auto* Pie = new TPieSeries(nullptr);
        C->AddSeries(Pie);
        for (Double V : {40.0, 30.0, 20.0, 5.0, 3.0, 2.0})
            Pie->Add(V);
        Pie->GetOtherSlice()->SetStyle(poBelowPercent);
        Pie->GetOtherSlice()->SetValue(10);
        TChartLegend* Grouped = Pie->GetOtherSlice()->GetLegend();
        Grouped->SetVisible(true);
        Grouped->GetSymbol()->SetDefaultPen(false);
        Grouped->GetSymbol()->GetPen()->SetColor(clLime);
        Draw(C.get());
        SaveTestPicture(&Bmp, ChartLegend ? "lifetime-grouped-legend-and-chart-legend"
                                          : "lifetime-grouped-legend");
        EXPECT_NE(C->LegendSymbolPen, Grouped->GetSymbol()->GetPen());
        EXPECT_NE(C->LegendPen, Grouped->GetSymbol()->GetPen());
        delete Pie;
        Bar->DrawLegend(-1, TRect{10, 10, 30, 20});
    }
}

// A smoothed line keeps its curve when it moves to another chart and the first one is freed.
TEST_F(SeriesLifetimeCases, SmoothedLineKeepsItsCurveOnAnotherChart) {
    std::unique_ptr<TChart> B(NewChart());
    TChart* A = NewChart();
    auto* S = new TLineSeries(nullptr);
    A->AddSeries(S);
    for (Integer I = 0; I < 5; ++I)
        S->AddXY(I, (I % 2) * 10);
    S->SetSmoothed(true);
    Draw(A);
    const Integer Curve = S->Count();
    ASSERT_GT(Curve, 5);
    S->SetParentChart(B.get());
    delete A;
    Draw(B.get());
    EXPECT_NE(S->GetFunction(), nullptr);
    EXPECT_EQ(S->Count(), Curve);
    S->SetSmoothed(false);
    Draw(B.get());
    EXPECT_EQ(S->Count(), 5);
}

// A series that leaves its chart, or is freed on it, is no longer a member of the chart's
// groups nor the series its legend lists.
TEST_F(SeriesLifetimeCases, ChartForgetsASeriesThatLeft) {
    for (int Way = 0; Way < 3; ++Way) {
        SCOPED_TRACE(Way == 0 ? "RemoveSeries" : Way == 1 ? "moved to another chart" : "freed");
        std::unique_ptr<TChart> C(NewChart());
        std::unique_ptr<TChart> Other(NewChart());
        C->GetLegend()->SetVisible(true);
        auto* S = new TBarSeries(nullptr);
        auto* Stays = new TLineSeries(nullptr);
        C->AddSeries(S);
        C->AddSeries(Stays);
        S->FillSampleValues(4);
        Stays->FillSampleValues(4);
        TSeriesGroup* G = C->SeriesList()->AddGroup("Group");
        G->Add(S);
        G->Add(Stays);
        C->GetLegend()->SetSeries(S);
        std::unique_ptr<TChartSeries> Left;
        if (Way == 0) {
            C->RemoveSeries(S);
            Left.reset(S);
        } else if (Way == 1) {
            S->SetParentChart(Other.get());
        } else {
            delete S;
        }
        EXPECT_EQ(G->Series()->IndexOf(S), -1);
        EXPECT_EQ(G->Series()->Count(), 1);
        EXPECT_EQ(C->GetLegend()->GetSeries(), nullptr);
        Left.reset();
        EXPECT_EQ(G->GetActive(), gaYes);
        Draw(C.get());
        TMemoryStream Stream;
        TWriter Writer(&Stream);
        Writer.WriteRootComponent(C.get());
    }
}

// A custom axis stays with its chart: a series bound to one goes back to the standard axis
// when it moves to another chart, and a series on another chart copies no binding from it.
TEST_F(SeriesLifetimeCases, CustomAxisStaysWithItsChart) {
    std::unique_ptr<TChart> B(NewChart());
    TChart* A = NewChart();
    auto* Bound = new TLineSeries(nullptr);
    A->AddSeries(Bound);
    Bound->FillSampleValues(4);
    Bound->SetCustomVertAxis(static_cast<TChartAxis*>(A->GetCustomAxes()->Add()));
    auto* Copy = new TLineSeries(nullptr);
    B->AddSeries(Copy);
    Copy->Assign(Bound);
    EXPECT_EQ(Copy->CustomVertAxis, nullptr);
    EXPECT_EQ(Copy->GetVertAxis(), aLeftAxis);
    EXPECT_EQ(Copy->VertAxisInUse(), B->GetLeftAxis());
    Bound->SetParentChart(B.get());
    EXPECT_EQ(Bound->CustomVertAxis, nullptr);
    EXPECT_EQ(Bound->VertAxisInUse(), B->GetLeftAxis());
    delete A;
    Draw(B.get());
    TMemoryStream Stream;
    TWriter Writer(&Stream);
    Writer.WriteRootComponent(B.get());
}

} // namespace
