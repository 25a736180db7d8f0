#pragma once
// Small routines of the panel unit: the default palette, the index sort used by value lists
// and series, text helpers and the user message box.
#include "platform/graphics/Colors.h"
#include "platform/rtl/System.h"

#include <functional>
#include <vector>

// Splits a legend text into its two columns, and mark, legend and axis texts into lines.
constexpr char ZelColumnSeparator = 6;
constexpr char ZelLineSeparator = 13;

// The library's default palette: the colours series take when their chart has no palette of
// its own. The panel unit's start-up fills it with the 20 built-in colours.
extern std::vector<TColor> ColorPalette;
// The 20 built-in colours of the default palette.
extern const TColor DefaultColorPalette[20];
// Entry Index modulo the length of ColorPalette (the built-in colours while it is empty).
TColor GetDefaultColor(Integer Index);
// ColorPalette := the 20 built-in colours.
void SetDefaultColorPalette();
// ColorPalette := a copy of Colors; an empty list restores the built-in colours.
void SetDefaultColorPalette(const std::vector<TColor>& Colors);

using TZelSortCompare = std::function<Integer(Integer A, Integer B)>;
using TZelSortSwap = std::function<void(Integer A, Integer B)>;
// Sorts the index range First..Last in place through Compare and Swap: a quicksort that
// follows the pivot's index when it is swapped; not stable.
void ZelSort(Integer First, Integer Last, const TZelSortCompare& Compare, const TZelSortSwap& Swap);

// 1-based position of Sub in S, 0 when absent.
Integer StringContains(const String& Sub, const String& S);
// S with every Old character replaced by New; a zero New removes them.
String ReplaceChar(const String& S, char Old, char New);

class TObject;
class TCanvas;
class TCanvas3D;
struct TPoint;

// Draws a 13 x 13 check box (CheckBox) or radio button with its top-left corner at (X, Y),
// checked or not; BackColor is not used.
void ZelDrawCheckBox(Integer X, Integer Y, TCanvas* Canvas, bool Checked, TColor BackColor,
                     bool CheckBox = true);

// The width and height of the screen in pixels.
TPoint ZelGetScreenSize();
// Sets the cursor shown over every window; Sender is not used.
void ZelChangeCursor(TObject* Sender, Integer Cursor);
// The physical width of the canvas' device over its physical height; 0 without a height.
Double ScreenRatio(TCanvas3D* Canvas);

// Shows Text in a message box with an empty caption and the stop icon; returns when closed.
void ShowMessageUser(const String& Text);

class TBitmap;
// Loads into Bitmap the embedded bitmap resource Name, else AlternativeName; false (Bitmap
// unchanged) when neither is a bitmap resource or the resource cannot be read.
bool ZelLoadBitmap(TBitmap* Bitmap, const String& Name, const String& AlternativeName);
// The editor picture of an object: the bitmap resource named after its class, else after its
// parent class.
bool ZelGetBitmapEditor(const TObject* AObject, TBitmap* Bitmap);
