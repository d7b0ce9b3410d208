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

void TGame::NewBoard() {
    CancelComputerMove();
    FPosition.NewBoard(settings_->FStartupType);
    for (auto& f : FFlips) f.Frame = 0;
    if (display_) display_->SetLastMovePos(TSquare{});
    FGameEnded = false;
}

void TGame::ResetGame() {
    CancelComputerMove();
    FPosition.Clear(settings_->FStartupType);
    FFlips.fill(TDiscFlip{});
    FGameEnded = false;
    if (display_) {
        display_->SetLastMovePos(TSquare{});
        display_->SetHoverPos(TSquare{});
    }
}

void TGame::CountDiscs() {
    const TDiscCounts c = FPosition.Counts();
    FBlack.DiskCount = c.Black;
    FWhite.DiskCount = c.White;
}

bool TGame::ApplyMove(TSquare sq, TSide side) {
    // 1. Only a square that turns something over is a move.
    if (!FPosition.IsLegal(sq, side)) return false;
    // 2-4. Record the move, turn the bracketed discs and place the new one; the flips
    //      start with their delays, the new disc rests.
    const TFlips flips = FPosition.PlaceDisc(sq, side);
    for (const TFlip& f : flips) Flip(f.Square) = TDiscFlip{true, 0, static_cast<float>(f.Delay)};
    Flip(sq).Flipping = false;
    Flip(sq).Frame = 0;
    // Mark the placed disc as the last move and start the flip animation.
    if (display_) display_->SetLastMovePos(sq);
    if (window_) window_->StartAnimationTimer();
    // 7, 8. Hand the turn on; a side without a move passes silently.
    NextPlayer();
    bool over = false;
    if (!FPosition.SideHasMove(FPosition.FSideToMove)) {
        NextPlayer();
        if (!FPosition.SideHasMove(FPosition.FSideToMove)) over = true;
    }
    // Draw the new position and the status, with the disc sound from its column.
    if (display_) {
        display_->DrawBoard();
        display_->UpdateStatus();
    }
    if (window_) window_->PlayDiskSound(sq.Col);
    return over;
}

void TGame::NextPlayer() {
    FPosition.NextSide();
    if (display_ && !(window_ && window_->AnimationTimerRunning())) display_->UpdateHoverDisk();
    // The computer answers at once during the first turn (nested in this call).
    if (FPosition.FTurn == 1 && CurrentPlayer()->Kind == kComputer) PlayComputerMove();
}

void TGame::SetTurn(TSide side) {
    FPosition.FSideToMove = side == kBlack ? kWhite : kBlack;
    NextPlayer();
}

void TGame::SetPosition(const TPosition& pos) {
    FPosition = pos;
    FFlips.fill(TDiscFlip{});
    FGameEnded = pos.GameOver();
    CountDiscs();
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
