#pragma once
// Series drawn into a circle inside the chart rectangle: the circled base with its radii,
// rotation and shadow, and the pie series whose slices are in proportion to its values.
// The circle layout and the slice painting come with the chart's drawing pass.
#include "chart/core/ZeEngine.h"

class TCircledShadow : public TZelShadow {
    ZEL_CLASS(TCircledShadow, TZelShadow)
public:
    explicit TCircledShadow(const TNotifyEvent& ChangedEvent);
};

class TCircledEmboss : public TZelEmboss {
    ZEL_CLASS(TCircledEmboss, TZelEmboss)
public:
    explicit TCircledEmboss(const TNotifyEvent& ChangedEvent);
};

class TCircledSeries : public TChartSeries {
    ZEL_CLASS(TCircledSeries, TChartSeries)
public:
    explicit TCircledSeries(TComponent* AOwner);
    ~TCircledSeries() override;
    void Assign(TPersistent* Source) override;

    TColor GetCircleBackColor() const { return FCircleBackColor; }
    void SetCircleBackColor(TColor Value) { SetColorProperty(FCircleBackColor, Value); }
    bool HasBackColor() const {
        return FCircleBackColor != clDefault && FCircleBackColor != clNone;
    }
    bool GetCircled() const { return FCircled; }
    void SetCircled(bool Value);
    Integer GetCustomXRadius() const { return FCustomXRadius; }
    void SetCustomXRadius(Integer Value);
    Integer GetCustomYRadius() const { return FCustomYRadius; }
    void SetCustomYRadius(Integer Value);
    bool GetUniqueCustomRadius() const { return FUniqueCustomRadius; }
    void SetUniqueCustomRadius(bool Value);
    Integer GetRotationAngle() const { return FRotationAngle; }
    // Kept modulo 360, with the sign of the value.
    void SetRotationAngle(Integer Value);
    void Rotate(Integer Angle) { SetRotationAngle((FRotationAngle + Angle) % 360); }
    Double RotationRadians() const { return FRotationRadians; }
    TCircledShadow* GetShadow() const { return FShadow; }
    void SetShadow(TCircledShadow* Value) { FShadow->Assign(Value); }
    TCircledEmboss* GetEmboss() const { return FEmboss; }
    void SetEmboss(TCircledEmboss* Value) { FEmboss->Assign(Value); }
    TZelGradient* GetCircleGradient() const { return FBrush->GetGradient(); }
    void SetCircleGradient(TZelGradient* Value) { FBrush->GetGradient()->Assign(Value); }

    static void Publish(TPublisher<TCircledSeries>& P);

protected:
    // Applies Apply to this series and every series of the chart of this class or an ancestor.
    template <class F> void ForSameSeries(F Apply);

    TColor FCircleBackColor = clDefault;
    bool FCircled = false;
    Integer FCustomXRadius = 0;
    Integer FCustomYRadius = 0;
    TCircledEmboss* FEmboss = nullptr;
    Integer FRotationAngle = 0;
    TCircledShadow* FShadow = nullptr;
    bool FUniqueCustomRadius = true;
    Double FRotationRadians = 0;
};

ZEL_ENUM(TPieOtherStyle, poNone, poBelowPercent, poBelowValue)
ZEL_ENUM(TMultiPie, mpAutomatic, mpDisabled)

class TPieSeries;

// Grouping of small values into one slice.
class TPieOtherSlice : public TPersistent {
    ZEL_CLASS(TPieOtherSlice, TPersistent)
public:
    explicit TPieOtherSlice(TPieSeries* AOwner) : FOwner(AOwner) {}
    void Assign(TPersistent* Source) override;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TPieOtherStyle GetStyle() const { return FStyle; }
    void SetStyle(TPieOtherStyle Value);
    // Empty reads as ZelMsg_PieOther.
    String GetText() const;
    void SetText(const String& Value);
    bool IsTextStored() const { return !FText.empty(); }
    Double GetValue() const { return FValue; }
    void SetValue(Double Value);
    static void Publish(TPublisher<TPieOtherSlice>& P);

private:
    void Changed();
    TPieSeries* FOwner;
    TColor FColor = clDefault;
    TPieOtherStyle FStyle = poNone;
    String FText;
    Double FValue = 0;
};

// Leader-line options of the pie's marks.
class TPieMarks : public TPersistent {
    ZEL_CLASS(TPieMarks, TPersistent)
public:
    explicit TPieMarks(TPieSeries* AOwner) : FOwner(AOwner) {}
    void Assign(TPersistent* Source) override;
    Integer GetLegSize() const { return FLegSize; }
    void SetLegSize(Integer Value);
    bool GetVertCenter() const { return FVertCenter; }
    void SetVertCenter(bool Value);
    static void Publish(TPublisher<TPieMarks>& P);

private:
    TPieSeries* FOwner;
    Integer FLegSize = 0;
    bool FVertCenter = false;
};

class TPieSeries : public TCircledSeries {
    ZEL_CLASS(TPieSeries, TCircledSeries)
public:
    explicit TPieSeries(TComponent* AOwner);
    ~TPieSeries() override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const override { return "TPieSeriesEditor"; }

    // The same as Add.
    Integer AddPie(TChartValue Value, const String& Label = String(), TColor Color = clDefault) {
        return Add(Value, Label, Color);
    }
    // True for a point gathered into the grouped slice (its X value is -1).
    bool BelongsToOtherSlice(Integer ValueIndex) const { return GetxValue(ValueIndex) == -1; }

    TChartValueList* GetPieValues() const { return YValues(); }
    void SetPieValues(TChartValueList* Value) { SetYValues(Value); }
    TChartPen* GetPiePen() const { return FPen; }
    void SetPiePen(TChartPen* Value) { SetPen(Value); }
    Integer GetAngleSize() const { return FAngleSize; }
    void SetAngleSize(Integer Value) { SetIntegerProperty(FAngleSize, Value); }
    bool GetAutoMarkPosition() const { return FAutoMarkPosition; }
    void SetAutoMarkPosition(bool Value) { SetBooleanProperty(FAutoMarkPosition, Value); }
    Integer GetBevelPercent() const { return FBevelPercent; }
    void SetBevelPercent(Integer Value) { SetIntegerProperty(FBevelPercent, Value); }
    bool GetDark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { SetBooleanProperty(FDark3D, Value); }
    Integer GetDarkPen() const { return FDarkPen; }
    void SetDarkPen(Integer Value) { SetIntegerProperty(FDarkPen, Value); }
    Integer GetDonutPercent() const { return FDonutPercent; }
    void SetDonutPercent(Integer Value) { SetIntegerProperty(FDonutPercent, Value); }
    TEdgeStyle GetEdgeStyle() const { return FEdgeStyle; }
    void SetEdgeStyle(TEdgeStyle Value);
    Integer GetExplodeBiggest() const { return FExplodeBiggest; }
    void SetExplodeBiggest(Integer Value) { SetIntegerProperty(FExplodeBiggest, Value); }
    Integer GetGradientBright() const { return FGradientBright; }
    void SetGradientBright(Integer Value);
    TMultiPie GetMultiPie() const { return FMultiPie; }
    void SetMultiPie(TMultiPie Value);
    TPieOtherSlice* GetOtherSlice() const { return FOtherSlice; }
    void SetOtherSlice(TPieOtherSlice* Value) { FOtherSlice->Assign(Value); }
    TPieMarks* GetPieMarks() const { return FPieMarks; }
    void SetPieMarks(TPieMarks* Value) { FPieMarks->Assign(Value); }
    TZelTransparency GetTransparency() const { return FTransparency; }
    void SetTransparency(TZelTransparency Value);
    bool GetUsePatterns() const { return FUsePatterns; }
    void SetUsePatterns(bool Value) { SetBooleanProperty(FUsePatterns, Value); }

    static void Publish(TPublisher<TPieSeries>& P);

private:
    Integer FAngleSize = 360;
    bool FAutoMarkPosition = true;
    Integer FBevelPercent = 0;
    bool FDark3D = true;
    Integer FDarkPen = 0;
    Integer FDonutPercent = 0;
    TEdgeStyle FEdgeStyle = edNone;
    Integer FExplodeBiggest = 0;
    Integer FGradientBright = 0;
    TMultiPie FMultiPie = mpAutomatic;
    TPieOtherSlice* FOtherSlice = nullptr;
    TPieMarks* FPieMarks = nullptr;
    TZelTransparency FTransparency = 0;
    bool FUsePatterns = false;
};
