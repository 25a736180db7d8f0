#pragma once
// The common dialogs: the colour dialog (a modal window in which the user picks a colour,
// with sixteen custom colours that the caller keeps between runs).
#include "platform/classes/Components.h"
#include "platform/graphics/Colors.h"

#include <memory>

class TStrings;

ZEL_ENUM(TColorDialogOption, cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor)
using TColorDialogOptions = TSet<TColorDialogOption>;

class TColorDialog : public TComponent {
    ZEL_CLASS(TColorDialog, TComponent)
public:
    explicit TColorDialog(TComponent* AOwner);
    ~TColorDialog() override;

    // The colour shown when the dialog opens, and the one picked after a confirmed run.
    TColor Color = clBlack;
    TColorDialogOptions Options;
    // The custom colours as "ColorA=RRGGBB" ... "ColorP=RRGGBB" lines, the hexadecimal value
    // being the colour as a number (blue in the high byte). Missing lines leave white.
    TStrings* GetCustomColors() const { return FCustomColors.get(); }
    void SetCustomColors(TStrings* Value);

    // Shows the dialog modally; true when the user confirmed. The custom colours are then
    // written back, all sixteen.
    virtual bool Execute();

private:
    std::unique_ptr<TStrings> FCustomColors;
};
