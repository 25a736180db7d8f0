// Plain copies and constant-alpha blends between surfaces of different pixel formats, with a
// clip region and a source offset: every pixel follows the exact rules.
#include "tests/platform/gdi/GdiSurface.h"
#include <gtest/gtest.h>

namespace {

struct TFormats {
    QImage::Format Src, Dst;
};

class GdiBlendFormats : public ::testing::TestWithParam<TFormats> {};

INSTANTIATE_TEST_SUITE_P(Pairs, GdiBlendFormats,
                         ::testing::Values(TFormats{QImage::Format_BGR888, QImage::Format_RGB32},
                                           TFormats{QImage::Format_RGB32, QImage::Format_BGR888},
                                           TFormats{QImage::Format_ARGB32, QImage::Format_RGB32},
                                           TFormats{QImage::Format_RGB32, QImage::Format_ARGB32}));

// Source pixel (X, Y) of the pattern.
QRgb Pattern(int X, int Y) { return qRgb(20 * X + 3, 15 * Y + 7, (X * Y * 11) & 255); }

TEST_P(GdiBlendFormats, CopyAndBlendKeepTheRulesUnderAClip) {
    TSurface Src(12, 10, GetParam().Src);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) Src.Image.setPixel(x, y, Pattern(x, y));
    // A clip of two rectangles with a gap between them.
    TSurface Dst(20, 16, GetParam().Dst);
    Dst.Image.fill(QColor(40, 80, 120));
    HRGN A = CreateRectRgn(0, 0, 8, 16), B = CreateRectRgn(10, 0, 20, 16);
    CombineRgn(A, A, B, RGN_OR);
    SelectClipRgn(Dst.DC, A);
    ASSERT_TRUE(BitBlt(Dst.DC, 2, 1, 10, 8, Src.DC, 1, 2, SRCCOPY));
    BLENDFUNCTION BF{AC_SRC_OVER, 0, 100, 0};
    ASSERT_TRUE(AlphaBlend(Dst.DC, 4, 6, 8, 6, Src.DC, 3, 1, 8, 6, BF));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            QRgb E = qRgb(40, 80, 120);
            const bool Visible = x < 8 || x >= 10;
            if (Visible && x >= 2 && x < 12 && y >= 1 && y < 9) E = Pattern(x - 2 + 1, y - 1 + 2);
            if (Visible && x >= 4 && x < 12 && y >= 6 && y < 12) {
                const QRgb S = Pattern(x - 4 + 3, y - 6 + 1);
                auto Mix = [](int Sc, int Dc) { return (Sc * 100 + Dc * 155 + 127) / 255; };
                E = qRgb(Mix(qRed(S), qRed(E)), Mix(qGreen(S), qGreen(E)), Mix(qBlue(S), qBlue(E)));
            }
            ASSERT_EQ(Dst.At(x, y), RGB(qRed(E), qGreen(E), qBlue(E))) << x << "," << y;
        }
    // A source of its own surface overlapping itself still copies.
    SelectClipRgn(Dst.DC, nullptr);
    ASSERT_TRUE(BitBlt(Dst.DC, 1, 0, 5, 5, Dst.DC, 0, 0, SRCCOPY));
    DeleteObject(A);
    DeleteObject(B);
}

} // namespace
