/*
 * Pens, brushes and fonts keep their settings in fields and build the device object only when
 * GetHandle is called. Each setter returns early when the value is unchanged and otherwise goes
 * through Reshape or Changed. Reshape first clears the handle and fires OnChange so an owning
 * canvas can deselect the old object, then deletes it or, for pens and brushes made from settings,
 * files it in a two-slot TSpareHandles cache keyed by colour, width and style. GetHandle looks in
 * that cache before creating a new object, and handles given through SetHandle are owned and
 * deleted when replaced.
 */
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/Bitmap.h"

#include <cstring>
#include <iterator>

namespace {

// Indexed by TPenMode, so the order must follow the enum exactly: pmBlack at 0 gives R2_BLACK,
// pmCopy at 4 gives R2_COPYPEN and pmNotXor at 15 gives R2_NOTXORPEN.
constexpr Integer PenModeROP2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,        R2_NOT,
                                   R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                   R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,   R2_NOTMERGEPEN,
                                   R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,     R2_NOTXORPEN};

// Number and name pairs searched by CharsetToIdent and IdentToCharset; a charset that is not in
// this table has no name here.
constexpr TIdentMapEntry Charsets[] = {
    {0, "ANSI_CHARSET"},         {1, "DEFAULT_CHARSET"},     {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},         {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},      {134, "GB2312_CHARSET"},    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},      {162, "TURKISH_CHARSET"},   {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},     {178, "ARABIC_CHARSET"},    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},    {222, "THAI_CHARSET"},      {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

// Drops a handle after the owner was told of the change, so that a canvas that had it
// selected has deselected it first.
template <class H> void Release(H& Handle) {
    if (Handle) {
        DeleteObject(Handle);
        // Nulling the field lets FreeHandle and Clear run more than once without deleting the same
        // object twice.
        Handle = nullptr;
    }
}

} // namespace

// Returns the first slot whose handle matches all three settings and empties that slot, so the
// handle now belongs to the caller and neither Clear nor Keep will delete it.
template <class H> H TSpareHandles<H>::Take(TColor Color, Integer Width, Integer Style) {
    for (TEntry& E : Entries)
        if (E.Handle && E.Color == Color && E.Width == Width && E.Style == Style) {
            H Result = E.Handle;
            E.Handle = nullptr;
            return Result;
        }
    return nullptr;
}

// Slot 0 holds the newest handle and slot 1 the older one. With both full, slot 1 is deleted and
// slot 0 shifts down; with slot 0 empty because it was just taken, the new handle goes there and
// slot 1 stays. Example: a pen goes red, then blue, then red again; going blue keeps red in slot
// 0, going back keeps blue and moves red to slot 1, and GetHandle for red takes it from slot 1
// without creating a pen.
template <class H> void TSpareHandles<H>::Keep(H Handle, TColor Color, Integer Width, Integer Style) {
    if (Entries[0].Handle && Entries[1].Handle)
        DeleteObject(Entries[1].Handle);
    if (Entries[0].Handle)
        Entries[1] = Entries[0];
    Entries[0] = TEntry{Handle, Color, Width, Style};
}

template <class H> void TSpareHandles<H>::Clear() {
    for (TEntry& E : Entries)
        Release(E.Handle);
}

// The member templates are defined in this file, so the two handle types used by TPen and TBrush
// are instantiated here.
template struct TSpareHandles<HPEN>;
template struct TSpareHandles<HBRUSH>;

// A mode outside the table falls back to R2_COPYPEN instead of reading past its end.
Integer PenModeToROP2(TPenMode Mode) {
    if (Mode < 0 || Mode >= static_cast<Integer>(std::size(PenModeROP2)))
        return R2_COPYPEN;
    return PenModeROP2[Mode];
}

// The names are registered on first use as well, so that a layout read before the unit's
// start-up still finds them.
PTypeInfo TypeInfoTColor() {
    // The FindIdentToInt check keeps a later call from registering the converters a second time.
    PTypeInfo t = NamedIntegerTypeInfo("TColor");
    if (!FindIdentToInt(t))
        RegisterIntegerConsts(t, IdentToColor, ColorToIdent);
    return t;
}

PTypeInfo TypeInfoTFontCharset() {
    PTypeInfo t = NamedIntegerTypeInfo("TFontCharset");
    if (!FindIdentToInt(t))
        RegisterIntegerConsts(t, IdentToCharset, CharsetToIdent);
    return t;
}

// Both directions use the same Charsets table, so a name written from a number reads back as that
// number.
bool CharsetToIdent(Integer Charset, String& Ident) {
    return IntToIdent(Charset, Ident, Charsets, std::size(Charsets));
}
bool IdentToCharset(const String& Ident, Integer& Charset) {
    return IdentToInt(Ident, Charset, Charsets, std::size(Charsets));
}

// ---- TGraphicsObject ---------------------------------------------------------------------------

void TGraphicsObject::Changed() {
    // With no handler set, a change only updates the object itself.
    if (OnChange)
        OnChange(this);
}

// ---- TPen --------------------------------------------------------------------------------------

TPen::TPen() = default;
// FreeHandle deletes the current pen even when it came from SetHandle, together with both kept
// spares, and fires no OnChange.
TPen::~TPen() { FreeHandle(); }

void TPen::FreeHandle() {
    Release(FHandle);
    FSpares.Clear();
}

// A setting that shapes the device pen changed: tell the owner, then put the old pen aside
// (one given with SetHandle is dropped).
void TPen::Reshape() {
    // The external flag is read before it is reset because it decides whether the old pen is
    // deleted or kept. A kept pen is filed under the FMade settings it was built from, not the new
    // ones.
    HPEN old = FHandle;
    const bool external = FExternal;
    FHandle = nullptr;
    FExternal = false;
    Changed();
    if (!old)
        return;
    if (external)
        DeleteObject(old);
    else
        FSpares.Keep(old, FMadeColor, FMadeWidth, FMadeStyle);
}

void TPen::SetColor(TColor Value) {
    if (FColor == Value)
        return;
    FColor = Value;
    Reshape();
}

void TPen::SetWidth(Integer Value) {
    // A negative width is ignored.
    if (Value < 0 || FWidth == Value)
        return;
    FWidth = Value;
    Reshape();
}

void TPen::SetStyle(TPenStyle Value) {
    if (FStyle == Value)
        return;
    FStyle = Value;
    Reshape();
}

void TPen::SetMode(TPenMode Value) {
    if (FMode == Value)
        return;
    FMode = Value; // a raster operation of the canvas, not part of the device pen
    Changed();
}

HPEN TPen::GetHandle() {
    if (!FHandle) {
        // A kept pen with the current colour, width and style is reused before a new one is
        // created.
        FHandle = FSpares.Take(FColor, FWidth, FStyle);
        if (!FHandle) {
            LOGPEN lp;
            lp.lopnStyle = static_cast<UINT>(FStyle);
            lp.lopnWidth.X = FWidth;
            // The mask keeps only the low three bytes of the converted colour.
            lp.lopnColor = static_cast<COLORREF>(ColorToRGB(FColor)) & 0xFFFFFF;
            FHandle = CreatePenIndirect(&lp);
        }
        // These are recorded whether the pen came from the spares or was created, so Reshape can
        // later file it under the right settings.
        FMadeColor = FColor;
        FMadeWidth = FWidth;
        FMadeStyle = FStyle;
    }
    return FHandle;
}

// The given pen is owned from now on. The replaced pen, given or made, is deleted after the owner
// hears of the change, and a null Value makes the next GetHandle build from the settings again.
void TPen::SetHandle(HPEN Value) {
    if (Value == FHandle)
        return;
    HPEN old = FHandle;
    FHandle = Value;
    FExternal = Value != nullptr;
    Changed();
    if (old)
        DeleteObject(old);
}

void TPen::Assign(TPersistent* Source) {
    // Assigning a pen to itself does nothing; sources that are not pens go to the base class.
    if (auto* src = dynamic_cast<TPen*>(Source)) {
        if (src != this)
            SetAttributes(src->FColor, src->FWidth, src->FStyle, src->FMode);
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TPen::SetAttributes(TColor Color, Integer Width, TPenStyle Style, TPenMode Mode) {
    // A negative Width keeps the current width instead of being rejected.
    if (Width < 0)
        Width = FWidth;
    const bool shape = FColor != Color || FWidth != Width || FStyle != Style;
    const bool mode = FMode != Mode;
    FColor = Color;
    FWidth = Width;
    FStyle = Style;
    FMode = Mode;
    // A given handle or a missing one also goes through Reshape, which replaces the given pen or,
    // with no handle, only notifies. When nothing differs and a made pen exists, OnChange does not
    // fire.
    if (shape || FExternal || FHandle == nullptr)
        Reshape();
    else if (mode)
        Changed();
}

void TPen::Publish(TPublisher<TPen>& P) {
    // Each Default matches the field's initial value.
    P.Property("Color", &TPen::GetColor, &TPen::SetColor, TypeInfoTColor()).Default(clBlack);
    P.Property("Mode", &TPen::GetMode, &TPen::SetMode).Default(pmCopy);
    P.Property("Style", &TPen::GetStyle, &TPen::SetStyle).Default(psSolid);
    P.Property("Width", &TPen::GetWidth, &TPen::SetWidth).Default(1);
}

// ---- TBrush ------------------------------------------------------------------------------------

TBrush::TBrush() = default;
TBrush::~TBrush() { FreeHandle(); }

void TBrush::FreeHandle() {
    Release(FHandle);
    FSpares.Clear();
}

// Tells the owner, then puts the old brush aside when it was made from colour and style.
void TBrush::Reshape() {
    HBRUSH old = FHandle;
    // Pattern brushes and given brushes cannot be rebuilt from colour and style, so only a brush
    // made from settings goes to the spares.
    const bool spare = FMadeFromSettings;
    FHandle = nullptr;
    FMadeFromSettings = false;
    Changed();
    if (!old)
        return;
    // Brushes have no width, so 0 fills that key in both Keep and Take.
    if (spare)
        FSpares.Keep(old, FMadeColor, 0, FMadeStyle);
    else
        DeleteObject(old);
}

void TBrush::SetColor(TColor Value) {
    if (FColor == Value)
        return;
    FColor = Value;
    if (FStyle == bsClear)
        FStyle = bsSolid; // giving a clear brush a colour makes it paint
    Reshape();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (FStyle == Value)
        return;
    FStyle = Value;
    Reshape();
}

void TBrush::SetBitmap(TBitmap* Value) {
    // Only a repeated null returns early; passing the same non-null bitmap again still drops and
    // remakes the device brush.
    if (FBitmap == Value && Value == nullptr)
        return;
    FBitmap = Value;
    Reshape();
}

HBRUSH TBrush::GetHandle() {
    if (!FHandle) {
        // A set but empty bitmap falls through to colour and style. A pattern brush leaves
        // FMadeFromSettings false, so Reshape deletes it instead of keeping it.
        if (FBitmap && !FBitmap->GetEmpty()) {
            FHandle = CreatePatternBrush(FBitmap->GetHandle());
        } else if ((FHandle = FSpares.Take(FColor, 0, FStyle)) != nullptr) {
            FMadeFromSettings = true;
            FMadeColor = FColor;
            FMadeStyle = FStyle;
        } else {
            FMadeFromSettings = true;
            FMadeColor = FColor;
            FMadeStyle = FStyle;
            LOGBRUSH lb;
            lb.lbColor = static_cast<COLORREF>(ColorToRGB(FColor)) & 0xFFFFFF;
            switch (FStyle) {
            case bsSolid:
                lb.lbStyle = BS_SOLID;
                break;
            case bsClear:
                lb.lbStyle = BS_NULL;
                break;
            default:
                lb.lbStyle = BS_HATCHED;
                // The hatch styles follow bsHorizontal in the same order as the HS_ codes:
                // bsHorizontal gives 0 (HS_HORIZONTAL) and bsDiagCross gives 5 (HS_DIAGCROSS).
                lb.lbHatch = static_cast<uintptr_t>(FStyle - bsHorizontal);
                break;
            }
            FHandle = CreateBrushIndirect(&lb);
        }
    }
    return FHandle;
}

void TBrush::SetHandle(HBRUSH Value) {
    if (Value == FHandle)
        return;
    HBRUSH old = FHandle;
    FHandle = Value;
    // A given brush is never filed as a spare; Reshape deletes it.
    FMadeFromSettings = false;
    Changed();
    if (old)
        DeleteObject(old);
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TBrush*>(Source)) {
        if (src == this)
            return;
        FColor = src->FColor;
        FStyle = src->FStyle;
        // The pattern bitmap pointer is shared, not copied, and the brush is remade even when
        // nothing differs.
        FBitmap = src->FBitmap;
        Reshape();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TBrush::Publish(TPublisher<TBrush>& P) {
    P.Property("Color", &TBrush::GetColor, &TBrush::SetColor, TypeInfoTColor()).Default(clWhite);
    P.Property("Style", &TBrush::GetStyle, &TBrush::SetStyle).Default(bsSolid);
}

// ---- TFont -------------------------------------------------------------------------------------

TFont::TFont() = default;
TFont::~TFont() { FreeHandle(); }

void TFont::FreeHandle() { Release(FHandle); }

// Fonts keep no spare handles: the old font is deleted right after the owner is told, and
// FHandleGiven is cleared so that Assign can compare settings again.
void TFont::Reshape() {
    HFONT old = FHandle;
    FHandle = nullptr;
    FHandleGiven = false;
    Changed();
    if (old)
        DeleteObject(old);
}

void TFont::SetName(const TFontName& Value) {
    // An empty name is ignored.
    if (Value.empty() || FName == Value)
        return;
    FName = Value;
    Reshape();
}

// MulDiv rounds to the nearest integer: the default Height -11 at 96 ppi gives -MulDiv(-11, 72,
// 96) = 8 points, and SetSize(8) gives -MulDiv(8, 96, 72) = -11 back.
Integer TFont::GetSize() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

void TFont::SetSize(Integer Value) { SetHeight(-MulDiv(Value, PixelsPerInch, 72)); }

void TFont::SetHeight(Integer Value) {
    if (FHeight == Value)
        return;
    FHeight = Value;
    Reshape();
}

void TFont::SetColor(TColor Value) {
    if (FColor == Value)
        return;
    FColor = Value; // the text colour of the canvas, not part of the device font
    Changed();
}

void TFont::SetStyle(TFontStyles Value) {
    if (FStyle == Value)
        return;
    FStyle = Value;
    Reshape();
}

void TFont::SetCharset(TFontCharset Value) {
    if (FCharset == Value)
        return;
    FCharset = Value;
    Reshape();
}

void TFont::SetPitch(TFontPitch Value) {
    if (FPitch == Value)
        return;
    FPitch = Value;
    Reshape();
}

void TFont::SetOrientation(Integer Value) {
    if (FOrientation == Value)
        return;
    FOrientation = Value;
    Reshape();
}

void TFont::SetQuality(Byte Value) {
    if (FQuality == Value)
        return;
    FQuality = Value;
    Reshape();
}

HFONT TFont::GetHandle() {
    if (!FHandle) {
        LOGFONT lf;
        lf.lfHeight = FHeight;
        lf.lfEscapement = FOrientation;
        // Escapement and orientation both take FOrientation, so each character turns with the line
        // of text.
        lf.lfOrientation = FOrientation;
        lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
        lf.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = FCharset;
        lf.lfQuality = FQuality;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfPitchAndFamily = FPitch == fpFixed      ? FIXED_PITCH
                              : FPitch == fpVariable ? VARIABLE_PITCH
                                                     : DEFAULT_PITCH;
        // Names longer than LF_FACESIZE - 1 characters are cut. The last byte is set because
        // strncpy leaves no terminator when it truncates.
        std::strncpy(lf.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        FHandle = CreateFontIndirect(&lf);
    }
    return FHandle;
}

// As with the pen, the given font is owned, and the replaced one is deleted after the owner is
// notified.
void TFont::SetHandle(HFONT Value) {
    if (Value == FHandle)
        return;
    HFONT old = FHandle;
    FHandle = Value;
    FHandleGiven = Value != nullptr;
    Changed();
    if (old)
        DeleteObject(old);
}

void TFont::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TFont*>(Source)) {
        if (src == this)
            return;
        Integer Height = src->FHeight;
        // Between resolutions the height goes through points: -11 at 96 ppi is 8 points, which at
        // 120 ppi becomes -MulDiv(8, 120, 72) = -13.
        if (PixelsPerInch != src->PixelsPerInch)
            Height = -MulDiv(src->GetSize(), PixelsPerInch, 72);
        // The device font is made again only when it differs: canvases assign the same font
        // over and over while they draw.
        const bool Same = !FHandleGiven && FName == src->FName && FHeight == Height && FStyle == src->FStyle &&
                          FCharset == src->FCharset && FPitch == src->FPitch &&
                          FOrientation == src->FOrientation && FQuality == src->FQuality;
        // Same is computed before the fields are copied. A given handle forces a remake, so it is
        // replaced by a font built from the settings. Colour is copied but left out of the test
        // because it is not part of the device font.
        FName = src->FName;
        FHeight = Height;
        FStyle = src->FStyle;
        FCharset = src->FCharset;
        FPitch = src->FPitch;
        FOrientation = src->FOrientation;
        FQuality = src->FQuality;
        FColor = src->FColor;
        if (Same)
            Changed();
        else
            Reshape();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TFont::Publish(TPublisher<TFont>& P) {
    P.Property("Charset", &TFont::GetCharset, &TFont::SetCharset, TypeInfoTFontCharset())
        .Default(DEFAULT_CHARSET);
    P.Property("Color", &TFont::GetColor, &TFont::SetColor, TypeInfoTColor())
        .Default(clWindowText);
    P.Property("Height", &TFont::GetHeight, &TFont::SetHeight);
    P.Property("Name", &TFont::GetName, &TFont::SetName);
    P.Property("Pitch", &TFont::GetPitch, &TFont::SetPitch).Default(fpDefault);
    // Size is derived from Height and PixelsPerInch, so it is marked Stored(false) and Height
    // carries the value.
    P.Property("Size", &TFont::GetSize, &TFont::SetSize).Stored(false);
    P.Property("Style", &TFont::GetStyle, &TFont::SetStyle);
}
