// Small routines of the panel unit.
#include "chart/core/procs/Utils.h"
#include "chart/canvas/ZeCanvas.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WinUser.h"
#include "platform/gdi/Windows.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/classes/Streams.h"

const TColor DefaultColorPalette[20] = {0x0000FF, 0x008000, 0x00FFFF, 0xFF0000, 0xFFFFFF,
                                        0x808080, 0xFF00FF, 0x808000, 0x800000, 0x000080,
                                        0x00FF00, 0x008080, 0x800080, 0xC0C0C0, 0xFFFF00,
                                        0x000000, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};

std::vector<TColor> ColorPalette;

TColor GetDefaultColor(Integer Index) {
    // Before the unit starts (or after it ends) the palette is empty: the built-in colours
    // serve, so a colour is always found.
    const TColor* Colors = ColorPalette.empty() ? DefaultColorPalette : ColorPalette.data();
    const Integer N = ColorPalette.empty() ? 20 : static_cast<Integer>(ColorPalette.size());
    Integer I = Index % N;
    if (I < 0) I += N;
    return Colors[I];
}

void SetDefaultColorPalette() {
    ColorPalette.assign(std::begin(DefaultColorPalette), std::end(DefaultColorPalette));
}

void SetDefaultColorPalette(const std::vector<TColor>& Colors) {
    if (Colors.empty())
        SetDefaultColorPalette();
    else
        ColorPalette = Colors;
}

void ZelSort(Integer First, Integer Last, const TZelSortCompare& Compare,
             const TZelSortSwap& Swap) {
    Integer I = First;
    Integer J = Last;
    Integer Pivot = (First + Last) / 2;
    while (J > I) {
        // The bounds only matter for a comparer that contradicts itself.
        while (I < Last && Compare(I, Pivot) < 0)
            ++I;
        while (J > First && Compare(Pivot, J) < 0)
            --J;
        if (I < J) {
            Swap(I, J);
            // The pivot moved with the swap: keep following its index.
            if (I == Pivot)
                Pivot = J;
            else if (J == Pivot)
                Pivot = I;
        }
        if (I <= J) {
            ++I;
            --J;
        }
    }
    if (First < J) ZelSort(First, J, Compare, Swap);
    if (I < Last) ZelSort(I, Last, Compare, Swap);
}

Integer StringContains(const String& Sub, const String& S) {
    size_t P = S.find(Sub);
    return P == String::npos ? 0 : static_cast<Integer>(P) + 1;
}

String ReplaceChar(const String& S, char Old, char New) {
    String R;
    R.reserve(S.size());
    // The zero character as New removes the Old characters.
    for (char C : S)
        if (C != Old)
            R += C;
        else if (New != '\0')
            R += New;
    return R;
}

void ShowMessageUser(const String& Text) {
    // Empty caption, stop icon, task-modal; at most the first 1023 characters.
    const String Shown = Text.substr(0, 1023);
    MessageBoxA(nullptr, Shown.c_str(), "", 0x2010);
}

TPoint ZelGetScreenSize() {
    if (Screen == nullptr) return TPoint{0, 0};
    return TPoint{Screen->GetWidth(), Screen->GetHeight()};
}

void ZelChangeCursor(TObject* Sender, Integer Cursor) {
    (void)Sender;
    if (Screen != nullptr) Screen->SetCursor(Cursor);
}

Double ScreenRatio(TCanvas3D* Canvas) {
    HDC DC = Canvas->GetHandle();
    const Integer Height = GetDeviceCaps(DC, VERTSIZE);
    if (Height == 0) return 0;
    return static_cast<Double>(GetDeviceCaps(DC, HORZSIZE)) / Height;
}

void ZelDrawCheckBox(Integer X, Integer Y, TCanvas* Canvas, bool Checked, TColor BackColor,
                     bool CheckBox) {
    (void)BackColor;
    if (Canvas == nullptr) return;
    const TRect R{X, Y, X + 13, Y + 13};
    UINT State = CheckBox ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
    if (Checked) State |= DFCS_CHECKED;
    DrawFrameControl(Canvas->GetHandle(), &R, DFC_BUTTON, State);
}

namespace {
// Reads the bitmap resource Name into Bitmap; false when there is none.
bool LoadBitmapResource(TBitmap* Bitmap, const String& Name) {
    if (Name.empty() || !ResourceExists(Name)) return false;
    TResourceStream Stream(Name);
    char Head[2] = {0, 0};
    if (Stream.Read(Head, 2) != 2 || Head[0] != 'B' || Head[1] != 'M') return false;
    Stream.SetPosition(0);
    // Read aside first, so that a broken resource leaves Bitmap as it was.
    TBitmap Loaded;
    Loaded.LoadFromStream(&Stream);
    Bitmap->Assign(&Loaded);
    return true;
}
} // namespace

bool ZelLoadBitmap(TBitmap* Bitmap, const String& Name, const String& AlternativeName) {
    // The program is the only module holding resources; an error reading it ends the search.
    try {
        return LoadBitmapResource(Bitmap, Name) || LoadBitmapResource(Bitmap, AlternativeName);
    } catch (const Exception&) {
        return false;
    }
}

bool ZelGetBitmapEditor(const TObject* AObject, TBitmap* Bitmap) {
    TClass C = AObject->ClassType();
    return ZelLoadBitmap(Bitmap, C->Name, C->Parent != nullptr ? String(C->Parent->Name) : String());
}
