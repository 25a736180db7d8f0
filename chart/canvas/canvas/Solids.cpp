// 3D solids and planes of the GDI canvas: planes and rectangles at a depth, polygons and
// triangles in space, boxes, cylinders and cones, pyramids, spheres, arrows, 3D pixels and
// the triangle surface. Solids are drawn face by face; a face is drawn only when its
// projected corners show its front to the viewer.
#include "chart/canvas/canvas/Canvas.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The colour the faces of a solid start from: a solid brush's colour, else the background.
TColor FaceColor(TZelCanvas3D& C) {
    // Any brush style other than solid (clear, hatched, bitmap), or no brush at all, makes the
    // faces start from the background colour.
    if (C.Brush && C.Brush->GetStyle() == bsSolid) return C.Brush->GetColor();
    return C.GetBackColor();
}

// The turn of a four-corner face at corner K: positive when the corners run clockwise on
// the screen.
Int64 Turn(const TPoint (&P)[4], int K) {
    // Corner K is the pivot B, A is the next corner and C the one before it. The result is the
    // cross product of B→A and B→C, so its sign gives the winding. Example:
    // (0,0),(10,0),(10,10),(0,10) at K=0 gives 10*10-0*0 = 100, which is clockwise with Y growing
    // downward.
    const TPoint& A = P[(K + 1) % 4];
    const TPoint& B = P[K];
    const TPoint& C = P[(K + 3) % 4];
    // The products are formed in Int64 so that large screen coordinates cannot overflow the
    // multiplication.
    return Int64(A.X - B.X) * (C.Y - B.Y) - Int64(C.X - B.X) * (A.Y - B.Y);
}

} // namespace

// ---- Planes and flat figures in space ------------------------------------------------------

void TZelCanvas3D::PlaneWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3,
                              const TPoint& P4, Integer Z) {
    // Every corner sits at the same depth Z. PlanePoints is shared member state that PolygonFour
    // draws, so all four entries must be set before that call.
    PlanePoints[0] = Calculate3DPosition(P1.X, P1.Y, Z);
    PlanePoints[1] = Calculate3DPosition(P2.X, P2.Y, Z);
    PlanePoints[2] = Calculate3DPosition(P3.X, P3.Y, Z);
    PlanePoints[3] = Calculate3DPosition(P4.X, P4.Y, Z);
    PolygonFour();
}

void TZelCanvas3D::RectangleWithZ(const TRect& R, Integer Z) {
    // The corners run top-left, top-right, bottom-right, bottom-left, so the projected winding
    // follows the rectangle's edges.
    PlaneWithZ(TPoint{R.Left, R.Top}, TPoint{R.Right, R.Top}, TPoint{R.Right, R.Bottom},
               TPoint{R.Left, R.Bottom}, Z);
}

void TZelCanvas3D::RectangleY(Integer Left, Integer Y, Integer Right, Integer Z0, Integer Z1) {
    // A horizontal plane at height Y, spanning Left..Right across and Z0..Z1 in depth.
    PlanePoints[0] = Calculate3DPosition(Left, Y, Z0);
    PlanePoints[1] = Calculate3DPosition(Right, Y, Z0);
    PlanePoints[2] = Calculate3DPosition(Right, Y, Z1);
    PlanePoints[3] = Calculate3DPosition(Left, Y, Z1);
    PolygonFour();
}

void TZelCanvas3D::RectangleZ(Integer X, Integer Top, Integer Bottom, Integer Z0, Integer Z1) {
    // A vertical plane at X, spanning Top..Bottom and Z0..Z1.
    PlanePoints[0] = Calculate3DPosition(X, Top, Z0);
    PlanePoints[1] = Calculate3DPosition(X, Top, Z1);
    PlanePoints[2] = Calculate3DPosition(X, Bottom, Z1);
    PlanePoints[3] = Calculate3DPosition(X, Bottom, Z0);
    PolygonFour();
}

void TZelCanvas3D::Plane3D(const TPoint& A, const TPoint& B, Integer Z0, Integer Z1) {
    // A wall between two screen points, drawn from depth Z0 back to Z1.
    PlanePoints[0] = Calculate3DPosition(A.X, A.Y, Z0);
    PlanePoints[1] = Calculate3DPosition(B.X, B.Y, Z0);
    PlanePoints[2] = Calculate3DPosition(B.X, B.Y, Z1);
    PlanePoints[3] = Calculate3DPosition(A.X, A.Y, Z1);
    PolygonFour();
}

void TZelCanvas3D::PlaneFour3D(TPoint (&Points)[4], Integer Z0, Integer Z1) {
    // The first two points take Z0 and the last two take Z1. The conversion goes through doubles
    // into PlanePoints.
    for (int i = 0; i < 4; ++i)
        Calc3DPoint(PlanePoints[i], Double(Points[i].X), Double(Points[i].Y),
                    Double(i < 2 ? Z0 : Z1));
    PolygonFour();
}

void TZelCanvas3D::Polygon3D(const TPoint3D* Points, Integer High) {
    // High is the index of the last point, so High+1 points are projected. A negative High means
    // no points, and nothing is drawn.
    if (!Points || High < 0) return;
    TPointArray P(High + 1);
    for (Integer i = 0; i <= High; ++i)
        P[i] = Calculate3DPosition(Points[i]);
    Polygon(P.data(), High);
}

void TZelCanvas3D::TriangleWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3, Integer Z) {
    const TPoint P[3] = {Calculate3DPosition(P1, Z), Calculate3DPosition(P2, Z),
                         Calculate3DPosition(P3, Z)};
    // The second argument of Polygon is the last index, so 2 means three corners.
    Polygon(P, 2);
}

void TZelCanvas3D::Triangle3D(const TPoint3D (&Points)[3], const TColor (&Colors)[3]) {
    TPoint P[3];
    TrianglePointsTo2D(Points, P);
    // Only the first of the three colours is used. A clear brush keeps its colour, and any other
    // brush keeps the new colour after the call.
    if (Brush && Brush->GetStyle() != bsClear) Brush->SetColor(Colors[0]);
    Polygon(P, 2);
}

TColor TZelCanvas3D::GetPixel3D(Integer X, Integer Y, Integer Z) {
    const TPoint P = Calculate3DPosition(X, Y, Z);
    return GetPixel(P.X, P.Y);
}

void TZelCanvas3D::SetPixel3D(Integer X, Integer Y, Integer Z, TColor Color) {
    const TPoint P = Calculate3DPosition(X, Y, Z);
    // With no pen, or a one-pixel pen, the pixel is set directly in Color. Only wide pens take the
    // line path.
    if (!Pen || Pen->GetWidth() == 1) {
        SetPixel(P.X, P.Y, Color);
    } else {
        // A wide pen draws a dot of its own size and colour: a one-pixel step, since a line
        // of no length draws nothing here.
        MoveTo(P.X, P.Y);
        LineTo(P.X + 1, P.Y);
    }
}

void TZelCanvas3D::Sphere(Integer X, Integer Y, Integer Z, Double Radius) {
    // The sphere is drawn as a flat circle at depth Z. Its radius is made whole by RoundToPixel,
    // then used for the bounding box X-R..X+R, Y-R..Y+R.
    const Integer R = RoundToPixel(Radius);
    EllipseWithZ(X - R, Y - R, X + R, Y + R, Z);
}

void TZelCanvas3D::Surface3D(TZelCanvasSurfaceStyle, bool, Integer, Integer,
                             const TZelCanvasCalcPoints&) {
    // Grid series draw their cells themselves on this canvas.
}

// ---- Boxes ---------------------------------------------------------------------------------

void TZelCanvas3D::Cube(Integer Left, Integer Right, Integer Top, Integer Bottom, Integer Z0,
                        Integer Z1, bool DarkSides, Integer) {
    // The base colour is read once, before any face is darkened. Each InternalDark call is given
    // this same colour, so every side's shade is taken from the original.
    const TColor Color = FaceColor(*this);
    // With a clear brush nothing hides anything, so the side faces are drawn whatever their
    // winding.
    const bool Clear = Brush && Brush->GetStyle() == bsClear;
    // Face only fills PlanePoints. The Turn tests read those projected corners before PolygonFour
    // draws them.
    auto Face = [&](TPoint3D A, TPoint3D B, TPoint3D C, TPoint3D D) {
        PlanePoints[0] = Calculate3DPosition(A);
        PlanePoints[1] = Calculate3DPosition(B);
        PlanePoints[2] = Calculate3DPosition(C);
        PlanePoints[3] = Calculate3DPosition(D);
    };
    const Integer L = Left, R = Right, T = Top, B = Bottom;

    // The Z0 face is projected first. If it does not turn clockwise at corner 2, the Z1 face
    // replaces it. Without a clear brush, exactly one of the two is drawn; with one, the Z0 face
    // is always kept.
    Face({L, T, Z0}, {R, T, Z0}, {R, B, Z0}, {L, B, Z0});
    if (!Clear && Turn(PlanePoints, 2) <= 0) Face({L, T, Z1}, {R, T, Z1}, {R, B, Z1}, {L, B, Z1});
    PolygonFour();

    // The right and left faces list their corners in the same order but sit on opposite sides.
    // Their tests (>0 and <0) therefore pick at most one of them when the brush is not clear.
    Face({R, T, Z0}, {R, T, Z1}, {R, B, Z1}, {R, B, Z0});
    if (Clear || Turn(PlanePoints, 2) > 0) {
        if (DarkSides) InternalDark(Color, DarkerColorQuantity);
        PolygonFour();
    }
    Face({L, T, Z0}, {L, T, Z1}, {L, B, Z1}, {L, B, Z0});
    if (Clear || Turn(PlanePoints, 0) < 0) {
        if (DarkSides) InternalDark(Color, DarkerColorQuantity);
        PolygonFour();
    }
    // The top and bottom faces are darkened by DarkColorQuantity, while the left and right faces
    // use DarkerColorQuantity.
    Face({L, T, Z0}, {R, T, Z0}, {R, T, Z1}, {L, T, Z1});
    if (Clear || Turn(PlanePoints, 1) < 0) {
        if (DarkSides) InternalDark(Color, DarkColorQuantity);
        PolygonFour();
    }
    Face({L, B, Z0}, {L, B, Z1}, {R, B, Z1}, {R, B, Z0});
    if (Clear || Turn(PlanePoints, 2) < 0) {
        if (DarkSides) InternalDark(Color, DarkColorQuantity);
        PolygonFour();
    }
}

// This overload ignores its unnamed Integer and forwards everything else.
void TZelCanvas3D::Cube(Integer Left, Integer Right, Integer Top, Integer Bottom, Integer Z0,
                        Integer Z1, Integer, bool DarkSides, Integer Unused) {
    Cube(Left, Right, Top, Bottom, Z0, Z1, DarkSides, Unused);
}

// ---- Cylinders and cones -------------------------------------------------------------------

namespace {

// Side faces and cap of a cylinder (ConePercent 100) or of a cone whose apex end has
// ConePercent percent of the radius: vertical solids have the apex end at Top, horizontal
// ones at Right.
void InternalCylinder(TZelCanvas3D& C, bool Vertical, Integer Left, Integer Top, Integer Right,
                      Integer Bottom, Integer Z0, Integer Z1, bool Dark3D, Integer ConePercent) {
    // N is forced to at least 1 so that Step and DarkStep never divide by zero.
    const Integer N = std::max(1, ZelNumCylinderSides);
    const Double Step = 2 * M_PI / N;
    const TColor Color = FaceColor(C);
    // The solid's depth is an ellipse around ZCentre, with integer halves. Example: Z0=0 and Z1=21
    // give ZRadius 10 and ZCentre 10.
    const Integer ZRadius = (Z1 - Z0) / 2, ZCentre = (Z0 + Z1) / 2;
    const Integer Radius = Vertical ? (Right - Left) / 2 : (Bottom - Top) / 2;
    const Integer Centre = Vertical ? (Left + Right) / 2 : (Top + Bottom) / 2;
    const Integer Height = Vertical ? Bottom - Top : Right - Left;

    // Ring point I (1..N) at the apex end for the given radii.
    auto Ring = [&](Integer I, Integer Rad, Integer ZRad) {
        const Double A = (I - (Vertical ? 4 : 5)) * Step;
        const Integer Z = ZCentre - RoundToPixel(ZRad * std::cos(A));
        // Vertical rings lie in the plane Y=Top, horizontal rings in the plane X=Right.
        if (Vertical) return TPoint3D{Centre + RoundToPixel(Rad * std::sin(A)), Top, Z};
        return TPoint3D{Right, Centre + RoundToPixel(Rad * std::sin(A)), Z};
    };
    // The far end of a full-radius ring point.
    auto Far = [&](Integer I) {
        // The far ring always has the full radius; only the apex ring is scaled by ConePercent.
        TPoint3D P = Ring(I, Radius, ZRadius);
        if (Vertical)
            P.Y += Height;
        else
            P.X -= Height;
        return P;
    };
    // The apex radii are scaled by ConePercent. Example: Radius 20 with 30 percent gives 6; 100
    // keeps the full radius, which makes a cylinder.
    const Integer SRadius = RoundToPixel(Radius * ConePercent * 0.01);
    const Integer SZRadius = RoundToPixel(ZRadius * ConePercent * 0.01);
    auto Apex = [&](Integer I) { return C.Calculate3DPosition(Ring(I, SRadius, SZRadius)); };

    // Q holds one side face: Q[0] and Q[1] are the previous apex and far points, Q[2] and Q[3] the
    // current ones.
    TPoint Q[4];
    Q[0] = Apex(1);
    Q[1] = C.Calculate3DPosition(Far(1));
    // Counter starts at N/2, so the shade |Counter-N/2|*DarkStep starts at 0 and rises; Counter
    // wraps to 0 after N. Example with N=16 and DarkStep 16: the shade goes 0 up to 128, then 128
    // down to 16.
    Integer Counter = N / 2;
    // This is integer division, so with more than 256 sides DarkStep is 0 and no face gets shaded.
    const Integer DarkStep = 256 / N;
    for (Integer I = 1; I <= N; ++I) {
        Q[2] = C.Calculate3DPosition(Far(I));
        Q[3] = Apex(I);
        // A face is skipped when ZelCull is true for its first three projected corners.
        if (!ZelCull(Q[0], Q[1], Q[2])) {
            if (Dark3D)
                C.InternalDark(Color, static_cast<Byte>(std::min<Integer>(
                                          255, std::abs(Counter - N / 2) * DarkStep)));
            C.Polygon(Q, 3);
        }
        // The current edge becomes the previous edge for the next face.
        Q[0] = Q[3];
        Q[1] = Q[2];
        if (++Counter > N) Counter = 0;
    }
    // This closes the ring from point N back to point 1. The face gets no shading of its own and
    // keeps whatever brush the last face set.
    Q[3] = Apex(1);
    Q[2] = C.Calculate3DPosition(Far(1));
    if (!ZelCull(Q[0], Q[1], Q[2])) C.Polygon(Q, 3);

    // The cap: the far (left) end of a horizontal solid when it faces the viewer, as the
    // full base circle; otherwise the apex-end ring.
    TPointArray Cap(N);
    // Only horizontal solids can show their far end. The test is ZelCull on three points of the
    // X=0 plane as projected.
    const bool FarCap =
        !Vertical && ZelCull(C.Calculate3DPosition(0, 0, 0), C.Calculate3DPosition(0, 10, 0),
                             C.Calculate3DPosition(0, 10, 10));
    for (Integer I = 1; I <= N; ++I)
        Cap[I - 1] = FarCap ? C.Calculate3DPosition(Far(I)) : Apex(I);
    if (Dark3D) C.InternalDark(Color, DarkColorQuantity);
    // N-1 is the last index of the N cap points.
    C.Polygon(Cap.data(), N - 1);
}

} // namespace

void TZelCanvas3D::Cylinder(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom,
                            Integer Z0, Integer Z1, bool Dark3D) {
    InternalCylinder(*this, Vertical, Left, Top, Right, Bottom, Z0, Z1, Dark3D, 100);
}

void TZelCanvas3D::Cone(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom,
                        Integer Z0, Integer Z1, bool Dark3D, Integer ConePercent) {
    // A ConePercent of 0 falls back to ZelDefaultConePercent.
    InternalCylinder(*this, Vertical, Left, Top, Right, Bottom, Z0, Z1, Dark3D,
                     ConePercent == 0 ? ZelDefaultConePercent : ConePercent);
}

// ---- Pyramids ------------------------------------------------------------------------------

void TZelCanvas3D::Pyramid(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom,
                           Integer Z0, Integer Z1, bool DarkSides) {
    const TColor Color = FaceColor(*this);
    // Triangle draws three projected points (last index 2).
    auto Triangle = [&](const TPoint& A, const TPoint& B, const TPoint& D) {
        const TPoint P[3] = {A, B, D};
        Polygon(P, 2);
    };
    if (Vertical) {
        // The base corners lie on Y=Bottom: A and B at Z0, Cc and D at Z1. E is the apex at Top,
        // centred across and in depth.
        const TPoint A = Calculate3DPosition(Left, Bottom, Z0);
        const TPoint B = Calculate3DPosition(Right, Bottom, Z0);
        const TPoint Cc = Calculate3DPosition(Left, Bottom, Z1);
        const TPoint D = Calculate3DPosition(Right, Bottom, Z1);
        // When Top equals Bottom there is no height, so only the base can be drawn.
        if (Top != Bottom) {
            const TPoint E = Calculate3DPosition((Left + Right) / 2, Top, (Z0 + Z1) / 2);
            // The Z0 triangle is drawn unconditionally. Each other face's ZelCull result is
            // compared with the pointing direction, so an upside-down pyramid flips its tests.
            Triangle(A, E, B);
            if (ZelCull(A, E, Cc) != (Top < Bottom)) Triangle(A, E, Cc);
            // Darkening comes after the A-E-Cc side, so the B-E-D and back faces are drawn darker.
            if (DarkSides) InternalDark(Color, DarkerColorQuantity);
            if (ZelCull(B, E, D) != (Top >= Bottom)) Triangle(B, E, D);
            if (Top < Bottom && ZelCull(E, Cc, D)) Triangle(E, Cc, D);
        }
        // The base is drawn through RectangleY, which overwrites PlanePoints.
        if (ZelCull(A, B, Cc) != (Top >= Bottom)) {
            if (DarkSides) InternalDark(Color, DarkColorQuantity);
            RectangleY(Left, Bottom, Right, Z0, Z1);
        }
    } else {
        // For horizontal pyramids the base lies on X=Left and the apex E is at Right, centred
        // vertically and in depth.
        const TPoint A = Calculate3DPosition(Left, Top, Z0);
        const TPoint B = Calculate3DPosition(Left, Bottom, Z0);
        const TPoint Cc = Calculate3DPosition(Left, Top, Z1);
        const TPoint D = Calculate3DPosition(Left, Bottom, Z1);
        if (Left != Right) {
            const TPoint E = Calculate3DPosition(Right, (Top + Bottom) / 2, (Z0 + Z1) / 2);
            Triangle(A, E, B);
            if (ZelCull(Cc, E, D) != (Left < Right)) Triangle(Cc, E, D);
            if (DarkSides) InternalDark(Color, DarkColorQuantity);
            if (ZelCull(A, E, Cc) != (Left < Right)) Triangle(A, E, Cc);
            if (ZelCull(D, E, B) != (Left < Right)) Triangle(D, E, B);
        }
        if (ZelCull(A, B, Cc) != (Left >= Right)) {
            if (DarkSides) InternalDark(Color, DarkerColorQuantity);
            RectangleZ(Left, Top, Bottom, Z0, Z1);
        }
    }
}

void TZelCanvas3D::PyramidTrunc(const TRect& R, Integer StartZ, Integer EndZ, Integer TruncX,
                                Integer TruncZ) {
    // MidX and MidZ centre the top face, and TruncX and TruncZ are its half-sizes.
    const Integer MidX = (R.Left + R.Right) / 2, MidZ = (StartZ + EndZ) / 2;
    auto Base = [&] { RectangleY(R.Left, R.Bottom, R.Right, StartZ, EndZ); };
    // A TruncX of 0 means a pointed top, so no top face is drawn.
    auto TopFace = [&] {
        if (TruncX != 0)
            RectangleY(MidX - TruncX, R.Top, MidX + TruncX, MidZ - TruncZ, MidZ + TruncZ);
    };
    // PlaneFour3D puts P[0] and P[1] at Zt and P[2] and P[3] at Zb, so each slope runs from the
    // top edge at Zt down to the bottom edge at Zb.
    auto DepthSlope = [&](Integer Zt, Integer Zb) {
        TPoint P[4] = {{MidX - TruncX, R.Top},
                       {MidX + TruncX, R.Top},
                       {R.Right, R.Bottom},
                       {R.Left, R.Bottom}};
        const bool Flip = (Zt < Zb && Zt > 0 && R.Top < R.Bottom) || (Zt > Zb && R.Top > R.Bottom);
        if (ZelCull(Calculate3DPosition(P[1], Zt), Calculate3DPosition(P[2], Zb),
                    Calculate3DPosition(P[3], Zb)) != Flip)
            PlaneFour3D(P, Zt, Zb);
    };
    // The top edge is at Xt, spanning the top face's depth; the bottom edge is at Xb, spanning
    // StartZ..EndZ.
    auto SideSlope = [&](Integer Xb, Integer Xt) {
        PlanePoints[0] = Calculate3DPosition(Xt, R.Top, MidZ - TruncZ);
        PlanePoints[1] = Calculate3DPosition(Xt, R.Top, MidZ + TruncZ);
        PlanePoints[2] = Calculate3DPosition(Xb, R.Bottom, EndZ);
        PlanePoints[3] = Calculate3DPosition(Xb, R.Bottom, StartZ);
        const bool Flip = (Xb > Xt && R.Top < R.Bottom) || (Xb < Xt && R.Top > R.Bottom);
        if (ZelCull(PlanePoints[3], PlanePoints[2], PlanePoints[1]) != Flip) PolygonFour();
    };

    // The base and top are drawn in opposite orders depending on whether Bottom is below Top on
    // the screen, so the slopes lie between them in drawing order.
    if (R.Bottom > R.Top)
        Base();
    else
        TopFace();
    // A pointed top with no depth leaves a single slope to draw.
    if (TruncX == 0 && StartZ == EndZ) {
        DepthSlope(MidZ + TruncZ, EndZ);
    } else {
        // The slopes are drawn in order: the EndZ side, left, the StartZ side, right.
        DepthSlope(MidZ + TruncZ, EndZ);
        SideSlope(R.Left, MidX - TruncX);
        DepthSlope(MidZ - TruncZ, StartZ);
        SideSlope(R.Right, MidX + TruncX);
    }
    if (R.Bottom > R.Top)
        TopFace();
    else
        Base();
}

// ---- Arrows, triangle surfaces -------------------------------------------------------------

void TZelCanvas3D::Arrow(bool Filled, const TPoint& FromPoint, const TPoint& ToPoint,
                         Integer ArrowWidth, Integer ArrowHeight, Integer Z0, Integer Z1,
                         Double ArrowPercent) {
    // The arrow lies at mid depth between Z0 and Z1.
    const Integer Z = (Z0 + Z1) / 2;
    const TPointArray P =
        GetArrowPoints(ArrowPercent, FromPoint, ToPoint, ArrowWidth, ArrowHeight, Z);
    // Nothing is drawn when GetArrowPoints returns fewer than seven points.
    if (P.size() < 7) return;
    if (Filled) {
        // Seven points are drawn (last index 6).
        Polygon(P.data(), 6);
        return;
    }
    // An unfilled arrow draws a line from the projected start to P[4], then strokes from P[4] to
    // P[5] and to P[3].
    const TPoint Start = Calculate3DPosition(FromPoint, Z);
    Line(Start, P[4]);
    Line(P[4], P[5]);
    Line(P[4], P[3]);
}

void TCanvas3D::TriSurface(Integer NumTriangles, int8_t Transparency,
                           const TZelCanvasTriPoints& TriPoints) {
    // With positive transparency one blend object serves every triangle. Its rectangle starts
    // empty and is set per triangle.
    TZelBlend* Blend = Transparency > 0 ? BeginBlending(TRect{}, Transparency) : nullptr;
    // The guard deletes the blend and resets BlendTransparency on every way out, including an
    // exception from TriPoints.
    struct TFree {
        TCanvas3D* C;
        TZelBlend* B;
        ~TFree() {
            delete B;
            C->BlendTransparency = 0;
        }
    } Free{this, Blend};
    // Triangles are numbered from 1. A NumTriangles of zero or less draws nothing.
    for (Integer i = 1; i <= NumTriangles; ++i) {
        TPoint3D Points[3];
        // The colours default to black for any that TriPoints leaves unset.
        TColor Colors[3] = {clBlack, clBlack, clBlack};
        Integer Indexes[3] = {0, 0, 0};
        if (TriPoints) TriPoints(i, Points, Colors, Indexes);
        if (Blend) {
            TPoint P[3];
            TrianglePointsTo2D(Points, P);
            // Only the triangle's bounding rectangle is blended, right after it is drawn.
            Blend->SetRectangle(RectFromTriangle(P));
        }
        Triangle3D(Points, Colors);
        if (Blend) Blend->DoBlend(Transparency);
    }
}
