#pragma once
// Qt side of the device context layer, for the platform's own graphics and forms code only.
// A QGuiApplication must exist before the first DC is made (DCs start with the system font).
#include "platform/gdi/Windows.h"
#include <QFont>
#include <QImage>

class QPaintDevice;
class QPainter;

// A DC that draws on Image, which the caller owns and keeps alive until DeleteDC. The image
// must be Format_RGB32, Format_ARGB32, Format_ARGB32_Premultiplied, Format_BGR888 or
// Format_RGB888; on other formats drawing does nothing. Several DCs may share an image: the
// one that draws takes the painter from the others.
HDC CreateImageDC(QImage* Image);
// A DC over any paint device (a widget during its paint event). Pixel reads and raster
// operations that need the destination work only on image DCs.
HDC CreatePaintDeviceDC(QPaintDevice* Device);
// The image a DC draws on (an image DC, or a memory DC with a bitmap selected); nullptr else.
QImage* DCImage(HDC DC);
// Ends the DC's active painter. Call it before touching the image's pixels directly, before
// the image is resized, reformatted or destroyed, and before a widget's paint event returns;
// the next drawing call starts a new painter with the DC state applied again.
void DCFlush(HDC DC);
// Points an image DC at another image (nullptr detaches it); the painter is ended first.
void DCSetImage(HDC DC, QImage* Image);
// The DC's painter, started if need be with the DC's clip applied and no other state: for
// drawing the DC's own calls do not cover (for example an image with per-pixel alpha). The
// painter stays owned by the DC; restore any state you change.
QPainter* DCPainter(HDC DC);

// Src stretched onto (X, Y, Width, Height) of Dst as StretchBlt copies it pixel by pixel,
// except the pixels whose source has the colour Key (RGB), which stay as they were: what a
// mask of the key ANDed on and the picture with black for the key ORed on give, at the cost
// of the visible part of the destination alone. False, with nothing drawn, where the two
// would differ (a destination with an alpha channel or not over an image, a source with
// alpha, a smoothed stretch); the caller then draws the mask and the picture.
bool StretchKeyed(HDC Dst, Integer X, Integer Y, Integer Width, Integer Height, const QImage& Src,
                  QRgb Key);

// A bitmap handle over an image the caller owns (SelectObject into a memory DC draws on it).
// DeleteObject frees the handle, never the image. Flush the memory DC it is selected into
// before the image is changed or destroyed, as for an image DC.
HBITMAP CreateImageBitmap(QImage* Image);
// The image of a bitmap handle; nullptr for an invalid handle.
QImage* BitmapImage(HBITMAP Bitmap);

// The Qt font for a font handle (face names mapped, size in pixels, style, rotation not
// included); the default GUI font for nullptr.
QFont GdiQFont(HFONT Font);
// Windows-1252 text to Unicode.
QString GdiToUnicode(const char* Text, Integer Count);
// How many texts have been measured with the font engine since the start, for their extent or
// to align them (a text measured before in an equal font is answered from memory, not counted).
uint64_t GdiTextMeasureCount();
