// Frame controls: the classic check box and radio button, drawn pixel by pixel so that
// they look the same on every device.
#include "platform/gdi/Windows.h"

namespace {

constexpr COLORREF Shadow = 0x808080;     // outer top-left edge
constexpr COLORREF DarkShadow = 0x404040; // inner top-left edge
constexpr COLORREF Light = 0xC0C0C0;      // inner bottom-right edge
constexpr COLORREF Highlight = 0xFFFFFF;  // outer bottom-right edge
constexpr COLORREF Mark = 0x000000;

void Fill(HDC DC, Integer L, Integer T, Integer R, Integer B, COLORREF C) {
    for (Integer Y = T; Y < B; ++Y)
        for (Integer X = L; X < R; ++X)
            SetPixelV(DC, X, Y, C);
}

void CheckBox(HDC DC, Integer X, Integer Y, bool Checked, COLORREF Face) {
    Fill(DC, X, Y, X + 12, Y + 1, Shadow);
    Fill(DC, X, Y, X + 1, Y + 12, Shadow);
    Fill(DC, X, Y + 12, X + 13, Y + 13, Highlight);
    Fill(DC, X + 12, Y, X + 13, Y + 13, Highlight);
    Fill(DC, X + 1, Y + 1, X + 11, Y + 2, DarkShadow);
    Fill(DC, X + 1, Y + 1, X + 2, Y + 11, DarkShadow);
    Fill(DC, X + 1, Y + 11, X + 12, Y + 12, Light);
    Fill(DC, X + 11, Y + 1, X + 12, Y + 12, Light);
    Fill(DC, X + 2, Y + 2, X + 11, Y + 11, Face);
    if (!Checked) return;
    // The tick: seven columns, each three pixels high, down to the fifth and up again.
    static const Integer Top[7] = {4, 5, 6, 5, 4, 3, 2};
    for (Integer I = 0; I < 7; ++I)
        Fill(DC, X + 3 + I, Y + Top[I], X + 4 + I, Y + Top[I] + 3, Mark);
}

void RadioButton(HDC DC, Integer X, Integer Y, bool Checked, COLORREF Face) {
    // Rows of the 12-pixel circle: the first and last pixel of each row, left to right.
    static const Integer Span[12][2] = {{4, 7}, {2, 9}, {1, 10}, {1, 10}, {0, 11}, {0, 11},
                                        {0, 11}, {0, 11}, {1, 10}, {1, 10}, {2, 9}, {4, 7}};
    for (Integer R = 0; R < 12; ++R) {
        const Integer L = Span[R][0], Rt = Span[R][1];
        for (Integer C = L; C <= Rt; ++C) {
            // Edge pixels take the frame colours, upper-left darker, lower-right lighter.
            const bool Edge = C == L || C == Rt || R == 0 || R == 11 ||
                              (R > 0 && (C < Span[R - 1][0] || C > Span[R - 1][1])) ||
                              (R < 11 && (C < Span[R + 1][0] || C > Span[R + 1][1]));
            const bool UpperLeft = C + R < 11;
            SetPixelV(DC, X + C, Y + R, Edge ? (UpperLeft ? Shadow : Highlight) : Face);
        }
    }
    if (Checked) Fill(DC, X + 4, Y + 4, X + 8, Y + 8, Mark);
}

} // namespace

BOOL DrawFrameControl(HDC DC, const TRect* R, UINT Type, UINT State) {
    if (DC == nullptr || R == nullptr || Type != DFC_BUTTON) return FALSE;
    const bool Checked = (State & DFCS_CHECKED) != 0;
    const COLORREF Face = (State & (DFCS_INACTIVE | DFCS_PUSHED)) != 0 ? Light : Highlight;
    if ((State & 0xFF) == DFCS_BUTTONRADIO)
        RadioButton(DC, R->Left, R->Top, Checked, Face);
    else if ((State & 0xFF) == DFCS_BUTTONCHECK)
        CheckBox(DC, R->Left, R->Top, Checked, Face);
    else
        return FALSE;
    return TRUE;
}
