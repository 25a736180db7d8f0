// The named colour palettes and the chart theme base.
#include "chart/core/chart/Palettes.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"

#include <cstdint>
#include <iterator>

// Table for palette index 1 in GetPalette. Copy takes every element, so the declared length (22)
// is the length of the array that index returns, and repeated values are copied as they stand.
const TColor ExcelPalette[22] = {0xFF9999, 0x663399, 0xCCFFFF, 0xFFFFCC, 0x660066, 0x8080FF,
                                 0xCC6600, 0xFFCCCC, 0x800000, 0xFF00FF, 0x00FFFF, 0xFFFF00,
                                 0x800080, 0x000080, 0x808000, 0xFF0000, 0xFFCC00, 0xFFFFCC,
                                 0xCCFFCC, 0x00FFFF, 0xFFCC99, 0xCC99FF};
const TColor VictorianPalette[11] = {0xA1A55D, 0x3153C4, 0x0996E7, 0x4AE8F6, 0xA7A2B1, 0x84A7C9,
                                     0x51798C, 0xB7CDD8, 0x536508, 0x7BD8F7, 0x846401};
const TColor PastelsPalette[14] = {0xFFFFCC, 0xCCFFFF, 0xFFCCCC, 0xCCCC00, 0xCCCCCC,
                                   0x999900, 0x999999, 0xCCCCFF, 0x66CCFF, 0xFFCCCC,
                                   0x9999FF, 0x99FFFF, 0xFFCC99, 0xCCFFCC};
const TColor SolidPalette[8] = {0xFF0000, 0x0000FF, 0x00FF00, 0x00CCFF,
                                0x404040, 0x00FFFF, 0xC000FF, 0xFFFFFF};
const TColor ClassicPalette[12] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF,
                                   0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080};
const TColor WebPalette[9] = {0x00A5FF, 0xCE0000, 0x00CE00, 0x40FFFF, 0xFFFF40,
                              0xFF40FF, 0x0040FF, 0xA58080, 0x408080};
const TColor ModernPalette[14] = {0x6699FF, 0x6666FF, 0xFFCC99, 0x669966, 0x99CCCC,
                                  0xCC6699, 0x6666CC, 0x99CCFF, 0xFF6699, 0xCCCCCC,
                                  0xCCFF66, 0xFF9966, 0x996699, 0xFFCCCC};
// Table for palette index 8, the longest at 25 entries, so GetPalette(8) returns the largest
// array.
const TColor RainbowPalette[25] = {
    0x000099, 0x0000C3, 0x0000EE, 0x001AFF, 0x0046FF, 0x0073FF, 0x009FFF, 0x00CBFF, 0x00F7FF,
    0x08F4E3, 0x11E7C3, 0x1BDAA3, 0x25CD83, 0x2EC063, 0x38B342, 0x42A622, 0x4B9A02, 0x6A870C,
    0x8A751A, 0xAA6328, 0xCB5036, 0xEB3E44, 0xFF2A61, 0xFF1596, 0xFF00CC};
const TColor WindowsXPPalette[13] = {0xFE9B82, 0x24D1FC, 0x0DBC7C, 0x2F85FD, 0xFCFEFD,
                                     0x214EE2, 0xD63829, 0x0094B7, 0x00865A, 0x0046D2,
                                     0xFAE5D3, 0xD8D8D8, 0x7B715F};
const TColor MacOSPalette[16] = {0xFFFFFF, 0x05F3FC, 0x0264FF, 0x0608DD, 0x8408F2, 0xA50046,
                                 0xD40000, 0xEAAB02, 0x14B71F, 0x116400, 0x052C56, 0x3A7190,
                                 0xC0C0C0, 0x808080, 0x404040, 0x000000};
const TColor WindowsVistaPalette[15] = {0xD21F00, 0x0102E0, 0x02661E, 0x7ECDE8, 0xACABAF,
                                        0xD9D0A4, 0x3C3B3D, 0x31DD95, 0x01009E, 0x74F7DC,
                                        0xFDFD45, 0x748ED1, 0x91D8A0, 0x657AD5, 0xD99596};
const TColor GrayScalePalette[15] = {0xF0F0F0, 0xE0E0E0, 0xD0D0D0, 0xC0C0C0, 0xB0B0B0,
                                     0xA0A0A0, 0x909090, 0x808080, 0x707070, 0x606060,
                                     0x505050, 0x404040, 0x303030, 0x202020, 0x101010};
const TColor OperaPalette[12] = {0xA36644, 0x359CF3, 0x144CF1, 0xA8974E, 0x6B402B, 0x637B1D,
                                 0x0E08B3, 0x5DC0F2, 0x9EB75D, 0x707070, 0x8DEAF3, 0xB4B4B4};
const TColor WarmPalette[8] = {0x8DEAF3, 0x5DC0F2, 0x359CF3, 0x1C81F5,
                               0x156BF3, 0x144CF1, 0x0A18E6, 0x0E08B3};
const TColor CoolPalette[8] = {0x6B402B, 0x8C543B, 0xA36644, 0xA8974E,
                               0x9EB75D, 0x8AA041, 0x7D922B, 0x637B1D};
const TColor OnBlackPalette[4] = {0x5AE6C8, 0xDC965A, 0x285AE6, 0x0FA0E6};

// Stays null until start-up fills it. AddTo then adds at most the Default entry.
TColorPalettes* ColorPalettes = nullptr;
TZelThemeSelectorHook ZelThemeSelectorHook = nullptr;

namespace {
// N is deduced from the array reference, so every table is copied whole without its length being
// written twice. For example, OnBlackPalette gives a vector of 4 colours.
template <size_t N> TColorArray Copy(const TColor (&Table)[N]) {
    return TColorArray(std::begin(Table), std::end(Table));
}
} // namespace

void TColorPalettes::AddTo(TStrings* Items, bool AddDefault) {
    if (AddDefault) Items->Add(ZelMsg_Default);
    // Without the name list only the optional Default entry is added, so Items may end up
    // unchanged.
    if (ColorPalettes == nullptr) return;
    for (Integer I = 0; I < ColorPalettes->Count(); ++I)
        Items->AddObject(ColorPalettes->Get(I),
                         reinterpret_cast<TObject*>(static_cast<intptr_t>(I)));
}

// The case numbers must match the positions of the names in ColorPalettes, because AddTo attaches
// those positions as the indexes callers pass back here.
TColorArray TColorPalettes::GetPalette(Integer Index) {
    switch (Index) {
    case 1:
        return Copy(ExcelPalette);
    case 2:
        return Copy(VictorianPalette);
    case 3:
        return Copy(PastelsPalette);
    case 4:
        return Copy(SolidPalette);
    case 5:
        return Copy(ClassicPalette);
    case 6:
        return Copy(WebPalette);
    case 7:
        return Copy(ModernPalette);
    case 8:
        return Copy(RainbowPalette);
    case 9:
        return Copy(WindowsXPPalette);
    case 10:
        return Copy(MacOSPalette);
    case 11:
        return Copy(WindowsVistaPalette);
    case 12:
        return Copy(GrayScalePalette);
    case 13:
        return Copy(OperaPalette);
    case 14:
        return Copy(WarmPalette);
    case 15:
        return Copy(CoolPalette);
    case 16:
        return Copy(OnBlackPalette);
    // Covers 0, negative numbers and anything above 16. The empty array makes ApplyPalette clear
    // the chart's own palette.
    default:
        return TColorArray();
    }
}

// Colours reach any axis panel through the array overload. The index is recorded only when the
// panel is a TCustomChart; other panels get the colours but keep no index.
void TColorPalettes::ApplyPalette(TCustomAxisPanel* Chart, Integer Index) {
    ApplyPalette(Chart, GetPalette(Index));
    // The index goes straight into the field: its setter would apply the palette again.
    if (auto* C = dynamic_cast<TCustomChart*>(Chart)) C->FColorPaletteIndex = Index;
    Chart->Invalidate();
}

// High is the inclusive last index. For example, an 8-colour array arrives as High 7 and copies
// Colors[0..7]. High below 0 or a null pointer empties the palette.
void TColorPalettes::ApplyPalette(TCustomAxisPanel* Chart, const TColor* Colors, Integer High) {
    if (High >= 0 && Colors != nullptr)
        Chart->ColorPalette.assign(Colors, Colors + High + 1);
    else
        Chart->ColorPalette.clear();
    // Called after clearing too, so series with automatic colours are recoloured in both cases.
    Chart->ColorPaletteChanged();
}

void TColorPalettes::ApplyPalette(TCustomAxisPanel* Chart, const TColorArray& Colors) {
    // The size is made an Integer before subtracting, so an empty array gives High -1 rather than
    // an unsigned wraparound.
    ApplyPalette(Chart, Colors.data(), static_cast<Integer>(Colors.size()) - 1);
}

// ---- TChartTheme -------------------------------------------------------------------------------

void TChartTheme::Apply() {
    // A theme without a chart changes nothing.
    if (Chart == nullptr) return;
    TChartAxes* Axes = Chart->GetAxes();
    // Standard axes are visited first, then the custom axes in collection order.
    for (Integer I = 0; I < Axes->Count(); ++I)
        ChangeAxis(Axes->Get(I));
    TChartCustomAxes* Custom = Chart->GetCustomAxes();
    for (Integer I = 0; I < Custom->Count(); ++I)
        ChangeAxis(Custom->Get(I));
}

// Subclasses override this to give their own name; the base returns the default theme text.
String TChartTheme::Description() {
    return ZelMsg_ThemeDefault;
}
