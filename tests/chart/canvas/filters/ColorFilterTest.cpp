// The per-pixel colour filters: exact results, limits at 0 and 255, and the cases that leave
// a bitmap as it is.
#include "tests/chart/canvas/filters/FilterTestSupport.h"

#include <functional>

namespace {

// One case: a factory for a configured filter, the colour that fills the input bitmap, and the
// colour every pixel must hold after Apply.
struct ColorCase {
    const char* Name;
    std::function<TZelFilter*()> Make;
    TRGB In;
    TRGB Want;
};

// T is given explicitly, so the generic setup lambdas convert to std::function<void(T&)>. The
// factory creates a new T with a null owner, configures it and returns it; the caller owns it, as
// the unique_ptr in the loop shows.
template <class T> std::function<TZelFilter*()> With(std::function<void(T&)> Setup) {
    return [Setup]() {
        T* F = new T(nullptr);
        Setup(*F);
        return F;
    };
}

TEST(ColorFilters, PixelResults) {
    // Cases with an empty setup use the filter's defaults. For brightness 5 %, about 13 is added
    // to each channel: 100 gives 113, 250 is limited to 255, and 0 gives 13.
    const ColorCase Cases[] = {
        {"invert", With<TInvertFilter>([](auto&) {}), Rgb(10, 20, 30), Rgb(245, 235, 225)},
        {"gray simple", With<TGrayScaleFilter>([](auto&) {}), Rgb(255, 255, 254),
         Rgb(254, 254, 254)},
        {"gray eye", With<TGrayScaleFilter>([](auto& F) { F.Method = gmEye; }), Rgb(10, 20, 30),
         Rgb(18, 18, 18)},
        {"gray eye2 white", With<TGrayScaleFilter>([](auto& F) { F.Method = gmEye2; }),
         Rgb(255, 255, 255), Rgb(255, 255, 255)},
        {"gray eye2", With<TGrayScaleFilter>([](auto& F) { F.Method = gmEye2; }), Rgb(100, 50, 20),
         Rgb(62, 62, 62)},
        {"gray light", With<TGrayScaleFilter>([](auto& F) { F.Method = gmLight; }),
         Rgb(100, 50, 20), Rgb(60, 60, 60)},
        {"brightness 5%", With<TBrightnessFilter>([](auto&) {}), Rgb(100, 250, 0),
         Rgb(113, 255, 13)},
        {"brightness -30", With<TBrightnessFilter>([](auto& F) {
             // With Percent off, Amount is an absolute step: 20 - 30 is limited to 0, 100 - 30
             // gives 70, and 255 - 30 gives 225.
             F.Percent = false;
             F.Amount = -30;
         }),
         Rgb(20, 100, 255), Rgb(0, 70, 225)},
        {"contrast 100", With<TContrastFilter>([](auto& F) {
             F.Percent = false;
             F.Amount = 100;
         }),
         Rgb(0, 200, 128), Rgb(0, 228, 128)},
        {"contrast 5%", With<TContrastFilter>([](auto&) {}), Rgb(128, 200, 0), Rgb(128, 202, 0)},
        {"contrast -300", With<TContrastFilter>([](auto& F) {
             F.Percent = false;
             F.Amount = -300;
         }),
         Rgb(0, 255, 100), Rgb(150, 107, 132)},
        {"contrast 400", With<TContrastFilter>([](auto& F) {
             F.Percent = false;
             F.Amount = 400;
         }),
         Rgb(10, 250, 128), Rgb(0, 255, 128)},
        {"gamma 70", With<TGammaCorrectionFilter>([](auto&) {}), Rgb(64, 128, 200),
         Rgb(35, 95, 180)},
        {"gamma 0", With<TGammaCorrectionFilter>([](auto& F) { F.Amount = 0; }), Rgb(250, 254, 255),
         Rgb(0, 5, 255)},
        {"color", With<TColorFilter>([](auto& F) {
             // Red 200 + 100 is limited to 255, green 30 - 50 is limited to 0, and blue keeps its
             // 77.
             F.Red = 100;
             F.Green = -50;
         }),
         Rgb(200, 30, 77), Rgb(255, 0, 77)},
        // A gray pixel has no saturation and stays gray (luminance 121 of 240 gives 129).
        {"hue on gray", With<THueLumSatFilter>([](auto& F) { F.Hue = 30; }), Rgb(128, 128, 128),
         Rgb(129, 129, 129)},
        {"luminance on gray", With<THueLumSatFilter>([](auto& F) { F.Luminance = 20; }),
         Rgb(128, 128, 128), Rgb(150, 150, 150)},
        {"luminance beyond the scale", With<THueLumSatFilter>([](auto& F) { F.Luminance = 500; }),
         Rgb(10, 200, 30), Rgb(255, 255, 255)},
        // Saturation 255: blue comes out below 0 and is limited, not wrapped to 248.
        {"saturation beyond the scale", With<THueLumSatFilter>([](auto& F) { F.Saturation = 100; }),
         Rgb(255, 0, 0), Rgb(255, 0, 0)},
    };
    // A flat 2 x 2 input means all four pixels must come out alike, since these filters work pixel
    // by pixel.
    for (const ColorCase& C : Cases) {
        std::unique_ptr<TZelFilter> F(C.Make());
        auto B = FlatBitmap(2, 2, C.In);
        F->Apply(B.get());
        for (int Y = 0; Y < 2; ++Y)
            for (int X = 0; X < 2; ++X)
                EXPECT_EQ(PixelAt(B.get(), X, Y), C.Want) << C.Name;
    }
}

TEST(ColorFilters, InvertTwiceRestores) {
    auto B = MakeBitmap(4, 3, Pattern);
    // Inverting maps v to 255 - v, and doing it twice gives back every byte of the pattern.
    TZelFilter::ApplyTo(TInvertFilter::StaticClass(), B.get());
    TZelFilter::ApplyTo(TInvertFilter::StaticClass(), B.get());
    auto Orig = MakeBitmap(4, 3, Pattern);
    EXPECT_EQ(Pixels(B.get()), Pixels(Orig.get()));
}

TEST(ColorFilters, NothingToDoLeavesTheBitmapAsItIs) {
    auto Make32 = [] {
        auto B = FlatBitmap(2, 2, Rgb(1, 2, 3));
        B->SetPixelFormat(pf32bit);
        return B;
    };
    {
        TBrightnessFilter F(nullptr);
        F.Amount = 0;
        auto B = Make32();
        F.Apply(B.get());
        // An Amount of 0 leaves nothing to do, so the 32-bit bitmap is not even converted.
        EXPECT_EQ(B->GetPixelFormat(), pf32bit); // not even converted
    }
    {
        TColorFilter F(nullptr);
        auto B = Make32();
        F.Apply(B.get());
        EXPECT_EQ(B->GetPixelFormat(), pf32bit);
    }
    {
        THueLumSatFilter F(nullptr);
        auto B = Make32();
        F.Apply(B.get());
        EXPECT_EQ(B->GetPixelFormat(), pf32bit);
    }
    {
        TInvertFilter F(nullptr);
        auto B = Make32();
        F.Apply(B.get());
        // Invert always has work to do: the bitmap is converted to 24 bit and 1, 2, 3 become 254,
        // 253, 252.
        EXPECT_EQ(B->GetPixelFormat(), pf24bit);
        EXPECT_EQ(PixelAt(B.get(), 1, 1), Rgb(254, 253, 252));
    }
}

TEST(ColorFilters, AmountRanges) {
    TBrightnessFilter B(nullptr);
    // In percent mode the scroll range is -100..100; at 631, absolute mode widens it to -255..255,
    // the channel range.
    EXPECT_EQ(B.ScrollMin(), -100);
    EXPECT_EQ(B.ScrollMax(), 100);
    B.Percent = false;
    EXPECT_EQ(B.ScrollMin(), -255);
    EXPECT_EQ(B.ScrollMax(), 255);
    TGammaCorrectionFilter G(nullptr);
    EXPECT_EQ(G.Amount, 70);
    EXPECT_EQ(G.ScrollMin(), 0);
    // The gamma's declared default is 70: it is not written unless changed.
    PPropInfo P = GetPropInfo(&G, "Amount");
    ASSERT_NE(P, nullptr);
    EXPECT_TRUE(IsDefaultPropValue(&G, P));
}

TEST(ColorFilters, GrayScaleHelper) {
    auto B = FlatBitmap(2, 1, Rgb(10, 20, 30));
    // With false and 1 the result is 18, as in the gmEye case. With true and 0, the result 235 at
    // 648 is 255 minus 20, the plain mean of 10, 20 and 30.
    ZelGrayScale(B.get(), false, 1);
    EXPECT_EQ(PixelAt(B.get(), 0, 0), Rgb(18, 18, 18));
    auto C = FlatBitmap(2, 1, Rgb(10, 20, 30));
    ZelGrayScale(C.get(), true, 0);
    EXPECT_EQ(PixelAt(C.get(), 1, 0), Rgb(235, 235, 235));
}

} // namespace
