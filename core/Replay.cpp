#include "Replay.h"

TReplay::TReplay(const TMoveList& list) : variant_(list.Variant), start_(list.Start) {
    // The start of a game from the new-game page (reset, new board, black to move), or
    // the given start with its side to move.
    TPosition pos = list.Start ? PositionOfStart(*list.Start) : TPosition::Start(list.Variant);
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
    if (read.Fault == TMoveOrderFault::None) {
        // The marks follow the setting of the last reset, the discs that of the game's
        // start.
        const uint8_t variants[] = {read.List.Variant, setting, 0, 1, 2, 3};
        for (uint8_t variant : variants) {
            TMoveList list{variant, read.List.Moves};
            const TReplay replay(list);
            if (replay.Complete() && replay.Final().FBoard == pos.FBoard) return list;
        }
    }
    // A game begun from a given start marks every start disc; which side was to move
    // there shows in the board and the side to move it leads to.
    for (TSide toMove : {kBlack, kWhite}) {
        const TMoveOrderRead given = ReadGivenStartOrder(pos.FMoveOrder, toMove);
        if (given.Fault != TMoveOrderFault::None) break;
        const TReplay replay(given.List);
        if (replay.Complete() && replay.Final().FBoard == pos.FBoard &&
            replay.Final().FSideToMove == pos.FSideToMove)
            return given.List;
    }
    return std::nullopt;
}
