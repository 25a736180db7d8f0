// Rounding, the runtime's random generator and the 1-based string helpers.
#include "platform/rtl/System.h"
#include "platform/rtl/SysUtils.h"
#include <chrono>
#include <cmath>
#include <ctime>

namespace {
// 2^63 as a long double; values at or beyond it do not fit in an Int64.
constexpr Extended TwoPow63 = 9223372036854775808.0L;

Int64 ToInt64Checked(Extended R) {
    if (!(R >= -TwoPow63 && R < TwoPow63)) throw EInvalidOp();
    return static_cast<Int64>(R);
}
} // namespace

Int64 Round(Extended X) {
    // nearbyint follows the current rounding mode: to nearest, ties to even.
    return ToInt64Checked(std::nearbyint(X));
}

Int64 Round(Double X) {
    // In range and a number: round in double precision (same result as the extended path).
    if (X > -9.2e18 && X < 9.2e18) return static_cast<Int64>(std::nearbyint(X));
    return Round(static_cast<Extended>(X));
}

Int64 Trunc(Extended X) {
    return ToInt64Checked(std::trunc(X));
}

Extended Int(Extended X) {
    return std::trunc(X);
}

Extended Frac(Extended X) {
    return X - std::trunc(X);
}

// ---- Random generator -----------------------------------------------------------------------

Integer RandSeed = 0;

namespace {
Cardinal NextSeed() {
    Cardinal S = static_cast<Cardinal>(RandSeed) * 134775813u + 1u; // wraps mod 2^32
    RandSeed = static_cast<Integer>(S);
    return S;
}
} // namespace

Extended Random() {
    return static_cast<Extended>(NextSeed()) / 4294967296.0L;
}

Integer Random(Integer Range) {
    Cardinal S = NextSeed();
    if (Range <= 0) return 0;
    return static_cast<Integer>((static_cast<UInt64>(S) * static_cast<UInt64>(Range)) >> 32);
}

void Randomize() {
    using namespace std::chrono;
    auto Now = system_clock::now();
    auto Ms = duration_cast<milliseconds>(Now.time_since_epoch()).count();
    Int64 MsOfDay = Ms % (Int64(86400) * 1000);
    if (MsOfDay < 0) MsOfDay += Int64(86400) * 1000;
    // ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds of the (UTC) system time
    // is exactly the milliseconds elapsed since midnight.
    RandSeed = static_cast<Integer>(MsOfDay);
}

// ---- Strings --------------------------------------------------------------------------------

String Copy(const String& S, Integer Index, Integer Count) {
    if (Index < 1) Index = 1;
    if (Count <= 0 || Index > Length(S)) return String();
    size_t Start = static_cast<size_t>(Index - 1);
    return S.substr(Start, static_cast<size_t>(Count));
}

Integer Pos(const String& SubStr, const String& S) {
    if (SubStr.empty()) return 0;
    size_t P = S.find(SubStr);
    return P == String::npos ? 0 : static_cast<Integer>(P) + 1;
}

void Delete(String& S, Integer Index, Integer Count) {
    if (Index < 1 || Index > Length(S) || Count <= 0) return;
    S.erase(static_cast<size_t>(Index - 1), static_cast<size_t>(Count));
}

void Insert(const String& Source, String& S, Integer Index) {
    if (Index < 1) Index = 1;
    if (Index > Length(S) + 1) Index = Length(S) + 1;
    S.insert(static_cast<size_t>(Index - 1), Source);
}

String StringOfChar(char Ch, Integer Count) {
    return Count > 0 ? String(static_cast<size_t>(Count), Ch) : String();
}

namespace {
String HexOf(UInt64 V, Integer Digits) {
    static const char Hex[] = "0123456789ABCDEF";
    String R;
    do {
        R.insert(R.begin(), Hex[V & 15]);
        V >>= 4;
    } while (V != 0);
    if (Length(R) < Digits) R.insert(0, static_cast<size_t>(Digits - Length(R)), '0');
    return R;
}
} // namespace

String IntToHex(Int64 Value, Integer Digits) {
    return HexOf(static_cast<UInt64>(Value), Digits);
}

String IntToHex(Integer Value, Integer Digits) {
    return HexOf(static_cast<Cardinal>(Value), Digits);
}

char UpCase(char Ch) {
    return (Ch >= 'a' && Ch <= 'z') ? static_cast<char>(Ch - 32) : Ch;
}
