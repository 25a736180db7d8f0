// One slice of a 3D pie or donut: top and bottom faces, the outer and inner rims, the two
// radial sides and the bevel band, painted hidden parts first. Every edge has one point per
// whole degree of the sweep.
#include "chart/canvas/canvas/Canvas.h"

#include "platform/graphics/Canvas.h"

#include <cmath>

namespace {

// Moves both edges by D, so the height stays the same; the bottom outline is the top one lowered
// by the depth.
TRect MovedDown(TRect R, Integer D) {
    R.Top += D;
    R.Bottom += D;
    return R;
}

} // namespace

void TZelCanvas3D::Pie3D(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius,
                         Integer Z0, Integer Z1, Double StartAngle, Double EndAngle, bool DarkSides,
                         bool DrawSides, Integer DonutPercent, TCustomZelGradient*,
                         Integer BevelPercent, TEdgeStyle EdgeStyle, int8_t Transparency) {
    // With a NaN or infinite angle no degree can be rounded, so nothing is painted.
    if (!std::isfinite(StartAngle) || !std::isfinite(EndAngle)) return;
    const Integer D = Z1 - Z0;
    const Double StartDeg = StartAngle * 180 / M_PI, EndDeg = EndAngle * 180 / M_PI;
    // Refusing angles beyond a million degrees keeps the rounded values well inside Integer range.
    if (std::fabs(StartDeg) > 1e6 || std::fabs(EndDeg) > 1e6) return;
    const Integer Start = RoundToPixel(StartDeg);
    Integer End = RoundToPixel(EndDeg);
    // A sweep that crosses zero is unwrapped: Start 350 and End 10 give End 370, a sweep of 20.
    if (Start > End) End += 360;
    // A sweep beyond a full turn would only paint the same edges again.
    if (End - Start > 360) End = Start + 360;
    // Sweep lies in 0..360, and each of its degrees becomes one edge point.
    const Integer Sweep = End - Start;
    const bool Transparent = Transparency > 0;
    const bool Donut = DonutPercent > 0;
    const bool Bevel = BevelPercent > 0;

    // R1 bounds the top ellipse and R2 the bottom one; RU spans both and is the area of the blend.
    const TRect R1{XCenter - XRadius, YCenter - YRadius, XCenter + XRadius, YCenter + YRadius};
    const TRect R2 = MovedDown(R1, D);
    const TRect RU{R1.Left, R1.Top, R1.Right, R2.Bottom};
    TRect R4, R5, RB1, RB2;
    if (Donut) {
        // DonutPercent 50 with XRadius 100 gives HX 50, a hole half the width of the slice.
        const Integer HX = RoundToPixel(DonutPercent * XRadius * 0.01);
        const Integer HY = RoundToPixel(DonutPercent * YRadius * 0.01);
        R4 = TRect{XCenter - HX, YCenter - HY, XCenter + HX, YCenter + HY};
        R5 = MovedDown(R4, D);
    }
    if (Bevel) {
        // BevelPercent 20 of a depth of 30 gives Bev 6: the top ellipse shrinks by 6 on each side
        // (RB1), and the rim starts 6 lower (RB2).
        const Double Bev = BevelPercent * D * 0.01;
        RB1 = TRect{RoundToPixel(XCenter - (XRadius - Bev)), RoundToPixel(YCenter - (YRadius - Bev)),
                    RoundToPixel(XCenter + (XRadius - Bev)), RoundToPixel(YCenter + (YRadius - Bev))};
        RB2 = MovedDown(R1, RoundToPixel(Bev));
    }
    // The centres are projected like the edge points: not at all for a flat slice.
    auto Project = [&](Integer X, Integer Y) {
        // A slice with D 0 has its centres left unprojected.
        return D != 0 ? Calculate3DPosition(X, Y, D) : TPoint{X, Y};
    };
    const TPoint TopCentre = Project(XCenter, YCenter);
    const TPoint BottomCentre = Project(XCenter, YCenter + D);
    // Gives the point of ellipse R at the whole degree Angle, at depth D.
    auto At = [&](const TRect& R, Integer Angle) { return PointFromCircle(R, Angle, D, false); };

    TPointArray Face;
    auto AddArc = [&](const TRect& R, Integer A, Integer B) {
        // Walks from A to B inclusive in either direction, adding |B - A| + 1 points. An arc out
        // along one edge and back along another closes a band.
        const Integer Step = A <= B ? 1 : -1;
        for (Integer K = A;; K += Step) {
            Face.push_back(At(R, K));
            if (K == B) break;
        }
    };
    auto Flush = [&] {
        // Polygon takes the last index, hence size - 1. Clearing Face lets each shape start empty.
        if (!Face.empty()) Polygon(Face.data(), static_cast<Integer>(Face.size()) - 1);
        Face.clear();
    };

    auto FlatFace = [&](const TRect& Outer, const TRect& Hole, const TPoint& Centre) {
        // A partial solid slice is closed through the centre. A full disc is only the ellipse. A
        // donut is closed by the hole's arc taken backwards.
        if (Sweep < 360 && !Donut) Face.push_back(Centre);
        AddArc(Outer, Start, End);
        if (Donut)
            AddArc(Hole, End, Start);
        else if (Sweep < 360)
            Face.push_back(Centre);
        Flush();
    };
    auto TopFace = [&] { FlatFace(Bevel ? RB1 : R1, R4, TopCentre); };
    auto BottomFace = [&] { FlatFace(R2, R5, BottomCentre); };

    auto Side = [&](Integer Angle) {
        // A full turn has no cut faces. Sides are drawn only when asked for, or when the slice is
        // see-through.
        if (Sweep >= 360 || !(DrawSides || Transparent)) return;
        const TPoint HoleTop = Donut ? At(R4, Angle) : TopCentre;
        const TPoint HoleBottom = Donut ? At(R5, Angle) : BottomCentre;
        if (Bevel) {
            // The bevel adds a chamfer corner to the outer edge, so this side has five points.
            Face = {HoleTop, At(RB1, Angle), At(RB2, Angle), At(R2, Angle), HoleBottom};
            Flush();
        } else {
            // Without a bevel the four corners go into PlanePoints for PolygonFour.
            PlanePoints[0] = HoleTop;
            PlanePoints[1] = At(R1, Angle);
            PlanePoints[2] = At(R2, Angle);
            PlanePoints[3] = HoleBottom;
            PolygonFour();
        }
    };

    // The outer top points at the two ends. Their Y, compared with the top centre's Y, picks the
    // rim parts and the order below.
    const TPoint S = At(R1, Start), E = At(R1, End);
    auto InnerRim = [&] {
        if (!Donut) return;
        // When the slice is opaque, both ends lie below the top centre and the sweep is under 180,
        // the inner rim is not painted.
        if (!Transparent && S.Y >= TopCentre.Y && E.Y >= TopCentre.Y && Sweep < 180) return;
        AddArc(R4, Start, End);
        AddArc(R5, End, Start);
        Flush();
    };
    auto BevelBand = [&] {
        if (!Bevel) return;
        AddArc(RB1, Start, End);
        AddArc(RB2, End, Start);
        Flush();
    };
    auto Band = [&](Integer A, Integer B) {
        // One strip of the outer rim from A to B. It runs from the chamfer's lower edge (or the
        // top edge) down to the bottom edge.
        AddArc(Bevel ? RB2 : R1, A, B);
        AddArc(R2, B, A);
        Flush();
    };
    auto OuterRim = [&] {
        // When the slice is opaque, both ends lie above the centre and the sweep is under 180,
        // only the chamfer is painted.
        if (!Transparent && S.Y < TopCentre.Y && E.Y < TopCentre.Y && Sweep < 180) {
            BevelBand();
            return;
        }
        // s is Start in 0..359, so -30 gives 330. Then e wraps past 360: s 330 with Sweep 60 gives
        // e 30.
        const Integer s = ((Start % 360) + 360) % 360;
        Integer e = s + Sweep;
        if (e > 360) e -= 360;
        const bool SBelow = S.Y > TopCentre.Y, SAbove = S.Y < TopCentre.Y;
        const bool EBelow = E.Y > TopCentre.Y, EAbove = E.Y < TopCentre.Y;
        if (SBelow && EAbove) {
            // For s 330 and e 30: Band(330, 360), plus Band(0, 30) when see-through.
            if (Transparent) Band(0, e);
            if (s > 0) Band(s, 360);
            BevelBand();
        } else if (SAbove && EBelow) {
            if (Transparent) Band(s, 180);
            Band(180, e);
            BevelBand();
        } else if (!SAbove && EBelow && Sweep > 180) {
            Band(0, 180);
            Band(180, e);
            if (s > 0) Band(s, 360);
            // The chamfer too: without it the background shows between top and rim.
            BevelBand();
        } else {
            // A wrapped range is unwrapped: s 300 and e 20 give Band(300, 380).
            Band(s, e < s ? e + 360 : e);
            BevelBand();
        }
    };

    // Ender holds a reference to Blend, so it also ends a blend begun after it. Its destructor
    // ends the blend on any exit, including a throw.
    TZelBlend* Blend = nullptr;
    struct TEnd {
        TZelCanvas3D* C;
        TZelBlend*& B;
        ~TEnd() {
            if (B) C->EndBlending(B);
        }
    } Ender{this, Blend};
    if (Transparent) {
        // A see-through slice paints its bottom face first, inside a blend over RU.
        Blend = BeginBlending(RU, Transparency);
        BottomFace();
    }

    // The colour of the sides is the solid brush's colour, or else the back colour.
    const TColor Color =
        (Brush && Brush->GetStyle() == bsSolid) ? Brush->GetColor() : GetBackColor();
    // The pen is darkened only when it had the fill colour, so outlines match the darker sides.
    const bool PenFollows = Pen && Pen->GetColor() == Color;
    if (DarkSides) {
        InternalDark(Color, 32);
        if (PenFollows) Pen->SetColor(ApplyDark(Color, 32));
    }

    // LeftOfEnd is TopCentre.X < E.X, and RightOfStart is TopCentre.X > S.X.
    const bool LeftOfEnd = TopCentre.X<E.X, RightOfStart = TopCentre.X> S.X;
    const bool Wide = Sweep > 180;
    // Each branch is an order of painting: later parts overdraw earlier ones.
    if (LeftOfEnd && (RightOfStart || Wide)) {
        InnerRim(), Side(Start), Side(End), OuterRim();
    } else if (LeftOfEnd) {
        Side(End), InnerRim(), OuterRim(), Side(Start);
    } else if (RightOfStart && Wide) {
        InnerRim(), Side(End), Side(Start), OuterRim();
    } else if (RightOfStart) {
        Side(Start), InnerRim(), OuterRim(), Side(End);
    } else if (Wide) {
        InnerRim(), Side(End), OuterRim(), Side(Start);
    } else {
        InnerRim(), OuterRim(), Side(Start), Side(End);
    }

    // The colours are restored before the top face, so the top keeps the undarkened colour.
    if (DarkSides) {
        if (Brush && Brush->GetStyle() == bsSolid)
            Brush->SetColor(Color);
        else
            SetBackColor(Color);
        if (PenFollows) Pen->SetColor(Color);
    }
    // An opaque top is painted last, over the rims and sides. A see-through slice has no top face.
    if (!Transparent) TopFace();
    if (Bevel) DrawLighting(EdgeStyle, D, RB1, RB2, R4, Start, End, TopCentre, Donut);
}
