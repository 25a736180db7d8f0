// Flat shapes of the GDI canvas (rectangles, rounded rectangles, ellipses, polygons, arcs,
// pies and donuts) with the gradient-aware fill, the clip operations with the unit's stack
// of saved clip regions, and the polygon bounds and convex hull routines.
#include "chart/canvas/canvas/Canvas.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Combines New with the DC's clip in Mode. The DC's previous clip region, when it had one,
// is pushed on the unit's stack for the matching un-clip. New is deleted.
void CombineClip(HDC DC, HRGN New, Integer Mode) {
    // When either handle is missing, the region is still freed so the caller never leaks it, and
    // nothing is pushed on the stack.
    if (!DC || !New) {
        if (New) DeleteObject(New);
        return;
    }
    // GetClipRgn copies the DC's clip into an existing region, so an empty one is made to receive
    // it. It returns 1 only when the DC has a clip; with no clip (0) or an error the spare region
    // is freed and nothing is pushed.
    HRGN Old = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(DC, Old) == 1)
        ZelClipRegions.push_back(Old);
    else
        DeleteObject(Old);
    // ExtSelectClipRgn copies the region into the DC, which is why New can be deleted right after
    // it.
    ExtSelectClipRgn(DC, New, Mode);
    DeleteObject(New);
}

// The two corners of R in device units.
TRect ToDevice(HDC DC, const TRect& R) {
    // Clip regions are given in device units while callers pass logical coordinates, so both
    // corners go through the DC's mapping first.
    TPoint P[2] = {{R.Left, R.Top}, {R.Right, R.Bottom}};
    LPtoDP(DC, P, 2);
    return {P[0].X, P[0].Y, P[1].X, P[1].Y};
}

} // namespace

// ---- Clipping ------------------------------------------------------------------------------

void ClipCanvas(TCanvas* ACanvas, const TRect& R) {
    if (!ACanvas) return;
    HDC DC = ACanvas->GetHandle();
    const TRect D = ToDevice(DC, R);
    // Intersects the current clip with R, so nested calls only ever narrow the painted area.
    CombineClip(DC, CreateRectRgn(D.Left, D.Top, D.Right, D.Bottom), RGN_AND);
}

// Pops the region saved by the latest clip and selects it again. One stack serves every canvas, so
// clips and un-clips must pair in last-in, first-out order across all of them.
void UnClipCanvas(TCanvas* ACanvas) {
    if (!ACanvas) return;
    HDC DC = ACanvas->GetHandle();
    if (!ZelClipRegions.empty()) {
        HRGN Top = ZelClipRegions.back();
        ZelClipRegions.pop_back();
        // SelectClipRgn copies the region into the DC, so the popped handle is deleted after
        // selecting it.
        SelectClipRgn(DC, Top);
        DeleteObject(Top);
    } else {
        // With nothing saved, the clip is removed entirely instead of being restored.
        SelectClipRgn(DC, nullptr);
    }
}

void ClipEllipse(TZelCanvas* ACanvas, const TRect& R) {
    if (ACanvas) ACanvas->ClipEllipse(R, false);
}

// The one Size is used for both the width and the height of the rounded corners.
void ClipRoundRectangle(TZelCanvas* ACanvas, const TRect& R, Integer Size) {
    if (ACanvas) ACanvas->ClipRectangle(R, Size, Size);
}

void ClipPolygon(TZelCanvas* ACanvas, const TPoint* Points, Integer High, Integer NumPoints) {
    // The member uses only NumPoints; High is passed along but not read.
    if (ACanvas) ACanvas->ClipPolygon(Points, High, NumPoints, false);
}

// Only the rectangle's corners are mapped to device units; RoundWidth and RoundHeight reach the
// region as given.
void TZelCanvas::ClipRectangle(const TRect& R, Integer RoundWidth, Integer RoundHeight) {
    HDC DC = GetHandle();
    const TRect D = ToDevice(DC, R);
    CombineClip(DC, CreateRoundRectRgn(D.Left, D.Top, D.Right, D.Bottom, RoundWidth, RoundHeight),
                RGN_AND);
}

void TZelCanvas::ClipEllipse(const TRect& R, bool Inverted) {
    HDC DC = GetHandle();
    const TRect D = ToDevice(DC, R);
    // When the ellipse lies inside the current clip, XOR leaves that clip with the ellipse cut
    // out, which is what Inverted gives.
    CombineClip(DC, CreateEllipticRgnIndirect(&D), Inverted ? RGN_XOR : RGN_AND);
}

void TZelCanvas::ClipPolygon(const TPoint* Points, Integer, Integer NumPoints, bool Inverted) {
    if (!Points || NumPoints <= 0) return;
    HDC DC = GetHandle();
    // The points are copied because LPtoDP converts in place and the caller's array is const; in
    // MM_TEXT the conversion is skipped.
    TPointArray P(Points, Points + NumPoints);
    if (GetMapMode(DC) != MM_TEXT) LPtoDP(DC, P.data(), NumPoints);
    // ALTERNATE fills self-crossing parts in turns. Inverted uses RGN_DIFF, which keeps the old
    // clip minus the polygon.
    CombineClip(DC, CreatePolygonRgn(P.data(), NumPoints, ALTERNATE),
                Inverted ? RGN_DIFF : RGN_AND);
}

void TZelCanvas3D::ClipRectangle(const TRect& R) {
    // Goes through the free functions on TargetCanvas, so it shares their saved-region stack.
    ClipCanvas(TargetCanvas, R);
}

void TZelCanvas3D::UnClipRectangle() {
    UnClipCanvas(TargetCanvas);
}

void TZelCanvas3D::ClipCube(const TRect& R, Integer MinZ, Integer MaxZ) {
    if (Is3D) {
        // These are all eight corners of the box between MinZ and MaxZ, projected to the screen.
        // Their convex hull is the outline of the projected cube.
        TPointArray P = {Calculate3DPosition(R.Left, R.Bottom, MinZ),
                         Calculate3DPosition(R.Left, R.Bottom, MaxZ),
                         Calculate3DPosition(R.Left, R.Top, MaxZ),
                         Calculate3DPosition(R.Right, R.Top, MaxZ),
                         Calculate3DPosition(R.Right, R.Top, MinZ),
                         Calculate3DPosition(R.Right, R.Bottom, MinZ),
                         Calculate3DPosition(R.Left, R.Top, MinZ),
                         Calculate3DPosition(R.Right, R.Bottom, MaxZ)};
        ConvexHull(P);
        ClipPolygon(P.data(), static_cast<Integer>(P.size()) - 1, static_cast<Integer>(P.size()),
                    false);
    } else {
        // In 2D the rectangle is narrowed by one pixel at the left, top and bottom; the right edge
        // is kept.
        ClipRectangle(TRect{R.Left + 1, R.Top + 1, R.Right, R.Bottom - 1});
    }
}

// ---- Geometry ------------------------------------------------------------------------------

TRect RectFromPolygon(const TPoint* Points, Integer, Integer NumPoints) {
    // Null or empty input gives ZelZeroRect.
    if (!Points || NumPoints <= 0) return ZelZeroRect;
    TRect R{Points[0].X, Points[0].Y, Points[0].X, Points[0].Y};
    for (Integer t = 1; t < NumPoints; ++t) {
        const TPoint& P = Points[t];
        // The else-if holds because Left never exceeds Right, so no X can be both below Left and
        // above Right; the same goes for Y.
        if (P.X < R.Left)
            R.Left = P.X;
        else if (P.X > R.Right)
            R.Right = P.X;
        if (P.Y < R.Top)
            R.Top = P.Y;
        else if (P.Y > R.Bottom)
            R.Bottom = P.Y;
    }
    // Right and Bottom become exclusive. For example, points (2,3) and (5,1) give {2,1,6,4}.
    ++R.Right;
    ++R.Bottom;
    return R;
}

TRect RectFromPolygon(const TPointArray& Points) {
    const Integer N = static_cast<Integer>(Points.size());
    return RectFromPolygon(Points.data(), N - 1, N);
}

TRect RectFromTriangle(const TPoint (&Points)[3]) {
    return RectFromPolygon(Points, 2, 3);
}

// Only the top-left and bottom-right corners of Small are tested, which suffices when Small is
// normalized.
bool RectangleInRectangle(const TRect& Small, const TRect& Big) {
    return PointInRect(Big, Small.Left, Small.Top) && PointInRect(Big, Small.Right, Small.Bottom);
}

bool TZelCanvas::ConvexHull(TPointArray& Points) {
    // Three points are returned unchanged as a hull, and fewer than three give false with the
    // array untouched.
    if (Points.size() == 3) return true;
    if (Points.size() < 3) return false;
    // The pivot: smallest Y, and among those the largest X. It leaves the array, the last
    // point taking its place.
    size_t PivotIndex = 0;
    Integer MinY = 10000000, MaxX = -10000000;
    for (size_t t = 0; t < Points.size(); ++t) {
        const TPoint& P = Points[t];
        if (P.Y < MinY || (P.Y == MinY && P.X > MaxX)) {
            MinY = P.Y;
            MaxX = P.X;
            PivotIndex = t;
        }
    }
    const TPoint Pivot = Points[PivotIndex];
    Points[PivotIndex] = Points.back();
    Points.pop_back();

    // Sort by the cosine of the angle around the pivot, from the right.
    auto Key = [&Pivot](const TPoint& P) -> Single {
        const Single dx = static_cast<Single>(Pivot.X - P.X);
        const Single dy = static_cast<Single>(Pivot.Y - P.Y);
        const Single D = std::hypot(dx, dy);
        return D == 0 ? 0.0f : dx / D;
    };
    std::stable_sort(Points.begin(), Points.end(),
                     [&Key](const TPoint& A, const TPoint& B) { return Key(A) < Key(B); });

    // Drop the points where the outline turns the wrong way; the last sorted point stays.
    Integer i = 1;
    while (i < static_cast<Integer>(Points.size()) - 1) {
        bool Convex = true;
        if (i > 0) {
            const TPoint& p = Points[i - 1];
            const TPoint& P = Points[i];
            const TPoint& n = Points[i + 1];
            // This is the cross product of (p-P) and (n-P), in 64 bits so the products cannot
            // overflow. For example, p=(0,0), P=(1,1), n=(2,0) gives (-1)(-1) - (1)(-1) = 2, which
            // is not negative, so P is erased.
            const Int64 Turn = Int64(p.X - P.X) * (n.Y - P.Y) - Int64(n.X - P.X) * (p.Y - P.Y);
            Convex = Turn < 0;
        }
        if (Convex) {
            ++i;
        } else {
            Points.erase(Points.begin() + i);
            // After an erase, the loop steps back so the previous point is tested against its new
            // neighbour. Index 0 is never tested: at i == 0 it just moves on.
            --i;
        }
    }
    // The pivot goes last, so the outline runs from the sorted points back to it.
    Points.push_back(Pivot);
    return true;
}

void TCanvas3D::CalcPieAngles(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3,
                              Integer Y3, Integer X4, Integer Y4, Double& StartAngle,
                              Double& EndAngle) {
    // The angles are taken around the centre of the bounding box, with Y flipped so that
    // counterclockwise on screen is positive. A point level with the centre and to its right gives
    // 0.
    const Double XC = X1 + (X2 - X1) * 0.5;
    const Double YC = Y1 + (Y2 - Y1) * 0.5;
    StartAngle = std::atan2(YC - Y3, X3 - XC);
    EndAngle = std::atan2(YC - Y4, X4 - XC);
    if (StartAngle < 0) StartAngle += 2 * M_PI;
    if (EndAngle < 0) EndAngle += 2 * M_PI;
    StartAngle *= 180.0 / M_PI;
    EndAngle *= 180.0 / M_PI;
    // A tiny negative angle plus 2π can round to exactly 360, so it is folded back to 0. An end of
    // 0 becomes 360, so equal start and end points give a full 0 to 360 sweep.
    if (StartAngle == 360) StartAngle = 0;
    if (EndAngle == 0) EndAngle = 360;
}

// ---- Shapes --------------------------------------------------------------------------------

namespace {

// Runs the gradient-aware fill of a shape: with a visible canvas gradient, Clip limits the
// painting to the shape, the gradient fills Bounds, the clip is removed and the shape is
// drawn with a clear brush (its outline only); otherwise the shape is drawn as it is.
template <class ClipFn, class DrawFn>
void FillShape(TZelCanvas3D& C, const TRect& Bounds, bool Clipped, ClipFn Clip, DrawFn Draw) {
    // The brush style is saved because the outline pass sets bsClear and must restore it
    // afterwards.
    const TBrushStyle Old = C.Brush ? C.Brush->GetStyle() : bsSolid;
    const bool UseGradient = C.Brush && C.IsGradientVisible();
    if (UseGradient) {
        if (Clipped) Clip();
        C.GradientFill(C.GetGradient(), Bounds);
        // The clip is removed before the outline is drawn, so the pen is not cut to the shape's
        // interior.
        if (Clipped) C.UnClipRectangle();
        C.Brush->SetStyle(bsClear);
    }
    // With no DC handle, nothing is drawn, but the brush style is still restored.
    if (HDC DC = C.GetHandle()) Draw(DC);
    if (UseGradient) C.Brush->SetStyle(Old);
}

void NoClip() {}

} // namespace

void TZelCanvas3D::Rectangle(Integer X0, Integer Y0, Integer X1, Integer Y1) {
    // Not clipped: a rectangle fills all of its bounds, so the gradient needs no clip.
    FillShape(*this, TRect{X0, Y0, X1, Y1}, false, NoClip,
              [&](HDC DC) { ::Rectangle(DC, X0, Y0, X1, Y1); });
}

void TZelCanvas3D::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3,
                             Integer Y3) {
    // The gradient bounds reach one pixel past X2 and Y2.
    const TRect G{X1, Y1, X2 + 1, Y2 + 1};
    FillShape(
        *this, G, true, [&] { ClipRectangle(G, X3, Y3); },
        [&](HDC DC) { ::RoundRect(DC, X1, Y1, X2, Y2, X3, Y3); });
}

void TZelCanvas3D::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    const TRect G{X1, Y1, X2 + 1, Y2 + 1};
    FillShape(
        *this, G, true, [&] { ClipEllipse(G, false); },
        [&](HDC DC) { ::Ellipse(DC, X1, Y1, X2, Y2); });
}

namespace {

// A polygon whose corners all lie in one pixel column has no inside: with a plain one-pixel
// pen in copy mode it draws exactly one vertical line from its highest to its lowest corner
// (nothing when they are one pixel), and with no pen nothing. Most pieces of an area of many points are such slivers, so they
// are drawn as that line (the current position is kept). False: draw the polygon itself.
bool DrawColumnPolygon(HDC DC, const TPoint* Points, Integer Count) {
    // A single corner is left to the plain polygon call.
    if (Count < 2) return false;
    Integer Top = Points[0].Y, Bottom = Points[0].Y;
    for (Integer I = 1; I < Count; ++I) {
        if (Points[I].X != Points[0].X) return false;
        Top = std::min(Top, Points[I].Y);
        Bottom = std::max(Bottom, Points[I].Y);
    }
    // Far corners are cut to the surface by the device; leave those to it.
    constexpr Integer Near = 16384;
    if (std::abs(Points[0].X) > Near || std::abs(Top) > Near || std::abs(Bottom) > Near)
        return false;
    LOGPEN Pen;
    // Only a pen whose object size is exactly LOGPEN's is examined; any other pen falls back to
    // the polygon.
    HGDIOBJ PenObj = GetCurrentObject(DC, OBJ_PEN);
    if (GetObject(PenObj, 0, nullptr) != static_cast<Integer>(sizeof Pen) ||
        GetObject(PenObj, sizeof Pen, &Pen) != static_cast<Integer>(sizeof Pen))
        return false;
    if (Pen.lopnStyle == PS_NULL) return true;
    if (Pen.lopnStyle != PS_SOLID || Pen.lopnWidth.X > 1 || GetROP2(DC) != R2_COPYPEN)
        return false;
    // All corners on one pixel: no outline either.
    if (Top == Bottom) return true;
    TPoint Old;
    MoveToEx(DC, Points[0].X, Top, &Old);
    ::LineTo(DC, Points[0].X, Bottom + 1);
    // The position saved by the first MoveToEx is put back, so later LineTo calls are not
    // affected.
    MoveToEx(DC, Old.X, Old.Y, nullptr);
    return true;
}

} // namespace

void TZelCanvas3D::Polygon(const TPoint* Points, Integer High) {
    if (!Points || High < 0) return;
    // The column shortcut applies only without a gradient, since a gradient needs the real clip
    // and fill.
    if (!IsGradientVisible())
        if (HDC DC = GetHandle())
            if (DrawColumnPolygon(DC, Points, High + 1)) return;
    const TRect G = PolygonBounds(Points, High + 1);
    FillShape(
        *this, G, true, [&] { ClipPolygon(Points, High, High + 1, false); },
        [&](HDC DC) { ::Polygon(DC, Points, High + 1); });
}

// High is the last index, so High + 1 points are drawn. A polyline is never filled, so no gradient
// applies.
void TZelCanvas3D::Polyline(const TPoint* Points, Integer High) {
    if (!Points || High < 0) return;
    if (HDC DC = GetHandle()) ::Polyline(DC, Points, High + 1);
}

void TZelCanvas3D::Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
                       Integer X4, Integer Y4) {
    if (HDC DC = GetHandle()) ::Arc(DC, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TZelCanvas3D::Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
                       Integer X4, Integer Y4) {
    // Here the bounds are the rectangle as given, with no extra pixel.
    FillShape(
        *this, TRect{X1, Y1, X2, Y2}, true,
        [&] {
            HDC DC = GetHandle();
            // The pie is drawn into a path rather than onto the canvas. PathToRegion turns that
            // path into the clip region and discards it.
            BeginPath(DC);
            ::Pie(DC, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
            EndPath(DC);
            CombineClip(DC, PathToRegion(DC), RGN_AND);
        },
        [&](HDC DC) { ::Pie(DC, X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

// The angles are in radians, measured counterclockwise from the positive X axis.
void TZelCanvas3D::Pie(const TRect& R, Double StartAngle, Double EndAngle) {
    if (!std::isfinite(StartAngle) || !std::isfinite(EndAngle)) return;
    const Integer XC = (R.Left + R.Right) / 2, YC = (R.Top + R.Bottom) / 2;
    // GDI's Pie uses only the direction from the centre to each radial point. The full width and
    // height serve as lengths, which puts the points outside the ellipse. For example, A = 0 gives
    // (XC + width, YC).
    auto Radial = [&](Double A) {
        return TPoint{static_cast<Integer>(std::nearbyint((R.Right - R.Left) * std::cos(A))) + XC,
                      YC - static_cast<Integer>(std::nearbyint((R.Bottom - R.Top) * std::sin(A)))};
    };
    const TPoint S = Radial(StartAngle), E = Radial(EndAngle);
    Pie(R.Left, R.Top, R.Right, R.Bottom, S.X, S.Y, E.X, E.Y);
}

void TZelCanvas3D::Donut(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius,
                         Double StartAngle, Double EndAngle, Double HolePercent) {
    if (!std::isfinite(StartAngle) || !std::isfinite(EndAngle) || !std::isfinite(HolePercent))
        return;
    HDC DC = GetHandle();
    if (!DC) return;
    // HolePercent is a percentage of each radius. For example, XRadius 100 with HolePercent 40
    // gives a HoleX of 40.
    const Double HoleX = XRadius * HolePercent * 0.01;
    const Double HoleY = YRadius * HolePercent * 0.01;
    auto At = [&](Double RX, Double RY, Double A) {
        return TPoint{static_cast<Integer>(std::nearbyint(RX * std::cos(A))) + XCenter,
                      YCenter - static_cast<Integer>(std::nearbyint(RY * std::sin(A)))};
    };
    const TPoint S0 = At(XRadius, YRadius, StartAngle), E0 = At(XRadius, YRadius, EndAngle);
    const TPoint S1 = At(HoleX, HoleY, StartAngle), E1 = At(HoleX, HoleY, EndAngle);
    const Integer HX = static_cast<Integer>(std::nearbyint(HoleX));
    const Integer HY = static_cast<Integer>(std::nearbyint(HoleY));
    auto BuildPath = [&] {
        HDC D = GetHandle();
        // The current position is set before BeginPath. ArcTo then adds a line from it to the arc
        // start and moves it to the arc end.
        MoveToEx(D, S0.X, S0.Y, nullptr);
        BeginPath(D);
        ArcTo(D, XCenter - XRadius, YCenter - YRadius, XCenter + XRadius, YCenter + YRadius, S0.X,
              S0.Y, E0.X, E0.Y);
        // Both ends of the hole arc meet when the hole has no size (the outer arc is then
        // closed by a chord) and when the sweep is a whole turn, which keeps its hole.
        if (S1 != E1 || ((HX > 0 || HY > 0) && std::fabs(EndAngle - StartAngle) > M_PI)) {
            // The hole arc runs clockwise from E1 back to S1, so the path goes out along the outer
            // arc and back along the inner one. The direction is then set back to
            // counterclockwise.
            SetArcDirection(D, AD_CLOCKWISE);
            ArcTo(D, XCenter - HX, YCenter - HY, XCenter + HX, YCenter + HY, E1.X, E1.Y, S1.X,
                  S1.Y);
            SetArcDirection(D, AD_COUNTERCLOCKWISE);
        }
        EndPath(D);
        return D;
    };
    if (Brush && IsGradientVisible()) {
        // The path is built twice because PathToRegion consumes it: once for the clip and once for
        // the outline stroke.
        HDC D = BuildPath();
        CombineClip(D, PathToRegion(D), RGN_AND);
        GradientFill(GetGradient(), TRect{XCenter - XRadius, YCenter - YRadius, XCenter + XRadius,
                                          YCenter + YRadius});
        UnClipRectangle();
        // Only the outline is stroked here, since the gradient has already filled the inside.
        StrokePath(BuildPath());
    } else {
        StrokeAndFillPath(BuildPath());
    }
}

void TZelCanvas3D::GetCirclePoints(TPointArray& Points, Integer X0, Integer Y0, Integer X1,
                                   Integer Y1) {
    // At least one point is produced. The array only grows, so any entries beyond N keep their
    // previous values.
    const Integer N = std::max(1, NumCirclePoints);
    if (static_cast<Integer>(Points.size()) < N) Points.resize(N);
    // The step is 2π/(N-1), so the first and last points land on the same angle and close the
    // outline. For example, N=5 gives angles 0, π/2, π, 3π/2 and 2π.
    const Single Step = static_cast<Single>(2 * M_PI / std::max(1, N - 1));
    const Single XC = (X0 + X1) * 0.5f, YC = (Y0 + Y1) * 0.5f;
    const Single RX = (X1 - X0) * 0.5f, RY = (Y1 - Y0) * 0.5f;
    for (Integer i = 0; i < N; ++i) {
        const Single A = i * Step;
        // X uses sine and Y uses cosine, so angle 0 lands at (XC, YC+RY), the bottom centre on
        // screen.
        Points[i] = {static_cast<Integer>(std::nearbyint(XC + RX * std::sin(A))),
                     static_cast<Integer>(std::nearbyint(YC + RY * std::cos(A)))};
    }
}

void TZelCanvas3D::GetCirclePoints(TPointArray& Points, Integer X0, Integer Y0, Integer X1,
                                   Integer Y1, Integer Z) {
    const Integer N = std::max(1, NumCirclePoints);
    if (static_cast<Integer>(Points.size()) < N) Points.resize(N);
    const Single Step = static_cast<Single>(2 * M_PI / std::max(1, N - 1));
    const Single XC = (X0 + X1) * 0.5f, YC = (Y0 + Y1) * 0.5f;
    const Single RX = (X1 - X0) * 0.5f, RY = (Y1 - Y0) * 0.5f;
    for (Integer i = 0; i < N; ++i) {
        const Single A = i * Step;
        // This is the same circle as the other overload, with each point projected at depth Z
        // through Calc3DPoint.
        Calc3DPoint(Points[i], Double(XC + RX * std::sin(A)), Double(YC + RY * std::cos(A)),
                    Double(Z));
    }
}

void TZelCanvas3D::EllipseWithZ(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Z) {
    // With an orthogonal projection, the two projected corners bound a flat ellipse that can be
    // drawn directly.
    if (IsOrthogonal) {
        const TPoint A = Calculate3DPosition(X1, Y1, Z);
        const TPoint B = Calculate3DPosition(X2, Y2, Z);
        Ellipse(A.X, A.Y, B.X, B.Y);
    } else if (Is3D) {
        TPointArray P(std::max(1, NumCirclePoints));
        GetCirclePoints(P, X1, Y1, X2, Y2);
        const Integer High = static_cast<Integer>(P.size()) - 1;
        // In 3D the ellipse is drawn as a polygon when the brush fills, or as an outline when only
        // the pen shows. With both clear, nothing is drawn.
        if (Brush && Brush->GetStyle() != bsClear)
            PolygonWithZ(P.data(), High, Z);
        else if (Pen && Pen->GetStyle() != psClear)
            TCanvas3D::Polyline(P.data(), High, Z);
    } else {
        Ellipse(X1, Y1, X2 + 1, Y2 + 1);
    }
}

void TZelCanvas3D::SmoothShadow(TZelShadow* Shadow, const TRect& R, bool IsEllipse,
                                Integer RoundSize, const TPoint* Points, Integer NumPoints,
                                Integer Unused, Double Z) {
    // The smooth shadow is used only when the shadow asks for it, the canvas has a bitmap and no
    // metafile is being recorded. Every other case goes to the TCanvas3D version.
    if (Shadow && Shadow->GetSmooth() && !Metafiling && GetBitmap())
        Shadow->InternalDrawSmooth(this, R, IsEllipse, RoundSize, Points, NumPoints, Unused);
    else
        TCanvas3D::SmoothShadow(Shadow, R, IsEllipse, RoundSize, Points, NumPoints, Unused, Z);
}
