/*
 * Checks a module's answer square by square against the given legal squares, then hands on either
 * a tidied copy or just the outcome.
 */
#include "MoveValues.h"

namespace {

constexpr int kMaxValue = 64;

}  // namespace

int TMoveValues::BestSquare() const {
    int best = -1;
    // The best < 0 test must come first, as Value(-1) would index outside the array.
    for (int k = 0; k < 64; ++k)
        if (Legal(k) && (best < 0 || Value(k) > Value(best))) best = k;
    return best;
}

bool KeepsTheRules(const TMoveValues& answer, const TLegalSquares& legal) {
    for (std::size_t k = 0; k < 64; ++k) {
        const uint8_t flag = answer.Flags[k];
        if (flag > QUORVEL_AI_EXACT) return false;
        if ((flag != QUORVEL_AI_NOT_LEGAL) != legal[k]) return false;
        // An int8_t can hold 100, which fails here; a stray value on an illegal square passes and
        // is zeroed by JudgeMoveValues.
        if (legal[k] && (answer.Values[k] < -kMaxValue || answer.Values[k] > kMaxValue))
            return false;
    }
    return true;
}

TValuesReply JudgeMoveValues(uint8_t result, const TMoveValues& answer,
                             const TLegalSquares& legal) {
    // Tested first, so a declined answer's buffers are never judged.
    if (result == 0) return TValuesReply{TValuesOutcome::Declined, {}};
    if (!KeepsTheRules(answer, legal)) return TValuesReply{TValuesOutcome::Garbage, {}};
    TValuesReply reply{TValuesOutcome::Answered, answer};
    for (std::size_t k = 0; k < 64; ++k)
        if (!legal[k]) reply.Values.Values[k] = 0;
    return reply;
}
