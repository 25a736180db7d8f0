// TProgressBar.
#include "platform/forms/ComCtrls.h"
#include "platform/forms/private/Bridge.h"

#include <QProgressBar>

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    // Without csSetCaption, renaming the bar never sets its text. The default size is 150 by 16.
    ControlStyle -= csSetCaption;
    FWidth = 150;
    FHeight = 16;
}

QWidget* TProgressBar::CreateWidget() {
    return new TControlWidget<QProgressBar>(this);
}

void TProgressBar::InitWidget() {
    TWinControl::InitWidget();
    static_cast<QProgressBar*>(FWidget)->setTextVisible(false);
    // Pushes the stored orientation, range and position onto the newly made widget.
    Apply();
}

void TProgressBar::Apply() {
    // Before the widget exists the cast gives null, and setters only store their values until
    // InitWidget calls Apply.
    auto* B = dynamic_cast<QProgressBar*>(FWidget);
    if (!B) return;
    B->setOrientation(FOrientation == pbVertical ? Qt::Vertical : Qt::Horizontal);
    // A Max below Min is treated as Min, so Min 50 and Max 20 give the range 50..50.
    B->setRange(FMin, std::max(FMin, FMax));
    B->setValue(FPosition);
}

void TProgressBar::SetRange(Integer AMin, Integer AMax) {
    FMin = AMin;
    FMax = AMax;
    // The position is clamped again into the new range.
    FPosition = std::clamp(FPosition, FMin, std::max(FMin, FMax));
    Apply();
}

void TProgressBar::SetPosition(Integer Value) {
    FPosition = std::clamp(Value, FMin, std::max(FMin, FMax));
    Apply();
}

void TProgressBar::SetSmooth(bool Value) {
    FSmooth = Value;
    Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
    FOrientation = Value;
    Apply();
}
