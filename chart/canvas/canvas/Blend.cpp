// Blending: saving an area, mixing it back, and the pixel mixer.
#include "chart/canvas/canvas/Blend.h"

#include "chart/canvas/canvas/Canvas.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The size of the part of Bitmap that lies over Back at Origin; false when nothing does.
bool BlendArea(TBitmap* Bitmap, TBitmap* Back, const TPoint& Origin, Integer& X0, Integer& Y0,
               Integer& W, Integer& H) {
    if (!Bitmap || !Back) return false;
    X0 = std::max(0, Origin.X);
    Y0 = std::max(0, Origin.Y);
    W = std::min(Bitmap->GetWidth(), Back->GetWidth() - X0);
    H = std::min(Bitmap->GetHeight(), Back->GetHeight() - Y0);
    return W >= 1 && H >= 1;
}

} // namespace

void ZelBlendBitmapsSoftware(Double Percent, TBitmap* Bitmap, TBitmap* Back, const TPoint& Origin,
                             TBitmap* Mask) {
    Integer X0, Y0, W, H;
    if (!BlendArea(Bitmap, Back, Origin, X0, Y0, W, H)) return;
    Bitmap->SetPixelFormat(pf24bit);
    Back->SetPixelFormat(pf24bit);
    if (Mask) Mask->SetPixelFormat(pf24bit);
    // A transparency outside 0..100 would push bytes past 0..255: the weight is kept in range.
    const Integer Weight =
        std::clamp(256 - static_cast<Integer>(std::nearbyint(Percent * 2.56)), 0, 256);
    const bool MaskRows = Mask && Mask->GetWidth() >= W && Mask->GetHeight() >= H;
    for (Integer i = 0; i < H; ++i) {
        const Byte* S = static_cast<const Byte*>(Bitmap->ScanLine(i));
        Byte* D = static_cast<Byte*>(Back->ScanLine(Y0 + i)) + 3 * X0;
        const Byte* M = MaskRows ? static_cast<const Byte*>(Mask->ScanLine(i)) : nullptr;
        for (Integer k = 0; k < W; ++k, S += 3, D += 3) {
            // Pure white is kept from turning into the bitmap's transparent colour.
            if (D[0] == 255 && D[1] == 255 && D[2] == 255) D[2] = 254;
            for (int c = 0; c < 3; ++c) {
                const Integer w = M ? M[3 * k + c] : Weight;
                // An arithmetic shift: the floor of the weighted difference.
                D[c] = static_cast<Byte>(D[c] + (((Integer(S[c]) - Integer(D[c])) * w) >> 8));
            }
        }
    }
}

void ZelBlendBitmaps(Double Percent, TBitmap* Bitmap, TBitmap* Back, const TPoint& Origin,
                     TBitmap* Mask) {
    Integer X0, Y0, W, H;
    if (!BlendArea(Bitmap, Back, Origin, X0, Y0, W, H)) return;
    if (Mask) {
        ZelBlendBitmapsSoftware(Percent, Bitmap, Back, Origin, Mask);
        return;
    }
    // The platform mixer is looked up once per run.
    static const auto Mixer = []() -> decltype(&AlphaBlend) {
        if (!IsWindowsNT) return nullptr;
        HANDLE Lib = ZelLoadLibrary("msimg32.dll");
        if (!Lib) return nullptr;
        return reinterpret_cast<decltype(&AlphaBlend)>(ZelGetProcAddress(Lib, "AlphaBlend"));
    }();
    if (!Mixer) {
        ZelBlendBitmapsSoftware(Percent, Bitmap, Back, Origin);
        return;
    }
    // Source over with a constant alpha, no per-pixel alpha.
    BLENDFUNCTION Blend;
    Blend.BlendOp = AC_SRC_OVER;
    Blend.BlendFlags = 0;
    Blend.SourceConstantAlpha = static_cast<Byte>(
        std::clamp(255 - static_cast<Integer>(std::nearbyint(2.55 * Percent)), 0, 255));
    Blend.AlphaFormat = 0;
    Mixer(Back->GetCanvas()->GetHandle(), X0, Y0, W, H, Bitmap->GetCanvas()->GetHandle(), 0, 0, W,
          H, Blend);
}

// ---- TZelBlend ----------------------------------------------------------------------------

namespace {

// The buffer bitmap the canvas is drawing into, or null when it draws elsewhere.
TBitmap* DrawingBuffer(TZelCanvas* Canvas) {
    auto* C3 = dynamic_cast<TZelCanvas3D*>(Canvas);
    if (!C3) return nullptr;
    TBitmap* Buffer = C3->GetBitmap();
    if (!Buffer || Canvas->TargetCanvas != Buffer->GetCanvas()) return nullptr;
    return Buffer;
}

// A 24-bit copy of the area R of Source.
TBitmap* CopyArea(TCanvas* Source, const TRect& R) {
    auto* B = new TBitmap;
    B->SetPixelFormat(pf24bit);
    B->SetSize(R.Right - R.Left, R.Bottom - R.Top);
    if (Source)
        BitBlt(B->GetCanvas()->GetHandle(), 0, 0, R.Right - R.Left, R.Bottom - R.Top,
               Source->GetHandle(), R.Left, R.Top, SRCCOPY);
    return B;
}

} // namespace

TZelBlend::TZelBlend(TZelCanvas* ACanvas, const TRect& R) : Canvas(ACanvas) {
    if (Canvas) SetRectangle(R);
}

TZelBlend::~TZelBlend() {
    delete Bitmap;
}

void TZelBlend::SetRectangle(const TRect& R) {
    TRect r = OrientRectangle(R);
    r.Left = std::max(0, r.Left);
    r.Top = std::max(0, r.Top);
    r.Right = std::max(0, r.Right);
    r.Bottom = std::max(0, r.Bottom);
    if (r.Right - r.Left < 1) r.Right = r.Left + 1;
    if (r.Bottom - r.Top < 1) r.Bottom = r.Top + 1;
    if (Canvas) {
        r.Right = std::min(r.Right, Canvas->Bounds.Right);
        r.Bottom = std::min(r.Bottom, Canvas->Bounds.Bottom);
    }
    Rect = r;
    Valid = r.Right - r.Left > 0 && r.Bottom - r.Top > 0;
    if (!Valid || !Canvas) return;
    delete Bitmap;
    Bitmap = nullptr;
    TBitmap* Buffer = DrawingBuffer(Canvas);
    Bitmap = CopyArea(Buffer ? Buffer->GetCanvas() : Canvas->TargetCanvas, r);
}

void TZelBlend::DoBlend(int8_t Transparency) {
    if (!Canvas || Canvas->Metafiling || !Valid || !Bitmap) return;
    TBitmap* Back = DrawingBuffer(Canvas);
    std::unique_ptr<TBitmap> Temporary;
    TPoint Origin{Rect.Left, Rect.Top};
    if (!Back) {
        if (!Canvas->TargetCanvas) return;
        Temporary.reset(CopyArea(Canvas->TargetCanvas, Rect));
        Back = Temporary.get();
        Origin = {0, 0};
    }
    const Integer OldAlign = Canvas->GetTextAlign();
    ZelBlendBitmaps(100 - Transparency, Bitmap, Back, Origin);
    if (Canvas->GetTextAlign() != OldAlign) {
        if (Canvas->CurrentFont) Canvas->AssignFont(Canvas->CurrentFont);
        Canvas->SetTextAlign(OldAlign);
    }
    if (Temporary) Canvas->Draw(Rect.Left, Rect.Top, Temporary.get());
}
