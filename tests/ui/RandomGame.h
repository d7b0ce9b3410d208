#pragma once
// A game of random legal moves played through the rules (a TGame of its own), with the
// position after every move, for the saved-games windows to show and replay.
#include <random>
#include <vector>

#include "ArchiveCtrl.h"
#include "GameCtrl.h"
#include "MoveList.h"
#include "Replay.h"

struct TRandomGame {
    TMoveList List;
    std::vector<TPosition> Positions;  // 0 = start, k = after move k
    std::array<uint8_t, 64> MoveOrder{};
};

inline TRandomGame PlayRandomMoves(uint8_t variant, unsigned seed, int maxMoves = 60) {
    TGame game;
    game.Settings().FStartupType = variant;
    game.ResetGame();
    game.NewBoard();
    game.FBlack.Side = kBlack;
    game.FWhite.Side = kWhite;
    game.SetTurn(kBlack);
    std::mt19937 rng(seed);
    TRandomGame out;
    out.List.Variant = variant;
    out.Positions.push_back(game.Position());
    while (int(out.List.Moves.size()) < maxMoves && !game.GameEnded()) {
        const TSide side = game.CurrentPlayer()->Side;
        const std::vector<TSquare> legal = game.Position().LegalMoves(side);
        if (legal.empty()) break;
        const TSquare sq = legal[rng() % legal.size()];
        game.ApplyMove(sq, side);
        out.List.Moves.push_back(sq);
        out.Positions.push_back(game.Position());
    }
    out.MoveOrder = game.Position().FMoveOrder;
    return out;
}

inline TArchiveRecord RandomRecord(const TRandomGame& game, const std::string& black,
                                   const std::string& white, const std::string& category,
                                   double start) {
    TArchiveRecord r;
    r.MoveOrder = game.MoveOrder;
    r.BlackName = TCp1250Text::FromBytes(black);
    r.WhiteName = TCp1250Text::FromBytes(white);
    r.Category = TCp1250Text::FromBytes(category);
    r.Comment = TCp1250Text::FromBytes("About " + black);
    r.Start = start;
    r.Duration = 90000;
    return r;
}
