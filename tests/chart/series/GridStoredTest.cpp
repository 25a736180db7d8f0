// The grid series in a window layout: each keeps its pen and brush (lines, outlines, fills)
// through a write and a read, and publishes the colour and height events.
#include "chart/series/Series.h"
#include "chart/series/ZelSurfa.h"
#include "tests/chart/LayoutText.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <memory>

namespace {

class GridStored : public SeriesLayoutFixture {
protected:
    // A form holding Chart1; Add puts a series, named, into that chart.
    std::unique_ptr<TForm> NewForm() {
        auto Form = std::make_unique<TForm>(nullptr);
        FChart = new TChart(Form.get());
        FChart->SetName("Chart1");
        FChart->SetParent(Form.get());
        return Form;
    }
    template <class S> S* Add(S* Series, const char* Name) {
        Series->SetName(Name);
        FChart->AddSeries(Series);
        return Series;
    }
    TChart* FChart = nullptr;
};

template <class T> TChartSeries* Create(TComponent* Owner) { return new T(Owner); }

struct PenBrushCase {
    const char* Name;
    TChartSeries* (*Make)(TComponent*);
    TBrushStyle Style;
    TColor PenColor;
    bool PenVisible;
};

// Every case differs from the class's own defaults in the brush style and the pen.
const PenBrushCase PenBrushCases[] = {
    {"contour with filled bands", &Create<TContourSeries>, bsSolid, clRed, true},
    {"contour with a hidden pen", &Create<TContourSeries>, bsClear, clBlue, false},
    {"surface", &Create<TSurfaceSeries>, bsDiagCross, clRed, true},
    {"water-fall", &Create<TWaterFallSeries>, bsCross, clBlue, true},
    {"iso-surface with outlined cells", &Create<TIsoSurfaceSeries>, bsBDiagonal, clGreen, true},
    {"colour grid without grid lines", &Create<TColorGridSeries>, bsFDiagonal, clRed, false},
    {"tower", &Create<TTowerSeries>, bsHorizontal, clNavy, false},
};

TEST_F(GridStored, PenAndBrushSurviveALayout) {
    for (const PenBrushCase& C : PenBrushCases) {
        SCOPED_TRACE(C.Name);
        auto Form = NewForm();
        TChartSeries* S = Add(C.Make(Form.get()), "Series1");
        S->GetBrush()->SetStyle(C.Style);
        S->GetPen()->SetColor(C.PenColor);
        S->GetPen()->SetWidth(2);
        S->GetPen()->SetVisible(C.PenVisible);
        if (auto* Surface = dynamic_cast<TSurfaceSeries*>(S)) Surface->SetWireFrame(C.PenVisible);
        const String Text = WriteLayoutText(Form.get());

        auto Back = ReadLayoutText(Text);
        auto* R = dynamic_cast<TChartSeries*>(Back->FindComponent("Series1"));
        ASSERT_NE(R, nullptr) << Text;
        EXPECT_EQ(R->ClassType(), S->ClassType());
        EXPECT_EQ(R->GetBrush()->GetStyle(), C.Style) << Text;
        EXPECT_EQ(R->GetPen()->GetColor(), C.PenColor) << Text;
        EXPECT_EQ(R->GetPen()->GetWidth(), 2) << Text;
        EXPECT_EQ(R->GetPen()->GetVisible(), C.PenVisible) << Text;
        if (auto* Surface = dynamic_cast<TSurfaceSeries*>(R))
            EXPECT_EQ(Surface->GetWireFrame(), C.PenVisible);
    }
}

// A series left as made writes nothing of its pen and brush and reads back as made: lines only
// for the contour, no cell outlines for the iso-surface.
TEST_F(GridStored, UntouchedPenAndBrushAreNotWritten) {
    auto Form = NewForm();
    Add(new TContourSeries(Form.get()), "Contour1");
    Add(new TIsoSurfaceSeries(Form.get()), "Iso1");
    const String Text = WriteLayoutText(Form.get());
    EXPECT_EQ(Text.find("\n      Brush."), String::npos) << Text;
    EXPECT_EQ(Text.find("\n      Pen."), String::npos) << Text;
    auto Back = ReadLayoutText(Text);
    auto* C = dynamic_cast<TContourSeries*>(Back->FindComponent("Contour1"));
    auto* I = dynamic_cast<TIsoSurfaceSeries*>(Back->FindComponent("Iso1"));
    ASSERT_NE(C, nullptr);
    ASSERT_NE(I, nullptr);
    EXPECT_EQ(C->GetBrush()->GetStyle(), bsClear);
    EXPECT_FALSE(I->GetPen()->GetVisible());
}

TEST(GridPublished, ColourAndHeightEvents) {
    for (TClass Class : {TSurfaceSeries::StaticClass(), TWaterFallSeries::StaticClass(),
                         TIsoSurfaceSeries::StaticClass(), TContourSeries::StaticClass(),
                         TColorGridSeries::StaticClass(), TTowerSeries::StaticClass()}) {
        SCOPED_TRACE(Class->ClassName());
        for (const char* Name : {"OnGetColor", "OnGetYValue", "Pen", "Brush"}) {
            PPropInfo P = GetPropInfo(Class, Name);
            ASSERT_NE(P, nullptr) << Name;
        }
        EXPECT_EQ(GetPropInfo(Class, "OnGetColor")->PropType->Kind, tkMethod);
        EXPECT_EQ(GetPropInfo(Class, "OnGetYValue")->PropType->Kind, tkMethod);
    }
}

} // namespace
