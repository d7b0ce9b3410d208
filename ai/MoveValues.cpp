#include "MoveValues.h"

#include "FaultGuard.h"

namespace {

constexpr int kMaxValue = 64;

struct TEvaluateMovesCall {
    TEvaluateMovesProc proc;
    const uint8_t* board;
    uint8_t turn;
    uint8_t level;
    int8_t* values;
    uint8_t* flags;
    uint8_t result;
};

void RunEvaluateMoves(void* context) {
    auto* call = static_cast<TEvaluateMovesCall*>(context);
    call->result = call->proc(call->board, call->turn, call->level, call->values, call->flags);
}

}  // namespace

int TMoveValues::BestSquare() const {
    int best = -1;
    for (int k = 0; k < 64; ++k)
        if (Legal(k) && (best < 0 || Value(k) > Value(best))) best = k;
    return best;
}

bool KeepsTheRules(const TMoveValues& answer, const TLegalSquares& legal) {
    for (std::size_t k = 0; k < 64; ++k) {
        const uint8_t flag = answer.Flags[k];
        if (flag > QUORVEL_AI_EXACT) return false;
        if ((flag != QUORVEL_AI_NOT_LEGAL) != legal[k]) return false;
        if (legal[k] && (answer.Values[k] < -kMaxValue || answer.Values[k] > kMaxValue))
            return false;
    }
    return true;
}

TValuesReply CallEvaluateMoves(TEvaluateMovesProc proc, const TModuleBoard& board, uint8_t turn,
                               uint8_t level, const TLegalSquares& legal) {
    TValuesReply reply;
    TMoveValues& answer = reply.Values;
    TEvaluateMovesCall call{
        proc, board.data(), turn, level, answer.Values.data(), answer.Flags.data(), 0};
    if (GuardedCall(RunEvaluateMoves, &call) != TCallOutcome::Ok) {
        reply.Values = TMoveValues{};
        reply.Outcome = TValuesOutcome::Failed;
        return reply;
    }
    if (call.result == 0) {
        reply.Values = TMoveValues{};
        reply.Outcome = TValuesOutcome::Declined;
        return reply;
    }
    if (!KeepsTheRules(answer, legal)) {
        reply.Values = TMoveValues{};
        reply.Outcome = TValuesOutcome::Garbage;
        return reply;
    }
    for (std::size_t k = 0; k < 64; ++k)
        if (!legal[k]) answer.Values[k] = 0;
    reply.Outcome = TValuesOutcome::Answered;
    return reply;
}
