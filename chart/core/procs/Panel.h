#pragma once
// The chart panel control: the windowed panel at the base of every chart component, with its
// 3D canvas and drawing pass, margins, border, shadow and emboss, the 3D switch and its view
// settings, the repaint rule (AutoRepaint), the chart rectangle and the event listeners. The
// extended panel adds the background (colour or gradient, back image, bevels) and the zoom
// settings.
#include "chart/canvas/ZeCanvas.h"
#include "chart/canvas/filters/FilteredPicture.h"
#include "chart/core/procs/Listeners.h"
#include "chart/core/procs/Options.h"
#include "chart/core/procs/ZoomPanning.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/os/Printers.h"

class TCustomZelPanel;

// A panel that never takes its component name as caption.
class TCustomPanelNoCaption : public TCustomPanel {
    ZEL_CLASS(TCustomPanelNoCaption, TCustomPanel)
public:
    explicit TCustomPanelNoCaption(TComponent* AOwner);
};

ZEL_ENUM(TZelUnits, muPercent, muPixels)

class TMetafile;
// Fired before each partial print; the handler may change where the chart goes (R).
using TZelPrintEvent = Event<void(TCustomZelPanel* Sender, TCanvas* Canvas, TRect& R)>;

class TCustomZelPanel : public TCustomPanelNoCaption {
    ZEL_CLASS(TCustomZelPanel, TCustomPanelNoCaption)
public:
    explicit TCustomZelPanel(TComponent* AOwner);
    ~TCustomZelPanel() override;
    void Assign(TPersistent* Source) override;
    // A graphic or a picture takes a drawing of the chart; other destinations refuse.
    void AssignTo(TPersistent* Dest) override;
    void DefineProperties(TFiler* Filer) override;
    void ReadState(TReader* Reader) override;
    void Loaded() override;

    // ---- Canvas and drawing pass
    // The 3D canvas the panel draws with (owned).
    TCanvas3D* Canvas() const { return FZelCanvas; }
    // Replaces the 3D canvas: the new one takes the old one's settings; null is ignored.
    void SetInternalCanvas(TCanvas3D* NewCanvas);
    // Puts Value in place of the 3D canvas and returns the one it replaces, which the caller
    // then holds; nothing is copied, freed or repainted (a canvas lent for a while).
    TCanvas3D* ExchangeCanvas(TCanvas3D* Value) {
        TCanvas3D* Old = FZelCanvas;
        FZelCanvas = Value;
        return Old;
    }
    // One drawing pass onto the control's own canvas.
    void Draw();
    // One drawing pass into Rect of any class-library canvas.
    virtual void Draw(TCanvas* UserCanvas, const TRect& UserRect);
    // The drawing of the panel's contents into ChartBounds; the axis panel draws here.
    virtual void InternalDraw(const TRect& UserRect) { (void)UserRect; }
    // Whether drawing may be clipped to a rectangle now.
    bool CanClip();
    bool IsScreenHighColor();
    // The canvas brush from a chart brush; a hatch in its own back colour turns black (white
    // on black).
    void SetBrushCanvas(TColor AColor, TChartBrush* ABrush, TColor BackColor);
    // Border and bevels drawn inside Rect (the extended panel's background pass calls it).
    virtual void DrawPanelBevels(const TRect& Rect);
    bool GetBufferedDisplay();
    void SetBufferedDisplay(bool Value);
    bool GetMonochrome();
    void SetMonochrome(bool Value);

    // Requests a repaint, only while AutoRepaint is on; marks the canvas buffer stale.
    void Invalidate() override;
    virtual void CanvasChanged(TObject* Sender);
    // The colour behind the chart.
    virtual TColor GetBackColor() { return GetColor(); }
    virtual TCustomZelPanel* GetEditablePanel() { return this; }
    // Normalises ChartRect and recomputes its size and centre.
    void ReCalcWidthHeight();
    // The chart rectangle inside border, bevels, margins, shadow and emboss of Bounds.
    TRect CalcChartRect(const TRect& Bounds) const;
    TRect GetRectangle();

    // Compare, store and invalidate only on a change.
    void SetBooleanProperty(bool& Field, bool Value);
    void SetColorProperty(TColor& Field, TColor Value);
    void SetIntegerProperty(Integer& Field, Integer Value);
    void SetDoubleProperty(Double& Field, Double Value);
    void SetSingleProperty(Single& Field, Single Value);
    void SetStringProperty(String& Field, const String& Value);

    bool AutoRepaint = false;
    bool UseZOrder = true;
    bool CancelMouse = false;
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
    TZelPrintEvent OnBeforePrint;
    // Set by the legend while it draws the series' symbols: its background, and the pen for
    // the symbols (null: each series' own pen).
    TColor LegendColor = clWhite;
    TChartPen* LegendPen = nullptr;

    bool GetCustomChartRect() const { return FCustomChartRect; }
    // Stores the flag and resets the custom rectangle; no repaint.
    void SetCustomChartRect(bool Value);
    TRect CustomChartRectangle() const { return FCustomRect; }
    void SetCustomChartRectangle(const TRect& R) { FCustomRect = R; }

    bool GetView3D() const { return FView3D; }
    bool View3D() const { return FView3D; }
    // On a change repaints and tells the listeners.
    void SetView3D(bool Value);
    TView3DOptions* GetView3DOptions() const { return FView3DOptions; }
    TView3DOptions* View3DOptions() const { return FView3DOptions; }
    void SetView3DOptions(TView3DOptions* Value) { FView3DOptions->Assign(Value); }
    TChartHiddenPen* GetBorder() const { return FBorder; }
    void SetBorder(TChartHiddenPen* Value) { FBorder->Assign(Value); }
    TFormBorderStyle GetBorderStyle() const { return FBorder->Visible() ? bsSingle : bsNone; }
    void SetBorderStyle(TFormBorderStyle Value) { FBorder->SetVisible(Value == bsSingle); }
    Integer GetBorderRound() const { return FBorderRound; }
    void SetBorderRound(Integer Value);
    TZelShadow* GetShadow() const { return FShadow; }
    void SetShadow(TZelShadow* Value) { FShadow->Assign(Value); }
    TZelEmboss* GetEmboss() const { return FEmboss; }
    void SetEmboss(TZelEmboss* Value) { FEmboss->Assign(Value); }
    TZelPanning* GetPanning() const { return FPanning; }
    // Copies only InsideBounds.
    void SetPanning(TZelPanning* Value);
    // Margins by index: 0 left, 1 top, 2 right, 3 bottom.
    Integer GetMargin(Integer Index) const { return FMargins[Index & 3]; }
    void SetMargin(Integer Index, Integer Value) { SetIntegerProperty(FMargins[Index & 3], Value); }
    TZelUnits GetMarginUnits() const { return FMarginUnits; }
    void SetMarginUnits(TZelUnits Value);

    // ---- Printing and picture export. Each draws the whole chart with the ordinary drawing
    // pass onto another canvas, without the buffer bitmap.
    // A new metafile (owned by the caller) of at least 1 x 1 pixel holding the chart.
    TMetafile* ZelCreateMetafile(bool Enhanced, const TRect& Rect);
    void DrawToMetaCanvas(TCanvas* ACanvas, const TRect& Rect);
    // Files are written aside and then put in place: a failure leaves an old file whole.
    void SaveToMetafile(const String& FileName);
    void SaveToMetafileEnh(const String& FileName);
    void SaveToMetafileRect(bool Enhanced, const String& FileName, const TRect& Rect);
    void NonBufferDraw(TCanvas* ACanvas, const TRect& Rect);
    // A new bitmap (owned by the caller) holding the chart; clDefault fills with Color,
    // white leaves the new (white) bitmap unfilled.
    TBitmap* ZelCreateBitmap();
    TBitmap* ZelCreateBitmap(TColor BackColor, const TRect& Rect, TPixelFormat PixelFormat,
                             Integer DPI);
    void SaveToBitmapFile(const String& FileName);
    void SaveToBitmapFile(const String& FileName, const TRect& Rect);
    void CopyToClipboardBitmap();
    void CopyToClipboardBitmap(const TRect& Rect);
    void CopyToClipboardMetafile(bool Enhanced);
    void CopyToClipboardMetafile(bool Enhanced, const TRect& Rect);
    // One print job with the chart in the page rectangle of PrintMargins.
    void Print();
    void PrintPortrait();
    void PrintLandscape();
    void PrintOrientation(TPrinterOrientation Orientation);
    // One print job with the chart in R (device pixels of the page).
    void PrintRect(const TRect& R);
    // The chart in R of the printer's page, inside a job the caller has begun.
    void PrintPartial(const TRect& R);
    // The chart scaled into R of any canvas.
    void PrintPartialCanvas(TCanvas* ACanvas, const TRect& R);
    void CalcMetaBounds(TRect& R, const TRect& AChartRect, Integer& WinWidth, Integer& WinHeight,
                        Integer& ViewWidth, Integer& ViewHeight);
    // The page rectangle of the chart from PrintMargins (proportional margins first when
    // PrintProportional).
    TRect ChartPrintRect();
    // Margins in percent that keep the chart's proportions on the page (the screen's size
    // stands in for a missing printer).
    TRect CalcProportionalMargins();

    // ---- Listeners
    TZelEventListeners* Listeners() const { return FListeners; }
    TZelEvent* BroadcastZelEvent(TZelEvent* Event);
    template <class E> void BroadcastZelEventClass() {
        E Ev;
        BroadcastZelEvent(&Ev);
    }
    void BroadcastMouseEvent(TZelMouseEventKind Kind, TMouseButton Button, TShiftState Shift,
                             Integer X, Integer Y);
    void RemoveListener(IZelEventListener* Listener);
    // The timing overlay drawn after each pass (owned), or null.
    TZelDebugPaint* DebugPaint() const { return FDebugPaint; }
    void SetDebugPaint(TZelDebugPaint* Value);
    // The mouse position in client coordinates.
    TPoint GetCursorPos();

    // ---- Class-library overrides
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void DblClick() override;
    void CMMouseLeave() override;
    // A change of the system colours repaints the chart.
    void CMSysColorChange() override;
    void Resize() override;
    // The size recorded when loading ended (base of the automatic font zoom).
    TPoint LoadSize() const { return FLoadSize; }

    static void Publish(TPublisher<TCustomZelPanel>& P);

protected:
    // Copies a still valid buffer to the window, or runs a whole drawing pass.
    void Paint() override;
    void WMEraseBkgnd(HDC DC) override;
    // The window keeps its own device context; a panel without colour (clNone) gets a
    // transparent window.
    void CreateParams(TCreateParams& Params) override;
    void ColorChanged() override;
    // Gives the window the rounded region of BorderRound (none for 0).
    void SetControlRounded();

private:
    TCanvas3D* FZelCanvas = nullptr;
    TChartHiddenPen* FBorder = nullptr;
    Integer FBorderRound = 0;
    TZelEmboss* FEmboss = nullptr;
    Integer FMargins[4] = {3, 4, 3, 4};
    TZelUnits FMarginUnits = muPercent;
    TZelShadow* FShadow = nullptr;
    bool FView3D = true;
    TView3DOptions* FView3DOptions = nullptr;
    TZelPanning* FPanning = nullptr;
    TZelEventListeners* FListeners = nullptr;
    TZelDebugPaint* FDebugPaint = nullptr;
    bool FCustomChartRect = false;
    TRect FCustomRect{0, 0, 0, 0};
    bool FRounding = false;
    bool FDestroying = false;
    TPoint FLoadSize{0, 0};
};

ZEL_ENUM(TPanningMode, pmNone, pmHorizontal, pmVertical, pmBoth)
ZEL_ENUM(TZelBackImageMode, pbmStretch, pbmTile, pbmCenter, pbmCustom)

// A picture drawn behind a chart panel, inside its back wall, or as the fill of a framed
// shape: stretched, tiled, centred or placed at an offset.
class TBackImage : public TZelPicture {
    ZEL_CLASS(TBackImage, TZelPicture)
public:
    TBackImage() = default;
    void Assign(TPersistent* Source) override;

    bool GetInside() const { return FInside; }
    void SetInside(bool Value);
    Integer GetLeft() const { return FLeft; }
    void SetLeft(Integer Value);
    TZelBackImageMode GetMode() const { return FMode; }
    void SetMode(TZelBackImageMode Value);
    Integer GetTop() const { return FTop; }
    void SetTop(Integer Value);
    bool HasGraphic() const { return GetGraphic() != nullptr && !GetGraphic()->GetEmpty(); }

    // Draws the picture into Rect of the panel's canvas at depth Z (0 the front plane). A
    // picture that cannot be decoded is reported once and then left out until it changes.
    void Draw(TCustomZelPanel* Panel, const TRect& Rect, Integer Z);
    bool Broken() const { return FBroken; }

    static void Publish(TPublisher<TBackImage>& P);

protected:
    void Changed(TObject* Sender) override;

private:
    void DoDraw(TCustomZelPanel* Panel, const TRect& Rect, Integer Z, bool& Clipped);
    void Notify();
    bool FBroken = false;
    bool FInside = false;
    Integer FLeft = 0;
    TZelBackImageMode FMode = pbmStretch;
    Integer FTop = 0;
};

class TCustomZelPanelExtended : public TCustomZelPanel {
    ZEL_CLASS(TCustomZelPanelExtended, TCustomZelPanel)
public:
    explicit TCustomZelPanelExtended(TComponent* AOwner);
    ~TCustomZelPanelExtended() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    // Paints shadow, emboss, background, back image (unless inside) and bevels into Rect.
    virtual void PanelPaint(const TRect& Rect);
    // The panel's colour or gradient in the front plane, corners of BorderRound.
    virtual void FillPanelRect(const TRect& Rect);
    // Fills Rect with AColor or with the panel's gradient.
    void PaintBack(const TRect& Rect, TColor AColor, Integer RoundSize);
    // The back image into Rect at depth Z, when there is one with a graphic.
    void DrawBitmap(const TRect& Rect, Integer Z);
    // Shows (or, drawn twice, removes) the rubber band of the zoom drag.
    void DrawZoomRectangle();
    // Fires OnUndoZoom, repaints and clears Zoomed.
    virtual void UndoZoom();

    TPanningMode GetAllowPanning() const { return FAllowPanning; }
    void SetAllowPanning(TPanningMode Value);
    // Made on first access.
    TZelGradient* GetGradient();
    void SetGradient(TZelGradient* Value);
    bool HasGradient() const { return FGradient != nullptr; }
    // Made on first access.
    TBackImage* GetBackImage();
    void SetBackImage(TBackImage* Value);
    // The back image exists and holds a graphic.
    bool HasBackImage() const { return FBackImage != nullptr && FBackImage->HasGraphic(); }
    // The back image, or null when it was never made.
    TBackImage* BackImageObject() const { return FBackImage; }
    bool GetBackImageInside() const { return HasBackImage() && FBackImage->GetInside(); }
    void SetBackImageInside(bool Value) { GetBackImage()->SetInside(Value); }
    TZelBackImageMode GetBackImageMode() { return GetBackImage()->GetMode(); }
    void SetBackImageMode(TZelBackImageMode Value) { GetBackImage()->SetMode(Value); }
    bool GetBackImageTransp() const;
    void SetBackImageTransp(bool Value);
    TMouseButton GetScrollMouseButton() const { return FScrollMouseButton; }
    void SetScrollMouseButton(TMouseButton Value) { FScrollMouseButton = Value; }
    TZelZoom* GetZoom() const { return FZoom; }
    void SetZoom(TZelZoom* Value) { FZoom->Assign(Value); }
    bool GetAllowZoom() const { return FZoom->Allow; }
    void SetAllowZoom(bool Value) { FZoom->Allow = Value; }
    bool GetAnimatedZoom() const { return FZoom->Animated; }
    void SetAnimatedZoom(bool Value) { FZoom->Animated = Value; }
    Integer GetAnimatedZoomSteps() const { return FZoom->AnimatedSteps; }
    void SetAnimatedZoomSteps(Integer Value) { FZoom->AnimatedSteps = Value; }
    bool Zoomed = false;

    TNotifyEvent OnAfterDraw;
    TNotifyEvent OnScroll;
    TNotifyEvent OnUndoZoom;
    TNotifyEvent OnZoom;

    static void Publish(TPublisher<TCustomZelPanelExtended>& P);

protected:
    // Until the axis panel's drawing sequence takes over, the extended panel paints its
    // background.
    void InternalDraw(const TRect& UserRect) override { PanelPaint(UserRect); }

private:
    // The shadow or emboss pass around the panel body; moves edges of R.
    void ShadowPass(TZelShadow* Shadow, TRect& R, bool Emboss);
    TPanningMode FAllowPanning = pmBoth;
    TZelGradient* FGradient = nullptr;
    TBackImage* FBackImage = nullptr;
    TMouseButton FScrollMouseButton = mbRight;
    TZelZoom* FZoom = nullptr;
};

// Draws a bevel of Width pixels inside R and deflates R (round corners when RoundSize > 0).
void DrawBevel(TCanvas3D* Canvas, TBevelCut Bevel, TRect& R, Integer Width, Integer RoundSize);

// Print margins in percent that keep a chart of CW x CH in proportion on a page of PW x PH
// pixels whose horizontal over vertical resolution is PixelRatio: the longer side of the chart
// keeps margins of 15, the other side's margins follow.
TRect ZelProportionalMargins(Integer CW, Integer CH, Integer PW, Integer PH, Double PixelRatio);

// A new 24-bit bitmap (owned by the caller) of the panel's client area drawn in the panel's
// colour, smoothed by the soften filter. The flag has no effect.
TBitmap* ZelAntiAlias(TCustomZelPanel* Panel, bool Flag = true);
