#pragma once
// The chart component's owned parts: the titles above and below the chart, the legend and
// the four walls. They keep their settings here; their drawing comes with the chart's
// drawing pass.
#include "chart/core/ZeEngine.h"

class TCustomChart;

// A multi-line text block above or below the chart.
class TChartTitle : public TPersistent {
    ZEL_CLASS(TChartTitle, TPersistent)
public:
    explicit TChartTitle(TCustomZelPanel* APanel);
    ~TChartTitle() override;
    void Assign(TPersistent* Source) override;

    TStrings* GetText() const;
    void SetText(TStrings* Value);
    // The lines joined, as the game sets and reads them.
    String Caption() const;
    void SetCaption(const String& Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool GetAdjustFrame() const { return FAdjustFrame; }
    void SetAdjustFrame(bool Value);
    void Repaint();

    static void Publish(TPublisher<TChartTitle>& P);

private:
    void TextChanged(TObject* Sender);
    TCustomZelPanel* FPanel;
    TStringList* FText;
    bool FVisible = true;
    TAlignment FAlignment = taCenter;
    bool FAdjustFrame = true;
};

// The title class of the chart's two foot titles.
class TChartFootTitle : public TChartTitle {
    ZEL_CLASS(TChartFootTitle, TChartTitle)
public:
    explicit TChartFootTitle(TCustomZelPanel* APanel) : TChartTitle(APanel) {}
};

// The legend box of a chart.
class TChartLegend : public TPersistent {
    ZEL_CLASS(TChartLegend, TPersistent)
public:
    explicit TChartLegend(TCustomZelPanel* APanel) : FPanel(APanel) {}
    void Assign(TPersistent* Source) override;
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    static void Publish(TPublisher<TChartLegend>& P);

private:
    TCustomZelPanel* FPanel;
    bool FVisible = true;
};

// One of the chart's four 3D walls.
class TChartWall : public TPersistent {
    ZEL_CLASS(TChartWall, TPersistent)
public:
    explicit TChartWall(TCustomZelPanel* APanel);
    ~TChartWall() override;
    void Assign(TPersistent* Source) override;
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    Integer GetSize() const { return FSize; }
    void SetSize(Integer Value);
    TChartBrush* GetBrush() const { return FBrush; }
    void SetBrush(TChartBrush* Value) { FBrush->Assign(Value); }
    TChartPen* GetPen() const { return FPen; }
    void SetPen(TChartPen* Value) { FPen->Assign(Value); }
    TColor DefaultColor = clSilver;
    bool IsColorStored() const { return FColor != DefaultColor; }
    void CanvasChanged(TObject* Sender);
    static void Publish(TPublisher<TChartWall>& P);

protected:
    TCustomZelPanel* FPanel;
    TChartBrush* FBrush = nullptr;
    TChartPen* FPen = nullptr;
    bool FVisible = true;
    TColor FColor = clSilver;
    bool FTransparent = false;
    Integer FSize = 0;
};

class TChartBackWall : public TChartWall {
    ZEL_CLASS(TChartBackWall, TChartWall)
public:
    explicit TChartBackWall(TCustomZelPanel* APanel) : TChartWall(APanel) { FTransparent = true; }
    static void Publish(TPublisher<TChartBackWall>& P);
};
class TChartLeftWall : public TChartWall {
    ZEL_CLASS(TChartLeftWall, TChartWall)
public:
    explicit TChartLeftWall(TCustomZelPanel* APanel);
};
class TChartBottomWall : public TChartWall {
    ZEL_CLASS(TChartBottomWall, TChartWall)
public:
    explicit TChartBottomWall(TCustomZelPanel* APanel);
};
class TChartRightWall : public TChartWall {
    ZEL_CLASS(TChartRightWall, TChartWall)
public:
    explicit TChartRightWall(TCustomZelPanel* APanel);
    static void Publish(TPublisher<TChartRightWall>& P);
};

// The four walls of a chart.
class TChartWalls : public TPersistent {
    ZEL_CLASS(TChartWalls, TPersistent)
public:
    explicit TChartWalls(TCustomZelPanel* APanel);
    ~TChartWalls() override;
    void Assign(TPersistent* Source) override;
    TChartBackWall* Back = nullptr;
    TChartLeftWall* Left = nullptr;
    TChartBottomWall* Bottom = nullptr;
    TChartRightWall* Right = nullptr;
};
