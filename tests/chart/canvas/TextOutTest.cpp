// Text output of the GDI canvas: placement by alignment, shadow and emboss offsets, outline,
// gradient fill, rotation, zoomed size and rendering quality.
#include "CanvasCoreFixture.h"

#include "chart/canvas/ZelFilters.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The bounding rectangle (right and bottom excluded) of the pixels of one colour; empty
// when there are none.
TRect Box(TBitmap& B, TColor Color) {
    // R starts inside out, with Left and Top at the largest value and Right and Bottom at the
    // smallest, so the first matching pixel sets all four edges. If nothing matches, Left stays
    // INT32_MAX and an empty TRect is returned.
    TRect R{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    TCanvas* C = B.GetCanvas();
    for (Integer Y = 0; Y < B.GetHeight(); ++Y)
        for (Integer X = 0; X < B.GetWidth(); ++X)
            if (C->GetPixel(X, Y) == Color) {
                R.Left = std::min(R.Left, X);
                R.Top = std::min(R.Top, Y);
                // Right and Bottom lie one past the last matching pixel, so a single pixel at (4,
                // 7) gives {4, 7, 5, 8}.
                R.Right = std::max(R.Right, X + 1);
                R.Bottom = std::max(R.Bottom, Y + 1);
            }
    return R.Left == INT32_MAX ? TRect{} : R;
}

// Returns false at the first pixel whose exact colour is not in Allowed, so any blended or
// antialiased shade makes it fail.
bool OnlyPureColours(TBitmap& B, std::initializer_list<TColor> Allowed) {
    TCanvas* C = B.GetCanvas();
    for (Integer Y = 0; Y < B.GetHeight(); ++Y)
        for (Integer X = 0; X < B.GetWidth(); ++X) {
            const TColor P = C->GetPixel(X, Y);
            if (std::find(Allowed.begin(), Allowed.end(), P) == Allowed.end()) return false;
        }
    return true;
}

// The fixture keeps one 20-point font that each test changes and assigns to C. Normal quality
// keeps glyph pixels pure black, so Box can find them by exact colour.
class TextOutput : public BitmapCanvas {
protected:
    void SetUp() override {
        BitmapCanvas::SetUp();
        Font = std::make_unique<TZelFont>(TNotifyEvent{});
        Font->SetSize(20);
        Font->SetQuality(fqNormal); // no antialiasing: exact colours
    }
    void Clear() {
        Bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
        Bmp.GetCanvas()->GetBrush()->SetStyle(bsSolid);
        Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
        // ResetState comes after the white fill, so the next drawing starts from the canvas's
        // reset state rather than from what the previous step set.
        C.ResetState();
    }
    // The black box of the text drawn plainly at (X, Y).
    TRect PlainBox(const String& Text, Integer X, Integer Y) {
        Clear();
        // Plain is a copy of Font with its shadow and emboss removed, so the box is that of the
        // bare glyphs while Font keeps its effects for the caller.
        TZelFont Plain(TNotifyEvent{});
        Plain.Assign(Font.get());
        Plain.SetShadow(nullptr);
        Plain.SetEmboss(nullptr);
        C.AssignFont(&Plain);
        C.TextOut(X, Y, Text);
        const TRect R = Box(Bmp, clBlack);
        // The bitmap is cleared again so the caller starts drawing on a blank picture.
        Clear();
        return R;
    }
    // R is taken by value, so the caller's rectangle is not moved.
    static TRect Shift(TRect R, Integer DX, Integer DY) {
        OffsetRect(R, DX, DY);
        return R;
    }
    std::unique_ptr<TZelFont> Font;
};

TEST_F(TextOutput, AlignmentReferencePoints) {
    const TRect Left = PlainBox("Ab", 60, 10);
    // The other checks need a reference box, so an empty one stops the test here.
    ASSERT_FALSE(IsRectEmpty(Left));
    EXPECT_GE(Left.Left, 60);
    // Left-aligned text starts at X, up to 3 pixels in for the glyph's side bearing.
    EXPECT_LE(Left.Left, 63);

    C.AssignFont(Font.get());
    C.SetTextAlign(ZelTA_RIGHT);
    C.TextOut(60, 10, "Ab");
    const TRect Right = Box(Bmp, clBlack);
    EXPECT_LE(Right.Right, 60);
    EXPECT_GE(Right.Right, 57);
    // Right alignment moves the text without changing its width.
    EXPECT_EQ(Right.Right - Right.Left, Left.Right - Left.Left);

    Clear();
    C.AssignFont(Font.get());
    C.SetTextAlign(ZelTA_CENTER);
    C.TextOut(60, 10, "Ab");
    const TRect Center = Box(Bmp, clBlack);
    // Centred text has the midpoint of its box within 3 pixels of X = 60.
    EXPECT_LE(std::abs((Center.Left + Center.Right) / 2 - 60), 3);
}

TEST_F(TextOutput, ShadowAndEmbossOffsets) {
    const TRect Plain = PlainBox("H", 20, 10);
    ASSERT_FALSE(IsRectEmpty(Plain));

    // Positive sizes: the shadow moves; negative sizes: the text moves instead.
    struct Case {
        Integer Size;
        TPoint ShadowShift, TextShift;
    } Cases[] = {{5, {5, 5}, {0, 0}}, {-5, {0, 0}, {5, 5}}};
    for (const Case& K : Cases) {
        TZelShadow* S = Font->GetShadow();
        S->SetColor(clRed);
        S->SetSize(K.Size);
        // A smooth shadow would be blurred into shades, which Box could not find by exact colour.
        S->SetSmooth(false);
        C.AssignFont(Font.get());
        C.TextOut(20, 10, "H");
        EXPECT_EQ(Box(Bmp, clBlack), Shift(Plain, K.TextShift.X, K.TextShift.Y)) << K.Size;
        const TRect Red = Box(Bmp, clRed);
        const TRect Shadow = Shift(Plain, K.ShadowShift.X, K.ShadowShift.Y);
        // The text covers part of its shadow: only the shadow's far corner is sure.
        EXPECT_EQ(Red.Right, Shadow.Right) << K.Size;
        EXPECT_EQ(Red.Bottom, Shadow.Bottom) << K.Size;
        Clear();
    }

    // The shadow is removed so that only the emboss adds colour to the next drawing.
    Font->SetShadow(nullptr);
    TZelEmboss* E = Font->GetEmboss();
    E->SetVisible(true);
    E->SetColor(clBlue);
    E->SetSize(1);
    C.AssignFont(Font.get());
    C.TextOut(20, 10, "H");
    const TRect Blue = Box(Bmp, clBlue);
    // An emboss of size 1 shows one pixel up and to the left of the glyph, and the black text
    // stays exactly where plain text is.
    EXPECT_EQ(Blue.Left, Plain.Left - 1);
    EXPECT_EQ(Blue.Top, Plain.Top - 1);
    EXPECT_EQ(Box(Bmp, clBlack), Plain);
}

TEST_F(TextOutput, OutlineOnlyAndGradientOutline) {
    Font->SetSize(40);
    Font->SetStyle(TFontStyles{fsBold});
    const TRect Plain = PlainBox("I", 20, 5);
    ASSERT_FALSE(IsRectEmpty(Plain));
    const Integer MidX = (Plain.Left + Plain.Right) / 2, MidY = (Plain.Top + Plain.Bottom) / 2;

    // A visible outline on a font without colour: only the letters' outlines.
    Font->GetOutLine()->Show();
    Font->GetOutLine()->SetColor(clRed);
    Font->SetColor(clNone);
    C.AssignFont(Font.get());
    C.TextOut(20, 5, "I");
    EXPECT_FALSE(IsRectEmpty(Box(Bmp, clRed)));
    EXPECT_TRUE(IsRectEmpty(Box(Bmp, clBlack)));
    EXPECT_EQ(Px(MidX, MidY), clWhite);

    // A gradient with Outline fills the widened outline stroke and draws no pen outline.
    Clear();
    Font->SetColor(clBlack);
    TZelFontGradient* G = Font->GetGradient();
    G->SetStartColor(clLime);
    G->SetEndColor(clLime);
    G->SetVisible(true);
    // The outline is still shown, yet no red appears: with Outline set, the lime gradient fills
    // the stroke in place of the pen outline.
    G->SetOutline(true);
    C.AssignFont(Font.get());
    C.TextOut(20, 5, "I");
    EXPECT_FALSE(IsRectEmpty(Box(Bmp, clLime)));
    EXPECT_TRUE(IsRectEmpty(Box(Bmp, clRed)));
    EXPECT_EQ(Px(MidX, MidY), clWhite);
}

TEST_F(TextOutput, RightAlignedGradientFillsUpToX) {
    TZelFontGradient* G = Font->GetGradient();
    G->SetStartColor(clLime);
    G->SetEndColor(clLime);
    G->SetVisible(true);
    C.AssignFont(Font.get());
    C.SetTextAlign(ZelTA_RIGHT);
    C.TextOut(80, 10, "HH");
    const TRect Lime = Box(Bmp, clLime);
    ASSERT_FALSE(IsRectEmpty(Lime));
    // With right alignment the gradient-filled glyphs end at or up to 4 pixels left of X = 80, and
    // the gradient replaces the black fill entirely.
    EXPECT_LE(Lime.Right, 80);
    EXPECT_GE(Lime.Right, 76);
    EXPECT_TRUE(IsRectEmpty(Box(Bmp, clBlack)));
}

TEST_F(TextOutput, RotationZoomAndQuality) {
    C.AssignFont(Font.get());
    C.RotateLabel(40, 70, "WWW", 450); // one full turn more than 90 degrees
    const TRect Up = Box(Bmp, clBlack);
    ASSERT_FALSE(IsRectEmpty(Up));
    // A box taller than wide shows the label was turned on end.
    EXPECT_GT(Up.Bottom - Up.Top, Up.Right - Up.Left);
    // The text runs upward from the point at Y = 70, so nothing is drawn more than a pixel below
    // it.
    EXPECT_LE(Up.Bottom, 71);

    Clear();
    C.AssignFont(Font.get());
    C.RotateLabel(10, 10, "WWW", 0);
    const TRect Flat = Box(Bmp, clBlack);
    EXPECT_GT(Flat.Right - Flat.Left, Flat.Bottom - Flat.Top);
    EXPECT_TRUE(OnlyPureColours(Bmp, {clWhite, clBlack})); // non-antialiased quality

    // A zoom that would make a 1-point font 0 points keeps it at 1.
    Clear();
    Font->SetSize(1);
    C.AssignFont(Font.get());
    // At zoom 0.5 a 1-point font would become 0 points; with UseFontZoom on, the text must still
    // stay at most 4 pixels tall.
    C.ZoomFactor = 0.5;
    C.UseFontZoom = true;
    C.TextOut3D(10, 10, 0, "WWW");
    const TRect Tiny = Box(Bmp, clBlack);
    EXPECT_LE(Tiny.Bottom - Tiny.Top, 4);
}

TEST_F(TextOutput, PictureFillAndSoftShadow) {
    Font->SetSize(40);
    Font->SetStyle(TFontStyles{fsBold});
    const TRect Plain = PlainBox("I", 20, 5);
    TBitmap Red;
    Red.SetPixelFormat(pf24bit);
    Red.SetSize(4, 4);
    Red.GetCanvas()->GetBrush()->SetColor(clRed);
    Red.GetCanvas()->FillRect(TRect{0, 0, 4, 4});
    // The 4 x 4 red bitmap becomes the font's picture: the glyph's middle is red, no black is
    // left, and a point just right of the glyph stays white.
    Font->GetPicture()->SetGraphic(&Red);
    C.AssignFont(Font.get());
    C.TextOut(20, 5, "I");
    EXPECT_EQ(Px((Plain.Left + Plain.Right) / 2, (Plain.Top + Plain.Bottom) / 2), clRed);
    EXPECT_TRUE(IsRectEmpty(Box(Bmp, clBlack)));
    EXPECT_EQ(Px(Plain.Right + 2, Plain.Top), clWhite); // only the letters are filled

    // A smooth shadow drawn into the buffer is blurred: it leaves shades of its colour.
    Font->SetPicture(nullptr);
    TZelShadow* S = Font->GetShadow();
    S->SetColor(clBlack);
    S->SetSize(4);
    S->SetSmooth(true);
    // A separate canvas drawing into its own buffer; the check reads Buffered.GetBitmap(), not
    // Dest.
    TZelCanvas3D Buffered;
    TBitmap Dest;
    Dest.SetSize(W, H);
    Buffered.InitWindow(Dest.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, W, H});
    Buffered.ResetState();
    Buffered.Brush->SetColor(clWhite);
    Buffered.FillRect(TRect{0, 0, W, H});
    Buffered.AssignFont(Font.get());
    Buffered.TextOut(20, 5, "I");
    EXPECT_FALSE(OnlyPureColours(*Buffered.GetBitmap(), {clWhite, clBlack}));
}

TEST_F(TextOutput, PlainTextWithoutChartFont) {
    // The canvas's own font is set directly, without AssignFont. The check only needs some pixel
    // other than white, so antialiased red passes as well.
    C.Font->SetColor(clRed);
    C.Font->SetSize(14);
    C.TextOut(5, 5, "Plain");
    EXPECT_FALSE(OnlyPureColours(Bmp, {clWhite}));
}

} // namespace
