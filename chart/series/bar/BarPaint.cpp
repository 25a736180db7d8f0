// The canvas work of one bar: shapes of the bar styles, the flat rectangle, bevel and ticks.
#include "chart/series/bar/BarPaint.h"

#include <cmath>
#include <cstdlib>

namespace {

bool IsRectangleStyle(TBarStyle Style) {
    return Style == bsRectangle || Style == bsRectGradient || Style == bsBevel ||
           Style == bsRoundRectangle;
}

} // namespace

// Only the value end gets round corners: the rounded rectangle is clipped so its far end never
// shows, and the square rectangle covers that far end. Example: vertical Bar {0,10,20,100} with
// RoundSize 16 gives d=90 and s=8, so Plain is {0,18,20,100} and Rounded is {0,10,20,93}; the two
// overlap between 18 and 93.
void BarValueEndClips(bool Vertical, const TRect& Bar, Integer RoundSize, TRect& Plain,
                      TRect& Rounded) {
    const Integer L = Bar.Left, T = Bar.Top, R = Bar.Right, B = Bar.Bottom;
    // d is the bar length along the value axis, whichever of its two edges holds the larger
    // coordinate.
    const Integer d = Vertical ? std::abs(B - T) : std::abs(R - L);
    const Integer h = d / 2;
    // k truncates half the corner size while K rounds it, so an odd size such as 15 gives k 7 and
    // K 8; for 16 both are 8.
    const Integer k = RoundSize / 2;
    const Integer K = static_cast<Integer>(std::nearbyint(RoundSize / 2.0));
    // A bar shorter than the corner size gets clips built from half its length, so the two regions
    // still meet near its middle: d=10 with RoundSize 16 makes s 5 instead of 8.
    const bool Short = d < RoundSize;
    if (Vertical) {
        // With Top at or above Bottom the value end is Top: Plain starts s below it and Rounded
        // stops s-1 above Bottom.
        if (T <= B) {
            const Integer s = Short ? h : k;
            Plain = TRect{L, T + s, R, B};
            Rounded = TRect{L, T, R, B - s + 1};
        } else if (Short) {
            // Short bar with Top below Bottom: Plain stops h-1 short of Top and Rounded stops h+1
            // away from Bottom.
            Plain = TRect{L, T - h + 1, R, B};
            Rounded = TRect{L, T, R, B + h + 1};
        } else {
            // Longer bar with Top below Bottom: Plain runs from Bottom to K+1 short of Top and
            // reaches one pixel further left, and Rounded runs from K-1 past Bottom up to Top.
            Plain = TRect{L - 1, B, R, T - K - 1};
            Rounded = TRect{L, B + K - 1, R, T};
        }
    } else if (L < R) {
        // Horizontal bars have their value end on Right. Example: Bar {0,0,90,20} with RoundSize
        // 16 gives s=8, Plain {0,0,83,20} and Rounded {7,0,90,20}.
        const Integer s = Short ? h : k;
        Plain = TRect{L, T, R - s + 1, B};
        Rounded = TRect{L + s - 1, T, R, B};
    } else if (Short) {
        Plain = TRect{L, T, R + h - 1, B};
        Rounded = TRect{L - h + 1, T, R, B};
    } else {
        // Reversed horizontal bar longer than the corner: Plain runs from k-1 past Right to Left
        // and Rounded from Right to k-1 short of Left, both given with the smaller x first.
        Plain = TRect{R + k - 1, T, L, B};
        Rounded = TRect{R, T, L - k + 1, B};
    }
}

// Draws with the canvas's current brush and pen. With a solid brush it first adapts the pen so
// zero-sized or very thin bars still show in the fill colour; these pen and brush changes stay on
// the canvas after the call.
void TBarPainter::BarRectangle(Integer Left, Integer Top, Integer Right, Integer Bottom,
                               bool Round) {
    TCanvas3D* C = Canvas;
    if (C->Brush->GetStyle() == bsSolid) {
        C->Pen->SetWidth(PenWidth);
        // Used by both thin cases: the outline takes the fill colour, and a clear pen is switched
        // to solid so that the outline is drawn at all.
        auto PenInBrushColour = [C] {
            C->Pen->SetColor(C->Brush->GetColor());
            if (C->Pen->GetStyle() == psClear) C->Pen->SetStyle(psSolid);
        };
        if (Right == Left || Top == Bottom) {
            // A bar without width or length is a line in its fill colour.
            PenInBrushColour();
            C->Line(Left, Top, Right, Bottom);
        } else if (PenWidth > std::abs(Right - Left) || PenWidth > std::abs(Bottom - Top)) {
            // Thinner than the pen: the outline alone paints it.
            PenInBrushColour();
            // The brush stays clear for the rectangle draw below, so only the pen paints; for
            // example PenWidth 3 on a bar 2 pixels wide.
            C->Brush->SetStyle(bsClear);
        }
    }
    // Every path, the zero-sized line included, still reaches one of the rectangle draws below.
    const TRect Bar{Left, Top, Right, Bottom};
    // Round false or brNone gives square corners; brBothEnds rounds all four corners of the whole
    // bar.
    if (!Round || BarRound == brNone) {
        C->Rectangle(Left, Top, Right, Bottom);
    } else if (BarRound == brBothEnds) {
        C->RoundRect(OrientRectangle(Bar), RoundSize, RoundSize);
    } else {
        // Any other BarRound rounds only the value end: the square rectangle is drawn inside
        // Plain, then the rounded one inside Rounded, each clip removed before the next is set.
        TRect Plain, Rounded;
        BarValueEndClips(Vertical, Bar, RoundSize, Plain, Rounded);
        C->ClipRectangle(OrientRectangle(Plain));
        C->Rectangle(Left, Top, Right, Bottom);
        C->UnClipRectangle();
        C->ClipRectangle(OrientRectangle(Rounded));
        C->RoundRect(OrientRectangle(Bar), RoundSize, RoundSize);
        C->UnClipRectangle();
    }
}

// Vertical bars span Bounds from Left to Right across and StartPos to EndPos along the value axis;
// horizontal bars swap those roles. In 3D each style becomes a solid between StartZ and EndZ, in
// 2D a flat figure; the inverted styles pass EndPos and StartPos in swapped order.
void TBarPainter::Shape(TBarStyle Style, Integer StartPos, Integer EndPos) {
    TCanvas3D* C = Canvas;
    const TRect& R = Bounds;
    if (Vertical) {
        // M is the centre line across the bar and W its full width; the arrows and the 2D
        // triangles are built on them.
        const Integer M = (R.Left + R.Right) / 2;
        const Integer W = R.Right - R.Left;
        if (Is3D) {
            switch (Style) {
            case bsRectangle:
            case bsRectGradient:
            case bsBevel:
            case bsRoundRectangle:
                // All four rectangle styles become the same cube here, without their gradient,
                // bevel or rounding.
                C->Cube(R.Left, R.Right, StartPos, EndPos, StartZ, EndZ, Dark3D);
                break;
            case bsPyramid:
                C->Pyramid(true, R.Left, StartPos, R.Right, EndPos, StartZ, EndZ, Dark3D);
                break;
            case bsInvPyramid:
                C->Pyramid(true, R.Left, EndPos, R.Right, StartPos, StartZ, EndZ, Dark3D);
                break;
            case bsCilinder:
                C->Cylinder(true, R.Left, StartPos, R.Right, EndPos, StartZ, EndZ, Dark3D);
                break;
            case bsSlantCube: {
                // Four is in scope only for the Cylinder call below, which is otherwise the same
                // call as bsCilinder's.
                TCylinderSides Four(4);
                C->Cylinder(true, R.Left, StartPos, R.Right, EndPos, StartZ, EndZ, Dark3D);
                break;
            }
            case bsEllipse:
                // The ellipse fills the whole Bounds at the single depth MiddleZ and ignores
                // StartPos and EndPos.
                C->EllipseWithZ(R.Left, R.Top, R.Right, R.Bottom, MiddleZ);
                break;
            case bsArrow:
                // The arrow's two points run from EndPos to StartPos on the centre line;
                // bsInvArrow gives them the other way round.
                C->Arrow(true, TPoint{M, EndPos}, TPoint{M, StartPos}, W, W / 2, StartZ, EndZ, 50);
                break;
            case bsInvArrow:
                C->Arrow(true, TPoint{M, StartPos}, TPoint{M, EndPos}, W, W / 2, StartZ, EndZ, 50);
                break;
            case bsCone:
                C->Cone(true, R.Left, StartPos, R.Right, EndPos, StartZ, EndZ, Dark3D,
                        ConePercent);
                break;
            case bsInvCone:
                C->Cone(true, R.Left, EndPos, R.Right, StartPos, StartZ, EndZ, Dark3D,
                        ConePercent);
                break;
            case bsDiamond:
                C->Diamond(R.Left, StartPos, R.Right, EndPos, StartZ, EndZ);
                break;
            // bsCustom draws nothing in this method.
            case bsCustom:
                break;
            }
            return;
        }
        switch (Style) {
        case bsRectangle:
        case bsRectGradient:
        case bsBevel:
        case bsRoundRectangle:
            // Only bsRoundRectangle asks for rounding; BarRound then decides which corners are
            // round.
            BarRectangle(R, Style == bsRoundRectangle);
            break;
        case bsPyramid:
        case bsCone:
            // Pyramid and cone share one 2D triangle: its apex is at the centre of the StartPos
            // edge and its base spans the full width at EndPos; the inverted styles flip it.
            C->Polygon({TPoint{R.Left, EndPos}, TPoint{M, StartPos}, TPoint{R.Right, EndPos}});
            break;
        case bsInvPyramid:
        case bsInvCone:
            C->Polygon({TPoint{R.Left, StartPos}, TPoint{M, EndPos}, TPoint{R.Right, StartPos}});
            break;
        case bsCilinder:
            // A flat cylinder is just the square rectangle.
            BarRectangle(R, false);
            break;
        case bsSlantCube:
            BarRectangle(R, false);
            // A flat slant cube is the rectangle plus a line down its centre M from Top to Bottom.
            C->DoVertLine(M, R.Top, R.Bottom);
            break;
        case bsEllipse:
            C->Ellipse(R);
            break;
        case bsArrow:
            // The 2D arrow lies on the single MiddleZ plane instead of spanning StartZ to EndZ.
            C->Arrow(true, TPoint{M, EndPos}, TPoint{M, StartPos}, W, W / 2, MiddleZ);
            break;
        case bsInvArrow:
            C->Arrow(true, TPoint{M, StartPos}, TPoint{M, EndPos}, W, W / 2, MiddleZ);
            break;
        case bsDiamond:
            C->Diamond(R.Left, StartPos, R.Right, EndPos, StartZ, EndZ);
            break;
        case bsCustom:
            break;
        }
        return;
    }

    // Horizontal bars take M and W from Top and Bottom, and StartPos and EndPos run along x.
    const Integer M = (R.Top + R.Bottom) / 2;
    const Integer W = R.Bottom - R.Top;
    if (Is3D) {
        switch (Style) {
        case bsRectangle:
        case bsRectGradient:
        case bsBevel:
        case bsRoundRectangle:
            C->Cube(StartPos, EndPos, R.Top, R.Bottom, StartZ, EndZ, Dark3D);
            break;
        case bsPyramid:
            C->Pyramid(false, StartPos, R.Top, EndPos, R.Bottom, StartZ, EndZ, Dark3D);
            break;
        case bsInvPyramid:
            C->Pyramid(false, EndPos, R.Top, StartPos, R.Bottom, StartZ, EndZ, Dark3D);
            break;
        case bsCilinder:
            C->Cylinder(false, StartPos, R.Top, EndPos, R.Bottom, StartZ, EndZ, Dark3D);
            break;
        case bsSlantCube: {
            TCylinderSides Four(4);
            C->Cylinder(false, StartPos, R.Top, EndPos, R.Bottom, StartZ, EndZ, Dark3D);
            break;
        }
        case bsEllipse:
            C->EllipseWithZ(R.Left, R.Top, R.Right, R.Bottom, MiddleZ);
            break;
        case bsArrow:
            C->Arrow(true, TPoint{StartPos, M}, TPoint{EndPos, M}, W, W / 2, StartZ, EndZ, 50);
            break;
        case bsInvArrow:
            C->Arrow(true, TPoint{EndPos, M}, TPoint{StartPos, M}, W, W / 2, StartZ, EndZ, 50);
            break;
        case bsCone:
            C->Cone(false, StartPos, R.Top, EndPos, R.Bottom, StartZ, EndZ, Dark3D, ConePercent);
            break;
        case bsInvCone:
            C->Cone(false, EndPos, R.Top, StartPos, R.Bottom, StartZ, EndZ, Dark3D, ConePercent);
            break;
        case bsDiamond:
            C->Diamond(StartPos, R.Top, EndPos, R.Bottom, StartZ, EndZ);
            break;
        case bsCustom:
            break;
        }
        return;
    }
    switch (Style) {
    case bsRectangle:
    case bsRectGradient:
    case bsBevel:
    case bsRoundRectangle:
        BarRectangle(R, Style == bsRoundRectangle);
        break;
    case bsPyramid:
    case bsCone:
        // The horizontal triangle has its base across the StartPos edge and its apex at EndPos,
        // the opposite end from the vertical triangle.
        C->Polygon({TPoint{StartPos, R.Top}, TPoint{EndPos, M}, TPoint{StartPos, R.Bottom}});
        break;
    case bsInvPyramid:
    case bsInvCone:
        C->Polygon({TPoint{EndPos, R.Top}, TPoint{StartPos, M}, TPoint{EndPos, R.Bottom}});
        break;
    case bsCilinder:
        BarRectangle(R, false);
        break;
    case bsSlantCube:
        BarRectangle(R, false);
        // The slant-cube line now runs across the bar at M.
        C->DoHorizLine(R.Left, R.Right, M);
        break;
    case bsEllipse:
        C->Ellipse(R);
        break;
    case bsArrow:
        C->Arrow(true, TPoint{StartPos, M}, TPoint{EndPos, M}, W, W / 2, MiddleZ);
        break;
    case bsInvArrow:
        C->Arrow(true, TPoint{EndPos, M}, TPoint{StartPos, M}, W, W / 2, MiddleZ);
        break;
    case bsDiamond:
        C->Diamond(StartPos, R.Top, EndPos, R.Bottom, StartZ, EndZ);
        break;
    case bsCustom:
        break;
    }
}

// Nothing is drawn on a 3D view that is not orthogonal. When the pen shows, the frame is inset by
// PenWidth so it sits inside the outline, and in 3D the right and bottom edges move back out by
// one pixel. Example: Bounds {0,0,40,100}, PenWidth 1, 3D gives {1,1,40,100}.
void TBarPainter::Bevel(TColor Color, Integer BevelSize) {
    if (Is3D && !Orthogonal) return;
    TRect R = Bounds;
    if (PenVisible) {
        R.Left += PenWidth;
        R.Top += PenWidth;
        R.Right -= PenWidth;
        R.Bottom -= PenWidth;
        if (Is3D) {
            ++R.Right;
            ++R.Bottom;
        }
    }
    // Color is lightened by DarkerColorQuantity for the first shade and darkened by
    // DarkColorQuantity for the second.
    Canvas->Frame3D(R, ApplyBright(Color, DarkerColorQuantity), ApplyDark(Color, DarkColorQuantity),
                    BevelSize);
}

void TBarPainter::TickLines(const std::vector<Integer>& Ticks, Integer StartPos, Integer EndPos,
                            TBarStyle Style) {
    // Ticks need no order. A tick equal to StartPos or EndPos is skipped, so no line lies on a bar
    // end; a repeated tick is drawn once per occurrence.
    for (Integer T : Ticks)
        if (StartPos < T && T < EndPos) TickLine(T, Style);
}

// For the rectangle styles the line crosses the whole bar on the front plane StartZ; bsArrow gets
// a line over the middle half at MiddleZ; every other style gets no cross line. In 3D the
// rectangle styles also get a line along the depth.
void TBarPainter::TickLine(Integer Position, TBarStyle Style) {
    TCanvas3D* C = Canvas;
    const TRect& R = Bounds;
    const bool Flat = IsRectangleStyle(Style);
    if (Vertical) {
        if (Flat) {
            C->HorizLine3D(R.Left, R.Right, Position, StartZ);
        } else if (Style == bsArrow) {
            // q is a quarter of the width: a width of 40 gives q 10 and a line from Left+10 to
            // Right-10.
            const Integer q = (R.Right - R.Left) / 4;
            C->HorizLine3D(R.Left + q, R.Right - q, Position, MiddleZ);
        }
        if (!Is3D || !Flat) return;
        // Along the depth on the side face that shows.
        if (!ZelCull(C->Calculate3DPosition(R.Right, R.Bottom, StartZ),
                     C->Calculate3DPosition(R.Right, R.Bottom, EndZ),
                     C->Calculate3DPosition(R.Right, R.Top, EndZ)))
            C->ZLine3D(R.Right, Position, StartZ, EndZ);
        else if (ZelCull(C->Calculate3DPosition(R.Left, R.Bottom, StartZ),
                         C->Calculate3DPosition(R.Left, R.Bottom, EndZ),
                         C->Calculate3DPosition(R.Left, R.Top, EndZ)))
            C->ZLine3D(R.Left, Position, StartZ, EndZ);
        return;
    }
    // Horizontal bars get the same choices as vertical lines, with q taken from the height.
    if (Flat) {
        C->VertLine3D(Position, R.Top, R.Bottom, StartZ);
    } else if (Style == bsArrow) {
        const Integer q = (R.Bottom - R.Top) / 4;
        C->VertLine3D(Position, R.Top + q, R.Bottom - q, MiddleZ);
    }
    // Only a 3D rectangle style goes on to the depth line, drawn at Bottom or Top as ZelCull
    // decides on the projected corners of the top and bottom faces.
    if (!Is3D || !Flat) return;
    if (!ZelCull(C->Calculate3DPosition(R.Left, R.Top, StartZ),
                 C->Calculate3DPosition(R.Left, R.Top, EndZ),
                 C->Calculate3DPosition(R.Right, R.Top, EndZ)))
        C->ZLine3D(Position, R.Bottom, StartZ, EndZ);
    else if (ZelCull(C->Calculate3DPosition(R.Left, R.Bottom, StartZ),
                     C->Calculate3DPosition(R.Left, R.Bottom, EndZ),
                     C->Calculate3DPosition(R.Right, R.Bottom, EndZ)))
        C->ZLine3D(Position, R.Top, StartZ, EndZ);
}
