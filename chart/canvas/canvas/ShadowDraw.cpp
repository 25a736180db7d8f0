// Shadow and emboss drawing: the plain shadow of a polygon, rectangle or ellipse through the
// canvas, optionally blended, and the blurred shadow that darkens the buffer bitmap.
#include "chart/canvas/canvas/Canvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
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

void TZelShadow::InternalDrawSmooth(TCanvas3D* Canvas, const TRect& R, bool IsEllipse,
                                    Integer RoundSize, const TPoint* Points, Integer NumPoints,
                                    Integer HolePercent) {
    auto* Gdi = dynamic_cast<TZelCanvas3D*>(Canvas);
    if (!Gdi || !Gdi->GetBitmap()) return;
    const Integer Radius = std::max(0, BlurRadius);
    Integer W, H;
    TPointArray Moved;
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
    }
    auto Image = std::make_unique<TBitmap>();
    Image->SetPixelFormat(pf24bit);
    Image->SetSize(W, H);
    TCanvas* C = Image->GetCanvas();
    C->GetBrush()->SetColor(FColor);
    C->GetBrush()->SetStyle(bsSolid);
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
    ZelShadowSmooth(Image.get(), Gdi->GetBitmap(), R.Left, R.Top, W, H, Radius,
                    static_cast<Single>(FSmoothBlur), Canvas, FClip);
}

// ---- The blur ------------------------------------------------------------------------------

namespace {

// Pixel rows of a bitmap in its own format: 3 bytes a pixel for 24-bit bitmaps, 4 for the
// others (which are converted to 32 bits first).
struct TRows {
    std::vector<Byte*> Rows;
    Integer Step = 4;
    explicit TRows(TBitmap* B) {
        if (B->GetPixelFormat() == pf24bit) {
            Step = 3;
        } else if (B->GetPixelFormat() != pf32bit && B->GetPixelFormat() != pfDevice) {
            B->SetPixelFormat(pf32bit);
        }
        Rows.resize(B->GetHeight());
        for (Integer y = 0; y < B->GetHeight(); ++y)
            Rows[y] = static_cast<Byte*>(B->ScanLine(y));
    }
    Byte* At(Integer X, Integer Y) const { return Rows[Y] + X * Step; }
};

// The blur curve: 2 Radius + 1 weights, 100000 in the middle.
std::vector<Int64> ShadowWeights(Integer Radius, Single Blur) {
    std::vector<Int64> W(2 * Radius + 1, 100000);
    const Single B = static_cast<Single>((180 + Blur) * 0.01);
    // A curve base of 0 or below has no value for the fractional powers: a flat window.
    if (B <= 0) return W;
    for (Integer k = 0; k < Radius; ++k) {
        const Single E = -static_cast<Single>((k - Radius) * (k - Radius)) / Radius;
        const Double V = std::min(1e12, 100000.0 * std::pow(static_cast<Double>(B), Double(E)));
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

} // namespace

void ZelShadowSmooth(TBitmap* Bitmap, TBitmap* Back, Integer Left, Integer Top, Integer Width,
                     Integer Height, Integer Radius, Single Blur, TZelCanvas* Canvas, bool Clip) {
    if (!Bitmap || Width <= 0 || Height <= 0) return;
    Radius = std::max(0, Radius);
    Width = std::min(Width, Bitmap->GetWidth());
    Height = std::min(Height, Bitmap->GetHeight());
    if (Width <= 0 || Height <= 0) return;
    const std::vector<Int64> Weights = ShadowWeights(Radius, Blur);
    const Integer N = 2 * Radius + 1;

    // The band of the image that lies over Back.
    Integer X0 = 0, Y0 = 0, X1 = Width - 1, Y1 = Height - 1;
    if (Back) {
        X0 = std::max(0, -Left);
        Y0 = std::max(0, -Top);
        X1 = std::min(Width, Back->GetWidth() - Left) - 1;
        Y1 = std::min(Height, Back->GetHeight() - Top) - 1;
    }
    if (X0 > X1 || Y0 > Y1) return;

    const TRows Src(Bitmap);
    // Running sums of the weights: the total of any window in one subtraction.
    std::vector<Int64> Sums(N + 1, 0);
    for (Integer w = 0; w < N; ++w)
        Sums[w + 1] = Sums[w] + Weights[w];
    const Int64* Wt = Weights.data();

    // Horizontal pass into an intermediate image of 3 bytes a pixel; the window stays inside
    // the image.
    const size_t Stride = static_cast<size_t>(Width) * 3;
    std::vector<Byte> Mid(Stride * Height, 0);
    const Integer Step = Src.Step;
    // Where a window holds one colour only, its weighted mean is that colour exactly: the
    // inside of the shape needs no sums. RunEnd[x]: the last pixel from x on of x's colour.
    std::vector<Integer> RunEnd(Width);
    auto Same = [](const Byte* A, const Byte* B) {
        return A[0] == B[0] && A[1] == B[1] && A[2] == B[2];
    };
    for (Integer y = Y0; y <= Y1; ++y) {
        const Byte* Row = Src.Rows[y];
        Byte* M = &Mid[y * Stride];
        RunEnd[Width - 1] = Width - 1;
        for (Integer c = Width - 2; c >= 0; --c)
            RunEnd[c] = Same(Row + c * Step, Row + (c + 1) * Step) ? RunEnd[c + 1] : c;
        for (Integer x = X0; x <= X1; ++x) {
            const Integer Lo = std::max(0, x - Radius), Hi = std::min(Width - 1, x + Radius);
            const Int64 T = Sums[Hi - x + Radius + 1] - Sums[Lo - x + Radius];
            if (T == 0) continue;
            if (RunEnd[Lo] >= Hi) {
                const Byte* P = Row + Lo * Step;
                Byte* D = M + x * 3;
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
            Byte* D = M + x * 3;
            const Double InvT = 1.0 / Double(T);
            D[0] = static_cast<Byte>(Quotient(S0, T, InvT));
            D[1] = static_cast<Byte>(Quotient(S1, T, InvT));
            D[2] = static_cast<Byte>(Quotient(S2, T, InvT));
        }
    }

    // Vertical pass, the window kept inside the band, then the multiply (or the write-back).
    // Row by row, so that the window reads whole rows of the intermediate image.
    HDC ClipDC = (Clip && Canvas) ? Canvas->GetHandle() : nullptr;
    std::unique_ptr<TRows> Dst;
    if (Back) Dst = std::make_unique<TRows>(Back);
    const TRows* Out = Back ? Dst.get() : &Src;
    // The same for columns of the intermediate image: DownEnd, the last row of the band from
    // a pixel down that keeps its colour.
    std::vector<Integer> DownEnd(static_cast<size_t>(Width) * Height, 0);
    for (Integer y = Y1; y >= Y0; --y)
        for (Integer x = X0; x <= X1; ++x) {
            const size_t I = static_cast<size_t>(y) * Width + x;
            DownEnd[I] = y < Y1 && Same(&Mid[y * Stride + x * 3], &Mid[(y + 1) * Stride + x * 3])
                             ? DownEnd[I + Width]
                             : y;
        }
    for (Integer y = Y0; y <= Y1; ++y) {
        const Integer Lo = std::max(Y0, y - Radius), Hi = std::min(Y1, y + Radius);
        const Int64 T = Sums[Hi - y + Radius + 1] - Sums[Lo - y + Radius];
        if (T == 0) continue;
        const Int64* W0 = Wt + (Lo - y + Radius);
        for (Integer x = X0; x <= X1; ++x) {
            Int64 S0 = 0, S1 = 0, S2 = 0;
            const Byte* M = &Mid[Lo * Stride + x * 3];
            if (DownEnd[static_cast<size_t>(Lo) * Width + x] >= Hi) {
                // One colour down the window: the sums are that colour times the total.
                S0 = M[0] * T, S1 = M[1] * T, S2 = M[2] * T;
            } else {
                const Int64* Wr = W0;
                for (Integer r = Lo; r <= Hi; ++r, ++Wr, M += Stride) {
                    S0 += *Wr * M[0];
                    S1 += *Wr * M[1];
                    S2 += *Wr * M[2];
                }
            }
            if (ClipDC && !PtVisible(ClipDC, x + Left, y + Top)) continue;
            const Int64 S[3] = {S0, S1, S2};
            if (Back) {
                Byte* P = Out->At(x + Left, y + Top);
                for (int k = 0; k < 3; ++k)
                    P[k] = static_cast<Byte>(std::clamp<Int64>(
                        static_cast<Int64>(std::nearbyint(P[k] * Double(S[k]) / (255.0 * T))), 0,
                        255));
            } else {
                Byte* P = Out->At(x, y);
                for (int k = 0; k < 3; ++k)
                    P[k] = static_cast<Byte>(std::clamp<Int64>(
                        static_cast<Int64>(std::nearbyint(S[k] * (1.0 / T))), 0, 255));
            }
        }
    }
}
