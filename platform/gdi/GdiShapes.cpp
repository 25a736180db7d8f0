// Filled figures with GDI's pixel rules: polygons, rectangles, ellipses, rounded rectangles,
// arcs, pies and chords with the DC's pen, brush and ROP2; rectangle and region fills with a
// given brush; single pixels.
//
// Rectangles and ellipses cover Left..Right-1 and Top..Bottom-1 with a pen and one pixel less
// without one. Ellipses and rounded rectangles with a one-pixel pen (or none) are computed
// here row by row; arcs, pies and chords take their rays from the centre of the box.
#include "platform/gdi/private/GdiDraw.h"
#include <algorithm>
#include <climits>
#include <cmath>

// ---------------------------------------------------------------------------------------
// Filled shapes

namespace {

// An edge of a polygon as the painter's scan converter steps it: rows Top..Bottom, the
// crossing of row Top in 16.16 fixed point (with half a pixel added) and its change per row.
struct TScanEdge {
    int64_t X, Slope;
    int Top, Bottom, Winding;
};

struct TScanCrossing {
    int64_t X;
    int Winding;
};

} // namespace

// Fills a polygon of integer device points with an opaque colour straight into the image,
// row by row with the painter's own fixed-point rule: a row's crossing of an edge is its
// 16.16 value at the pixel centres, and a span covers the pixels from floor(left) to
// floor(right) - 1. False (nothing drawn) when the DC's surface is not a 24- or 32-bit image.
static bool FillPolygonSpans(TGdiDC* DC, const TPoint* Pts, int N, bool Winding, QRgb Color) {
    TSpanWriter Writer;
    if (!Writer.Init(DC)) return false;
    thread_local std::vector<TScanEdge> Edges;
    thread_local std::vector<const TScanEdge*> Active;
    thread_local std::vector<TScanCrossing> Cross;
    Edges.clear();
    for (int i = 0; i < N; ++i) {
        TPoint A = Pts[i], B = Pts[i + 1 < N ? i + 1 : 0];
        int W = 1;
        if (A.Y > B.Y) std::swap(A, B), W = -1;
        if (A.Y == B.Y) continue;
        const int64_t Slope = (int64_t(B.X) - A.X) * 65536 / (int64_t(B.Y) - A.Y);
        Edges.push_back({int64_t(A.X) * 65536 + 32768 + (Slope >> 1), Slope, A.Y, B.Y - 1, W});
    }
    if (Edges.empty()) return true;
    std::sort(Edges.begin(), Edges.end(), [](const TScanEdge& A, const TScanEdge& B) { return A.Top < B.Top; });
    int Bottom = Edges[0].Bottom;
    for (const TScanEdge& E : Edges) Bottom = std::max(Bottom, E.Bottom);
    const int Y0 = std::max(Edges[0].Top, Writer.Bounds.top()), Y1 = std::min(Bottom, Writer.Bounds.bottom());
    Active.clear();
    size_t Next = 0;
    for (int Y = Y0; Y <= Y1; ++Y) {
        while (Next < Edges.size() && Edges[Next].Top <= Y) Active.push_back(&Edges[Next++]);
        // The row's crossings in order of X: few, so an insertion sort (without library calls).
        size_t Live = 0, Count = 0;
        Cross.resize(Active.size());
        for (const TScanEdge* E : Active) {
            if (E->Bottom < Y) continue;
            Active[Live++] = E;
            const TScanCrossing C{E->X + int64_t(Y - E->Top) * E->Slope, E->Winding};
            size_t j = Count++;
            for (; j > 0 && C.X < Cross[j - 1].X; --j) Cross[j] = Cross[j - 1];
            Cross[j] = C;
        }
        Active.resize(Live);
        Cross.resize(Count);
        int Wind = 0;
        for (size_t k = 0; k + 1 < Cross.size(); ++k) {
            Wind += Cross[k].Winding;
            if (Winding ? Wind == 0 : k % 2 == 1) continue;
            const int64_t L = Cross[k].X >> 16, R = (Cross[k + 1].X >> 16) - 1;
            if (L <= R) Writer.Span(int(std::max<int64_t>(L, INT_MIN / 2)), int(std::min<int64_t>(R, INT_MAX / 2)), Y, Color);
        }
    }
    return true;
}

// Draws the one-pixel outline of a polygon of integer points straight into the image. False
// (nothing drawn) for surfaces that are not 24- or 32-bit images, for points outside the
// surface and for repeated points.
static bool OutlinePolygonPixels(TGdiDC* DC, const TPoint* Pts, int N, QRgb Color) {
    if (N < 3 || N > 16) return false;
    const QSize S = DC->SurfaceSize();
    for (int i = 0; i < N; ++i) {
        const TPoint P = Pts[i], Q = Pts[i + 1 < N ? i + 1 : 0];
        if (P.X < 0 || P.Y < 0 || P.X >= S.width() || P.Y >= S.height() || P == Q) return false;
    }
    TSpanWriter Writer;
    if (!Writer.Init(DC)) return false;
    TOutlineStepper Step{Writer, Color};
    Step.StartAfter(Pts[N - 1], Pts[0]);
    for (int i = 1; i < N; ++i) Step.Line(Pts[i - 1], Pts[i]);
    Step.Line(Pts[N - 1], Pts[0]);
    return true;
}

// Fills and outlines a closed device-space polygon with the DC's brush, pen and ROP2. Int,
// when given, holds the same points as integers.
static void DrawPolygonDevice(TGdiDC* DC, const QPolygonF& In, Integer FillMode, const TPoint* Int = nullptr) {
    QPainter* P = DC->Begin();
    if (!P) return;
    TPenInfo I = GdiPenInfo(DC);
    QBrush Brush;
    QPainter::CompositionMode BrushMode;
    bool Fill = GdiBrushInfo(DC, DC->S.Brush, true, Brush, BrushMode);
    if (!Fill && !I.Visible) return;
    QPolygonF Poly = GdiClipFarPolygon(DC, In, (I.Visible ? I.Width : 0) + 4);
    if (Poly.size() < 2) return;
    Qt::FillRule Rule = FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    bool Styled = I.Visible && I.Cosmetic && I.Pattern;
    // An opaque solid fill of a small polygon of integer points near the surface is written
    // straight into the image (the painter is faster with many edges); the outline, if any,
    // is drawn over it as usual.
    if (Fill && Int && GdiDirectWrites() && Brush.style() == Qt::SolidPattern &&
        BrushMode == QPainter::CompositionMode_SourceOver && Poly.size() > 2 && Poly.size() <= 16 &&
        std::none_of(Int, Int + In.size(), [DC](TPoint Q) { return GdiIsFar(DC, Q.X, Q.Y); }) &&
        FillPolygonSpans(DC, Int, int(In.size()), FillMode == WINDING, Brush.color().rgb()))
        Fill = false;
    if (!Fill && !I.Visible) return;
    // A solid one-pixel outline of integer points inside the surface: the fill through the
    // painter first, then the outline straight into the image.
    auto Direct = [&] {
        return Int && I.Visible && I.Cosmetic && !I.Pattern && GdiDirectWrites() &&
               I.Mode == QPainter::CompositionMode_SourceOver;
    };
    if (Direct()) {
        if (Fill) {
            DC->UseMode(BrushMode);
            DC->UseBrush(Brush);
            DC->UsePen(Qt::NoPen);
            P->drawPolygon(Poly, Rule);
        }
        if (OutlinePolygonPixels(DC, Int, int(In.size()), I.Color.rgb())) return;
        Fill = false;
    }
    if (Fill) {
        DC->UseMode(BrushMode);
        DC->UseBrush(Brush);
        if (!Styled && I.Visible && I.Mode == BrushMode &&
            BrushMode == QPainter::CompositionMode_SourceOver) {
            DC->UsePen(GdiMakePen(I, Qt::FlatCap));
            P->drawPolygon(Poly, Rule);
            return;
        }
        DC->UsePen(Qt::NoPen);
        P->drawPolygon(Poly, Rule);
    }
    if (!I.Visible) return;
    if (Styled) {
        DC->StylePhase = 0;
        for (int i = 0; i < Poly.size(); ++i) {
            QPointF A = Poly[i], B = Poly[(i + 1) % Poly.size()];
            GdiDeviceLine(DC, I, TPoint{Integer(std::lround(A.x())), Integer(std::lround(A.y()))},
                          TPoint{Integer(std::lround(B.x())), Integer(std::lround(B.y()))});
        }
        return;
    }
    DC->UseMode(I.Mode);
    DC->UseBrush(Qt::NoBrush);
    DC->UsePen(GdiMakePen(I, Qt::FlatCap));
    P->drawPolygon(Poly, Rule);
}

BOOL Polygon(HDC DC, const TPoint* Points, Integer Count) {
    if (!DC || !Points || Count < 2) return FALSE;
    thread_local std::vector<TPoint> Device;
    Device.resize(size_t(Count));
    QPolygonF Poly;
    Poly.reserve(Count);
    for (Integer i = 0; i < Count; ++i) {
        TPoint D = DC->ToDevice(Points[i]);
        Device[size_t(i)] = D;
        Poly << QPointF(D.X, D.Y);
    }
    if (DC->InPath) {
        DC->Path.addPolygon(Poly);
        DC->Path.closeSubpath();
        return TRUE;
    }
    DrawPolygonDevice(DC, Poly, DC->S.PolyFillMode, Device.data());
    return TRUE;
}

BOOL PolyPolygon(HDC DC, const TPoint* Points, const Integer* Counts, Integer Polygons) {
    if (!DC || !Points || !Counts || Polygons < 1) return FALSE;
    QPainterPath Path;
    Path.setFillRule(DC->S.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    for (Integer k = 0; k < Polygons; ++k) {
        if (Counts[k] < 2) return FALSE;
        QPolygonF Poly;
        for (Integer i = 0; i < Counts[k]; ++i) {
            TPoint D = DC->ToDevice(Points[i]);
            Poly << QPointF(D.X, D.Y);
        }
        Points += Counts[k];
        Path.addPolygon(Poly);
        Path.closeSubpath();
    }
    if (DC->InPath) {
        DC->Path.addPath(Path);
        return TRUE;
    }
    GdiFillPath(DC, Path, true);
    GdiStrokePath(DC, Path);
    return TRUE;
}

// The device rectangle of a shape's logical box, normalised; false when it is empty.
static bool ShapeBox(TGdiDC* DC, Integer L, Integer T, Integer R, Integer B, QRect& Box) {
    TPoint A = DC->ToDevice(TPoint{L, T}), C = DC->ToDevice(TPoint{R, B});
    int64_t X0 = std::min(A.X, C.X), X1 = std::max(A.X, C.X);
    int64_t Y0 = std::min(A.Y, C.Y), Y1 = std::max(A.Y, C.Y);
    if (X1 - X0 < 1 || Y1 - Y0 < 1) return false;
    // Far outside the surface, a rectangle is cut to a box just around it.
    QSize S = DC->SurfaceSize();
    const int64_t M = 1 << 15;
    X0 = std::max<int64_t>(X0, -M);
    Y0 = std::max<int64_t>(Y0, -M);
    X1 = std::min<int64_t>(X1, S.width() + M);
    Y1 = std::min<int64_t>(Y1, S.height() + M);
    if (X1 - X0 < 1 || Y1 - Y0 < 1) return false;
    // The painter's form: one pixel less than the box (its outlined figures are one larger).
    Box = QRect(int(X0), int(Y0), int(X1 - X0 - 1), int(Y1 - Y0 - 1));
    return true;
}

// A box that may be far outside the surface: true when it fits the painter's safe range.
static bool BoxIsNear(TGdiDC* DC, TPoint A, TPoint C) {
    return !GdiIsFar(DC, A.X, A.Y) && !GdiIsFar(DC, C.X, C.Y);
}

enum class TShape { Rect, Ellipse, RoundRect };

// Ellipses and rounded rectangles with a one-pixel pen or none are drawn here as pixel spans:
// each row of the box gets the pixels whose centres lie inside the shape (at least one, so the
// shape touches all four sides of its box); the outline is the set's border pixels and the
// fill the rest, so neither overlaps the other (which matters for the XOR modes).
static void DrawSpanShape(TGdiDC* DC, QPainter* P, TShape Shape, const QRect& Box, const TPenInfo& I,
                          bool Fill, const QBrush& Brush, QPainter::CompositionMode BrushMode,
                          double RX, double RY) {
    const int W = Box.width() + (I.Visible ? 1 : 0), H = Box.height() + (I.Visible ? 1 : 0);
    const int L = Box.left(), T = Box.top();
    if (W < 1 || H < 1) return;
    const double CX = W / 2.0, CY = H / 2.0;
    const double RW = std::min<double>(2 * RX, W) / 2, RH = std::min<double>(2 * RY, H) / 2;
    // First pixel of row J (0 <= J < H) relative to L; the row is symmetric.
    auto SpanA = [&](int J) -> int {
        if (J < 0 || J >= H) return W; // no row
        double YC = J + 0.5;
        double Inset;
        if (Shape == TShape::Ellipse) {
            double DY = (YC - CY) / CY;
            double T2 = 1 - DY * DY;
            Inset = CX - (T2 > 0 ? CX * std::sqrt(T2) : 0);
        } else {
            if (RW <= 0 || RH <= 0) return 0;
            double DY = YC < RH ? (RH - YC) / RH : YC > H - RH ? (YC - (H - RH)) / RH : 0;
            double T2 = 1 - DY * DY;
            Inset = RW - (T2 > 0 ? RW * std::sqrt(T2) : 0);
        }
        int A = int(std::ceil(Inset - 0.5));
        A = std::max(0, A);
        if (A > W - 1 - A) A = (W - 1) / 2;
        return A;
    };
    QSize S = DC->SurfaceSize();
    const int J0 = std::max(0, -T - 1), J1 = std::min(H, S.height() - T + 1);
    if (J1 <= J0) return;
    // Opaque colours over a 32- or 24-bit image without a complex clip are written straight
    // into the rows (the painter has no pending work; it writes immediately too).
    TSpanWriter Writer;
    bool Direct = GdiDirectWrites() && Writer.Init(DC) && (!I.Visible || I.Mode == QPainter::CompositionMode_SourceOver) &&
                  (!Fill || (Brush.style() == Qt::SolidPattern &&
                             BrushMode == QPainter::CompositionMode_SourceOver));
    const QRgb PenColor = I.Color.rgb(), FillColor = Fill ? Brush.color().rgb() : 0;
    QVector<QRect> FillRects, PenRects;
    auto Emit = [&](bool IsPen, int X0, int X1, int Y) {
        if (X1 < X0) return;
        if (Direct) Writer.Span(L + X0, L + X1, T + Y, IsPen ? PenColor : FillColor);
        else (IsPen ? PenRects : FillRects) << QRect(L + X0, T + Y, X1 - X0 + 1, 1);
    };
    // Row starts from J0 - 1 to J1, each computed once.
    std::vector<int> Starts(size_t(J1 - J0 + 2));
    for (int J = J0 - 1; J <= J1; ++J) Starts[size_t(J - J0 + 1)] = SpanA(J);
    for (int J = J0; J < J1; ++J) {
        int A = Starts[size_t(J - J0 + 1)], B = W - 1 - A;
        if (!I.Visible) {
            if (Fill) Emit(false, A, B, J);
            continue;
        }
        int AP = Starts[size_t(J - J0)], AN = Starts[size_t(J - J0 + 2)];
        int IA = std::max({A + 1, AP, AN}), IB = std::min({B - 1, W - 1 - AP, W - 1 - AN});
        if (IA > IB) {
            Emit(true, A, B, J);
        } else {
            Emit(true, A, IA - 1, J);
            Emit(true, IB + 1, B, J);
            if (Fill) Emit(false, IA, IB, J);
        }
    }
    if (Direct) return;
    DC->UsePen(Qt::NoPen);
    if (Fill && !FillRects.isEmpty()) {
        DC->UseMode(BrushMode);
        DC->UseBrush(Brush);
        P->drawRects(FillRects.constData(), int(FillRects.size()));
    }
    if (I.Visible && !PenRects.isEmpty()) {
        DC->UseMode(I.Mode);
        DC->UseBrush(QBrush(I.Color));
        P->drawRects(PenRects.constData(), int(PenRects.size()));
    }
}

static void DrawShape(TGdiDC* DC, TShape Shape, Integer L, Integer T, Integer R, Integer B,
                      double RX = 0, double RY = 0) {
    TPenInfo I = GdiPenInfo(DC);
    QBrush Brush;
    QPainter::CompositionMode BrushMode;
    bool Fill = GdiBrushInfo(DC, DC->S.Brush, true, Brush, BrushMode);
    if (!Fill && !I.Visible) return;
    TPoint A = DC->ToDevice(TPoint{L, T}), C = DC->ToDevice(TPoint{R, B});
    if (Shape != TShape::Rect && !BoxIsNear(DC, A, C)) {
        // A huge ellipse: a polygon of it, clipped.
        QRectF Box(std::min<double>(A.X, C.X), std::min<double>(A.Y, C.Y),
                   std::fabs(double(C.X) - A.X) - 1, std::fabs(double(C.Y) - A.Y) - 1);
        // A box of one pixel or less has a negative size here: no radius.
        double Rad = std::max({Box.width(), Box.height(), 0.0}) / 2;
        int N = int(std::clamp(std::sqrt(Rad) * 4, 64.0, 20000.0));
        QPolygonF Poly;
        for (int i = 0; i < N; ++i) {
            double T2 = 2 * M_PI * i / N;
            Poly << QPointF(Box.center().x() + Box.width() / 2 * std::cos(T2),
                            Box.center().y() - Box.height() / 2 * std::sin(T2));
        }
        DrawPolygonDevice(DC, Poly, ALTERNATE);
        return;
    }
    QRect Box;
    if (!ShapeBox(DC, L, T, R, B, Box)) return;
    QPainter* P = DC->Begin();
    if (!P) return;
    if (Box.width() < 1 || Box.height() < 1) {
        // One pixel wide or high: the outline alone covers it; without a pen nothing shows.
        if (!I.Visible) return;
        DC->UseMode(I.Mode);
        P->fillRect(QRect(Box.left(), Box.top(), Box.width() + 1, Box.height() + 1), I.Color);
        return;
    }
    if (I.Visible && I.InsideFrame && I.Width > 1) {
        int D = int(I.Width) / 2;
        Box.adjust(D, D, -D, -D);
        if (Box.width() < 1 || Box.height() < 1) return;
    }
    bool Styled = I.Visible && I.Cosmetic && I.Pattern;
    if (Shape == TShape::Rect && Fill && I.Visible && I.Cosmetic && !Styled && GdiDirectWrites() &&
        I.Mode == QPainter::CompositionMode_SourceOver && BrushMode == I.Mode &&
        Brush.style() == Qt::SolidPattern && Brush.color().alpha() == 255 && I.Color.alpha() == 255) {
        // A framed box in solid colours: the one-pixel outline ring in the pen colour and the
        // inside in the brush colour, written straight into the image, so that the painter
        // keeps its pen and brush (the pointers of a series alternate with its line). Only a
        // box on the surface: the painter cuts the outline of one crossing its edge otherwise.
        const int X0 = Box.left(), Y0 = Box.top();
        const int X1 = X0 + Box.width(), Y1 = Y0 + Box.height();
        const QSize S = DC->SurfaceSize();
        TSpanWriter Writer;
        if (X0 >= 0 && Y0 >= 0 && X1 < S.width() && Y1 < S.height() && Writer.Init(DC)) {
            const QRgb PC = I.Color.rgb(), BC = Brush.color().rgb();
            Writer.Span(X0, X1, Y0, PC);
            for (int Y = Y0 + 1; Y < Y1; ++Y) {
                Writer.Span(X0, X1, Y, PC);
                if (X1 - X0 > 1) Writer.Span(X0 + 1, X1 - 1, Y, BC);
            }
            Writer.Span(X0, X1, Y1, PC);
            return;
        }
    }
    if (Shape != TShape::Rect && !Styled && (!I.Visible || I.Cosmetic)) {
        DrawSpanShape(DC, P, Shape, Box, I, Fill, Brush, BrushMode, RX, RY);
        return;
    }
    auto Draw = [&] {
        switch (Shape) {
        case TShape::Rect: P->drawRect(Box); break;
        case TShape::Ellipse: P->drawEllipse(Box); break;
        case TShape::RoundRect: P->drawRoundedRect(QRectF(Box), RX, RY, Qt::AbsoluteSize); break;
        }
    };
    if (Fill) {
        DC->UseMode(BrushMode);
        DC->UseBrush(Brush);
        if (I.Visible && !Styled && I.Mode == BrushMode &&
            BrushMode == QPainter::CompositionMode_SourceOver) {
            DC->UsePen(GdiMakePen(I, Qt::FlatCap));
            Draw();
            return;
        }
        DC->UsePen(Qt::NoPen);
        if (I.Visible) {
            // The fill of an outlined shape stays inside the outline.
            QRect Inner = Box;
            if (Shape == TShape::Rect) {
                Inner.adjust(1, 1, 0, 0);
                if (Inner.width() > 0 && Inner.height() > 0) P->drawRect(Inner);
            } else {
                Draw();
            }
        } else {
            Draw();
        }
    }
    if (!I.Visible) return;
    if (Styled && Shape == TShape::Rect) {
        DC->StylePhase = 0;
        TPoint C0{Box.left(), Box.top()}, C1{Box.left() + Box.width(), Box.top()},
            C2{Box.left() + Box.width(), Box.top() + Box.height()}, C3{Box.left(), Box.top() + Box.height()};
        GdiDeviceLine(DC, I, C0, C1);
        GdiDeviceLine(DC, I, C1, C2);
        GdiDeviceLine(DC, I, C2, C3);
        GdiDeviceLine(DC, I, C3, C0);
        return;
    }
    DC->UseMode(I.Mode);
    DC->UseBrush(Qt::NoBrush);
    QPen Pen = GdiMakePen(I, Qt::FlatCap);
    if (Styled) {
        Pen.setDashPattern(QVector<qreal>(I.Pattern->begin(), I.Pattern->end()));
        if (Pen.dashPattern().size() % 2) Pen.setDashPattern(Pen.dashPattern() + Pen.dashPattern());
    }
    DC->UsePen(Pen);
    Draw();
}

static void AddShapeToPath(TGdiDC* DC, TShape Shape, Integer L, Integer T, Integer R, Integer B,
                           double RX = 0, double RY = 0) {
    TPoint A = DC->ToDevice(TPoint{L, T}), C = DC->ToDevice(TPoint{R, B});
    QRectF Box(QPointF(std::min(A.X, C.X), std::min(A.Y, C.Y)), QPointF(std::max(A.X, C.X), std::max(A.Y, C.Y)));
    switch (Shape) {
    case TShape::Rect: DC->Path.addRect(Box); break;
    case TShape::Ellipse: DC->Path.addEllipse(Box); break;
    case TShape::RoundRect: DC->Path.addRoundedRect(Box, RX, RY, Qt::AbsoluteSize); break;
    }
}

BOOL Rectangle(HDC DC, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    if (!DC) return FALSE;
    if (DC->InPath) AddShapeToPath(DC, TShape::Rect, Left, Top, Right, Bottom);
    else DrawShape(DC, TShape::Rect, Left, Top, Right, Bottom);
    return TRUE;
}

BOOL Ellipse(HDC DC, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    if (!DC) return FALSE;
    if (DC->InPath) AddShapeToPath(DC, TShape::Ellipse, Left, Top, Right, Bottom);
    else DrawShape(DC, TShape::Ellipse, Left, Top, Right, Bottom);
    return TRUE;
}

BOOL RoundRect(HDC DC, Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Width,
               Integer Height) {
    if (!DC) return FALSE;
    double RX = DC->LengthToDevice(std::abs(Width)) / 2;
    double RY = std::fabs(Height * DC->ScaleY()) / 2;
    if (DC->InPath) AddShapeToPath(DC, TShape::RoundRect, Left, Top, Right, Bottom, RX, RY);
    else DrawShape(DC, TShape::RoundRect, Left, Top, Right, Bottom, RX, RY);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Arcs, pies and chords

namespace {

enum class TArcKind { Arc, Pie, Chord };

struct TArcGeom {
    QRectF Box;   // device box as the painter takes it
    double Start; // degrees, counter-clockwise from 3 o'clock, parametric
    double Span;  // degrees, positive counter-clockwise
};

TArcGeom ArcGeometry(TGdiDC* DC, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3,
                     Integer Y3, Integer X4, Integer Y4, bool PathBox) {
    TPoint A = DC->ToDevice(TPoint{X1, Y1}), C = DC->ToDevice(TPoint{X2, Y2});
    TPoint S = DC->ToDevice(TPoint{X3, Y3}), E = DC->ToDevice(TPoint{X4, Y4});
    double L = std::min(A.X, C.X), T = std::min(A.Y, C.Y);
    double W = std::fabs(double(C.X) - A.X), H = std::fabs(double(C.Y) - A.Y);
    if (!PathBox) {
        W -= 1;
        H -= 1;
    }
    TArcGeom G;
    G.Box = QRectF(L, T, W, H);
    double SA = GdiRayAngle(G.Box, S.X, S.Y), EA = GdiRayAngle(G.Box, E.X, E.Y);
    // A flip of one axis by the mapping turns the direction round.
    bool Flip = (DC->ScaleX() < 0) != (DC->ScaleY() < 0);
    bool CCW = (DC->S.ArcDirection == AD_COUNTERCLOCKWISE) != Flip;
    double Span = CCW ? EA - SA : SA - EA;
    while (Span <= 0) Span += 360;
    while (Span > 360) Span -= 360;
    G.Start = SA;
    G.Span = CCW ? Span : -Span;
    return G;
}

QPointF ArcPoint(const QRectF& Box, double Deg) {
    double R = Deg * M_PI / 180;
    return QPointF(Box.center().x() + Box.width() / 2 * std::cos(R),
                   Box.center().y() - Box.height() / 2 * std::sin(R));
}

QPainterPath ArcShapePath(const TArcGeom& G, TArcKind Kind) {
    QPainterPath Path;
    if (Kind == TArcKind::Pie) {
        Path.moveTo(G.Box.center());
        Path.arcTo(G.Box, G.Start, G.Span);
        Path.closeSubpath();
    } else {
        Path.arcMoveTo(G.Box, G.Start);
        Path.arcTo(G.Box, G.Start, G.Span);
        if (Kind == TArcKind::Chord) Path.closeSubpath();
    }
    return Path;
}

void DrawArcKind(TGdiDC* DC, TArcKind Kind, Integer X1, Integer Y1, Integer X2, Integer Y2,
                 Integer X3, Integer Y3, Integer X4, Integer Y4) {
    if (DC->InPath) {
        TArcGeom G = ArcGeometry(DC, X1, Y1, X2, Y2, X3, Y3, X4, Y4, true);
        QPainterPath Shape = ArcShapePath(G, Kind);
        DC->Path.addPath(Shape);
        return;
    }
    TArcGeom G = ArcGeometry(DC, X1, Y1, X2, Y2, X3, Y3, X4, Y4, false);
    if (G.Box.width() < 1 || G.Box.height() < 1) return;
    TPenInfo I = GdiPenInfo(DC);
    QBrush Brush;
    QPainter::CompositionMode BrushMode = QPainter::CompositionMode_SourceOver;
    bool Fill = Kind != TArcKind::Arc && GdiBrushInfo(DC, DC->S.Brush, true, Brush, BrushMode);
    if (!Fill && !I.Visible) return;
    bool Far = GdiIsFar(DC, G.Box.left(), G.Box.top()) || GdiIsFar(DC, G.Box.right(), G.Box.bottom());
    if (Far || (I.Visible && I.Cosmetic && I.Pattern)) {
        // Flattened and clipped here.
        QPainterPath Shape = ArcShapePath(G, Kind);
        if (Fill) GdiFillPath(DC, Shape, true);
        GdiStrokePath(DC, Shape);
        return;
    }
    QPainter* P = DC->Begin();
    if (!P) return;
    int S16 = int(std::lround(G.Start * 16)), Sp16 = int(std::lround(G.Span * 16));
    auto Draw = [&] {
        switch (Kind) {
        case TArcKind::Arc: P->drawArc(G.Box, S16, Sp16); break;
        case TArcKind::Pie: P->drawPie(G.Box, S16, Sp16); break;
        case TArcKind::Chord: P->drawChord(G.Box, S16, Sp16); break;
        }
    };
    if (Fill) {
        DC->UseMode(BrushMode);
        DC->UseBrush(Brush);
        if (I.Visible && I.Mode == BrushMode &&
            BrushMode == QPainter::CompositionMode_SourceOver) {
            DC->UsePen(GdiMakePen(I, Qt::FlatCap));
            Draw();
            return;
        }
        DC->UsePen(Qt::NoPen);
        Draw();
    }
    if (!I.Visible) return;
    DC->UseMode(I.Mode);
    DC->UseBrush(Qt::NoBrush);
    DC->UsePen(GdiMakePen(I, Qt::FlatCap));
    Draw();
}

} // namespace

BOOL Arc(HDC DC, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
         Integer X4, Integer Y4) {
    if (!DC) return FALSE;
    DrawArcKind(DC, TArcKind::Arc, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    return TRUE;
}

BOOL ArcTo(HDC DC, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
           Integer X4, Integer Y4) {
    if (!DC) return FALSE;
    TArcGeom G = ArcGeometry(DC, X1, Y1, X2, Y2, X3, Y3, X4, Y4, DC->InPath);
    QPointF Start = ArcPoint(G.Box, G.Start), End = ArcPoint(G.Box, G.Start + G.Span);
    TPoint StartL = DC->ToLogical(TPoint{Integer(std::lround(Start.x())), Integer(std::lround(Start.y()))});
    TPoint EndL = DC->ToLogical(TPoint{Integer(std::lround(End.x())), Integer(std::lround(End.y()))});
    if (DC->InPath) {
        // A line from the current position to the arc's start, then the arc.
        if (DC->Path.elementCount() == 0) {
            TPoint C = DC->ToDevice(DC->S.CurPos);
            DC->Path.moveTo(C.X, C.Y);
        }
        DC->Path.lineTo(Start);
        DC->Path.arcTo(G.Box, G.Start, G.Span);
        DC->S.CurPos = EndL;
        return TRUE;
    }
    LineTo(DC, StartL.X, StartL.Y);
    DrawArcKind(DC, TArcKind::Arc, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    DC->S.CurPos = EndL;
    return TRUE;
}

BOOL Pie(HDC DC, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
         Integer X4, Integer Y4) {
    if (!DC) return FALSE;
    DrawArcKind(DC, TArcKind::Pie, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    return TRUE;
}

BOOL Chord(HDC DC, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
           Integer X4, Integer Y4) {
    if (!DC) return FALSE;
    DrawArcKind(DC, TArcKind::Chord, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Rectangle and region fills with an explicit brush (no ROP2, no pen)

static void FillDeviceRegion(TGdiDC* DC, const QRegion& Rgn, HBRUSH Brush) {
    QBrush B;
    QPainter::CompositionMode Mode;
    if (!GdiBrushInfo(DC, Brush, false, B, Mode)) return;
    QPainter* P = DC->Begin();
    if (!P) return;
    QRegion Visible = Rgn.intersected(GdiSurfaceRegion(DC));
    if (Visible.isEmpty()) return;
    DC->UseMode(QPainter::CompositionMode_SourceOver);
    for (const QRect& R : Visible) P->fillRect(R, B);
}

static QRect DeviceRect(TGdiDC* DC, const TRect& R) {
    TPoint A = DC->ToDevice(R.TopLeft()), C = DC->ToDevice(R.BottomRight());
    int64_t X0 = std::min(A.X, C.X), X1 = std::max(A.X, C.X), Y0 = std::min(A.Y, C.Y),
            Y1 = std::max(A.Y, C.Y);
    QSize S = DC->SurfaceSize();
    X0 = std::max<int64_t>(X0, -1);
    Y0 = std::max<int64_t>(Y0, -1);
    X1 = std::min<int64_t>(X1, S.width() + 1);
    Y1 = std::min<int64_t>(Y1, S.height() + 1);
    if (X1 <= X0 || Y1 <= Y0) return QRect();
    return QRect(int(X0), int(Y0), int(X1 - X0), int(Y1 - Y0));
}

Integer FillRect(HDC DC, const TRect* R, HBRUSH Brush) {
    if (!DC || !R) return 0;
    if (Brush && !AsBrush(Brush)) return 0;
    QRect D = DeviceRect(DC, *R);
    if (D.isEmpty()) return 1;
    FillDeviceRegion(DC, QRegion(D), Brush);
    return 1;
}

Integer FrameRect(HDC DC, const TRect* R, HBRUSH Brush) {
    if (!DC || !R || !AsBrush(Brush)) return 0;
    QRect D = DeviceRect(DC, *R);
    if (D.isEmpty()) return 1;
    QRegion Frame = QRegion(D).subtracted(QRegion(D.adjusted(1, 1, -1, -1)));
    FillDeviceRegion(DC, Frame, Brush);
    return 1;
}

static void InvertDeviceRegion(TGdiDC* DC, const QRegion& Rgn) {
    QPainter* P = DC->Begin();
    if (!P) return;
    DC->UseMode(QPainter::RasterOp_NotDestination);
    for (const QRect& R : Rgn.intersected(GdiSurfaceRegion(DC))) P->fillRect(R, Qt::white);
}

BOOL InvertRect(HDC DC, const TRect* R) {
    if (!DC || !R) return FALSE;
    QRect D = DeviceRect(DC, *R);
    if (!D.isEmpty()) InvertDeviceRegion(DC, QRegion(D));
    return TRUE;
}

BOOL DrawFocusRect(HDC DC, const TRect* R) {
    if (!DC || !R) return FALSE;
    QRect D = DeviceRect(DC, *R);
    if (D.width() < 1 || D.height() < 1) return TRUE;
    QPainter* P = DC->Begin();
    if (!P) return FALSE;
    // Every other pixel of the frame, inverted: drawing it twice removes it.
    QVector<QPoint> Pts;
    for (int x = D.left(); x <= D.right(); ++x) {
        if ((x + D.top()) % 2 == 0) Pts << QPoint(x, D.top());
        if (D.bottom() != D.top() && (x + D.bottom()) % 2 == 0) Pts << QPoint(x, D.bottom());
    }
    for (int y = D.top() + 1; y < D.bottom(); ++y) {
        if ((D.left() + y) % 2 == 0) Pts << QPoint(D.left(), y);
        if (D.right() != D.left() && (D.right() + y) % 2 == 0) Pts << QPoint(D.right(), y);
    }
    DC->UseMode(QPainter::RasterOp_SourceXorDestination);
    DC->UsePen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap));
    P->drawPoints(Pts.constData(), int(Pts.size()));
    return TRUE;
}

BOOL FillRgn(HDC DC, HRGN Rgn, HBRUSH Brush) {
    TRegionObj* R = AsRegion(Rgn);
    if (!DC || !R || !AsBrush(Brush)) return FALSE;
    FillDeviceRegion(DC, R->Rgn, Brush);
    return TRUE;
}

BOOL PaintRgn(HDC DC, HRGN Rgn) {
    if (!DC) return FALSE;
    return FillRgn(DC, Rgn, DC->S.Brush);
}

BOOL FrameRgn(HDC DC, HRGN Rgn, HBRUSH Brush, Integer Width, Integer Height) {
    TRegionObj* R = AsRegion(Rgn);
    if (!DC || !R || !AsBrush(Brush) || Width < 1 || Height < 1) return FALSE;
    // The frame is the region minus the region shrunk by Width and Height.
    QRegion Inner = R->Rgn;
    Inner = Inner.intersected(Inner.translated(Width, 0)).intersected(Inner.translated(-Width, 0));
    Inner = Inner.intersected(Inner.translated(0, Height)).intersected(Inner.translated(0, -Height));
    FillDeviceRegion(DC, R->Rgn.subtracted(Inner), Brush);
    return TRUE;
}

BOOL InvertRgn(HDC DC, HRGN Rgn) {
    TRegionObj* R = AsRegion(Rgn);
    if (!DC || !R) return FALSE;
    InvertDeviceRegion(DC, R->Rgn);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Pixels

static bool PixelVisible(TGdiDC* DC, TPoint D) {
    QSize S = DC->SurfaceSize();
    if (D.X < 0 || D.Y < 0 || D.X >= S.width() || D.Y >= S.height()) return false;
    return !DC->S.HasClip || DC->S.Clip.contains(QPoint(D.X, D.Y));
}

COLORREF SetPixel(HDC DC, Integer X, Integer Y, COLORREF Color) {
    if (!DC) return CLR_INVALID;
    TPoint D = DC->ToDevice(TPoint{X, Y});
    if (!PixelVisible(DC, D)) return CLR_INVALID;
    QPainter* P = DC->Begin();
    if (!P) return CLR_INVALID;
    DC->UseMode(QPainter::CompositionMode_Source);
    P->fillRect(QRect(D.X, D.Y, 1, 1), GdiColor(Color));
    return Color & 0xFFFFFF;
}

BOOL SetPixelV(HDC DC, Integer X, Integer Y, COLORREF Color) {
    return SetPixel(DC, X, Y, Color) != CLR_INVALID;
}

COLORREF GetPixel(HDC DC, Integer X, Integer Y) {
    if (!DC || !DC->Image) return CLR_INVALID;
    TPoint D = DC->ToDevice(TPoint{X, Y});
    if (!PixelVisible(DC, D)) return CLR_INVALID;
    return QtToColorRef(DC->Image->pixel(D.X, D.Y));
}
