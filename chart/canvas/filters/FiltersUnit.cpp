// Start-up and shut-down of the filters unit: the filter classes are registered so that
// streams can find them, and the bitmap rotation of rotated gradients is installed.
#include "chart/canvas/ZelFilters.h"

#include "platform/classes/Units.h"

void ZelFilters_Initialize() {
    ZelRegisterFilters({TInvertFilter::StaticClass(),    TGrayScaleFilter::StaticClass(),
                        TMosaicFilter::StaticClass(),    TFlipFilter::StaticClass(),
                        TReverseFilter::StaticClass(),   TBrightnessFilter::StaticClass(),
                        TContrastFilter::StaticClass(),  TColorFilter::StaticClass(),
                        THueLumSatFilter::StaticClass(), TBlurFilter::StaticClass(),
                        TSharpenFilter::StaticClass(),   TGammaCorrectionFilter::StaticClass(),
                        TEmbossFilter::StaticClass(),    TSoftenFilter::StaticClass(),
                        TCropFilter::StaticClass(),      TResizeFilter::StaticClass(),
                        TRotateFilter::StaticClass(),    TMirrorFilter::StaticClass(),
                        TTileFilter::StaticClass(),      TBevelFilter::StaticClass(),
                        TZoomFilter::StaticClass()});
    ZelGradientRotate = ZelRotateGradientBitmap;
}

void ZelFilters_Finalize() {
    ZelGradientRotate = nullptr;
    delete FilterClasses;
    FilterClasses = nullptr;
}

void RegisterZelFiltersUnit() {
    RegisterUnit("ZelFilters", ZelFilters_Initialize, ZelFilters_Finalize);
}
