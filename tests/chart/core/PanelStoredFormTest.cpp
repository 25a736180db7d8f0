// The chart panel's stored form: legacy values that are read and never written, the print
// margins written only when they differ from 15, and settings made on first access that are
// written only when they exist.
#include "tests/chart/LayoutText.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Registers the streaming units and TForm, the root class of the layout text, so that forms
// holding a TChart can be read and written; TearDown finalizes the units and restarts the canvas
// unit.
class PanelStoredForm : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterClassesUnit();
        RegisterGraphicsUnit();
        RegisterFormsUnit();
        RegisterZelconstUnit();
        RegisterZelprocoUnit();
        RegisterChartUnit();
        // Runs after every Register call, so each registered unit is initialized.
        InitializeUnits();
        RegisterClasses({TForm::StaticClass()});
    }
    void TearDown() override {
        FinalizeUnits();
        RestartCanvasUnit();
        // Puts the extension text back to "zel" after the units are finalized.
        ZelMsg_ZelExtension = "zel";
    }
    static std::unique_ptr<TForm> ReadForm(const String& Text) { return ReadLayoutText(Text); }
    static String WriteForm(TForm* Form) { return WriteLayoutText(Form); }
};

TEST_F(PanelStoredForm, LegacyValuesAreReadAndNeverWritten) {
    // The text uses the old flat property names AllowZoom, AnimatedZoom, AnimatedZoomSteps,
    // BorderStyle and BackImageMode; the reader is expected to map them onto the Zoom, Border and
    // BackImage sub-objects.
    std::unique_ptr<TForm> Form = ReadForm(R"(object Form1: TForm
  object Chart1: TChart
    AllowZoom = False
    AnimatedZoom = True
    AnimatedZoomSteps = 3
    BorderStyle = bsSingle
    PrintMargins = (
      1
      2
      3
      4)
    BackImageMode = pbmTile
    Panning.MouseWheel = pmwNone
    Border.Width = 4
  end
end
)");
    auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
    ASSERT_NE(Chart, nullptr);
    EXPECT_FALSE(Chart->GetZoom()->Allow);
    EXPECT_TRUE(Chart->GetZoom()->Animated);
    EXPECT_EQ(Chart->GetZoom()->AnimatedSteps, 3);
    // BorderStyle = bsSingle is read as a visible border pen.
    EXPECT_TRUE(Chart->GetBorder()->Visible()) << "the old border style shows the pen";
    // The four PrintMargins values are read as Left, Top, Right, Bottom, so 1 is the left margin
    // and 4 the bottom one.
    EXPECT_EQ(Chart->PrintMargins.Left, 1);
    EXPECT_EQ(Chart->PrintMargins.Bottom, 4);
    EXPECT_EQ(Chart->GetBackImage()->GetMode(), pbmTile);
    EXPECT_EQ(Chart->GetPanning()->MouseWheel, pmwNone);
    const String Text = WriteForm(Form.get());
    // Writing uses only the new nested names, such as Zoom.Allow and Border.Visible, so the legacy
    // names never appear in the written text.
    EXPECT_EQ(Text.find("AllowZoom"), String::npos);
    EXPECT_EQ(Text.find("BorderStyle"), String::npos);
    EXPECT_NE(Text.find("Zoom.Allow = False"), String::npos) << Text;
    EXPECT_NE(Text.find("PrintMargins"), String::npos);
    EXPECT_NE(Text.find("Border.Visible = True"), String::npos);
    EXPECT_NE(Text.find("MouseWheel = pmwNone"), String::npos);
    // Margins of 15 and a panel whose gradient was never made write neither.
    Chart->PrintMargins = TRect{15, 15, 15, 15};
    const String Plain = WriteForm(Form.get());
    EXPECT_EQ(Plain.find("PrintMargins"), String::npos);
    // GetBackImage ran above but GetGradient never did, so no gradient object exists to be
    // written.
    EXPECT_EQ(Plain.find("Gradient"), String::npos) << Plain;
}

} // namespace
