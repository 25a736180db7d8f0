// The 3 x 3 convolution filters: which pixels change, exact values, limits and passes.
#include "tests/chart/canvas/filters/FilterTestSupport.h"

namespace {

TRGB Gray(int V) {
    return Rgb(V, V, V);
}

// A 3 x 3 bitmap whose centre is C and whose other pixels are given row by row.
std::unique_ptr<TBitmap> Neighbourhood(std::initializer_list<int> Values) {
    // Values are read row by row, so pixel (X, Y) takes V[Y * 3 + X].
    std::vector<int> V(Values);
    return MakeBitmap(3, 3, [&V](int X, int Y) { return Gray(V[Y * 3 + X]); });
}

struct ConvolveCase {
    const char* Name;
    TClass Class;
    std::initializer_list<int> Values;
    // The expected value of pixel (1, 1), the only pixel with a full neighbourhood; every other
    // pixel must keep its input value.
    int Centre;
};

TEST(ConvolveFilters, CentreOfAThreeByThreeBitmap) {
    // Blur takes the integer mean of the nine: 451 / 9 gives 50, and 17 / 9 is cut to 1. Soften
    // averages four pixels with ties to even: 62 / 4 = 15.5 gives 16, and 42 / 4 = 10.5 gives 10.
    const ConvolveCase Cases[] = {
        {"blur", TBlurFilter::StaticClass(), {10, 20, 30, 40, 50, 60, 70, 80, 91}, 50},
        {"blur integer average", TBlurFilter::StaticClass(), {0, 0, 0, 0, 0, 0, 0, 0, 17}, 1},
        {"sharpen", TSharpenFilter::StaticClass(), {80, 80, 80, 80, 100, 80, 80, 80, 80}, 120},
        {"sharpen limited at 0",
         TSharpenFilter::StaticClass(),
         {200, 200, 200, 200, 50, 200, 200, 200, 200},
         0},
        {"sharpen limited at 255",
         TSharpenFilter::StaticClass(),
         {0, 0, 0, 0, 250, 0, 0, 0, 0},
         255},
        {"emboss", TEmbossFilter::StaticClass(), {0, 10, 0, 20, 100, 30, 0, 40, 0}, 0},
        {"emboss edge", TEmbossFilter::StaticClass(), {0, 100, 0, 100, 100, 0, 0, 100, 0}, 200},
        // Soften averages the pixel with its right, lower and lower-right neighbours.
        {"soften", TSoftenFilter::StaticClass(), {99, 99, 99, 99, 10, 11, 99, 20, 21}, 16},
        {"soften ties to even", TSoftenFilter::StaticClass(), {0, 0, 0, 0, 10, 11, 0, 10, 11}, 10},
    };
    for (const ConvolveCase& C : Cases) {
        auto B = Neighbourhood(C.Values);
        std::vector<int> V(C.Values);
        TZelFilter::ApplyTo(C.Class, B.get());
        for (int Y = 0; Y < 3; ++Y)
            for (int X = 0; X < 3; ++X)
                EXPECT_EQ(PixelAt(B.get(), X, Y), Gray(X == 1 && Y == 1 ? C.Centre : V[Y * 3 + X]))
                    << C.Name << " " << X << "," << Y;
    }
}

TEST(ConvolveFilters, LessThanThreeByThreeChangesNothing) {
    for (TClass C : {TBlurFilter::StaticClass(), TSharpenFilter::StaticClass(),
                     TEmbossFilter::StaticClass(), TSoftenFilter::StaticClass()})
        for (auto [W, H] : {std::pair{2, 5}, std::pair{5, 2}}) {
            // A bitmap 2 pixels wide or high has no pixel with all eight neighbours, so each
            // filter leaves it unchanged.
            auto B = MakeBitmap(W, H, Pattern);
            TZelFilter::ApplyTo(C, B.get());
            auto Orig = MakeBitmap(W, H, Pattern);
            EXPECT_EQ(Pixels(B.get()), Pixels(Orig.get())) << C->Name << " " << W << "x" << H;
        }
}

TEST(ConvolveFilters, EmbossKeepsFlatAreas) {
    auto B = FlatBitmap(5, 4, Gray(77));
    // In a flat area every neighbour equals the centre, so emboss keeps 77 everywhere.
    TZelFilter::ApplyTo(TEmbossFilter::StaticClass(), B.get());
    for (const TRGB& P : Pixels(B.get()))
        EXPECT_EQ(P, Gray(77));
}

TEST(ConvolveFilters, BlurPassesBuildOnEachOther) {
    auto B = MakeBitmap(5, 5, [](int X, int Y) { return Gray(X == 2 && Y == 2 ? 90 : 0); });
    TBlurFilter F(nullptr);
    F.Steps = 2;
    F.Apply(B.get());
    // First pass: the nine inner pixels become 10; second pass averages those again.
    const int Want[5][5] = {
        {0, 0, 0, 0, 0}, {0, 4, 6, 4, 0}, {0, 6, 10, 6, 0}, {0, 4, 6, 4, 0}, {0, 0, 0, 0, 0}};
    // In the second pass, (1, 1) sees four tens, so 40 / 9 gives 4; (2, 1) sees six, so 60 / 9
    // gives 6; and the centre sees nine, giving 10.
    for (int Y = 0; Y < 5; ++Y)
        for (int X = 0; X < 5; ++X)
            EXPECT_EQ(PixelAt(B.get(), X, Y), Gray(Want[Y][X])) << X << "," << Y;

    auto C = MakeBitmap(5, 5, Pattern);
    // Zero steps means no pass at all, so the pattern stays unchanged.
    F.Steps = 0;
    F.Apply(C.get());
    auto Orig = MakeBitmap(5, 5, Pattern);
    EXPECT_EQ(Pixels(C.get()), Pixels(Orig.get()));
}

TEST(ConvolveFilters, AreaIsCutToTheBitmap) {
    // The area reaches beyond the top-left corner: cut to columns and rows 0..3, so only the
    // pixels (1..2, 1..2) change.
    auto B = FlatBitmap(6, 6, Gray(0));
    static_cast<TRGB*>(B->ScanLine(2))[2] = Gray(90);
    TBlurFilter F(nullptr);
    // Cut to 0..3, the area has only (1..2, 1..2) with all their neighbours inside it. Each of
    // them has the 90 at (2, 2) among its nine, so each becomes 90 / 9 = 10.
    F.GetRegion()->SetRectangle(Rect(-5, -5, 3, 3));
    F.Apply(B.get());
    for (int Y = 0; Y < 6; ++Y)
        for (int X = 0; X < 6; ++X) {
            const bool Inner = X >= 1 && X <= 2 && Y >= 1 && Y <= 2;
            EXPECT_EQ(PixelAt(B.get(), X, Y), Gray(Inner ? 10 : 0)) << X << "," << Y;
        }
}

TEST(ConvolveFilters, WeightsAddingUpToZeroAreTakenUnscaled) {
    auto B = FlatBitmap(4, 4, Gray(100));
    static_cast<TRGB*>(B->ScanLine(1))[1] = Gray(101);
    TBlurFilter F(nullptr);
    F.Amount = -8;
    F.Apply(B.get());
    // (1, 1): 8 x 100 - 8 x 101 = -8, limited to 0; (2, 2): 7 x 100 + 101 - 800 = 1.
    EXPECT_EQ(PixelAt(B.get(), 1, 1), Gray(0));
    EXPECT_EQ(PixelAt(B.get(), 2, 2), Gray(1));
    // Border pixels lack a full neighbourhood and keep their 100.
    EXPECT_EQ(PixelAt(B.get(), 0, 0), Gray(100));
}

} // namespace
