#include "Replay.h"

TReplay::TReplay(const TMoveList& list) : variant_(list.Variant) {
    // The start of a game from the new-game page: reset, new board, black to move.
    TPosition pos = TPosition::Start(list.Variant);
    positions_.reserve(list.Moves.size() + 1);
    positions_.push_back(pos);
    for (const TSquare& sq : list.Moves) {
        const TSide side = pos.FSideToMove;
        // A finished game has no legal square left; so has an off-board square.
        if (!pos.Play(sq)) {
            illegal_ = int(moves_.size()) + 1;
            break;
        }
        moves_.push_back(sq);
        sides_.push_back(side);
        positions_.push_back(pos);
    }
}

std::optional<TMoveList> MovesOfGame(const TGame& game) {
    return MovesOfPosition(game.Position(), game.Settings().FStartupType);
}

std::optional<TMoveList> MovesOfPosition(const TPosition& pos, uint8_t setting) {
    const TMoveOrderRead read = ReadMoveOrder(pos.FMoveOrder);
    if (read.Fault != TMoveOrderFault::None) return std::nullopt;
    // The marks follow the setting of the last reset, the discs that of the game's start.
    const uint8_t variants[] = {read.List.Variant, setting, 0, 1, 2, 3};
    for (uint8_t variant : variants) {
        TMoveList list{variant, read.List.Moves};
        const TReplay replay(list);
        if (replay.Complete() && replay.Final().FBoard == pos.FBoard) return list;
    }
    return std::nullopt;
}
