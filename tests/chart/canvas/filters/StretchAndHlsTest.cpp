// Smooth stretching (sizes, flat areas, the triangle filter's weights) and the conversion
// between RGB and hue, luminance and saturation.
#include "tests/chart/canvas/filters/FilterTestSupport.h"

#include <cstdlib>

namespace {

// Every option, both source sizes and every destination size, whether shrinking or growing, must
// give a 24-bit destination of exactly the requested size. Every pixel must still equal the flat
// source colour. The streamed message names the option and both sizes, so a failing case can be
// found at once.
TEST(SmoothStretch, FlatColourStaysFlat) {
    const std::pair<int, int> Sizes[] = {{2, 2}, {3, 7}, {50, 40}, {9, 2}, {131, 17}};
    for (TSmoothStretchOption O : {ssBestQuality, ssBestPerformance})
        for (auto [SW, SH] : {std::pair{4, 5}, std::pair{100, 60}})
            for (auto [DW, DH] : Sizes) {
                auto Src = FlatBitmap(SW, SH, Rgb(200, 17, 255));
                TBitmap Dst;
                Dst.SetSize(DW, DH);
                SmoothStretch(Src.get(), &Dst, O);
                ASSERT_EQ(Dst.GetWidth(), DW);
                ASSERT_EQ(Dst.GetHeight(), DH);
                EXPECT_EQ(Dst.GetPixelFormat(), pf24bit);
                for (const TRGB& P : Pixels(&Dst))
                    ASSERT_EQ(P, Rgb(200, 17, 255))
                        << O << " " << SW << "x" << SH << " -> " << DW << "x" << DH;
            }
}

// Each case has a side of one in the source or the destination, or an empty source. In every case
// SmoothStretch must leave the patterned destination untouched, which is checked against a second
// bitmap drawn with the same pattern.
TEST(SmoothStretch, SidesOfOneLeaveTheDestination) {
    for (auto [SW, SH, DW, DH] :
         {std::tuple{1, 5, 4, 4}, std::tuple{5, 1, 4, 4}, std::tuple{4, 4, 1, 6},
          std::tuple{4, 4, 6, 1}, std::tuple{0, 0, 4, 4}}) {
        auto Src = FlatBitmap(std::max(SW, 1), std::max(SH, 1), Rgb(0, 0, 0));
        // FlatBitmap is given at least 1 for each side, so the empty case starts as a 1x1 bitmap
        // and is emptied here.
        if (SW == 0) Src->SetSize(0, 0);
        auto Dst = MakeBitmap(DW, DH, Pattern);
        SmoothStretch(Src.get(), Dst.get());
        auto Orig = MakeBitmap(DW, DH, Pattern);
        EXPECT_EQ(Pixels(Dst.get()), Pixels(Orig.get()))
            << SW << "x" << SH << " -> " << DW << "x" << DH;
    }
    // A null source and a null destination must simply return; reaching the end of the test is the
    // check.
    SmoothStretch(nullptr, nullptr);
}

// With a 2x2 source and a 3x3 destination, red is 0 or 200 across and green is 0 or 100 down. The
// corners copy source pixels exactly, and the middle column gets red 100 and the middle row green
// 50. Blue stays at 40 everywhere.
TEST(SmoothStretch, TriangleBetweenTwoColumns) {
    auto Src = MakeBitmap(2, 2, [](int X, int Y) { return Rgb(X * 200, Y * 100, 40); });
    TBitmap Dst;
    Dst.SetSize(3, 3);
    SmoothStretch(Src.get(), &Dst, ssBestPerformance);
    // The middle column and row take the two source pixels at 512 each.
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 3; ++X)
            EXPECT_EQ(PixelAt(&Dst, X, Y), Rgb(X * 100, Y * 50, 40)) << X << "," << Y;
}

TEST(SmoothStretch, ShrinkingKeepsAnEdge) {
    // Left half black, right half white, 100 -> 50 wide with the Lanczos filter: the halves
    // stay black and white away from the edge, and the ringing next to it is limited.
    auto Src =
        MakeBitmap(100, 4, [](int X, int) { return X < 50 ? Rgb(0, 0, 0) : Rgb(255, 255, 255); });
    TBitmap Dst;
    Dst.SetSize(50, 4);
    SmoothStretch(Src.get(), &Dst);
    // Columns 5 and 45 lie far from the edge, which falls at column 25 of the destination, so they
    // must be exactly black and white.
    EXPECT_EQ(PixelAt(&Dst, 5, 1), Rgb(0, 0, 0));
    EXPECT_EQ(PixelAt(&Dst, 45, 1), Rgb(255, 255, 255));
    // Columns 20 to 29 are left free for the transition. Those below must stay under 20 and those
    // above over 235, which bounds the overshoot beside the edge.
    for (int X = 0; X < 20; ++X)
        EXPECT_LT(PixelAt(&Dst, X, 2).Red, 20) << X;
    for (int X = 30; X < 50; ++X)
        EXPECT_GT(PixelAt(&Dst, X, 2).Red, 235) << X;
}

// One expected pairing of an RGB colour with hue, luminance and saturation, each on the scale of 0
// to 240.
struct HlsCase {
    TRGB Rgb;
    Word H, L, S;
};

TEST(HlsConversion, RgbToHls) {
    // Greys and black have saturation 0 and hue 160. Pure red, green and blue have hues 0, 80 and
    // 160 at luminance 120 and saturation 240. Mid grey 128 gives luminance 121 and dark red 128
    // gives 61.
    const HlsCase Cases[] = {
        {Rgb(0, 0, 0), 160, 0, 0},         {Rgb(255, 255, 255), 160, 240, 0},
        {Rgb(128, 128, 128), 160, 121, 0}, {Rgb(255, 0, 0), 0, 120, 240},
        {Rgb(0, 255, 0), 80, 120, 240},    {Rgb(0, 0, 255), 160, 120, 240},
        {Rgb(255, 255, 0), 40, 120, 240},  {Rgb(128, 0, 0), 0, 61, 240},
    };
    for (const HlsCase& C : Cases) {
        Word H, L, S;
        RGBToHLS(C.Rgb, H, L, S);
        EXPECT_EQ(H, C.H) << ::testing::PrintToString(C.Rgb);
        EXPECT_EQ(L, C.L) << ::testing::PrintToString(C.Rgb);
        EXPECT_EQ(S, C.S) << ::testing::PrintToString(C.Rgb);
    }
}

TEST(HlsConversion, HlsToRgb) {
    // Hue 240 comes back to red like hue 0. With saturation 0 the hue is ignored, so hue 99 still
    // gives grey.
    const HlsCase Cases[] = {
        {Rgb(255, 0, 0), 0, 120, 240},
        {Rgb(0, 255, 0), 80, 120, 240},
        {Rgb(0, 0, 255), 160, 120, 240},
        {Rgb(255, 0, 0), 240, 120, 240},
        {Rgb(128, 128, 128), 99, 120, 0},
        {Rgb(255, 255, 255), 0, 255, 0},
        // Beyond the scale of 240: limited at 0 and 255.
        {Rgb(255, 0, 0), 0, 120, 255},
        {Rgb(254, 255, 255), 0, 255, 255},
    };
    for (const HlsCase& C : Cases) {
        TRGB P;
        HLSToRGB(C.H, C.L, C.S, P);
        EXPECT_EQ(P, C.Rgb) << C.H << "," << C.L << "," << C.S;
    }
    // HLSToColor gives the same colour as a TColor.
    EXPECT_EQ(HLSToColor(0, 120, 240), clRed);
}

TEST(HlsConversion, RoundTripsStayClose) {
    // Each channel runs 0, 5, ..., 255, which is 52 values, so 52 cubed colours are round-tripped.
    for (int R = 0; R < 256; R += 5)
        for (int G = 0; G < 256; G += 5)
            for (int B = 0; B < 256; B += 5) {
                Word H, L, S;
                RGBToHLS(Rgb(R, G, B), H, L, S);
                // No component may pass 240 for any sampled colour.
                ASSERT_LE(H, 240);
                ASSERT_LE(L, 240);
                ASSERT_LE(S, 240);
                TRGB P;
                HLSToRGB(H, L, S, P);
                // The scale of 240 loses up to 7 steps of a channel.
                ASSERT_LE(std::abs(P.Red - R), 7) << R << "," << G << "," << B;
                ASSERT_LE(std::abs(P.Green - G), 7) << R << "," << G << "," << B;
                ASSERT_LE(std::abs(P.Blue - B), 7) << R << "," << G << "," << B;
            }
    Word H1, L1, S1, H2, L2, S2;
    // clBtnFace goes in once directly and once after ColorToRGB. Both must give identical hue,
    // luminance and saturation.
    ColorToHLS(clBtnFace, H1, L1, S1);
    ColorToHLS(ColorToRGB(clBtnFace), H2, L2, S2);
    EXPECT_EQ(std::tie(H1, L1, S1), std::tie(H2, L2, S2));
    // Red must round-trip through HLS back to exactly clRed.
    ColorToHLS(clRed, H1, L1, S1);
    EXPECT_EQ(HLSToColor(H1, L1, S1), clRed);
}

} // namespace
