#pragma once
// The base of every series whose points carry a depth value: the "Z" value list beside X and
// Y, the operations that add points with a depth, the depth position of a point on the chart's
// depth axis, and the depth axis scaled on the depth values.
#include "chart/core/ZeEngine.h"

#include <vector>

class TCustom3DSeries : public TChartSeries {
    ZEL_CLASS(TCustom3DSeries, TChartSeries)
public:
    explicit TCustom3DSeries(TComponent* AOwner);
    void Assign(TPersistent* Source) override;

    // ---- Adding points with a depth (each returns the new index, -1 when refused)
    virtual Integer AddXYZ(Double X, Double Y, Double Z, const String& Text, TColor Color);
    Integer AddXYZ(Double X, Double Y, Double Z) { return AddXYZ(X, Y, Z, String(), clDefault); }
    // Adds point (i, Values[i][j], j) for every inner element, within one update bracket.
    void AddArray(const std::vector<std::vector<Double>>& Values);

    // ---- Depth values
    TChartValueList* GetZValues() const { return FZValues; }
    TChartValueList* ZValues() const { return FZValues; }
    void SetZValues(TChartValueList* Value);
    // Direct access: no repaint, no notification; Index must lie within 0 .. Count - 1.
    Double GetZValue(Integer Index) const { return FZValues->Value[Index]; }
    void SetZValue(Integer Index, Double Value) {
        FZValues->Value[Index] = Value;
        FZValues->TouchValues();
    }
    Integer GetTimesZOrder() const { return FTimesZOrder; }
    void SetTimesZOrder(Integer Value) { SetIntegerProperty(FTimesZOrder, Value); }

    // The depth position in pixels of point ValueIndex on the chart's depth axis.
    Integer CalcZPos(Integer ValueIndex);
    // Whether the surface is seen from behind: the depth axis' Inverted, reversed when the
    // rotation lies strictly between 90 and 270 degrees.
    bool BackFaced() const;

    // The series claims TimesZOrder slots of the chart's depth after its own z order.
    void CalcZOrder() override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                             TBrushStyle& BrushStyle) override;
    bool AssociatedToAxis(TChartAxis* Axis) override;
    TChartValueList* ValueListOfAxis(TChartAxis* Axis) override;
    TChartValue MaxZValue() override { return FZValues->MaxValue(); }
    TChartValue MinZValue() override { return FZValues->MinValue(); }
    bool IsValidSourceOf(TChartSeries* Value) override;

    // Publishes ZValues and TimesZOrder for the descendants that show them.
    template <class T> static void PublishZ(TPublisher<T>& P) {
        P.Property("TimesZOrder", &T::GetTimesZOrder, &T::SetTimesZOrder).Default(3);
        P.Property("ZValues", &T::GetZValues, &T::SetZValues);
    }

protected:
    Integer FTimesZOrder = 3;
    TChartValueList* FZValues = nullptr;
};
