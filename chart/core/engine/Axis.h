#pragma once
// An axis of a chart: its scale settings (automatic or fixed extremes, increment, inversion),
// its pens, label switches and title. The scale computation, labels and drawing come with
// the chart's drawing pass.
#include "chart/canvas/ZeCanvas.h"
#include "platform/classes/Classes.h"

class TCustomAxisPanel;
class TChartAxis;

// Raised by axis setters with a message text.
class AxisException : public Exception {
public:
    using Exception::Exception;
};

ZEL_ENUM(TAxisLabelStyle, talAuto, talNone, talValue, talMark, talText, talPointValue)

// The title of an axis: its caption, angle and visibility.
class TChartAxisTitle : public TPersistent {
    ZEL_CLASS(TChartAxisTitle, TPersistent)
public:
    explicit TChartAxisTitle(TChartAxis* AAxis) : FAxis(AAxis) {}
    void Assign(TPersistent* Source) override;
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    String Caption() const { return FCaption; }
    Integer GetAngle() const { return FAngle; }
    // Kept as the remainder after division by 360.
    void SetAngle(Integer Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    Integer DefaultAngle = 0;
    bool IsAngleStored() const { return FAngle != DefaultAngle; }
    static void Publish(TPublisher<TChartAxisTitle>& P);

private:
    void Changed();
    TChartAxis* FAxis;
    String FCaption;
    Integer FAngle = 0;
    bool FVisible = true;
};

// The pen of the axis line, two pixels wide.
class TChartAxisPen : public TChartPen {
    ZEL_CLASS(TChartAxisPen, TChartPen)
public:
    explicit TChartAxisPen(const TNotifyEvent& OnChangeEvent);
    static void Publish(TPublisher<TChartAxisPen>& P);
};

class TChartAxis : public TCollectionItem {
    ZEL_CLASS(TChartAxis, TCollectionItem)
public:
    // A custom axis in the chart's collection of custom axes.
    explicit TChartAxis(TCollection* ACollection);
    // A standard axis of the chart, kept out of the collection.
    explicit TChartAxis(TCustomAxisPanel* AChart);
    ~TChartAxis() override;
    void Assign(TPersistent* Source) override;

    TCustomAxisPanel* ParentChart() const { return FParentChart; }

    bool GetAutomatic() const { return FAutomatic; }
    void SetAutomatic(bool Value);
    bool GetAutomaticMaximum() const { return FAutomaticMaximum; }
    void SetAutomaticMaximum(bool Value);
    bool GetAutomaticMinimum() const { return FAutomaticMinimum; }
    void SetAutomaticMinimum(bool Value);
    Double GetMaximum() const { return FMaximum; }
    // Refuses a maximum below the minimum (AxisException, ZelMsg_AxisMaxMin).
    void SetMaximum(Double Value);
    Double GetMinimum() const { return FMinimum; }
    // Refuses a minimum above the maximum (AxisException, ZelMsg_AxisMinMax).
    void SetMinimum(Double Value);
    // Both extremes at once, without the order checks of the single setters.
    void SetMinMax(Double AMin, Double AMax);
    void InternalSetMaximum(Double Value) { FMaximum = Value; }
    void InternalSetMinimum(Double Value) { FMinimum = Value; }
    Double GetIncrement() const { return FIncrement; }
    // Refuses a negative increment (AxisException, ZelMsg_AxisIncrementNeg).
    void SetIncrement(Double Value);
    bool GetInverted() const { return FInverted; }
    void SetInverted(bool Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Visible() const { return FVisible; }
    bool GetLabels() const { return FLabels; }
    void SetLabels(bool Value);
    bool GetLabelsOnAxis() const { return FLabelsOnAxis; }
    void SetLabelsOnAxis(bool Value);
    TAxisLabelStyle GetLabelStyle() const { return FLabelStyle; }
    void SetLabelStyle(TAxisLabelStyle Value);
    bool GetRoundFirstLabel() const { return FRoundFirstLabel; }
    void SetRoundFirstLabel(bool Value);
    Integer GetMaximumOffset() const { return FMaximumOffset; }
    void SetMaximumOffset(Integer Value);
    Integer GetMinimumOffset() const { return FMinimumOffset; }
    void SetMinimumOffset(Integer Value);
    bool GetHorizontal() const { return FHorizontal; }
    void SetHorizontal(bool Value);
    bool GetOtherSide() const { return FOtherSide; }
    void SetOtherSide(bool Value);
    Double GetZPosition() const { return FZPosition; }
    void SetZPosition(Double Value);

    TChartAxisPen* GetAxis() const { return FAxis; }
    void SetAxis(TChartAxisPen* Value) { FAxis->Assign(Value); }
    TDottedGrayPen* GetGrid() const { return FGrid; }
    void SetGrid(TDottedGrayPen* Value) { FGrid->Assign(Value); }
    TDarkGrayPen* GetTicks() const { return FTicks; }
    void SetTicks(TDarkGrayPen* Value) { FTicks->Assign(Value); }
    TDarkGrayPen* GetTicksInner() const { return FTicksInner; }
    void SetTicksInner(TDarkGrayPen* Value) { FTicksInner->Assign(Value); }
    TDarkGrayPen* GetMinorTicks() const { return FMinorTicks; }
    void SetMinorTicks(TDarkGrayPen* Value) { FMinorTicks->Assign(Value); }
    // Made on first access.
    TChartAxisTitle* GetAxisTitle();
    TChartAxisTitle* Title() { return GetAxisTitle(); }
    void SetAxisTitle(TChartAxisTitle* Value) { GetAxisTitle()->Assign(Value); }

    bool IsDepthAxis = false;
    String AxisName;
    // Stored only when the scale is fixed, and for custom axes only their side.
    bool IsMaxStored() const { return !FAutomatic && !FAutomaticMaximum; }
    bool IsMinStored() const { return !FAutomatic && !FAutomaticMinimum; }
    bool IsCustom() const { return GetCollection() != nullptr; }

    void Repaint();
    void CanvasChanged(TObject* Sender);
    static void Publish(TPublisher<TChartAxis>& P);

private:
    void Init();
    TCustomAxisPanel* FParentChart = nullptr;
    bool FAutomatic = true;
    bool FAutomaticMaximum = true;
    bool FAutomaticMinimum = true;
    Double FIncrement = 0;
    Double FMaximum = 0;
    Double FMinimum = 0;
    bool FInverted = false;
    bool FVisible = true;
    bool FLabels = true;
    bool FLabelsOnAxis = true;
    TAxisLabelStyle FLabelStyle = talAuto;
    bool FRoundFirstLabel = true;
    Integer FMaximumOffset = 0;
    Integer FMinimumOffset = 0;
    bool FHorizontal = false;
    bool FOtherSide = false;
    Double FZPosition = 0;
    TChartAxisPen* FAxis = nullptr;
    TDottedGrayPen* FGrid = nullptr;
    TDarkGrayPen* FTicks = nullptr;
    TDarkGrayPen* FTicksInner = nullptr;
    TDarkGrayPen* FMinorTicks = nullptr;
    TChartAxisTitle* FTitle = nullptr;
};

// A depth axis (front or back): hidden by default.
class TChartDepthAxis : public TChartAxis {
    ZEL_CLASS(TChartDepthAxis, TChartAxis)
public:
    explicit TChartDepthAxis(TCollection* ACollection) : TChartAxis(ACollection) {}
    explicit TChartDepthAxis(TCustomAxisPanel* AChart) : TChartAxis(AChart) {}
};

// The chart's custom axes.
class TChartCustomAxes : public TOwnedCollection {
    ZEL_CLASS(TChartCustomAxes, TOwnedCollection)
public:
    explicit TChartCustomAxes(TCustomAxisPanel* AChart);
    TChartAxis* Get(Integer Index) const { return static_cast<TChartAxis*>(Items(Index)); }
    TCustomAxisPanel* Chart() const { return FChart; }

private:
    TCustomAxisPanel* FChart;
};
