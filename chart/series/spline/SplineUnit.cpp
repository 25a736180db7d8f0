/*
 * Registers the smoothing function as a streamable class and in the function gallery at start-up,
 * and removes both registrations in reverse order at finalisation.
 */
#include "chart/texts/Zelconst.h"
#include "chart/core/chart/Registries.h"
#include "chart/series/ZelSpline.h"

void ZelSpline_Initialize() {
    RegisterClass(TSmoothingFunction::StaticClass());
    RegisterZelFunction(TSmoothingFunction::StaticClass(), &ZelMsg_FunctionSmooth,
                        &ZelMsg_GalleryExtended, 1);
}

void ZelSpline_Finalize() {
    UnRegisterZelFunctions({TSmoothingFunction::StaticClass()});
    UnRegisterClasses({TSmoothingFunction::StaticClass()});
}
