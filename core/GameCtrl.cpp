#include "GameCtrl.h"

#include <chrono>
#include <cstdio>
#include <ctime>

double DateTimeNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Local wall-clock seconds since 1970, then shifted to the 1899-12-30 epoch.
    const double localSeconds = static_cast<double>(t) + static_cast<double>(local.tm_gmtoff);
    const double frac = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 1000.0;
    return (localSeconds + frac) / 86400.0 + 25569.0;
}

TGame::TGame() : ownSettings_(std::make_unique<TSettings>()), settings_(ownSettings_.get()) {}

TGame::TGame(TSettings& settings) : settings_(&settings) {}

void TGame::AddListener(IGameListener* l) { listeners_.Add(l); }

void TGame::RemoveListener(IGameListener* l) { listeners_.Remove(l); }

void TGame::NewBoard() {
    CancelComputerMove();
    position_.NewBoard(settings_->FStartupType);
    BoardReady();
}

void TGame::NewBoard(const TStartPosition& start) {
    CancelComputerMove();
    position_ = BoardOfStart(start);
    BoardReady();
}

void TGame::BoardReady() {
    ended_ = false;
    abortReason_.reset();
    listeners_.Notify([&](IGameListener& l) { l.BoardStarted(); });
}

void TGame::ResetGame() {
    CancelComputerMove();
    position_.Clear(settings_->FStartupType);
    ended_ = false;
    abortReason_.reset();
    listeners_.Notify([&](IGameListener& l) { l.BoardCleared(); });
}

TMoveResult TGame::ApplyMove(TSquare sq, TSide side) {
    // Only a square that turns something over is a move, and none once the game is over.
    if (ended_ || !position_.IsLegal(sq, side)) return TMoveResult::Illegal;
    // The move is recorded, the bracketed discs turn and the new disc is placed.
    const TFlips flips = position_.PlaceDisc(sq, side);
    listeners_.Notify([&](IGameListener& l) { l.MovePlayed(sq, side, flips); });
    // The turn is handed on; a side without a move passes silently, and when the other
    // side has none either the game is over before anyone hears that the move is done.
    NextPlayer();
    if (!position_.SideHasMove(position_.FSideToMove)) {
        NextPlayer();
        if (!position_.SideHasMove(position_.FSideToMove)) ended_ = true;
    }
    listeners_.Notify([&](IGameListener& l) { l.MoveDone(sq, side); });
    return ended_ ? TMoveResult::GameOver : TMoveResult::Continues;
}

void TGame::NextPlayer() {
    position_.NextSide();
    listeners_.Notify([&](IGameListener& l) { l.TurnChanged(position_.FSideToMove); });
    // The computer answers at once during the first turn (nested in this call).
    if (position_.FTurn == 1 && CurrentPlayer()->Kind == kComputer) PlayComputerMove();
}

void TGame::SetTurn(TSide side) {
    position_.FSideToMove = side == kBlack ? kWhite : kBlack;
    NextPlayer();
}

void TGame::SetPosition(const TPosition& pos) {
    position_ = pos;
    ended_ = pos.GameOver();
    abortReason_.reset();
    listeners_.Notify([&](IGameListener& l) { l.PositionSet(); });
}

void TGame::Abort(TAbortReason reason) {
    CancelComputerMove();
    if (ended_) return;
    ended_ = true;
    abortReason_ = reason;
    listeners_.Notify([&](IGameListener& l) { l.GameAborted(reason); });
}

TSide TGame::GameResult() {
    const TDiscCounts counts = Counts();
    TSide winner = kNone;
    if (counts.Black > counts.White) winner = kBlack;
    else if (counts.White > counts.Black) winner = kWhite;
    if (window_) {
        window_->StopGameClock();
        FGameTime = static_cast<int32_t>(window_->GameClockReading());
    }
    return winner;
}

bool TGame::IsNetworkGame() const { return FWhite.Kind == kRemote || FBlack.Kind == kRemote; }

TPlayer* TGame::LocalPlayer() {
    if (FBlack.Kind == kLocal) return &FBlack;
    if (FWhite.Kind == kLocal) return &FWhite;
    return nullptr;
}

TPlayer* TGame::RemotePlayer() {
    if (FBlack.Kind == kRemote) return &FBlack;
    if (FWhite.Kind == kRemote) return &FWhite;
    return nullptr;
}

const TPlayer* TGame::RemotePlayer() const { return const_cast<TGame*>(this)->RemotePlayer(); }

bool TGame::IsSentToPeer(TSide side) const {
    const TPlayer* mover = PlayerOf(side);
    return mover != nullptr && mover->Kind != kRemote && RemotePlayer() != nullptr;
}

void TGame::PlayComputerMove() {
    // Only a computer player moves here, and only while the game goes on: once the module
    // has failed (the game aborted), the game is closed at the end of the running
    // animation without asking the module again.
    const TPlayer* current = CurrentPlayer();
    if (current == nullptr || current->Kind != kComputer || computer_ == nullptr) return;
    if (ended_ || computerThinking_) return;
    // The side to move always has a square here: a move or a position that leaves neither
    // side one has ended the game.
    computerThinking_ = true;
    const TSide side = current->Side;
    computer_->RequestMove(side,
                           [this, side](std::optional<TSquare> sq) { ComputerAnswered(side, sq); });
}

void TGame::ComputerAnswered(TSide side, std::optional<TSquare> square) {
    computerThinking_ = false;
    // A player without a square has failed; the host tells the person why.
    if (!square || ApplyMove(*square, side) == TMoveResult::Illegal)
        Abort(TAbortReason::ModuleFailed);
    if (computerListener_) computerListener_->ComputerAnswered();
}

void TGame::CancelComputerMove() {
    if (!computerThinking_) return;
    computerThinking_ = false;
    if (computer_) computer_->CancelMove();
}
