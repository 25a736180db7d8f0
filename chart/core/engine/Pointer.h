#pragma once
// The series pointer: the small marker shape drawn at each point of point-like series, flat
// on a 2D chart and flat or solid on a 3D one, with shadow, emboss, gradient and transparency.
#include "chart/core/procs/Shapes.h"

class TChartSeries;

ZEL_ENUM(TSeriesPointerStyle, psRectangle, psCircle, psTriangle, psDownTriangle, psCross,
         psDiagCross, psStar, psDiamond, psSmallDot, psNothing, psLeftTriangle, psRightTriangle,
         psHexagon, psVisual)

// Asked for the pointer style of one point, by the series that draw pointers.
using TOnGetPointerStyle = Event<TSeriesPointerStyle(TChartSeries* Sender, Integer ValueIndex)>;

class TSeriesPointer : public TZelCustomShapeBrushPen {
    ZEL_CLASS(TSeriesPointer, TZelCustomShapeBrushPen)
public:
    // ASeries (may be null) owns the pointer; its chart is the pointer's parent.
    explicit TSeriesPointer(TChartSeries* ASeries);
    ~TSeriesPointer() override;
    void Assign(TPersistent* Source) override;

    // One pointer centred at X, Y with half sizes HorizSize and VertSize.
    void DrawPointer(TCanvas3D* ACanvas, bool Is3D, Integer PX, Integer PY, Integer HorizSize,
                     Integer VertSize, TColor ColorValue, TSeriesPointerStyle AStyle);
    // On the parent chart's canvas, with the pointer's sizes.
    void Draw(const TPoint& P);
    void Draw(Integer X, Integer Y);
    void Draw(Integer X, Integer Y, TColor ColorValue, TSeriesPointerStyle AStyle);
    // Pen and brush of the canvas for a pointer of point colour ColorValue.
    void PrepareCanvas(TCanvas3D* ACanvas, TColor ColorValue);
    void Prepare();

    // Raise the series' margins so pointers at the edges are not cut.
    void CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin);
    void CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin);

    Integer GetStartZ() const;
    Integer GetMiddleZ() const;
    Integer GetEndZ() const;

    bool GetDark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { SetBool(FDark3D, Value); }
    Integer GetDepth() const { return FDepth; }
    void SetDepth(Integer Value) { SetInt(FDepth, Value); }
    bool GetDraw3D() const { return FDraw3D; }
    void SetDraw3D(bool Value) { SetBool(FDraw3D, Value); }
    bool GetInflateMargins() const { return FInflateMargins; }
    void SetInflateMargins(bool Value) { SetBool(FInflateMargins, Value); }
    TSeriesPointerStyle GetStyle() const { return FStyle; }
    void SetStyle(TSeriesPointerStyle Value);
    TZelTransparency GetTransparency() const { return FTransparency; }
    void SetTransparency(TZelTransparency Value);
    Integer GetHorizSize() const { return FHorizSize; }
    // Below 1 raises ChartException "Pointer size must be greater than zero"; above MaxSize
    // ChartException too.
    void SetHorizSize(Integer Value);
    Integer GetVertSize() const { return FVertSize; }
    void SetVertSize(Integer Value);
    // The larger half size; setting it sets both.
    Integer GetSize() const { return std::max(FHorizSize, FVertSize); }
    void SetSize(Integer Value);
    TZelEmboss* GetEmboss() const { return FEmboss; }
    void SetEmboss(TZelEmboss* Value) { FEmboss->Assign(Value); }
    TZelShadow* GetShadow() const { return FShadow; }
    void SetShadow(TZelShadow* Value) { FShadow->Assign(Value); }
    TZelGradient* GetGradient() { return FBrush->GetGradient(); }
    void SetGradient(TZelGradient* Value) { FBrush->GetGradient()->Assign(Value); }
    bool HasGradient() const { return FBrush->HasGradient(); }
    TColor GetColor() const { return FBrush->GetColor(); }
    void SetColor(TColor Value) { FBrush->SetColor(Value); }

    // Without a check and without a repaint: series that set their pointer up while they draw.
    void ChangeStyle(TSeriesPointerStyle Value) { FStyle = Value; }
    void ChangeHorizSize(Integer Value) { FHorizSize = Value; }
    void ChangeVertSize(Integer Value) { FVertSize = Value; }
    void Change3D(bool Value) { FDraw3D = Value; }

    TChartSeries* ParentSeries() const { return FSeries; }
    // The largest half size a pointer takes, in pixels: far beyond any screen or page.
    static constexpr Integer MaxSize = 32767;
    // Leave the gradient's end colour alone when drawing (callouts).
    bool KeepGradientColor = false;
    // The depth drawn at without an owner series.
    Integer FixedZ = 0;

    static void Publish(TPublisher<TSeriesPointer>& P);

protected:
    void SetBool(bool& Field, bool Value);
    void SetInt(Integer& Field, Integer Value);
    bool FDark3D = true;
    Integer FDepth = 0;
    bool FDraw3D = true;
    TZelEmboss* FEmboss = nullptr;
    Integer FHorizSize = 4;
    bool FInflateMargins = true;
    TChartSeries* FSeries = nullptr;
    TZelShadow* FShadow = nullptr;
    TSeriesPointerStyle FStyle = psRectangle;
    TZelTransparency FTransparency = 0;
    Integer FVertSize = 4;
};

// Draws Pointer flat, centred in a legend symbol rectangle, in Color and Style: a third of
// the rectangle at most when a line is drawn through it (DrawPen), else half of it. The
// legend's symbol pen, when the chart has one, replaces the pointer's pen.
void ZelPointerDrawLegend(TSeriesPointer* Pointer, TColor Color, const TRect& Rect, bool DrawPen,
                          TSeriesPointerStyle Style);
