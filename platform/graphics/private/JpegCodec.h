#pragma once
// JPEG decoding through libjpeg. Errors are raised as EJPEG "JPEG error #%d" carrying
// libjpeg's message number; a truncated stream counts as an error.
#include <QImage>
#include <cstddef>
#include <cstdint>

namespace JpegCodec {

struct THeader {
    int Width = 0;
    int Height = 0;
    int Components = 0;
    bool Grayscale = false;
    bool Progressive = false;
};

// Reads only the header: size and kind. Refuses arithmetic coding and pictures beyond the
// size limit.
THeader ReadHeader(const uint8_t* Data, size_t Size);

// Decodes at full size with the float inverse DCT and fancy upsampling (block smoothing for
// progressive files). Colour pictures give Format_BGR888 (rows blue, green, red); gray
// pictures, and all pictures when Quantize is set, give Format_Indexed8 with at most 236
// colours, quantised in two passes with Floyd-Steinberg dithering where libjpeg can.
QImage Decode(const uint8_t* Data, size_t Size, bool Quantize);

// The message number reported for data that ends before the picture does.
int TruncatedErrorCode();

} // namespace JpegCodec
