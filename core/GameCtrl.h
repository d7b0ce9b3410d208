#pragma once
// The running game: its position, the players, the game's own flags and clock. It reads
// the settings (the start variant, the first run) from the settings record it is given.
// It draws nothing: what happens is reported to its listeners (GameListener.h). One
// instance lives for the whole run.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameHost.h"
#include "GameListener.h"
#include "GameTypes.h"
#include "ListenerList.h"
#include "Position.h"
#include "Settings.h"
#include "ShortString.h"

struct TPlayer {
    TSide Side = kNone;  // set when a game starts
    TPlayerKind Kind = kLocal;
    uint8_t Level = 0;      // 0..2, shown as levels 1..3
    uint8_t DiskCount = 0;  // refreshed by CountDiscs
    TShortString<20> Name;  // Windows-1250
};

// Days since 1899-12-30 with the time of day as the fraction, local time.
double DateTimeNow();

class TGame {
public:
    // A game of its own (tools, tests, the analysis): it owns a settings record.
    TGame();
    // The program's game: it reads and changes `settings`, which outlives it.
    explicit TGame(TSettings& settings);
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    TSettings& Settings() { return *settings_; }
    const TSettings& Settings() const { return *settings_; }

    // Collaborators; any of them may be absent (then the call does nothing).
    // The window's game clock, read when the game ends.
    void SetWindow(IGameWindow* w) { window_ = w; }
    void SetComputer(IComputerPlayer* c) { computer_ = c; }
    IComputerPlayer* Computer() const { return computer_; }
    void SetComputerListener(IComputerListener* l) { computerListener_ = l; }
    // Listeners hear every report in the order they subscribed. A listener may subscribe
    // or leave during a report: one that leaves is not called again, one that subscribes
    // hears from the next report on.
    void AddListener(IGameListener* l);
    void RemoveListener(IGameListener* l);

    // ---- fields, in declaration order -------------------------------------------
    TPosition FPosition;    // board, move order, counters, side to move
    int32_t FGameTime = 0;  // ms
    TShortString<20> FAnnouncedName;
    bool FGameEnded = false;
    TPlayer FBlack;
    TPlayer FWhite;
    bool FSoundAvailable = false;
    double FGameStart = 0.0;

    // ---- operations -------------------------------------------------------------
    // The player whose turn it is (the side to move of the position), or none.
    TPlayer* CurrentPlayer() { return PlayerOf(FPosition.FSideToMove); }
    const TPlayer* CurrentPlayer() const { return PlayerOf(FPosition.FSideToMove); }
    TPlayer* PlayerOf(TSide side) {
        return side == kBlack ? &FBlack : side == kWhite ? &FWhite : nullptr;
    }
    const TPlayer* PlayerOf(TSide side) const {
        return side == kBlack ? &FBlack : side == kWhite ? &FWhite : nullptr;
    }

    void NewBoard();
    void ResetGame();
    void CountDiscs();
    // Plays the move when it is legal, reporting it (MovePlayed, TurnChanged, MoveDone);
    // true when afterwards neither side can move. An illegal square changes and reports
    // nothing.
    bool ApplyMove(TSquare sq, TSide side);
    void NextPlayer();
    void SetTurn(TSide side);
    // Sets the game to `pos` at rest (reported as PositionSet): FGameEnded := neither side
    // can move; the disc counts follow. Players and settings are left alone.
    void SetPosition(const TPosition& pos);
    // The winner, none for a draw; stops the game clock and sets FGameTime.
    TSide GameResult();
    bool IsNetworkGame() const;
    TPlayer* LocalPlayer();
    TPlayer* RemotePlayer();
    const TPlayer* RemotePlayer() const;
    // A move of `side` goes to the peer: the game has a remote player and `side` is not it.
    bool IsSentToPeer(TSide side) const;

    // Asks the computer player for its square (turn control): the square is played when
    // the answer comes, at once or later, and then the listener hears of it. Does nothing
    // once FGameEnded is set, or while an answer is awaited.
    void PlayComputerMove();
    // True while the computer player's answer is awaited.
    bool ComputerThinking() const { return computerThinking_; }
    // Forgets an awaited answer (leaving the game, a new board, taking moves back).
    void CancelComputerMove();

private:
    void ComputerAnswered(TSide side, std::optional<TSquare> square);

    TListenerList<IGameListener> listeners_;
    IGameWindow* window_ = nullptr;
    IComputerPlayer* computer_ = nullptr;
    IComputerListener* computerListener_ = nullptr;
    bool computerThinking_ = false;
    std::unique_ptr<TSettings> ownSettings_;  // a game of its own only
    TSettings* settings_;
};
