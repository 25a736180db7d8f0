// A series names custom axes (CustomHorizAxis, CustomVertAxis) it does not own. Whatever way it
// comes to name one (a copy or clone with or without a chart, a binding made before it joins a
// chart or on another chart, a move), it never keeps an axis that is freed, and a series on a
// chart names only that chart's own custom axes, so that every layout written opens again and
// writes the same text. Run under the sanitizers, a series that keeps a freed axis is a report.
#include "chart/core/chart/Registries.h"
#include "chart/series/ZelPoin3.h"
#include "chart/series/ZelSurfa.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {


// How the copy N comes to name the custom axes of chart A (those of its source S, on A).
enum class TLink {
    AssignNoChart,   // N without a chart, N->Assign(S): keeps A's axes until it joins a chart
    AssignOnChart,   // N on B, N->Assign(S): takes none of A's axes
    CloneNoChart,    // CloneChartSeries(S, nullptr, nullptr)
    CloneOnChart,    // CloneChartSeries(S, nullptr, B)
    SetWithoutChart, // N without a chart bound to A's axes by SetCustomVertAxis/HorizAxis
    SetOnOtherChart, // N on B: binding it to A's axes is refused
    Moved,           // N on A bound to A's axes, then moved to B
};

const char* Name(TLink L) {
    switch (L) {
    case TLink::AssignNoChart: return "AssignNoChart";
    case TLink::AssignOnChart: return "AssignOnChart";
    case TLink::CloneNoChart: return "CloneNoChart";
    case TLink::CloneOnChart: return "CloneOnChart";
    case TLink::SetWithoutChart: return "SetWithoutChart";
    case TLink::SetOnOtherChart: return "SetOnOtherChart";
    case TLink::Moved: return "Moved";
    }
    return "";
}

bool CopyWithoutChart(TLink L) {
    return L == TLink::AssignNoChart || L == TLink::CloneNoChart || L == TLink::SetWithoutChart;
}

// What happens afterwards, in every order; a step whose objects are gone does nothing.
enum TStep { FreeAxes, FreeChartA, FreeSource, FreeCopy, Join, StepCount };

const char* StepName(int S) {
    static const char* const Names[] = {"free axes", "free chart A", "free source", "free copy",
                                        "copy joins"};
    return Names[S];
}

// The steps of an order that do something, found without touching any object: chart A frees
// its axes and the series on it; a copy without a chart joins its target once, while the
// target is there.
std::vector<int> EffectiveSteps(const std::array<int, StepCount>& Order, bool WithoutChart,
                                bool JoinsA) {
    bool ChartA = true, Axes = true, Source = true, Copy = true, CopyOnA = false;
    std::vector<int> R;
    for (int S : Order) {
        switch (S) {
        case FreeAxes:
            if (!Axes) continue;
            Axes = false;
            break;
        case FreeChartA:
            if (!ChartA) continue;
            ChartA = Axes = Source = false;
            if (CopyOnA) Copy = false;
            break;
        case FreeSource:
            if (!Source) continue;
            Source = false;
            break;
        case FreeCopy:
            if (!Copy) continue;
            Copy = false;
            break;
        case Join:
            if (!Copy || !WithoutChart || (JoinsA && !ChartA)) continue;
            WithoutChart = false;
            CopyOnA = JoinsA;
            break;
        }
        R.push_back(S);
    }
    return R;
}

// Every distinct sequence of effective steps over all orders of the five steps, or over the
// orders that free the source first and the copy last.
std::set<std::vector<int>> AllSequences(bool WithoutChart, bool JoinsA, bool EveryOrder) {
    std::set<std::vector<int>> R;
    std::array<int, StepCount> Order{FreeAxes, FreeChartA, FreeSource, FreeCopy, Join};
    do {
        if (EveryOrder || (Order.front() == FreeSource && Order.back() == FreeCopy))
            R.insert(EffectiveSteps(Order, WithoutChart, JoinsA));
    } while (std::next_permutation(Order.begin(), Order.end()));
    return R;
}

std::string Trace(const std::vector<int>& Steps) {
    std::string R;
    for (int S : Steps)
        R += std::string(R.empty() ? "" : ", ") + StepName(S);
    return R;
}


class CustomAxisLinks : public TwoChartsFixture {
protected:
    TChart* NewChart(const String& ChartName, Integer Left) {
        auto* C = new TChart(nullptr);
        C->SetName(ChartName);
        C->SetParent(Host.get());
        C->SetBounds(Left, 0, W, H);
        return C;
    }
    // Written, read back into a new object and written again: the same text.
    void RoundTrip(TComponent* Root, const char* What) {
        const String Text = WriteLayoutText(Root);
        String Again;
        try {
            Again = ReadAndWriteAgain(Root, Text);
        } catch (const Exception& E) {
            ADD_FAILURE() << What << " does not read: " << E.Message() << "\n" << Text;
            return;
        }
        EXPECT_EQ(Again, Text) << What;
    }

    // Chart A with a vertical and a horizontal custom axis, the source S on A bound to both;
    // chart B; the copy N made by Link. Then the steps, each followed by the checks, a drawing
    // of each chart and the layouts of the charts and of a copy without a chart.
    void RunCase(TClass Class, TLink Link, bool JoinsA, const std::vector<int>& Steps,
                 bool FirstOrder);
};

// A series' custom axis is one of its chart's custom axes, or nothing; without a chart it is
// nothing or an axis still there; the axes in use are its chart's.
void ExpectSoundAxes(TChartSeries* S, const std::set<TChartAxis*>& LiveAxes, const char* What) {
    TCustomAxisPanel* C = S->GetParentChart();
    for (TChartAxis* A : {static_cast<TChartAxis*>(S->CustomHorizAxis),
                          static_cast<TChartAxis*>(S->CustomVertAxis)}) {
        if (A == nullptr) continue;
        EXPECT_TRUE(LiveAxes.count(A) != 0) << What << " names a freed axis";
        if (C != nullptr) {
            EXPECT_TRUE(A->GetParentChart() == C && A->Collection() == C->GetCustomAxes())
                << What << " names an axis that is not its chart's custom axis";
        }
    }
    for (TChartAxis* A : {S->HorizAxisInUse(), S->VertAxisInUse()}) {
        if (C == nullptr) {
            EXPECT_EQ(A, nullptr) << What;
        } else if (A != nullptr) {
            EXPECT_EQ(A->GetParentChart(), C) << What << " uses another chart's axis";
        }
    }
}

void CustomAxisLinks::RunCase(TClass Class, TLink Link, bool JoinsA,
                              const std::vector<int>& Steps, bool FirstOrder) {
    TChart* A = NewChart("ChartA", 0);
    TChart* B = NewChart("ChartB", W);
    auto* Vert = static_cast<TChartAxis*>(A->GetCustomAxes()->Add());
    auto* Horiz = static_cast<TChartAxis*>(A->GetCustomAxes()->Add());
    Horiz->SetHorizontal(true);
    auto* S = dynamic_cast<TChartSeries*>(CreateComponent(Class, nullptr));
    ASSERT_NE(S, nullptr);
    S->SetName("Source");
    A->AddSeries(S);
    S->FillSampleValues(6);
    S->SetCustomVertAxis(Vert);
    S->SetCustomHorizAxis(Horiz);
    ASSERT_EQ(S->VertAxisInUse(), Vert);
    ASSERT_EQ(S->HorizAxisInUse(), Horiz);

    TChartSeries* N = nullptr;
    auto NewCopy = [&](TCustomAxisPanel* Chart) {
        N = dynamic_cast<TChartSeries*>(CreateComponent(Class, nullptr));
        N->SetName("Copy");
        if (Chart != nullptr) Chart->AddSeries(N);
    };
    switch (Link) {
    case TLink::AssignNoChart:
        NewCopy(nullptr);
        N->Assign(S);
        break;
    case TLink::AssignOnChart:
        NewCopy(B);
        N->Assign(S);
        break;
    case TLink::CloneNoChart:
        N = CloneChartSeries(S, nullptr, nullptr);
        N->SetName("Copy");
        break;
    case TLink::CloneOnChart:
        N = CloneChartSeries(S, nullptr, B);
        N->SetName("Copy");
        break;
    case TLink::SetWithoutChart:
        NewCopy(nullptr);
        N->FillSampleValues(6);
        N->SetCustomVertAxis(Vert);
        N->SetCustomHorizAxis(Horiz);
        break;
    case TLink::SetOnOtherChart:
        NewCopy(B);
        N->FillSampleValues(6);
        EXPECT_THROW(N->SetCustomVertAxis(Vert), ChartException);
        EXPECT_THROW(N->SetCustomHorizAxis(Horiz), ChartException);
        EXPECT_THROW(N->SetCustomVertAxis(B->GetRightAxis()), ChartException)
            << "a standard axis has no place among the custom axes";
        break;
    case TLink::Moved:
        NewCopy(A);
        N->FillSampleValues(6);
        N->SetCustomVertAxis(Vert);
        N->SetCustomHorizAxis(Horiz);
        N->SetParentChart(B);
        break;
    }
    if (CopyWithoutChart(Link)) {
        // Kept until it joins a chart.
        EXPECT_EQ(N->CustomVertAxis, Vert);
        EXPECT_EQ(N->CustomHorizAxis, Horiz);
        EXPECT_EQ(N->GetVertAxis(), aCustomVertAxis);
    } else {
        EXPECT_EQ(N->GetParentChart(), B);
        EXPECT_EQ(N->CustomVertAxis, nullptr);
        EXPECT_EQ(N->CustomHorizAxis, nullptr);
        EXPECT_EQ(N->VertAxisInUse(), B->GetLeftAxis());
        EXPECT_EQ(N->HorizAxisInUse(), B->GetBottomAxis());
    }

    // After each step the axes are checked and the charts drawn; the layouts are written, read
    // back and compared before the steps, when the copy has joined a chart and at the end.
    auto Check = [&](bool Layouts) {
        std::set<TChartAxis*> Live;
        if (Vert != nullptr) Live = {Vert, Horiz};
        if (S != nullptr) ExpectSoundAxes(S, Live, "source");
        if (N != nullptr) {
            ExpectSoundAxes(N, Live, "copy");
            N->Clicked(W / 2, H / 2);
        }
        for (TChart* C : {A, B}) {
            if (C == nullptr) continue;
            Draw(C);
            if (Layouts) RoundTrip(C, C == A ? "chart A" : "chart B");
        }
        if (Layouts && N != nullptr && N->GetParentChart() == nullptr) RoundTrip(N, "the copy");
    };
    // The state before the steps is the same for every order: its layouts are read back once.
    Check(FirstOrder);
    for (int Step : Steps) {
        SCOPED_TRACE(StepName(Step));
        switch (Step) {
        case FreeAxes:
            delete Vert;
            delete Horiz;
            Vert = Horiz = nullptr;
            if (S != nullptr) {
                EXPECT_EQ(S->VertAxisInUse(), A->GetLeftAxis());
            }
            if (N != nullptr) {
                EXPECT_EQ(N->CustomVertAxis, nullptr);
                EXPECT_EQ(N->CustomHorizAxis, nullptr);
            }
            break;
        case FreeChartA:
            if (N != nullptr && N->GetParentChart() == A) N = nullptr;
            delete A;
            A = nullptr;
            Vert = Horiz = nullptr;
            S = nullptr;
            break;
        case FreeSource:
            delete S;
            S = nullptr;
            break;
        case FreeCopy:
            delete N;
            N = nullptr;
            break;
        case Join: {
            TChart* Target = JoinsA ? A : B;
            Target->AddSeries(N);
            if (JoinsA && Vert != nullptr) {
                // Its own chart's axes: kept, used and written.
                EXPECT_EQ(N->VertAxisInUse(), Vert);
                EXPECT_EQ(N->HorizAxisInUse(), Horiz);
                EXPECT_NE(WriteLayoutText(A).find("CustomVertAxis = 0"), String::npos);
            } else {
                EXPECT_EQ(N->CustomVertAxis, nullptr);
                EXPECT_EQ(N->VertAxisInUse(), Target->GetLeftAxis());
                EXPECT_EQ(N->HorizAxisInUse(), Target->GetBottomAxis());
            }
            break;
        }
        }
        Check(Step == Join || Step == Steps.back());
    }
    if (N != nullptr && N->GetParentChart() == nullptr) delete N;
    delete A;
    delete B;
}

// The links live in the base class: a line walks every order. The other classes reach the axes
// their own way when they draw (bars, a fast line, the contour's bands, the surface's cached
// axes, 3D points): they walk the orders that free the source first and the copy last. The pie
// is left out: it keeps a 3D view of its own per chart, which the charts' layouts show.
struct TClassCase {
    TClass (*Class)();
    bool EveryOrder;
};

// One test per class and link.
class CustomAxisLinksOf : public CustomAxisLinks,
                          public ::testing::WithParamInterface<std::tuple<TClassCase, TLink>> {};

TEST_P(CustomAxisLinksOf, NoSeriesKeepsAFreedOrForeignCustomAxis) {
    const auto& [Case, Link] = GetParam();
    const TClass Class = Case.Class();
    for (bool JoinsA : {false, true}) {
        // Only a copy without a chart joins one, A (where its axes are) or B.
        const bool WithoutChart = CopyWithoutChart(Link);
        if (JoinsA && !WithoutChart) continue;
        bool FirstOrder = true;
        for (const std::vector<int>& Steps : AllSequences(WithoutChart, JoinsA, Case.EveryOrder)) {
            const std::string Join = !WithoutChart ? "" : JoinsA ? " (joins A)" : " (joins B)";
            SCOPED_TRACE(std::string(Class->Name) + " " + Name(Link) + Join + ": " + Trace(Steps));
            RunCase(Class, Link, JoinsA, Steps, FirstOrder);
            FirstOrder = false;
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Classes, CustomAxisLinksOf,
    ::testing::Combine(::testing::Values(TClassCase{&TLineSeries::StaticClass, true},
                                         TClassCase{&TBarSeries::StaticClass, false},
                                         TClassCase{&TFastLineSeries::StaticClass, false},
                                         TClassCase{&TContourSeries::StaticClass, false},
                                         TClassCase{&TSurfaceSeries::StaticClass, false},
                                         TClassCase{&TPoint3DSeries::StaticClass, false}),
                       ::testing::Values(TLink::AssignNoChart, TLink::AssignOnChart,
                                         TLink::CloneNoChart, TLink::CloneOnChart,
                                         TLink::SetWithoutChart, TLink::SetOnOtherChart,
                                         TLink::Moved)),
    [](const ::testing::TestParamInfo<std::tuple<TClassCase, TLink>>& I) {
        return std::string(std::get<0>(I.param).Class()->Name) + "_" + Name(std::get<1>(I.param));
    });

// A window layout that binds series to its chart's custom axes reads them back: the axis named by
// its index, set after the series' other properties, and the layout written again is the same.
TEST_F(CustomAxisLinks, LayoutBindsSeriesToTheChartsOwnCustomAxes) {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetName("Form1");
    auto* C = new TChart(Form.get());
    C->SetName("Chart1");
    C->SetParent(Form.get());
    auto* First = static_cast<TChartAxis*>(C->GetCustomAxes()->Add());
    auto* Second = static_cast<TChartAxis*>(C->GetCustomAxes()->Add());
    Second->SetHorizontal(true);
    auto* S = new TLineSeries(Form.get());
    S->SetName("Series1");
    C->AddSeries(S);
    S->AddXY(1, 2);
    S->AddXY(2, 5);
    S->SetCustomVertAxis(First);
    S->SetCustomHorizAxis(Second);
    const String Text = WriteLayoutText(Form.get());
    EXPECT_NE(Text.find("CustomVertAxis = 0"), String::npos) << Text;
    EXPECT_NE(Text.find("CustomHorizAxis = 1"), String::npos) << Text;

    std::unique_ptr<TForm> Copy = ReadLayoutText(Text);
    auto* CC = dynamic_cast<TChart*>(Copy->FindComponent("Chart1"));
    auto* CS = dynamic_cast<TChartSeries*>(Copy->FindComponent("Series1"));
    ASSERT_TRUE(CC != nullptr && CS != nullptr);
    EXPECT_EQ(CS->CustomVertAxis, CC->GetCustomAxes()->Get(0));
    EXPECT_EQ(CS->CustomHorizAxis, CC->GetCustomAxes()->Get(1));
    EXPECT_EQ(CS->VertAxisInUse(), CC->GetCustomAxes()->Get(0));
    EXPECT_EQ(CS->GetHorizAxis(), aCustomHorizAxis);
    EXPECT_EQ(WriteLayoutText(Copy.get()), Text);
}

// A series bound to an axis while it has no chart forgets the axis when it is freed, by itself
// or with its chart, before the series joins any chart; the series then joins any chart on its
// standard axes.
TEST_F(CustomAxisLinks, SeriesWithoutChartForgetsAFreedAxis) {
    for (bool WholeChart : {false, true}) {
        SCOPED_TRACE(WholeChart ? "chart freed" : "axis freed");
        TChart* A = NewChart("ChartA", 0);
        std::unique_ptr<TChart> B(NewChart("ChartB", W));
        auto* Axis = static_cast<TChartAxis*>(A->GetCustomAxes()->Add());
        std::unique_ptr<TLineSeries> S(new TLineSeries(nullptr));
        S->FillSampleValues(5);
        S->SetCustomVertAxis(Axis);
        EXPECT_EQ(S->CustomVertAxis, Axis);
        if (WholeChart)
            delete A;
        else
            delete Axis;
        EXPECT_EQ(S->CustomVertAxis, nullptr);
        EXPECT_EQ(S->GetVertAxis(), aLeftAxis);
        B->AddSeries(S.get());
        EXPECT_EQ(S->VertAxisInUse(), B->GetLeftAxis());
        Draw(B.get());
        B->RemoveSeries(S.get());
        if (!WholeChart) delete A;
    }
}

} // namespace
