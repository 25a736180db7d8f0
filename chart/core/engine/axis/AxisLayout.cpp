// Axis layout and hit test: the room an axis takes from the chart rectangle for its title,
// labels, ticks and line, the positions across the axis where they go, and the rectangle a
// click on the axis must hit.
#include <cmath>

#include "chart/core/engine/Axis.h"
#include "chart/core/engine/AxisPanel.h"

Integer TChartAxis::SizeTickAxis() const {
    // The line width plus one, then the tick length. Minor ticks count only when longer than that
    // sum. Example: width 1 and ticks 4 give 6; minor ticks of 8 give 8.
    Integer R = (FAxis->Visible() ? FAxis->GetWidth() + 1 : 0) + (FTicks->Visible() ? FTickLength : 0);
    if (FMinorTicks->Visible()) R = std::max(R, FMinorTickLength);
    return R;
}

Integer TChartAxis::InternalCalcSize(TZelFont* AFont, Integer Angle, Integer DefaultSize,
                                     const String& Text) const {
    // A nonzero fixed size wins, and zero means measure.
    if (DefaultSize != 0) return DefaultSize;
    TCanvas3D* C = ChartCanvas();
    if (C == nullptr) return 0;
    C->AssignFont(AFont);
    // When the text runs along the axis, the room across it is one font height. Otherwise it is
    // the given text's width, or the widest label when no text is given.
    const bool FontHeight = FHorizontal ? (Angle == 0 || Angle == 180) : (Angle == 90 || Angle == 270);
    if (FontHeight) return C->GetFontHeight();
    if (!Text.empty()) return C->TextWidth(Text);
    // MaxLabelsWidth is not const, hence the cast.
    return const_cast<TChartAxis*>(this)->MaxLabelsWidth();
}

Integer TChartAxis::SizeLabels() const {
    const Integer R = InternalCalcSize(GetLabelsFont(), FLabelsAngle, FLabelsSize, String());
    // Alternate labels use two rows, so the room doubles.
    return FLabelsAlternate ? R * 2 : R;
}

Integer TChartAxis::InflateAxisPos(Integer Value, Integer Amount) const {
    // The outward direction is increasing for the bottom and right axes and decreasing for the top
    // and left ones.
    if ((FHorizontal && !FOtherSide) || (!FHorizontal && FOtherSide)) return Value + Amount;
    return Value - Amount;
}

void TChartAxis::InflateAxisRect(TRect& R, Integer Amount) const {
    if (FHorizontal) {
        if (FOtherSide)
            R.Top += Amount;
        else
            R.Bottom -= Amount;
    } else if (FOtherSide) {
        R.Right -= Amount;
    } else {
        R.Left += Amount;
    }
}

Integer TChartAxis::GetRectangleEdge(const TRect& R) const {
    if (FHorizontal) return FOtherSide ? R.Top : R.Bottom;
    return FOtherSide ? R.Right : R.Left;
}

Integer TChartAxis::ApplyPosition(Integer APos, const TRect& R) const {
    if (FPositionPercent == 0) return APos;
    long double V = FPositionPercent;
    if (FPositionUnits == muPercent)
        V = 0.01L * V * (FHorizontal ? R.Bottom - R.Top : R.Right - R.Left);
    // A non-finite or huge offset is ignored.
    if (!std::isfinite(V) || std::fabs(V) > 1e9L) return APos;
    Integer D = static_cast<Integer>(std::nearbyint(V));
    if (FOtherSide) D = -D;
    if (FHorizontal) D = -D;
    return APos + D;
}

void TChartAxis::CalcRect(TRect& R, bool InflateChartRectangle) {
    // The date-time test is cached here for the label texts.
    IsDateTimeAxis = IsDateTime();
    if (InflateChartRectangle) {
        if (!IsDepthAxis) {
            if (FTitle != nullptr && FTitle->Visible() && !FTitle->Caption().empty()) {
                const Integer Size = InternalCalcSize(FTitle->GetFont(), FTitle->GetAngle(), FTitleSize,
                                                      FTitle->Caption());
                InflateAxisRect(R, Size);
                TitlePos = GetRectangleEdge(R);
            }
        } else {
            // The depth axis places its title at the rectangle's side without taking room.
            TitlePos = FOtherSide ? R.Right : R.Left;
        }
        if (GetLabels()) {
            Integer Size = SizeLabels();
            // The axes list's hook may give the labels another room.
            if (FParentChart != nullptr && FParentChart->GetAxes()->CalcPosLabels)
                Size = FParentChart->GetAxes()->CalcPosLabels(this, Size);
            InflateAxisRect(R, Size);
            LabelsPos = GetRectangleEdge(R);
        }
        // The wall and the ticks with the line take room last, nearest the plot.
        const Integer T = (FParentChart != nullptr ? FParentChart->CalcWallSize(this) : 0) + SizeTickAxis();
        if (T > 0) InflateAxisRect(R, T);
        TitlePos = ApplyPosition(TitlePos, R);
        LabelsPos = ApplyPosition(LabelsPos, R);
        // Where the line will stand, until the drawing places it: the chart's margin pass
        // measures from it before the first drawing.
        AxisPos = ApplyPosition(GetRectangleEdge(R), R);
    } else {
        // Without inflating, the positions run outward from the axis edge: first the ticks, then
        // the labels.
        AxisPos = ApplyPosition(GetRectangleEdge(R), R);
        LabelsPos = InflateAxisPos(AxisPos, SizeTickAxis());
        TitlePos = InflateAxisPos(LabelsPos, SizeLabels());
    }
}

// The hit area spans from the axis across the labels, plus a gap on the side away from them.
TRect TChartAxis::AxisRect() const {
    Integer A0 = AxisPos, A1 = AxisPos;
    if (GetLabels()) {
        if (LabelsPos < AxisPos) {
            A0 = LabelsPos;
            A1 = AxisPos + ZelAxisClickGap;
        } else {
            A0 = AxisPos - ZelAxisClickGap;
            A1 = LabelsPos;
        }
    }
    const Integer L0 = std::min(StartPixel, EndPixel);
    const Integer L1 = std::max(StartPixel, EndPixel);
    if (FHorizontal) return TRect{L0, A0, L1, A1};
    return TRect{A0, L0, A1, L1};
}

bool TChartAxis::Clicked(const TPoint& P) const {
    if (FParentChart == nullptr || !IsShown) return false;
    TRect R = AxisRect();
    TCanvas3D* C = ChartCanvas();
    if (FParentChart->View3D() && C != nullptr)
        R = C->CalcRect3D(R, FOtherSide ? FParentChart->Width3D : 0);
    // The edges are inclusive.
    return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
}
