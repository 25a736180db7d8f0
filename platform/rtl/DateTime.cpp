// Dates and times: encoding, decoding, month arithmetic, the clock and FormatDateTime.
#include "platform/rtl/SysUtils.h"
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// The first day count past 31 December 9999, as its own comment says; SplitDateTime lets
// magnitudes up to one day beyond it through, and DecodeDate accepts only days below it.
constexpr Int64 MaxDays = 2958466; // beyond 31 December 9999

// Splits a date-time into whole days and milliseconds of the day. The time is rounded to
// the millisecond on the absolute value, so before 30 December 1899 the fraction still counts
// forward from midnight. Returns false for values outside the calendar.
bool SplitDateTime(TDateTime DT, Int64& Days, Int64& MSecs) {
    // Zeroed first so that callers which ignore the false result, as DecodeTime and DayOfWeek do,
    // read midnight of day 0.
    Days = 0;
    MSecs = 0;
    // NaN, infinities and magnitudes above MaxDays + 1 are refused before the conversion to Int64
    // below.
    if (!std::isfinite(DT) || std::fabs(DT) > static_cast<double>(MaxDays + 1)) return false;
    // Rounds the absolute value. For example, -1.25 gives 1.25 days of milliseconds, so Days = 1
    // and MSecs is a quarter day (06:00), and Days then becomes -1. The time of a negative date
    // therefore reads forward from its midnight, as for a positive one.
    Int64 T = static_cast<Int64>(std::nearbyint(std::fabs(DT) * MSecsPerDay));
    Days = T / MSecsPerDay;
    MSecs = T % MSecsPerDay;
    if (DT < 0) Days = -Days;
    return true;
}

// Days since 1 January 0001 (day 0) of a valid date.
Int64 DayNumber(Word Year, Word Month, Word Day) {
    Int64 Y = Year - 1;
    // Counts the full years before Year, adding one leap day per fourth year and removing the
    // century years not divisible by 400. For 1 January 2000, Y = 1999 gives 1999*365 + 499 - 19 +
    // 4 = 730119; the month loop adds nothing and Day - 1 adds 0.
    Int64 N = Y * 365 + Y / 4 - Y / 100 + Y / 400;
    // Adds the lengths of the months before Month, so a leap year's 29 February counts only for
    // dates from March on.
    for (Word M = 1; M < Month; ++M)
        N += MonthDays(Year, M);
    return N + Day - 1;
}

// Two-digit, zero-padded decimal for format fields: 7 gives "07". Values of 100 or more keep all
// their digits, and the buffer holds any Integer.
String Two(Integer V) {
    char B[16];
    std::snprintf(B, sizeof B, "%02d", V);
    return B;
}

} // namespace

bool IsLeapYear(Word Year) {
    // Gregorian rule: 1900 is not a leap year (divisible by 100 but not by 400), while 2000 is.
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

Word MonthDays(Word Year, Word Month) {
    static const Word Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Months outside 1..12 give 0 instead of indexing past the table.
    if (Month < 1 || Month > 12) return 0;
    return (Month == 2 && IsLeapYear(Year)) ? 29 : Days[Month - 1];
}

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
    // Checks every part before DayNumber, which assumes a real date; year 0 and 29 February of a
    // non-leap year are refused.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
        Day > MonthDays(Year, Month))
        return false;
    // Moves the day number onto the TDateTime scale, whose day 1 is 31 December 1899. DecodeDate
    // undoes exactly this step with Days + DateDelta - 1.
    Date = static_cast<TDateTime>(DayNumber(Year, Month, Day) + 1 - DateDelta);
    return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
    TDateTime D;
    if (!TryEncodeDate(Year, Month, Day, D)) throw EConvertError("Invalid argument to date encode");
    return D;
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time) {
    // Hours run 0..23 only: 24:00 and a leap second (Sec = 60) are refused.
    if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000) return false;
    // Gives the fraction of a day: 12:00:00.000 is 43200000 ms, half a day, 0.5.
    Time = (((Hour * 60.0 + Min) * 60.0 + Sec) * 1000.0 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
    TDateTime T;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, T))
        throw EConvertError("Invalid argument to time encode");
    return T;
}

void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day) {
    // Zeros are the failure result: non-finite or out-of-range dates decode as 0/0/0, which
    // IncMonth and TDateFormatter test for.
    Year = Month = Day = 0;
    Int64 Days, MSecs;
    if (!SplitDateTime(Date, Days, MSecs)) return;
    Int64 N = Days + DateDelta - 1; // days since 1 January 0001
    // Keeps N between 1 January 0001 and 31 December 9999, the range the cycle arithmetic and the
    // Word results can hold.
    if (N < 0 || N >= DateDelta - 1 + MaxDays) return;
    Int64 Y = 1;
    // Removes whole 400-year cycles of 146097 days, then centuries of 36524, 4-year blocks of 1461
    // and years of 365. For N = 730119: 4 cycles give Y = 1601 and N = 145731; 3 centuries give Y
    // = 1901 and N = 36159; 24 blocks give Y = 1997 and N = 1095; 3 years give Y = 2000 and N = 0,
    // which is 1 January 2000.
    Y += (N / 146097) * 400;
    N %= 146097;
    Int64 C = N / 36524;
    if (C == 4) C = 3; // the last day of a 400-year cycle
    Y += C * 100;
    N -= C * 36524;
    Y += (N / 1461) * 4;
    N %= 1461;
    Int64 YY = N / 365;
    if (YY == 4) YY = 3; // the last day of a leap year
    Y += YY;
    N -= YY * 365;
    Word M = 1;
    // N is now the 0-based day of the year, and whole months are subtracted until it falls inside
    // month M. For example, N = 60 in a leap year passes January (31) and February (29) and ends
    // at 1 March.
    while (N >= MonthDays(static_cast<Word>(Y), M)) {
        N -= MonthDays(static_cast<Word>(Y), M);
        ++M;
    }
    Year = static_cast<Word>(Y);
    Month = M;
    Day = static_cast<Word>(N + 1);
}

void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
    Int64 Days, MSecs;
    // Only the millisecond part is used, so the date part is ignored and refused values read as
    // 00:00:00.000.
    SplitDateTime(Time, Days, MSecs);
    // Splits by 3600000 ms per hour and 60000 per minute. For example, 49530250 ms gives 13, 45,
    // 30 and 250.
    Hour = static_cast<Word>(MSecs / 3600000);
    Min = static_cast<Word>(MSecs / 60000 % 60);
    Sec = static_cast<Word>(MSecs / 1000 % 60);
    MSec = static_cast<Word>(MSecs % 1000);
}

TDateTime IncMonth(TDateTime Date, Integer NumberOfMonths) {
    Word Y, M, D;
    // A failed decode leaves Y = 0, which the range test below catches.
    DecodeDate(Date, Y, M, D);
    // Counts months from year 0 so that one divide and one modulo give the new year and month. For
    // 31 January 2001 plus 1, Total is 24013, giving year 2001 and month 2, and the day is clamped
    // to 28. Minus 1 from January 2001 gives 24011, which is December 2000.
    Int64 Total = Int64(Y) * 12 + (M - 1) + NumberOfMonths;
    Int64 NewY = Total / 12;
    Word NewM = static_cast<Word>(Total % 12 + 1);
    // Out-of-range results throw the same error as EncodeDate.
    if (Y == 0 || NewY < 1 || NewY > 9999) throw EConvertError("Invalid argument to date encode");
    Word Last = MonthDays(static_cast<Word>(NewY), NewM);
    TDateTime Result = EncodeDate(static_cast<Word>(NewY), NewM, D > Last ? Last : D);
    // Keeps the time of day as a positive fraction. For dates before day 0 it is subtracted,
    // matching how SplitDateTime reads negative values.
    Double Time = std::fabs(Date - std::trunc(Date));
    return Result >= 0 ? Result + Time : Result - Time;
}

Word DayOfWeek(TDateTime Date) {
    Int64 Days, MSecs;
    SplitDateTime(Date, Days, MSecs);
    // Days = 1 gives R = 0, Sunday; Days = 0 gives -1, lifted to 6, so 30 December 1899 is 7,
    // Saturday. Results run from 1 (Sunday) to 7.
    Int64 R = (Days - 1) % 7; // day 1 (31 December 1899) was a Sunday
    if (R < 0) R += 7;
    return static_cast<Word>(R + 1);
}

namespace {
void LocalNow(Word& Y, Word& Mo, Word& D, Word& H, Word& Mi, Word& S, Word& Ms) {
    using namespace std::chrono;
    // Takes every field from one clock reading. The milliseconds come from the same instant
    // because std::tm has none.
    auto Now = system_clock::now();
    std::time_t T = system_clock::to_time_t(Now);
    std::tm Local{};
    // Converts with the process's local time zone, using the reentrant POSIX form.
    localtime_r(&T, &Local);
    Y = static_cast<Word>(Local.tm_year + 1900);
    Mo = static_cast<Word>(Local.tm_mon + 1);
    D = static_cast<Word>(Local.tm_mday);
    H = static_cast<Word>(Local.tm_hour);
    Mi = static_cast<Word>(Local.tm_min);
    // A leap second (tm_sec 60) is held at 59 because TryEncodeTime refuses 60.
    S = static_cast<Word>(Local.tm_sec > 59 ? 59 : Local.tm_sec);
    Ms = static_cast<Word>(duration_cast<milliseconds>(Now.time_since_epoch()).count() % 1000);
}
} // namespace

TDateTime Date() {
    Word Y, Mo, D, H, Mi, S, Ms;
    LocalNow(Y, Mo, D, H, Mi, S, Ms);
    return EncodeDate(Y, Mo, D);
}

TDateTime Time() {
    Word Y, Mo, D, H, Mi, S, Ms;
    LocalNow(Y, Mo, D, H, Mi, S, Ms);
    return EncodeTime(H, Mi, S, Ms);
}

TDateTime Now() {
    Word Y, Mo, D, H, Mi, S, Ms;
    LocalNow(Y, Mo, D, H, Mi, S, Ms);
    // Adds the time fraction to today's date; LocalNow's dates lie after 1899, so the sum is the
    // date-time itself.
    return EncodeDate(Y, Mo, D) + EncodeTime(H, Mi, S, Ms);
}

// ---- FormatDateTime -------------------------------------------------------------------------

namespace {

// Case-insensitive match of Token at F[I]. Only F's characters are upper-cased, so Token must be
// written in upper case, and a token that runs past the end of F fails.
bool MatchesAt(const String& F, size_t I, const char* Token) {
    for (size_t K = 0; Token[K]; ++K)
        if (I + K >= F.size() || UpCase(F[I + K]) != Token[K]) return false;
    return true;
}

// True when the format holds an am/pm marker outside quoted text: hours then run 1 to 12.
bool HasAmPm(const String& F) {
    // Quote holds the open quote character and text is skipped until it reappears, so a quoted
    // "AM/PM" does not switch hours to 12-hour form.
    char Quote = 0;
    for (size_t I = 0; I < F.size(); ++I) {
        char C = F[I];
        if (Quote) {
            if (C == Quote) Quote = 0;
        } else if (C == '\'' || C == '"') {
            Quote = C;
        } else if (MatchesAt(F, I, "AM/PM") || MatchesAt(F, I, "A/P") || MatchesAt(F, I, "AMPM")) {
            return true;
        }
    }
    return false;
}

// Renders one TDateTime through a format string. The constructor decodes every field once, and
// Append walks the format, recursing for tokens that stand for whole format strings (c, ddddd,
// dddddd, t, tt).
class TDateFormatter {
public:
    explicit TDateFormatter(TDateTime DT) : FDateTime(DT) {
        DecodeDate(DT, FYear, FMonth, FDay);
        DecodeTime(DT, FHour, FMin, FSec, FMSec);
        Int64 Days, MSecs;
        SplitDateTime(DT, Days, MSecs);
        // Only a non-zero time of day counts as a time, so "c" on a date at midnight writes the
        // short date alone.
        FHasTime = MSecs != 0;
    }

    void Append(const String& F, String& R, int Depth) {
        // Nested formats (c, ddddd, t...) may not refer to each other without end.
        if (Depth > 3) return;
        // Decided over the whole format before any output, so an "h" ahead of an am/pm marker
        // still runs 1 to 12.
        bool TwelveHour = HasAmPm(F);
        // Set only by an h run, so that the next m run means minutes rather than month. Separators
        // and other literals leave it set, so "hh:mm" reads minutes; the date and time tokens
        // below clear it.
        bool AfterHour = false;
        size_t I = 0, N = F.size();
        // Consumes the run of letters equal to Upper in either case and returns its length: "DDd"
        // counts 3.
        auto Run = [&](char Upper) {
            size_t Count = 0;
            while (I < N && UpCase(F[I]) == Upper) {
                ++Count;
                ++I;
            }
            return Count;
        };
        while (I < N) {
            char C = F[I];
            char U = UpCase(C);
            if (C == '\'' || C == '"') {
                size_t End = F.find(C, I + 1);
                if (End == String::npos) End = N;
                R += F.substr(I + 1, End - I - 1);
                I = End + 1;
                continue;
            }
            switch (U) {
            // "c" writes the short date, then a space and the long time only when FHasTime.
            case 'C':
                ++I;
                Append(ShortDateFormat, R, Depth + 1);
                if (FHasTime) {
                    R += ' ';
                    Append(LongTimeFormat, R, Depth + 1);
                }
                AfterHour = false;
                break;
            case 'D': {
                size_t Count = Run('D');
                // One to four d's give the day number or names, indexed by DayOfWeek - 1 since
                // that runs 1..7. Five give ShortDateFormat, and six or more give LongDateFormat.
                switch (Count) {
                case 1:
                    R += std::to_string(FDay);
                    break;
                case 2:
                    R += Two(FDay);
                    break;
                case 3:
                    R += ShortDayNames[DayOfWeek(FDateTime) - 1];
                    break;
                case 4:
                    R += LongDayNames[DayOfWeek(FDateTime) - 1];
                    break;
                case 5:
                    Append(ShortDateFormat, R, Depth + 1);
                    break;
                default:
                    Append(LongDateFormat, R, Depth + 1);
                    break;
                }
                AfterHour = false;
                break;
            }
            case 'M': {
                size_t Count = Run('M');
                if (AfterHour) {
                    R += Count == 1 ? std::to_string(FMin) : Two(FMin);
                } else if (FMonth == 0) {
                    R += Count <= 2 ? String(Count, '0') : String();
                } else {
                    switch (Count) {
                    case 1:
                        R += std::to_string(FMonth);
                        break;
                    case 2:
                        R += Two(FMonth);
                        break;
                    case 3:
                        R += ShortMonthNames[FMonth - 1];
                        break;
                    default:
                        R += LongMonthNames[FMonth - 1];
                        break;
                    }
                }
                AfterHour = false;
                break;
            }
            case 'Y': {
                size_t Count = Run('Y');
                // One or two y's give the last two digits (2024 gives 24); three or more give the
                // four-digit year.
                if (Count <= 2) {
                    R += Two(FYear % 100);
                } else {
                    char B[16];
                    std::snprintf(B, sizeof B, "%04d", int(FYear));
                    R += B;
                }
                AfterHour = false;
                break;
            }
            case 'H': {
                size_t Count = Run('H');
                Integer H = FHour;
                // On the 12-hour clock, hour 0 shows as 12, 13 as 1, and 12 stays 12.
                if (TwelveHour) {
                    H %= 12;
                    if (H == 0) H = 12;
                }
                R += Count == 1 ? std::to_string(H) : Two(H);
                AfterHour = true;
                break;
            }
            case 'N': {
                size_t Count = Run('N');
                R += Count == 1 ? std::to_string(FMin) : Two(FMin);
                AfterHour = false;
                break;
            }
            case 'S': {
                size_t Count = Run('S');
                R += Count == 1 ? std::to_string(FSec) : Two(FSec);
                AfterHour = false;
                break;
            }
            case 'Z': {
                size_t Count = Run('Z');
                // z and zz print milliseconds unpadded (7 gives 7); three or more pad to three
                // digits (007).
                if (Count < 3) {
                    R += std::to_string(FMSec);
                } else {
                    char B[16];
                    std::snprintf(B, sizeof B, "%03d", int(FMSec));
                    R += B;
                }
                AfterHour = false;
                break;
            }
            case 'T': {
                size_t Count = Run('T');
                // One t gives ShortTimeFormat; two or more give LongTimeFormat.
                Append(Count == 1 ? ShortTimeFormat : LongTimeFormat, R, Depth + 1);
                AfterHour = false;
                break;
            }
            case 'A':
                // At hour 15, "am/pm" writes "pm" and "A/P" writes "P". The AMPM token uses
                // TimeAMString or TimePMString instead of the format's letters.
                if (MatchesAt(F, I, "AM/PM")) {
                    // The marker keeps the letter case written in the format.
                    R += FHour < 12 ? F.substr(I, 2) : F.substr(I + 3, 2);
                    I += 5;
                } else if (MatchesAt(F, I, "A/P")) {
                    R += FHour < 12 ? F.substr(I, 1) : F.substr(I + 2, 1);
                    I += 3;
                } else if (MatchesAt(F, I, "AMPM")) {
                    R += FHour < 12 ? TimeAMString : TimePMString;
                    I += 4;
                } else {
                    // A lone "a" is literal and, like other literals, leaves AfterHour as it was.
                    R += C;
                    ++I;
                    break;
                }
                AfterHour = false;
                break;
            case '/':
                // "/" and ":" stand for DateSeparator and TimeSeparator, not for themselves; a
                // literal slash must be quoted.
                R += DateSeparator;
                ++I;
                break;
            case ':':
                R += TimeSeparator;
                ++I;
                break;
            default:
                R += C;
                ++I;
                break;
            }
        }
    }

private:
    TDateTime FDateTime;
    Word FYear, FMonth, FDay, FHour, FMin, FSec, FMSec;
    bool FHasTime;
};

} // namespace

String FormatDateTime(const String& Format, TDateTime DateTime) {
    String R;
    // An empty format is treated as "c".
    TDateFormatter(DateTime).Append(Format.empty() ? String("c") : Format, R, 0);
    return R;
}

String DateToStr(TDateTime Date) {
    // ddddd means ShortDateFormat and tt means LongTimeFormat, so these follow those globals.
    return FormatDateTime("ddddd", Date);
}
String TimeToStr(TDateTime Time) {
    return FormatDateTime("tt", Time);
}
String DateTimeToStr(TDateTime DateTime) {
    return FormatDateTime("c", DateTime);
}
