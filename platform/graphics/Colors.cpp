/*
 * Converts colours between their integer form, their names and text. A system colour resolves
 * through a fixed table indexed by its low byte. Names are found by a linear search of a
 * value-name table, matched without regard to ASCII letter case. Text that is not a name is read
 * as a 32-bit decimal or hexadecimal integer, so ColorToString and StringToColor round-trip both
 * named colours and the "$" hexadecimal form.
 */
#include "platform/graphics/Colors.h"
#include "platform/rtl/SysUtils.h"

#include <cctype>
#include <cstdio>
#include <iterator>

namespace {

// Classic light-grey scheme, indexed by the system colour number.
constexpr TColor SysColors[] = {
    0xC8D0D4, // 0 scroll bar
    0xA56E3A, // 1 desktop
    0x6A240A, // 2 active caption
    0x808080, // 3 inactive caption
    0xC8D0D4, // 4 menu
    0xFFFFFF, // 5 window
    0x000000, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 caption text
    0xC8D0D4, // 10 active border
    0xC8D0D4, // 11 inactive border
    0x808080, // 12 application work space
    0x6A240A, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xC8D0D4, // 15 button face
    0x808080, // 16 button shadow
    0x808080, // 17 grey text
    0x000000, // 18 button text
    0xC8D0D4, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x404040, // 21 3D dark shadow
    0xC8D0D4, // 22 3D light
    0x000000, // 23 tooltip text
    0xE1FFFF, // 24 tooltip background
    0xB5B5B5, // 25 (unnamed)
    0x800000, // 26 hot-tracked item
    0xF0CAA6, // 27 active caption gradient
    0xC0C0C0, // 28 inactive caption gradient
    0x6A240A, // 29 menu highlight
    0xC8D0D4, // 30 menu bar
};

// Pairs a colour value with its identifier; lookups in either direction stop at the first matching
// entry.
struct TColorName {
    TColor Value;
    const char* Name;
};

constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// The loop stops at the end of either string, and the final test requires both to end together:
// "clRe" against "clRed" stops at i = 4 with B[4] = 'd' and fails.
bool SameTextAscii(const String& A, const char* B) {
    size_t i = 0;
    for (; i < A.size() && B[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(A[i])) !=
            std::tolower(static_cast<unsigned char>(B[i])))
            return false;
    return i == A.size() && B[i] == 0;
}

// Integer text as the runtime reads it: optional sign, decimal, or hexadecimal after "$" or
// "0x"; the value must fit 32 bits (hexadecimal may use the full unsigned range).
bool ParseInteger(const String& S, Integer& Value) {
    size_t i = 0;
    // Leading spaces are skipped, but a trailing space or any other character after the digits
    // makes the parse fail.
    while (i < S.size() && S[i] == ' ')
        ++i;
    bool neg = false;
    if (i < S.size() && (S[i] == '-' || S[i] == '+')) {
        neg = S[i] == '-';
        ++i;
    }
    int base = 10;
    // A sign may come before the hexadecimal prefix, so "-$10" and "-0x10" are both accepted.
    if (i < S.size() && S[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Text with no digits after the sign or prefix, such as "", "-" or "$", is rejected.
    if (i >= S.size())
        return false;
    uint64_t v = 0;
    for (; i < S.size(); ++i) {
        int c = static_cast<unsigned char>(S[i]);
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
        // Checking after each digit keeps v at most 0xFFFFFFFF, so the next v * 16 + 15 still fits
        // in 64 bits.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    // Decimal allows one more for a negative value: "-2147483648" passes and "2147483648" fails.
    // Hexadecimal skips this test and may use the whole unsigned range.
    if (base == 10 && v > (neg ? 0x80000000ull : 0x7FFFFFFFull))
        return false;
    uint32_t u = static_cast<uint32_t>(v);
    // Negation works on the unsigned bits modulo 2^32, so "-$10" becomes 0xFFFFFFF0, which reads
    // back as -16.
    if (neg)
        u = 0u - u;
    Value = static_cast<Integer>(u);
    return true;
}

} // namespace

// An index outside the table returns 0 instead of failing.
TColor GetSysColorValue(Integer Index) {
    if (Index < 0 || Index >= static_cast<Integer>(std::size(SysColors)))
        return 0;
    return SysColors[Index];
}

// A system colour has the high bit set and so is negative as an Integer, and its low byte is the
// table index: clBtnFace = 0x8000000F gives entry 15. Non-negative values, clNone and clDefault
// among them, pass through unchanged.
TColor ColorToRGB(TColor Color) {
    if (Color < 0)
        return GetSysColorValue(Color & 0xFF);
    return Color;
}

// Only exact values in the name table match; on failure Ident is left untouched.
bool ColorToIdent(Integer Color, String& Ident) {
    for (const auto& c : ColorNames)
        if (c.Value == Color) {
            Ident = c.Name;
            return true;
        }
    return false;
}

// The whole name must match, ignoring case, so "CLRED" gives clRed; on failure Color is left
// untouched.
bool IdentToColor(const String& Ident, Integer& Color) {
    for (const auto& c : ColorNames)
        if (SameTextAscii(Ident, c.Name)) {
            Color = c.Value;
            return true;
        }
    return false;
}

String ColorToString(TColor Color) {
    String s;
    if (ColorToIdent(Color, s))
        return s;
    char buf[16];
    // An unnamed colour prints its unsigned bits as eight hexadecimal digits. System colour 25 has
    // no name, prints as "$80000019", and StringToColor reads that back to the same value.
    std::snprintf(buf, sizeof buf, "$%.8X", static_cast<unsigned>(Color));
    return buf;
}

TColor StringToColor(const String& S) {
    Integer c;
    // A name takes precedence over a number. The text is parsed as an integer only when it names
    // no colour, and when both attempts fail the text is quoted in the error.
    if (IdentToColor(S, c))
        return c;
    if (ParseInteger(S, c))
        return c;
    throw EConvertError("'" + S + "' is not a valid integer value");
}
