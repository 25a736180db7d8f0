// 3D palette series: the colour range, palette generation and lookup, the legend of palette
// steps and the gallery settings.
#include "chart/series/grid/PaletteSeries.h"
#include "platform/classes/FreeWatch.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"

#include <algorithm>
#include <cmath>

namespace {
Integer Channel(TColor C, Integer I) {
    return static_cast<Integer>((static_cast<uint32_t>(C) >> (8 * I)) & 0xFF);
}
TColor PackRGB(Integer R, Integer G, Integer B) {
    return static_cast<TColor>(R | (G << 8) | (B << 16));
}
// Ties to even in double precision, without a library call: adding and taking away
// 1.5 * 2^52 leaves an integer in the default rounding mode, exact for the small products
// here (|V| < 2^51). Every cell of a grid takes three of these.
inline Int64 RoundD(Double V) {
    constexpr Double Shift = 6755399441055744.0;
    // For example 2.5 gives 2 and 3.5 gives 4, and negative products round the same way, so -127.5
    // gives -128.
    return static_cast<Int64>((V + Shift) - Shift);
}
} // namespace

// Builds FRange from the default colours and sets FIRange, because CalcColorRange also calls
// CalcValueRange.
TCustom3DPaletteSeries::TCustom3DPaletteSeries(TComponent* AOwner) : TCustom3DSeries(AOwner) {
    CalcColorRange();
}

TCustom3DPaletteSeries::~TCustom3DPaletteSeries() {
    FPalette.clear();
}

// Only another palette series passes on its colours and palette; any other source goes to the base
// Assign alone.
void TCustom3DPaletteSeries::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TCustom3DPaletteSeries*>(Source)) {
        FUsePalette = S->FUsePalette;
        FUseColorRange = S->FUseColorRange;
        FStartColor = S->FStartColor;
        FEndColor = S->FEndColor;
        FMidColor = S->FMidColor;
        FLegendEvery = S->FLegendEvery;
        FPaletteSteps = S->FPaletteSteps;
        FPalette = S->FPalette;
        FUsePaletteMin = S->FUsePaletteMin;
        FPaletteStep = S->FPaletteStep;
        FPaletteMin = S->FPaletteMin;
        FPaletteStyle = S->FPaletteStyle;
        // The copied palette was not read from this series' layout, so AddValues must not keep it
        // as read.
        FPaletteAsRead = false;
        // Rebuilds FRange from the copied colours and drops the cached range table.
        CalcColorRange();
    }
    TCustom3DSeries::Assign(Source);
}

// ---- Colours -----------------------------------------------------------------------------------

void TCustom3DPaletteSeries::CalcColorRange() {
    // An empty table fails the size check in RangeTable, so the next lookup rebuilds it from the
    // new colours.
    FRangeTable.clear();
    for (Integer I = 0; I < 3; ++I) {
        TChannelRange& R = FRange[I];
        // Without a MidColor, D is StartColor minus EndColor, so fraction 1 gives StartColor; with
        // the defaults (EndColor white, StartColor 0x800000), red and green get D = -255 and blue
        // gets 128 - 255 = -127.
        R.E = Channel(FEndColor, I);
        if (FMidColor == clNone) {
            R.D = Channel(FStartColor, I) - R.E;
        } else {
            // With a MidColor, D covers EndColor to MidColor and D2 covers MidColor to StartColor;
            // M and D2 are only read when Mid is true.
            R.M = Channel(FMidColor, I);
            R.D = R.M - R.E;
            R.D2 = Channel(FStartColor, I) - R.M;
        }
    }
    CalcValueRange();
}

void TCustom3DPaletteSeries::CalcValueRange() {
    const Double Range = MandatoryValueList()->Range();
    // A zero or non-finite range stores 0, which GetValueColorValue turns into EndColor for every
    // value; a range of 50 stores 0.02.
    FIRange = (Range == 0 || !std::isfinite(Range)) ? 0 : 1.0 / Range;
}

// Each channel runs from EndColor's (through MidColor's when there is one) by its difference.
inline void TCustom3DPaletteSeries::RangeChannels(const TChannelRange* R, bool Mid,
                                                  Double Fraction, Int64 (&V)[3]) {
    for (Integer I = 0; I < 3; ++I) {
        // Without a MidColor, red from white at 0.5 is 255 + RoundD(-127.5) = 127. With one,
        // fractions below 0.5 cover the first half at double speed, and 0.5 itself starts the
        // second formula and gives M exactly.
        if (!Mid)
            V[I] = R[I].E + RoundD(R[I].D * Fraction);
        else if (Fraction < 0.5)
            V[I] = R[I].E + RoundD(2 * Fraction * R[I].D);
        else
            V[I] = R[I].M + RoundD((Fraction - 0.5) * 2 * R[I].D2);
    }
}

// The result keeps the low eight bits of each channel, as a byte would.
inline TColor TCustom3DPaletteSeries::RangeColor(const TChannelRange* R, bool Mid,
                                                 Double Fraction) {
    Int64 V[3];
    RangeChannels(R, Mid, Fraction, V);
    return PackRGB(static_cast<Integer>(V[0] & 0xFF), static_cast<Integer>(V[1] & 0xFF),
                   static_cast<Integer>(V[2] & 0xFF));
}

const TColor* TCustom3DPaletteSeries::RangeTable(bool Mid) const {
    // The cache is reused only when it is full size and was built for the same MidColor choice;
    // the colour setters empty it through CalcColorRange.
    if (FRangeTable.size() == static_cast<size_t>(RangeBins) + 1 && FRangeTableMid == Mid)
        return FRangeTable.data();
    FRangeTable.resize(static_cast<size_t>(RangeBins) + 1);
    FRangeTableMid = Mid;
    // The bins' ends are exact: RangeBins is a power of two. With a MidColor the change of
    // formula at 0.5 falls on a bin's start.
    for (Integer K = 0; K < RangeBins; ++K) {
        // Bin K covers fractions from K / 4096 up to, but not including, (K + 1) / 4096; Hi is the
        // largest double below the next bin's start.
        const Double Lo = Double(K) / RangeBins;
        const Double Hi = std::nextafter(Double(K + 1) / RangeBins, 0.0);
        Int64 A[3], B[3];
        RangeChannels(FRange, Mid, Lo, A);
        RangeChannels(FRange, Mid, Hi, B);
        // clNone marks a bin whose colour changes inside it, so lookups in that bin compute the
        // colour exactly.
        FRangeTable[K] = (A[0] == B[0] && A[1] == B[1] && A[2] == B[2])
                             ? RangeColor(FRange, Mid, Lo)
                             : clNone;
    }
    // The extra last entry serves fraction exactly 1, which scales to index 4096.
    FRangeTable[RangeBins] = RangeColor(FRange, Mid, 1.0);
    return FRangeTable.data();
}

TColor TCustom3DPaletteSeries::RangePercent(Double Fraction) const {
    // A value that is no number takes the first colour rather than reaching the rounding.
    if (!(Fraction >= 0)) Fraction = 0;
    // The clamp keeps RangeColor inside the range, so each channel stays between its two end
    // colours.
    if (Fraction > 1) Fraction = 1;
    return RangeColor(FRange, FMidColor != clNone, Fraction);
}

TColor TCustom3DPaletteSeries::GetSurfacePaletteColor(Double Value) const {
    // The scan is linear. With entries 10 (red) and 20 (green), value 5 gives red, 10 gives green
    // because 10 is not above 10, and 25 gives green from the last entry. Callers must keep the
    // palette non-empty, as GetValueColorValue checks.
    for (const TGridPalette& P : FPalette)
        if (P.UpToValue > Value) return P.Color;
    return FPalette.back().Color;
}

TColor TCustom3DPaletteSeries::GetValueColorValue(Double Value) const {
    TChartValueList* L = MandatoryValueList();
    // The colour range wins over the palette; with neither in use, or with an empty palette, the
    // series colour is returned.
    if (FUseColorRange) {
        if (FIRange == 0) return FEndColor;
        const Double D = Value - L->MinValue();
        // Below the range, or no number at all.
        if (!(D >= 0)) return FEndColor;
        // Values above the maximum take StartColor; with Min 0 and Max 200, value 50 gives D *
        // FIRange = 0.25.
        if (L->MaxValue() < Value) return FStartColor;
        // The min guards against rounding in D * FIRange giving slightly more than 1 at the
        // maximum.
        return RangePercent(std::min(1.0, D * FIRange));
    }
    if (FUsePalette && !FPalette.empty()) return GetSurfacePaletteColor(Value);
    return SeriesColor();
}

void TCustom3DPaletteSeries::GetValueColorValues(const Double* Values, Integer Count,
                                                 TColor* Colors) const {
    // The fast path needs the colour range with a non-zero range; every other case goes value by
    // value through GetValueColorValue, which also maps a zero range to EndColor.
    if (FUseColorRange && FIRange != 0) {
        TChartValueList* L = MandatoryValueList();
        const Double Min = L->MinValue(), Max = L->MaxValue();
        const bool Mid = FMidColor != clNone;
        // The table is fetched once for the whole batch; the bounds and MidColor check are also
        // read once.
        const TColor* Table = RangeTable(Mid);
        for (Integer I = 0; I < Count; ++I) {
            const Double V = Values[I], D = V - Min;
            if (!(D >= 0)) {
                Colors[I] = FEndColor;
            } else if (Max < V) {
                Colors[I] = FStartColor;
            } else {
                // For 0 <= F <= 1 scaling by the bin count is exact and picks F's bin.
                const Double F = std::min(1.0, D * FIRange);
                // F = 0.25 picks entry 1024. Both the table entries and the fallback come from
                // RangeColor, so the results match GetValueColorValue.
                const TColor T = F >= 0 ? Table[static_cast<size_t>(F * RangeBins)] : clNone;
                Colors[I] = T != clNone ? T : RangeColor(FRange, Mid, F);
            }
        }
        return;
    }
    for (Integer I = 0; I < Count; ++I)
        Colors[I] = GetValueColorValue(Values[I]);
}

TColor TCustom3DPaletteSeries::GetValueColor(Integer ValueIndex) const {
    TColor Result = InternalColor(ValueIndex);
    // clDefault means the point has no colour of its own; palette and range colours apply only
    // while ColorEachPoint is off.
    if (Result == clDefault) {
        if (!GetColorEachPoint() && (FUseColorRange || FUsePalette))
            Result = GetValueColorValue(MandatoryValueList()->Value[ValueIndex]);
        else
            Result = TCustom3DSeries::GetValueColor(ValueIndex);
    }
    // The handler gets the final colour by reference and can replace it for each point.
    if (OnGetColor)
        OnGetColor(const_cast<TCustom3DPaletteSeries*>(this), ValueIndex, Result);
    return Result;
}

// ---- The palette -------------------------------------------------------------------------------

Integer TCustom3DPaletteSeries::AddPalette(Double Value, TColor Color) {
    // The first entry above Value; equal values keep the order of insertion.
    auto It = std::upper_bound(FPalette.begin(), FPalette.end(), Value,
                               [](Double V, const TGridPalette& P) { return V < P.UpToValue; });
    // The index is taken before the insert because inserting can invalidate It; adding 20 to
    // values 10, 20, 20 returns 3.
    const Integer Index = static_cast<Integer>(It - FPalette.begin());
    FPalette.insert(It, TGridPalette{Value, Color});
    return Index;
}

void TCustom3DPaletteSeries::AddPalette(const std::vector<TColor>& Colors) {
    if (Colors.empty()) return;
    // This regenerates the entries' values for the current style and repaints, and then the
    // colours are overwritten.
    CreateDefaultPalette(0);
    // The colours repeat in turn: three colours over five entries give c0, c1, c2, c0, c1.
    for (size_t I = 0; I < FPalette.size(); ++I)
        FPalette[I].Color = Colors[I % Colors.size()];
    Repaint();
}

void TCustom3DPaletteSeries::CreateDefaultPalette(Integer Steps) {
    FPaletteAsRead = false;
    // Steps 0 means PaletteSteps, and a negative count becomes 0.
    const Integer N = std::max(0, Steps == 0 ? FPaletteSteps : Steps);
    TChartValueList* L = MandatoryValueList();
    Double Step = FPaletteStep;
    // With no fixed step, N entries span the value range: range 100 with 32 steps gives 100 / 31,
    // so the last entry lands 100 above Start. For one or no steps the divisor is 1.
    if (Step == 0) Step = L->Range() / std::max(1, N - 1);
    const Double Start = FUsePaletteMin ? FPaletteMin : L->MinValue();
    // The custom style keeps its colours and only recomputes the values; new entries repeat the
    // old colours, so with 4 old entries, entries 4 and 5 take the colours of 0 and 1. They take 0
    // when there were none.
    if (FPaletteStyle == psCustom) {
        const size_t Old = FPalette.size();
        FPalette.resize(N);
        for (Integer I = 0; I < N; ++I) {
            FPalette[I].UpToValue = Start + I * Step;
            if (static_cast<size_t>(I) >= Old) FPalette[I].Color = Old > 0 ? FPalette[I % Old].Color : 0;
        }
    } else {
        FPalette.clear();
        FPalette.reserve(N);
        std::vector<TColor> Saved;
        TCustomAxisPanel* Chart = FParentChart;
        // GetDefaultColor reads the chart's ColorPalette, so the rainbow table is swapped in for
        // the loop and the saved palette is restored after it.
        if (FPaletteStyle == psRainbow && Chart != nullptr) {
            // The chart's own colour palette is kept through the rainbow generation.
            Saved = Chart->ColorPalette;
            Chart->ColorPalette.assign(std::begin(RainbowPalette), std::end(RainbowPalette));
        }
        for (Integer I = 0; I < N; ++I) {
            TColor C = 0;
            switch (FPaletteStyle) {
            case psPale:
            case psStrong: {
                // Pale spans half a sine period over the N entries and strong a full one; each
                // channel is (wave + 1) * 127, from 0 to 254. Red divides by FWave[0] = 2, so it
                // changes half as fast.
                const Double F = (FPaletteStyle == psPale ? Pi : 2 * Pi) / N;
                const Double V = I * F;
                C = PackRGB(static_cast<Integer>(Trunc((std::sin(V / FWave[0]) + 1) * 127)),
                            static_cast<Integer>(Trunc((std::sin(V / FWave[1]) + 1) * 127)),
                            static_cast<Integer>(Trunc((std::cos(V / FWave[2]) + 1) * 127)));
                break;
            }
            case psGrayScale:
            case psInvGray: {
                // The first entry is black and the last stays below white: with 32 entries, I = 31
                // gives Round(247.03) = 247. InvGray reverses this, starting at 255.
                Integer G = static_cast<Integer>(Round(I * 255.0 / N));
                if (FPaletteStyle == psInvGray) G = 255 - G;
                C = PackRGB(G, G, G);
                break;
            }
            case psRainbow:
                // With no chart, the rainbow entries are skipped and the palette stays empty.
                if (Chart == nullptr) continue;
                C = Chart->GetDefaultColor(I);
                break;
            case psCustom:
                break;
            }
            AddPalette(Start + I * Step, C);
        }
        if (FPaletteStyle == psRainbow && Chart != nullptr) Chart->ColorPalette = Saved;
    }
    Repaint();
}

void TCustom3DPaletteSeries::InvertPalette() {
    const size_t N = FPalette.size();
    // Only the colours swap, so the values stay ascending; for an odd count the middle entry keeps
    // its colour.
    for (size_t K = 0; K < N / 2; ++K)
        std::swap(FPalette[K].Color, FPalette[N - 1 - K].Color);
    Repaint();
}

void TCustom3DPaletteSeries::GeneratePalette() {
    // Each entry takes whatever GetValueColorValue gives for its own value, which depends on
    // whether the colour range or the palette is in use; the palette is changed in place while
    // being read.
    for (TGridPalette& P : FPalette)
        P.Color = GetValueColorValue(P.UpToValue);
}

void TCustom3DPaletteSeries::CreateRangePalette() {
    TChartValueList* L = MandatoryValueList();
    const Double R = L->Range();
    const Double Min = L->MinValue();
    FPalette.clear();
    // Entries run from I = 1, so the first lies one step above Min and the last is Max: Min 0,
    // range 100 and 4 steps give 25, 50, 75 and 100, at fractions 0.25 to 1.
    for (Integer I = 1; I <= FPaletteSteps; ++I) {
        // A zero, negative or non-number range gives every entry the value Min and EndColor's red,
        // green and blue.
        if (R > 0)
            AddPalette(Min + I * R / FPaletteSteps,
                       RangePercent(static_cast<Double>(I) / FPaletteSteps));
        else
            AddPalette(Min, PackRGB(Channel(FEndColor, 0), Channel(FEndColor, 1),
                                    Channel(FEndColor, 2)));
    }
}

void TCustom3DPaletteSeries::CheckPaletteEmpty() {
    // With no points, nothing is generated from an empty value list.
    if (Count() > 0 && FPalette.empty()) CreateDefaultPalette(0);
}

// ---- Settings ----------------------------------------------------------------------------------

void TCustom3DPaletteSeries::SetStartColor(TColor Value) {
    SetColorProperty(FStartColor, Value);
    CalcColorRange();
}
void TCustom3DPaletteSeries::SetMidColor(TColor Value) {
    SetColorProperty(FMidColor, Value);
    CalcColorRange();
}
void TCustom3DPaletteSeries::SetEndColor(TColor Value) {
    SetColorProperty(FEndColor, Value);
    CalcColorRange();
}
// Switching a colour source on stops the points' own colours, except while a layout is read:
// the layout holds ColorEachPoint as it was saved, whichever of the two it reads first.
void TCustom3DPaletteSeries::SetUseColorRange(bool Value) {
    SetBooleanProperty(FUseColorRange, Value);
    // The point colour is only switched off while no layout is being read.
    if (Value && !IsLoading()) SetColorEachPoint(false);
}
void TCustom3DPaletteSeries::SetUsePalette(bool Value) {
    SetBooleanProperty(FUsePalette, Value);
    if (Value) {
        if (!IsLoading()) SetColorEachPoint(false);
        // Switching the palette on fills it at once when the series already has points.
        CheckPaletteEmpty();
    }
}
void TCustom3DPaletteSeries::SetPaletteStyle(TZelPaletteStyle Value) {
    if (FPaletteStyle == Value) return;
    FPaletteStyle = Value;
    // A generated palette is dropped and rebuilt by CheckPaletteEmpty before the next drawing; a
    // custom one keeps its entries.
    if (Value != psCustom) FPalette.clear();
    Repaint();
}
void TCustom3DPaletteSeries::SetPaletteSteps(Integer Value) {
    // This raises above MaxPaletteSteps before anything changes.
    CheckValueLimit(Value, MaxPaletteSteps, "PaletteSteps");
    FPaletteSteps = Value;
    CreateDefaultPalette(0);
}
void TCustom3DPaletteSeries::SetPaletteStep(Double Value) {
    FPaletteStep = Value;
    CreateDefaultPalette(0);
}
void TCustom3DPaletteSeries::SetPaletteMin(Double Value) {
    FPaletteMin = Value;
    CreateDefaultPalette(0);
}
void TCustom3DPaletteSeries::SetUsePaletteMin(bool Value) {
    FUsePaletteMin = Value;
    CreateDefaultPalette(0);
}
void TCustom3DPaletteSeries::SetLegendEvery(Integer Value) {
    // The value is at least 1, so CountLegendItems and LegendPaletteIndex never divide or step by
    // zero.
    SetIntegerProperty(FLegendEvery, std::max(1, Value));
}

// ---- Series behaviour --------------------------------------------------------------------------

void TCustom3DPaletteSeries::DoBeforeDrawChart() {
    TCustom3DSeries::DoBeforeDrawChart();
    // Before each drawing, an empty palette is refilled and FIRange follows the values as they are
    // now.
    CheckPaletteEmpty();
    CalcValueRange();
}

// This is true only for a palette read from a layout, still of custom style, while loading or
// while refilling after the read.
bool TCustom3DPaletteSeries::KeepsPaletteAsRead() const {
    return FPaletteAsRead && FPaletteStyle == psCustom &&
           (IsLoading() || TChartSeries::RefillingAfterRead());
}

void TCustom3DPaletteSeries::AddValues(TChartSeries* Source) {
    // A handler run by the fill may free this series.
    TFreeWatch Watch(this);
    TCustom3DSeries::AddValues(Source);
    // Nothing else is touched once the series has been freed.
    if (Watch.Freed()) return;
    if (KeepsPaletteAsRead())
        Repaint();
    else
        CreateDefaultPalette(0);
}

void TCustom3DPaletteSeries::AfterClear() {
    TCustom3DSeries::AfterClear();
    if (FUsePalette && FPaletteStyle != psCustom) FPalette.clear();
}

// ---- Legend ------------------------------------------------------------------------------------

Integer TCustom3DPaletteSeries::CountLegendItems() {
    if (!(FUseColorRange || FUsePalette) || Count() == 0)
        return TCustom3DSeries::CountLegendItems();
    const Integer N = static_cast<Integer>(FPalette.size());
    // Rounds up: 32 entries with LegendEvery 3 give 11 rows.
    return (N + FLegendEvery - 1) / FLegendEvery;
}

Integer TCustom3DPaletteSeries::LegendPaletteIndex(Integer Row) const {
    // Row 0 is the last, highest entry, and each row steps LegendEvery entries down; 32 entries
    // every 3 give 31, 28 and so on down to 1.
    return static_cast<Integer>(FPalette.size()) - FLegendEvery * Row - 1;
}

String TCustom3DPaletteSeries::LegendString(Integer LegendIndex, TLegendTextStyle LegendTextStyle) {
    if (!(FUseColorRange || FUsePalette))
        return TCustom3DSeries::LegendString(LegendIndex, LegendTextStyle);
    // Rows out of range give an empty text instead of indexing the palette.
    if (LegendIndex < 0 || LegendIndex >= CountLegendItems()) return String();
    const Integer I = LegendPaletteIndex(LegendIndex);
    if (I < 0 || I >= static_cast<Integer>(FPalette.size())) return String();
    return FormatFloat(GetValueFormat(), FPalette[I].UpToValue);
}

TColor TCustom3DPaletteSeries::LegendItemColor(Integer LegendIndex) const {
    const Integer I = LegendPaletteIndex(LegendIndex);
    const bool Inside = I >= 0 && I < static_cast<Integer>(FPalette.size());
    // Under the colour range, an entry shows its value's range colour, not its stored colour.
    if (FUseColorRange && Inside) return GetValueColorValue(FPalette[I].UpToValue);
    if (FUsePalette && Inside) return FPalette[I].Color;
    return TCustom3DSeries::LegendItemColor(LegendIndex);
}

void TCustom3DPaletteSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    // Only the series' own shape (ValueIndex -1) under the colour range gets the gradient; the
    // rest is drawn by the base class.
    if (ValueIndex != -1 || !FUseColorRange || FParentChart == nullptr) {
        TCustom3DSeries::DrawLegendShape(ValueIndex, Rect);
        return;
    }
    TCanvas3D* C = FParentChart->Canvas();
    C->Brush->SetStyle(bsClear);
    C->Rectangle(Rect);
    TZelGradient G{TNotifyEvent()};
    G.SetStartColor(FEndColor);
    if (FMidColor != clNone) G.SetMidColor(FMidColor);
    G.SetEndColor(FStartColor);
    // The gradient is drawn one pixel inside the clear rectangle, so the border stays visible.
    G.Draw(C, TRect{Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1});
}

// ---- Gallery -----------------------------------------------------------------------------------

void TCustom3DPaletteSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DSeries::PrepareForGallery(IsEnabled);
    FUseColorRange = false;
    // The gallery shows the series with the palette and not the range; the pen is grey when the
    // series is disabled.
    GetPen()->SetColor(IsEnabled ? clBlack : TColor(0x808080));
    FUsePalette = IsEnabled;
    SetGalleryPalette();
}

void TCustom3DPaletteSeries::SetGalleryPalette() {
    auto* Chart = dynamic_cast<TCustomChart*>(FParentChart);
    // A chart with a non-default colour palette gets a custom palette of those colours;
    // FPaletteStyle is set directly because SetPaletteStyle would clear the palette.
    if (Chart != nullptr && Chart->GetColorPaletteIndex() != 0) {
        FPaletteStyle = psCustom;
        AddPalette(Chart->ColorPalette);
    } else {
        // If the style is already rainbow this does nothing; otherwise the palette is cleared and
        // rebuilt when the chart next draws.
        SetPaletteStyle(psRainbow);
    }
}

void TCustom3DPaletteSeries::GalleryChanged3D(bool Is3D) {
    if (FParentChart != nullptr) {
        FParentChart->SetView3D(true);
        TView3DOptions* O = FParentChart->View3DOptions();
        O->SetZoom(60);
        O->SetVertOffset(-2);
        O->SetRotation(Is3D ? 335 : 0);
        O->SetElevation(Is3D ? 340 : 270);
        O->SetPerspective(Is3D ? 100 : 0);
    }
    SetGalleryPalette();
}

void TCustom3DPaletteSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TCustom3DSeries::CreateSubGallery(AddSubChart);
    // SetSubGallery treats index 1 as this colour-range entry.
    AddSubChart(ZelMsg_ColorRange);
}

void TCustom3DPaletteSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* S = dynamic_cast<TCustom3DPaletteSeries*>(ASeries);
    if (Index == 1 && S != nullptr) {
        // The colour range is switched on first, and then the palette is switched off for this
        // entry.
        S->SetUseColorRange(true);
        S->SetUsePalette(false);
    } else {
        TCustom3DSeries::SetSubGallery(ASeries, Index);
    }
}
