// Unicode to Windows-1252 conversion for strings stored in Unicode forms.
#include "platform/classes/private/Text.h"

namespace {
// Code points of Windows-1252 bytes 0x80..0x9F (0 where the byte is unassigned).
const uint16_t HighTable[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Code points below 0x80 and from 0xA0 to 0xFF become the byte of the same value. Any other code
// point is looked up in HighTable and becomes 0x80 plus its index. A code point found nowhere
// becomes '?'. Unassigned slots hold 0, which the test skips.
char ToAnsi(uint32_t Cp) {
    if (Cp < 0x80 || (Cp >= 0xA0 && Cp <= 0xFF)) return static_cast<char>(Cp);
    for (int I = 0; I < 32; ++I)
        if (HighTable[I] != 0 && HighTable[I] == Cp) return static_cast<char>(0x80 + I);
    return '?';
}
} // namespace

String ZelClassesPrivate::Utf8ToAnsi(const String& Utf8) {
    String R;
    size_t I = 0;
    while (I < Utf8.size()) {
        unsigned char C = static_cast<unsigned char>(Utf8[I]);
        uint32_t Cp;
        int Extra;
        if (C < 0x80) {
            Cp = C;
            Extra = 0;
        } else if ((C & 0xE0) == 0xC0) {
            Cp = C & 0x1F;
            Extra = 1;
        } else if ((C & 0xF0) == 0xE0) {
            Cp = C & 0x0F;
            Extra = 2;
        } else if ((C & 0xF8) == 0xF0) {
            Cp = C & 0x07;
            Extra = 3;
        } else {
            R += '?';
            ++I;
            continue;
        }
        ++I;
        bool Ok = true;
        for (int K = 0; K < Extra; ++K, ++I) {
            if (I >= Utf8.size() || (static_cast<unsigned char>(Utf8[I]) & 0xC0) != 0x80) {
                Ok = false;
                break;
            }
            Cp = (Cp << 6) | (static_cast<unsigned char>(Utf8[I]) & 0x3F);
        }
        R += Ok ? ToAnsi(Cp) : '?';
    }
    return R;
}

// Reads 16-bit units, low byte first. A high surrogate with a unit after it consumes both units
// and gives one '?'. An odd trailing byte is dropped.
String ZelClassesPrivate::Utf16ToAnsi(const String& Utf16) {
    String R;
    for (size_t I = 0; I + 1 < Utf16.size(); I += 2) {
        uint32_t U = static_cast<unsigned char>(Utf16[I]) | (static_cast<unsigned char>(Utf16[I + 1]) << 8);
        if (U >= 0xD800 && U <= 0xDBFF && I + 3 < Utf16.size()) {
            I += 2;
            R += '?';
            continue;
        }
        R += ToAnsi(U);
    }
    return R;
}
