/*
 * Converts between day numbers counted from 1899-12-30 and calendar dates with a time of day. Both
 * directions go through days since 1970-01-01, shifted by kUnixEpoch, and work out the calendar in
 * integers; the time of day is the fraction.
 */
#include "GameDate.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kUnixEpoch = 25569.0;  // 1970-01-01 in days since 1899-12-30
// 0001-01-01 and 9999-12-31 in days since 1899-12-30.
constexpr double kFirstDay = -693593.0, kLastDay = 2958465.0;

// Days since 1970-01-01 to the civil date (proleptic Gregorian), and back.
void CivilFromUnixDays(long long z, int& y, int& m, int& d) {
    // Counts from 0000-03-01 instead, so a leap day ends its year and one formula fits the month
    // lengths. For 2024-05-01, z is 19844 and becomes 739312: era 5, doe 8827, yoe 24, doy 61, mp
    // 2, which gives day 1, month 5, year 2024.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

long long UnixDaysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<TCivilTime> CivilFromDays(double days) {
    if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay + 1.0) return std::nullopt;
    // Rounding down rather than towards zero keeps the fraction positive before 1899-12-30: -1.25
    // is day -2 at 18:00.
    const double whole = std::floor(days);
    // Milliseconds of the day, so that 14:03:00 stored as 0.585416666... reads as 14:03:00.
    long long ms = std::llround((days - whole) * 86400000.0);
    long long day = static_cast<long long>(whole);
    // Rounding can reach a full day when the time is less than half a millisecond short of
    // midnight; without the carry the hour would read 24.
    if (ms >= 86400000) {
        ms -= 86400000;
        ++day;
    }
    TCivilTime t;
    CivilFromUnixDays(day - static_cast<long long>(kUnixEpoch), t.Year, t.Month, t.Day);
    const long long s = ms / 1000;
    t.Hour = int(s / 3600);
    t.Minute = int(s / 60 % 60);
    t.Second = int(s % 60);
    return t;
}

double DaysFromCivil(const TCivilTime& t) {
    const double day = double(UnixDaysFromCivil(t.Year, t.Month, t.Day)) + kUnixEpoch;
    return day + (t.Hour * 3600.0 + t.Minute * 60.0 + t.Second) / 86400.0;
}

std::string FormatGameDate(double days) {
    const auto t = CivilFromDays(days);
    if (!t) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", t->Year, t->Month, t->Day, t->Hour,
                  t->Minute);
    return buf;
}
