#pragma once
// Internal representation of GDI objects and device contexts. Only the gdi folder uses it.
#include "platform/gdi/private/GdiQt.h"
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QFontMetrics>
#include <QRegion>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Every object counts the DCs it is selected into: DeleteObject of a selected object only
// marks it, and the last deselection frees it, so no DC ever holds a dangling handle.
struct TGdiObjectBase {
    bool Stock = false;
    Integer Selected = 0;
    bool DeletePending = false;
};

struct TPenObj : TGdiPen, TGdiObjectBase {
    DWORD Style = PS_SOLID;  // dash style (PS_STYLE_MASK part)
    DWORD EndCap = PS_ENDCAP_ROUND;
    DWORD Join = PS_JOIN_ROUND;
    bool Geometric = false;  // drawn with its width (else one pixel)
    Integer Width = 1;       // logical width of a geometric pen
    COLORREF Color = 0;
    bool DCPen = false;      // the stock DC_PEN: takes the DC's pen colour
    std::vector<DWORD> UserStyle;
};

struct TBrushObj : TGdiBrush, TGdiObjectBase {
    UINT Style = BS_SOLID;
    COLORREF Color = 0;
    Integer Hatch = 0;
    QImage Pattern;          // BS_PATTERN
    bool DCBrush = false;    // the stock DC_BRUSH
};

struct TFontObj : TGdiFont, TGdiObjectBase {
    LOGFONT Log;
    // Resolved at creation; fonts of equal logical fonts share the Qt font and its metrics
    // (see GdiText.cpp), so that making the same font again costs a look-up.
    QFont Font;
    std::shared_ptr<const QFontMetrics> Metrics; // of Font, kept for measuring
    // Advances of texts already measured in this font at scale one, by their 8-bit text;
    // shared by equal fonts like the metrics, so a font made again measures nothing twice.
    std::shared_ptr<std::unordered_map<std::string, int>> Advances;
    quint64 Serial = 0;      // equal for equal fonts, for the painter's font cache
    Integer Ascent = 0, Descent = 0, Height = 0, InternalLeading = 0, AveWidth = 0,
            MaxWidth = 0;
};

struct TRegionObj : TGdiRegion, TGdiObjectBase {
    QRegion Rgn;
};

struct TBitmapObj : TGdiBitmap, TGdiObjectBase {
    QImage* Image = nullptr;         // the pixels (owned or not)
    std::unique_ptr<QImage> Owned;
    TGdiDC* SelectedIn = nullptr;    // a bitmap is selected into at most one DC
};

// Everything SaveDC keeps.
struct TDCState {
    HPEN Pen = nullptr;
    HBRUSH Brush = nullptr;
    HFONT Font = nullptr;
    COLORREF BkColor = 0xFFFFFF;
    COLORREF TextColor = 0;
    Integer BkMode = OPAQUE;
    UINT TextAlign = 0;
    Integer Rop2 = R2_COPYPEN;
    Integer CharExtra = 0;
    Integer PolyFillMode = ALTERNATE;
    Integer StretchMode = BLACKONWHITE;
    Integer ArcDirection = AD_COUNTERCLOCKWISE;
    TPoint BrushOrg;
    COLORREF DCBrushColor = 0xFFFFFF;
    COLORREF DCPenColor = 0;
    bool HasClip = false;
    QRegion Clip;                    // device units
    TPoint CurPos;                   // logical units
    Integer MapMode = MM_TEXT;
    TSize WindowExt{1, 1};
    TSize ViewportExt{1, 1};
    TPoint WindowOrg;
    TPoint ViewportOrg;
};

struct TGdiDC {
    // Surface: an image (image DC or memory DC) or another paint device.
    QImage* Image = nullptr;
    QPaintDevice* Device = nullptr;
    bool MemoryDC = false;
    std::unique_ptr<QImage> DefaultImage;    // 1 x 1 surface of a memory DC
    TBitmapObj* DefaultBitmap = nullptr;      // the handle SelectObject returns for it
    TBitmapObj* SelectedBitmap = nullptr;
    bool ScreenDC = false;

    TDCState S;
    std::vector<TDCState> Saved;

    // Path recording (device units).
    bool InPath = false;
    bool PathDone = false;
    QPainterPath Path;

    // The painter, open between calls; Applied* cache what it was last set to.
    QPainter Painter;
    bool ClipDirty = true;
    QPen LastPen;
    bool LastPenValid = false;
    QBrush LastBrush;
    bool LastBrushValid = false;
    QPainter::CompositionMode LastMode = QPainter::CompositionMode_SourceOver;
    bool LastModeValid = false;
    // Cached hatch tile of the last hatched brush used.
    QBrush HatchCache;
    quint64 HatchKey = ~quint64(0);
    // The font last set on the painter (object, character extra, mapping scale).
    quint64 LastFont = 0;
    double LastFontExtra = 0, LastFontScale = 1;
    // Style phase of a styled cosmetic pen, kept along a polyline.
    Integer StylePhase = 0;

    ~TGdiDC();

    // Starts the painter when needed. nullptr when the DC has no surface.
    QPainter* Begin();
    void End();
    QSize SurfaceSize() const;
    // Set painter state only when it differs from what was set last.
    void UsePen(const QPen& P);
    void UseBrush(const QBrush& B);
    void UseMode(QPainter::CompositionMode M);
    // Clip to apply: the clip region, or nothing.
    void ApplyClip();

    // Mapping helpers.
    bool Identity() const {
        return S.WindowOrg.X == 0 && S.WindowOrg.Y == 0 && S.ViewportOrg.X == 0 &&
               S.ViewportOrg.Y == 0 &&
               (S.MapMode == MM_TEXT || (S.WindowExt.cx == S.ViewportExt.cx &&
                                         S.WindowExt.cy == S.ViewportExt.cy));
    }
    TPoint ToDevice(TPoint P) const;
    QPointF ToDeviceF(double X, double Y) const;
    TPoint ToLogical(TPoint P) const;
    double ScaleX() const;
    double ScaleY() const;
    // A logical length along X in device units (pen widths, radii).
    double LengthToDevice(double L) const;
};

// Live-object registry (guards DeleteObject and SelectObject against stale handles).
bool GdiIsLive(const TGdiObject* Obj);
void GdiRegisterObject(TGdiObject* Obj);

// Object access; nullptr when the handle is not of that kind.
TPenObj* AsPen(HGDIOBJ H);
TBrushObj* AsBrush(HGDIOBJ H);
TFontObj* AsFont(HGDIOBJ H);
TRegionObj* AsRegion(HGDIOBJ H);
TBitmapObj* AsBitmap(HGDIOBJ H);

// Colours between COLORREF and Qt.
QColor GdiColor(COLORREF C);
COLORREF QtToColorRef(QRgb C);
// Selection counting: a deselected object that was deleted meanwhile is freed.
void GdiReleaseSelected(TGdiObjectBase* Obj, HGDIOBJ H);
void GdiAcquireSelected(TGdiObjectBase* Obj);

// Default objects of a new DC.
HPEN GdiDefaultPen();
HBRUSH GdiDefaultBrush();
HFONT GdiDefaultFont();

// Font resolution shared by fonts and text.
QString GdiResolveFamily(const String& Face);
void GdiFillFontMetrics(TFontObj* F);

// The Qt composition mode for a ROP2 mode; false when the mode draws nothing (R2_NOP).
// Color is replaced for R2_BLACK and R2_WHITE.
bool GdiRop2(Integer Rop2, QPainter::CompositionMode& Mode, QColor& Color);

// Region of a DC's whole surface (device units).
QRegion GdiSurfaceRegion(TGdiDC* DC);
// The parametric angle (degrees) of the ray from the centre of Box through (X, Y).
double GdiRayAngle(const QRectF& Box, double X, double Y);
