// A series and the parts it owns (marks and their items, callout and symbol, pointer, the
// pie's grouped legend and frame, the axes it uses) follow it from chart to chart: whenever it
// joins one, moves to another or leaves, and whichever of the charts and the series is freed
// first, nothing of it keeps reporting to a chart it is no longer on. Run under the sanitizers,
// a part that keeps a freed chart is a report.
#include "chart/core/chart/Registries.h"
#include "chart/core/engine/Callout.h"
#include "chart/series/ZelPoin3.h"
#include "chart/series/ZelSurfa.h"
#include "chart/series/grid/VectorSeries.h"
#include "chart/series/pie/PieFrames.h"
#include "chart/core/engine/Tools.h"
#include "platform/graphics/Bitmap.h"
#include "tests/common/TestPictures.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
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

// A sanitizer stops the program without the test's trace: with LIFETIME_TRACE set in the
// environment, each case names itself on the error output before it runs.
void ShowCase(const std::string& Case) {
    if (std::getenv("LIFETIME_TRACE") != nullptr) std::fprintf(stderr, "CASE %s\n", Case.c_str());
}

struct TView {
    bool Orthogonal;
    Integer Rotation, Elevation;
    bool operator==(const TView&) const = default;
};

std::ostream& operator<<(std::ostream& O, const TView& V) {
    return O << (V.Orthogonal ? "orthogonal" : "perspective") << " rotation " << V.Rotation
             << " elevation " << V.Elevation;
}

TView ViewOf(TCustomAxisPanel* C) {
    TView3DOptions* V = C->View3DOptions();
    return {V->Orthogonal(), V->GetRotation(), V->GetElevation()};
}

// The view an active pie gives the chart it is on.
constexpr TView PieView{false, 360, 315};

// Sets the chart's 3D view.
void SetView(TCustomAxisPanel* C, TView View) {
    C->View3DOptions()->SetOrthogonal(View.Orthogonal);
    C->View3DOptions()->SetRotation(View.Rotation);
    C->View3DOptions()->SetElevation(View.Elevation);
}

// The view the chart shows: an active pie's while one is on it, else the chart's own.
TView ExpectedView(TCustomAxisPanel* C, TView Own) {
    for (Integer I = 0; I < C->SeriesCount(); ++I)
        if (dynamic_cast<TCircledSeries*>(C->GetSeries(I)) != nullptr && C->GetSeries(I)->Active())
            return PieView;
    return Own;
}

// The 3D views the two charts of a case have of their own.
constexpr TView ViewA{true, 20, 340}, ViewB{true, 10, 20};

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
class LifetimeFixture : public TwoChartsFixture {
protected:
    TChart* NewChart(Integer Left = 0) {
        auto* C = new TChart(nullptr);
        C->SetParent(Host.get());
        C->SetBounds(Left, 0, W, H);
        return C;
    }
};

class SeriesLifetime : public LifetimeFixture, public ::testing::WithParamInterface<TTransition> {
protected:
    void SetUp() override {
        LifetimeFixture::SetUp();
        RegisterZelStandardSeries();
    }

    // Every series class of the gallery, once.
    void DrawAndWrite(TChart* C) {
        Draw(C);
        TMemoryStream Stream;
        TWriter Writer(&Stream);
        Writer.WriteRootComponent(C);
    }
};

TEST_P(SeriesLifetime, EverySeriesClassKeepsItsPartsOnItsChart) {
    const TTransition T = GetParam();
    const std::vector<TClass> Classes = GallerySeriesClasses();
    ASSERT_GE(Classes.size(), 18u);
    for (TClass Class : Classes) {
        // The objects left after the transition are freed in every order; the ones still
        // there are touched after each free.
        for (int Order = 0; Order < 6; ++Order) {
            SCOPED_TRACE(std::string(Class->Name) + " " + Name(T) + " order " +
                         std::to_string(Order));
            TChart* A = NewChart(0);
            TChart* B = NewChart(W);
            SetView(A, ViewA);
            SetView(B, ViewB);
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
            // Each chart shows its own 3D view, or a pie's while an active pie is on it.
            auto TouchAll = [&] {
                if (S != nullptr) {
                    TouchSeries(S);
                    EXPECT_EQ(StrayParts(S), "");
                }
                for (TChart* C : {A, B})
                    if (C != nullptr) {
                        DrawAndWrite(C);
                        EXPECT_EQ(ViewOf(C), ExpectedView(C, C == A ? ViewA : ViewB))
                            << (C == A ? "A" : "B");
                    }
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

// ---- Links across charts, copies and type changes ----------------------------------------------
//
// A series on chart A of a window (with its parts, on a custom axis of A) is copied, bound to
// another chart's objects, named by tools and groups, moved or freed by its own click handlers,
// or changed to another class. Then what is left is freed in a sampled order; after each free the
// charts left are drawn and clicked, every tool and off-chart series is written on its own, and
// the window is written as a layout; read back into a new window and written again, the two
// texts must be equal. Run under the sanitizers, a link that keeps a freed object is a report.
//
// Orders: each class frees in one order, the classes of a transition stepping by 7 through the
// list of permutations of its steps (7 shares no factor with their count): across the gallery
// every order of three steps comes up three times, 18 of the 24 orders of four steps and 18
// spread ones of the 120 of five, each step first and last several times. A type change runs
// one order per class pair: each of its 24 orders comes up about a dozen times over the pairs.
// The layout is read back after the transition and after the first free of each order (where
// a freed object is most often still named), and written after every step: a read back costs a
// second write of the window, the most costly part of a step.

// A series tool and an axis tool that read what they name at every drawing stage.
class TLinkSeriesTool : public TZelCustomToolSeries {
    ZEL_CLASS(TLinkSeriesTool, TZelCustomToolSeries)
public:
    explicit TLinkSeriesTool(TComponent* AOwner) : TZelCustomToolSeries(AOwner) {}
    void ChartEvent(TChartToolEvent) override {
        if (TChartSeries* S = GetSeries()) (void)S->Count();
        (void)GetHorizAxis();
        (void)GetVertAxis();
    }
};

class TLinkAxisTool : public TZelCustomToolAxis {
    ZEL_CLASS(TLinkAxisTool, TZelCustomToolAxis)
public:
    explicit TLinkAxisTool(TComponent* AOwner) : TZelCustomToolAxis(AOwner) {}
    void ChartEvent(TChartToolEvent) override {
        if (TChartAxis* A = GetAxis()) (void)A->Horizontal();
    }
};

// Knows which of the components it follows are still there, however they were freed.
class TWatch : public TComponent {
public:
    TWatch() : TComponent(nullptr) {}
    ~TWatch() override {
        for (TComponent* C : Items)
            C->RemoveFreeNotification(this);
    }
    template <class T> T* Follow(T* C) {
        if (C != nullptr && !Has(C)) {
            Items.push_back(C);
            C->FreeNotification(this);
        }
        return C;
    }
    bool Has(const TComponent* C) const {
        return C != nullptr && std::find(Items.begin(), Items.end(), C) != Items.end();
    }
    // The component when it is still there, else null.
    template <class T> T* Live(T* C) const { return Has(C) ? C : nullptr; }
    std::vector<TComponent*> Items;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            Items.erase(std::remove(Items.begin(), Items.end(), AComponent), Items.end());
    }
};

enum class TLink {
    AssignOnChart,     // a series on B takes the series' settings (Assign)
    AssignNoChart,     // a series without a chart takes them, and joins a chart later
    CloneOnChart,      // CloneChartSeries onto B
    CloneNoChart,      // CloneChartSeries without a chart, joining one later
    OtherChartsAxis,   // the series bound to custom axes of B
    OtherChartsLegend, // B's legend shows the values of the series of A
    GroupTwice,        // a group of A holds the series twice
    OtherChartsGroups, // B takes A's groups, one of them holding the series
    ToolAssign,        // tools of A on the series and A's axis, assigned to the window's on B
    ToolClone,         // the same tools cloned, owned by the window and by B
    OnClickFrees,      // the series' OnClick frees it
    OnClickMoves,      // the series' OnClick moves it to B
    ChartClickFrees,   // A's OnClickSeries frees the clicked series
    ChartClickMoves,   // A's OnClickSeries takes it off its chart
    Views,             // moved between A and B and back, checking both charts' 3D views
};

const char* Name(TLink L) {
    switch (L) {
    case TLink::AssignOnChart: return "AssignOnChart";
    case TLink::AssignNoChart: return "AssignNoChart";
    case TLink::CloneOnChart: return "CloneOnChart";
    case TLink::CloneNoChart: return "CloneNoChart";
    case TLink::OtherChartsAxis: return "OtherChartsAxis";
    case TLink::OtherChartsLegend: return "OtherChartsLegend";
    case TLink::GroupTwice: return "GroupTwice";
    case TLink::OtherChartsGroups: return "OtherChartsGroups";
    case TLink::ToolAssign: return "ToolAssign";
    case TLink::ToolClone: return "ToolClone";
    case TLink::OnClickFrees: return "OnClickFrees";
    case TLink::OnClickMoves: return "OnClickMoves";
    case TLink::ChartClickFrees: return "ChartClickFrees";
    case TLink::ChartClickMoves: return "ChartClickMoves";
    case TLink::Views: return "Views";
    }
    return "";
}

// A window with two charts in 3D, each with a 3D view of its own, and what the case makes on
// them; every component made is followed.
class LinksFixture : public LifetimeFixture {
protected:
    void SetUp() override {
        LifetimeFixture::SetUp();
        RegisterZelStandardSeries();
        RegisterClasses({TLinkSeriesTool::StaticClass(), TLinkAxisTool::StaticClass()});
    }
    void TearDown() override {
        UnRegisterClasses({TLinkSeriesTool::StaticClass(), TLinkAxisTool::StaticClass()});
        LifetimeFixture::TearDown();
    }

    void NewWindow(bool TwoCharts = true) {
        Watch = std::make_unique<TWatch>();
        Form = Watch->Follow(new TForm(nullptr));
        Form->SetName("Form1");
        Form->SetBounds(0, 0, 2 * W + 20, H + 20);
        A = NewWindowChart("Chart1", 0, ViewA);
        B = TwoCharts ? NewWindowChart("Chart2", W + 10, ViewB) : nullptr;
    }
    TChart* NewWindowChart(const char* ChartName, Integer Left, TView View) {
        auto* C = Watch->Follow(new TChart(Form));
        C->SetName(ChartName);
        C->SetParent(Form);
        C->SetBounds(Left, 0, W, H);
        SetView(C, View);
        OwnView[C] = View;
        return C;
    }
    void FreeWindow() {
        delete Watch->Live(Form);
        EXPECT_TRUE(Watch->Items.empty()) << "a component outlives its window";
        Watch.reset();
        OwnView.clear();
    }
    template <class T> T* Live(T* C) const { return Watch->Live(C); }
    void Free(TComponent* C) { delete Live(C); }

    TView ExpectedView(TChart* C) { return ::ExpectedView(C, OwnView[C]); }

    // A series of the class named by the window, on the chart.
    TChartSeries* NewSeries(TClass Class, TChart* C) {
        return Watch->Follow(CreateNewSeries(Form, C, Class));
    }

    // A point where the chart finds the series under the mouse: sought on a coarse grid
    // first, then on every pixel (thin lines).
    bool FindClickPoint(TChart* C, TChartSeries* S, TPoint& P) {
        Draw(C);
        for (Integer Step : {4, 1})
            for (Integer Y = 1; Y < H; Y += Step)
                for (Integer X = 1; X < W; X += Step) {
                    TChartClickedPart Part;
                    C->CalcClickedPart(TPoint{X, Y}, Part);
                    if (Part.ASeries == S &&
                        (Part.Part == cpSeries || Part.Part == cpSeriesPointer)) {
                        P = TPoint{X, Y};
                        return true;
                    }
                }
        return false;
    }

    // The window written and, when asked, read into a new window and written again.
    void ExpectLayoutReadsBack(bool ReadBack) {
        String Text;
        try {
            Text = WriteLayoutText(Form);
        } catch (const Exception& E) {
            ADD_FAILURE() << "the layout is not written: " << E.Message();
            return;
        }
        if (!ReadBack) return;
        try {
            std::unique_ptr<TForm> Again = ReadLayoutText(Text);
            const String Second = WriteLayoutText(Again.get());
            EXPECT_EQ(Second, Text) << "the layout read back writes another text";
        } catch (const Exception& E) {
            ADD_FAILURE() << "the layout does not read back: " << E.Message() << "\n"
                          << Text.substr(0, 3000);
        }
    }

    // Draws and clicks the charts left, clicks and writes on its own every series and tool
    // left, checks the charts' views and writes the window (and reads it back when asked).
    void TouchAll(bool ReadBack) {
        for (TChart* C : {Live(A), Live(B)}) {
            if (C == nullptr) continue;
            Draw(C);
            if (Live(C) == nullptr) continue;
            C->MouseDown(mbLeft, TShiftState(), W / 2, H / 2);
            if (Live(C) != nullptr) C->MouseUp(mbLeft, TShiftState(), W / 2, H / 2);
            if (Live(C) == nullptr) continue;
            C->GetLegend()->Clicked(W - 20, 20);
            for (Integer I = 0; I < C->GetSeriesGroups()->Count(); ++I)
                (void)C->GetSeriesGroups()->Get(I)->GetActive();
            EXPECT_EQ(ViewOf(C), ExpectedView(C)) << C->GetName();
        }
        for (TComponent* Item : std::vector<TComponent*>(Watch->Items)) {
            if (!Watch->Has(Item)) continue;
            if (auto* S = dynamic_cast<TChartSeries*>(Item)) {
                S->Clicked(W / 2, H / 2);
                if (S->GetParentChart() == nullptr) (void)WriteLayoutText(S);
            } else if (dynamic_cast<TZelCustomTool*>(Item) != nullptr) {
                (void)WriteLayoutText(Item);
            }
        }
        ExpectLayoutReadsBack(ReadBack);
    }

    using TSteps = std::vector<std::pair<std::string, std::function<void()>>>;

    static size_t Orders(const TSteps& Steps) {
        size_t Count = 1;
        for (size_t I = 2; I <= Steps.size(); ++I)
            Count *= I;
        return Count;
    }

    // Runs the steps in the order numbered Order among their permutations, touching
    // everything left after each; the layout is read back after the first.
    void FreeInOrder(const TSteps& Steps, size_t Order) {
        std::vector<size_t> Index(Steps.size());
        for (size_t I = 0; I < Index.size(); ++I)
            Index[I] = I;
        for (size_t I = 0; I < Order % Orders(Steps); ++I)
            std::next_permutation(Index.begin(), Index.end());
        std::string Names;
        for (size_t I : Index)
            Names += Steps[I].first + " ";
        SCOPED_TRACE("order: " + Names);
        for (size_t I : Index) {
            SCOPED_TRACE("after " + Steps[I].first);
            Steps[I].second();
            TouchAll(I == Index.front());
        }
    }

    std::unique_ptr<TWatch> Watch;
    TForm* Form = nullptr;
    TChart* A = nullptr;
    TChart* B = nullptr;
    std::map<TChart*, TView> OwnView;
};

class SeriesLinks : public LinksFixture, public ::testing::WithParamInterface<TLink> {
protected:
    // Makes the case's links from the series S on A; returns the steps that free (or join)
    // what was made.
    TSteps Link(TLink L, TClass Class, TChartSeries*& S) {
        TSteps Steps = {
            {"A", [this] { Free(A); }},
            {"B", [this] { Free(B); }},
            {"series", [this, &S] { Free(S); }},
        };
        auto JoinLater = [&](TChartSeries* N) {
            Steps.push_back({"copy", [this, N] { Free(N); }});
            Steps.push_back({"copy joins a chart", [this, N] {
                                 TChart* C = Live(B) != nullptr ? Live(B) : Live(A);
                                 if (Live(N) != nullptr && C != nullptr) N->SetParentChart(C);
                             }});
        };
        switch (L) {
        case TLink::AssignOnChart:
        case TLink::CloneOnChart: {
            TChartSeries* N = nullptr;
            if (L == TLink::AssignOnChart) {
                N = NewSeries(Class, B);
                N->Assign(S);
            } else {
                N = Watch->Follow(CloneChartSeries(S, Form, B));
            }
            EXPECT_EQ(N->GetParentChart(), B);
            EXPECT_EQ(N->CustomVertAxis, nullptr) << "the copy took an axis of another chart";
            Steps.push_back({"copy", [this, N] { Free(N); }});
            break;
        }
        case TLink::AssignNoChart:
        case TLink::CloneNoChart: {
            TChartSeries* N = nullptr;
            if (L == TLink::AssignNoChart) {
                N = Watch->Follow(static_cast<TChartSeries*>(CreateComponent(Class, Form)));
                N->SetName(GetNewSeriesName(Form));
                N->Assign(S);
            } else {
                N = Watch->Follow(CloneChartSeries(S, Form, nullptr));
            }
            EXPECT_EQ(N->GetParentChart(), nullptr);
            JoinLater(N);
            break;
        }
        case TLink::OtherChartsAxis: {
            auto* Vert = static_cast<TChartAxis*>(B->GetCustomAxes()->Add());
            auto* Horiz = static_cast<TChartAxis*>(B->GetCustomAxes()->Add());
            Horiz->SetHorizontal(true);
            // Refusing an axis of another chart with an error is as sound as following it.
            try {
                S->SetCustomVertAxis(Vert);
            } catch (const Exception&) {
            }
            try {
                S->SetCustomHorizAxis(Horiz);
            } catch (const Exception&) {
            }
            Steps.push_back({"B's axes", [this] {
                                 if (Live(B) != nullptr) B->GetCustomAxes()->Clear();
                             }});
            break;
        }
        case TLink::OtherChartsLegend:
            // B draws its legend only with a series of its own.
            NewSeries(TBarSeries::StaticClass(), B)->FillSampleValues(3);
            B->GetLegend()->SetVisible(true);
            B->GetLegend()->SetLegendStyle(lsValues);
            try {
                B->GetLegend()->SetSeries(S);
            } catch (const Exception&) {
            }
            break;
        case TLink::GroupTwice:
        case TLink::OtherChartsGroups: {
            TSeriesGroup* G = A->GetSeriesGroups()->Add();
            G->SetName("Group");
            G->Add(S);
            if (L == TLink::GroupTwice) {
                G->Add(S);
            } else {
                // Refusing groups of another chart's series with an error is as sound as
                // following them.
                try {
                    B->SetSeriesGroups(A->GetSeriesGroups());
                } catch (const Exception&) {
                }
            }
            break;
        }
        case TLink::ToolAssign:
        case TLink::ToolClone: {
            auto* T1 = Watch->Follow(
                static_cast<TLinkSeriesTool*>(A->GetTools()->Add(TLinkSeriesTool::StaticClass())));
            T1->SetName("SeriesTool");
            T1->SetSeries(S);
            auto* X1 = Watch->Follow(
                static_cast<TLinkAxisTool*>(A->GetTools()->Add(TLinkAxisTool::StaticClass())));
            X1->SetName("AxisTool");
            X1->SetAxis(S->CustomVertAxis);
            EXPECT_EQ(T1->Owner(), A);
            TComponent *T2, *X2;
            if (L == TLink::ToolAssign) {
                auto* T = Watch->Follow(new TLinkSeriesTool(Form));
                T->SetName("SeriesToolCopy");
                T->SetParentChart(B);
                T->Assign(T1);
                auto* X = Watch->Follow(new TLinkAxisTool(Form));
                X->SetName("AxisToolCopy");
                X->SetParentChart(B);
                X->Assign(X1);
                T2 = T;
                X2 = X;
            } else {
                T2 = Watch->Follow(CloneChartTool(T1, Form));
                X2 = Watch->Follow(CloneChartTool(X1, Form));
                // And one owned by the other chart.
                Watch->Follow(CloneChartTool(T1, B));
            }
            Steps.push_back({"series tool copy", [this, T2] { Free(T2); }});
            Steps.push_back({"axis tool copy", [this, X2] { Free(X2); }});
            break;
        }
        case TLink::OnClickFrees:
        case TLink::OnClickMoves:
        case TLink::ChartClickFrees:
        case TLink::ChartClickMoves: {
            // The vector series has no hit test of its own: nothing clicks it.
            if (Class == TVector3DSeries::StaticClass()) break;
            TPoint P;
            if (!FindClickPoint(A, S, P)) {
                ADD_FAILURE() << "no point of the chart finds the series";
                break;
            }
            HandlerRan = false;
            if (L == TLink::OnClickFrees || L == TLink::OnClickMoves) {
                const bool Frees = L == TLink::OnClickFrees;
                S->OnClick = [this, Frees](TChartSeries* Sender, Integer, TMouseButton, TShiftState,
                                           Integer, Integer) {
                    HandlerRan = true;
                    if (Frees)
                        delete Sender;
                    else if (Live(B) != nullptr)
                        Sender->SetParentChart(B);
                };
            } else {
                const bool Frees = L == TLink::ChartClickFrees;
                A->OnClickSeries = [this, Frees](TCustomChart*, TChartSeries* Clicked, Integer,
                                                 TMouseButton, TShiftState, Integer, Integer) {
                    HandlerRan = true;
                    if (Frees)
                        delete Clicked;
                    else
                        Clicked->SetParentChart(nullptr);
                };
            }
            A->MouseDown(mbLeft, TShiftState(), P.X, P.Y);
            if (Live(A) != nullptr) A->MouseUp(mbLeft, TShiftState(), P.X, P.Y);
            EXPECT_TRUE(HandlerRan)
                << "the click at " << P.X << "," << P.Y << " reached no handler";
            // The handlers stay for the clicks that follow.
            break;
        }
        case TLink::Views: {
            S->SetParentChart(B);
            EXPECT_EQ(ViewOf(A), OwnView[A]) << "A after the series left";
            EXPECT_EQ(ViewOf(B), ExpectedView(B)) << "B with the series";
            S->SetParentChart(A);
            EXPECT_EQ(ViewOf(B), OwnView[B]) << "B after the series left";
            A->RemoveSeries(S);
            EXPECT_EQ(ViewOf(A), OwnView[A]) << "A after RemoveSeries";
            B->AddSeries(S);
            EXPECT_EQ(ViewOf(B), ExpectedView(B)) << "B with the series again";
            break;
        }
        }
        return Steps;
    }
    bool HandlerRan = false;
};

TEST_P(SeriesLinks, EveryGalleryClassForgetsWhatIsFreed) {
    const TLink L = GetParam();
    const std::vector<TClass> Classes = GallerySeriesClasses();
    ASSERT_GE(Classes.size(), 18u);
    for (size_t ClassIndex = 0; ClassIndex < Classes.size(); ++ClassIndex) {
        const TClass Class = Classes[ClassIndex];
        const size_t Order = ClassIndex * 7;
        const std::string Case =
            std::string(Class->Name) + " " + Name(L) + " order " + std::to_string(Order);
        SCOPED_TRACE(Case);
        ShowCase(Case);
        NewWindow();
        TChartSeries* S = NewSeries(Class, A);
        MakeParts(S);
        S->SetCustomVertAxis(static_cast<TChartAxis*>(A->GetCustomAxes()->Add()));
        A->GetLegend()->SetVisible(true);
        EXPECT_EQ(ViewOf(A), ExpectedView(A));
        const TSteps Steps = Link(L, Class, S);
        TouchAll(true);
        FreeInOrder(Steps, Order);
        FreeWindow();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, SeriesLinks,
    ::testing::Values(TLink::AssignOnChart, TLink::AssignNoChart, TLink::CloneOnChart,
                      TLink::CloneNoChart, TLink::OtherChartsAxis, TLink::OtherChartsLegend,
                      TLink::GroupTwice, TLink::OtherChartsGroups, TLink::ToolAssign,
                      TLink::ToolClone, TLink::OnClickFrees, TLink::OnClickMoves,
                      TLink::ChartClickFrees, TLink::ChartClickMoves, TLink::Views),
    [](const ::testing::TestParamInfo<TLink>& I) { return std::string(Name(I.param)); });

// ChangeSeriesType from every gallery class to every other one, of a series that feeds another,
// is named by a tool, a group and the chart's legend. The change is never refused; the new series
// takes the old one's name, place and links (or drops a link its class cannot hold), and what
// is written afterwards reads back. The classes changed from are split over a few shards.
constexpr int TypeChangeShards = 6;

class SeriesTypeChange : public LinksFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SeriesTypeChange, EveryPairKeepsItsLinksSound) {
    const std::vector<TClass> Classes = GallerySeriesClasses();
    size_t Pair = 0;
    for (size_t From = 0; From < Classes.size(); ++From) {
        for (size_t To = 0; To < Classes.size(); ++To) {
            if (To == From) continue;
            ++Pair;
            if (static_cast<int>(From) % TypeChangeShards != GetParam()) continue;
            const std::string Case = std::string(Classes[From]->Name) + " to " + Classes[To]->Name;
            SCOPED_TRACE(Case);
            ShowCase(Case);
            NewWindow(false);
            TChartSeries* S = NewSeries(Classes[From], A);
            S->FillSampleValues(6);
            S->GetMarks()->SetVisible(true);
            // The dependent is owned by the window, or by the chart every other pair.
            TChartSeries* D = Watch->Follow(CreateNewSeries(
                Pair % 2 == 0 ? static_cast<TComponent*>(Form) : A, A, Classes[From]));
            D->SetDataSource(S);
            EXPECT_EQ(D->GetDataSource(), S);
            auto* T = Watch->Follow(new TLinkSeriesTool(Form));
            T->SetName("SeriesTool");
            T->SetParentChart(A);
            T->SetSeries(S);
            TSeriesGroup* G = A->GetSeriesGroups()->Add();
            G->SetName("Group");
            G->Add(S);
            A->GetLegend()->SetVisible(true);
            A->GetLegend()->SetSeries(S);
            Draw(A);

            try {
                ChangeSeriesType(S, Classes[To]);
            } catch (const Exception& E) {
                ADD_FAILURE() << "the change is refused: " << E.Message();
            }
            if (S == nullptr) {
                ADD_FAILURE() << "the series is gone, and no new one took its place";
                FreeWindow();
                continue;
            }
            Watch->Follow(S);
            EXPECT_EQ(S->ClassType(), Classes[To]);
            EXPECT_EQ(S->GetName(), "Series1");
            EXPECT_EQ(S->GetParentChart(), A);
            EXPECT_EQ(A->SeriesList()->IndexOf(S), 0);
            EXPECT_EQ(T->GetSeries(), S);
            EXPECT_TRUE(A->GetLegend()->GetSeries() == S || A->GetLegend()->GetSeries() == nullptr);
            EXPECT_TRUE(D->GetDataSource() == S || D->GetDataSource() == nullptr);
            TouchAll(true);
            FreeInOrder({{"A", [this] { Free(A); }},
                         {"series", [this, S] { Free(S); }},
                         {"dependent", [this, D] { Free(D); }},
                         {"tool", [this, T] { Free(T); }}},
                        Pair * 7);
            FreeWindow();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, SeriesTypeChange, ::testing::Range(0, TypeChangeShards));

} // namespace
