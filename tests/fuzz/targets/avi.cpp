// The bonus animation clip: every frame decoded.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/media/AviReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    try {
        // A malformed clip may raise Exception, which is ignored; a clip that reads must have each
        // frame hold Width times Height entries, so 4 by 3 needs 12.
        const TAviClip Clip = ReadAviClip(std::vector<Byte>(Data, Data + Size), "fuzz.avi");
        for (const auto& Frame : Clip.Frames)
            FuzzCheck(Frame.size() == size_t(Clip.Width) * size_t(Clip.Height),
                      "a frame does not hold the clip's size");
    } catch (const Exception&) {
    }
    return 0;
}
