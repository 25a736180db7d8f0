// Marks of bars: the room a mark needs beyond the bar's end, and where the box of each mark
// goes, above or below the bar's end or inside the bar.
#include "chart/series/bar/BarPaint.h"

#include <cmath>

namespace {

bool Upright(Integer Angle) {
    // Only exactly 90 or 270 counts as upright text; every other angle is handled as horizontal.
    return Angle == 90 || Angle == 270;
}

} // namespace

Integer TCustomBarSeries::CalcMarkLength(Integer ValueIndex) {
    // Returns zero with no points, no chart or hidden marks.
    if (Count() == 0 || FParentChart == nullptr) return 0;
    TSeriesMarks* M = GetMarks();
    if (!M->GetVisible()) return 0;
    // The marks font is assigned first so that InternalCalcMarkLength measures with it. A text
    // height of 13, an arrow of 8 and a pen of 1 give 23.
    FParentChart->Canvas()->AssignFont(M->GetFont());
    Integer Result = InternalCalcMarkLength(ValueIndex) + M->GetArrowLength();
    if (M->GetPen()->Visible()) Result += 2 * M->GetPen()->GetWidth();
    return Result;
}

void TBarSeries::DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) {
    TSeriesMarks* M = GetMarks();
    // Half the bar size moves marks from the bar's left edge to its centre.
    const Integer H = FBarSize / 2;
    if (!FMarksOnBar) {
        const Integer Distance = M->GetCallout()->GetDistance();
        const Integer L = M->GetArrowLength() + Distance;
        // An origin pixel at or below the arrow's start means the bar rises.
        if (GetOriginPos(ValueIndex) >= Position->ArrowFrom.Y) {
            // The bar rises: the box goes above its end.
            Position->ArrowFrom.Y -= Distance;
            Position->LeftTop.Y -= L;
            Position->ArrowTo.Y -= L;
        } else {
            // The bar falls: the box goes below its end.
            Position->ArrowFrom.Y += Distance;
            // Below the end, the box also moves down by its own height.
            Position->LeftTop.Y += L + Position->Height;
            Position->ArrowTo.Y += L + Position->Height;
        }
        Position->LeftTop.X += H;
        Position->ArrowFrom.X += H;
        Position->ArrowTo.X += H;
    } else {
        // On-bar marks lose their arrow. The box is placed from the value pixel Vp and the zero
        // pixel Zp.
        M->GetArrow()->SetVisible(false);
        Position->LeftTop.X += H;
        const Integer Vp = CalcYPosValue(GetyValue(ValueIndex));
        const Integer Zp = CalcYPosValue(0);
        const Integer Fs = M->GetFont()->GetSize();
        const bool Up = Upright(M->GetAngle());
        Integer& Top = Position->LeftTop.Y;
        switch (FMarksLocation) {
        case mlStart:
            // Start moves Top toward the zero line by the bar's pixel length Zp - Vp, less a gap.
            // The gap is 0.8 font sizes plus 10 for upright text and half a font size otherwise.
            Top = Up ? Top - RoundToPixel(Fs * 0.8) - (Vp - Zp + 10) : Top - Fs / 2 - (Vp - Zp);
            break;
        case mlCenter: {
            FParentChart->Canvas()->AssignFont(M->GetFont());
            const Integer T = Up ? M->TextWidth(ValueIndex) : Fs;
            // Center puts the box midway between Vp and Zp, less half its vertical extent. Vp 100,
            // Zp 300 and T 12 give 194.
            Top = Vp - (Vp - Zp) / 2 - T / 2;
            break;
        }
        case mlEnd:
            if (Up) {
                FParentChart->Canvas()->AssignFont(M->GetFont());
                Top += M->TextWidth(ValueIndex) + 5;
            } else {
                Top += RoundToPixel(Fs * 2.2);
            }
            break;
        }
    }
    // AntiOverlap runs over the points from the first visible one to this one, before the base
    // class draws the mark.
    if (FAutoMarkPosition) M->AntiOverlap(FirstValueIndex, ValueIndex, Position);
    TCustomBarSeries::DrawMark(ValueIndex, Text, Position);
}

void THorizBarSeries::DrawMark(Integer ValueIndex, const String& Text,
                               TSeriesMarkPosition* Position) {
    TSeriesMarks* M = GetMarks();
    const Integer H = FBarSize / 2;
    if (!FMarksOnBar) {
        const Integer Distance = M->GetCallout()->GetDistance();
        Integer L = M->GetArrowLength() + Distance;
        // An origin right of the arrow's start means the bar extends left. L is negated and
        // widened by the box width: arrow 10, distance 5 and width 40 give -55.
        const bool Left = GetOriginPos(ValueIndex) > Position->ArrowFrom.X;
        if (Left) L = -L - Position->Width;
        Position->LeftTop.X += L + Position->Width / 2;
        Position->LeftTop.Y += H + Position->Height / 2;
        Position->ArrowTo.X += L;
        Position->ArrowTo.Y += H;
        Position->ArrowFrom.Y += H;
        Position->ArrowFrom.X += Left ? -Distance : Distance;
    } else {
        M->GetArrow()->SetVisible(false);
        // On-bar marks are centred vertically on the bar and placed along X from the value and
        // zero pixels.
        Position->LeftTop.Y += H + Position->Height / 2;
        const Integer Vp = CalcXPosValue(GetxValue(ValueIndex));
        const Integer Zp = CalcXPosValue(0);
        const Integer Fs = M->GetFont()->GetSize();
        FParentChart->Canvas()->AssignFont(M->GetFont());
        const Integer T = M->TextWidth(ValueIndex);
        switch (FMarksLocation) {
        // Start sits one pixel right of zero and Center midway between the two. End ends before Vp
        // by the text width plus 1.2 font sizes: Vp 300, T 40 and Fs 10 give 248.
        case mlStart: Position->LeftTop.X = Zp + 1; break;
        case mlCenter: Position->LeftTop.X = Vp - (Vp - Zp) / 2 - T / 2; break;
        case mlEnd: Position->LeftTop.X = Vp - T - RoundToPixel(Fs * 1.2); break;
        }
    }
    TCustomBarSeries::DrawMark(ValueIndex, Text, Position);
}
