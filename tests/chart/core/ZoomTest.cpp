// Zoom and scroll: rectangles to axis ranges, the drag threshold, animation, history and
// undo, scroll drags, the keys that must be held, and the wheel.
#include "tests/chart/ChartTestSupport.h"
#include "platform/graphics/Bitmap.h"

#include <cmath>
#include <memory>

namespace {

// Records the bottom axis' range at every immediate repaint.
class TRepaintChart : public TChart {
public:
    explicit TRepaintChart(TComponent* AOwner) : TChart(AOwner) {}
    // Records the bottom axis' minimum before each real repaint, so Mins lists the range at every
    // intermediate step of an animated zoom.
    void Repaint() override {
        Mins.push_back(GetBottomAxis()->GetMinimum());
        TChart::Repaint();
    }
    std::vector<double> Mins;
};

class TFixedSeries : public TChartSeries {
public:
    explicit TFixedSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
    // Lets a test switch a series' CanZoomScroll off to check that zooming is refused.
    bool CanZoomScroll() override { return CanZoom; }
    bool CanZoom = true;
};

class Zoom : public ChartTexts {
protected:
    // The chart is 2D without a legend. The series is created with the chart as its owner and
    // holds 11 points from (0, 0) to (100, 100). The first Draw gives the axes their pixel mapping
    // before R and the axis pointers are taken.
    void SetUp() override {
        ChartTexts::SetUp();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 600, 500);
        Chart = std::make_unique<TRepaintChart>(nullptr);
        Chart->SetParent(Host.get());
        Chart->SetBounds(0, 0, 400, 300);
        Chart->SetView3D(false);
        Chart->GetLegend()->SetVisible(false);
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetSize(400, 300);
        S = new TFixedSeries(Chart.get());
        S->SetParentChart(Chart.get());
        for (int I = 0; I <= 10; ++I) S->AddXY(I * 10, I * 10);
        Draw();
        Bottom = Chart->GetBottomAxis();
        Left = Chart->GetLeftAxis();
        R = Chart->ChartRect;
    }
    // ZelScrollKeyShift is a global that one test changes, so it is reset here to keep later tests
    // from inheriting it.
    void TearDown() override {
        ZelScrollKeyShift = TShiftState{};
        Chart.reset();
        Host.reset();
        Bmp.reset();
        ChartTexts::TearDown();
    }
    void Draw() { Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300}); }
    // A drag with the mouse from (X0, Y0) to (X1, Y1).
    void Drag(TMouseButton B, Integer X0, Integer Y0, Integer X1, Integer Y1,
              TShiftState Shift = {}) {
        // Moves once to the midpoint and then to the end before releasing, so the chart sees a
        // move during the drag.
        Chart->MouseDown(B, Shift, X0, Y0);
        Chart->MouseMove(Shift, (X0 + X1) / 2, (Y0 + Y1) / 2);
        Chart->MouseMove(Shift, X1, Y1);
        Chart->MouseUp(B, Shift, X1, Y1);
    }
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TRepaintChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
    TFixedSeries* S = nullptr;
    TChartAxis* Bottom = nullptr;
    TChartAxis* Left = nullptr;
    TRect R;
};

// The expected ranges are read from the pixel mapping before zooming. The lower screen row, Y1,
// gives the smaller left-axis value. The rectangle is passed with its corners swapped to check
// that ZoomRect normalizes them.
TEST_F(Zoom, RectangleBecomesAxisRanges) {
    const Integer X0 = R.Left + 30, X1 = R.Left + 130, Y0 = R.Top + 20, Y1 = R.Top + 120;
    const double BMin = Bottom->CalcPosPoint(X0), BMax = Bottom->CalcPosPoint(X1);
    const double LMin = Left->CalcPosPoint(Y1), LMax = Left->CalcPosPoint(Y0);
    // The rectangle drawn up-left gives the same ranges as a normal one.
    Chart->ZoomRect(TRect{X1, Y1, X0, Y0});
    EXPECT_NEAR(Bottom->GetMinimum(), BMin, 1e-9);
    EXPECT_NEAR(Bottom->GetMaximum(), BMax, 1e-9);
    EXPECT_NEAR(Left->GetMinimum(), LMin, 1e-9);
    EXPECT_NEAR(Left->GetMaximum(), LMax, 1e-9);
    EXPECT_TRUE(Chart->Zoomed);
    EXPECT_FALSE(Chart->ScalesUnchanged);
    EXPECT_FALSE(Bottom->GetAutomatic());
    Chart->UndoZoom();
    EXPECT_TRUE(Bottom->GetAutomatic());
    EXPECT_FALSE(Chart->Zoomed);
}

// Worked thresholds from the table: a 16-pixel move in either direction does nothing and 17 zooms,
// so tzdBoth needs more than 16 pixels on both axes. A drag up and left undoes unless UpLeftZooms
// is set. A single-direction mode checks only its own axis.
TEST_F(Zoom, DragThresholdAndDirection) {
    struct Case {
        Integer DX, DY;
        TZelZoomDirection Direction;
        bool UpLeftZooms;
        const char* Expect; // "zoom", "none" or "undo"
    };
    const Case Cases[] = {
        {16, 40, tzdBoth, false, "none"},     {17, 40, tzdBoth, false, "zoom"},
        {40, 16, tzdBoth, false, "none"},     {40, 17, tzdBoth, false, "zoom"},
        {-40, 40, tzdBoth, false, "undo"},    {-40, 40, tzdBoth, true, "zoom"},
        {40, -40, tzdBoth, false, "zoom"},    {17, 0, tzdHorizontal, false, "zoom"},
        {16, 0, tzdHorizontal, false, "none"}, {0, 17, tzdVertical, false, "zoom"},
        {0, -40, tzdVertical, false, "undo"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.DX) + "," + std::to_string(C.DY));
        // Each case starts from an undone and redrawn chart, then zooms in 10 pixels on every side
        // so that a later undo has something to take back.
        Chart->UndoZoom();
        Draw();
        // An earlier zoom that an undo would take back.
        Chart->ZoomRect(TRect{R.Left + 10, R.Top + 10, R.Right - 10, R.Bottom - 10});
        const double BMin = Bottom->GetMinimum(), LMin = Left->GetMinimum();
        Draw();
        Chart->GetZoom()->Direction = C.Direction;
        Chart->GetZoom()->UpLeftZooms = C.UpLeftZooms;
        const Integer X = (R.Left + R.Right) / 2, Y = (R.Top + R.Bottom) / 2;
        Drag(mbLeft, X, Y, X + C.DX, Y + C.DY);
        const std::string E = C.Expect;
        // "none" expects the zoomed minimums to be untouched. "undo" expects automatic scales.
        // "zoom" expects only the axes of the zoom direction to change.
        if (E == "none") {
            EXPECT_EQ(Bottom->GetMinimum(), BMin);
            EXPECT_EQ(Left->GetMinimum(), LMin);
        } else if (E == "undo") {
            EXPECT_TRUE(Bottom->GetAutomatic());
            EXPECT_TRUE(Chart->ScalesUnchanged);
        } else {
            EXPECT_TRUE(C.Direction == tzdVertical ? Bottom->GetMinimum() == BMin
                                                   : Bottom->GetMinimum() != BMin);
            EXPECT_TRUE(C.Direction == tzdHorizontal ? Left->GetMinimum() == LMin
                                                     : Left->GetMinimum() != LMin);
        }
    }
}

TEST_F(Zoom, RubberBandKeepsTheChartsProportions) {
    // Ratio is the chart rectangle's width over its height. On the first move, 100 across and 5
    // down, the height is derived from the 100-pixel width. X1 is then recomputed from that
    // rounded height, so it can differ from X0+100 by rounding.
    Chart->GetZoom()->KeepAspectRatio = true;
    const double Ratio = double(R.Right - R.Left) / (R.Bottom - R.Top);
    const Integer X0 = R.Left + 10, Y0 = R.Top + 10;
    Chart->MouseDown(mbLeft, {}, X0, Y0);
    TZelZoom* Z = Chart->GetZoom();
    // Mostly sideways: the height follows the width.
    Chart->MouseMove({}, X0 + 100, Y0 + 5);
    EXPECT_EQ(Z->Y1, Y0 + static_cast<Integer>(std::nearbyint(100 / Ratio)));
    EXPECT_EQ(Z->X1, X0 + static_cast<Integer>(std::nearbyint((Z->Y1 - Y0) * Ratio)));
    // Mostly downwards: the width follows the height.
    const Integer MY = Z->Y1 + 60;
    // The second move is mostly downwards, so the width now follows the 60 extra pixels of height,
    // and Y1 is re-derived from the rounded width.
    Chart->MouseMove({}, Z->X1, MY);
    const Integer EX = X0 + static_cast<Integer>(std::nearbyint((MY - Y0) * Ratio));
    EXPECT_EQ(Z->X1, EX);
    EXPECT_EQ(Z->Y1, Y0 + static_cast<Integer>(std::nearbyint((EX - X0) / Ratio)));
    Chart->MouseUp(mbLeft, {}, Z->X1, Z->Y1);
}

// No rubber band starts when the series refuses zooming, nor when the zoom's Allow is false.
TEST_F(Zoom, NoRubberBandWhenTheSeriesCannotZoom) {
    S->CanZoom = false;
    Chart->MouseDown(mbLeft, {}, R.Left + 20, R.Top + 20);
    EXPECT_FALSE(Chart->GetZoom()->Active);
    Chart->MouseUp(mbLeft, {}, R.Left + 20, R.Top + 20);
    S->CanZoom = true;
    Chart->GetZoom()->Allow = false;
    Chart->MouseDown(mbLeft, {}, R.Left + 20, R.Top + 20);
    EXPECT_FALSE(Chart->GetZoom()->Active);
}

// Seven intermediate repaints, each moving a third of the remaining distance. With a target 30
// above the start, the first step lands at +10 and the second at +10+20/3. After the loop the
// minimum is set exactly to the target.
TEST_F(Zoom, AnimationMovesAThirdOfTheWayEachStep) {
    Chart->GetZoom()->Animated = true;
    Chart->Mins.clear();
    const double Start = Bottom->GetMinimum();
    const double Target = Start + 30;
    Chart->DoZoom(0, 1, Target, Bottom->GetMaximum(), Left->GetMinimum(), Left->GetMaximum(), 0,
                  1);
    ASSERT_EQ(Chart->Mins.size(), 7u);
    double Expect = Start;
    for (double M : Chart->Mins) {
        Expect += (Target - Expect) / 3.0;
        EXPECT_NEAR(M, Expect, 1e-9);
    }
    EXPECT_NEAR(Bottom->GetMinimum(), Target, 1e-12);
    // One step or none: no intermediate repaint.
    Chart->Mins.clear();
    Chart->GetZoom()->AnimatedSteps = 1;
    Chart->DoZoom(0, 1, 5, 50, 0, 10, 0, 1);
    EXPECT_TRUE(Chart->Mins.empty());
}

// Zooming twice on the same pixel rectangle narrows the range further, so the minimum rises and
// the history holds 2 entries. Each undo pops one entry. The third undo finds the history empty,
// yet it still raises OnUndoZoom, which makes 3 calls.
TEST_F(Zoom, HistoryUndoesOneStepAtATime) {
    Chart->GetZoom()->SetHistory(true);
    int Undos = 0;
    Chart->OnUndoZoom = [&](TObject*) { ++Undos; };
    const double Auto = Bottom->GetMinimum();
    Chart->ZoomRect(TRect{R.Left + 20, R.Top + 20, R.Right - 20, R.Bottom - 20});
    const double First = Bottom->GetMinimum();
    Draw();
    Chart->ZoomRect(TRect{R.Left + 20, R.Top + 20, R.Right - 20, R.Bottom - 20});
    EXPECT_GT(Bottom->GetMinimum(), First);
    EXPECT_EQ(Chart->GetZoom()->GetAxesHistory()->Count(), 2);
    Chart->UndoZoom();
    EXPECT_NEAR(Bottom->GetMinimum(), First, 1e-9);
    Chart->UndoZoom();
    EXPECT_TRUE(Bottom->GetAutomatic());
    EXPECT_TRUE(Chart->ScalesUnchanged);
    Draw();
    // The automatic minimum only returns after a redraw recomputes the scales.
    EXPECT_EQ(Bottom->GetMinimum(), Auto);
    Chart->UndoZoom();
    EXPECT_EQ(Undos, 3);
    EXPECT_EQ(Chart->GetZoom()->GetAxesHistory()->Count(), 0);
}

TEST_F(Zoom, HistoryStaysBounded) {
    // Zooming 30 more times than MaxZoomHistory leaves exactly MaxZoomHistory entries. Undoing
    // more times than that ends on automatic scales.
    Chart->GetZoom()->SetHistory(true);
    for (int I = 0; I < TCustomChart::MaxZoomHistory + 30; ++I)
        Chart->ZoomRect(TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1});
    EXPECT_EQ(Chart->GetZoom()->GetAxesHistory()->Count(), TCustomChart::MaxZoomHistory);
    for (int I = 0; I < TCustomChart::MaxZoomHistory + 5; ++I) Chart->UndoZoom();
    EXPECT_TRUE(Bottom->GetAutomatic());
}

TEST_F(Zoom, UndoWithoutHistoryOrZoomChangesNothing) {
    // Undo with nothing zoomed, with or without history, leaves the scales automatic and the
    // minimum unchanged.
    const double Min = Bottom->GetMinimum();
    Chart->UndoZoom();
    Chart->GetZoom()->SetHistory(true);
    Chart->UndoZoom();
    EXPECT_TRUE(Chart->ScalesUnchanged);
    EXPECT_FALSE(Chart->Zoomed);
    EXPECT_EQ(Bottom->GetMinimum(), Min);
}

TEST_F(Zoom, PercentNarrowsEachEnd) {
    // At 100 percent the axes are set to the values at their own pixel ends, so the range stays
    // the same. At 110 percent each end moves in by 10 percent of the width: a range of 0 to 100
    // becomes 10 to 90.
    const double V1 = Bottom->CalcPosPoint(Bottom->IStartPos());
    const double V2 = Bottom->CalcPosPoint(Bottom->IEndPos());
    Chart->ZoomPercent(100);
    EXPECT_NEAR(Bottom->GetMinimum(), V1, 1e-9);
    EXPECT_NEAR(Bottom->GetMaximum(), V2, 1e-9);
    Draw();
    const double W1 = Bottom->CalcPosPoint(Bottom->IStartPos());
    const double W2 = Bottom->CalcPosPoint(Bottom->IEndPos());
    Chart->ZoomPercent(110);
    EXPECT_NEAR(Bottom->GetMinimum(), W1 + (W2 - W1) * 0.1, 1e-9);
    EXPECT_NEAR(Bottom->GetMaximum(), W2 - (W2 - W1) * 0.1, 1e-9);
}

TEST_F(Zoom, BadRectanglesKeepTheAxesSound) {
    // A zero-size rectangle and one far past the chart must both leave finite, ordered minimums
    // and maximums.
    Chart->ZoomRect(TRect{R.Left + 50, R.Top + 50, R.Left + 50, R.Top + 50});
    for (TChartAxis* A : {Bottom, Left}) {
        EXPECT_TRUE(std::isfinite(A->GetMinimum()));
        EXPECT_TRUE(std::isfinite(A->GetMaximum()));
        EXPECT_LE(A->GetMinimum(), A->GetMaximum());
    }
    // Far beyond the chart.
    Chart->ZoomRect(TRect{-100000, -100000, 100000, 100000});
    EXPECT_TRUE(std::isfinite(Bottom->GetMinimum()));
    Draw();
    // A chart never painted has no pixel mapping: nothing changes.
    TChart Fresh(nullptr);
    auto* F = new TChartSeries(&Fresh);
    F->SetParentChart(&Fresh);
    F->Add(5);
    const double Min = Fresh.GetBottomAxis()->GetMinimum();
    Fresh.ZoomRect(TRect{1, 1, 50, 50});
    Fresh.ZoomPercent(120);
    EXPECT_EQ(Fresh.GetBottomAxis()->GetMinimum(), Min);
    Fresh.DoMouseWheelDown({}, TPoint{0, 0});
    Fresh.UndoZoom();
}

TEST_F(Zoom, ScrollDragMovesTheAxesByThePixels) {
    const double BMin = Bottom->GetMinimum(), LMin = Left->GetMinimum();
    const Integer X = R.Left + 100, Y = R.Top + 100;
    // Panning moves the axes against the drag. The bottom axis shifts by the value at X minus the
    // value at X+25, and the left axis likewise for 15 pixels. The repeated move to the same point
    // does not scroll again, so OnScroll fires once.
    const double DX = Bottom->CalcPosPoint(X) - Bottom->CalcPosPoint(X + 25);
    const double DY = Left->CalcPosPoint(Y) - Left->CalcPosPoint(Y + 15);
    int Scrolls = 0;
    Chart->OnScroll = [&](TObject*) { ++Scrolls; };
    Chart->MouseDown(mbRight, {}, X, Y);
    EXPECT_TRUE(Chart->GetPanning()->Active);
    Chart->MouseMove({}, X + 25, Y + 15);
    Chart->MouseMove({}, X + 25, Y + 15); // no move: no scroll
    Chart->MouseUp(mbRight, {}, X + 25, Y + 15);
    EXPECT_FALSE(Chart->GetPanning()->Active);
    EXPECT_EQ(Scrolls, 1);
    EXPECT_NEAR(Bottom->GetMinimum(), BMin + DX, 1e-9);
    EXPECT_NEAR(Left->GetMinimum(), LMin + DY, 1e-9);
    Chart->UndoZoom();
    EXPECT_TRUE(Bottom->GetAutomatic());
}

TEST_F(Zoom, ScrollModesKeysAndRefusal) {
    Draw();
    const Integer X = R.Left + 100, Y = R.Top + 100;
    // Horizontal panning leaves the vertical axes.
    Chart->SetAllowPanning(pmHorizontal);
    const double LMin = Left->GetMinimum(), BMin = Bottom->GetMinimum();
    Drag(mbRight, X, Y, X + 20, Y + 20);
    EXPECT_EQ(Left->GetMinimum(), LMin);
    EXPECT_NE(Bottom->GetMinimum(), BMin);
    Chart->UndoZoom();
    Draw();
    // The scroll keys must be held.
    Chart->SetAllowPanning(pmBoth);
    // With ZelScrollKeyShift set to Ctrl, a right press without Ctrl starts no panning.
    ZelScrollKeyShift = TShiftState{ssCtrl};
    Chart->MouseDown(mbRight, {}, X, Y);
    EXPECT_FALSE(Chart->GetPanning()->Active);
    Chart->MouseUp(mbRight, {}, X, Y);
    Chart->MouseDown(mbRight, TShiftState{ssCtrl}, X, Y);
    EXPECT_TRUE(Chart->GetPanning()->Active);
    Chart->MouseUp(mbRight, TShiftState{ssCtrl}, X, Y);
    ZelScrollKeyShift = TShiftState{};
    // So must the zoom's keys.
    Chart->GetZoom()->KeyShift = TShiftState{ssShift};
    Chart->MouseDown(mbLeft, {}, X, Y);
    EXPECT_FALSE(Chart->GetZoom()->Active);
    Chart->MouseDown(mbLeft, TShiftState{ssShift}, X, Y);
    EXPECT_TRUE(Chart->GetZoom()->Active);
    Chart->MouseUp(mbLeft, TShiftState{ssShift}, X, Y);
    // A refused scroll still tells OnScroll.
    int Scrolls = 0;
    Chart->OnScroll = [&](TObject*) { ++Scrolls; };
    // OnAllowScroll refuses every axis, so the minimum stays put, while OnScroll is still counted.
    Chart->OnAllowScroll = [](TChartAxis*, Double&, Double&, bool& Allow) { Allow = false; };
    const double B2 = Bottom->GetMinimum();
    Drag(mbRight, X, Y, X + 20, Y + 20);
    EXPECT_EQ(Bottom->GetMinimum(), B2);
    EXPECT_GE(Scrolls, 1);
    // Inside bounds: leaving the chart rectangle ends the scroll.
    Chart->OnAllowScroll = nullptr;
    // With InsideBounds set, moving 50 pixels past the rectangle's right edge ends the pan during
    // the move, before the button is released.
    Chart->GetPanning()->InsideBounds = true;
    Chart->MouseDown(mbRight, {}, X, Y);
    Chart->MouseMove({}, R.Right + 50, Y);
    EXPECT_FALSE(Chart->GetPanning()->Active);
    Chart->MouseUp(mbRight, {}, R.Right + 50, Y);
}

TEST_F(Zoom, WheelScrollsTheVerticalAxes) {
    struct Case {
        TPanMouseWheel Wheel;
        TPanningMode Mode;
        bool Down;
        double Min, Max;
    };
    // Left axis 0 to 100. A normal wheel-down moves both ends by -3 and a wheel-up by +3, and
    // inverted swaps the sign. No wheel mode, horizontal-only panning or no panning leaves 0 to
    // 100.
    const Case Cases[] = {
        {pmwNormal, pmBoth, true, -3, 97},     {pmwNormal, pmBoth, false, 3, 103},
        {pmwInverted, pmBoth, true, 3, 103},   {pmwNormal, pmVertical, true, -3, 97},
        {pmwNone, pmBoth, true, 0, 100},       {pmwNormal, pmHorizontal, true, 0, 100},
        {pmwNormal, pmNone, true, 0, 100},
    };
    for (const Case& C : Cases) {
        // Restores 0 to 100 before every row, because the wheel changes the axis in place.
        Left->SetMinMax(0, 100);
        Chart->GetPanning()->MouseWheel = C.Wheel;
        Chart->SetAllowPanning(C.Mode);
        if (C.Down)
            Chart->DoMouseWheelDown({}, TPoint{0, 0});
        else
            Chart->DoMouseWheelUp({}, TPoint{0, 0});
        EXPECT_NEAR(Left->GetMinimum(), C.Min, 1e-9) << int(C.Wheel) << " " << int(C.Mode);
        EXPECT_NEAR(Left->GetMaximum(), C.Max, 1e-9);
    }
}

} // namespace
