// The panel's drawing pass and background: what reaches the pixels of a bitmap after one
// pass, with buffer and without, and the rectangles the background pass leaves.
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <memory>

namespace {

// A panel placed on a host window, so that the buffer reaches the target canvas.
class PanelDraw : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 500, 400);
        Host->SetColor(clBlue);
        Panel = std::make_unique<TCustomZelPanelExtended>(nullptr);
        Panel->SetParent(Host.get());
        Panel->SetBounds(0, 0, 100, 60);
        Panel->SetBevelOuter(bvNone);
        Panel->SetColor(clWhite);
        Bitmap = std::make_unique<TBitmap>();
        Bitmap->SetSize(100, 60);
    }
    void TearDown() override {
        Panel.reset();
        Host.reset();
        Bitmap.reset();
        ChartTexts::TearDown();
    }
    void DrawPanel() { Panel->Draw(Bitmap->GetCanvas(), TRect{0, 0, 100, 60}); }
    TColor Pixel(Integer X, Integer Y) { return Bitmap->GetCanvas()->GetPixel(X, Y); }
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TCustomZelPanelExtended> Panel;
    std::unique_ptr<TBitmap> Bitmap;
};

TEST_F(PanelDraw, BufferedAndDirectPassesPaintTheColour) {
    for (bool Buffered : {true, false}) {
        SCOPED_TRACE(Buffered ? "buffered" : "direct");
        Bitmap->GetCanvas()->GetBrush()->SetColor(clBlack);
        Bitmap->GetCanvas()->FillRect(TRect{0, 0, 100, 60});
        Panel->SetBufferedDisplay(Buffered);
        Panel->SetColor(clRed);
        DrawPanel();
        EXPECT_EQ(Pixel(0, 0), clRed);
        EXPECT_EQ(Pixel(99, 59), clRed);
        EXPECT_EQ(Panel->ChartBounds.Right, 100);
        EXPECT_EQ(Panel->Canvas()->TargetCanvas, Panel->GetCanvas())
            << "the canvas points back at the window";
    }
}

TEST_F(PanelDraw, GradientPicture) {
    Panel->SetBounds(0, 0, 200, 120);
    Bitmap->SetSize(200, 120);
    Panel->GetGradient()->SetDirection(gdFromCenter);
    Panel->GetGradient()->SetStartColor(clGreen);
    Panel->GetGradient()->SetVisible(true);
    Panel->SetBevelOuter(bvRaised);
    Panel->SetBevelInner(bvLowered);
    Panel->SetBevelWidth(2);
    Panel->Draw(Bitmap->GetCanvas(), TRect{0, 0, 200, 120});
    SaveTestPicture(Bitmap.get(), "panel_gradient_bevels");
    EXPECT_NE(Pixel(100, 60), Pixel(10, 10)) << "the gradient changes from the centre";
}

} // namespace
