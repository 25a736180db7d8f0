#pragma once
// The Windows-style drawing API: basic types, rectangle arithmetic, GDI objects (pens,
// brushes, fonts, regions, bitmaps) and stateful device contexts that follow GDI's pixel
// rules. Rasterising is done underneath by the platform's 2D painter; nothing here exposes it.
//
// Status: every call declared here is implemented. Drawing follows GDI's pixel rules
// (rectangles and ellipses exclude right/bottom, LineTo leaves out its last pixel, a null-pen
// figure is one pixel smaller, hatches are 8 x 8 tiles at the device origin, arcs and pies go
// by rays from the centre, the sixteen ROP2 modes); coordinates far outside the surface clip.
// Windows face names "Arial", "Times New Roman", "Courier New", "MS Sans Serif",
// "Tahoma" and "Verdana" are served by the installed Liberation faces. A font added with
// AddFontMemResourceEx is private to the process and usable by its own family name. The two
// LCD/LED faces of the charts answer to private DSEG fonts: "Elektra" to a DSEG14 family,
// "DS-Digital" to a DSEG7 family (either name takes any DSEG family when its own is missing).
#include "platform/rtl/System.h"

// ---------------------------------------------------------------------------------------
// Basic types

using UINT = uint32_t;
using BOOL = int32_t;
using LONG = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using COLORREF = uint32_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct TPoint {
    Integer X = 0;
    Integer Y = 0;
    bool operator==(const TPoint& o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const TPoint& o) const { return !(*this == o); }
};
using POINT = TPoint;

struct TSize {
    Integer cx = 0;
    Integer cy = 0;
    bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};
using SIZE = TSize;

struct TRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    Integer Width() const { return Right - Left; }
    Integer Height() const { return Bottom - Top; }
    bool operator==(const TRect& o) const {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
    bool operator!=(const TRect& o) const { return !(*this == o); }
};
using RECT = TRect;

TRect Rect(Integer Left, Integer Top, Integer Right, Integer Bottom);
TPoint Point(Integer X, Integer Y);
TRect Bounds(Integer Left, Integer Top, Integer Width, Integer Height);

// Rectangle arithmetic (USER32). The Boolean results are TRUE/FALSE as in the original.
BOOL SetRect(TRect* R, Integer Left, Integer Top, Integer Right, Integer Bottom);
BOOL SetRectEmpty(TRect* R);
BOOL CopyRect(TRect* Dst, const TRect* Src);
BOOL InflateRect(TRect* R, Integer DX, Integer DY);
BOOL OffsetRect(TRect* R, Integer DX, Integer DY);
BOOL IntersectRect(TRect* Dst, const TRect* A, const TRect* B);
BOOL UnionRect(TRect* Dst, const TRect* A, const TRect* B);
BOOL SubtractRect(TRect* Dst, const TRect* A, const TRect* B);
BOOL PtInRect(const TRect* R, TPoint P);
BOOL IsRectEmpty(const TRect* R);
BOOL EqualRect(const TRect* A, const TRect* B);
// Reference forms, convenient for callers that hold values.
inline BOOL InflateRect(TRect& R, Integer DX, Integer DY) { return InflateRect(&R, DX, DY); }
inline BOOL OffsetRect(TRect& R, Integer DX, Integer DY) { return OffsetRect(&R, DX, DY); }
inline BOOL IntersectRect(TRect& Dst, const TRect& A, const TRect& B) {
    return IntersectRect(&Dst, &A, &B);
}
inline BOOL UnionRect(TRect& Dst, const TRect& A, const TRect& B) { return UnionRect(&Dst, &A, &B); }
inline BOOL PtInRect(const TRect& R, TPoint P) { return PtInRect(&R, P); }
inline BOOL IsRectEmpty(const TRect& R) { return IsRectEmpty(&R); }
inline BOOL EqualRect(const TRect& A, const TRect& B) { return EqualRect(&A, &B); }

// MulDiv, (A * B) / C rounded to nearest in 64 bits, comes from the runtime library.
#include "platform/rtl/Math.h"

// Colours: 0x00BBGGRR.
constexpr COLORREF RGB(Byte R, Byte G, Byte B) {
    return COLORREF(R) | (COLORREF(G) << 8) | (COLORREF(B) << 16);
}
constexpr Byte GetRValue(COLORREF C) { return Byte(C & 0xFF); }
constexpr Byte GetGValue(COLORREF C) { return Byte((C >> 8) & 0xFF); }
constexpr Byte GetBValue(COLORREF C) { return Byte((C >> 16) & 0xFF); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// ---------------------------------------------------------------------------------------
// Handles. Every GDI object derives from TGdiObject; a handle converts to HGDIOBJ and back
// with a cast, as in C.

struct TGdiObject {
    virtual ~TGdiObject() = default;
};
struct TGdiPen : TGdiObject {};
struct TGdiBrush : TGdiObject {};
struct TGdiFont : TGdiObject {};
struct TGdiRegion : TGdiObject {};
struct TGdiBitmap : TGdiObject {};
struct TGdiPalette : TGdiObject {};
struct TGdiDC;

using HGDIOBJ = TGdiObject*;
using HPEN = TGdiPen*;
using HBRUSH = TGdiBrush*;
using HFONT = TGdiFont*;
using HRGN = TGdiRegion*;
using HBITMAP = TGdiBitmap*;
using HPALETTE = TGdiPalette*;
using HDC = TGdiDC*;
using HANDLE = void*;

// ---------------------------------------------------------------------------------------
// Constants

// Pen styles (CreatePen / ExtCreatePen).
constexpr DWORD PS_SOLID = 0;
constexpr DWORD PS_DASH = 1;
constexpr DWORD PS_DOT = 2;
constexpr DWORD PS_DASHDOT = 3;
constexpr DWORD PS_DASHDOTDOT = 4;
constexpr DWORD PS_NULL = 5;
constexpr DWORD PS_INSIDEFRAME = 6;
constexpr DWORD PS_USERSTYLE = 7;
constexpr DWORD PS_ALTERNATE = 8;
constexpr DWORD PS_STYLE_MASK = 0x0000000F;
constexpr DWORD PS_ENDCAP_ROUND = 0x00000000;
constexpr DWORD PS_ENDCAP_SQUARE = 0x00000100;
constexpr DWORD PS_ENDCAP_FLAT = 0x00000200;
constexpr DWORD PS_ENDCAP_MASK = 0x00000F00;
constexpr DWORD PS_JOIN_ROUND = 0x00000000;
constexpr DWORD PS_JOIN_BEVEL = 0x00001000;
constexpr DWORD PS_JOIN_MITER = 0x00002000;
constexpr DWORD PS_JOIN_MASK = 0x0000F000;
constexpr DWORD PS_COSMETIC = 0x00000000;
constexpr DWORD PS_GEOMETRIC = 0x00010000;
constexpr DWORD PS_TYPE_MASK = 0x000F0000;

// Brush styles and hatches.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr Integer HS_HORIZONTAL = 0;
constexpr Integer HS_VERTICAL = 1;
constexpr Integer HS_FDIAGONAL = 2;
constexpr Integer HS_BDIAGONAL = 3;
constexpr Integer HS_CROSS = 4;
constexpr Integer HS_DIAGCROSS = 5;

// Stock objects.
constexpr Integer WHITE_BRUSH = 0;
constexpr Integer LTGRAY_BRUSH = 1;
constexpr Integer GRAY_BRUSH = 2;
constexpr Integer DKGRAY_BRUSH = 3;
constexpr Integer BLACK_BRUSH = 4;
constexpr Integer NULL_BRUSH = 5;
constexpr Integer HOLLOW_BRUSH = NULL_BRUSH;
constexpr Integer WHITE_PEN = 6;
constexpr Integer BLACK_PEN = 7;
constexpr Integer NULL_PEN = 8;
constexpr Integer SYSTEM_FONT = 13;
constexpr Integer DEFAULT_GUI_FONT = 17;
constexpr Integer DC_BRUSH = 18;
constexpr Integer DC_PEN = 19;

// Binary raster operations (SetROP2).
constexpr Integer R2_BLACK = 1;
constexpr Integer R2_NOTMERGEPEN = 2;
constexpr Integer R2_MASKNOTPEN = 3;
constexpr Integer R2_NOTCOPYPEN = 4;
constexpr Integer R2_MASKPENNOT = 5;
constexpr Integer R2_NOT = 6;
constexpr Integer R2_XORPEN = 7;
constexpr Integer R2_NOTMASKPEN = 8;
constexpr Integer R2_MASKPEN = 9;
constexpr Integer R2_NOTXORPEN = 10;
constexpr Integer R2_NOP = 11;
constexpr Integer R2_MERGENOTPEN = 12;
constexpr Integer R2_COPYPEN = 13;
constexpr Integer R2_MERGEPENNOT = 14;
constexpr Integer R2_MERGEPEN = 15;
constexpr Integer R2_WHITE = 16;

// Ternary raster operations (BitBlt, StretchBlt, PatBlt).
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Background modes.
constexpr Integer TRANSPARENT = 1;
constexpr Integer OPAQUE = 2;

// Polygon fill modes.
constexpr Integer ALTERNATE = 1;
constexpr Integer WINDING = 2;

// Stretch modes.
constexpr Integer BLACKONWHITE = 1;
constexpr Integer WHITEONBLACK = 2;
constexpr Integer COLORONCOLOR = 3;
constexpr Integer HALFTONE = 4;
constexpr Integer STRETCH_ANDSCANS = BLACKONWHITE;
constexpr Integer STRETCH_ORSCANS = WHITEONBLACK;
constexpr Integer STRETCH_DELETESCANS = COLORONCOLOR;
constexpr Integer STRETCH_HALFTONE = HALFTONE;

// Text alignment.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_RTLREADING = 256;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// Region combination and results.
constexpr Integer RGN_AND = 1;
constexpr Integer RGN_OR = 2;
constexpr Integer RGN_XOR = 3;
constexpr Integer RGN_DIFF = 4;
constexpr Integer RGN_COPY = 5;
constexpr Integer RGN_ERROR = 0; // ERROR
constexpr Integer NULLREGION = 1;
constexpr Integer SIMPLEREGION = 2;
constexpr Integer COMPLEXREGION = 3;

// Mapping modes.
constexpr Integer MM_TEXT = 1;
constexpr Integer MM_LOMETRIC = 2;
constexpr Integer MM_HIMETRIC = 3;
constexpr Integer MM_LOENGLISH = 4;
constexpr Integer MM_HIENGLISH = 5;
constexpr Integer MM_TWIPS = 6;
constexpr Integer MM_ISOTROPIC = 7;
constexpr Integer MM_ANISOTROPIC = 8;

// Arc direction.
constexpr Integer AD_COUNTERCLOCKWISE = 1;
constexpr Integer AD_CLOCKWISE = 2;

// Device capabilities.
constexpr Integer DRIVERVERSION = 0;
constexpr Integer TECHNOLOGY = 2;
constexpr Integer HORZSIZE = 4;
constexpr Integer VERTSIZE = 6;
constexpr Integer HORZRES = 8;
constexpr Integer VERTRES = 10;
constexpr Integer BITSPIXEL = 12;
constexpr Integer PLANES = 14;
constexpr Integer NUMCOLORS = 24;
constexpr Integer RASTERCAPS = 38;
constexpr Integer LOGPIXELSX = 88;
constexpr Integer LOGPIXELSY = 90;
constexpr Integer SIZEPALETTE = 104;
constexpr Integer DT_RASDISPLAY = 1;

// Font weights, charsets, precision, quality and pitch.
constexpr Integer FW_DONTCARE = 0;
constexpr Integer FW_THIN = 100;
constexpr Integer FW_LIGHT = 300;
constexpr Integer FW_NORMAL = 400;
constexpr Integer FW_MEDIUM = 500;
constexpr Integer FW_SEMIBOLD = 600;
constexpr Integer FW_BOLD = 700;
constexpr Integer FW_HEAVY = 900;
constexpr Byte ANSI_CHARSET = 0;
constexpr Byte DEFAULT_CHARSET = 1;
constexpr Byte SYMBOL_CHARSET = 2;
constexpr Byte OUT_DEFAULT_PRECIS = 0;
constexpr Byte OUT_TT_PRECIS = 4;
constexpr Byte CLIP_DEFAULT_PRECIS = 0;
constexpr Byte DEFAULT_QUALITY = 0;
constexpr Byte DRAFT_QUALITY = 1;
constexpr Byte PROOF_QUALITY = 2;
constexpr Byte NONANTIALIASED_QUALITY = 3;
constexpr Byte ANTIALIASED_QUALITY = 4;
constexpr Byte CLEARTYPE_QUALITY = 5;
constexpr Byte DEFAULT_PITCH = 0;
constexpr Byte FIXED_PITCH = 1;
constexpr Byte VARIABLE_PITCH = 2;
constexpr Byte FF_DONTCARE = 0x00;
constexpr Byte FF_ROMAN = 0x10;
constexpr Byte FF_SWISS = 0x20;
constexpr Byte FF_MODERN = 0x30;
constexpr Byte TMPF_FIXED_PITCH = 0x01;
constexpr Byte TMPF_TRUETYPE = 0x04;
constexpr Integer LF_FACESIZE = 32;

// AlphaBlend.
constexpr Byte AC_SRC_OVER = 0;
constexpr Byte AC_SRC_ALPHA = 1;

// ---------------------------------------------------------------------------------------
// Structures

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    uintptr_t lbHatch = 0; // hatch index for BS_HATCHED, HBITMAP for BS_PATTERN
};
using TLogBrush = LOGBRUSH;

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    TPoint lopnWidth; // X is the width
    COLORREF lopnColor = 0;
};
using TLogPen = LOGPEN;

struct EXTLOGPEN {
    DWORD elpPenStyle = 0;
    DWORD elpWidth = 0;
    UINT elpBrushStyle = BS_SOLID;
    COLORREF elpColor = 0;
    uintptr_t elpHatch = 0;
    std::vector<DWORD> elpStyleEntry;
};

struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;  // tenths of a degree, counter-clockwise
    LONG lfOrientation = 0; // tenths of a degree
    LONG lfWeight = FW_NORMAL;
    Byte lfItalic = 0;
    Byte lfUnderline = 0;
    Byte lfStrikeOut = 0;
    Byte lfCharSet = DEFAULT_CHARSET;
    Byte lfOutPrecision = OUT_DEFAULT_PRECIS;
    Byte lfClipPrecision = CLIP_DEFAULT_PRECIS;
    Byte lfQuality = DEFAULT_QUALITY;
    Byte lfPitchAndFamily = DEFAULT_PITCH;
    char lfFaceName[LF_FACESIZE] = {}; // Windows-1252, zero-terminated
};
using TLogFont = LOGFONT;
using LOGFONTA = LOGFONT;

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 96;
    LONG tmDigitizedAspectY = 96;
    Byte tmFirstChar = 0x20;
    Byte tmLastChar = 0xFF;
    Byte tmDefaultChar = 0x1F;
    Byte tmBreakChar = 0x20;
    Byte tmItalic = 0;
    Byte tmUnderlined = 0;
    Byte tmStruckOut = 0;
    Byte tmPitchAndFamily = 0;
    Byte tmCharSet = 0;
};
using TTextMetric = TEXTMETRIC;

struct BLENDFUNCTION {
    Byte BlendOp = AC_SRC_OVER;
    Byte BlendFlags = 0;
    Byte SourceConstantAlpha = 255;
    Byte AlphaFormat = 0;
};
using TBlendFunction = BLENDFUNCTION;

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
    void* bmBits = nullptr;
};

// ---------------------------------------------------------------------------------------
// Objects

HPEN CreatePen(Integer Style, Integer Width, COLORREF Color);
HPEN CreatePenIndirect(const LOGPEN* LogPen);
// A user style (PS_USERSTYLE) takes StyleCount dash/gap lengths; cosmetic pens must be
// width 1 with a solid brush, as on the original platform; invalid combinations give nullptr.
HPEN ExtCreatePen(DWORD PenStyle, DWORD Width, const LOGBRUSH* Brush, DWORD StyleCount,
                  const DWORD* StyleEntries);
HBRUSH CreateSolidBrush(COLORREF Color);
HBRUSH CreateHatchBrush(Integer Hatch, COLORREF Color);
HBRUSH CreatePatternBrush(HBITMAP Bitmap); // the brush keeps its own copy of the pixels
HBRUSH CreateBrushIndirect(const LOGBRUSH* LogBrush);
HFONT CreateFontIndirect(const LOGFONT* LogFont);
inline HFONT CreateFontIndirectA(const LOGFONT* LogFont) { return CreateFontIndirect(LogFont); }
HFONT CreateFont(Integer Height, Integer Width, Integer Escapement, Integer Orientation,
                 Integer Weight, DWORD Italic, DWORD Underline, DWORD StrikeOut, DWORD CharSet,
                 DWORD OutPrecision, DWORD ClipPrecision, DWORD Quality, DWORD PitchAndFamily,
                 const char* FaceName);
// A bitmap of Width x Height, 32 bits a pixel, black. nullptr when the size is invalid or
// too large to allocate.
HBITMAP CreateCompatibleBitmap(HDC DC, Integer Width, Integer Height);
HBITMAP CreateBitmap(Integer Width, Integer Height, UINT Planes, UINT BitCount, const void* Bits);
HGDIOBJ GetStockObject(Integer Index);
BOOL DeleteObject(HGDIOBJ Obj); // stock objects and objects selected into a DC stay alive
// Size of the structure written: LOGPEN, EXTLOGPEN, LOGBRUSH, LOGFONT or BITMAP. 0 on error.
Integer GetObject(HGDIOBJ Obj, Integer Size, void* Buffer);
inline Integer GetObjectA(HGDIOBJ Obj, Integer Size, void* Buffer) { return GetObject(Obj, Size, Buffer); }

// ---------------------------------------------------------------------------------------
// Device contexts

// A memory DC with a 1 x 1 black bitmap selected; select a bitmap into it to draw on it.
HDC CreateCompatibleDC(HDC DC);
BOOL DeleteDC(HDC DC);
// The screen DC (a 1 x 1 surface; only its capabilities and fonts matter).
HDC GetDC(void* Window);
Integer ReleaseDC(void* Window, HDC DC);
// Selecting a region is the same as SelectClipRgn and returns the region type.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Obj);
HGDIOBJ GetCurrentObject(HDC DC, UINT Type);
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
Integer SaveDC(HDC DC);
BOOL RestoreDC(HDC DC, Integer SavedDC); // negative: relative to the newest save

COLORREF SetBkColor(HDC DC, COLORREF Color);
COLORREF GetBkColor(HDC DC);
Integer SetBkMode(HDC DC, Integer Mode);
Integer GetBkMode(HDC DC);
COLORREF SetTextColor(HDC DC, COLORREF Color);
COLORREF GetTextColor(HDC DC);
UINT SetTextAlign(HDC DC, UINT Align);
UINT GetTextAlign(HDC DC);
Integer SetTextCharacterExtra(HDC DC, Integer Extra);
Integer GetTextCharacterExtra(HDC DC);
Integer SetROP2(HDC DC, Integer Mode);
Integer GetROP2(HDC DC);
Integer SetPolyFillMode(HDC DC, Integer Mode);
Integer GetPolyFillMode(HDC DC);
Integer SetStretchBltMode(HDC DC, Integer Mode);
Integer GetStretchBltMode(HDC DC);
Integer SetArcDirection(HDC DC, Integer Direction);
Integer GetArcDirection(HDC DC);
BOOL SetBrushOrgEx(HDC DC, Integer X, Integer Y, TPoint* Old);
BOOL GetBrushOrgEx(HDC DC, TPoint* Org);
COLORREF SetDCBrushColor(HDC DC, COLORREF Color);
COLORREF GetDCBrushColor(HDC DC);
COLORREF SetDCPenColor(HDC DC, COLORREF Color);
COLORREF GetDCPenColor(HDC DC);

// Mapping: device = (logical - WindowOrg) * ViewportExt / WindowExt + ViewportOrg.
Integer SetMapMode(HDC DC, Integer Mode);
Integer GetMapMode(HDC DC);
BOOL SetWindowExtEx(HDC DC, Integer X, Integer Y, TSize* Old);
BOOL GetWindowExtEx(HDC DC, TSize* Size);
BOOL SetViewportExtEx(HDC DC, Integer X, Integer Y, TSize* Old);
BOOL GetViewportExtEx(HDC DC, TSize* Size);
BOOL SetWindowOrgEx(HDC DC, Integer X, Integer Y, TPoint* Old);
BOOL GetWindowOrgEx(HDC DC, TPoint* Org);
BOOL SetViewportOrgEx(HDC DC, Integer X, Integer Y, TPoint* Old);
BOOL GetViewportOrgEx(HDC DC, TPoint* Org);
BOOL OffsetViewportOrgEx(HDC DC, Integer X, Integer Y, TPoint* Old);
BOOL OffsetWindowOrgEx(HDC DC, Integer X, Integer Y, TPoint* Old);
BOOL LPtoDP(HDC DC, TPoint* Points, Integer Count);
BOOL DPtoLP(HDC DC, TPoint* Points, Integer Count);

// 96 dpi, 32 bits a pixel, one plane; HORZRES/VERTRES are the surface size.
Integer GetDeviceCaps(HDC DC, Integer Index);

// ---------------------------------------------------------------------------------------
// Drawing

BOOL MoveToEx(HDC DC, Integer X, Integer Y, TPoint* Old);
BOOL GetCurrentPositionEx(HDC DC, TPoint* Pos);
BOOL LineTo(HDC DC, Integer X, Integer Y);
BOOL Polyline(HDC DC, const TPoint* Points, Integer Count);
BOOL PolylineTo(HDC DC, const TPoint* Points, DWORD Count);
BOOL PolyBezier(HDC DC, const TPoint* Points, DWORD Count);
BOOL PolyBezierTo(HDC DC, const TPoint* Points, DWORD Count);
BOOL Polygon(HDC DC, const TPoint* Points, Integer Count);
BOOL PolyPolygon(HDC DC, const TPoint* Points, const Integer* Counts, Integer Polygons);
BOOL PolyPolyline(HDC DC, const TPoint* Points, const DWORD* Counts, DWORD Polylines);
BOOL Rectangle(HDC DC, Integer Left, Integer Top, Integer Right, Integer Bottom);
BOOL RoundRect(HDC DC, Integer Left, Integer Top, Integer Right, Integer Bottom,
               Integer Width, Integer Height);
BOOL Ellipse(HDC DC, Integer Left, Integer Top, Integer Right, Integer Bottom);
// Arcs, pies and chords run counter-clockwise (by default) from the ray from the centre
// through (X3, Y3) to the ray through (X4, Y4).
BOOL Arc(HDC DC, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
         Integer X4, Integer Y4);
BOOL ArcTo(HDC DC, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
           Integer X4, Integer Y4);
BOOL Pie(HDC DC, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
         Integer X4, Integer Y4);
BOOL Chord(HDC DC, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
           Integer X4, Integer Y4);
Integer FillRect(HDC DC, const TRect* R, HBRUSH Brush);
Integer FrameRect(HDC DC, const TRect* R, HBRUSH Brush);
BOOL InvertRect(HDC DC, const TRect* R);
BOOL DrawFocusRect(HDC DC, const TRect* R);
// Frame controls: a classic sunken 13 x 13 check box or radio button in the top-left corner
// of R, checked or not; other kinds and states draw nothing and answer FALSE.
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
BOOL DrawFrameControl(HDC DC, const TRect* R, UINT Type, UINT State);
BOOL FillRgn(HDC DC, HRGN Rgn, HBRUSH Brush);
BOOL PaintRgn(HDC DC, HRGN Rgn);
BOOL FrameRgn(HDC DC, HRGN Rgn, HBRUSH Brush, Integer Width, Integer Height);
BOOL InvertRgn(HDC DC, HRGN Rgn);
COLORREF SetPixel(HDC DC, Integer X, Integer Y, COLORREF Color);
BOOL SetPixelV(HDC DC, Integer X, Integer Y, COLORREF Color);
COLORREF GetPixel(HDC DC, Integer X, Integer Y); // CLR_INVALID outside the clip

// ---------------------------------------------------------------------------------------
// Blits

BOOL PatBlt(HDC DC, Integer X, Integer Y, Integer Width, Integer Height, DWORD Rop);
BOOL BitBlt(HDC Dst, Integer X, Integer Y, Integer Width, Integer Height, HDC Src,
            Integer XSrc, Integer YSrc, DWORD Rop);
// Negative widths or heights (of either side) mirror the picture.
BOOL StretchBlt(HDC Dst, Integer X, Integer Y, Integer Width, Integer Height, HDC Src,
                Integer XSrc, Integer YSrc, Integer WidthSrc, Integer HeightSrc, DWORD Rop);
BOOL AlphaBlend(HDC Dst, Integer X, Integer Y, Integer Width, Integer Height, HDC Src,
                Integer XSrc, Integer YSrc, Integer WidthSrc, Integer HeightSrc,
                BLENDFUNCTION Blend);

// ---------------------------------------------------------------------------------------
// Regions and clipping (region coordinates are device units)

HRGN CreateRectRgn(Integer Left, Integer Top, Integer Right, Integer Bottom);
HRGN CreateRectRgnIndirect(const TRect* R);
HRGN CreateRoundRectRgn(Integer Left, Integer Top, Integer Right, Integer Bottom,
                        Integer Width, Integer Height);
HRGN CreateEllipticRgn(Integer Left, Integer Top, Integer Right, Integer Bottom);
HRGN CreateEllipticRgnIndirect(const TRect* R);
HRGN CreatePolygonRgn(const TPoint* Points, Integer Count, Integer FillMode);
HRGN CreatePolyPolygonRgn(const TPoint* Points, const Integer* Counts, Integer Polygons,
                          Integer FillMode);
Integer CombineRgn(HRGN Dst, HRGN Src1, HRGN Src2, Integer Mode);
BOOL SetRectRgn(HRGN Rgn, Integer Left, Integer Top, Integer Right, Integer Bottom);
Integer OffsetRgn(HRGN Rgn, Integer DX, Integer DY);
Integer GetRgnBox(HRGN Rgn, TRect* R);
BOOL PtInRegion(HRGN Rgn, Integer X, Integer Y);
BOOL RectInRegion(HRGN Rgn, const TRect* R);
BOOL EqualRgn(HRGN A, HRGN B);

// SelectClipRgn copies the region (nullptr removes the clip); ExtSelectClipRgn combines.
Integer SelectClipRgn(HDC DC, HRGN Rgn);
Integer ExtSelectClipRgn(HDC DC, HRGN Rgn, Integer Mode);
// 1 and a copy of the clip in Rgn when the DC has one; 0 when it has none; -1 on error.
Integer GetClipRgn(HDC DC, HRGN Rgn);
Integer GetClipBox(HDC DC, TRect* R);
Integer IntersectClipRect(HDC DC, Integer Left, Integer Top, Integer Right, Integer Bottom);
Integer ExcludeClipRect(HDC DC, Integer Left, Integer Top, Integer Right, Integer Bottom);
Integer OffsetClipRgn(HDC DC, Integer DX, Integer DY);
BOOL PtVisible(HDC DC, Integer X, Integer Y);
BOOL RectVisible(HDC DC, const TRect* R);

// ---------------------------------------------------------------------------------------
// Paths

BOOL BeginPath(HDC DC);
BOOL EndPath(HDC DC);
BOOL AbortPath(HDC DC);
BOOL CloseFigure(HDC DC);
BOOL FlattenPath(HDC DC);
BOOL WidenPath(HDC DC); // replaces the path by the outline of the stroke of the current pen
BOOL StrokePath(HDC DC);
BOOL FillPath(HDC DC);
BOOL StrokeAndFillPath(HDC DC);
BOOL SelectClipPath(HDC DC, Integer Mode);
HRGN PathToRegion(HDC DC);

// ---------------------------------------------------------------------------------------
// Text (strings are Windows-1252)

BOOL TextOut(HDC DC, Integer X, Integer Y, const char* Text, Integer Count);
inline BOOL TextOutA(HDC DC, Integer X, Integer Y, const char* Text, Integer Count) {
    return TextOut(DC, X, Y, Text, Count);
}
BOOL ExtTextOut(HDC DC, Integer X, Integer Y, UINT Options, const TRect* R, const char* Text,
                UINT Count, const Integer* Dx);
inline BOOL ExtTextOutA(HDC DC, Integer X, Integer Y, UINT Options, const TRect* R,
                        const char* Text, UINT Count, const Integer* Dx) {
    return ExtTextOut(DC, X, Y, Options, R, Text, Count, Dx);
}
BOOL GetTextExtentPoint32(HDC DC, const char* Text, Integer Count, TSize* Size);
inline BOOL GetTextExtentPoint32A(HDC DC, const char* Text, Integer Count, TSize* Size) {
    return GetTextExtentPoint32(DC, Text, Count, Size);
}
BOOL GetTextMetrics(HDC DC, TEXTMETRIC* Metrics);
inline BOOL GetTextMetricsA(HDC DC, TEXTMETRIC* Metrics) { return GetTextMetrics(DC, Metrics); }
Integer GetTextFace(HDC DC, Integer Count, char* FaceName);

// Private fonts from memory: usable by face name in this process until removed.
// Returns nullptr when the data holds no usable font; NumFonts receives the count.
HANDLE AddFontMemResourceEx(const void* Data, DWORD Size, void* Reserved, DWORD* NumFonts);
BOOL RemoveFontMemResourceEx(HANDLE Font);

// ---------------------------------------------------------------------------------------
// Metafiles: a recording DC that keeps every drawing call as enhanced metafile records,
// playback onto any DC, and conversion to and from Windows metafiles (placeable form).

struct TGdiEnhMetaFile;
using HENHMETAFILE = TGdiEnhMetaFile*;

struct ENHMETAHEADER {
    DWORD iType = 0;
    DWORD nSize = 0;
    TRect rclBounds;   // device pixels, inclusive
    TRect rclFrame;    // hundredths of a millimetre, inclusive
    DWORD dSignature = 0;
    DWORD nVersion = 0;
    DWORD nBytes = 0;
    DWORD nRecords = 0;
    WORD nHandles = 0;
    WORD sReserved = 0;
    DWORD nDescription = 0;
    DWORD offDescription = 0;
    DWORD nPalEntries = 0;
    TSize szlDevice;
    TSize szlMillimeters;
    DWORD cbPixelFormat = 0;
    DWORD offPixelFormat = 0;
    DWORD bOpenGL = 0;
    TSize szlMicrometers; // 0 x 0 in files with the short header
};

struct METAFILEPICT {
    LONG mm = MM_ANISOTROPIC;
    LONG xExt = 0; // hundredths of a millimetre
    LONG yExt = 0;
};

// A DC that records. Frame (hundredths of a millimetre, may be nullptr) gives the picture
// size; without it the reference device's size is used. FileName (may be nullptr) receives
// the metafile when it is closed. A recording DC must be ended with CloseEnhMetaFile.
HDC CreateEnhMetaFile(HDC RefDC, const char* FileName, const TRect* Frame, const char* Description);
HENHMETAFILE CloseEnhMetaFile(HDC DC);
BOOL DeleteEnhMetaFile(HENHMETAFILE Mf);
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE Mf, const char* FileName);
// Draws the picture's frame scaled into R (logical units of DC).
BOOL PlayEnhMetaFile(HDC DC, HENHMETAFILE Mf, const TRect* R);
// The file bytes; with Data nullptr only the size.
UINT GetEnhMetaFileBits(HENHMETAFILE Mf, UINT Size, Byte* Data);
// nullptr when the bytes are not a complete, well-formed enhanced metafile.
HENHMETAFILE SetEnhMetaFileBits(UINT Size, const Byte* Data);
UINT GetEnhMetaFileHeader(HENHMETAFILE Mf, UINT Size, ENHMETAHEADER* Header);
// A Windows metafile (without the placeable header) of the picture; 0 on failure.
UINT GetWinMetaFileBits(HENHMETAFILE Mf, UINT Size, Byte* Data, Integer MapMode, HDC RefDC);
// An enhanced metafile from a Windows metafile; Pict (may be nullptr) gives its size.
HENHMETAFILE SetWinMetaFileBits(UINT Size, const Byte* Data, HDC RefDC, const METAFILEPICT* Pict);
