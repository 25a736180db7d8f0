// Series with depth values: adding points with a depth, their depth positions and the depth
// axis that scales itself on them.
#include "chart/series/grid/Custom3DSeries.h"
#include "chart/core/Chart.h"

#include <algorithm>

TCustom3DSeries::TCustom3DSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    FHasZValues = true;
    FCalcVisiblePoints = false;
    FZValues = new TChartValueList(this, "Z");
    // X values are left unsorted, so points keep the order in which they are added.
    XValues()->SetOrder(loNone);
    FTimesZOrder = 3;
}

void TCustom3DSeries::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TCustom3DSeries*>(Source)) {
        FZValues->Assign(S->FZValues);
        FTimesZOrder = S->FTimesZOrder;
    }
    TChartSeries::Assign(Source);
}

Integer TCustom3DSeries::AddXYZ(Double X, Double Y, Double Z, const String& Text, TColor Color) {
    // The depth is put in the Z list's TempValue before AddXY adds the point.
    FZValues->TempValue = Z;
    return AddXY(X, Y, Text, Color);
}

void TCustom3DSeries::AddArray(const std::vector<std::vector<Double>>& Values) {
    BeginUpdate();
    try {
        // The outer index becomes X, the element becomes Y and the inner index becomes Z. For
        // example, {{5, 6}} adds (0, 5, 0) and (0, 6, 1).
        for (size_t I = 0; I < Values.size(); ++I)
            for (size_t J = 0; J < Values[I].size(); ++J)
                AddXYZ(static_cast<Double>(I), Values[I][J], static_cast<Double>(J));
    } catch (...) {
        // This closes the update bracket before rethrowing, so a failed add does not leave the
        // series stuck in an update.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCustom3DSeries::SetZValues(TChartValueList* Value) {
    FZValues->Assign(Value);
    Repaint();
}

Integer TCustom3DSeries::CalcZPos(Integer ValueIndex) {
    // This needs a parent chart, and ValueIndex must lie within the Z list.
    return FParentChart->GetDepthAxis()->CalcPosValue(FZValues->Value[ValueIndex]);
}

bool TCustom3DSeries::BackFaced() const {
    bool Result = FParentChart->GetDepthAxis()->GetInverted();
    const Integer R = FParentChart->View3DOptions()->GetRotation();
    // For example, a rotation of 180 flips the result, while exactly 90 or 270 leaves the Inverted
    // value as it is.
    if (R > 90 && R < 270) Result = !Result;
    return Result;
}

void TCustom3DSeries::CalcZOrder() {
    TChartSeries::CalcZOrder();
    if (FParentChart == nullptr) return;
    // The series takes the slots from its own z order on; the highest z order never goes
    // down, so that series before it keep theirs and the chart stays deep enough for all.
    FParentChart->HighestZOrder =
        std::max(FParentChart->HighestZOrder, GetZOrder() + FTimesZOrder);
}

void TCustom3DSeries::DrawMark(Integer ValueIndex, const String& Text,
                               TSeriesMarkPosition* Position) {
    // An index of -1 stands for no point, so the mark keeps its earlier ZPosition.
    if (ValueIndex != -1) GetMarks()->ZPosition = CalcZPos(ValueIndex);
    TChartSeries::DrawMark(ValueIndex, Text, Position);
}

void TCustom3DSeries::PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                                          TBrushStyle& BrushStyle) {
    TChartSeries::PrepareLegendCanvas(ValueIndex, BackColor, BrushStyle);
    auto* Chart = dynamic_cast<TCustomChart*>(FParentChart);
    // With a continuous legend symbol, the pen is cleared so no border lines show between adjacent
    // items.
    if (Chart != nullptr && Chart->GetLegend()->GetSymbol()->GetContinuous())
        Chart->Canvas()->Pen->SetStyle(psClear);
}

bool TCustom3DSeries::AssociatedToAxis(TChartAxis* Axis) {
    // Any depth axis counts as this series' axis, and ValueListOfAxis answers it with the Z list.
    if (Axis != nullptr && Axis->IsDepthAxis) return true;
    return TChartSeries::AssociatedToAxis(Axis);
}

TChartValueList* TCustom3DSeries::ValueListOfAxis(TChartAxis* Axis) {
    if (Axis != nullptr && Axis->IsDepthAxis) return FZValues;
    return TChartSeries::ValueListOfAxis(Axis);
}

bool TCustom3DSeries::IsValidSourceOf(TChartSeries* Value) {
    return dynamic_cast<TCustom3DSeries*>(Value) != nullptr;
}
