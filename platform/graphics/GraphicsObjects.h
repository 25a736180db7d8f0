#pragma once
// Pens, brushes and fonts: settings objects that tell their owner of every change and make
// a device object (Handle) on demand from their settings.
#include "platform/classes/Components.h"
#include "platform/classes/Event.h"
#include "platform/gdi/Windows.h"
#include "platform/graphics/Colors.h"

class TBitmap;

ZEL_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)
ZEL_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot,
         pmMaskPenNot, pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask,
         pmXor, pmNotXor)
ZEL_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal,
         bsCross, bsDiagCross)
ZEL_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
using TFontStyles = TSet<TFontStyle>;
ZEL_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
using TFontCharset = Byte;
using TFontName = String;

// The device raster operation (R2_ code) of each pen mode.
Integer PenModeToROP2(TPenMode Mode);

// Type infos of the named integer types, so that layouts read and write "clRed" and
// "DEFAULT_CHARSET".
PTypeInfo TypeInfoTColor();
PTypeInfo TypeInfoTFontCharset();
bool CharsetToIdent(Integer Charset, String& Ident);
bool IdentToCharset(const String& Ident, Integer& Charset);

// Device objects of earlier settings of a pen or brush, kept so that one that alternates
// between a few looks (a line and its pointers) gets them back instead of making them again.
template <class H> struct TSpareHandles {
    struct TEntry {
        H Handle = nullptr;
        TColor Color = 0;
        Integer Width = 0;
        Integer Style = 0;
    };
    TEntry Entries[2];
    // The kept object of these settings (no longer kept), or null.
    H Take(TColor Color, Integer Width, Integer Style);
    // Keeps Handle, dropping the oldest kept object when both places are taken.
    void Keep(H Handle, TColor Color, Integer Width, Integer Style);
    void Clear();
};

// Base of pens, brushes and fonts: OnChange runs after every change of a setting.
class TGraphicsObject : public TPersistent {
    ZEL_CLASS(TGraphicsObject, TPersistent)
public:
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
};

class TPen : public TGraphicsObject {
    ZEL_CLASS(TPen, TGraphicsObject)
public:
    TPen();
    ~TPen() override;
    void Assign(TPersistent* Source) override;

    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer Value);
    TPenStyle GetStyle() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    TPenMode GetMode() const { return FMode; }
    void SetMode(TPenMode Value);
    // Sets all four settings at once, as Assign does: the owner hears of it and the device
    // pen is made again only when something changed, so a pen set again and again for every
    // point of a drawing costs no new device pen.
    void SetAttributes(TColor Color, Integer Width, TPenStyle Style, TPenMode Mode);

    // The device pen, made on first use from Color, Width and Style. A handle given with
    // SetHandle (an extended pen, for example) is owned by the pen and used until a setting
    // that shapes the pen changes.
    HPEN GetHandle();
    void SetHandle(HPEN Value);

    static void Publish(TPublisher<TPen>& P);

private:
    void Reshape();
    void FreeHandle();
    TColor FColor = clBlack;
    Integer FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    HPEN FHandle = nullptr;
    bool FExternal = false; // FHandle came from SetHandle
    // The settings FHandle was made from, and the pens of earlier ones.
    TColor FMadeColor = clBlack;
    Integer FMadeWidth = 1;
    TPenStyle FMadeStyle = psSolid;
    TSpareHandles<HPEN> FSpares;
};

class TBrush : public TGraphicsObject {
    ZEL_CLASS(TBrush, TGraphicsObject)
public:
    TBrush();
    ~TBrush() override;
    void Assign(TPersistent* Source) override;

    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle GetStyle() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    // The pattern bitmap (not owned): while it is set and not empty the brush paints with
    // it instead of its colour and style.
    TBitmap* GetBitmap() const { return FBitmap; }
    void SetBitmap(TBitmap* Value);

    HBRUSH GetHandle();
    void SetHandle(HBRUSH Value);

    static void Publish(TPublisher<TBrush>& P);

private:
    void Reshape();
    void FreeHandle();
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TBitmap* FBitmap = nullptr;
    HBRUSH FHandle = nullptr;
    // FHandle was made from colour and style (not a pattern, not given), and from which.
    bool FMadeFromSettings = false;
    TColor FMadeColor = clWhite;
    TBrushStyle FMadeStyle = bsSolid;
    TSpareHandles<HBRUSH> FSpares;
};

class TFont : public TGraphicsObject {
    ZEL_CLASS(TFont, TGraphicsObject)
public:
    TFont();
    ~TFont() override;
    // Copies name, height, style, colour, charset, pitch, orientation and quality; between
    // fonts of different resolutions the size in points is kept.
    void Assign(TPersistent* Source) override;

    TFontName GetName() const { return FName; }
    void SetName(const TFontName& Value);
    // Size in points (negative: a cell height); Height in pixels (negative: character
    // height without internal leading) at PixelsPerInch.
    Integer GetSize() const;
    void SetSize(Integer Value);
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TFontCharset GetCharset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TFontPitch GetPitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    // Angle of the text in tenths of a degree, counter-clockwise.
    Integer GetOrientation() const { return FOrientation; }
    void SetOrientation(Integer Value);
    // The device rendering quality (DEFAULT_QUALITY ... ANTIALIASED_QUALITY).
    Byte GetQuality() const { return FQuality; }
    void SetQuality(Byte Value);
    // Resolution at which Size converts to Height; changing it keeps Height.
    Integer PixelsPerInch = 96;

    HFONT GetHandle();
    void SetHandle(HFONT Value);

    static void Publish(TPublisher<TFont>& P);

private:
    void Reshape();
    void FreeHandle();
    TFontName FName = "MS Sans Serif";
    Integer FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    Integer FOrientation = 0;
    Byte FQuality = DEFAULT_QUALITY;
    HFONT FHandle = nullptr;
    bool FHandleGiven = false; // FHandle came from SetHandle, not from the fields above
};
