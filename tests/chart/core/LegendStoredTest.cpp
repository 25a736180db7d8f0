// The legend in a stored window layout: read back as written, and a new legend writes none
// of its settings.
#include "tests/chart/LayoutText.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "platform/classes/Units.h"
#include "platform/graphics/Bitmap.h"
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

// Each setting is read from the layout text, checked through its getter, and then looked for in
// the written text. Legend.Left and Legend.Top are what make GetCustomPosition true, since the
// layout never sets it.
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
    // Only some settings are searched for in the output. The title, LegendStyle and TextStyle are
    // checked on the read side only.
    const String Out = WriteLayoutText(Form.get());
    for (const char* Line : {"Legend.Alignment = laBottom", "Legend.CheckBoxes = True",
                             "Legend.MaxNumRows = 3", "Legend.Symbol.Squared = True",
                             "Legend.Left = 12", "Legend.Top = 34", "Legend.Visible = False"})
        EXPECT_NE(Out.find(Line), String::npos) << Line << "\n" << Out;
}

// An HTML title on a half-transparent box: read from a layout, drawn as HTML over the blended
// box, and written back as it was read.
TEST_F(LegendStored, HtmlTitleWithTransparency) {
    // Width and Height give the chart a real size, so the title box has pixels to sample. View3D =
    // False keeps the box flat.
    const String Layout = R"(object Form1: TForm
  object Chart1: TChart
    Width = 400
    Height = 300
    Legend.Title.Color = clBlue
    Legend.Title.Text.Strings = (
      '<font color=clFuchsia>Fruit</font>')
    Legend.Title.TextFormat = ttfHtml
    Legend.Title.Transparency = 40
    Legend.Title.Transparent = False
    View3D = False
  end
end
)";
    std::unique_ptr<TForm> Form = ReadLayoutText(Layout);
    auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
    ASSERT_NE(Chart, nullptr);
    TLegendTitle* T = Chart->GetLegend()->GetTitle();
    EXPECT_EQ(T->GetTextFormat(), ttfHtml);
    EXPECT_EQ(T->GetTransparency(), 40);

    // The same text is written back, and reading that writes it again unchanged.
    const String Out = WriteLayoutText(Form.get());
    for (const char* Line : {"Legend.Title.TextFormat = ttfHtml", "Legend.Title.Transparency = 40",
                             "'<font color=clFuchsia>Fruit</font>'"})
        EXPECT_NE(Out.find(Line), String::npos) << Line << "\n" << Out;
    // Reading the written text and writing it again must give identical text. This catches
    // settings that change on a second pass.
    EXPECT_EQ(WriteLayoutText(ReadLayoutText(Out).get()), Out);

    // A series with two points is added after the layout is read, so Draw has something to list.
    // It is created with Chart as its constructor argument and is never deleted by the test.
    auto* S = new TChartSeries(Chart);
    S->SetParentChart(Chart);
    S->SetSeriesColor(clRed);
    S->Add(1);
    S->Add(2);
    TBitmap Bmp;
    Bmp.SetSize(400, 300);
    // Every Draw covers the whole 400 by 300 bitmap, so each check sees only the latest drawing.
    const auto Draw = [&] { Chart->Draw(Bmp.GetCanvas(), TRect{0, 0, 400, 300}); };
    const auto Fuchsia = [&] {
        int N = 0;
        // ShapeBounds is read on each call rather than captured once, so the count follows the
        // title box as laid out by the most recent Draw.
        const TRect& R = T->ShapeBounds;
        for (Integer Y = R.Top; Y < R.Bottom; ++Y)
            for (Integer X = R.Left; X < R.Right; ++X)
                N += ColorToRGB(Bmp.GetCanvas()->GetPixel(X, Y)) == ColorToRGB(clFuchsia);
        return N;
    };
    // A pixel of the box right of the text.
    const auto Fill = [&] {
        const TRect& R = T->ShapeBounds;
        // The sample is 4 pixels in from the box's right edge and halfway down, to the right of
        // the text, so it shows the fill and not a glyph.
        return ColorToRGB(Bmp.GetCanvas()->GetPixel(R.Right - 4, (R.Top + R.Bottom) / 2));
    };

    Draw();
    EXPECT_GT(Fuchsia(), 0) << "the tag coloured the text";
    const TColor Blended = Fill();
    // The title colour is blue, so blending it over the white legend keeps the blue channel at
    // 255. A red channel strictly between 0 and 255 proves that part of the white shows through.
    EXPECT_EQ(GetBValue(Blended), 255);
    EXPECT_GT(GetRValue(Blended), 0) << "the white legend shows through";
    EXPECT_LT(GetRValue(Blended), 255);

    // With transparency 0 the box is opaque, so the very same pixel must be exactly clBlue.
    T->SetTransparency(0);
    Draw();
    EXPECT_EQ(Fill(), ColorToRGB(clBlue)) << "the same pixel, opaque";
    T->SetTextFormat(ttfNormal);
    Draw();
    // As ttfNormal, the tag is printed as literal characters in the title font colour, so no
    // fuchsia pixel may remain in the box.
    EXPECT_EQ(Fuchsia(), 0) << "plain text shows the tags in the font colour";
}

TEST_F(LegendStored, ANewLegendWritesNothing) {
    // The form and chart are built in code with no setting touched, so every legend property is at
    // its default.
    auto Form = std::make_unique<TForm>(nullptr);
    auto* Chart = new TChart(Form.get());
    Chart->SetName("Chart1");
    Chart->SetParent(Form.get());
    const String Out = WriteLayoutText(Form.get());
    // This is asserted first so the absence checks below cannot pass merely because nothing was
    // written for the chart at all.
    ASSERT_NE(Out.find("object Chart1: TChart"), String::npos) << Out;
    EXPECT_EQ(Out.find("Legend.Alignment"), String::npos) << Out;
    EXPECT_EQ(Out.find("Legend.Title"), String::npos) << Out;
    EXPECT_EQ(Out.find("Legend.TopPos"), String::npos) << Out;
    EXPECT_EQ(Out.find("Legend.Gradient.Direction"), String::npos) << Out;
    EXPECT_EQ(Out.find("Legend.Left"), String::npos) << Out;
}

} // namespace
