// Panel settings: zoom and panning, listeners and their mouse events, the 3D switch's
// broadcast, the timing overlay, the data export base, the automatic font zoom and the
// settings made on first access.
#include "tests/chart/ChartTestSupport.h"

#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Records the class name of each event it receives, and when Cancel is set and Panel is given it
// sets that panel's CancelMouse from inside the listener call, so the listener test can check that
// later listeners miss the event.
class TRecorder : public IZelEventListener {
public:
    // Class names in order of arrival; the tests count deliveries by its size.
    std::vector<String> Heard;
    bool Cancel = false;
    TCustomZelPanel* Panel = nullptr;
    void ReceiveEvent(TZelEvent* Event) override {
        Heard.push_back(Event->ClassType()->ClassName());
        // Cancel has no effect while Panel is null, which is how listener B in the listener test
        // stays passive.
        if (Cancel && Panel != nullptr) Panel->CancelMouse = true;
    }
};

class PanelSettings : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        // Each test starts from a panel with no owner and no parent; only the tests that need a
        // window call PlaceOnWindow.
        Panel = std::make_unique<TCustomZelPanelExtended>(nullptr);
    }
    void TearDown() override {
        // The panel goes before its host: the host frees its children, so resetting Host first
        // would leave Panel holding a freed control.
        Panel.reset();
        Host.reset();
        ChartTexts::TearDown();
    }
    // Places the panel on a window (which frees its children, so it outlives the panel).
    void PlaceOnWindow() {
        // The 800 x 600 host is larger than every panel size the tests set, up to 600 x 250.
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 800, 600);
        Panel->SetParent(Host.get());
    }
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TCustomZelPanelExtended> Panel;
};

// Check orders the corners, so (50, 80)-(10, 20) becomes (10, 20)-(50, 80); Assign is expected to
// copy Allow, Direction and the pen colour but to leave the target's MinimumPixels of 16 and
// UpLeftZooms of false as they were.
TEST_F(PanelSettings, ZoomDragCheckHistoryAndAssign) {
    TZelZoom* Z = Panel->GetZoom();
    Z->X0 = 50;
    Z->Y0 = 80;
    Z->X1 = 10;
    Z->Y1 = 20;
    Z->Check();
    EXPECT_EQ(Z->X0, 10);
    EXPECT_EQ(Z->X1, 50);
    EXPECT_EQ(Z->Y0, 20);
    EXPECT_EQ(Z->Y1, 80);
    Z->SetHistory(true);
    // The snapshots are made with new and handed to the history list; turning history off is
    // expected to leave the list empty.
    Z->GetAxesHistory()->Add(new TZoomSnapshot);
    Z->GetAxesHistory()->Add(new TZoomSnapshot);
    Z->SetHistory(false);
    EXPECT_EQ(Z->GetAxesHistory()->Count(), 0) << "switched off frees the saved states";
    TZelZoom Other;
    Other.Allow = false;
    Other.MinimumPixels = 3;
    Other.UpLeftZooms = true;
    Other.Direction = tzdVertical;
    Other.GetPen()->SetColor(clRed);
    Z->Assign(&Other);
    EXPECT_FALSE(Z->Allow);
    EXPECT_EQ(Z->Direction, tzdVertical);
    EXPECT_EQ(Z->GetPen()->GetColor(), clRed);
    EXPECT_EQ(Z->MinimumPixels, 16) << "kept";
    EXPECT_FALSE(Z->UpLeftZooms) << "kept";
    // A pen with an empty notify event reports no stored colour until a colour is set on it.
    TZelZoomPen Pen{TNotifyEvent()};
    EXPECT_FALSE(Pen.IsColorStored());
    Pen.SetColor(clRed);
    EXPECT_TRUE(Pen.IsColorStored());
    // The legacy forwarders.
    Panel->SetAllowZoom(true);
    EXPECT_TRUE(Z->Allow);
}

// Drawing the same zoom rectangle a second time is expected to restore the pixels under it: (5,
// 10) lies on the left edge of (5, 5)-(30, 20) and goes from black to white and back to black.
TEST_F(PanelSettings, ZoomRectangleDrawnTwiceRestoresThePixels) {
    PlaceOnWindow();
    Panel->SetColor(clBlack);
    Panel->SetBevelOuter(bvNone);
    Panel->SetBounds(0, 0, 60, 40);
    TBitmap B;
    B.SetSize(60, 40);
    // Without the buffer, Draw paints straight into B, so B holds the black background before the
    // rectangle is drawn.
    Panel->SetBufferedDisplay(false);
    Panel->Draw(B.GetCanvas(), TRect{0, 0, 60, 40});
    // Points the panel's canvas at B so that DrawZoomRectangle paints into the bitmap that the
    // checks read.
    Panel->Canvas()->SetCanvas(B.GetCanvas());
    TZelZoom* Z = Panel->GetZoom();
    Z->X0 = 5;
    Z->Y0 = 5;
    Z->X1 = 30;
    Z->Y1 = 20;
    Panel->DrawZoomRectangle();
    EXPECT_EQ(B.GetCanvas()->GetPixel(5, 10), clWhite) << "white over black";
    Panel->DrawZoomRectangle();
    EXPECT_EQ(B.GetCanvas()->GetPixel(5, 10), clBlack);
}

// Add returns the listener's index and does not add one that is already there; Remove returns -1
// for a listener that was never added.
TEST_F(PanelSettings, ListenersHearOnceAndMouseCancelStopsThem) {
    TRecorder A, B;
    A.Panel = Panel.get();
    EXPECT_EQ(Panel->Listeners()->Add(&A), 0);
    EXPECT_EQ(Panel->Listeners()->Add(&A), 0) << "not added twice";
    EXPECT_EQ(Panel->Listeners()->Add(&B), 1);
    TRecorder C;
    EXPECT_EQ(Panel->Listeners()->Remove(&C), -1);
    // The panel starts with View3D on, so setting it on again is no change and sends no event.
    Panel->SetView3D(true);
    EXPECT_TRUE(A.Heard.empty()) << "no change, no event";
    Panel->SetView3D(false);
    ASSERT_EQ(A.Heard.size(), 1u);
    EXPECT_EQ(A.Heard[0], "TZelView3DEvent");
    // A freshly made panel has View3D on, so Assign switches it back without any listener hearing
    // it.
    TCustomZelPanelExtended Other(nullptr);
    Panel->Assign(&Other);
    EXPECT_TRUE(Panel->View3D());
    EXPECT_EQ(A.Heard.size(), 1u) << "Assign copies View3D silently";
    A.Cancel = true;
    // A hears the press, which is its second event, and cancels it, so B keeps its single earlier
    // event.
    Panel->MouseDown(mbLeft, TShiftState(), 3, 4);
    EXPECT_EQ(A.Heard.size(), 2u);
    EXPECT_EQ(B.Heard.size(), 1u) << "the first listener cancelled the press";
    // A handler that cancels the press keeps every listener from it; a release still goes.
    A.Cancel = false;
    Panel->OnMouseDown = TMouseEvent([&](TObject*, TMouseButton, TShiftState, Integer, Integer) {
        Panel->CancelMouse = true;
    });
    // Reusing the cancelling handler for the release shows that A still receives the up event (its
    // count goes from 2 to 3).
    Panel->OnMouseUp = Panel->OnMouseDown;
    Panel->MouseDown(mbLeft, TShiftState(), 3, 4);
    EXPECT_EQ(A.Heard.size(), 2u);
    Panel->MouseUp(mbLeft, TShiftState(), 3, 4);
    EXPECT_EQ(A.Heard.size(), 3u);
    // A and B live on this test's stack while the panel lives until TearDown, so they leave its
    // list before they go out of scope.
    Panel->RemoveListener(&A);
    Panel->RemoveListener(&B);
}

// The first Draw sets Rate to 1 and Count counts each Draw; a second Draw in the same second
// leaves Rate at 1 and brings Count to 2.
TEST_F(PanelSettings, DebugPaintShowsOneAtItsFirstDraw) {
    TZelDebugPaint D;
    TBitmap B;
    B.SetSize(40, 20);
    TZelCanvas3D C;
    C.SetUseBuffer(false);
    C.SetCanvas(B.GetCanvas());
    D.Draw(&C);
    EXPECT_EQ(D.Rate, 1);
    D.Draw(&C);
    EXPECT_EQ(D.Rate, 1) << "a second draw within the second keeps the rate";
    EXPECT_EQ(D.Count, 2);
}

// The base export writes nothing, yet the file is created with size 0; it is removed afterwards so
// repeated runs start clean.
TEST_F(PanelSettings, ExportBaseSavesAnEmptyFile) {
    const std::string Name =
        (std::filesystem::temp_directory_path() / "zel_export_base.txt").string();
    TZelExportData E;
    E.SaveToFile(Name);
    EXPECT_TRUE(std::filesystem::exists(Name));
    EXPECT_EQ(std::filesystem::file_size(Name), 0u);
    std::filesystem::remove(Name);
}

// The gradient and the back image exist only after their getter has run; an Assign from a source
// without them is expected to free them, and an Assign from a source with a gradient copies its
// start colour together with the panning mode and InsideBounds.
TEST_F(PanelSettings, GradientAndBackImageMadeOnFirstAccess) {
    EXPECT_FALSE(Panel->HasGradient());
    Panel->GetGradient()->SetVisible(true);
    TCustomZelPanelExtended Plain(nullptr);
    Panel->Assign(&Plain);
    EXPECT_FALSE(Panel->HasGradient()) << "a source without one frees it";
    Panel->GetBackImage();
    Panel->Assign(&Plain);
    EXPECT_FALSE(Panel->HasBackImage());
    Plain.GetGradient()->SetStartColor(clRed);
    Plain.SetAllowPanning(pmNone);
    Plain.GetPanning()->InsideBounds = true;
    Panel->Assign(&Plain);
    EXPECT_EQ(Panel->GetGradient()->GetStartColor(), clRed);
    EXPECT_EQ(Panel->GetAllowPanning(), pmNone);
    EXPECT_TRUE(Panel->GetPanning()->InsideBounds);
}

// Before Loaded, resizing leaves FontZoom at 100; once loaded at width 400, a change to width 600
// at the same height gives 600 / 400 = 1.5, so FontZoom becomes 150.
TEST_F(PanelSettings, AutomaticFontZoomFollowsTheLargerChange) {
    PlaceOnWindow();
    Panel->View3DOptions()->SetZoomText(ztAuto);
    Panel->SetBounds(0, 0, 600, 250);
    EXPECT_EQ(Panel->View3DOptions()->GetFontZoom(), 100) << "never loaded: unchanged";
    Panel->SetBounds(0, 0, 400, 250);
    Panel->Loaded();
    Panel->SetBounds(0, 0, 600, 250);
    EXPECT_EQ(Panel->View3DOptions()->GetFontZoom(), 150);
}

// The radii 20, 1000 (larger than the panel) and 0 (no rounding) are each expected to set the
// window region without throwing.
TEST_F(PanelSettings, RoundedWindowRegionComesAndGoes) {
    PlaceOnWindow();
    EXPECT_NO_THROW(Panel->SetBorderRound(20));
    EXPECT_NO_THROW(Panel->SetBorderRound(1000)) << "larger than the panel";
    EXPECT_NO_THROW(Panel->SetBorderRound(0));
}

// A hatched brush whose colour equals the back colour is expected to turn black, or white when
// both are black; differing colours are kept, and a solid brush keeps its colour even on an equal
// back colour.
TEST_F(PanelSettings, HatchInItsOwnBackColourTurnsBlackOrWhite) {
    TChartBrush Brush{TNotifyEvent()};
    Brush.SetStyle(bsCross);
    struct Case {
        TColor Color, Back, Expected;
    };
    const Case Cases[] = {{clRed, clRed, clBlack}, {clBlack, clBlack, clWhite},
                          {clRed, clBlue, clRed}};
    for (const Case& C : Cases) {
        Panel->SetBrushCanvas(C.Color, &Brush, C.Back);
        EXPECT_EQ(Panel->Canvas()->Brush->GetColor(), C.Expected) << C.Color << " on " << C.Back;
    }
    Brush.SetStyle(bsSolid);
    Panel->SetBrushCanvas(clRed, &Brush, clRed);
    EXPECT_EQ(Panel->Canvas()->Brush->GetColor(), clRed) << "a solid brush keeps its colour";
}

} // namespace
