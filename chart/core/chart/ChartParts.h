#pragma once
// The chart component's owned parts: the titles above and below the chart, the legend and
// the four walls, all framed shapes drawn by the chart's drawing pass.
#include "chart/core/ZeEngine.h"
#include "chart/core/procs/Shapes.h"

class TCustomChart;
class TZelBlend;

// A framed shape whose box the program can place (CustomPosition, Left, Top).
class TZelCustomShapePosition : public TZelCustomShape {
    ZEL_CLASS(TZelCustomShapePosition, TZelCustomShape)
public:
    explicit TZelCustomShapePosition(TCustomZelPanel* Panel) : TZelCustomShape(Panel) {}
    void Assign(TPersistent* Source) override;
    bool GetCustomPosition() const { return FCustomPosition; }
    void SetCustomPosition(bool Value);
    Integer GetLeft() const { return ShapeBounds.Left; }
    // Moves the left edge and fixes the position.
    void SetLeft(Integer Value);
    Integer GetTop() const { return ShapeBounds.Top; }
    void SetTop(Integer Value);
    static void Publish(TPublisher<TZelCustomShapePosition>& P);

protected:
    bool FCustomPosition = false;
};

// A multi-line framed text block above (AtTop) or below the chart rectangle.
class TChartTitle : public TZelCustomShapePosition {
    ZEL_CLASS(TChartTitle, TZelCustomShapePosition)
public:
    explicit TChartTitle(TCustomZelPanel* APanel);
    ~TChartTitle() override;
    void Assign(TPersistent* Source) override;

    TStrings* GetText() const;
    void SetText(TStrings* Value);
    // The first line; setting it leaves one line (none for an empty text).
    String Caption() const;
    void SetCaption(const String& Value);
    void Clear() { SetCaption(String()); }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool GetAdjustFrame() const { return FAdjustFrame; }
    void SetAdjustFrame(bool Value);
    Integer GetVertMargin() const { return FVertMargin; }
    void SetVertMargin(Integer Value);
    TChartPen* GetFrame() const { return GetPen(); }
    void SetFrame(TChartPen* Value) { SetPen(Value); }
    bool AtTop = true;

    bool Clicked(const TPoint& P) const;
    bool Clicked(Integer X, Integer Y) const { return Clicked(TPoint{X, Y}); }
    TRect GetShapeBounds() const { return ShapeBounds; }
    // Draws the block and, unless custom-positioned, takes its room from the chart rectangle.
    void DrawTitle();

    static void Publish(TPublisher<TChartTitle>& P);

private:
    void TextChanged(TObject* Sender);
    TStringList* FText;
    TAlignment FAlignment = taCenter;
    bool FAdjustFrame = true;
    Integer FVertMargin = 5;
};

// The title class of the chart's two foot titles.
class TChartFootTitle : public TChartTitle {
    ZEL_CLASS(TChartFootTitle, TChartTitle)
public:
    explicit TChartFootTitle(TCustomZelPanel* APanel);
    static void Publish(TPublisher<TChartFootTitle>& P);
};

// One of the chart's four walls: a slab of Size pixels, or a plane for Size 0, from
// StartPosition to EndPosition percent of its extent.
class TCustomChartWall : public TZelCustomShape {
    ZEL_CLASS(TCustomChartWall, TZelCustomShape)
public:
    explicit TCustomChartWall(TCustomZelPanel* APanel);
    void Assign(TPersistent* Source) override;

    bool GetAutoHide() const { return FAutoHide; }
    void SetAutoHide(bool Value);
    bool GetDark3D() const { return FDark3D; }
    void SetDark3D(bool Value);
    Integer GetEndPosition() const { return FEndPosition; }
    void SetEndPosition(Integer Value);
    Integer GetSize() const { return FSize; }
    void SetSize(Integer Value);
    Integer GetStartPosition() const { return FStartPosition; }
    void SetStartPosition(Integer Value);
    TColor DefaultColor = clDefault;
    // Sets the colour and its stored default together.
    void InitColor(TColor Value);
    bool IsColorStored() const { return GetColor() != DefaultColor; }
    // The sides of a slab are darkened.
    bool ApplyDark3D() const;
    // The chart's walls are shown, this one is visible and does not hide itself.
    bool ShouldDraw() const;
    // The vertical extent of a side wall.
    void CalcPositions(Integer& P0, Integer& P1) const;
    // Starts blending over the wall at X when it is partly transparent; null otherwise.
    TZelBlend* TryDrawWall(Integer X, Integer Bottom) const;
    void DoEndBlending(TZelBlend* Blend) const;
    // A visual block that records the wall instead of drawing it; nothing attaches one.
    TVisualBlock* Visual = nullptr;

protected:
    TCustomChart* Chart() const;
    bool FAutoHide = false;
    bool FDark3D = true;
    Integer FEndPosition = 100;
    Integer FSize = 0;
    Integer FStartPosition = 0;
};

class TChartWall : public TCustomChartWall {
    ZEL_CLASS(TChartWall, TCustomChartWall)
public:
    using TCustomChartWall::TCustomChartWall;
    static void Publish(TPublisher<TChartWall>& P);
};

class TChartBackWall : public TChartWall {
    ZEL_CLASS(TChartBackWall, TChartWall)
public:
    explicit TChartBackWall(TCustomZelPanel* APanel);
    static void Publish(TPublisher<TChartBackWall>& P);

protected:
    void InitShadow(TZelShadow* AShadow) override;
    void InitEmboss(TZelEmboss* AEmboss) override;
};
class TChartLeftWall : public TChartWall {
    ZEL_CLASS(TChartLeftWall, TChartWall)
public:
    using TChartWall::TChartWall;
    static void Publish(TPublisher<TChartLeftWall>& P);
};
class TChartBottomWall : public TChartWall {
    ZEL_CLASS(TChartBottomWall, TChartWall)
public:
    using TChartWall::TChartWall;
    static void Publish(TPublisher<TChartBottomWall>& P);
};
class TChartRightWall : public TChartWall {
    ZEL_CLASS(TChartRightWall, TChartWall)
public:
    using TChartWall::TChartWall;
    static void Publish(TPublisher<TChartRightWall>& P);
};

// The four walls of a chart.
class TChartWalls : public TPersistent {
    ZEL_CLASS(TChartWalls, TPersistent)
public:
    explicit TChartWalls(TCustomChart* AChart);
    ~TChartWalls() override;
    void Assign(TPersistent* Source) override;
    TChartBackWall* Back = nullptr;
    TChartBottomWall* Bottom = nullptr;
    TCustomChart* Chart = nullptr;
    TChartLeftWall* Left = nullptr;
    TChartRightWall* Right = nullptr;
    // The chart's View3DWalls.
    bool GetVisible() const;
    void SetVisible(bool Value);
    void Hide() { SetVisible(false); }
    void Show() { SetVisible(true); }
    // Sets the thickness of all four walls.
    void SetSize(Integer Value);
};
