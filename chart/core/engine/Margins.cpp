// Inner margins of framed text boxes.
#include "chart/core/engine/Margins.h"
#include "chart/core/procs/Shapes.h"

#include <cmath>

// Left and Right start at 10, and 10 is also what counts as their unchanged value; no repaint is
// asked for.
TMargins::TMargins(TZelCustomShapeBrushPen* AShape) : FShape(AShape) {
    SetDefaultHoriz(10);
}

void TMargins::Assign(TPersistent* Source) {
    // Anything but margins goes to the base class; the horizontal default is not copied.
    auto* S = dynamic_cast<TMargins*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FLeft = S->FLeft;
    FTop = S->FTop;
    FRight = S->FRight;
    FBottom = S->FBottom;
    FUnits = S->FUnits;
}

// The four setters share this: the shape repaints only when the value really changes and a shape
// is set.
void TMargins::SetValue(Integer& Field, Integer Value) {
    if (Field == Value) return;
    Field = Value;
    if (FShape != nullptr) FShape->Repaint();
}

void TMargins::SetUnits(TMarginUnits Value) {
    if (FUnits == Value) return;
    FUnits = Value;
    if (FShape != nullptr) FShape->Repaint();
}

void TMargins::SetDefaultHoriz(Integer Value) {
    FDefaultHoriz = Value;
    FLeft = Value;
    FRight = Value;
}

// Each size is margin x factor x base, rounded with nearbyint: 10 percent of a 15-pixel font gives
// 10 x 0.02 x 15 = 3, and 10 percent of a 200-pixel width gives 20.
void TMargins::Calculate(Integer Width, Integer Height, Integer FontHeight) {
    const auto Part = [](Integer Margin, Double Factor, Integer Of) {
        return static_cast<Integer>(std::nearbyint(Margin * Factor * Of));
    };
    switch (FUnits) {
    case maPercentFont:
        SizeLeft = Part(FLeft, 0.02, FontHeight);
        SizeTop = Part(FTop, 0.02, FontHeight);
        SizeRight = Part(FRight, 0.02, FontHeight);
        SizeBottom = Part(FBottom, 0.02, FontHeight);
        break;
    case maPercentSize:
        SizeLeft = Part(FLeft, 0.01, Width);
        SizeRight = Part(FRight, 0.01, Width);
        SizeTop = Part(FTop, 0.01, Height);
        SizeBottom = Part(FBottom, 0.01, Height);
        break;
    case maPixels:
        SizeLeft = FLeft;
        SizeTop = FTop;
        SizeRight = FRight;
        SizeBottom = FBottom;
        break;
    }
}

void TMargins::Publish(TPublisher<TMargins>& P) {
    using T = TMargins;
    // Left and Right are stored only when they differ from the horizontal default, which an owner
    // may change; Top and Bottom are compared with a fixed 5.
    P.Property("Left", &T::GetLeft, &T::SetLeft).StoredBy<T>(&T::IsLeftStored);
    P.Property("Top", &T::GetTop, &T::SetTop).Default(5);
    P.Property("Right", &T::GetRight, &T::SetRight).StoredBy<T>(&T::IsRightStored);
    P.Property("Bottom", &T::GetBottom, &T::SetBottom).Default(5);
    P.Property("Units", &T::GetUnits, &T::SetUnits).Default(maPercentFont);
}
