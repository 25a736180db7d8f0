// RIFF AVI parsing and frame decoding for the animation control.
#include "platform/media/AviReader.h"

#include "platform/media/private/FileNames.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr Integer MaxSide = 4096;
constexpr uint64_t MaxDecodedBytes = 256ull << 20; // all frames together
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;

// Packs four characters with the first in the lowest byte, the order U32 reads file bytes, so
// chunk ids compare as plain integers.
uint32_t FourCC(const char* S) {
    return uint32_t(Byte(S[0])) | uint32_t(Byte(S[1])) << 8 | uint32_t(Byte(S[2])) << 16 |
           uint32_t(Byte(S[3])) << 24;
}

// A bounded view of part of the file.
struct TSpan {
    const Byte* Data;
    size_t Size;
    // Reads little-endian; a read that would pass the end yields 0, so short headers read as zero
    // fields instead of outside the buffer.
    uint32_t U32(size_t At) const {
        return At + 4 <= Size ? uint32_t(Data[At]) | uint32_t(Data[At + 1]) << 8 |
                                    uint32_t(Data[At + 2]) << 16 | uint32_t(Data[At + 3]) << 24
                              : 0;
    }
    uint16_t U16(size_t At) const {
        return At + 2 <= Size ? uint16_t(Data[At] | Data[At + 1] << 8) : 0;
    }
};

struct TChunk {
    uint32_t Id;
    TSpan Body;
    uint32_t ListType; // for LIST and RIFF chunks
};

// Splits a span into its chunks; a chunk whose size runs past the span is cut to it.
std::vector<TChunk> Chunks(TSpan S) {
    std::vector<TChunk> R;
    size_t Pos = 0;
    // Each chunk needs an 8-byte id and size header. Sizes are summed in 64 bits so a huge size
    // cannot wrap, and an odd size is followed by a pad byte: a chunk at 0 of size 7 has its body
    // at 8..14 and the next chunk at 16.
    while (Pos + 8 <= S.Size) {
        const uint32_t Id = S.U32(Pos);
        const uint64_t Size = S.U32(Pos + 4);
        const size_t Start = Pos + 8;
        const size_t Len = size_t(std::min<uint64_t>(Size, S.Size - Start));
        TChunk C{Id, {S.Data + Start, Len}, 0};
        if (Id == FourCC("LIST") || Id == FourCC("RIFF")) {
            // A list too short for its type is given id 0 so no lookup matches it.
            if (Len < 4) {
                C.Id = 0; // unusable list
            } else {
                C.ListType = C.Body.U32(0);
                C.Body = {C.Body.Data + 4, C.Body.Size - 4};
            }
        }
        R.push_back(C);
        const uint64_t Next = uint64_t(Start) + Size + (Size & 1);
        if (Next > S.Size) break;
        Pos = size_t(Next);
    }
    return R;
}

struct TFormat {
    Integer Width = 0;
    Integer Height = 0; // always positive
    bool TopDown = false;
    uint16_t BitCount = 0;
    uint32_t Compression = 0;
    uint32_t Palette[256] = {};
};

// One decoder reads one file: FFormat comes from the chosen stream, FMaxFrames from its frame
// size, and FIndexes carries the RLE8 index picture from frame to frame.
class TDecoder {
public:
    TDecoder(const String& Name) : FName(Name) {}

    [[noreturn]] void Fail(const String& Reason) const {
        throw EAviError("Cannot open the clip \"" + FName + "\": " + Reason);
    }

    TAviClip Read(const std::vector<Byte>& Data) {
        TSpan File{Data.data(), Data.size()};
        if (File.Size < 12 || File.U32(0) != FourCC("RIFF") || File.U32(8) != FourCC("AVI "))
            Fail("it is not an AVI file");
        std::vector<TChunk> Top = Chunks(File);
        if (Top.empty() || Top[0].Id != FourCC("RIFF")) Fail("it is not an AVI file");
        const TSpan Riff = Top[0].Body;

        uint32_t AvihInterval = 0;
        int VideoStream = -1;
        uint32_t Scale = 0, Rate = 0;
        TSpan Movi{nullptr, 0};
        bool HaveMovi = false;
        for (const TChunk& C : Chunks(Riff)) {
            if (C.Id == FourCC("LIST") && C.ListType == FourCC("hdrl")) {
                int StreamNo = 0;
                for (const TChunk& H : Chunks(C.Body)) {
                    if (H.Id == FourCC("avih")) AvihInterval = H.Body.U32(0);
                    if (H.Id != FourCC("LIST") || H.ListType != FourCC("strl")) continue;
                    // The first stream whose strl holds a vids header followed by a format chunk
                    // is chosen, and its position among strl lists gives its number; an
                    // unsupported format raises in ReadFormat instead of moving on to later
                    // streams.
                    if (VideoStream < 0 && ReadStream(H.Body, Scale, Rate)) VideoStream = StreamNo;
                    ++StreamNo;
                }
            } else if (C.Id == FourCC("LIST") && C.ListType == FourCC("movi") && !HaveMovi) {
                Movi = C.Body;
                HaveMovi = true;
            }
        }
        if (VideoStream < 0) Fail("it holds no video stream");
        if (!HaveMovi) Fail("it holds no frame data");

        TAviClip Clip;
        Clip.Width = FFormat.Width;
        Clip.Height = FFormat.Height;
        uint64_t Interval = AvihInterval;
        // Stream scale and rate, when both are non-zero, override the main header: scale 1 and
        // rate 15 give 66666 microseconds. Zero falls back to 100 ms, and the result is clamped to
        // 1 ms..10 s.
        if (Scale != 0 && Rate != 0) Interval = uint64_t(Scale) * 1000000u / Rate;
        if (Interval == 0) Interval = 100000;
        Clip.FrameInterval = Cardinal(std::clamp<uint64_t>(Interval, 1000, 10000000));

        // Frame chunks are named by the stream number in two decimal digits followed by db or dc,
        // so stream 0 uses 00db and 00dc.
        const char Tens = char('0' + VideoStream / 10), Units = char('0' + VideoStream % 10);
        const char Db[4] = {Tens, Units, 'd', 'b'}, Dc[4] = {Tens, Units, 'd', 'c'};
        // The index picture starts all zero, which is what the first RLE8 frame is drawn over.
        FIndexes.assign(size_t(FFormat.Width) * size_t(FFormat.Height), 0);
        CollectFrames(Movi, FourCC(Db), FourCC(Dc), Clip, 0);
        // A file with headers but no frame chunks is refused, so every clip returned has at least
        // one frame.
        if (Clip.Frames.empty()) Fail("it holds no frames");
        return Clip;
    }

private:
    // Reads one stream header list; true when it is a video stream of a supported format.
    bool ReadStream(TSpan List, uint32_t& Scale, uint32_t& Rate) {
        bool Video = false;
        for (const TChunk& S : Chunks(List)) {
            if (S.Id == FourCC("strh") && S.Body.U32(0) == FourCC("vids")) {
                Video = true;
                // Scale and Rate are read at offsets 20 and 24 of the strh body. A strf counts
                // only after a vids strh in the same list.
                Scale = S.Body.U32(20);
                Rate = S.Body.U32(24);
            } else if (S.Id == FourCC("strf") && Video) {
                ReadFormat(S.Body);
                return true;
            }
        }
        return false;
    }

    void ReadFormat(TSpan F) {
        // The body is read as a 40-byte bitmap header: its size at 0, width at 4, height at 8, bit
        // count at 14, compression at 16 and colours used at 32.
        if (F.Size < 40) Fail("its picture format is damaged");
        const uint32_t HeaderSize = F.U32(0);
        const int32_t W = int32_t(F.U32(4)), H = int32_t(F.U32(8));
        FFormat.BitCount = F.U16(14);
        FFormat.Compression = F.U32(16);
        if (FFormat.Compression == FourCC("DIB ")) FFormat.Compression = BI_RGB;
        // Width must be 1..4096; a negative height means rows are stored top-down, so -480 gives
        // Height 480 with TopDown set.
        if (W <= 0 || W > MaxSide || H == 0 || H < -MaxSide || H > MaxSide)
            Fail("its frame size " + std::to_string(W) + " x " + std::to_string(H) +
                 " is out of range");
        FFormat.Width = W;
        FFormat.Height = H < 0 ? -H : H;
        FFormat.TopDown = H < 0;
        const bool Rgb8 = FFormat.Compression == BI_RGB && FFormat.BitCount == 8;
        const bool Rgb24 = FFormat.Compression == BI_RGB && FFormat.BitCount == 24;
        const bool Rle8 = FFormat.Compression == BI_RLE8 && FFormat.BitCount == 8;
        if (!Rgb8 && !Rgb24 && !Rle8)
            Fail("its frames are in an unsupported format (" + std::to_string(FFormat.BitCount) +
                 " bits, compression " + std::to_string(FFormat.Compression) + ")");
        // RLE8 frames are decoded bottom-up only, so a top-down RLE8 header is refused.
        if (Rle8 && FFormat.TopDown) Fail("its picture format is damaged");
        if (FFormat.BitCount == 8) {
            uint32_t Colours = F.U32(32);
            if (Colours == 0 || Colours > 256) Colours = 256;
            if (HeaderSize < 40 || HeaderSize > F.Size) Fail("its picture format is damaged");
            for (uint32_t I = 0; I < Colours; ++I) {
                const size_t At = HeaderSize + size_t(I) * 4;
                if (At + 4 > F.Size) break; // a short palette leaves the remaining colours black
                // Entries are stored blue, green, red, unused and become 0xFFRRGGBB; the palette
                // starts HeaderSize bytes in.
                FFormat.Palette[I] = 0xFF000000u | uint32_t(F.Data[At + 2]) << 16 |
                                     uint32_t(F.Data[At + 1]) << 8 | F.Data[At];
            }
            // Entries past Colours are opaque black, so any byte an 8-bit frame holds finds a
            // colour.
            for (uint32_t I = Colours; I < 256; ++I)
                FFormat.Palette[I] = 0xFF000000u;
        }
        const uint64_t FrameBytes = uint64_t(FFormat.Width) * FFormat.Height * 4;
        // Frames are at least 1 by 1, so FrameBytes is never zero; a 320 by 240 clip has 307200
        // bytes per frame and a cap of 873 frames.
        FMaxFrames = size_t(MaxDecodedBytes / FrameBytes);
    }

    void CollectFrames(TSpan S, uint32_t Db, uint32_t Dc, TAviClip& Clip, int Depth) {
        for (const TChunk& C : Chunks(S)) {
            // rec lists are followed at most four levels deep; chunks of other streams, other
            // lists and deeper lists are skipped.
            if (C.Id == FourCC("LIST") && C.ListType == FourCC("rec ") && Depth < 4) {
                CollectFrames(C.Body, Db, Dc, Clip, Depth + 1);
            } else if (C.Id == Db || C.Id == Dc) {
                if (Clip.Frames.size() >= FMaxFrames) Fail("it is too large");
                DecodeFrame(C.Body, Clip);
            }
        }
    }

    void DecodeFrame(TSpan Body, TAviClip& Clip) {
        const size_t W = size_t(FFormat.Width), H = size_t(FFormat.Height);
        const size_t FrameNo = Clip.Frames.size() + 1;
        // An empty chunk copies the previous frame. An empty first chunk is decoded instead: RLE8
        // gives the current index picture, uncompressed data fails as damaged.
        if (Body.Size == 0 && !Clip.Frames.empty()) {
            Clip.Frames.push_back(Clip.Frames.back()); // a dropped frame repeats the last
            return;
        }
        std::vector<uint32_t> Pixels(W * H);
        if (FFormat.Compression == BI_RLE8) {
            DecodeRle8(Body, FrameNo);
            for (size_t I = 0; I < W * H; ++I)
                Pixels[I] = FFormat.Palette[FIndexes[I]];
        } else {
            const size_t Bpp = FFormat.BitCount / 8;
            // Rows are padded to 4 bytes: a 5-pixel 24-bit row is 15 bytes stored in 16. Only the
            // last row need not carry its padding.
            const size_t Stride = (W * Bpp + 3) & ~size_t(3);
            if (Body.Size < Stride * (H - 1) + W * Bpp)
                Fail("frame " + std::to_string(FrameNo) + " is damaged");
            for (size_t Y = 0; Y < H; ++Y) {
                // Stored rows run bottom-up unless TopDown, while Pixels is always top row first;
                // 24-bit pixels are stored blue, green, red.
                const Byte* Row = Body.Data + Stride * (FFormat.TopDown ? Y : H - 1 - Y);
                uint32_t* Out = Pixels.data() + Y * W;
                for (size_t X = 0; X < W; ++X) {
                    if (Bpp == 1) {
                        Out[X] = FFormat.Palette[Row[X]];
                    } else {
                        const Byte* P = Row + X * 3;
                        Out[X] = 0xFF000000u | uint32_t(P[2]) << 16 | uint32_t(P[1]) << 8 | P[0];
                    }
                }
            }
        }
        Clip.Frames.push_back(std::move(Pixels));
    }

    // Decodes one RLE8 frame onto the index picture of the previous one, so delta frames
    // change only what they encode. Rows are stored bottom-up. Pixels beyond the picture's
    // edges are dropped; running out of data ends the frame.
    void DecodeRle8(TSpan B, size_t FrameNo) {
        const size_t W = size_t(FFormat.Width), H = size_t(FFormat.Height);
        size_t X = 0, Row = 0; // Row counts from the bottom
        size_t Pos = 0;
        auto Put = [&](Byte V) {
            // X advances even for dropped pixels, so a run crossing the right edge still moves the
            // position as encoded.
            if (X < W && Row < H) FIndexes[(H - 1 - Row) * W + X] = V;
            ++X;
        };
        while (Pos + 2 <= B.Size) {
            const Byte Count = B.Data[Pos], Value = B.Data[Pos + 1];
            Pos += 2;
            if (Count > 0) {
                for (int I = 0; I < Count; ++I)
                    Put(Value);
                continue;
            }
            switch (Value) {
            case 0: // end of line
                X = 0;
                ++Row;
                break;
            case 1: // end of picture
                return;
            // Delta moves right by one byte and up by the next, since Row counts from the bottom.
            case 2: // delta
                if (Pos + 2 > B.Size) Fail("frame " + std::to_string(FrameNo) + " is damaged");
                X += B.Data[Pos];
                Row += B.Data[Pos + 1];
                Pos += 2;
                break;
            // Values 3..255 give that many literal indexes; an odd count is followed by a pad
            // byte, so 00 03 a b c 00 writes three pixels and uses six bytes.
            default: { // absolute run, padded to an even length
                const size_t N = Value;
                // Unlike a short escape, a truncated literal run is a damaged frame.
                if (Pos + N > B.Size) Fail("frame " + std::to_string(FrameNo) + " is damaged");
                for (size_t I = 0; I < N; ++I)
                    Put(B.Data[Pos + I]);
                Pos += N + (N & 1);
                break;
            }
            }
            if (Row > H) return; // everything further is outside the picture
        }
    }

    String FName;
    TFormat FFormat;
    size_t FMaxFrames = 0;
    std::vector<Byte> FIndexes;
};

} // namespace

TAviClip ReadAviClip(const std::vector<Byte>& Data, const String& Name) {
    // A fresh decoder per call, so no format or index picture carries over between clips.
    return TDecoder(Name).Read(Data);
}

TAviClip LoadAviClip(const String& FileName) {
    std::ifstream In(LocalFileName(FileName), std::ios::binary);
    if (!In)
        throw EAviError("Cannot open the clip \"" + FileName +
                        "\": the file does not exist or cannot be read");
    // The whole file is read into memory before parsing.
    std::vector<Byte> Data((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    return ReadAviClip(Data, FileName);
}
