#pragma once
// The form of a word after a count, as the language files hold it: one text for 0, one
// for 1, one for the "few" counts and one for all others. The few counts follow the
// Polish rule, which English texts satisfy too (their "few" and "other" words are the
// same): a count whose last digit is 2, 3 or 4, except those ending in 12, 13 or 14
// (2 punkty, 22 punkty, 104 punkty; 12 punktów, 25 punktów, 112 punktów).
#include <cstdint>

enum class TCountForm { Zero, One, Few, Other };

// The form for a count of zero or more (a negative count takes its magnitude's form).
TCountForm CountForm(int64_t count);
