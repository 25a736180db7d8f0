#pragma once
// Drawing helpers shared by the gdi sources: pen and brush resolution, device-space lines and
// paths, and clipping of far coordinates.
#include "platform/gdi/private/GdiInternal.h"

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
