// Format: the runtime's printf-like formatting of an argument list.
#include "platform/rtl/SysUtils.h"

namespace {

// Walks the format once from left to right, with FPos as the read position and FArg as the next
// argument. Run copies plain text and hands each "%" to Specifier, which reads index, alignment,
// width and precision and then calls Convert for one argument.
class TFormatter {
public:
    TFormatter(const String& Fmt, TVarRecs Args)
        : FFmt(Fmt), FArgs(Args.begin()), FCount(Args.size()) {}

    String Run() {
        String R;
        size_t N = FFmt.size();
        while (FPos < N) {
            char C = FFmt[FPos++];
            if (C != '%') {
                R += C;
                continue;
            }
            if (FPos >= N) Invalid();
            if (FFmt[FPos] == '%') {
                R += '%';
                ++FPos;
                continue;
            }
            R += Specifier();
        }
        return R;
    }

private:
    // A reference and a pointer into the caller's data: a TFormatter must not outlive Fmt or Args,
    // which Format guarantees by using it within one expression.
    const String& FFmt;
    const TVarRec* FArgs;
    size_t FCount;
    size_t FPos = 0;
    size_t FArg = 0;

    [[noreturn]] void Invalid() const {
        // Any malformed specifier or argument of the wrong type ends formatting with
        // EConvertError, and no partial text is returned.
        throw EConvertError("Format '%s' invalid or incompatible with argument", {FFmt});
    }

    const TVarRec& NextArg() {
        // Too few arguments throws; arguments left over at the end are ignored.
        if (FArg >= FCount) throw EConvertError("No argument for format '%s'", {FFmt});
        return FArgs[FArg++];
    }

    bool AtEnd() const { return FPos >= FFmt.size(); }
    char Peek() const { return AtEnd() ? '\0' : FFmt[FPos]; }

    // Widths and precisions beyond this are refused: a field is a screen text, and an
    // unbounded one would allocate whatever the format asks for.
    static constexpr Int64 MaxField = 32767;

    // A decimal number or "*" (the next argument, which must be an integer); -1 when absent.
    // A "*" argument may be negative (left alignment) but no larger than MaxField either way.
    Int64 Number() {
        // "*" takes its value from the next argument: "%*d" with arguments 5 and 42 pads 42 to
        // width 5.
        if (Peek() == '*') {
            ++FPos;
            const TVarRec& A = NextArg();
            if (A.VType != TVarRec::vtInteger && A.VType != TVarRec::vtInt64) Invalid();
            if (A.VInt > MaxField || A.VInt < -MaxField) Invalid();
            return A.VInt;
        }
        if (Peek() < '0' || Peek() > '9') return -1;
        Int64 V = 0;
        // Checked after each digit, so a long run of digits stops at the first value above
        // MaxField, long before Int64 could overflow.
        while (Peek() >= '0' && Peek() <= '9') {
            V = V * 10 + (Peek() - '0');
            if (V > MaxField) Invalid();
            ++FPos;
        }
        return V;
    }

    String Specifier() {
        bool LeftAlign = false;
        Int64 Width = -1, Prec = -1;
        Int64 First = -1;
        // A leading number is an argument index when ":" follows and the width otherwise. A
        // leading "-" means there is no index, and the number after it is the width.
        if (Peek() != '-') First = Number();
        if (Peek() == ':') {
            // Argument index: the following specifiers continue from there.
            if (First < 0) Invalid();
            ++FPos;
            // Moves the argument cursor: "%1:s %s" takes argument 1 and then argument 2.
            FArg = static_cast<size_t>(First);
            First = -1;
        }
        if (First >= 0) {
            Width = First;
        } else {
            if (Peek() == '-') {
                LeftAlign = true;
                ++FPos;
            }
            Width = Number();
        }
        // -1 means no width; a "*" argument of -5 gives left alignment with width 5.
        if (Width < -1) { // a negative width taken from "*" aligns left
            LeftAlign = true;
            Width = -Width;
        }
        if (Peek() == '.') {
            ++FPos;
            Prec = Number();
            // A "." with no number after it means precision 0.
            if (Prec < 0) Prec = 0;
        }
        if (AtEnd()) Invalid();
        char Type = FFmt[FPos++];
        // Upper-case type letters act as lower-case ones, so "D" works as "d".
        if (Type >= 'A' && Type <= 'Z') Type = static_cast<char>(Type + 32);
        String Text = Convert(Type, Prec);
        // Width only pads: text longer than Width is never cut.
        if (Width > static_cast<Int64>(Text.size())) {
            String Pad(static_cast<size_t>(Width) - Text.size(), ' ');
            Text = LeftAlign ? Text + Pad : Pad + Text;
        }
        return Text;
    }

    static String ZeroPadded(String Digits, Int64 Prec) {
        if (Prec > static_cast<Int64>(Digits.size()))
            Digits.insert(0, static_cast<size_t>(Prec) - Digits.size(), '0');
        return Digits;
    }

    String Convert(char Type, Int64 Prec) {
        const TVarRec& A = NextArg();
        bool IsInt = A.VType == TVarRec::vtInteger || A.VType == TVarRec::vtInt64;
        switch (Type) {
        case 'd': {
            if (!IsInt) Invalid();
            // Takes the magnitude in unsigned arithmetic so the most negative Int64 still has a
            // digit string. Precision pads the digits after the sign: -5 with "%.3d" gives "-005".
            UInt64 Mag = A.VInt < 0 ? UInt64(0) - UInt64(A.VInt) : UInt64(A.VInt);
            String Digits = ZeroPadded(std::to_string(Mag), Prec);
            return A.VInt < 0 ? "-" + Digits : Digits;
        }
        case 'u': {
            if (!IsInt) Invalid();
            // A 32-bit argument is read as unsigned, so -1 prints as 4294967295.
            UInt64 V = A.VType == TVarRec::vtInteger ? UInt64(static_cast<Cardinal>(A.VInt))
                                                     : UInt64(A.VInt);
            return ZeroPadded(std::to_string(V), Prec);
        }
        case 'x': {
            if (!IsInt) Invalid();
            String Hex = A.VType == TVarRec::vtInteger ? IntToHex(static_cast<Integer>(A.VInt), 1)
                                                       : IntToHex(A.VInt, 1);
            return ZeroPadded(Hex, Prec);
        }
        case 'e':
            if (A.VType != TVarRec::vtExtended) Invalid();
            // Defaults to 15 significant digits, with an exponent of at least three digits.
            return FloatToStrF(A.VExtended, ffExponent, Prec < 0 ? 15 : Integer(Prec), 3);
        case 'f':
            if (A.VType != TVarRec::vtExtended) Invalid();
            // The fixed and number layouts keep 18 significant digits and take the precision as
            // the count of decimals, 2 by default.
            return FloatToStrF(A.VExtended, ffFixed, 18, Prec < 0 ? 2 : Integer(Prec));
        case 'g':
            if (A.VType != TVarRec::vtExtended) Invalid();
            return FloatToStrF(A.VExtended, ffGeneral, Prec < 0 ? 15 : Integer(Prec), 0);
        case 'n':
            if (A.VType != TVarRec::vtExtended) Invalid();
            return FloatToStrF(A.VExtended, ffNumber, 18, Prec < 0 ? 2 : Integer(Prec));
        case 'm':
            if (A.VType != TVarRec::vtExtended) Invalid();
            return FloatToStrF(A.VExtended, ffCurrency, 18,
                               Prec < 0 ? Integer(CurrencyDecimals) : Integer(Prec));
        case 'p': {
            if (A.VType != TVarRec::vtPointer) Invalid();
            return IntToHex(static_cast<Int64>(reinterpret_cast<uintptr_t>(A.VPointer)), 16);
        }
        case 's': {
            String S;
            // Strings and chars print as text and booleans as True or False; any other type
            // throws.
            if (A.VType == TVarRec::vtString || A.VType == TVarRec::vtChar)
                S = A.VString;
            else if (A.VType == TVarRec::vtBoolean)
                S = A.VInt ? "True" : "False";
            else
                Invalid();
            // Precision cuts the string: "%.3s" of "abcdef" gives "abc".
            if (Prec >= 0 && Prec < static_cast<Int64>(S.size()))
                S.resize(static_cast<size_t>(Prec));
            return S;
        }
        default:
            Invalid();
        }
    }
};

} // namespace

String Format(const String& Fmt, TVarRecs Args) {
    return TFormatter(Fmt, Args).Run();
}
