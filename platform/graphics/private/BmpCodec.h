#pragma once
// Reading and writing of device-independent bitmap files ("BM" header, Windows and OS/2 info
// headers, 1/4/8/16/24/32 bits a pixel, RLE4/RLE8 and bit-field compression).
#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>

namespace BmpCodec {

// The pixels in the storage format of their depth: 1 bit Format_Mono, 4 and 8 bits
// Format_Indexed8 (BitCount tells them apart), 15 bits Format_RGB555, 16 bits Format_RGB16,
// 24 bits Format_BGR888, 32 bits Format_RGB32. Other bit-field layouts are widened to 24 bits.
struct TDecoded {
    QImage Image;
    int BitCount = 0; // 1, 4, 8, 15, 16, 24 or 32
};

// Raises EInvalidGraphic "Bitmap image is not valid" for anything that is not a complete
// bitmap file and EOutOfResources for a picture beyond the size limit. Data starts at the
// "BM" file header.
TDecoded Read(const uint8_t* Data, size_t Size);

// A complete bitmap file of Image in the given depth; Image must be in the storage format of
// that depth as Read gives it.
QByteArray Write(const QImage& Image, int BitCount);

} // namespace BmpCodec
