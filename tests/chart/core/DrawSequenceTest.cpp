// The axis panel's drawing pass: the order of its steps, depth rows and depth sizes, the
// visible range of a series and the grouping of series that share a depth row.
#include "tests/chart/ChartTestSupport.h"
#include "platform/graphics/Bitmap.h"

#include <limits>
#include <memory>

namespace {

using TLog = std::vector<std::string>;

// A chart that notes the chart component's steps of the pass.
class TLogChart : public TChart {
public:
    explicit TLogChart(TComponent* AOwner) : TChart(AOwner) {}
    // Each override logs first and then calls the base method, so the chart still draws normally.
    // The one exception is DrawLegendShape, which only logs the brush colour so that legend
    // symbols can be read from the log.
    void DrawTitlesAndLegend(bool BeforeSeries) override {
        Log->push_back(BeforeSeries ? "titles" : "titles after");
        TChart::DrawTitlesAndLegend(BeforeSeries);
    }
    void DrawWalls() override {
        Log->push_back("walls");
        TChart::DrawWalls();
    }
    void DrawLegendShape(const TRect& R) override {
        Log->push_back("symbol " + std::to_string(Canvas()->Brush->GetColor()));
        (void)R;
    }
    // Every override dereferences Log, so a TLogChart must be given a log before it draws.
    TLog* Log = nullptr;
};

// A series that notes what the pass asks of it.
class TLogSeries : public TChartSeries {
public:
    TLogSeries(TLog* ALog, const std::string& AName) : TChartSeries(nullptr), Log(ALog), Name(AName) {}
    void DoBeforeDrawChart() override { Log->push_back(Name + " before chart"); }
    // Both margins are set to Margin, which is 0 unless a test changes it.
    void CalcHorizMargins(Integer& L, Integer& R) override {
        Log->push_back(Name + " margins");
        L = R = Margin;
    }
    Integer Margin = 0;
    // Every drawn index is kept in Values. A log line is added only when LogValues is set, which
    // keeps the log short for tests that look only at the order of steps.
    void DrawValue(Integer I) override {
        Values.push_back(I);
        if (LogValues) Log->push_back(Name + " value " + std::to_string(I));
    }
    void DrawMarks() override { Log->push_back(Name + " marks"); }
    // Clearing Axes makes the series report that it uses no axes.
    bool UseAxis() override { return Axes; }
    void SetDrawBetweenPoints(bool V) { FDrawBetweenPoints = V; }
    TLog* Log;
    std::string Name;
    std::vector<Integer> Values;
    bool LogValues = false;
    bool Axes = true;
};

class TLogTool : public TZelCustomTool {
public:
    TLogTool(TLog* ALog) : TZelCustomTool(nullptr), Log(ALog) {}
    // Names is indexed by the event's value, so its order must follow the order of
    // TChartToolEvent.
    void ChartEvent(TChartToolEvent E) override {
        static const char* Names[] = {"after draw", "before series", "before draw",
                                      "before axes", "after series", "mouse leave"};
        Log->push_back(std::string("tool ") + Names[E]);
    }
    TLog* Log;
};

// Draws a TLogChart with no parent into a 400 by 250 bitmap. The fixture owns the series and the
// tool; the chart is only handed pointers to them.
class DrawPass : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Chart = std::make_unique<TLogChart>(nullptr);
        Chart->Log = &Log;
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetSize(400, 250);
    }
    void TearDown() override {
        Tool.reset();
        Series.clear();
        Chart.reset();
        Bmp.reset();
        ChartTexts::TearDown();
    }
    TLogSeries* AddSeries(const std::string& Name, Integer N = 5) {
        Series.emplace_back(new TLogSeries(&Log, Name));
        TLogSeries* S = Series.back().get();
        for (Integer I = 0; I < N; ++I)
            S->AddXY(I, 10 + I);
        Chart->AddSeries(S);
        return S;
    }
    void Draw() {
        // The log and each series' Values are cleared first, so every check sees only the latest
        // pass.
        Log.clear();
        for (auto& S : Series)
            S->Values.clear();
        Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 250});
    }
    // The entries of Log that are one of Wanted, in order.
    TLog Only(const TLog& Wanted) const {
        TLog R;
        for (const std::string& E : Log)
            if (std::find(Wanted.begin(), Wanted.end(), E) != Wanted.end()) R.push_back(E);
        return R;
    }
    TLog Log;
    std::unique_ptr<TLogChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
    std::vector<std::unique_ptr<TLogSeries>> Series;
    std::unique_ptr<TLogTool> Tool;
};

// Only filters the log, so skipped entries such as "A value 1" do not matter and just the listed
// entries are compared in order. A draws all its values and marks before B draws any value, and
// tools, events and titles keep fixed places around the series.
TEST_F(DrawPass, StepsComeInTheirFixedOrder) {
    TLogSeries* A = AddSeries("A");
    TLogSeries* B = AddSeries("B");
    A->GetMarks()->SetVisible(true);
    B->GetMarks()->SetVisible(true);
    A->LogValues = B->LogValues = true;
    Tool.reset(new TLogTool(&Log));
    Chart->GetTools()->Add(Tool.get());
    Chart->OnBeforeDrawChart = [this](TObject*) { Log.push_back("event chart"); };
    Chart->OnBeforeDrawAxes = [this](TObject*) { Log.push_back("event axes"); };
    Chart->OnBeforeDrawSeries = [this](TObject*) { Log.push_back("event series"); };
    Chart->OnAfterDraw = [this](TObject*) { Log.push_back("event after"); };
    Draw();
    const TLog Expected = {"tool before draw", "event chart", "A before chart", "B before chart",
                           "titles", "A margins", "B margins", "walls", "tool before axes",
                           "event axes", "tool before series", "event series", "A value 0",
                           "A value 4", "A marks", "B value 0", "B value 4", "B marks",
                           "tool after series", "titles after", "tool after draw",
                           "event after"};
    EXPECT_EQ(Only(Expected), Expected);
    EXPECT_EQ(A->Values, (std::vector<Integer>{0, 1, 2, 3, 4}));
    // A, added first, ends up further back, with the larger StartZ.
    EXPECT_GT(A->StartZ, B->StartZ) << "the first series stands behind the second";
}

// With the axes not behind, the axes event comes after the last value. Once the axes are hidden,
// no axes step runs at all.
TEST_F(DrawPass, AxesAfterTheSeriesWhenNotBehind) {
    TLogSeries* A = AddSeries("A");
    A->LogValues = true;
    Chart->OnBeforeDrawAxes = [this](TObject*) { Log.push_back("event axes"); };
    Chart->SetAxisBehind(false);
    Draw();
    EXPECT_EQ(Only({"A value 4", "event axes"}), (TLog{"A value 4", "event axes"}));
    Chart->SetAxisVisible(false);
    Draw();
    EXPECT_EQ(Only({"event axes"}), TLog{}) << "no axes pass without visible axes";
}

// Seen from behind, at a 180 rotation without an orthogonal view, the series are drawn in reverse:
// B's first value comes before A's.
TEST_F(DrawPass, RotatedFromBehindDrawsTheSeriesLastToFirst) {
    TLogSeries* A = AddSeries("A");
    TLogSeries* B = AddSeries("B");
    A->LogValues = B->LogValues = true;
    Chart->View3DOptions()->SetOrthogonal(false);
    Chart->View3DOptions()->SetRotation(180);
    Draw();
    EXPECT_FALSE(A->DrawSeriesAscending());
    EXPECT_EQ(Only({"A value 0", "B value 0"}), (TLog{"B value 0", "A value 0"}));
}

// Axis visibility depends on the series. Left and bottom are shown for a series that uses axes;
// the right axis is shown only if some series uses it; the depth axis needs both its own flag and
// a 3D view. With no active series, the default axes return.
TEST_F(DrawPass, AxesFollowTheSeriesThatUseThem) {
    TLogSeries* A = AddSeries("A");
    Draw();
    EXPECT_TRUE(Chart->IsAxisVisible(Chart->LeftAxis()));
    EXPECT_TRUE(Chart->IsAxisVisible(Chart->BottomAxis()));
    EXPECT_FALSE(Chart->IsAxisVisible(Chart->RightAxis())) << "no series uses it";
    EXPECT_FALSE(Chart->IsAxisVisible(Chart->GetDepthAxis())) << "depth axes start hidden";
    Chart->GetDepthAxis()->SetVisible(true);
    Draw();
    EXPECT_TRUE(Chart->IsAxisVisible(Chart->GetDepthAxis()));
    Chart->SetView3D(false);
    Draw();
    EXPECT_FALSE(Chart->IsAxisVisible(Chart->GetDepthAxis())) << "only in 3D";
    A->Axes = false; // a pie-like series
    Draw();
    EXPECT_FALSE(Chart->IsAxisVisible(Chart->LeftAxis()));
    EXPECT_FALSE(Chart->IsAxisVisible(Chart->BottomAxis()));
    A->SetActive(false);
    Draw();
    EXPECT_TRUE(Chart->IsAxisVisible(Chart->LeftAxis())) << "no active series: default axes";
}

// The series has 100 points at X = 0..99. A range of 9.5..20.5 covers indexes 10..20, and drawing
// between points adds the next index, 21. Scrolling by 10 moves the range to 19.5..30.5, which
// gives 20..30. A range above all points gives -1 and -1. A range below them gives 0 and 0. A
// range of 50..500 stops at the last point, 99.
TEST_F(DrawPass, VisibleRangeOnAScrolledAxis) {
    TLogSeries* S = AddSeries("S", 100);
    TChartAxis* X = Chart->BottomAxis();
    struct Case {
        Double Min, Max, Scroll;
        bool Between;
        Integer First, Last;
    };
    for (const Case& C : {Case{9.5, 20.5, 0, false, 10, 20}, Case{9.5, 20.5, 0, true, 10, 21},
                          Case{9.5, 20.5, 10, false, 20, 30}, Case{200, 300, 0, false, -1, -1},
                          Case{-50, -10, 0, false, 0, 0}, Case{50, 500, 0, false, 50, 99}}) {
        X->SetMinMax(C.Min, C.Max);
        if (C.Scroll != 0) X->Scroll(C.Scroll);
        S->SetDrawBetweenPoints(C.Between);
        Draw();
        EXPECT_EQ(S->FirstValueIndex, C.First) << C.Min << " " << C.Scroll;
        EXPECT_EQ(S->LastValueIndex, C.Last) << C.Min << " " << C.Scroll;
        // Only cases with no visible point also check that nothing was drawn.
        if (C.First == -1) {
            EXPECT_TRUE(S->Values.empty()) << "nothing visible, nothing drawn";
        }
    }
}

// X values 3, 1 and 2 are stored unordered. Even though only X = 2 lies in 1.5..2.5, all three
// indexes are drawn in stored order. Inverting the axis draws them as 2, 1, 0.
TEST_F(DrawPass, UnorderedPointsAreAllDrawnAndInvertedAxesDrawBackwards) {
    TLogSeries* S = AddSeries("S", 0);
    S->XValues()->SetOrder(loNone);
    for (Integer X : {3, 1, 2})
        S->AddXY(X, X);
    Chart->BottomAxis()->SetMinMax(1.5, 2.5);
    Draw();
    EXPECT_EQ(S->Values, (std::vector<Integer>{0, 1, 2}));
    Chart->BottomAxis()->SetInverted(true);
    Draw();
    EXPECT_EQ(S->Values, (std::vector<Integer>{2, 1, 0}));
}

// A has 3 points and B has 2, and both share row 0. Their points are drawn by turns, index by
// index, with A first in the row. A's third point comes alone after B has run out.
TEST_F(DrawPass, SeriesSharingADepthRowAreDrawnPointByPoint) {
    TLogSeries* A = AddSeries("A", 3);
    TLogSeries* B = AddSeries("B", 2);
    A->LogValues = B->LogValues = true;
    A->SetZOrder(0);
    B->SetZOrder(0);
    Draw();
    EXPECT_TRUE(A->MoreSameZOrder());
    EXPECT_TRUE(A->FirstInZOrder());
    EXPECT_FALSE(B->FirstInZOrder());
    EXPECT_EQ(Only({"A value 0", "B value 0", "A value 1", "B value 1", "A value 2"}),
              (TLog{"A value 0", "B value 0", "A value 1", "B value 1", "A value 2"}));
}

TEST_F(DrawPass, PagesOfPoints) {
    // There are 25 points. With 10 points per page, page 1 covers 0..9 and page 3 covers 20..24, a
    // partial last page.
    TLogSeries* S = AddSeries("S", 25);
    Integer F = 0, L = 0;
    S->CalcFirstLastPage(F, L);
    EXPECT_EQ(F, 0);
    EXPECT_EQ(L, 24) << "without paging every point";
    Chart->GetPages()->SetPointsPerPage(10);
    struct Case {
        Integer Page, First, Last;
    };
    for (const Case& C : {Case{1, 0, 9}, Case{3, 20, 24}}) {
        Chart->GetPages()->SetCurrent(C.Page);
        S->CalcFirstLastPage(F, L);
        EXPECT_EQ(F, C.First) << C.Page;
        EXPECT_EQ(L, C.Last) << C.Page;
    }
    // Points deleted under the current page: the last full page is shown.
    S->Delete(15, 10);
    // Page 3 would begin at index 20. After the delete, the expected range falls back to 0..9.
    S->CalcFirstLastPage(F, L);
    EXPECT_EQ(F, 0);
    EXPECT_EQ(L, 9);
    S->Clear();
    S->CalcFirstLastPage(F, L);
    // With no points, both ends are -1.
    EXPECT_EQ(F, -1);
    EXPECT_EQ(L, -1);
}

// A series that paints the whole bitmap red, as far as the clip lets it.
class TFloodSeries : public TChartSeries {
public:
    TFloodSeries() : TChartSeries(nullptr) {}
    void DrawValue(Integer) override {
        TCanvas3D* C = ParentChart()->Canvas();
        C->Pen->SetStyle(psClear);
        C->Brush->SetStyle(bsSolid);
        C->Brush->SetColor(clRed);
        C->Rectangle(-10, -10, 1000, 1000);
    }
};

// A red rectangle far larger than the bitmap shows where the clip lies. In 2D, with points
// clipped, red reaches the chart rectangle's top row and its bottom row (Bottom - 1), but not the
// rows outside them or its left column. Without clipping it reaches pixel (2,2).
TEST_F(DrawPass, ValuesAreClippedToTheChartRectangleWidenedUpAndDown) {
    TPanel Host(nullptr);
    Host.SetBounds(0, 0, 500, 400);
    Chart->SetParent(&Host);
    Chart->SetView3D(false);
    TFloodSeries S;
    S.AddXY(0, 1);
    S.AddXY(1, 2);
    Chart->AddSeries(&S);
    auto Pixel = [this](Integer X, Integer Y) { return Bmp->GetCanvas()->GetPixel(X, Y); };
    Draw();
    const TRect R = Chart->ChartRect;
    const Integer MidX = (R.Left + R.Right) / 2;
    EXPECT_EQ(Pixel(MidX, (R.Top + R.Bottom) / 2), clRed);
    // The canvas clips inside the edges of the rectangle it gets; widened by one pixel up
    // and down, the values reach the chart rectangle's top and bottom rows, not beyond.
    EXPECT_EQ(Pixel(MidX, R.Top), clRed);
    EXPECT_NE(Pixel(MidX, R.Top - 1), clRed);
    EXPECT_EQ(Pixel(MidX, R.Bottom - 1), clRed);
    EXPECT_NE(Pixel(MidX, R.Bottom), clRed);
    EXPECT_NE(Pixel(R.Left, (R.Top + R.Bottom) / 2), clRed) << "not widened sideways";
    Chart->SetClipPoints(false);
    Draw();
    EXPECT_EQ(Pixel(2, 2), clRed) << "unclipped values reach the corner";
    // S and Host are locals, so the series is removed and the chart unparented before they go out
    // of scope.
    Chart->RemoveSeries(&S);
    Chart->SetParent(nullptr);
}

// The exception from DrawValue passes out of Draw, but AutoRepaint must still be on afterwards.
TEST_F(DrawPass, AnExceptionInASeriesLeavesAutoRepaintOn) {
    class TThrowing : public TChartSeries {
    public:
        TThrowing() : TChartSeries(nullptr) {}
        void DrawValue(Integer) override { throw Exception("broken series"); }
    } S;
    S.AddXY(0, 1);
    Chart->AddSeries(&S);
    EXPECT_THROW(Draw(), Exception);
    EXPECT_TRUE(Chart->AutoRepaint) << "later changes still repaint";
    Chart->RemoveSeries(&S);
}

// A series marked InternalUse takes no depth row. Of three series, only A and B get rows 0 and 1.
TEST_F(DrawPass, HiddenHelperSeriesTakeNoDepthRow) {
    TLogSeries* A = AddSeries("A");
    TLogSeries* Helper = AddSeries("helper");
    TLogSeries* B = AddSeries("B");
    Helper->InternalUse = true;
    Draw();
    EXPECT_EQ(Chart->HighestZOrder, 1) << "two rows for A and B";
    EXPECT_NE(A->IZOrder, B->IZOrder);
}

// Infinite, NaN and null values, an explicit row 1000, an empty series and a flat series must all
// draw. The expected highest row is 1002, the explicit 1000 followed by two more rows. A
// zero-width axis range must not push LastValueIndex past the last point.
TEST_F(DrawPass, BadValuesAndFarDepthRowsDrawWithoutTrouble) {
    const double Inf = std::numeric_limits<double>::infinity();
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    TLogSeries* S = AddSeries("S", 0);
    S->AddXY(0, 1);
    S->AddXY(1, Inf);
    S->AddXY(2, -Inf);
    S->AddXY(3, NaN);
    S->AddNullXY(4, 5);
    TLogSeries* Far = AddSeries("Far", 3);
    Far->SetZOrder(1000);
    TLogSeries* Empty = AddSeries("Empty", 0);
    TLogSeries* Flat = AddSeries("Flat", 0);
    for (int I = 0; I < 4; ++I)
        Flat->AddXY(I, 7);
    Draw();
    EXPECT_GE(S->FirstValueIndex, 0);
    EXPECT_EQ(Empty->FirstValueIndex, -1);
    EXPECT_TRUE(Empty->Values.empty());
    EXPECT_EQ(Chart->HighestZOrder, 1002) << "an explicit row, then two automatic ones";
    EXPECT_GE(Chart->Width3D, 0);
    Chart->BottomAxis()->SetMinMax(2, 2);
    Draw();
    EXPECT_LE(S->LastValueIndex, S->Count() - 1) << "a zero range finds a valid range or none";
}

// Index -1 draws the series colour and index 1 draws its own point colour. Index 2 has clNone and
// logs nothing. Once points are coloured one by one, index -1 also logs nothing.
TEST_F(DrawPass, LegendSymbolsOfASeries) {
    TLogSeries* S = AddSeries("S", 3);
    S->SetSeriesColor(clRed);
    S->SetValueColor(1, clBlue);
    S->SetValueColor(2, clNone);
    const TRect R{0, 0, 10, 10};
    Log.clear();
    S->DrawLegend(-1, R);
    S->DrawLegend(1, R);
    S->DrawLegend(2, R);
    EXPECT_EQ(Log, (TLog{"symbol " + std::to_string(clRed), "symbol " + std::to_string(clBlue)}))
        << "a null colour draws no symbol";
    S->SetColorEachPoint(true);
    Log.clear();
    S->DrawLegend(-1, R);
    EXPECT_TRUE(Log.empty()) << "a series coloured by point has no symbol of its own";
    EXPECT_TRUE(Chart->AutoRepaint);
}

// A series that notes the marks it is asked to draw.
class TMarkLog : public TChartSeries {
public:
    TMarkLog() : TChartSeries(nullptr) {}
    // Keeps each mark's index and the bounds of its position box.
    void DrawMark(Integer I, const String& Text, TSeriesMarkPosition* P) override {
        Marked.push_back(I);
        Boxes.push_back(P->Bounds());
        (void)Text;
    }
    std::vector<Integer> Marked;
    std::vector<TRect> Boxes;
};

// With DrawEvery 3, the candidate marks are indexes 0, 3, 6 and 9. Index 3 is dropped because the
// handler empties its text, and index 6 because it is null. That leaves 0 and 9.
TEST_F(DrawPass, MarksOfEveryNthPointWithATextAndNoNulls) {
    TMarkLog S;
    for (Integer I = 0; I < 10; ++I)
        S.AddXY(I, 10 + I, "L" + std::to_string(I));
    S.SetNull(6);
    S.OnGetMarkText = [](TChartSeries*, Integer I, String& Text) {
        if (I == 3) Text.clear();
    };
    S.GetMarks()->SetVisible(true);
    S.GetMarks()->SetDrawEvery(3);
    Chart->AddSeries(&S);
    Draw();
    EXPECT_EQ(S.Marked, (std::vector<Integer>{0, 9}));
    ASSERT_EQ(S.Boxes.size(), 2u);
    EXPECT_GT(S.Boxes[0].Right - S.Boxes[0].Left, 0) << "a box sized for its text";
    EXPECT_GT(S.Boxes[0].Bottom - S.Boxes[0].Top, 0);
    S.GetMarks()->SetVisible(false);
    S.Marked.clear();
    Draw();
    EXPECT_TRUE(S.Marked.empty()) << "hidden marks";
    Chart->RemoveSeries(&S);
}

// A's marks are on top, so they move after every series. B's marks still follow B's values.
TEST_F(DrawPass, MarksOnTopComeAfterEverySeries) {
    TLogSeries* A = AddSeries("A");
    TLogSeries* B = AddSeries("B");
    A->LogValues = B->LogValues = true;
    A->GetMarks()->SetVisible(true);
    B->GetMarks()->SetVisible(true);
    A->GetMarks()->SetOnTop(true);
    Draw();
    EXPECT_EQ(Only({"A value 4", "A marks", "B value 4", "B marks"}),
              (TLog{"A value 4", "B value 4", "B marks", "A marks"}));
}

// The first point sits 12 pixels inside the chart rectangle's left edge and the last 12 inside its
// right edge. Axis offsets of 26 replace the margins rather than adding to them: the expected gap
// is 26, not 38.
TEST_F(DrawPass, AxisEndsKeepTheSeriesMarginsOrTheAxisOffsets) {
    TLogSeries* S = AddSeries("S", 5);
    S->Margin = 12;
    Chart->SetView3D(false);
    Draw();
    TChartAxis* X = Chart->BottomAxis();
    EXPECT_EQ(S->CalcXPos(0), Chart->ChartRect.Left + 12) << "the series' margin";
    EXPECT_EQ(S->CalcXPos(4), Chart->ChartRect.Right - 12);
    X->SetMinimumOffset(26);
    X->SetMaximumOffset(26);
    Draw();
    EXPECT_EQ(S->CalcXPos(0), Chart->ChartRect.Left + 26) << "offsets replace the margins";
    EXPECT_EQ(S->CalcXPos(4), Chart->ChartRect.Right - 26);
}

// ---- Depth rows and sizes ----------------------------------------------------------------------

TEST_F(DrawPass, DepthSlotSizes) {
    struct Case {
        bool Ortho;
        Integer Angle;
        Integer Width, Height;
    };
    // ChartWidth and HighestZOrder are set directly, so CalcSize3DWalls works without a drawing
    // pass. With ChartWidth 376 and one row, an orthogonal 45 gives 6 by 6, a non-orthogonal view
    // gives 11 by 11, and an orthogonal 60 gives 3 wide by 5 high. The total depth equals one
    // slot.
    Chart->ChartWidth = 376;
    Chart->HighestZOrder = 0;
    for (const Case& C : {Case{true, 45, 6, 6}, Case{false, 45, 11, 11}, Case{true, 60, 3, 5}}) {
        Chart->View3DOptions()->SetOrthogonal(C.Ortho);
        Chart->View3DOptions()->SetOrthoAngle(C.Angle);
        Chart->CalcSize3DWalls();
        EXPECT_EQ(Chart->SeriesWidth3D, C.Width) << C.Ortho << C.Angle;
        EXPECT_EQ(Chart->SeriesHeight3D, C.Height) << C.Ortho << C.Angle;
        EXPECT_EQ(Chart->Width3D, C.Width);
    }
    // Highest row 2 means three slots, so the total depth is three slot widths.
    Chart->HighestZOrder = 2;
    Chart->CalcSize3DWalls();
    EXPECT_EQ(Chart->Width3D, 3 * Chart->SeriesWidth3D) << "three depth slots";
    Chart->SetView3D(false);
    Chart->CalcSize3DWalls();
    EXPECT_EQ(Chart->Width3D, 0);
    EXPECT_EQ(Chart->SeriesHeight3D, 0);
}

TEST_F(DrawPass, ZOrdersAndDepthPositions) {
    TLogSeries* A = AddSeries("A");
    TLogSeries* B = AddSeries("B");
    // A highest row of -1 makes the first series take row 0 and the next row 1.
    Chart->HighestZOrder = -1;
    A->CalcZOrder();
    B->CalcZOrder();
    EXPECT_EQ(A->GetZOrder(), 0);
    EXPECT_EQ(B->GetZOrder(), 1);
    Chart->SetView3D(false);
    A->CalcZOrder();
    EXPECT_EQ(A->GetZOrder(), 0) << "2D: one row";
    // An explicit z order of 5 lifts the highest row from 1 to 5.
    B->SetZOrder(5);
    Chart->HighestZOrder = 1;
    B->CalcZOrder();
    EXPECT_EQ(Chart->HighestZOrder, 5) << "an explicit z order raises the highest";
    A->SetDepth(10);
    A->IZOrder = 2;
    Chart->SeriesWidth3D = 15;
    // Row 2 times a slot width of 15 gives StartZ 30. Adding a depth of 10 gives EndZ 40, and
    // MiddleZ is the midpoint, 35.
    A->CalcDepthPositions();
    EXPECT_EQ(A->StartZ, 30);
    EXPECT_EQ(A->EndZ, 40);
    EXPECT_EQ(A->MiddleZ, 35);
    Chart->SetView3D(false);
    // A 2D pass puts every series in row 0 and leaves no depth.
    Draw();
    EXPECT_EQ(A->IZOrder, 0);
    EXPECT_EQ(B->IZOrder, 0);
    EXPECT_EQ(Chart->Width3D, 0) << "2D holds no depth";
}

// An explicit z order is the series' depth row on an inverted depth axis, where the pass keeps
// the rows as the series computed them: from the setter on, and also after a pass over an
// uninverted axis mirrored the rows.
TEST_F(DrawPass, ExplicitZOrderIsTheRowOnAnInvertedDepthAxis) {
    // A and B only fill rows 0 and 1. C's explicit order 2 shows in IZOrder right away from the
    // setter, before any pass.
    TLogSeries* A = AddSeries("A");
    TLogSeries* B = AddSeries("B");
    TLogSeries* C = AddSeries("C");
    C->SetZOrder(2);
    EXPECT_EQ(C->IZOrder, 2);
    Chart->GetDepthAxis()->SetInverted(true);
    Draw();
    EXPECT_EQ(C->StartZ, 2 * Chart->SeriesWidth3D) << "depth row 2, not the front row";
    EXPECT_GT(Chart->SeriesWidth3D, 0);
    // Uninverted the rows are mirrored: the series with z order 2 is in front.
    Chart->GetDepthAxis()->SetInverted(false);
    Draw();
    EXPECT_EQ(C->StartZ, 0);
    Chart->GetDepthAxis()->SetInverted(true);
    Draw();
    EXPECT_EQ(C->StartZ, 2 * Chart->SeriesWidth3D);
    (void)A;
    (void)B;
    // Back to automatic: the setter leaves row 0 until the next pass.
    C->SetZOrder(-1);
    EXPECT_EQ(C->IZOrder, 0);
}

} // namespace
