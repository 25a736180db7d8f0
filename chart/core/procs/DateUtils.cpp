// Calendar steps of date-time axes.
#include "chart/core/procs/DateUtils.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

namespace {
// Lengths are fractions of a day, the unit of date-time values, so one second is 1/86400.
constexpr Double Second = 1.0 / 86400.0;
constexpr Double Minute = 60 * Second;
constexpr Double Hour = 60 * Minute;
} // namespace

// Indexed by TDateTimeStep, with one entry per step in the same order; the last entry, 1, sits at
// dtNone's index.
const Double DateTimeStep[28] = {1.0 / 86400000000.0,
                                 1.0 / 86400000.0,
                                 Second,
                                 5 * Second,
                                 10 * Second,
                                 15 * Second,
                                 30 * Second,
                                 Minute,
                                 5 * Minute,
                                 10 * Minute,
                                 15 * Minute,
                                 30 * Minute,
                                 Hour,
                                 2 * Hour,
                                 6 * Hour,
                                 12 * Hour,
                                 1,
                                 2,
                                 3,
                                 7,
                                 15,
                                 30,
                                 60,
                                 90,
                                 120,
                                 182,
                                 365,
                                 1};

Word DaysInMonth(Word Year, Word Month) {
    static const Word Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Months outside 1..12 raise EConvertError instead of reading past the table.
    if (Month < 1 || Month > 12) throw EConvertError("Invalid argument to date encode");
    if (Month == 2 && IsLeapYear(Year)) return 29;
    return Days[Month - 1];
}

String DateTimeDefaultFormat(Double Step) {
    return Step > 1 ? ShortDateFormat : ShortTimeFormat;
}

Double NextDateTimeStep(Double Step) {
    // Scans from six months down to the first length not above Step and answers the length one
    // place higher. Step 0.5 (twelve hours) stops at dtTwelveHours and answers 1 day; Step 100
    // stops at 90 days and answers 120.
    for (Integer I = dtSixMonths; I >= dtOneMicroSecond; --I)
        if (DateTimeStep[I] <= Step) return DateTimeStep[I + 1];
    // Reached only when Step is below one microsecond.
    return DateTimeStep[dtOneYear];
}

TDateTimeStep FindDateTimeStep(Double Step) {
    // A match within one microsecond lets lengths computed by arithmetic still find their step;
    // dtNone is never matched.
    for (Integer I = dtOneYear; I >= dtOneMicroSecond; --I)
        if (std::fabs(DateTimeStep[I] - Step) < DateTimeStep[dtOneMicroSecond])
            return static_cast<TDateTimeStep>(I);
    return dtNone;
}

TDateTime ZelRoundDate(TDateTime Date, TDateTimeStep Step) {
    // Zero passes through unchanged for every step.
    if (Date == 0) return Date;
    switch (Step) {
    case dtOneDay:
        // Day multiples use nearbyint, so they go to the nearest multiple. With dtTwoDays, 45001.6
        // / 2 = 22500.8 rounds to 22501, giving 45002.
        return std::nearbyint(Date);
    case dtTwoDays:
        return 2 * std::nearbyint(Date / 2);
    case dtThreeDays:
        return 3 * std::nearbyint(Date / 3);
    // Weeks are aligned on day 2, 1 January 1900.
    case dtOneWeek:
        // Date 10 gives (10 - 2) / 7 ≈ 1.14, rounded to 1, so 7 + 2 = 9.
        return 7 * std::nearbyint((Date - 2) / 7) + 2;
    default:
        break;
    }
    // Steps below half a month, from microseconds to twelve hours, leave the date as it is.
    if (Step < dtHalfMonth) return Date;
    Word Year, Month, Day;
    // Calendar steps round down within the month or year. The value is rebuilt from year, month
    // and day only, so the time of day is dropped, also for dtNone.
    DecodeDate(Date, Year, Month, Day);
    switch (Step) {
    case dtHalfMonth:
        Day = Day >= 15 ? 15 : 1;
        break;
    case dtOneYear:
        Month = 1;
        Day = 1;
        break;
    case dtNone:
        break;
    default:
        // Each month step, from one to six months, starts at the 1st of the date's own month.
        Day = 1;
        break;
    }
    return EncodeDate(Year, Month, Day);
}

namespace {

// Moves Year/Month by N months up or down; the day becomes 1.
void MoveMonths(Word& Year, Word& Month, Word& Day, Integer N, bool Up) {
    Day = 1;
    if (Up) {
        // Callers pass N up to six, so one wrap past December is enough: November plus 2 gives 13,
        // so January of the next year.
        Integer M = Month + N;
        if (M > 12) {
            M -= 12;
            ++Year;
        }
        Month = static_cast<Word>(M);
    } else if (N < Month) {
        Month = static_cast<Word>(Month - N);
    } else {
        --Year;
        // N reaches back past January: March minus 3 gives 12 - 0, December of the previous year.
        Month = static_cast<Word>(12 - (N - Month));
    }
}

} // namespace

void ZelDateTimeIncrement(bool IsDateTime, bool Increment, Double& Value, Double AnIncrement,
                          TDateTimeStep Step) {
    if (!IsDateTime) {
        // Relative tolerance of 1e-12, never below 1e-12 absolute.
        const Double Tolerance =
            std::max(std::min(std::fabs(Value), std::fabs(AnIncrement)) * 1e-12, 1e-12);
        // Only a decrement snaps to zero. Taking 0.1 from 0.3 three times, the third step starts
        // from 0.09999999999999998, which is within tolerance of 0.1, so Value becomes exactly 0
        // rather than about 3e-17.
        if (!Increment && std::fabs(Value - AnIncrement) <= Tolerance)
            Value = 0;
        else
            Value = Increment ? Value + AnIncrement : Value - AnIncrement;
        return;
    }
    Word Year, Month, Day;
    DecodeDate(Value, Year, Month, Day);
    // Target, the plain sum, is used by the steps that are not calendar units and as the goal of
    // the year loop.
    const Double Target = Increment ? Value + AnIncrement : Value - AnIncrement;
    switch (Step) {
    case dtHalfMonth:
        if (Increment) {
            // Up to the next boundary above the date: the 15th, or the 1st of next month.
            if (Day < 15)
                Day = 15;
            else
                MoveMonths(Year, Month, Day, 1, true);
        } else if (Day > 15) {
            // Going down, a day after the 15th falls to the 15th. A day from the 2nd to the 15th
            // falls to the 1st, and the 1st falls to the 15th of the previous month.
            Day = 15;
        } else if (Day > 1) {
            Day = 1;
        } else {
            MoveMonths(Year, Month, Day, 1, false);
            Day = 15;
        }
        break;
    case dtOneMonth:
        // Month steps always land on the 1st: going down by one month from 20 January gives 1
        // December of the previous year.
        MoveMonths(Year, Month, Day, 1, Increment);
        break;
    case dtTwoMonths:
        MoveMonths(Year, Month, Day, 2, Increment);
        break;
    case dtThreeMonths:
        MoveMonths(Year, Month, Day, 3, Increment);
        break;
    case dtFourMonths:
        MoveMonths(Year, Month, Day, 4, Increment);
        break;
    case dtSixMonths:
        MoveMonths(Year, Month, Day, 6, Increment);
        break;
    case dtOneYear:
        break;
    default:
        // Steps up to a week, and dtNone, move by AnIncrement and keep any time of day.
        Value = Target;
        return;
    }
    if (Step != dtOneYear) {
        Value = EncodeDate(Year, Month, Day);
        return;
    }
    // Whole years until the target is reached. 29 February becomes the 28th in a year
    // without it, so a leap day never makes an invalid date.
    do {
        // The loop runs at least once. From 1 March with AnIncrement 730, it takes two passes and
        // lands on 1 March two years on, the first result not below Target.
        Year = static_cast<Word>(Increment ? Year + 1 : Year - 1);
        Value = EncodeDate(Year, Month, std::min(Day, DaysInMonth(Year, Month)));
    } while (Increment ? Value < Target : Value > Target);
}
