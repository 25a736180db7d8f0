// The mathematics unit. Operations that the hardware trapped raise the runtime's
// floating-point exceptions instead of returning infinities or NaN.
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include <cfloat>
#include <cmath>

namespace {
Extended Finite(Extended X) {
    if (std::isnan(X)) throw EInvalidOp();
    if (std::isinf(X)) throw EOverflow();
    return X;
}

void CheckLogArgument(Extended X) {
    if (std::isnan(X) || X < 0) throw EInvalidOp();
    if (X == 0) throw EZeroDivide();
}
} // namespace

Extended IntPower(Extended Base, Integer Exponent) {
    if (Exponent == 0) return 1;
    Int64 E = Exponent;
    bool Invert = E < 0;
    if (Invert) E = -E;
    Extended Result = 1, B = Base;
    // Square-and-multiply: for Exponent 5 (binary 101) Result picks up B and B^4, using three
    // squarings instead of four multiplications.
    while (E > 0) {
        if (E & 1) Result *= B;
        B *= B;
        E >>= 1;
    }
    if (Invert) {
        // Reached only when the positive power is zero, e.g. IntPower(0, -2); dividing would give
        // an infinity.
        if (Result == 0) throw EZeroDivide();
        Result = 1 / Result;
    }
    return Finite(Result);
}

Extended Power(Extended Base, Extended Exponent) {
    if (std::isnan(Base) || std::isnan(Exponent)) throw EInvalidOp();
    if (Exponent == 0) return 1;
    if (Base == 0) {
        if (Exponent > 0) return 0;
        throw EZeroDivide();
    }
    // Whole exponents within Integer range go to IntPower, which is why a negative base with
    // exponent 3 works while 2.5 raises EInvalidOp.
    if (std::trunc(Exponent) == Exponent && std::fabs(Exponent) <= MaxInt)
        return IntPower(Base, static_cast<Integer>(Exponent));
    if (Base < 0) throw EInvalidOp();
    // Base is positive here, so the logarithm is defined; an overflowing exp surfaces as EOverflow
    // through Finite.
    return Finite(std::exp(Exponent * std::log(Base)));
}

namespace {
Integer ToInteger(Extended R) {
    // Written as a negated range test so that NaN, which fails every comparison, also raises
    // EInvalidOp.
    if (!(R >= -2147483648.0L && R <= 2147483647.0L)) throw EInvalidOp();
    return static_cast<Integer>(R);
}
} // namespace

Integer Ceil(Extended X) {
    return ToInteger(std::ceil(X));
}
Integer Floor(Extended X) {
    return ToInteger(std::floor(X));
}

Extended Ln(Extended X) {
    CheckLogArgument(X);
    return std::log(X);
}
Extended Log10(Extended X) {
    CheckLogArgument(X);
    return std::log10(X);
}
Extended Log2(Extended X) {
    CheckLogArgument(X);
    return std::log2(X);
}
Extended LogN(Extended Base, Extended X) {
    CheckLogArgument(X);
    CheckLogArgument(Base);
    Extended D = std::log(Base);
    // log(1) is 0, so a Base of 1 raises EZeroDivide instead of dividing by zero.
    if (D == 0) throw EZeroDivide();
    return std::log(X) / D;
}
Extended Exp(Extended X) {
    return Finite(std::exp(X));
}

Extended ArcTan2(Extended Y, Extended X) {
    return std::atan2(Y, X);
}
Extended Hypot(Extended X, Extended Y) {
    return Finite(std::hypot(X, Y));
}

Extended ArcCos(Extended X) {
    // The negated test rejects NaN as well as values outside [-1, 1].
    if (!(X >= -1 && X <= 1)) throw EInvalidOp();
    return std::acos(X);
}
Extended ArcSin(Extended X) {
    if (!(X >= -1 && X <= 1)) throw EInvalidOp();
    return std::asin(X);
}

void SinCos(Extended Theta, Extended& Sin, Extended& Cos) {
    Sin = std::sin(Theta);
    Cos = std::cos(Theta);
}
void SinCos(Double Theta, Double& Sin, Double& Cos) {
    Sin = std::sin(Theta);
    Cos = std::cos(Theta);
}

bool IsZero(Extended A, Extended Epsilon) {
    // The default tolerance works out to 1e-16.
    if (Epsilon == 0) Epsilon = 1e-19L * 1000; // a few units of the 64-bit significand
    return std::fabs(A) <= Epsilon;
}
bool IsZero(Double A, Double Epsilon) {
    if (Epsilon == 0) Epsilon = 1e-12;
    return std::fabs(A) <= Epsilon;
}
bool IsNan(Extended A) {
    return std::isnan(A);
}
bool IsInfinite(Extended A) {
    return std::isinf(A);
}

Integer Sign(Extended A) {
    return A < 0 ? -1 : (A > 0 ? 1 : 0);
}

Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator) {
    // A zero divisor yields -1 instead of raising.
    if (Denominator == 0) return -1;
    Int64 P = Int64(Number) * Int64(Numerator);
    bool Negative = (P < 0) != (Denominator < 0);
    // Magnitudes are taken in unsigned arithmetic so the rounding step works the same for either
    // sign.
    UInt64 AP = P < 0 ? UInt64(0) - UInt64(P) : UInt64(P);
    UInt64 AD = Denominator < 0 ? UInt64(-Int64(Denominator)) : UInt64(Denominator);
    // Adding half the divisor rounds half away from zero: MulDiv(5, 1, 2) gives (5 + 1) / 2 = 3,
    // and MulDiv(-5, 1, 2) gives -3.
    UInt64 Q = (AP + AD / 2) / AD; // half away from zero
    // The negative limit is one larger because -2147483648 fits in an Integer.
    if (Q > (Negative ? UInt64(2147483648u) : UInt64(2147483647u))) return -1;
    return Negative ? static_cast<Integer>(-static_cast<Int64>(Q)) : static_cast<Integer>(Q);
}
