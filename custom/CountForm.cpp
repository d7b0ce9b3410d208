/*
 * Picks the word form from a count's magnitude and last digits.
 */
#include "CountForm.h"

TCountForm CountForm(int64_t count) {
    // Unsigned subtraction gives INT64_MIN its magnitude, where -count would overflow.
    const uint64_t n = count < 0 ? uint64_t(0) - uint64_t(count) : uint64_t(count);
    if (n == 0) return TCountForm::Zero;
    if (n == 1) return TCountForm::One;
    const uint64_t last = n % 10, lastTwo = n % 100;
    if (last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14)) return TCountForm::Few;
    return TCountForm::Other;
}
