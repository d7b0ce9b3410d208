/*
 * Packs the game on the board into a replay request; when MovesOfGame gives no move list the
 * result is empty, before names or start time are read.
 */
#include "ReplayRequest.h"

#include "GameCtrl.h"
#include "LangText.h"
#include "Replay.h"

std::optional<TReplayRequest> ReplayRequestOfGame(const TGame& game) {
    const auto moves = MovesOfGame(game);
    if (!moves) return std::nullopt;
    auto name = [](const TPlayer& p) {
        return p.Kind == kComputer ? StoredComputerName() : p.Name.Text();
    };
    TReplayRequest request;
    request.Game = *moves;
    request.BlackName = name(game.FBlack);
    request.WhiteName = name(game.FWhite);
    request.Start = game.FGameStart;
    return request;
}
