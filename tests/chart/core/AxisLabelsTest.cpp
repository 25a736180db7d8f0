// Axis increments, label texts, label styles, label sizes, the room each axis takes and the
// hit test of axis and title.
#include "tests/chart/core/AxisDrawFixture.h"
#include "tests/chart/HostedChartFixture.h"
#include "tests/common/TestPictures.h"

#include "platform/gdi/private/GdiQt.h"
#include "platform/graphics/private/BitmapQt.h"

#include <QImage>
#include <cmath>
#include <utility>

namespace {

using AxisLabels = AxisCanvas;

TEST(AxisIncrementSteps, NextNiceStep) {
    // The steps run 1, 2, 5, 10 at every power of ten. A value between them goes to the next step
    // up: 7 and 9.99 to 10, 0.03 to 0.05. The tolerance is relative to the wanted value.
    const std::pair<double, double> Cases[] = {
        {1, 2}, {2, 5}, {5, 10}, {7, 10}, {0.03, 0.05}, {250, 500}, {1e20, 2e20}, {9.99, 10},
    };
    for (auto [V, Want] : Cases) EXPECT_NEAR(NextNiceStep(V), Want, Want * 1e-12) << V;
    // Infinity gives 1.
    EXPECT_EQ(NextNiceStep(std::numeric_limits<double>::infinity()), 1);
    // No caller passes these; they end at once instead of recursing.
    EXPECT_EQ(NextNiceStep(0), 1);
    EXPECT_EQ(NextNiceStep(-3), 1);
}

// The labels a pass makes, from the top of the scale down.
std::vector<String> LabelTexts(TChartAxis* A) {
    // The texts are returned in the order the axis stored its items.
    std::vector<String> R;
    for (Integer I = 0; I < A->GetItems()->Count(); ++I) R.push_back(A->GetItems()->Get(I)->GetText());
    return R;
}

// One axis range with its increment, direction and separation, and the label texts expected from
// the top of the scale down.
struct NumericCase {
    double Min, Max, Increment;
    bool Inverted;
    Integer Separation;
    std::vector<String> Labels;
};

TEST_F(AxisLabels, NumericLabelsAndTexts) {
    AddSeries({{0, 0}});
    // An inverted scale still lists its labels from the top of the scale down. A range of 0.5 to
    // 99.5 with step 20 keeps only the multiples inside it, 20 to 80. Thousands are grouped with
    // commas. A range narrower than any step still gives one label.
    const NumericCase Cases[] = {
        {0, 100, 10, false, 10, {"100", "90", "80", "70", "60", "50", "40", "30", "20", "10", "0"}},
        {0.5, 99.5, 20, false, 10, {"80", "60", "40", "20"}},
        {-3, 3, 1, false, 10, {"3", "2", "1", "0", "-1", "-2", "-3"}},
        {-3, 3, 1, true, 10, {"3", "2", "1", "0", "-1", "-2", "-3"}},
        {0, 4000, 1000, false, 10, {"4,000", "3,000", "2,000", "1,000", "0"}},
        {0, 0.003, 0.001, false, 10, {"0.003", "0.002", "0.001", "0"}},
        {1234.5, 1234.5 + 1e-10, 0, false, 10, {"1,234.5"}},
        // 10000 or more steps in the range: no labels at all.
        {0, 1e6, 1, false, 0, {}},
    };
    for (const NumericCase& K : Cases) {
        TChartAxis* A = Chart->GetLeftAxis();
        A->SetMinMax(K.Min, K.Max);
        A->SetIncrement(K.Increment);
        A->SetInverted(K.Inverted);
        A->SetLabelsSeparation(K.Separation);
        // Every case reuses the same left axis, and each Layout sees only that case's settings.
        Layout(TRect{60, 10, 360, 290}, {A});
        A->Draw(false);
        EXPECT_EQ(LabelTexts(A), K.Labels) << K.Min << ".." << K.Max;
    }
}

// With LabelsOnAxis off, the labels at the two ends, 0 and 100, are dropped.
TEST_F(AxisLabels, LabelsOnAxisEnds) {
    AddSeries({{0, 0}});
    TChartAxis* A = Chart->GetLeftAxis();
    A->SetMinMax(0, 100);
    A->SetIncrement(25);
    A->SetLabelsOnAxis(false);
    Layout(TRect{60, 10, 360, 290}, {A});
    A->Draw(false);
    EXPECT_EQ(LabelTexts(A), (std::vector<String>{"75", "50", "25"}));
}

// One call of CalcXYIncrement: the range, the axis length in pixels, the label size, separation,
// desired increment and alternate rows, with the step expected.
struct IncrementCase {
    double Min, Max;
    Integer Pixels, LabelSize, Separation;
    double Increment;
    bool Alternate;
    double Want;
};

TEST_F(AxisLabels, IncrementFitsTheLabels) {
    // The label size is given (LabelsGridIgnoresLabelSize measures 1, so CalcXYIncrement is
    // used directly with the size of the case).
    const IncrementCase Cases[] = {
        {0, 100, 500, 30, 10, 0, false, 10},     // 33 px a label: 15 labels, 6.25 -> 10
        {0, 1000, 200, 30, 10, 0.5, false, 200}, // a desired step grows until it fits
        {0, 0, 500, 30, 10, 0, false, 1},        // no range: step 1
        {0, 1e-20, 500, 30, 10, 0, false, 1e-12},
        {0, 1e300, 500, 30, 10, 0, false, 1e299},
    };
    for (const IncrementCase& K : Cases) {
        TChartAxis* A = Chart->GetBottomAxis();
        A->SetMinMax(0, 1);
        A->SetMinMax(K.Min, K.Max);
        A->SetIncrement(K.Increment);
        A->SetLabelsSeparation(K.Separation);
        A->SetLabelsAlternate(K.Alternate);
        SetChartRect(TRect{0, 0, K.Pixels, 100});
        A->InternalCalcPositions();
        // The scale ends are set directly and InternalCalcRange is called, so ranges as small as
        // 1e-20 or as large as 1e300 reach CalcXYIncrement unchanged. The first gets a step of
        // 1e-12, which shows a lower bound.
        A->ScaleMinimum = K.Min;
        A->ScaleMaximum = K.Max;
        A->InternalCalcRange();
        const double Got = A->CalcXYIncrement(K.LabelSize);
        EXPECT_NEAR(Got, K.Want, K.Want * 1e-9) << K.Min << ".." << K.Max;
    }
}

TEST_F(AxisLabels, IncrementWithoutSeparationAndAlternateRows) {
    AddSeries({{0, 0}});
    TChartAxis* A = Chart->GetBottomAxis();
    A->SetMinMax(0, 100);
    // Separation 0 on a 600-pixel bottom axis over 0 to 100.
    A->SetLabelsSeparation(0);
    SetChartRect(TRect{0, 0, 600, 100});
    A->InternalCalcPositions();
    A->AdjustMaxMin();
    A->GetLabelsFont()->SetSize(8);
    C->AssignFont(A->GetLabelsFont());
    // With no separation the first estimate is recomputed from a desired step of 1.
    EXPECT_DOUBLE_EQ(A->CalcIncrement(), 1);
    // The computed step is not stored: the increment stays 0.
    EXPECT_DOUBLE_EQ(A->GetIncrement(), 0);
    A->SetLabelsSeparation(10);
    const double Fitted = A->CalcIncrement();
    A->SetLabelsAlternate(true);
    // Alternate rows give two rows of labels, and the step halves.
    EXPECT_DOUBLE_EQ(A->CalcIncrement(), Fitted * 0.5);
}

TEST_F(AxisLabels, BarsOnAnAxisGiveWholeSteps) {
    TChartSeries* S = AddSeries({});
    // The points are added by value alone.
    for (int I = 0; I < 5; ++I) S->Add(I * 3.0);
    TChartAxis* A = Chart->GetBottomAxis();
    SetChartRect(TRect{0, 0, 2000, 100});
    A->InternalCalcPositions();
    A->AdjustMaxMin();
    // Even with room for 20 labels on 2000 pixels, the step does not go below 1.
    EXPECT_GE(A->CalcLabelsIncrement(20), 1);
}

// One date range with its room for labels and the named step expected.
struct DateCase {
    double Range;   // days
    Integer Labels; // room for this many labels
    TDateTimeStep Want;
};

TEST_F(AxisLabels, DateTimeSteps) {
    const DateCase Cases[] = {
        {3, 6, dtTwelveHours},         {10.0 / 86400, 1, dtTenSeconds},
        {60.0 / 86400, 5, dtFifteenSeconds}, {2.0 / 24, 4, dtThirtyMinutes},
        {1, 5, dtSixHours},            {30, 7, dtOneWeek},
        {365, 12, dtOneMonth},         {3650, 10, dtOneYear},
    };
    TChartSeries* S = AddSeries({{0, 0}});
    S->XValues()->SetDateTime(true);
    TChartAxis* A = Chart->GetBottomAxis();
    // The scale is set directly, and FindDateTimeStep names the step returned. For example, 3 days
    // is 72 hours, and 72 / 6 labels = 12 hours.
    for (const DateCase& K : Cases) {
        A->IsDateTimeAxis = true;
        A->ScaleMinimum = 40000;
        A->ScaleMaximum = 40000 + K.Range;
        A->InternalCalcRange();
        const double Got = A->CalcLabelsIncrement(K.Labels);
        EXPECT_EQ(FindDateTimeStep(Got), K.Want) << K.Range << " " << Got;
    }
    // Beyond a year the step doubles: ten years on room for 2 labels (2.5 rounds to 2).
    A->ScaleMaximum = 40000 + 3650;
    // InternalCalcRange must follow the new maximum before the step is computed.
    A->InternalCalcRange();
    EXPECT_DOUBLE_EQ(A->CalcLabelsIncrement(2), 365 * 4);
}

TEST_F(AxisLabels, DateTimeLabelsFollowTheCalendar) {
    TChartSeries* S = AddSeries({});
    S->XValues()->SetDateTime(true);
    S->AddXY(EncodeDate(2026, 1, 10), 1);
    S->AddXY(EncodeDate(2026, 6, 20), 2);
    TChartAxis* A = Chart->GetBottomAxis();
    // With a monthly increment, the labels fall on the first day of each month inside the data's
    // range, listed from the latest.
    A->SetIncrement(DateTimeStep[dtOneMonth]);
    A->SetDateTimeFormat("d mmm");
    Layout(TRect{20, 20, 980, 200}, {A});
    A->Draw(false);
    EXPECT_EQ(LabelTexts(A), (std::vector<String>{"1 Jun", "1 May", "1 Apr", "1 Mar", "1 Feb"}));
    // Outside the calendar: no text, no failure.
    A->IsDateTimeAxis = true;
    // A value of 1e12 on a date axis gives an empty text.
    EXPECT_EQ(A->LabelValue(1e12), "");
}

TEST_F(AxisLabels, LogarithmicLabels) {
    struct Case {
        double Min, Max, Base;
        std::vector<String> Labels;
    };
    const Case Cases[] = {
        {1, 1000, 10, {"1", "10", "100", "1,000"}},
        {3, 5000, 10, {"10", "100", "1,000"}},
        {1, 64, 2, {"1", "2", "4", "8", "16", "32", "64"}},
        // A minimum of 0 is labelled from 0.1.
        {0, 100, 10, {"0.1", "1", "10", "100"}},
    };
    AddSeries({{0, 1}});
    for (const Case& K : Cases) {
        TChartAxis* A = Chart->GetLeftAxis();
        // Logarithmic scaling is off while the range and base change, and is switched on
        // afterwards.
        A->SetLogarithmic(false);
        A->SetMinMax(K.Min, K.Max);
        A->SetLogarithmicBase(K.Base);
        A->SetLogarithmic(true);
        Layout(TRect{60, 10, 360, 290}, {A});
        A->Draw(false);
        EXPECT_EQ(LabelTexts(A), K.Labels) << K.Min << ".." << K.Max;
    }
}

TEST_F(AxisLabels, LabelStyleFollowsTheSeries) {
    TChartAxis* Bottom = Chart->GetBottomAxis();
    // With no series the bottom axis has no label style. Values give talValue, and a text on any
    // point gives talText.
    EXPECT_EQ(Bottom->CalcLabelStyle(), talNone);
    TChartSeries* S = AddSeries({{0, 1}, {1, 2}});
    EXPECT_EQ(Bottom->CalcLabelStyle(), talValue);
    S->SetXLabel(1, "Bob");
    EXPECT_EQ(Bottom->CalcLabelStyle(), talText);
    // The point's text labels X only, so the left axis keeps value labels.
    EXPECT_EQ(Chart->GetLeftAxis()->CalcLabelStyle(), talValue);
    S->SetXLabel(1, "");
    // Clearing the only text returns the bottom axis to value labels.
    EXPECT_EQ(Bottom->CalcLabelStyle(), talValue);
    // The depth axis shows series titles for 2D series.
    EXPECT_EQ(Chart->GetDepthAxis()->CalcLabelStyle(), talText);
}

TEST_F(AxisLabels, TextLabelsSkipOverlaps) {
    TChartSeries* S = AddSeries({});
    // There are 40 named points on a 360-pixel axis, too many for every label to fit.
    for (int I = 0; I < 40; ++I) S->AddXY(I, I, "Name" + IntToStr(I));
    TChartAxis* A = Chart->GetBottomAxis();
    // With TickOnLabelsOnly off, points whose labels were dropped still get ticks.
    A->SetTickOnLabelsOnly(false);
    Layout(TRect{20, 20, 380, 200}, {A});
    A->Draw(false);
    const Integer Drawn = A->GetItems()->Count();
    EXPECT_GT(Drawn, 2);
    EXPECT_LT(Drawn, 40);
    // Ticks for every point, labels only where they fit.
    EXPECT_EQ(static_cast<Integer>(A->TickPositions.size()), 40);
}

// One label separation, point spacing and font shadow, with the labels expected to survive.
struct FitCase {
    Integer Separation;
    double Spacing;   // pixels between neighbouring points, in widths of the plain label
    Integer Shadow;   // horizontal size of the labels' font shadow, 0 for none
    std::vector<String> Labels;
};

// A point label is kept only when it stays clear of the last kept one: the first claims half
// its width, every later one half its width plus the separation percent of it on each side.
// A font shadow widens every label by its size.
TEST_F(AxisLabels, TextLabelsKeepClearOfTheLastKeptOne) {
    const std::vector<String> All{"100", "200", "300", "400", "500", "600", "700"};
    // For labels of width w at 10 percent separation and spacing 1.15, the label 200 starts at
    // 1.15w - 0.6w = 0.55w, past 100's right edge at 0.5w, and ends at 1.75w. The label 300 would
    // start at 1.7w, so it is dropped, and the same pattern repeats. At spacing 1.0 every second
    // label is kept.
    const FitCase Cases[] = {
        {10, 1.0, 0, {"100", "300", "500", "700"}},
        {10, 1.15, 0, {"100", "200", "400", "600"}},
        {10, 1.25, 0, All},
        {0, 0.5, 0, All},
        {10, 1.25, 16, {"100", "300", "500", "700"}},
    };
    TChartSeries* S = AddSeries({});
    for (Integer I = 0; I < 7; ++I) S->AddXY(I, 1, All[I]);
    Resize(600, 300);
    TChartAxis* A = Chart->GetBottomAxis();
    // Labels 40 pixels high are wide, over 50 pixels, so rounding the span to whole pixels barely
    // moves the positions.
    A->GetLabelsFont()->SetHeight(-40);
    C->AssignFont(A->GetLabelsFont());
    Integer Lines = 0;
    const Integer Plain = Chart->MultiLineTextWidth("100", Lines);
    ASSERT_GT(Plain, 50);
    for (const FitCase& K : Cases) {
        A->SetLabelsSeparation(K.Separation);
        A->GetLabelsFont()->GetShadow()->SetHorizSize(K.Shadow);
        A->GetLabelsFont()->GetShadow()->SetVisible(K.Shadow != 0);
        A->SetMinMax(0, 6);
        // Six gaps between seven points, each Spacing plain-label widths long.
        const Integer Span = static_cast<Integer>(std::lround(6 * K.Spacing * Plain));
        Layout(TRect{20, 20, 20 + Span, 200}, {A});
        A->Draw(false);
        EXPECT_EQ(LabelTexts(A), K.Labels) << K.Separation << " " << K.Spacing << " " << K.Shadow;
    }
}

TEST_F(AxisLabels, TextsOfValues) {
    TChartAxis* A = Chart->GetLeftAxis();
    // The default format groups thousands and keeps the three decimals given.
    EXPECT_EQ(A->LabelValue(1234567.891), "1,234,567.891");
    EXPECT_EQ(A->LabelValue(-0.5), "-0.5");
    A->SetAxisValuesFormat("0.00E+00");
    EXPECT_EQ(A->LabelValue(1500), "1.50E+03");
    A->SetAxisValuesFormat("#,##0");
    A->SetLabelsMultiLine(true);
    EXPECT_EQ(A->LabelValue(1000), "1,000");
    A->SetAxisValuesFormat("0 \"kg\"");
    // Multi-line labels put a line separator in place of the space before "kg".
    EXPECT_EQ(A->LabelValue(5), String("5") + ZelLineSeparator + "kg");
    // OnGetAxisLabel receives the formatted text and may replace it.
    Chart->OnGetAxisLabel = [](TChartAxis*, TChartSeries*, Integer, String& Text) { Text = "<" + Text + ">"; };
    A->SetLabelsMultiLine(false);
    A->SetAxisValuesFormat("0");
    EXPECT_EQ(A->LabelValue(7), "<7>");
}

TEST_F(AxisLabels, LabelSizesAndRoom) {
    AddSeries({{0, 0}, {1, 100}});
    TChartAxis* L = Chart->GetLeftAxis();
    L->SetMinMax(0, 100);
    C->AssignFont(L->GetLabelsFont());
    const Integer FontH = C->GetFontHeight();
    // The height is the font height and the width is the text width. At 90 degrees the width
    // becomes the font height. With LabelsGridIgnoresLabelSize on, the width is 1.
    EXPECT_EQ(L->LabelHeight(50), FontH);
    EXPECT_EQ(L->LabelWidth(50), C->TextWidth("50"));
    L->SetLabelsAngle(90);
    EXPECT_EQ(L->LabelWidth(50), FontH);
    L->SetLabelsAngle(0);
    L->SetLabelsGridIgnoresLabelSize(true);
    EXPECT_EQ(L->LabelWidth(50), 1);
    L->SetLabelsGridIgnoresLabelSize(false);

    // A left axis with 40-pixel labels, ticks of 4 and a pen of width 2 takes 47 pixels.
    L->SetLabelsSize(40);
    TRect R{100, 10, 300, 210};
    L->CalcRect(R, true);
    // The axis takes 47 pixels: 40 for the labels, 4 for the ticks and 3 more, so R.Left goes from
    // 100 to 147. LabelsPos sits at 100 + 40.
    EXPECT_EQ(R.Left, 147);
    EXPECT_EQ(L->LabelsPos, 140);
    L->SetLabelsAlternate(true);
    R = TRect{100, 10, 300, 210};
    L->CalcRect(R, true);
    // Alternate rows double the labels' room: 100 + 80 + 7 = 187.
    EXPECT_EQ(R.Left, 187);
    L->SetLabelsAlternate(false);
    // The axes list's label-size hook gives the labels their room.
    Chart->GetAxes()->CalcPosLabels = [L](TChartAxis* Axis, Integer Size) {
        EXPECT_EQ(Axis, L);
        return Size + 10;
    };
    R = TRect{100, 10, 300, 210};
    L->CalcRect(R, true);
    EXPECT_EQ(R.Left, 157);
    EXPECT_EQ(L->LabelsPos, 150);
    Chart->GetAxes()->CalcPosLabels.Clear();
    L->GetAxisTitle()->SetCaption("Points");
    // Title size 0 means the title's room is measured from its font.
    L->SetTitleSize(0);
    R = TRect{100, 10, 300, 210};
    L->CalcRect(R, true);
    C->AssignFont(L->GetAxisTitle()->GetFont());
    EXPECT_EQ(R.Left, 147 + C->GetFontHeight()); // the title at 90 degrees takes a font height
    // A bottom axis: labels at 0 degrees take a font height, at 90 the widest label.
    TChartAxis* B = Chart->GetBottomAxis();
    B->SetMinMax(0, 100);
    B->InternalCalcPositions();
    B->AdjustMaxMin();
    C->AssignFont(B->GetLabelsFont());
    // SizeLabels gives the font height at 0 degrees and the widest label at 90 degrees.
    EXPECT_EQ(B->SizeLabels(), C->GetFontHeight());
    B->SetLabelsAngle(90);
    EXPECT_EQ(B->SizeLabels(), B->MaxLabelsWidth());
    EXPECT_GE(B->MaxLabelsWidth(), C->TextWidth("100"));
}

TEST_F(AxisLabels, PositionOfTheAxis) {
    struct Case {
        bool Horizontal, OtherSide;
        double Percent;
        TZelUnits Units;
        Integer Want;
    };
    // Chart rectangle 100..300 wide, 10..210 high.
    const Case Cases[] = {
        {false, false, 50, muPercent, 200}, {false, false, 50, muPixels, 150},
        {false, true, 50, muPixels, 250},   {true, false, 25, muPercent, 160},
        {true, true, 10, muPixels, 20},     {false, false, 0, muPercent, 100},
    };
    for (const Case& K : Cases) {
        // Each case makes its own custom axis and deletes it at the end.
        TChartAxis* A = new TChartAxis(Chart->GetCustomAxes());
        A->SetHorizontal(K.Horizontal);
        A->SetOtherSide(K.OtherSide);
        A->SetPositionPercent(K.Percent);
        A->SetPositionUnits(K.Units);
        TRect R{100, 10, 300, 210};
        A->CalcRect(R, false);
        EXPECT_EQ(A->AxisPos, K.Want) << K.Horizontal << K.OtherSide << K.Percent;
        delete A;
    }
}

TEST_F(AxisLabels, HitTestOfAxisAndTitle) {
    AddSeries({{0, 0}, {1, 100}});
    TChartAxis* L = Chart->GetLeftAxis();
    L->GetAxisTitle()->SetCaption("Points");
    const TRect R = Layout(TRect{20, 20, 380, 280}, {L});
    L->Draw(false);
    const Integer Mid = (R.Top + R.Bottom) / 2;
    // The line is hit up to 2 pixels to its right but not at 4. The labels' band starts just right
    // of LabelsPos.
    EXPECT_TRUE(L->Clicked(L->AxisPos, Mid));
    EXPECT_TRUE(L->Clicked(L->AxisPos + 2, Mid));
    EXPECT_FALSE(L->Clicked(L->AxisPos + 4, Mid));
    EXPECT_TRUE(L->Clicked(L->LabelsPos + 1, Mid));
    EXPECT_FALSE(L->Clicked(L->LabelsPos - 2, Mid));
    // A point below the chart rectangle misses.
    EXPECT_FALSE(L->Clicked(L->AxisPos, R.Bottom + 5));
    L->IsShown = false;
    // A hidden axis is never hit.
    EXPECT_FALSE(L->Clicked(L->AxisPos, Mid));
    // The title stands at 90 degrees beside the labels.
    TChartAxisTitle* T = L->GetAxisTitle();
    const TRect B = T->ShapeBounds;
    EXPECT_GT(B.Bottom - B.Top, B.Right - B.Left);
    EXPECT_TRUE(T->Clicked((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2));
    EXPECT_FALSE(T->Clicked(B.Right + 30, (B.Top + B.Bottom) / 2));
    T->SetCaption("");
    // An empty caption makes the title unclickable.
    EXPECT_FALSE(T->Clicked((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2));
}

TEST_F(AxisLabels, CustomItemsReplaceAutomaticLabels) {
    AddSeries({{0, 0}, {1, 100}});
    TChartAxis* A = Chart->GetLeftAxis();
    A->SetMinMax(0, 100);
    TAxisItems* Items = A->GetItems();
    EXPECT_TRUE(Items->Automatic);
    Items->Add(10, "Low");
    Items->Add(90, "High");
    Items->Add(500, "Off the scale");
    Items->Add(50);
    // Adding an item turns the automatic labels off.
    EXPECT_FALSE(Items->Automatic);
    Layout(TRect{60, 10, 360, 290}, {A});
    A->Draw(false);
    // The item at 500 lies outside 0 to 100 and gets no tick, leaving 3.
    EXPECT_EQ(A->TickPositions.size(), 3u);
    // Items keep the order they were added in.
    EXPECT_EQ(Items->Get(0)->Position, A->CalcPosValue(10));
    // Copying a never-filled list takes only the format; a cleared list stays filled.
    TChartAxis* B = Chart->GetRightAxis();
    B->GetItems()->Add(1, "One");
    TAxisItems Fresh(nullptr);
    Fresh.Format()->GetFont()->SetSize(20);
    // Copying a list that was never filled keeps B's item but takes the font size 20.
    B->GetItems()->CopyFrom(&Fresh);
    EXPECT_EQ(B->GetItems()->Count(), 1);
    EXPECT_EQ(B->GetItems()->Format()->GetFont()->GetSize(), 20);
    Items->Clear();
    EXPECT_FALSE(Items->Automatic);
    // After Clear the list is still not automatic, so copying it empties B.
    B->GetItems()->CopyFrom(Items);
    EXPECT_EQ(B->GetItems()->Count(), 0);
}

TEST_F(AxisLabels, GridPenStoresZeroDepth) {
    TAxisGridPen* G = Chart->GetLeftAxis()->GetGrid();
    G->InitZPosition(100);
    G->SetZPosition(0);
    TMemoryStream S;
    // The chart is streamed and turned into text. A grid depth of 0 is written as "ZZero = True".
    S.WriteComponent(Chart.get());
    S.SetPosition(0);
    TStringStream Text("");
    ObjectBinaryToText(&S, &Text);
    EXPECT_NE(Text.DataString().find("LeftAxis.Grid.ZZero = True"), String::npos) << Text.DataString();
    int Changes = 0;
    G->OnChange = [&](TObject*) { ++Changes; };
    // Setting DrawEvery to the value it already has fires no OnChange; a real change fires one.
    G->SetDrawEvery(1);
    EXPECT_EQ(Changes, 0);
    G->SetDrawEvery(2);
    EXPECT_EQ(Changes, 1);
}

// The grids of the axes on the other side lie at the back: their depth is 100 and stored as
// a default; a grid moved to the front is stored with "ZZero" and read back at 0.
TEST_F(AxisLabels, OtherSideGridsLieAtTheBack) {
    for (TChartAxis* A : {Chart->GetTopAxis(), Chart->GetRightAxis()}) {
        // The top and right grids lie at depth 100, which is not stored; the bottom and left grids
        // lie at 0.
        EXPECT_EQ(A->GetGrid()->GetZPosition(), 100);
        EXPECT_FALSE(A->GetGrid()->IsZStored());
    }
    for (TChartAxis* A : {Chart->GetBottomAxis(), Chart->GetLeftAxis()})
        EXPECT_EQ(A->GetGrid()->GetZPosition(), 0);
    auto Stored = [&] {
        TMemoryStream S;
        S.WriteComponent(Chart.get());
        S.SetPosition(0);
        TStringStream Text("");
        ObjectBinaryToText(&S, &Text);
        return Text.DataString();
    };
    // At the defaults no ZZero line is written.
    EXPECT_EQ(Stored().find("ZZero"), String::npos) << "nothing to write at the defaults";
    Chart->GetRightAxis()->GetGrid()->SetZPosition(0);
    const String Text = Stored();
    // Only the grid that was moved is written, not the top axis's.
    EXPECT_NE(Text.find("RightAxis.Grid.ZZero = True"), String::npos) << Text;
    EXPECT_EQ(Text.find("TopAxis.Grid.ZZero"), String::npos) << Text;
    TMemoryStream Bin;
    Bin.WriteComponent(Chart.get());
    Bin.SetPosition(0);
    TChart Back(nullptr);
    Bin.ReadComponent(&Back);
    // Reading the binary stream back restores 0 for the right grid and keeps 100 for the top grid.
    EXPECT_EQ(Back.GetRightAxis()->GetGrid()->GetZPosition(), 0);
    EXPECT_EQ(Back.GetTopAxis()->GetGrid()->GetZPosition(), 100);
}

// HTML texts are measured without their tags, line by line.
TEST_F(AxisLabels, MultiLineWidthsOfPlainAndHtmlTexts) {
    C->AssignFont(Chart->GetLeftAxis()->GetLabelsFont());
    const String Sep(1, ZelLineSeparator);
    const Integer Abc = C->TextWidth("abc");
    struct Case {
        String Text;
        bool Html;
        Integer Width, Lines;
    };
    // Html true drops the tags before measuring. The width is that of the widest line. A trailing
    // separator adds no line, an empty line in the middle counts, and an empty text has 0 lines.
    const Case Cases[] = {
        {"abc", false, Abc, 1},
        {"<b></b>abc", true, Abc, 1},
        {"<b></b>abc", false, C->TextWidth("<b></b>abc"), 1},
        {"x" + Sep + "<i></i>abc" + Sep, true, Abc, 2},
        {"x" + Sep + Sep + "abc", false, Abc, 3},
        {"", true, 0, 0},
    };
    for (const Case& K : Cases) {
        // Lines starts at -1 so that every case must set it.
        Integer Lines = -1;
        EXPECT_EQ(Chart->MultiLineTextWidth(K.Text, Lines, K.Html), K.Width) << K.Text;
        EXPECT_EQ(Lines, K.Lines) << K.Text;
    }
    EXPECT_GT(C->TextWidth("<b></b>abc"), Abc);
}

TEST_F(AxisLabels, TinyChartsAndHugeRangesEnd) {
    AddSeries({{0, -1e300}, {1, 1e300}});
    TChartAxis* L = Chart->GetLeftAxis();
    TChartAxis* B = Chart->GetBottomAxis();
    // A range of plus and minus 1e300 on rectangles of 1 and 0 pixels and one of full size. Every
    // pass must end with no more ticks than pixels plus 2.
    for (const TRect& R : {TRect{10, 10, 11, 11}, TRect{10, 10, 10, 10}, TRect{0, 0, 400, 300}}) {
        Layout(R, {L, B});
        L->Draw(false);
        B->Draw(false);
        EXPECT_LE(static_cast<Integer>(L->TickPositions.size()), std::abs(L->SizePixels) + 2);
    }
    // Minimum above maximum while a chart is read: no labels, no endless loop.
    L->SetMinMax(0, 10);
    // While csReading is set, a minimum of 20 above the maximum of 10 is accepted.
    Chart->ComponentState.Include(csReading);
    L->SetMinimum(20);
    Chart->ComponentState.Exclude(csReading);
    L->InternalCalcPositions();
    L->AdjustMaxMin();
    L->Draw(false);
    EXPECT_EQ(L->GetItems()->Count(), 0);
}

} // namespace

namespace {

TEST_F(AxisLabels, CustomDrawingRestoresTheScale) {
    AddSeries({{0, 0}, {1, 50}});
    TChartAxis* A = Chart->GetLeftAxis();
    Layout(TRect{60, 10, 360, 290}, {A});
    const double Min = A->GetMinimum(), Max = A->GetMaximum();
    // The labels run from 100 down to -100 and the line stands at 55.
    A->CustomDrawMinMax(40, 20, 55, true, -100, 100, 25);
    // Drawn with the given scale...
    std::vector<String> Texts;
    for (Integer I = 0; I < A->GetItems()->Count(); ++I) Texts.push_back(A->GetItems()->Get(I)->GetText());
    EXPECT_EQ(Texts.front(), "100");
    EXPECT_EQ(Texts.back(), "-100");
    EXPECT_EQ(A->AxisPos, 55);
    // ...and left as it was.
    EXPECT_DOUBLE_EQ(A->GetMinimum(), Min);
    EXPECT_DOUBLE_EQ(A->GetMaximum(), Max);
    EXPECT_DOUBLE_EQ(A->GetIncrement(), 0);
    EXPECT_TRUE(A->GetAutomatic());
    EXPECT_DOUBLE_EQ(A->ScaleMaximum, Max);
}

TEST_F(AxisLabels, FreeingACustomAxisRebindsItsSeries) {
    TChartSeries* S = AddSeries({{0, 1}});
    auto* H = new TChartAxis(Chart->GetCustomAxes());
    H->SetHorizontal(true);
    auto* V = new TChartAxis(Chart->GetCustomAxes());
    S->CustomHorizAxis = H;
    S->SetHorizAxis(aCustomHorizAxis);
    S->CustomVertAxis = V;
    S->SetVertAxis(aCustomVertAxis);
    EXPECT_EQ(SeriesHorizAxis(S), H);
    EXPECT_EQ(SeriesVertAxis(S), V);
    // Deleting the custom axes sends the series back to the bottom and left axes and clears
    // CustomHorizAxis. The axes list returns to 6.
    delete H;
    delete V;
    EXPECT_EQ(S->GetHorizAxis(), aBottomAxis);
    EXPECT_EQ(S->GetVertAxis(), aLeftAxis);
    EXPECT_EQ(S->CustomHorizAxis, nullptr);
    EXPECT_EQ(Chart->GetAxes()->Count(), 6);
}

TEST_F(AxisLabels, LabelEventsAndExponents) {
    AddSeries({{0, 0}, {1, 3000}});
    TChartAxis* A = Chart->GetLeftAxis();
    A->SetMinMax(0, 3000);
    A->SetIncrement(1500);
    A->SetAxisValuesFormat("0.0E+0");
    A->SetLabelsExponent(true);
    A->GetGrid()->SetVisible(false);
    A->GetLabelsFont()->SetColor(clRed);
    A->GetLabelsFont()->SetSize(14);
    Integer Calls = 0;
    // The event runs once for each of the labels 0, 1500 and 3000, and setting Draw to false
    // suppresses the label of 0.
    A->OnDrawLabel = [&](TChartAxis*, Integer&, Integer&, Integer&, String& Text, bool& Draw) {
        ++Calls;
        Draw = Text != "0.0E+0";
    };
    Layout(TRect{100, 20, 300, 220}, {A});
    A->Draw(false);
    EXPECT_EQ(Calls, 3);
    // Counts the pixels left of the axis between rows Y0 and Y1 whose red is above 150 and green
    // below 120, and records the topmost row and rightmost column.
    auto RedRows = [&](Integer Y0, Integer Y1, Integer& Top, Integer& Right) {
        Top = H;
        Right = -1;
        Integer N = 0;
        for (Integer Y = Y0; Y < Y1; ++Y)
            for (Integer X = 0; X < A->AxisPos; ++X)
                if (((Px(X, Y) & 0xFF) > 150) && ((Px(X, Y) >> 8 & 0xFF) < 120)) {
                    ++N;
                    Top = std::min(Top, Y);
                    Right = std::max(Right, X);
                }
        return N;
    };
    SaveTestPicture(&Bmp, "axes_exponent_labels");
    Integer Top, Right;
    // The label of 0 (row 220) was suppressed by the event.
    EXPECT_EQ(RedRows(205, 235, Top, Right), 0);
    // 1.5E+3 at row 120: the exponent stands raised, to the right of the mantissa.
    ASSERT_GT(RedRows(95, 145, Top, Right), 0);
    // The exponent's top must reach more than 8 rows above the value's row.
    EXPECT_LT(Top, 120 - 8);
}

} // namespace

namespace {

TEST_F(AxisLabels, DatesOutsideTheCalendarDrawNothingWrong) {
    struct Case {
        double Min, Max, Increment;
    };
    // Every case puts the range or the step far outside the calendar. Drawing must not throw, and
    // the label count may not exceed SizePixels + 1.
    const Case Cases[] = {
        {1e12, 1e12 + 400, DateTimeStep[dtOneMonth]},
        {-1e9, -1e9 + 40, DateTimeStep[dtOneDay]},
        {2958400, 2958500, DateTimeStep[dtOneYear]},
        {-700000, -693000, 0},
        {-693593, -693593 + 200, DateTimeStep[dtOneMonth]},
    };
    TChartSeries* S = AddSeries({{0, 0}});
    S->XValues()->SetDateTime(true);
    TChartAxis* A = Chart->GetBottomAxis();
    for (const Case& K : Cases) {
        A->SetMinMax(K.Min, K.Max);
        A->SetIncrement(K.Increment);
        Layout(TRect{20, 20, 380, 200}, {A});
        EXPECT_NO_THROW(A->Draw(false)) << K.Min;
        EXPECT_LE(A->GetItems()->Count(), A->SizePixels + 1);
    }
}

} // namespace

namespace {

TEST_F(AxisLabels, MarkAndPointValueLabels) {
    TChartSeries* S = AddSeries({{0, 1500}, {1, 250}, {2, 3000}});
    S->GetMarks()->SetStyle(smsValue);
    TChartAxis* A = Chart->GetBottomAxis();
    struct Case {
        TAxisLabelStyle Style;
        std::vector<String> Texts;
    };
    // talMark takes the marks' texts, here the values with thousands grouped. talPointValue takes
    // the X values.
    const Case Cases[] = {
        {talMark, {"1,500", "250", "3,000"}},
        {talPointValue, {"0", "1", "2"}},
    };
    for (const Case& K : Cases) {
        A->SetLabelStyle(K.Style);
        Layout(TRect{20, 20, 380, 200}, {A});
        A->Draw(false);
        EXPECT_EQ(LabelTexts(A), K.Texts) << K.Style;
        EXPECT_GT(A->MaxLabelsWidth(), 0);
    }
}

} // namespace

namespace {

TEST_F(AxisLabels, NonFiniteValuesInASeries) {
    const double Nan = std::numeric_limits<double>::quiet_NaN();
    const double Inf = std::numeric_limits<double>::infinity();
    TChartSeries* S = AddSeries({{0, 5}, {1, Nan}, {2, Inf}, {3, -Inf}, {4, 9}});
    (void)S;
    TChartAxis* L = Chart->GetLeftAxis();
    TChartAxis* B = Chart->GetBottomAxis();
    Layout(TRect{20, 20, 380, 280}, {L, B});
    L->Draw(false);
    B->Draw(false);
    // NaN and infinities in the series must leave a finite scale with its label count bounded.
    EXPECT_FALSE(std::isnan(L->ScaleMinimum) || std::isnan(L->ScaleMaximum));
    EXPECT_TRUE(std::isfinite(L->ScaleRange));
    EXPECT_LE(L->GetItems()->Count(), L->SizePixels + 1);
    for (double V : {Nan, Inf, -Inf}) {
        const Integer P = L->CalcPosValue(V);
        // CalcPosValue stays within about 1e9 pixels for every non-finite value.
        EXPECT_LT(std::abs(P), 1000000001);
    }
}

// A 2D chart with its legend, repainted whole as a window repaints it.
class LabelRepaint : public HostedChartFixture<400, 300> {
protected:
    void SetUp() override {
        HostedChartFixture::SetUp();
        Chart->SetView3D(false);
        Chart->GetLegend()->SetVisible(true);
        auto* S = new TChartSeries(Chart.get());
        S->SetParentChart(Chart.get());
        // There are 11 points with X from 0 to 100 and Y from 0 to 100.
        for (int I = 0; I <= 10; ++I) S->AddXY(I * 10, I * I);
    }
    // The buffer is marked stale so that the chart draws anew.
    void Repaint() {
        // Invalidate marks the buffer stale so that DrawChart draws anew.
        Chart->Canvas()->Invalidate();
        DrawChart();
    }
    // Repaints and returns how many label texts were formatted and texts measured meanwhile.
    std::pair<Int64, uint64_t> Work() {
        // FormattedLabels and GdiTextMeasureCount are running totals, so their difference across
        // one Repaint is that repaint's work.
        const Int64 F = TChartAxis::FormattedLabels;
        const uint64_t M = GdiTextMeasureCount();
        Repaint();
        return {TChartAxis::FormattedLabels - F, GdiTextMeasureCount() - M};
    }
};

// Texts and sizes are kept between repaints while the axis, its range and its font hold, and
// made anew (right) as soon as one of them changes; the chart's buffer is reused as it is.
TEST_F(LabelRepaint, AnUnchangedChartFormatsAndMeasuresNoLabelAgain) {
    TChartAxis* L = Chart->GetLeftAxis();
    const auto First = Work();
    EXPECT_GT(First.first, 0);
    EXPECT_GT(First.second, 0u);
    const QImage Before = BitmapToQImage(Bmp.get());
    auto* Canvas = static_cast<TZelCanvas3D*>(Chart->Canvas());
    TBitmap* Buffer = Canvas->GetBitmap();
    ASSERT_NE(Buffer, nullptr);
    const void* Pixels = Buffer->ScanLine(0);
    // The second repaint must format and measure nothing and give the same picture. It must also
    // keep the same buffer bitmap with the same pixel memory.
    EXPECT_EQ(Work(), std::make_pair(Int64(0), uint64_t(0)));
    EXPECT_TRUE(BitmapToQImage(Bmp.get()) == Before) << "the same picture";
    EXPECT_EQ(Canvas->GetBitmap(), Buffer);
    EXPECT_EQ(Buffer->ScanLine(0), Pixels) << "the chart's buffer is neither made nor sized again";

    L->SetMinMax(0, 2000);
    L->SetAutomatic(false);
    // A fixed new range forces the label texts to be made again.
    EXPECT_GT(Work().first, 0) << "a new range";
    EXPECT_EQ(LabelTexts(L).front(), "2,000");

    L->SetAxisValuesFormat("0.00");
    EXPECT_GT(Work().first, 0) << "a new format";
    EXPECT_EQ(LabelTexts(L).front(), "2000.00");

    const char OldDecimal = DecimalSeparator;
    // The global decimal separator changes only for one repaint and is restored at once. The texts
    // made meanwhile keep the comma.
    DecimalSeparator = ',';
    Work();
    DecimalSeparator = OldDecimal;
    EXPECT_EQ(LabelTexts(L).front(), "2000,00") << "a new decimal separator";

    L->GetLabelsFont()->SetSize(20);
    // A new font size measures again, and the repaint after it does no work.
    EXPECT_GT(Work().second, 0u) << "a new font measures again";
    EXPECT_EQ(Work(), std::make_pair(Int64(0), uint64_t(0)));
}

} // namespace
