/*
 * Checks Format, which fills a format string from a list of mixed-type arguments, and the
 * Exception constructors that use it. A specifier that is unknown, incomplete or does not match
 * its argument raises EConvertError quoting the whole format, as does a width or precision that is
 * too large. Too few arguments raise a different message.
 */
#include "platform/rtl/SysUtils.h"
#include <gtest/gtest.h>

namespace {

// %u and %x read a negative 32-bit value as unsigned, and a 64-bit argument gives 16 hex digits. A
// precision on %d pads with zeros after the sign, and the letter may be upper case.
TEST(Format, Integers) {
    EXPECT_EQ(Format("%d", {42}), "42");
    EXPECT_EQ(Format("%d", {-42}), "-42");
    EXPECT_EQ(Format("%5d|", {42}), "   42|");
    EXPECT_EQ(Format("%-5d|", {42}), "42   |");
    EXPECT_EQ(Format("%.4d", {-42}), "-0042");
    EXPECT_EQ(Format("%d", {Int64(-9000000000)}), "-9000000000");
    EXPECT_EQ(Format("%u", {-1}), "4294967295");
    EXPECT_EQ(Format("%x", {255}), "FF");
    EXPECT_EQ(Format("%.4x", {255}), "00FF");
    EXPECT_EQ(Format("%x", {-1}), "FFFFFFFF");
    EXPECT_EQ(Format("%x", {Int64(-1)}), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Format("%D", {7}), "7");
    EXPECT_EQ(Format("%d", {Byte(200)}), "200");
    EXPECT_EQ(Format("%d", {Word(65535)}), "65535");
    EXPECT_EQ(Format("%d", {Cardinal(4000000000u)}), "4000000000");
}

TEST(Format, TextAndCharacters) {
    EXPECT_EQ(Format("%s of %s", {"a", String("b")}), "a of b");
    EXPECT_EQ(Format("[%5s]", {"ab"}), "[   ab]");
    EXPECT_EQ(Format("[%-5s]", {"ab"}), "[ab   ]");
    EXPECT_EQ(Format("%.2s", {"abcdef"}), "ab");
    EXPECT_EQ(Format("%s", {'c'}), "c");
    EXPECT_EQ(Format("100%%", {}), "100%");
    EXPECT_EQ(Format("no specifiers", {}), "no specifiers");
}

TEST(Format, FloatingPoint) {
    EXPECT_EQ(Format("%f", {3.14159}), "3.14");
    EXPECT_EQ(Format("%.3f", {2.0}), "2.000");
    EXPECT_EQ(Format("%.0f", {2.5}), "3");
    EXPECT_EQ(Format("%.2f", {2.675}), "2.67");
    EXPECT_EQ(Format("%e", {1234.5}), "1.23450000000000E+003");
    EXPECT_EQ(Format("%.3e", {1234.5}), "1.23E+003");
    EXPECT_EQ(Format("%g", {1234.5}), "1234.5");
    EXPECT_EQ(Format("%g", {1e20}), "1E20");
    EXPECT_EQ(Format("%.3g", {1234.5}), "1.23E3");
    EXPECT_EQ(Format("%n", {1234567.891}), "1,234,567.89");
    EXPECT_EQ(Format("%m", {5.0}), "$5.00");
    EXPECT_EQ(Format("%8.2f|", {-1.5}), "   -1.50|");
    EXPECT_EQ(Format("%f", {1.5f}), "1.50");
    EXPECT_EQ(Format("%f", {1.5L}), "1.50");
}

// "*" takes the width or precision from the next argument. An index "n:" sets the position, and an
// unindexed specifier after it continues from the next argument, so "%1:s %s" takes "b" then "c".
TEST(Format, StarsAndIndexes) {
    EXPECT_EQ(Format("%*d", {5, 42}), "   42");
    EXPECT_EQ(Format("%-*d|", {4, 7}), "7   |");
    EXPECT_EQ(Format("%.*f", {2, 3.14159}), "3.14");
    EXPECT_EQ(Format("%1:s %0:s", {"a", "b"}), "b a");
    EXPECT_EQ(Format("%1:s %s", {"a", "b", "c"}), "b c");
    EXPECT_EQ(Format("%0:s%0:s", {"x"}), "xx");
    EXPECT_EQ(Format("%1:-4s|", {"a", "b"}), "b   |");
    EXPECT_EQ(Format("%p", {nullptr}), "0000000000000000");
}

TEST(Format, ErrorsRaiseConvertError) {
    struct TCase {
        // Each call returns its String so that a call which does not throw can show what it
        // produced. "%u%*f" shows that the size limit also applies to a star argument after
        // another specifier.
        String (*Call)();
        const char* Message;
    };
    const TCase Cases[] = {
        {[] { return Format("%d", {"abc"}); }, "Format '%d' invalid or incompatible with argument"},
        {[] { return Format("%f", {1}); }, "Format '%f' invalid or incompatible with argument"},
        {[] { return Format("%s", {1.5}); }, "Format '%s' invalid or incompatible with argument"},
        {[] { return Format("%x", {2.5}); }, "Format '%x' invalid or incompatible with argument"},
        {[] { return Format("%q", {1}); }, "Format '%q' invalid or incompatible with argument"},
        {[] { return Format("abc%", {1}); }, "Format 'abc%' invalid or incompatible with argument"},
        {[] { return Format("%5", {1}); }, "Format '%5' invalid or incompatible with argument"},
        {[] {
             return Format("%*d", {"w", 1});
         },
         "Format '%*d' invalid or incompatible with argument"},
        // Widths and precisions that would allocate without bound are refused.
        {[] { return Format("%2147483647d", {1}); },
         "Format '%2147483647d' invalid or incompatible with argument"},
        {[] { return Format("%.99999s", {"a"}); },
         "Format '%.99999s' invalid or incompatible with argument"},
        {[] { return Format("%u%*f", {1, Int64(1000000000000), 1.5}); },
         "Format '%u%*f' invalid or incompatible with argument"},
        {[] { return Format("%*d", {Int64(-1000000000000), 1}); },
         "Format '%*d' invalid or incompatible with argument"},
        {[] { return Format("%d", {}); }, "No argument for format '%d'"},
        {[] { return Format("%d %d", {1}); }, "No argument for format '%d %d'"},
        {[] { return Format("%3:d", {1}); }, "No argument for format '%3:d'"},
    };
    for (const TCase& C : Cases) {
        try {
            String R = C.Call();
            ADD_FAILURE() << "no error, got \"" << R << "\" for: " << C.Message;
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
    }
}

// A message with arguments is built through Format, and CreateFmt does the same.
TEST(Exception, FormattedConstruction) {
    Exception E("Series Delete: ValueIndex %d out of bounds (0 to %d).", {7, 4});
    EXPECT_EQ(E.Message(), "Series Delete: ValueIndex 7 out of bounds (0 to 4).");
    EConvertError C = EConvertError("'%s' bad", {"x"});
    EXPECT_STREQ(C.what(), "'x' bad");
    EXPECT_EQ(Exception::CreateFmt("%s=%d", {"n", 3}).Message(), "n=3");
}

} // namespace
