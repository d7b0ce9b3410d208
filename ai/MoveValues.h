#pragma once
// The values of the legal moves of one position as an AI module's EvaluateMoves answers
// them (QuorvelAI.h), and the checks the game makes of such an answer.
#include <array>
#include <cstddef>
#include <cstdint>

#include "QuorvelAI.h"

// What a module says of a square: the bytes of EvaluateMoves' Flags.
enum class TValueKind : uint8_t {
    NotLegal = QUORVEL_AI_NOT_LEGAL,
    Estimate = QUORVEL_AI_ESTIMATE,
    Exact = QUORVEL_AI_EXACT,
};

// One answer, row-major (square row * 8 + column): for every legal square of the mover its
// value in discs from the mover's view (the final disc difference with best play) and its
// kind; every other square holds 0 and NotLegal.
struct TMoveValues {
    std::array<int8_t, 64> Values{};
    std::array<uint8_t, 64> Flags{};

    TValueKind Kind(int square) const {
        return static_cast<TValueKind>(Flags[std::size_t(square)]);
    }
    bool Legal(int square) const { return Flags[std::size_t(square)] != QUORVEL_AI_NOT_LEGAL; }
    int Value(int square) const { return Values[std::size_t(square)]; }
    // A legal square of the highest value (the first in row-major order), -1 for none.
    int BestSquare() const;
};

// How asking a module for move values ended.
enum class TValuesOutcome : uint8_t {
    Answered,     // Values holds an answer that keeps the rules
    NoModule,     // no module is loaded
    NoMove,       // the side has no legal square: the module is not asked
    Unsupported,  // the module has no EvaluateMoves: it cannot analyse
    Declined,     // its EvaluateMoves answered 0: it cannot analyse this position
    Failed,       // it crashed, threw or gave no answer within the time limit
    Garbage,      // its answer breaks the rules of the interface
};

struct TValuesReply {
    TValuesOutcome Outcome = TValuesOutcome::Failed;
    TMoveValues Values;  // when Answered
};

// The board handed to a module (row-major, 0 empty, 1 the mover, 2 the other side) and the
// mover's legal squares on it.
using TModuleBoard = std::array<uint8_t, 64>;
using TLegalSquares = std::array<bool, 64>;

// True when `answer` keeps the rules: every flag 0..2, a non-zero flag on exactly the legal
// squares, every value of a legal square within -64..64.
bool KeepsTheRules(const TMoveValues& answer, const TLegalSquares& legal);

// Judges what a module's EvaluateMoves gave back (`result`, and `answer` as it left the
// buffers, which were cleared before the call): Answered (values of squares that are not
// legal set to 0), Declined or Garbage. The call itself runs on the module's thread, under
// its fault rules (ModuleThread.h).
TValuesReply JudgeMoveValues(uint8_t result, const TMoveValues& answer, const TLegalSquares& legal);
