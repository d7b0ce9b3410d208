#pragma once
// The game state and the rules: board, players, counters and the settings that the
// game and its presentation read. One instance lives for the whole run.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "GameHost.h"
#include "GameTypes.h"
#include "ShortString.h"

struct TBoardCell {
    uint8_t Color = 0;        // 0 empty, 1 black, 2 white
    bool Flipping = false;    // the flip animation of this disc runs
    uint8_t Frame = 0;        // current picture of the flip animation
    float FramesLeft = 0.0f;  // delay in frames before the flip starts
};

struct TPlayer {
    uint8_t Side = 0;       // 1 black, 2 white; set when a game starts
    uint8_t Kind = 0;       // 0 local, 1 computer, 2 remote
    uint8_t Level = 0;      // 0..2, shown as levels 1..3
    uint8_t DiskCount = 0;  // refreshed by CountDiscs
    TShortString<20> Name;  // Windows-1250
};

// Eight counts (one per direction, in the fixed direction order) and their total.
struct TFlipCounts {
    std::array<uint8_t, 8> Dir{};
    uint8_t Total = 0;
};

// Days since 1899-12-30 with the time of day as the fraction, local time.
double DateTimeNow();

class TGame {
public:
    TGame();

    // Collaborators; any of them may be absent (then the call does nothing).
    void SetDisplay(IGameDisplay* d) { display_ = d; }
    void SetWindow(IGameWindow* w) { window_ = w; }
    void SetComputer(IComputerPlayer* c) { computer_ = c; }
    IComputerPlayer* Computer() const { return computer_; }
    void SetComputerListener(IComputerListener* l) { computerListener_ = l; }

    // ---- fields, in declaration order -------------------------------------------
    TPlayer* FCurrentPlayer = nullptr;  // &FBlack, &FWhite or none
    uint8_t FAnimationSpeed = 0;        // 0..3
    uint32_t FBackgroundColor = 0;      // ARGB
    uint8_t FBackgroundIndex = 0;
    uint8_t FDiskIndex = 0;
    std::array<TBoardCell, 64> FBoard{};  // column-major: column * 8 + row
    bool FFirstRun = false;
    int32_t FGameTime = 0;  // ms
    TShortString<20> FAnnouncedName;
    bool FGameEnded = false;
    TShortString<30> FLanguage;
    TShortString<30> FSetupLanguage;
    uint8_t FMoveCount = 0;                // at most 59
    std::array<uint8_t, 64> FMoveOrder{};  // row-major: row * 8 + column
    TPlayer FBlack;
    TPlayer FWhite;
    int32_t FTcpPort = 0;
    uint8_t FSaveGameMode = 0;
    bool FLowColor = false;
    std::string FSkin;
    bool FSoundAvailable = false;
    uint8_t FSoundVolume = 0;  // 0..100
    double FGameStart = 0.0;
    uint8_t FStartupType = 0;  // 0..3
    uint8_t FTurn = 0;
    bool FCustomTcpPort = false;
    bool FAutoLookup = false;
    bool FShowMarks = false;
    int32_t FLookupTimeout = 0;  // ms

    // ---- operations -------------------------------------------------------------
    TBoardCell& Cell(int col, int row) { return FBoard[col * 8 + row]; }
    const TBoardCell& Cell(int col, int row) const { return FBoard[col * 8 + row]; }

    void ClearCounters();
    void SetStartDisks(uint8_t variant);
    void SetStartMarks(uint8_t variant);
    void NewBoard();
    void ResetGame();
    void CountDiscs();
    static bool OnBoard(int32_t col, int32_t row);
    TFlipCounts FlipCounts(int32_t col, int32_t row, uint8_t side) const;
    bool SideHasMove(uint8_t side) const;
    // Plays the move when it is legal; true when afterwards neither side can move.
    bool ApplyMove(int32_t col, int32_t row, uint8_t side);
    void NextPlayer();
    void SetTurn(uint8_t side);
    // 0 draw, 1 black wins, 2 white wins; stops the game clock and sets FGameTime.
    uint8_t GameResult();
    bool IsNetworkGame() const;
    TPlayer* LocalPlayer();
    TPlayer* RemotePlayer();

    // Asks the computer player for its square (turn control): the square is played when
    // the answer comes, at once or later, and then the listener hears of it. Does nothing
    // once FGameEnded is set, or while an answer is awaited.
    void PlayComputerMove();
    // True while the computer player's answer is awaited.
    bool ComputerThinking() const { return computerThinking_; }
    // Forgets an awaited answer (leaving the game, a new board, taking moves back).
    void CancelComputerMove();

private:
    void ComputerAnswered(uint8_t side, std::optional<TSquare> square);

    IGameDisplay* display_ = nullptr;
    IGameWindow* window_ = nullptr;
    IComputerPlayer* computer_ = nullptr;
    IComputerListener* computerListener_ = nullptr;
    bool computerThinking_ = false;
};

// Column letter and row number of a square, such as "C5".
std::string SquareName(int col, int row);
