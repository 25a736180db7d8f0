// Exceptions, settings, integer conversions and text utilities.
#include "platform/rtl/SysUtils.h"
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <cmath>
#include <algorithm>

// The message is formatted once at construction, so an error raised by Format escapes from the
// constructor itself.
Exception::Exception(const String& Fmt, TVarRecs Args) : FMessage(Format(Fmt, Args)) {}

void Abort() {
    throw EAbort();
}

void AssertFailed(const String& Msg, const char* FileName, Integer Line) {
    // A null FileName gives an empty unit. Everything up to the last '/' or '\' is dropped, so
    // "src/ui/Main.cpp" becomes "Main.cpp".
    String Unit = FileName ? FileName : "";
    size_t Slash = Unit.find_last_of("/\\");
    if (Slash != String::npos) Unit.erase(0, Slash + 1);
    String Text = Msg.empty() ? String("Assertion failed") : Msg;
    throw EAssertionFailed("%s (%s, line %d)", {Text, Unit, Line});
}

Double CheckedDiv(Double X, Double Y) {
    if (Y == 0) {
        // 0/0 and NaN/0 count as invalid operations; any other numerator over zero is a division
        // by zero.
        if (X == 0 || std::isnan(X)) throw EInvalidOp();
        throw EZeroDivide();
    }
    // A nonzero Y can still overflow, as in 1e300 / 1e-300, or give NaN from a NaN operand;
    // CheckFinite catches both.
    return CheckFinite(X / Y);
}

Double CheckFinite(Double X) {
    if (std::isnan(X)) throw EInvalidOp();
    if (std::isinf(X)) throw EOverflow();
    return X;
}

// ---- Settings -------------------------------------------------------------------------------

char DecimalSeparator = '.';
char ThousandSeparator = ',';
char DateSeparator = '/';
char TimeSeparator = ':';
String ShortDateFormat = "m/d/yyyy";
String LongDateFormat = "dddd, mmmm d, yyyy";
String ShortTimeFormat = "h:nn AMPM";
String LongTimeFormat = "h:nn:ss AMPM";
String TimeAMString = "AM";
String TimePMString = "PM";
String CurrencyString = "$";
Byte CurrencyDecimals = 2;
String ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
String LongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};
String ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
String LongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                          "Thursday", "Friday", "Saturday"};

// ---- Integer conversions --------------------------------------------------------------------

String IntToStr(Int64 Value) {
    return std::to_string(Value);
}

namespace {
// Parses S as a whole number: leading blanks, optional sign, decimal digits or hexadecimal
// after "$" / "0x". Trailing blanks are accepted too. Fails on overflow of 64 bits.
bool ParseInt64(const String& S, Int64& Out) {
    // Only space and tab count as blanks here, a narrower set than Trim uses.
    size_t I = 0, N = S.size();
    while (I < N && (S[I] == ' ' || S[I] == '\t'))
        ++I;
    bool Neg = false;
    if (I < N && (S[I] == '+' || S[I] == '-')) {
        Neg = S[I] == '-';
        ++I;
    }
    unsigned Base = 10;
    if (I < N && S[I] == '$') {
        Base = 16;
        ++I;
    } else if (I + 1 < N && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
        Base = 16;
        I += 2;
    }
    UInt64 V = 0;
    size_t Digits = 0;
    for (; I < N; ++I) {
        char C = S[I];
        unsigned D;
        if (C >= '0' && C <= '9')
            D = unsigned(C - '0');
        else if (Base == 16 && C >= 'a' && C <= 'f')
            D = unsigned(C - 'a' + 10);
        else if (Base == 16 && C >= 'A' && C <= 'F')
            D = unsigned(C - 'A' + 10);
        else
            break;
        // Rejects before multiplying whenever V * Base + D would exceed 64 bits.
        if (V > (UINT64_MAX - D) / Base) return false;
        V = V * Base + D;
        ++Digits;
    }
    while (I < N && (S[I] == ' ' || S[I] == '\t'))
        ++I;
    // Rejects empty text, a bare sign or prefix, and any character left after the digits and
    // trailing blanks.
    if (Digits == 0 || I != N) return false;
    if (Base == 16) {
        // Hexadecimal text is a bit pattern: $FFFFFFFF is -1 as an Integer, handled by caller.
        Out = static_cast<Int64>(V);
        // A sign on hex text negates the bit pattern with wrap-around, so "-$1" gives -1.
        if (Neg) Out = static_cast<Int64>(0 - V);
        return true;
    }
    if (Neg) {
        // A negative magnitude may reach 2^63, the magnitude of INT64_MIN.
        if (V > UInt64(INT64_MAX) + 1) return false;
        Out = static_cast<Int64>(0 - V);
    } else {
        if (V > UInt64(INT64_MAX)) return false;
        Out = static_cast<Int64>(V);
    }
    return true;
}

bool IsHexText(const String& S) {
    // Skips blanks and signs to find a "$" or "0x" prefix; it is called only after ParseInt64 has
    // accepted the text.
    size_t I = S.find_first_not_of(" \t+-");
    return I != String::npos && (S[I] == '$' || (S[I] == '0' && I + 1 < S.size() &&
                                                 (S[I + 1] == 'x' || S[I + 1] == 'X')));
}

[[noreturn]] void InvalidInteger(const String& S) {
    throw EConvertError("'%s' is not a valid integer value", {S});
}
} // namespace

bool TryStrToInt(const String& S, Integer& Value) {
    Int64 V;
    if (!ParseInt64(S, V)) return false;
    if (IsHexText(S)) {
        // Up to eight hexadecimal digits give the 32-bit pattern ($FFFFFFFF is -1).
        UInt64 U = static_cast<UInt64>(V);
        // Values needing more than eight hexadecimal digits fail, e.g. "$100000000".
        if (V >= 0 && U > 0xFFFFFFFFull) return false;
        if (V < 0 && V < INT32_MIN) return false;
        // Going through Cardinal keeps the low 32 bits, so 0xFFFFFFFF becomes -1.
        Value = static_cast<Integer>(static_cast<Cardinal>(U));
        return true;
    }
    // Decimal text must fit the signed 32-bit range, so "2147483648" fails while "$80000000" gives
    // -2147483648.
    if (V < INT32_MIN || V > INT32_MAX) return false;
    Value = static_cast<Integer>(V);
    return true;
}

Integer StrToInt(const String& S) {
    Integer V;
    // InvalidInteger never returns, so V is always set when it is returned.
    if (!TryStrToInt(S, V)) InvalidInteger(S);
    return V;
}

Int64 StrToInt64(const String& S) {
    Int64 V;
    // Without the 32-bit checks, any value ParseInt64 accepts is returned, hexadecimal included.
    if (!ParseInt64(S, V)) InvalidInteger(S);
    return V;
}

Integer StrToIntDef(const String& S, Integer Default) {
    Integer V;
    return TryStrToInt(S, V) ? V : Default;
}

// ---- Floating-point conversions ------------------------------------------------------------

namespace {
// Accepts blanks, an optional sign, digits with at most one DecimalSeparator (at least one
// digit in all), an optional exponent "E[+-]digits", and blanks. The text is converted
// independently of the C locale.
bool ParseFloat(const String& S, Extended& Out) {
    // Trim strips every byte up to space, a wider set than ParseInt64's blanks.
    String T = Trim(S);
    String Plain; // the number rewritten with '.' for the converter
    size_t I = 0, N = T.size();
    if (I < N && (T[I] == '+' || T[I] == '-')) Plain += T[I++];
    size_t Digits = 0;
    while (I < N && T[I] >= '0' && T[I] <= '9') {
        Plain += T[I++];
        ++Digits;
    }
    // Only the current DecimalSeparator is accepted, and it is rewritten to '.'. With ',' as
    // separator, "1,5" reads as 1.5 while "1.5" fails.
    if (I < N && T[I] == DecimalSeparator) {
        Plain += '.';
        ++I;
        while (I < N && T[I] >= '0' && T[I] <= '9') {
            Plain += T[I++];
            ++Digits;
        }
    }
    // Digits counts both sides of the separator, so ".5" and "5." pass but "." alone does not.
    if (Digits == 0) return false;
    if (I < N && (T[I] == 'e' || T[I] == 'E')) {
        Plain += 'e';
        ++I;
        if (I < N && (T[I] == '+' || T[I] == '-')) Plain += T[I++];
        size_t ExpDigits = 0;
        while (I < N && T[I] >= '0' && T[I] <= '9') {
            Plain += T[I++];
            ++ExpDigits;
        }
        // An exponent marker with no digits, as in "1e", is rejected.
        if (ExpDigits == 0) return false;
    }
    if (I != N) return false;
    // strtold_l with the "C" locale: the process locale (set by the windowing library) must
    // not change how numbers read.
    static locale_t CLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // Cleared so that a stale ERANGE from an earlier call is not mistaken for this conversion's.
    errno = 0;
    Extended V = strtold_l(Plain.c_str(), nullptr, CLocale);
    if (!std::isfinite(V)) return false; // overflow is an error, not an infinity
    // ERANGE is rejected only for large magnitudes; a value that underflows is returned as the
    // converter's tiny result.
    if (errno == ERANGE && std::fabs(V) > 1) return false;
    Out = V;
    return true;
}
} // namespace

bool TryStrToFloat(const String& S, Extended& Value) {
    return ParseFloat(S, Value);
}

Extended StrToFloat(const String& S) {
    Extended V;
    if (!ParseFloat(S, V)) throw EConvertError("'%s' is not a valid floating point value", {S});
    return V;
}

Extended StrToFloatDef(const String& S, Extended Default) {
    Extended V;
    return ParseFloat(S, V) ? V : Default;
}

// ---- Text utilities -------------------------------------------------------------------------

namespace {
bool IsBlank(char C) {
    // The unsigned comparison makes control bytes and space blank, while bytes from 0x80 up, which
    // are negative as char, are not.
    return static_cast<unsigned char>(C) <= ' ';
}

unsigned char AnsiUpper(unsigned char C) {
    if (C >= 'a' && C <= 'z') return static_cast<unsigned char>(C - 32);
    // Windows-1252: a-grave..o-umlaut and o-slash..thorn map 0x20 down; the division sign
    // (0xF7) has no case. The three letters of the 0x80 block and y-umlaut are special.
    if (C >= 0xE0 && C <= 0xFE && C != 0xF7) return static_cast<unsigned char>(C - 0x20);
    switch (C) {
    case 0x9A:
        return 0x8A; // s-caron
    case 0x9C:
        return 0x8C; // oe
    case 0x9E:
        return 0x8E; // z-caron
    case 0xFF:
        return 0x9F; // y-umlaut
    default:
        return C;
    }
}

unsigned char AnsiLower(unsigned char C) {
    if (C >= 'A' && C <= 'Z') return static_cast<unsigned char>(C + 32);
    // Mirror of AnsiUpper: 0xC0..0xDE except 0xD7 move up by 0x20, and the four special letters
    // map back to their lower forms.
    if (C >= 0xC0 && C <= 0xDE && C != 0xD7) return static_cast<unsigned char>(C + 0x20);
    switch (C) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return C;
    }
}
} // namespace

String Trim(const String& S) {
    size_t B = 0, E = S.size();
    while (B < E && IsBlank(S[B]))
        ++B;
    // E > B stops once the front scan has taken everything, so an all-blank string gives "".
    while (E > B && IsBlank(S[E - 1]))
        --E;
    return S.substr(B, E - B);
}

String TrimLeft(const String& S) {
    size_t B = 0;
    while (B < S.size() && IsBlank(S[B]))
        ++B;
    return S.substr(B);
}

String TrimRight(const String& S) {
    size_t E = S.size();
    while (E > 0 && IsBlank(S[E - 1]))
        --E;
    return S.substr(0, E);
}

String UpperCase(const String& S) {
    String R = S;
    for (char& C : R)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
    return R;
}

String LowerCase(const String& S) {
    String R = S;
    for (char& C : R)
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + 32);
    return R;
}

String AnsiUpperCase(const String& S) {
    String R = S;
    for (char& C : R)
        C = static_cast<char>(AnsiUpper(static_cast<unsigned char>(C)));
    return R;
}

String AnsiLowerCase(const String& S) {
    String R = S;
    for (char& C : R)
        C = static_cast<char>(AnsiLower(static_cast<unsigned char>(C)));
    return R;
}

Integer CompareStr(const String& S1, const String& S2) {
    size_t N = std::min(S1.size(), S2.size());
    for (size_t I = 0; I < N; ++I) {
        // Bytes compare as unsigned, so characters from 0x80 up sort after ASCII; the result is
        // the difference of the first unequal bytes.
        int D = int(static_cast<unsigned char>(S1[I])) - int(static_cast<unsigned char>(S2[I]));
        if (D != 0) return D;
    }
    // When one string is a prefix of the other, the shorter sorts first; equal strings give 0.
    return static_cast<Integer>(S1.size()) - static_cast<Integer>(S2.size());
}

Integer CompareText(const String& S1, const String& S2) {
    size_t N = std::min(S1.size(), S2.size());
    for (size_t I = 0; I < N; ++I) {
        // Each byte passes through UpCase before the unsigned difference is taken.
        int A = static_cast<unsigned char>(UpCase(S1[I]));
        int B = static_cast<unsigned char>(UpCase(S2[I]));
        if (A != B) return A - B;
    }
    return static_cast<Integer>(S1.size()) - static_cast<Integer>(S2.size());
}

bool SameText(const String& S1, const String& S2) {
    return CompareText(S1, S2) == 0;
}

Integer AnsiPos(const String& SubStr, const String& S) {
    // Delegates to Pos with no Windows-1252 handling of its own.
    return Pos(SubStr, S);
}

String QuotedStr(const String& S) {
    String R = "'";
    for (char C : S) {
        R += C;
        // Each quote is doubled: it's becomes 'it''s'.
        if (C == '\'') R += '\'';
    }
    R += '\'';
    return R;
}
