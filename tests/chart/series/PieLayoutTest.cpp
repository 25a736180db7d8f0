// A pie read from and written to a window layout: the frame the layout creates, a legacy
// frame property, and stored points without X values.
#include "chart/series/Series.h"
#include "chart/series/pie/PieFrames.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <memory>

namespace {

const char* const Layout = R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  object Chart3: TChart
    Left = 13
    Top = 16
    Width = 168
    Height = 170
    object Series2: TPieSeries
      Marks.Visible = False
      Frame.ParentSeries = Series2
      Frame.Visible = False
      Gradient.Visible = True
      PiePen.Visible = False
    end
  end
end
)";

class PieLayout : public SeriesLayoutFixture {
protected:
};

TEST_F(PieLayout, FrameFromTheLayoutAndDataWithoutXValues) {
    auto Form = ReadLayoutText(Layout);
    auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart3"));
    auto* Pie = dynamic_cast<TPieSeries*>(Form->FindComponent("Series2"));
    ASSERT_TRUE(Chart && Pie);
    ASSERT_TRUE(Pie->HasFrame());
    EXPECT_FALSE(Pie->GetFrame()->Visible());
    EXPECT_EQ(Pie->GetFrame()->GetWidth(), 4);
    EXPECT_EQ(Pie->GetFrame()->GetParentChart(), Chart);

    Pie->ManualData = true;
    Pie->Add(1.0);
    Pie->Add(59.0);
    TMemoryStream Binary;
    {
        TWriter Writer(&Binary);
        Writer.WriteRootComponent(Form.get());
    }
    Binary.SetPosition(0);
    TStringStream Text;
    ObjectBinaryToText(&Binary, &Text);
    const String Out = Text.DataString();
    // The frame is hidden as the pie makes it: that is not written, and read back it is made
    // hidden again.
    EXPECT_EQ(Out.find("Frame.Visible"), String::npos) << Out;
    EXPECT_EQ(Out.find("ParentSeries"), String::npos) << Out;
    {
        auto Back = ReadLayoutText(Out);
        auto* BackPie = dynamic_cast<TPieSeries*>(Back->FindComponent("Series2"));
        ASSERT_NE(BackPie, nullptr);
        EXPECT_FALSE(BackPie->GetFrame()->Visible());
        EXPECT_EQ(WriteLayoutText(Back.get()), Out);
    }
    EXPECT_EQ(Out.find("OtherSlice.Legend"), String::npos) << Out; // the grouped legend was never made
    // The stored points: flags byte 0 (no X values, colours or labels), count 2, two values.
    const size_t Data = Out.find("Data = {");
    ASSERT_NE(Data, String::npos) << Out;
    const size_t Hex = Out.find_first_not_of(" \r\n", Data + 8);
    EXPECT_EQ(Out.substr(Hex, 10), "0002000000") << Out;
}

// The grouped slice's legend a layout shows is made on the chart, lists the pie and is
// written back.
TEST_F(PieLayout, GroupedSliceLegendFromTheLayout) {
    auto Form = ReadLayoutText(R"(object Form1: TForm
  Width = 400
  Height = 300
  object Chart1: TChart
    Width = 200
    Height = 200
    object Series1: TPieSeries
      OtherSlice.Legend.Alignment = laLeft
      OtherSlice.Legend.Visible = True
      OtherSlice.Style = poBelowValue
    end
  end
end
)");
    auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
    auto* Pie = dynamic_cast<TPieSeries*>(Form->FindComponent("Series1"));
    ASSERT_TRUE(Chart && Pie);
    ASSERT_TRUE(Pie->GetOtherSlice()->HasLegend());
    TChartLegend* Other = Pie->GetOtherSlice()->GetLegend();
    EXPECT_TRUE(Other->Visible());
    EXPECT_EQ(Other->GetAlignment(), laLeft);
    EXPECT_EQ(Other->GetParentChart(), Chart);
    EXPECT_EQ(Other->GetSeries(), Pie);

    const String Out = WriteLayoutText(Form.get());
    EXPECT_NE(Out.find("OtherSlice.Legend.Alignment = laLeft"), String::npos) << Out;
    // Made hidden, shown by the layout: it is written visible, and a frame shown is too.
    EXPECT_NE(Out.find("OtherSlice.Legend.Visible = True"), String::npos) << Out;
    Pie->GetFrame()->SetVisible(true);
    const String Again = WriteLayoutText(Form.get());
    EXPECT_NE(Again.find("Frame.Visible = True"), String::npos) << Again;
    Form.reset();
    Form = ReadLayoutText(Again);
    Pie = dynamic_cast<TPieSeries*>(Form->FindComponent("Series1"));
    ASSERT_NE(Pie, nullptr);
    EXPECT_TRUE(Pie->GetOtherSlice()->GetLegend()->Visible());
    EXPECT_TRUE(Pie->GetFrame()->Visible());
}

// Two pies that keep radii of their own: reading the second one's radius must not overwrite the
// first one's, although a radius set while the shared switch is on is shared.
TEST_F(PieLayout, OwnCustomRadiiSurviveALayout) {
    auto Form = std::make_unique<TForm>(nullptr);
    auto* Chart = new TChart(Form.get());
    Chart->SetName("Chart1");
    Chart->SetParent(Form.get());
    TPieSeries* Pies[2];
    for (Integer I = 0; I < 2; ++I) {
        Pies[I] = new TPieSeries(Form.get());
        Pies[I]->SetName(I == 0 ? "Series1" : "Series2");
        Chart->AddSeries(Pies[I]);
    }
    Pies[0]->SetUniqueCustomRadius(false);
    Pies[0]->SetCustomXRadius(100);
    Pies[0]->SetCustomYRadius(90);
    Pies[1]->SetCustomXRadius(50);
    Pies[1]->SetCustomYRadius(40);
    ASSERT_EQ(Pies[0]->GetCustomXRadius(), 100);

    const String Text = WriteLayoutText(Form.get());
    auto Back = ReadLayoutText(Text);
    const Integer Radii[2][2] = {{100, 90}, {50, 40}};
    for (Integer I = 0; I < 2; ++I) {
        SCOPED_TRACE(I);
        auto* Pie = dynamic_cast<TPieSeries*>(Back->FindComponent(I == 0 ? "Series1" : "Series2"));
        ASSERT_NE(Pie, nullptr) << Text;
        EXPECT_EQ(Pie->GetCustomXRadius(), Radii[I][0]) << Text;
        EXPECT_EQ(Pie->GetCustomYRadius(), Radii[I][1]) << Text;
        EXPECT_FALSE(Pie->GetUniqueCustomRadius()) << Text;
    }
    // Read back, the switch still shares a radius set afterwards.
    auto* First = dynamic_cast<TPieSeries*>(Back->FindComponent("Series1"));
    First->SetUniqueCustomRadius(true);
    First->SetCustomXRadius(70);
    EXPECT_EQ(dynamic_cast<TPieSeries*>(Back->FindComponent("Series2"))->GetCustomXRadius(), 70);
}

} // namespace
