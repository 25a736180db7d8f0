#pragma once
// Vectors in the chart's 3D space: one shaft per point from its start (X, Y, Z) to its end
// (EndX, EndY, EndZ), coloured by value as the palette series colour, with an open arrow head
// at the end and optionally at the start. The axes scale to hold both ends of every vector.
#include "chart/series/grid/PaletteSeries.h"

class TVector3DSeries : public TCustom3DPaletteSeries {
    ZEL_CLASS(TVector3DSeries, TCustom3DPaletteSeries)
public:
    explicit TVector3DSeries(TComponent* AOwner);
    ~TVector3DSeries() override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const override { return "TVectorSeriesEditor"; }

    // Adds a vector from (X0, Y0, Z0) to (X1, Y1, Z1); returns the new index (-1 when refused).
    Integer AddVector(Double X0, Double Y0, Double Z0, Double X1, Double Y1, Double Z1,
                      const String& Text = String(), TColor Color = clDefault);

    void DrawValue(Integer ValueIndex) override;
    // Vectors without a place have no mark.
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;

    // The extremes hold the start and the end values.
    TChartValue MaxXValue() override;
    TChartValue MaxYValue() override;
    TChartValue MaxZValue() override;
    TChartValue MinXValue() override;
    TChartValue MinYValue() override;
    TChartValue MinZValue() override;

    void AddSampleValues(Integer NumValues, bool OnlyMandatory = false) override;
    Integer NumSampleValues() override { return 250; }
    bool IsValidSourceOf(TChartSeries* Value) override;

    // ---- Settings
    Integer GetArrowHeight() const { return FArrowHeight; }
    void SetArrowHeight(Integer Value) { SetIntegerProperty(FArrowHeight, Value); }
    Integer GetArrowWidth() const { return FArrowWidth; }
    void SetArrowWidth(Integer Value) { SetIntegerProperty(FArrowWidth, Value); }
    TChartPen* GetEndArrow() const { return FEndArrow; }
    void SetEndArrow(TChartPen* Value) { FEndArrow->Assign(Value); }
    TChartHiddenPen* GetStartArrow() const { return FStartArrow; }
    void SetStartArrow(TChartHiddenPen* Value) { FStartArrow->Assign(Value); }
    TChartValueList* GetEndXValues() const { return FEndXValues; }
    void SetEndXValues(TChartValueList* Value) { SetValueList(FEndXValues, Value); }
    TChartValueList* GetEndYValues() const { return FEndYValues; }
    void SetEndYValues(TChartValueList* Value) { SetValueList(FEndYValues, Value); }
    TChartValueList* GetEndZValues() const { return FEndZValues; }
    void SetEndZValues(TChartValueList* Value) { SetValueList(FEndZValues, Value); }

    static void Publish(TPublisher<TVector3DSeries>& P);

protected:
    // The start and end of a vector before projection: screen X and Y, and the depth. False
    // when a value of the vector is not a finite number.
    bool VectorPoints(Integer ValueIndex, TPoint3D& Start, TPoint3D& End);
    void SetValueList(TChartValueList* List, TChartValueList* Value);
    // One arrow head at P, depth Z, in pen Pen (in Color while the pen's colour is default).
    void DrawArrowHead(TChartPen* Pen, TColor Color, const TPoint3D& P, Double Angle);

    Integer FArrowHeight = 4;
    Integer FArrowWidth = 4;
    TChartHiddenPen* FStartArrow = nullptr;
    TChartPen* FEndArrow = nullptr;
    TChartValueList* FEndXValues = nullptr;
    TChartValueList* FEndYValues = nullptr;
    TChartValueList* FEndZValues = nullptr;
};
