// Controls made by code: mouse events, capture, hints, automatic sizing, window regions,
// maximised forms and what a panel paints.
#include "FormsTestUtil.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"

#include <QBitmap>
#include <QImage>
#include <QRegion>
#include <QWidget>

namespace {
// One logged mouse event; move events carry no button, so they are stored with mbLeft and told
// apart by What.
struct TMouseRecord {
    String What;
    TMouseButton Button;
    TShiftState Shift;
    Integer X, Y;
};

// ColorToRGB resolves system colours such as clBtnHighlight to RGB with red in the low byte, then
// green, then blue. For example, 0x008000 becomes QColor(0, 128, 0).
QColor ToColor(TColor C) {
    const TColor R = ColorToRGB(C);
    return QColor(R & 0xFF, (R >> 8) & 0xFF, (R >> 16) & 0xFF);
}
} // namespace

class ControlsTest : public FormsTest {
protected:
    // Each test starts with a borderless 300x200 form at the origin, holding a 120x80 panel at
    // (20, 30). The form is shown and events are pumped before any input is sent or pixels are
    // grabbed.
    void SetUp() override {
        FormsTest::SetUp();
        F = CreateFormInstance<TForm>(Application);
        F->SetBorderStyle(bsNone);
        F->SetBounds(0, 0, 300, 200);
        Panel = new TPanel(F);
        Panel->SetParent(F);
        Panel->SetBounds(20, 30, 120, 80);
        F->Show();
        Pump();
    }
    TForm* F = nullptr;
    TPanel* Panel = nullptr;
};

TEST_F(ControlsTest, MouseEventsCarryButtonShiftAndClientPosition) {
    std::vector<TMouseRecord> Log;
    // The handlers append in call order, so entries 0 to 2 are expected to be down, move and up.
    Panel->OnMouseDown = [&](TObject*, TMouseButton B, TShiftState S, Integer X, Integer Y) {
        Log.push_back({"down", B, S, X, Y});
    };
    Panel->OnMouseUp = [&](TObject*, TMouseButton B, TShiftState S, Integer X, Integer Y) {
        Log.push_back({"up", B, S, X, Y});
    };
    Panel->OnMouseMove = [&](TObject*, TShiftState S, Integer X, Integer Y) {
        Log.push_back({"move", mbLeft, S, X, Y});
    };
    int Clicks = 0;
    Panel->OnClick = [&](TObject*) { ++Clicks; };

    // The right button is pressed at (7, 9) and moved to (200, 150), past the panel's 120x80 size.
    // Move and release still reach the panel, with coordinates relative to it.
    MousePress(Panel, QPoint(7, 9), Qt::RightButton);
    MouseMoveTo(Panel, QPoint(200, 150), Qt::RightButton); // outside: the panel keeps the mouse
    MouseRelease(Panel, QPoint(200, 150), Qt::RightButton);
    ASSERT_EQ(Log.size(), 3u);
    EXPECT_EQ(Log[0].What, "down");
    EXPECT_EQ(Log[0].Button, mbRight);
    EXPECT_TRUE(Log[0].Shift.Contains(ssRight));
    EXPECT_EQ(Log[0].X, 7);
    EXPECT_EQ(Log[0].Y, 9);
    EXPECT_EQ(Log[1].What, "move");
    EXPECT_EQ(Log[1].X, 200);
    EXPECT_EQ(Log[2].What, "up");
    // The press's Shift state includes the held button, but the release's state no longer does.
    EXPECT_FALSE(Log[2].Shift.Contains(ssRight)) << "the released button is no longer held";
    EXPECT_EQ(Clicks, 0) << "only the left button clicks";

    // A left click inside fires OnClick. A press inside followed by a release at x 150, past the
    // 120-wide panel, does not.
    MouseClick(Panel, QPoint(5, 5));
    EXPECT_EQ(Clicks, 1);
    MousePress(Panel, QPoint(5, 5));
    MouseRelease(Panel, QPoint(150, 5));
    EXPECT_EQ(Clicks, 1) << "released outside the control: no click";
}

TEST_F(ControlsTest, MouseCaptureIsKeptUntilReleased) {
    // SetMouseCapture also sets the global Mouse capture, and releasing it leaves no capture at
    // all.
    EXPECT_FALSE(Panel->GetMouseCapture());
    Panel->SetMouseCapture(true);
    EXPECT_TRUE(Panel->GetMouseCapture());
    EXPECT_EQ(Mouse->GetCapture(), Panel);
    Panel->SetMouseCapture(false);
    EXPECT_EQ(Mouse->GetCapture(), nullptr);
}

TEST_F(ControlsTest, HintsShowWhenShowHintIsOnAndOnlyTheShortPart) {
    // Only the text before '|' becomes the tooltip, with its leading space kept.
    Panel->SetHint(" Time left..|The long help text");
    EXPECT_TRUE(Panel->Widget()->toolTip().isEmpty()) << "ShowHint is off";
    // The panel inherits ShowHint from its form, and its tooltip appears only while both that and
    // the application's ShowHint are on.
    F->SetShowHint(true);
    EXPECT_TRUE(Panel->GetShowHint()) << "follows its parent";
    EXPECT_EQ(Panel->Widget()->toolTip(), QStringLiteral(" Time left.."));
    // Switching the application-wide setting off clears the tooltip, and switching it back on
    // restores it without setting the hint again.
    Application->SetShowHint(false);
    EXPECT_TRUE(Panel->Widget()->toolTip().isEmpty());
    Application->SetShowHint(true);
    EXPECT_EQ(Panel->Widget()->toolTip(), QStringLiteral(" Time left.."));
}

TEST_F(ControlsTest, LabelSizesItselfToItsCaption) {
    auto* L = new TLabel(F);
    L->SetParent(F);
    L->SetCaption("Level 1");
    // With AutoSize on, the width grows with the caption's length and the height with its "\r\n"
    // lines; two lines are exactly twice one.
    const Integer Narrow = L->GetWidth();
    L->SetCaption("Level 10000");
    EXPECT_GT(L->GetWidth(), Narrow);
    const Integer OneLine = L->GetHeight();
    L->SetCaption("two\r\nlines");
    EXPECT_EQ(L->GetHeight(), 2 * OneLine);

    // Right-aligned text keeps its right edge.
    L->SetCaption("x");
    // With taRightJustify, auto sizing moves Left so that Left + Width stays fixed while the
    // caption grows.
    L->SetAlignment(taRightJustify);
    const Integer Right = L->GetLeft() + L->GetWidth();
    L->SetCaption("a longer caption");
    EXPECT_EQ(L->GetLeft() + L->GetWidth(), Right);

    // Once AutoSize is off, the width no longer follows the caption.
    L->SetAutoSize(false);
    const Integer Fixed = L->GetWidth();
    L->SetCaption("z");
    EXPECT_EQ(L->GetWidth(), Fixed);
}

TEST_F(ControlsTest, WindowRegionClipsTheControl) {
    // The rounded rectangle covers the whole 120x80 panel with 30-pixel corner curves, so (0, 0)
    // falls outside and the centre (60, 40) inside. A return of 1 means the region became the
    // widget's mask.
    HRGN R = CreateRoundRectRgn(0, 0, Panel->GetWidth(), Panel->GetHeight(), 30, 30);
    EXPECT_EQ(SetWindowRgn(Panel->GetHandle(), R, TRUE), 1);
    const QRegion Mask = Panel->Widget()->mask();
    EXPECT_FALSE(Mask.contains(QPoint(0, 0))) << "rounded corner";
    EXPECT_TRUE(Mask.contains(QPoint(60, 40)));
    // A null region clears the mask, and a null window handle returns 0.
    EXPECT_EQ(SetWindowRgn(Panel->GetHandle(), nullptr, TRUE), 1);
    EXPECT_TRUE(Panel->Widget()->mask().isEmpty()) << "a null region makes it rectangular";
    EXPECT_EQ(SetWindowRgn(nullptr, nullptr, TRUE), 0);
}

TEST_F(ControlsTest, MaximisedFormFillsTheScreenAndMovesAnchoredControls) {
    // At (250, 180) with size 40x13, the label is 10 from the right edge and 7 from the bottom.
    // Anchored right and bottom, maximising to 1280x1024 gives Left 1280-40-10=1230 and Top
    // 1024-13-7=1004. The panel keeps its left/top position of 20.
    auto* Corner = new TLabel(F);
    Corner->SetParent(F);
    Corner->SetBounds(250, 180, 40, 13);
    Corner->SetAnchors(TAnchors{akRight, akBottom});
    F->SetWindowState(wsMaximized);
    EXPECT_EQ(F->GetWidth(), 1280);
    EXPECT_EQ(F->GetHeight(), 1024);
    EXPECT_EQ(Corner->GetLeft(), 1280 - 50);
    EXPECT_EQ(Corner->GetTop(), 1024 - 20);
    EXPECT_EQ(Panel->GetLeft(), 20);
}

TEST_F(ControlsTest, PanelPaintsBevelsAroundItsColour) {
    // With a bevel width of 2, the raised outer bevel paints columns 0-1 light and 118-119 dark.
    // The lowered inner bevel starts at column 2 with the colours swapped, ending light at 117,
    // and the inside shows clGreen as (0, 128, 0).
    Panel->SetColor(clGreen);
    Panel->SetBevelOuter(bvRaised);
    Panel->SetBevelInner(bvLowered);
    Panel->SetBevelWidth(2);
    Panel->Repaint();
    const QImage Shot = Panel->Widget()->grab().toImage();
    const QColor Highlight = ToColor(clBtnHighlight), Shadow = ToColor(clBtnShadow);
    EXPECT_EQ(Shot.pixelColor(0, 10), Highlight) << "raised: light left edge";
    EXPECT_EQ(Shot.pixelColor(119, 10), Shadow) << "raised: dark right edge";
    EXPECT_EQ(Shot.pixelColor(2, 10), Shadow) << "lowered inside: dark left edge";
    EXPECT_EQ(Shot.pixelColor(117, 10), Highlight);
    EXPECT_EQ(Shot.pixelColor(60, 40), QColor(0, 128, 0));
}

TEST_F(ControlsTest, CanvasDrawingOutsidePaintShows) {
    // The canvas fills a red square after the white repaint and outside any paint handler. After
    // the pump has run pending events, the grab must still show red inside Rect(10, 10, 20, 20)
    // and white at (30, 30).
    auto* C = new TCustomControl(F);
    C->SetParent(F);
    C->SetBounds(150, 20, 50, 50);
    C->SetColor(clWhite);
    C->Repaint();
    TCanvas* Canvas = C->GetCanvas();
    Canvas->GetBrush()->SetColor(clRed);
    Canvas->FillRect(Rect(10, 10, 20, 20));
    Pump();
    const QImage Shot = C->Widget()->grab().toImage();
    EXPECT_EQ(Shot.pixelColor(15, 15), QColor(255, 0, 0));
    EXPECT_EQ(Shot.pixelColor(30, 30), QColor(255, 255, 255));
}

TEST_F(ControlsTest, FormMadeByCodeShowsAndClosesToo) {
    // This form is made with new instead of CreateFormInstance; Show and Close still work, and the
    // default close action hides the widget.
    auto* Plain = new TForm(Application);
    bool Closed = false;
    Plain->OnClose = [&](TObject*, TCloseAction&) { Closed = true; };
    Plain->Show();
    EXPECT_TRUE(Plain->Widget()->isVisible());
    Plain->Close();
    EXPECT_TRUE(Closed);
    EXPECT_FALSE(Plain->Widget()->isVisible());
}
