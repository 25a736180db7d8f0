/*
 * Tests the bitmap, canvas and icon classes: bitmaps of each pixel format are created, drawn on
 * through their canvas, read and written through scan lines, resized, converted and streamed as
 * BMP data. Canvas drawing and scan-line access act on the same pixels, so a test writes through
 * one and reads through the other. Loading is checked against hand-built and patched BMP files,
 * including run-length ones that are corrupt, truncated or that run off the picture, where a
 * failed load must leave the bitmap empty. Transparent drawing is compared pixel for pixel against
 * a mask-and-picture reference built with StretchBlt.
 */
#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/gdi/private/GdiQt.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// Pairs a pixel format with the bits a pixel that a saved BMP header is expected to carry;
// pfDevice is expected to save as 32 bits.
struct TFormatCase {
    TPixelFormat Format;
    int Bits;
};

const TFormatCase AllFormats[] = {{pfDevice, 32}, {pf1bit, 1},   {pf4bit, 4},   {pf8bit, 8},
                                  {pf15bit, 16},  {pf16bit, 16}, {pf24bit, 24}, {pf32bit, 32}};

// Copies every byte the stream holds, whatever its current position.
std::vector<Byte> StreamBytes(TMemoryStream& S) {
    const Byte* p = static_cast<const Byte*>(S.Memory());
    return std::vector<Byte>(p, p + S.Size());
}

} // namespace

TEST(Bitmap, NewBitmapIsEmptyAndSizedBitmapsAreWhiteInEveryFormat) {
    TBitmap empty;
    EXPECT_TRUE(empty.GetEmpty());
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetPixelFormat(), pfDevice);
    for (const auto& f : AllFormats) {
        TBitmap b;
        b.SetPixelFormat(f.Format);
        b.SetSize(9, 3);
        EXPECT_FALSE(b.GetEmpty());
        // Each pixel of a freshly sized bitmap reads white in each format, the 1-bit one included.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(b.GetCanvas()->GetPixel(x, y), clWhite) << f.Bits << " " << x << "," << y;
    }
}

TEST(Bitmap, ScanLinesHoldBlueGreenRed) {
    TBitmap b24;
    b24.SetPixelFormat(pf24bit);
    b24.SetSize(4, 2);
    b24.GetCanvas()->SetPixel(1, 1, RGB(10, 20, 30));
    const Byte* row = static_cast<const Byte*>(b24.ScanLine(1));
    // At 3 bytes a pixel, pixel 1 starts at byte 3, stored blue, green, red.
    EXPECT_EQ(row[3], 30); // blue
    EXPECT_EQ(row[4], 20); // green
    EXPECT_EQ(row[5], 10); // red
    // Writing a row shows on the canvas; row 0 is the top.
    Byte* top = static_cast<Byte*>(b24.ScanLine(0));
    top[0] = 0xFF;
    top[1] = 0;
    top[2] = 0;
    EXPECT_EQ(b24.GetCanvas()->GetPixel(0, 0), clBlue);

    TBitmap b32;
    b32.SetPixelFormat(pf32bit);
    b32.SetSize(3, 3);
    b32.GetCanvas()->SetPixel(2, 0, RGB(1, 2, 3));
    const Byte* r32 = static_cast<const Byte*>(b32.ScanLine(0));
    // At 4 bytes a pixel, pixel 2 starts at byte 8.
    EXPECT_EQ(r32[8], 3);
    EXPECT_EQ(r32[9], 2);
    EXPECT_EQ(r32[10], 1);
    // Row 2 is the last of three, so rows count from the top in both directions.
    Byte* bottom = static_cast<Byte*>(b32.ScanLine(2));
    bottom[0] = 0;
    bottom[1] = 0xFF;
    bottom[2] = 0;
    EXPECT_EQ(b32.GetCanvas()->GetPixel(0, 2), clLime);

    // Rows outside 0 to Height - 1, and any row of an empty bitmap, raise.
    EXPECT_THROW(b32.ScanLine(3), EInvalidGraphicOperation);
    EXPECT_THROW(b32.ScanLine(-1), EInvalidGraphicOperation);
    TBitmap none;
    EXPECT_THROW(none.ScanLine(0), EInvalidGraphicOperation);
}

TEST(Bitmap, LowDepthScanLinesUseTheirOwnLayout) {
    TBitmap b4;
    b4.SetPixelFormat(pf4bit);
    b4.SetSize(3, 1);
    Byte* row = static_cast<Byte*>(b4.ScanLine(0));
    // Two pixels a byte, high nibble first: VGA red (9) then blue (12), white (15) after.
    EXPECT_EQ(row[0], 0xFF);
    row[0] = 0x9C;
    EXPECT_EQ(b4.GetCanvas()->GetPixel(0, 0), clRed);
    EXPECT_EQ(b4.GetCanvas()->GetPixel(1, 0), clBlue);
    EXPECT_EQ(b4.GetCanvas()->GetPixel(2, 0), clWhite);

    TBitmap b1;
    b1.SetPixelFormat(pf1bit);
    b1.SetSize(10, 1);
    Byte* bits = static_cast<Byte*>(b1.ScanLine(0));
    // In a 10-pixel row the clear high bit is pixel 0, palette entry 0, and the set bits after it
    // are white.
    bits[0] = 0x7F; // first pixel black, highest bit first
    EXPECT_EQ(b1.GetCanvas()->GetPixel(0, 0), clBlack);
    EXPECT_EQ(b1.GetCanvas()->GetPixel(1, 0), clWhite);

    // Drawing on an 8-bit bitmap lands in its palette indexes.
    TBitmap b8;
    b8.SetPixelFormat(pf8bit);
    b8.SetSize(4, 4);
    b8.GetCanvas()->GetBrush()->SetColor(clBlack);
    b8.GetCanvas()->FillRect(Rect(0, 0, 2, 4));
    const Byte* r8 = static_cast<const Byte*>(b8.ScanLine(1));
    EXPECT_EQ(r8[0], 0); // black is the first entry of the colour cube
    // Column 3 lies outside the black fill of columns 0 and 1, so it holds a white entry, not 0.
    EXPECT_NE(r8[3], 0);
    EXPECT_EQ(b8.GetCanvas()->GetPixel(3, 1), clWhite);
}

TEST(Bitmap, ResizingKeepsThePictureAndFillsWhite) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(2, 2);
    b.GetCanvas()->SetPixel(1, 1, clRed);
    // Growing from 2 x 2 keeps pixel (1, 1); the new area is white.
    b.SetSize(4, 3);
    EXPECT_EQ(b.GetCanvas()->GetPixel(1, 1), clRed);
    EXPECT_EQ(b.GetCanvas()->GetPixel(3, 2), clWhite);
    b.SetWidth(1);
    EXPECT_EQ(b.GetWidth(), 1);
    EXPECT_EQ(b.GetHeight(), 3);
    // A negative height leaves the bitmap empty.
    b.SetHeight(-5);
    EXPECT_TRUE(b.GetEmpty());
}

TEST(Bitmap, AbsurdSizesAreRefused) {
    TBitmap b;
    b.SetSize(10, 10);
    EXPECT_THROW(b.SetSize(100000, 100000), EOutOfResources);
    EXPECT_THROW(b.SetSize(40000, 10), EOutOfResources);
    // Failed resizes leave the old size in place.
    EXPECT_EQ(b.GetWidth(), 10); // unchanged
    // The earlier EXPECT_THROW proves the throw; this block checks only the message text.
    try {
        b.SetSize(100000, 100000);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Out of system resources");
    }
}

TEST(Bitmap, PixelFormatChangesKeepColours) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(3, 1);
    b.GetCanvas()->SetPixel(0, 0, RGB(200, 100, 50));
    b.SetPixelFormat(pf32bit);
    EXPECT_EQ(b.GetCanvas()->GetPixel(0, 0), RGB(200, 100, 50));
    b.SetPixelFormat(pf24bit);
    EXPECT_EQ(b.GetCanvas()->GetPixel(0, 0), RGB(200, 100, 50));
    // Only (2, 0), which was white, is checked after the drop to 1 bit.
    b.SetPixelFormat(pf1bit);
    EXPECT_EQ(b.GetCanvas()->GetPixel(2, 0), clWhite);
    EXPECT_THROW(b.SetPixelFormat(pfCustom), EInvalidGraphic);
}

TEST(Bitmap, BmpRoundTripInEveryFormat) {
    for (const auto& f : AllFormats) {
        TBitmap a;
        a.SetPixelFormat(f.Format);
        // A width of 13 is no multiple of 4 bytes a row in the 1-, 4-, 8-, 16- and 24-bit formats,
        // so those rows carry padding.
        a.SetSize(13, 5);
        TCanvas* c = a.GetCanvas();
        c->SetPixel(0, 0, clBlack);
        c->SetPixel(12, 4, clBlack);
        c->SetPixel(5, 2, clBlack);
        TMemoryStream s;
        a.SaveToStream(&s);
        std::vector<Byte> bytes = StreamBytes(s);
        // More than 54 bytes means pixel data follows the 14-byte file header and the 40-byte info
        // header.
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        // Byte 28 is 14 bytes into the info header.
        EXPECT_EQ(bytes[28], f.Bits) << f.Bits; // bits a pixel in the info header

        s.SetPosition(0);
        TBitmap b;
        b.LoadFromStream(&s);
        EXPECT_EQ(b.GetWidth(), 13);
        EXPECT_EQ(b.GetHeight(), 5);
        // A pfDevice bitmap comes back as pf32bit.
        EXPECT_EQ(b.GetPixelFormat(), f.Format == pfDevice ? pf32bit : f.Format) << f.Bits;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x) {
                const bool black = (x == 0 && y == 0) || (x == 12 && y == 4) || (x == 5 && y == 2);
                ASSERT_EQ(b.GetCanvas()->GetPixel(x, y), black ? clBlack : clWhite)
                    << f.Bits << " " << x << "," << y;
            }
    }
}

// Bytes written after a saved BMP must stay unread: loading stops where the saved picture ended.
TEST(Bitmap, BmpStopsAtItsOwnSizeInALongerStream) {
    TBitmap a;
    a.SetPixelFormat(pf24bit);
    a.SetSize(2, 2);
    TMemoryStream s;
    a.SaveToStream(&s);
    const Int64 end = s.Size();
    const char tail[] = "tail";
    s.WriteBuffer(tail, 4);
    s.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(&s);
    EXPECT_EQ(s.Position(), end);
}

TEST(Bitmap, CorruptOrTruncatedBmpRaisesAndLeavesTheBitmapEmpty) {
    TBitmap good;
    good.SetPixelFormat(pf24bit);
    good.SetSize(16, 16);
    TMemoryStream s;
    good.SaveToStream(&s);
    const std::vector<Byte> bytes = StreamBytes(s);

    // Starts each load from a 3 x 3 bitmap, so an empty result proves the failure cleared it;
    // returns the message, "too big" for a resource error, or "loaded".
    auto load = [](std::vector<Byte> data) {
        TBitmap b;
        b.SetSize(3, 3);
        TMemoryStream m;
        if (!data.empty())
            m.WriteBuffer(data.data(), static_cast<Integer>(data.size()));
        m.SetPosition(0);
        try {
            b.LoadFromStream(&m);
        } catch (const EInvalidGraphic& e) {
            EXPECT_TRUE(b.GetEmpty());
            return String(e.Message());
        } catch (const EOutOfResources&) {
            EXPECT_TRUE(b.GetEmpty());
            return String("too big");
        }
        return String("loaded");
    };
    // Copies the good file and overwrites the bytes at the given offset.
    auto patched = [&](size_t at, std::vector<Byte> v) {
        std::vector<Byte> d = bytes;
        std::memcpy(d.data() + at, v.data(), v.size());
        return d;
    };
    EXPECT_EQ(load({}), "Bitmap image is not valid");
    // The first 100 bytes of a 16 x 16 picture stop inside its pixel data.
    EXPECT_EQ(load(std::vector<Byte>(bytes.begin(), bytes.begin() + 100)),
              "Bitmap image is not valid");
    EXPECT_EQ(load(patched(0, {'X', 'M'})), "Bitmap image is not valid");
    EXPECT_EQ(load(patched(28, {7, 0})), "Bitmap image is not valid");       // 7 bits a pixel
    EXPECT_EQ(load(patched(14, {200, 0, 0, 0})), "Bitmap image is not valid"); // header size
    EXPECT_EQ(load(patched(18, {0, 0, 0, 0})), "Bitmap image is not valid");   // width 0
    // Little-endian 0xA0 0x86 0x01 is 100000, so the width is readable but too large to allocate.
    EXPECT_EQ(load(patched(18, {0xA0, 0x86, 0x01, 0})), "too big");           // 100000 wide
    // A pixel offset of 0xFFFF points past the end of the data.
    EXPECT_EQ(load(patched(10, {0xFF, 0xFF, 0, 0})), "Bitmap image is not valid"); // pixel offset
    EXPECT_EQ(load(bytes), "loaded");
}

TEST(Bitmap, ReadsEightBitRunLengthFiles) {
    // A 4 x 2 picture: bottom row runs of palette 1 (red), top row literal 0 1 0 1.
    std::vector<Byte> f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
                           40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                           255, 255, 255, 0, 0, 0, 255, 0, // white, red
                           4, 1, 0, 0, 0, 4, 0, 1, 0, 1, 0, 1};
    // The file is shorter than 256 bytes, so its size fits in byte 2 alone.
    f[2] = static_cast<Byte>(f.size());
    TMemoryStream s;
    s.WriteBuffer(f.data(), static_cast<Integer>(f.size()));
    s.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(&s);
    EXPECT_EQ(b.GetPixelFormat(), pf8bit);
    TCanvas* c = b.GetCanvas();
    // The first row in the file is the bottom row, y = 1.
    EXPECT_EQ(c->GetPixel(0, 1), clRed);
    EXPECT_EQ(c->GetPixel(3, 1), clRed);
    EXPECT_EQ(c->GetPixel(0, 0), clWhite);
    EXPECT_EQ(c->GetPixel(1, 0), clRed);
    // Cut before the end-of-bitmap mark: refused.
    f.resize(f.size() - 2);
    TMemoryStream t;
    t.WriteBuffer(f.data(), static_cast<Integer>(f.size()));
    t.SetPosition(0);
    EXPECT_THROW(b.LoadFromStream(&t), EInvalidGraphic);
    EXPECT_TRUE(b.GetEmpty());
}

TEST(Bitmap, CanvasDrawsInto24And32BitBitmaps) {
    for (TPixelFormat pf : {pf24bit, pf32bit}) {
        TBitmap b;
        b.SetPixelFormat(pf);
        b.SetSize(20, 20);
        TCanvas* c = b.GetCanvas();
        c->GetPen()->SetColor(clRed);
        c->GetBrush()->SetColor(clBlue);
        // With the pen one pixel wide, the outline covers the edge pixels and the brush fills
        // within.
        c->Rectangle(2, 2, 10, 8);
        EXPECT_EQ(c->GetPixel(2, 2), clRed);   // outline
        EXPECT_EQ(c->GetPixel(9, 7), clRed);   // last pixel inside
        EXPECT_EQ(c->GetPixel(10, 8), clWhite); // right and bottom edge excluded
        EXPECT_EQ(c->GetPixel(5, 5), clBlue);  // filled

        c->GetBrush()->SetColor(clLime);
        c->FillRect(Rect(12, 12, 15, 15));
        EXPECT_EQ(c->GetPixel(12, 12), clLime);
        EXPECT_EQ(c->GetPixel(15, 15), clWhite);

        c->GetPen()->SetColor(clBlack);
        c->MoveTo(0, 19);
        c->LineTo(5, 19);
        EXPECT_EQ(c->GetPixel(4, 19), clBlack);
        // Drawing from (0, 19) to (5, 19) sets x = 0..4, yet the pen position moves to (5, 19).
        EXPECT_EQ(c->GetPixel(5, 19), clWhite); // the end point is left out
        EXPECT_EQ(c->GetPenPos(), Point(5, 19));

        // Pixels written through the canvas show in the scan lines and the other way round.
        c->SetPixel(19, 0, RGB(1, 2, 3));
        const Byte* row = static_cast<const Byte*>(b.ScanLine(0));
        const int bpp = pf == pf24bit ? 3 : 4;
        // Byte 0 of the pixel is blue (3) and byte 2 red (1).
        EXPECT_EQ(row[19 * bpp], 3);
        EXPECT_EQ(row[19 * bpp + 2], 1);
        c->GetPen()->SetColor(clFuchsia);
        c->MoveTo(0, 0);
        c->LineTo(3, 0);
        EXPECT_EQ(c->GetPixel(2, 0), clFuchsia);
    }
}

// One change from sizing and one from the fill.
TEST(Bitmap, ChangeEventsOfDrawingAndSizing) {
    TBitmap b;
    int changes = 0;
    b.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    b.SetSize(5, 5);
    EXPECT_EQ(changes, 1);
    b.GetCanvas()->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(b.GetModified());
}

TEST(Bitmap, TransparentDrawLeavesOutTheTransparentColour) {
    TBitmap sprite;
    sprite.SetPixelFormat(pf24bit);
    sprite.SetSize(4, 4);
    sprite.GetCanvas()->GetBrush()->SetColor(clRed);
    sprite.GetCanvas()->FillRect(Rect(1, 1, 3, 3)); // red square on white
    EXPECT_EQ(sprite.GetTransparentMode(), tmAuto);
    // In tmAuto the transparent colour comes from the bottom-left pixel, (0, 3), outside the red
    // square.
    EXPECT_EQ(sprite.GetTransparentColor(), clWhite); // the bottom-left pixel

    TBitmap dest;
    dest.SetPixelFormat(pf32bit);
    dest.SetSize(8, 8);
    dest.GetCanvas()->GetBrush()->SetColor(clGreen);
    dest.GetCanvas()->FillRect(Rect(0, 0, 8, 8));
    sprite.SetTransparent(true);
    dest.GetCanvas()->Draw(2, 2, &sprite);
    // Sprite pixel (0, 0) is white and left out; sprite (1, 1) lands on (3, 3) and sprite (3, 3)
    // on (5, 5).
    EXPECT_EQ(dest.GetCanvas()->GetPixel(2, 2), clGreen); // white left out
    EXPECT_EQ(dest.GetCanvas()->GetPixel(3, 3), clRed);
    EXPECT_EQ(dest.GetCanvas()->GetPixel(4, 4), clRed);
    EXPECT_EQ(dest.GetCanvas()->GetPixel(5, 5), clGreen);

    // A fixed transparent colour; stretched to twice the size.
    sprite.SetTransparentColor(clRed);
    EXPECT_EQ(sprite.GetTransparentMode(), tmFixed);
    // Doubled, destination (3, 3) reads sprite (1, 1) and (5, 5) reads sprite (2, 2), both red and
    // so left out, keeping what was there.
    dest.GetCanvas()->StretchDraw(Rect(0, 0, 8, 8), &sprite);
    EXPECT_EQ(dest.GetCanvas()->GetPixel(0, 0), clWhite);
    EXPECT_EQ(dest.GetCanvas()->GetPixel(3, 3), clRed); // red left out: still red from before
    EXPECT_EQ(dest.GetCanvas()->GetPixel(5, 5), clGreen);
    // Setting clDefault returns to tmAuto.
    sprite.SetTransparentColor(clDefault);
    EXPECT_EQ(sprite.GetTransparentMode(), tmAuto);

    // Not transparent: everything is copied.
    sprite.SetTransparent(false);
    dest.GetCanvas()->Draw(0, 0, &sprite);
    EXPECT_EQ(dest.GetCanvas()->GetPixel(0, 0), clWhite);
}

TEST(Bitmap, StretchDrawMirrorsAReversedRectangle) {
    for (bool transparent : {false, true}) {
        TBitmap src;
        src.SetPixelFormat(pf24bit);
        src.SetSize(2, 1);
        src.GetCanvas()->SetPixel(0, 0, clRed);
        src.GetCanvas()->SetPixel(1, 0, clBlue);
        src.SetTransparent(transparent);
        src.SetTransparentColor(clWhite); // not the bottom-left red
        TBitmap dst;
        dst.SetPixelFormat(pf24bit);
        dst.SetSize(4, 2);
        // Left 4 and right 0 reverse the rectangle, so destination columns 0..1 take source column
        // 1 (blue) and 2..3 take column 0 (red); neither is the white transparent colour, so both
        // modes draw alike.
        dst.GetCanvas()->StretchDraw(Rect(4, 0, 0, 2), &src);
        EXPECT_EQ(dst.GetCanvas()->GetPixel(0, 0), clBlue) << transparent;
        EXPECT_EQ(dst.GetCanvas()->GetPixel(3, 1), clRed) << transparent;
    }
}

// A transparent bitmap stretched straight from its picture gives the pixels of its mask ANDed
// on and the picture (black for the transparent colour) ORed on, both stretched: enlarged,
// shrunk, mirrored, partly or mostly outside the surface (a rectangle of 2^30 pixels), under a
// rectangular or a polygonal clip, in the destination formats drawn straight and in others.
TEST(Bitmap, TransparentStretchGivesTheMaskAndPicturePixels) {
    auto Pattern = [](int X, int Y) -> TColor {
        // Every third pixel along a diagonal is white, the transparent colour; the rest get
        // distinct colours.
        if ((X + 2 * Y) % 3 == 0) return clWhite; // the transparent colour
        return static_cast<TColor>(RGB((X * 37) & 255, (Y * 59) & 255, ((X + Y) * 23) & 255));
    };
    // Enlarged, shrunk to 3 x 1, mirrored on both axes, partly outside, 2^31 wide, and 2^30 tall
    // reversed.
    const TRect Rects[] = {
        Rect(3, 4, 30, 25),
        Rect(5, 5, 8, 6),
        Rect(35, 28, 2, 1),
        Rect(-50, -40, 90, 70),
        Rect(-(1 << 30), 5, 1 << 30, 25),
        Rect(7, 1 << 29, 33, -(1 << 29)),
    };
    struct TClip {
        const char* Name;
        HRGN (*Make)();
    };
    const TClip Clips[] = {
        {"no clip", [] { return HRGN(nullptr); }},
        {"rectangle", [] { return CreateRectRgn(6, 3, 27, 22); }},
        {"polygon",
         [] {
             const TPoint P[4] = {{20, 0}, {39, 15}, {20, 29}, {0, 15}};
             return CreatePolygonRgn(P, 4, ALTERNATE);
         }},
    };
    for (TPixelFormat SrcFormat : {pf24bit, pf32bit, pf8bit})
        for (TPixelFormat DstFormat : {pf24bit, pf32bit, pf16bit})
            for (Integer Mode : {COLORONCOLOR, HALFTONE})
                for (const TClip& Clip : Clips)
                    for (const TRect& R : Rects) {
                        // Labels each failure with the combination that produced it.
                        SCOPED_TRACE(testing::Message()
                                     << "source " << int(SrcFormat) << ", destination "
                                     << int(DstFormat) << ", mode " << Mode << ", " << Clip.Name
                                     << ", rectangle " << R.Left << "," << R.Top << " " << R.Right
                                     << "," << R.Bottom);
                        TBitmap Src;
                        Src.SetPixelFormat(SrcFormat);
                        Src.SetSize(7, 5);
                        for (int Y = 0; Y < 5; ++Y)
                            for (int X = 0; X < 7; ++X)
                                Src.GetCanvas()->SetPixel(X, Y, Pattern(X, Y));
                        Src.SetTransparent(true);
                        Src.SetTransparentColor(clWhite);
                        // The mask and the picture as the source's pixels read.
                        TBitmap Mask, Opaque;
                        for (TBitmap* B : {&Mask, &Opaque}) {
                            B->SetPixelFormat(pf32bit);
                            B->SetSize(7, 5);
                        }
                        for (int Y = 0; Y < 5; ++Y)
                            for (int X = 0; X < 7; ++X) {
                                // The mask and picture are built from the pixels read back, so any
                                // colour the 8-bit source changed while storing is what they use.
                                const TColor C = Src.GetCanvas()->GetPixel(X, Y);
                                const bool Clear = (ColorToRGB(C) & 0xFFFFFF) == 0xFFFFFF;
                                // A white mask pixel keeps the destination under AND; black clears
                                // it so the OR of the picture shows.
                                Mask.GetCanvas()->SetPixel(X, Y, Clear ? clWhite : clBlack);
                                Opaque.GetCanvas()->SetPixel(X, Y, Clear ? clBlack : C);
                            }
                        TBitmap Drawn, Reference;
                        for (TBitmap* B : {&Drawn, &Reference}) {
                            B->SetPixelFormat(DstFormat);
                            B->SetSize(40, 30);
                            // The background gradient stays within a byte: X * 6 reaches 234 and Y
                            // * 8 reaches 232.
                            for (int Y = 0; Y < 30; ++Y)
                                for (int X = 0; X < 40; ++X)
                                    B->GetCanvas()->SetPixel(
                                        X, Y, static_cast<TColor>(RGB(X * 6, 100, Y * 8)));
                            HDC DC = B->GetCanvas()->GetHandle();
                            SetStretchBltMode(DC, Mode);
                            HRGN Rgn = Clip.Make();
                            SelectClipRgn(DC, Rgn);
                            if (Rgn) DeleteObject(Rgn);
                        }
                        Drawn.GetCanvas()->StretchDraw(R, &Src);
                        HDC DC = Reference.GetCanvas()->GetHandle();
                        // The extents as the bitmap holds them: within 32 bits.
                        const Integer W = Integer(
                            std::clamp<Int64>(Int64(R.Right) - R.Left, INT32_MIN, INT32_MAX));
                        const Integer H = Integer(
                            std::clamp<Int64>(Int64(R.Bottom) - R.Top, INT32_MIN, INT32_MAX));
                        // AND the mask on, then OR the picture on, both stretched into the same
                        // rectangle.
                        StretchBlt(DC, R.Left, R.Top, W, H, Mask.GetCanvas()->GetHandle(), 0, 0, 7,
                                   5, SRCAND);
                        StretchBlt(DC, R.Left, R.Top, W, H, Opaque.GetCanvas()->GetHandle(), 0, 0,
                                   7, 5, SRCPAINT);
                        int Differing = 0, Changed = 0;
                        for (int Y = 0; Y < 30; ++Y)
                            for (int X = 0; X < 40; ++X) {
                                const TColor A = Drawn.GetCanvas()->GetPixel(X, Y);
                                Differing += A != Reference.GetCanvas()->GetPixel(X, Y);
                                Changed += A != static_cast<TColor>(RGB(X * 6, 100, Y * 8));
                            }
                        EXPECT_EQ(Differing, 0);
                        // Each case must change at least one pixel, so a draw that does nothing
                        // cannot pass.
                        EXPECT_GT(Changed, 0) << "nothing drawn";
                    }
}

TEST(Bitmap, AssignCopiesPixelsFormatAndTransparency) {
    TBitmap a;
    a.SetPixelFormat(pf24bit);
    a.SetSize(3, 3);
    a.GetCanvas()->SetPixel(1, 1, clNavy);
    a.SetTransparent(true);
    a.SetTransparentColor(clWhite);
    TBitmap b;
    b.Assign(&a);
    EXPECT_EQ(b.GetPixelFormat(), pf24bit);
    EXPECT_EQ(b.GetWidth(), 3);
    EXPECT_TRUE(b.GetTransparent());
    EXPECT_EQ(b.GetTransparentColor(), clWhite);
    EXPECT_EQ(b.GetCanvas()->GetPixel(1, 1), clNavy);
    // The copy is independent.
    a.GetCanvas()->SetPixel(1, 1, clRed);
    EXPECT_EQ(b.GetCanvas()->GetPixel(1, 1), clNavy);
    // Assigning null empties the bitmap.
    b.Assign(nullptr);
    EXPECT_TRUE(b.GetEmpty());
}

TEST(Bitmap, CopyRectBetweenCanvases) {
    TBitmap a, b;
    a.SetSize(4, 4);
    b.SetSize(4, 4);
    a.GetCanvas()->SetPixel(0, 0, clRed);
    // Copies the single pixel (0, 0) of one canvas to (2, 2) of the other.
    b.GetCanvas()->CopyRect(Rect(2, 2, 3, 3), a.GetCanvas(), Rect(0, 0, 1, 1));
    EXPECT_EQ(b.GetCanvas()->GetPixel(2, 2), clRed);
    EXPECT_EQ(b.GetCanvas()->GetPixel(0, 0), clWhite);
}

TEST(Canvas, WithoutAHandleRefusesToDraw) {
    TCanvas c;
    // A canvas with no handle raises on drawing.
    EXPECT_THROW(c.Rectangle(0, 0, 1, 1), EInvalidGraphicOperation);
    int changing = 0, changed = 0;
    TBitmap b;
    b.SetSize(2, 2);
    b.GetCanvas()->OnChanging = TNotifyEvent([&](TObject*) { ++changing; });
    b.GetCanvas()->OnChange = TNotifyEvent([&](TObject*) { ++changed; });
    b.GetCanvas()->Ellipse(0, 0, 2, 2);
    // One drawing call raises OnChanging and OnChange once each.
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
    b.GetCanvas()->Lock();
    // Lock and Unlock move the lock count up and down by one.
    EXPECT_EQ(b.GetCanvas()->LockCount(), 1);
    b.GetCanvas()->Unlock();
    EXPECT_EQ(b.GetCanvas()->LockCount(), 0);
}

TEST(Icon, LoadsAnIconFileAndDrawsItsOpaquePart) {
    QImage art(16, 16, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    // The left half is opaque red and the right half fully transparent.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            art.setPixel(x, y, qRgba(255, 0, 0, 255));
    QByteArray ico;
    QBuffer buf(&ico);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(art.save(&buf, "ICO"));
    TMemoryStream s;
    s.WriteBuffer(ico.constData(), static_cast<Integer>(ico.size()));
    s.SetPosition(0);
    TIcon icon;
    icon.LoadFromStream(&s);
    EXPECT_EQ(icon.GetWidth(), 16);
    EXPECT_TRUE(icon.GetTransparent());

    TBitmap dest;
    dest.SetSize(32, 32);
    // Doubled, (4, 4) reads icon pixel (2, 2), red, and (28, 4) reads (14, 2), transparent, so the
    // white stays.
    dest.GetCanvas()->StretchDraw(Rect(0, 0, 32, 32), &icon);
    EXPECT_EQ(dest.GetCanvas()->GetPixel(4, 4), clRed);
    EXPECT_EQ(dest.GetCanvas()->GetPixel(28, 4), clWhite);

    TMemoryStream bad;
    // Eleven bytes that are not a whole icon file must raise and leave the icon empty.
    bad.WriteBuffer("\0\0\1\0garbage", 11);
    bad.SetPosition(0);
    EXPECT_THROW(icon.LoadFromStream(&bad), EInvalidGraphic);
    EXPECT_TRUE(icon.GetEmpty());
}

TEST(Bitmap, TransparentDrawOnAPaintDeviceCanvas) {
    // A canvas over a paint device that is not an image DC (as a widget's during its paint).
    QImage surface(6, 6, QImage::Format_RGB32);
    surface.fill(Qt::green);
    TBitmap sprite;
    sprite.SetPixelFormat(pf24bit);
    sprite.SetSize(3, 3);
    sprite.GetCanvas()->SetPixel(1, 1, clRed);
    sprite.SetTransparent(true);
    sprite.SetTransparentColor(clWhite);
    HDC dc = CreatePaintDeviceDC(&surface);
    {
        TCanvas c;
        c.SetHandle(dc);
        c.StretchDraw(Rect(0, 0, 6, 6), &sprite);
        // The handle is cleared before the canvas goes, and the DC is flushed and deleted before
        // the image is read.
        c.SetHandle(nullptr);
    }
    DCFlush(dc);
    DeleteDC(dc);
    EXPECT_EQ(surface.pixel(0, 0), qRgb(0, 255, 0));
    // Doubled, (2, 2) and (3, 3) read sprite (1, 1); the white elsewhere is left out, so the green
    // shows.
    EXPECT_EQ(surface.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(5, 5), qRgb(0, 255, 0));
}

TEST(Canvas, TextIsMeasuredDrawnAndClipped) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(100, 40);
    TCanvas* c = b.GetCanvas();
    c->GetFont()->SetName("Arial");
    // A negative height asks for a character height of 16 pixels, so the text is at least 16 high.
    c->GetFont()->SetHeight(-16);
    c->GetFont()->SetColor(clBlack);
    const TSize ext = c->TextExtent("WWW");
    EXPECT_EQ(ext.cx, c->TextWidth("WWW"));
    EXPECT_EQ(ext.cy, c->TextHeight("WWW"));
    EXPECT_GT(ext.cx, c->TextWidth("iii"));
    EXPECT_GE(ext.cy, 16);

    // TextRect fills its cell with the brush and keeps the text inside it.
    c->GetBrush()->SetColor(clYellow);
    c->TextRect(Rect(10, 10, 30, 30), 12, 12, "WWWWWWWW");
    int black = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            const TColor px = c->GetPixel(x, y);
            const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
            if (!inside) {
                // No text or fill may reach past the cell from (10, 10) to (30, 30).
                ASSERT_EQ(px, clWhite) << x << "," << y;
            }
            black += px == clBlack;
        }
    EXPECT_GT(black, 0);
    // The fill covers the bottom-left of the cell.
    EXPECT_EQ(c->GetPixel(10, 29), clYellow);
}

TEST(Canvas, PenModeAndBrushStyleReachTheDevice) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(10, 10);
    TCanvas* c = b.GetCanvas();
    c->GetBrush()->SetColor(clTeal);
    c->FillRect(Rect(0, 0, 10, 10));
    c->GetPen()->SetColor(clWhite);
    c->GetPen()->SetMode(pmXor);
    c->MoveTo(0, 5);
    c->LineTo(10, 5);
    // XOR with white gives the complement of teal.
    EXPECT_EQ(c->GetPixel(3, 5), ColorToRGB(clTeal) ^ 0xFFFFFF);
    c->MoveTo(0, 5);
    c->LineTo(10, 5);
    EXPECT_EQ(c->GetPixel(3, 5), clTeal); // drawn twice: restored

    // A clear brush leaves the inside of a figure alone.
    c->GetPen()->SetMode(pmCopy);
    c->GetPen()->SetColor(clBlack);
    c->GetBrush()->SetStyle(bsClear);
    c->Rectangle(1, 1, 9, 9);
    EXPECT_EQ(c->GetPixel(1, 1), clBlack);
    EXPECT_EQ(c->GetPixel(4, 3), clTeal);
}

// A 1 x 1 run-length picture (palette white, red) with the given runs after its header.
static std::vector<Byte> RunLengthFile(Integer Bits, Integer Width, const std::vector<Byte>& Runs) {
    std::vector<Byte> f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
                           40, 0, 0, 0, Byte(Width), 0, 0, 0, 1, 0, 0, 0, 1, 0, Byte(Bits), 0,
                           Byte(Bits == 8 ? 1 : 2), 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                           255, 255, 255, 0, 0, 0, 255, 0};
    f.insert(f.end(), Runs.begin(), Runs.end());
    const uint32_t Size = static_cast<uint32_t>(f.size());
    std::memcpy(f.data() + 2, &Size, 4);
    return f;
}

TEST(Bitmap, RunsThatLeaveThePictureEndTheDecoding) {
    struct TCase {
        const char* Name;
        Integer Bits, Width;
        std::vector<Byte> Runs;
        TColor First; // the first pixel after loading
    };
    // Each case's runs step past the row or the picture; loading still succeeds and pixels already
    // set stay. In the first, one red pixel is drawn before a run of 255 cannot fit in width 2. A
    // literal run of 4, or a move 5 right or 9 down, writes nothing, so pixel (0, 0) stays white.
    const TCase Cases[] = {
        {"run longer than the row", 8, 2, {1, 1, 255, 1, 0, 1}, clRed},
        {"many runs past the row", 8, 1, {1, 1, 255, 0, 255, 0, 255, 0, 0, 1}, clRed},
        {"literal run past the row", 8, 1, {0, 4, 1, 1, 1, 1, 0, 1}, clWhite},
        {"move past the row", 8, 2, {0, 2, 5, 0, 1, 1, 0, 1}, clWhite},
        {"move below the picture", 8, 2, {0, 2, 0, 9, 1, 1, 0, 1}, clWhite},
        {"four-bit run past the row", 4, 1, {1, 0x10, 255, 0x11, 0, 1}, clRed},
    };
    for (const TCase& C : Cases) {
        const std::vector<Byte> f = RunLengthFile(C.Bits, C.Width, C.Runs);
        TMemoryStream s;
        s.WriteBuffer(f.data(), static_cast<Integer>(f.size()));
        s.SetPosition(0);
        TBitmap b;
        b.LoadFromStream(&s);
        EXPECT_EQ(b.GetWidth(), C.Width) << C.Name;
        EXPECT_EQ(b.GetCanvas()->GetPixel(0, 0), C.First) << C.Name;
    }
}

TEST(Bitmap, RunLengthCountersNeverOverflow) {
    // Enough runs of 255 pixels to carry a column counter past the largest integer: the
    // first run that leaves the row ends the decoding.
    std::vector<Byte> Runs;
    // 2^31 / 255 is 8421504; with 2 more runs, 255 x 8421506 = 2147484030 pixels, beyond
    // 2147483647.
    const size_t Count = (size_t(1) << 31) / 255 + 2;
    Runs.reserve(Count * 2 + 2);
    for (size_t I = 0; I < Count; ++I) {
        Runs.push_back(255);
        Runs.push_back(1);
    }
    Runs.push_back(0);
    Runs.push_back(1);
    const std::vector<Byte> f = RunLengthFile(8, 1, Runs);
    TMemoryStream s;
    s.WriteBuffer(f.data(), static_cast<Integer>(f.size()));
    s.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(&s);
    EXPECT_EQ(b.GetWidth(), 1);
    // The first run of 255 already leaves the 1-pixel row and writes nothing, so the pixel stays
    // white.
    EXPECT_EQ(b.GetCanvas()->GetPixel(0, 0), clWhite);
}
