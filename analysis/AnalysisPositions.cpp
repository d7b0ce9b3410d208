/*
 * Replays a move list to pair each move with the position it was played from, and sets a board to
 * such a position.
 */
#include "AnalysisPositions.h"

std::vector<TJudgedPosition> PositionsOfGame(const TMoveList& game, int first) {
    const TReplay replay(game);
    std::vector<TJudgedPosition> positions;
    positions.reserve(size_t(replay.Steps()));
    // Move n was played from the position after n - 1 moves: first = 3 starts with At(2).
    for (int n = first < 1 ? 1 : first; n <= replay.Steps(); ++n)
        positions.push_back(
            TJudgedPosition{n, replay.At(n - 1), replay.SideOf(n), replay.MoveAt(n)});
    return positions;
}

void PutPosition(TGame& board, const TPosition& position) {
    board.FBlack.Side = kBlack;
    board.FWhite.Side = kWhite;
    board.SetPosition(position);
}
