#pragma once
// Whole games played through the real turn flow (clicks on the board, the end of every
// flip animation), remembering each move and the position after it, so that other code
// can be compared with what the game core did.
#include <random>
#include <vector>

#include "FakeHost.h"
#include "Replay.h"

struct TPlayedGame {
    uint8_t Variant = 0;
    std::vector<TSquare> Moves;
    std::vector<uint8_t> Sides;            // side of each move
    std::vector<TGamePosition> Positions;  // 0 = start, k = after move k
    std::array<uint8_t, 64> FinalMoveOrder{};
};

// A game between two local players, each playing a random legal square (seeded), for
// `maxMoves` moves or to the end.
inline TPlayedGame PlayRandomGame(uint8_t variant, unsigned seed, int maxMoves = 60) {
    GameRig rig;
    rig.game.FStartupType = variant;
    rig.game.ResetGame();
    TNewGameChoice choice;  // both sides local
    choice.Name[0] = "White";
    choice.Name[1] = "Black";
    rig.turn.StartFromNewGame(choice);
    std::mt19937 rng(seed);
    TPlayedGame out;
    out.Variant = variant;
    out.Positions.push_back(CapturePosition(rig.game));
    while (int(out.Moves.size()) < maxMoves && !rig.game.FGameEnded) {
        const uint8_t side = rig.game.FCurrentPlayer->Side;
        std::vector<TSquare> legal;
        for (int k = 0; k < 64; ++k)
            if (rig.game.FlipCounts(k % 8, k / 8, side).Total > 0) legal.push_back({k % 8, k / 8});
        if (legal.empty()) break;
        const TSquare sq = legal[rng() % legal.size()];
        rig.turn.LocalMove(sq.Col * kSquareSize + 21, sq.Row * kSquareSize + 21, true);
        rig.FinishAnimation();
        out.Moves.push_back(sq);
        out.Sides.push_back(side);
        out.Positions.push_back(CapturePosition(rig.game));
    }
    out.FinalMoveOrder = rig.game.FMoveOrder;
    return out;
}

// The fields of a position that the game core keeps (LastMove is the renderer's).
inline void ExpectSamePosition(const TGamePosition& a, const TGamePosition& b) {
    EXPECT_EQ(a.Colors, b.Colors);
    EXPECT_EQ(a.MoveOrder, b.MoveOrder);
    EXPECT_EQ(a.MoveCount, b.MoveCount);
    EXPECT_EQ(a.Turn, b.Turn);
    EXPECT_EQ(a.SideToMove, b.SideToMove);
    EXPECT_EQ(a.Black, b.Black);
    EXPECT_EQ(a.White, b.White);
    EXPECT_EQ(a.Over, b.Over);
}
