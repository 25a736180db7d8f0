#pragma once
// TBitmap: a picture in memory with a pixel format, direct access to its pixel rows and a
// canvas to draw on; TIcon.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <memory>

ZEL_ENUM(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit,
         pfCustom)
ZEL_ENUM(TTransparentMode, tmAuto, tmFixed)

struct TBitmapImage;
class TBitmapCanvas;

class TBitmap : public TGraphic {
    ZEL_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    ~TBitmap() override;

    // Copies a bitmap (pixels, format, transparency); another graphic is drawn into a
    // bitmap of its size; null empties the bitmap.
    void Assign(TPersistent* Source) override;

    bool GetEmpty() const override;
    Integer GetWidth() const override;
    Integer GetHeight() const override;
    void SetWidth(Integer Value) override;
    void SetHeight(Integer Value) override;
    // New pixels are white; the old picture stays in the top-left corner. A size beyond
    // 32767 pixels a side or 64 M pixels raises EOutOfResources "Out of system resources".
    void SetSize(Integer AWidth, Integer AHeight) override;

    // Rows of pf24bit hold 3 bytes a pixel (blue, green, red), pf32bit and pfDevice 4 bytes
    // (blue, green, red, alpha), pf15bit/pf16bit 16-bit words (5-5-5, 5-6-5), pf8bit one
    // palette index, pf4bit two indexes a byte (high nibble first), pf1bit eight pixels a
    // byte (highest bit first). Changing the format converts the pixels.
    TPixelFormat GetPixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat Value);
    // The address of row Row (0 = top) in the pixel format; EInvalidGraphicOperation
    // "Scan line index out of range" outside 0..Height-1. Valid until the next drawing,
    // size or format change.
    void* ScanLine(Integer Row);

    TCanvas* GetCanvas();
    // A device bitmap over the pixels (owned by this bitmap).
    HBITMAP GetHandle();
    bool HandleAllocated() const;
    HPALETTE GetPalette() override { return nullptr; }

    // Transparent drawing leaves out the pixels of TransparentColor: with tmAuto the colour
    // of the bottom-left pixel, with tmFixed the colour set. Setting a colour makes the mode
    // tmFixed (clDefault: tmAuto).
    TColor GetTransparentColor();
    void SetTransparentColor(TColor Value);
    TTransparentMode GetTransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);
    // Kept for the system's calls; palettes are never realised on a true-colour screen.
    bool IgnorePalette = false;

    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // The stored form in layouts: a 32-bit byte count, then the bitmap file.
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;

    void Draw(TCanvas* ACanvas, const TRect& R) override;

    // Drop cached copies; the pixels stay.
    void FreeImage();
    void Dormant();

    // For the platform's own Qt-side code (private/BitmapQt.h).
    TBitmapImage& Image() { return *FImage; }

protected:
    void Changed(TObject* Sender) override;

private:
    friend class TBitmapCanvas;
    void CanvasChanged(TObject* Sender);
    std::unique_ptr<TBitmapImage> FImage;
    std::unique_ptr<TBitmapCanvas> FCanvas;
    TPixelFormat FPixelFormat = pfDevice;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
};

// An icon: a small picture with transparent parts, loaded from an icon file.
class TIcon : public TGraphic {
    ZEL_CLASS(TIcon, TGraphic)
public:
    TIcon();
    ~TIcon() override;
    void Assign(TPersistent* Source) override;
    bool GetEmpty() const override;
    Integer GetWidth() const override;
    Integer GetHeight() const override;
    // An icon's size comes from its file.
    void SetWidth(Integer Value) override;
    void SetHeight(Integer Value) override;
    bool GetTransparent() const override { return true; }
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void Draw(TCanvas* ACanvas, const TRect& R) override;

    // The icon file as loaded.
    const std::vector<Byte>& Data() const { return FData; }

private:
    struct TIconImage;
    std::vector<Byte> FData;
    std::unique_ptr<TIconImage> FIcon;
};

// The metafile picture lives in its own unit; it is included here for the code that
// has always found it beside the bitmap.
#include "platform/graphics/Metafile.h"
