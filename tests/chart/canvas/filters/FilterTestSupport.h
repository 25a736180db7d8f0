#pragma once
// Small bitmaps for the filter tests: made from a pixel function, read back pixel by pixel
// in either row format.
#include "chart/canvas/ZelFilters.h"
#include "platform/graphics/Bitmap.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

inline bool operator==(const TRGB& A, const TRGB& B) {
    return A.Blue == B.Blue && A.Green == B.Green && A.Red == B.Red;
}
inline void PrintTo(const TRGB& P, std::ostream* Os) {
    *Os << "(R " << int(P.Red) << ", G " << int(P.Green) << ", B " << int(P.Blue) << ")";
}
// A pixel from its red, green and blue values.
inline TRGB Rgb(int R, int G, int B) {
    return TRGB{static_cast<Byte>(B), static_cast<Byte>(G), static_cast<Byte>(R)};
}

inline std::unique_ptr<TBitmap> MakeBitmap(int W, int H,
                                           const std::function<TRGB(int X, int Y)>& Fn) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    for (int Y = 0; Y < H; ++Y) {
        auto* Row = static_cast<TRGB*>(B->ScanLine(Y));
        for (int X = 0; X < W; ++X)
            Row[X] = Fn(X, Y);
    }
    return B;
}

inline std::unique_ptr<TBitmap> FlatBitmap(int W, int H, TRGB P) {
    return MakeBitmap(W, H, [P](int, int) { return P; });
}

inline TRGB PixelAt(TBitmap* B, int X, int Y) {
    if (B->GetPixelFormat() == pf24bit) return static_cast<TRGB*>(B->ScanLine(Y))[X];
    B->SetPixelFormat(pf32bit);
    const TRGBA& P = static_cast<TRGBA*>(B->ScanLine(Y))[X];
    return TRGB{P.Blue, P.Green, P.Red};
}

// All pixels, row by row.
inline std::vector<TRGB> Pixels(TBitmap* B) {
    std::vector<TRGB> R;
    for (int Y = 0; Y < B->GetHeight(); ++Y)
        for (int X = 0; X < B->GetWidth(); ++X)
            R.push_back(PixelAt(B, X, Y));
    return R;
}

// A pattern in which every pixel differs.
inline TRGB Pattern(int X, int Y) {
    return Rgb(10 + 20 * X, 15 + 30 * Y, (7 * X + 11 * Y) % 256);
}

// Filters unit and message texts in place for each test.
class FiltersUnit : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    bool FStarted = false;
};
