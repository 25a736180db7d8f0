// Axis drawing: ticks and grid at their pixels, and a picture of a chart rectangle framed by
// four axes of every kind for a person to look at.
#include "tests/chart/core/AxisDrawFixture.h"
#include "tests/common/TestPictures.h"

#include <algorithm>
#include <cmath>

namespace {

using AxisDraw = AxisCanvas;

// Text may be smoothed: any strongly red pixel belongs to a red label.
bool IsReddish(TColor C) { return (C & 0xFF) > 150 && ((C >> 8) & 0xFF) < 120 && ((C >> 16) & 0xFF) < 120; }

// Builds a picture of four differently configured axes around one chart rectangle and saves it for
// viewing. It then checks only the label counts and the label positions.
TEST_F(AxisDraw, FourAxesPicture) {
    Resize(1000, 700);
    // Bottom: dates over two months; left: plain numbers; right: logarithmic; top: inverted.
    TChartSeries* Dates = AddSeries({});
    // The X values are dates, so the bottom axis gets a date range and the "d mmm" format.
    Dates->XValues()->SetDateTime(true);
    const double Day0 = EncodeDate(2026, 3, 1);
    // There are 21 points every 3 days over 60 days, on a sine between 5 and 35.
    for (int I = 0; I <= 60; I += 3) Dates->AddXY(Day0 + I, 20 + 15 * std::sin(I / 9.0));
    // This series spans 1 to 25000, about four decades, and is bound to the right and top axes.
    // Those two axes therefore take their ranges from it while the bottom and left axes take the
    // dates.
    TChartSeries* Log = AddSeries({{0, 1}, {1, 30}, {2, 800}, {3, 25000}});
    Log->SetVertAxis(aRightAxis);
    Log->SetHorizAxis(aTopAxis);
    TChartAxis* Left = Chart->GetLeftAxis();
    TChartAxis* Bottom = Chart->GetBottomAxis();
    TChartAxis* Right = Chart->GetRightAxis();
    TChartAxis* Top = Chart->GetTopAxis();
    Right->SetLogarithmic(true);
    Right->GetMinorTicks()->SetColor(clBlue);
    Right->GetMinorGrid()->SetVisible(true);
    Right->GetMinorGrid()->SetColor(0xE0E0E0);
    Right->GetGrid()->SetColor(clBlue);
    Right->GetAxisTitle()->SetCaption("Logarithmic");
    Left->SetMinorTickCount(4);
    Left->GetAxisTitle()->SetCaption("Points");
    Left->GetAxisTitle()->GetFont()->SetStyle(TFontStyles{fsBold});
    Left->GetLabelsFont()->SetSize(10);
    Bottom->SetLabelsAngle(90);
    Bottom->GetAxisTitle()->SetCaption("Days");
    Bottom->SetDateTimeFormat("d mmm");
    Top->SetInverted(true);
    Top->SetTickInnerLength(6);
    Top->GetAxisTitle()->SetCaption("Inverted top axis");
    Top->GetGrid()->SetVisible(false);
    const std::vector<TChartAxis*> Axes{Left, Bottom, Right, Top};
    // Layout takes each axis's room from the bounds. R is the rectangle left over, which is framed
    // in silver before the axes draw.
    const TRect R = Layout(TRect{10, 10, 990, 690}, Axes);
    C->Pen->SetColor(clSilver);
    C->Pen->SetStyle(psSolid);
    C->Pen->SetWidth(1);
    C->Brush->SetStyle(bsClear);
    C->Rectangle(R);
    DrawAxes(Axes);
    // An empty result from SaveTestPicture fails the test.
    EXPECT_FALSE(SaveTestPicture(&Bmp, "axes_four_sides").empty());
    // Every axis made labels, and each one within its span.
    for (TChartAxis* A : Axes) {
        // Each axis needs at least 3 labels, each between StartPixel and EndPixel. The two ends
        // are ordered with min and max because they need not run in ascending order, as on the
        // inverted top axis.
        TAxisItems* Items = A->GetItems();
        EXPECT_GE(Items->Count(), 3) << A->AxisName;
        for (Integer I = 0; I < Items->Count(); ++I) {
            EXPECT_GE(Items->Get(I)->Position, std::min(A->StartPixel, A->EndPixel)) << A->AxisName;
            EXPECT_LE(Items->Get(I)->Position, std::max(A->StartPixel, A->EndPixel)) << A->AxisName;
        }
    }
}

TEST_F(AxisDraw, TicksAndGridAtTheirPixels) {
    // Left axis 0..100 by 10 over the rows 10..210, its line at x = 60.
    AddSeries({{0, 0}, {1, 100}});
    TChartAxis* A = Chart->GetLeftAxis();
    A->SetMinMax(0, 100);
    A->SetIncrement(10);
    A->GetGrid()->SetStyle(psSolid);
    A->GetGrid()->SetColor(clGreen);
    A->GetTicks()->SetColor(clRed);
    A->GetAxis()->SetColor(clBlue);
    A->GetAxis()->SetWidth(1);
    // A minor tick length of 0 keeps minor ticks off the pixels being checked.
    A->SetMinorTickLength(0);
    SetChartRect(TRect{60, 10, 260, 210});
    A->IsShown = true;
    A->InternalCalcPositions();
    A->AdjustMaxMin();
    TRect R = Chart->ChartRect;
    // With false, CalcRect only positions the axis, as in Layout's final pass. The axis line lands
    // on the chart rectangle's left edge at 60.
    A->CalcRect(R, false);
    EXPECT_EQ(A->AxisPos, 60);
    A->Draw(false);
    const std::vector<Integer> Expected{10, 30, 50, 70, 90, 110, 130, 150, 170, 190, 210};
    std::vector<Integer> Got = A->TickPositions;
    // TickPositions follow the drawing order, not necessarily ascending, so they are sorted before
    // the comparison.
    std::sort(Got.begin(), Got.end());
    EXPECT_EQ(Got, Expected);
    for (Integer Y : {30, 110, 190}) {
        // Outer tick: 4 pixels left of the line, starting one pixel out.
        EXPECT_EQ(Px(59, Y), clRed) << Y;
        EXPECT_EQ(Px(56, Y), clRed) << Y;
        EXPECT_EQ(Px(55, Y), clWhite) << Y;
        // Grid across the chart rectangle.
        EXPECT_EQ(Px(61, Y), clGreen) << Y;
        EXPECT_EQ(Px(200, Y), clGreen) << Y;
        // The grid is one pixel high, so the row below each grid line is white.
        EXPECT_EQ(Px(200, Y + 1), clWhite) << Y;
    }
    // No grid on the axis' ends.
    EXPECT_NE(Px(200, 10), clGreen);
    EXPECT_NE(Px(200, 210), clGreen);
    // The axis line.
    EXPECT_EQ(Px(60, 100), clBlue);
}

// Checks which rows the grid takes by scanning column 150. The cases cover grid lines on the
// labels, on every second label, and centred between the labels.
TEST_F(AxisDraw, GridPlacementSettings) {
    struct Case {
        bool Centered;
        Integer Every;
        std::vector<Integer> Rows;
    };
    // Labels at 0, 25, 50, 75, 100 over rows 210 .. 10: 210, 160, 110, 60, 10.
    AddSeries({{0, 0}, {1, 100}});
    // With DrawEvery 1 the grid sits on the three inner labels. With 2 only the middle one is
    // kept. Centred, each line sits halfway between two labels, for example (210 + 160) / 2 = 185,
    // which gives four rows.
    const Case Cases[] = {
        {false, 1, {160, 110, 60}},
        {false, 2, {110}},
        {true, 1, {185, 135, 85, 35}},
    };
    for (const Case& K : Cases) {
        // The bitmap is whitened before each case so that only that case's grid is found.
        Bmp.GetCanvas()->GetBrush()->SetStyle(bsSolid);
        Bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
        Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
        TChartAxis* A = Chart->GetLeftAxis();
        A->SetMinMax(0, 100);
        A->SetIncrement(25);
        A->GetGrid()->SetStyle(psSolid);
        A->GetGrid()->SetColor(clGreen);
        A->GetGrid()->SetCentered(K.Centered);
        A->GetGrid()->SetDrawEvery(K.Every);
        SetChartRect(TRect{60, 10, 260, 210});
        A->InternalCalcPositions();
        A->AdjustMaxMin();
        TRect R = Chart->ChartRect;
        A->CalcRect(R, false);
        A->Draw(false);
        std::vector<Integer> Rows;
        // The rows are collected top to bottom, which is why the expected rows are sorted before
        // the comparison.
        for (Integer Y = 0; Y < H; ++Y)
            if (Px(150, Y) == clGreen) Rows.push_back(Y);
        std::vector<Integer> Want = K.Rows;
        std::sort(Want.begin(), Want.end());
        EXPECT_EQ(Rows, Want) << K.Centered << " " << K.Every;
    }
}

TEST_F(AxisDraw, LabelsStandBesideTheirPixels) {
    // With labels at 0, 50 and 100 over rows 20 to 220, the label 50 sits on row 120.
    AddSeries({{0, 0}, {1, 100}});
    TChartAxis* A = Chart->GetLeftAxis();
    A->SetMinMax(0, 100);
    A->SetIncrement(50);
    A->GetGrid()->SetVisible(false);
    A->GetLabelsFont()->SetColor(clRed);
    SetChartRect(TRect{100, 20, 300, 220});
    A->InternalCalcPositions();
    A->AdjustMaxMin();
    TRect R = Chart->ChartRect;
    A->CalcRect(R, false);
    A->Draw(false);
    // Right-aligned at LabelsPos and vertically centred on the value's row (120 for 50).
    Integer Left = W, Right = -1, Top = H, Bottom = -1;
    // The search covers rows 100 to 139, left of column 100, which is the only label in that band.
    for (Integer Y = 100; Y < 140; ++Y)
        for (Integer X = 0; X < 100; ++X)
            if (IsReddish(Px(X, Y))) {
                Left = std::min(Left, X);
                Right = std::max(Right, X);
                Top = std::min(Top, Y);
                Bottom = std::max(Bottom, Y);
            }
    ASSERT_GE(Right, 0);
    // The label's right edge may not pass LabelsPos and must be within 3 pixels of it.
    EXPECT_LE(Right, A->LabelsPos);
    EXPECT_GE(Right, A->LabelsPos - 3);
    EXPECT_NEAR((Top + Bottom) / 2.0, 120, 3);
    // The right axis draws its labels left-aligned.
    TChartAxis* B = Chart->GetRightAxis();
    // GetOtherSide is true for the right axis.
    EXPECT_TRUE(B->GetOtherSide());
}

} // namespace

namespace {

// Builds an orthogonal 3D picture with left, bottom and depth axes and two series, and saves it
// for viewing.
TEST_F(AxisDraw, ThreeDimensionalPicture) {
    Resize(700, 500);
    Chart->SetView3D(true);
    Chart->View3DOptions()->SetOrthogonal(true);
    Chart->GetDepthAxis()->SetVisible(true);
    TChartSeries* A = AddSeries({{0, 3}, {1, 8}, {2, 5}, {3, 12}});
    A->SetTitle("Apples");
    TChartSeries* B = AddSeries({{0, 6}, {1, 2}, {2, 9}, {3, 4}});
    B->SetTitle("Pears");
    // The drawing pass gives each series its depth row; this test draws the axes alone.
    A->SetZOrder(0);
    B->SetZOrder(1);
    Chart->HighestZOrder = 1;
    TChartAxis* Left = Chart->GetLeftAxis();
    TChartAxis* Bottom = Chart->GetBottomAxis();
    TChartAxis* Depth = Chart->GetDepthAxis();
    Left->GetAxisTitle()->SetCaption("Weight");
    Bottom->SetLabelsAngle(45);
    Bottom->GetAxisTitle()->SetCaption("Week");
    Left->GetMinorGrid()->SetVisible(true);
    Left->GetMinorGrid()->SetColor(0xE8E8E8);
    Chart->Width3D = 80;
    const std::vector<TChartAxis*> Axes{Left, Bottom, Depth};
    // The top is lowered and the right pulled in by 80, equal to Width3D.
    TRect Bounds{20, 20 + 80, 680 - 80, 480};
    const TRect R = Layout(Bounds, Axes);
    // The canvas is set up again with the 3D options and true after Layout. Projection then maps
    // the depth of Width3D onto the whole bitmap, with R as the front rectangle.
    C->InitWindow(Bmp.GetCanvas(), Chart->View3DOptions(), clWhite, true, TRect{0, 0, W, H});
    C->ResetState();
    C->Projection(Chart->Width3D, TRect{0, 0, W, H}, R);
    // The back wall's outline, for orientation.
    C->Pen->SetColor(clSilver);
    C->Brush->SetStyle(bsClear);
    // The back wall's outline is drawn at depth Width3D.
    C->RectangleWithZ(R, Chart->Width3D);
    DrawAxes(Axes);
    EXPECT_FALSE(SaveTestPicture(&Bmp, "axes_three_d").empty());
    // The depth axis shows one label per series.
    EXPECT_EQ(Depth->CalcLabelStyle(), talText);
    ASSERT_EQ(Depth->GetItems()->Count(), 2);
}

} // namespace

namespace {

TEST_F(AxisDraw, AlternateRowsAndOppositeLabels) {
    Resize(500, 300);
    TChartSeries* S = AddSeries({});
    // There are 41 points with X from 0 to 10000 in steps of 250 and Y from 0 to 40.
    for (int I = 0; I <= 40; ++I) S->AddXY(I * 250.0, I);
    TChartAxis* Bottom = Chart->GetBottomAxis();
    TChartAxis* Left = Chart->GetLeftAxis();
    Bottom->SetLabelsAlternate(true);
    Left->SetLabelsAlign(alOpposite);
    Left->GetAxisTitle()->SetCaption("Inside labels");
    Bottom->GetAxisTitle()->SetCaption("Two rows of labels");
    const std::vector<TChartAxis*> Axes{Left, Bottom};
    Layout(TRect{10, 10, 490, 290}, Axes);
    DrawAxes(Axes);
    SaveTestPicture(&Bmp, "axes_alternate_opposite");
    // Opposite labels are left-aligned: "40" and "5" start in the same column.
    auto LeftEdge = [&](Integer Row) {
        for (Integer X = 0; X < Left->AxisPos - 5; ++X)
            for (Integer Y = Row - 4; Y <= Row + 4; ++Y)
                if ((Px(X, Y) & 0xFF) < 100) return X;
        return -1;
    };
    EXPECT_EQ(LeftEdge(Left->CalcPosValue(40)), LeftEdge(Left->CalcPosValue(5)));
    // Two misses would both give -1 and pass the equality above, so the label of 5 must actually
    // be found.
    EXPECT_GE(LeftEdge(Left->CalcPosValue(5)), 0);
    TAxisItems* Items = Bottom->GetItems();
    // With alternate rows the bottom axis must still produce at least 4 labels.
    ASSERT_GE(Items->Count(), 4);
}

} // namespace

namespace {

// The records chart's axes as its layout sets them: nicknames on the bottom axis, points on
// the left, on the chart's green.
TEST_F(AxisDraw, RecordsChartAxesPicture) {
    Resize(371, 365);
    // The bitmap is painted green so that the white, yellow-outlined labels stand out.
    Bmp.GetCanvas()->GetBrush()->SetStyle(bsSolid);
    Bmp.GetCanvas()->GetBrush()->SetColor(clGreen);
    Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
    TChartSeries* S = AddSeries({});
    const char* Nicks[] = {"Ann", "Bob", "Cy", "Dee", "Eve", "Flo", "You"};
    const double Points[] = {120, 340, 560, 900, 1500, 2400, 800};
    // Add with a text gives every point a label, so the bottom axis shows the 7 texts.
    for (int I = 0; I < 7; ++I) S->Add(Points[I], Nicks[I]);
    TChartAxis* Left = Chart->GetLeftAxis();
    TChartAxis* Bottom = Chart->GetBottomAxis();
    TZelFont* BF = Bottom->GetLabelsFont();
    BF->SetColor(clWhite);
    // A negative height sets the character height in pixels.
    BF->SetHeight(-15);
    BF->SetStyle(TFontStyles{fsBold});
    BF->GetOutLine()->SetColor(clYellow);
    BF->GetOutLine()->SetVisible(true);
    BF->GetShadow()->SetHorizSize(3);
    BF->GetShadow()->SetVertSize(3);
    BF->GetShadow()->SetSmooth(false);
    BF->GetShadow()->SetVisible(true);
    Bottom->GetAxisTitle()->SetCaption("Players");
    Bottom->GetAxisTitle()->GetFont()->SetColor(clWhite);
    Bottom->GetAxisTitle()->GetFont()->SetHeight(-17);
    Bottom->GetAxisTitle()->GetFont()->SetStyle(TFontStyles{fsBold});
    // With the automatic minimum off, the left scale stays at 0 while its maximum is still found
    // automatically.
    Left->SetAutomaticMinimum(false);
    Left->GetLabelsFont()->SetHeight(-17);
    Left->GetLabelsFont()->SetStyle(TFontStyles{fsBold});
    Left->GetAxisTitle()->SetCaption("Points");
    Left->GetAxisTitle()->GetFont()->SetColor(clWhite);
    Left->GetAxisTitle()->GetFont()->SetStyle(TFontStyles{fsBold});
    const std::vector<TChartAxis*> Axes{Left, Bottom};
    const TRect R = Layout(TRect{12, 40, 359, 353}, Axes);
    // The bars' margins at both ends of the bottom axis.
    Bottom->AdjustMaxMinRect(TRect{26, 0, 26, 0});
    Left->AdjustMaxMinRect(TRect{0, 37, 0, 0});
    DrawAxes(Axes);
    SaveTestPicture(&Bmp, "axes_records_chart");
    EXPECT_EQ(Bottom->CalcLabelStyle(), talText);
    ASSERT_EQ(Bottom->GetItems()->Count(), 7);
    EXPECT_EQ(Bottom->GetItems()->Get(0)->GetText(), "Ann");
    // The maximum must lie above the largest point, 2400.
    EXPECT_GT(Left->ScaleMaximum, 2400);
    EXPECT_DOUBLE_EQ(Left->ScaleMinimum, 0);
    (void)R;
}

} // namespace

namespace {

TEST_F(AxisDraw, FramedLabelsAndTitle) {
    AddSeries({{0, 0}, {1, 100}});
    TChartAxis* A = Chart->GetLeftAxis();
    A->SetMinMax(0, 100);
    // Only this item's format is opaque and yellow; the item at 90 keeps the default format.
    TAxisItem* Item = A->GetItems()->Add(50, "Half");
    Item->GetFormat()->SetTransparent(false);
    Item->GetFormat()->SetColor(clYellow);
    A->GetItems()->Add(90, "Plain");
    TChartAxisTitle* T = A->GetAxisTitle();
    T->SetCaption("Framed title");
    T->SetTransparent(false);
    T->SetColor(clAqua);
    Layout(TRect{10, 10, 390, 290}, {A});
    A->Draw(false);
    SaveTestPicture(&Bmp, "axes_framed_labels");
    auto Count = [&](TColor Colour, const TRect& R) {
        Integer N = 0;
        for (Integer Y = R.Top; Y < R.Bottom; ++Y)
            for (Integer X = R.Left; X < R.Right; ++X) N += Px(X, Y) == Colour;
        return N;
    };
    const Integer Row = A->CalcPosValue(50);
    // At least 20 yellow pixels must appear left of the axis within 10 rows of the row of 50. None
    // may appear within 6 rows of the row of 90.
    EXPECT_GT(Count(clYellow, TRect{0, Row - 10, A->AxisPos, Row + 10}), 20);
    const Integer Row90 = A->CalcPosValue(90);
    EXPECT_EQ(Count(clYellow, TRect{0, Row90 - 6, A->AxisPos, Row90 + 6}), 0);
    // The title's box: taller than wide at 90 degrees, filled.
    const TRect B = T->ShapeBounds;
    // ShapeBounds is read after drawing, once the title has been laid out.
    EXPECT_GT(B.Bottom - B.Top, B.Right - B.Left);
    EXPECT_GT(Count(clAqua, B), 50);
}

// In 3D the grid of an axis on the other side lies on the back wall only; a grid at the front
// would add a stroke along the depth for each of its lines.
TEST_F(AxisDraw, OtherSideGridsLieOnTheBackWall) {
    // A chart hosted in a panel with its own settings, not the fixture's chart. Ch.Draw then runs
    // the full drawing pass.
    TPanel Host(nullptr);
    Host.SetBounds(0, 0, 500, 400);
    TChart Ch(nullptr);
    Ch.SetParent(&Host);
    Ch.SetBounds(0, 0, 400, 300);
    Ch.GetLegend()->SetVisible(false);
    auto* S = new TChartSeries(&Ch);
    S->SetParentChart(&Ch);
    // The series is on the right axis, so the grid that changes belongs to an axis on the other
    // side.
    S->SetVertAxis(aRightAxis);
    for (int I = 0; I < 5; ++I) S->AddXY(I, I * I);
    TBitmap Pic;
    Pic.SetPixelFormat(pf24bit);
    Pic.SetSize(400, 300);
    // Draw renders the whole chart into Pic and returns its 400 x 300 pixels row by row.
    auto Draw = [&] {
        std::vector<TColor> Px;
        Ch.Draw(Pic.GetCanvas(), TRect{0, 0, 400, 300});
        for (Integer Y = 0; Y < 300; ++Y)
            for (Integer X = 0; X < 400; ++X) Px.push_back(Pic.GetCanvas()->GetPixel(X, Y));
        return Px;
    };
    TAxisGridPen* Grid = Ch.GetRightAxis()->GetGrid();
    const std::vector<TColor> Default = Draw();
    Grid->SetZPosition(0);
    const std::vector<TColor> Front = Draw();
    Grid->SetZPosition(100);
    // Setting the grid back to 100 must reproduce the default picture exactly, so the default
    // depth is 100.
    EXPECT_TRUE(Draw() == Default) << "the default grid lies at the back";
    size_t Differ = 0;
    // Counts the pixels that differ between the default picture and the one with the grid at the
    // front.
    for (size_t I = 0; I < Default.size(); ++I) Differ += Default[I] != Front[I];
    EXPECT_GT(Differ, 0u) << "a grid at the front draws strokes along the depth";
}

} // namespace
