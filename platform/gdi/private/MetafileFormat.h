#pragma once
// Enhanced and Windows metafile formats: record numbers, a little-endian writer and a
// bounds-checked reader. Only the gdi folder uses it.
#include "platform/gdi/Windows.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// Enhanced metafile record types.
enum : DWORD {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_LINETO = 54,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_ABORTPATH = 68,
    EMR_GDICOMMENT = 70,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_ALPHABLEND = 114,
};

// Windows metafile record functions.
enum : Word {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETTEXTALIGN = 0x012E,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_INTERSECTCLIPRECT = 0x0416,
    META_SETPIXEL = 0x041F,
    META_RECTANGLE = 0x041B,
    META_ELLIPSE = 0x0418,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_POLYPOLYGON = 0x0538,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_EXTTEXTOUT = 0x0A32,
    META_TEXTOUT = 0x0521,
    META_STRETCHDIB = 0x0F43,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_ESCAPE = 0x0626,
};

constexpr DWORD kEmfSignature = 0x464D4520; // " EMF"
constexpr DWORD kPlaceableKey = 0x9AC6CDD7;
constexpr DWORD kStockObject = 0x80000000;
constexpr Integer kEmfHeaderSize = 108;
// Recorded coordinates are 1/256 of a device pixel; a world transform scales them back.
constexpr double kSubPixel = 256.0;
// Private comments that keep what a record cannot hold exactly (the full font description).
constexpr DWORD kCommentFont = 0x4654515A; // "ZQTF"
// Limits that keep a malformed file from asking for absurd memory.
constexpr int64_t kMaxDibPixels = int64_t(64) << 20;
constexpr Integer kMaxDibSide = 32767;
constexpr DWORD kMaxHandles = 65535;

// What a malformed metafile raises inside the readers; the API turns it into a failure.
struct EMetafileFormat : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TByteWriter {
public:
    std::vector<Byte> Data;
    size_t Size() const { return Data.size(); }
    void U8(Byte V) { Data.push_back(V); }
    void U16(Word V) {
        U8(Byte(V));
        U8(Byte(V >> 8));
    }
    void U32(DWORD V) {
        U16(Word(V));
        U16(Word(V >> 16));
    }
    void I32(Integer V) { U32(DWORD(V)); }
    void I16(int16_t V) { U16(Word(V)); }
    void F32(float V) {
        DWORD U;
        std::memcpy(&U, &V, 4);
        U32(U);
    }
    void Rect(const TRect& R) {
        I32(R.Left);
        I32(R.Top);
        I32(R.Right);
        I32(R.Bottom);
    }
    void Bytes(const void* P, size_t N) {
        const Byte* B = static_cast<const Byte*>(P);
        Data.insert(Data.end(), B, B + N);
    }
    void Pad4() {
        while (Data.size() % 4)
            U8(0);
    }
    void Put32At(size_t Pos, DWORD V) {
        for (int i = 0; i < 4; ++i)
            Data[Pos + i] = Byte(V >> (8 * i));
    }
};

// Reads little-endian values from [P, P + N); any read past the end raises EMetafileFormat.
class TByteReader {
public:
    TByteReader(const Byte* P, size_t N) : FP(P), FN(N) {}
    size_t Size() const { return FN; }
    const Byte* Ptr(size_t Off, size_t Len) const {
        if (Off > FN || Len > FN - Off) throw EMetafileFormat("record too short");
        return FP + Off;
    }
    Byte U8(size_t Off) const { return *Ptr(Off, 1); }
    Word U16(size_t Off) const {
        const Byte* B = Ptr(Off, 2);
        return Word(B[0] | (B[1] << 8));
    }
    DWORD U32(size_t Off) const {
        const Byte* B = Ptr(Off, 4);
        return DWORD(B[0]) | (DWORD(B[1]) << 8) | (DWORD(B[2]) << 16) | (DWORD(B[3]) << 24);
    }
    Integer I32(size_t Off) const { return Integer(U32(Off)); }
    int16_t I16(size_t Off) const { return int16_t(U16(Off)); }
    float F32(size_t Off) const {
        DWORD U = U32(Off);
        float F;
        std::memcpy(&F, &U, 4);
        return F;
    }
    TRect Rect(size_t Off) const {
        return TRect{I32(Off), I32(Off + 4), I32(Off + 8), I32(Off + 12)};
    }
    // Checks that Count items of ItemSize bytes fit from Off on.
    void NeedArray(size_t Off, uint64_t Count, size_t ItemSize) const {
        if (Off > FN || Count > (FN - Off) / ItemSize)
            throw EMetafileFormat("array past the end of its record");
    }

private:
    const Byte* FP;
    size_t FN;
};

struct TGdiEnhMetaFile {
    std::vector<Byte> Bits; // a complete enhanced metafile, checked when it was made
};
