#pragma once
// The largest picture the graphics classes create or decode. Anything larger is refused with
// EOutOfResources instead of exhausting memory.
#include "platform/graphics/GraphicsErrors.h"
#include <cstdint>

namespace ImageLimits {

constexpr int64_t MaxSide = 32767;
constexpr int64_t MaxPixels = int64_t(1) << 26; // 64 M pixels, 256 MB at 32 bits a pixel

inline bool Allowed(int64_t Width, int64_t Height) {
    return Width >= 0 && Height >= 0 && Width <= MaxSide && Height <= MaxSide &&
           Width * Height <= MaxPixels;
}

inline void Check(int64_t Width, int64_t Height) {
    if (!Allowed(Width, Height))
        throw EOutOfResources();
}

} // namespace ImageLimits
