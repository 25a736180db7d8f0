#pragma once
// Qt side of TBitmap, for the platform's own code (forms, the device context layer).
//
// A bitmap keeps its pixels in a QImage of the storage format of its pixel format
// (Format_Mono, Format_Indexed8, Format_RGB555, Format_RGB16, Format_BGR888, Format_RGB32).
// The painter cannot draw on the first four, so drawing on such a bitmap goes to a 32-bit
// working copy that is turned back into the storage format at the next raw access.
#include "platform/gdi/private/GdiQt.h"
#include "platform/graphics/Bitmap.h"

#include <QImage>
#include <vector>

struct TBitmapImage {
    QImage Image;   // the pixels in the storage format (null when empty)
    QImage Surface; // 32-bit working copy while drawing on a format the painter cannot use
    bool SurfaceActive = false;
    // pf4bit rows handed out by ScanLine, packed two pixels a byte; newer than Image while
    // PackedActive.
    std::vector<uint8_t> Packed;
    qsizetype PackedStride = 0;
    bool PackedActive = false;
    QImage Dummy; // 1 x 1 target of the device context while the bitmap is empty
    HDC DC = nullptr;
    HBITMAP Handle = nullptr;
    QImage* HandleTarget = nullptr;

    ~TBitmapImage();

    // The image the device context draws on, current with the pixels.
    QImage* PaintTarget();
    // Ends drawing and brings the storage image up to date (before reading or writing the
    // rows, resizing or reformatting).
    void Settle();
    // Unpacks pf4bit rows written through ScanLine.
    void SyncPacked();
    // The device context over PaintTarget (created on first use).
    HDC GetDC();
    // Points the device context and the bitmap handle at the current target.
    void Retarget();
};

// The storage format of a pixel format.
QImage::Format StorageFormat(TPixelFormat Format);
// The colour table used when converting to an indexed pixel format.
QList<QRgb> DefaultColorTable(TPixelFormat Format);
// The bitmap's pixels as a 32-bit picture (a copy), for drawing by Qt-side code.
QImage BitmapToQImage(TBitmap* Bitmap);
// Replaces the bitmap's pixels; the pixel format follows the image's depth.
void BitmapFromQImage(TBitmap* Bitmap, const QImage& Image);
