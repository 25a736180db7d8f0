#pragma once
// The named colour palettes a chart's series take their automatic colours from, and the
// base class of chart themes.
#include "platform/classes/Classes.h"
#include "platform/graphics/Colors.h"

#include <vector>

class TCustomAxisPanel;
class TCustomChart;
class TChartAxis;

using TColorArray = std::vector<TColor>;

// The colour tables of the named palettes, in the order of their palette index (1 to 16).
extern const TColor ExcelPalette[22];
extern const TColor VictorianPalette[11];
extern const TColor PastelsPalette[14];
extern const TColor SolidPalette[8];
extern const TColor ClassicPalette[12];
extern const TColor WebPalette[9];
extern const TColor ModernPalette[14];
extern const TColor RainbowPalette[25];
extern const TColor WindowsXPPalette[13];
extern const TColor MacOSPalette[16];
extern const TColor WindowsVistaPalette[15];
extern const TColor GrayScalePalette[15];
extern const TColor OperaPalette[12];
extern const TColor WarmPalette[8];
extern const TColor CoolPalette[8];
extern const TColor OnBlackPalette[4];

// The names of the palettes; the position of a name is its palette index. Index 0 names the
// library's default palette (a chart without a palette of its own).
class TColorPalettes : public TStringList {
    ZEL_CLASS(TColorPalettes, TStringList)
public:
    // Adds "Default" (with AddDefault, and no index attached), then every palette name with
    // its index as the attached object.
    static void AddTo(TStrings* Items, bool AddDefault);
    // A copy of the colours of palette Index; empty for 0 and any index outside 1..16.
    static TColorArray GetPalette(Integer Index);
    // Applies palette Index to the chart, records the index in a chart component and
    // repaints it.
    static void ApplyPalette(TCustomAxisPanel* Chart, Integer Index);
    // Makes Colors[0..High] the chart's own palette (High -1: none) and gives the series
    // with automatic colours new ones.
    static void ApplyPalette(TCustomAxisPanel* Chart, const TColor* Colors, Integer High);
    static void ApplyPalette(TCustomAxisPanel* Chart, const TColorArray& Colors);
};

// The palette names, filled by the chart unit's start-up.
extern TColorPalettes* ColorPalettes;

// A set of changes applied to a chart. The base changes nothing.
class TChartTheme : public TPersistent {
    ZEL_CLASS(TChartTheme, TPersistent)
public:
    explicit TChartTheme(TCustomChart* AChart = nullptr) : Chart(AChart) {}
    virtual void ChangeAxis(TChartAxis* Axis) { (void)Axis; }
    // Passes every axis of the chart, then every custom axis, to ChangeAxis.
    virtual void Apply();
    virtual String Description();
    TCustomChart* Chart;
};

// Chooses a theme for a chart; nothing installs one.
using TZelThemeSelectorHook = void (*)(TCustomChart* Chart);
extern TZelThemeSelectorHook ZelThemeSelectorHook;
