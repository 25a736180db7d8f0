#pragma once
// The editor window of visual blocks: a form that shows one block and tells its owner when
// the user changed something.
#include "platform/forms/Forms.h"

class TVisualBlock;

class TVisualEditor : public TForm {
    ZEL_CLASS(TVisualEditor, TForm)
public:
    explicit TVisualEditor(TComponent* AOwner) : TForm(AOwner) {}

    // Shows Block's settings; empty here.
    virtual void RefreshBlock(TVisualBlock* Block);
    // Fires OnDirty when it is set.
    void MarkDirty();

    TNotifyEvent OnDirty;
};
