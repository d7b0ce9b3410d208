/*
 * Picks a counting rule from a language code, then a word's form from the count and that rule;
 * codes not named here count as Polish.
 */
#include "CountForm.h"

TCountRule CountRuleOfLanguage(std::string_view code) {
    const std::string_view language = code.substr(0, code.find('_'));
    if (language == "ru" || language == "uk") return TCountRule::EastSlavic;
    if (language == "cs") return TCountRule::Czech;
    return TCountRule::Polish;
}

TCountForm CountForm(int64_t count, TCountRule rule) {
    // Negating as unsigned also holds for the lowest int64_t, whose magnitude no int64_t can
    // store.
    const uint64_t n = count < 0 ? uint64_t(0) - uint64_t(count) : uint64_t(count);
    if (n == 0) return TCountForm::Zero;
    if (n == 1) return TCountForm::One;
    const uint64_t last = n % 10, lastTwo = n % 100;
    if (rule == TCountRule::Czech) return n <= 4 ? TCountForm::Few : TCountForm::Other;
    if (rule == TCountRule::EastSlavic && last == 1 && lastTwo != 11) return TCountForm::One;
    // So 122 is Few, but 112 is Other.
    if (last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14)) return TCountForm::Few;
    return TCountForm::Other;
}
