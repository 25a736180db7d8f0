#pragma once
// The four inner margins of a framed text box, in percent of the font height, percent of the
// box size or pixels, and their pixel sizes for one box at a time.
#include "platform/classes/Classes.h"

class TZelCustomShapeBrushPen;

ZEL_ENUM(TMarginUnits, maPercentFont, maPercentSize, maPixels)

class TMargins : public TPersistent {
    ZEL_CLASS(TMargins, TPersistent)
public:
    // Shape (not owned) repaints when a margin changes.
    explicit TMargins(TZelCustomShapeBrushPen* AShape);
    // From other margins the four values and the units, without a repaint.
    void Assign(TPersistent* Source) override;

    Integer GetLeft() const { return FLeft; }
    void SetLeft(Integer Value) { SetValue(FLeft, Value); }
    Integer GetTop() const { return FTop; }
    void SetTop(Integer Value) { SetValue(FTop, Value); }
    Integer GetRight() const { return FRight; }
    void SetRight(Integer Value) { SetValue(FRight, Value); }
    Integer GetBottom() const { return FBottom; }
    void SetBottom(Integer Value) { SetValue(FBottom, Value); }
    TMarginUnits GetUnits() const { return FUnits; }
    void SetUnits(TMarginUnits Value);

    // Left and Right and their stored default, without a repaint.
    void SetDefaultHoriz(Integer Value);
    Integer GetDefaultHoriz() const { return FDefaultHoriz; }
    bool IsLeftStored() const { return FLeft != FDefaultHoriz; }
    bool IsRightStored() const { return FRight != FDefaultHoriz; }

    // The pixel sizes for a box of Width x Height with text of FontHeight pixels. In percent
    // of the font, 50 is one font height.
    void Calculate(Integer Width, Integer Height, Integer FontHeight);
    Integer SizeLeft = 0;
    Integer SizeTop = 0;
    Integer SizeRight = 0;
    Integer SizeBottom = 0;
    Integer HorizSize() const { return SizeLeft + SizeRight; }
    Integer VertSize() const { return SizeTop + SizeBottom; }

    TZelCustomShapeBrushPen* Shape() const { return FShape; }

    static void Publish(TPublisher<TMargins>& P);

private:
    void SetValue(Integer& Field, Integer Value);
    Integer FLeft = 10;
    Integer FTop = 5;
    Integer FRight = 10;
    Integer FBottom = 5;
    TMarginUnits FUnits = maPercentFont;
    Integer FDefaultHoriz = 10;
    TZelCustomShapeBrushPen* FShape;
};
