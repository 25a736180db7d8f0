#pragma once
// 3D series coloured by value: a continuous colour range (EndColor at the smallest value,
// an optional MidColor, StartColor at the largest) or a palette of ascending upper values
// with colours, generated in one of six styles, set by the user, read from a text file or
// from the stored custom palette. The legend lists the palette's steps.
#include "chart/series/grid/Custom3DSeries.h"

#include <vector>

struct TGridPalette {
    Double UpToValue = 0;
    TColor Color = 0;
};
using TCustom3DPalette = std::vector<TGridPalette>;

ZEL_ENUM(TZelPaletteStyle, psPale, psStrong, psGrayScale, psInvGray, psRainbow, psCustom)

using TChartSurfaceGetColor = Event<void(TChartSeries* Sender, Integer ValueIndex, TColor& Color)>;

class TCustom3DPaletteSeries : public TCustom3DSeries {
    ZEL_CLASS(TCustom3DPaletteSeries, TCustom3DSeries)
public:
    explicit TCustom3DPaletteSeries(TComponent* AOwner);
    ~TCustom3DPaletteSeries() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    String GetEditorClass() const { return "TGrid3DSeriesEditor"; }

    // ---- Value colours
    TColor GetValueColor(Integer ValueIndex) const override;
    TColor GetValueColorValue(Double Value) const;
    // GetValueColorValue of Count values into Colors, the value range read once: for the
    // series that colour many cells at each drawing.
    void GetValueColorValues(const Double* Values, Integer Count, TColor* Colors) const;
    // The colour-range colour at Fraction, 0 (EndColor) to 1 (StartColor).
    TColor RangePercent(Double Fraction) const;
    // The colour of the first entry above Value, else of the last; the palette is not empty.
    TColor GetSurfacePaletteColor(Double Value) const;
    void CalcColorRange();
    void CalcValueRange();

    // ---- The palette
    const TCustom3DPalette& Palette() const { return FPalette; }
    // Regenerates the palette for PaletteStyle with Steps entries (0: PaletteSteps); repaints.
    void CreateDefaultPalette(Integer Steps = 0);
    // Inserts an entry after every entry whose value is not above Value; returns its index.
    Integer AddPalette(Double Value, TColor Color);
    // Regenerates the palette and recolours its entries with Colors in turn; repaints.
    void AddPalette(const std::vector<TColor>& Colors);
    void ClearPalette() { FPalette.clear(); }
    void SetPalette(const TCustom3DPalette& Entries) { FPalette = Entries; }
    void InvertPalette();
    void GeneratePalette();
    void CreateRangePalette();
    void CheckPaletteEmpty();
    // Reads a palette text file. The palette is replaced only when the whole file reads and
    // holds at least one entry: a missing file or a bad line raises, and such a file or one
    // without entries leaves the previous palette as it was.
    void LoadPaletteFromFile(const String& FileName);
    void SavePaletteToFile(const String& FileName);

    // ---- Settings
    TColor GetStartColor() const { return FStartColor; }
    void SetStartColor(TColor Value);
    TColor GetMidColor() const { return FMidColor; }
    void SetMidColor(TColor Value);
    TColor GetEndColor() const { return FEndColor; }
    void SetEndColor(TColor Value);
    bool GetUseColorRange() const { return FUseColorRange; }
    void SetUseColorRange(bool Value);
    bool GetUsePalette() const { return FUsePalette; }
    void SetUsePalette(bool Value);
    TZelPaletteStyle GetPaletteStyle() const { return FPaletteStyle; }
    void SetPaletteStyle(TZelPaletteStyle Value);
    Integer GetPaletteSteps() const { return FPaletteSteps; }
    // Above MaxPaletteSteps raises ChartException: more steps than any screen shows.
    void SetPaletteSteps(Integer Value);
    static constexpr Integer MaxPaletteSteps = 10000;
    Double GetPaletteStep() const { return FPaletteStep; }
    void SetPaletteStep(Double Value);
    Double GetPaletteMin() const { return FPaletteMin; }
    void SetPaletteMin(Double Value);
    bool GetUsePaletteMin() const { return FUsePaletteMin; }
    void SetUsePaletteMin(bool Value);
    Integer GetLegendEvery() const { return FLegendEvery; }
    void SetLegendEvery(Integer Value);
    TChartSurfaceGetColor OnGetColor;

    // ---- Series behaviour
    void DoBeforeDrawChart() override;
    void AddValues(TChartSeries* Source) override;

    // ---- Legend: the palette's steps, highest first
    Integer CountLegendItems() override;
    Integer LegendPaletteIndex(Integer Row) const;
    String LegendString(Integer LegendIndex, TLegendTextStyle LegendTextStyle) override;
    TColor LegendItemColor(Integer LegendIndex) const override;
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;

    // ---- Gallery
    void PrepareForGallery(bool IsEnabled) override;
    void SetGalleryPalette();
    void GalleryChanged3D(bool Is3D) override;
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;

    // Publishes the palette settings for the descendants that show them.
    template <class T> static void PublishPalette(TPublisher<T>& P) {
        P.Property("EndColor", &T::GetEndColor, &T::SetEndColor, TypeInfoTColor())
            .Default(clWhite);
        P.Property("LegendEvery", &T::GetLegendEvery, &T::SetLegendEvery).Default(1);
        P.Property("MidColor", &T::GetMidColor, &T::SetMidColor, TypeInfoTColor()).Default(clNone);
        P.Property("PaletteMin", &T::GetPaletteMin, &T::SetPaletteMin).Default(0.0);
        P.Property("PaletteStep", &T::GetPaletteStep, &T::SetPaletteStep).Default(0.0);
        P.Property("PaletteSteps", &T::GetPaletteSteps, &T::SetPaletteSteps).Default(32);
        P.Property("PaletteStyle", &T::GetPaletteStyle, &T::SetPaletteStyle).Default(psPale);
        P.Property("StartColor", &T::GetStartColor, &T::SetStartColor, TypeInfoTColor())
            .Default(0x800000);
        P.Property("UseColorRange", &T::GetUseColorRange, &T::SetUseColorRange).Default(true);
        P.Property("UsePalette", &T::GetUsePalette, &T::SetUsePalette).Default(false);
        P.Property("UsePaletteMin", &T::GetUsePaletteMin, &T::SetUsePaletteMin).Default(false);
    }

protected:
    // A cleared series drops a palette made from its points (a custom one stays).
    void AfterClear() override;
    TColor FEndColor = clWhite;
    TColor FMidColor = clNone;
    TCustom3DPalette FPalette;
    Integer FLegendEvery = 1;
    Double FPaletteMin = 0;
    Double FPaletteStep = 0;
    Integer FPaletteSteps = 32;
    TZelPaletteStyle FPaletteStyle = psPale;
    TColor FStartColor = 0x800000;
    bool FUseColorRange = true;
    bool FUsePalette = false;
    bool FUsePaletteMin = false;

public:
    // The stored "CustomPalette": a 32-bit count, then per entry the value (8-byte double)
    // and the colour (4 bytes). A count the bytes cannot hold raises EReadError and leaves
    // the palette as it was.
    void ReadCustomPalette(TStream* Stream);
    void WriteCustomPalette(TStream* Stream);

protected:
    // The custom palette as a layout stored it, not generated since. The points the series
    // takes from its sources as the reading ends leave it as it is: it was made from the
    // points the series had when it was written, and points that were not stored (sample
    // values) do not come back.
    bool KeepsPaletteAsRead() const;
    bool FPaletteAsRead = false;

private:
    // Per channel (red, green, blue): first difference, EndColor's, MidColor's, second
    // difference.
    struct TChannelRange {
        Integer D = 0, E = 0, M = 0, D2 = 0;
    };
    TChannelRange FRange[3];
    // The colour-range channels at Fraction, 0 to 1, before they are cut to bytes.
    static void RangeChannels(const TChannelRange* R, bool Mid, Double Fraction, Int64 (&V)[3]);
    // The colour-range colour at Fraction, 0 to 1.
    static TColor RangeColor(const TChannelRange* R, bool Mid, Double Fraction);
    // The colour range over fractions in RangeBins bins, entry K for K / RangeBins up to the
    // next bin: its colour where the bin's two ends have the same channels (each channel
    // grows one way across a bin, so every fraction inside has them too), clNone where the
    // colour changes inside the bin. Made on first use after the colours change.
    static constexpr Integer RangeBins = 4096;
    const TColor* RangeTable(bool Mid) const;
    mutable std::vector<TColor> FRangeTable;
    mutable bool FRangeTableMid = false;
    Double FIRange = 0;
    // Wave divisors of the pale and strong palettes.
    Double FWave[3] = {2, 1, 1};
};
