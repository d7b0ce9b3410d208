#include "Replay.h"

TGamePosition CapturePosition(const TGame& game) {
    TGamePosition pos;
    for (size_t i = 0; i < 64; ++i) {
        const uint8_t c = game.FBoard[i].Color;
        pos.Colors[i] = c;
        if (c == kBlack) ++pos.Black;
        else if (c == kWhite) ++pos.White;
    }
    pos.MoveOrder = game.FMoveOrder;
    pos.MoveCount = game.FMoveCount;
    pos.Turn = game.FTurn;
    pos.SideToMove = game.FCurrentPlayer ? game.FCurrentPlayer->Side : uint8_t(0);
    pos.Over = game.FGameEnded;
    return pos;
}

void RestorePosition(TGame& game, const TGamePosition& pos) {
    for (size_t i = 0; i < 64; ++i) {
        TBoardCell& cell = game.FBoard[i];
        cell = TBoardCell{};
        cell.Color = pos.Colors[i];
    }
    game.FMoveOrder = pos.MoveOrder;
    game.FMoveCount = pos.MoveCount;
    game.FTurn = pos.Turn;
    if (pos.SideToMove == kBlack) game.FCurrentPlayer = &game.FBlack;
    else if (pos.SideToMove == kWhite) game.FCurrentPlayer = &game.FWhite;
    else game.FCurrentPlayer = nullptr;
    game.FGameEnded = pos.Over;
    game.CountDiscs();
}

TReplay::TReplay(const TMoveList& list) : variant_(list.Variant) {
    // A game of its own, without window, renderer or computer: the start of a game from
    // the new-game page (reset, new board, black to move).
    TGame game;
    game.FStartupType = list.Variant;
    game.ResetGame();
    game.NewBoard();
    game.FBlack.Side = kBlack;
    game.FWhite.Side = kWhite;
    game.SetTurn(kBlack);
    positions_.reserve(list.Moves.size() + 1);
    positions_.push_back(CapturePosition(game));

    for (const TSquare& sq : list.Moves) {
        const uint8_t side = game.FCurrentPlayer->Side;
        // A finished game has no legal square left; so has an off-board square.
        if (game.FGameEnded || game.FlipCounts(sq.Col, sq.Row, side).Total == 0) {
            illegal_ = int(moves_.size()) + 1;
            break;
        }
        game.FGameEnded = game.ApplyMove(sq.Col, sq.Row, side);
        moves_.push_back(sq);
        sides_.push_back(side);
        TGamePosition pos = CapturePosition(game);
        pos.LastMove = sq;
        positions_.push_back(pos);
    }
}

std::optional<TMoveList> MovesOfGame(const TGame& game) {
    const TMoveOrderRead read = ReadMoveOrder(game.FMoveOrder);
    if (read.Fault != TMoveOrderFault::None) return std::nullopt;
    // The marks follow the setting of the last reset, the discs that of the game's start.
    const uint8_t variants[] = {read.List.Variant, game.FStartupType, 0, 1, 2, 3};
    const TGamePosition now = CapturePosition(game);
    for (uint8_t variant : variants) {
        TMoveList list{variant, read.List.Moves};
        const TReplay replay(list);
        if (replay.Complete() && replay.Final().Colors == now.Colors) return list;
    }
    return std::nullopt;
}
