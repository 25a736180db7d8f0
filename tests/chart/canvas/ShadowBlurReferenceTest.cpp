// The smooth shadow against a blur written out plainly here: the weight curve, a horizontal
// pass with integer division, a vertical pass, and each back pixel multiplied by the blurred
// shadow with rounding half to even. The drawn shadow keeps blurs, uses fixed-point factors
// and vector code; every pixel of the buffer must still come out as the plain blur gives it.
#include "CanvasCoreFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// ---- The plain blur --------------------------------------------------------------------------

// 2 R + 1 weights: 100000 in the middle, 100000 B^e either side with B = (180 + Blur) / 100
// and e = -(k - R)^2 / R, both single precision. A base of 0 or below gives no real power:
// a flat window then.
std::vector<Int64> Weights(Integer R, Single Blur) {
    std::vector<Int64> W(2 * R + 1, 100000);
    const Single B = static_cast<Single>((180.0L + Blur) * 0.01L);
    if (B <= 0) return W;
    for (Integer k = 0; k < R; ++k) {
        const Single E = static_cast<Single>(-static_cast<long double>((k - R) * (k - R)) / R);
        W[k] = W[2 * R - k] = static_cast<Int64>(std::nearbyint(
            100000.0L * std::pow(static_cast<long double>(B), static_cast<long double>(E))));
    }
    return W;
}

// N / D rounded half to even, for N >= 0 and D > 0.
Int64 RoundedQuotient(__int128 N, __int128 D) {
    __int128 Q = N / D;
    const __int128 Twice = 2 * (N % D);
    if (Twice > D || (Twice == D && (Q & 1) != 0)) ++Q;
    return static_cast<Int64>(Q);
}

// Pixels as blue, green, red and (for 32 bits) a fourth byte, row after row.
struct TPixels {
    Integer W = 0, H = 0, Step = 3;
    std::vector<Byte> Bytes;
    Byte* At(Integer X, Integer Y) { return &Bytes[(static_cast<size_t>(Y) * W + X) * Step]; }
};

TPixels Read(TBitmap* B) {
    TPixels P;
    P.W = B->GetWidth();
    P.H = B->GetHeight();
    P.Step = B->GetPixelFormat() == pf24bit ? 3 : 4;
    for (Integer Y = 0; Y < P.H; ++Y) {
        const Byte* Row = static_cast<const Byte*>(B->ScanLine(Y));
        P.Bytes.insert(P.Bytes.end(), Row, Row + static_cast<size_t>(P.W) * P.Step);
    }
    return P;
}

void Write(const TPixels& P, TBitmap* B) {
    for (Integer Y = 0; Y < P.H; ++Y)
        std::copy_n(&P.Bytes[static_cast<size_t>(Y) * P.W * P.Step],
                    static_cast<size_t>(P.W) * P.Step, static_cast<Byte*>(B->ScanLine(Y)));
}

// Where two pictures differ: none, or the first differing byte and how many do.
std::string Difference(const TPixels& Got, const TPixels& Want) {
    if (Got.W != Want.W || Got.H != Want.H || Got.Step != Want.Step) return "another size";
    size_t Count = 0, First = 0;
    for (size_t i = 0; i < Got.Bytes.size(); ++i)
        if (Got.Bytes[i] != Want.Bytes[i] && Count++ == 0) First = i;
    if (Count == 0) return "";
    const size_t Pixel = First / Got.Step;
    return std::to_string(Count) + " bytes differ, the first at (" + std::to_string(Pixel % Got.W) +
           ", " + std::to_string(Pixel / Got.W) + ") byte " + std::to_string(First % Got.Step) +
           ": " + std::to_string(Got.Bytes[First]) + " instead of " +
           std::to_string(Want.Bytes[First]);
}

// Blurs the shadow image Img and, with Back, multiplies Back by it with the image's top-left
// corner at (Left, Top), only inside Clip when given; without Back the blurred colours
// replace Img's. Only the band of the image over Back is processed. The rows above and below
// the band were never blurred along the rows, so the vertical window starts and ends inside
// the band, as the horizontal one does inside the image.
void PlainShadow(TPixels& Img, TPixels* Back, Integer Left, Integer Top, Integer R, Single Blur,
                 const TRect* Clip) {
    const std::vector<Int64> W = Weights(R, Blur);
    const Integer N = 2 * R + 1;
    Integer X0 = 0, Y0 = 0, X1 = Img.W - 1, Y1 = Img.H - 1;
    if (Back) {
        X0 = std::max(0, -Left), Y0 = std::max(0, -Top);
        X1 = std::min(Img.W, Back->W - Left) - 1, Y1 = std::min(Img.H, Back->H - Top) - 1;
    }
    std::vector<Int64> Mid(static_cast<size_t>(Img.W) * Img.H * 3, 0);
    for (Integer y = Y0; y <= Y1; ++y)
        for (Integer x = X0; x <= X1; ++x) {
            Int64 S[3] = {0, 0, 0}, T = 0;
            for (Integer k = 0; k < N; ++k) {
                const Integer c = x - R + k;
                if (c < 0) continue;
                if (c >= Img.W) break;
                T += W[k];
                for (int ch = 0; ch < 3; ++ch)
                    S[ch] += W[k] * Img.At(c, y)[ch];
            }
            if (T != 0)
                for (int ch = 0; ch < 3; ++ch)
                    Mid[(static_cast<size_t>(y) * Img.W + x) * 3 + ch] = S[ch] / T;
        }
    for (Integer x = X0; x <= X1; ++x)
        for (Integer y = Y0; y <= Y1; ++y) {
            Int64 S[3] = {0, 0, 0}, T = 0;
            for (Integer k = 0; k < N; ++k) {
                const Integer r = y - R + k;
                if (r < Y0) continue;
                if (r > Y1) break;
                T += W[k];
                for (int ch = 0; ch < 3; ++ch)
                    S[ch] += W[k] * Mid[(static_cast<size_t>(r) * Img.W + x) * 3 + ch];
            }
            if (T == 0) continue;
            const Integer BX = x + Left, BY = y + Top;
            if (Clip &&
                !(BX >= Clip->Left && BX < Clip->Right && BY >= Clip->Top && BY < Clip->Bottom))
                continue;
            if (!Back) {
                for (int ch = 0; ch < 3; ++ch)
                    Img.At(x, y)[ch] = static_cast<Byte>(std::nearbyint(S[ch] * (1.0 / T)));
                continue;
            }
            Byte* P = Back->At(BX, BY);
            for (int ch = 0; ch < 3; ++ch)
                P[ch] = static_cast<Byte>(
                    RoundedQuotient(static_cast<__int128>(P[ch]) * S[ch], __int128(255) * T));
        }
}

TEST(ShadowBlurReference, DefaultWeights) {
    const std::vector<Int64> Expected = {9526,  26646, 55556, 86334, 100000,
                                         86334, 55556, 26646, 9526};
    EXPECT_EQ(Weights(4, 0), Expected);
}

// With a steep curve (weights near 10^13) the darkening of this column's middle pixel, 254
// times the blurred 243.5 / 255 less a hair, lies closer to a half than a floating quotient
// can tell: it must still round as the exact quotient does.
TEST(ShadowBlurReference, SteepCurveRoundsNextToAHalfExactly) {
    const Byte Column[9] = {255, 114, 255, 255, 92, 94, 72, 114, 234};
    TBitmap Img, Back;
    for (TBitmap* B : {&Img, &Back}) {
        B->SetPixelFormat(pf24bit);
        B->SetSize(1, 9);
    }
    for (Integer Y = 0; Y < 9; ++Y) {
        Byte* I = static_cast<Byte*>(Img.ScanLine(Y));
        Byte* P = static_cast<Byte*>(Back.ScanLine(Y));
        for (int c = 0; c < 3; ++c)
            I[c] = Column[Y], P[c] = 254;
    }
    TPixels ImgWant = Read(&Img), Want = Read(&Back);
    PlainShadow(ImgWant, &Want, 0, 0, 4, -179, nullptr);
    ZelShadowSmooth(&Img, &Back, 0, 0, 1, 9, 4, -179, nullptr, false);
    EXPECT_EQ(Want.At(0, 4)[0], 243);
    EXPECT_EQ(Difference(Read(&Back), Want), "");
}

// ---- The drawn shadow against it ---------------------------------------------------------------

constexpr TColor Colour(Byte R, Byte G, Byte B) {
    return static_cast<TColor>(RGB(R, G, B));
}
const TColor Grey = Colour(128, 128, 128);

struct TShadowCase {
    const char* Name;
    TRect R = ZelZeroRect;
    bool Ellipse = false;
    Integer RoundSize = 0;
    std::vector<TPoint> Points = {}; // a polygon: R is then their bounds
    Integer Hole = 0;
    TColor Color = Grey;
    Integer Blur = 0;
    Integer Radius = 4;
    TRect Clip = ZelZeroRect; // with Clip when not empty
    TPixelFormat Format = pf32bit;
};

// The shadow image of a case: white, the shape in the shadow colour drawn with a clear pen
// inside the image less half the radius, a polygon moved to start at (1, 1) with the radius
// added to its size.
TPixels ShapeImage(const TShadowCase& K) {
    const Integer r = K.Radius;
    Integer W, H;
    std::vector<TPoint> Moved = K.Points;
    if (!Moved.empty()) {
        Integer MinX = Moved[0].X, MinY = Moved[0].Y, MaxX = MinX, MaxY = MinY;
        for (const TPoint& P : Moved) {
            MinX = std::min(MinX, P.X), MinY = std::min(MinY, P.Y);
            MaxX = std::max(MaxX, P.X), MaxY = std::max(MaxY, P.Y);
        }
        for (TPoint& P : Moved)
            P.X += 1 - MinX, P.Y += 1 - MinY;
        W = std::max(1, MaxX - MinX + r);
        H = std::max(1, MaxY - MinY + r);
    } else {
        W = std::max(1, K.R.Right - K.R.Left);
        H = std::max(1, K.R.Bottom - K.R.Top);
    }
    TBitmap Bmp;
    Bmp.SetPixelFormat(pf24bit);
    Bmp.SetSize(W, H);
    TCanvas* C = Bmp.GetCanvas();
    C->GetBrush()->SetColor(K.Color);
    C->GetPen()->SetStyle(psClear);
    TRect S{r / 2, r / 2, W - r / 2, H - r / 2};
    if (!Moved.empty()) {
        C->Polygon(Moved);
    } else if (K.Ellipse) {
        C->Ellipse(S);
        if (K.Hole != 0) {
            const Integer DX = static_cast<Integer>(
                std::nearbyint((K.R.Right - K.R.Left) * (100 - K.Hole) * 0.005));
            const Integer DY = static_cast<Integer>(
                std::nearbyint((K.R.Bottom - K.R.Top) * (100 - K.Hole) * 0.005));
            S = TRect{S.Left + DX, S.Top + DY, S.Right - DX, S.Bottom - DY};
            C->GetBrush()->SetColor(clWhite);
            C->Ellipse(S);
        }
    } else if (K.RoundSize == 0) {
        C->FillRect(S);
    } else {
        C->RoundRect(S.Left, S.Top, S.Right, S.Bottom, K.RoundSize, K.RoundSize);
    }
    return Read(&Bmp);
}

class ShadowBlurDrawn : public CanvasUnit {
protected:
    static constexpr Integer BW = 120, BH = 100;
    void SetUp() override {
        CanvasUnit::SetUp();
        Dest.SetSize(BW, BH);
        C.InitWindow(Dest.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, BW, BH});
        C.ResetState();
    }
    void TearDown() override {
        ZelShadowPlainDarken = false;
        CanvasUnit::TearDown();
    }
    // A back of many different bytes, so that every darkening factor meets many of them.
    TPixels Pattern(Integer Step) {
        TPixels P;
        P.W = BW, P.H = BH, P.Step = Step;
        P.Bytes.resize(static_cast<size_t>(BW) * BH * Step);
        for (Integer Y = 0; Y < BH; ++Y)
            for (Integer X = 0; X < BW; ++X)
                for (int c = 0; c < Step; ++c)
                    P.At(X, Y)[c] =
                        c == 3 ? 255
                               : static_cast<Byte>(X * 37 + Y * 91 + c * 85 + (X * Y) % 7 * 13);
        return P;
    }
    TBitmap Dest;
    TZelCanvas3D C;
};

TEST_F(ShadowBlurDrawn, EveryBufferPixelAsThePlainBlurGivesIt) {
    const std::vector<TPoint> Triangle = {{30, 10}, {95, 45}, {15, 85}};
    const std::vector<TPoint> Tilted = {{60, -12}, {112, 30}, {70, 82}, {18, 40}};
    const TShadowCase Cases[] = {
        {.Name = "rectangle", .R = {20, 20, 60, 60}},
        {.Name = "rectangle, 24-bit", .R = {20, 20, 60, 60}, .Format = pf24bit},
        {.Name = "ellipse", .R = {10, 10, 110, 70}, .Ellipse = true, .Color = Colour(40, 150, 230)},
        {.Name = "ellipse, 24-bit",
         .R = {10, 10, 110, 70},
         .Ellipse = true,
         .Color = Colour(40, 150, 230),
         .Format = pf24bit},
        {.Name = "ellipse with a hole", .R = {10, 10, 110, 70}, .Ellipse = true, .Hole = 50},
        {.Name = "ellipse with a hole, 24-bit",
         .R = {15, 5, 95, 95},
         .Ellipse = true,
         .Hole = 30,
         .Color = Colour(200, 60, 90),
         .Format = pf24bit},
        {.Name = "rounded rectangle", .R = {15, 12, 100, 80}, .RoundSize = 14},
        {.Name = "rounded rectangle, 24-bit",
         .R = {15, 12, 100, 80},
         .RoundSize = 14,
         .Color = Colour(200, 60, 90),
         .Format = pf24bit},
        {.Name = "polygon", .Points = Triangle, .Color = Colour(90, 90, 20)},
        {.Name = "rotated rectangle off the top, 24-bit", .Points = Tilted, .Format = pf24bit},
        {.Name = "clipped", .R = {20, 20, 60, 60}, .Clip = {0, 0, 45, 100}},
        {.Name = "clipped ellipse, 24-bit",
         .R = {10, 10, 110, 70},
         .Ellipse = true,
         .Clip = {30, 25, 90, 55},
         .Format = pf24bit},
        {.Name = "off the left and top edges", .R = {-30, -25, 30, 35}},
        {.Name = "off the left and top edges, 24-bit",
         .R = {-30, -25, 30, 35},
         .Ellipse = true,
         .Format = pf24bit},
        {.Name = "off the right and bottom edges", .R = {80, 60, 150, 130}, .RoundSize = 20},
        {.Name = "off the right and bottom edges, 24-bit",
         .R = {80, 60, 150, 130},
         .Format = pf24bit},
        {.Name = "over every edge", .R = {-20, -20, 140, 120}, .Ellipse = true, .Hole = 40},
        {.Name = "wholly off the buffer", .R = {200, 200, 240, 240}},
        {.Name = "smaller than the blur", .R = {50, 50, 53, 52}, .Color = clBlack},
        {.Name = "black", .R = {20, 20, 60, 60}, .Color = clBlack},
        {.Name = "wider blur", .R = {20, 20, 70, 60}, .Blur = 60},
        {.Name = "narrower blur", .R = {20, 20, 70, 60}, .Blur = -100, .Format = pf24bit},
        {.Name = "steep weights",
         .R = {20, 20, 70, 60},
         .Color = Colour(90, 160, 30),
         .Blur = -178},
        {.Name = "steepest weights",
         .R = {5, 5, 110, 90},
         .Ellipse = true,
         .Hole = 30,
         .Color = Colour(90, 160, 30),
         .Blur = -179},
        {.Name = "flat weights", .R = {20, 20, 70, 60}, .Blur = -200},
        {.Name = "radius 0", .R = {20, 20, 70, 60}, .Ellipse = true, .Radius = 0},
        {.Name = "radius 1", .R = {20, 20, 70, 60}, .Ellipse = true, .Radius = 1},
        {.Name = "radius 7, 24-bit",
         .R = {-5, 20, 70, 108},
         .Ellipse = true,
         .Radius = 7,
         .Format = pf24bit},
    };
    for (const bool Plain : {false, true}) {
        ZelShadowPlainDarken = Plain;
        for (TShadowCase K : Cases) {
            SCOPED_TRACE(std::string(K.Name) + (Plain ? ", plain darkening" : ""));
            if (!K.Points.empty()) K.R = PolygonBounds(K.Points);
            const TRect* Clip = K.Clip.Right > K.Clip.Left ? &K.Clip : nullptr;
            TBitmap* Back = C.GetBitmap();
            Back->SetPixelFormat(K.Format);
            const TPixels Start = Pattern(K.Format == pf24bit ? 3 : 4);
            TPixels Want = Start;
            TPixels Img = ShapeImage(K);
            PlainShadow(Img, &Want, K.R.Left, K.R.Top, K.Radius, static_cast<Single>(K.Blur), Clip);

            TZelShadow Shadow{TNotifyEvent()};
            Shadow.SetColor(K.Color);
            Shadow.SetSmoothBlur(K.Blur);
            Shadow.SetClip(Clip != nullptr);
            Shadow.BlurRadius = K.Radius;
            // The second drawing darkens with the blur kept from the first.
            for (const char* Pass : {"new blur", "kept blur"}) {
                SCOPED_TRACE(Pass);
                Write(Start, Back);
                if (Clip) C.ClipRectangle(*Clip);
                Shadow.InternalDrawSmooth(&C, K.R, K.Ellipse, K.RoundSize,
                                          K.Points.empty() ? nullptr : K.Points.data(),
                                          static_cast<Integer>(K.Points.size()), K.Hole);
                if (Clip) C.UnClipRectangle();
                ASSERT_EQ(Back->GetPixelFormat(), K.Format);
                EXPECT_EQ(Difference(Read(Back), Want), "");
            }
        }
    }
}

// Without a back the blurred image replaces the shadow image itself.
TEST_F(ShadowBlurDrawn, BlurWithoutBackAsThePlainBlurGivesIt) {
    const TShadowCase Cases[] = {
        {.Name = "ellipse with a hole", .R = {0, 0, 90, 60}, .Ellipse = true, .Hole = 50},
        {.Name = "rounded rectangle", .R = {0, 0, 70, 50}, .RoundSize = 14, .Blur = 60},
        {.Name = "steep weights", .R = {0, 0, 40, 30}, .Color = Colour(90, 160, 30), .Blur = -178},
        {.Name = "steepest weights", .R = {0, 0, 60, 40}, .Ellipse = true, .Blur = -179},
    };
    for (const TShadowCase& K : Cases) {
        SCOPED_TRACE(K.Name);
        TPixels Want = ShapeImage(K);
        TBitmap Img;
        Img.SetPixelFormat(pf24bit);
        Img.SetSize(Want.W, Want.H);
        Write(Want, &Img);
        PlainShadow(Want, nullptr, 0, 0, K.Radius, static_cast<Single>(K.Blur), nullptr);
        ZelShadowSmooth(&Img, nullptr, 0, 0, Want.W, Want.H, K.Radius, static_cast<Single>(K.Blur),
                        nullptr, false);
        EXPECT_EQ(Difference(Read(&Img), Want), "");
    }
}

} // namespace
