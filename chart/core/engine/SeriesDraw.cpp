// The series' side of the chart's drawing pass: depth rows and depth positions, the order in
// which series and points are drawn, the range of visible points and the loop that draws them.
#include "chart/core/engine/AxisPanel.h"
#include "chart/canvas/Zelhtml.h"
#include <cmath>

// ---- Depth -------------------------------------------------------------------------------------

void TChartSeries::CalcZOrder() {
    // With no parent chart the depth row is left as it was; a value of -1 in FZOrder means the row
    // is picked automatically.
    if (FParentChart == nullptr) return;
    if (FZOrder == -1) {
        if (FParentChart->View3D()) {
            // In 3D each automatic series takes the next row after the highest one handed out so
            // far, so the first automatic series after a reset of HighestZOrder to -1 gets row 0,
            // the next row 1, and so on.
            ++FParentChart->HighestZOrder;
            IZOrder = FParentChart->HighestZOrder;
        } else {
            IZOrder = 0;
        }
    } else {
        // An explicit row lifts HighestZOrder so later automatic series are placed behind it; for
        // example, with rows 0 and 1 given out and FZOrder 4, the next automatic series gets row
        // 5.
        FParentChart->HighestZOrder = std::max(FParentChart->HighestZOrder, FZOrder);
        // An earlier pass over an uninverted depth axis left a mirrored row here.
        IZOrder = FZOrder;
    }
}

// Depends on IZOrder, so CalcZOrder has to run first; the result gives the span of depth this
// series occupies.
void TChartSeries::CalcDepthPositions() {
    if (FParentChart == nullptr) return;
    const Integer PerSeries = FParentChart->SeriesWidth3D;
    // Example: SeriesWidth3D 15 and IZOrder 2 give StartZ 30 and, with FDepth -1, EndZ 45 and
    // MiddleZ 37 (integer division), which is also where the marks are placed.
    StartZ = PerSeries * IZOrder;
    EndZ = StartZ + (FDepth == -1 ? PerSeries : FDepth);
    MiddleZ = (StartZ + EndZ) / 2;
    FMarks->ZPosition = MiddleZ;
}

bool TChartSeries::MoreSameZOrder() {
    // Other series in the same row that carry their own z values are not counted, and neither is
    // this series.
    if (FParentChart == nullptr || !FParentChart->UseZOrder) return false;
    for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
        TChartSeries* S = FParentChart->GetSeries(I);
        if (S != this && S->Active() && !S->FHasZValues && S->GetZOrder() == GetZOrder())
            return true;
    }
    return false;
}

bool TChartSeries::FirstInZOrder() {
    if (!Active()) return false;
    if (FParentChart == nullptr) return true;
    // Only series before this one in the chart's list are checked, so the earliest active series
    // of each row is the one that answers true.
    for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
        TChartSeries* S = FParentChart->GetSeries(I);
        if (S == this) break;
        if (S->Active() && S->GetZOrder() == GetZOrder()) return false;
    }
    return true;
}

bool TChartSeries::DrawSeriesAscending() {
    if (FParentChart == nullptr) return true;
    const bool Inverted = FParentChart->GetDepthAxis()->GetInverted();
    // When the canvas cannot rotate fully, a rotation from 90 up to but not including 270 degrees
    // turns the view around, so the order set by the depth axis inversion is reversed.
    if (FParentChart->View3D() && !FParentChart->Canvas()->GetSupportsFullRotation()) {
        const Double R = FParentChart->View3DOptions()->GetRotation();
        if (R >= 90 && R < 270) return Inverted;
    }
    return !Inverted;
}

bool TChartSeries::DrawSeriesForward(Integer ValueIndex) {
    (void)ValueIndex;
    return FParentChart == nullptr || !FParentChart->InvertedRotation;
}

bool TChartSeries::DrawValuesForward() {
    // For series whose mandatory values are Y, points run along the horizontal axis, so its
    // inversion decides the direction and InvertedRotation flips that choice again; otherwise only
    // the vertical axis inversion counts.
    if (FYMandatory) {
        const bool R = FHorizAxisObj == nullptr || !FHorizAxisObj->GetInverted();
        return FParentChart != nullptr && FParentChart->InvertedRotation ? !R : R;
    }
    return FVertAxisObj == nullptr || !FVertAxisObj->GetInverted();
}

std::vector<Integer> TChartSeries::SortDrawPoints(Integer First, Integer Last, bool OwnPoints) {
    (void)First, (void)Last, (void)OwnPoints;
    return {};
}

std::vector<Integer> TChartSeries::SortDrawSeries(Integer Index, Integer SeriesCount,
                                                  Integer ValueIndex) {
    (void)Index, (void)SeriesCount, (void)ValueIndex;
    return {};
}

// Together with LastDisplayedIndex this gives the visible range in the order the points are drawn,
// so the two swap ends when values are drawn backwards.
Integer TChartSeries::FirstDisplayedIndex() {
    return DrawValuesForward() ? FirstValueIndex : LastValueIndex;
}

Integer TChartSeries::LastDisplayedIndex() {
    return DrawValuesForward() ? LastValueIndex : FirstValueIndex;
}

// ---- Visible points ----------------------------------------------------------------------------

void TChartSeries::CalcFirstLastVisibleIndex() {
    // Both indexes stay -1 when there are no points or every point lies below the visible range,
    // which VisibleCount and DrawAllValues treat as nothing to draw.
    FirstValueIndex = -1;
    LastValueIndex = -1;
    const Integer N = Count();
    if (N <= 0) return;
    // Without ordered position values the visible range cannot be found by scanning, so every
    // point is taken.
    if (!FCalcVisiblePoints || FNotMandatory->Order() == loNone) {
        FirstValueIndex = 0;
        LastValueIndex = N - 1;
        return;
    }
    TChartAxis* Axis = FYMandatory ? FHorizAxisObj : FVertAxisObj;
    if (Axis == nullptr || FParentChart == nullptr) {
        FirstValueIndex = 0;
        LastValueIndex = N - 1;
        return;
    }
    // The lowest and highest visible values of the position axis, from the chart rectangle.
    const TRect& R = FParentChart->ChartRect;
    const bool Inv = Axis->GetInverted();
    const Integer MinOff = Axis->GetMinimumOffset();
    const Integer MaxOff = Axis->GetMaximumOffset();
    const bool Offsets = MinOff != 0 || MaxOff != 0;
    Integer PMin, PMax;
    // The pixel ends follow the axis direction: a vertical axis has its minimum at the bottom
    // unless inverted, and offsets pull each end inwards, on a horizontal axis with one extra
    // pixel of slack at each end.
    if (Axis->GetHorizontal()) {
        if (Offsets) {
            PMin = (Inv ? R.Right : R.Left) + MinOff - 1;
            PMax = (Inv ? R.Left : R.Right) - MaxOff + 1;
        } else {
            PMin = Inv ? R.Right : R.Left;
            PMax = Inv ? R.Left : R.Right;
        }
    } else {
        if (Offsets) {
            PMin = (Inv ? R.Top : R.Bottom) - MaxOff;
            PMax = (Inv ? R.Bottom : R.Top) + MinOff;
        } else {
            PMin = Inv ? R.Top : R.Bottom;
            PMax = Inv ? R.Bottom : R.Top;
        }
    }
    const Double Lo = Axis->CalcPosPoint(PMin);
    const Double Hi = Axis->CalcPosPoint(PMax);
    TChartValueList* L = FNotMandatory;
    Integer First = 0;
    // The scans below require FNotMandatory to be in ascending order; First stays 0 when the first
    // value is already above Lo.
    if (!(L->Value[0] > Lo)) {
        while (L->Value[First] < Lo) {
            ++First;
            if (First > N - 1) return;
        }
    }
    Integer Last;
    if (!(L->Value[N - 1] > Hi)) {
        Last = N - 1;
    } else {
        // Example with values 1 to 10 and Hi 7.5: the forward scan stops at index 7 (value 8);
        // without FDrawBetweenPoints the step back leaves index 6 (value 7), and with it the point
        // just past the edge is kept.
        Last = First;
        while (Last < N - 1 && L->Value[Last] < Hi)
            ++Last;
        if (!FDrawBetweenPoints)
            while (Last > 0 && L->Value[Last] > Hi)
                --Last;
    }
    FirstValueIndex = First;
    LastValueIndex = Last;
}

Integer TChartSeries::VisibleCount() {
    // A full range is answered at once without checking values against the axes.
    if (FirstValueIndex == 0 && LastValueIndex == Count() - 1) return Count();
    if (FirstValueIndex == -1 || LastValueIndex == -1) return 0;
    Integer Result = 0;
    // Unordered points are tested one by one against both axes' minimum and maximum, over all
    // points rather than the visible range.
    if (FNotMandatory->Order() == loNone) {
        if (FHorizAxisObj == nullptr || FVertAxisObj == nullptr) return 0;
        for (Integer I = 0; I < Count(); ++I) {
            const Double X = GetxValue(I);
            const Double Y = GetyValue(I);
            if (X >= FHorizAxisObj->GetMinimum() && X <= FHorizAxisObj->GetMaximum() &&
                Y >= FVertAxisObj->GetMinimum() && Y <= FVertAxisObj->GetMaximum())
                ++Result;
        }
        return Result;
    }
    // For ordered points only the mandatory value is checked against its own axis, inside the
    // range already found.
    TChartAxis* A = FYMandatory ? FVertAxisObj : FHorizAxisObj;
    if (A == nullptr) return 0;
    for (Integer I = FirstValueIndex; I <= LastValueIndex; ++I) {
        const Double V = FMandatory->Value[I];
        if (V >= A->GetMinimum() && V <= A->GetMaximum()) ++Result;
    }
    return Result;
}

// ---- Drawing points ----------------------------------------------------------------------------

void TChartSeries::BroadcastEvent(TChartToolEvent Event) {
    if (FParentChart == nullptr) return;
    TChartTools* Tools = FParentChart->GetTools();
    // Only active series tools attached to this series receive the event, in the order the tools
    // are listed.
    for (Integer I = 0; I < Tools->Count(); ++I)
        if (auto* T = dynamic_cast<TZelCustomToolSeries*>(Tools->Get(I)))
            if (T->Active() && T->GetSeries() == this) T->SeriesEvent(Event);
}

void TChartSeries::DoBeforeDrawValues() {
    BroadcastEvent(cteBeforeDrawSeries);
    if (BeforeDrawValues) BeforeDrawValues(this);
}

void TChartSeries::DoAfterDrawValues() {
    BroadcastEvent(cteAfterDrawSeries);
    if (AfterDrawValues) AfterDrawValues(this);
}

void TChartSeries::DrawAllValues() {
    const Integer First = FirstValueIndex;
    const Integer Last = LastValueIndex;
    if (First < 0 || Last < First) return;
    const bool Forward = DrawValuesForward();
    // A chart-level hook, when set, draws every point instead of DrawValue.
    const auto Hook = FParentChart != nullptr ? FParentChart->SeriesDrawValueHook : nullptr;
    auto DrawOne = [&](Integer I) {
        if (Hook)
            Hook(this, I);
        else
            DrawValue(I);
    };
    // Only this series' own values decide the order: each index comes once.
    const std::vector<Integer> Order = SortDrawPoints(First, Last, true);
    // When SortDrawPoints gives no order, the plain index range is walked, backwards when values
    // are not drawn forward.
    if (!Order.empty()) {
        if (Forward)
            for (Integer I : Order)
                DrawOne(I);
        else
            for (auto It = Order.rbegin(); It != Order.rend(); ++It)
                DrawOne(*It);
    } else if (Forward) {
        for (Integer I = First; I <= Last; ++I)
            DrawOne(I);
    } else {
        for (Integer I = Last; I >= First; --I)
            DrawOne(I);
    }
}

void TChartSeries::CalcFirstLastPage(Integer& First, Integer& Last) {
    const Integer N = Count();
    if (N == 0) {
        First = Last = -1;
        return;
    }
    // A PointsPerPage below 1 means no paging, so every point is on one page.
    const Integer PerPage = FParentChart != nullptr ? FParentChart->GetPointsPerPage() : 0;
    if (PerPage < 1) {
        First = 0;
        Last = N - 1;
        return;
    }
    const Integer Page = FParentChart->GetPages()->GetCurrent();
    // Example with 25 points and 10 per page: page 3 gives First 20, Last 29, then Last 24, which
    // is 25 % 10 + 20 - 1; page 4 starts at 30, past the end, so First falls back to 10 and Last
    // to 19.
    First = (Page - 1) * PerPage;
    if (First >= N) First = PerPage * std::max(0, N / PerPage - 1);
    Last = First + PerPage - 1;
    if (Last >= N) Last = N % PerPage + First - 1;
}

// ---- Marks -------------------------------------------------------------------------------------

void TChartSeries::CalculateMarkPosition(TZelCustomShape* Shape, const String& Text, Integer X,
                                         Integer Y, TSeriesMarkPosition* Position) {
    TCanvas3D* C = FParentChart->Canvas();
    C->AssignFont(Shape->GetFont());
    TView3DOptions* O = FParentChart->View3DOptions();
    // When the zoom cannot be applied by the canvas itself, the font is scaled by hand: size 10 at
    // zoom 150 becomes 15, and never less than 1.
    if (FParentChart->View3D() && !C->GetSupports3DText() && O->GetZoomText() != ztNo &&
        O->GetZoom() != 100) {
        TFont* F = C->Font;
        F->SetSize(std::max<Integer>(1, static_cast<Integer>(std::nearbyint(
                                            F->GetSize() * O->GetZoom() * 0.01))));
    }
    const Integer H = C->GetFontHeight();
    Integer W, Ht;
    if (FMarks->GetTextFormat() == ttfHtml) {
        const TSize S = HtmlTextExtent(C, Text);
        W = S.cx;
        Ht = S.cy;
    } else {
        // Plain text is measured line by line, so its height is the number of lines times the font
        // height.
        Integer Lines = 0;
        W = FParentChart->MultiLineTextWidth(Text, Lines);
        Ht = Lines * H;
    }
    TMargins* M = FMarks->GetMargins();
    M->Calculate(W, Ht, H);
    W += M->HorizSize();
    Ht += M->VertSize();
    // A drawn symbol takes a square of font height beside the text, less 4 pixels.
    if (FMarks->HasSymbol() && FMarks->GetSymbol()->ShouldDraw()) W += H - 4;
    TChartPen* Frame = Shape->GetPen();
    // A visible frame adds its width less one; without one, a single pixel is still added to each
    // side length.
    if (Frame->Visible()) {
        W += Frame->GetWidth() - 1;
        Ht += Frame->GetWidth() - 1;
    } else {
        ++W;
        ++Ht;
    }
    Position->Width = W;
    Position->Height = Ht;
    if (FMarks->HasSymbol()) FMarks->GetSymbol()->ShapeBounds = TRect{0, 0, H, H};
    // Width and Height must be set before MoveTo, which places the mark from them and the point's
    // X and Y.
    FMarks->Positions()->MoveTo(Position, X, Y);
}

void TChartSeries::DrawMark(Integer ValueIndex, const String& Text,
                            TSeriesMarkPosition* Position) {
    FMarks->InternalDraw(ValueIndex, GetValueColor(ValueIndex), Text, Position);
}

void TChartSeries::DrawMarks() {
    if (FParentChart == nullptr || FirstValueIndex < 0) return;
    auto Position = std::make_unique<TSeriesMarkPosition>();
    // DrawEvery is compared against the absolute index, so with 3 only indexes 0, 3, 6 and so on
    // get marks, wherever the visible range starts.
    const Integer Every = std::max<Integer>(1, FMarks->GetDrawEvery());
    // LastValueIndex is capped by the current count in case points were removed after the range
    // was found.
    const Integer Last = std::min(LastValueIndex, Count() - 1);
    for (Integer I = FirstValueIndex; I <= Last; ++I) {
        if (I % Every != 0 || IsNull(I)) continue;
        const String T = GetMarkText(I);
        if (T.empty()) continue;
        TZelCustomShape* Item = FMarks->MarkItem(I);
        if (!Item->GetVisible()) continue;
        // One position object is reused for every mark, filled again for each point before
        // drawing.
        CalculateMarkPosition(Item, T, CalcXPos(I), CalcYPos(I), Position.get());
        DrawMark(I, T, Position.get());
    }
}

Integer TChartSeries::MaxMarkWidth() {
    Integer Result = 0;
    // All points with visible marks are measured, not just the visible range.
    for (Integer I = 0; I < Count(); ++I)
        if (FMarks->MarkItem(I)->GetVisible()) Result = std::max(Result, FMarks->TextWidth(I));
    return Result;
}

// ---- Legend symbol -----------------------------------------------------------------------------

void TChartSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    (void)ValueIndex;
    if (FParentChart != nullptr) FParentChart->DrawLegendShape(Rect);
}

void TChartSeries::DrawLegend(Integer ValueIndex, const TRect& Rect) {
    if (FParentChart == nullptr) return;
    // Index -1 asks for the series entry, which is left blank when each point has its own color.
    if (ValueIndex == -1 && FColorEachPoint) return;
    TCustomAxisPanel* Chart = FParentChart;
    const bool OldRepaint = Chart->AutoRepaint;
    Chart->AutoRepaint = false;
    TCanvas3D* C = Chart->Canvas();
    const TColor Color = ValueIndex == -1 ? GetSeriesColor() : LegendItemColor(ValueIndex);
    C->Brush->SetColor(Color);
    // With clNone the brush color is still set but no symbol is drawn.
    if (Color != clNone) {
        TColor Back = Chart->LegendSymbolColor;
        TBrushStyle Style = GetBrush()->GetStyle();
        if (GetPen()->Visible()) C->AssignVisiblePen(GetPen());
        PrepareLegendCanvas(ValueIndex, Back, Style);
        if (Chart->LegendSymbolPen != nullptr) C->AssignVisiblePen(Chart->LegendSymbolPen);
        // A default background falls back to the chart's legend symbol color and then to the
        // chart's own color.
        if (Back == clDefault) {
            Back = Chart->LegendSymbolColor;
            if (Back == clDefault) Back = Chart->GetColor();
        }
        const TBrushStyle OldStyle = GetBrush()->GetStyle();
        // The brush style is swapped only for the call that draws the shape, and only when no
        // bitmap fills the brush, then restored.
        const bool Swap = Style != OldStyle && GetBrush()->GetBitmap() == nullptr;
        if (Swap) GetBrush()->SetStyle(Style);
        Chart->SetBrushCanvas(C->Brush->GetColor(), GetBrush(), Back);
        DrawLegendShape(ValueIndex, Rect);
        if (Swap) GetBrush()->SetStyle(OldStyle);
    }
    // AutoRepaint is restored on every path that cleared it, since nothing returns between here
    // and the clearing.
    Chart->AutoRepaint = OldRepaint;
}
