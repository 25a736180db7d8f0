// Enhanced and Windows metafiles: loaded and played back onto a bitmap.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/graphics/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    TMemoryStream In;
    FuzzFillStream(In, Data, Size);
    TMetafile Meta;
    try {
        Meta.LoadFromStream(&In);
        TBitmap Target;
        Target.SetSize(64, 64);
        Target.GetCanvas()->StretchDraw(TRect{0, 0, 64, 64}, &Meta);
    } catch (const Exception&) {
    }
    return 0;
}
