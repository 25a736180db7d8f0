/*
 * Checks the day-number date type, where whole days count from 30 December 1899 and the time of
 * day is the fraction. Covered are encoding and decoding across years 1 to 9999, month arithmetic,
 * weekdays, the clock, and FormatDateTime tokens. Bad parts raise EConvertError, and the named
 * formats read global settings that a test sets and restores.
 */
#include "platform/rtl/SysUtils.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Day 0 is 30 December 1899, so 1 January 1900 is day 2, and earlier dates are negative.
TEST(Dates, KnownSerialNumbers) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
}

TEST(Dates, RoundTripEveryDayOfTheCalendar) {
    // Walk every day from 1 January 0001 to 31 December 9999: each serial number is one more
    // than the day before and decodes to the date it was made from.
    TDateTime Expected = EncodeDate(1, 1, 1);
    // MonthDays supplies each month's length, so the walk steps through every leap day. ASSERT
    // stops at the first mismatch rather than reporting millions.
    for (Word Y = 1; Y <= 9999; ++Y)
        for (Word M = 1; M <= 12; ++M)
            for (Word D = 1, Last = MonthDays(Y, M); D <= Last; ++D) {
                TDateTime Serial = EncodeDate(Y, M, D);
                ASSERT_EQ(Serial, Expected) << Y << "-" << M << "-" << D;
                Word YY, MM, DD;
                // a time of day lies on the far side of zero before 30 December 1899
                DecodeDate(Serial >= 0 ? Serial + 0.75 : Serial - 0.75, YY, MM, DD);
                ASSERT_TRUE(YY == Y && MM == M && DD == D) << Y << "-" << M << "-" << D;
                Expected += 1;
            }
}

// A century year is a leap year only if it divides by 400: 2000 is, while 1900 and 2100 are not.
TEST(Dates, LeapYears) {
    EXPECT_EQ(MonthDays(2000, 2), 29);
    EXPECT_EQ(MonthDays(1900, 2), 28);
    EXPECT_EQ(MonthDays(2016, 2), 29);
    EXPECT_EQ(MonthDays(2100, 2), 28);
    EXPECT_EQ(EncodeDate(2016, 3, 1) - EncodeDate(2016, 2, 28), 2);
    EXPECT_EQ(EncodeDate(1900, 3, 1) - EncodeDate(1900, 2, 28), 1);
}

// Year 0 and year 10000 fall outside 1 to 9999. Month 0 or 13, day 0, 31 April and 29 February
// 1900 do not exist.
TEST(Dates, InvalidPartsRaiseConvertError) {
    const Word Bad[][3] = {{1900, 2, 29}, {2016, 13, 1}, {2016, 0, 1}, {2016, 4, 31},
                           {0, 1, 1},     {10000, 1, 1}, {2016, 1, 0}};
    for (const auto& B : Bad) {
        try {
            EncodeDate(B[0], B[1], B[2]);
            ADD_FAILURE() << B[0] << "-" << B[1] << "-" << B[2];
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), "Invalid argument to date encode");
        }
    }
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(Times, EncodeDecode) {
    TDateTime T = EncodeTime(23, 59, 59, 999);
    Word H, M, S, MS;
    DecodeTime(T, H, M, S, MS);
    // Packing the parts into one number lets a single check show all four: 23, 59, 59, 999 give
    // 235959999.
    EXPECT_EQ(H * 10000000 + M * 100000 + S * 1000 + MS, 235959999);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    // a time a hair below midnight rounds to the next day's midnight
    Word Y, Mo, D;
    // 1.9999999999 is within a millisecond of 2.0, so rounding carries into day 2, which is 1
    // January 1900, at 00:00:00.000.
    DecodeDate(1.9999999999, Y, Mo, D);
    DecodeTime(1.9999999999, H, M, S, MS);
    EXPECT_EQ(Y * 10000 + Mo * 100 + D, 19000101);
    EXPECT_EQ(H + M + S + MS, 0);
}

// For -1.25, the integer part -1 gives 29 December 1899, and the fraction 0.25 counts forward from
// that midnight, giving 06:00 rather than 18:00.
TEST(Times, NegativeValuesCountTheFractionFromMidnight) {
    Word Y, Mo, D, H, M, S, MS;
    DecodeDate(-1.25, Y, Mo, D);
    DecodeTime(-1.25, H, M, S, MS);
    EXPECT_EQ(Y * 10000 + Mo * 100 + D, 18991229);
    EXPECT_EQ(H, 6);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -1.25), "1899-12-29 06:00");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -0.5), "1899-12-30 12:00");
    // 30 December 1899 is Saturday (7), so the day before is Friday (6).
    EXPECT_EQ(DayOfWeek(-1.25), 6); // Friday
}

// The day is kept unless the target month is shorter, in which case it drops to that month's last
// day: 31 January 2016 plus one month is 29 February. The time fraction carries over unchanged,
// and going past December 9999 throws.
TEST(Dates, IncMonthClampsTheDayAndKeepsTheTime) {
    TDateTime T = EncodeTime(10, 30, 0, 0);
    EXPECT_EQ(IncMonth(EncodeDate(2016, 1, 31) + T, 1), EncodeDate(2016, 2, 29) + T);
    EXPECT_EQ(IncMonth(EncodeDate(2016, 3, 31), -1), EncodeDate(2016, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2016, 1, 15), -2), EncodeDate(2015, 11, 15));
    EXPECT_EQ(IncMonth(EncodeDate(2015, 11, 30), 3), EncodeDate(2016, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2016, 5, 10), 24), EncodeDate(2018, 5, 10));
    EXPECT_EQ(IncMonth(EncodeDate(2016, 5, 10), -17), EncodeDate(2014, 12, 10));
    EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
}

TEST(Dates, DayOfWeekStartsOnSunday) {
    // Sunday is 1 and Saturday is 7.
    EXPECT_EQ(DayOfWeek(EncodeDate(2016, 1, 20)), 4);  // Wednesday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7); // Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 31)), 1);
}

// Date has no fraction, and Now falls within that day plus a small margin in case midnight passes
// between the two calls.
TEST(Dates, ClockIsConsistent) {
    TDateTime D = Date(), N = Now();
    EXPECT_EQ(D, std::trunc(D));
    EXPECT_GE(N, D);
    EXPECT_LT(N, D + 1.001);
    EXPECT_GE(Time(), 0);
    EXPECT_LT(Time(), 1);
}

// "m" right after an "h" means minutes, "n" is always minutes and "z" is milliseconds. The named
// formats "ddddd", "dddddd", "t", "tt" and "c" expand from the settings, and an empty format acts
// as "c". Text in single or double quotes is copied as is.
TEST(FormatDateTime, Tokens) {
    // Saturday 5 March 2016, 14:07:09.045
    TDateTime DT = EncodeDate(2016, 3, 5) + EncodeTime(14, 7, 9, 45);
    const struct {
        const char* Format;
        const char* Expected;
    } Cases[] = {
        {"d/m/yy", "5/3/16"},
        {"dd.mm.yyyy", "05.03.2016"},
        {"DD-MM-YYYY", "05-03-2016"},
        {"ddd dddd", "Sat Saturday"},
        {"mmm mmmm", "Mar March"},
        {"y", "16"},
        {"h:n:s", "14:7:9"},
        {"hh:mm:ss", "14:07:09"}, // m after h is minutes
        {"hh:nn:ss.zzz", "14:07:09.045"},
        {"z", "45"},
        {"h am/pm", "2 pm"},
        {"h AM/PM", "2 PM"},
        {"h a/p", "2 p"},
        {"hh:nn ampm", "02:07 PM"},
        {"ddddd", "3/5/2016"},
        {"dddddd", "Saturday, March 5, 2016"},
        {"t", "2:07 PM"},
        {"tt", "2:07:09 PM"},
        {"c", "3/5/2016 2:07:09 PM"},
        {"", "3/5/2016 2:07:09 PM"},
        {"'Year' yyyy", "Year 2016"},
        {"\"d\"d", "d5"},
        {"yyyy/mm/dd", "2016/03/05"},
        {"mm 'mm' mm", "03 mm 03"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FormatDateTime(C.Format, DT), C.Expected) << C.Format;
}

// Both midnight and noon read 12 on the twelve-hour clock. With a zero fraction, "c" prints only
// the date.
TEST(FormatDateTime, TwelveHourClockAndDateOnlyValues) {
    TDateTime Day = EncodeDate(2016, 3, 5);
    EXPECT_EQ(FormatDateTime("h am/pm", Day + EncodeTime(0, 30, 0, 0)), "12 am");
    EXPECT_EQ(FormatDateTime("h am/pm", Day + EncodeTime(12, 0, 0, 0)), "12 pm");
    EXPECT_EQ(FormatDateTime("hh", Day + EncodeTime(0, 30, 0, 0)), "00");
    EXPECT_EQ(FormatDateTime("c", Day), "3/5/2016"); // no time part, no time text
    EXPECT_EQ(DateToStr(Day), "3/5/2016");
    EXPECT_EQ(TimeToStr(EncodeTime(9, 5, 3, 0)), "9:05:03 AM");
    EXPECT_EQ(DateTimeToStr(Day + 0.5), "3/5/2016 12:00:00 PM");
}

// The "/" in ShortDateFormat becomes DateSeparator, so "dd/mm/yyyy" gives "05.03.2016". A named
// format that expands to itself yields an empty string.
TEST(FormatDateTime, SettingsDriveTheNamedFormats) {
    String OldShort = ShortDateFormat;
    char OldSep = DateSeparator;
    ShortDateFormat = "dd/mm/yyyy";
    DateSeparator = '.';
    String R = FormatDateTime("ddddd", EncodeDate(2016, 3, 5));
    // a named format that names itself must not recurse without end
    ShortDateFormat = "ddddd";
    String Self = FormatDateTime("ddddd", EncodeDate(2016, 3, 5));
    ShortDateFormat = OldShort;
    DateSeparator = OldSep;
    EXPECT_EQ(R, "05.03.2016");
    EXPECT_EQ(Self, "");
}

} // namespace
