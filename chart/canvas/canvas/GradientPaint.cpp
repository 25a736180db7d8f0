// Gradient painting into a device context.
#include "chart/canvas/canvas/GradientPaint.h"

#include "chart/canvas/canvas/Canvas.h"
#include "chart/canvas/filters/FilterBase.h"

#include <algorithm>
#include <cmath>

// Subtracts Quantity from each resolved channel, stopping at 0: (100, 20, 200) darkened by 50
// gives (50, 0, 150).
TColor ApplyDark(TColor Color, Byte Quantity) {
    const COLORREF C = static_cast<COLORREF>(ColorToRGB(Color));
    auto Down = [Quantity](Byte V) { return static_cast<Byte>(V > Quantity ? V - Quantity : 0); };
    return static_cast<TColor>(RGB(Down(GetRValue(C)), Down(GetGValue(C)), Down(GetBValue(C))));
}

// Adds Quantity to each resolved channel, stopping at 255.
TColor ApplyBright(TColor Color, Byte Quantity) {
    const COLORREF C = static_cast<COLORREF>(ColorToRGB(Color));
    auto Up = [Quantity](Byte V) { return static_cast<Byte>(std::min(255, V + Quantity)); };
    return static_cast<TColor>(RGB(Up(GetRValue(C)), Up(GetGValue(C)), Up(GetBValue(C))));
}

// Red goes in the low byte and alpha in the high byte: (1, 2, 3, 4) packs to 0x04030201.
uint32_t RGBA(Integer R, Integer G, Integer B, Integer A) {
    return static_cast<Cardinal>(R) | (static_cast<Cardinal>(G) << 8) |
           (static_cast<Cardinal>(B) << 16) | (static_cast<Cardinal>(A) << 24);
}

uint32_t RGBA(const TRGBA& Pixel) { return RGBA(Pixel.Red, Pixel.Green, Pixel.Blue, Pixel.Alpha); }

// The channel differences are signed, so each channel may run up or down; the exponent is 1 at
// balance 50.
TGradientRamp::TGradientRamp(TColor Start, TColor End, Integer AN, Integer ABalance)
    : N(AN), Balance(ABalance), Exponent(ABalance * 0.01 + 0.5) {
    const COLORREF S = static_cast<COLORREF>(ColorToRGB(Start));
    const COLORREF E = static_cast<COLORREF>(ColorToRGB(End));
    R0 = GetRValue(S);
    G0 = GetGValue(S);
    B0 = GetBValue(S);
    DR = Integer(GetRValue(E)) - R0;
    DG = Integer(GetGValue(E)) - G0;
    DB = Integer(GetBValue(E)) - B0;
}

COLORREF TGradientRamp::Color(Integer K) const {
    Integer R, G, B;
    // A linear ramp with truncating division, and an N of 0 or less divides by 1. Example: red
    // going from 255 to 0 over N 2 gives, at K 1, 255 + (-255 / 2) = 128.
    if (Balance == 50 || N <= 0) {
        const Integer D = std::max(1, N);
        R = R0 + DR * K / D;
        G = G0 + DG * K / D;
        B = B0 + DB * K / D;
    } else {
        // Other balances follow ((1+K)/(1+N))^Exponent, which reaches the end colour at K = N.
        const Double T = std::exp(std::log((1.0 + K) / (1.0 + N)) * Exponent);
        R = R0 + static_cast<Integer>(std::nearbyint(DR * T));
        G = G0 + static_cast<Integer>(std::nearbyint(DG * T));
        B = B0 + static_cast<Integer>(std::nearbyint(DB * T));
    }
    // A balance below -50 bends the ramp beyond its end colours: keep each channel a byte,
    // so that it cannot spill into its neighbour.
    return RGB(static_cast<Byte>(std::clamp(R, 0, 255)), static_cast<Byte>(std::clamp(G, 0, 255)),
               static_cast<Byte>(std::clamp(B, 0, 255)));
}

namespace {

// Paints rectangles in the colours of a ramp, changing the brush only when the colour does.
class TBandPainter {
public:
    // Puts the device context's original brush back on destruction and deletes the last brush it
    // created; nothing is done if no colour was ever set.
    TBandPainter(HDC ADC, TZelSetDCColor ASetDCBrush) : DC(ADC), SetDCBrush(ASetDCBrush) {}
    ~TBandPainter() {
        if (!Selected) return;
        SelectObject(DC, OldBrush);
        if (Brush) DeleteObject(Brush);
    }
    void SetColor(COLORREF C) {
        // Last is compared only once a brush is selected, so the first colour, black included,
        // always selects one.
        if (Selected && C == Last) return;
        Last = C;
        if (SetDCBrush) {
            if (!Selected) OldBrush = SelectObject(DC, GetStockObject(DC_BRUSH));
            SetDCBrush(DC, C);
        } else {
            // The new brush is selected before the previous one is deleted, because a selected
            // brush must not be deleted; the original brush is kept only from the first call.
            HBRUSH New = CreateSolidBrush(C);
            HGDIOBJ Prev = SelectObject(DC, New);
            if (!Selected) OldBrush = Prev;
            if (Brush) DeleteObject(Brush);
            Brush = New;
        }
        Selected = true;
    }
    void Fill(Integer X, Integer Y, Integer W, Integer H) {
        // PATCOPY fills with the current brush, and empty or negative sizes paint nothing.
        if (W > 0 && H > 0) PatBlt(DC, X, Y, W, H, PATCOPY);
    }

private:
    HDC DC;
    TZelSetDCColor SetDCBrush;
    bool Selected = false;
    COLORREF Last = 0;
    HGDIOBJ OldBrush = nullptr;
    HBRUSH Brush = nullptr;
};

void PaintBands(HDC DC, const TRect& R, const TColor Start, TColor End, bool Vertical,
                Integer Balance, TZelSetDCColor SetDCBrush) {
    // Start sits at the bottom edge (vertical) or the right edge. There are at most 256 bands,
    // with integer offsets spreading the remainder, and an extent under 2 paints nothing. Example:
    // an extent of 1000 gives band 0 offsets 0 to 3 and band 1 offsets 3 to 7.
    const Integer Extent = Vertical ? R.Bottom - R.Top : R.Right - R.Left;
    const Integer Bands = std::min(Extent, 256);
    const Integer N = Bands - 1;
    if (N <= 0) return;
    TGradientRamp Ramp(Start, End, N, Balance);
    TBandPainter P(DC, SetDCBrush);
    for (Integer k = 0; k <= N; ++k) {
        // Offsets from the bottom (right) edge; 64 bits so that huge extents do not wrap.
        const Integer O0 = static_cast<Integer>(Int64(k) * Extent / Bands);
        const Integer O1 = static_cast<Integer>(Int64(k + 1) * Extent / Bands);
        P.SetColor(Ramp.Color(k));
        if (Vertical)
            P.Fill(R.Left, R.Bottom - O1, R.Right - R.Left, O1 - O0);
        else
            P.Fill(R.Right - O1, R.Top, O1 - O0, R.Bottom - R.Top);
    }
}

void PaintRings(HDC DC, const TRect& R, TColor Start, TColor End, Integer Balance,
                TZelSetDCColor SetDCBrush) {
    // Frames are painted from the edge inward, frame (i, j) in colour i + j, so the centre reaches
    // N = HalfW + HalfH, the end colour. Example: 5 by 5 gives N 4 and frames in colours 0, 2 and
    // 4, the last being the centre pixel.
    const Integer W = R.Right - R.Left, H = R.Bottom - R.Top;
    const Integer HalfW = W / 2, HalfH = H / 2;
    const Integer N = std::max(1, HalfW + HalfH);
    TGradientRamp Ramp(Start, End, N, Balance);
    TBandPainter P(DC, SetDCBrush);
    Integer i = 0, j = 0;
    for (;;) {
        P.SetColor(Ramp.Color(i + j));
        P.Fill(R.Left + i, R.Top + j, 1, H - 2 * j);
        P.Fill(R.Right - i - 1, R.Top + j, 1, H - 2 * j);
        P.Fill(R.Left + i, R.Top + j, W - 2 * i, 1);
        P.Fill(R.Left + i, R.Bottom - j - 1, W - 2 * i, 1);
        // The last step paints the centre pixel of an odd-sized rectangle (and nothing
        // otherwise), so that the centre reaches the far colour.
        if (i >= HalfW && j >= HalfH) break;
        // Once one half is reached only the other index moves, so from then on the colour index
        // grows by one per frame.
        if (j < HalfH) ++j;
        if (i < HalfW) ++i;
    }
}

void PaintCorner(HDC DC, const TRect& R, TColor Start, TColor End, bool FromTop, Integer Balance,
                 TZelSetDCColor SetDCBrush) {
    // Paints nested L shapes out from the top-left or bottom-left corner: each step paints the
    // column at Left + i - 1 from the corner row to Y, and the row at Y of width i, in colour i +
    // j, starting from Start at the corner.
    const Integer W = R.Right - R.Left, H = R.Bottom - R.Top;
    if (W <= 0 || H <= 0) return;
    const Integer N = std::max(1, W + H);
    TGradientRamp Ramp(Start, End, N, Balance);
    TBandPainter P(DC, SetDCBrush);
    const Integer Y0 = FromTop ? R.Top : R.Bottom;
    Integer Y = Y0, i = 0, j = 0;
    bool ColumnsDone = false;
    // The column height is the distance walked from Y0, so it stays H once the rows are done.
    auto Column = [&] { P.Fill(R.Left + i - 1, std::min(Y0, Y), 1, std::abs(Y - Y0)); };
    do {
        P.SetColor(Ramp.Color(i + j));
        if (!ColumnsDone) Column();
        if (j < H) {
            ++j;
            if (FromTop) {
                P.Fill(R.Left, Y, i, 1);
                if (Y < R.Bottom) ++Y;
            } else {
                P.Fill(R.Left, Y - 1, i, 1);
                if (Y > R.Top) --Y;
            }
        }
        // Once i reaches W the last column has been painted, and further steps add only rows.
        if (i < W)
            ++i;
        else
            ColumnsDone = true;
    } while (j < H || i < W);
    // The rightmost column of a rectangle wider than tall is left after the loop: paint it
    // in the next colour, which is the far colour.
    if (!ColumnsDone) {
        P.SetColor(Ramp.Color(i + j));
        Column();
    }
}

void PaintDiagonal(HDC DC, TRect R, TColor Start, TColor End, bool Down, Integer Balance) {
    if (Down) {
        --R.Top;
        --R.Bottom;
    }
    const Integer W = R.Right - R.Left, H = R.Bottom - R.Top;
    if (W <= 0 || H <= 0) return;
    // Areas above this size paint nothing.
    if (Int64(W) * H > 0x4000000) return;
    const Integer Count = W + H;
    const Integer N = std::max(1, std::min(255, Count - 1));
    TGradientRamp Ramp(Start, End, N, Balance);
    TPoint P1{R.Left, Down ? R.Top : R.Bottom};
    TPoint P2 = P1;
    // Copy mode makes the pen colour land as given; the old mode is put back at the end.
    const Integer OldRop = SetROP2(DC, R2_COPYPEN);
    HGDIOBJ OldPen = nullptr;
    HPEN Pen = nullptr;
    COLORREF Last = 0;
    // Both ends start at the corner. P2 runs along the corner's horizontal edge and then along the
    // right edge, while P1 runs along the left edge and then along the opposite horizontal edge,
    // so each line cuts across the rectangle.
    for (Integer i = 0; i < Count; ++i) {
        const COLORREF C = Ramp.Color(static_cast<Integer>(Int64(N) * i / Count));
        // As with the brushes, the new pen is selected before the old one is deleted, and the
        // first selection keeps the original pen.
        if (!Pen || C != Last) {
            HPEN New = CreatePen(PS_SOLID, 1, C);
            HGDIOBJ Prev = SelectObject(DC, New);
            if (!Pen)
                OldPen = Prev;
            else
                DeleteObject(Pen);
            Pen = New;
            Last = C;
        }
        MoveToEx(DC, P1.X, P1.Y, nullptr);
        LineTo(DC, P2.X, P2.Y);
        if (Down) {
            if (R.Right > P2.X)
                ++P2.X;
            else if (R.Bottom > P2.Y)
                ++P2.Y;
            if (R.Bottom > P1.Y)
                ++P1.Y;
            else if (R.Right > P1.X)
                ++P1.X;
        } else {
            if (R.Right > P2.X)
                ++P2.X;
            else if (R.Top < P2.Y)
                --P2.Y;
            if (R.Top < P1.Y)
                --P1.Y;
            else if (R.Right > P1.X)
                ++P1.X;
        }
    }
    if (Pen) {
        SelectObject(DC, OldPen);
        DeleteObject(Pen);
    }
    SetROP2(DC, OldRop);
}

} // namespace

void ZelPaintGradient(HDC DC, const TRect& R, TColor Start, TColor End,
                      TGradientDirection Direction, Integer Balance,
                      COLORREF (*SetDCBrush)(HDC, COLORREF)) {
    // A null device context paints nothing. Each pair of directions shares a painter because the
    // canvas swaps the colours beforehand; diagonals draw with pens and ignore the DC-brush
    // setter.
    if (!DC) return;
    switch (Direction) {
    case gdTopBottom:
    case gdBottomTop:
        PaintBands(DC, R, Start, End, true, Balance, SetDCBrush);
        break;
    case gdLeftRight:
    case gdRightLeft:
        PaintBands(DC, R, Start, End, false, Balance, SetDCBrush);
        break;
    case gdFromCenter:
        PaintRings(DC, R, Start, End, Balance, SetDCBrush);
        break;
    case gdFromTopLeft:
    case gdFromBottomLeft:
        PaintCorner(DC, R, Start, End, Direction == gdFromTopLeft, Balance, SetDCBrush);
        break;
    case gdDiagonalUp:
    case gdDiagonalDown:
        PaintDiagonal(DC, R, Start, End, Direction == gdDiagonalDown, Balance);
        break;
    case gdRadial:
        break; // concentric ellipses, drawn by the gradient itself
    }
}
