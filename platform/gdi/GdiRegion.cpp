// Regions (sets of device pixels) and the DC's clip region.
#include "platform/gdi/private/GdiDraw.h"
#include <algorithm>
#include <cmath>

namespace {

// Every region is registered so that the liveness checks accept it.
HRGN NewRegion(const QRegion& R) {
    auto* Obj = new TRegionObj();
    Obj->Rgn = R;
    GdiRegisterObject(Obj);
    return Obj;
}

// Regions live within the painter's safe range; far coordinates are cut.
constexpr int64_t RgnLimit = 1 << 24;

// Example: -20000000 becomes -16777216, the value of RgnLimit.
int Cut(int64_t V) { return int(std::clamp<int64_t>(V, -RgnLimit, RgnLimit)); }

// Reversed corners are swapped. Example: (10,20,0,5) gives the 10 × 15 rectangle at (0,5). Zero
// width or height gives an empty QRect.
QRect NormRect(Integer L, Integer T, Integer R, Integer B) {
    int X0 = Cut(std::min(L, R)), X1 = Cut(std::max(L, R));
    int Y0 = Cut(std::min(T, B)), Y1 = Cut(std::max(T, B));
    if (X1 <= X0 || Y1 <= Y0) return QRect();
    return QRect(X0, Y0, X1 - X0, Y1 - Y0);
}

Integer RegionType(const QRegion& R) {
    if (R.isEmpty()) return NULLREGION;
    return R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The region of the set pixels of an 8-bit mask placed at Origin: runs of each row, with
// equal neighbouring rows merged into one band.
QRegion MaskRegion(const QImage& Mask, QPoint Origin) {
    // Prev holds the runs of the band being built and BandTop its first row; Cur holds the runs of
    // the current row as [start, end) pairs.
    std::vector<QRect> Rects;
    std::vector<std::pair<int, int>> Prev, Cur;
    int BandTop = 0;
    auto Flush = [&](int Bottom) {
        for (auto& R : Prev)
            Rects.emplace_back(Origin.x() + R.first, Origin.y() + BandTop, R.second - R.first,
                               Bottom - BandTop);
    };
    for (int y = 0; y < Mask.height(); ++y) {
        const uchar* Row = Mask.constScanLine(y);
        Cur.clear();
        for (int x = 0; x < Mask.width();) {
            if (!Row[x]) {
                ++x;
                continue;
            }
            int Start = x;
            while (x < Mask.width() && Row[x]) ++x;
            Cur.emplace_back(Start, x);
        }
        // A band closes when a row's runs differ from the previous row's. Example: rows 0 to 2
        // hold the run [2,5) and row 3 is empty, so at y = 3 the rectangle (2,0) of width 3 and
        // height 3 is emitted.
        if (Cur != Prev) {
            Flush(y);
            Prev.swap(Cur);
            BandTop = y;
        }
    }
    // The last band still open runs to the bottom of the mask.
    Flush(Mask.height());
    QRegion R;
    if (!Rects.empty()) R.setRects(Rects.data(), int(Rects.size()));
    return R;
}

// A polygon region of the pixels whose centres lie inside, as the painter fills it (right and
// bottom edges excluded, like GDI's regions).
QRegion PolygonRegion(const QPolygonF& In, Qt::FillRule Rule) {
    // Fewer than three points enclose no area.
    if (In.size() < 3) return QRegion();
    // Shapes reaching far out are cut to a box that still covers any surface and clip.
    const double Reach = 65536;
    QRectF Outer = In.boundingRect();
    QPolygonF Poly = (Outer.left() < -Reach || Outer.top() < -Reach || Outer.right() > Reach || Outer.bottom() > Reach)
                         ? GdiClipPolygonToBox(In, QRectF(-Reach, -Reach, 2 * Reach, 2 * Reach))
                         : In;
    if (Poly.size() < 3) return QRegion();
    // The box is grown by a pixel on each side so that the rounded-out edges of the polygon cannot
    // fall outside the mask.
    QRect Box = Poly.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    if (Box.isEmpty()) return QRegion();
    // Above 2^24 pixels (for example 4096 × 4097), no mask is drawn: the region comes from
    // QRegion's polygon constructor on rounded, cut points instead.
    if (int64_t(Box.width()) * Box.height() > (int64_t(1) << 24)) {
        // Very large: the windowing library's own polygon region.
        QPolygon P;
        for (const QPointF& F : Poly)
            P << QPoint(Cut(int64_t(std::lround(F.x()))), Cut(int64_t(std::lround(F.y()))));
        return QRegion(P, Rule);
    }
    // The mask holds only alpha; with antialiasing off, a pixel is either 0 or set by the fill.
    QImage Mask(Box.size(), QImage::Format_Alpha8);
    Mask.fill(0);
    {
        QPainter P(&Mask);
        P.setRenderHint(QPainter::Antialiasing, false);
        P.setPen(Qt::NoPen);
        P.setBrush(Qt::black);
        // The mask's origin is the box's top-left, and MaskRegion adds that corner back to every
        // rectangle.
        P.translate(-Box.topLeft());
        P.drawPolygon(Poly, Rule);
    }
    return MaskRegion(Mask, Box.topLeft());
}

} // namespace

// The region of the pixels a path fills, as its polygons with the fill rule.
QRegion GdiPathRegion(const QPainterPath& Path, Integer FillMode) {
    Qt::FillRule Rule = FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    QPainterPath P = Path;
    P.setFillRule(Rule);
    // toFillPolygon joins all subpaths into one polygon; the chosen fill rule then decides which
    // overlapping parts count as inside.
    QPolygonF Poly = P.toFillPolygon();
    return PolygonRegion(Poly, Rule);
}

HRGN CreateRectRgn(Integer Left, Integer Top, Integer Right, Integer Bottom) {
    return NewRegion(QRegion(NormRect(Left, Top, Right, Bottom)));
}

HRGN CreateRectRgnIndirect(const TRect* R) {
    if (!R) return nullptr;
    return CreateRectRgn(R->Left, R->Top, R->Right, R->Bottom);
}

HRGN CreateRoundRectRgn(Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Width,
                        Integer Height) {
    QRect Box = NormRect(Left, Top, Right, Bottom);
    if (Box.isEmpty()) return NewRegion(QRegion());
    QPainterPath Path;
    // The corner radii are half the given width and height, with their sign dropped.
    Path.addRoundedRect(QRectF(Box), std::abs(Width) / 2.0, std::abs(Height) / 2.0, Qt::AbsoluteSize);
    return NewRegion(PolygonRegion(Path.toFillPolygon(), Qt::OddEvenFill));
}

HRGN CreateEllipticRgn(Integer Left, Integer Top, Integer Right, Integer Bottom) {
    QRect Box = NormRect(Left, Top, Right, Bottom);
    if (Box.isEmpty()) return NewRegion(QRegion());
    QPainterPath Path;
    Path.addEllipse(QRectF(Box));
    return NewRegion(PolygonRegion(Path.toFillPolygon(), Qt::OddEvenFill));
}

HRGN CreateEllipticRgnIndirect(const TRect* R) {
    if (!R) return nullptr;
    return CreateEllipticRgn(R->Left, R->Top, R->Right, R->Bottom);
}

HRGN CreatePolygonRgn(const TPoint* Points, Integer Count, Integer FillMode) {
    if (!Points || Count < 0) return nullptr;
    QPolygonF Poly;
    // Each coordinate is cut to ±RgnLimit before the polygon is built.
    for (Integer i = 0; i < Count; ++i) Poly << QPointF(Cut(Points[i].X), Cut(Points[i].Y));
    return NewRegion(PolygonRegion(Poly, FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreatePolyPolygonRgn(const TPoint* Points, const Integer* Counts, Integer Polygons,
                          Integer FillMode) {
    if (!Points || !Counts || Polygons < 0) return nullptr;
    QPainterPath Path;
    for (Integer k = 0; k < Polygons; ++k) {
        // A negative count refuses the whole call before any region is registered.
        if (Counts[k] < 0) return nullptr;
        QPolygonF Poly;
        for (Integer i = 0; i < Counts[k]; ++i) Poly << QPointF(Cut(Points[i].X), Cut(Points[i].Y));
        // Points are laid out polygon after polygon, so the pointer moves past each one's count.
        Points += Counts[k];
        Path.addPolygon(Poly);
        Path.closeSubpath();
    }
    return NewRegion(GdiPathRegion(Path, FillMode));
}

Integer CombineRgn(HRGN Dst, HRGN Src1, HRGN Src2, Integer Mode) {
    TRegionObj* D = AsRegion(Dst);
    TRegionObj* A = AsRegion(Src1);
    if (!D || !A) return RGN_ERROR;
    // RGN_COPY uses only Src1, so Src2 may be null or invalid. Dst may also be one of the sources,
    // since each result is computed before it is assigned.
    if (Mode == RGN_COPY) {
        D->Rgn = A->Rgn;
        return RegionType(D->Rgn);
    }
    TRegionObj* B = AsRegion(Src2);
    if (!B) return RGN_ERROR;
    switch (Mode) {
    case RGN_AND: D->Rgn = A->Rgn.intersected(B->Rgn); break;
    case RGN_OR: D->Rgn = A->Rgn.united(B->Rgn); break;
    case RGN_XOR: D->Rgn = A->Rgn.xored(B->Rgn); break;
    case RGN_DIFF: D->Rgn = A->Rgn.subtracted(B->Rgn); break;
    default: return RGN_ERROR;
    }
    return RegionType(D->Rgn);
}

BOOL SetRectRgn(HRGN Rgn, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    TRegionObj* R = AsRegion(Rgn);
    if (!R) return FALSE;
    R->Rgn = QRegion(NormRect(Left, Top, Right, Bottom));
    return TRUE;
}

Integer OffsetRgn(HRGN Rgn, Integer DX, Integer DY) {
    TRegionObj* R = AsRegion(Rgn);
    if (!R) return RGN_ERROR;
    // QRect's right() and bottom() are inclusive, one less than the exclusive edges.
    QRect B = R->Rgn.boundingRect();
    // A move beyond the coordinate range is refused rather than wrapped.
    if (!R->Rgn.isEmpty() &&
        (int64_t(B.left()) + DX < -RgnLimit || int64_t(B.right()) + DX > RgnLimit ||
         int64_t(B.top()) + DY < -RgnLimit || int64_t(B.bottom()) + DY > RgnLimit))
        return RGN_ERROR;
    R->Rgn.translate(DX, DY);
    return RegionType(R->Rgn);
}

Integer GetRgnBox(HRGN Rgn, TRect* Box) {
    TRegionObj* R = AsRegion(Rgn);
    if (!R || !Box) return RGN_ERROR;
    QRect B = R->Rgn.boundingRect();
    *Box = R->Rgn.isEmpty() ? TRect{} : TRect{B.left(), B.top(), B.left() + B.width(), B.top() + B.height()};
    return RegionType(R->Rgn);
}

BOOL PtInRegion(HRGN Rgn, Integer X, Integer Y) {
    TRegionObj* R = AsRegion(Rgn);
    return R && R->Rgn.contains(QPoint(X, Y));
}

BOOL RectInRegion(HRGN Rgn, const TRect* Rc) {
    TRegionObj* R = AsRegion(Rgn);
    if (!R || !Rc) return FALSE;
    // The rectangle is normalised first, so reversed corners still work; an empty rectangle is
    // never inside a region.
    QRect Q = NormRect(Rc->Left, Rc->Top, Rc->Right, Rc->Bottom);
    return !Q.isEmpty() && R->Rgn.intersects(Q);
}

BOOL EqualRgn(HRGN A, HRGN B) {
    TRegionObj* RA = AsRegion(A);
    TRegionObj* RB = AsRegion(B);
    return RA && RB && RA->Rgn == RB->Rgn;
}

// ---------------------------------------------------------------------------------------
// Clip

static Integer ClipType(TGdiDC* DC) {
    // A DC without a clip reports SIMPLEREGION, since drawing is then bounded only by the surface.
    if (!DC->S.HasClip) return SIMPLEREGION;
    return RegionType(DC->S.Clip);
}

static void SetClip(TGdiDC* DC, const QRegion& R) {
    DC->S.HasClip = true;
    DC->S.Clip = R;
    // ClipDirty is raised on every clip change.
    DC->ClipDirty = true;
}

static void RemoveClip(TGdiDC* DC) {
    DC->S.HasClip = false;
    DC->S.Clip = QRegion();
    DC->ClipDirty = true;
}

// The current clip, or the whole surface when the DC has none.
static QRegion CurrentClip(TGdiDC* DC) {
    // Combining with a DC that has no clip starts from the whole surface. Example: RGN_DIFF with
    // no clip sets the clip to the surface minus R.
    return DC->S.HasClip ? DC->S.Clip : GdiSurfaceRegion(DC);
}

Integer GdiCombineClip(TGdiDC* DC, const QRegion& R, Integer Mode) {
    switch (Mode) {
    case RGN_COPY: SetClip(DC, R); break;
    case RGN_AND: SetClip(DC, CurrentClip(DC).intersected(R)); break;
    case RGN_OR: SetClip(DC, CurrentClip(DC).united(R)); break;
    case RGN_XOR: SetClip(DC, CurrentClip(DC).xored(R)); break;
    case RGN_DIFF: SetClip(DC, CurrentClip(DC).subtracted(R)); break;
    default: return RGN_ERROR;
    }
    return ClipType(DC);
}

Integer SelectClipRgn(HDC DC, HRGN Rgn) { return ExtSelectClipRgn(DC, Rgn, RGN_COPY); }

Integer ExtSelectClipRgn(HDC DC, HRGN Rgn, Integer Mode) {
    if (!DC) return RGN_ERROR;
    TRegionObj* R = AsRegion(Rgn);
    if (!R) {
        // A null handle with RGN_COPY removes the clip; any other mode with null, or a handle that
        // is not a region, is refused.
        if (Rgn || Mode != RGN_COPY) return RGN_ERROR;
        RemoveClip(DC);
        return SIMPLEREGION;
    }
    return GdiCombineClip(DC, R->Rgn, Mode);
}

Integer GetClipRgn(HDC DC, HRGN Rgn) {
    TRegionObj* R = AsRegion(Rgn);
    if (!DC || !R) return -1;
    // Returns 0 and leaves the region untouched when the DC has no clip, 1 after copying the clip,
    // and -1 for a null DC or a handle that is not a region.
    if (!DC->S.HasClip) return 0;
    R->Rgn = DC->S.Clip;
    return 1;
}

Integer GetClipBox(HDC DC, TRect* R) {
    if (!DC || !R) return RGN_ERROR;
    QRegion Visible = CurrentClip(DC).intersected(GdiSurfaceRegion(DC));
    QRect B = Visible.boundingRect();
    if (Visible.isEmpty()) {
        *R = TRect{};
        return NULLREGION;
    }
    TPoint A = DC->ToLogical(TPoint{B.left(), B.top()});
    // The corners are mapped back to logical units; min and max put them in order again when the
    // mapping flips an axis.
    TPoint C = DC->ToLogical(TPoint{B.left() + B.width(), B.top() + B.height()});
    *R = TRect{std::min(A.X, C.X), std::min(A.Y, C.Y), std::max(A.X, C.X), std::max(A.Y, C.Y)};
    return RegionType(Visible);
}

static QRegion LogicalRectRegion(TGdiDC* DC, Integer L, Integer T, Integer R, Integer B) {
    TPoint A = DC->ToDevice(TPoint{L, T}), C = DC->ToDevice(TPoint{R, B});
    return QRegion(NormRect(A.X, A.Y, C.X, C.Y));
}

Integer IntersectClipRect(HDC DC, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    if (!DC) return RGN_ERROR;
    return GdiCombineClip(DC, LogicalRectRegion(DC, Left, Top, Right, Bottom), RGN_AND);
}

Integer ExcludeClipRect(HDC DC, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    if (!DC) return RGN_ERROR;
    return GdiCombineClip(DC, LogicalRectRegion(DC, Left, Top, Right, Bottom), RGN_DIFF);
}

Integer OffsetClipRgn(HDC DC, Integer DX, Integer DY) {
    if (!DC) return RGN_ERROR;
    if (!DC->S.HasClip) return SIMPLEREGION;
    // The offset is given in logical units: both ends are mapped to device units and subtracted,
    // so the mapping's own origin shift cancels out.
    TPoint O = DC->ToDevice(TPoint{0, 0}), D = DC->ToDevice(TPoint{DX, DY});
    DC->S.Clip.translate(D.X - O.X, D.Y - O.Y);
    DC->ClipDirty = true;
    return ClipType(DC);
}

BOOL PtVisible(HDC DC, Integer X, Integer Y) {
    if (!DC) return FALSE;
    TPoint D = DC->ToDevice(TPoint{X, Y});
    return CurrentClip(DC).intersected(GdiSurfaceRegion(DC)).contains(QPoint(D.X, D.Y));
}

BOOL RectVisible(HDC DC, const TRect* R) {
    if (!DC || !R) return FALSE;
    // A rectangle is visible when it overlaps both the clip and the surface; a DC with no clip is
    // tested against the surface alone.
    return !LogicalRectRegion(DC, R->Left, R->Top, R->Right, R->Bottom)
                .intersected(CurrentClip(DC))
                .intersected(GdiSurfaceRegion(DC))
                .isEmpty();
}
