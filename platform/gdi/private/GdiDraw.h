#pragma once
// Drawing helpers shared by the gdi sources: pen and brush resolution, device-space lines and
// paths, and clipping of far coordinates.
#include "platform/gdi/private/GdiInternal.h"
#include <algorithm>
#include <climits>
#include <cstdint>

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
    const QRect* Cursor = nullptr; // first rectangle reaching row CursorY
    int CursorY = 0;
    uchar* Bits = nullptr; // the first row, and the distance from row to row
    qsizetype Stride = 0;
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
        // The painter holds this image; write through its buffer without detaching it.
        Bits = const_cast<uchar*>(Img->constBits());
        Stride = Img->bytesPerLine();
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
        // The pieces of the run inside the clip's rectangles on row Y. Rows mostly come in
        // order, so the search goes on from the last row's first rectangle.
        const QRect* R;
        if (Cursor && Y >= CursorY) {
            for (R = Cursor; R != ClipEnd && R->bottom() < Y;) ++R;
        } else {
            R = std::lower_bound(ClipBegin, ClipEnd, Y, [](const QRect& A, int V) { return A.bottom() < V; });
        }
        Cursor = R;
        CursorY = Y;
        for (; R != ClipEnd && R->top() <= Y; ++R) {
            const int A = std::max(X0, R->left()), B = std::min(X1, R->right());
            if (A <= B && R->bottom() >= Y) Write(A, B, Y, C);
        }
    }
    // One pixel; the common case (a 32-bit image, no clip of several rectangles) at once. The
    // bounds are compared inline: QRect::contains is a library call, made for every pixel.
    void Dot(int X, int Y, QRgb C) {
        if (Bpp == 4 && ClipBegin == nullptr && X >= Bounds.left() && X <= Bounds.right() &&
            Y >= Bounds.top() && Y <= Bounds.bottom()) {
            reinterpret_cast<QRgb*>(Bits + Y * Stride)[X] = C | 0xFF000000u;
            return;
        }
        Span(X, X, Y, C);
    }
    void Write(int X0, int X1, int Y, QRgb C) {
        uchar* Row = Bits + Y * Stride;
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


// One-pixel lines and closed outlines stepped as the painter's cosmetic stroker steps them:
// 26.6 end points, 16.16 steps along the minor axis, and at each corner the pixel that both
// edges would draw is drawn once (and a diagonal gap between them filled). A single line
// (fresh stepper) covers its start and leaves out its end point. Ends must lie on the surface.
struct TOutlineStepper {
    enum : int { NoDir = 0, Down = 1, Up = 2, Right = 4, Left = 8, VerticalDirs = 3, HorizontalDirs = 12 };
    enum : int { CapBegin = 1, CapEnd = 2 };
    struct TPixel {
        int X, Y;
    };
    TSpanWriter& Out;
    QRgb Color;
    TPixel LastPixel{INT_MIN, INT_MIN};
    int LastDir = NoDir;
    bool LastAxisAligned = false;

    static int Div(int A, int B) { return int(int64_t(A) * 65536 / B); }
    static int SwapCaps(int C) { return ((C & CapBegin) ? CapEnd : 0) | ((C & CapEnd) ? CapBegin : 0); }

    // Where the closing edge ends, so that the first edge joins it.
    void StartAfter(TPoint A, TPoint B) {
        int X1 = A.X * 64, Y1 = A.Y * 64, X2 = B.X * 64, Y2 = B.Y * 64;
        if (std::abs(X2 - X1) < std::abs(Y2 - Y1)) {
            const bool Swapped = Y1 > Y2;
            if (Swapped) std::swap(Y1, Y2), std::swap(X1, X2);
            const int Inc = Div(X2 - X1, Y2 - Y1);
            int X = X1 * 1024;
            const int Y = (Y1 + 32) >> 6, YS = (Y2 + 32) >> 6;
            if (Y == YS) return;
            X += ((Y * 64) + (Inc > 0 ? 32 : 0) - Y1) * Inc >> 6;
            LastPixel = Swapped ? TPixel{X >> 16, Y} : TPixel{(X + (YS - Y - 1) * Inc) >> 16, YS - 1};
            LastDir = Swapped ? Up : Down;
            LastAxisAligned = std::abs(Inc) < (1 << 14);
        } else {
            if (X1 == X2) return;
            const bool Swapped = X1 > X2;
            if (Swapped) std::swap(X1, X2), std::swap(Y1, Y2);
            const int Inc = Div(Y2 - Y1, X2 - X1);
            int Y = Y1 * 1024;
            const int X = (X1 + 32) >> 6, XS = (X2 + 32) >> 6;
            if (X == XS) return;
            Y += ((X * 64) + (Inc > 0 ? 32 : 0) - X1) * Inc >> 6;
            LastPixel = Swapped ? TPixel{X, Y >> 16} : TPixel{XS - 1, (Y + (XS - X - 1) * Inc) >> 16};
            LastDir = Swapped ? Left : Right;
            LastAxisAligned = std::abs(Inc) < (1 << 14);
        }
    }

    // One edge; Major is the stepped axis, Minor the other (X and Y swapped for steep edges).
    // Caps are the square caps asked for; the pixels on major coordinate Skip are left out.
    template <bool Steep> void Edge(TPoint A, TPoint B, int Caps = 0, int Skip = INT_MIN) {
        int M1 = (Steep ? A.Y : A.X) * 64, N1 = (Steep ? A.X : A.Y) * 64;
        int M2 = (Steep ? B.Y : B.X) * 64, N2 = (Steep ? B.X : B.Y) * 64;
        if (M1 == M2) return;
        int Dir = Steep ? Down : Right;
        const bool Swapped = M1 > M2;
        if (Swapped) std::swap(M1, M2), std::swap(N1, N2), Caps = SwapCaps(Caps), Dir = Steep ? Up : Left;
        const int Inc = Div(N2 - N1, M2 - M1);
        int N = N1 * 1024;
        if ((LastDir ^ (Steep ? VerticalDirs : HorizontalDirs)) == Dir) Caps |= Swapped ? CapEnd : CapBegin;
        if (Caps & CapBegin) M1 -= 32, N -= Inc >> 1;
        if (Caps & CapEnd) M2 += 32;
        int M = (M1 + 32) >> 6, MS = (M2 + 32) >> 6;
        if (M == MS) return;
        N += ((M * 64) + (Inc > 0 ? 32 : 0) - M1) * Inc >> 6;
        auto At = [](int Major, int Minor) { return Steep ? TPixel{Minor, Major} : TPixel{Major, Minor}; };
        TPixel First = At(M, N >> 16), Last = At(MS - 1, (N + (MS - M - 1) * Inc) >> 16);
        if (Swapped) std::swap(First, Last);
        const bool AxisAligned = std::abs(Inc) < (1 << 14);
        if (LastPixel.X > INT_MIN) {
            const int DX = std::abs(LastPixel.X - First.X), DY = std::abs(LastPixel.Y - First.Y);
            if (DX == 0 && DY == 0) {
                // The corner pixel is already drawn.
                if (Swapped) --MS;
                else ++M, N += Inc;
            } else if (LastDir != Dir && ((AxisAligned && LastAxisAligned && DX != 0 && DY != 0) || DX > 1 || DY > 1)) {
                // A gap at the corner: one more pixel.
                if (Swapped) ++MS;
                else --M, N -= Inc;
            } else if (LastDir == Dir && (Steep ? DX : DY) <= 1 && (Steep ? DY : DX) > 1) {
                N += Inc >> 1;
                const int Minor = Swapped ? N >> 16 : (N + (MS - M - 1) * Inc) >> 16;
                (Steep ? Last.X : Last.Y) = Minor;
            }
        }
        LastDir = Dir;
        LastAxisAligned = AxisAligned;
        do {
            if (M != Skip) {
                const TPixel P = At(M, N >> 16);
                Out.Dot(P.X, P.Y, Color);
            }
            N += Inc;
        } while (++M < MS);
        LastPixel = Last;
    }

    void Line(TPoint A, TPoint B) {
        if (std::abs(B.X - A.X) < std::abs(B.Y - A.Y)) Edge<true>(A, B);
        else Edge<false>(A, B);
    }
    // A single line whose end point B has the smaller major coordinate: the painter draws it
    // with square caps and B's column (row, for a steep line) is cut away, so that it covers
    // its start and leaves out its end like a line the other way round.
    void ReversedLine(TPoint A, TPoint B) {
        if (std::abs(B.X - A.X) < std::abs(B.Y - A.Y)) Edge<true>(A, B, CapBegin | CapEnd, B.Y);
        else Edge<false>(A, B, CapBegin | CapEnd, B.X);
    }
};

