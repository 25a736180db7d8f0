/*
 * Tests the runtime library's numeric and string routines: Round's ties-to-even rule, EInvalidOp
 * for conversions with no integer result, integer Abs and Sqr wrapping at machine width, the
 * linear-congruential Random driven by the global RandSeed, CRand seeded through CSrand, one-based
 * string helpers, MulDiv rounding, and the exceptions raised by checked floating-point division.
 * The Random tests share the global RandSeed, so each seeded test assigns it before drawing and
 * checks it after every call.
 */
#include "platform/rtl/CLib.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

TEST(Round, TiesGoToEven) {
    const struct {
        Extended Value;
        Int64 Expected;
    } Cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.6, 3},
        {-2.6, -3},
        {1e15 + 0.5, 1000000000000000},
        {4503599627370497.0, 4503599627370497},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Round(C.Value), C.Expected) << double(C.Value);
}

// Values beyond Int64, NaN and infinity have no integer result, so Round and Trunc raise
// EInvalidOp instead of returning a number.
TEST(Round, OutOfRangeRaisesInvalidOp) {
    EXPECT_THROW(Round(1e30), EInvalidOp);
    EXPECT_THROW(Round(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
    EXPECT_THROW(Trunc(-std::numeric_limits<double>::infinity()), EInvalidOp);
}

// Integer results keep two's-complement wrap: -INT32_MIN does not fit, so Abs returns INT32_MIN
// itself, and 65536 squared is 2^32, whose low 32 bits are 0.
TEST(Round, IntegerAbsAndSqrWrapLikeTheMachine) {
    EXPECT_EQ(Abs(Integer(-5)), 5);
    EXPECT_EQ(Abs(Integer(INT32_MIN)), INT32_MIN);
    EXPECT_EQ(Abs(Int64(INT64_MIN)), INT64_MIN);
    EXPECT_EQ(Sqr(Integer(65536)), 0);
    EXPECT_EQ(Sqr(Integer(-3)), 9);
    EXPECT_EQ(Abs(-2.5), 2.5);
}

// Trunc and Int cut toward zero, so -2.7 gives -2, and Frac keeps the sign of its argument:
// Frac(-2.75) is -0.75.
TEST(Round, TruncIntFrac) {
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Trunc(2.7), 2);
    EXPECT_EQ(Int(-2.7L), -2.0L);
    EXPECT_NEAR(double(Frac(-2.75L)), -0.75, 1e-15);
    EXPECT_NEAR(double(Frac(2.75L)), 0.75, 1e-15);
}

// First step traced: 12345 * 134775813 + 1 = 1663807411486, which mod 2^32 is 1655067934, and
// 1655067934 * 100 shr 32 = 38.
TEST(Random, SequenceFromKnownSeed) {
    // RandSeed := RandSeed * 134775813 + 1 (mod 2^32); Random(n) = (seed * n) shr 32.
    RandSeed = 12345;
    const Integer Expected[] = {38, 28, 7, 55, 63};
    const Cardinal Seeds[] = {1655067934u, 1242767767u, 342459380u, 2377737157u, 2721613530u};
    for (int I = 0; I < 5; ++I) {
        EXPECT_EQ(Random(100), Expected[I]) << I;
        // The seed is checked after every draw, so a right value reached through a wrong state
        // still fails.
        EXPECT_EQ(static_cast<Cardinal>(RandSeed), Seeds[I]) << I;
    }
}

// -1 read as Cardinal is 4294967295; times 134775813 plus 1 mod 2^32 gives 4160191484, and
// 4160191484 * 1000 shr 32 = 968. Random() with no range is that seed divided by 2^32.
TEST(Random, UsesTheSeedAsUnsigned) {
    RandSeed = -1; // 0xFFFFFFFF -> 4160191484 after one step, a negative Integer
    EXPECT_EQ(Random(1000), 968);
    EXPECT_EQ(RandSeed, static_cast<Integer>(4160191484u));

    RandSeed = -1;
    EXPECT_DOUBLE_EQ(double(Random()), 4160191484.0 / 4294967296.0);

    // Here seed times range exceeds 32 bits, so (seed * n) shr 32 must come from a 64-bit product.
    RandSeed = 2147483647; // the product wraps past 2^32
    EXPECT_EQ(Random(7774444), 3643260);
    EXPECT_EQ(RandSeed, 2012707836);
}

// Random(0) returns 0, yet the seed still steps: 0 * 134775813 + 1 = 1.
TEST(Random, RangeOfZeroStillAdvances) {
    RandSeed = 0;
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(RandSeed, 1);
}

// 86400000 is the count of milliseconds in a day (24 * 60 * 60 * 1000), so the seed must lie
// within one day's range.
TEST(Random, RandomizeSeedsWithTheTimeOfDay) {
    Randomize();
    EXPECT_GE(RandSeed, 0);
    EXPECT_LT(RandSeed, 86400000);
}

// One seed must give the same eight values again, and another seed at least one different value.
// Then 10000 draws must stay within 0..CRandMax and reach its upper half, which a generator with a
// narrower range would fail.
TEST(CRand, DeterministicForASeedAndInRange) {
    CSrand(5);
    Integer First[8];
    for (Integer& V : First)
        V = CRand();
    CSrand(5);
    for (Integer V : First)
        EXPECT_EQ(CRand(), V);
    CSrand(6);
    bool Differs = false;
    for (Integer V : First)
        Differs |= CRand() != V;
    EXPECT_TRUE(Differs);

    CSrand(0);
    bool SawLarge = false;
    for (int I = 0; I < 10000; ++I) {
        Integer V = CRand();
        ASSERT_GE(V, 0);
        ASSERT_LE(V, CRandMax);
        SawLarge |= V > CRandMax / 2;
    }
    EXPECT_TRUE(SawLarge);
}

// Positions are 1-based and out-of-range arguments clamp: start 0 acts as 1, a count past the end
// stops at the end, and a start past the end or a negative count gives an empty string. Pos
// returns 0 both when the needle is absent and when it is empty.
TEST(Strings, OneBasedHelpers) {
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abcdef", 5, 10), "ef");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");
    EXPECT_EQ(Pos("ab", "xyab"), 3);
    EXPECT_EQ(Pos("zz", "xyab"), 0);
    EXPECT_EQ(Pos("", "xyab"), 0);
    EXPECT_EQ(AnsiPos("ab", "xyab"), 3);
    String S = "abcdef";
    Delete(S, 2, 2);
    EXPECT_EQ(S, "adef");
    // Deleting from a start past the end leaves the string unchanged, and inserting past the end
    // appends.
    Delete(S, 10, 2);
    EXPECT_EQ(S, "adef");
    Insert("XY", S, 2);
    EXPECT_EQ(S, "aXYdef");
    Insert("!", S, 100);
    EXPECT_EQ(S, "aXYdef!");
    EXPECT_EQ(StringOfChar('-', 3), "---");
    // IntToHex pads to the digit count but never cuts: -1 as a 32-bit Integer shows all 8 digits
    // and as Int64 all 16.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(Int64(-1), 2), "FFFFFFFFFFFFFFFF");
}

// MulDiv computes a * b / c rounded half away from zero: 10 * 3 / 4 = 7.5 gives 8, and -7.5 gives
// -8. A zero divisor and results beyond 32 bits give -1. The last case holds the product wider
// than 32 bits, since 2147483647 squared overflows Integer yet the quotient is exact.
TEST(Maths, MulDivRoundsHalfAwayFromZero) {
    EXPECT_EQ(MulDiv(10, 3, 4), 8);   // 7.5
    EXPECT_EQ(MulDiv(-10, 3, 4), -8); // -7.5
    EXPECT_EQ(MulDiv(7, 1, 2), 4);
    EXPECT_EQ(MulDiv(10, 1, 3), 3);
    EXPECT_EQ(MulDiv(8, 96, 72), 11); // a font size in points to pixels: 10.67
    EXPECT_EQ(MulDiv(10, 3, -4), -8);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(2147483647, 2, 1), -1); // does not fit in 32 bits
    EXPECT_EQ(MulDiv(2147483647, 2147483647, 2147483647), 2147483647);
}

// Ceil rounds toward +infinity (-1.5 to -1) and Floor toward -infinity (-1.5 to -2); 1e10 is past
// the 32-bit range, so Ceil raises. Power(0, 0) is 1, a zero base with a negative exponent raises
// EZeroDivide, and a negative base with a fractional exponent raises EInvalidOp. IsZero's default
// tolerance lies between 1e-13 and 1e-11.
TEST(Maths, CeilFloorAndPowers) {
    EXPECT_EQ(Ceil(-1.5L), -1);
    EXPECT_EQ(Floor(-1.5L), -2);
    EXPECT_EQ(Ceil(2.0L), 2);
    EXPECT_THROW(Ceil(1e10L), EInvalidOp);
    EXPECT_EQ(Power(2, 10), 1024);
    EXPECT_EQ(Power(10, -2), 0.01L);
    EXPECT_NEAR(double(Power(2, 0.5)), std::sqrt(2.0), 1e-15);
    EXPECT_EQ(Power(-2, 3), -8);
    EXPECT_EQ(Power(0, 0), 1);
    EXPECT_THROW(Power(0, -1), EZeroDivide);
    EXPECT_THROW(Power(-8, 1.0 / 3), EInvalidOp);
    EXPECT_EQ(IntPower(3, 4), 81);
    EXPECT_NEAR(double(Log10(1000)), 3, 1e-15);
    EXPECT_NEAR(double(LogN(2, 8)), 3, 1e-15);
    EXPECT_NEAR(double(Log2(1024)), 10, 1e-15);
    EXPECT_THROW(Log10(0), EZeroDivide);
    EXPECT_THROW(Ln(-1), EInvalidOp);
    EXPECT_THROW(ArcCos(1.5), EInvalidOp);
    EXPECT_EQ(Hypot(3, 4), 5);
    EXPECT_NEAR(double(ArcTan2(1, 1)), M_PI / 4, 1e-15);
    EXPECT_EQ(Min(3, 4), 3);
    EXPECT_EQ(Max(3.5, 4.5), 4.5);
    EXPECT_EQ(Sign(-0.5L), -1);
    EXPECT_TRUE(IsZero(1e-13));
    EXPECT_FALSE(IsZero(1e-11));
}

// Each IEEE outcome maps to its own exception: x / 0 raises EZeroDivide, 0 / 0 (NaN) EInvalidOp,
// and 1e308 / 1e-308, which exceeds the double range, EOverflow.
TEST(Maths, CheckedDivisionRaisesWhereTheHardwareTrapped) {
    EXPECT_EQ(CheckedDiv(1, 4), 0.25);
    EXPECT_THROW(CheckedDiv(1, 0), EZeroDivide);
    EXPECT_THROW(CheckedDiv(0, 0), EInvalidOp);
    EXPECT_THROW(CheckedDiv(1e308, 1e-308), EOverflow);
    EXPECT_THROW(CheckFinite(std::nan("")), EInvalidOp);
    // the floating-point faults are all math errors and exceptions of the runtime
    try {
        CheckedDiv(1, 0);
    } catch (const EMathError& E) {
        EXPECT_EQ(E.Message(), "Floating point division by zero");
    }
}

} // namespace
