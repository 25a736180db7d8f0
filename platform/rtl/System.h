#pragma once
// The language runtime's basic types. Strings hold 8-bit Windows-1252 text; conversion to
// Unicode happens only where text crosses into the windowing library.
#include <cstdint>
#include <string>
#include <vector>

using Integer = int32_t;
using LongInt = int32_t;
using Cardinal = uint32_t;
using LongWord = uint32_t;
using DWORD = uint32_t;
using Word = uint16_t;
using SmallInt = int16_t;
using ShortInt = int8_t;
using Byte = uint8_t;
using Int64 = int64_t;
using UInt64 = uint64_t;
using Double = double;
using Single = float;
using Extended = long double;
using Boolean = bool;
using AnsiChar = char;
using String = std::string;
using TDateTime = double;

template <typename T> using TArray = std::vector<T>;

constexpr Integer MaxInt = 2147483647;
constexpr Int64 MaxInt64 = INT64_MAX;
constexpr Extended Pi = 3.14159265358979323846264338327950288L;

// ---- Rounding and truncation -------------------------------------------------------------
// Round goes to the nearest integer with ties to even (the FPU's default rounding); values
// outside the 64-bit range, infinities and NaN raise EInvalidOp.
Int64 Round(Extended X);
// The same for a double, rounded in double precision (exact for any double, and far cheaper
// than the extended path); integers and floats take this one too.
Int64 Round(Double X);
inline Int64 Round(Single X) { return Round(static_cast<Double>(X)); }
inline Int64 Round(int X) { return X; }
inline Int64 Round(long X) { return X; }
inline Int64 Round(long long X) { return X; }
// Trunc drops the fraction (toward zero); out-of-range values raise EInvalidOp.
Int64 Trunc(Extended X);
// Int and Frac split a value into its whole and fractional parts (both keep the sign).
Extended Int(Extended X);
Extended Frac(Extended X);

// Integer Abs and Sqr wrap like the 32/64-bit machine arithmetic (Abs of the most negative
// value is that value) instead of overflowing.
inline Integer Abs(Integer X) {
    return X < 0 ? static_cast<Integer>(0u - static_cast<Cardinal>(X)) : X;
}
inline Int64 Abs(Int64 X) {
    return X < 0 ? static_cast<Int64>(UInt64(0) - static_cast<UInt64>(X)) : X;
}
inline Double Abs(Double X) {
    return X < 0 ? -X : X;
}
inline Extended Abs(Extended X) {
    return X < 0 ? -X : X;
}
inline Integer Sqr(Integer X) {
    return static_cast<Integer>(static_cast<Cardinal>(X) * static_cast<Cardinal>(X));
}
inline Int64 Sqr(Int64 X) {
    return static_cast<Int64>(static_cast<UInt64>(X) * static_cast<UInt64>(X));
}
inline Double Sqr(Double X) {
    return X * X;
}
inline Extended Sqr(Extended X) {
    return X * X;
}

// ---- The runtime's random generator -------------------------------------------------------
// A 32-bit linear congruential generator: each draw sets
// RandSeed := RandSeed * 134775813 + 1 (mod 2^32) and derives its result from the new seed.
extern Integer RandSeed;
// A value in [0, 1): the new seed read as unsigned, divided by 2^32.
Extended Random();
// A value in [0, Range): the high 32 bits of the unsigned 64-bit product new seed * Range.
// A Range of 0 or below gives 0 (the seed still advances).
Integer Random(Integer Range);
// Seeds from the system clock: ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds.
void Randomize();

// ---- String helpers (1-based positions, like the runtime's own) ---------------------------
inline Integer Length(const String& S) {
    return static_cast<Integer>(S.size());
}
// Count characters from 1-based Index; an Index below 1 counts as 1, past the end gives "".
String Copy(const String& S, Integer Index, Integer Count);
// 1-based position of the first occurrence of SubStr in S, 0 when absent or SubStr is empty.
Integer Pos(const String& SubStr, const String& S);
// Removes Count characters from 1-based Index; out-of-range parts are ignored.
void Delete(String& S, Integer Index, Integer Count);
// Inserts Source before 1-based Index (clamped to the string).
void Insert(const String& Source, String& S, Integer Index);
String StringOfChar(char Ch, Integer Count);
// Upper-case hexadecimal text of Value, at least Digits digits; negative values give their
// two's complement bit pattern (8 digits for Integer, 16 for Int64).
String IntToHex(Integer Value, Integer Digits);
String IntToHex(Int64 Value, Integer Digits);
char UpCase(char Ch);
