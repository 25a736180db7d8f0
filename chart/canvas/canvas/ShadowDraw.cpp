// Shadow and emboss drawing: the plain shadow of a polygon, rectangle or ellipse through the
// canvas, optionally blended, and the blurred shadow that darkens the buffer bitmap.
#include "chart/canvas/canvas/Canvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

TRect TZelShadow::OffsetRectangle(const TRect& R) const {
    TRect Result = R;
    ::OffsetRect(Result, Factor() * FHorizSize, Factor() * FVertSize);
    return Result;
}

void TZelShadow::RectToFourPoints(const TRect& R, Double Angle, TPoint (&Points)[4]) {
    const TPoint C = RectCenter(R);
    const Double A = Angle * ZelPiStep;
    const Double S = std::sin(A), Co = std::cos(A);
    auto Rotate = [&](Integer X, Integer Y) {
        const Double x = X - C.X, y = Y - C.Y;
        return TPoint{static_cast<Integer>(std::nearbyint(x * Co + y * S)) + C.X,
                      static_cast<Integer>(std::nearbyint(-x * S + y * Co)) + C.Y};
    };
    Points[0] = Rotate(R.Left, R.Top);
    Points[1] = Rotate(R.Right, R.Top);
    Points[2] = Rotate(R.Right, R.Bottom);
    Points[3] = Rotate(R.Left, R.Bottom);
}

bool TZelShadow::PrepareCanvas(TCanvas3D* Canvas, const TRect& R, Integer Z, Double Angle) {
    const bool Result = Canvas && FColor != clNone && (FHorizSize != 0 || FVertSize != 0);
    if (!Result || FTransparency == 0) return Result;
    TRect Area;
    if (FSmooth) {
        const Integer H = std::abs(FHorizSize), V = std::abs(FVertSize);
        Area = TRect{R.Left - 2 * H, R.Top - 2 * V, R.Right + 2 * H, R.Bottom + 2 * V};
    } else {
        Area = R;
        ::OffsetRect(Area, FHorizSize, FVertSize);
    }
    if (Angle != 0) {
        TPoint P[4];
        RectToFourPoints(Area, Angle, P);
        Area = PolygonBounds(P, 4);
    }
    Area = Canvas->RectFromRectZ(Area, Z);
    FBlend = Canvas->BeginBlending(Area, static_cast<int8_t>(FTransparency));
    return Result;
}

void TZelShadow::FinishBlending(TCanvas3D* Canvas) {
    if (FTransparency == 0 || !Canvas) return;
    TZelBlend* Blend = FBlend;
    FBlend = nullptr;
    Canvas->EndBlending(Blend);
}

namespace {

// Ends the shadow's blend also when drawing raises.
struct TBlendFinisher {
    TZelShadow* Shadow;
    TCanvas3D* Canvas;
    ~TBlendFinisher() { Shadow->FinishBlending(Canvas); }
};

} // namespace

void TZelShadow::Draw(TCanvas3D* Canvas, const TPoint* Points, Integer High) {
    if (!Canvas || !Points || High < 0) return;
    TPointArray Moved(Points, Points + High + 1);
    // The polygon form moves by the sizes without the factor (an emboss too).
    for (TPoint& P : Moved) {
        P.X += FHorizSize;
        P.Y += FVertSize;
    }
    const TRect B = PolygonBounds(Moved);
    if (!PrepareCanvas(Canvas, B, 0, 0)) return;
    TBlendFinisher Finisher{this, Canvas};
    Canvas->SmoothShadow(this, B, false, 0, Moved.data(), static_cast<Integer>(Moved.size()), 0,
                         0.0);
}

void TZelShadow::Draw(TCanvas3D* Canvas, const TPointArray& Points) {
    Draw(Canvas, Points.data(), static_cast<Integer>(Points.size()) - 1);
}

void TZelShadow::Draw(TCanvas3D* Canvas, const TRect& R, Double Z, Integer RoundSize,
                      Double Angle) {
    if (!Canvas) return;
    TPen* Pen = Canvas->Pen;
    const TPenStyle OldStyle = Pen ? Pen->GetStyle() : psSolid;
    const TColor OldColor = Pen ? Pen->GetColor() : clBlack;
    struct TPenRestore {
        TPen* Pen;
        TPenStyle Style;
        TColor Color;
        ~TPenRestore() {
            if (!Pen) return;
            Pen->SetStyle(Style);
            Pen->SetColor(Color);
        }
    } PenRestore{Pen, OldStyle, OldColor};
    if (!PrepareCanvas(Canvas, R, static_cast<Integer>(std::nearbyint(Z)), Angle)) return;
    TBlendFinisher Finisher{this, Canvas};
    const TRect R2 = OffsetRectangle(R);
    if (Angle == 0) {
        Canvas->SmoothShadow(this, R2, false, RoundSize, nullptr, 0, 0, Z);
    } else {
        TPoint P[4];
        RectToFourPoints(R2, Angle, P);
        Canvas->SmoothShadow(this, PolygonBounds(P, 4), false, RoundSize, P, 4, 0, Z);
    }
}

void TZelShadow::DrawEllipse(TCanvas3D* Canvas, const TRect& R, Double Z, Integer HolePercent) {
    if (!PrepareCanvas(Canvas, R, static_cast<Integer>(std::nearbyint(Z)), 0)) return;
    TBlendFinisher Finisher{this, Canvas};
    Canvas->SmoothShadow(this, OffsetRectangle(R), true, 0, nullptr, 0, HolePercent, Z);
}

// ---- The smooth shadow ------------------------------------------------------------------------

bool ZelShadowPlainDarken = false;

// The blurred shadow image over the band of it that lies on the target: for each band row the
// total weight of its vertical window, and runs of pixels whose blurred colour is exact (one
// byte a channel) or a fraction: the three weighted sums a pixel, or, made ready for
// darkening, the three fractions as fixed-point factors.
struct TShadowBlur {
    enum TKind : Byte { rkColor, rkSums, rkFactors };
    struct TRun {
        Integer X0 = 0, X1 = 0; // image columns, inclusive
        TKind Kind = rkColor;
        Integer Sums = 0; // the run's first value in Sums, three a pixel
        Byte Color[3] = {0, 0, 0};
    };
    Integer X0 = 0, Y0 = 0, X1 = -1, Y1 = -1; // the band in image coordinates, inclusive
    std::vector<Int64> Totals;                 // of each band row; 0 leaves the row alone
    std::vector<size_t> RowRuns;               // runs of band row r: RowRuns[r] .. [r + 1]
    std::vector<TRun> Runs;
    std::vector<uint64_t> Sums;
};

// The intermediate buffers of a blur, kept so that the next blur reuses their memory.
struct TBlurScratch {
    std::vector<Byte> Mid;
    std::vector<Integer> RunEnd, DownEnd;
};

namespace {

void BlurShadow(TBitmap* Bitmap, Integer Width, Integer Radius, Single Blur,
                TBlurScratch& Scratch, TShadowBlur& Out);
void MakeFactors(TShadowBlur& B);
void ApplyShadowBlur(const TShadowBlur& B, TBitmap* Bitmap, TBitmap* Back, Integer Left,
                     Integer Top, HDC ClipDC);

// The band of a Width x Height image at (Left, Top) that lies over Back (all of it without
// Back); empty when none does.
void ShadowBand(TShadowBlur& B, TBitmap* Back, Integer Left, Integer Top, Integer Width,
                Integer Height) {
    B.X0 = 0, B.Y0 = 0, B.X1 = Width - 1, B.Y1 = Height - 1;
    if (Back) {
        B.X0 = std::max(0, -Left);
        B.Y0 = std::max(0, -Top);
        B.X1 = std::min(Width, Back->GetWidth() - Left) - 1;
        B.Y1 = std::min(Height, Back->GetHeight() - Top) - 1;
    }
}

} // namespace

// What a blurred smooth shadow was made from; the same again gives the same blur.
struct TShadowShape {
    Integer W = 0, H = 0, RW = 0, RH = 0;
    bool IsEllipse = false;
    Integer RoundSize = 0, HolePercent = 0, Radius = 0;
    TColor Color = clNone;
    Integer Blur = 0;
    Integer X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
    TPointArray Points;
    bool operator==(const TShadowShape&) const = default;
};

// The blurs of the last few shapes (one shadow object serves every mark of a series, each
// mark a shape of its own), the most recent first, and the buffers that made them.
struct TSmoothShadowCache {
    static constexpr size_t MaxShapes = 4;
    struct TEntry {
        TShadowShape Shape;
        TShadowBlur Blurred;
    };
    std::vector<TEntry> Entries;
    std::unique_ptr<TBitmap> Image;
    TBlurScratch Scratch;
};

// Here, where the kept blur is a complete type.
TZelShadow::TZelShadow(const TNotifyEvent& ChangedEvent) : OnChange(ChangedEvent) {}
TZelShadow::~TZelShadow() = default;

void TZelShadow::InternalDrawSmooth(TCanvas3D* Canvas, const TRect& R, bool IsEllipse,
                                    Integer RoundSize, const TPoint* Points, Integer NumPoints,
                                    Integer HolePercent) {
    auto* Gdi = dynamic_cast<TZelCanvas3D*>(Canvas);
    if (!Gdi || !Gdi->GetBitmap()) return;
    TBitmap* Back = Gdi->GetBitmap();
    TShadowShape Shape;
    Shape.Radius = std::max(0, BlurRadius);
    const Integer Radius = Shape.Radius;
    Integer& W = Shape.W;
    Integer& H = Shape.H;
    TPointArray& Moved = Shape.Points;
    if (Points && NumPoints > 0) {
        Moved.assign(Points, Points + NumPoints);
        const TRect Raw = PolygonBounds(Moved);
        for (TPoint& P : Moved) {
            P.X += 1 - Raw.Left;
            P.Y += 1 - Raw.Top;
        }
        const TRect B = PolygonBounds(Moved);
        W = std::max(1, B.Right - B.Left + Radius);
        H = std::max(1, B.Bottom - B.Top + Radius);
    } else {
        W = std::max(1, R.Right - R.Left);
        H = std::max(1, R.Bottom - R.Top);
        Shape.RW = R.Right - R.Left;
        Shape.RH = R.Bottom - R.Top;
        Shape.IsEllipse = IsEllipse;
        Shape.RoundSize = IsEllipse ? 0 : RoundSize;
        Shape.HolePercent = IsEllipse ? HolePercent : 0;
    }
    Shape.Color = FColor;
    Shape.Blur = FSmoothBlur;
    TShadowBlur Band;
    ShadowBand(Band, Back, R.Left, R.Top, W, H);
    Shape.X0 = Band.X0, Shape.Y0 = Band.Y0, Shape.X1 = Band.X1, Shape.Y1 = Band.Y1;
    if (Shape.X0 > Shape.X1 || Shape.Y0 > Shape.Y1) return;

    if (!FSmoothCache) FSmoothCache = std::make_unique<TSmoothShadowCache>();
    TSmoothShadowCache& Cache = *FSmoothCache;
    auto& Entries = Cache.Entries;
    auto Found = std::find_if(Entries.begin(), Entries.end(),
                              [&](const TSmoothShadowCache::TEntry& E) { return E.Shape == Shape; });
    if (Found != Entries.end()) {
        std::rotate(Entries.begin(), Found, Found + 1);
    } else {
        // A new shape: the least recent entry makes room, its memory reused.
        if (Entries.size() < TSmoothShadowCache::MaxShapes) Entries.emplace_back();
        std::rotate(Entries.begin(), Entries.end() - 1, Entries.end());
        TSmoothShadowCache::TEntry& E = Entries.front();
        // Marked as matching nothing until its blur is complete.
        E.Shape.W = -1;
        if (!Cache.Image) {
            Cache.Image = std::make_unique<TBitmap>();
            Cache.Image->SetPixelFormat(pf24bit);
        }
        TBitmap* Image = Cache.Image.get();
        ZelSetBitmapSize(Image, W, H);
        TCanvas* C = Image->GetCanvas();
        // A reused image starts white, as a new one would.
        C->GetBrush()->SetColor(clWhite);
        C->GetBrush()->SetStyle(bsSolid);
        C->FillRect(TRect{0, 0, W, H});
        C->GetBrush()->SetColor(FColor);
        C->GetPen()->SetStyle(psClear);
        TRect S{Radius / 2, Radius / 2, W - Radius / 2, H - Radius / 2};
        if (!Moved.empty()) {
            C->Polygon(Moved);
        } else if (IsEllipse) {
            C->Ellipse(S);
            if (HolePercent != 0) {
                const Integer DX = static_cast<Integer>(
                    std::nearbyint((R.Right - R.Left) * (100 - HolePercent) * 0.005));
                const Integer DY = static_cast<Integer>(
                    std::nearbyint((R.Bottom - R.Top) * (100 - HolePercent) * 0.005));
                ::InflateRect(S, -DX, -DY);
                C->GetBrush()->SetColor(clWhite);
                C->Ellipse(S);
            }
        } else if (RoundSize == 0) {
            C->FillRect(S);
        } else {
            C->RoundRect(S.Left, S.Top, S.Right, S.Bottom, RoundSize, RoundSize);
        }
        E.Blurred.X0 = Band.X0, E.Blurred.Y0 = Band.Y0;
        E.Blurred.X1 = Band.X1, E.Blurred.Y1 = Band.Y1;
        BlurShadow(Image, W, Radius, static_cast<Single>(FSmoothBlur), Cache.Scratch, E.Blurred);
        MakeFactors(E.Blurred);
        E.Shape = std::move(Shape);
    }
    ApplyShadowBlur(Entries.front().Blurred, nullptr, Back, R.Left, R.Top,
                    (FClip && Canvas) ? Canvas->GetHandle() : nullptr);
}

// ---- The blur ------------------------------------------------------------------------------

namespace {

// The pixel step of a bitmap's rows in its own format: 3 bytes for 24-bit bitmaps, 4 for the
// others (which are converted to 32 bits first).
Integer RowStep(TBitmap* B) {
    if (B->GetPixelFormat() == pf24bit) return 3;
    if (B->GetPixelFormat() != pf32bit && B->GetPixelFormat() != pfDevice)
        B->SetPixelFormat(pf32bit);
    return 4;
}

// The blur curve: 2 Radius + 1 weights, 100000 in the middle, taken in extended precision.
// A base near 0 makes the outer weights grow without bound: each is held to 2^54 / (2 Radius
// + 1), so that every sum of weights times bytes, and twice it, fits 64 bits exactly.
std::vector<Int64> ShadowWeights(Integer Radius, Single Blur) {
    std::vector<Int64> W(2 * Radius + 1, 100000);
    const Single B = static_cast<Single>((180.0L + Blur) * 0.01L);
    // A curve base of 0 or below has no value for the fractional powers: a flat window.
    if (B <= 0) return W;
    const long double Max = std::ldexp(1.0L, 54) / static_cast<long double>(W.size());
    for (Integer k = 0; k < Radius; ++k) {
        const Single E =
            static_cast<Single>(-static_cast<long double>((k - Radius) * (k - Radius)) / Radius);
        const long double V = std::min(
            Max, 100000.0L * std::pow(static_cast<long double>(B), static_cast<long double>(E)));
        W[k] = W[2 * Radius - k] = static_cast<Int64>(std::nearbyint(V));
    }
    return W;
}

// S / T rounded down, for S >= 0 and T > 0: a floating estimate made exact, cheaper than
// a division per channel.
inline Int64 Quotient(Int64 S, Int64 T, Double InvT) {
    Int64 Q = static_cast<Int64>(Double(S) * InvT);
    while (Q > 0 && Q * T > S)
        --Q;
    while ((Q + 1) * T <= S)
        ++Q;
    return Q;
}

// Blurs the band Out.X0..X1, Out.Y0..Y1 of the image Bitmap, Width pixels wide, into Out's
// runs: first along the rows (the window inside the image), then down the columns (the
// window inside the band).
void BlurShadow(TBitmap* Bitmap, Integer Width, Integer Radius, Single Blur,
                TBlurScratch& Scratch, TShadowBlur& Out) {
    const Integer X0 = Out.X0, Y0 = Out.Y0, X1 = Out.X1, Y1 = Out.Y1;
    const Integer Rows = Y1 - Y0 + 1;
    Out.Totals.assign(static_cast<size_t>(Rows), 0);
    Out.RowRuns.assign(static_cast<size_t>(Rows) + 1, 0);
    Out.Runs.clear();
    Out.Sums.clear();
    const std::vector<Int64> Weights = ShadowWeights(Radius, Blur);
    const Integer N = 2 * Radius + 1;
    // Running sums of the weights: the total of any window in one subtraction.
    std::vector<Int64> Totals(N + 1, 0);
    for (Integer w = 0; w < N; ++w)
        Totals[w + 1] = Totals[w] + Weights[w];
    const Int64* Wt = Weights.data();
    const Integer Step = RowStep(Bitmap);

    // Horizontal pass into an intermediate image of 3 bytes a pixel, band rows only.
    const size_t Stride = static_cast<size_t>(Width) * 3;
    std::vector<Byte>& Mid = Scratch.Mid;
    Mid.resize(Stride * Rows);
    // Where a window holds one colour only, its weighted mean is that colour exactly: the
    // inside of the shape needs no sums. RunEnd[x]: the last pixel from x on of x's colour.
    std::vector<Integer>& RunEnd = Scratch.RunEnd;
    RunEnd.resize(static_cast<size_t>(Width));
    auto Same = [](const Byte* A, const Byte* B) {
        return A[0] == B[0] && A[1] == B[1] && A[2] == B[2];
    };
    for (Integer y = Y0; y <= Y1; ++y) {
        const Byte* Row = static_cast<const Byte*>(Bitmap->ScanLine(y));
        Byte* M = &Mid[(y - Y0) * Stride];
        RunEnd[Width - 1] = Width - 1;
        for (Integer c = Width - 2; c >= 0; --c)
            RunEnd[c] = Same(Row + c * Step, Row + (c + 1) * Step) ? RunEnd[c + 1] : c;
        for (Integer x = X0; x <= X1; ++x) {
            const Integer Lo = std::max(0, x - Radius), Hi = std::min(Width - 1, x + Radius);
            const Int64 T = Totals[Hi - x + Radius + 1] - Totals[Lo - x + Radius];
            Byte* D = M + x * 3;
            if (T == 0) {
                D[0] = D[1] = D[2] = 0;
                continue;
            }
            if (RunEnd[Lo] >= Hi) {
                const Byte* P = Row + Lo * Step;
                D[0] = P[0], D[1] = P[1], D[2] = P[2];
                continue;
            }
            Int64 S0 = 0, S1 = 0, S2 = 0;
            const Int64* Wc = Wt + (Lo - x + Radius);
            const Byte* P = Row + Lo * Step;
            for (Integer c = Lo; c <= Hi; ++c, ++Wc, P += Step) {
                S0 += *Wc * P[0];
                S1 += *Wc * P[1];
                S2 += *Wc * P[2];
            }
            const Double InvT = 1.0 / Double(T);
            D[0] = static_cast<Byte>(Quotient(S0, T, InvT));
            D[1] = static_cast<Byte>(Quotient(S1, T, InvT));
            D[2] = static_cast<Byte>(Quotient(S2, T, InvT));
        }
    }

    // The same for columns of the intermediate image: DownEnd, the last row of the band from
    // a pixel down that keeps its colour.
    std::vector<Integer>& DownEnd = Scratch.DownEnd;
    DownEnd.resize(static_cast<size_t>(Width) * Rows);
    for (Integer y = Y1; y >= Y0; --y)
        for (Integer x = X0; x <= X1; ++x) {
            const size_t I = static_cast<size_t>(y - Y0) * Width + x;
            const Byte* M = &Mid[(y - Y0) * Stride + x * 3];
            DownEnd[I] = y < Y1 && Same(M, M + Stride) ? DownEnd[I + Width] : y;
        }

    // Vertical pass, the window kept inside the band, row by row so that the window reads
    // whole rows of the intermediate image. A pixel whose sums are its total times whole
    // bytes has an exact colour; the others keep their sums.
    for (Integer y = Y0; y <= Y1; ++y) {
        const size_t Row = static_cast<size_t>(y - Y0);
        const Integer Lo = std::max(Y0, y - Radius), Hi = std::min(Y1, y + Radius);
        const Int64 T = Totals[Hi - y + Radius + 1] - Totals[Lo - y + Radius];
        Out.Totals[Row] = T;
        Out.RowRuns[Row] = Out.Runs.size();
        if (T == 0) continue;
        const Int64* W0 = Wt + (Lo - y + Radius);
        for (Integer x = X0; x <= X1; ++x) {
            Int64 S[3] = {0, 0, 0};
            const Byte* M = &Mid[(Lo - Y0) * Stride + x * 3];
            if (DownEnd[static_cast<size_t>(Lo - Y0) * Width + x] >= Hi) {
                // One colour down the window: the sums are that colour times the total.
                S[0] = M[0] * T, S[1] = M[1] * T, S[2] = M[2] * T;
            } else {
                const Int64* Wr = W0;
                for (Integer r = Lo; r <= Hi; ++r, ++Wr, M += Stride) {
                    S[0] += *Wr * M[0];
                    S[1] += *Wr * M[1];
                    S[2] += *Wr * M[2];
                }
            }
            TShadowBlur::TRun* Last = Out.Runs.size() > Out.RowRuns[Row] ? &Out.Runs.back()
                                                                          : nullptr;
            if (S[0] % T == 0 && S[1] % T == 0 && S[2] % T == 0) {
                const Byte C[3] = {static_cast<Byte>(S[0] / T), static_cast<Byte>(S[1] / T),
                                   static_cast<Byte>(S[2] / T)};
                if (Last && Last->Kind == TShadowBlur::rkColor && Last->X1 == x - 1 &&
                    Same(Last->Color, C)) {
                    Last->X1 = x;
                } else {
                    TShadowBlur::TRun Run;
                    Run.X0 = Run.X1 = x;
                    Run.Color[0] = C[0], Run.Color[1] = C[1], Run.Color[2] = C[2];
                    Out.Runs.push_back(Run);
                }
            } else {
                if (Last && Last->Kind == TShadowBlur::rkSums && Last->X1 == x - 1) {
                    Last->X1 = x;
                } else {
                    TShadowBlur::TRun Run;
                    Run.X0 = Run.X1 = x;
                    Run.Kind = TShadowBlur::rkSums;
                    Run.Sums = static_cast<Integer>(Out.Sums.size());
                    Out.Runs.push_back(Run);
                }
                for (const Int64 V : S)
                    Out.Sums.push_back(static_cast<uint64_t>(V));
            }
        }
    }
    Out.RowRuns[static_cast<size_t>(Rows)] = Out.Runs.size();
}

// P C / 255 rounded for bytes P and C (never half-way): the shadow's darkening of a byte.
// Every step fits 16 bits.
inline Byte Darken(uint16_t P, uint16_t C) {
    const uint16_t X = static_cast<uint16_t>(P * C + 128);
    return static_cast<Byte>(static_cast<uint16_t>(X + (X >> 8)) >> 8);
}

// Darkens the N pixels at P, Step bytes each, by the colour C. With four bytes a pixel the
// fourth is multiplied by 255, which keeps it: the run is one stream of bytes with factors
// repeating every four, taken sixteen at a time so that the compiler makes vector code.
__attribute__((always_inline)) inline void DarkenRunBody(Byte* P, Integer N, Integer Step,
                                                         const Byte* C) {
    if (Step != 4) {
        for (Integer i = 0; i < N; ++i, P += Step)
            for (int c = 0; c < 3; ++c)
                P[c] = Darken(P[c], C[c]);
        return;
    }
    uint16_t M[16];
    for (int k = 0; k < 16; ++k)
        M[k] = (k & 3) == 3 ? 255 : C[k & 3];
    const size_t Bytes = static_cast<size_t>(N) * 4;
    size_t j = 0;
    for (; j + 16 <= Bytes; j += 16)
        for (int k = 0; k < 16; ++k)
            P[j + k] = Darken(P[j + k], M[k]);
    for (; j < Bytes; ++j)
        P[j] = Darken(P[j], M[j & 15]);
}

using TDarkenRun = void (*)(Byte* P, Integer N, Integer Step, const Byte* C);

void DarkenRunPlain(Byte* P, Integer N, Integer Step, const Byte* C) {
    DarkenRunBody(P, N, Step, C);
}

// The same compiled for wider vectors, taken where the processor has them.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target("avx2"))) void DarkenRunAvx2(Byte* P, Integer N, Integer Step,
                                                   const Byte* C) {
    DarkenRunBody(P, N, Step, C);
}
TDarkenRun FastestDarkenRun() {
    return __builtin_cpu_supports("avx2") ? DarkenRunAvx2 : DarkenRunPlain;
}
#else
TDarkenRun FastestDarkenRun() {
    return DarkenRunPlain;
}
#endif

// P S / (255 T) rounded half to even (the darkening of byte P by a fraction of the shadow).
// Below the total weight bound here the floating quotient of the two products is exact to
// the rounding: both are exact, and a quotient that is no half lies at least 1 / (510 T) from
// one, more than half a unit in the last place. Steeper curves divide in 128-bit integers.
inline Byte DarkenBySums(Byte P, Int64 S, Int64 T) {
    constexpr Int64 FloatExact = (Int64(1) << 46) / 510;
    if (T < FloatExact)
        return static_cast<Byte>(std::clamp<Int64>(
            static_cast<Int64>(std::nearbyint(P * Double(S) / (255.0 * T))), 0, 255));
    const __int128 N = static_cast<__int128>(P) * S, D = static_cast<__int128>(255) * T;
    __int128 Q = N / D;
    const __int128 Twice = 2 * (N % D);
    if (Twice > D || (Twice == D && (Q & 1) != 0)) ++Q;
    return static_cast<Byte>(std::clamp<__int128>(Q, 0, 255));
}

// The fraction S / (255 T) as a factor F of FactorShift bits, so that P F rounded at the
// shift is P S / (255 T) rounded, for every byte P. That holds where the floating quotient
// above is exact to the rounding (255 T below 2^44), the factor's error over 255 bytes stays
// below the least distance of a quotient from a half (1 / (510 T)), and no P lands on a half:
// P S / (255 T) = m + 1/2 needs 255 T / gcd(2 S, 255 T) to divide P, so a gcd below T rules
// it out.
constexpr int FactorShift = 54;
bool FactorFor(Int64 S, Int64 T, uint64_t& F) {
    constexpr Int64 Limit = (Int64(1) << 44) / 255;
    if (T <= 0 || T >= Limit || S < 0 || S > 255 * T) return false;
    if (std::gcd(2 * S, 255 * T) >= T) return false;
    F = static_cast<uint64_t>((static_cast<unsigned __int128>(S) << FactorShift) /
                              static_cast<unsigned __int128>(255 * T));
    return true;
}

inline Byte DarkenByFactor(uint64_t P, uint64_t F) {
    return static_cast<Byte>((P * F + (uint64_t(1) << (FactorShift - 1))) >> FactorShift);
}

// Turns the runs of sums into runs of factors where every pixel of the run allows it.
void MakeFactors(TShadowBlur& B) {
    const Integer Rows = B.Y1 - B.Y0 + 1;
    uint64_t F[3];
    for (Integer r = 0; r < Rows; ++r) {
        const Int64 T = B.Totals[r];
        for (size_t k = B.RowRuns[r]; k < B.RowRuns[r + 1]; ++k) {
            TShadowBlur::TRun& Run = B.Runs[k];
            if (Run.Kind != TShadowBlur::rkSums) continue;
            uint64_t* S = &B.Sums[static_cast<size_t>(Run.Sums)];
            const size_t Count = 3 * static_cast<size_t>(Run.X1 - Run.X0 + 1);
            bool All = true;
            for (size_t i = 0; i < Count && All; ++i)
                All = FactorFor(static_cast<Int64>(S[i]), T, F[0]);
            if (!All) continue;
            for (size_t i = 0; i < Count; ++i)
                FactorFor(static_cast<Int64>(S[i]), T, S[i]);
            Run.Kind = TShadowBlur::rkFactors;
        }
    }
}

// Multiplies Back by the blurred shadow with the image's top-left corner at (Left, Top) of
// Back, or without Back writes the blurred colours into Bitmap. With ClipDC only pixels
// inside its clipping region change.
void ApplyShadowBlur(const TShadowBlur& B, TBitmap* Bitmap, TBitmap* Back, Integer Left,
                     Integer Top, HDC ClipDC) {
    TBitmap* Target = Back ? Back : Bitmap;
    if (!Back) Left = Top = 0;
    static const TDarkenRun Fastest = FastestDarkenRun();
    const TDarkenRun DarkenRun = ZelShadowPlainDarken ? DarkenRunPlain : Fastest;
    const Integer Step = RowStep(Target);
    const Integer Rows = B.Y1 - B.Y0 + 1;
    if (Rows <= 0) return;
    // The rows lie evenly apart: two reads of the bitmap give them all.
    Byte* First = static_cast<Byte*>(Target->ScanLine(B.Y0 + Top));
    const ptrdiff_t Stride =
        Rows > 1 ? static_cast<Byte*>(Target->ScanLine(B.Y0 + Top + 1)) - First : 0;
    for (Integer r = 0; r < Rows; ++r) {
        const Int64 T = B.Totals[r];
        if (T == 0) continue;
        const Integer Y = B.Y0 + r + Top;
        for (size_t k = B.RowRuns[r]; k < B.RowRuns[r + 1]; ++k) {
            const TShadowBlur::TRun& Run = B.Runs[k];
            const Byte* C = Run.Color;
            const bool Exact = Run.Kind == TShadowBlur::rkColor;
            // Multiplying by white leaves the target as it is.
            if (Back && Exact && C[0] == 255 && C[1] == 255 && C[2] == 255) continue;
            Byte* P = First + r * Stride + static_cast<ptrdiff_t>(Run.X0 + Left) * Step;
            const Integer N = Run.X1 - Run.X0 + 1;
            if (Back && Exact && !ClipDC) {
                // The inside of the shape: one colour over the whole run.
                DarkenRun(P, N, Step, C);
                continue;
            }
            const uint64_t* S = Exact ? nullptr : &B.Sums[static_cast<size_t>(Run.Sums)];
            for (Integer i = 0; i < N; ++i, P += Step) {
                if (ClipDC && !PtVisible(ClipDC, Run.X0 + i + Left, Y)) continue;
                for (int c = 0; c < 3; ++c) {
                    if (Exact)
                        P[c] = Back ? Darken(P[c], C[c]) : C[c];
                    else if (Run.Kind == TShadowBlur::rkFactors)
                        P[c] = DarkenByFactor(P[c], S[3 * i + c]);
                    else if (Back)
                        P[c] = DarkenBySums(P[c], static_cast<Int64>(S[3 * i + c]), T);
                    else
                        P[c] = static_cast<Byte>(std::clamp<Int64>(
                            static_cast<Int64>(std::nearbyint(
                                static_cast<Int64>(S[3 * i + c]) * (1.0 / T))),
                            0, 255));
                }
            }
        }
    }
}

} // namespace

void ZelShadowSmooth(TBitmap* Bitmap, TBitmap* Back, Integer Left, Integer Top, Integer Width,
                     Integer Height, Integer Radius, Single Blur, TZelCanvas* Canvas, bool Clip) {
    if (!Bitmap || Width <= 0 || Height <= 0) return;
    Radius = std::max(0, Radius);
    Width = std::min(Width, Bitmap->GetWidth());
    Height = std::min(Height, Bitmap->GetHeight());
    if (Width <= 0 || Height <= 0) return;
    TShadowBlur B;
    ShadowBand(B, Back, Left, Top, Width, Height);
    if (B.X0 > B.X1 || B.Y0 > B.Y1) return;
    TBlurScratch Scratch;
    BlurShadow(Bitmap, Width, Radius, Blur, Scratch, B);
    ApplyShadowBlur(B, Bitmap, Back, Left, Top, (Clip && Canvas) ? Canvas->GetHandle() : nullptr);
}
