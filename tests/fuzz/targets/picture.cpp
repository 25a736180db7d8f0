// Pictures loaded from files by their extension, as the game loads its art and rewards: the
// first byte picks the extension.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/graphics/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    if (Size == 0) return 0;
    static const char* const Extensions[] = {".bmp", ".jpg", ".jpeg", ".emf", ".wmf", ".ico", ".txt"};
    const std::string Path =
        FuzzWriteFile(Data + 1, Size - 1, Extensions[Data[0] % std::size(Extensions)]);
    TPicture Picture;
    try {
        Picture.LoadFromFile(Path);
        TBitmap Target;
        Target.SetSize(32, 32);
        Target.GetCanvas()->StretchDraw(TRect{0, 0, 32, 32}, Picture.GetGraphic());
    } catch (const Exception&) {
    }
    return 0;
}
