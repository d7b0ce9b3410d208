#include "Undo.h"

#include "Replay.h"

std::optional<TUndoStep> FindUndoStep(const TGame& game) {
    if (game.IsNetworkGame()) return std::nullopt;
    if (game.FBlack.Kind != kLocal && game.FWhite.Kind != kLocal) return std::nullopt;
    const auto moves = MovesOfGame(game);
    if (!moves || moves->Moves.empty()) return std::nullopt;
    const TReplay replay(*moves);
    // The last move of a person at this computer, and everything after it.
    int last = 0;
    for (int n = replay.Steps(); n >= 1 && last == 0; --n)
        if (game.PlayerOf(replay.SideOf(n))->Kind == kLocal) last = n;
    if (last == 0) return std::nullopt;
    TUndoStep step;
    step.Keep = last - 1;
    step.Position = replay.At(step.Keep);
    step.LastMove = replay.LastMoveAt(step.Keep);
    // The game's own move order, less the moves taken back (its start marks stay).
    step.Position.FMoveOrder = game.Position().FMoveOrder;
    for (uint8_t& v : step.Position.FMoveOrder)
        if (v > step.Keep && v <= 60) v = 0;
    return step;
}

bool UndoLastLocalMove(TGame& game) {
    const auto step = FindUndoStep(game);
    if (!step) return false;
    game.SetPosition(step->Position);
    return true;
}
