#pragma once
// The archive's dates: days since 1899-12-30 with the local time of day as the fraction.
#include <optional>
#include <string>

struct TCivilTime {
    int Year = 0, Month = 0, Day = 0;  // Month 1..12, Day 1..31
    int Hour = 0, Minute = 0, Second = 0;
    friend bool operator==(const TCivilTime&, const TCivilTime&) = default;
};

// Nothing for a value that is not a date from the year 1 to 9999 (not finite, or out of
// range). Seconds are rounded down.
std::optional<TCivilTime> CivilFromDays(double days);
double DaysFromCivil(const TCivilTime& t);

// "2024-05-01 14:03", or "-" for no date.
std::string FormatGameDate(double days);
