#pragma once
// The exception classes, formatting, conversions, text and date utilities of the runtime
// library.
//
// Locale: the settings below are fixed English (United States) values. Nothing reads the
// user's locale, so numbers and dates look the same on every machine:
//   DecimalSeparator '.', ThousandSeparator ',', DateSeparator '/', TimeSeparator ':',
//   ShortDateFormat "m/d/yyyy", LongDateFormat "dddd, mmmm d, yyyy",
//   ShortTimeFormat "h:nn AMPM", LongTimeFormat "h:nn:ss AMPM", TimeAMString "AM",
//   TimePMString "PM", CurrencyString "$", CurrencyDecimals 2,
//   month and day names in English.
// They are variables so that code and tests may change them; nothing in the runtime
// writes them.
#include "platform/rtl/System.h"
#include <exception>
#include <initializer_list>

// ---- Format arguments ---------------------------------------------------------------------

// One argument of Format: built implicitly from integers, floating-point values, text,
// characters, booleans and pointers.
struct TVarRec {
    enum TKind { vtInteger, vtInt64, vtExtended, vtString, vtChar, vtBoolean, vtPointer };
    TKind VType;
    Int64 VInt = 0;
    Extended VExtended = 0;
    String VString;
    const void* VPointer = nullptr;

    TVarRec(int V) : VType(vtInteger), VInt(V) {}
    TVarRec(unsigned V) : VType(vtInt64), VInt(V) {}
    TVarRec(short V) : VType(vtInteger), VInt(V) {}
    TVarRec(unsigned short V) : VType(vtInteger), VInt(V) {}
    TVarRec(signed char V) : VType(vtInteger), VInt(V) {}
    TVarRec(unsigned char V) : VType(vtInteger), VInt(V) {}
    TVarRec(long V) : VType(vtInt64), VInt(V) {}
    TVarRec(unsigned long V) : VType(vtInt64), VInt(static_cast<Int64>(V)) {}
    TVarRec(long long V) : VType(vtInt64), VInt(V) {}
    TVarRec(unsigned long long V) : VType(vtInt64), VInt(static_cast<Int64>(V)) {}
    TVarRec(float V) : VType(vtExtended), VExtended(V) {}
    TVarRec(double V) : VType(vtExtended), VExtended(V) {}
    TVarRec(long double V) : VType(vtExtended), VExtended(V) {}
    TVarRec(const char* V) : VType(vtString), VString(V ? V : "") {}
    TVarRec(char* V) : VType(vtString), VString(V ? V : "") {}
    TVarRec(const String& V) : VType(vtString), VString(V) {}
    TVarRec(char V) : VType(vtChar), VString(1, V) {}
    TVarRec(bool V) : VType(vtBoolean), VInt(V ? 1 : 0) {}
    TVarRec(std::nullptr_t) : VType(vtPointer) {}
    template <typename T> TVarRec(T* V) : VType(vtPointer), VPointer(V) {}
};

using TVarRecs = std::initializer_list<TVarRec>;

// Formats Args into Fmt. Specifiers: "%" ["index:"] ["-"] [width] ["." precision] type,
// where index, width and precision may be "*" (taken from the next integer argument), and
// type is one of d u x e f g n m p s ("%%" is a percent sign). A malformed specifier or an
// argument of the wrong kind raises EConvertError "Format '...' invalid or incompatible with
// argument"; a missing argument raises EConvertError "No argument for format '...'".
String Format(const String& Fmt, TVarRecs Args);

// ---- Exceptions ---------------------------------------------------------------------------

class Exception : public std::exception {
public:
    explicit Exception(const String& Msg) : FMessage(Msg) {}
    // Formatted construction: the message is Format(Fmt, Args).
    Exception(const String& Fmt, TVarRecs Args);
    virtual ~Exception() = default;
    static Exception CreateFmt(const String& Fmt, TVarRecs Args) { return Exception(Fmt, Args); }
    const String& Message() const { return FMessage; }
    void SetMessage(const String& Msg) { FMessage = Msg; }
    const char* what() const noexcept override { return FMessage.c_str(); }

protected:
    String FMessage;
};

// Conversion errors: bad number text, bad format strings, invalid dates.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Floating-point faults that the original hardware trapped.
class EMathError : public Exception {
public:
    using Exception::Exception;
};
class EZeroDivide : public EMathError {
public:
    using EMathError::EMathError;
    EZeroDivide() : EMathError("Floating point division by zero") {}
};
class EInvalidOp : public EMathError {
public:
    using EMathError::EMathError;
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EOverflow : public EMathError {
public:
    using EMathError::EMathError;
    EOverflow() : EMathError("Floating point overflow") {}
};

// Integer division by zero.
class EDivByZero : public Exception {
public:
    using Exception::Exception;
    EDivByZero() : Exception("Division by zero") {}
};

// A failed internal consistency check; the message carries the text, unit and line.
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

// The silent exception: it unwinds like any other but is never shown to the user.
class EAbort : public Exception {
public:
    using Exception::Exception;
    EAbort() : Exception("Operation aborted") {}
};
[[noreturn]] void Abort();

// A file operation failed; ErrorCode is the operating system's error number.
class EInOutError : public Exception {
public:
    using Exception::Exception;
    EInOutError(const String& Msg, Integer Code) : Exception(Msg), ErrorCode(Code) {}
    Integer ErrorCode = 0;
};

class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
    EOutOfMemory() : Exception("Out of memory") {}
};

// Raises EAssertionFailed with "Message (unit, line N)" when Condition is false; the unit is
// the source file name without its folder.
// Assert(Condition) or Assert(Condition, Message); an empty message reads
// "Assertion failed".
[[noreturn]] void AssertFailed(const String& Msg, const char* FileName, Integer Line);
inline void AssertAt(const char* FileName, Integer Line, bool Condition,
                     const String& Msg = String()) {
    if (!Condition) AssertFailed(Msg, FileName, Line);
}
#define Assert(...) AssertAt(__FILE__, __LINE__, __VA_ARGS__)

// ---- Checked arithmetic -------------------------------------------------------------------
// Division where the original raised a floating-point trap: Y == 0 raises EZeroDivide (or
// EInvalidOp for 0/0); a result too large for a double raises EOverflow.
Double CheckedDiv(Double X, Double Y);
// Raises EInvalidOp for NaN and EOverflow for an infinity; returns X otherwise.
Double CheckFinite(Double X);

// ---- Format settings ----------------------------------------------------------------------
extern char DecimalSeparator;
extern char ThousandSeparator;
extern char DateSeparator;
extern char TimeSeparator;
extern String ShortDateFormat;
extern String LongDateFormat;
extern String ShortTimeFormat;
extern String LongTimeFormat;
extern String TimeAMString;
extern String TimePMString;
extern String CurrencyString;
extern Byte CurrencyDecimals;
extern String ShortMonthNames[12];
extern String LongMonthNames[12];
extern String ShortDayNames[7]; // Sunday first
extern String LongDayNames[7];

// ---- Integer conversions ------------------------------------------------------------------
String IntToStr(Int64 Value);
// Decimal text with optional sign and surrounding blanks, or hexadecimal after "$" or "0x".
// Anything else, or a value outside the 32-bit range, raises EConvertError
// "'text' is not a valid integer value".
Integer StrToInt(const String& S);
Int64 StrToInt64(const String& S);
Integer StrToIntDef(const String& S, Integer Default);
bool TryStrToInt(const String& S, Integer& Value);

// ---- Floating-point conversions ----------------------------------------------------------
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Text of a decimal number with DecimalSeparator, optional sign, exponent and surrounding
// blanks; anything else raises EConvertError "'text' is not a valid floating point value".
Extended StrToFloat(const String& S);
Extended StrToFloatDef(const String& S, Extended Default);
bool TryStrToFloat(const String& S, Extended& Value);

// General format with 15 significant digits: fixed notation while the decimal exponent is
// between -5 and 14, otherwise scientific ("1.5E20", "1E-5"). Infinities and NaN give
// "INF", "-INF" and "NAN".
String FloatToStr(Extended Value);
// Precision is the number of significant digits, Digits the decimals (fixed, number,
// currency) or the minimum exponent digits (general, exponent).
String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits);
// Picture format: up to three sections "positive;negative;zero"; "0" digit or zero, "#"
// digit or nothing, "." decimal point, "," thousands separators, "E+" "E-" "e+" "e-"
// scientific notation, '...' and "..." literal text; other characters are copied. Digits are
// rounded half away from zero on the value's 18 significant decimal digits. An empty
// format, and a value with more than 18 integer digits in a fixed-point picture, give
// FloatToStr.
String FormatFloat(const String& Format, Extended Value);

// ---- Text utilities -----------------------------------------------------------------------
// Trim removes leading and trailing blanks and control characters.
String Trim(const String& S);
String TrimLeft(const String& S);
String TrimRight(const String& S);
// ASCII-only case conversion.
String UpperCase(const String& S);
String LowerCase(const String& S);
// Windows-1252 case conversion (accented letters too).
String AnsiUpperCase(const String& S);
String AnsiLowerCase(const String& S);
// ASCII case-insensitive comparison: < 0, 0 or > 0.
Integer CompareText(const String& S1, const String& S2);
Integer CompareStr(const String& S1, const String& S2);
bool SameText(const String& S1, const String& S2);
// 1-based position of SubStr in S, 0 when absent.
Integer AnsiPos(const String& SubStr, const String& S);
// S in single quotes with inner quotes doubled.
String QuotedStr(const String& S);

// ---- Dates and times ----------------------------------------------------------------------
// A TDateTime counts days since 30 December 1899, the time of day as the fraction. Before
// that day the value is negative and its fraction still counts forward from midnight:
// -1.25 is 29 December 1899, 06:00.
constexpr Integer HoursPerDay = 24;
constexpr Integer MinsPerDay = 24 * 60;
constexpr Integer SecsPerDay = MinsPerDay * 60;
constexpr Integer MSecsPerDay = SecsPerDay * 1000;
constexpr Integer DateDelta = 693594; // day number of 30 December 1899, 1 January 0001 being day 1

bool IsLeapYear(Word Year);
Word MonthDays(Word Year, Word Month);
// Invalid parts raise EConvertError "Invalid argument to date encode" /
// "Invalid argument to time encode".
TDateTime EncodeDate(Word Year, Word Month, Word Day);
TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date);
bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time);
// The time is rounded to the millisecond first, so 23:59:59.9999 decodes as the next day.
void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day);
void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec);
// The date moved by NumberOfMonths, the day clamped to the new month's length, time kept.
TDateTime IncMonth(TDateTime Date, Integer NumberOfMonths = 1);
// 1 = Sunday ... 7 = Saturday.
Word DayOfWeek(TDateTime Date);
TDateTime Date();
TDateTime Time();
TDateTime Now();

// Tokens (case-insensitive): c, d, dd, ddd, dddd, ddddd, dddddd, m, mm, mmm, mmmm (m after
// h/hh means minutes), yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t, tt, am/pm, a/p, ampm,
// "/" (DateSeparator), ":" (TimeSeparator), '...' and "..." literals. An empty format is "c".
String FormatDateTime(const String& Format, TDateTime DateTime);
String DateToStr(TDateTime Date);
String TimeToStr(TDateTime Time);
String DateTimeToStr(TDateTime DateTime);
