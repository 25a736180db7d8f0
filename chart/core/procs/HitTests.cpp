// Click tests: points on lines, in polygons, triangles and ellipses; crossing lines.
#include "chart/core/procs/HitTests.h"

#include <cmath>

namespace {

// Distance from (PX, PY) to the segment A-B.
Double SegmentDistance(Double PX, Double PY, Double X0, Double Y0, Double X1, Double Y1) {
    // A zero-length segment would divide by zero below, so it is measured as a point.
    if (X0 == X1 && Y0 == Y1) return std::hypot(PX - X0, PY - Y0);
    const Double DX = X1 - X0, DY = Y1 - Y0;
    // T is the projection of P on the segment, 0 at A and 1 at B; outside that range the nearer
    // end point is used. P(5, 3) on A(0, 0)-B(10, 0) gives T = 0.5, foot (5, 0) and distance 3.
    const Double T = ((PX - X0) * DX + (PY - Y0) * DY) / (DX * DX + DY * DY);
    if (T < 0) return std::hypot(PX - X0, PY - Y0);
    if (T > 1) return std::hypot(PX - X1, PY - Y1);
    return std::hypot(PX - (X0 + T * DX), PY - (Y0 + T * DY));
}

} // namespace

bool PointInLine(const TPoint& P, Integer X0, Integer Y0, Integer X1, Integer Y1,
                 Integer Tolerance) {
    // End points hit exactly, whatever the tolerance.
    if ((P.X == X0 && P.Y == Y0) || (P.X == X1 && P.Y == Y1)) return true;
    // With Tolerance 0, a pixel one unit beside the segment still counts.
    return std::fabs(SegmentDistance(P.X, P.Y, X0, Y0, X1, Y1)) <= Double(Tolerance) + 1;
}

bool PointInLineTolerance(const TPoint& P, Integer X0, Integer Y0, Integer X1, Integer Y1,
                          Integer Tolerance) {
    return PointInLine(P, X0, Y0, X1, Y1, Tolerance);
}

bool PointInLine(const TPoint& P, Integer X0, Integer Y0, Integer X1, Integer Y1) {
    return PointInLine(P, X0, Y0, X1, Y1, 0);
}

bool PointInLine(const TPoint& P, const TPoint& FromPoint, const TPoint& ToPoint,
                 Integer Tolerance) {
    return PointInLine(P, FromPoint.X, FromPoint.Y, ToPoint.X, ToPoint.Y, Tolerance);
}

bool PointInLine(const TPoint& P, const TPoint& FromPoint, const TPoint& ToPoint) {
    return PointInLine(P, FromPoint.X, FromPoint.Y, ToPoint.X, ToPoint.Y, 0);
}

namespace ZelProcs {

bool PointInPolygon(const TPoint& P, const TPoint* Points, Integer High) {
    // A negative High or a null array never hits.
    if (High < 0 || Points == nullptr) return false;
    bool Result = false;
    Integer J = High;
    for (Integer I = 0; I <= High; ++I) {
        const TPoint& A = Points[I];
        const TPoint& B = Points[J];
        // Horizontal edges never pass this test, so the division below never has a zero divisor.
        if ((A.Y <= P.Y && P.Y < B.Y) || (B.Y <= P.Y && P.Y < A.Y)) {
            // The product in 64 bits: large coordinates must not wrap.
            const Double X = Double((Int64(B.X) - A.X) * (Int64(P.Y) - A.Y)) /
                             Double(Int64(B.Y) - A.Y) + A.X;
            // Each edge crossed to the right of P flips the result. For the square
            // (0,0),(10,0),(10,10),(0,10) and P(5,5), only the edge at X 10 counts, so P is
            // inside.
            if (P.X < X) Result = !Result;
        }
        J = I;
    }
    return Result;
}

bool PointInPolygon(const TPoint& P, const TPointArray& Points) {
    // An empty array gives High -1 and so false.
    return ZelProcs::PointInPolygon(P, Points.data(), static_cast<Integer>(Points.size()) - 1);
}

} // namespace ZelProcs

bool PointInTriangle(const TPoint& P, const TPoint& P0, const TPoint& P1, const TPoint& P2) {
    const TPoint Points[3] = {P0, P1, P2};
    return ZelProcs::PointInPolygon(P, Points, 2);
}

bool PointInTriangle(const TPoint& P, Integer X0, Integer X1, Integer Y0, Integer Y1) {
    // Integer division truncates the apex X: X0 0 and X1 5 put it at 2.
    return PointInTriangle(P, TPoint{X0, Y0}, TPoint{(X0 + X1) / 2, Y1}, TPoint{X1, Y0});
}

bool PointInHorizTriangle(const TPoint& P, Integer Y0, Integer Y1, Integer X0, Integer X1) {
    return PointInTriangle(P, TPoint{X0, Y0}, TPoint{X1, (Y0 + Y1) / 2}, TPoint{X0, Y1});
}

bool PointInEllipse(const TPoint& P, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    const Int64 CX = (Int64(Left) + Right) / 2;
    const Int64 CY = (Int64(Top) + Bottom) / 2;
    const Int64 A2 = (CX - Left) * (CX - Left);
    const Int64 B2 = (CY - Top) * (CY - Top);
    // A rectangle less than two units wide or high has a zero semi-axis and is never hit: Left 0
    // and Right 1 give CX 0 and A2 0.
    if (A2 == 0 || B2 == 0) return false;
    const Double DX = Double(P.X - CX), DY = Double(P.Y - CY);
    // For Rect 0, 0, 10, 20 the centre is (5, 10), A2 is 25 and B2 is 100. P(5, 20) gives 0 + 1 =
    // 1, which is on the boundary, so it is a hit.
    return DX * DX / Double(A2) + DY * DY / Double(B2) <= 1;
}

bool PointInEllipse(const TPoint& P, const TRect& Rect) {
    return PointInEllipse(P, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

bool CrossingLines(Double X1, Double Y1, Double X2, Double Y2, Double X3, Double Y3, Double X4,
                   Double Y4, Double& X, Double& Y) {
    // A vertical segment has no slope: its line is X = its X, and the meeting point is found
    // on the other line (both vertical count as parallel).
    const bool Vert1 = X2 == X1, Vert2 = X4 == X3;
    const Double M1 = Vert1 ? 0 : (Y2 - Y1) / (X2 - X1);
    const Double M2 = Vert2 ? 0 : (Y4 - Y3) / (X4 - X3);
    const Double B1 = Y1 - M1 * X1, B2 = Y3 - M2 * X3;
    if (Vert1 && Vert2) {
        X = X2;
        Y = Y2;
    } else if (Vert1) {
        X = X1;
        Y = M2 * X + B2;
    } else if (Vert2) {
        X = X3;
        Y = M1 * X + B1;
    } else {
        // Slopes equal within 1e-15 count as parallel, and X falls back to the second point of the
        // first segment.
        X = std::fabs(M2 - M1) > 1e-15 ? (B1 - B2) / (M2 - M1) : X2;
        Y = M1 * X + B1;
    }
    const Double C1 = X1 * Y2 - X2 * Y1, C2 = X3 * Y4 - X4 * Y3;
    // S1 is zero on the first segment's line and its sign tells the side; S2 does the same for the
    // second.
    auto S1 = [&](Double x, Double y) { return (Y2 - Y1) * x - (X2 - X1) * y - C1; };
    auto S2 = [&](Double x, Double y) { return (Y4 - Y3) * x - (X4 - X3) * y - C2; };
    const Double A3 = S1(X3, Y3), A4 = S1(X4, Y4), A1 = S2(X1, Y1), A2 = S2(X2, Y2);
    // A crossing when each segment has its ends strictly on opposite sides of the other's line.
    if (((A3 > 0) != (A4 > 0)) && ((A1 > 0) != (A2 > 0))) return true;
    // Otherwise a touch counts when exactly one end of each segment lies on the other's line.
    return ((A3 != 0) != (A4 != 0)) && ((A1 != 0) != (A2 != 0));
}
