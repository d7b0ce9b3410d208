#pragma once
// The form of a word after a count, as the language files hold it: one text for 0, one
// for 1, one for the "few" counts and one for all others. Which counts are "one" and
// "few" depends on the language (its HELPPREFIX code):
//   Polish, and every language whose "few" and "other" words are the same (English,
//   German, Japanese, ...): "one" is 1 only, "few" a count whose last digit is 2, 3 or 4
//   except those ending in 12, 13 or 14 (2 punkty, 22 punkty; 12 punktów, 25 punktów);
//   Russian and Ukrainian: "one" also every count ending in 1 but not in 11 (21 фишка,
//   101 фишка; 11 фишек), "few" as in Polish;
//   Czech: "one" is 1, "few" 2, 3 and 4 only (3 kameny, 23 kamenů).
#include <cstdint>
#include <string_view>

enum class TCountForm { Zero, One, Few, Other };
enum class TCountRule { Polish, EastSlavic, Czech };

// The rule of a language code ("pl", "ru", "cs", "pt_BR", ...).
TCountRule CountRuleOfLanguage(std::string_view code);

// The form for a count of zero or more (a negative count takes its magnitude's form).
TCountForm CountForm(int64_t count, TCountRule rule = TCountRule::Polish);
