#pragma once
// The value-to-colour mapping of the 3D palette series as a settings object that any series
// can own: a hidden palette series in a hidden chart, whose repaints reach the owner series.
#include "chart/core/Chart.h"
#include "chart/series/grid/PaletteSeries.h"

// A 3D palette series that only publishes the palette settings.
class TPaletteSeries : public TCustom3DPaletteSeries {
    ZEL_CLASS(TPaletteSeries, TCustom3DPaletteSeries)
public:
    explicit TPaletteSeries(TComponent* AOwner) : TCustom3DPaletteSeries(AOwner) {}
    static void Publish(TPublisher<TPaletteSeries>& P) { PublishPalette(P); }
};

// A chart that is never shown: asking it to repaint repaints the owner series instead.
class TSpecialChart : public TCustomChart {
    ZEL_CLASS(TSpecialChart, TCustomChart)
public:
    explicit TSpecialChart(TComponent* AOwner) : TCustomChart(AOwner) {}
    void Invalidate() override;
    TChartSeries* OwnerSeries = nullptr;
};

class TSeriesColorPalette : public TPersistent {
    ZEL_CLASS(TSeriesColorPalette, TPersistent)
public:
    explicit TSeriesColorPalette(TChartSeries* AOwner);
    ~TSeriesColorPalette() override;
    // From another colour palette: its settings and palette entries.
    void Assign(TPersistent* Source) override;
    // Makes the palette and the colour range span Min .. Max, with Color for every value
    // when both mappings are off.
    void InitColors(TColor Color, Double Min, Double Max);
    // The hidden series that does the colouring.
    TPaletteSeries* Series() const { return FSeries; }
    TColor GetValueColorValue(Double Value) const { return FSeries->GetValueColorValue(Value); }

    const TCustom3DPalette& GetPalette() const { return FSeries->Palette(); }
    void SetPalette(const TCustom3DPalette& Value) { FSeries->SetPalette(Value); }

    TColor GetEndColor() const { return FSeries->GetEndColor(); }
    void SetEndColor(TColor Value) { FSeries->SetEndColor(Value); }
    TColor GetMidColor() const { return FSeries->GetMidColor(); }
    void SetMidColor(TColor Value) { FSeries->SetMidColor(Value); }
    Integer GetLegendEvery() const { return FSeries->GetLegendEvery(); }
    void SetLegendEvery(Integer Value) { FSeries->SetLegendEvery(Value); }
    Double GetPaletteMin() const { return FSeries->GetPaletteMin(); }
    void SetPaletteMin(Double Value) { FSeries->SetPaletteMin(Value); }
    Double GetPaletteStep() const { return FSeries->GetPaletteStep(); }
    void SetPaletteStep(Double Value) { FSeries->SetPaletteStep(Value); }
    Integer GetPaletteSteps() const { return FSeries->GetPaletteSteps(); }
    void SetPaletteSteps(Integer Value) { FSeries->SetPaletteSteps(Value); }
    TZelPaletteStyle GetPaletteStyle() const { return FSeries->GetPaletteStyle(); }
    void SetPaletteStyle(TZelPaletteStyle Value) { FSeries->SetPaletteStyle(Value); }
    TColor GetStartColor() const { return FSeries->GetStartColor(); }
    void SetStartColor(TColor Value) { FSeries->SetStartColor(Value); }
    bool GetUseColorRange() const { return FSeries->GetUseColorRange(); }
    void SetUseColorRange(bool Value) { FSeries->SetUseColorRange(Value); }
    bool GetUsePalette() const { return FSeries->GetUsePalette(); }
    void SetUsePalette(bool Value) { FSeries->SetUsePalette(Value); }
    bool GetUsePaletteMin() const { return FSeries->GetUsePaletteMin(); }
    void SetUsePaletteMin(bool Value) { FSeries->SetUsePaletteMin(Value); }

    static void Publish(TPublisher<TSeriesColorPalette>& P) {
        TCustom3DPaletteSeries::PublishPalette(P);
    }

private:
    TSpecialChart* FChart = nullptr;
    TPaletteSeries* FSeries = nullptr;
};
