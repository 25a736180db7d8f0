// Floating-point text: FloatToStr, FloatToStrF and the FormatFloat picture language.
// Every routine starts from the value's 18 significant decimal digits (what the 64-bit
// significand of the runtime's extended type can hold) and rounds those half away from
// zero, so results depend on the decimal digits of the value only.
#include "platform/rtl/SysUtils.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Value = 0.Digits x 10^Exponent; Digits has no leading or trailing zeros ("" for zero).
struct TDecimal {
    String Digits;
    Integer Exponent = 0;
    bool IsZero() const { return Digits.empty(); }
};

TDecimal DecimalOf(Extended Value) {
    TDecimal D;
    Value = std::fabs(Value);
    if (Value == 0) return D;
    // d.ddddddddddddddddde[+-]x, independent of the C locale.
    char Buf[64];
    auto Res = std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::scientific, 17);
    String S(Buf, Res.ptr);
    size_t EPos = S.find('e');
    D.Digits = S.substr(0, 1) + S.substr(2, EPos - 2);
    D.Exponent = static_cast<Integer>(std::atoi(S.c_str() + EPos + 1)) + 1;
    while (!D.Digits.empty() && D.Digits.back() == '0')
        D.Digits.pop_back();
    return D;
}

// Keeps the first Keep digits, rounding half away from zero on the next one.
void RoundAt(TDecimal& D, Integer Keep) {
    if (Keep >= static_cast<Integer>(D.Digits.size())) return;
    if (Keep < 0) {
        D = TDecimal();
        return;
    }
    bool Up = D.Digits[static_cast<size_t>(Keep)] >= '5';
    D.Digits.resize(static_cast<size_t>(Keep));
    if (Up) {
        Integer I = Keep - 1;
        while (I >= 0 && D.Digits[static_cast<size_t>(I)] == '9') {
            D.Digits[static_cast<size_t>(I)] = '0';
            --I;
        }
        if (I >= 0) {
            ++D.Digits[static_cast<size_t>(I)];
        } else {
            D.Digits.insert(D.Digits.begin(), '1');
            ++D.Exponent;
        }
    }
    while (!D.Digits.empty() && D.Digits.back() == '0')
        D.Digits.pop_back();
    if (D.Digits.empty()) D = TDecimal();
}

// The digit at 0-based Index of D's digit string, '0' outside it.
char DigitAt(const TDecimal& D, Integer Index) {
    return (Index >= 0 && Index < static_cast<Integer>(D.Digits.size()))
               ? D.Digits[static_cast<size_t>(Index)]
               : '0';
}

String NonFinite(Extended Value) {
    if (std::isnan(Value)) return "NAN";
    return Value < 0 ? "-INF" : "INF";
}

String ExponentText(Integer Exp, bool AlwaysSign, Integer MinDigits) {
    String R = std::to_string(Exp < 0 ? -Exp : Exp);
    if (static_cast<Integer>(R.size()) < MinDigits)
        R.insert(0, static_cast<size_t>(MinDigits) - R.size(), '0');
    if (Exp < 0) return "-" + R;
    return AlwaysSign ? "+" + R : R;
}

// Integer digits of a rounded decimal ("" for values below 1).
String IntegerDigits(const TDecimal& D) {
    String R;
    for (Integer I = 0; I < D.Exponent; ++I)
        R += DigitAt(D, I);
    return R;
}

String FractionDigits(const TDecimal& D, Integer Count) {
    String R;
    for (Integer K = 0; K < Count; ++K)
        R += DigitAt(D, D.Exponent + K);
    return R;
}

String WithThousands(const String& IntDigits) {
    String R;
    Integer N = static_cast<Integer>(IntDigits.size());
    for (Integer I = 0; I < N; ++I) {
        R += IntDigits[static_cast<size_t>(I)];
        Integer Right = N - 1 - I;
        if (Right > 0 && Right % 3 == 0) R += ThousandSeparator;
    }
    return R;
}

Integer Clamp(Integer V, Integer Lo, Integer Hi) {
    return V < Lo ? Lo : (V > Hi ? Hi : V);
}

String GeneralText(Extended Value, Integer Precision, Integer Digits) {
    Precision = Clamp(Precision, 1, 18);
    Digits = Clamp(Digits, 0, 4);
    TDecimal D = DecimalOf(Value);
    RoundAt(D, Precision);
    if (D.IsZero()) return "0";
    String Sign = Value < 0 ? "-" : "";
    Integer Exp10 = D.Exponent - 1;
    if (Exp10 >= Precision || Exp10 < -4) {
        String M = D.Digits.substr(0, 1);
        if (D.Digits.size() > 1) M += DecimalSeparator + D.Digits.substr(1);
        return Sign + M + "E" + ExponentText(Exp10, false, Digits);
    }
    String IntPart = IntegerDigits(D);
    if (IntPart.empty()) IntPart.push_back('0');
    Integer FracCount = static_cast<Integer>(D.Digits.size()) - D.Exponent;
    String R = Sign + IntPart;
    if (FracCount > 0) R += DecimalSeparator + FractionDigits(D, FracCount);
    return R;
}

String ExponentFormText(Extended Value, Integer Precision, Integer Digits) {
    Precision = Clamp(Precision, 1, 18);
    Digits = Clamp(Digits, 0, 4);
    TDecimal D = DecimalOf(Value);
    RoundAt(D, Precision);
    String Sign = (Value < 0 && !D.IsZero()) ? "-" : "";
    Integer Exp10 = D.IsZero() ? 0 : D.Exponent - 1;
    String M(1, DigitAt(D, 0));
    if (Precision > 1) {
        M += DecimalSeparator;
        for (Integer I = 1; I < Precision; ++I)
            M += DigitAt(D, I);
    }
    return Sign + M + "E" + ExponentText(Exp10, true, Digits);
}

} // namespace

String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits) {
    if (!std::isfinite(Value)) return NonFinite(Value);
    switch (Format) {
    case ffGeneral:
        return GeneralText(Value, Precision, Digits);
    case ffExponent:
        return ExponentFormText(Value, Precision, Digits);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        Precision = Clamp(Precision, 1, 18);
        Digits = Clamp(Digits, 0, 18);
        TDecimal D = DecimalOf(Value);
        if (!D.IsZero() && D.Exponent > Precision) return ExponentFormText(Value, Precision, 3);
        RoundAt(D, std::min(Precision, D.Exponent + Digits));
        String IntPart = IntegerDigits(D);
        if (IntPart.empty()) IntPart.push_back('0');
        if (Format != ffFixed) IntPart = WithThousands(IntPart);
        String Number = IntPart;
        if (Digits > 0) Number += DecimalSeparator + FractionDigits(D, Digits);
        bool Negative = Value < 0 && !D.IsZero();
        if (Format == ffCurrency) {
            // English currency layout: "$1.00", negative "($1.00)".
            Number = CurrencyString + Number;
            return Negative ? "(" + Number + ")" : Number;
        }
        return Negative ? "-" + Number : Number;
    }
    }
    return GeneralText(Value, Precision, Digits);
}

String FloatToStr(Extended Value) {
    return FloatToStrF(Value, ffGeneral, 15, 0);
}

// ---- FormatFloat ----------------------------------------------------------------------------

namespace {

struct TPictureToken {
    enum TKind { Digit, Point, Literal, Exponent } Kind;
    bool Zero = false;       // Digit: '0' rather than '#'
    bool Fraction = false;   // Digit: after the decimal point
    String Text;             // Literal text; Exponent: the "E"/"e" letter
    bool AlwaysSign = false; // Exponent: "E+" rather than "E-"
    Integer ExpDigits = 0;   // Exponent: minimum digits
};

struct TPicture {
    std::vector<TPictureToken> Tokens;
    Integer IntPlaces = 0, ForcedInt = 0, DecPlaces = 0, ForcedDec = 0;
    bool Thousands = false, Scientific = false;
    bool Empty() const { return Tokens.empty(); }
};

// Splits a picture into its sections at ";" outside quoted text.
std::vector<String> SplitSections(const String& F) {
    std::vector<String> R(1);
    char Quote = 0;
    for (char C : F) {
        if (Quote) {
            if (C == Quote) Quote = 0;
        } else if (C == '\'' || C == '"') {
            Quote = C;
        } else if (C == ';' && R.size() < 3) {
            R.emplace_back();
            continue;
        }
        R.back() += C;
    }
    return R;
}

TPicture ParsePicture(const String& F) {
    TPicture P;
    bool SeenPoint = false;
    Integer FirstZeroInt = -1;
    size_t I = 0, N = F.size();
    auto AddLiteral = [&P](const String& Text) {
        if (!P.Tokens.empty() && P.Tokens.back().Kind == TPictureToken::Literal)
            P.Tokens.back().Text += Text;
        else
            P.Tokens.push_back({TPictureToken::Literal, false, false, Text, false, 0});
    };
    while (I < N) {
        char C = F[I];
        if (C == '\'' || C == '"') {
            size_t End = F.find(C, I + 1);
            if (End == String::npos) End = N;
            AddLiteral(F.substr(I + 1, End - I - 1));
            I = End + 1;
        } else if ((C == '0' || C == '#') && !P.Scientific) {
            TPictureToken T{TPictureToken::Digit, C == '0', SeenPoint, String(), false, 0};
            if (SeenPoint) {
                ++P.DecPlaces;
                if (C == '0') P.ForcedDec = P.DecPlaces;
            } else {
                if (C == '0' && FirstZeroInt < 0) FirstZeroInt = P.IntPlaces;
                ++P.IntPlaces;
            }
            P.Tokens.push_back(T);
            ++I;
        } else if (C == '.' && !P.Scientific) {
            if (!SeenPoint) {
                SeenPoint = true;
                P.Tokens.push_back({TPictureToken::Point, false, false, String(), false, 0});
            }
            ++I;
        } else if (C == ',' && !P.Scientific) {
            P.Thousands = true;
            ++I;
        } else if ((C == 'E' || C == 'e') && I + 1 < N && (F[I + 1] == '+' || F[I + 1] == '-') &&
                   !P.Scientific) {
            TPictureToken T{TPictureToken::Exponent, false, false, String(1, C),
                            F[I + 1] == '+',         0};
            I += 2;
            while (I < N && F[I] == '0') {
                if (T.ExpDigits < 4) ++T.ExpDigits;
                ++I;
            }
            P.Scientific = true;
            P.Tokens.push_back(T);
        } else if ((C == '0' || C == '#' || C == '.' || C == ',') && P.Scientific) {
            ++I; // placeholders after the exponent have nothing left to show
        } else {
            AddLiteral(String(1, C));
            ++I;
        }
    }
    if (FirstZeroInt >= 0) P.ForcedInt = P.IntPlaces - FirstZeroInt;
    return P;
}

// Writes the tokens with the given integer and fraction digits.
String Render(const TPicture& P, const String& IntDigits, const String& FracDigits, Integer Exp10) {
    String R;
    Integer L = static_cast<Integer>(IntDigits.size());
    auto EmitInt = [&](Integer From, Integer To) { // digits [From, To) of IntDigits
        for (Integer I = From; I < To; ++I) {
            if (I < 0) continue;
            R += IntDigits[static_cast<size_t>(I)];
            Integer Right = L - 1 - I;
            if (P.Thousands && Right > 0 && Right % 3 == 0) R += ThousandSeparator;
        }
    };
    Integer IntSeen = 0, FracSeen = 0;
    for (const TPictureToken& T : P.Tokens) {
        switch (T.Kind) {
        case TPictureToken::Literal:
            R += T.Text;
            break;
        case TPictureToken::Digit:
            if (!T.Fraction) {
                // Placeholder j stands for the digit (IntPlaces-1-j) places left of the point;
                // the first one also takes every digit beyond the picture's width.
                Integer Right = P.IntPlaces - 1 - IntSeen;
                Integer Index = L - 1 - Right;
                if (IntSeen == 0)
                    EmitInt(0, Index + 1);
                else
                    EmitInt(Index, Index + 1);
                ++IntSeen;
            } else {
                if (FracSeen < static_cast<Integer>(FracDigits.size()))
                    R += FracDigits[static_cast<size_t>(FracSeen)];
                ++FracSeen;
            }
            break;
        case TPictureToken::Point:
            // Without integer placeholders the integer digits stand before the point.
            if (P.IntPlaces == 0) EmitInt(0, L);
            if (!FracDigits.empty()) R += DecimalSeparator;
            break;
        case TPictureToken::Exponent:
            R += T.Text + ExponentText(Exp10, T.AlwaysSign, T.ExpDigits);
            break;
        }
    }
    return R;
}

String TrimFraction(String Frac, Integer Forced) {
    while (static_cast<Integer>(Frac.size()) > Forced && Frac.back() == '0')
        Frac.pop_back();
    return Frac;
}

// Formats the magnitude of Value with one section; IsZero tells whether it rounded to 0.
String FormatSection(const TPicture& P, Extended Value, bool& IsZero) {
    TDecimal D = DecimalOf(Value);
    if (P.Scientific) {
        Integer IntCount = P.IntPlaces > 0 ? P.IntPlaces : 1;
        Integer Significant = std::min<Integer>(IntCount + P.DecPlaces, 18);
        RoundAt(D, Significant);
        IsZero = D.IsZero();
        Integer Exp10 = D.IsZero() ? 0 : D.Exponent - IntCount;
        String IntDigits;
        for (Integer I = 0; I < IntCount; ++I)
            IntDigits += DigitAt(D, I);
        // Leading zeros of the mantissa show only where the picture has "0" placeholders.
        while (static_cast<Integer>(IntDigits.size()) > P.ForcedInt && IntDigits.size() > 1 &&
               IntDigits[0] == '0')
            IntDigits.erase(0, 1);
        if (P.ForcedInt == 0 && IntDigits == "0") IntDigits.clear();
        String Frac;
        for (Integer K = 0; K < P.DecPlaces; ++K)
            Frac += DigitAt(D, IntCount + K);
        return Render(P, IntDigits, TrimFraction(Frac, P.ForcedDec), Exp10);
    }
    RoundAt(D, D.Exponent + P.DecPlaces);
    IsZero = D.IsZero();
    String IntDigits = IntegerDigits(D);
    if (static_cast<Integer>(IntDigits.size()) < P.ForcedInt)
        IntDigits.insert(0, static_cast<size_t>(P.ForcedInt) - IntDigits.size(), '0');
    String Frac = TrimFraction(FractionDigits(D, P.DecPlaces), P.ForcedDec);
    return Render(P, IntDigits, Frac, 0);
}

} // namespace

String FormatFloat(const String& Format, Extended Value) {
    if (!std::isfinite(Value)) return NonFinite(Value);
    std::vector<String> Sections = SplitSections(Format);
    TPicture Positive = ParsePicture(Sections[0]);
    if (Positive.Empty()) return FloatToStr(Value);
    TPicture Negative = Sections.size() > 1 ? ParsePicture(Sections[1]) : TPicture();
    TPicture Zero = Sections.size() > 2 ? ParsePicture(Sections[2]) : TPicture();
    // Beyond 18 integer digits the value has no more exact digits to show: such values use
    // the general format rather than a long run of invented zeros.
    if (!Positive.Scientific && DecimalOf(Value).Exponent > 18) return FloatToStr(Value);

    bool IsZero = false;
    if (Value < 0 && !Negative.Empty()) {
        // The negative section writes its own sign.
        String R = FormatSection(Negative, Value, IsZero);
        if (!IsZero) return R;
        return FormatSection(Zero.Empty() ? Positive : Zero, 0, IsZero);
    }
    String R = FormatSection(Positive, Value, IsZero);
    if (IsZero) {
        // A value that rounds to zero shows as zero: the zero section, and never "-0".
        if (!Zero.Empty()) return FormatSection(Zero, 0, IsZero);
        return R;
    }
    return Value < 0 ? "-" + R : R;
}
