// Forms that no layout holds: nesting deep enough to exhaust the stack, and numbers that are
// no value a property can hold. Each is refused with a clear error.
#include "tests/platform/classes/Fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

namespace {

// The fixture registers the test classes so that class names in the layouts can be found, and
// TearDown checks that every TTestWidget was freed, including any made before a read raised.
class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }
    void TearDown() override { EXPECT_EQ(TTestWidget::Alive, 0); }
};

String Repeat(const String& S, size_t N) {
    String R;
    // Reserving the full size up front keeps the 50000-copy strings from growing step by step.
    R.reserve(S.size() * N);
    for (size_t I = 0; I < N; ++I)
        R += S;
    return R;
}

String NestedListsText(size_t N) {
    // For N = 2 the value is "(())": N opening brackets, then N closing ones, all on one line of
    // the single Tag property.
    return "object F: TTestForm\n  Tag = " + Repeat("(", N) + Repeat(")", N) + "\nend\n";
}
String NestedObjectsText(size_t N) {
    // Every nested object is named a, and N+1 end lines close the N widgets and then F itself.
    return "object F: TTestForm\n" + Repeat("object a: TTestWidget\n", N) + Repeat("end\n", N + 1);
}

// The length goes in a single char, so this holds only for strings shorter than 256 characters.
String Pascal(const String& S) { return String(1, char(S.size())) + S; }

String NestedListsBinary(size_t N) {
    // These are N identical bytes after the Tag name, followed by N+3 zero bytes.
    return "TPF0" + Pascal("TTestForm") + Pascal("F") + Pascal("Tag") + String(N, '\x01') +
           String(N + 3, '\0');
}
String NestedObjectsBinary(size_t N) {
    String S = "TPF0" + Pascal("TTestForm") + Pascal("F") + String(1, '\0');
    for (size_t I = 0; I < N; ++I)
        S += Pascal("TTestWidget") + Pascal("w" + std::to_string(I)) + String(1, '\0');
    return S + String(N + 1, '\0');
}

// Runs Read and answers the message it raised ("" when it raised nothing).
template <class F> String ErrorOf(F Read) {
    try {
        Read();
    } catch (const Exception& E) {
        return E.Message();
    }
    return String();
}

TEST_F(BadInputTest, DeepNestingIsRefusedWithItsPlace) {
    // Both depths are above the 1000-level bound; each nested shape must be refused by text
    // conversion, by binary-to-text conversion and by a direct read.
    for (size_t N : {size_t(50000), size_t(6000)}) {
        for (const String& Text : {NestedListsText(N), NestedObjectsText(N)}) {
            const String E = ErrorOf([&] {
                TStringStream In(Text), Out;
                ObjectTextToBinary(&In, &Out);
            });
            EXPECT_NE(E.find("Nested deeper than 1000 levels on line"), String::npos) << E;
        }
        for (const String& Binary : {NestedListsBinary(N), NestedObjectsBinary(N)}) {
            const String ToText = ErrorOf([&] {
                TStringStream In(Binary), Out;
                ObjectBinaryToText(&In, &Out);
            });
            EXPECT_NE(ToText.find("nested deeper than 1000 levels"), String::npos) << ToText;
            // Binary-to-text conversion must also say where in the bytes the bound was crossed.
            EXPECT_NE(ToText.find("at offset"), String::npos) << ToText;
            const String Read = ErrorOf([&] {
                TStringStream In(Binary);
                auto Form = std::make_unique<TTestForm>(nullptr);
                In.ReadComponent(Form.get());
            });
            // For a direct read only some error is required; the exact message is checked for
            // nested objects alone, below.
            EXPECT_FALSE(Read.empty());
        }
        {
            const String Read = ErrorOf([&] {
                TStringStream In(NestedObjectsBinary(N));
                auto Form = std::make_unique<TTestForm>(nullptr);
                In.ReadComponent(Form.get());
            });
            EXPECT_NE(Read.find("nested deeper than 1000 levels"), String::npos) << Read;
        }
    }
}

TEST_F(BadInputTest, NestingWithinTheBoundStillReads) {
    const String Binary = NestedObjectsBinary(200);
    TStringStream Back(Binary), Text;
    ObjectBinaryToText(&Back, &Text);
    TStringStream In(Binary);
    auto Form = std::make_unique<TTestForm>(nullptr);
    In.ReadComponent(Form.get());
    // The layout is nested 200 deep, yet the form counts 200 components, so every widget read ends
    // up owned by the form.
    EXPECT_EQ(Form->ComponentCount(), 200);
}

TEST_F(BadInputTest, NumbersNoPropertyCanHoldAreRefused) {
    struct TCase {
        const char* Text;
        const char* Message;
    };
    // The first three numbers fail during text conversion; 1e300 converts but fails when read into
    // Thin. Since 3e38 reads below, Thin holds values between 3e38 and 1e300.
    const TCase Cases[] = {
        {"object F: TTestForm\n object W: TTestWidget\n  Ratio = 1e400\n end\nend",
         "Invalid floating point value 1e400 on line 3"},
        {"object F: TTestForm\n object W: TTestWidget\n  Ratio = -1e309\n end\nend",
         "Invalid floating point value -1e309 on line 3"},
        {"object F: TTestForm\n object W: TTestWidget\n  Thin = 1e300s\n end\nend",
         "Invalid floating point value 1e300 on line 3"},
        {"object F: TTestForm\n object W: TTestWidget\n  Thin = 1e300\n end\nend",
         "Error reading W.Thin: Floating point value 1e+300 out of range"},
    };
    for (const TCase& C : Cases) {
        const String E = ErrorOf([&] {
            TStringStream In(C.Text), Binary;
            ObjectTextToBinary(&In, &Binary);
            // Rewinding is needed because the conversion leaves the position at the end of what it
            // wrote.
            Binary.SetPosition(0);
            auto Form = std::make_unique<TTestForm>(nullptr);
            Binary.ReadComponent(Form.get());
        });
        EXPECT_NE(E.find(C.Message), String::npos) << E << " / expected " << C.Message;
    }
    // The largest values the types hold still read.
    TStringStream In("object F: TTestForm\n object W: TTestWidget\n  Ratio = 1.5e308\n"
                     "  Thin = 3e38\n end\nend"),
        Binary;
    ObjectTextToBinary(&In, &Binary);
    Binary.SetPosition(0);
    auto Form = std::make_unique<TTestForm>(nullptr);
    Binary.ReadComponent(Form.get());
    auto* W = static_cast<TTestWidget*>(Form->FindComponent("W"));
    ASSERT_NE(W, nullptr);
    // Only Ratio is compared; for Thin, reading 3e38 without raising is all that is checked.
    EXPECT_EQ(W->Ratio, 1.5e308);
}

TEST_F(BadInputTest, BinaryNotANumberOrInfinityIsRefused) {
    // Text input cannot spell these values, so the bytes are built by hand. The double is copied
    // byte for byte in host order after the '\x15' byte.
    for (double V : {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        char Bytes[8];
        std::memcpy(Bytes, &V, 8);
        const String Binary = "TPF0" + Pascal("TTestForm") + Pascal("F") + String(1, '\0') +
                              Pascal("TTestWidget") + Pascal("W") + Pascal("Ratio") +
                              String(1, '\x15') + String(Bytes, 8) + String(3, '\0');
        const String E = ErrorOf([&] {
            TStringStream In(Binary);
            auto Form = std::make_unique<TTestForm>(nullptr);
            In.ReadComponent(Form.get());
        });
        EXPECT_NE(E.find("invalid floating point value"), String::npos) << E;
    }
}

} // namespace
