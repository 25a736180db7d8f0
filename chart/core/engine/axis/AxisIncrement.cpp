// Axis increments: the step between two labels, grown through nice values (1, 2, 5 times a
// power of ten, powers of the logarithmic base, calendar steps) until the labels fit.
#include <cmath>

#include "chart/core/engine/Axis.h"
#include "chart/core/engine/AxisPanel.h"

Double NextNiceStep(Double Value) {
    // Written as a loop over the decades; no caller passes 0, a negative value or NaN, and
    // those give 1 here rather than recursing without end.
    if (std::isinf(Value) || !(Value > 0)) return 1;
    long double Scale = 1;
    long double V = Value;
    while (V >= 10) {
        V *= 0.1L;
        Scale *= 10;
    }
    while (V < 1) {
        V *= 10;
        Scale *= 0.1L;
    }
    long double R;
    if (V < 2)
        R = 2;
    else if (V < 5)
        R = 5;
    else
        R = 10;
    // Scaling by tenths carries binary error: a value a hair below 5 times a power of ten
    // would give itself back and the searches that grow a step would never end.
    Double Result = static_cast<Double>(R * Scale);
    while (!(Result > Value)) {
        R = R == 2 ? 5 : R * 2;
        Result = static_cast<Double>(R * Scale);
    }
    return Result;
}

Double TChartAxis::RoundLogPower(Double Value) const {
    const long double E = std::log2(static_cast<long double>(Value)) /
                          std::log2(static_cast<long double>(FLogarithmicBase));
    if (!std::isfinite(E)) return Value > 0 ? Value : MinAxisIncrement;
    return static_cast<Double>(std::pow(static_cast<long double>(FLogarithmicBase), std::nearbyint(E)));
}

Double TChartAxis::CalcDateTimeIncrement(Integer MaxNumLabels) const {
    Double Inc = std::max(DateTimeStep[dtOneMicroSecond], FIncrement);
    if (Inc > 0 && MaxNumLabels > 0 && std::isfinite(ScaleRange)) {
        if (ScaleRange / Inc > 1000000) Inc = ScaleRange / 1000000;
        for (;;) {
            const long double Q = std::nearbyint(ScaleRange / static_cast<long double>(Inc));
            // Compared in 32 bits, as a count of labels.
            const Integer N = std::fabs(Q) < 2147483647.0L ? static_cast<Integer>(Q) : 2147483647;
            if (N <= MaxNumLabels) break;
            if (Inc >= DateTimeStep[dtOneYear])
                Inc *= 2;
            else if (Inc >= DateTimeStep[dtOneSecond])
                Inc = NextDateTimeStep(Inc);
            else
                Inc = NextNiceStep(Inc);
        }
    }
    return std::max(DateTimeStep[dtOneMicroSecond], Inc);
}

namespace {
// The numeric step for at most MaxNumLabels labels (MaxNumLabels >= 1).
Double NumericIncrement(const TChartAxis* Axis, Integer MaxNumLabels) {
    const Double Range = Axis->ScaleRange;
    Double Tmp;
    if (Axis->GetIncrement() > 0) {
        Tmp = Axis->GetIncrement();
    } else if (Range == 0) {
        Tmp = 1;
    } else {
        Tmp = std::fabs(Range) / (MaxNumLabels + 1.0L);
        if (Axis->GetLogarithmic()) Tmp = Axis->RoundLogPower(Tmp);
        if (Range >= 1.1 && Axis->ParentChart() != nullptr) {
            // Points along this axis at whole positions (bars at 0, 1, 2 ...) need no
            // fractional labels between them.
            TCustomAxisPanel* Chart = Axis->ParentChart();
            for (Integer I = 0; I < Chart->SeriesCount(); ++I) {
                TChartSeries* S = Chart->GetSeries(I);
                if (S->Active() && S->YMandatory() == Axis->Horizontal() &&
                    SeriesAssociatedToAxis(S, const_cast<TChartAxis*>(Axis)) &&
                    S->Count() <= MaxNumLabels) {
                    Tmp = std::max(Tmp, 1.0);
                    break;
                }
            }
        }
    }
    if (!(Tmp > 0)) Tmp = MinAxisIncrement;
    if (Axis->GetLabelsSeparation() > 0) {
        const bool Log = Axis->GetLogarithmic();
        const Double Base = Axis->GetLogarithmicBase();
        Integer N = MaxNumLabels + 1;
        do {
            const long double Q = Range / static_cast<long double>(Tmp);
            if (std::fabs(Q) < 2147483647.0L) {
                N = static_cast<Integer>(std::nearbyint(Q));
                if (N > MaxNumLabels) Tmp = Log ? Tmp * Base : NextNiceStep(Tmp);
            } else {
                Tmp = Log ? Tmp * Base : NextNiceStep(Tmp);
            }
            // A logarithmic base below 1 would shrink the step instead of growing it.
            if (Log && !(Base > 1)) break;
        } while (N > MaxNumLabels && Tmp <= Range && !std::isinf(Tmp));
    }
    if (std::isinf(Tmp)) return Range > 0 && std::isfinite(Range) ? Range : 1;
    return std::max(MinAxisIncrement, Tmp);
}
} // namespace

Double TChartAxis::CalcLabelsIncrement(Integer MaxNumLabels) const {
    if (MaxNumLabels < 1) return IsDateTimeAxis ? DateTimeStep[dtOneMicroSecond] : MinAxisIncrement;
    return IsDateTimeAxis ? CalcDateTimeIncrement(MaxNumLabels) : NumericIncrement(this, MaxNumLabels);
}

Double TChartAxis::CalcXYIncrement(Integer MaxLabelSize) const {
    Integer N = 1;
    if (MaxLabelSize >= 1 && SizePixels >= 1) {
        if (FLabelsSeparation > 0)
            MaxLabelSize += static_cast<Integer>(std::nearbyint(FLabelsSeparation * 0.01L * MaxLabelSize));
        N = static_cast<Integer>(std::nearbyint(SizePixels * 1.0L / MaxLabelSize));
    }
    return CalcLabelsIncrement(N);
}

Double TChartAxis::CalcIncrement() {
    Double Lo, Hi;
    if (FRoundFirstLabel && FIncrement != 0) {
        Lo = std::fabs(ScaleMinimum) <= 9.223372036854776e18 ? std::nearbyint(ScaleMinimum) * FIncrement
                                                              : FIncrement * ScaleMinimum;
        Hi = std::trunc(ScaleMaximum) * FIncrement;
    } else {
        Lo = ScaleMinimum;
        Hi = ScaleMaximum;
    }
    Double Mid = (Hi + Lo) * 0.5;
    // The middle sample carries decimals, so that it measures like most labels.
    for (int Guard = 0; std::isfinite(Mid) && Mid != 0 && Mid == std::trunc(Mid) && Guard < 1100; ++Guard)
        Mid *= 0.5;
    Integer S = std::max(std::max(InternalLabelSize(Lo, FHorizontal),
                                  InternalLabelSize(Mid, FHorizontal)),
                         InternalLabelSize(Hi, FHorizontal));
    if (FIncrement != 0)
        S = std::max(std::max(S, InternalLabelSize(Lo + FIncrement, FHorizontal)),
                     InternalLabelSize(Hi - FIncrement, FHorizontal));
    Double R = CalcXYIncrement(S);
    if (!FLabelsAlternate && FIncrement == 0 && R >= 2) {
        // A second estimate with whole-number samples, searched upward from a step of 1.
        FIncrement = 1;
        try {
            R = CalcIncrement();
        } catch (...) {
            FIncrement = 0;
            throw;
        }
        FIncrement = 0;
    }
    if (FLabelsAlternate) R = FLogarithmic ? R / FLogarithmicBase : R * 0.5;
    return R;
}
