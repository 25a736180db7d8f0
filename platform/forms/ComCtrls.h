/*
 * Declares TProgressBar, a windowed control shown with the platform's progress widget. Min, Max,
 * Position, Step and orientation live in fields. Every change to Min, Max or Position goes through
 * SetRange or SetPosition, which clamp the position and pass the values to the widget once it
 * exists.
 */
#pragma once
// The progress bar.
#include "platform/forms/Controls.h"

ZEL_ENUM(TProgressBarOrientation, pbHorizontal, pbVertical)

// A progress bar (the platform's own) showing Position between Min and Max.
class TProgressBar : public TWinControl {
    ZEL_CLASS(TProgressBar, TWinControl)
public:
    explicit TProgressBar(TComponent* AOwner);

    Integer GetMin() const { return FMin; }
    // Both bounds go through SetRange, so changing either one clamps Position again.
    void SetMin(Integer Value) { SetRange(Value, FMax); }
    Integer GetMax() const { return FMax; }
    void SetMax(Integer Value) { SetRange(FMin, Value); }
    // Kept within Min..Max.
    Integer GetPosition() const { return FPosition; }
    void SetPosition(Integer Value);
    Integer GetStep() const { return FStep; }
    void SetStep(Integer Value) { FStep = Value; }
    // StepIt and StepBy go through SetPosition, so stepping past Max stops at Max and a negative
    // step stops at Min.
    void StepIt() { SetPosition(FPosition + FStep); }
    void StepBy(Integer Delta) { SetPosition(FPosition + Delta); }
    bool GetSmooth() const { return FSmooth; }
    void SetSmooth(bool Value);
    TProgressBarOrientation GetOrientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation Value);

    static void Publish(TPublisher<TProgressBar>& P);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;
    // Returning true makes TControl's ColorChanged and FontChanged apply the colour and font to
    // the widget's palette and font.
    bool PassesEventsOn() const override { return true; }

private:
    void SetRange(Integer AMin, Integer AMax);
    void Apply();
    Integer FMin = 0;
    Integer FMax = 100;
    Integer FPosition = 0;
    Integer FStep = 10;
    bool FSmooth = false;
    TProgressBarOrientation FOrientation = pbHorizontal;
};
