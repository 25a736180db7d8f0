// Paths: between BeginPath and EndPath the drawing calls record their outlines (in device
// units) instead of drawing; the path is then stroked, filled, widened, turned into a region
// or selected as the clip. Every use but WidenPath and FlattenPath consumes the path.
#include "platform/gdi/private/GdiDraw.h"
#include <QPainterPathStroker>

QRegion GdiPathRegion(const QPainterPath& Path, Integer FillMode);
Integer GdiCombineClip(TGdiDC* DC, const QRegion& R, Integer Mode);

namespace {

// A path can be used only after EndPath has finished it and no new recording has begun.
bool Ready(HDC DC) { return DC && DC->PathDone && !DC->InPath; }

void Discard(HDC DC) {
    DC->Path = QPainterPath();
    DC->PathDone = false;
}

// Open figures are closed for filling.
QPainterPath Closed(const QPainterPath& In) {
    QPainterPath Out;
    // Each subpath becomes its own closed polygon, so an open figure such as a single line gets a
    // closing edge back to its start.
    for (const QPolygonF& Poly : In.toSubpathPolygons()) {
        Out.addPolygon(Poly);
        Out.closeSubpath();
    }
    return Out;
}

} // namespace

BOOL BeginPath(HDC DC) {
    if (!DC) return FALSE;
    // A new BeginPath throws away any path recorded earlier, finished or not.
    DC->Path = QPainterPath();
    DC->InPath = true;
    DC->PathDone = false;
    return TRUE;
}

BOOL EndPath(HDC DC) {
    if (!DC || !DC->InPath) return FALSE;
    DC->InPath = false;
    DC->PathDone = true;
    return TRUE;
}

BOOL AbortPath(HDC DC) {
    if (!DC) return FALSE;
    DC->InPath = false;
    Discard(DC);
    return TRUE;
}

BOOL CloseFigure(HDC DC) {
    if (!DC || !DC->InPath) return FALSE;
    DC->Path.closeSubpath();
    return TRUE;
}

BOOL FlattenPath(HDC DC) {
    if (!Ready(DC)) return FALSE;
    QPainterPath Flat;
    // Curves become straight segments, but no subpath is closed, so open figures stay open; the
    // path remains usable afterwards.
    for (const QPolygonF& Poly : DC->Path.toSubpathPolygons()) Flat.addPolygon(Poly);
    DC->Path = Flat;
    return TRUE;
}

BOOL WidenPath(HDC DC) {
    if (!Ready(DC)) return FALSE;
    TPenInfo I = GdiPenInfo(DC);
    TPenObj* P = AsPen(DC->S.Pen);
    if (!P || P->Style == PS_NULL) return FALSE;
    QPainterPathStroker Stroker;
    // A cosmetic pen widens as a 1-pixel line with flat caps and miter joins, whatever its style
    // fields hold.
    Stroker.setWidth(I.Cosmetic ? 1.0 : I.Width);
    Stroker.setCapStyle(I.Cosmetic ? Qt::FlatCap : I.Cap);
    Stroker.setJoinStyle(I.Cosmetic ? Qt::MiterJoin : I.Join);
    if (!I.Dashes.isEmpty()) Stroker.setDashPattern(I.Dashes);
    QPainterPath Wide = Stroker.createStroke(DC->Path);
    Wide.setFillRule(Qt::WindingFill);
    // Winding fill plus simplified merges the overlapping pieces of the stroke outline into one
    // shape with no inner edges.
    DC->Path = Wide.simplified();
    return TRUE;
}

BOOL StrokePath(HDC DC) {
    if (!Ready(DC)) return FALSE;
    GdiStrokePath(DC, DC->Path);
    Discard(DC);
    return TRUE;
}

BOOL FillPath(HDC DC) {
    if (!Ready(DC)) return FALSE;
    GdiFillPath(DC, Closed(DC->Path), true);
    Discard(DC);
    return TRUE;
}

BOOL StrokeAndFillPath(HDC DC) {
    if (!Ready(DC)) return FALSE;
    QPainterPath Shape = Closed(DC->Path);
    // The fill goes first so that the outline is drawn over it; both use the closed shape.
    GdiFillPath(DC, Shape, true);
    GdiStrokePath(DC, Shape);
    Discard(DC);
    return TRUE;
}

BOOL SelectClipPath(HDC DC, Integer Mode) {
    if (!Ready(DC)) return FALSE;
    // The mode is checked before Discard, so a bad mode leaves the path in place for another call.
    if (Mode < RGN_AND || Mode > RGN_COPY) return FALSE;
    QRegion R = GdiPathRegion(Closed(DC->Path), DC->S.PolyFillMode);
    Discard(DC);
    return GdiCombineClip(DC, R, Mode) != RGN_ERROR;
}

HRGN PathToRegion(HDC DC) {
    if (!Ready(DC)) return nullptr;
    QRegion R = GdiPathRegion(Closed(DC->Path), DC->S.PolyFillMode);
    Discard(DC);
    // An empty rectangle region gets a registered region object, whose contents are then replaced
    // with the path's region.
    HRGN H = CreateRectRgn(0, 0, 0, 0);
    static_cast<TRegionObj*>(H)->Rgn = R;
    return H;
}
