/*
 * Decodes bitmap files into QImage and encodes them back. Read validates the file and info headers
 * and collects the width, height, depth, compression, channel masks and palette. It checks the
 * size against ImageLimits before allocating, then copies or converts rows into the storage format
 * for the depth; RLE data goes through DecodeRle, and unusual bit-field layouts go through
 * TChannel. Write always produces a 40-byte info header, a full palette for depths up to 8, and
 * bottom-up rows padded to four bytes.
 */
#include "platform/graphics/private/BmpCodec.h"
#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/private/ImageLimits.h"

#include <cstring>

namespace {

// Compression codes of the info header; only these five are accepted, and which ones apply depends
// on the depth.
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_ALPHABITFIELDS = 6;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

// Little-endian readers; callers check the bounds before reading.
uint16_t U16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }
uint32_t U32(const uint8_t* P) {
    return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) |
           (static_cast<uint32_t>(P[2]) << 16) | (static_cast<uint32_t>(P[3]) << 24);
}
int32_t I32(const uint8_t* P) { return static_cast<int32_t>(U32(P)); }

// Little-endian writers that append to the output.
void Put16(QByteArray& B, uint16_t V) {
    B.append(static_cast<char>(V & 0xFF));
    B.append(static_cast<char>(V >> 8));
}
void Put32(QByteArray& B, uint32_t V) {
    for (int i = 0; i < 4; ++i)
        B.append(static_cast<char>((V >> (8 * i)) & 0xFF));
}

// Scales a masked channel to 8 bits.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
    // Shift is the lowest set bit and Bits the length of the run of ones above it, so mask 0x03E0
    // gives Shift 5 and Bits 5. A zero mask leaves Bits at 0, and the first loop is reached only
    // when a bit is set, so it ends.
    explicit TChannel(uint32_t M) : Mask(M) {
        if (!M)
            return;
        while (!((M >> Shift) & 1))
            ++Shift;
        // The Bits + Shift < 32 test keeps the shift below 32 for masks that reach the top bit.
        while (Bits + Shift < 32 && ((M >> (Shift + Bits)) & 1))
            ++Bits;
    }
    uint8_t Get(uint32_t V) const {
        if (!Bits)
            return 0;
        uint32_t c = (V & Mask) >> Shift;
        // Wide channels keep their top 8 bits, so a 10-bit value of 1023 gives 255. Narrower
        // channels are scaled with rounding: for 5 bits, 31 gives 255 and 16 gives (4080 + 15) /
        // 31 = 132.
        if (Bits >= 8)
            return static_cast<uint8_t>(c >> (Bits - 8));
        uint32_t max = (1u << Bits) - 1;
        return static_cast<uint8_t>((c * 255 + max / 2) / max);
    }
};

// Runs never wrap to the next row: a run or a move that leaves the picture ends the
// decoding, and the picture keeps what was decoded so far. The counters therefore stay
// within the picture and no pixel is ever written outside its rows.
void DecodeRle(const uint8_t* Src, size_t Len, bool Four, QImage& Img) {
    const int w = Img.width();
    const int h = Img.height();
    int x = 0;
    int line = 0; // counted from the bottom row
    size_t i = 0;
    // fits checks that count pixels still fit in the current row and that the row exists. put
    // writes row h - 1 - line because RLE data starts at the bottom.
    auto fits = [&](int count) { return line < h && count <= w - x; };
    auto put = [&](uint8_t v) { Img.scanLine(h - 1 - line)[x++] = v; };
    while (true) {
        // Running out of data before the end-of-bitmap escape is an error, unlike a run that
        // leaves the picture.
        if (i + 2 > Len)
            Invalid();
        uint8_t count = Src[i];
        uint8_t value = Src[i + 1];
        i += 2;
        if (count > 0) {
            if (!fits(count))
                return;
            for (int k = 0; k < count; ++k)
                put(Four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++line;
        } else if (value == 1) { // end of bitmap
            return;
        } else if (value == 2) { // move
            if (i + 2 > Len)
                Invalid();
            const int dx = Src[i];
            const int dy = Src[i + 1];
            i += 2;
            // The target must stay inside the picture: x may reach w, but the line must stay below
            // h.
            if (dx > w - x || dy >= h - line)
                return;
            x += dx;
            line += dy;
        } else { // literal run
            // A literal run of value pixels takes value bytes in RLE8, or half that rounded up in
            // RLE4, and is padded to an even length: 5 RLE4 pixels use 3 bytes and advance 4.
            size_t bytes = Four ? (value + 1) / 2 : value;
            if (i + bytes > Len)
                Invalid();
            if (!fits(value))
                return;
            for (int k = 0; k < value; ++k)
                put(Four ? ((k & 1) ? (Src[i + k / 2] & 0x0F) : (Src[i + k / 2] >> 4))
                         : Src[i + k]);
            i += (bytes + 1) & ~size_t(1);
        }
        if (line >= h)
            return; // nothing left to draw into
    }
}

} // namespace

namespace BmpCodec {

TDecoded Read(const uint8_t* Data, size_t Size) {
    // 26 bytes is the 14-byte file header plus the smallest info header, which is 12 bytes.
    if (Size < 14 + 12 || Data[0] != 'B' || Data[1] != 'M')
        Invalid();
    const uint32_t offBits = U32(Data + 10);
    const uint8_t* ih = Data + 14;
    const uint32_t hdrSize = U32(ih);
    // Windows (40, 52, 56, 108, 124 bytes) and OS/2 (12, 16 to 64 bytes) info headers.
    if (hdrSize < 12 || hdrSize > Size - 14 || (hdrSize > 12 && hdrSize < 16) ||
        (hdrSize > 64 && hdrSize != 108 && hdrSize != 124))
        Invalid();

    int64_t width, height;
    int bpp;
    uint32_t compression = BI_RGB;
    uint32_t clrUsed = 0;
    uint32_t masks[3] = {0, 0, 0};
    // A 12-byte header uses 16-bit sizes and 3-byte palette entries.
    bool core = hdrSize == 12;
    size_t palPos = 14 + hdrSize;
    if (core) {
        width = U16(ih + 4);
        height = U16(ih + 6);
        bpp = U16(ih + 10);
    } else {
        // Other headers are read up to offset 36 below, so anything shorter than 40 bytes is
        // refused.
        if (hdrSize < 40)
            Invalid();
        width = I32(ih + 4);
        height = I32(ih + 8);
        bpp = U16(ih + 14);
        compression = U32(ih + 16);
        clrUsed = U32(ih + 32);
        if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
            // Headers of 52 bytes or more hold the masks themselves. With a 40-byte header the
            // masks follow it, and for alpha bit fields a fourth mask is skipped.
            if (hdrSize >= 52) {
                masks[0] = U32(ih + 40);
                masks[1] = U32(ih + 44);
                masks[2] = U32(ih + 48);
            } else {
                if (palPos + 12 > Size)
                    Invalid();
                masks[0] = U32(Data + palPos);
                masks[1] = U32(Data + palPos + 4);
                masks[2] = U32(Data + palPos + 8);
                palPos += compression == BI_ALPHABITFIELDS ? 16 : 12;
            }
        }
    }
    // width and height are 64-bit, so negating the smallest 32-bit height cannot overflow.
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0)
        Invalid();
    switch (bpp) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (compression != BI_RGB && !(bpp == 8 && compression == BI_RLE8) &&
            !(bpp == 4 && compression == BI_RLE4))
            Invalid();
        break;
    case 16:
    case 32:
        if (compression != BI_RGB && compression != BI_BITFIELDS &&
            compression != BI_ALPHABITFIELDS)
            Invalid();
        break;
    default:
        Invalid();
    }
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    // RLE data is decoded only bottom-up.
    if (rle && topDown)
        Invalid();
    // Checked before any size arithmetic or allocation, which keeps w * bpp and the row sums well
    // within range.
    ImageLimits::Check(width, height);

    // Palette.
    QList<QRgb> table;
    if (bpp <= 8) {
        const uint32_t maxColors = 1u << bpp;
        // A zero count means the full table for the depth, and larger counts are capped. The table
        // is padded with black so every index the pixel data can hold has an entry: 8 bits with 16
        // colours read gives 240 black entries.
        uint32_t n = clrUsed ? clrUsed : maxColors;
        if (n > maxColors)
            n = maxColors;
        const size_t entry = core ? 3 : 4;
        if (palPos + n * entry > Size)
            Invalid();
        for (uint32_t k = 0; k < n; ++k) {
            const uint8_t* p = Data + palPos + k * entry;
            table.append(qRgb(p[2], p[1], p[0]));
        }
        while (table.size() < static_cast<qsizetype>(maxColors))
            table.append(qRgb(0, 0, 0));
        palPos += n * entry;
    }

    // A zero offset means the pixels follow the palette.
    size_t pixPos = offBits ? offBits : palPos;
    if (pixPos >= Size)
        Invalid();
    const uint8_t* pix = Data + pixPos;
    const size_t avail = Size - pixPos;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // Rows are padded to 32-bit multiples, so 5 pixels at 24 bits are 15 bytes of data in a
    // 16-byte stride. Only the last row needs its data bytes and not its padding, so the check
    // uses rowBytes for that row.
    const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    const size_t rowBytes = (static_cast<size_t>(w) * bpp + 7) / 8;
    if (!rle && stride * (h - 1) + rowBytes > avail)
        Invalid();
    // Bottom-up files keep the last row first.
    auto srcRow = [&](int y) { return pix + stride * (topDown ? y : h - 1 - y); };

    TDecoded out;
    out.BitCount = bpp;
    if (bpp == 1) {
        // Format_Mono is packed high bit first like the file, so rows copy unchanged.
        out.Image = QImage(w, h, QImage::Format_Mono);
        if (out.Image.isNull())
            throw EOutOfResources();
        out.Image.setColorTable(table);
        for (int y = 0; y < h; ++y)
            std::memcpy(out.Image.scanLine(y), srcRow(y), rowBytes);
    } else if (bpp == 4 || bpp == 8) {
        out.Image = QImage(w, h, QImage::Format_Indexed8);
        if (out.Image.isNull())
            throw EOutOfResources();
        out.Image.setColorTable(table);
        if (rle) {
            // Pixels that an RLE move or early end skips keep index 0.
            out.Image.fill(0);
            DecodeRle(pix, avail, bpp == 4, out.Image);
        } else {
            for (int y = 0; y < h; ++y) {
                const uint8_t* s = srcRow(y);
                uint8_t* d = out.Image.scanLine(y);
                if (bpp == 8)
                    std::memcpy(d, s, w);
                else
                    for (int x = 0; x < w; ++x)
                        d[x] = (x & 1) ? (s[x / 2] & 0x0F) : (s[x / 2] >> 4);
            }
        }
    } else if (bpp == 24) {
        out.Image = QImage(w, h, QImage::Format_BGR888);
        if (out.Image.isNull())
            throw EOutOfResources();
        // Both keep the bytes blue, green, red.
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = srcRow(y);
            uint8_t* d = out.Image.scanLine(y);
            std::memcpy(d, s, rowBytes);
        }
    } else {
        if (compression == BI_RGB) {
            // Without masks, 16 bits means 5-5-5 and 32 bits means 8-8-8.
            if (bpp == 16) {
                masks[0] = 0x7C00;
                masks[1] = 0x03E0;
                masks[2] = 0x001F;
            } else {
                masks[0] = 0xFF0000;
                masks[1] = 0x00FF00;
                masks[2] = 0x0000FF;
            }
        }
        QImage::Format fmt = QImage::Format_BGR888;
        // Layouts that match a Qt format keep their depth, and 5-5-5 reports BitCount 15 so Write
        // can tell it from 5-6-5. Any other layout is widened to BGR888 and reported as 24 bits.
        if (bpp == 16 && masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F) {
            fmt = QImage::Format_RGB555;
            out.BitCount = 15;
        } else if (bpp == 16 && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) {
            fmt = QImage::Format_RGB16;
        } else if (bpp == 32 && masks[0] == 0xFF0000 && masks[1] == 0x00FF00 &&
                   masks[2] == 0x0000FF) {
            fmt = QImage::Format_RGB32;
        } else {
            out.BitCount = 24;
        }
        out.Image = QImage(w, h, fmt);
        if (out.Image.isNull())
            throw EOutOfResources();
        const TChannel r(masks[0]), g(masks[1]), b(masks[2]);
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = srcRow(y);
            uint8_t* d = out.Image.scanLine(y);
            if (fmt == QImage::Format_RGB555 || fmt == QImage::Format_RGB16) {
                std::memcpy(d, s, static_cast<size_t>(w) * 2);
            } else if (fmt == QImage::Format_RGB32) {
                for (int x = 0; x < w; ++x) {
                    d[4 * x] = s[4 * x];
                    d[4 * x + 1] = s[4 * x + 1];
                    d[4 * x + 2] = s[4 * x + 2];
                    // Only the blue, green and red bytes are taken; the fourth byte is set to 0xFF
                    // whatever the file held.
                    d[4 * x + 3] = 0xFF;
                }
            } else {
                for (int x = 0; x < w; ++x) {
                    // Each channel is extracted and scaled through its mask, then stored blue,
                    // green, red.
                    uint32_t v = bpp == 16 ? U16(s + 2 * x) : U32(s + 4 * x);
                    d[3 * x] = b.Get(v);
                    d[3 * x + 1] = g.Get(v);
                    d[3 * x + 2] = r.Get(v);
                }
            }
        }
    }
    return out;
}

QByteArray Write(const QImage& Image, int BitCount) {
    const int w = Image.width();
    const int h = Image.height();
    // 15 bits is written as 16 with no compression, which means 5-5-5. 16 bits is written with bit
    // fields that give the 5-6-5 masks.
    const int bpp = BitCount == 15 ? 16 : BitCount;
    const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    uint32_t colors = 0;
    if (bpp <= 8)
        colors = 1u << bpp;
    const bool fields = BitCount == 16;
    // File header, info header, the masks if any, and a full table of 2^bpp entries for depths up
    // to 8.
    const uint32_t headers = 14 + 40 + (fields ? 12 : 0) + colors * 4;
    const uint32_t imageSize = static_cast<uint32_t>(stride * h);

    QByteArray b;
    b.reserve(static_cast<qsizetype>(headers + imageSize));
    b.append('B');
    b.append('M');
    Put32(b, headers + imageSize);
    Put32(b, 0);
    Put32(b, headers);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(w));
    Put32(b, static_cast<uint32_t>(h));
    Put16(b, 1);
    Put16(b, static_cast<uint16_t>(bpp));
    Put32(b, fields ? BI_BITFIELDS : BI_RGB);
    Put32(b, imageSize);
    Put32(b, 3780); // 96 dpi in pixels per metre
    Put32(b, 3780);
    Put32(b, colors);
    Put32(b, 0);
    if (fields) {
        Put32(b, 0xF800);
        Put32(b, 0x07E0);
        Put32(b, 0x001F);
    }
    if (colors) {
        const QList<QRgb> table = Image.colorTable();
        for (uint32_t k = 0; k < colors; ++k) {
            // Missing table entries are written black, so the palette is always full.
            QRgb c = k < static_cast<uint32_t>(table.size()) ? table[k] : qRgb(0, 0, 0);
            b.append(static_cast<char>(qBlue(c)));
            b.append(static_cast<char>(qGreen(c)));
            b.append(static_cast<char>(qRed(c)));
            b.append('\0');
        }
    }
    QByteArray row(static_cast<qsizetype>(stride), '\0');
    // Rows go out bottom-up, and each is cleared first so its padding is zero.
    for (int y = h - 1; y >= 0; --y) {
        row.fill('\0');
        uint8_t* d = reinterpret_cast<uint8_t*>(row.data());
        const uint8_t* s = Image.constScanLine(y);
        switch (bpp) {
        case 1:
            std::memcpy(d, s, (static_cast<size_t>(w) + 7) / 8);
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                d[x / 2] |= (x & 1) ? (s[x] & 0x0F) : ((s[x] & 0x0F) << 4);
            break;
        case 8:
            std::memcpy(d, s, w);
            break;
        case 16:
            std::memcpy(d, s, static_cast<size_t>(w) * 2);
            break;
        case 24:
            std::memcpy(d, s, static_cast<size_t>(w) * 3);
            break;
        default:
            // At 32 bits, each pixel is written as its four stored bytes.
            std::memcpy(d, s, static_cast<size_t>(w) * 4);
            break;
        }
        b.append(row);
    }
    return b;
}

} // namespace BmpCodec
