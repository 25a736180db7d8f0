/*
 * Builds RIFF AVI files in memory for the media tests. Chunk writes an id, a little-endian size
 * and the body padded to an even length, and List nests chunks under a type id. Write lays out,
 * from a Clip, a header list (main header, one stream header and its bitmap format with palette),
 * a padding chunk and the frame list. SolidFrame24 makes frame bodies in the bottom-up, row-padded
 * layout that Write stores unchanged.
 */
#pragma once
// Writes small AVI clips for the tests: one video stream of 8-bit, 24-bit or RLE8 frames.
#include <cstdint>
#include <string>
#include <vector>

namespace avifixture {

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes& B, uint32_t V) {
    for (int I = 0; I < 4; ++I)
        B.push_back(uint8_t(V >> (8 * I)));
}
inline void Put16(Bytes& B, uint16_t V) {
    B.push_back(uint8_t(V));
    B.push_back(uint8_t(V >> 8));
}
inline void PutId(Bytes& B, const char* Id) {
    B.insert(B.end(), Id, Id + 4);
}

inline Bytes Chunk(const char* Id, const Bytes& Body) {
    Bytes B;
    PutId(B, Id);
    Put32(B, uint32_t(Body.size()));
    B.insert(B.end(), Body.begin(), Body.end());
    // The pad byte keeps the next chunk at an even offset and is not counted in the stored size.
    if (Body.size() & 1) B.push_back(0);
    return B;
}

// The type id opens the body, ahead of the nested items; the root passes the id RIFF in place of
// LIST.
inline Bytes List(const char* Type, const std::vector<Bytes>& Items, const char* Id = "LIST") {
    Bytes Body;
    PutId(Body, Type);
    for (const Bytes& I : Items)
        Body.insert(Body.end(), I.begin(), I.end());
    return Chunk(Id, Body);
}

struct Clip {
    int Width = 4;
    int Height = 2;
    int Bits = 24;            // 8 or 24
    uint32_t Compression = 0; // 0 BI_RGB, 1 BI_RLE8
    uint32_t Scale = 1, Rate = 50;
    std::vector<uint32_t> Palette; // 0xRRGGBB, for 8-bit clips
    std::vector<Bytes> FrameData;  // raw frame chunks as stored
};

inline Bytes Write(const Clip& C) {
    Bytes Avih;
    // The first field is microseconds per frame, 1000000 * Scale / Rate: Scale 1 and Rate 25 give
    // 40000. A zero rate writes 0 instead of dividing by zero.
    Put32(Avih, C.Rate ? uint32_t(1000000ull * C.Scale / C.Rate) : 0);
    for (int I = 0; I < 3; ++I)
        Put32(Avih, 0);
    Put32(Avih, uint32_t(C.FrameData.size()));
    Put32(Avih, 0);
    Put32(Avih, 1);
    Put32(Avih, 0);
    Put32(Avih, uint32_t(C.Width));
    Put32(Avih, uint32_t(C.Height));
    for (int I = 0; I < 4; ++I)
        Put32(Avih, 0);

    Bytes Strh;
    PutId(Strh, "vids");
    // RLE clips get the mrle handler, all others DIB.
    PutId(Strh, C.Compression == 1 ? "mrle" : "DIB ");
    Put32(Strh, 0); // flags
    Put32(Strh, 0); // priority, language
    Put32(Strh, 0); // initial frames
    Put32(Strh, C.Scale);
    Put32(Strh, C.Rate);
    Put32(Strh, 0);
    Put32(Strh, uint32_t(C.FrameData.size()));
    for (int I = 0; I < 5; ++I)
        Put32(Strh, 0);

    Bytes Strf;
    // The format is a 40-byte bitmap info header whose colour count is the palette's size; the
    // palette entries follow right after it.
    Put32(Strf, 40);
    Put32(Strf, uint32_t(C.Width));
    Put32(Strf, uint32_t(C.Height));
    Put16(Strf, 1);
    Put16(Strf, uint16_t(C.Bits));
    Put32(Strf, C.Compression);
    Put32(Strf, 0);
    Put32(Strf, 0);
    Put32(Strf, 0);
    Put32(Strf, uint32_t(C.Palette.size()));
    Put32(Strf, 0);
    for (uint32_t P : C.Palette)
        Put32(Strf, P & 0xFFFFFF); // blue, green, red, 0 in memory

    std::vector<Bytes> Frames;
    for (const Bytes& F : C.FrameData)
        Frames.push_back(Chunk(C.Compression == 1 ? "00dc" : "00db", F));

    // The JUNK chunk between the two lists has an odd size of 5, so readers must skip unknown
    // chunks together with their pad byte.
    return List("AVI ",
                {List("hdrl", {Chunk("avih", Avih),
                               List("strl", {Chunk("strh", Strh), Chunk("strf", Strf)})}),
                 Chunk("JUNK", Bytes(5, 0)), List("movi", Frames)},
                "RIFF");
}

// A 24-bit bottom-up frame of one colour (0xRRGGBB), rows padded to 4 bytes.
inline Bytes SolidFrame24(int W, int H, uint32_t Rgb) {
    Bytes B;
    // Rows round up to a multiple of 4 bytes: width 3 gives 9 bytes padded to 12, width 8 gives 24
    // with no padding.
    const int Stride = (W * 3 + 3) & ~3;
    for (int Y = 0; Y < H; ++Y) {
        for (int X = 0; X < W; ++X) {
            // Each pixel is stored blue, green, red, taking the low byte of Rgb first.
            B.push_back(uint8_t(Rgb));
            B.push_back(uint8_t(Rgb >> 8));
            B.push_back(uint8_t(Rgb >> 16));
        }
        B.resize(B.size() + (Stride - W * 3), 0);
    }
    return B;
}

} // namespace avifixture
