// The vector series: adding vectors, drawing the shaft and the arrow heads, the extremes of
// both ends and the sample spiral.
#include "chart/series/grid/VectorSeries.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"

#include <cmath>
#include <numbers>

TVector3DSeries::TVector3DSeries(TComponent* AOwner) : TCustom3DPaletteSeries(AOwner) {
    // The X values are plain numbers and not dates.
    FCalcVisiblePoints = false;
    XValues()->InitDateTime(false);
    // Each end coordinate has its own value list, kept in step with the start lists for every
    // point.
    FEndXValues = new TChartValueList(this, ZelMsg_ValuesArrowEndX);
    FEndYValues = new TChartValueList(this, ZelMsg_ValuesArrowEndY);
    FEndZValues = new TChartValueList(this, ZelMsg_ValuesVectorEndZ);
    FArrowHeight = 4;
    FArrowWidth = 4;
    // The start arrow pen repaints the chart through CanvasChanged when it changes.
    const TNotifyEvent Changed = TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(this);
    FStartArrow = new TChartHiddenPen(Changed);
    // Both arrow pens start with the default colour, so DrawArrowHead draws them in the colour of
    // each vector.
    FStartArrow->SetColor(clDefault);
    FEndArrow = CreateChartPen();
    FEndArrow->SetColor(clDefault);
}

TVector3DSeries::~TVector3DSeries() {
    delete FStartArrow;
    delete FEndArrow;
}

void TVector3DSeries::Assign(TPersistent* Source) {
    // The arrow sizes and pens are copied only from another vector series. Every source then goes
    // to the base class.
    if (auto* S = dynamic_cast<TVector3DSeries*>(Source)) {
        FArrowHeight = S->FArrowHeight;
        FArrowWidth = S->FArrowWidth;
        FEndArrow->Assign(S->FEndArrow);
        FStartArrow->Assign(S->FStartArrow);
    }
    TCustom3DPaletteSeries::Assign(Source);
}

void TVector3DSeries::SetValueList(TChartValueList* List, TChartValueList* Value) {
    List->Assign(Value);
    Repaint();
}

Integer TVector3DSeries::AddVector(Double X0, Double Y0, Double Z0, Double X1, Double Y1, Double Z1,
                                   const String& Text, TColor Color) {
    // The end values are placed in the end lists' TempValue before AddXYZ adds the point, so they
    // must be set first for this point to get them.
    FEndXValues->TempValue = X1;
    FEndYValues->TempValue = Y1;
    FEndZValues->TempValue = Z1;
    return AddXYZ(X0, Y0, Z0, Text, Color);
}

// ---- Drawing -----------------------------------------------------------------------------------

bool TVector3DSeries::VectorPoints(Integer ValueIndex, TPoint3D& Start, TPoint3D& End) {
    const Double Values[] = {XValues()->Value[ValueIndex],   YValues()->Value[ValueIndex],
                             FZValues->Value[ValueIndex],    FEndXValues->Value[ValueIndex],
                             FEndYValues->Value[ValueIndex], FEndZValues->Value[ValueIndex]};
    // A single value that is not finite, at the start or the end, leaves the vector without a
    // place.
    for (Double V : Values)
        if (!std::isfinite(V)) return false;
    // The start comes from the point's own positions, and the end from the axes' positions of the
    // end values, with Z through the depth axis.
    Start = TPoint3D{CalcXPos(ValueIndex), CalcYPos(ValueIndex), CalcZPos(ValueIndex)};
    End = TPoint3D{CalcXPosValue(Values[3]), CalcYPosValue(Values[4]),
                   FParentChart->GetDepthAxis()->CalcPosValue(Values[5])};
    return true;
}

void TVector3DSeries::DrawArrowHead(TChartPen* Pen, TColor Color, const TPoint3D& P, Double Angle) {
    TCanvas3D* C = FParentChart->Canvas();
    // A pen in the default colour takes the vector's colour. Any other pen is drawn in its own
    // colour.
    if (Pen->GetColor() == clDefault)
        C->AssignVisiblePenColor(Pen, Color);
    else
        C->AssignVisiblePen(Pen);
    // The wings lie ArrowWidth back along the shaft and ArrowHeight to either side of it, in
    // the plane of the point's depth (screen Y grows downwards, the angle counts upwards).
    const Double S = std::sin(Angle), Co = std::cos(Angle);
    const Double W = FArrowWidth, H = FArrowHeight;
    auto Offset = [](Double V) { return static_cast<Integer>(std::nearbyint(V)); };
    // Traced for Angle 0 (pointing right) with W = H = 4: the first wing is at (P.X-4, P.Y-4),
    // then the line goes to the tip, then to the second wing at (P.X-4, P.Y+4).
    C->MoveTo3D(P.X + Offset(-W * Co - H * S), P.Y + Offset(W * S - H * Co), P.Z);
    C->LineTo3D(P.X, P.Y, P.Z);
    C->LineTo3D(P.X + Offset(-W * Co + H * S), P.Y + Offset(W * S + H * Co), P.Z);
}

void TVector3DSeries::DrawValue(Integer ValueIndex) {
    if (FParentChart == nullptr) return;
    TCanvas3D* C = FParentChart->Canvas();
    const TColor Color = GetValueColor(ValueIndex);
    // A null vector, or one without a place, is not drawn.
    if (Color == clNone) return;
    TPoint3D S, E;
    if (!VectorPoints(ValueIndex, S, E)) return;
    C->SetBackMode(cbmTransparent);
    C->AssignVisiblePenColor(GetPen(), Color);
    C->MoveTo3D(S);
    C->LineTo3D(E);
    // With no arrow head visible, the work of projecting the ends is skipped.
    if (!FStartArrow->Visible() && !FEndArrow->Visible()) return;
    const TPoint PS = C->Calculate3DPosition(S);
    const TPoint PE = C->Calculate3DPosition(E);
    // Both heads take the direction of the shaft; a vector of no length points right.
    const Double Angle =
        std::atan2(static_cast<Double>(PS.Y) - PE.Y, static_cast<Double>(PE.X) - PS.X);
    // The start head uses the same angle as the end head, so both heads point towards the end.
    if (FStartArrow->Visible()) DrawArrowHead(FStartArrow, Color, S, Angle);
    if (FEndArrow->Visible()) DrawArrowHead(FEndArrow, Color, E, Angle);
}

void TVector3DSeries::DrawMark(Integer ValueIndex, const String& Text,
                               TSeriesMarkPosition* Position) {
    TPoint3D S, E;
    // The mark is drawn only for vectors that VectorPoints accepts, the same ones DrawValue draws.
    if (FParentChart == nullptr || !VectorPoints(ValueIndex, S, E)) return;
    TCustom3DPaletteSeries::DrawMark(ValueIndex, Text, Position);
}

// ---- Extremes ----------------------------------------------------------------------------------

namespace {
// The larger (Max) or smaller of two extremes; a value that is not a number gives way.
Double Extreme(Double A, Double B, bool Max) {
    // Given NaN and 3, the result is 3. When both are NaN, the result is NaN.
    if (std::isnan(A)) return B;
    if (std::isnan(B)) return A;
    return Max ? std::max(A, B) : std::min(A, B);
}
} // namespace

TChartValue TVector3DSeries::MaxXValue() {
    // The start extreme comes from the base class and the end extreme from the end list, so the
    // axis holds both ends.
    return Extreme(TCustom3DPaletteSeries::MaxXValue(), FEndXValues->MaxValue(), true);
}
TChartValue TVector3DSeries::MaxYValue() {
    return Extreme(TCustom3DPaletteSeries::MaxYValue(), FEndYValues->MaxValue(), true);
}
TChartValue TVector3DSeries::MaxZValue() {
    return Extreme(TCustom3DPaletteSeries::MaxZValue(), FEndZValues->MaxValue(), true);
}
TChartValue TVector3DSeries::MinXValue() {
    return Extreme(TCustom3DPaletteSeries::MinXValue(), FEndXValues->MinValue(), false);
}
TChartValue TVector3DSeries::MinYValue() {
    return Extreme(TCustom3DPaletteSeries::MinYValue(), FEndYValues->MinValue(), false);
}
TChartValue TVector3DSeries::MinZValue() {
    return Extreme(TCustom3DPaletteSeries::MinZValue(), FEndZValues->MinValue(), false);
}

// ---- Sample values -----------------------------------------------------------------------------

void TVector3DSeries::AddSampleValues(Integer NumValues, bool OnlyMandatory) {
    (void)OnlyMandatory;
    // A zero or negative count adds nothing, and guards the division in Step.
    if (NumValues <= 0) return;
    // A spiral that rises by one per vector and winds four times around.
    const Double A = 0.6 * NumValues;
    // The angle grows by 8 pi over the whole sample, four full turns. For the 250 samples given by
    // NumSampleValues, each step is about 0.1 radian.
    const Double Step = 8 * std::numbers::pi / NumValues;
    Double T = 0, U = 0;
    for (Integer I = 0; I < NumValues; ++I) {
        const Double S = std::sin(U), Co = std::cos(U);
        // Every vector gets the default colour, so the palette colours the sample by value.
        AddVector(S + T, T, Co, 2 * S + T, A * S * Co + T, (T + 1) * Co, String(), clDefault);
        T += 1;
        U += Step;
    }
}

bool TVector3DSeries::IsValidSourceOf(TChartSeries* Value) {
    // Only another vector series can be a data source, as only it has the three end lists.
    return dynamic_cast<TVector3DSeries*>(Value) != nullptr;
}

void TVector3DSeries::Publish(TPublisher<TVector3DSeries>& P) {
    using T = TVector3DSeries;
    PublishZ(P);
    PublishPalette(P);
    P.Property("ArrowHeight", &T::GetArrowHeight, &T::SetArrowHeight).Default(4);
    P.Property("ArrowWidth", &T::GetArrowWidth, &T::SetArrowWidth).Default(4);
    P.Property("Brush", &T::GetBrush, &T::SetBrush);
    P.Property("EndArrow", &T::GetEndArrow, &T::SetEndArrow);
    P.Property("EndXValues", &T::GetEndXValues, &T::SetEndXValues);
    P.Property("EndYValues", &T::GetEndYValues, &T::SetEndYValues);
    P.Property("EndZValues", &T::GetEndZValues, &T::SetEndZValues);
    P.Property("Pen", &T::GetPen, &T::SetPen);
    P.Property("StartArrow", &T::GetStartArrow, &T::SetStartArrow);
    P.Property("OnGetColor", &T::OnGetColor, &T::OnGetColor);
}
