// Geometry and colour helpers of the canvas.
#include "chart/canvas/canvas/Geometry.h"

#include "chart/canvas/filters/FilterBase.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"

#include <cmath>
#include <utility>

// One degree in radians, that is pi / 180.
const Double ZelPiStep = 0.017453292519943295;
const TRect ZelZeroRect{0, 0, 0, 0};
const TPoint ZelZeroPoint{0, 0};
Integer NumCirclePoints = 64;
Integer ZelNumCylinderSides = 16;
const Byte DarkColorQuantity = 64;
const Byte DarkerColorQuantity = 128;
Integer ZelDefaultConePercent = 0;
Byte ZelFontAntiAlias = 4;

TPoint ZelPoint(Integer X, Integer Y) {
    return {X, Y};
}

void Offset(TPoint& P, Integer Amount) {
    P.X += Amount;
    P.Y += Amount;
}

TRect ZelRect(Integer Left, Integer Top, Integer Right, Integer Bottom) {
    return {Left, Top, Right, Bottom};
}

TRect ZelRect(Integer Right, Integer Bottom) {
    return {0, 0, Right, Bottom};
}

TRect OrientRectangle(const TRect& R) {
    TRect Result = R;
    // Worked example: {10,20,0,5} becomes {0,5,10,20}. An already ordered rectangle is returned
    // unchanged.
    if (Result.Top > Result.Bottom) std::swap(Result.Top, Result.Bottom);
    if (Result.Left > Result.Right) std::swap(Result.Left, Result.Right);
    return Result;
}

bool PointInRect(const TRect& R, Integer X, Integer Y) {
    // Both edges are inclusive. A point on the right or bottom edge counts as inside.
    return X >= R.Left && Y >= R.Top && X <= R.Right && Y <= R.Bottom;
}

bool PointInRect(const TRect& R, const TPoint& P) {
    return PointInRect(R, P.X, P.Y);
}

void RectSize(const TRect& R, Integer& Width, Integer& Height) {
    Width = R.Right - R.Left;
    Height = R.Bottom - R.Top;
}

void RectCenter(const TRect& R, Integer& X, Integer& Y) {
    // 64-bit sums: the halves of two large coordinates must not overflow.
    X = static_cast<Integer>((Int64(R.Left) + R.Right) / 2);
    Y = static_cast<Integer>((Int64(R.Top) + R.Bottom) / 2);
}

TPoint RectCenter(const TRect& R) {
    TPoint P;
    RectCenter(R, P.X, P.Y);
    return P;
}

TPoint3D Point3D(Integer X, Integer Y, Integer Z) {
    return {X, Y, Z};
}
TPoint3D Point3D(const TPoint& P, Integer Z) {
    return {P.X, P.Y, Z};
}
TPoint3DFloat Point3D(Double X, Double Y, Double Z) {
    return {X, Y, Z};
}

TRect PolygonBounds(const TPoint* Points, Integer Count) {
    // A null or empty point list gives ZelZeroRect. A single point gives a zero-size rectangle at
    // that point.
    if (Points == nullptr || Count <= 0) return ZelZeroRect;
    TRect R{Points[0].X, Points[0].Y, Points[0].X, Points[0].Y};
    for (Integer i = 1; i < Count; ++i) {
        const TPoint& P = Points[i];
        if (P.X < R.Left) R.Left = P.X;
        if (P.X > R.Right) R.Right = P.X;
        if (P.Y < R.Top) R.Top = P.Y;
        if (P.Y > R.Bottom) R.Bottom = P.Y;
    }
    return R;
}

TRect PolygonBounds(const TPointArray& Points) {
    return PolygonBounds(Points.data(), static_cast<Integer>(Points.size()));
}

bool PointInPolygon(const TPoint& P, const TPoint* Poly, Integer Count) {
    bool Inside = false;
    if (Poly == nullptr || Count <= 0) return false;
    Integer j = Count - 1;
    for (Integer i = 0; i < Count; ++i) {
        const TPoint& Pi = Poly[i];
        const TPoint& Pj = Poly[j];
        // The test is half-open in Y, so a vertex shared by two edges is counted once. Horizontal
        // edges never pass it, so the division below never divides by zero.
        if ((Pi.Y <= P.Y && P.Y < Pj.Y) || (Pj.Y <= P.Y && P.Y < Pi.Y)) {
            const Double Xc =
                Double(Int64(Pj.X - Pi.X) * (P.Y - Pi.Y)) / Double(Pj.Y - Pi.Y) + Pi.X;
            // Each edge crossed at or to the right of P flips the state, which gives the even-odd
            // rule. Points exactly on a left-hand edge count as a crossing.
            if (P.X <= Xc) Inside = !Inside;
        }
        j = i;
    }
    return Inside;
}

bool PolygonInPolygon(const TPointArray& A, const TPointArray& B) {
    // Only A's vertices are tested against B. An empty A gives true, and an empty B rejects any
    // non-empty A.
    for (const TPoint& P : A)
        if (!PointInPolygon(P, B.data(), static_cast<Integer>(B.size()))) return false;
    return true;
}

Double PolygonArea(const TPointArray& Points) {
    const size_t N = Points.size();
    if (N == 0) return 0;
    Double Sum = 0;
    for (size_t i = 0; i < N; ++i) {
        const TPoint& A = Points[i];
        const TPoint& B = Points[(i + 1) % N];
        // This is the shoelace sum. Worked example: the square (0,0),(2,0),(2,2),(0,2) sums to 8,
        // which gives area 4 whichever way the points run.
        Sum += Double(Int64(A.X) * B.Y) - Double(Int64(B.X) * A.Y);
    }
    return std::fabs(Sum) * 0.5;
}

TPointFloat PolygonCentroid(const TPointArray& Points) {
    const size_t N = Points.size();
    if (N == 0) return {0, 0};
    if (N == 1) return {Single(Points[0].X), Single(Points[0].Y)};
    if (N == 2)
        return {Single((Points[0].X + Double(Points[1].X)) * 0.5),
                Single((Points[0].Y + Double(Points[1].Y)) * 0.5)};
    Double A2 = 0;
    Single Cx = 0, Cy = 0;
    for (size_t i = 0; i < N; ++i) {
        const TPoint& A = Points[i];
        const TPoint& B = Points[(i + 1) % N];
        const Double C = Double(Int64(A.X) * B.Y) - Double(Int64(B.X) * A.Y);
        A2 += C;
        Cx += Single((Double(A.X) + B.X) * C);
        Cy += Single((Double(A.Y) + B.Y) * C);
    }
    // Collinear or degenerate polygons with zero signed area return the origin, not a point of the
    // polygon.
    if (A2 == 0) return {0, 0};
    // Here 6 * A2 / 2 equals six times the signed area. Worked example: the triangle
    // (0,0),(3,0),(0,3) gives A2 9 and Cx = Cy = 27, so the centroid is (1,1).
    const Double K = 1.0 / (6.0 * A2 / 2.0);
    return {Single(Cx * K), Single(Cy * K)};
}

bool ZelCull(const TPoint& P0, const TPoint& P1, const TPoint& P2) {
    // Exact for any 32-bit coordinates: a difference needs 33 bits, a product 65, so the
    // turn is taken in 128 bits. Wrapping it to 32 bits would flip the answer of the same
    // turn once the points lie far enough apart (a zoomed 3D chart).
    using Wide = __int128;
    const Wide V = Wide(Int64(P0.X) - P1.X) * (Int64(P2.Y) - P1.Y) -
                   Wide(Int64(P2.X) - P1.X) * (Int64(P0.Y) - P1.Y);
    // The sign of the cross product of P0 - P1 and P2 - P1 decides the result. Collinear points
    // give 0, so they are never culled.
    return V < 0;
}

bool ZelCull(const TPoint* Points) {
    return ZelCull(Points[0], Points[1], Points[2]);
}

Double ZelDistance(Double X, Double Y) {
    return std::sqrt(X * X + Y * Y);
}

TPoint PointAtDistance(const TPoint& From, const TPoint& To, Integer Distance) {
    TPoint Result = To;
    if (From.X == To.X) {
        // A vertical segment is handled without atan2. The result moves Distance back from To
        // toward From.
        Result.Y = To.Y >= From.Y ? To.Y - Distance : To.Y + Distance;
    } else {
        const Double A = std::atan2(Double(To.Y - From.Y), Double(To.X - From.X));
        // Worked example: From (0,0), To (3,4) and Distance 5 give cos 0.6 and sin 0.8. The point
        // moves back by (3,4), so the result is (0,0).
        Result.X = To.X - static_cast<Integer>(Round(Distance * std::cos(A)));
        Result.Y = To.Y - static_cast<Integer>(Round(Distance * std::sin(A)));
    }
    return Result;
}

TRGB RGBValue(TColor Color) {
    TRGB R;
    // The low byte is red, then green, then blue. Anything above the third byte is ignored.
    R.Red = Byte(Color & 0xFF);
    R.Green = Byte((Color >> 8) & 0xFF);
    R.Blue = Byte((Color >> 16) & 0xFF);
    return R;
}

TRGBA ColorRGBA(TColor Color) {
    TRGBA R;
    R.Red = Byte(Color & 0xFF);
    R.Green = Byte((Color >> 8) & 0xFF);
    R.Blue = Byte((Color >> 16) & 0xFF);
    // Alpha is always 0, whatever the high byte of Color holds.
    R.Alpha = 0;
    return R;
}

void ZelSetBitmapSize(TBitmap* Bitmap, Integer Width, Integer Height) {
    if (Bitmap == nullptr) return;
    // One resize: a bitmap without rows would not keep a width set on its own.
    if (Bitmap->GetWidth() != Width || Bitmap->GetHeight() != Height)
        Bitmap->SetSize(Width, Height);
}

bool ZelSetBitmapDPI(TStream* Stream, Integer DPI) {
    // A stream too short to hold both fields is no bitmap file: leave it alone.
    if (Stream == nullptr || Stream->GetSize() < 46) return false;
    // DPI times 39.370079 inches per metre gives pixels per metre; for example, 96 gives 3780. It
    // is written little-endian into the bitmap header's horizontal field at 38 and vertical field
    // at 42.
    const int32_t V = static_cast<int32_t>(Round(DPI * 39.370079));
    const Byte Bytes[4] = {Byte(V), Byte(V >> 8), Byte(V >> 16), Byte(V >> 24)};
    Stream->SetPosition(38);
    if (Stream->Write(Bytes, 4) != 4) return false;
    Stream->SetPosition(42);
    return Stream->Write(Bytes, 4) == 4;
}

void ZelSetBitmapDPI(TBitmap* Bitmap, Integer DPI) {
    // An empty bitmap is left alone. The bitmap is reloaded only when both header writes
    // succeeded, so a failed write leaves it unchanged.
    if (Bitmap == nullptr || Bitmap->GetEmpty()) return;
    TMemoryStream Stream;
    Bitmap->SaveToStream(&Stream);
    if (ZelSetBitmapDPI(&Stream, DPI)) {
        Stream.SetPosition(0);
        Bitmap->LoadFromStream(&Stream);
    }
}

void SwapDouble(Double& A, Double& B) {
    std::swap(A, B);
}
void SwapSingle(Single& A, Single& B) {
    std::swap(A, B);
}
void SwapInteger(Integer& A, Integer& B) {
    std::swap(A, B);
}

Integer RoundToPixel(Double Value) {
    // NaN and infinities map to 0. Other values are clamped to plus or minus one billion before
    // rounding, so the cast to Integer cannot overflow.
    if (!std::isfinite(Value)) return 0;
    if (Value > 1e9) return 1000000000;
    if (Value < -1e9) return -1000000000;
    return static_cast<Integer>(Round(Value));
}
