// Axis labels: the automatic label style, the text of a value, label sizes for the increment
// and layout computations, and the drawing of one label.
#include <cmath>
#include <cstring>

#include "chart/core/engine/Axis.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/procs/Utils.h"

// ---- Label style -------------------------------------------------------------------------------

TAxisLabelStyle TChartAxis::CalcLabelStyle() const {
    // talAuto is resolved through InternalCalcLabelStyle, which the depth axis defines in its own
    // way below.
    return FLabelStyle != talAuto ? FLabelStyle : InternalCalcLabelStyle();
}

// Returns talNone when no active series uses this axis, and talValue once one does. It returns
// talText as soon as an eligible series has a non-empty label. Labels are checked only for series
// without Z values whose YMandatory equals FHorizontal; for example, on a horizontal axis a series
// with mandatory Y.
TAxisLabelStyle TChartAxis::InternalCalcLabelStyle() const {
    TAxisLabelStyle Result = talNone;
    if (FParentChart == nullptr) return Result;
    // SeriesAssociatedToAxis takes a non-const axis, so the const method casts itself.
    auto* Self = const_cast<TChartAxis*>(this);
    for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
        TChartSeries* S = FParentChart->GetSeries(I);
        if (!S->Active() || !SeriesAssociatedToAxis(S, Self)) continue;
        Result = talValue;
        if (S->HasZValues() || S->YMandatory() != FHorizontal) continue;
        TLabelsList* L = S->Labels();
        for (Integer J = 0; J < L->Count(); ++J)
            if (!L->GetLabel(J).empty()) return talText;
    }
    return Result;
}

// Value labels are chosen as soon as an active series has Z values or a spread of Z. Otherwise,
// including when there is no chart or no series, the style is text.
TAxisLabelStyle TChartDepthAxis::InternalCalcLabelStyle() const {
    TCustomAxisPanel* Chart = ParentChart();
    if (Chart != nullptr)
        for (Integer I = 0; I < Chart->SeriesCount(); ++I) {
            TChartSeries* S = Chart->GetSeries(I);
            if (!S->Active()) continue;
            if (S->HasZValues() || S->MinZValue() != S->MaxZValue()) return talValue;
        }
    return talText;
}

// ---- Texts -------------------------------------------------------------------------------------

String TChartAxis::LabelValue(Double Value) const {
    String S;
    if (IsDateTimeAxis) {
        // A date-time axis uses its own format when one is set, or else a default chosen from the
        // scale range.
        const String& Format = FDateTimeFormat.empty() ? DateTimeDefaultFormat(ScaleRange) : FDateTimeFormat;
        // A value outside the calendar has no date text.
        if (std::isfinite(Value) && Value > -693594.0 && Value < 2958466.0) {
            // FormattedLabels counts each date text made here. For numbers, only the cache misses
            // in ValueText count.
            ++FormattedLabels;
            S = FormatDateTime(Format, Value);
        }
    } else if (std::isfinite(Value)) {
        S = ValueText(Value);
    }
    // The chart's event sees this axis, a nullptr series and index -1. It may rewrite S, even when
    // S is empty.
    if (FParentChart != nullptr && FParentChart->OnGetAxisLabel)
        FParentChart->OnGetAxisLabel(const_cast<TChartAxis*>(this), nullptr, -1, S);
    // The replacement runs after the event, so spaces the event added also split lines. For
    // example, "12 Jan" becomes two lines.
    if (FLabelsMultiLine)
        for (char& C : S)
            if (C == ' ') C = ZelLineSeparator;
    return S;
}

// The cache is keyed by the double's bit pattern, so 0.0 and -0.0 are separate entries. It is
// emptied whenever the format or either separator changes. The returned reference points into the
// cache, so a caller must copy it before the next call, as LabelValue does.
const String& TChartAxis::ValueText(Double Value) const {
    TValueTexts& T = FValueTexts;
    if (T.Format != FAxisValuesFormat || T.Decimal != DecimalSeparator ||
        T.Thousand != ThousandSeparator) {
        T.Texts.clear();
        T.Format = FAxisValuesFormat;
        T.Decimal = DecimalSeparator;
        T.Thousand = ThousandSeparator;
    }
    uint64_t Bits;
    std::memcpy(&Bits, &Value, sizeof Bits);
    if (auto It = T.Texts.find(Bits); It != T.Texts.end()) return It->second;
    ++FormattedLabels;
    // Bounded: an axis scrolled for long must not keep every text it ever showed.
    if (T.Texts.size() >= 2048) T.Texts.clear();
    return T.Texts.emplace(Bits, FormatFloat(FAxisValuesFormat, Value)).first->second;
}

// ---- Sizes -------------------------------------------------------------------------------------

Integer TChartAxis::InternalLabelSize(Double Value, bool IsWidth) const {
    // When the flag is set, each label counts as one pixel.
    if (FLabelsGridIgnoresLabelSize) return 1;
    TCanvas3D* C = ChartCanvas();
    if (C == nullptr || FParentChart == nullptr) return 0;
    Integer Lines = 0;
    const Integer W = FParentChart->MultiLineTextWidth(LabelValue(Value), Lines);
    // Across means the requested side of the label is made of stacked lines. Example: a 2-line
    // label at angle 0 asked for its height gives 2 × the font height; otherwise the text width is
    // used.
    const bool Across = IsWidth ? (FLabelsAngle == 90 || FLabelsAngle == 270)
                                : (FLabelsAngle == 0 || FLabelsAngle == 180);
    return Across ? C->GetFontHeight() * Lines : W;
}

// Every path returns a pixel width. Custom items are measured in their own active font, and the
// canvas keeps the last item's font afterwards.
Integer TChartAxis::MaxLabelsWidth() {
    TCanvas3D* C = ChartCanvas();
    if (C == nullptr || FParentChart == nullptr) return 0;
    Integer Lines = 0;
    if (!FItems->Automatic) {
        Integer R = 0;
        for (Integer I = 0; I < FItems->Count(); ++I) {
            TAxisItem* Item = FItems->Get(I);
            C->AssignFont(Item->ActiveFormat()->GetFont());
            // A custom item with empty text is measured by the text of its value.
            const String Text = Item->GetText().empty() ? LabelValue(Item->GetValue()) : Item->GetText();
            R = std::max(R, FParentChart->MultiLineTextWidth(Text, Lines));
        }
        return R;
    }
    switch (CalcLabelStyle()) {
    case talValue:
    case talPointValue: {
        const Double Inc = CalcIncrement();
        Double Lo = ScaleMinimum, Hi = ScaleMaximum;
        if ((IsDateTime() && FExactDateTime) || FRoundFirstLabel) {
            // Truncation moves both ends toward zero onto multiples of the increment. Example: a
            // scale of 3.7 to 18.2 with increment 5 gives Lo 0 and Hi 15.
            Lo = std::trunc(ScaleMinimum / Inc) * Inc;
            Hi = std::trunc(ScaleMaximum / Inc) * Inc;
        }
        // The chart's label event stays out of the estimate.
        TAxisOnGetLabel Saved = FParentChart->OnGetAxisLabel;
        FParentChart->OnGetAxisLabel = nullptr;
        Integer R = 0;
        // Only the two ends are measured when there is no increment to step by or an end is not
        // finite.
        if (Inc == 0 || !std::isfinite(Lo) || !std::isfinite(Hi)) {
            R = std::max(FParentChart->MultiLineTextWidth(LabelValue(Hi), Lines),
                         FParentChart->MultiLineTextWidth(LabelValue(Lo), Lines));
        } else {
            Double V = Hi;
            // Labels are walked down from Hi by the increment, with at most 5000 steps. If
            // subtracting Inc leaves V unchanged (for example Hi 1e20 with Inc 1), the walk stops
            // after one label.
            for (Integer N = 0; V >= Lo && N < 5000; ++N) {
                R = std::max(R, FParentChart->MultiLineTextWidth(LabelValue(V), Lines));
                const Double Next = V - Inc;
                if (Next == V) break;
                V = Next;
            }
        }
        // The event is restored before returning, so later texts go through it again.
        FParentChart->OnGetAxisLabel = Saved;
        // The width of one space is added as a gap.
        return R + C->TextWidth(" ");
    }
    // Every point of every active series is measured, whether or not the series uses this axis.
    case talMark: {
        // The widest mark text over the active series.
        Integer R = 0;
        for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
            TChartSeries* S = FParentChart->GetSeries(I);
            if (!S->Active()) continue;
            for (Integer J = 0; J < S->Count(); ++J)
                R = std::max(R, FParentChart->MultiLineTextWidth(S->GetMarkText(J), Lines));
        }
        return R;
    }
    case talText: {
        // Without a label event, the chart's own widest text is used. With one, every point of
        // every series, active or not, goes through the event, and empty results are skipped.
        if (!FParentChart->OnGetAxisLabel) return FParentChart->MaxTextWidth();
        Integer R = 0;
        for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
            TChartSeries* S = FParentChart->GetSeries(I);
            for (Integer J = 0; J < S->Count(); ++J) {
                String Text = S->GetXLabel(J);
                FParentChart->OnGetAxisLabel(this, S, J, Text);
                if (!Text.empty()) R = std::max(R, FParentChart->MultiLineTextWidth(Text, Lines));
            }
        }
        return R;
    }
    default:
        // talNone and any other style take no room.
        return 0;
    }
}

// ---- Drawing one label -------------------------------------------------------------------------

namespace {
// A trailing separator adds no empty line, but a leading one does. Example: "a", separator, "b",
// separator gives 2 lines; separator, "a" also gives 2.
Integer CountLines(const String& Text) {
    if (Text.empty()) return 0;
    Integer N = 0;
    size_t Start = 0;
    for (;;) {
        const size_t P = Text.find(ZelLineSeparator, Start);
        if (P == String::npos) {
            if (Start < Text.size()) ++N;
            return N;
        }
        ++N;
        Start = P + 1;
    }
}

// The Index-th line, counted from zero. The result is empty when the text has fewer separators
// than Index.
String LineOf(const String& Text, Integer Index) {
    size_t Start = 0;
    for (Integer I = 0; I < Index; ++I) {
        const size_t P = Text.find(ZelLineSeparator, Start);
        if (P == String::npos) return String();
        Start = P + 1;
    }
    const size_t P = Text.find(ZelLineSeparator, Start);
    return Text.substr(Start, P == String::npos ? String::npos : P - Start);
}

// The alignment of a label by the axis' orientation and side.
Integer TableAlign(bool Horizontal, bool OtherSide) {
    // Horizontal labels are centred, and on the other side they are also bottom-aligned so they
    // sit above the position. Vertical labels end at the position, or start there on the other
    // side.
    if (Horizontal) return OtherSide ? ZelTA_CENTER + ZelTA_BOTTOM : ZelTA_CENTER;
    return OtherSide ? ZelTA_LEFT : ZelTA_RIGHT;
}
} // namespace

// The angle is normalised first. An alignment and offsets are then picked per angle, and the block
// is shifted for its line count. The shape bounds are set where the format needs them, the box is
// drawn, and finally the lines are drawn one by one.
void TChartAxis::DrawAxisLabel(Integer X, Integer Y, Integer Angle, const String& Text,
                               TZelCustomShape* Format, Integer Z) {
    TCanvas3D* C = ChartCanvas();
    if (C == nullptr) return;
    Integer H = C->GetFontHeight();
    const Integer Half = H / 2;
    while (Angle < 0) Angle += 360;
    Angle %= 360;
    Integer Align;
    switch (Angle) {
    case 0:
        // With opposite alignment on a vertical axis, the labels start at the far edge of the
        // labels room. On the left side X moves out by SizeLabels and the text is left-aligned.
        if (!FHorizontal && FLabelsAlign == alOpposite) {
            if (!FOtherSide) {
                Align = ZelTA_LEFT;
                X -= SizeLabels();
            } else {
                Align = ZelTA_RIGHT;
                X += SizeLabels();
            }
        } else {
            Align = TableAlign(FHorizontal, FOtherSide);
        }
        // Half a font height up centres a single line on its tick.
        if (!FHorizontal && !IsDepthAxis) Y -= Half;
        break;
    case 90:
        if (!FHorizontal) {
            Align = FOtherSide ? ZelTA_CENTER : ZelTA_CENTER + ZelTA_BOTTOM;
            if (IsDepthAxis) Y += Half;
        } else {
            Align = FOtherSide ? ZelTA_LEFT : ZelTA_RIGHT;
            X -= Half;
        }
        break;
    case 180:
        Align = TableAlign(FHorizontal, !FOtherSide);
        if (!FHorizontal) Y += Half;
        if (IsDepthAxis) Y += Half;
        break;
    case 270:
        if (!FHorizontal) {
            Align = FOtherSide ? ZelTA_CENTER + ZelTA_BOTTOM : ZelTA_CENTER;
            if (IsDepthAxis) Y += Half;
        } else {
            Align = FOtherSide ? ZelTA_RIGHT : ZelTA_LEFT;
            X += Half;
        }
        break;
    case 45: {
        Align = ZelTA_LEFT;
        // W is the horizontal and vertical extent of the text turned by 45 degrees. Example: a
        // text 100 px wide gives W = 71.
        const Integer W = static_cast<Integer>(std::nearbyint(C->TextWidth(Text) * std::sin(M_PI / 4)));
        const Integer W2 = C->TextWidth("Wj");
        if (FHorizontal) {
            if (!FOtherSide) {
                X -= W;
                Y += W;
            } else {
                X -= W2;
                Y -= W2;
            }
        } else if (!FOtherSide) {
            X -= W + 10;
            Y += W / 2;
        } else {
            Y += W2 / 2;
        }
        break;
    }
    default:
        // Other angles use the angle-0 alignment without its offsets.
        Align = TableAlign(FHorizontal, FOtherSide);
        break;
    }
    // Only the depth axis uses the Z argument. Every other axis draws at its own depth pixel.
    if (!IsDepthAxis) Z = DepthPixel;
    Integer N = CountLines(Text);
    // For 180 and 270 the step is negated, so lines stack in the other direction.
    if (Angle == 180 || Angle == 270) H = -H;
    // The loop below adds one step before each line, so these shifts set where the first line
    // lands. Example: on a vertical axis at angle 0 with H 12 and 3 lines, Y moves up 24 and the
    // lines fall at -12, 0 and +12 around the tick.
    Integer T = H * N;
    if (FHorizontal) {
        if (Angle == 0)
            Y -= FOtherSide ? T : H;
        else if (Angle == 180)
            Y -= FOtherSide ? H : T;
        else if (Angle == 90 || Angle == 270)
            X -= static_cast<Integer>(std::nearbyint(H * 0.5 * (N + 1)));
    } else {
        if (Angle == 0 || Angle == 180)
            Y -= static_cast<Integer>(std::nearbyint(H * 0.5 * (N + 1)));
        else if (Angle == 90)
            X -= FOtherSide ? H : T;
        else if (Angle == 270)
            X -= FOtherSide ? T : H;
    }
    // A title or a custom item's own format remembers the box around its text.
    if (Format == nullptr) Format = FItems->Format();
    const bool IsTitle = dynamic_cast<TChartAxisTitle*>(Format) != nullptr;
    // (A non-transparent shared format needs its box too.)
    if (IsTitle || Format != FItems->Format() || !Format->GetTransparent()) {
        Integer Lines = 0;
        const Integer Pad = C->TextWidth("W") / 2;
        Integer W = FParentChart != nullptr
                        ? FParentChart->MultiLineTextWidth(Text, Lines, Format->GetTextFormat() == ttfHtml)
                        : 0;
        Integer Hgt = std::abs(H) * N;
        // The box starts one step below the shifted Y, where the first line falls, and is as tall
        // as all the lines.
        TRect R{X, Y + H, X + W, Y + H + Hgt};
        if (Align >= ZelTA_BOTTOM) {
            R.Top -= Hgt;
            R.Bottom -= Hgt;
        }
        if (Angle == 0) {
            // The horizontal part of the alignment is used here. Right-aligned text ends its box
            // at X, centred text is centred on X, and left-aligned text keeps its box starting at
            // X.
            const Integer HA = Align & 6;
            if (HA == ZelTA_RIGHT) {
                R.Left = X - W;
                R.Right = X;
            } else if (HA == ZelTA_CENTER) {
                R.Left = X - W / 2;
                R.Right = R.Left + W;
            }
        } else if (Angle == 90 || Angle == 270) {
            // The box of the turned text: width and height exchanged, centred on the text.
            const Integer CX = X + (Angle == 90 ? Hgt / 2 : -Hgt / 2);
            const Integer CY = Y - (Angle == 90 ? W / 2 : -W / 2);
            R = TRect{CX - Hgt / 2, CY - W / 2, CX - Hgt / 2 + Hgt, CY - W / 2 + W};
            if (Align == ZelTA_CENTER || Align == ZelTA_CENTER + ZelTA_BOTTOM) {
                R.Top = Y - W / 2;
                R.Bottom = R.Top + W;
            }
        }
        // Half the width of "W" pads both ends of the box along the text.
        if (Angle == 90 || Angle == 270) {
            R.Top -= Pad;
            R.Bottom += Pad;
        } else {
            R.Left -= Pad;
            R.Right += Pad;
        }
        // In 3D the box is projected to the label's depth, except at depth zero.
        if (Z != 0 && FParentChart != nullptr && FParentChart->View3D()) R = C->CalcRect3D(R, Z);
        Format->ShapeBounds = R;
    }
    // The label's own box, when its format is not transparent.
    if (!Format->GetTransparent()) {
        // Boxes of labels at right angles already enclose the turned text.
        const bool Right = Angle == 0 || Angle == 90 || Angle == 180 || Angle == 270;
        Format->DrawRectRotated(Format->ShapeBounds, Right ? 0 : Angle, 0);
        // A transparent format's font is not assigned here, so the canvas keeps whatever font it
        // already had.
        C->AssignFont(Format->GetFont());
    }
    // A clear brush keeps the text from painting its own background over the box.
    C->Brush->SetStyle(bsClear);
    C->SetTextAlign(Align);
    String S = Text;
    bool DrawLabel = true;
    if (OnDrawLabel) {
        OnDrawLabel(this, X, Y, Z, S, DrawLabel);
        // The handler may rewrite the text, so the line count is taken again.
        N = CountLines(S);
    }
    if (!DrawLabel) return;
    for (Integer I = 0; I < N; ++I) {
        const String Line = LineOf(S, I);
        if (Angle == 0) {
            Y += H;
            // The line is split at its first E, in either case. The exponent is drawn at three
            // quarters of the font size and raised. Example: "1.5E3" at size 12 gives "1.5" and a
            // size-9 "3".
            if (FLabelsExponent) {
                const String Upper = UpperCase(Line);
                const size_t E = Upper.find('E');
                if (E == String::npos) {
                    C->TextOut3D(X, Y, Z, Line);
                    continue;
                }
                const String Mantissa = Line.substr(0, E);
                const String Exponent = Line.substr(E + 1);
                const Integer HH = C->GetFontHeight() - 1;
                const Integer Size = C->Font->GetSize();
                if ((Align & 6) == ZelTA_LEFT) {
                    C->TextOut3D(X, Y, Z, Mantissa);
                    const Integer W = C->TextWidth(Mantissa) + 1;
                    C->Font->SetSize(Size - Size / 4);
                    C->TextOut3D(X + W, Y - HH / 2 + 2, Z, Exponent);
                } else {
                    C->Font->SetSize(Size - Size / 4);
                    const Integer W = C->TextWidth(Exponent) + 1;
                    const Integer D = (Align & 6) == ZelTA_CENTER ? W / 2 : 0;
                    C->TextOut3D(X + D, Y - HH / 2 + 2, Z, Exponent);
                    C->Font->SetSize(Size);
                    C->TextOut3D(X - W, Y, Z, Mantissa);
                }
                C->Font->SetSize(Size);
            } else {
                C->TextOut3D(X, Y, Z, Line);
            }
        } else {
            // Turned lines step along X for 90 and 270 and along Y for 180, in the direction set
            // by the sign of H.
            if (Angle == 180)
                Y += H;
            else if (Angle == 90 || Angle == 270)
                X += H;
            C->RotateLabel3D(X, Y, Z, Line, Angle);
        }
    }
}
