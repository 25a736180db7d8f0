// The chart's mouse handling: which part a point hits and in what order, the click events,
// the tools' share of each event, and a chart driven by real mouse events in a window.
#include "tests/chart/ChartTestSupport.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphics.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace {

// A series that answers clicks inside Box, with a pointer hit at PointerAt.
class TClickSeries : public TChartSeries {
public:
    // Box starts empty, so the series answers no click until a test gives it one.
    explicit TClickSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
    Integer Clicked(Integer X, Integer Y) override {
        // Box is half-open: Right and Bottom lie outside it; every hit inside answers point 1.
        return X >= Box.Left && X < Box.Right && Y >= Box.Top && Y < Box.Bottom ? 1 : -1;
    }
    bool ClickedPointer(Integer ValueIndex, Integer, Integer, Integer, Integer) override {
        return ValueIndex == PointerAt;
    }
    // Wants stands for the series asking for clicks; the hit test with OnlyNeeded skips the series
    // when it is false, unless the chart has OnClickSeries.
    bool RaiseClicked() override { return Wants; }
    void MouseDown(Integer ValueIndex, bool OnPointer, TMouseButton, TShiftState, Integer,
                   Integer) override {
        // Downs and OnPointers grow together, one entry per press the chart hands to the series.
        Downs.push_back(ValueIndex);
        OnPointers.push_back(OnPointer);
    }
    TRect Box{0, 0, 0, 0};
    Integer PointerAt = -1;
    bool Wants = true;
    std::vector<Integer> Downs;
    std::vector<bool> OnPointers;
};

// A tool that records what it hears and may cancel it.
class TRecordTool : public TZelCustomTool {
public:
    explicit TRecordTool(TComponent* AOwner) : TZelCustomTool(AOwner) {}
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, Integer, Integer) override {
        Events.push_back(Event);
        // Setting CancelMouse from a tool stops the chart's own handling of that press (see
        // ClickEventsAndWhatStopsThem).
        if (Cancel) ParentChart()->CancelMouse = true;
    }
    void WheelMouseEvent(TWheelMouseEvent Event, Integer, Integer, Integer) override {
        Wheel.push_back(Event);
    }
    std::vector<TChartMouseEvent> Events;
    std::vector<TWheelMouseEvent> Wheel;
    bool Cancel = false;
};

class Mouse : public ChartTexts {
protected:
    // The chart is drawn once into a 400 x 300 bitmap so ChartRect, the legend's bounds and the
    // axes are laid out before any hit test; S is created with the chart as its owner.
    void SetUp() override {
        ChartTexts::SetUp();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 600, 500);
        Chart = std::make_unique<TChart>(nullptr);
        Chart->SetParent(Host.get());
        Chart->SetBounds(0, 0, 400, 300);
        Chart->SetView3D(false);
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetSize(400, 300);
        S = new TClickSeries(Chart.get());
        S->SetParentChart(Chart.get());
        for (int I = 0; I < 5; ++I) S->AddXY(I, I * 10);
        Draw();
    }
    void TearDown() override {
        Chart.reset();
        Host.reset();
        Bmp.reset();
        ChartTexts::TearDown();
    }
    void Draw() { Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300}); }
    // OnlyNeeded limits the search to parts that want clicks; P stays at cpNone with PointIndex -1
    // when nothing is hit.
    TChartClickedPart Hit(Integer X, Integer Y, bool OnlyNeeded = false) {
        TChartClickedPart P;
        Chart->CalcNeedClickedPart(TPoint{X, Y}, OnlyNeeded, P);
        return P;
    }
    // The middle of the plotting area, away from the legend, axes and title.
    TPoint Centre() const {
        return {(Chart->ChartRect.Left + Chart->ChartRect.Right) / 2,
                (Chart->ChartRect.Top + Chart->ChartRect.Bottom) / 2};
    }
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
    TClickSeries* S = nullptr;
};

TEST_F(Mouse, HitTestOrder) {
    const TPoint C = Centre();
    TChartLegend* L = Chart->GetLegend();
    const TRect LB = L->ShapeBounds;
    // Four pixels below the first item's top lies inside legend item 0, which the ASSERT confirms
    // before the order is tested.
    const TPoint InLegend{(LB.Left + LB.Right) / 2, L->FirstItemTop() + 4};
    ASSERT_EQ(L->Clicked(InLegend), 0);

    EXPECT_EQ(Hit(C.X, C.Y).Part, cpChartRect);
    EXPECT_EQ(Hit(InLegend.X, InLegend.Y).Part, cpLegend);
    EXPECT_EQ(Hit(InLegend.X, InLegend.Y).PointIndex, 0);
    EXPECT_EQ(Hit(-10, -10).Part, cpNone);
    EXPECT_EQ(Hit(-10, -10).PointIndex, -1);

    // A series over the legend in its normal place wins; a legend at a custom position wins
    // over the series.
    S->Box = TRect{0, 0, 400, 300};
    EXPECT_EQ(Hit(InLegend.X, InLegend.Y).Part, cpSeries);
    EXPECT_EQ(Hit(InLegend.X, InLegend.Y).ASeries, S);
    L->SetLeft(LB.Left);
    L->SetTop(LB.Top);
    Draw();
    // Once positioned by the program, the legend is hit at its spot less the chart's bounds
    // offset.
    EXPECT_EQ(Hit(InLegend.X - Chart->ChartBounds.Left, InLegend.Y - Chart->ChartBounds.Top).Part,
              cpLegend);
    // Put back to the normal place for the rest of the test.
    L->SetCustomPosition(false);
    Draw();

    // A pointer hit names the point.
    S->PointerAt = 3;
    EXPECT_EQ(Hit(C.X, C.Y).Part, cpSeriesPointer);
    EXPECT_EQ(Hit(C.X, C.Y).PointIndex, 3);
    S->PointerAt = -1;

    // Only the series that want clicks, unless the chart has OnClickSeries.
    S->Wants = false;
    EXPECT_EQ(Hit(C.X, C.Y).Part, cpSeries);
    EXPECT_EQ(Hit(C.X, C.Y, true).Part, cpChartRect);
    Chart->OnClickSeries = [](TCustomChart*, TChartSeries*, Integer, TMouseButton, TShiftState,
                              Integer, Integer) {};
    EXPECT_EQ(Hit(C.X, C.Y, true).Part, cpSeries);
    // Emptied so the series no longer covers the axis, title and mark checks below.
    S->Box = TRect{0, 0, 0, 0};

    // Axes, then the titles.
    TChartAxis* Left = Chart->GetLeftAxis();
    const TRect AR = Left->AxisRect();
    const TChartClickedPart AxisHit = Hit((AR.Left + AR.Right) / 2, (AR.Top + AR.Bottom) / 2);
    EXPECT_EQ(AxisHit.Part, cpAxis);
    EXPECT_EQ(AxisHit.AAxis, Left);
    Chart->GetTitle()->SetCaption("Title");
    Draw();
    const TRect TB = Chart->GetTitle()->ShapeBounds;
    EXPECT_EQ(Hit((TB.Left + TB.Right) / 2, (TB.Top + TB.Bottom) / 2).Part, cpTitle);
    // A mark box is hit after the series' points.
    S->GetMarks()->SetVisible(true);
    Draw();
    TSeriesMarkPosition* M = S->GetMarks()->Positions()->Get(2);
    ASSERT_NE(M, nullptr);
    const TRect MB = M->Bounds();
    const TChartClickedPart MarkHit = Hit((MB.Left + MB.Right) / 2, (MB.Top + MB.Bottom) / 2);
    EXPECT_EQ(MarkHit.Part, cpSeriesMarks);
    // The mark's index comes from the position list, not from Clicked, which now answers -1 since
    // Box is empty.
    EXPECT_EQ(MarkHit.PointIndex, 2);
    EXPECT_EQ(MarkHit.ASeries, S);
    // No active series: the plotting area is nothing.
    S->SetActive(false);
    EXPECT_EQ(Hit(C.X, C.Y).Part, cpNone);
}

TEST_F(Mouse, AxisNamesWithoutTitles) {
    EXPECT_EQ(Chart->AxisTitleOrName(Chart->GetLeftAxis()), "Left Axis");
    EXPECT_EQ(Chart->AxisTitleOrName(Chart->GetRightAxis()), "Right Axis");
    EXPECT_EQ(Chart->AxisTitleOrName(Chart->GetBottomAxis()), "Bottom Axis");
    EXPECT_EQ(Chart->AxisTitleOrName(Chart->GetTopAxis()), ZelMsg_TopAxis);
    EXPECT_EQ(Chart->AxisTitleOrName(Chart->GetDepthAxis()), ZelMsg_DepthAxis);
    Chart->GetLeftAxis()->GetAxisTitle()->SetCaption("Money");
    EXPECT_EQ(Chart->AxisTitleOrName(Chart->GetLeftAxis()), "Money");
}

TEST_F(Mouse, ClickEventsAndWhatStopsThem) {
    // Zoom and panning are off so a press only fires events and starts no drag.
    Chart->GetZoom()->Allow = false;
    Chart->SetAllowPanning(pmNone);
    std::vector<std::string> Log;
    Chart->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) {
        Log.push_back("down");
    };
    Chart->OnClickBackground = [&](TCustomChart*, TMouseButton, TShiftState, Integer, Integer) {
        Log.push_back("background");
    };
    Chart->OnClickSeries = [&](TCustomChart*, TChartSeries*, Integer I, TMouseButton, TShiftState,
                               Integer, Integer) { Log.push_back("series " + std::to_string(I)); };
    const TPoint C = Centre();
    Chart->MouseDown(mbLeft, {}, C.X, C.Y);
    EXPECT_EQ(Log, (std::vector<std::string>{"down", "background"}));
    EXPECT_FALSE(Chart->CancelMouse);

    // A series click goes to the series, then to OnClickSeries; the handler took it, so no
    // background click follows.
    Log.clear();
    S->Box = TRect{0, 0, 400, 300};
    Chart->MouseDown(mbLeft, {}, C.X, C.Y);
    // Clicked answers 1 inside the full-size Box, so both the series and OnClickSeries hear point
    // 1.
    EXPECT_EQ(Log, (std::vector<std::string>{"down", "series 1"}));
    EXPECT_EQ(S->Downs, std::vector<Integer>{1});
    // A click found on a pointer tells the series so.
    S->PointerAt = 3;
    Chart->MouseDown(mbLeft, {}, C.X, C.Y);
    EXPECT_EQ(S->Downs, (std::vector<Integer>{1, 3}));
    EXPECT_EQ(S->OnPointers, (std::vector<bool>{false, true}));
    S->PointerAt = -1;

    // A tool that cancels the press stops the hit test.
    auto* T = new TRecordTool(Chart.get());
    T->SetParentChart(Chart.get());
    T->Cancel = true;
    Log.clear();
    Chart->MouseDown(mbLeft, {}, C.X, C.Y);
    // OnMouseDown still fires, but the cancelled press reaches no background or series handler,
    // and the series' Downs stay as they were.
    EXPECT_EQ(Log, (std::vector<std::string>{"down"}));
    EXPECT_EQ(T->Events, std::vector<TChartMouseEvent>{cmeDown});
    Chart->MouseMove({}, C.X + 1, C.Y);
    Chart->MouseUp(mbLeft, {}, C.X + 1, C.Y);
    EXPECT_EQ(T->Events, (std::vector<TChartMouseEvent>{cmeDown, cmeMove, cmeUp}));
    T->SetActive(false);
    Chart->MouseDown(mbLeft, {}, C.X, C.Y);
    EXPECT_EQ(T->Events.size(), 3u) << "an inactive tool hears nothing";
}

TEST_F(Mouse, LegendClickSwitchesTheSeriesAndFiresOnClickLegend) {
    auto* B = new TClickSeries(Chart.get());
    B->SetParentChart(Chart.get());
    B->Add(3);
    Chart->GetLegend()->SetCheckBoxes(true);
    Draw();
    int Clicks = 0;
    Chart->OnClickLegend = [&](TCustomChart*, TMouseButton, TShiftState, Integer, Integer) {
        ++Clicks;
    };
    TChartLegend* L = Chart->GetLegend();
    TLegendItem* Second = L->Item(1);
    // The offsets put the press inside the second item, the one for B; with check boxes on, that
    // switches B off.
    Chart->MouseDown(mbLeft, {}, Second->GetLeft() + 2, Second->GetTop() + 3);
    EXPECT_FALSE(B->GetActive());
    EXPECT_EQ(Clicks, 1);
}

TEST_F(Mouse, BackgroundHandlerThatClearsCancelMouseLetsTheZoomStart) {
    int Background = 0;
    Chart->OnClickBackground = [&](TCustomChart* Sender, TMouseButton, TShiftState, Integer,
                                   Integer) {
        ++Background;
        // Clearing CancelMouse in the handler lets the press go on to the zoom, which is allowed
        // by default.
        Sender->CancelMouse = false;
    };
    const TPoint C = Centre();
    Chart->MouseDown(mbLeft, {}, C.X, C.Y);
    EXPECT_EQ(Background, 1);
    EXPECT_TRUE(Chart->GetZoom()->Active);
    // A further press while dragging does nothing.
    Chart->MouseDown(mbLeft, {}, C.X, C.Y);
    EXPECT_EQ(Background, 1);
    Chart->MouseUp(mbLeft, {}, C.X, C.Y);
    EXPECT_FALSE(Chart->GetZoom()->Active);
}

TEST_F(Mouse, DragObjectCursors) {
    TChartClickedPart P;
    P.Part = cpLegend;
    TZelDragObject D(P);
    EXPECT_EQ(D.Part.Part, cpLegend);
    // An accepted drag returns 2020 and a refused one crNoDrop.
    EXPECT_EQ(D.GetDragCursor(true, 0, 0), 2020);
    EXPECT_EQ(D.GetDragCursor(false, 0, 0), crNoDrop);
}

// ---- Real mouse events on a window --------------------------------------------------------------

void Pump() {
    // Three rounds, so that events posted while handling earlier ones are delivered too.
    for (int I = 0; I < 3; ++I) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// P is in the control's coordinates; it is mapped to the top-level widget and sent to its QWindow,
// so Qt delivers it to the right child widget as it would a real press.
void SendMouse(TControl* C, QEvent::Type T, QPoint P, Qt::MouseButton B, Qt::MouseButtons Held) {
    QWidget* W = C->Widget();
    QWidget* Top = W->window();
    QWindow* Win = Top->windowHandle();
    // ASSERT in a void helper returns from the helper only; the calling test goes on.
    ASSERT_NE(Win, nullptr);
    const QPoint InWin = W->mapTo(Top, P);
    QMouseEvent E(T, QPointF(InWin), QPointF(InWin), Win->mapToGlobal(QPointF(InWin)), B, Held,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(Win, &E);
}

// Delta goes into angleDelta, where 120 is one notch of a standard wheel and a negative value
// turns it down; the event goes straight to the chart's widget with P in its own coordinates.
void SendWheel(TControl* C, QPoint P, int Delta) {
    QWidget* W = C->Widget();
    const QPointF Global = W->mapToGlobal(QPointF(P));
    QWheelEvent E(QPointF(P), Global, QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(W, &E);
}

class MouseWindow : public StartedChartUnits {
protected:
    // The form is shown, events pumped, then repainted and pumped again, so the chart has been
    // painted and its axes can map pixels to values before any event is sent.
    void SetUp() override {
        StartedChartUnits::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(50, 50, 420, 320);
        Chart = new TChart(Form);
        Chart->SetParent(Form);
        Chart->SetBounds(0, 0, 400, 300);
        Chart->SetView3D(false);
        Chart->GetLegend()->SetVisible(false);
        auto* S = new TChartSeries(Chart);
        S->SetParentChart(Chart);
        for (int I = 0; I <= 10; ++I) S->AddXY(I * 10, I * 10);
        Form->Show();
        Pump();
        Chart->Repaint();
        Pump();
    }
    void TearDown() override {
        delete Form;
        Pump();
        StartedChartUnits::TearDown();
    }
    TForm* Form = nullptr;
    TChart* Chart = nullptr;
};

TEST_F(MouseWindow, RubberBandScrollAndWheel) {
    TChartAxis* Bottom = Chart->GetBottomAxis();
    TChartAxis* Left = Chart->GetLeftAxis();
    ASSERT_NE(Bottom->PointFunc, nullptr) << "the chart was painted";
    const TRect R = Chart->ChartRect;
    const QPoint A(R.Left + 40, R.Top + 30);
    const QPoint B(R.Left + 140, R.Top + 130);
    // Values are taken before the zoom; Y0 comes from B because screen y grows downward, so the
    // lower pixel B has the smaller value on the left axis.
    const double X0 = Bottom->CalcPosPoint(A.x()), X1 = Bottom->CalcPosPoint(B.x());
    const double Y0 = Left->CalcPosPoint(B.y()), Y1 = Left->CalcPosPoint(A.y());

    // The left button on the plotting area starts the rubber band at once, as the Active check
    // shows.
    SendMouse(Chart, QEvent::MouseButtonPress, A, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(Chart->GetZoom()->Active);
    SendMouse(Chart, QEvent::MouseMove, QPoint(R.Left + 90, R.Top + 80), Qt::NoButton,
              Qt::LeftButton);
    SendMouse(Chart, QEvent::MouseMove, B, Qt::NoButton, Qt::LeftButton);
    SendMouse(Chart, QEvent::MouseButtonRelease, B, Qt::LeftButton, Qt::NoButton);
    Pump();
    EXPECT_FALSE(Chart->GetZoom()->Active);
    EXPECT_TRUE(Chart->Zoomed);
    EXPECT_NEAR(Bottom->GetMinimum(), X0, 1e-9);
    EXPECT_NEAR(Bottom->GetMaximum(), X1, 1e-9);
    EXPECT_NEAR(Left->GetMinimum(), Y0, 1e-9);
    EXPECT_NEAR(Left->GetMaximum(), Y1, 1e-9);

    // Scroll with the right button: the axes follow the mouse.
    Chart->Repaint();
    Pump();
    const double Min = Bottom->GetMinimum();
    // Shift is the value at 50 minus the value at 80; with values growing to the right it is
    // negative, so dragging the mouse right by 30 pixels moves the bottom axis's minimum down by
    // that amount.
    const double Shift = Bottom->CalcPosPoint(R.Left + 50) - Bottom->CalcPosPoint(R.Left + 80);
    SendMouse(Chart, QEvent::MouseButtonPress, QPoint(R.Left + 50, R.Top + 50), Qt::RightButton,
              Qt::RightButton);
    EXPECT_TRUE(Chart->GetPanning()->Active);
    SendMouse(Chart, QEvent::MouseMove, QPoint(R.Left + 80, R.Top + 50), Qt::NoButton,
              Qt::RightButton);
    SendMouse(Chart, QEvent::MouseButtonRelease, QPoint(R.Left + 80, R.Top + 50),
              Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(Chart->GetPanning()->Active);
    EXPECT_NEAR(Bottom->GetMinimum(), Min + Shift, 1e-9);

    // A wheel turn down scrolls the vertical axes down by 3 percent of their range.
    const double LMin = Left->GetMinimum(), LMax = Left->GetMaximum();
    SendWheel(Chart, QPoint(R.Left + 50, R.Top + 50), -120);
    Pump();
    // A range of 100 moves both ends down by 3, keeping the range's size.
    const double D = (LMax - LMin) * 0.03;
    EXPECT_NEAR(Left->GetMinimum(), LMin - D, 1e-9);
    EXPECT_NEAR(Left->GetMaximum(), LMax - D, 1e-9);

    // Undo returns to the automatic scales.
    Chart->UndoZoom();
    EXPECT_TRUE(Chart->ScalesUnchanged);
    EXPECT_TRUE(Left->GetAutomatic());
}

} // namespace
