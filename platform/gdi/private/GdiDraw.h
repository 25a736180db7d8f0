#pragma once
// Drawing helpers shared by the gdi sources: pen and brush resolution, device-space lines and
// paths, and clipping of far coordinates.
#include "platform/gdi/private/GdiInternal.h"
#include <algorithm>

// The DC's pen as drawn now: colour and composition after ROP2, device width.
struct TPenInfo {
    bool Visible = false;
    bool Cosmetic = true;      // one pixel, lines leave out their last point
    bool InsideFrame = false;
    const std::vector<DWORD>* Pattern = nullptr; // styled cosmetic pen: on/off run lengths
    double Width = 1;          // device width of a geometric pen
    QColor Color;
    QPainter::CompositionMode Mode = QPainter::CompositionMode_SourceOver;
    Qt::PenCapStyle Cap = Qt::RoundCap;
    Qt::PenJoinStyle Join = Qt::RoundJoin;
    QVector<qreal> Dashes;     // geometric dash pattern in widths
};

TPenInfo GdiPenInfo(TGdiDC* DC);
QPen GdiMakePen(const TPenInfo& I, Qt::PenCapStyle CosmeticCap);
// Brush as a Qt brush; UseRop2 applies the DC's ROP2 (shapes) or not (FillRect). False when
// the brush paints nothing.
bool GdiBrushInfo(TGdiDC* DC, HBRUSH Brush, bool UseRop2, QBrush& Result,
                  QPainter::CompositionMode& Mode);
QImage GdiHatchTile(Integer Hatch, QRgb Fore, QRgb Back);

// A device-space line with GDI's rules (one-pixel pens leave out B).
void GdiDeviceLine(TGdiDC* DC, const TPenInfo& I, TPoint A, TPoint B);
void GdiFillPath(TGdiDC* DC, const QPainterPath& Path, bool UseRop2);
void GdiStrokePath(TGdiDC* DC, const QPainterPath& Path);

// True when a device coordinate is far enough outside the surface to be clipped here.
bool GdiIsFar(TGdiDC* DC, double X, double Y);
QRectF GdiSafeBox(TGdiDC* DC, double Margin);
QPolygonF GdiClipPolygonToBox(const QPolygonF& Poly, const QRectF& Box);
QPolygonF GdiClipFarPolygon(TGdiDC* DC, const QPolygonF& Poly, double Margin);

// Simple opaque figures (spans of ellipses, styled and straight one-pixel lines) are written
// straight into 24- and 32-bit images instead of going through the painter; the pixels are
// the same. Off draws everything with the painter, so tests can compare the two.
bool GdiDirectWrites();
void GdiSetDirectWrites(bool On);

// Writes opaque horizontal runs straight into a DC's image, clipped to the surface and to the
// clip region. Init fails (and the caller uses the painter) for other formats and for
// surfaces that are not images.
struct TSpanWriter {
    QImage* Img = nullptr;
    QRect Bounds;
    int Bpp = 0;
    bool Rgb888 = false;
    // The rectangles of a clip of more than one, in the region's banded order: rows of equal
    // top and bottom from the top down, so the bottoms never decrease.
    const QRect* ClipBegin = nullptr;
    const QRect* ClipEnd = nullptr;
    bool Init(TGdiDC* DC) {
        Img = DC->Image;
        if (!Img) return false;
        switch (Img->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied: Bpp = 4; break;
        case QImage::Format_BGR888: Bpp = 3; break;
        case QImage::Format_RGB888: Bpp = 3, Rgb888 = true; break;
        default: return false;
        }
        Bounds = Img->rect();
        if (DC->S.HasClip) {
            Bounds = Bounds.intersected(DC->S.Clip.boundingRect());
            if (DC->S.Clip.rectCount() > 1) {
                ClipBegin = DC->S.Clip.begin();
                ClipEnd = DC->S.Clip.end();
            }
        }
        return true;
    }
    void Span(int X0, int X1, int Y, QRgb C) {
        if (Y < Bounds.top() || Y > Bounds.bottom()) return;
        X0 = std::max(X0, Bounds.left());
        X1 = std::min(X1, Bounds.right());
        if (X1 < X0) return;
        if (ClipBegin == nullptr) {
            Write(X0, X1, Y, C);
            return;
        }
        // The pieces of the run inside the clip's rectangles on row Y.
        const QRect* R = std::lower_bound(ClipBegin, ClipEnd, Y,
                                          [](const QRect& A, int V) { return A.bottom() < V; });
        for (; R != ClipEnd && R->top() <= Y; ++R) {
            const int A = std::max(X0, R->left()), B = std::min(X1, R->right());
            if (A <= B && R->bottom() >= Y) Write(A, B, Y, C);
        }
    }
    void Write(int X0, int X1, int Y, QRgb C) {
        // The painter holds this image; write through its buffer without detaching it.
        uchar* Row = const_cast<uchar*>(Img->constScanLine(Y));
        if (Bpp == 4) {
            std::fill(reinterpret_cast<QRgb*>(Row) + X0, reinterpret_cast<QRgb*>(Row) + X1 + 1, C | 0xFF000000u);
            return;
        }
        uchar B0 = Rgb888 ? uchar(qRed(C)) : uchar(qBlue(C)), B2 = Rgb888 ? uchar(qBlue(C)) : uchar(qRed(C));
        for (uchar* P = Row + 3 * X0, *E = Row + 3 * (X1 + 1); P < E; P += 3) {
            P[0] = B0;
            P[1] = uchar(qGreen(C));
            P[2] = B2;
        }
    }
};

