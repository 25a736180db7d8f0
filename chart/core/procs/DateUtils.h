#pragma once
// Calendar steps of date-time axes: the table of step lengths, finding and advancing steps,
// rounding a date to a step and moving a value by one step. Date-time values count days
// from 30 December 1899, the time of day as the fraction.
#include "platform/classes/TypInfo.h"
#include "platform/rtl/System.h"

ZEL_ENUM(TDateTimeStep, dtOneMicroSecond, dtOneMillisecond, dtOneSecond, dtFiveSeconds,
         dtTenSeconds, dtFifteenSeconds, dtThirtySeconds, dtOneMinute, dtFiveMinutes, dtTenMinutes,
         dtFifteenMinutes, dtThirtyMinutes, dtOneHour, dtTwoHours, dtSixHours, dtTwelveHours,
         dtOneDay, dtTwoDays, dtThreeDays, dtOneWeek, dtHalfMonth, dtOneMonth, dtTwoMonths,
         dtThreeMonths, dtFourMonths, dtSixMonths, dtOneYear, dtNone)

// The length of each step in days.
extern const Double DateTimeStep[28];

// The number of days of Month (1..12) in Year (Gregorian leap years).
Word DaysInMonth(Word Year, Word Month);
// The short date format for a step above one day, else the short time format.
String DateTimeDefaultFormat(Double Step);
// The length of the step after the largest step (up to six months) not above Step; one year
// from 182 days on and for anything below one microsecond.
Double NextDateTimeStep(Double Step);
// The step whose length lies within one microsecond of Step, searched from one year down;
// dtNone when there is none.
TDateTimeStep FindDateTimeStep(Double Step);
// Date moved to a boundary of Step: whole days, days aligned to two, three or seven days,
// the 1st or 15th of a month, the start of a month or a year; 0 and steps below one day stay.
TDateTime ZelRoundDate(TDateTime Date, TDateTimeStep Step);
// Moves Value one step up (Increment) or down. Without IsDateTime by AnIncrement, a value
// that reaches 0 within rounding becoming exactly 0; with it by calendar units for half
// months, months and years (other steps by AnIncrement).
void ZelDateTimeIncrement(bool IsDateTime, bool Increment, Double& Value, Double AnIncrement,
                          TDateTimeStep Step);
