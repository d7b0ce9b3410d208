// Stable discs, as the exact solver's cut-off and the evaluation count them: never more
// than the truth (a disc called stable is one that no continuation of the game turns
// over, found by playing every continuation), and all of it where the truth is plain.
#include <gtest/gtest.h>

#include "SlowReference.h"
#include "Stability.h"

namespace {

using master::Bit;
using master::TBits;
using randomgames::TBoard;

// Squares that side 1 of `b` holds in every position reachable from `b`.
TBits HeldThroughout(const TBoard& b, int mover) {
    TBits held = 0;
    for (int i = 0; i < 64; ++i)
        if (b[i] == 1) held |= Bit(i);
    std::vector<int> moves = randomgames::LegalSquares(b, mover);
    if (moves.empty()) {
        mover = 3 - mover;
        moves = randomgames::LegalSquares(b, mover);
    }
    for (int sq : moves) {
        TBoard next = b;
        randomgames::Play(next, sq, mover);
        held &= HeldThroughout(next, 3 - mover);
    }
    return held;
}

TEST(Stability, NeverCallsATurnableDiscStable) {
    int checked = 0;
    for (const TBoard& b : randomgames::Positions(601, 60000)) {
        if (randomgames::Empties(b) > 7) continue;
        TBits P, O;
        slow::ToBits(b, P, O);
        const TBits stable = master::StableDiscs(P, O);
        ASSERT_EQ(stable & ~P, 0u);
        // Either side may move first: both orders of play must leave the discs alone.
        const TBits held = HeldThroughout(b, 1) & HeldThroughout(b, 2);
        ASSERT_EQ(stable & ~held, 0u) << "P " << std::hex << P << " O " << O;
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST(Stability, BothSidesAtOnceAsEachAlone) {
    for (const TBoard& b : randomgames::Positions(602, 20000)) {
        TBits P, O;
        slow::ToBits(b, P, O);
        const master::TBitsPair both = master::StableDiscsOfBoth(P, O);
        ASSERT_EQ(both[0], master::StableDiscs(P, O)) << "P " << std::hex << P << " O " << O;
        ASSERT_EQ(both[1], master::StableDiscs(O, P)) << "P " << std::hex << P << " O " << O;
    }
    // Full boards: every line is full.
    const TBits mixed = 0x5A5A5A5A5A5A5A5AULL;
    const master::TBitsPair full = master::StableDiscsOfBoth(mixed, ~mixed);
    EXPECT_EQ(full[0], mixed);
    EXPECT_EQ(full[1], ~mixed);
}

TEST(Stability, PlainCases) {
    // Corners are stable as soon as they are taken.
    EXPECT_EQ(master::StableDiscs(master::kCorners, 0), master::kCorners);
    // On a full board every disc is stable.
    const TBits half = 0x00000000FFFFFFFFULL, mixed = 0x5A5A5A5A5A5A5A5AULL;
    EXPECT_EQ(master::StableDiscs(half, ~half), half);
    EXPECT_EQ(master::StableDiscs(mixed, ~mixed), mixed);
    // A whole edge of one side, the board otherwise empty.
    EXPECT_EQ(master::StableDiscs(0xFF, 0), TBits(0xFF));
    EXPECT_EQ(master::StableDiscs(0x0101010101010101ULL, 0), 0x0101010101010101ULL);
    // A disc next to a taken corner, along the edge, with the corner its own.
    EXPECT_EQ(master::StableDiscs(0x3, 0), TBits(0x3));
    // The same disc with the other side's corner: it can be turned from the far side.
    EXPECT_EQ(master::StableDiscs(0x2, 0x1), TBits(0));
    // A lone disc in the middle of an empty board is not stable.
    EXPECT_EQ(master::StableDiscs(Bit(27), Bit(28)), TBits(0));
}

}  // namespace
