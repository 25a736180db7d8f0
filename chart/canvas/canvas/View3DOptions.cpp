// 3D view settings.
#include "chart/canvas/canvas/View3DOptions.h"
#include "chart/canvas/canvas/Geometry.h"
#include "platform/forms/Controls.h"

#include <cmath>

namespace {
// RoundEven passes the value to std::nearbyint, which rounds in the current floating-point
// rounding mode. In the default round-to-nearest mode, halves go to the even neighbour: 2.5 gives
// 2 and 3.5 gives 4. Every Integer getter below reports its held Double through it, so a value set
// as 344.6 reads back as 345.
Integer RoundEven(Double V) {
    return static_cast<Integer>(std::nearbyint(V));
}
} // namespace

TView3DOptions::TView3DOptions(TWinControl* AParent) : Parent(AParent) {}

// With no Parent, a setter still stores its new value but nothing is redrawn.
void TView3DOptions::Repaint() {
    if (Parent != nullptr) Parent->Invalidate();
}

Integer TView3DOptions::GetElevation() const {
    return RoundEven(FElevation);
}
Integer TView3DOptions::GetRotation() const {
    return RoundEven(FRotation);
}
Integer TView3DOptions::GetTilt() const {
    return RoundEven(FTilt);
}
Integer TView3DOptions::GetHorizOffset() const {
    return RoundEven(FHorizOffset);
}
Integer TView3DOptions::GetVertOffset() const {
    return RoundEven(FVertOffset);
}
Integer TView3DOptions::GetZoom() const {
    return RoundEven(FZoom);
}

// Each setter here compares with the held value first, so assigning an equal value neither
// repaints nor fires an event. The Integer setters in the header widen their argument to Double
// and end up in these.
void TView3DOptions::SetElevationF(Double Value) {
    if (FElevation == Value) return;
    FElevation = Value;
    Repaint();
}

void TView3DOptions::SetRotationF(Double Value) {
    if (FRotation == Value) return;
    FRotation = Value;
    Repaint();
}

void TView3DOptions::SetTiltF(Double Value) {
    if (FTilt == Value) return;
    FTilt = Value;
    Repaint();
}

// OnScrolled fires after the repaint request, with true for the horizontal offset only.
void TView3DOptions::SetHorizOffsetF(Double Value) {
    if (FHorizOffset == Value) return;
    FHorizOffset = Value;
    Repaint();
    if (OnScrolled) OnScrolled(true);
}

void TView3DOptions::SetVertOffsetF(Double Value) {
    if (FVertOffset == Value) return;
    FVertOffset = Value;
    Repaint();
    if (OnScrolled) OnScrolled(false);
}

// A Z offset change is reported to OnScrolled as false, the same as a vertical scroll.
void TView3DOptions::SetZOffset(Double Value) {
    if (FZOffset == Value) return;
    FZOffset = Value;
    Repaint();
    if (OnScrolled) OnScrolled(false);
}

void TView3DOptions::SetZoomF(Double Value) {
    if (FZoom == Value) return;
    // The event fires before FZoom is stored, so a handler that calls GetZoom still sees the old
    // zoom, while NewZoom carries the new one rounded (149.5 gives 150).
    if (OnChangedZoom) OnChangedZoom(RoundEven(Value));
    FZoom = Value;
    Repaint();
}

void TView3DOptions::SetPerspective(Integer Value) {
    // Only the upper bound is clamped, and negative values pass through. The clamp comes before
    // the equality test, so setting 120 while 100 is held changes nothing and does not repaint.
    if (Value > 100) Value = 100;
    if (FPerspective == Value) return;
    FPerspective = Value;
    Repaint();
}

void TView3DOptions::SetFontZoom(Integer Value) {
    if (FFontZoom == Value) return;
    FFontZoom = Value;
    Repaint();
}

void TView3DOptions::SetOrthoAngle(Integer Value) {
    if (FOrthoAngle == Value) return;
    FOrthoAngle = Value;
    Repaint();
}

void TView3DOptions::SetOrthogonal(bool Value) {
    if (FOrthogonal == Value) return;
    FOrthogonal = Value;
    Repaint();
}

void TView3DOptions::SetZoomText(TCanvasZoomText Value) {
    if (FZoomText == Value) return;
    FZoomText = Value;
    Repaint();
}

Double TView3DOptions::CalcOrthoRatio() const {
    if (!FOrthogonal) return 1;
    Integer A = FOrthoAngle;
    // The angle folds back around 90: 135 becomes 45 and 180 becomes 0. Values below 0 are not
    // folded.
    if (A > 90) A = 180 - A;
    // The same slope the projection draws depth with: a cosine below 0.01 (depth drawn
    // straight up) gives 1, not a near-infinite tangent.
    const Double R = A * ZelPiStep;
    const Double C = std::cos(R);
    return C < 0.01 ? 1 : std::sin(R) / C;
}

// The values are copied straight into the fields, bypassing the setters, so nothing repaints and
// neither OnScrolled nor OnChangedZoom fires. Parent, the events, KeptOwn and the read flag keep
// their own values. A source of any other type goes to TPersistent::Assign.
void TView3DOptions::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TView3DOptions*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FElevation = S->FElevation;
    FFontZoom = S->FFontZoom;
    FHorizOffset = S->FHorizOffset;
    FOrthoAngle = S->FOrthoAngle;
    FOrthogonal = S->FOrthogonal;
    FPerspective = S->FPerspective;
    FRotation = S->FRotation;
    FTilt = S->FTilt;
    FVertOffset = S->FVertOffset;
    FZoom = S->FZoom;
    FZoomText = S->FZoomText;
}

// The wrapper sets FReadFromLayout before calling the setter and whether or not the setter changes
// anything. As a result, a layout value equal to the current one still marks the view as stored.
template <auto Set> auto TView3DOptions::ReadNoted() {
    return [](TView3DOptions* O, auto Value) {
        if (O->Parent != nullptr && O->Parent->ComponentState.Contains(csReading))
            O->FReadFromLayout = true;
        (O->*Set)(Value);
    };
}

void TView3DOptions::Publish(TPublisher<TView3DOptions>& P) {
    using V = TView3DOptions;
    // Each default repeats the matching field initializer in the header, so the two must change
    // together.
    P.Property("Elevation", &V::GetElevation, ReadNoted<&V::SetElevation>()).Default(345);
    P.Property("FontZoom", &V::GetFontZoom, ReadNoted<&V::SetFontZoom>()).Default(100);
    P.Property("HorizOffset", &V::GetHorizOffset, ReadNoted<&V::SetHorizOffset>()).Default(0);
    P.Property("OrthoAngle", &V::GetOrthoAngle, ReadNoted<&V::SetOrthoAngle>()).Default(45);
    // Usually left out when True (the default); written too while the panel shows another
    // view than its own, so that a layout of a view with every value at its default still
    // stores one.
    P.Property("Orthogonal", &V::GetOrthogonal, ReadNoted<&V::SetOrthogonal>())
        .StoredBy<V>([](V* O) { return !O->FOrthogonal || O->KeptOwn != nullptr; });
    P.Property("Perspective", &V::GetPerspective, ReadNoted<&V::SetPerspective>()).Default(15);
    P.Property("Rotation", &V::GetRotation, ReadNoted<&V::SetRotation>()).Default(345);
    P.Property("Tilt", &V::GetTilt, ReadNoted<&V::SetTilt>()).Default(0);
    P.Property("VertOffset", &V::GetVertOffset, ReadNoted<&V::SetVertOffset>()).Default(0);
    P.Property("Zoom", &V::GetZoom, ReadNoted<&V::SetZoom>()).Default(100);
    P.Property("ZoomText", &V::GetZoomText, ReadNoted<&V::SetZoomText>()).Default(ztManual);
}
