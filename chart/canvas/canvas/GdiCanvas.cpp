// The GDI canvas: construction, the per-paint window set-up, the buffer bitmap with its
// transfer to the window, and the small device-state operations.
#include "chart/canvas/canvas/Canvas.h"

#include "platform/forms/Controls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/rtl/SysUtils.h"

// The canvas starts buffered, so InitWindow draws into the bitmap. Dirty starts true so that
// ReDrawBitmap refuses to reuse a buffer before a full paint has been shown.
TZelCanvas3D::TZelCanvas3D() {
    FontZoom = 100;
    UseFontZoom = true;
    UseBuffer = true;
    Dirty = true;
}

TZelCanvas3D::~TZelCanvas3D() {
    DeleteBitmap();
}

// ---- Device state --------------------------------------------------------------------------

HDC TZelCanvas3D::GetHandle() {
    // Every device-state call below goes through this handle. With no target canvas, the setters
    // do nothing and the getters return fixed fallbacks: clWhite, cbmNone, 0 or clNone.
    return TargetCanvas != nullptr ? TargetCanvas->GetHandle() : nullptr;
}

TColor TZelCanvas3D::GetBackColor() {
    HDC DC = GetHandle();
    return DC != nullptr ? static_cast<TColor>(GetBkColor(DC)) : clWhite;
}

void TZelCanvas3D::SetBackColor(TColor Color) {
    if (HDC DC = GetHandle()) SetBkColor(DC, static_cast<COLORREF>(ColorToRGB(Color)));
}

TCanvasBackMode TZelCanvas3D::GetBackMode() {
    HDC DC = GetHandle();
    return DC != nullptr ? static_cast<TCanvasBackMode>(GetBkMode(DC)) : cbmNone;
}

void TZelCanvas3D::SetBackMode(TCanvasBackMode Mode) {
    if (HDC DC = GetHandle()) SetBkMode(DC, static_cast<Integer>(Mode));
}

Integer TZelCanvas3D::GetTextAlign() {
    HDC DC = GetHandle();
    return DC != nullptr ? static_cast<Integer>(::GetTextAlign(DC)) : 0;
}

void TZelCanvas3D::SetTextAlign(Integer Align) {
    if (HDC DC = GetHandle()) ::SetTextAlign(DC, static_cast<UINT>(Align));
}

TColor TZelCanvas3D::GetPixel(Integer X, Integer Y) {
    return TargetCanvas != nullptr ? TargetCanvas->GetPixel(X, Y) : clNone;
}

void TZelCanvas3D::SetPixel(Integer X, Integer Y, TColor Color) {
    if (HDC DC = GetHandle()) ::SetPixel(DC, X, Y, static_cast<COLORREF>(ColorToRGB(Color)));
}

// A change of monochrome marks the buffer stale, so ReDrawBitmap will not copy the old picture. It
// also asks the owning panel to repaint.
void TZelCanvas3D::SetMonochrome(bool Value) {
    if (Monochrome == Value) return;
    Monochrome = Value;
    Dirty = true;
    if (View3DOptions != nullptr) View3DOptions->Repaint();
}

void TZelCanvas3D::SetUseBuffer(bool Value) {
    if (UseBuffer == Value) return;
    UseBuffer = Value;
    // Switching buffering off frees the bitmap, unless KeepBitmap is set. It then marks the canvas
    // dirty, since there is no longer a valid buffer to reuse.
    if (!Value) {
        if (FBitmap != nullptr && !KeepBitmap) {
            DeleteBitmap();
            Dirty = true;
        }
    } else if (FBitmap != nullptr) {
        // Switching buffering back on with a kept bitmap makes drawing go to that bitmap again.
        SetCanvas(FBitmap->GetCanvas());
    }
}

// ---- Lines and pictures ----------------------------------------------------------------------

void TZelCanvas3D::SetFastLine(bool Value) {
    // The device handle is captured at this moment. SetFastLine(true) must therefore come after
    // the target canvas is set, and be ended with SetFastLine(false) before that canvas changes.
    FastLineDC = Value ? GetHandle() : nullptr;
}

void TZelCanvas3D::FastLineTo(Integer X, Integer Y) {
    // Outside SetFastLine(True) .. SetFastLine(False) there is no kept device: draw normally.
    if (FastLineDC != nullptr)
        ::LineTo(FastLineDC, X, Y);
    else
        LineTo(X, Y);
}

void TZelCanvas3D::MoveTo(Integer X, Integer Y) {
    if (HDC DC = GetHandle()) MoveToEx(DC, X, Y, nullptr);
}

void TZelCanvas3D::LineTo(Integer X, Integer Y) {
    if (HDC DC = GetHandle()) ::LineTo(DC, X, Y);
}

void TZelCanvas3D::Draw(Integer X, Integer Y, TGraphic* Graphic) {
    if (Graphic != nullptr && !Graphic->GetEmpty() && TargetCanvas != nullptr)
        TargetCanvas->Draw(X, Y, Graphic);
}

void TZelCanvas3D::StretchDraw(const TRect& R, TGraphic* Graphic) {
    if (Graphic != nullptr && TargetCanvas != nullptr) TargetCanvas->StretchDraw(R, Graphic);
}

void TZelCanvas3D::DisableRotation() {
    // Only one saved value exists, so DisableRotation and EnableRotation must be called in pairs
    // and must not be nested.
    SavedIs3D = Is3D;
    Is3D = false;
}

void TZelCanvas3D::EnableRotation() {
    Is3D = SavedIs3D;
}

bool TZelCanvas3D::CheckFastBrush() {
    // The stock DC brush is selected only when ZelSetDCBrushColor is available and there is a
    // device. On false, callers must fill through the ordinary brush.
    if (ZelSetDCBrushColor == nullptr) return false;
    HDC DC = GetHandle();
    if (DC == nullptr) return false;
    SelectObject(DC, GetStockObject(DC_BRUSH));
    return true;
}

void TZelCanvas3D::PolygonFour() {
    Polygon(PlanePoints, 3);
}

// ---- Paint set-up and the buffer -----------------------------------------------------------

TRect TZelCanvas3D::InitWindow(TCanvas* DestCanvas, TView3DOptions* Options, TColor, bool AIs3D,
                               const TRect& UserRect) {
    // All view state is reset on every paint, including IsOrthogonal and ZoomFactor, so nothing
    // carries over from the previous paint's options. The TColor argument is not used.
    Bounds = UserRect;
    View3DOptions = Options;
    if (Options != nullptr) {
        FontZoom = Options->GetFontZoom();
        UseFontZoom = Options->GetZoomText() != ztNo;
    }
    Is3D = AIs3D;
    IsOrthogonal = false;
    ZoomFactor = 1;
    if (Is3D) {
        if (Options != nullptr) {
            IsOrthogonal = Options->Orthogonal();
            // The orthogonal slopes are worked out before CalcTrigValues, and only for orthogonal
            // 3D views.
            if (IsOrthogonal) CalcOrthoSlopes(Options->GetOrthoAngle());
        }
        CalcTrigValues();
    }
    if (GetUseBuffer()) {
        const Integer W = UserRect.Right - UserRect.Left;
        const Integer H = UserRect.Bottom - UserRect.Top;
        if (FBitmap == nullptr) {
            FBitmap = new TBitmap;
            FBitmap->IgnorePalette = true;
        }
        // A reversed rectangle gives an empty buffer rather than a negative size.
        ZelSetBitmapSize(FBitmap, W > 0 ? W : 0, H > 0 ? H : 0);
        TCanvas* C = FBitmap->GetCanvas();
        // The bitmap canvas's change events are emptied, so drawing into the buffer raises no
        // OnChange or OnChanging notifications.
        C->OnChange = TNotifyEvent();
        C->OnChanging = TNotifyEvent();
        SetCanvas(C);
        return {0, 0, W, H};
    }
    SetCanvas(DestCanvas);
    return UserRect;
}

void TZelCanvas3D::ShowImage(TCanvas* DestCanvas, TCanvas* DefaultCanvas, const TRect& UserRect) {
    if (UseBuffer && FBitmap != nullptr) {
        // Clearing Dirty only after a successful transfer lets ReDrawBitmap reuse this picture
        // until something marks it stale.
        TransferBitmap(UserRect.Left, UserRect.Top, DestCanvas);
        Dirty = false;
    }
    // The default canvas is restored even when nothing was buffered.
    SetCanvas(DefaultCanvas);
}

bool TZelCanvas3D::ReDrawBitmap() {
    // A return of false tells the caller the buffer cannot be reused and a full paint is needed.
    if (Dirty || FBitmap == nullptr) return false;
    TransferBitmap(0, 0, TargetCanvas);
    return true;
}

bool TZelCanvas3D::RenderToBitmap(TBitmap*& ABitmap, const TRect& R) {
    if (!UseBuffer || FBitmap == nullptr) return false;
    // A copy is made only when R is exactly the whole buffer, starting at the origin. Any other
    // rectangle returns false.
    if (R.Left != 0 || R.Top != 0 || R.Right != FBitmap->GetWidth() ||
        R.Bottom != FBitmap->GetHeight())
        return false;
    // When ABitmap is null, a new bitmap is allocated and handed back through ABitmap to the
    // caller.
    if (ABitmap == nullptr) ABitmap = new TBitmap;
    ABitmap->Assign(FBitmap);
    return true;
}

void TZelCanvas3D::SetBitmap(TBitmap* ABitmap) {
    // After this call the canvas owns ABitmap: DeleteBitmap and the destructor delete it.
    FBitmap = ABitmap;
}

void TZelCanvas3D::DeleteBitmap() {
    // The target is detached before the bitmap is freed, so the canvas never keeps drawing onto a
    // deleted bitmap's canvas.
    if (FBitmap != nullptr && TargetCanvas == FBitmap->GetCanvas()) SetCanvas(nullptr);
    delete FBitmap;
    FBitmap = nullptr;
}

void TZelCanvas3D::TransferBitmap(Integer Left, Integer Top, TCanvas* DestCanvas) {
    if (FBitmap == nullptr || DestCanvas == nullptr) return;
    // A panel that is not placed on a window has nothing to show the picture on.
    if (View3DOptions != nullptr && View3DOptions->Parent != nullptr &&
        View3DOptions->Parent->GetParent() == nullptr)
        return;
    const Integer W = FBitmap->GetWidth(), H = FBitmap->GetHeight();
    // An empty buffer is skipped, for example one sized 0 from a reversed rectangle.
    if (W <= 0 || H <= 0) return;
    // A failed copy is reported through AssertFailed, not through a return value.
    if (!BitBlt(DestCanvas->GetHandle(), Left, Top, W, H, FBitmap->GetCanvas()->GetHandle(), 0, 0,
                SRCCOPY))
        AssertFailed("Error transferring internal Bitmap using BitBlt", "ZeCanvas", 7688);
}
