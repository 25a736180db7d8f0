#pragma once
// A push button and a combo box whose owner draws over the standard look after each paint,
// on a canvas over the paint's device context (the class library's custom-paint state).
#include "platform/forms/StdCtrls.h"

class TPaintedButton : public TButton {
    ZEL_CLASS(TPaintedButton, TButton)
public:
    explicit TPaintedButton(TComponent* AOwner) : TButton(AOwner) {}

protected:
    void InitWidget() override;
    // Runs after the standard face is painted; Canvas draws on the button.
    virtual void PaintOver(TCanvas* Canvas);
};

class TPaintedComboBox : public TComboBox {
    ZEL_CLASS(TPaintedComboBox, TComboBox)
public:
    explicit TPaintedComboBox(TComponent* AOwner) : TComboBox(AOwner) {}

    // Width of the dropped-down list: at least the control's width, more when set wider.
    // Both make the window when it does not exist yet.
    Integer GetDroppedWidth();
    void SetDroppedWidth(Integer Value);

protected:
    void InitWidget() override;
    // Runs after the standard look is painted; Canvas draws on the combo box.
    virtual void PaintOver(TCanvas* Canvas);
};
