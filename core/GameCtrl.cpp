#include "GameCtrl.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// (column step, row step) in the fixed order: up, up-right, right, down-right,
// down, down-left, left, up-left. The order fixes the order of the flips.
constexpr int kDirCol[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDirRow[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Colours of D4, E4, D5, E5 for each variant; index 4 is every other value.
constexpr uint8_t kStartDisks[5][4] = {
    {kWhite, kBlack, kBlack, kWhite}, {kBlack, kWhite, kWhite, kBlack},
    {kWhite, kWhite, kBlack, kBlack}, {kBlack, kBlack, kWhite, kWhite},
    {kWhite, kWhite, kBlack, kBlack},
};
// (column, row) of D4, E4, D5, E5.
constexpr int kCentreCol[4] = {3, 4, 3, 4};
constexpr int kCentreRow[4] = {3, 3, 4, 4};

}  // namespace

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

std::string SquareName(int col, int row) {
    if (col < 0 || col > 7 || row < 0 || row > 7) return {};
    return std::string(1, static_cast<char>('A' + col)) + std::to_string(row + 1);
}

TGame::TGame() = default;

void TGame::ClearCounters() {
    FTurn = 0;
    FMoveCount = 0;
    FGameEnded = false;
}

void TGame::SetStartDisks(uint8_t variant) {
    const auto& row = kStartDisks[variant <= 3 ? variant : 4];
    for (int i = 0; i < 4; ++i) Cell(kCentreCol[i], kCentreRow[i]).Color = row[i];
}

void TGame::SetStartMarks(uint8_t variant) {
    if (variant > 3) return;
    for (int i = 0; i < 4; ++i) {
        const uint8_t color = kStartDisks[variant][i];
        FMoveOrder[kCentreRow[i] * 8 + kCentreCol[i]] = color == kBlack ? 100 : 101;
    }
}

void TGame::NewBoard() {
    CancelComputerMove();
    for (auto& c : FBoard) {
        c.Color = 0;
        c.Frame = 0;
    }
    SetStartDisks(FStartupType);
    if (display_) display_->SetLastMovePos(TSquare{});
    ClearCounters();
}

void TGame::ResetGame() {
    CancelComputerMove();
    for (auto& c : FBoard) c = TBoardCell{};
    ClearCounters();
    FMoveOrder.fill(0);
    SetStartMarks(FStartupType);
    FCurrentPlayer = nullptr;
    if (display_) {
        display_->SetLastMovePos(TSquare{});
        display_->SetHoverPos(TSquare{});
    }
}

void TGame::CountDiscs() {
    uint8_t black = 0, white = 0;
    for (const auto& c : FBoard) {
        if (c.Color == kBlack) ++black;
        else if (c.Color == kWhite) ++white;
    }
    FBlack.DiskCount = black;
    FWhite.DiskCount = white;
}

bool TGame::OnBoard(int32_t col, int32_t row) {
    return col >= 0 && col <= 7 && row >= 0 && row <= 7;
}

TFlipCounts TGame::FlipCounts(int32_t col, int32_t row, uint8_t side) const {
    TFlipCounts r;
    if (!OnBoard(col, row) || Cell(col, row).Color != 0) return r;
    for (int d = 0; d < 8; ++d) {
        int c = col + kDirCol[d], w = row + kDirRow[d];
        uint8_t run = 0;
        for (;;) {
            if (!OnBoard(c, w)) {
                run = 0;
                break;
            }
            const uint8_t color = Cell(c, w).Color;
            if (color == 0) {
                run = 0;
                break;
            }
            if (color == side) break;
            ++run;
            c += kDirCol[d];
            w += kDirRow[d];
        }
        r.Dir[d] = run;
        r.Total = static_cast<uint8_t>(r.Total + run);
    }
    return r;
}

bool TGame::SideHasMove(uint8_t side) const {
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row)
            if (FlipCounts(col, row, side).Total > 0) return true;
    return false;
}

bool TGame::ApplyMove(int32_t col, int32_t row, uint8_t side) {
    // 1. Only a square that turns something over is a move.
    const TFlipCounts counts = FlipCounts(col, row, side);
    if (counts.Total == 0) return false;
    // 2. Record the move; the 60th is recorded as 60 but the counter stays at 59.
    FMoveCount = static_cast<uint8_t>(FMoveCount + 1);
    FMoveOrder[row * 8 + col] = FMoveCount;
    if (FMoveCount > 59) FMoveCount = 59;
    // 3. Turn the bracketed discs; the farthest one starts first.
    for (int d = 0; d < 8; ++d) {
        const int n = counts.Dir[d];
        for (int i = 1; i <= n; ++i) {
            TBoardCell& cell = Cell(col + i * kDirCol[d], row + i * kDirRow[d]);
            cell.Color = side;
            cell.Frame = 0;
            cell.Flipping = true;
            cell.FramesLeft = static_cast<float>(n - i);
        }
    }
    // 4. The new disc.
    TBoardCell& placed = Cell(col, row);
    placed.Color = side;
    placed.Flipping = false;
    placed.Frame = 0;
    // Mark the placed disc as the last move and start the flip animation.
    if (display_) display_->SetLastMovePos(TSquare{col, row});
    if (window_) window_->StartAnimationTimer();
    // 7, 8. Hand the turn on; a side without a move passes silently.
    NextPlayer();
    bool over = false;
    if (!SideHasMove(FCurrentPlayer->Side)) {
        NextPlayer();
        if (!SideHasMove(FCurrentPlayer->Side)) over = true;
    }
    // Draw the new position and the status, with the disc sound from its column.
    if (display_) {
        display_->DrawBoard();
        display_->UpdateStatus();
    }
    if (window_) window_->PlayDiskSound(col);
    return over;
}

void TGame::NextPlayer() {
    if (FCurrentPlayer == nullptr) {
        FCurrentPlayer = &FBlack;
    } else if (FCurrentPlayer->Side == kWhite) {
        FCurrentPlayer = &FBlack;
        FTurn = static_cast<uint8_t>(FTurn + 1);
    } else {
        FCurrentPlayer = &FWhite;
    }
    if (display_ && !(window_ && window_->AnimationTimerRunning())) display_->UpdateHoverDisk();
    // The computer answers at once during the first turn (nested in this call).
    if (FTurn == 1 && FCurrentPlayer->Kind == kComputer) PlayComputerMove();
}

void TGame::SetTurn(uint8_t side) {
    FCurrentPlayer = side == kBlack ? &FWhite : &FBlack;
    NextPlayer();
}

uint8_t TGame::GameResult() {
    CountDiscs();
    uint8_t winner = 0;
    if (FBlack.DiskCount > FWhite.DiskCount) winner = 1;
    else if (FWhite.DiskCount > FBlack.DiskCount) winner = 2;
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
    if (FCurrentPlayer == nullptr || FCurrentPlayer->Kind != kComputer || computer_ == nullptr)
        return;
    if (FGameEnded || computerThinking_) return;
    // 2-4. The host sets FGameEnded itself when it has no square.
    computerThinking_ = true;
    const uint8_t side = FCurrentPlayer->Side;
    computer_->RequestMove(side,
                           [this, side](std::optional<TSquare> sq) { ComputerAnswered(side, sq); });
}

void TGame::ComputerAnswered(uint8_t side, std::optional<TSquare> square) {
    computerThinking_ = false;
    if (square) ApplyMove(square->Col, square->Row, side);
    if (computerListener_) computerListener_->ComputerAnswered();
}

void TGame::CancelComputerMove() {
    if (!computerThinking_) return;
    computerThinking_ = false;
    if (computer_) computer_->CancelMove();
}
