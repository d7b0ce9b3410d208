#pragma once
// The master engine's judgement of a position for the list of balanced openings: a
// midgame search to a fixed depth with nothing carried over from the position before
// (the transposition table cleared, the killer moves and the history forgotten) and no
// budget, so the value is a function of the position and the depth alone, on every
// machine and in any order of work. Shared by quorvel-balanced, which writes the list,
// and the test that checks the list against it.
#include <cstdint>
#include <memory>

namespace balanced {

class TJudge {
public:
    TJudge();
    ~TJudge();
    TJudge(const TJudge&) = delete;
    TJudge& operator=(const TJudge&) = delete;

    // The value in discs (rounded to the nearest) for the side to move: `mover` holds
    // its discs, `other` the other side's, as bit k for the square of row-major index k
    // (a1 = 0, h1 = 7, a2 = 8). The side to move must have a legal move.
    int Value(uint64_t mover, uint64_t other, int depth);

private:
    struct TParts;
    std::unique_ptr<TParts> parts_;
};

}  // namespace balanced
