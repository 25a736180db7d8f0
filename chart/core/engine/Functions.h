#pragma once
// Functions: calculations that fill their parent series from the points of one or more
// source series, over all points, by period of points or of X range, or over a sliding
// window.
#include "chart/core/engine/DataSources.h"

ZEL_ENUM(TFunctionPeriodStyle, psNumPoints, psRange)
ZEL_ENUM(TFunctionPeriodAlign, paFirst, paCenter, paLast)

class TZelFunction : public TComponent {
    ZEL_CLASS(TZelFunction, TComponent)
public:
    explicit TZelFunction(TComponent* AOwner);
    ~TZelFunction() override;
    void Assign(TPersistent* Source) override;

    // A flag, not a counter: EndUpdate recalculates once.
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();
    bool Updating() const { return FUpdating; }
    // Refills the parent series from its sources, unless updating.
    void ReCalculate();

    bool GetCalcByValue() const { return FCalcByValue; }
    void SetCalcByValue(bool Value);
    bool GetIncludeNulls() const { return FIncludeNulls; }
    void SetIncludeNulls(bool Value);
    Double GetPeriod() const { return FPeriod; }
    // A negative period raises ChartException ZelMsg_FunctionPeriod.
    void SetPeriod(Double Value);
    void InternalSetPeriod(Double Value) { FPeriod = Value; }
    TFunctionPeriodAlign GetPeriodAlign() const { return FPeriodAlign; }
    void SetPeriodAlign(TFunctionPeriodAlign Value);
    TFunctionPeriodStyle GetPeriodStyle() const { return FPeriodStyle; }
    void SetPeriodStyle(TFunctionPeriodStyle Value);
    TChartSeries* GetParentSeries() const { return FParent; }
    TChartSeries* ParentSeries() const { return FParent; }
    void SetParentSeries(TChartSeries* Value);
    // Produces points without any data source (none of the library's functions does).
    bool NoSourceRequired() const { return FNoSourceRequired; }

    // The list of the source whose values are calculated.
    TChartValueList* ValueList(TChartSeries* Source) const;
    // One result of the values of Source from First to Last (First -1: all points).
    virtual Double Calculate(TChartSeries* Source, Integer First, Integer Last);
    virtual Double CalculateMany(TCustomSeriesList* SourceSeries, Integer ValueIndex);
    virtual Double CalculateManyByValue(TCustomSeriesList* SourceSeries, Double X);
    Integer AddFunctionXY(bool YMandatorySource, Double X, Double Y);
    virtual void AddPoints(TChartSeries* Source);
    virtual void Clear() {}
    virtual bool IsValidSource(TChartSeries* Value) {
        (void)Value;
        return true;
    }
    virtual String GetEditorClass() const { return "TZelFunctionEditor"; }
    static void PrepareForGallery(TCustomAxisPanel* Chart);

    // Refused (EComponentError) when another component of a layout it is in has the name.
    void SetName(const String& NewName) override;
    bool HasParent() override { return true; }
    TComponent* GetParentComponent() override;
    void SetParentComponent(TComponent* Value) override;

    static void Publish(TPublisher<TZelFunction>& P);

protected:
    virtual void CalculatePeriod(TChartSeries* Source, Double X, Integer First, Integer Last);
    virtual void AddValue(TChartValues& Values, Integer Index, Double Value);
    // The value of one calculation; concrete functions give their formula.
    virtual Double CalculateValue(const TChartValues& Values) {
        (void)Values;
        return 0;
    }
    virtual void CalculateAllPoints(TChartSeries* Source, TChartValueList* NotMandatory);
    virtual void CalculateByPeriod(TChartSeries* Source, TChartValueList* NotMandatory);
    virtual void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatory);

    bool FNoSourceRequired = false;

private:
    friend class TChartSeries;
    bool FIncludeNulls = true;
    bool FCalcByValue = false;
    Double FPeriod = 0;
    TFunctionPeriodStyle FPeriodStyle = psNumPoints;
    TFunctionPeriodAlign FPeriodAlign = paCenter;
    TChartSeries* FParent = nullptr;
    bool FUpdating = false;
};

// Base of the functions over a sliding window of Period points, placed at its last point by
// default.
class TZelMovingFunction : public TZelFunction {
    ZEL_CLASS(TZelMovingFunction, TZelFunction)
public:
    explicit TZelMovingFunction(TComponent* AOwner);
    static void Publish(TPublisher<TZelMovingFunction>& P);

protected:
    void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatory) override;
};
