// The panel's drawing pass and background: what reaches the pixels of a bitmap after one
// pass, with buffer and without, and the rectangles the background pass leaves.
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"

#include "platform/graphics/Bitmap.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Jpeg.h"
#include "platform/forms/Forms.h"
#include "chart/canvas/ZelFilters.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

// A 16 x 16 grey JPEG cut short a few bytes into its compressed data: its header reads, its
// pixels do not decode.
std::vector<Byte> TruncatedJpeg() {
    // The standard libjpeg error manager handles any failure during compression by ending the
    // process, not by throwing.
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // libjpeg allocates the output buffer itself and reports its size in outSize; it is copied
    // into Data and then released with free.
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = 16;
    c.image_height = 16;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    // jpeg_set_defaults reads in_color_space, so the size, component count and grey colour space
    // must be set before it.
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<Byte> Row(16);
    // One horizontal ramp from 0 to 240 in steps of 16, written unchanged as each of the 16
    // scanlines.
    for (int X = 0; X < 16; ++X)
        Row[X] = Byte(X * 16);
    while (c.next_scanline < c.image_height) {
        JSAMPROW R = Row.data();
        jpeg_write_scanlines(&c, &R, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<Byte> Data(out, out + outSize);
    free(out);
    // The bound I + 3 keeps the two segment-length bytes after the marker inside the data.
    for (size_t I = 0; I + 3 < Data.size(); ++I)
        if (Data[I] == 0xFF && Data[I + 1] == 0xDA) {
            // The JPEG start-of-scan marker FF DA is followed by a big-endian segment length L
            // that counts its own two bytes; keeping I + 2 + L + 4 bytes keeps the marker, the
            // scan header and only four bytes of compressed data.
            Data.resize(I + 2 + (Data[I + 2] << 8 | Data[I + 3]) + 4);
            break;
        }
    // If no start-of-scan marker is found the data comes back whole.
    return Data;
}

// An extended panel whose contents a test draws, and which records the body rectangle the
// background pass fills.
class THookPanel : public TCustomZelPanelExtended {
public:
    explicit THookPanel(TComponent* AOwner) : TCustomZelPanelExtended(AOwner) {}
    std::function<void(THookPanel*)> Contents;
    TRect Filled{0, 0, 0, 0};
    int Fills = 0;
    // Records the last body rectangle and the number of fills before the base class paints, so
    // tests can read the rectangle the background pass chose.
    void FillPanelRect(const TRect& Rect) override {
        Filled = Rect;
        ++Fills;
        TCustomZelPanelExtended::FillPanelRect(Rect);
    }

protected:
    // The background is painted before Contents runs, so a Contents callback sees one call per
    // full drawing pass.
    void InternalDraw(const TRect& UserRect) override {
        PanelPaint(UserRect);
        if (Contents) Contents(this);
    }
};

// A panel placed on a host window, so that the buffer reaches the target canvas.
class PanelDraw : public ChartTexts {
protected:
    // The blue host shows wherever the panel's body is not painted; with no outer bevel and a
    // white colour every body pixel is white unless a test changes it.
    void SetUp() override {
        ChartTexts::SetUp();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 500, 400);
        Host->SetColor(clBlue);
        Panel = std::make_unique<THookPanel>(nullptr);
        Panel->SetParent(Host.get());
        Panel->SetBounds(0, 0, 100, 60);
        Panel->SetBevelOuter(bvNone);
        Panel->SetColor(clWhite);
        Bitmap = std::make_unique<TBitmap>();
        Bitmap->SetSize(100, 60);
    }
    // The panel goes before its host, so the child is destroyed while its parent still exists.
    void TearDown() override {
        Panel.reset();
        Host.reset();
        Bitmap.reset();
        ChartTexts::TearDown();
    }
    // Draws the panel's whole client area into the bitmap; the bitmap must stay the panel's size,
    // which Resize keeps in step.
    void DrawPanel() {
        Panel->Draw(Bitmap->GetCanvas(), TRect{0, 0, Panel->GetWidth(), Panel->GetHeight()});
    }
    void Resize(Integer W, Integer H) {
        Panel->SetBounds(0, 0, W, H);
        Bitmap->SetSize(W, H);
    }
    // A bitmap of W x H in Color, or a 2 x 2 check of Color and black.
    static std::unique_ptr<TBitmap> Picture(Integer W, Integer H, TColor Color) {
        auto B = std::make_unique<TBitmap>();
        B->SetSize(W, H);
        B->GetCanvas()->GetBrush()->SetColor(Color);
        B->GetCanvas()->FillRect(TRect{0, 0, W, H});
        return B;
    }
    TColor Pixel(Integer X, Integer Y) { return Bitmap->GetCanvas()->GetPixel(X, Y); }
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<THookPanel> Panel;
    std::unique_ptr<TBitmap> Bitmap;
};

// The bitmap is filled black before each pass, so red corners show that pass painted the whole 100
// x 60 area in both modes.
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
    Resize(200, 120);
    Panel->GetGradient()->SetDirection(gdFromCenter);
    Panel->GetGradient()->SetStartColor(clGreen);
    Panel->GetGradient()->SetVisible(true);
    Panel->SetBevelOuter(bvRaised);
    Panel->SetBevelInner(bvLowered);
    Panel->SetBevelWidth(2);
    DrawPanel();
    SaveTestPicture(Bitmap.get(), "panel_gradient_bevels");
    // With a gradient from the centre, the centre pixel (100, 60) of the 200 x 120 panel must
    // differ from one near the corner.
    EXPECT_NE(Pixel(100, 60), Pixel(10, 10)) << "the gradient changes from the centre";
}

// A panel colour of clNone paints nothing even with a visible gradient, so the black prefill shows
// through.
TEST_F(PanelDraw, NoColourPaintsNoBackgroundEvenWithAGradient) {
    Bitmap->GetCanvas()->GetBrush()->SetColor(clBlack);
    Bitmap->GetCanvas()->FillRect(TRect{0, 0, 100, 60});
    Panel->SetBufferedDisplay(false);
    Panel->SetColor(clNone);
    Panel->GetGradient()->SetVisible(true);
    DrawPanel();
    EXPECT_EQ(Pixel(50, 30), clBlack);
}

// The test expects a 3-pixel shadow on each axis to shrink the body's right and bottom by 6, to 94
// and 54, with the shadow at column 95 and the parent's blue from column 96.
TEST_F(PanelDraw, ShadowLeavesTheParentColourAroundASmallerBody) {
    Panel->GetShadow()->SetColor(clGray);
    Panel->GetShadow()->SetSmooth(false);
    Panel->GetShadow()->SetHorizSize(3);
    Panel->GetShadow()->SetVertSize(3);
    DrawPanel();
    EXPECT_EQ(Panel->Filled.Right, 94) << "6 pixels narrower";
    EXPECT_EQ(Panel->Filled.Bottom, 54) << "6 pixels lower";
    EXPECT_EQ(Panel->Filled.Left, 0);
    EXPECT_EQ(Pixel(99, 2), clBlue) << "the parent's colour beside the shadow";
    EXPECT_EQ(Pixel(95, 30), clGray) << "the shadow";
    EXPECT_EQ(Pixel(96, 30), clBlue);
    EXPECT_EQ(Pixel(50, 30), clWhite) << "the body";
    // A shadow of width 0 leaves its edge at the panel's edge.
    Panel->GetShadow()->SetHorizSize(0);
    DrawPanel();
    EXPECT_EQ(Panel->Filled.Left, 0);
    EXPECT_EQ(Panel->Filled.Right, 100);
}

// An emboss of size 2 is expected to push the body's top-left corner to (4, 4) while its right
// edge stays at 100.
TEST_F(PanelDraw, EmbossMovesTheBodyTheOtherWay) {
    Panel->GetEmboss()->SetVisible(true);
    Panel->GetEmboss()->SetSmooth(false);
    Panel->GetEmboss()->SetColor(clGray);
    Panel->GetEmboss()->SetHorizSize(2);
    Panel->GetEmboss()->SetVertSize(2);
    DrawPanel();
    EXPECT_EQ(Panel->Filled.Left, 4);
    EXPECT_EQ(Panel->Filled.Top, 4);
    EXPECT_EQ(Panel->Filled.Right, 100);
    EXPECT_EQ(Pixel(3, 30), clGray) << "the emboss on the upper left";
    EXPECT_EQ(Pixel(2, 30), clBlue);
}

TEST_F(PanelDraw, BevelColours) {
    struct Case {
        TBevelCut Bevel;
        TColor TopLeft, BottomRight;
    };
    const TColor Hi = ColorToRGB(clBtnHighlight), Sh = ColorToRGB(clBtnShadow);
    // bvSpace is expected to draw the highlight colour on all four sides.
    const Case Cases[] = {{bvRaised, Hi, Sh}, {bvLowered, Sh, Hi}, {bvSpace, Hi, Hi}};
    Panel->SetColor(clRed);
    for (const Case& C : Cases) {
        Panel->SetBevelOuter(C.Bevel);
        Panel->SetBevelWidth(2);
        DrawPanel();
        SCOPED_TRACE(int(C.Bevel));
        EXPECT_EQ(Pixel(0, 30), C.TopLeft);
        EXPECT_EQ(Pixel(1, 30), C.TopLeft);
        EXPECT_EQ(Pixel(50, 0), C.TopLeft);
        EXPECT_EQ(Pixel(99, 30), C.BottomRight);
        EXPECT_EQ(Pixel(50, 58), C.BottomRight);
        EXPECT_EQ(Pixel(2, 30), clRed) << "two pixels wide";
    }
    // A bevel wider than half the panel is cut to half.
    Resize(6, 6);
    Panel->SetBevelOuter(bvRaised);
    Panel->SetBevelWidth(50);
    DrawPanel();
    EXPECT_EQ(Pixel(2, 1), Hi);
    EXPECT_EQ(Pixel(3, 4), Sh);
}

TEST_F(PanelDraw, BorderPenMakesTheBodySmaller) {
    Panel->GetBorder()->SetColor(clBlack);
    Panel->GetBorder()->Show();
    // For border width W the outermost W pixels are black and the bevel starts right inside them,
    // on both sides.
    for (Integer W : {1, 3}) {
        SCOPED_TRACE(W);
        Panel->GetBorder()->SetWidth(W);
        Panel->SetBevelOuter(bvRaised);
        Panel->SetBevelWidth(1);
        DrawPanel();
        EXPECT_EQ(Pixel(W - 1, 30), clBlack);
        EXPECT_EQ(Pixel(W, 30), ColorToRGB(clBtnHighlight)) << "the bevel just inside";
        EXPECT_EQ(Pixel(99 - W, 30), ColorToRGB(clBtnShadow));
        EXPECT_EQ(Pixel(100 - W, 30), clBlack);
    }
    // Printing without panel painting: the border but no bevel.
    PrintZelPanel = false;
    Panel->Printing = true;
    Panel->GetBorder()->SetWidth(1);
    Bitmap->GetCanvas()->GetBrush()->SetColor(clYellow);
    Bitmap->GetCanvas()->FillRect(TRect{0, 0, 100, 60});
    // Without the buffer the pass draws straight onto the yellow prefill, so any pixel the pass
    // leaves stays yellow.
    Panel->SetBufferedDisplay(false);
    DrawPanel();
    PrintZelPanel = true;
    Panel->Printing = false;
    EXPECT_EQ(Pixel(0, 30), clBlack);
    EXPECT_EQ(Pixel(1, 30), clYellow) << "no bevel, no background";
}

TEST_F(PanelDraw, BackImageModes) {
    Resize(100, 60);
    auto Red = Picture(51, 20, clRed);
    Panel->GetBackImage()->SetGraphic(Red.get());
    struct Case {
        TZelBackImageMode Mode;
        TPoint Red, NotRed;
        const char* What;
    };
    // A NotRed point of (-1, -1) means no second pixel is checked; centring computes (100 - 51) /
    // 2 = 24, so column 24 is red and column 23 white.
    const Case Cases[] = {
        {pbmStretch, {99, 59}, {-1, -1}, "stretched over the panel"},
        {pbmTile, {99, 59}, {-1, -1}, "tiles cover the panel"},
        {pbmCenter, {24, 20}, {23, 20}, "51 pixels centred in 100 start at 24"},
        {pbmCustom, {10, 5}, {9, 5}, "placed at Left 10, Top 5"},
    };
    // Left and Top are set once for all cases; the test expects only pbmCustom to place the
    // picture by them.
    Panel->GetBackImage()->SetLeft(10);
    Panel->GetBackImage()->SetTop(5);
    for (const Case& C : Cases) {
        Panel->SetBackImageMode(C.Mode);
        DrawPanel();
        SaveTestPicture(Bitmap.get(), std::string("panel_backimage_") + std::to_string(C.Mode));
        EXPECT_EQ(Pixel(C.Red.X, C.Red.Y), clRed) << C.What;
        if (C.NotRed.X >= 0) {
            EXPECT_EQ(Pixel(C.NotRed.X, C.NotRed.Y), clWhite) << C.What;
        }
    }
    // A picture wider than the panel, centred, starts left of the edge: 151 in 100 at -25.
    auto Check = std::make_unique<TBitmap>();
    Check->SetSize(151, 60);
    Check->GetCanvas()->GetBrush()->SetColor(clRed);
    Check->GetCanvas()->FillRect(TRect{0, 0, 151, 60});
    Check->GetCanvas()->GetBrush()->SetColor(clGreen);
    Check->GetCanvas()->FillRect(TRect{25, 0, 26, 60});
    Panel->GetBackImage()->SetGraphic(Check.get());
    Panel->SetBackImageMode(pbmCenter);
    DrawPanel();
    EXPECT_EQ(Pixel(0, 30), clGreen);
    EXPECT_EQ(Pixel(1, 30), clRed);
    // Inside: the panel pass leaves it to the back wall.
    Panel->SetBackImageInside(true);
    EXPECT_TRUE(Panel->GetBackImageInside());
    DrawPanel();
    EXPECT_EQ(Pixel(50, 30), clWhite);
}

TEST_F(PanelDraw, BackImageSettingsWithoutGraphic) {
    // Without a graphic both setters are refused and the getters stay false.
    Panel->SetBackImageInside(true);
    EXPECT_FALSE(Panel->GetBackImageInside()) << "no graphic";
    Panel->SetBackImageTransp(true);
    EXPECT_FALSE(Panel->GetBackImageTransp());
    EXPECT_FALSE(Panel->HasBackImage());
    DrawPanel();
    EXPECT_EQ(Pixel(50, 30), clWhite);
}

TEST_F(PanelDraw, UndecodablePictureIsLeftOutAfterOneFailure) {
    // A JPEG whose header reads but whose data does not decode.
    TJPEGImage Jpeg;
    const std::vector<Byte> Data = TruncatedJpeg();
    TMemoryStream M;
    M.WriteBuffer(Data.data(), Integer(Data.size()));
    M.SetPosition(0);
    Jpeg.LoadFromStream(&M);
    int Messages = 0;
    // The sink counts message boxes instead of showing them and answers 1; the previous sink is
    // put back before the checks.
    TMessageBoxSink Previous = SetMessageBoxSink([&](const String&, const String&, UINT) {
        ++Messages;
        return 1;
    });
    Panel->GetBackImage()->SetGraphic(&Jpeg);
    ASSERT_TRUE(Panel->HasBackImage());
    // With a filter the picture is decoded again at every draw: still one message only.
    Panel->GetBackImage()->GetFilters()->Add(TInvertFilter::StaticClass());
    for (int I = 0; I < 3; ++I)
        EXPECT_NO_THROW(DrawPanel());
    SetMessageBoxSink(Previous);
    EXPECT_LE(Messages, 1);
    EXPECT_EQ(Pixel(50, 30), clWhite) << "drawn without the picture";
    EXPECT_TRUE(Panel->GetBackImage()->Broken());
}

TEST_F(PanelDraw, BadSizesDrawNothingWrong) {
    // Rectangles that are empty, of negative size and inverted, drawn with an oversized round
    // corner, a large shadow and a tiled picture, must not throw.
    const TRect Rects[] = {{0, 0, 0, 0}, {0, 0, -10, -5}, {10, 10, 5, 5}};
    Panel->GetGradient()->SetVisible(true);
    Panel->SetBorderRound(500);
    Panel->GetBorder()->Show();
    Panel->GetShadow()->SetSize(40);
    auto Red = Picture(7, 5, clRed);
    Panel->GetBackImage()->SetGraphic(Red.get());
    Panel->SetBackImageMode(pbmTile);
    for (const TRect& R : Rects)
        EXPECT_NO_THROW(Panel->Draw(Bitmap->GetCanvas(), R));
    // Margins of 300 on all four sides exceed the panel; the chart rectangle must still not end
    // left of its start.
    for (Integer I = 0; I < 4; ++I)
        Panel->SetMargin(I, 300);
    EXPECT_NO_THROW(DrawPanel());
    EXPECT_GE(Panel->ChartRect.Right, Panel->ChartRect.Left);
    // A zero-sized panel must also survive the drawing call that takes no canvas.
    Panel->SetBounds(0, 0, 0, 0);
    EXPECT_NO_THROW(Panel->Draw());
}

TEST_F(PanelDraw, CustomChartRectKeepsThePreviousRectangle) {
    DrawPanel();
    const TRect Previous = Panel->ChartRect;
    // While the custom rectangle is empty, the previous chart rectangle is kept and the new margin
    // has no effect.
    Panel->SetCustomChartRect(true);
    Panel->SetMargin(0, 30);
    DrawPanel();
    EXPECT_EQ(Panel->ChartRect.Left, Previous.Left) << "the empty custom rectangle took it";
    Panel->SetCustomChartRectangle(TRect{5, 6, 50, 40});
    DrawPanel();
    // The rectangle from 5 to 50 gives a chart width of 50 - 5 = 45.
    EXPECT_EQ(Panel->ChartRect.Left, 5);
    EXPECT_EQ(Panel->ChartWidth, 45);
}

TEST_F(PanelDraw, PaintReusesAValidBuffer) {
    int Passes = 0;
    Panel->Contents = [&](THookPanel*) { ++Passes; };
    Panel->Draw();
    EXPECT_EQ(Passes, 1);
    EXPECT_TRUE(Panel->Canvas()->ReDrawBitmap()) << "the buffer is valid after a pass";
    // With AutoRepaint off, Invalidate leaves the buffer marked valid; with it on, a colour change
    // and Invalidate mark it stale.
    Panel->AutoRepaint = false;
    Panel->Invalidate();
    EXPECT_TRUE(Panel->Canvas()->ReDrawBitmap()) << "without AutoRepaint nothing is marked";
    Panel->AutoRepaint = true;
    Panel->SetColor(clRed);
    Panel->Invalidate();
    EXPECT_FALSE(Panel->Canvas()->ReDrawBitmap());
    // A new size makes the buffer stale too.
    Panel->Draw();
    // A new size alone marks the buffer stale.
    Panel->SetBounds(0, 0, 90, 50);
    EXPECT_FALSE(Panel->Canvas()->ReDrawBitmap());
}

TEST_F(PanelDraw, ReplacingTheCanvas) {
    TCanvas3D* Old = Panel->Canvas();
    // A null canvas is ignored and the current canvas stays.
    Panel->SetInternalCanvas(nullptr);
    EXPECT_EQ(Panel->Canvas(), Old);
    Panel->SetBufferedDisplay(false);
    auto* New = new TZelCanvas3D;
    Panel->SetInternalCanvas(New);
    EXPECT_EQ(Panel->Canvas(), New);
    // The new canvas is expected to draw onto the panel's own window canvas.
    EXPECT_EQ(New->TargetCanvas, Panel->GetCanvas());
}

TEST_F(PanelDraw, CheckBoxesAndRadioButtons) {
    Bitmap->GetCanvas()->GetBrush()->SetColor(clRed);
    Bitmap->GetCanvas()->FillRect(TRect{0, 0, 100, 60});
    ZelDrawCheckBox(2, 2, Bitmap->GetCanvas(), true, clRed);
    ZelDrawCheckBox(20, 2, Bitmap->GetCanvas(), false, clRed);
    // The final false draws a radio button instead of a check box, so its corner keeps the red
    // background.
    ZelDrawCheckBox(40, 2, Bitmap->GetCanvas(), true, clRed, false);
    SaveTestPicture(Bitmap.get(), "panel_checkboxes");
    EXPECT_EQ(Pixel(2, 2), TColor(0x808080)) << "sunken frame";
    EXPECT_EQ(Pixel(14, 14), clWhite);
    // The box spans 13 pixels from (2, 2), so (14, 14) is its white inside and (15, 15) the red
    // background.
    EXPECT_EQ(Pixel(15, 15), clRed) << "13 pixels";
    EXPECT_EQ(Pixel(2 + 6, 2 + 7), clBlack) << "the tick";
    EXPECT_EQ(Pixel(20 + 6, 2 + 7), clWhite) << "no tick";
    EXPECT_EQ(Pixel(40 + 5, 2 + 5), clBlack) << "the radio dot";
    EXPECT_EQ(Pixel(40, 2), clRed) << "the radio's corner stays";
}

} // namespace
