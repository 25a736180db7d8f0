// The 3D point and bubble series: depth of each pointer, drawing of a point with its base line
// and the line from the previous point, hit tests, value ranges widened by the bubbles' radii,
// sample values and the gallery entries.
#include "chart/series/point3d/Point3DSeries.h"
#include "chart/core/Chart.h"
#include "platform/classes/FreeWatch.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// ---- TPoint3DSeries ----------------------------------------------------------------------------

TPoint3DSeries::TPoint3DSeries(TComponent* AOwner) : TCustom3DSeries(AOwner) {
    // Changes to the base line pen call CanvasChanged on this series.
    const TNotifyEvent Changed = TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(this);
    FBaseLine = new TChartHiddenPen(Changed);
    FPointer = new TSeriesPointer(this);
}

TPoint3DSeries::~TPoint3DSeries() {
    delete FPointer;
    delete FBaseLine;
}

// Pointer, depth size and base line are copied only from a 3D point series; the base Assign runs
// for any source, after them.
void TPoint3DSeries::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TPoint3DSeries*>(Source)) {
        FPointer->Assign(S->FPointer);
        FDepthSize = S->FDepthSize;
        FBaseLine->Assign(S->FBaseLine);
    }
    TCustom3DSeries::Assign(Source);
}

void TPoint3DSeries::ParentChartChanged() {
    TCustom3DSeries::ParentChartChanged();
    // The pointer keeps its own chart reference, so it follows the series to each new chart once
    // the base has set FParentChart.
    FPointer->SetParent(FParentChart);
}

void TPoint3DSeries::SetLineTransparency(TZelTransparency Value) {
    // An equal value returns without a repaint.
    if (FLineTransparency == Value) return;
    FLineTransparency = Value;
    Repaint();
}

// ---- Depth -------------------------------------------------------------------------------------

Integer TPoint3DSeries::GetDepthSize(Integer ValueIndex) {
    (void)ValueIndex;
    // Without a chart there is no depth axis, so zero. With the axis giving 11 pixels for
    // DepthSize, integer division gives 5.
    if (FParentChart == nullptr) return 0;
    return FParentChart->GetDepthAxis()->CalcSizeValue(FDepthSize) / 2;
}

void TPoint3DSeries::CalcZPositions(Integer ValueIndex) {
    MiddleZ = CalcZPos(ValueIndex);
    // At least 1, so a DepthSize of 0 still gives the pointer depth. Depth 40 with D = 5 gives
    // StartZ 35 and EndZ 45.
    const Integer D = std::max(1, GetDepthSize(ValueIndex));
    StartZ = MiddleZ - D;
    EndZ = MiddleZ + D;
}

TChartValue TPoint3DSeries::MaxZValue() {
    // The Z range grows by DepthSize at its top only.
    return TCustom3DSeries::MaxZValue() + FDepthSize;
}

// ---- Drawing -----------------------------------------------------------------------------------

bool TPoint3DSeries::DrawablePoint(Integer ValueIndex) const {
    // A NaN or infinity in any of the three lists excludes the point from DrawValue, DrawMark and
    // ClickedPointer alike.
    return std::isfinite(XValues()->Value[ValueIndex]) &&
           std::isfinite(YValues()->Value[ValueIndex]) &&
           std::isfinite(FZValues->Value[ValueIndex]);
}

void TPoint3DSeries::DoBeforeDrawValues() {
    TCustom3DSeries::DoBeforeDrawValues();
    // Each pass starts without a previous point, so its first point gets no line from the last
    // point of the earlier pass.
    FHasPrevious = false;
}

void TPoint3DSeries::DrawValue(Integer ValueIndex) {
    TCustomAxisPanel* Chart = FParentChart;
    if (Chart == nullptr) return;
    const TColor Color = GetValueColor(ValueIndex);
    // A point without a colour, or without a place, is skipped: the next point joins the last
    // one drawn.
    if (Color == clNone || !DrawablePoint(ValueIndex)) return;
    // Sets MiddleZ, the depth used below for the joining line.
    CalcZPositions(ValueIndex);
    const Integer X = CalcXPos(ValueIndex);
    const Integer Y = CalcYPos(ValueIndex);
    TCanvas3D* C = Chart->Canvas();

    if (FPointer->GetVisible()) {
        FPointer->PrepareCanvas(C, Color);
        // OnGetPointerStyle, when assigned, picks the shape per point; otherwise the pointer's own
        // style applies.
        const TSeriesPointerStyle Style =
            OnGetPointerStyle ? OnGetPointerStyle(this, ValueIndex) : FPointer->GetStyle();
        FPointer->DrawPointer(C, Chart->View3D(), X, Y, FPointer->GetHorizSize(),
                              FPointer->GetVertSize(), Color, Style);
    }

    if (FBaseLine->Visible()) {
        // The base line starts at the pointer's bottom edge and runs to the vertical axis' end.
        // When the pointer already reaches that end, nothing is drawn.
        const Integer Low = Y + FPointer->GetVertSize();
        const Integer AxisEnd = VertAxisInUse()->IEndPos();
        if (Low < AxisEnd) {
            const Integer Z = CalcZPos(ValueIndex);
            C->AssignVisiblePen(FBaseLine);
            C->MoveTo3D(X, Low, Z);
            C->LineTo3D(X, AxisEnd, Z);
        }
    }

    // Lines join points at their middle depth.
    const TPoint3D Current{X, Y, MiddleZ};
    if (FHasPrevious && GetLinePen()->Visible()) {
        C->AssignVisiblePen(GetLinePen());
        C->SetBackMode(cbmTransparent);
        TZelBlend* Blend = nullptr;
        if (FLineTransparency > 0) {
            const TPoint A = C->Calculate3DPosition(PreviousPoint);
            const TPoint B = C->Calculate3DPosition(Current);
            const Integer W = GetLinePen()->GetWidth();
            // Blending covers the segment's screen box widened by the pen width. From (10, 20) to
            // (50, 5) with width 2 the box is (8, 3) to (52, 22).
            const TRect R{std::min(A.X, B.X) - W, std::min(A.Y, B.Y) - W, std::max(A.X, B.X) + W,
                          std::max(A.Y, B.Y) + W};
            Blend = C->BeginBlending(R, static_cast<int8_t>(FLineTransparency));
        }
        C->MoveTo3D(PreviousPoint);
        C->LineTo3D(Current);
        if (Blend != nullptr) C->EndBlending(Blend);
    }
    // Stored even when no line was drawn, so the next drawn point joins this one.
    PreviousPoint = Current;
    FHasPrevious = true;
}

void TPoint3DSeries::DrawMark(Integer ValueIndex, const String& Text,
                              TSeriesMarkPosition* Position) {
    // A point without a place has no mark either.
    if (!DrawablePoint(ValueIndex)) return;
    // Sets the Z positions of this point for the base mark drawing, after the arrow length is
    // applied to Position.
    CalcZPositions(ValueIndex);
    GetMarks()->ApplyArrowLength(Position);
    TCustom3DSeries::DrawMark(ValueIndex, Text, Position);
}

void TPoint3DSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    if (!FPointer->GetVisible()) {
        TCustom3DSeries::DrawLegendShape(ValueIndex, Rect);
        return;
    }
    // ValueIndex -1 is the series' own legend entry, which takes the series colour and the
    // pointer's style.
    TSeriesPointerStyle Style = FPointer->GetStyle();
    TColor Color = ValueIndex == -1 ? GetSeriesColor() : GetValueColor(ValueIndex);
    if (ValueIndex != -1 && OnGetPointerStyle) {
        Style = OnGetPointerStyle(this, ValueIndex);
        // The pointer's own colour, when it has one.
        if (FPointer->GetColor() != clDefault) Color = FPointer->GetColor();
    }
    ZelPointerDrawLegend(FPointer, Color, Rect, GetLinePen()->Visible(), Style);
}

void TPoint3DSeries::CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) {
    TCustom3DSeries::CalcHorizMargins(LeftMargin, RightMargin);
    // The pointer adds its own margin needs to the base margins.
    FPointer->CalcHorizMargins(LeftMargin, RightMargin);
}

void TPoint3DSeries::CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) {
    TCustom3DSeries::CalcVerticalMargins(TopMargin, BottomMargin);
    FPointer->CalcVerticalMargins(TopMargin, BottomMargin);
}

// ---- Mouse -------------------------------------------------------------------------------------

bool TPoint3DSeries::ClickedPointer(Integer ValueIndex, Integer PointX, Integer PointY, Integer X,
                                    Integer Y) {
    // Out-of-range indexes fail before any value is read.
    if (ValueIndex < 0 || ValueIndex >= Count()) return false;
    // A point that is not drawn cannot be hit.
    if (GetValueColor(ValueIndex) == clNone || !DrawablePoint(ValueIndex)) return false;
    if (FParentChart != nullptr)
        FParentChart->Canvas()->Calculate2DPosition(X, Y, CalcZPos(ValueIndex));
    // The differences are taken in 64 bits. A hit must be strictly nearer than the half sizes on
    // both axes: at (100, 50) with half sizes 4, a click at (103, 46) misses, since 4 is not below
    // 4.
    return std::llabs(static_cast<long long>(PointX) - X) < FPointer->GetHorizSize() &&
           std::llabs(static_cast<long long>(PointY) - Y) < FPointer->GetVertSize();
}

Integer TPoint3DSeries::Clicked(Integer X, Integer Y) {
    const Integer Result = TCustom3DSeries::Clicked(X, Y);
    // Pointers are tested only when the base finds nothing, they are visible and there is a chart.
    if (Result != -1 || !FPointer->GetVisible() || FParentChart == nullptr) return Result;
    // The lowest index wins where pointers overlap.
    for (Integer I = 0; I < Count(); ++I)
        if (ClickedPointer(I, CalcXPos(I), CalcYPos(I), X, Y)) return I;
    return -1;
}

void TPoint3DSeries::MouseDown(Integer ValueIndex, bool PointerClicked, TMouseButton Button,
                               TShiftState Shift, Integer X, Integer Y) {
    // The click handlers may free the series or take it to another chart: then the click is
    // over for it.
    TCustomAxisPanel* Chart = FParentChart;
    // Chart is taken before the base handlers run, to tell whether they moved the series.
    TFreeWatch Watch(this);
    TCustom3DSeries::MouseDown(ValueIndex, PointerClicked, Button, Shift, X, Y);
    if (Watch.Freed() || FParentChart != Chart) return;
    // A handler that sets CancelMouse stops OnClickPointer.
    if (PointerClicked && Chart != nullptr && !Chart->CancelMouse && OnClickPointer)
        OnClickPointer(this, ValueIndex, X, Y);
}

bool TPoint3DSeries::RaiseClicked() {
    // Clicks matter when the base wants them or a visible pointer has an OnClickPointer handler.
    return TCustom3DSeries::RaiseClicked() || (FPointer->GetVisible() && OnClickPointer.Assigned());
}

// ---- Sample values and gallery -----------------------------------------------------------------

void TPoint3DSeries::AddSampleValues(Integer NumValues, bool OnlyMandatory) {
    (void)OnlyMandatory;
    for (Integer I = 0; I < NumValues; ++I) {
        // Drawn in this order: X, then Y, then Z.
        const Double X = RandomValue(100);
        const Double Y = RandomValue(100);
        const Double Z = RandomValue(100);
        AddXYZ(X, Y, Z);
    }
}

void TPoint3DSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DSeries::PrepareForGallery(IsEnabled);
    GetLinePen()->SetColor(0x800000);
    // Gallery previews also set this zoom on the chart's 3D view.
    if (FParentChart != nullptr) FParentChart->View3DOptions()->SetZoom(60);
}

void TPoint3DSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TCustom3DSeries::CreateSubGallery(AddSubChart);
    for (const String* S : {&ZelMsg_NoPoint, &ZelMsg_Lines, &ZelMsg_NoLine, &ZelMsg_Colors,
                            &ZelMsg_Marks, &ZelMsg_Hollow, &ZelMsg_NoBorder})
        AddSubChart(*S);
    // The shape entries exist only where SubGalleryStyles answers true; bubbles answer false.
    if (SubGalleryStyles())
        for (const String* S : {&ZelMsg_Point2D, &ZelMsg_Triangle, &ZelMsg_Star, &ZelMsg_Circle,
                                &ZelMsg_DownTri, &ZelMsg_Cross, &ZelMsg_Diamond, &ZelMsg_Hexagon})
            AddSubChart(*S);
}

void TPoint3DSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* S = dynamic_cast<TPoint3DSeries*>(ASeries);
    if (S == nullptr) return;
    TSeriesPointer* P = S->GetPointer();
    // Without the shape entries, indexes from 8 up change nothing and do not reach the base
    // either.
    if (Index >= 8 && !S->SubGalleryStyles()) return;
    switch (Index) {
    case 1:
        P->SetVisible(false);
        break;
    case 2:
        S->GetBaseLine()->SetVisible(true);
        break;
    case 3:
        S->GetLinePen()->SetVisible(false);
        break;
    case 4:
        S->SetColorEachPoint(true);
        break;
    case 5:
        S->GetMarks()->SetVisible(true);
        break;
    case 6:
        P->GetBrush()->SetStyle(bsClear);
        break;
    case 7:
        P->GetPen()->SetVisible(false);
        break;
    case 8:
        P->SetDraw3D(false);
        break;
    case 9:
        P->SetStyle(psTriangle);
        break;
    case 10:
        P->SetStyle(psStar);
        break;
    case 11:
        P->SetStyle(psCircle);
        break;
    case 12:
        P->SetStyle(psDownTriangle);
        break;
    case 13:
        P->SetStyle(psCross);
        break;
    case 14:
        P->SetStyle(psDiamond);
        break;
    case 15:
        P->SetStyle(psHexagon);
        break;
    default:
        // Index 0 and any index above 15 go to the base.
        TCustom3DSeries::SetSubGallery(ASeries, Index);
    }
}

void TPoint3DSeries::Publish(TPublisher<TPoint3DSeries>& P) {
    using T = TPoint3DSeries;
    PublishZ(P);
    P.Property("BaseLine", &T::GetBaseLine, &T::SetBaseLine);
    // The cast selects the stored Double getter rather than the per-point Integer one.
    P.Property("DepthSize", static_cast<Double (T::*)() const>(&T::GetDepthSize), &T::SetDepthSize)
        .Default(0.0);
    P.Property("LinePen", &T::GetLinePen, &T::SetLinePen);
    P.Property("LineTransparency", &T::GetLineTransparency, &T::SetLineTransparency).Default(0);
    P.Property("Pointer", &T::GetPointer, &T::SetPointer);
    P.Property("OnClickPointer", &T::OnClickPointer, &T::OnClickPointer);
    P.Property("OnGetPointerStyle", &T::OnGetPointerStyle, &T::OnGetPointerStyle);
}

// ---- TBubble3DSeries ---------------------------------------------------------------------------

TBubble3DSeries::TBubble3DSeries(TComponent* AOwner) : TPoint3DSeries(AOwner) {
    // Bubble defaults are circles, one colour per point and no joining line.
    FRadiusValues = new TChartValueList(this, ZelMsg_ValuesBubbleRadius);
    FPointer->SetStyle(psCircle);
    SetColorEachPoint(true);
    // Bubbles are not joined unless a layout says so.
    GetLinePen()->SetVisible(false);
    // The hidden line is marked as the default state of the pen.
    GetLinePen()->DefaultVisible = false;
}

Integer TBubble3DSeries::AddBubble(Double X, Double Y, Double Z, Double Radius, const String& Text,
                                   TColor Color) {
    // The radius is staged before AddXYZ appends the point, so the radius list receives it with
    // the other values.
    FRadiusValues->TempValue = Radius;
    return AddXYZ(X, Y, Z, Text, Color);
}

void TBubble3DSeries::SetRadiusValues(TChartValueList* Value) {
    FRadiusValues->Assign(Value);
    Repaint();
}

bool TBubble3DSeries::DrawablePoint(Integer ValueIndex) const {
    // A non-finite radius also leaves the point undrawn.
    return TPoint3DSeries::DrawablePoint(ValueIndex) &&
           std::isfinite(FRadiusValues->Value[ValueIndex]);
}

Integer TBubble3DSeries::GetDepthSize(Integer ValueIndex) {
    if (FParentChart == nullptr) return 0;
    // The full radius of this point in depth pixels, not halved.
    return FParentChart->GetDepthAxis()->CalcSizeValue(FRadiusValues->Value[ValueIndex]);
}

void TBubble3DSeries::CalcZPositions(Integer ValueIndex) {
    // With 3D pointers on a canvas of full rotation, the bubble is centred on its depth like a
    // plain point. Otherwise it starts at the point's depth and runs back by twice the radius:
    // depth 40 and radius 6 give 40, 46 and 52.
    if (FPointer->GetDraw3D() && FParentChart != nullptr &&
        FParentChart->Canvas()->GetSupportsFullRotation()) {
        TPoint3DSeries::CalcZPositions(ValueIndex);
        return;
    }
    StartZ = CalcZPos(ValueIndex);
    // The axis gives at most its pixel limit; the sum is kept within 32 bits.
    const long long D = std::max(1, GetDepthSize(ValueIndex));
    MiddleZ = static_cast<Integer>(std::clamp<long long>(StartZ + D, INT32_MIN, INT32_MAX));
    EndZ = static_cast<Integer>(std::clamp<long long>(StartZ + 2 * D, INT32_MIN, INT32_MAX));
}

void TBubble3DSeries::SizePointer(Integer ValueIndex) {
    // A radius beyond the largest pointer covers every screen already.
    const Integer R = std::min(VertAxisInUse()->CalcSizeValue(FRadiusValues->Value[ValueIndex]),
                               TSeriesPointer::MaxSize);
    FPointer->ChangeHorizSize(R);
    FPointer->ChangeVertSize(R);
}

namespace {
// Gives the pointer back its own sizes when a bubble is done with it: they are settings of the
// series that layouts store, and a radius under one pixel is no valid pointer size.
class TKeepPointerSize {
public:
    explicit TKeepPointerSize(TSeriesPointer* P)
        : FPointer(P), FHoriz(P->GetHorizSize()), FVert(P->GetVertSize()) {}
    // Restoring happens in the destructor, so it also runs when drawing or the hit test throws.
    ~TKeepPointerSize() {
        FPointer->ChangeHorizSize(FHoriz);
        FPointer->ChangeVertSize(FVert);
    }
    TKeepPointerSize(const TKeepPointerSize&) = delete;
    TKeepPointerSize& operator=(const TKeepPointerSize&) = delete;

private:
    TSeriesPointer* FPointer;
    Integer FHoriz, FVert;
};
} // namespace

void TBubble3DSeries::DrawValue(Integer ValueIndex) {
    // SizePointer needs the vertical axis. A point skipped here leaves FHasPrevious unchanged, as
    // in the base.
    if (FParentChart == nullptr || VertAxisInUse() == nullptr) return;
    if (GetValueColor(ValueIndex) == clNone || !DrawablePoint(ValueIndex)) return;
    // The pointer is sized to this bubble only for this draw; the next point starts from the
    // stored sizes.
    TKeepPointerSize Keep(FPointer);
    SizePointer(ValueIndex);
    TPoint3DSeries::DrawValue(ValueIndex);
}

bool TBubble3DSeries::ClickedPointer(Integer ValueIndex, Integer PointX, Integer PointY, Integer X,
                                     Integer Y) {
    // SizePointer needs the vertical axis.
    if (ValueIndex < 0 || ValueIndex >= Count() || VertAxisInUse() == nullptr) return false;
    // Each bubble is tested with its own radius.
    TKeepPointerSize Keep(FPointer);
    SizePointer(ValueIndex);
    return TPoint3DSeries::ClickedPointer(ValueIndex, PointX, PointY, X, Y);
}

Double TBubble3DSeries::ApplyRadius(Double Value, TChartValueList* List, bool Increment) {
    // Only indexes present in both lists count. A non-finite Value is replaced by the first edge
    // found. Y values 10 and 30 with radii 5 and 2 widen a maximum of 30 to 32, the larger of 15
    // and 32.
    const Integer N = std::min(List->Count(), FRadiusValues->Count());
    for (Integer I = 0; I < N; ++I) {
        const Double V = List->Value[I], R = FRadiusValues->Value[I];
        if (!std::isfinite(V) || !std::isfinite(R)) continue;
        const Double Edge = Increment ? V + R : V - R;
        if (!std::isfinite(Value) || (Increment ? Edge > Value : Edge < Value)) Value = Edge;
    }
    return Value;
}

TChartValue TBubble3DSeries::MaxYValue() {
    return ApplyRadius(TPoint3DSeries::MaxYValue(), YValues(), true);
}

TChartValue TBubble3DSeries::MinYValue() {
    return ApplyRadius(TPoint3DSeries::MinYValue(), YValues(), false);
}

TChartValue TBubble3DSeries::MaxZValue() {
    // Starts from the point series' maximum, which already includes DepthSize; the minimum below
    // starts from the plain 3D series.
    return ApplyRadius(TPoint3DSeries::MaxZValue(), FZValues, true);
}

TChartValue TBubble3DSeries::MinZValue() {
    return ApplyRadius(TCustom3DSeries::MinZValue(), FZValues, false);
}

bool TBubble3DSeries::IsValidSourceOf(TChartSeries* Value) {
    // Only another bubble series is accepted as a data source.
    return dynamic_cast<TBubble3DSeries*>(Value) != nullptr;
}

void TBubble3DSeries::AddSampleValues(Integer NumValues, bool OnlyMandatory) {
    (void)OnlyMandatory;
    // RandomBounds gives the first X, the X step and the Y spread DifY.
    const TSeriesRandomBounds B = RandomBounds(NumValues);
    Double X = B.tmpX;
    const Double DifY = B.DifY;
    for (Integer I = 0; I < NumValues; ++I) {
        const Double Y = RandomValue(static_cast<Integer>(std::nearbyint(DifY)));
        const Double Z = RandomValue(200);
        // With DifY 150 and RandomValue(15) returning 5, the radius is 150 / 15 rounded, 10, plus
        // 150 / 15, giving 20.
        const Double Radius = std::nearbyint(DifY / (10 + RandomValue(15))) + DifY / 15;
        AddBubble(X, Y, Z, Radius, String(), clDefault);
        X += B.StepX;
    }
}

void TBubble3DSeries::PrepareForGallery(bool IsEnabled) {
    TPoint3DSeries::PrepareForGallery(IsEnabled);
    FPointer->GetGradient()->SetVisible(true);
}

void TBubble3DSeries::Publish(TPublisher<TBubble3DSeries>& P) {
    using T = TBubble3DSeries;
    // Published with the default of true that the constructor sets.
    P.Property("ColorEachPoint", &T::GetColorEachPoint, &T::SetColorEachPoint).Default(true);
    P.Property("RadiusValues", &T::GetRadiusValues, &T::SetRadiusValues);
}
