// Axis scale and mapping: the pixel span from the chart rectangle, the scale from the data or
// the fixed extremes, rounding to the increment, and the value-to-pixel functions.
#include <cmath>
#include <cstdint>
#include <limits>

#include "chart/core/engine/Axis.h"
#include "chart/core/engine/AxisPanel.h"

namespace {
// Pixels stay well inside 32 bits, so that callers may add offsets; values so far off the
// scale that their pixel leaves this range are drawn at its edge. NaN counts as no offset.
constexpr long double PixelLimit = 1e9L;

// Ties to even, as std::nearbyint in the default rounding mode, but done in place: positions
// are rounded for every point of a long series.
inline long double RoundEven(long double V) {
    return __builtin_rintl(V);
}

Integer RoundPixel(long double V) {
    if (!(V == V)) return 0;
    if (V > PixelLimit) V = PixelLimit;
    if (V < -PixelLimit) V = -PixelLimit;
    return static_cast<Integer>(RoundEven(V));
}
} // namespace

// ---- Pixel span --------------------------------------------------------------------------------

void TChartAxis::InternalCalcPositions() {
    long double Length = 0;
    Integer Offset = 0;
    if (FParentChart != nullptr) {
        if (IsDepthAxis) {
            Length = FParentChart->Width3D;
        } else if (FHorizontal) {
            Length = FParentChart->ChartWidth;
            Offset = FParentChart->ChartRect.Left;
        } else {
            Length = FParentChart->ChartHeight;
            Offset = FParentChart->ChartRect.Top;
        }
    }
    StartPixel = Offset + RoundPixel(Length * 0.01L * FStartPosition);
    EndPixel = Offset + RoundPixel(Length * 0.01L * FEndPosition);
    RecalcSizeCenter();
}

void TChartAxis::RecalcSizeCenter() {
    SizePixels = EndPixel - StartPixel;
    CenterPixel = (StartPixel + EndPixel) / 2;
    InternalCalcRange();
}

// ---- Range -------------------------------------------------------------------------------------

void TChartAxis::CalcMinMax(Double& AMin, Double& AMax) {
    if (FParentChart == nullptr) return;
    if (FAutomatic || FAutomaticMaximum) AMax = FParentChart->InternalMinMax(this, false, FHorizontal);
    if (FAutomatic || FAutomaticMinimum) AMin = FParentChart->InternalMinMax(this, true, FHorizontal);
}

void TChartAxis::AdjustMaxMin() {
    CalcMinMax(FMinimum, FMaximum);
    ScaleMaximum = FMaximum;
    ScaleMinimum = FMinimum;
    if (OnAdjustValue) {
        Double V = ScaleMaximum;
        bool Stop = false;
        OnAdjustValue(this, -1, V, Stop);
        ScaleMaximum = ScaleMaximum - V;
    }
    InternalCalcRange();
    CalcRoundScales();
}

void TChartAxis::InternalCalcRange() {
    ScaleRange = ScaleMaximum - ScaleMinimum;
    // A range that overflows (extremes of opposite sign near the double limit) is no range
    // to divide by.
    if (!std::isfinite(ScaleRange)) ScaleRange = 0;
    RangeIsZero = ScaleRange == 0;
    PixelsPerUnit = RangeIsZero ? 0 : SizePixels / static_cast<long double>(ScaleRange);
    if (FLogarithmic) {
        LogMinimum = ScaleMinimum > 0 ? std::log(ScaleMinimum) : 0;
        LogMaximum = ScaleMaximum > 0 ? std::log(ScaleMaximum) : 0;
        LogRange = LogMaximum - LogMinimum;
        PixelsPerLogUnit = LogRange == 0 ? 0 : SizePixels / static_cast<long double>(LogRange);
    }
    DepthPixel = CalcZPos();
}

namespace {
// Ceil and Floor to 32-bit integers; False when the quotient does not fit (the extreme is
// then left unrounded).
bool Ceil32(long double V, long double& R) {
    if (!(std::fabs(V) < 2147483647.0L)) return false;
    R = std::ceil(V);
    return true;
}
bool Floor32(long double V, long double& R) {
    if (!(std::fabs(V) < 2147483647.0L)) return false;
    R = std::floor(V);
    return true;
}
} // namespace

void TChartAxis::CalcRoundScales() {
    if (SizePixels == 0 || RangeIsZero) return;
    Double Inc = 0;
    bool Recalc = false;
    if (FMaximumRound && (FAutomatic || FAutomaticMaximum)) {
        Inc = CalcIncrement();
        long double Q;
        if (Inc != 0 && Ceil32(ScaleMaximum / static_cast<long double>(Inc), Q))
            ScaleMaximum = static_cast<Double>(Q * Inc);
        Recalc = true;
    }
    if (FMinimumRound && (FAutomatic || FAutomaticMinimum)) {
        if (Inc == 0) Inc = CalcIncrement();
        long double Q;
        if (Inc != 0 && Floor32(ScaleMinimum / static_cast<long double>(Inc), Q))
            ScaleMinimum = static_cast<Double>(Q * Inc);
        Recalc = true;
    }
    if (Recalc) InternalCalcRange();
}

void TChartAxis::AdjustMaxMinRect(const TRect& R) {
    const Integer First = FHorizontal ? R.Left : R.Top;
    const Integer Second = FHorizontal ? R.Right : R.Bottom;
    const Integer S0 = StartPixel;
    const Integer E0 = EndPixel;
    // Margins that leave no pixel between them (a tiny chart, or margins of any size a
    // layout holds) keep the scale as it is. Summed in 64 bits: both may be near the limit.
    const Int64 NewStart = Int64(S0) + First, NewEnd = Int64(E0) - Second;
    if (NewEnd - NewStart < 1 || NewEnd - NewStart > INT32_MAX || NewStart < INT32_MIN ||
        NewEnd > INT32_MAX)
        return;
    StartPixel = static_cast<Integer>(NewStart);
    EndPixel = static_cast<Integer>(NewEnd);
    SizePixels = EndPixel - StartPixel;
    // The values at the old ends, mapped with the narrowed span and the current scale.
    const Double A = InternalCalcPosPoint(S0);
    const Double B = InternalCalcPosPoint(E0);
    InternalCalcPositions();
    if (!std::isfinite(A) || !std::isfinite(B)) return;
    ScaleMaximum = B;
    ScaleMinimum = A;
    if (ScaleMinimum > ScaleMaximum) std::swap(ScaleMinimum, ScaleMaximum);
    InternalCalcRange();
}

// ---- Fixed scale and scrolling -----------------------------------------------------------------

void TChartAxis::SetMinMax(Double AMin, Double AMax) {
    FAutomatic = false;
    FAutomaticMaximum = false;
    FAutomaticMinimum = false;
    if (AMin > AMax) std::swap(AMin, AMax);
    InternalSetMinimum(AMin);
    InternalSetMaximum(AMax);
    if (FMaximum - FMinimum < MinAxisRange) InternalSetMaximum(FMinimum + MinAxisRange);
    if (FParentChart != nullptr && FParentChart->GetCustomAxes() != nullptr)
        FParentChart->GetCustomAxes()->ResetScales(this);
}

void TChartAxis::Scroll(Double Offset, bool CheckLimits) {
    if (CheckLimits) {
        if (Offset == 0 || FParentChart == nullptr) return;
        if (Offset > 0 && !(FParentChart->InternalMinMax(this, false, FHorizontal) > FMaximum))
            return;
        if (Offset < 0 && !(FParentChart->InternalMinMax(this, true, FHorizontal) < FMinimum))
            return;
    }
    FAutomatic = false;
    FAutomaticMaximum = false;
    FAutomaticMinimum = false;
    FMaximum += Offset;
    FMinimum += Offset;
    Repaint();
}

// ---- Position functions ------------------------------------------------------------------------

void TChartAxis::SetCalcPosValue() {
    PointFunc = &TChartAxis::InternalCalcPosPoint;
    if (IsDepthAxis) {
        XPosFunc = &TChartAxis::InternalCalcDepthPosValue;
        YPosFunc = &TChartAxis::InternalCalcDepthPosValue;
    } else if (FLogarithmic) {
        XPosFunc = &TChartAxis::LogXPosValue;
        YPosFunc = &TChartAxis::LogYPosValue;
    } else if (FParentChart != nullptr && FParentChart->GetAxes() != nullptr &&
               FParentChart->GetAxes()->GetFastCalc()) {
        XPosFunc = &TChartAxis::XPosValue;
        YPosFunc = &TChartAxis::YPosValue;
    } else {
        // The checked and the fast linear functions give the same pixels.
        XPosFunc = &TChartAxis::XPosValueCheck;
        YPosFunc = &TChartAxis::YPosValueCheck;
    }
    PosFunc = FHorizontal ? XPosFunc : YPosFunc;
}

Integer TChartAxis::XPosValue(Double Value) const {
    if (RangeIsZero) return CenterPixel;
    const long double D = (Value - static_cast<long double>(ScaleMinimum)) * PixelsPerUnit;
    return FInverted ? RoundPixel(EndPixel - RoundEven(D)) : RoundPixel(StartPixel + RoundEven(D));
}

Integer TChartAxis::YPosValue(Double Value) const {
    if (RangeIsZero) return CenterPixel;
    const long double D = (Value - static_cast<long double>(ScaleMinimum)) * PixelsPerUnit;
    return FInverted ? RoundPixel(StartPixel + RoundEven(D)) : RoundPixel(EndPixel - RoundEven(D));
}

Integer TChartAxis::InternalCalcDepthPosValue(Double Value) const {
    if (RangeIsZero) return CenterPixel;
    if (FInverted) return RoundPixel((ScaleMaximum - static_cast<long double>(Value)) * PixelsPerUnit);
    return RoundPixel((Value - static_cast<long double>(ScaleMinimum)) * PixelsPerUnit);
}

Integer TChartAxis::LogXPosValue(Double Value) const {
    if (LogRange == 0) return CenterPixel;
    if (!(Value > 0)) return FInverted ? EndPixel : StartPixel;
    long double T = FInverted ? LogMaximum - std::log(static_cast<long double>(Value))
                              : std::log(static_cast<long double>(Value)) - LogMinimum;
    T *= PixelsPerLogUnit;
    return RoundPixel(StartPixel + std::nearbyint(T));
}

Integer TChartAxis::LogYPosValue(Double Value) const {
    if (LogRange == 0) return CenterPixel;
    if (!(Value > 0)) return FInverted ? StartPixel : EndPixel;
    long double T = FInverted ? LogMaximum - std::log(static_cast<long double>(Value))
                              : std::log(static_cast<long double>(Value)) - LogMinimum;
    T *= PixelsPerLogUnit;
    return RoundPixel(EndPixel - std::nearbyint(T));
}

Double TChartAxis::InternalCalcPosPoint(Integer Value) const {
    if (FLogarithmic) {
        if (Value == StartPixel) return FHorizontal == FInverted ? ScaleMaximum : ScaleMinimum;
        if (Value == EndPixel) return FHorizontal == FInverted ? ScaleMinimum : ScaleMaximum;
        if (LogRange != 0 && SizePixels != 0) {
            const long double T = static_cast<long double>(FInverted ? EndPixel - Value : Value - StartPixel) *
                                  LogRange / SizePixels;
            return static_cast<Double>(FHorizontal ? std::exp(LogMinimum + T) : std::exp(LogMaximum - T));
        }
        return ScaleMinimum;
    }
    if (SizePixels >= 1) {
        const long double T = static_cast<long double>(FInverted ? EndPixel - Value : Value - StartPixel) *
                              ScaleRange / SizePixels;
        return static_cast<Double>(FHorizontal ? ScaleMinimum + T : ScaleMaximum - T);
    }
    return 0;
}

Integer TChartAxis::CalcSizeValue(Double Value) const {
    if (!(Value > 0)) return 0;
    if (FLogarithmic) {
        if (LogRange == 0) return 0;
        return RoundPixel(std::log(static_cast<long double>(Value)) * PixelsPerLogUnit);
    }
    if (ScaleRange == 0) return 0;
    return RoundPixel(Value * static_cast<long double>(PixelsPerUnit));
}
