// The editor window of visual blocks.
#include "chart/canvas/canvas/VisualEditor.h"

void TVisualEditor::RefreshBlock(TVisualBlock*) {}

void TVisualEditor::MarkDirty() {
    if (OnDirty) OnDirty(this);
}
