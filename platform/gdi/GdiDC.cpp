// Device contexts: creation, surfaces, the painter kept open between calls, selection of
// objects, the state calls, SaveDC/RestoreDC, mapping modes and device capabilities.
#include "platform/gdi/private/GdiInternal.h"
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Implements Windows-style device contexts on top of Qt. Each TGdiDC draws into a QImage or
// another QPaintDevice through a QPainter that Begin opens lazily and keeps open until End, until
// the surface changes, or until another DC claims the same device. The current drawing state lives
// in S, and SaveDC pushes copies of it onto Saved; every state that holds a pen, brush or font is
// matched by paired GdiAcquireSelected and GdiReleaseSelected calls. Memory DCs start with a 1 x 1
// default bitmap and change surfaces through SelectObject. The mapping calls only edit the window
// and viewport origins and extents, which ToDevice and ToLogical then use for conversion.
Integer Clamp32(double V) {
    // V == V is false only for NaN, which maps to 0. Values past the 32-bit range saturate instead
    // of wrapping, so 3e9 gives INT32_MAX, and the rest are rounded to the nearest integer.
    if (!(V == V)) return 0;
    if (V > 2147483647.0) return INT32_MAX;
    if (V < -2147483648.0) return INT32_MIN;
    return Integer(std::lround(V));
}

// Begin refuses an image in any other format, so a DC on such an image gets no painter.
bool SupportedFormat(const QImage* Img) {
    switch (Img->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_BGR888:
    case QImage::Format_RGB888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        return true;
    default:
        return false;
    }
}

// Resets every state field to its default and then puts the default pen, brush and font in place.
// A new DC therefore never holds null objects.
void InitState(TGdiDC* DC) {
    DC->S = TDCState{};
    DC->S.Pen = GdiDefaultPen();
    DC->S.Brush = GdiDefaultBrush();
    DC->S.Font = GdiDefaultFont();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Painter

TGdiDC::~TGdiDC() {
    // The painter is ended first, so the device is free again before the objects and bitmaps are
    // let go.
    End();
    // Each saved state took its own acquire in SaveDC, so each one is released here along with the
    // current state.
    for (TDCState& St : Saved) {
        GdiReleaseSelected(AsPen(St.Pen), St.Pen);
        GdiReleaseSelected(AsBrush(St.Brush), St.Brush);
        GdiReleaseSelected(AsFont(St.Font), St.Font);
    }
    GdiReleaseSelected(AsPen(S.Pen), S.Pen);
    GdiReleaseSelected(AsBrush(S.Brush), S.Brush);
    GdiReleaseSelected(AsFont(S.Font), S.Font);
    // Clearing SelectedIn lets the selected bitmap be selected into another DC or deleted.
    if (SelectedBitmap) SelectedBitmap->SelectedIn = nullptr;
    // The default 1 x 1 bitmap belongs to this DC alone, so it is deleted with it.
    if (DefaultBitmap) {
        DefaultBitmap->SelectedIn = nullptr;
        DeleteObject(DefaultBitmap);
    }
}

// Which DC paints on a device now: a device takes one painter at a time, so a DC that
// starts painting on a surface another DC is painting on ends that one's painter first (it
// starts again by itself on its next call).
static std::unordered_map<const QPaintDevice*, TGdiDC*>& Painting() {
    // The map is never destroyed, so a DC that ends during static teardown can still look itself
    // up.
    static auto* Map = new std::unordered_map<const QPaintDevice*, TGdiDC*>();
    return *Map;
}

QPainter* TGdiDC::Begin() {
    // The open painter is reused. Only a clip changed since the last call is pushed to it.
    if (Painter.isActive()) {
        if (ClipDirty) ApplyClip();
        return &Painter;
    }
    QPaintDevice* Target = Image ? static_cast<QPaintDevice*>(Image) : Device;
    if (!Target) return nullptr;
    // A null image or an unsupported format yields no painter, and callers treat that as nothing
    // to draw.
    if (Image && (Image->isNull() || !SupportedFormat(Image))) return nullptr;
    auto Other = Painting().find(Target);
    // The other DC's painter is ended before this one begins, because a device accepts one active
    // painter at a time.
    if (Other != Painting().end() && Other->second != this) Other->second->End();
    if (!Painter.begin(Target)) return nullptr;
    Painting()[Target] = this;
    Painter.setRenderHint(QPainter::Antialiasing, false);
    // Fonts choose: a non-antialiased quality turns it off in the font itself.
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The brush origin is stored in S and reapplied on each new painter, since a fresh QPainter
    // starts at (0, 0).
    Painter.setBrushOrigin(S.BrushOrg.X, S.BrushOrg.Y);
    // A fresh painter has Qt's default pen, brush and font, so the cached values no longer
    // describe it. The composition mode cache is set to SourceOver, which is Qt's default mode.
    LastPenValid = false;
    LastBrushValid = false;
    LastMode = QPainter::CompositionMode_SourceOver;
    LastModeValid = true;
    LastFont = 0;
    // The clip is marked dirty so ApplyClip always applies S's clip to the new painter.
    ClipDirty = true;
    ApplyClip();
    return &Painter;
}

void TGdiDC::End() {
    if (!Painter.isActive()) return;
    auto It = Painting().find(Painter.device());
    if (It != Painting().end() && It->second == this) Painting().erase(It);
    Painter.end();
}

void TGdiDC::ApplyClip() {
    // The flag is cleared even while no painter is active, because Begin marks the clip dirty
    // again and reapplies it.
    ClipDirty = false;
    if (!Painter.isActive()) return;
    if (S.HasClip) {
        // The raster engine keeps clipping off after setClipping(false) unless it is
        // switched on again before the new region is set.
        Painter.setClipping(true);
        Painter.setClipRegion(S.Clip);
    } else {
        Painter.setClipping(false);
    }
}

void TGdiDC::UsePen(const QPen& P) {
    // The UseX methods skip painter calls whose value is already in place. Any code that changes
    // the painter directly must clear the matching Last...Valid flag.
    if (LastPenValid && LastPen == P) return;
    Painter.setPen(P);
    LastPen = P;
    LastPenValid = true;
}

void TGdiDC::UseBrush(const QBrush& B) {
    if (LastBrushValid && LastBrush == B) return;
    Painter.setBrush(B);
    LastBrush = B;
    LastBrushValid = true;
}

void TGdiDC::UseMode(QPainter::CompositionMode M) {
    if (LastModeValid && LastMode == M) return;
    Painter.setCompositionMode(M);
    LastMode = M;
    LastModeValid = true;
}

QSize TGdiDC::SurfaceSize() const {
    // An image target wins over a device. A DC with neither reports 0 x 0.
    if (Image) return Image->size();
    if (Device) return QSize(Device->width(), Device->height());
    return QSize(0, 0);
}

// ---------------------------------------------------------------------------------------
// Mapping

double TGdiDC::ScaleX() const {
    // Scale is device units per logical unit. In MM_LOMETRIC the window extent is 254 and the
    // viewport extent is 96, so ScaleX is about 0.378. A zero window extent falls back to 1 rather
    // than dividing by zero.
    if (S.MapMode == MM_TEXT || S.WindowExt.cx == 0) return 1.0;
    return double(S.ViewportExt.cx) / S.WindowExt.cx;
}

double TGdiDC::ScaleY() const {
    if (S.MapMode == MM_TEXT || S.WindowExt.cy == 0) return 1.0;
    return double(S.ViewportExt.cy) / S.WindowExt.cy;
}

TPoint TGdiDC::ToDevice(TPoint P) const {
    // In MM_TEXT only the origins shift. For example, window origin (10, 0) and viewport origin
    // (0, 0) map logical (15, 5) to device (5, 5).
    if (S.MapMode == MM_TEXT) {
        return TPoint{Clamp32(double(P.X) - S.WindowOrg.X + S.ViewportOrg.X),
                      Clamp32(double(P.Y) - S.WindowOrg.Y + S.ViewportOrg.Y)};
    }
    // In MM_LOMETRIC with both origins at 0, logical (254, 254) maps to device (96, -96), because
    // the viewport's y extent is negative.
    return TPoint{Clamp32((double(P.X) - S.WindowOrg.X) * ScaleX() + S.ViewportOrg.X),
                  Clamp32((double(P.Y) - S.WindowOrg.Y) * ScaleY() + S.ViewportOrg.Y)};
}

// This is the unrounded, unclamped form of ToDevice for fractional coordinates.
QPointF TGdiDC::ToDeviceF(double X, double Y) const {
    return QPointF((X - S.WindowOrg.X) * ScaleX() + S.ViewportOrg.X,
                   (Y - S.WindowOrg.Y) * ScaleY() + S.ViewportOrg.Y);
}

TPoint TGdiDC::ToLogical(TPoint P) const {
    double SX = ScaleX(), SY = ScaleY();
    // A zero scale cannot be inverted, so the point comes back unchanged.
    if (SX == 0 || SY == 0) return P;
    return TPoint{Clamp32((double(P.X) - S.ViewportOrg.X) / SX + S.WindowOrg.X),
                  Clamp32((double(P.Y) - S.ViewportOrg.Y) / SY + S.WindowOrg.Y)};
}

// Only the x scale is used, and the result is never negative, so widths stay positive in y-up
// modes.
double TGdiDC::LengthToDevice(double L) const { return std::fabs(L * ScaleX()); }

// ---------------------------------------------------------------------------------------
// Creation

static HDC NewDC() {
    auto* DC = new TGdiDC();
    InitState(DC);
    return DC;
}

HDC CreateImageDC(QImage* Image) {
    HDC DC = NewDC();
    DC->Image = Image;
    return DC;
}

HDC CreatePaintDeviceDC(QPaintDevice* Device) {
    HDC DC = NewDC();
    DC->Device = Device;
    return DC;
}

// The argument is ignored. The memory DC draws into a 1 x 1 black bitmap until a real bitmap is
// selected.
HDC CreateCompatibleDC(HDC) {
    HDC DC = NewDC();
    DC->MemoryDC = true;
    auto* Bm = new TBitmapObj();
    Bm->Owned = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    Bm->Owned->fill(Qt::black);
    Bm->Image = Bm->Owned.get();
    // Marking the bitmap as selected stops SelectObject from putting it into a second DC.
    Bm->SelectedIn = DC;
    // The bitmap is registered so that GdiIsLive accepts it and the destructor's DeleteObject can
    // free it.
    GdiRegisterObject(Bm);
    DC->DefaultBitmap = Bm;
    DC->SelectedBitmap = Bm;
    DC->Image = Bm->Image;
    return DC;
}

HDC GetDC(void*) {
    // The screen: a 1 x 1 surface whose fonts and capabilities serve measuring.
    HDC DC = CreateCompatibleDC(nullptr);
    // ScreenDC makes GetDeviceCaps report the primary screen's size instead of the 1 x 1 surface.
    DC->ScreenDC = true;
    return DC;
}

// The window argument is ignored, and the DC is deleted outright.
Integer ReleaseDC(void*, HDC DC) { return DeleteDC(DC) ? 1 : 0; }

BOOL DeleteDC(HDC DC) {
    if (!DC) return FALSE;
    delete DC;
    return TRUE;
}

QImage* DCImage(HDC DC) { return DC ? DC->Image : nullptr; }

void DCFlush(HDC DC) {
    if (DC) DC->End();
}

void DCSetImage(HDC DC, QImage* Image) {
    if (!DC) return;
    // The painter is bound to the old image, so it is ended before the surface changes; the next
    // Begin opens one on the new image.
    DC->End();
    DC->Image = Image;
}

QPainter* DCPainter(HDC DC) {
    if (!DC) return nullptr;
    QPainter* P = DC->Begin();
    if (!P) return nullptr;
    // Hand it over in a known state; our cache must not trust it afterwards.
    DC->LastPenValid = false;
    DC->LastBrushValid = false;
    DC->LastFont = 0;
    // SourceOver is forced onto the painter before the mode cache is marked stale, so the caller
    // always receives SourceOver.
    DC->UseMode(QPainter::CompositionMode_SourceOver);
    DC->LastModeValid = false;
    return P;
}

// ---------------------------------------------------------------------------------------
// Objects in a DC

HGDIOBJ SelectObject(HDC DC, HGDIOBJ Obj) {
    // Handles that GdiIsLive rejects, such as deleted objects, select nothing and return null.
    if (!DC || !GdiIsLive(Obj)) return nullptr;
    if (TPenObj* P = AsPen(Obj)) {
        HGDIOBJ Old = DC->S.Pen;
        // Reselecting the current object returns at once, so its reference is neither taken twice
        // nor dropped.
        if (Old == Obj) return Old;
        // The new object is acquired before the old one is released.
        GdiAcquireSelected(P);
        DC->S.Pen = static_cast<HPEN>(Obj);
        GdiReleaseSelected(AsPen(Old), Old);
        return Old;
    }
    if (TBrushObj* B = AsBrush(Obj)) {
        HGDIOBJ Old = DC->S.Brush;
        if (Old == Obj) return Old;
        GdiAcquireSelected(B);
        DC->S.Brush = static_cast<HBRUSH>(Obj);
        GdiReleaseSelected(AsBrush(Old), Old);
        return Old;
    }
    if (TFontObj* F = AsFont(Obj)) {
        HGDIOBJ Old = DC->S.Font;
        if (Old == Obj) return Old;
        GdiAcquireSelected(F);
        DC->S.Font = static_cast<HFONT>(Obj);
        GdiReleaseSelected(AsFont(Old), Old);
        return Old;
    }
    if (TRegionObj* R = AsRegion(Obj)) {
        // A region becomes the clip through SelectClipRgn, and that call's integer result is
        // returned cast to a handle, not an object.
        return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(DC, static_cast<HRGN>(R))));
    }
    if (TBitmapObj* Bm = AsBitmap(Obj)) {
        // Only memory DCs hold bitmaps. A bitmap in another DC, or one without an image, is
        // refused with null.
        if (!DC->MemoryDC) return nullptr;
        if (Bm == DC->SelectedBitmap) return Bm;
        if (Bm->SelectedIn) return nullptr; // in use by another DC
        if (!Bm->Image) return nullptr;
        TBitmapObj* Old = DC->SelectedBitmap;
        // The painter is ended before Image changes, because it is bound to the old surface.
        DC->End();
        // The old bitmap becomes free for other DCs or for deletion, and it is returned so the
        // caller can reselect it.
        Old->SelectedIn = nullptr;
        Bm->SelectedIn = DC;
        DC->SelectedBitmap = Bm;
        DC->Image = Bm->Image;
        // The clip of a memory DC is reset to the new surface.
        DC->S.HasClip = false;
        DC->S.Clip = QRegion();
        DC->ClipDirty = true;
        return Old;
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC DC, UINT Type) {
    if (!DC) return nullptr;
    switch (Type) {
    case OBJ_PEN: return DC->S.Pen;
    case OBJ_BRUSH: return DC->S.Brush;
    case OBJ_FONT: return DC->S.Font;
    // For a DC that is not a memory DC, this returns whatever SelectedBitmap holds, since only
    // CreateCompatibleDC and SelectObject set it.
    case OBJ_BITMAP: return DC->SelectedBitmap;
    default: return nullptr;
    }
}

Integer SaveDC(HDC DC) {
    if (!DC) return 0;
    // The saved copy holds the same pen, brush and font as S, so each one takes another reference
    // that the copy will release.
    GdiAcquireSelected(AsPen(DC->S.Pen));
    GdiAcquireSelected(AsBrush(DC->S.Brush));
    GdiAcquireSelected(AsFont(DC->S.Font));
    DC->Saved.push_back(DC->S);
    // The result is the new depth, counted from 1, which RestoreDC accepts as an absolute level.
    return Integer(DC->Saved.size());
}

BOOL RestoreDC(HDC DC, Integer SavedDC) {
    if (!DC || SavedDC == 0) return FALSE;
    Integer N = Integer(DC->Saved.size());
    // A negative argument counts back from the newest save. With N = 3, -1 gives level 3 and -2
    // gives level 2, while 0 and levels outside 1..N fail.
    Integer Level = SavedDC < 0 ? N + SavedDC + 1 : SavedDC;
    if (Level < 1 || Level > N) return FALSE;
    // Drop the newer saves, then take the wanted one.
    while (Integer(DC->Saved.size()) > Level) {
        TDCState& St = DC->Saved.back();
        GdiReleaseSelected(AsPen(St.Pen), St.Pen);
        GdiReleaseSelected(AsBrush(St.Brush), St.Brush);
        GdiReleaseSelected(AsFont(St.Font), St.Font);
        DC->Saved.pop_back();
    }
    TDCState Old = DC->S;
    DC->S = DC->Saved.back();
    DC->Saved.pop_back();
    // The restored objects keep the reference the save took; the replaced ones lose theirs.
    GdiReleaseSelected(AsPen(Old.Pen), Old.Pen);
    GdiReleaseSelected(AsBrush(Old.Brush), Old.Brush);
    GdiReleaseSelected(AsFont(Old.Font), Old.Font);
    // The restored clip may differ from the current one, so the next Begin or draw reapplies it.
    DC->ClipDirty = true;
    // An open painter would otherwise keep the old brush origin, because Begin only sets it when a
    // painter starts.
    if (DC->Painter.isActive()) DC->Painter.setBrushOrigin(DC->S.BrushOrg.X, DC->S.BrushOrg.Y);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Simple state

COLORREF SetBkColor(HDC DC, COLORREF C) {
    if (!DC) return CLR_INVALID;
    COLORREF Old = DC->S.BkColor;
    // Only the low 24 bits are stored, so 0x01FF0000 becomes 0xFF0000. The same masking is used
    // for text, DC brush and DC pen colors.
    DC->S.BkColor = C & 0xFFFFFF;
    return Old;
}
COLORREF GetBkColor(HDC DC) { return DC ? DC->S.BkColor : CLR_INVALID; }

COLORREF SetTextColor(HDC DC, COLORREF C) {
    if (!DC) return CLR_INVALID;
    COLORREF Old = DC->S.TextColor;
    DC->S.TextColor = C & 0xFFFFFF;
    return Old;
}
COLORREF GetTextColor(HDC DC) { return DC ? DC->S.TextColor : CLR_INVALID; }

Integer SetBkMode(HDC DC, Integer Mode) {
    // Any mode other than TRANSPARENT or OPAQUE fails with 0 and leaves the mode unchanged. The
    // other mode setters check their ranges the same way.
    if (!DC || (Mode != TRANSPARENT && Mode != OPAQUE)) return 0;
    Integer Old = DC->S.BkMode;
    DC->S.BkMode = Mode;
    return Old;
}
Integer GetBkMode(HDC DC) { return DC ? DC->S.BkMode : 0; }

UINT SetTextAlign(HDC DC, UINT Align) {
    if (!DC) return GDI_ERROR;
    UINT Old = DC->S.TextAlign;
    DC->S.TextAlign = Align;
    return Old;
}
UINT GetTextAlign(HDC DC) { return DC ? DC->S.TextAlign : GDI_ERROR; }

Integer SetTextCharacterExtra(HDC DC, Integer Extra) {
    // Without a DC, the call returns the sentinel 0x80000000 and not a previous value.
    if (!DC) return Integer(0x80000000);
    Integer Old = DC->S.CharExtra;
    DC->S.CharExtra = Extra;
    return Old;
}
Integer GetTextCharacterExtra(HDC DC) { return DC ? DC->S.CharExtra : Integer(0x80000000); }

Integer SetROP2(HDC DC, Integer Mode) {
    if (!DC || Mode < R2_BLACK || Mode > R2_WHITE) return 0;
    Integer Old = DC->S.Rop2;
    DC->S.Rop2 = Mode;
    return Old;
}
Integer GetROP2(HDC DC) { return DC ? DC->S.Rop2 : 0; }

Integer SetPolyFillMode(HDC DC, Integer Mode) {
    if (!DC || (Mode != ALTERNATE && Mode != WINDING)) return 0;
    Integer Old = DC->S.PolyFillMode;
    DC->S.PolyFillMode = Mode;
    return Old;
}
Integer GetPolyFillMode(HDC DC) { return DC ? DC->S.PolyFillMode : 0; }

Integer SetStretchBltMode(HDC DC, Integer Mode) {
    if (!DC || Mode < BLACKONWHITE || Mode > HALFTONE) return 0;
    Integer Old = DC->S.StretchMode;
    DC->S.StretchMode = Mode;
    return Old;
}
Integer GetStretchBltMode(HDC DC) { return DC ? DC->S.StretchMode : 0; }

Integer SetArcDirection(HDC DC, Integer Direction) {
    if (!DC || (Direction != AD_COUNTERCLOCKWISE && Direction != AD_CLOCKWISE)) return 0;
    Integer Old = DC->S.ArcDirection;
    DC->S.ArcDirection = Direction;
    return Old;
}
Integer GetArcDirection(HDC DC) { return DC ? DC->S.ArcDirection : 0; }

BOOL SetBrushOrgEx(HDC DC, Integer X, Integer Y, TPoint* Old) {
    if (!DC) return FALSE;
    if (Old) *Old = DC->S.BrushOrg;
    DC->S.BrushOrg = TPoint{X, Y};
    // An open painter gets the new origin at once. Otherwise Begin applies it when painting
    // starts.
    if (DC->Painter.isActive()) DC->Painter.setBrushOrigin(X, Y);
    return TRUE;
}

BOOL GetBrushOrgEx(HDC DC, TPoint* Org) {
    if (!DC || !Org) return FALSE;
    *Org = DC->S.BrushOrg;
    return TRUE;
}

COLORREF SetDCBrushColor(HDC DC, COLORREF C) {
    if (!DC) return CLR_INVALID;
    COLORREF Old = DC->S.DCBrushColor;
    DC->S.DCBrushColor = C & 0xFFFFFF;
    return Old;
}
COLORREF GetDCBrushColor(HDC DC) { return DC ? DC->S.DCBrushColor : CLR_INVALID; }

COLORREF SetDCPenColor(HDC DC, COLORREF C) {
    if (!DC) return CLR_INVALID;
    COLORREF Old = DC->S.DCPenColor;
    DC->S.DCPenColor = C & 0xFFFFFF;
    return Old;
}
COLORREF GetDCPenColor(HDC DC) { return DC ? DC->S.DCPenColor : CLR_INVALID; }

// ---------------------------------------------------------------------------------------
// Mapping modes

Integer SetMapMode(HDC DC, Integer Mode) {
    if (!DC || Mode < MM_TEXT || Mode > MM_ANISOTROPIC) return 0;
    Integer Old = DC->S.MapMode;
    DC->S.MapMode = Mode;
    // Fixed modes: logical units of a physical size at 96 dpi, y growing upwards.
    auto Fixed = [&](Integer PerInch) {
        // Fixed modes map PerInch logical units onto 96 device pixels. In MM_LOENGLISH, 100
        // logical units become 96 pixels, with y negated.
        DC->S.WindowExt = TSize{PerInch, PerInch};
        DC->S.ViewportExt = TSize{96, -96};
    };
    switch (Mode) {
    case MM_TEXT: DC->S.WindowExt = DC->S.ViewportExt = TSize{1, 1}; break;
    case MM_LOMETRIC: Fixed(254); break;
    case MM_HIMETRIC: Fixed(2540); break;
    case MM_LOENGLISH: Fixed(100); break;
    case MM_HIENGLISH: Fixed(1000); break;
    case MM_TWIPS: Fixed(1440); break;
    case MM_ISOTROPIC:
        // Coming from MM_ANISOTROPIC, the extents are kept. From any other mode, isotropic starts
        // from the MM_LOMETRIC extents.
        if (Old != MM_ANISOTROPIC) {
            DC->S.WindowExt = TSize{254, 254};
            DC->S.ViewportExt = TSize{96, -96};
        }
        break;
    default: break; // MM_ANISOTROPIC keeps the current extents
    }
    return Old;
}

Integer GetMapMode(HDC DC) { return DC ? DC->S.MapMode : 0; }

// Isotropic mode keeps one unit equally long on both axes: the viewport extent shrinks
// on the axis that would scale more.
static void FixIsotropic(TGdiDC* DC) {
    if (DC->S.MapMode != MM_ISOTROPIC) return;
    TSize& W = DC->S.WindowExt;
    TSize& V = DC->S.ViewportExt;
    // A zero window extent leaves the extents as they are.
    if (W.cx == 0 || W.cy == 0) return;
    double SX = std::fabs(double(V.cx) / W.cx), SY = std::fabs(double(V.cy) / W.cy);
    // The larger absolute scale is lowered to the smaller, and the viewport's sign is chosen so
    // the axis direction stays the same. W = (100, 100) with V = (200, 50) gives SX 2 and SY 0.5,
    // so V becomes (50, 50).
    if (SX > SY) V.cx = Integer((V.cx < 0) == (W.cx < 0) ? 1 : -1) * Clamp32(std::fabs(double(W.cx)) * SY);
    else if (SY > SX) V.cy = Integer((V.cy < 0) == (W.cy < 0) ? 1 : -1) * Clamp32(std::fabs(double(W.cy)) * SX);
}

BOOL SetWindowExtEx(HDC DC, Integer X, Integer Y, TSize* Old) {
    if (!DC) return FALSE;
    if (Old) *Old = DC->S.WindowExt;
    // In MM_TEXT and the fixed modes, the call reports the old extent and succeeds without
    // changing anything.
    if (DC->S.MapMode != MM_ISOTROPIC && DC->S.MapMode != MM_ANISOTROPIC) return TRUE;
    // A zero extent is refused because the scales divide by the window extent.
    if (X == 0 || Y == 0) return FALSE;
    DC->S.WindowExt = TSize{X, Y};
    FixIsotropic(DC);
    return TRUE;
}

BOOL GetWindowExtEx(HDC DC, TSize* Size) {
    if (!DC || !Size) return FALSE;
    *Size = DC->S.WindowExt;
    return TRUE;
}

BOOL SetViewportExtEx(HDC DC, Integer X, Integer Y, TSize* Old) {
    if (!DC) return FALSE;
    if (Old) *Old = DC->S.ViewportExt;
    if (DC->S.MapMode != MM_ISOTROPIC && DC->S.MapMode != MM_ANISOTROPIC) return TRUE;
    if (X == 0 || Y == 0) return FALSE;
    DC->S.ViewportExt = TSize{X, Y};
    FixIsotropic(DC);
    return TRUE;
}

BOOL GetViewportExtEx(HDC DC, TSize* Size) {
    if (!DC || !Size) return FALSE;
    *Size = DC->S.ViewportExt;
    return TRUE;
}

BOOL SetWindowOrgEx(HDC DC, Integer X, Integer Y, TPoint* Old) {
    if (!DC) return FALSE;
    if (Old) *Old = DC->S.WindowOrg;
    DC->S.WindowOrg = TPoint{X, Y};
    return TRUE;
}

BOOL GetWindowOrgEx(HDC DC, TPoint* Org) {
    if (!DC || !Org) return FALSE;
    *Org = DC->S.WindowOrg;
    return TRUE;
}

BOOL SetViewportOrgEx(HDC DC, Integer X, Integer Y, TPoint* Old) {
    if (!DC) return FALSE;
    if (Old) *Old = DC->S.ViewportOrg;
    DC->S.ViewportOrg = TPoint{X, Y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC DC, TPoint* Org) {
    if (!DC || !Org) return FALSE;
    *Org = DC->S.ViewportOrg;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC DC, Integer X, Integer Y, TPoint* Old) {
    if (!DC) return FALSE;
    if (Old) *Old = DC->S.ViewportOrg;
    // The sum is taken in double and clamped, so an offset that would overflow saturates at the
    // 32-bit limit instead of wrapping.
    DC->S.ViewportOrg.X = Clamp32(double(DC->S.ViewportOrg.X) + X);
    DC->S.ViewportOrg.Y = Clamp32(double(DC->S.ViewportOrg.Y) + Y);
    return TRUE;
}

BOOL OffsetWindowOrgEx(HDC DC, Integer X, Integer Y, TPoint* Old) {
    if (!DC) return FALSE;
    if (Old) *Old = DC->S.WindowOrg;
    DC->S.WindowOrg.X = Clamp32(double(DC->S.WindowOrg.X) + X);
    DC->S.WindowOrg.Y = Clamp32(double(DC->S.WindowOrg.Y) + Y);
    return TRUE;
}

BOOL LPtoDP(HDC DC, TPoint* Points, Integer Count) {
    // A null array is accepted only when Count is 0. A negative count fails.
    if (!DC || (!Points && Count > 0) || Count < 0) return FALSE;
    for (Integer i = 0; i < Count; ++i) Points[i] = DC->ToDevice(Points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC DC, TPoint* Points, Integer Count) {
    if (!DC || (!Points && Count > 0) || Count < 0) return FALSE;
    for (Integer i = 0; i < Count; ++i) Points[i] = DC->ToLogical(Points[i]);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Capabilities

Integer GetDeviceCaps(HDC DC, Integer Index) {
    QSize Size = DC ? DC->SurfaceSize() : QSize(0, 0);
    if (DC && DC->ScreenDC) {
        const QScreen* Screen = QGuiApplication::primaryScreen();
        // Without a primary screen, the size falls back to 1280 x 1024.
        Size = Screen ? Screen->size() : QSize(1280, 1024);
    }
    switch (Index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // This gives millimetres at 96 dpi (25.4 / 96 = 254 / 960), so a 1920-pixel width reports
    // about 508.
    case HORZSIZE: return MulDiv(Size.width(), 254, 960);
    case VERTSIZE: return MulDiv(Size.height(), 254, 960);
    case HORZRES: return Size.width();
    case VERTRES: return Size.height();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0x7E99; // bitblt, stretchblt, DIBs, large bitmaps, floodfill
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    default: return 0;
    }
}
