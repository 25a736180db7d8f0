#pragma once
// Framed shapes: the brush-and-pen base of a chart's decorations and the framed box
// (rectangle, rounded rectangle or ellipse) with fill or picture, frame, bevel, shadow, emboss
// and transparency, optionally rotated and drawn at a depth of the 3D canvas.
#include "chart/core/procs/Panel.h"

ZEL_ENUM(TChartObjectShapeStyle, fosRectangle, fosRoundRectangle, fosEllipse)
ZEL_ENUM(TTextFormat, ttfNormal, ttfHtml)

using TBevelWidth = Integer;

class TZelCustomShapeBrushPen : public TPersistent {
    ZEL_CLASS(TZelCustomShapeBrushPen, TPersistent)
public:
    TZelCustomShapeBrushPen();
    ~TZelCustomShapeBrushPen() override;
    // From any brush-and-pen base: brush, pen and Visible.
    void Assign(TPersistent* Source) override;

    TChartBrush* GetBrush() const { return FBrush; }
    void SetBrush(TChartBrush* Value) { FBrush->Assign(Value); }
    TChartPen* GetPen() const { return FPen; }
    void SetPen(TChartPen* Value) { FPen->Assign(Value); }
    bool GetVisible() const { return FVisible; }
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    // Set by owners that make the shape hidden: then a visible shape is stored, so that it is
    // visible again when read back, and a hidden one is not, as it reads back hidden anyway.
    bool MadeHidden = false;
    bool IsVisibleStored() const;
    TCustomZelPanel* ParentChart() const { return FParentChart; }
    TCustomZelPanel* GetParentChart() const { return FParentChart; }
    // Only stores the panel.
    virtual void SetParent(TCustomZelPanel* Value) { FParentChart = Value; }
    // The class of the brush the base makes.
    virtual TClass GetBrushClass() const { return TChartBrush::StaticClass(); }

    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Invalidates the parent panel, when there is one.
    void Repaint();
    void CanvasChanged(TObject* Sender);

    static void Publish(TPublisher<TZelCustomShapeBrushPen>& P);

protected:
    // Makes brush and pen (with the repaint callback); descendants call it from their
    // constructor once their own brush class is known.
    void InitBrushPen();
    TChartBrush* FBrush = nullptr;
    TCustomZelPanel* FParentChart = nullptr;
    TChartPen* FPen = nullptr;
    bool FVisible = true;
};

class TZelCustomShape : public TZelCustomShapeBrushPen {
    ZEL_CLASS(TZelCustomShape, TZelCustomShapeBrushPen)
public:
    explicit TZelCustomShape(TCustomZelPanel* Panel);
    ~TZelCustomShape() override;
    // From another framed shape its own settings, then brush, pen and Visible.
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    TBevelCut GetBevel() const { return FBevel; }
    void SetBevel(TBevelCut Value);
    TBevelWidth GetBevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(TBevelWidth Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TZelFont* GetFont() const { return FFont; }
    void SetFont(TZelFont* Value) { FFont->Assign(Value); }
    Integer GetRoundSize() const { return FRoundSize; }
    // Above 0 switches the style to a rounded rectangle.
    void SetRoundSize(Integer Value);
    TChartObjectShapeStyle GetShapeStyle() const { return FShapeStyle; }
    void SetShapeStyle(TChartObjectShapeStyle Value);
    TTextFormat GetTextFormat() const { return FTextFormat; }
    void SetTextFormat(TTextFormat Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool DefaultTransparent = false;
    bool IsTransparentStored() const { return FTransparent != DefaultTransparent; }
    // Sets Transparent and its stored default together.
    void InitTransparent(bool Value);
    void SetVisible(bool Value) override;
    TZelTransparency GetTransparency() const { return FTransparency; }
    void SetTransparency(TZelTransparency Value);

    // Made on first access; null frees.
    TZelEmboss* GetEmboss();
    void SetEmboss(TZelEmboss* Value);
    bool HasEmboss() const { return FEmboss != nullptr; }
    TBackImage* GetPicture();
    void SetPicture(TBackImage* Value);
    bool HasPicture() const { return FPicture != nullptr; }
    TZelShadow* GetShadow() const { return FShadow; }
    void SetShadow(TZelShadow* Value);

    TZelGradient* GetGradient() { return FBrush->GetGradient(); }
    bool HasGradient() const { return FBrush->HasGradient(); }
    void SetGradient(TZelGradient* Value) { FBrush->SetGradient(Value); }
    TColor GetShadowColor() const { return FShadow->GetColor(); }
    void SetShadowColor(TColor Value) { FShadow->SetColor(Value); }
    Integer GetShadowSize() const { return FShadow->GetSize(); }
    void SetShadowSize(Integer Value) { FShadow->SetSize(Value); }

    TRect ShapeBounds{0, 0, 0, 0};
    Integer GetWidth() const { return ShapeBounds.Right - ShapeBounds.Left + 1; }
    void SetWidth(Integer Value) { ShapeBounds.Right = ShapeBounds.Left + Value - 1; }
    Integer GetHeight() const { return ShapeBounds.Bottom - ShapeBounds.Top + 1; }
    void SetHeight(Integer Value) { ShapeBounds.Bottom = ShapeBounds.Top + Value - 1; }

    // The box at ShapeBounds, unrotated, in the front plane.
    void Draw();
    // The box on the parent panel, rotated by Angle degrees (counter-clockwise), at depth Z.
    void DrawRectRotated(const TRect& Rect, Integer Angle = 0, Integer Z = 0);
    void DrawRectRotated(TCustomZelPanel* Panel, const TRect& Rect, Integer Angle = 0,
                         Integer Z = 0);
    // The corners of Rect rotated by Angle degrees about its centre: top-left, top-right,
    // bottom-right, bottom-left.
    static void RectToFourPoints(const TRect& Rect, Double Angle, TPoint (&Points)[4]);

    static void Publish(TPublisher<TZelCustomShape>& P);

protected:
    virtual void InitShadow(TZelShadow* AShadow);
    virtual void InitEmboss(TZelEmboss* AEmboss);

private:
    void DrawBox(TCanvas3D* C, const TRect& R, Integer Angle, Integer Z, bool FullRotation);
    void ShadowPass(TCustomZelPanel* Panel, TZelShadow* O, Integer Direction, const TRect& R,
                    Integer Angle, Integer Z);

    TBevelCut FBevel = bvNone;
    TBevelWidth FBevelWidth = 2;
    TColor FColor = clWhite;
    TZelFont* FFont = nullptr;
    Integer FRoundSize = 16;
    TChartObjectShapeStyle FShapeStyle = fosRectangle;
    TTextFormat FTextFormat = ttfNormal;
    bool FTransparent = false;
    TZelEmboss* FEmboss = nullptr;
    TBackImage* FPicture = nullptr;
    TZelShadow* FShadow = nullptr;
    TZelTransparency FTransparency = 0;
};

// The framed shape as the chart's legend title publishes it.
class TZelShape : public TZelCustomShape {
    ZEL_CLASS(TZelShape, TZelCustomShape)
public:
    explicit TZelShape(TCustomZelPanel* Panel) : TZelCustomShape(Panel) {}
    static void Publish(TPublisher<TZelShape>& P);
};
