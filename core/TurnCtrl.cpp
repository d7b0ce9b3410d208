#include "TurnCtrl.h"

void TTurnControl::LocalMove(int x, int y, bool leftButton) {
    // 1. Ignored during an animation, without a player to move, for other buttons,
    //    and when the player to move is not a local person.
    if (window_ && window_->AnimationTimerRunning()) return;
    TPlayer* p = game_.CurrentPlayer();
    if (p == nullptr || !leftButton || p->Kind != kLocal) return;
    if (x < 0 || y < 0) return;  // a press outside the board is no square
    // The square under the press. A false result leaves FGameEnded as it is; a legal move
    // in a network game reaches the peer through the network link's listener.
    const TSquare sq{x / kSquareSize, y / kSquareSize};
    if (game_.ApplyMove(sq, p->Side)) game_.FGameEnded = true;
}

void TTurnControl::RemoteMove(int col, int row) {
    TPlayer* p = game_.CurrentPlayer();
    if (p == nullptr || p->Kind != kRemote) return;
    // A played move overwrites FGameEnded, true or false. A square that is not a move
    // changes nothing, FGameEnded included: a stray packet after the peer's last move
    // must not reopen a finished game.
    const TSquare sq{col, row};
    const bool legal = game_.FPosition.IsLegal(sq, p->Side);
    const bool over = game_.ApplyMove(sq, p->Side);
    if (legal) game_.FGameEnded = over;
    if (host_) host_->FlashTaskbar();
}

void TTurnControl::AnimationEnded() {
    if (window_) window_->StopAnimationTimer();
    if (display_) display_->UpdateHoverDisk();
    if (game_.FGameEnded) {
        const TSide winner = game_.GameResult();
        if (host_) host_->ShowGameOver(winner);
        return;
    }
    // The computer's reply, when it is the computer's turn: its answer comes through
    // ComputerAnswered, at once or later. A reply asked for during the first turn may
    // already be awaited; it counts as this reply.
    awaitingReply_ = true;
    game_.PlayComputerMove();
    if (!game_.ComputerThinking()) awaitingReply_ = false;
}

void TTurnControl::ComputerAnswered() {
    // Only a reply that follows an animation closes a game it ended; a failure of the
    // computer's first move leaves the start position as it is.
    if (!awaitingReply_) return;
    awaitingReply_ = false;
    if (!game_.FGameEnded || (window_ && window_->AnimationTimerRunning())) return;
    const TSide winner = game_.GameResult();
    if (host_) host_->ShowGameOver(winner);
}

void TTurnControl::BeginGame() {
    awaitingReply_ = false;
    game_.NewBoard();
    game_.FGameStart = DateTimeNow();
    if (host_) host_->ChangeMPage(1);
}

bool TTurnControl::StartFromNewGame(const TNewGameChoice& choice) {
    // 1. Every game from the new-game page needs a usable AI module.
    if (computer_ == nullptr || !computer_->LoadModule()) return false;
    // 2. Index 0 is white, 1 black.
    TPlayer* players[2] = {&game_.FWhite, &game_.FBlack};
    const TSide sides[2] = {kWhite, kBlack};
    for (int i = 0; i < 2; ++i) {
        TPlayer& p = *players[i];
        p.Side = sides[i];
        const int k = choice.KindIndex[i];
        p.Kind = (k >= 0 && k <= 2) ? PlayerKindFromByte(static_cast<uint8_t>(k)).value() : kLocal;
        if (p.Kind != kRemote) p.Name = choice.Name[i];
        const int lvl = choice.LevelIndex[i];
        p.Level = lvl >= 0 && lvl <= 255 ? static_cast<uint8_t>(lvl) : 0;
    }
    // The board of the start variant, players and clock; black gets the turn. (A computer
    // opening the game answers through the event loop, after the game page is shown.)
    BeginGame();
    game_.SetTurn(kBlack);
    // Draw the start position and the status.
    if (display_) {
        display_->DrawBoard();
        display_->UpdateStatus();
    }
    if (host_) host_->ClearHoverSquare();
    // The first game of the first run opens the rules.
    if (game_.Settings().FFirstRun) {
        game_.Settings().FFirstRun = false;
        if (host_) host_->ShowHelpDocument("rules");
    }
    return true;
}

void TTurnControl::StartJoined(const TCp1250Text& whiteName, const TCp1250Text& blackName) {
    game_.FWhite.Side = kWhite;
    game_.FBlack.Side = kBlack;
    if (game_.FWhite.Kind != kRemote) game_.FWhite.Name = whiteName;
    if (game_.FBlack.Kind != kRemote) game_.FBlack.Name = blackName;
    BeginGame();
    game_.SetTurn(kBlack);
    if (display_) {
        display_->DrawBoard();
        display_->UpdateStatus();
    }
    game_.Settings().FFirstRun = false;
}

void TTurnControl::StartHosted() {
    // The command line chooses which side is local; the side numbers never change.
    game_.FWhite.Side = kWhite;
    game_.FBlack.Side = kBlack;
    BeginGame();
    game_.SetTurn(kBlack);
    if (display_) {
        display_->DrawBoard();
        display_->UpdateStatus();
    }
    if (host_) host_->ClearHoverSquare();
}

void TTurnControl::LeaveGame() {
    // An answer the computer may still give is no longer wanted.
    game_.CancelComputerMove();
    awaitingReply_ = false;
    // The timers stop: a tick still queued finds its timer stopped and does nothing.
    if (window_) {
        window_->StopAnimationTimer();
        window_->StopGameClock();
    }
    if (host_) {
        host_->SetGauge(50);
        host_->PlayClickSound();
        host_->SetNormalCursor();
    }
    // An empty board.
    game_.ResetGame();
    if (display_) display_->DrawBoard();
    // Release the module and close the network session.
    if (computer_) computer_->UnloadModule();
    if (net_) net_->CloseConnection();
    // Back to the menu page.
    if (host_) host_->ChangeMPage(0);
}
