// Gradient drawing: the canvas's gradient fill in ten directions and the gradient settings
// object drawing itself (plain, rounded, radial, rotated, with a sub-gradient, in a polygon).
#include "chart/canvas/canvas/Canvas.h"
#include "chart/canvas/canvas/GradientCopy.h"
#include "chart/canvas/canvas/GradientPaint.h"
#include "chart/canvas/filters/GradientHook.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Averages the three channels after resolving system colours; the sum is at most 765, so a third
// of it fits a byte. Example: (30, 60, 90) gives grey 60.
TColor Grey(TColor Color) {
    const COLORREF C = static_cast<COLORREF>(ColorToRGB(Color));
    const Byte G = static_cast<Byte>((GetRValue(C) + GetGValue(C) + GetBValue(C)) / 3);
    return static_cast<TColor>(RGB(G, G, G));
}

// Diagonal fills are neither split for a middle colour nor have their colours swapped.
bool IsDiagonal(TGradientDirection D) {
    return D == gdDiagonalUp || D == gdDiagonalDown;
}

// Blends Sub over R of the canvas at its transparency.
void PaintSubGradient(TZelCanvas* Canvas, TSubGradient& Sub, const TRect& R, Integer RoundSize) {
    // The End object finishes the blend on every way out of this function, an exception from
    // drawing included.
    TZelBlend* Blend = Canvas->BeginBlending(R, static_cast<int8_t>(Sub.GetTransparency()));
    // A sub-gradient of Sub blends too, and ends with the canvas's pending transparency reset:
    // this blend finishes at its own.
    struct End {
        TZelCanvas* C;
        TZelBlend* B;
        Byte Transparency;
        ~End() {
            C->BlendTransparency = Transparency;
            C->EndBlending(B);
        }
    } Ender{Canvas, Blend, Canvas->BlendTransparency};
    // A radial sub-gradient draws its ellipses itself; any other goes through Draw, which puts its
    // settings into the canvas's gradient.
    if (Sub.GetDirection() == gdRadial)
        Sub.DrawRadial(Canvas, R);
    else
        Sub.Draw(Canvas, R, RoundSize);
}

} // namespace

// ---- The canvas's gradient fill ------------------------------------------------------------

void TZelCanvas3D::GradientFill(const TRect& Rect, TColor StartColor, TColor EndColor,
                                TGradientDirection Direction, Integer Balance, Integer RadialX,
                                Integer RadialY) {
    const TRect R = OrientRectangle(Rect);
    if (Direction == gdRadial) {
        // A radial fill is drawn by a temporary gradient with no callback, the only place here
        // where RadialX and RadialY are used.
        TCustomZelGradient Temp{TNotifyEvent()};
        Temp.SetDirection(gdRadial);
        Temp.SetStartColor(StartColor);
        Temp.SetEndColor(EndColor);
        Temp.SetBalance(Balance);
        Temp.SetRadialX(RadialX);
        Temp.SetRadialY(RadialY);
        Temp.DrawRadial(this, R);
        return;
    }
    // The band painters put the start colour at the bottom (right) edge and the corner fills
    // the far colour at the corner: swap where the direction asks for the other way round.
    if (Direction != gdTopBottom && Direction != gdLeftRight && !IsDiagonal(Direction))
        std::swap(StartColor, EndColor);
    // The DC-brush setter is passed as it is; the band, ring and corner painters create solid
    // brushes when it is null.
    ZelPaintGradient(GetHandle(), R, StartColor, EndColor, Direction, Balance, ZelSetDCBrushColor);
}

void TZelCanvas3D::GradientFill(TCustomZelGradient* AGradient, const TRect& R) {
    // A null gradient draws nothing. In monochrome each colour used, the middle one only when set,
    // is replaced by its grey.
    if (!AGradient) return;
    TColor Mid = AGradient->GetMidColor();
    TColor Start = AGradient->GetStartColor();
    TColor End = AGradient->GetEndColor();
    const bool UseMid = Mid != clNone;
    if (GetMonochrome()) {
        if (UseMid) Mid = Grey(Mid);
        Start = Grey(Start);
        End = Grey(End);
    }
    const TGradientDirection D = AGradient->GetDirection();
    if (D == gdRadial) {
        GradientFill(R, Start, End, D, AGradient->GetBalance(), AGradient->GetRadialX(),
                     AGradient->GetRadialY());
        return;
    }
    // A middle colour splits the rectangle into two halves at balance 50, ignoring the gradient's
    // own balance, and the halves meet in the middle colour. Example: gdTopBottom on Top 0, Bottom
    // 100 paints End at the top, Mid at row 50 and Start at row 100; gdBottomTop reverses this
    // through the swap in the other overload.
    if (UseMid && !IsDiagonal(D)) {
        const TRect O = OrientRectangle(R);
        // The midpoints are truncated, so for Top 0, Bottom 101 the upper half has 50 rows and the
        // lower one 51.
        const Integer YM = (O.Top + O.Bottom) / 2, XM = (O.Left + O.Right) / 2;
        const TRect Upper{O.Left, O.Top, O.Right, YM}, Lower{O.Left, YM, O.Right, O.Bottom};
        const TRect Left{O.Left, O.Top, XM, O.Bottom}, Right{XM, O.Top, O.Right, O.Bottom};
        switch (D) {
        case gdTopBottom:
            GradientFill(Upper, Mid, End, D, 50);
            GradientFill(Lower, Start, Mid, D, 50);
            return;
        case gdBottomTop:
            GradientFill(Upper, Start, Mid, D, 50);
            GradientFill(Lower, Mid, End, D, 50);
            return;
        case gdLeftRight:
            GradientFill(Left, Mid, End, D, 50);
            GradientFill(Right, Start, Mid, D, 50);
            return;
        case gdRightLeft:
            GradientFill(Left, Start, Mid, D, 50);
            GradientFill(Right, Mid, End, D, 50);
            return;
        // Centre and corner fills ignore the middle colour and are drawn at balance 50.
        default:
            GradientFill(R, Start, End, D, 50);
            return;
        }
    }
    // Diagonal fills, and fills without a middle colour, keep the gradient's own balance.
    GradientFill(R, Start, End, D, AGradient->GetBalance());
}

void TZelCanvas3D::FillRect(const TRect& R) {
    // A visible canvas gradient replaces the brush; otherwise a missing brush or device context
    // paints nothing.
    if (IsGradientVisible()) {
        GradientFill(GetGradient(), R);
        return;
    }
    if (!Brush) return;
    if (HDC DC = GetHandle()) ::FillRect(DC, &R, Brush->GetHandle());
}

void TZelCanvas3D::EraseBackground(const TRect& R) {
    FillRect(R);
}

// ---- The gradient drawing itself -----------------------------------------------------------

void TCustomZelGradient::Draw(TZelCanvas* Canvas, const TRect& R, Integer RoundSize) {
    if (!Canvas) return;
    // A nonzero angle goes through DrawRotated, which calls back here with the angle at 0, so the
    // sub-gradient is painted into the bitmap and turned with it.
    if (FAngle != 0) {
        DrawRotated(Canvas, R);
        return;
    }
    // The sub-gradient is taken before the canvas's gradient takes these settings: when that
    // gradient holds this one (it is drawing its own sub-gradient), the copy replaces or frees
    // this one, which is not touched again.
    const std::unique_ptr<TSubGradient> Over =
        FSubGradient && FSubGradient->Visible() ? CopyOfGradient(*FSubGradient) : nullptr;
    TZelGradient* CanvasGradient = Canvas->GetGradient();
    // Assign copies the whole chain, sub-gradients included, into the canvas's gradient, so the
    // FillRect below sees these settings.
    if (CanvasGradient != this) CanvasGradient->Assign(this);
    if (RoundSize > 0) {
        // The fill is clipped to a rounded rectangle; the sub-gradient gets the same RoundSize and
        // clips itself.
        Canvas->ClipRectangle(R, RoundSize, RoundSize);
        Canvas->FillRect(R);
        Canvas->UnClipRectangle();
    } else {
        Canvas->FillRect(R);
    }
    if (Over) PaintSubGradient(Canvas, *Over, R, RoundSize);
}

void TCustomZelGradient::DrawSubGradient(TZelCanvas* Canvas, const TRect& R, Integer RoundSize) {
    if (!Canvas || !FSubGradient) return;
    // Drawn from a copy: drawing assigns it into the canvas's gradient, which may be this
    // gradient or hold it.
    const std::unique_ptr<TSubGradient> Sub = CopyOfGradient(*FSubGradient);
    PaintSubGradient(Canvas, *Sub, R, RoundSize);
}

void TCustomZelGradient::DrawRadial(TZelCanvas* Canvas, const TRect& Rect) {
    if (!Canvas) return;
    // Clipping keeps ellipses moved off centre by the radial offsets inside the rectangle.
    const TRect R = OrientRectangle(Rect);
    Canvas->ClipRectangle(R);
    TZelGradient* CanvasGradient = Canvas->GetGradient();
    const bool OldVisible = CanvasGradient->GetVisible();
    // Writing the field skips the canvas gradient's callback; the restorer writes the old value
    // back the same way.
    static_cast<TCustomZelGradient*>(CanvasGradient)->FVisible =
        false; // saved and restored, no notification
    TPen* Pen = Canvas->Pen;
    TBrush* Brush = Canvas->Brush;
    const TPenStyle OldPenStyle = Pen ? Pen->GetStyle() : psSolid;
    const TColor OldBrushColor = Brush ? Brush->GetColor() : clWhite;
    HDC DC = nullptr;
    HGDIOBJ OldBrush = nullptr;
    // Runs on every exit, exceptions included, undoing the stock-brush selection, brush colour,
    // pen style, gradient visibility and clip.
    struct Restore {
        std::function<void()> F;
        ~Restore() { F(); }
    } Restorer{[&] {
        if (DC && OldBrush) SelectObject(DC, OldBrush);
        if (Brush) Brush->SetColor(OldBrushColor);
        if (Pen) Pen->SetStyle(OldPenStyle);
        static_cast<TCustomZelGradient*>(CanvasGradient)->FVisible = OldVisible;
        Canvas->UnClipRectangle();
    }};

    const Integer W = R.Right - R.Left, H = R.Bottom - R.Top;
    // A rectangle without area has no rings to paint.
    Integer N = std::min(255, std::max(W, H));
    if (N > 0 && Brush && Pen) {
        const Double Q = 1.0 / N;
        const Double SX = W * 0.5 * Q, SY = H * 0.5 * Q;
        // System colours are resolved so that their bytes are real channels.
        const COLORREF S = static_cast<COLORREF>(ColorToRGB(FStartColor));
        const COLORREF E = static_cast<COLORREF>(ColorToRGB(FEndColor));
        const Integer R0 = GetRValue(S), G0 = GetGValue(S), B0 = GetBValue(S);
        Double DR = Integer(GetRValue(E)) - R0, DG = Integer(GetGValue(E)) - G0,
               DB = Integer(GetBValue(E)) - B0;
        // At balance 50 the differences become per-ring steps, so ring K gets K/N of the way: the
        // centre ring 0 is StartColor and ring N is EndColor.
        if (FBalance == 50) {
            DR *= Q;
            DG *= Q;
            DB *= Q;
        }
        Pen->SetStyle(psClear);
        Brush->SetColor(FEndColor);
        Canvas->FillRect(R);
        // With an odd side the outermost ring is dropped, so the largest ellipse stays one step
        // inside the EndColor frame; the step sizes still come from the full N.
        if ((W % 2) != 0 || (H % 2) != 0) --N;
        // The centre sits RadialX + 1 and RadialY + 1 pixels from the middle: for Left 0, Right
        // 100 and RadialX 0, CX is 51.
        const Double CX = (FRadialX + 1) + (R.Left + R.Right) * 0.5;
        const Double CY = (FRadialY + 1) + (R.Top + R.Bottom) * 0.5;
        // With the DC-brush setter each ring only recolours the stock brush; without it, the
        // canvas brush's colour is set for each ring.
        if (ZelSetDCBrushColor) {
            DC = Canvas->GetHandle();
            if (DC) OldBrush = SelectObject(DC, GetStockObject(DC_BRUSH));
        }
        // Balance 0 gives exponent 0.5, 50 gives 1 and 100 gives 1.5; F rises from
        // (1/(N+1))^Exponent at the centre to 1 at ring N, and a balance below -50 overshoots,
        // hence the clamp in Channel.
        const Double Exponent = FBalance * 0.01 + 0.5;
        auto Channel = [](Integer Start, Double Value) {
            return static_cast<Byte>(
                std::clamp(Start + static_cast<Integer>(std::nearbyint(Value)), 0, 255));
        };
        auto Round = [](Double V) { return static_cast<Integer>(std::nearbyint(V)); };
        // Counting down draws the largest ellipse first, with each smaller one painted over it.
        for (Integer K = N; K >= 0; --K) {
            COLORREF C;
            if (FBalance == 50) {
                C = RGB(Byte(R0 + Round(K * DR)), Byte(G0 + Round(K * DG)),
                        Byte(B0 + Round(K * DB)));
            } else {
                const Double F = std::pow((1.0 + K) / (1.0 + N), Exponent);
                C = RGB(Channel(R0, F * DR), Channel(G0, F * DG), Channel(B0, F * DB));
            }
            if (DC && OldBrush)
                ZelSetDCBrushColor(DC, C);
            else
                Brush->SetColor(static_cast<TColor>(C));
            Canvas->Ellipse(Round(CX - K * SX), Round(CY - K * SY), Round(CX + K * SX),
                            Round(CY + K * SY));
        }
    }
    // Restored before the sub-gradient is drawn over it.
    Restorer.F();
    Restorer.F = [] {};
    if (FSubGradient && FSubGradient->Visible()) DrawSubGradient(Canvas, Rect, 0);
}

void TCustomZelGradient::DrawRotated(TZelCanvas* Canvas, const TRect& R) {
    if (!Canvas) return;
    const Integer W = R.Right - R.Left, H = R.Bottom - R.Top;
    // The turn is 360 minus Angle degrees, and the bitmap is the rotated rectangle's bounding box
    // plus 2 pixels. Example: 100 by 50 at Angle 45 gives |70.7 + 35.4| rounded to 106, plus 2,
    // for both sides: 108 by 108.
    const Double A = (360 - FAngle) * ZelPiStep;
    const Double S = std::sin(A), C = std::cos(A);
    auto RoundAbs = [](Double V) { return std::abs(static_cast<Integer>(std::nearbyint(V))); };
    Integer BW, BH;
    if (S * C > 0) {
        BW = RoundAbs(W * C + H * S) + 2;
        BH = RoundAbs(W * S + H * C) + 2;
    } else {
        BW = RoundAbs(W * C - H * S) + 2;
        BH = RoundAbs(W * S - H * C) + 2;
    }
    auto Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(BW, BH);
    {
        // An unbuffered temporary canvas paints into the bitmap; Angle is zeroed so that Draw does
        // not come back here, and Back restores it on any exit.
        TZelCanvas3D Temporary;
        Temporary.SetUseBuffer(false);
        Temporary.SetCanvas(Bitmap->GetCanvas());
        Temporary.Bounds = TRect{0, 0, BW, BH};
        const Integer OldAngle = FAngle;
        FAngle = 0;
        struct Back {
            Integer& Field;
            Integer Value;
            ~Back() { Field = Value; }
        } Restore{FAngle, OldAngle};
        Draw(&Temporary, TRect{0, 0, BW, BH}, 0);
    }
    // Without an installed rotation the unrotated picture is drawn.
    if (ZelGradientRotate) ZelGradientRotate(this, Bitmap.get());
    Canvas->ClipRectangle(R);
    // The bitmap is centred on R and clipped to it. Example: W 100 and a 108-pixel-wide bitmap put
    // its left edge at R.Left - 4.
    Canvas->Draw(R.Left - (Bitmap->GetWidth() - W) / 2, R.Top - (Bitmap->GetHeight() - H) / 2,
                 Bitmap.get());
    Canvas->UnClipRectangle();
}

void TCustomZelGradient::Draw(TCanvas3D* Canvas, const TPointArray& Points, Integer Z, bool Is3D) {
    if (!Canvas || Points.empty()) return;
    TZelGradient* CanvasGradient = Canvas->GetGradient();
    // The count passed is the last index, as in the four-point form that passes 3; projecting a
    // copy leaves the caller's points as they were.
    if (CanvasGradient != this) CanvasGradient->Assign(this);
    TPointArray P = Points;
    if (Is3D)
        for (TPoint& Q : P)
            Q = Canvas->Calculate3DPosition(Q.X, Q.Y, Z);
    Canvas->Polygon(P.data(), static_cast<Integer>(P.size()) - 1);
}

void TCustomZelGradient::Draw(TZelCanvas* Canvas, const TPoint (&P)[4]) {
    if (!Canvas) return;
    // The pen is cleared so the polygon has no outline, and it stays cleared afterwards.
    if (Canvas->Pen) Canvas->Pen->SetStyle(psClear);
    TZelGradient* CanvasGradient = Canvas->GetGradient();
    if (CanvasGradient != this) CanvasGradient->Assign(this);
    Canvas->Polygon(P, 3);
}

void TCustomZelGradient::Draw(TCanvas3D* Canvas, const TPoint (&P)[4], Integer Z) {
    if (!Canvas) return;
    TPoint Q[4];
    for (int i = 0; i < 4; ++i)
        Q[i] = Canvas->Calculate3DPosition(P[i].X, P[i].Y, Z);
    Draw(static_cast<TZelCanvas*>(Canvas), Q);
}
