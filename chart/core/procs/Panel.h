#pragma once
// The chart panel control: the windowed panel at the base of every chart component, with its
// margins, border, shadow and emboss, the 3D switch and its view settings, the repaint rule
// (AutoRepaint) and the chart rectangle. The extended panel adds the background gradient and
// the zoom and panning settings.
#include "chart/canvas/ZeCanvas.h"
#include "platform/forms/ExtCtrls.h"

// A panel that never takes its component name as caption.
class TCustomPanelNoCaption : public TCustomPanel {
    ZEL_CLASS(TCustomPanelNoCaption, TCustomPanel)
public:
    explicit TCustomPanelNoCaption(TComponent* AOwner);
};

ZEL_ENUM(TZelUnits, muPercent, muPixels)

class TCustomZelPanel : public TCustomPanelNoCaption {
    ZEL_CLASS(TCustomZelPanel, TCustomPanelNoCaption)
public:
    explicit TCustomZelPanel(TComponent* AOwner);
    ~TCustomZelPanel() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    void ReadState(TReader* Reader) override;
    void Loaded() override;

    // Requests a repaint, only while AutoRepaint is on.
    void Invalidate() override;
    virtual void CanvasChanged(TObject* Sender);
    // The colour behind the chart.
    virtual TColor GetBackColor() { return GetColor(); }
    virtual void InternalDraw(const TRect& UserRect) { (void)UserRect; }
    // Normalises ChartRect and recomputes its size and centre.
    void ReCalcWidthHeight();
    // The chart rectangle inside border, bevels and margins of the bounds Bounds.
    TRect CalcChartRect(const TRect& Bounds) const;
    TRect GetRectangle();

    // Compare, store and invalidate only on a change.
    void SetBooleanProperty(bool& Field, bool Value);
    void SetColorProperty(TColor& Field, TColor Value);
    void SetIntegerProperty(Integer& Field, Integer Value);
    void SetDoubleProperty(Double& Field, Double Value);
    void SetStringProperty(String& Field, const String& Value);

    bool AutoRepaint = false;
    bool UseZOrder = true;
    bool CancelMouse = false;
    bool CustomChartRect = false;
    bool Printing = false;
    bool PrintProportional = true;
    Integer PrintResolution = 0;
    TRect PrintMargins{15, 15, 15, 15};
    TRect ChartBounds;
    TRect ChartRect;
    Integer ChartWidth = 0;
    Integer ChartHeight = 0;
    Integer ChartXCenter = 0;
    Integer ChartYCenter = 0;
    Integer Width3D = 0;
    Integer Height3D = 0;
    TCursor SavedCursor = 0;

    bool GetView3D() const { return FView3D; }
    bool View3D() const { return FView3D; }
    void SetView3D(bool Value);
    TView3DOptions* GetView3DOptions() const { return FView3DOptions; }
    TView3DOptions* View3DOptions() const { return FView3DOptions; }
    void SetView3DOptions(TView3DOptions* Value) { FView3DOptions->Assign(Value); }
    TChartHiddenPen* GetBorder() const { return FBorder; }
    void SetBorder(TChartHiddenPen* Value) { FBorder->Assign(Value); }
    Integer GetBorderRound() const { return FBorderRound; }
    void SetBorderRound(Integer Value);
    TZelShadow* GetShadow() const { return FShadow; }
    void SetShadow(TZelShadow* Value) { FShadow->Assign(Value); }
    TZelEmboss* GetEmboss() const { return FEmboss; }
    void SetEmboss(TZelEmboss* Value) { FEmboss->Assign(Value); }
    // Margins by index: 0 left, 1 top, 2 right, 3 bottom.
    Integer GetMargin(Integer Index) const { return FMargins[Index & 3]; }
    void SetMargin(Integer Index, Integer Value) { SetIntegerProperty(FMargins[Index & 3], Value); }
    TZelUnits GetMarginUnits() const { return FMarginUnits; }
    void SetMarginUnits(TZelUnits Value);

    static void Publish(TPublisher<TCustomZelPanel>& P);

protected:
    // Paints the panel's plain colour; the chart's drawing pass comes with the canvas.
    void Paint() override;

private:
    TChartHiddenPen* FBorder = nullptr;
    Integer FBorderRound = 0;
    TZelEmboss* FEmboss = nullptr;
    Integer FMargins[4] = {3, 4, 3, 4};
    TZelUnits FMarginUnits = muPercent;
    TZelShadow* FShadow = nullptr;
    bool FView3D = true;
    TView3DOptions* FView3DOptions = nullptr;
};

ZEL_ENUM(TPanningMode, pmNone, pmHorizontal, pmVertical, pmBoth)

// The zoom settings of a chart panel.
class TZelZoom : public TPersistent {
    ZEL_CLASS(TZelZoom, TPersistent)
public:
    explicit TZelZoom(TCustomZelPanel* APanel) : FPanel(APanel) {}
    void Assign(TPersistent* Source) override;
    bool Allow = true;
    bool Animated = false;
    Integer AnimatedSteps = 8;
    bool History = false;
    Integer MinimumPixels = 16;
    static void Publish(TPublisher<TZelZoom>& P);

private:
    TCustomZelPanel* FPanel;
};

class TCustomZelPanelExtended : public TCustomZelPanel {
    ZEL_CLASS(TCustomZelPanelExtended, TCustomZelPanel)
public:
    explicit TCustomZelPanelExtended(TComponent* AOwner);
    ~TCustomZelPanelExtended() override;
    void Assign(TPersistent* Source) override;

    TPanningMode GetAllowPanning() const { return FAllowPanning; }
    void SetAllowPanning(TPanningMode Value);
    TZelGradient* GetGradient() const { return FGradient; }
    void SetGradient(TZelGradient* Value) { FGradient->Assign(Value); }
    TZelZoom* GetZoom() const { return FZoom; }
    void SetZoom(TZelZoom* Value) { FZoom->Assign(Value); }
    bool Zoomed = false;

    static void Publish(TPublisher<TCustomZelPanelExtended>& P);

private:
    TPanningMode FAllowPanning = pmBoth;
    TZelGradient* FGradient = nullptr;
    TZelZoom* FZoom = nullptr;
};
