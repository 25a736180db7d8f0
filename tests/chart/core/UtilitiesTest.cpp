// Date-time steps, calendar rounding and stepping, number-format separators, separated
// fields, unique names and the small text helpers.
#include "chart/core/ZelProcs.h"
#include "chart/core/engine/SeriesBase.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A date plus a whole hour H; minutes, seconds and milliseconds are zero.
TDateTime At(Word Y, Word M, Word D, Word H = 0) {
    return EncodeDate(Y, M, D) + EncodeTime(H, 0, 0, 0);
}

TEST(DateTimeSteps, TableLookups) {
    // Steps are measured in days: 10 minutes is 10 / 1440 of a day, and dtNone holds 1.0, the same
    // as one day.
    EXPECT_EQ(DateTimeStep[dtOneDay], 1.0);
    EXPECT_EQ(DateTimeStep[dtOneYear], 365.0);
    EXPECT_EQ(DateTimeStep[dtNone], 1.0);
    EXPECT_DOUBLE_EQ(DateTimeStep[dtTenMinutes], 10.0 / 1440);

    struct {
        Double Step;
        Double Next;
    } const Next[] = {
        {10.0 / 1440, 15.0 / 1440},
        {1.0, 2.0},
        {2.5, 3.0},
        {182, 365},
        {365, 365},
        {1e-12, 365} /* below the smallest step */,
    };
    // Each expected value is read from the table: 2.5 moves up to 3, 1 moves to 2, 365 stays 365,
    // and a step below the smallest one gives 365.
    for (const auto& C : Next)
        EXPECT_DOUBLE_EQ(NextDateTimeStep(C.Step), C.Next) << C.Step;

    // FindDateTimeStep returns the step whose table value equals the argument; when no entry
    // matches, as for 0.3, the result is dtNone.
    EXPECT_EQ(FindDateTimeStep(1.0), dtOneDay) << "dtNone is never the match";
    EXPECT_EQ(FindDateTimeStep(0.3), dtNone);
    EXPECT_EQ(FindDateTimeStep(7.0), dtOneWeek);
    EXPECT_EQ(FindDateTimeStep(1.0 / 86400), dtOneSecond);

    // A step of exactly one day picks the short time format; 1.5 days picks the short date format.
    EXPECT_EQ(DateTimeDefaultFormat(1.0), ShortTimeFormat);
    EXPECT_EQ(DateTimeDefaultFormat(1.5), ShortDateFormat);

    // Century rule: 2000 is divisible by 400 and is a leap year; 1900 is divisible only by 100 and
    // is not.
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2016, 2), 29);
    EXPECT_EQ(DaysInMonth(2015, 4), 30);
    EXPECT_EQ(DaysInMonth(2015, 12), 31);
}

TEST(DateTimeSteps, RoundDate) {
    const TDateTime Noon = At(2016, 1, 20, 12);
    struct {
        TDateTimeStep Step;
        TDateTime Want;
    } const Cases[] = {
        {dtHalfMonth, At(2016, 1, 15)},   {dtOneMonth, At(2016, 1, 1)},
        {dtSixMonths, At(2016, 1, 1)},    {dtOneYear, At(2016, 1, 1)},
        {dtNone, At(2016, 1, 20)},        {dtOneHour, Noon},
        {dtOneDay, std::nearbyint(Noon)}, {dtOneWeek, 7 * std::nearbyint((Noon - 2) / 7) + 2},
    };
    // With the half-month step, day 20 goes back to the 15th. Month and longer steps go back to
    // the 1st of the month or year. dtNone drops the time, and dtOneHour keeps noon, which is
    // already on the hour. Day and week steps round to the nearest boundary, with weeks counted
    // from day number 2 in steps of 7.
    for (const auto& C : Cases)
        EXPECT_EQ(ZelRoundDate(Noon, C.Step), C.Want) << int(C.Step);
    // A day before the 15th goes back to the 1st.
    EXPECT_EQ(ZelRoundDate(At(2016, 1, 10), dtHalfMonth), At(2016, 1, 1));
    EXPECT_EQ(ZelRoundDate(0, dtOneYear), 0) << "0 stays";
    // Weeks fall on the weekday of 1 January 1900, a Monday.
    EXPECT_EQ(DayOfWeek(ZelRoundDate(At(2016, 1, 20), dtOneWeek)), 2);
}

TEST(DateTimeSteps, PlainStepsSnapToZero) {
    // Taking 0.1 from 0.30000000000000004 three times leaves a tiny floating residue, which the
    // increment snaps to exactly 0. The first argument false takes the non-calendar path, and Up
    // false subtracts.
    Double V = 0.30000000000000004;
    for (int I = 0; I < 3; ++I)
        ZelDateTimeIncrement(false, false, V, 0.1, dtNone);
    EXPECT_EQ(V, 0.0);
    V = 2;
    // Up true adds the increment: 2 + 0.5 = 2.5.
    ZelDateTimeIncrement(false, true, V, 0.5, dtNone);
    EXPECT_EQ(V, 2.5);
}

TEST(DateTimeSteps, CalendarSteps) {
    struct {
        TDateTime From;
        bool Up;
        TDateTimeStep Step;
        TDateTime Want;
    } const Cases[] = {
        {At(2016, 3, 1), false, dtOneMonth, At(2016, 2, 1)},
        {At(2016, 1, 15), false, dtTwoMonths, At(2015, 11, 1)},
        {At(2016, 11, 20), true, dtThreeMonths, At(2017, 2, 1)},
        {At(2016, 5, 7), true, dtSixMonths, At(2016, 11, 1)},
        {At(2016, 1, 20), false, dtHalfMonth, At(2016, 1, 15)},
        {At(2016, 1, 15), false, dtHalfMonth, At(2016, 1, 1)},
        {At(2016, 1, 1), false, dtHalfMonth, At(2015, 12, 15)},
        {At(2016, 1, 3), true, dtHalfMonth, At(2016, 1, 15)},
        {At(2016, 1, 15), true, dtHalfMonth, At(2016, 2, 1)},
        {At(2016, 12, 20), true, dtHalfMonth, At(2017, 1, 1)},
        {At(2016, 6, 1), true, dtOneYear, At(2017, 6, 1)},
        {At(2016, 6, 1), false, dtOneYear, At(2015, 6, 1)},
        // A leap day has no twin in the next year: the last day of February serves.
        {At(2016, 2, 29), true, dtOneYear, At(2017, 2, 28)},
    };
    // Month steps land on the 1st of a month, and half-month steps on the 1st or the 15th. Going
    // down from the 1st reaches the 15th of the month before, and year steps keep the day wherever
    // it exists.
    for (const auto& C : Cases) {
        Double V = C.From;
        ZelDateTimeIncrement(true, C.Up, V, DateTimeStep[C.Step], C.Step);
        EXPECT_EQ(V, C.Want) << FormatDateTime("yyyy-mm-dd", C.From) << (C.Up ? " up " : " down ")
                             << int(C.Step) << " gave " << FormatDateTime("yyyy-mm-dd", V);
    }
    // Other steps move by the increment.
    Double V = 10;
    // dtTwoDays is not a calendar step, so V moves by the given 2, from 10 to 12.
    ZelDateTimeIncrement(true, true, V, 2, dtTwoDays);
    EXPECT_EQ(V, 12);
}

// Saves the global separators before each test and puts them back afterwards, so a test's changes
// do not reach other tests.
class FormatSeparators : public ::testing::Test {
protected:
    void SetUp() override {
        Thousand = ThousandSeparator;
        Decimal = DecimalSeparator;
    }
    void TearDown() override {
        ThousandSeparator = Thousand;
        DecimalSeparator = Decimal;
    }
    char Thousand = ',';
    char Decimal = '.';
};

TEST_F(FormatSeparators, SwapBothWays) {
    ThousandSeparator = '.';
    DecimalSeparator = ',';
    // Neutral formats use ',' for thousands and '.' for decimals; the conversion swaps in the
    // current separators, and the reverse swaps them back.
    EXPECT_EQ(NeutralToLocalFormat("#,##0.###"), "#.##0,###");
    EXPECT_EQ(LocalToNeutralFormat("#.##0,###"), "#,##0.###");
    // A space as the thousand separator is put in like any other character.
    ThousandSeparator = ' ';
    EXPECT_EQ(NeutralToLocalFormat("#,##0.###"), "# ##0,###");
    DecimalSeparator = ' ';
    EXPECT_EQ(NeutralToLocalFormat("#,##0.###"), "#,##0.###") << "equal separators: unchanged";
}

TEST(TextUtilities, Fields) {
    // The separator lives from the unit's start to its shut-down.
    ZelProcs_Initialize();
    struct {
        const char* Text;
        Integer Fields;
    } const Counts[] = {{"", 0}, {"abc", 1}, {"a;b;c", 3}, {"a;b;", 2}, {"a;;b", 3}, {";", 1}};
    // A trailing separator adds no empty field ("a;b;" has 2), an inner empty field counts ("a;;b"
    // has 3), and a lone separator is one field.
    for (const auto& C : Counts)
        EXPECT_EQ(ZelNumFields(C.Text), C.Fields) << C.Text;

    struct {
        const char* Text;
        Integer Index;
        const char* Field;
    } const Fields[] = {
        {"a;b;c", 1, "a"}, {"a;b;c", 2, "b"}, {"a;b;c", 3, "c"}, {"a;b;c", 4, ""},
        {"a;b;c", 0, ""},  {"", 1, ""},       {"a;;b", 2, ""},   {"a;;b", 3, "b"},
    };
    // Fields are numbered from 1; index 0, or one past the last field, gives an empty string.
    for (const auto& C : Fields)
        EXPECT_EQ(ZelExtractField(C.Text, C.Index), C.Field) << C.Text << " #" << C.Index;

    // A separator of its own, of several characters; the global one is untouched.
    EXPECT_EQ(ZelNumFields("x::y::z", "::"), 3);
    EXPECT_EQ(ZelExtractField("x::y::z", 2, "::"), "y");
    // An empty separator never splits, so the whole text is one field.
    EXPECT_EQ(ZelNumFields("a|b", ""), 1);
    EXPECT_EQ(ZelFieldsSeparator, ";");
    ZelProcs_Finalize();
    // After finalize, the global separator is empty again.
    EXPECT_EQ(ZelFieldsSeparator, "");
}

TEST(TextUtilities, NamesAndSmallHelpers) {
    TComponent Owner(nullptr);
    // With no owner there is nothing to clash with, so numbering starts at 1. With Series1 and
    // Series2 taken, the first free number is 3.
    EXPECT_EQ(ZelGetUniqueName(nullptr, "Series"), "Series1");
    (new TComponent(&Owner))->SetName("Series1");
    (new TComponent(&Owner))->SetName("Series2");
    EXPECT_EQ(ZelGetUniqueName(&Owner, "Series"), "Series3");

    // Replacing with '\0' removes the character instead of writing a NUL.
    EXPECT_EQ(ReplaceChar("1.000.000", '.', '\0'), "1000000");
    EXPECT_EQ(ReplaceChar("a-b-c", '-', '+'), "a+b+c");
    // StringContains gives the 1-based position of the first text within the second, or 0 if it is
    // absent; "ab" starts at position 3 of "xyab".
    EXPECT_EQ(StringContains("ab", "xyab"), 3);
    EXPECT_EQ(StringContains("zz", "xyab"), 0);
    EXPECT_EQ(ZelStr(-42), "-42");

    // Leading spaces, text before the scheme and upper-case schemes still count as a URL; a
    // mailto: text does not.
    EXPECT_TRUE(ZelIsURL("  http://www.example.org"));
    EXPECT_TRUE(ZelIsURL("see FTP://files"));
    EXPECT_FALSE(ZelIsURL("mailto:someone@example.org"));

    EXPECT_EQ(ZelTranslateString("Text"), "Text") << "no translator installed";
}

TEST(ZelSortOrder, EqualKeysEndInTheSortOrderAndValuesSort) {
    // Three equal keys: the swaps leave them as 1, 0, 2.
    std::vector<int> Items{0, 1, 2};
    std::vector<int> Keys{5, 5, 5};
    // Compare returns the key difference as a three-way result. Swap moves items and keys
    // together, so Items shows where each original index ended up.
    auto Compare = [&](Integer A, Integer B) { return Keys[A] - Keys[B]; };
    auto Swap = [&](Integer A, Integer B) {
        std::swap(Items[A], Items[B]);
        std::swap(Keys[A], Keys[B]);
    };
    ZelSort(0, 2, Compare, Swap);
    EXPECT_EQ(Items, (std::vector<int>{1, 0, 2}));
    // The items are all zero here; only Keys is checked, including its repeated 3s and 5s.
    Items.assign(10, 0);
    Keys = {9, 3, 7, 3, 1, 8, 0, 5, 5, 2};
    ZelSort(0, 9, Compare, Swap);
    EXPECT_TRUE(std::is_sorted(Keys.begin(), Keys.end()));
    // A comparer that contradicts itself must not walk out of the range.
    Keys = {1, 2, 3, 4};
    // Keys.at throws std::out_of_range on any index outside 0..3, which fails the test, so a sort
    // that steps out of range is caught.
    ZelSort(
        0, 3, [](Integer, Integer) { return -1; },
        [&](Integer A, Integer B) { std::swap(Keys.at(A), Keys.at(B)); });
}

TEST(ShowMessageUserText, LongTextsAreCut) {
    String Shown;
    // The sink stands in for the message box during the test, recording the text and returning 1;
    // the previous sink is put back at the end.
    TMessageBoxSink Previous = SetMessageBoxSink([&](const String& Text, const String&, UINT) {
        Shown = Text;
        return 1;
    });
    ShowMessageUser(String(2000, 'x'));
    // 2000 characters are cut to 1023.
    EXPECT_EQ(Shown.size(), 1023u);
    ShowMessageUser("short");
    EXPECT_EQ(Shown, "short");
    SetMessageBoxSink(Previous);
}

TEST(LabelsListFolding, AsciiCaseOnlyAndAssignOfEmptyLabels) {
    TLabelsList L(nullptr);
    L.SetLabel(0, "abc");
    L.SetLabel(1, "\xe9t\xe9");
    // A second argument of true compares case-sensitively. False folds ASCII letters only, so
    // "ABC" finds "abc", while bytes outside ASCII must match exactly.
    EXPECT_EQ(L.IndexOfLabel("ABC", false), 0);
    EXPECT_EQ(L.IndexOfLabel("ABC", true), -1);
    EXPECT_EQ(L.IndexOfLabel("\xc9T\xc9", false), -1) << "accented letters do not fold";
    EXPECT_EQ(L.IndexOfLabel("\xe9T\xe9", false), 1);
    TLabelsList Empty(nullptr), Target(nullptr);
    Empty.SetLabel(1, "x");
    // Clearing label 1 leaves the list two entries long, both of them empty.
    Empty.SetLabel(1, "");
    ASSERT_EQ(Empty.Count(), 2) << "two empty labels";
    Target.SetLabel(0, "old");
    // Assigning a list of only empty labels leaves the target empty, and its "old" label is
    // dropped as well.
    Target.Assign(&Empty);
    EXPECT_EQ(Target.Count(), 0) << "empty labels are not inserted into an empty list";
    Target.Assign(&L);
    // Assigning a list with texts copies both entries, bytes unchanged.
    EXPECT_EQ(Target.Count(), 2);
    EXPECT_EQ(Target.GetLabel(1), "\xe9t\xe9");
}

} // namespace
