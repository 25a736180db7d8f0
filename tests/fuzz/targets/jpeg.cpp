// JPEG pictures: the header read on loading, the whole picture decoded when drawn.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/graphics/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    TMemoryStream In;
    FuzzFillStream(In, Data, Size);
    TJPEGImage Jpeg;
    try {
        Jpeg.LoadFromStream(&In);
        TBitmap Target;
        Target.SetSize(16, 16);
        Target.GetCanvas()->StretchDraw(TRect{0, 0, 16, 16}, &Jpeg);
    } catch (const Exception&) {
    }
    return 0;
}
