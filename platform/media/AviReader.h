#pragma once
// Reader of the AVI clips the animation control plays: RIFF files with one video stream of
// uncompressed 8-bit (palette) or 24-bit frames, or RLE8-compressed 8-bit frames (including
// delta frames that change only part of the picture). Every size read from the file is
// checked against the data that holds it, so a damaged file raises EAviError and never
// reads outside its buffer.
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

#include <vector>

class EAviError : public Exception {
public:
    using Exception::Exception;
};

struct TAviClip {
    Integer Width = 0;
    Integer Height = 0;
    // Time between frames in microseconds (at least 1000).
    Cardinal FrameInterval = 100000;
    // The frames in file order, each Width * Height pixels, top row first, as 32-bit
    // values 0xFFRRGGBB (in memory: blue, green, red, alpha).
    std::vector<std::vector<uint32_t>> Frames;
};

// Decodes a clip from the bytes of a file. Raises EAviError with a message that begins with
// "Cannot open the clip" followed by the name and the reason.
TAviClip ReadAviClip(const std::vector<Byte>& Data, const String& Name);

// Reads and decodes the file FileName ('\' in the name stands for '/').
TAviClip LoadAviClip(const String& FileName);
