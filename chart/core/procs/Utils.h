#pragma once
// Small routines of the panel unit: the default palette, the index sort used by value lists
// and series, text helpers and the user message box.
#include "platform/graphics/Colors.h"
#include "platform/rtl/System.h"

#include <functional>

// Splits a legend text into its two columns, and mark, legend and axis texts into lines.
constexpr char ZelColumnSeparator = 6;
constexpr char ZelLineSeparator = 13;

// Entry Index modulo 20 of the library's default palette.
TColor GetDefaultColor(Integer Index);
// The library's default palette, 20 colours.
extern const TColor ColorPalette[20];

using TZelSortCompare = std::function<Integer(Integer A, Integer B)>;
using TZelSortSwap = std::function<void(Integer A, Integer B)>;
// Sorts the index range First..Last in place through Compare and Swap: a quicksort that
// follows the pivot's index when it is swapped; not stable.
void ZelSort(Integer First, Integer Last, const TZelSortCompare& Compare, const TZelSortSwap& Swap);

// 1-based position of Sub in S, 0 when absent.
Integer StringContains(const String& Sub, const String& S);
// S with every Old character replaced by New.
String ReplaceChar(const String& S, char Old, char New);

// Shows Text in a message box with an empty caption and the stop icon; returns when closed.
void ShowMessageUser(const String& Text);
