// A chart's layout written to a stream and read into another live chart, of the same window or
// of another: what the stream holds takes names the window does not use yet, the links inside
// the stream (data sources, lists of several, series groups) follow the renamed objects, the
// window's layout then opens again and writes the same text, the series read draw, and
// freeing either chart first is clean.
#include "chart/core/Chart.h"
#include "chart/core/chart/Registries.h"
#include "chart/core/engine/Functions.h"
#include "chart/core/engine/SeriesGroups.h"
#include "chart/core/engine/Tools.h"
#include "chart/series/Series.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

class TReadSeriesTool : public TZelCustomToolSeries {
    ZEL_CLASS(TReadSeriesTool, TZelCustomToolSeries)
public:
    explicit TReadSeriesTool(TComponent* AOwner) : TZelCustomToolSeries(AOwner) {}
};

constexpr Integer W = 300, H = 200;

// The names of every component a layout of Root holds, each once: empty when none repeats.
String RepeatedName(TComponent* C, TComponent* Root, std::set<TComponent*>& Seen,
                    std::set<String>& Names) {
    if (!Seen.insert(C).second) return String();
    if (!C->GetName().empty() && !Names.insert(UpperCase(C->GetName())).second)
        return C->GetName();
    std::vector<TComponent*> Below;
    for (Integer I = 0; I < C->ComponentCount(); ++I)
        Below.push_back(C->Components(I));
    C->GetChildren([&Below](TComponent* Child) { Below.push_back(Child); }, Root);
    for (TComponent* B : Below) {
        const String R = RepeatedName(B, Root, Seen, Names);
        if (!R.empty()) return R;
    }
    return String();
}

String RepeatedName(TComponent* Root) {
    std::set<TComponent*> Seen;
    std::set<String> Names;
    return RepeatedName(Root, Root, Seen, Names);
}

class ChartReadIntoLiveChart : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
        RegisterClasses({TZelMovingFunction::StaticClass(), TReadSeriesTool::StaticClass()});
    }
    void TearDown() override {
        Windows[1].reset();
        Windows[0].reset();
        UnRegisterClasses({TZelMovingFunction::StaticClass(), TReadSeriesTool::StaticClass()});
        SeriesLayoutFixture::TearDown();
    }

    TChart* NewChart(TForm* Form, const String& Name, Integer Left) {
        auto* C = new TChart(Form);
        C->SetName(Name);
        C->SetParent(Form);
        C->SetBounds(Left, 0, W, H);
        C->SetView3D(false);
        return C;
    }

    std::unique_ptr<TForm> NewWindow(const String& Name) {
        auto F = std::make_unique<TForm>(nullptr);
        F->SetName(Name);
        F->SetBounds(0, 0, 3 * W, H);
        return F;
    }

    std::unique_ptr<TForm> Windows[2];
};

// The source chart: a line series of the window, a bar series of the chart fed by it through a
// moving average, an area series of the window fed by both, a group of the first and the last,
// the legend showing the bar series' points, and a tool of the window on the bar series.
struct TSource {
    TChart* Chart;
    TChartSeries* Line;
    TChartSeries* Bar;
    TChartSeries* Area;
};

TSource FillSource(TForm* Form, TChart* C) {
    TSource S{C, nullptr, nullptr, nullptr};
    S.Line = CreateNewSeries(Form, C, TLineSeries::StaticClass());
    for (Integer I = 0; I < 6; ++I)
        S.Line->AddXY(I, 10 + (I * 7) % 5);
    S.Line->ForceSaveData = true;
    S.Bar = CreateNewSeries(C, C, TBarSeries::StaticClass());
    S.Bar->SetSeriesColor(clRed);
    CreateNewZelFunction(S.Bar, TZelMovingFunction::StaticClass());
    S.Bar->SetDataSource(S.Line);
    S.Area = CreateNewSeries(Form, C, TAreaSeries::StaticClass());
    S.Area->GetDataSources()->Add(S.Line);
    S.Area->GetDataSources()->Add(S.Bar);
    auto* G = static_cast<TSeriesGroup*>(C->GetSeriesGroups()->Add());
    G->SetName("Pair");
    G->Add(S.Line);
    G->Add(S.Area);
    C->GetLegend()->SetSeries(S.Bar);
    auto* T = new TReadSeriesTool(Form);
    T->SetName("ChartTool1");
    C->GetTools()->Add(T);
    T->SetSeries(S.Bar);
    return S;
}

TEST_F(ChartReadIntoLiveChart, StreamedObjectsTakeFreeNamesAndKeepTheirLinks) {
    enum TTarget { tOtherChart, tSameChart, tOtherWindow };
    const struct {
        const char* Name;
        TTarget Target;
        bool Holding;    // the chart read into holds series of its own
        bool FreeSource; // the source chart is freed first, else the chart read into
    } Cases[] = {
        {"empty chart of the window", tOtherChart, false, true},
        {"empty chart of the window, it freed first", tOtherChart, false, false},
        {"chart of the window holding series", tOtherChart, true, true},
        {"chart of the window holding series, it freed first", tOtherChart, true, false},
        {"the chart written", tSameChart, false, false},
        {"empty chart of another window", tOtherWindow, false, true},
        {"chart of another window holding series", tOtherWindow, true, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Windows[0] = NewWindow("Form1");
        Windows[1] = NewWindow("Form2");
        TForm* Home = Windows[0].get();
        TChart* SrcChart = NewChart(Home, "Chart1", 0);
        TForm* DstWindow = Case.Target == tOtherWindow ? Windows[1].get() : Home;
        TChart* Dst = Case.Target == tSameChart ? SrcChart
                      : Case.Target == tOtherWindow ? NewChart(DstWindow, "Chart1", 0)
                                                    : NewChart(Home, "Chart2", W);
        if (Case.Holding) {
            // Named as the program names them: the same names as the source's in another
            // window.
            CreateNewSeries(DstWindow, Dst, TPointSeries::StaticClass())->FillSampleValues(3);
            CreateNewSeries(Dst, Dst, TLineSeries::StaticClass())->FillSampleValues(3);
        }
        const TSource Src = FillSource(Home, SrcChart);
        const Integer Before = Case.Target == tSameChart ? 0 : Dst->SeriesCount();
        const String DstName = Dst->GetName();

        TMemoryStream M;
        M.WriteComponent(SrcChart);
        M.SetPosition(0);
        ASSERT_NO_THROW(M.ReadComponent(Dst));

        EXPECT_EQ(Dst->GetName(), DstName);
        EXPECT_EQ(RepeatedName(Home), "");
        EXPECT_EQ(RepeatedName(DstWindow), "");
        const Integer First = Case.Target == tSameChart ? 3 : Before;
        ASSERT_EQ(Dst->SeriesCount(), First + 3);
        TChartSeries* Line = Dst->GetSeries(First);
        TChartSeries* Bar = Dst->GetSeries(First + 1);
        TChartSeries* Area = Dst->GetSeries(First + 2);
        EXPECT_EQ(Line->ClassType(), TLineSeries::StaticClass());
        EXPECT_EQ(Bar->ClassType(), TBarSeries::StaticClass());
        EXPECT_EQ(Area->ClassType(), TAreaSeries::StaticClass());
        for (TChartSeries* S : {Line, Bar, Area})
            EXPECT_TRUE(S != Src.Line && S != Src.Bar && S != Src.Area) << S->GetName();

        // The links inside the stream name what was read with them.
        EXPECT_EQ(Bar->GetDataSource(), Line);
        ASSERT_NE(Bar->GetFunction(), nullptr);
        ASSERT_EQ(Area->GetDataSources()->Count(), 2);
        EXPECT_EQ(Area->GetDataSources()->Get(0), Line);
        EXPECT_EQ(Area->GetDataSources()->Get(1), Bar);
        TSeriesGroup* G = Dst->GetSeriesGroups()->FindByName("Pair", false);
        ASSERT_NE(G, nullptr);
        ASSERT_EQ(G->Series()->Count(), 2);
        EXPECT_EQ(G->Series()->Get(0), Line);
        EXPECT_EQ(G->Series()->Get(1), Area);
        // The tool is read too, under a name of its own (the legend's and tools' series are
        // not part of a layout).
        Integer Tools = 0;
        for (Integer I = 0; I < Dst->GetTools()->Count(); ++I)
            if (dynamic_cast<TReadSeriesTool*>(Dst->GetTools()->Get(I)) != nullptr) ++Tools;
        EXPECT_EQ(Tools, Case.Target == tSameChart ? 2 : 1);
        // The source keeps its own.
        if (Case.Target != tSameChart) {
            EXPECT_EQ(Src.Bar->GetDataSource(), Src.Line);
            EXPECT_EQ(SrcChart->GetLegend()->GetSeries(), Src.Bar);
        }

        // The series read hold the points and draw them: the bar series is the only red one.
        EXPECT_EQ(Line->Count(), Src.Line->Count());
        EXPECT_EQ(Bar->Count(), Src.Bar->Count());
        EXPECT_GT(Bar->Count(), 0);
        if (Case.Target != tSameChart) {
            TBitmap Bmp;
            Bmp.SetPixelFormat(pf24bit);
            Bmp.SetSize(W, H);
            Src.Bar->SetActive(false);
            for (TChartSeries* S : {Line, Area}) S->SetActive(false);
            Dst->Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
            Integer Red = 0;
            for (Integer Y = 0; Y < H; ++Y)
                for (Integer X = 0; X < W; ++X)
                    if (Bmp.GetCanvas()->GetPixel(X, Y) == clRed) ++Red;
            EXPECT_GT(Red, 20);
            for (TChartSeries* S : {Line, Area}) S->SetActive(true);
            Src.Bar->SetActive(true);
        }

        EXPECT_EQ(OpensAgain(Home), "");
        if (DstWindow != Home) {
            EXPECT_EQ(OpensAgain(DstWindow), "");
        }

        // Either chart freed first: the other's layout still opens.
        TChart* FirstFreed = Case.FreeSource ? SrcChart : Dst;
        TChart* Left = FirstFreed == SrcChart ? Dst : SrcChart;
        delete FirstFreed;
        if (Left != FirstFreed) {
            EXPECT_EQ(OpensAgain(Home), "");
            if (DstWindow != Home) {
                EXPECT_EQ(OpensAgain(DstWindow), "");
            }
            delete Left;
        }
        Windows[0].reset();
        Windows[1].reset();
    }
}

} // namespace
