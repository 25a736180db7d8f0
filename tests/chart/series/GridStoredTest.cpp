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
    bool WireFrame = false;
    bool DotFrame = false;
};

// Every case differs from the class's own defaults in the brush style and the pen.
const PenBrushCase PenBrushCases[] = {
    {"contour with filled bands", &Create<TContourSeries>, bsSolid, clRed, true},
    {"contour with a hidden pen", &Create<TContourSeries>, bsClear, clBlue, false},
    {"surface", &Create<TSurfaceSeries>, bsDiagCross, clRed, true, true},
    {"wire-frame surface with a hidden pen", &Create<TSurfaceSeries>, bsSolid, clRed, false, true},
    {"dot-frame surface with a hidden pen", &Create<TSurfaceSeries>, bsSolid, clRed, false, false,
     true},
    {"water-fall", &Create<TWaterFallSeries>, bsCross, clBlue, true, true},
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
        if (auto* Surface = dynamic_cast<TSurfaceSeries*>(S)) {
            Surface->SetWireFrame(C.WireFrame);
            Surface->SetDotFrame(C.DotFrame);
        }
        S->GetPen()->SetColor(C.PenColor);
        S->GetPen()->SetWidth(2);
        S->GetPen()->SetVisible(C.PenVisible);
        const String Text = WriteLayoutText(Form.get());

        auto Back = ReadLayoutText(Text);
        auto* R = dynamic_cast<TChartSeries*>(Back->FindComponent("Series1"));
        ASSERT_NE(R, nullptr) << Text;
        EXPECT_EQ(R->ClassType(), S->ClassType());
        EXPECT_EQ(R->GetBrush()->GetStyle(), C.Style) << Text;
        EXPECT_EQ(R->GetPen()->GetColor(), C.PenColor) << Text;
        EXPECT_EQ(R->GetPen()->GetWidth(), 2) << Text;
        EXPECT_EQ(R->GetPen()->GetVisible(), C.PenVisible) << Text;
        if (auto* Surface = dynamic_cast<TSurfaceSeries*>(R)) {
            EXPECT_EQ(Surface->GetWireFrame(), C.WireFrame);
            EXPECT_EQ(Surface->GetDotFrame(), C.DotFrame);
        }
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

// Switching the palette or the colour range on clears ColorEachPoint; a layout that holds both
// switched on reads back with both on, whatever order it reads them in.
TEST_F(GridStored, PointColoursSurviveAPaletteOrColourRange) {
    auto Form = NewForm();
    auto* Contour = Add(new TContourSeries(Form.get()), "Contour1");
    auto* Surface = Add(new TSurfaceSeries(Form.get()), "Surface1");
    auto* Grid = Add(new TColorGridSeries(Form.get()), "Grid1");
    Contour->SetUsePalette(true);
    Surface->SetUsePalette(true);
    Grid->SetUseColorRange(false);
    Grid->SetUseColorRange(true);
    for (TChartSeries* S : {static_cast<TChartSeries*>(Contour), static_cast<TChartSeries*>(Surface),
                            static_cast<TChartSeries*>(Grid)})
        S->SetColorEachPoint(true);
    const String Text = WriteLayoutText(Form.get());
    auto Back = ReadLayoutText(Text);
    for (const char* Name : {"Contour1", "Surface1", "Grid1"}) {
        SCOPED_TRACE(Name);
        auto* R = dynamic_cast<TCustom3DPaletteSeries*>(Back->FindComponent(Name));
        ASSERT_NE(R, nullptr) << Text;
        EXPECT_TRUE(R->GetColorEachPoint()) << Text;
        EXPECT_EQ(R->GetUsePalette(), String(Name) != "Grid1") << Text;
    }
}

// The side walls of a surface are unfilled when made; filled ones come back filled, and
// untouched ones still come back unfilled.
TEST_F(GridStored, SideWallFillSurvivesALayout) {
    for (TBrushStyle Style : {bsSolid, bsCross, bsClear}) {
        SCOPED_TRACE(static_cast<int>(Style));
        auto Form = NewForm();
        auto* S = Add(new TSurfaceSeries(Form.get()), "Surface1");
        S->GetSideBrush()->SetStyle(Style);
        const String Text = WriteLayoutText(Form.get());
        auto Back = ReadLayoutText(Text);
        auto* R = dynamic_cast<TSurfaceSeries*>(Back->FindComponent("Surface1"));
        ASSERT_NE(R, nullptr) << Text;
        EXPECT_EQ(R->GetSideBrush()->GetStyle(), Style) << Text;
        EXPECT_EQ(R->ShouldDrawSides(), Style != bsClear);
    }
}

// A layout gives the grid's counts one after the other: a grid that only the two counts
// together keep within the index (one row of 2,000,000 columns) reads back, and one whose
// counts together exceed it is refused with the error that names the larger count.
TEST_F(GridStored, GridCountsAreCheckedTogetherWhenRead) {
    {
        SCOPED_TRACE("written at run time");
        auto Form = NewForm();
        auto* S = Add(new TSurfaceSeries(Form.get()), "Surface1");
        S->SetNumZValues(1);
        S->SetNumXValues(2000000);
        const String Text = WriteLayoutText(Form.get());
        auto Back = ReadLayoutText(Text);
        auto* R = dynamic_cast<TSurfaceSeries*>(Back->FindComponent("Surface1"));
        ASSERT_NE(R, nullptr) << Text;
        EXPECT_EQ(R->GetNumXValues(), 2000000);
        EXPECT_EQ(R->GetNumZValues(), 1);
    }
    auto Layout = [](const char* Counts) {
        return String("object Form1: TForm\n  object Chart1: TChart\n"
                      "    object Series1: TSurfaceSeries\n") +
               Counts + "    end\n  end\nend\n";
    };
    const struct {
        const char* Name;
        const char* Counts;
        Integer X, Z;
        const char* Error;
    } Cases[] = {
        {"one row, X first", "      NumXValues = 2000000\n      NumZValues = 1\n", 2000000, 1,
         nullptr},
        {"one column, Z first", "      NumZValues = 2000000\n      NumXValues = 1\n", 1, 2000000,
         nullptr},
        {"the whole index", "      NumXValues = 4096\n      NumZValues = 4096\n", 4096, 4096,
         nullptr},
        {"columns beyond the default rows", "      NumXValues = 2000000\n", 0, 0,
         "NumXValues must not be larger than 1677721"},
        {"rows beyond the columns", "      NumXValues = 9\n      NumZValues = 2000000\n", 0, 0,
         "NumZValues must not be larger than 1864135"},
        {"one cell more than the index", "      NumXValues = 4097\n      NumZValues = 4096\n", 0, 0,
         "NumXValues must not be larger than 4096"},
        {"one count alone beyond the index", "      NumXValues = 16777217\n      NumZValues = 1\n",
         0, 0, "NumXValues must not be larger than 16777216"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        try {
            auto Back = ReadLayoutText(Layout(C.Counts));
            ASSERT_EQ(C.Error, nullptr) << "read without an error";
            auto* R = dynamic_cast<TSurfaceSeries*>(Back->FindComponent("Series1"));
            ASSERT_NE(R, nullptr);
            EXPECT_EQ(R->GetNumXValues(), C.X);
            EXPECT_EQ(R->GetNumZValues(), C.Z);
        } catch (const ChartException& E) {
            ASSERT_NE(C.Error, nullptr) << E.Message();
            EXPECT_EQ(E.Message(), C.Error);
        }
    }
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
