#pragma once
// Colours of the graphics unit: RGB values in the low three bytes (red lowest), system colours
// with the high bit set and the system colour index in the low byte, and the two special
// values clNone and clDefault.
#include "platform/rtl/System.h"

using TColor = Integer;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);

constexpr TColor clScrollBar = static_cast<TColor>(0x80000000u | 0);
constexpr TColor clBackground = static_cast<TColor>(0x80000000u | 1);
constexpr TColor clActiveCaption = static_cast<TColor>(0x80000000u | 2);
constexpr TColor clInactiveCaption = static_cast<TColor>(0x80000000u | 3);
constexpr TColor clMenu = static_cast<TColor>(0x80000000u | 4);
constexpr TColor clWindow = static_cast<TColor>(0x80000000u | 5);
constexpr TColor clWindowFrame = static_cast<TColor>(0x80000000u | 6);
constexpr TColor clMenuText = static_cast<TColor>(0x80000000u | 7);
constexpr TColor clWindowText = static_cast<TColor>(0x80000000u | 8);
constexpr TColor clCaptionText = static_cast<TColor>(0x80000000u | 9);
constexpr TColor clActiveBorder = static_cast<TColor>(0x80000000u | 10);
constexpr TColor clInactiveBorder = static_cast<TColor>(0x80000000u | 11);
constexpr TColor clAppWorkSpace = static_cast<TColor>(0x80000000u | 12);
constexpr TColor clHighlight = static_cast<TColor>(0x80000000u | 13);
constexpr TColor clHighlightText = static_cast<TColor>(0x80000000u | 14);
constexpr TColor clBtnFace = static_cast<TColor>(0x80000000u | 15);
constexpr TColor clBtnShadow = static_cast<TColor>(0x80000000u | 16);
constexpr TColor clGrayText = static_cast<TColor>(0x80000000u | 17);
constexpr TColor clBtnText = static_cast<TColor>(0x80000000u | 18);
constexpr TColor clInactiveCaptionText = static_cast<TColor>(0x80000000u | 19);
constexpr TColor clBtnHighlight = static_cast<TColor>(0x80000000u | 20);
constexpr TColor cl3DDkShadow = static_cast<TColor>(0x80000000u | 21);
constexpr TColor cl3DLight = static_cast<TColor>(0x80000000u | 22);
constexpr TColor clInfoText = static_cast<TColor>(0x80000000u | 23);
constexpr TColor clInfoBk = static_cast<TColor>(0x80000000u | 24);
constexpr TColor clHotLight = static_cast<TColor>(0x80000000u | 26);
constexpr TColor clGradientActiveCaption = static_cast<TColor>(0x80000000u | 27);
constexpr TColor clGradientInactiveCaption = static_cast<TColor>(0x80000000u | 28);
constexpr TColor clMenuHighlight = static_cast<TColor>(0x80000000u | 29);
constexpr TColor clMenuBar = static_cast<TColor>(0x80000000u | 30);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The fixed system colour table (a classic light-grey desktop scheme); an index outside the
// table gives black.
TColor GetSysColorValue(Integer Index);

// Resolves a system colour to its RGB value; any other value is returned unchanged.
TColor ColorToRGB(TColor Color);

// Colour names ("clRed", "clBtnFace", ...) and their values.
bool ColorToIdent(Integer Color, String& Ident);
bool IdentToColor(const String& Ident, Integer& Color);
// A name when the colour has one, else "$" and eight hexadecimal digits.
String ColorToString(TColor Color);
// A colour name or an integer ("$00FF00", "0xFF", "255"); raises EConvertError otherwise.
TColor StringToColor(const String& S);
