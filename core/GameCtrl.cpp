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
    FPosition.NewBoard(settings_->FStartupType);
    FGameEnded = false;
    listeners_.Notify([&](IGameListener& l) { l.BoardStarted(); });
}

void TGame::ResetGame() {
    CancelComputerMove();
    FPosition.Clear(settings_->FStartupType);
    FGameEnded = false;
    listeners_.Notify([&](IGameListener& l) { l.BoardCleared(); });
}

void TGame::CountDiscs() {
    const TDiscCounts c = FPosition.Counts();
    FBlack.DiskCount = c.Black;
    FWhite.DiskCount = c.White;
}

bool TGame::ApplyMove(TSquare sq, TSide side) {
    // 1. Only a square that turns something over is a move.
    if (!FPosition.IsLegal(sq, side)) return false;
    // 2-4. Record the move, turn the bracketed discs and place the new one.
    const TFlips flips = FPosition.PlaceDisc(sq, side);
    listeners_.Notify([&](IGameListener& l) { l.MovePlayed(sq, side, flips); });
    // 7, 8. Hand the turn on; a side without a move passes silently.
    NextPlayer();
    bool over = false;
    if (!FPosition.SideHasMove(FPosition.FSideToMove)) {
        NextPlayer();
        if (!FPosition.SideHasMove(FPosition.FSideToMove)) over = true;
    }
    listeners_.Notify([&](IGameListener& l) { l.MoveDone(sq, side); });
    return over;
}

void TGame::NextPlayer() {
    FPosition.NextSide();
    listeners_.Notify([&](IGameListener& l) { l.TurnChanged(FPosition.FSideToMove); });
    // The computer answers at once during the first turn (nested in this call).
    if (FPosition.FTurn == 1 && CurrentPlayer()->Kind == kComputer) PlayComputerMove();
}

void TGame::SetTurn(TSide side) {
    FPosition.FSideToMove = side == kBlack ? kWhite : kBlack;
    NextPlayer();
}

void TGame::SetPosition(const TPosition& pos) {
    FPosition = pos;
    FGameEnded = pos.GameOver();
    CountDiscs();
    listeners_.Notify([&](IGameListener& l) { l.PositionSet(); });
}

TSide TGame::GameResult() {
    CountDiscs();
    TSide winner = kNone;
    if (FBlack.DiskCount > FWhite.DiskCount) winner = kBlack;
    else if (FWhite.DiskCount > FBlack.DiskCount) winner = kWhite;
    if (window_) {
        window_->StopGameClock();
        FGameTime = static_cast<int32_t>(window_->TickCount() - window_->GameClockStartTick());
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
    // 1. Only a computer player moves here, and only while the game goes on: once the
    //    module has failed (FGameEnded set), the game is closed at the end of the running
    //    animation without asking the module again.
    const TPlayer* current = CurrentPlayer();
    if (current == nullptr || current->Kind != kComputer || computer_ == nullptr) return;
    if (FGameEnded || computerThinking_) return;
    // 2-4. The host sets FGameEnded itself when it has no square.
    computerThinking_ = true;
    const TSide side = current->Side;
    computer_->RequestMove(side,
                           [this, side](std::optional<TSquare> sq) { ComputerAnswered(side, sq); });
}

void TGame::ComputerAnswered(TSide side, std::optional<TSquare> square) {
    computerThinking_ = false;
    if (square) ApplyMove(*square, side);
    if (computerListener_) computerListener_->ComputerAnswered();
}

void TGame::CancelComputerMove() {
    if (!computerThinking_) return;
    computerThinking_ = false;
    if (computer_) computer_->CancelMove();
}
