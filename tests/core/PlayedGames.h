#pragma once
// Whole games played through the real turn flow (clicks on the board, the end of every
// flip animation), remembering each move and the position after it, so that other code
// can be compared with what the game core did.
#include <random>
#include <vector>

#include "FakeHost.h"
#include "Replay.h"
#include "StartPosition.h"

struct TPlayedGame {
    uint8_t Variant = 0;
    std::vector<TSquare> Moves;
    std::vector<TSide> Sides;          // side of each move
    std::vector<TPosition> Positions;  // 0 = start, k = after move k
    std::array<uint8_t, 64> FinalMoveOrder{};
};

// A game between two local players, each playing a random legal square (seeded), for
// `maxMoves` moves or to the end.
inline TPlayedGame PlayRandomGame(uint8_t variant, unsigned seed, int maxMoves = 60) {
    GameRig rig;
    rig.game.Settings().FStartupType = variant;
    rig.game.ResetGame();
    TNewGameChoice choice;  // both sides local
    choice.Name[0] = Utf8ToCp1250Text("White");
    choice.Name[1] = Utf8ToCp1250Text("Black");
    rig.turn.StartFromNewGame(choice);
    std::mt19937 rng(seed);
    TPlayedGame out;
    out.Variant = variant;
    out.Positions.push_back(rig.game.Position());
    while (int(out.Moves.size()) < maxMoves && !rig.game.GameEnded()) {
        const TSide side = rig.game.CurrentPlayer()->Side;
        const std::vector<TSquare> legal = rig.game.Position().LegalMoves(side);
        if (legal.empty()) break;
        const TSquare sq = legal[rng() % legal.size()];
        rig.turn.LocalMove(sq);
        rig.FinishAnimation();
        out.Moves.push_back(sq);
        out.Sides.push_back(side);
        out.Positions.push_back(rig.game.Position());
    }
    out.FinalMoveOrder = rig.game.Position().FMoveOrder;
    return out;
}

// Two positions alike in every field, each named when it differs.
inline void ExpectSamePosition(const TPosition& a, const TPosition& b) {
    EXPECT_EQ(a.FBoard, b.FBoard);
    EXPECT_EQ(a.FMoveOrder, b.FMoveOrder);
    EXPECT_EQ(a.FMoveCount, b.FMoveCount);
    EXPECT_EQ(a.FTurn, b.FTurn);
    EXPECT_EQ(a.FSideToMove, b.FSideToMove);
}

// The position after `moves` random moves of a game from the usual start, as a start
// with its side to move (a game server's random start).
inline TStartPosition RandomStart(unsigned seed, int moves) {
    const TPlayedGame g = PlayRandomGame(0, seed, moves);
    return StartOf(g.Positions.back());
}

// A start whose side to move has no square while the other side has: it passes at once.
inline TStartPosition PassingStart() {
    for (unsigned seed = 1;; ++seed) {
        const TPlayedGame g = PlayRandomGame(0, seed);
        for (std::size_t n = 1; n < g.Sides.size(); ++n)
            if (g.Sides[n] == g.Sides[n - 1])
                return TStartPosition{g.Positions[n].FBoard, Opponent(g.Sides[n])};
    }
}

inline TStartPosition WhiteToMoveOnLayout0() {
    TStartPosition s = StartOf(TPosition::Start(0));
    s.ToMove = kWhite;
    return s;
}
