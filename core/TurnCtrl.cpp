#include "TurnCtrl.h"

#include "Replay.h"

namespace {

TNewGameChoice ChoiceOf(const TPlayer& white, const TPlayer& black) {
    TNewGameChoice c;
    const TPlayer* players[2] = {&white, &black};
    for (int i = 0; i < 2; ++i) {
        c.Kind[i] = players[i]->Kind;
        c.Name[i] = players[i]->Name.Text();
        c.Level[i] = players[i]->Level;
    }
    return c;
}

bool StoppedByConnection(const TGame& game) {
    const auto why = game.AbortReason();
    return why == TAbortReason::PeerLeft || why == TAbortReason::ConnectionLost;
}

}  // namespace

TNewGameChoice TNewGameChoice::Of(const TGame& game) { return ChoiceOf(game.FWhite, game.FBlack); }

TNewGameChoice TNewGameChoice::Of(const TSettings& settings) {
    return ChoiceOf(settings.FWhitePlayer, settings.FBlackPlayer);
}

void TTurnControl::LocalMove(TSquare square) {
    // A move waits for the running animation, and only a local person moves here. A legal
    // move in a network game reaches the peer through the network link's listener.
    if (window_ && window_->AnimationTimerRunning()) return;
    const TPlayer* p = game_.CurrentPlayer();
    if (p == nullptr || p->Kind != kLocal || !square.Valid()) return;
    game_.ApplyMove(square, p->Side);
}

void TTurnControl::RemoteMove(TSquare square) {
    const TPlayer* p = game_.CurrentPlayer();
    if (p == nullptr || p->Kind != kRemote) return;
    game_.ApplyMove(square, p->Side);
    if (host_) host_->PeerMoved();
}

void TTurnControl::AnimationEnded() {
    if (window_) window_->StopAnimationTimer();
    if (display_) display_->UpdateHoverDisk();
    if (game_.GameEnded()) {
        // A network game stopped by the end of its connection shows its warning instead.
        if (!StoppedByConnection(game_)) EndGame();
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
    if (!game_.GameEnded() || (window_ && window_->AnimationTimerRunning())) return;
    EndGame();
}

void TTurnControl::EndGame() {
    TGameOutcome outcome;
    outcome.Winner = game_.GameResult();
    outcome.Counts = game_.Counts();
    outcome.Aborted = game_.AbortReason();
    if (host_) host_->GameOver(outcome);
}

void TTurnControl::BeginGame(TStartFrom from, const std::optional<TStartPosition>& start,
                             const std::optional<TPosition>& played) {
    // The side numbers never change; the kinds and names are set by then.
    game_.FWhite.Side = kWhite;
    game_.FBlack.Side = kBlack;
    awaitingReply_ = false;
    if (start) game_.NewBoard(*start);
    else game_.NewBoard();
    game_.FGameStart = DateTimeNow();
    // The game page opens (and the game clock starts) before black gets the turn: a
    // computer opening the game answers through the event loop, after the page is shown.
    if (host_) host_->GameStarted();
    if (played) {
        // The moves played before the turn is given: the position at rest, and the
        // computer asked as at the first turn when it is to move there.
        game_.SetPosition(*played);
        game_.PlayComputerMove();
    } else {
        game_.SetTurn(start ? FirstMover(*start) : kBlack);
    }
    if (display_) {
        display_->DrawBoard();
        display_->UpdateStatus();
    }
    // The first game from the new-game page opens the rules; joining counts as a first
    // game too, without them.
    TSettings& settings = game_.Settings();
    const bool rules = from == TStartFrom::NewGamePage && settings.FFirstRun;
    if (from != TStartFrom::Hosted) settings.FFirstRun = false;
    if (rules && host_) host_->RulesWanted();
}

bool TTurnControl::StartFromNewGame(const TNewGameChoice& choice) {
    // Every game from the new-game page needs a usable AI module.
    if (computer_ == nullptr || !computer_->LoadModule()) return false;
    TakePlayers(choice);
    BeginGame(TStartFrom::NewGamePage);
    return true;
}

bool TTurnControl::StartFromPosition(const TNewGameChoice& choice, const TStartPosition& start) {
    if (CheckStart(start) != TStartProblem::None) return false;
    for (TPlayerKind kind : choice.Kind)
        if (kind == kRemote) return false;
    if (computer_ == nullptr || !computer_->LoadModule()) return false;
    TakePlayers(choice);
    BeginGame(TStartFrom::NewGamePage, start);
    return true;
}

bool TTurnControl::StartFromLine(const TNewGameChoice& choice, const std::vector<TSquare>& line) {
    TPosition after = TPosition::Start(0);
    for (const TSquare& sq : line)
        if (!after.Play(sq)) return false;
    if (after.GameOver()) return false;
    for (TPlayerKind kind : choice.Kind)
        if (kind == kRemote) return false;
    if (computer_ == nullptr || !computer_->LoadModule()) return false;
    TakePlayers(choice);
    // The usual start's board first (as every game begins), then the line's position at
    // rest with the turn where the line leaves it.
    BeginGame(TStartFrom::NewGamePage, StartOf(TPosition::Start(0)), after);
    return true;
}

void TTurnControl::TakePlayers(const TNewGameChoice& choice) {
    TPlayer* players[2] = {&game_.FWhite, &game_.FBlack};
    TSettings& settings = game_.Settings();
    TPlayer* own[2] = {&settings.FWhitePlayer, &settings.FBlackPlayer};
    for (int i = 0; i < 2; ++i) {
        TPlayer& p = *players[i];
        p.Kind = choice.Kind[i];
        if (p.Kind != kRemote) p.Name = choice.Name[i];
        p.Level = choice.Level[i];
        // What the page showed is offered again next time (a peer's name is not).
        own[i]->Kind = choice.Kind[i];
        own[i]->Name = choice.Name[i];
        own[i]->Level = choice.Level[i];
    }
}

void TTurnControl::StartJoined(const TCp1250Text& whiteName, const TCp1250Text& blackName) {
    if (game_.FWhite.Kind != kRemote) game_.FWhite.Name = whiteName;
    if (game_.FBlack.Kind != kRemote) game_.FBlack.Name = blackName;
    BeginGame(TStartFrom::Joined);
}

void TTurnControl::StartHosted() { BeginGame(TStartFrom::Hosted); }

void TTurnControl::LeaveGame(TAbortReason why) {
    // An answer the computer may still give is no longer wanted.
    game_.Abort(why);
    awaitingReply_ = false;
    // The timers stop: a tick still queued finds its timer stopped and does nothing.
    if (window_) {
        window_->StopAnimationTimer();
        window_->StopGameClock();
    }
    // An empty board; the module is released and the network session closed.
    game_.ResetGame();
    if (display_) display_->DrawBoard();
    if (computer_) computer_->UnloadModule();
    if (net_) net_->CloseConnection();
    if (host_) host_->GameLeft(why);
}

bool TTurnControl::ContinueGame(const TNewGameChoice& players, const TMoveList& moves) {
    for (TPlayerKind kind : players.Kind)
        if (kind == kRemote) return false;
    if (moves.Start && CheckStart(*moves.Start) != TStartProblem::None) return false;
    const TReplay replay(moves);
    if (!replay.Complete() || replay.Final().GameOver()) return false;
    if (computer_ == nullptr || !computer_->LoadModule()) return false;
    TPlayer* sides[2] = {&game_.FWhite, &game_.FBlack};
    for (int i = 0; i < 2; ++i) {
        sides[i]->Kind = players.Kind[i];
        sides[i]->Name = players.Name[i];
        sides[i]->Level = players.Level[i];
    }
    game_.FWhite.Side = kWhite;
    game_.FBlack.Side = kBlack;
    awaitingReply_ = false;
    // A new board first, as every game begins (what shows a game starts afresh), then the
    // position the moves reached, at rest.
    game_.NewBoard(moves.Start ? *moves.Start : StartOf(TPosition::Start(moves.Variant)));
    game_.FGameStart = DateTimeNow();
    if (host_) host_->GameStarted();
    game_.SetPosition(replay.Final());
    if (display_) {
        display_->UpdateHoverDisk();
        display_->DrawBoard();
        display_->UpdateStatus();
    }
    game_.Settings().FFirstRun = false;
    // The computer to move answers as after any move.
    awaitingReply_ = true;
    game_.PlayComputerMove();
    if (!game_.ComputerThinking()) awaitingReply_ = false;
    return true;
}

void TTurnControl::StopAtConnectionEnd(TAbortReason why) {
    game_.Abort(why);
    awaitingReply_ = false;
    // The clock's reading is the game's time, as at any end; a running flip animation
    // plays to its end (AnimationEnded then opens no result page).
    if (window_) {
        window_->StopGameClock();
        game_.FGameTime = static_cast<int32_t>(window_->GameClockReading());
    }
    if (display_) display_->UpdateStatus();
    if (net_) net_->CloseConnection();
}
