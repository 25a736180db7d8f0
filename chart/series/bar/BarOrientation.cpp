// Vertical and horizontal bars: pixel positions, bar rectangles, shapes, margins, drawing
// direction and the hit test of a mouse point.
#include "chart/core/procs/HitTests.h"
#include "chart/series/bar/BarPaint.h"

#include <algorithm>
#include <cmath>

namespace {

bool Between(Integer V, Integer A, Integer B) {
    // Inclusive at both ends.
    return A <= V && V <= B;
}

} // namespace

// ---- Vertical bars ------------------------------------------------------------------------------

Integer TBarSeries::CalcXPos(Integer ValueIndex) {
    const Integer H = FBarSize / 2;
    Integer Result;
    // Side-all gives each point its own slot, ValueIndex + FPreviousCount, so series follow one
    // another along the axis. A previous count of 5 and index 2 give slot 7.
    if (FMultiBar == mbSideAll) {
        Result = HorizAxisInUse()->CalcPosValue(ValueIndex + FPreviousCount) - H;
    } else if (FMultiBar == mbSelfStack) {
        // Self-stacked points all share the series' minimum X.
        Result = HorizAxisInUse()->CalcPosValue(MinXValue()) - H;
    } else {
        const Integer P = TChartSeries::CalcXPos(ValueIndex);
        // Side-by-side bars shift by FOrderPos - FNumBars / 2 - 1 bar widths. With 3 bars of 20,
        // orders 1, 2 and 3 start at -30, -10 and +10, so the group is centred on the point.
        Result = FMultiBar == mbNone
                     ? P - H
                     : P + RoundToPixel(FBarSize * (FOrderPos - FNumBars * 0.5 - 1));
    }
    // The offset is applied last, so it affects every kind.
    return ApplyBarOffset(Result);
}

Integer TBarSeries::CalcYPos(Integer ValueIndex) {
    switch (FMultiBar) {
    case mbStacked:
    case mbSelfStack:
    case mbStacked100:
        // The bar's top is the stacked position with the point's own value added.
        return StackedPos(ValueIndex, YValues()->GetValue(ValueIndex));
    default:
        return TChartSeries::CalcYPos(ValueIndex);
    }
}

Integer TBarSeries::GetOriginPos(Integer ValueIndex) {
    // The default origin is the vertical axis's IEndPos.
    return InternalGetOriginPos(ValueIndex, VertAxisInUse()->IEndPos());
}

TRect TBarSeries::CalcBarBounds(Integer ValueIndex) {
    TRect R;
    R.Left = CalcXPos(ValueIndex);
    // At full width with no custom size, a bar reaches its neighbour and leaves no gap. The right
    // edge is the next bar's left plus 1 minus half the pen width, so next X 140 with pen 2 gives
    // 140. On an inverted axis, the previous point's X is used. An edge bar falls back to its own
    // size.
    const bool Touching = FBarWidthPercent == 100 && FCustomBarSize == 0 &&
                          (FMultiBar == mbNone || FMultiBar == mbStacked ||
                           FMultiBar == mbStacked100 || FMultiBar == mbSideAll);
    if (Touching) {
        const Integer W = FPen->GetVisible() ? std::max(1, FPen->GetWidth()) : 0;
        if (!HorizAxisInUse()->GetInverted())
            R.Right = ValueIndex < Count() - 1 ? CalcXPos(ValueIndex + 1) + 1 - W / 2
                                               : R.Left + FBarSize + 1 - W / 2;
        else
            R.Right = ValueIndex > 0 ? CalcXPos(ValueIndex - 1) : R.Left + FBarSize + W;
    } else {
        R.Right = R.Left + FBarSize + 1;
    }
    R.Top = CalcYPos(ValueIndex);
    R.Bottom = GetOriginPos(ValueIndex);
    // Without a pen, the rectangle grows one pixel on the right and at the end with the larger Y.
    if (!FPen->GetVisible()) {
        if (R.Bottom > R.Top)
            ++R.Bottom;
        else
            ++R.Top;
        ++R.Right;
    }
    return R;
}

void TBarSeries::DrawBar(Integer BarIndex, Integer StartPos, Integer EndPos) {
    TCustomBarSeries::DrawBar(BarIndex, StartPos, EndPos);
}

void TBarSeries::CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) {
    TCustomBarSeries::CalcHorizMargins(LeftMargin, RightMargin);
    // The bar margin widens the left and right, along the category axis.
    InternalApplyBarMargin(LeftMargin, RightMargin);
}

void TBarSeries::CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) {
    TCustomBarSeries::CalcVerticalMargins(TopMargin, BottomMargin);
    // Point 0's mark length, the font height, is used. The bottom grows only if some value lies
    // under the origin, and the top grows unless every value is at or below it. An inverted axis
    // swaps the two.
    const Integer M = CalcMarkLength(0);
    if (M <= 0) return;
    const bool Inverted = VertAxisInUse() != nullptr && VertAxisInUse()->GetInverted();
    if (FUseYOrigin && TChartSeries::MinYValue() < FYOrigin)
        (Inverted ? TopMargin : BottomMargin) += M + 1;
    if (!FUseYOrigin || TChartSeries::MaxYValue() > FYOrigin)
        (Inverted ? BottomMargin : TopMargin) += M + 1;
}

void TBarSeries::CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) {
    TCustomBarSeries::CalcSelectionPos(ValueIndex, X, Y);
    X += FBarSize / 2;
}

bool TBarSeries::DrawSeriesForward(Integer ValueIndex) {
    // Stacked bars draw forward unless the axis is inverted. Self-stacked ones draw forward when
    // the point is at or above the origin, flipped by inversion.
    switch (FMultiBar) {
    case mbStacked:
    case mbStacked100:
        return !MandatoryAxisInverted();
    case mbSelfStack: {
        const bool Up = YValues()->GetValue(ValueIndex) >= FYOrigin;
        return MandatoryAxisInverted() ? !Up : Up;
    }
    default:
        return TCustomBarSeries::DrawSeriesForward(ValueIndex);
    }
}

bool TBarSeries::InternalClicked(Integer ValueIndex, const TPoint& Point) {
    if (FParentChart == nullptr) return false;
    TPoint P = Point;
    const bool Is3D = FParentChart->View3D();
    TCanvas3D* C = FParentChart->Canvas();
    const Integer X = CalcXPos(ValueIndex);
    const Integer H = FBarSize / 2;
    // In 2D, points outside the bar's X span are rejected at once. A and B are then ordered as the
    // smaller and larger Y.
    if (!Is3D && !Between(P.X, X, X + FBarSize)) return false;
    Integer A = CalcYPos(ValueIndex), B = GetOriginPos(ValueIndex);
    if (B < A) std::swap(A, B);
    switch (FBarStyle) {
    case bsPyramid:
    case bsCone:
    case bsInvPyramid:
    case bsInvCone: {
        const bool Upright = FBarStyle == bsPyramid || FBarStyle == bsCone;
        // Upright shapes have their base at the lower end B and apex at A; inverted shapes swap
        // them. In 3D, the front base corners at StartZ and the apex at MiddleZ are projected.
        const Integer Base = Upright ? B : A, Apex = Upright ? A : B;
        if (!Is3D) return PointInTriangle(P, X, X + FBarSize, Base, Apex);
        const TPoint T[3] = {C->Calculate3DPosition(X, Base, StartZ),
                             C->Calculate3DPosition(X + FBarSize, Base, StartZ),
                             C->Calculate3DPosition(X + H, Apex, MiddleZ)};
        return ZelProcs::PointInPolygon(P, T, 2);
    }
    case bsArrow:
    case bsInvArrow: {
        // The arrow runs along the bar's centre line from base to tip.
        const TPoint From{X + H, FBarStyle == bsArrow ? B : A};
        const TPoint To{X + H, FBarStyle == bsArrow ? A : B};
        const TPointArray Arrow = Is3D ? C->GetArrowPoints(50, From, To, FBarSize, FBarSize / 2,
                                                           MiddleZ)
                                       : C->GetArrowPoints(50, From, To, FBarSize, FBarSize / 2);
        return ZelProcs::PointInPolygon(P, Arrow);
    }
    default:
        if (Is3D) {
            // In 3D, the point is mapped back to 2D at the front depth before the X span is
            // checked.
            C->Calculate2DPosition(P.X, P.Y, StartZ);
            if (!Between(P.X, X, X + FBarSize)) return false;
        }
        // Ellipses are tested against the bar rectangle; every other style needs Y between A and
        // B.
        if (FBarStyle == bsEllipse) return PointInEllipse(P, X, A, X + FBarSize, B);
        return Between(P.Y, A, B);
    }
}

// ---- Horizontal bars ----------------------------------------------------------------------------

Integer THorizBarSeries::CalcYPos(Integer ValueIndex) {
    const Integer H = FBarSize / 2;
    Integer Result;
    if (FMultiBar == mbSideAll) {
        // Side-all slots run along the vertical axis, one per point after the previous series.
        Result = VertAxisInUse()->CalcPosValue(ValueIndex + FPreviousCount) - H;
    } else if (FMultiBar == mbSelfStack) {
        Result = VertAxisInUse()->CalcPosValue(MinYValue()) - H;
    } else {
        const Integer P = TChartSeries::CalcYPos(ValueIndex);
        // The offset is FNumBars / 2 - (FNumBars + 1 - FOrderPos) bar widths. With 3 bars of 20,
        // order 1 gives -30 and order 3 gives +10.
        Result = FMultiBar == mbNone
                     ? P - H
                     : P + RoundToPixel(FBarSize * (FNumBars * 0.5 - (FNumBars + 1 - FOrderPos)));
    }
    return ApplyBarOffset(Result);
}

Integer THorizBarSeries::CalcXPos(Integer ValueIndex) {
    switch (FMultiBar) {
    case mbStacked:
    case mbSelfStack:
    case mbStacked100:
        // The bar's right end is the stacked position with the point's X value added.
        return StackedPos(ValueIndex, XValues()->GetValue(ValueIndex));
    default:
        return TChartSeries::CalcXPos(ValueIndex);
    }
}

Integer THorizBarSeries::GetOriginPos(Integer ValueIndex) {
    // The default origin is the horizontal axis's IStartPos.
    return InternalGetOriginPos(ValueIndex, HorizAxisInUse()->IStartPos());
}

TRect THorizBarSeries::CalcBarBounds(Integer ValueIndex) {
    TRect R;
    R.Top = CalcYPos(ValueIndex);
    const bool Touching = FBarWidthPercent == 100 && FCustomBarSize == 0 &&
                          (FMultiBar == mbNone || FMultiBar == mbStacked ||
                           FMultiBar == mbStacked100 || FMultiBar == mbSideAll);
    if (Touching) {
        const Integer W = FPen->GetVisible() ? FPen->GetWidth() : 0;
        // Touching bars end at the previous point's Y, or at the next point's Y on an inverted
        // axis. The edge bar uses its own size less the pen width.
        if (!VertAxisInUse()->GetInverted())
            R.Bottom = ValueIndex > 0 ? CalcYPos(ValueIndex - 1) : R.Top + FBarSize - W;
        else
            R.Bottom = ValueIndex < Count() - 1 ? CalcYPos(ValueIndex + 1) : R.Top + FBarSize - W;
    } else {
        R.Bottom = R.Top + FBarSize - 1;
    }
    R.Right = CalcXPos(ValueIndex);
    R.Left = GetOriginPos(ValueIndex);
    // Without a pen, rightward bars grow on the right. Leftward bars move both ends: Left 200 and
    // Right 120 become 201 and 119. The bottom always grows by one.
    if (!FPen->GetVisible()) {
        if (R.Right > R.Left) {
            ++R.Right;
        } else {
            ++R.Left;
            --R.Right;
        }
        ++R.Bottom;
    }
    return R;
}

void THorizBarSeries::DrawBar(Integer BarIndex, Integer StartPos, Integer EndPos) {
    TCustomBarSeries::DrawBar(BarIndex, StartPos, EndPos);
}

void THorizBarSeries::CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) {
    TCustomBarSeries::CalcVerticalMargins(TopMargin, BottomMargin);
    // The bar margin goes on the top and bottom, along the category axis.
    InternalApplyBarMargin(TopMargin, BottomMargin);
}

void THorizBarSeries::CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) {
    TCustomBarSeries::CalcHorizMargins(LeftMargin, RightMargin);
    // -1 measures the widest mark text over all points. It is added to the left, the right or
    // both, by the same origin rules as vertical bars.
    const Integer M = CalcMarkLength(-1);
    if (M <= 0) return;
    const bool Inverted = HorizAxisInUse() != nullptr && HorizAxisInUse()->GetInverted();
    if (FUseYOrigin && TChartSeries::MinXValue() < FYOrigin)
        (Inverted ? RightMargin : LeftMargin) += M + 1;
    if (!FUseYOrigin || TChartSeries::MaxXValue() > FYOrigin)
        (Inverted ? LeftMargin : RightMargin) += M + 1;
}

void THorizBarSeries::CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) {
    TCustomBarSeries::CalcSelectionPos(ValueIndex, X, Y);
    Y += FBarSize / 2;
}

bool THorizBarSeries::DrawSeriesForward(Integer ValueIndex) {
    const bool Inherited = TCustomBarSeries::DrawSeriesForward(ValueIndex);
    bool Result;
    // Side kinds always draw backward. The final result is reversed whenever the inherited answer
    // is false.
    switch (FMultiBar) {
    case mbNone:
        return Inherited;
    case mbSide:
    case mbSideAll:
        return false;
    case mbStacked:
    case mbStacked100:
        Result = !MandatoryAxisInverted();
        break;
    default: {
        // The horizontal self stack compares with 0, not with the origin.
        const bool Right = XValues()->GetValue(ValueIndex) >= 0;
        Result = MandatoryAxisInverted() ? !Right : Right;
        break;
    }
    }
    return Inherited ? Result : !Result;
}

namespace {
// Rotation must lie strictly between 0 and 180; a missing chart counts as not rotated.
bool RotatedBetween0And180(TCustomAxisPanel* Chart) {
    if (Chart == nullptr) return false;
    const Double R = Chart->View3DOptions()->GetRotationF();
    return R > 0 && R < 180;
}
} // namespace

bool THorizBarSeries::DrawValuesForward() {
    const bool Result = TCustomBarSeries::DrawValuesForward();
    // Self-stacked values reverse order when the chart is rotated in that range.
    if (FMultiBar == mbSelfStack && RotatedBetween0And180(FParentChart)) return !Result;
    return Result;
}

bool THorizBarSeries::DrawSeriesAscending() {
    const bool Result = TCustomBarSeries::DrawSeriesAscending();
    // Side-all and self-stack reverse the series order in that rotation range.
    if ((FMultiBar == mbSideAll || FMultiBar == mbSelfStack) &&
        RotatedBetween0And180(FParentChart))
        return !Result;
    return Result;
}

bool THorizBarSeries::InternalClicked(Integer ValueIndex, const TPoint& Point) {
    if (FParentChart == nullptr) return false;
    TPoint P = Point;
    const bool Is3D = FParentChart->View3D();
    TCanvas3D* C = FParentChart->Canvas();
    const Integer Y = CalcYPos(ValueIndex);
    const Integer H = FBarSize / 2;
    // Mirrors the vertical test with the axes swapped: the point must lie within the bar's Y span,
    // and A and B are the smaller and larger X.
    if (!Is3D && !Between(P.Y, Y, Y + FBarSize)) return false;
    Integer A = CalcXPos(ValueIndex), B = GetOriginPos(ValueIndex);
    if (B < A) std::swap(A, B);
    switch (FBarStyle) {
    case bsPyramid:
    case bsCone:
    case bsInvPyramid:
    case bsInvCone: {
        const bool Upright = FBarStyle == bsPyramid || FBarStyle == bsCone;
        // Upright shapes have their base at A and apex at B, pointing toward larger X; inverted
        // shapes swap them.
        const Integer Base = Upright ? A : B, Apex = Upright ? B : A;
        if (!Is3D) return PointInHorizTriangle(P, Y, Y + FBarSize, Base, Apex);
        const TPoint T[3] = {C->Calculate3DPosition(Base, Y, StartZ),
                             C->Calculate3DPosition(Apex, Y + H, MiddleZ),
                             C->Calculate3DPosition(Base, Y + FBarSize, StartZ)};
        return ZelProcs::PointInPolygon(P, T, 2);
    }
    case bsArrow:
    case bsInvArrow: {
        const TPoint From{FBarStyle == bsArrow ? A : B, Y + H};
        const TPoint To{FBarStyle == bsArrow ? B : A, Y + H};
        const TPointArray Arrow = Is3D ? C->GetArrowPoints(50, From, To, FBarSize, FBarSize / 2,
                                                           MiddleZ)
                                       : C->GetArrowPoints(50, From, To, FBarSize, FBarSize / 2);
        return ZelProcs::PointInPolygon(P, Arrow);
    }
    default:
        if (Is3D) {
            C->Calculate2DPosition(P.X, P.Y, StartZ);
            if (!Between(P.Y, Y, Y + FBarSize)) return false;
        }
        if (FBarStyle == bsEllipse) return PointInEllipse(P, A, Y, B, Y + FBarSize);
        return Between(P.X, A, B);
    }
}

// ---- Mark length ------------------------------------------------------------------------------

Integer TBarSeries::InternalCalcMarkLength(Integer ValueIndex) {
    (void)ValueIndex;
    // The font height, whatever the index.
    return FParentChart->Canvas()->GetFontHeight();
}

Integer THorizBarSeries::InternalCalcMarkLength(Integer ValueIndex) {
    // The widest mark text for -1, else that point's.
    TCanvas3D* C = FParentChart->Canvas();
    // The width of the point's own mark text.
    if (ValueIndex != -1) return C->TextWidth(GetMarkText(ValueIndex));
    Integer Result = 0;
    for (Integer I = 0; I < Count(); ++I)
        Result = std::max(Result, C->TextWidth(GetMarkText(I)));
    return Result;
}
