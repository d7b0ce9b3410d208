#include "Undo.h"

#include <vector>

namespace {

uint8_t KindOfSide(const TGame& game, uint8_t side) {
    return side == kBlack ? game.FBlack.Kind : game.FWhite.Kind;
}

}  // namespace

std::optional<TUndoStep> FindUndoStep(const TGame& game) {
    if (game.IsNetworkGame()) return std::nullopt;
    if (game.FBlack.Kind != kLocal && game.FWhite.Kind != kLocal) return std::nullopt;
    const TMoveOrderRead read = ReadMoveOrder(game.FMoveOrder);
    if (read.Fault != TMoveOrderFault::None || read.List.Moves.empty()) return std::nullopt;

    // The start the board grew from: the variant of the marks, else the game's setting
    // (the marks follow the setting of the last reset), else any other. The one whose
    // replay of the moves gives the board as it stands is the game's.
    std::vector<uint8_t> variants{read.List.Variant, game.FStartupType, 0, 1, 2, 3};
    const TGamePosition now = CapturePosition(game);
    for (uint8_t variant : variants) {
        const TReplay replay(TMoveList{variant, read.List.Moves});
        if (!replay.Complete() || replay.Final().Colors != now.Colors) continue;
        // The last move of a person at this computer, and everything after it.
        int last = 0;
        for (int n = replay.Steps(); n >= 1 && last == 0; --n)
            if (KindOfSide(game, replay.SideOf(n)) == kLocal) last = n;
        if (last == 0) return std::nullopt;
        TUndoStep step;
        step.Keep = last - 1;
        step.Position = replay.At(step.Keep);
        step.Position.Over = false;
        // The game's own move order, less the moves taken back (its start marks stay).
        step.Position.MoveOrder = game.FMoveOrder;
        for (uint8_t& v : step.Position.MoveOrder)
            if (v > step.Keep && v <= 60) v = 0;
        return step;
    }
    return std::nullopt;
}

bool UndoLastLocalMove(TGame& game) {
    const auto step = FindUndoStep(game);
    if (!step) return false;
    RestorePosition(game, step->Position);
    return true;
}
