// Stored chart layouts that once broke the library: each is read as a window reads it, its
// chart drawn flat and in 3D, written back and read again. Values no chart can mean are refused
// with the library's error while reading; every other layout reads back as it was written.
#include "chart/series/ZelPoin3.h"
#include "chart/series/ZelSpline.h"
#include "chart/series/ZelSurfa.h"
#include "chart/canvas/ZelFilters.h"
#include "chart/canvas/filters/ColorFilters.h"
#include "chart/canvas/filters/GeometricFilters.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <functional>
#include <memory>

namespace {

String Layout(const String& Series) {
    return "object Form1: TForm\n  object Chart1: TChart\n" + Series + "  end\nend\n";
}

// Two bubbles, the second with a radius of 0.2: under one pixel on the chart.
const String SmallLastBubble = Layout(R"(    object Series1: TBubble3DSeries
      Data = {
        0102000000000000000000F03F0000000000000000000000000000F03F000000
        00000014400000000000000040000000000000594000000000000000409A9999
        999999C93F}
    end
)");

// A 2 x 2 grid of heights.
const String ContourData = R"(      Data = {
        01040000000000000000000000000000000000F03F0000000000000000000000
        000000F03F000000000000004000000000000000000000000000000000000000
        0000000840000000000000F03F000000000000F03F0000000000001040000000
        000000F03F}
)";

class DamagedLayout : public SeriesLayoutFixture {
protected:
    // Read, drawn both ways, written, read again: the second window.
    static std::unique_ptr<TForm> ThroughSave(const String& Text) {
        std::unique_ptr<TForm> Form = ReadLayoutText(Text);
        auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
        TBitmap Bmp;
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(320, 240);
        for (bool Is3D : {true, false}) {
            Chart->SetView3D(Is3D);
            Chart->Draw(Bmp.GetCanvas(), TRect{0, 0, 320, 240});
        }
        Chart->SetView3D(true);
        const String Written = WriteLayoutText(Form.get());
        std::unique_ptr<TForm> Again = ReadLayoutText(Written);
        EXPECT_EQ(WriteLayoutText(Again.get()), Written);
        return Again;
    }
    template <class T> static T* Get(TForm* Form, const char* Name) {
        return dynamic_cast<T*>(Form->FindComponent(Name));
    }
};

TEST_F(DamagedLayout, ValuesNoChartCanMeanAreRefusedWhileReading) {
    const struct {
        const char* Name;
        String Text;
        const char* Error;
    } Cases[] = {
        {"bar width", Layout("    object Series1: TBarSeries\n      CustomBarWidth = 2147483647\n    end\n"),
         "Bar size must not be larger than 32767"},
        {"negative bar height",
         Layout("    object Series1: THorizBarSeries\n      CustomBarHeight = -2147483648\n    end\n"),
         "Bar size must not be larger than 32767"},
        {"palette steps",
         Layout("    object Series1: TColorGridSeries\n      PaletteSteps = 2147483647\n    end\n"),
         "PaletteSteps must not be larger than 10000"},
        {"contour levels",
         Layout("    object Series1: TContourSeries\n      NumLevels = 2147483647\n" + ContourData +
                "    end\n"),
         "NumLevels must not be larger than 10000"},
        {"pointer size",
         Layout("    object Series1: TPointSeries\n      Pointer.VertSize = 40000\n    end\n"),
         "VertSize must not be larger than 32767"},
        {"axis offset",
         "object Form1: TForm\n  object Chart1: TChart\n    BottomAxis.MinimumOffset = "
         "2147483647\n  end\nend\n",
         "MinimumOffset must not be larger than 32767"},
        {"grid size",
         Layout("    object Series1: TSurfaceSeries\n      NumXValues = 2000000\n    end\n"),
         "NumXValues must not be larger than 1677721"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        try {
            ReadLayoutText(C.Text);
            ADD_FAILURE() << "read without an error";
        } catch (const ChartException& E) {
            EXPECT_EQ(E.Message(), C.Error);
        }
    }
}

TEST_F(DamagedLayout, TheLargestValuesAllowedDrawAndReadBack) {
    // The largest axis offsets add to the largest bars' margins without overflow.
    std::unique_ptr<TForm> Form = ThroughSave(R"(object Form1: TForm
  object Chart1: TChart
    BottomAxis.MaximumOffset = 32767
    BottomAxis.MinimumOffset = 32767
    LeftAxis.MaximumOffset = -32767
    object Series1: TBarSeries
      CustomBarWidth = 32767
      Data = {
        01020000000000000000000000000000000000F03F000000000000F03F000000
        0000000040}
    end
    object Series2: TContourSeries
      NumLevels = 10000
)" + ContourData + "    end\n  end\nend\n");
    EXPECT_EQ(Get<TBarSeries>(Form.get(), "Series1")->GetCustomBarSize(), 32767);
    EXPECT_EQ(Get<TContourSeries>(Form.get(), "Series2")->GetNumLevels(), 10000);
    EXPECT_EQ(Get<TChart>(Form.get(), "Chart1")->BottomAxis()->GetMinimumOffset(), 32767);
}

TEST_F(DamagedLayout, DrawingChangesNothingThatIsStored) {
    // The last bubble's radius is under one pixel: drawing used to leave it in the pointer.
    std::unique_ptr<TForm> Form = ThroughSave(SmallLastBubble);
    auto* Bubbles = Get<TBubble3DSeries>(Form.get(), "Series1");
    ASSERT_NE(Bubbles, nullptr);
    EXPECT_EQ(Bubbles->Count(), 2);
    EXPECT_EQ(Bubbles->GetPointer()->GetHorizSize(), 4);
    EXPECT_EQ(Bubbles->GetPointer()->GetVertSize(), 4);
}

TEST_F(DamagedLayout, SettingsEqualToThePublishedDefaultSurviveASave) {
    // The contour's pointer starts at size 2 and the smoothing function at period 1: the
    // published defaults 4 and 0 must be written when set.
    std::unique_ptr<TForm> Form = ThroughSave(Layout(R"(    object Series1: TContourSeries
      Pointer.HorizSize = 4
    end
    object Series2: TLineSeries
      object ZelFunction1: TSmoothingFunction
        Period = 0.0
      end
    end
)"));
    auto* Contour = Get<TContourSeries>(Form.get(), "Series1");
    auto* Smoothing = Get<TSmoothingFunction>(Form.get(), "ZelFunction1");
    ASSERT_TRUE(Contour && Smoothing);
    EXPECT_EQ(Contour->GetPointer()->GetHorizSize(), 4);
    EXPECT_EQ(Contour->GetPointer()->GetVertSize(), 2);
    EXPECT_EQ(Smoothing->GetPeriod(), 0);
}

TEST_F(DamagedLayout, FunctionReplacedByTheNextOneIsGoneAfterTheRead) {
    // A series takes one function: the second one read frees the first while the layout is
    // still being read, and the read goes on without it.
    std::unique_ptr<TForm> Form = ThroughSave(Layout(R"(    object Series1: TBarSeries
    end
    object Series2: TLineSeries
      DataSource = Series1
      object ZelFunction1: TSmoothingFunction
        Period = 2.0
      end
      object ZelFunction2: TSmoothingFunction
        Period = 3.0
      end
    end
)"));
    auto* Line = Get<TChartSeries>(Form.get(), "Series2");
    ASSERT_NE(Line, nullptr);
    EXPECT_EQ(Form->FindComponent("ZelFunction1"), nullptr);
    auto* Smoothing = Get<TSmoothingFunction>(Form.get(), "ZelFunction2");
    ASSERT_NE(Smoothing, nullptr);
    EXPECT_EQ(Line->GetFunction(), Smoothing);
    EXPECT_EQ(Smoothing->GetPeriod(), 3);
}

TEST_F(DamagedLayout, ChartSettingsEqualToThePublishedDefaultSurviveASave) {
    // Each starts otherwise in a new object: an axis ends at 100 % and has the library's
    // number format, a series group is named after its place, a contour level's own pen takes
    // the level's colour (black for the sixteenth level of the library's palette), a mosaic
    // filter takes blocks of 8 and a zoom filter 10 %.
    RegisterZelFiltersUnit();
    InitializeUnits();
    String Levels;
    for (int I = 0; I < 15; ++I)
        Levels += "        item\n        end\n";
    Levels +=
        "        item\n          Color = clRed\n          Pen.Color = clBlack\n        end>\n";
    std::unique_ptr<TForm> Form = ThroughSave(R"(object Form1: TForm
  object Chart1: TChart
    BackImage.FilterItems = <
      item
        ItemClass = 'TMosaicFilter'
        Amount = 5
      end
      item
        ItemClass = 'TZoomFilter'
        Percent = 0.0
      end>
    BottomAxis.EndPosition = 0.0
    LeftAxis.AxisValuesFormat = ''
    CustomAxes = <
      item
        EndPosition = 0.0
        AxisValuesFormat = ''
      end>
    SeriesGroups = <
      item
        Name = ''
      end>
    object Series1: TContourSeries
      Levels = <
)" + Levels + "    end\n  end\nend\n");
    auto* Chart = Get<TChart>(Form.get(), "Chart1");
    auto* Contour = Get<TContourSeries>(Form.get(), "Series1");
    ASSERT_TRUE(Chart && Contour);
    EXPECT_EQ(Chart->BottomAxis()->GetEndPosition(), 0);
    EXPECT_EQ(Chart->LeftAxis()->GetAxisValuesFormat(), "");
    ASSERT_EQ(Chart->GetCustomAxes()->Count(), 1);
    EXPECT_EQ(Chart->GetCustomAxes()->Get(0)->GetEndPosition(), 0);
    EXPECT_EQ(Chart->GetCustomAxes()->Get(0)->GetAxisValuesFormat(), "");
    ASSERT_EQ(Chart->GetSeriesGroups()->Count(), 1);
    EXPECT_EQ(Chart->GetSeriesGroups()->Get(0)->GetName(), "");
    ASSERT_EQ(Contour->GetLevels()->Count(), 16);
    EXPECT_EQ(Contour->GetLevels()->Get(15)->GetColor(), clRed);
    EXPECT_EQ(Contour->GetLevels()->Get(15)->GetPen()->GetColor(), clBlack);
    TFilterItems* Filters = Chart->GetBackImage()->GetFilters();
    ASSERT_EQ(Filters->Count(), 2);
    EXPECT_EQ(dynamic_cast<TMosaicFilter*>(Filters->Items(0))->Amount, 5);
    EXPECT_EQ(dynamic_cast<TZoomFilter*>(Filters->Items(1))->Percent, 0);
}

TEST_F(DamagedLayout, AChartWithoutAPaletteKeepsItThroughASave) {
    // A negative index gives no palette, as 0 does; left out of the layout it came back as a
    // new chart's palette 13.
    for (Integer Index : {-3, 0, 9}) {
        std::unique_ptr<TForm> Form = ThroughSave(
            "object Form1: TForm\n  object Chart1: TChart\n    ColorPaletteIndex = " +
            std::to_string(Index) + "\n  end\nend\n");
        EXPECT_EQ(Get<TChart>(Form.get(), "Chart1")->GetColorPaletteIndex(), Index);
    }
}

} // namespace
