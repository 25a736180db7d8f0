// Start-up and shut-down of the 3D point unit: its series in the gallery.
#include "chart/core/Zelproco.h"
#include "chart/core/chart/Registries.h"
#include "chart/series/ZelPoin3.h"

namespace {
// Set by the start-up, cleared by the shut-down: each takes effect only once.
Integer Poin3InitCount = 0;
} // namespace

void ZelPoin3_Initialize() {
    if (Poin3InitCount++ != 0) return;
    RegisterZelSeries(TPoint3DSeries::StaticClass(), &ZelMsg_GalleryPoint3D, &ZelMsg_Gallery3D, 1);
    RegisterZelSeries(TBubble3DSeries::StaticClass(), &ZelMsg_GalleryBubble3D, &ZelMsg_Gallery3D,
                      1);
}

void ZelPoin3_Finalize() {
    if (Poin3InitCount == 0) return;
    Poin3InitCount = 0;
    UnRegisterZelSeries({TPoint3DSeries::StaticClass(), TBubble3DSeries::StaticClass()});
}
