// The drawing core: colours and ROP2 modes, the DC's pen and brush as the painter takes
// them, clipping of far coordinates, lines and polylines, and stroking and filling of paths.
//
// The painter rasterises; the geometry handed to it is adjusted to GDI's rules:
// - a one-pixel line leaves out its last point (the painter's flat cap instead leaves out the
//   end with the larger coordinate, so reversed lines are drawn differently);
// - hatches are 8 x 8 tiles aligned to the device origin (plus the brush origin);
// - styled one-pixel pens (dots, dashes, alternate, user styles) are stepped here pixel by
//   pixel, with the gaps in the background colour when the background mode is opaque;
// - figures whose coordinates lie far outside the surface are clipped here first, so that
//   any coordinate clips instead of overflowing.
#include "platform/gdi/private/GdiDraw.h"
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------
// Colours and raster operations

static bool DirectWrites = true;

// Reports the switch that DrawStyledLine, GdiDeviceLine and DrawPolylineDevice read before writing
// one-pixel lines straight into the surface image instead of drawing them through the painter.
bool GdiDirectWrites() { return DirectWrites; }

// Turning the switch off sends every cosmetic line through the painter. Turning it on only allows
// direct writes: each caller still needs plain SourceOver mode and a writer that initialises.
void GdiSetDirectWrites(bool On) { DirectWrites = On; }

// Only the three colour bytes of the COLORREF are read, so the result is always fully opaque.
QColor GdiColor(COLORREF C) { return QColor(GetRValue(C), GetGValue(C), GetBValue(C)); }

// The alpha channel of the Qt colour is dropped.
COLORREF QtToColorRef(QRgb C) { return RGB(Byte(qRed(C)), Byte(qGreen(C)), Byte(qBlue(C))); }

// Translates a ROP2 code into a composition mode, and may replace the colour. Mode is reset to
// SourceOver first, so R2_COPYPEN, R2_BLACK, R2_WHITE and unknown codes draw as a plain copy.
// Color is overwritten only for R2_BLACK and R2_WHITE, which lets GdiBrushInfo pass an invalid
// colour and detect the forced case. The result is false only for R2_NOP, and callers then draw
// nothing.
bool GdiRop2(Integer Rop2, QPainter::CompositionMode& Mode, QColor& Color) {
    using CM = QPainter::CompositionMode;
    Mode = CM::CompositionMode_SourceOver;
    switch (Rop2) {
    case R2_BLACK: Color = Qt::black; return true;
    case R2_WHITE: Color = Qt::white; return true;
    case R2_NOP: return false;
    case R2_COPYPEN: return true;
    case R2_NOTMERGEPEN: Mode = CM::RasterOp_NotSourceAndNotDestination; return true;
    case R2_MASKNOTPEN: Mode = CM::RasterOp_NotSourceAndDestination; return true;
    case R2_NOTCOPYPEN: Mode = CM::RasterOp_NotSource; return true;
    case R2_MASKPENNOT: Mode = CM::RasterOp_SourceAndNotDestination; return true;
    case R2_NOT: Mode = CM::RasterOp_NotDestination; return true;
    case R2_XORPEN: Mode = CM::RasterOp_SourceXorDestination; return true;
    case R2_NOTMASKPEN: Mode = CM::RasterOp_NotSourceOrNotDestination; return true;
    case R2_MASKPEN: Mode = CM::RasterOp_SourceAndDestination; return true;
    case R2_NOTXORPEN: Mode = CM::RasterOp_NotSourceXorDestination; return true;
    case R2_MERGENOTPEN: Mode = CM::RasterOp_NotSourceOrDestination; return true;
    case R2_MERGEPENNOT: Mode = CM::RasterOp_SourceOrNotDestination; return true;
    case R2_MERGEPEN: Mode = CM::RasterOp_SourceOrDestination; return true;
    default: return true;
    }
}

// The region covers the whole surface in device pixels, starting at (0, 0).
QRegion GdiSurfaceRegion(TGdiDC* DC) {
    QSize S = DC->SurfaceSize();
    return QRegion(0, 0, S.width(), S.height());
}

// ---------------------------------------------------------------------------------------
// Pen and brush

namespace {

// The cosmetic style patterns are pixel run lengths that alternate on and off, starting with on.
// The dash is 18 pixels on and 6 off, so it repeats every 24 pixels along the line.
const std::vector<DWORD> DashPattern{18, 6};
const std::vector<DWORD> DotPattern{3, 3};
const std::vector<DWORD> DashDotPattern{9, 6, 3, 6};
const std::vector<DWORD> DashDotDotPattern{9, 3, 3, 3, 3, 3};
const std::vector<DWORD> AlternatePattern{1, 1};

} // namespace

// Returns the default-built info untouched when there is no pen, when the pen is PS_NULL, or when
// ROP2 is R2_NOP. Callers test Visible on the result before drawing.
TPenInfo GdiPenInfo(TGdiDC* DC) {
    TPenInfo I;
    TPenObj* P = AsPen(DC->S.Pen);
    if (!P || P->Style == PS_NULL) return I;
    // A DC pen takes its colour from the DC's current pen colour, not from the pen object.
    QColor Color = GdiColor(P->DCPen ? DC->S.DCPenColor : P->Color);
    if (!GdiRop2(DC->S.Rop2, I.Mode, Color)) return I;
    I.Visible = true;
    I.Color = Color;
    I.InsideFrame = P->Style == PS_INSIDEFRAME;
    // A non-geometric pen is cosmetic: it is always one pixel wide, and its styled pattern is
    // stepped later by DrawStyledLine instead of being handed to the painter.
    if (!P->Geometric) {
        I.Cosmetic = true;
        switch (P->Style) {
        case PS_DASH: I.Pattern = &DashPattern; break;
        case PS_DOT: I.Pattern = &DotPattern; break;
        case PS_DASHDOT: I.Pattern = &DashDotPattern; break;
        case PS_DASHDOTDOT: I.Pattern = &DashDotDotPattern; break;
        case PS_ALTERNATE: I.Pattern = &AlternatePattern; break;
        case PS_USERSTYLE: I.Pattern = &P->UserStyle; break;
        default: break;
        }
        return I;
    }
    I.Cosmetic = false;
    // The logical width is scaled to device units, rounded, and kept at least 1. For example, a
    // scaled width of 0.3 rounds to 0 and becomes 1, while 2.6 becomes 3.
    I.Width = std::max(1.0, std::round(DC->LengthToDevice(P->Width)));
    I.Cap = P->EndCap == PS_ENDCAP_FLAT     ? Qt::FlatCap
            : P->EndCap == PS_ENDCAP_SQUARE ? Qt::SquareCap
                                            : Qt::RoundCap;
    I.Join = P->Join == PS_JOIN_BEVEL   ? Qt::BevelJoin
             : P->Join == PS_JOIN_MITER ? Qt::MiterJoin
                                        : Qt::RoundJoin;
    // Geometric dash entries are multiples of the pen width, as the painter's dash patterns
    // expect. For example, PS_DASH at width 4 gives 12 pixels of dash and 4 of gap.
    switch (P->Style) {
    case PS_DASH: I.Dashes = {3, 1}; break;
    case PS_DOT: I.Dashes = {1, 1}; break;
    case PS_DASHDOT: I.Dashes = {3, 1, 1, 1}; break;
    case PS_DASHDOTDOT: I.Dashes = {3, 1, 1, 1, 1, 1}; break;
    case PS_USERSTYLE:
        // User entries are logical units; the painter wants multiples of the width.
        for (DWORD E : P->UserStyle) I.Dashes.push_back(std::max(0.0, DC->LengthToDevice(E) / I.Width));
        // The painter needs an even number of entries, so an odd user style repeats its last
        // entry. For example, {4, 2, 6} becomes {4, 2, 6, 6}.
        if (I.Dashes.size() % 2) I.Dashes.push_back(I.Dashes.back());
        break;
    default: break;
    }
    return I;
}

// A cosmetic pen becomes a one-pixel solid pen with the cap the caller asks for; its pattern is
// never set here. A geometric pen keeps its width, cap, join and dashes, with a miter limit of 10.
QPen GdiMakePen(const TPenInfo& I, Qt::PenCapStyle CosmeticCap) {
    if (I.Cosmetic) {
        QPen Pen(I.Color, 1, Qt::SolidLine, CosmeticCap, Qt::MiterJoin);
        return Pen;
    }
    QPen Pen(QBrush(I.Color), I.Width, Qt::SolidLine, I.Cap, I.Join);
    if (!I.Dashes.isEmpty()) Pen.setDashPattern(I.Dashes);
    Pen.setMiterLimit(10);
    return Pen;
}

namespace {

// The 8 x 8 hatch: does the pixel at (X, Y) of the tile belong to the hatch line?
bool HatchBit(Integer Hatch, Integer X, Integer Y) {
    switch (Hatch) {
    case HS_HORIZONTAL: return Y == 0;
    case HS_VERTICAL: return X == 0;
    case HS_FDIAGONAL: return X == Y;
    case HS_BDIAGONAL: return X + Y == 7;
    case HS_CROSS: return X == 0 || Y == 0;
    case HS_DIAGCROSS: return X == Y || X + Y == 7;
    default: return false;
    }
}

} // namespace

// A Back value of 0 leaves the non-hatch pixels fully transparent in the ARGB32 tile, so only the
// hatch lines cover what is beneath.
QImage GdiHatchTile(Integer Hatch, QRgb Fore, QRgb Back) {
    QImage Tile(8, 8, QImage::Format_ARGB32);
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x) Tile.setPixel(x, y, HatchBit(Hatch, x, y) ? Fore : Back);
    return Tile;
}

// Resolves a brush into a QBrush and a composition mode. The result is false, meaning nothing is
// filled, for a missing brush, a BS_NULL brush that is not the DC brush, R2_NOP when UseRop2 is
// set, or an unknown style. A colour forced by ROP2 wins over both the DC brush colour and the
// brush's own style.
bool GdiBrushInfo(TGdiDC* DC, HBRUSH Brush, bool UseRop2, QBrush& Result,
                  QPainter::CompositionMode& Mode) {
    Mode = QPainter::CompositionMode_SourceOver;
    TBrushObj* B = AsBrush(Brush);
    if (!B || (B->Style == BS_NULL && !B->DCBrush)) return false;
    // This colour stays invalid unless GdiRop2 forces black or white.
    QColor Forced;
    if (UseRop2 && !GdiRop2(DC->S.Rop2, Mode, Forced)) return false;
    if (Forced.isValid()) {
        Result = QBrush(Forced);
        return true;
    }
    // The DC brush uses the DC's brush colour even when its object's style is BS_NULL, because the
    // earlier test lets that case through.
    if (B->DCBrush) {
        Result = QBrush(GdiColor(DC->S.DCBrushColor));
        return true;
    }
    switch (B->Style) {
    case BS_SOLID: Result = QBrush(GdiColor(B->Color)); return true;
    case BS_HATCHED: {
        // With an opaque background mode the gaps between hatch lines take the background colour;
        // otherwise they stay transparent.
        bool Opaque = DC->S.BkMode == OPAQUE;
        QRgb Fore = 0xFF000000u | (qRgb(GetRValue(B->Color), GetGValue(B->Color), GetBValue(B->Color)));
        QRgb Back = Opaque ? (0xFF000000u | qRgb(GetRValue(DC->S.BkColor), GetGValue(DC->S.BkColor),
                                                 GetBValue(DC->S.BkColor)))
                           : 0u;
        // The key packs the hatch style into the top byte, the foreground RGB into bits 32 to 55,
        // and the whole 32-bit background into the low bits. A transparent background (0)
        // therefore differs from opaque black (0xFF000000), and the cached tile on the DC is
        // rebuilt only when one of the three changes.
        quint64 Key = (quint64(B->Hatch) << 56) | (quint64(Fore & 0xFFFFFF) << 32) | quint64(Back);
        if (DC->HatchKey != Key) {
            DC->HatchCache = QBrush(GdiHatchTile(B->Hatch, Fore, Back));
            DC->HatchKey = Key;
        }
        Result = DC->HatchCache;
        return true;
    }
    case BS_PATTERN: {
        // QImage is implicitly shared, so setting colours on this copy detaches it and leaves the
        // brush's stored pattern unchanged.
        QImage Tile = B->Pattern;
        if (Tile.format() == QImage::Format_Mono || Tile.format() == QImage::Format_MonoLSB) {
            // One-bit patterns draw their 0 bits in the text colour, 1 bits in the background.
            Tile.setColorCount(2);
            Tile.setColor(0, 0xFF000000u | GdiColor(DC->S.TextColor).rgb());
            Tile.setColor(1, 0xFF000000u | GdiColor(DC->S.BkColor).rgb());
        }
        Result = QBrush(Tile);
        return true;
    }
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------
// Geometry helpers

namespace {

// A point more than this many pixels beyond any edge of the surface counts as far, and is clipped
// before the painter sees it.
constexpr double Far = 32768.0; // beyond this distance from the surface, clip here first

// Liang-Barsky clip of a segment to Box; false when nothing is left.
bool ClipSegment(QPointF& A, QPointF& B, const QRectF& Box) {
    // T0 and T1 bound the part of A→B that is kept. Each Edge call takes the direction component P
    // and the distance Q inside one boundary. P == 0 means the segment is parallel to that
    // boundary, and it survives only if it lies inside. For example, A=(-10,5) and B=(10,5) in a
    // box from 0 to 100 give P=-20 and Q=-10 at the left edge, so T0=0.5 and A moves to (0,5).
    double T0 = 0, T1 = 1;
    double DX = B.x() - A.x(), DY = B.y() - A.y();
    auto Edge = [&](double P, double Q) {
        if (P == 0) return Q >= 0;
        double R = Q / P;
        if (P < 0) {
            if (R > T1) return false;
            if (R > T0) T0 = R;
        } else {
            if (R < T0) return false;
            if (R < T1) T1 = R;
        }
        return true;
    };
    if (!Edge(-DX, A.x() - Box.left()) || !Edge(DX, Box.right() - A.x()) ||
        !Edge(-DY, A.y() - Box.top()) || !Edge(DY, Box.bottom() - A.y()))
        return false;
    QPointF NA(A.x() + T0 * DX, A.y() + T0 * DY), NB(A.x() + T1 * DX, A.y() + T1 * DY);
    A = NA;
    B = NB;
    return true;
}

} // namespace

// Sutherland-Hodgman clip of a closed polygon to Box.
QPolygonF GdiClipPolygonToBox(const QPolygonF& In, const QRectF& Box) {
    QPolygonF Poly = In;
    // The polygon is clipped once against each of the four box edges in turn, and the loop stops
    // early once nothing is left.
    for (int Edge = 0; Edge < 4 && !Poly.isEmpty(); ++Edge) {
        auto Inside = [&](const QPointF& P) {
            switch (Edge) {
            case 0: return P.x() >= Box.left();
            case 1: return P.x() <= Box.right();
            case 2: return P.y() >= Box.top();
            default: return P.y() <= Box.bottom();
            }
        };
        auto Cross = [&](const QPointF& A, const QPointF& B) {
            double T;
            switch (Edge) {
            case 0: T = (Box.left() - A.x()) / (B.x() - A.x()); break;
            case 1: T = (Box.right() - A.x()) / (B.x() - A.x()); break;
            case 2: T = (Box.top() - A.y()) / (B.y() - A.y()); break;
            default: T = (Box.bottom() - A.y()) / (B.y() - A.y()); break;
            }
            return QPointF(A.x() + T * (B.x() - A.x()), A.y() + T * (B.y() - A.y()));
        };
        QPolygonF Out;
        for (int i = 0; i < Poly.size(); ++i) {
            const QPointF& Cur = Poly[i];
            // Prev wraps around to the last point, so the closing edge of the figure is clipped as
            // well.
            const QPointF& Prev = Poly[(i + Poly.size() - 1) % Poly.size()];
            bool CI = Inside(Cur), PI = Inside(Prev);
            // The four cases are handled as follows. Inside to inside adds Cur. Outside to inside
            // adds the crossing, then Cur. Inside to outside adds only the crossing. Outside to
            // outside adds nothing. Cross runs only when the two points lie on opposite sides, so
            // its divisor is never zero.
            if (CI) {
                if (!PI) Out << Cross(Prev, Cur);
                Out << Cur;
            } else if (PI) {
                Out << Cross(Prev, Cur);
            }
        }
        Poly = Out;
    }
    return Poly;
}


// The surface is grown by Margin on every side. For example, 640 x 480 with a margin of 2 gives a
// box at (-2,-2) of size 644 x 484.
QRectF GdiSafeBox(TGdiDC* DC, double Margin) {
    QSize S = DC->SurfaceSize();
    return QRectF(-Margin, -Margin, S.width() + 2 * Margin, S.height() + 2 * Margin);
}

// For a surface 640 pixels wide, an X below -32768 or above 33408 is far.
bool GdiIsFar(TGdiDC* DC, double X, double Y) {
    QSize S = DC->SurfaceSize();
    return X < -Far || Y < -Far || X > S.width() + Far || Y > S.height() + Far;
}

// A polygon with no far vertex is returned unchanged, so ordinary figures keep their exact
// vertices.
QPolygonF GdiClipFarPolygon(TGdiDC* DC, const QPolygonF& Poly, double Margin) {
    for (const QPointF& P : Poly)
        if (GdiIsFar(DC, P.x(), P.y())) return GdiClipPolygonToBox(Poly, GdiSafeBox(DC, Margin));
    return Poly;
}

// Returns the angle in degrees, in [0, 360), of the ray from the box centre through (X, Y). The
// offsets are scaled by the radii, and Y is negated because device Y grows downward. For example,
// box (0,0,200,100) and point (100,0) give atan2(1,0), which is 90. An empty box or the centre
// point itself gives 0.
double GdiRayAngle(const QRectF& Box, double X, double Y) {
    double RX = Box.width() / 2, RY = Box.height() / 2;
    double DX = X - Box.center().x(), DY = Y - Box.center().y();
    if (RX <= 0 || RY <= 0 || (DX == 0 && DY == 0)) return 0;
    double A = std::atan2(-DY / RY, DX / RX) * 180.0 / M_PI;
    return A < 0 ? A + 360 : A;
}

// ---------------------------------------------------------------------------------------
// Lines

namespace {

// Bresenham points from A up to but not including B.
template <typename F> void StepLine(TPoint A, TPoint B, F&& Visit) {
    // The differences are taken in 64 bits so that far coordinates cannot overflow. Exactly N =
    // max(DX, DY) points are visited, which leaves B out, and A == B visits none. For example,
    // (0,0)→(4,2) visits (0,0), (1,0), (2,1) and (3,1). Visit can stop the walk early by returning
    // false.
    int64_t X = A.X, Y = A.Y;
    int64_t DX = std::llabs(int64_t(B.X) - A.X), DY = std::llabs(int64_t(B.Y) - A.Y);
    int SX = B.X > A.X ? 1 : -1, SY = B.Y > A.Y ? 1 : -1;
    int64_t N = std::max(DX, DY);
    if (DX >= DY) {
        int64_t Err = DX / 2;
        for (int64_t i = 0; i < N; ++i) {
            if (!Visit(Integer(X), Integer(Y))) return;
            X += SX;
            Err -= DY;
            if (Err < 0) {
                Y += SY;
                Err += DX;
            }
        }
    } else {
        int64_t Err = DY / 2;
        for (int64_t i = 0; i < N; ++i) {
            if (!Visit(Integer(X), Integer(Y))) return;
            Y += SY;
            Err -= DX;
            if (Err < 0) {
                X += SX;
                Err += DY;
            }
        }
    }
}

// A styled one-pixel line: pattern on-runs in the pen colour, off-runs in the background
// colour when the background mode is opaque. The phase carries on along a polyline.
void DrawStyledLine(TGdiDC* DC, QPainter* P, const TPenInfo& I, TPoint A, TPoint B) {
    const std::vector<DWORD>& Pat = *I.Pattern;
    // Total is the length of one pattern period. An empty or all-zero pattern draws nothing.
    DWORD Total = 0;
    for (DWORD E : Pat) Total += E;
    if (Total == 0) return;
    bool Opaque = DC->S.BkMode == OPAQUE;
    QSize S = DC->SurfaceSize();
    // Opaque pen pixels over a 24- or 32-bit image are written straight into it.
    TSpanWriter Writer;
    const bool Direct = GdiDirectWrites() && I.Mode == QPainter::CompositionMode_SourceOver && Writer.Init(DC);
    const QRgb OnColor = I.Color.rgb(), OffColor = GdiColor(DC->S.BkColor).rgb();
    QVector<QPoint> On, Off;
    // StylePhase counts the pixels stepped since MoveToEx, Polyline, StrokeOpenPath or a cosmetic
    // GdiStrokePath last set it to 0, so the pattern runs on across consecutive segments.
    Integer Phase = DC->StylePhase;
    // Lines running far outside the surface stop stepping once past it.
    const int64_t Limit = 4 * (int64_t(S.width()) + S.height()) + 65536;
    if (Direct && (A.X == B.X || A.Y == B.Y)) {
        // A horizontal or vertical line: the pattern walked run by run and each run written as
        // one span, the same pixels as stepping them one by one below.
        const int64_t Steps = std::min<int64_t>(
            std::max(std::llabs(int64_t(B.X) - A.X), std::llabs(int64_t(B.Y) - A.Y)), Limit);
        const int SX = B.X > A.X ? 1 : B.X < A.X ? -1 : 0, SY = B.Y > A.Y ? 1 : B.Y < A.Y ? -1 : 0;
        // These lines find the run that holds the current phase and the offset into it. For
        // example, dash {18, 6} at phase 20 stops at run 1 with offset 2, so the first 4 pixels
        // drawn are off.
        const Integer Pos = Phase % Integer(Total);
        size_t Run = 0;
        Integer Acc = 0;
        while (Run < Pat.size() && Pos >= Acc + Integer(Pat[Run])) Acc += Integer(Pat[Run++]);
        int64_t Offset = Pos - Acc, K = 0;
        while (K < Steps) {
            // N is what remains of the current run, cut to the steps left. A zero-length run gives
            // N = 0 and is simply passed over.
            const int64_t N = std::min<int64_t>(int64_t(Pat[Run]) - Offset, Steps - K);
            // Even-numbered runs are on-runs and odd-numbered ones are off-runs.
            const bool IsOn = Run % 2 == 0;
            if (N > 0 && (IsOn || Opaque)) {
                const QRgb C = IsOn ? OnColor : OffColor;
                const int64_t X0 = A.X + K * SX, X1 = A.X + (K + N - 1) * SX;
                const int64_t Y0 = A.Y + K * SY, Y1 = A.Y + (K + N - 1) * SY;
                const QRect& Bd = Writer.Bounds;
                // A horizontal run is clipped to the writer's bounds and written as one span. A
                // vertical run is clipped the same way and written dot by dot.
                if (SY == 0) {
                    const int64_t Lo = std::max<int64_t>(std::min(X0, X1), Bd.left());
                    const int64_t Hi = std::min<int64_t>(std::max(X0, X1), Bd.right());
                    if (Lo <= Hi) Writer.Span(int(Lo), int(Hi), A.Y, C);
                } else {
                    const int64_t Lo = std::max<int64_t>(std::min(Y0, Y1), Bd.top());
                    const int64_t Hi = std::min<int64_t>(std::max(Y0, Y1), Bd.bottom());
                    for (int64_t Y = Lo; Y <= Hi; ++Y) Writer.Dot(A.X, int(Y), C);
                }
            }
            K += std::max<int64_t>(N, 0);
            Offset = 0;
            Run = (Run + 1) % Pat.size();
        }
        // The phase moves on by the number of pixels stepped, whether or not they were drawn.
        DC->StylePhase = Integer(Phase + Steps);
        return;
    }
    // In the general case the run is found again for every pixel from the running phase, so a
    // slanted line keeps the same pattern as the span path above.
    StepLine(A, B, [&](Integer X, Integer Y) {
        Integer Pos = Phase % Integer(Total);
        ++Phase;
        size_t k = 0;
        Integer Acc = 0;
        while (k < Pat.size() && Pos >= Acc + Integer(Pat[k])) Acc += Integer(Pat[k++]);
        bool IsOn = k % 2 == 0;
        // Pixels off the surface still advance the phase but are never drawn.
        if (X >= 0 && Y >= 0 && X < S.width() && Y < S.height()) {
            if (Direct) {
                if (IsOn) Writer.Span(X, X, Y, OnColor);
                else if (Opaque) Writer.Span(X, X, Y, OffColor);
            } else if (IsOn) {
                On << QPoint(X, Y);
            } else if (Opaque) {
                Off << QPoint(X, Y);
            }
        }
        // Stepping stops once this call has walked Limit pixels, however long the line is.
        return Phase - DC->StylePhase < Limit;
    });
    DC->StylePhase = Phase;
    if (Direct) return;
    // On-pixels are drawn in the pen's mode. Off-pixels are always a plain copy in the background
    // colour, and the two sets never share a pixel.
    DC->UseMode(I.Mode);
    if (!On.isEmpty()) {
        DC->UsePen(QPen(I.Color, 1, Qt::SolidLine, Qt::SquareCap));
        P->drawPoints(On.constData(), int(On.size()));
    }
    if (!Off.isEmpty()) {
        DC->UseMode(QPainter::CompositionMode_SourceOver);
        DC->UsePen(QPen(GdiColor(DC->S.BkColor), 1, Qt::SolidLine, Qt::SquareCap));
        P->drawPoints(Off.constData(), int(Off.size()));
    }
}

// A solid one-pixel line from A up to B, B left out, written straight into the image as the
// painter would draw it: any horizontal or vertical line, and a slanted one with both ends on
// the surface (S). False when the line is left to the painter.
bool DirectSolidLine(TSpanWriter& Writer, QSize S, QRgb C, TPoint A, TPoint B) {
    const int64_t DX = int64_t(B.X) - A.X, DY = int64_t(B.Y) - A.Y;
    if (DY == 0) {
        // The span leaves B out either way round. For example, A.X=5 and B.X=10 give columns 5 to
        // 9, while A.X=10 and B.X=5 give columns 6 to 10.
        Writer.Span(DX > 0 ? A.X : B.X + 1, DX > 0 ? B.X - 1 : A.X, A.Y, C);
        return true;
    }
    if (DX == 0) {
        const int Y0 = DY > 0 ? A.Y : B.Y + 1, Y1 = DY > 0 ? B.Y - 1 : A.Y;
        for (int Y = std::max(Y0, Writer.Bounds.top()), E = std::min(Y1, Writer.Bounds.bottom()); Y <= E; ++Y)
            Writer.Dot(A.X, Y, C);
        return true;
    }
    // A slanted line with an end off the surface returns false, and the caller then draws it with
    // the painter.
    if (A.X < 0 || A.Y < 0 || B.X < 0 || B.Y < 0 || A.X >= S.width() || B.X >= S.width() ||
        A.Y >= S.height() || B.Y >= S.height())
        return false;
    // Either way round: the painter's flat cap leaves out the end with the larger coordinate.
    const bool XMajor = std::llabs(DX) >= std::llabs(DY);
    TOutlineStepper Step{Writer, C};
    if (XMajor ? DX > 0 : DY > 0)
        Step.Line(A, B);
    else
        Step.ReversedLine(A, B);
    return true;
}

} // namespace

// A geometric line goes through the painter with a flat cap. A far end is first clipped to a box
// that is wider than the pen by 2 pixels, so the cut end stays off the surface. A cosmetic line of
// zero length draws nothing.
void GdiDeviceLine(TGdiDC* DC, const TPenInfo& I, TPoint A, TPoint B) {
    if (!I.Visible) return;
    QPainter* P = DC->Begin();
    if (!P) return;
    if (!I.Cosmetic) {
        QPointF FA(A.X, A.Y), FB(B.X, B.Y);
        if (GdiIsFar(DC, A.X, A.Y) || GdiIsFar(DC, B.X, B.Y)) {
            if (!ClipSegment(FA, FB, GdiSafeBox(DC, I.Width + 2))) return;
        }
        DC->UseMode(I.Mode);
        DC->UseBrush(Qt::NoBrush);
        DC->UsePen(GdiMakePen(I, Qt::FlatCap));
        P->drawLine(FA, FB);
        return;
    }
    if (A == B) return;
    bool Far = GdiIsFar(DC, A.X, A.Y) || GdiIsFar(DC, B.X, B.Y);
    if (Far) {
        // Clip to a box just around the surface; a cut end lies outside, so leaving the last
        // pixel out or not no longer shows.
        QPointF FA(A.X, A.Y), FB(B.X, B.Y);
        if (!ClipSegment(FA, FB, GdiSafeBox(DC, 2))) return;
        TPoint CA{Integer(std::lround(FA.x())), Integer(std::lround(FA.y()))};
        TPoint CB{Integer(std::lround(FB.x())), Integer(std::lround(FB.y()))};
        // EndCut is true when clipping moved B. The square cap then paints the rounded end pixel
        // too, which lies outside the surface. A line that collapses to one point is drawn as a
        // single dot.
        bool EndCut = CB != B;
        A = CA;
        B = CB;
        if (I.Pattern) {
            DrawStyledLine(DC, P, I, A, B);
            return;
        }
        DC->UseMode(I.Mode);
        DC->UsePen(GdiMakePen(I, EndCut ? Qt::SquareCap : Qt::FlatCap));
        if (EndCut || A == B) {
            if (A != B) P->drawLine(A.X, A.Y, B.X, B.Y);
            else P->drawPoint(A.X, A.Y);
            return;
        }
    }
    if (I.Pattern) {
        DrawStyledLine(DC, P, I, A, B);
        return;
    }
    // A solid line goes straight into the image when it can; DirectSolidLine returns false for
    // slanted lines with an end off the surface.
    if (GdiDirectWrites() && I.Mode == QPainter::CompositionMode_SourceOver) {
        TSpanWriter Writer;
        if (Writer.Init(DC) && DirectSolidLine(Writer, DC->SurfaceSize(), I.Color.rgb(), A, B)) return;
    }
    DC->UseMode(I.Mode);
    const int64_t DX = int64_t(B.X) - A.X, DY = int64_t(B.Y) - A.Y;
    const bool XMajor = std::llabs(DX) >= std::llabs(DY);
    // The painter's flat cap leaves out the end with the larger coordinate on the major axis. When
    // that end is B, the painter already matches the rule of leaving B out.
    const bool EndLarger = XMajor ? DX > 0 : DY > 0;
    if (EndLarger) {
        // The painter's flat cap leaves out exactly the end point here.
        DC->UsePen(GdiMakePen(I, Qt::FlatCap));
        P->drawLine(A.X, A.Y, B.X, B.Y);
    } else if (DY == 0) {
        DC->UsePen(GdiMakePen(I, Qt::FlatCap));
        // A reversed horizontal line is drawn from B.X+1 to A.X+1, so the flat cap drops A.X+1.
        // For example, A.X=10 and B.X=5 cover columns 6 to 10.
        P->drawLine(B.X + 1, A.Y, A.X + 1, A.Y);
    } else if (DX == 0) {
        DC->UsePen(GdiMakePen(I, Qt::FlatCap));
        P->drawLine(A.X, B.Y + 1, A.X, A.Y + 1);
    } else {
        // A reversed slanted line: draw both ends and clip the end point's column (or row)
        // away; the line crosses every column (row) of its major axis exactly once.
        QSize S = DC->SurfaceSize();
        // For an x-major line the clip keeps columns B.X+1 to A.X, and a y-major line keeps rows
        // B.Y+1 to A.Y in the same way. Only B's column or row is cut away.
        QRect Keep = XMajor ? QRect(B.X + 1, -1, S.width() + 2, S.height() + 2)
                            : QRect(-1, B.Y + 1, S.width() + 2, S.height() + 2);
        if (XMajor) Keep.setLeft(B.X + 1), Keep.setRight(std::max(A.X, B.X + 1));
        else Keep.setTop(B.Y + 1), Keep.setBottom(std::max(A.Y, B.Y + 1));
        // The temporary clip is intersected with the DC's own clip when there is one, and
        // ClipDirty marks the painter's clip as changed.
        P->setClipRect(Keep, DC->S.HasClip ? Qt::IntersectClip : Qt::ReplaceClip);
        DC->ClipDirty = true;
        DC->UsePen(GdiMakePen(I, Qt::SquareCap));
        P->drawLine(A.X, A.Y, B.X, B.Y);
    }
}

static void PathMoveTo(TGdiDC* DC, TPoint D) { DC->Path.moveTo(D.X, D.Y); }

static void PathLineTo(TGdiDC* DC, TPoint D) {
    // An empty path is started at the DC's current position in device units before the line is
    // added.
    if (DC->Path.elementCount() == 0) DC->Path.moveTo(DC->ToDevice(DC->S.CurPos).X, DC->ToDevice(DC->S.CurPos).Y);
    DC->Path.lineTo(D.X, D.Y);
}

// The old position is returned in logical units. Resetting StylePhase makes the next styled line
// start its pattern afresh. Inside a path the move starts a new figure.
BOOL MoveToEx(HDC DC, Integer X, Integer Y, TPoint* Old) {
    if (!DC) return FALSE;
    if (Old) *Old = DC->S.CurPos;
    DC->S.CurPos = TPoint{X, Y};
    DC->StylePhase = 0;
    if (DC->InPath) PathMoveTo(DC, DC->ToDevice(DC->S.CurPos));
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC DC, TPoint* Pos) {
    if (!DC || !Pos) return FALSE;
    *Pos = DC->S.CurPos;
    return TRUE;
}

// The current position moves even when nothing is drawn. Only MoveToEx resets the style phase, so
// consecutive LineTo calls carry the pattern on.
BOOL LineTo(HDC DC, Integer X, Integer Y) {
    if (!DC) return FALSE;
    TPoint From = DC->S.CurPos;
    DC->S.CurPos = TPoint{X, Y};
    if (DC->InPath) {
        PathLineTo(DC, DC->ToDevice(DC->S.CurPos));
        return TRUE;
    }
    TPenInfo I = GdiPenInfo(DC);
    if (!I.Visible) return TRUE;
    GdiDeviceLine(DC, I, DC->ToDevice(From), DC->ToDevice(DC->S.CurPos));
    return TRUE;
}

// Each cosmetic segment leaves out its end point, which is the start of the next segment, so inner
// vertices are drawn once and the last vertex is left out. The style phase carries on from one
// segment to the next.
static void DrawPolylineDevice(TGdiDC* DC, const TPenInfo& I, const QVector<QPoint>& Pts) {
    if (!I.Visible || Pts.size() < 2) return;
    if (I.Cosmetic) {
        // A solid line's segments go straight into the image through one writer; the others
        // (styled, far, off the surface) are drawn one by one.
        TSpanWriter Writer;
        const bool Direct = !I.Pattern && GdiDirectWrites() &&
                            I.Mode == QPainter::CompositionMode_SourceOver && Writer.Init(DC);
        const QSize S = DC->SurfaceSize();
        const QRgb C = I.Color.rgb();
        for (int i = 1; i < Pts.size(); ++i) {
            const TPoint A{Pts[i - 1].x(), Pts[i - 1].y()}, B{Pts[i].x(), Pts[i].y()};
            // Only segments with both ends near the surface go to the shared writer. The rest go
            // through GdiDeviceLine, which clips them or falls back to the painter.
            if (Direct && A != B && !GdiIsFar(DC, A.X, A.Y) && !GdiIsFar(DC, B.X, B.Y) &&
                DirectSolidLine(Writer, S, C, A, B))
                continue;
            GdiDeviceLine(DC, I, A, B);
        }
        return;
    }
    QPainter* P = DC->Begin();
    if (!P) return;
    QPolygonF Poly;
    bool Far = false;
    for (const QPoint& Q : Pts) {
        Poly << QPointF(Q);
        Far = Far || GdiIsFar(DC, Q.x(), Q.y());
    }
    DC->UseMode(I.Mode);
    DC->UseBrush(Qt::NoBrush);
    DC->UsePen(GdiMakePen(I, Qt::FlatCap));
    // Without far points the whole polyline is drawn at once, so the pen's joins apply. Otherwise
    // the segments are clipped and drawn as separate lines, without joins.
    if (!Far) {
        P->drawPolyline(Poly);
        return;
    }
    for (int i = 1; i < Poly.size(); ++i) {
        QPointF A = Poly[i - 1], B = Poly[i];
        if (ClipSegment(A, B, GdiSafeBox(DC, I.Width + 2))) P->drawLine(A, B);
    }
}

// All points are converted to device units first. Fewer than two points fails. Inside a path the
// points become a new figure, and otherwise the style phase restarts.
BOOL Polyline(HDC DC, const TPoint* Points, Integer Count) {
    if (!DC || !Points || Count < 2) return FALSE;
    QVector<QPoint> Pts;
    Pts.reserve(Count);
    for (Integer i = 0; i < Count; ++i) {
        TPoint D = DC->ToDevice(Points[i]);
        Pts << QPoint(D.X, D.Y);
    }
    if (DC->InPath) {
        DC->Path.moveTo(Pts[0]);
        for (Integer i = 1; i < Count; ++i) DC->Path.lineTo(Pts[i]);
        return TRUE;
    }
    DC->StylePhase = 0;
    DrawPolylineDevice(DC, GdiPenInfo(DC), Pts);
    return TRUE;
}

// Each point goes through LineTo, so the current position ends at the last point and the style
// pattern runs on.
BOOL PolylineTo(HDC DC, const TPoint* Points, DWORD Count) {
    if (!DC || !Points) return FALSE;
    for (DWORD i = 0; i < Count; ++i) LineTo(DC, Points[i].X, Points[i].Y);
    return TRUE;
}

// A group with fewer than two points stops the call with FALSE, and the groups before it have
// already been drawn.
BOOL PolyPolyline(HDC DC, const TPoint* Points, const DWORD* Counts, DWORD Polylines) {
    if (!DC || !Points || !Counts) return FALSE;
    for (DWORD k = 0; k < Polylines; ++k) {
        if (Counts[k] < 2) return FALSE;
        Polyline(DC, Points, Integer(Counts[k]));
        Points += Counts[k];
    }
    return TRUE;
}

// Points are taken three at a time: two control points, then the end. A tail of fewer than three
// points is ignored.
static QPainterPath BezierPath(TGdiDC* DC, TPoint Start, const TPoint* Points, DWORD Count) {
    QPainterPath Path;
    TPoint S = DC->ToDevice(Start);
    Path.moveTo(S.X, S.Y);
    for (DWORD i = 0; i + 2 < Count; i += 3) {
        TPoint C1 = DC->ToDevice(Points[i]), C2 = DC->ToDevice(Points[i + 1]),
               E = DC->ToDevice(Points[i + 2]);
        Path.cubicTo(C1.X, C1.Y, C2.X, C2.Y, E.X, E.Y);
    }
    return Path;
}

// Only the first subpath is flattened. Its points are clamped to ±1e9 so they fit an int when
// rounded, and repeated points are dropped so no zero-length segment is drawn.
static void StrokeOpenPath(TGdiDC* DC, const QPainterPath& Path) {
    TPenInfo I = GdiPenInfo(DC);
    if (!I.Visible) return;
    const QPolygonF Poly = Path.toSubpathPolygons().value(0);
    QVector<QPoint> Pts;
    for (const QPointF& F : Poly) {
        QPoint Q(int(std::lround(std::clamp(F.x(), -1e9, 1e9))), int(std::lround(std::clamp(F.y(), -1e9, 1e9))));
        if (Pts.isEmpty() || Pts.back() != Q) Pts << Q;
    }
    DC->StylePhase = 0;
    DrawPolylineDevice(DC, I, Pts);
}

// The count must be 3n + 1, with the first point as the start. For example, 7 points make two
// curves.
BOOL PolyBezier(HDC DC, const TPoint* Points, DWORD Count) {
    if (!DC || !Points || Count < 4 || (Count - 1) % 3 != 0) return FALSE;
    QPainterPath Path = BezierPath(DC, Points[0], Points + 1, Count - 1);
    if (DC->InPath) {
        DC->Path.addPath(Path);
        return TRUE;
    }
    StrokeOpenPath(DC, Path);
    return TRUE;
}

BOOL PolyBezierTo(HDC DC, const TPoint* Points, DWORD Count) {
    if (!DC || !Points || Count < 3 || Count % 3 != 0) return FALSE;
    QPainterPath Path = BezierPath(DC, DC->S.CurPos, Points, Count);
    // The current position becomes the last end point, in logical units.
    DC->S.CurPos = Points[Count - 1];
    if (DC->InPath) {
        // connectPath joins the new curve to the end of the existing path with a line instead of
        // starting a new figure.
        if (DC->Path.elementCount() == 0) DC->Path.addPath(Path);
        else DC->Path.connectPath(Path);
        return TRUE;
    }
    StrokeOpenPath(DC, Path);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Paths drawn with the DC's pen and brush (device units)

void GdiFillPath(TGdiDC* DC, const QPainterPath& Path, bool UseRop2) {
    QBrush Brush;
    QPainter::CompositionMode Mode;
    if (!GdiBrushInfo(DC, DC->S.Brush, UseRop2, Brush, Mode)) return;
    QPainter* P = DC->Begin();
    if (!P) return;
    QPainterPath Fill = Path;
    Fill.setFillRule(DC->S.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    QRectF B = Fill.boundingRect();
    if (GdiIsFar(DC, B.left(), B.top()) || GdiIsFar(DC, B.right(), B.bottom())) {
        QPainterPath Clipped;
        Clipped.setFillRule(Fill.fillRule());
        for (const QPolygonF& Poly : Fill.toSubpathPolygons()) {
            QPolygonF C = GdiClipPolygonToBox(Poly, GdiSafeBox(DC, 4));
            if (C.size() > 2) Clipped.addPolygon(C);
        }
        Fill = Clipped;
    }
    DC->UseMode(Mode);
    DC->UseBrush(Brush);
    DC->UsePen(Qt::NoPen);
    P->drawPath(Fill);
}

// For a cosmetic pen, the phase is reset once for the whole path, so the style pattern runs on
// across figures, and each segment goes through GdiDeviceLine with its ends rounded and clamped.
void GdiStrokePath(TGdiDC* DC, const QPainterPath& Path) {
    TPenInfo I = GdiPenInfo(DC);
    if (!I.Visible) return;
    QList<QPolygonF> Polys = Path.toSubpathPolygons();
    if (I.Cosmetic) {
        DC->StylePhase = 0;
        for (const QPolygonF& Poly : Polys) {
            for (int i = 1; i < Poly.size(); ++i) {
                TPoint A{Integer(std::lround(std::clamp(Poly[i - 1].x(), -1e9, 1e9))),
                         Integer(std::lround(std::clamp(Poly[i - 1].y(), -1e9, 1e9)))};
                TPoint B{Integer(std::lround(std::clamp(Poly[i].x(), -1e9, 1e9))),
                         Integer(std::lround(std::clamp(Poly[i].y(), -1e9, 1e9)))};
                GdiDeviceLine(DC, I, A, B);
            }
            // The last point of a closed figure is its first, already drawn; of an open one
            // it is left out like any line end.
        }
        return;
    }
    QPainter* P = DC->Begin();
    if (!P) return;
    DC->UseMode(I.Mode);
    DC->UseBrush(Qt::NoBrush);
    DC->UsePen(GdiMakePen(I, Qt::FlatCap));
    QRectF B = Path.boundingRect();
    // Only a path whose bounding box reaches far out is split into clipped segments, and those
    // segments are drawn without joins.
    if (!GdiIsFar(DC, B.left(), B.top()) && !GdiIsFar(DC, B.right(), B.bottom())) {
        P->drawPath(Path);
        return;
    }
    for (const QPolygonF& Poly : Polys)
        for (int i = 1; i < Poly.size(); ++i) {
            QPointF A = Poly[i - 1], C = Poly[i];
            if (ClipSegment(A, C, GdiSafeBox(DC, I.Width + 2))) P->drawLine(A, C);
        }
}
