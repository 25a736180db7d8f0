#pragma once
// The runtime's mathematics unit: minimum and maximum, powers, logarithms, rounding to
// integers, trigonometry helpers and the OS's scaled multiply-divide.
#include "platform/rtl/System.h"

inline Integer Min(Integer A, Integer B) {
    return A < B ? A : B;
}
inline Integer Max(Integer A, Integer B) {
    return A > B ? A : B;
}
inline Int64 Min(Int64 A, Int64 B) {
    return A < B ? A : B;
}
inline Int64 Max(Int64 A, Int64 B) {
    return A > B ? A : B;
}
inline Single Min(Single A, Single B) {
    return A < B ? A : B;
}
inline Single Max(Single A, Single B) {
    return A > B ? A : B;
}
inline Double Min(Double A, Double B) {
    return A < B ? A : B;
}
inline Double Max(Double A, Double B) {
    return A > B ? A : B;
}
inline Extended Min(Extended A, Extended B) {
    return A < B ? A : B;
}
inline Extended Max(Extended A, Extended B) {
    return A > B ? A : B;
}

// Base ** Exponent. A whole exponent is computed by repeated multiplication (exact for
// small integers); 0 ** negative raises EZeroDivide; a negative base with a fractional
// exponent raises EInvalidOp.
Extended Power(Extended Base, Extended Exponent);
Extended IntPower(Extended Base, Integer Exponent);

// Smallest integer >= X / largest integer <= X, as 32-bit values; out-of-range or
// non-finite values raise EInvalidOp.
Integer Ceil(Extended X);
Integer Floor(Extended X);

// Logarithms of non-positive values raise EInvalidOp (0 gives EZeroDivide), as the
// hardware trap did.
Extended Ln(Extended X);
Extended Log10(Extended X);
Extended Log2(Extended X);
Extended LogN(Extended Base, Extended X);
Extended Exp(Extended X);

Extended ArcTan2(Extended Y, Extended X);
Extended Hypot(Extended X, Extended Y);
// Arguments outside [-1, 1] raise EInvalidOp.
Extended ArcCos(Extended X);
Extended ArcSin(Extended X);
void SinCos(Extended Theta, Extended& Sin, Extended& Cos);
void SinCos(Double Theta, Double& Sin, Double& Cos);

// True when |A| <= Epsilon; an Epsilon of 0 picks a tolerance for the type.
bool IsZero(Extended A, Extended Epsilon = 0);
bool IsZero(Double A, Double Epsilon = 0);
bool IsNan(Extended A);
bool IsInfinite(Extended A);

// -1, 0 or 1.
Integer Sign(Extended A);
inline Integer Sign(Integer A) {
    return A < 0 ? -1 : (A > 0 ? 1 : 0);
}
inline Integer Sign(Int64 A) {
    return A < 0 ? -1 : (A > 0 ? 1 : 0);
}
inline Integer Sign(Double A) {
    return A < 0 ? -1 : (A > 0 ? 1 : 0);
}

// Number * Numerator / Denominator with a 64-bit intermediate, rounded half away from
// zero; -1 when Denominator is 0 or the result does not fit in 32 bits.
Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator);
