// Bitmap files: loaded (all pixel formats, RLE8 and RLE4) and drawn.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/graphics/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    TMemoryStream In;
    FuzzFillStream(In, Data, Size);
    TBitmap Bitmap;
    try {
        Bitmap.LoadFromStream(&In);
        TBitmap Target;
        Target.SetSize(16, 16);
        Target.GetCanvas()->StretchDraw(TRect{0, 0, 16, 16}, &Bitmap);
    } catch (const Exception&) {
    }
    return 0;
}
