// A window layout with the records bar chart and the clock pie chart: read from its text
// form, values added and changed in place as the game does, and written back.
#include "tests/chart/LayoutText.h"
#include "chart/series/Series.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <memory>

namespace {

const char* const Layout = R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 800
  Height = 600
  object Chart1: TChart
    Left = 8
    Top = 8
    Width = 400
    Height = 250
    AllowPanning = pmNone
    BackWall.Color = clGreen
    BackWall.Transparent = False
    Border.Visible = True
    Gradient.Direction = gdFromCenter
    Gradient.StartColor = clGreen
    Gradient.Visible = True
    Legend.Visible = False
    Title.Text.Strings = (
      'Highest scores')
    BottomAxis.MaximumOffset = 26
    BottomAxis.MinimumOffset = 26
    BottomAxis.Title.Caption = 'Players'
    Chart3DPercent = 70
    ClipPoints = False
    DepthAxis.Automatic = False
    DepthAxis.AutomaticMaximum = False
    DepthAxis.AutomaticMinimum = False
    DepthAxis.Maximum = 0.5
    DepthAxis.Minimum = -0.5
    LeftAxis.AutomaticMinimum = False
    LeftAxis.MaximumOffset = 37
    LeftAxis.Title.Caption = 'Points'
    RightAxis.Visible = False
    TopAxis.Visible = False
    View3DOptions.Elevation = 336
    View3DOptions.HorizOffset = -5
    View3DOptions.Perspective = 1
    View3DOptions.Rotation = 335
    View3DOptions.VertOffset = 16
    View3DOptions.Zoom = 94
    View3DWalls = False
    Zoom.Allow = False
    ColorPaletteIndex = 13
    object Panel9: TPanel
      Left = 4
      Top = 4
      Width = 60
      Height = 20
    end
    object Series1: TBarSeries
      ColorEachPoint = True
      Marks.Style = smsValue
      BarStyle = bsRectGradient
      Gradient.EndColor = 6519581
      Gradient.Visible = True
      YValues.Name = 'Bar'
      YValues.Order = loNone
    end
  end
  object Chart3: TChart
    Left = 420
    Top = 8
    Width = 200
    Height = 200
    AxisVisible = False
    Legend.Visible = False
    Title.Visible = False
    Chart3DPercent = 48
    View3DOptions.Elevation = 315
    View3DOptions.Orthogonal = False
    View3DOptions.Perspective = 0
    View3DOptions.Rotation = 360
    View3DOptions.Zoom = 66
    View3DWalls = False
    ColorPaletteIndex = 9
    object Series2: TPieSeries
      Marks.Visible = False
      ShowInLegend = False
      Gradient.EndColor = 38071
      Gradient.StartColor = 14039081
      Gradient.Visible = True
      PiePen.Visible = False
      YValues.Name = 'Pie'
      YValues.Order = loNone
    end
  end
end
)";

// Fixture for the two tests below. ReadForm and WriteForm pass straight to the shared layout text
// reader and writer. Find uses dynamic_cast, so a component of another class counts as missing
// just like an absent name.
class ChartLayout : public SeriesLayoutFixture {
protected:

    static std::unique_ptr<TForm> ReadForm(const String& Text) { return ReadLayoutText(Text); }
    static String WriteForm(TForm* Form) { return WriteLayoutText(Form); }

    template <class T> static T* Find(TForm* Form, const char* Name) {
        auto* C = dynamic_cast<T*>(Form->FindComponent(Name));
        // EXPECT_NE records a failure but does not stop the test, and null is still returned.
        // Callers must ASSERT on the results before using them.
        EXPECT_NE(C, nullptr) << Name;
        return C;
    }
};

TEST_F(ChartLayout, ReadChangeInPlaceAndWriteBack) {
    std::unique_ptr<TForm> Form = ReadForm(Layout);
    auto* Chart1 = Find<TChart>(Form.get(), "Chart1");
    auto* Chart3 = Find<TChart>(Form.get(), "Chart3");
    auto* Series1 = Find<TBarSeries>(Form.get(), "Series1");
    auto* Series2 = Find<TPieSeries>(Form.get(), "Series2");
    auto* Panel9 = Find<TPanel>(Form.get(), "Panel9");
    // This is the fatal check that Find leaves to its callers. It stops the test before any null
    // pointer found above is dereferenced.
    ASSERT_TRUE(Chart1 && Chart3 && Series1 && Series2 && Panel9);

    // The series joined their charts; the panel lies on the chart.
    EXPECT_EQ(Series1->ParentChart(), Chart1);
    EXPECT_EQ(Series2->ParentChart(), Chart3);
    EXPECT_EQ(Chart1->SeriesCount(), 1);
    // Panel9 is nested inside Chart1's block in the text, so the reader parents it to the chart
    // rather than to the form.
    EXPECT_EQ(Panel9->GetParent(), Chart1);

    // Chart properties of the records chart and the clock.
    EXPECT_EQ(Chart1->GetTitle()->Caption(), "Highest scores");
    EXPECT_EQ(Chart1->BottomAxis()->Title()->Caption(), "Players");
    EXPECT_EQ(Chart1->LeftAxis()->Title()->Caption(), "Points");
    // Only AutomaticMinimum = False is in the text. The test expects the overall Automatic flag to
    // read false as well, while AutomaticMaximum keeps its true default.
    EXPECT_FALSE(Chart1->LeftAxis()->GetAutomaticMinimum());
    EXPECT_FALSE(Chart1->LeftAxis()->GetAutomatic());
    EXPECT_TRUE(Chart1->LeftAxis()->GetAutomaticMaximum());
    // Both -0.5 and 0.5 are exact binary fractions, so comparing the doubles with EXPECT_EQ is
    // exact.
    EXPECT_EQ(Chart1->GetDepthAxis()->GetMinimum(), -0.5);
    EXPECT_EQ(Chart1->GetDepthAxis()->GetMaximum(), 0.5);
    EXPECT_FALSE(Chart1->RightAxis()->GetVisible());
    EXPECT_EQ(Chart1->GetChart3DPercent(), 70);
    EXPECT_FALSE(Chart1->GetClipPoints());
    EXPECT_FALSE(Chart1->GetView3DWalls());
    // Chart1's text has no Orthogonal line, so the default is expected. Chart3 states Orthogonal =
    // False and is checked against that below.
    EXPECT_TRUE(Chart1->View3DOptions()->Orthogonal());
    EXPECT_EQ(Chart1->View3DOptions()->GetElevation(), 336);
    EXPECT_EQ(Chart1->View3DOptions()->GetHorizOffset(), -5);
    EXPECT_FALSE(Chart1->GetLegend()->GetVisible());
    EXPECT_EQ(Chart1->GetBackWall()->GetColor(), clGreen);
    EXPECT_TRUE(Chart1->GetBorder()->Visible());
    EXPECT_TRUE(Chart1->GetGradient()->Visible());
    EXPECT_EQ(Chart1->GetGradient()->GetDirection(), gdFromCenter);
    EXPECT_FALSE(Chart1->GetZoom()->Allow);
    EXPECT_EQ(Chart1->GetAllowPanning(), pmNone);
    EXPECT_EQ(Chart1->GetColorPaletteIndex(), 13);
    EXPECT_FALSE(Chart3->View3DOptions()->Orthogonal());
    EXPECT_EQ(Chart3->View3DOptions()->GetZoom(), 66);
    EXPECT_FALSE(Chart3->GetAxisVisible());
    EXPECT_EQ(Chart3->GetColorPaletteIndex(), 9);

    // Series properties.
    EXPECT_EQ(Series1->GetBarStyleProp(), bsRectGradient);
    EXPECT_TRUE(Series1->GetColorEachPoint());
    // The text sets only Marks.Style, not Marks.Visible, so visible marks here are the bar series'
    // default. The reread at the end checks this again.
    EXPECT_TRUE(Series1->GetMarks()->Visible());
    EXPECT_EQ(Series1->GetMarks()->GetStyle(), smsValue);
    EXPECT_TRUE(Series1->GetGradient()->Visible());
    EXPECT_EQ(Series1->GetGradient()->GetEndColor(), 6519581);
    EXPECT_EQ(Series1->YValues()->Name(), "Bar");
    EXPECT_FALSE(Series2->GetMarks()->Visible());
    EXPECT_FALSE(Series2->GetShowInLegend());
    EXPECT_FALSE(Series2->GetPiePen()->Visible());
    // The pie's Gradient.* lines in the text are expected to land in its circle gradient.
    EXPECT_EQ(Series2->GetCircleGradient()->GetStartColor(), 14039081);
    EXPECT_EQ(Series2->GetCircleGradient()->GetEndColor(), 38071);

    // The game's data: seven bars and two slices, then values written in place.
    for (double V : {10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 0.0})
        Series1->AddBar(V, "AAA", clDefault);
    // Seven bars are added: 10 through 60, then 0. Their maximum is 60, so MaxYValue() + 1 gives
    // 61.
    Series2->AddY(1.0, "", clDefault);
    Series2->AddY(59.0, "", clDefault);
    EXPECT_EQ(Series1->MaxYValue() + 1, 61);
    // The value list is written directly rather than through the series, so the next line sets
    // Modified by hand. After that the test expects MaxYValue to report 90 instead of 60.
    Series1->YValues()->Value.at(6) = 90;
    Series1->YValues()->Modified = true;
    // This colours the points whose values lie from 61 up to the new maximum, 90. Only index 6
    // (value 90) is in that range, which is why InternalColor(6) is checked for purple.
    Series1->ColorRange(Series1->YValues(), 61, Series1->MaxYValue(), clPurple);
    // Both pie slices are set to 30 in place, then Chart3 is refreshed before the value is read
    // back through GetyValue.
    Series2->YValues()->Value.at(0) = 30;
    Series2->YValues()->Value.at(1) = 30;
    Chart3->Refresh();
    EXPECT_EQ(Series1->MaxYValue(), 90);
    EXPECT_EQ(Series1->InternalColor(6), clPurple);
    EXPECT_EQ(Series2->GetyValue(1), 30);

    // Written back: the settings that differ from their defaults are there, defaults not.
    Chart1->BottomAxis()->Title()->SetCaption("Spieler");
    // The caption is changed before writing, so the text must hold 'Spieler' rather than the
    // 'Players' that was read.
    const String Text = WriteForm(Form.get());
    // Each line is matched as a substring anywhere in the text. On a miss the failure prints the
    // whole layout.
    for (const char* Line :
         {"object Chart1: TChart", "object Series1: TBarSeries", "BarStyle = bsRectGradient",
          "Gradient.EndColor = 6519581", "BottomAxis.Title.Caption = 'Spieler'",
          "LeftAxis.AutomaticMinimum = False", "View3DOptions.Elevation = 336",
          "Chart3DPercent = 70", "ColorPaletteIndex = 13", "object Series2: TPieSeries",
          "ShowInLegend = False", "PiePen.Visible = False", "Gradient.StartColor = 14039081",
          "View3DOptions.Orthogonal = False", "object Panel9: TPanel"})
        EXPECT_NE(Text.find(Line), String::npos) << Line << "\n" << Text;
    // Properties left at their defaults must not appear anywhere in the written text, not even as
    // part of a longer name.
    for (const char* Default :
         {"BarWidthPercent", "MultiBar", "UseYOrigin", "AngleSize", "OrthoAngle"})
        EXPECT_EQ(Text.find(Default), String::npos) << Default << "\n" << Text;

    // And read again into a new window, the settings come back.
    std::unique_ptr<TForm> Again = ReadForm(Text);
    auto* Chart1b = Find<TChart>(Again.get(), "Chart1");
    auto* Series2b = Find<TPieSeries>(Again.get(), "Series2");
    ASSERT_TRUE(Chart1b && Series2b);
    EXPECT_EQ(Chart1b->BottomAxis()->Title()->Caption(), "Spieler");
    EXPECT_EQ(Chart1b->GetColorPaletteIndex(), 13);
    EXPECT_EQ(Chart1b->GetDepthAxis()->GetMinimum(), -0.5);
    EXPECT_EQ(Series2b->ParentChart(), Find<TChart>(Again.get(), "Chart3"));
    EXPECT_FALSE(Series2b->GetPiePen()->Visible());
    EXPECT_FALSE(Series2b->GetMarks()->Visible());
    EXPECT_TRUE(Find<TBarSeries>(Again.get(), "Series1")->GetMarks()->Visible());
}

// Legacy stored values of a series: its identifier and editing flags, and the obsolete
// multiplier of a value list, which shows a message when it is not 1.
TEST_F(ChartLayout, LegacySeriesValues) {
    std::vector<String> Messages;
    // The sink takes the place of the message box during the read. It records each text, checks an
    // empty caption and the exact flags, and returns 1 in place of a user's answer.
    TMessageBoxSink Previous =
        SetMessageBoxSink([&](const String& Text, const String& Caption, UINT Flags) {
            Messages.push_back(Text);
            EXPECT_EQ(Caption, "");
            EXPECT_EQ(Flags, 0x2010u);
            return 1;
        });
    // Series1 has an Identifier, Style 69, an X multiplier of 1 and a Y multiplier of 2. Series2
    // has only Style 64.
    const String Text = R"(object Form1: TForm
  object Chart1: TChart
    object Series1: TBarSeries
      Identifier = 'Old'
      Style = 69
      XValues.Multiplier = 1.000000000000000000
      YValues.Multiplier = 2.000000000000000000
    end
    object Series2: TBarSeries
      Style = 64
    end
  end
end
)";
    std::unique_ptr<TForm> Form = ReadForm(Text);
    // The previous sink is put back straight after the read, so only messages raised while reading
    // are recorded.
    SetMessageBoxSink(Previous);
    auto* Series1 = Find<TBarSeries>(Form.get(), "Series1");
    auto* Series2 = Find<TBarSeries>(Form.get(), "Series2");
    ASSERT_TRUE(Series1 && Series2);
    EXPECT_EQ(Series1->Identifier, "Old");
    // 69 is 64 + 5. The 64 bit lies above the flags and is dropped, and the 5 keeps the two flags.
    // That is why the text written back holds "Style = 5" and Series2's Style 64 reads as empty.
    EXPECT_EQ(Series1->Style, (TChartSeriesStyle{tssIsTemplate, tssDenyDelete}));
    EXPECT_TRUE(Series2->Style.Empty()) << "bits above the six flags are ignored";
    // Exactly one message is expected. It comes from YValues.Multiplier = 2, while the X
    // multiplier of 1 raises none.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Error: Multiplier property is obsolete.\rModify ZelDefs (enable "
                           "Multiplier) and recompile.");

    const String Written = WriteForm(Form.get());
    EXPECT_NE(Written.find("Identifier = 'Old'"), String::npos) << Written;
    EXPECT_NE(Written.find("Style = 5"), String::npos) << Written;
    // Neither multiplier is written back, not even the one that was 1.
    EXPECT_EQ(Written.find("Multiplier"), String::npos) << Written;
    // The searches below start at Series2's block, so Series1's Style and Identifier lines cannot
    // match them.
    const size_t Second = Written.find("object Series2");
    ASSERT_NE(Second, String::npos);
    EXPECT_EQ(Written.find("Style", Second), String::npos) << "an empty style is not written";
    EXPECT_EQ(Written.find("Identifier", Second), String::npos);
}

} // namespace
