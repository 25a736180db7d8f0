// The legend in a stored window layout: read back as written, and a new legend writes none
// of its settings.
#include "tests/chart/LayoutText.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "platform/classes/Units.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class LegendStored : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterClassesUnit();
        RegisterGraphicsUnit();
        RegisterFormsUnit();
        RegisterZelconstUnit();
        RegisterZelprocoUnit();
        RegisterChartUnit();
        InitializeUnits();
        RegisterClasses({TForm::StaticClass()});
    }
    void TearDown() override {
        FinalizeUnits();
        RestartCanvasUnit();
        ZelMsg_ZelExtension = "zel";
    }
};

TEST_F(LegendStored, SettingsRoundTrip) {
    std::unique_ptr<TForm> Form = ReadLayoutText(R"(object Form1: TForm
  object Chart1: TChart
    Legend.Alignment = laBottom
    Legend.CheckBoxes = True
    Legend.LegendStyle = lsSeries
    Legend.MaxNumRows = 3
    Legend.TextStyle = ltsRightPercent
    Legend.Symbol.Squared = True
    Legend.Title.Text.Strings = (
      'Fruit')
    Legend.Left = 12
    Legend.Top = 34
    Legend.Visible = False
  end
end
)");
    auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
    ASSERT_NE(Chart, nullptr);
    TChartLegend* L = Chart->GetLegend();
    EXPECT_EQ(L->GetAlignment(), laBottom);
    EXPECT_TRUE(L->GetCheckBoxes());
    EXPECT_EQ(L->GetLegendStyle(), lsSeries);
    EXPECT_EQ(L->GetMaxNumRows(), 3);
    EXPECT_EQ(L->GetTextStyle(), ltsRightPercent);
    EXPECT_TRUE(L->GetSymbol()->GetSquared());
    EXPECT_EQ(L->GetTitle()->Caption(), "Fruit");
    EXPECT_TRUE(L->GetCustomPosition());
    EXPECT_EQ(L->GetLeft(), 12);
    EXPECT_EQ(L->GetTop(), 34);
    EXPECT_FALSE(L->GetVisible());
    const String Out = WriteLayoutText(Form.get());
    for (const char* Line : {"Legend.Alignment = laBottom", "Legend.CheckBoxes = True",
                             "Legend.MaxNumRows = 3", "Legend.Symbol.Squared = True",
                             "Legend.Left = 12", "Legend.Top = 34", "Legend.Visible = False"})
        EXPECT_NE(Out.find(Line), String::npos) << Line << "\n" << Out;
}

TEST_F(LegendStored, ANewLegendWritesNothing) {
    auto Form = std::make_unique<TForm>(nullptr);
    auto* Chart = new TChart(Form.get());
    Chart->SetName("Chart1");
    Chart->SetParent(Form.get());
    const String Out = WriteLayoutText(Form.get());
    ASSERT_NE(Out.find("object Chart1: TChart"), String::npos) << Out;
    EXPECT_EQ(Out.find("Legend.Alignment"), String::npos) << Out;
    EXPECT_EQ(Out.find("Legend.Title"), String::npos) << Out;
    EXPECT_EQ(Out.find("Legend.TopPos"), String::npos) << Out;
    EXPECT_EQ(Out.find("Legend.Gradient.Direction"), String::npos) << Out;
    EXPECT_EQ(Out.find("Legend.Left"), String::npos) << Out;
}

} // namespace
