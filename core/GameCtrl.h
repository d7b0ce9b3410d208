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
#include "Player.h"
#include "Position.h"
#include "Settings.h"
#include "ShortString.h"
#include "StartPosition.h"

// What playing a square did: nothing (not a legal move of that side), or the move was
// played and the game goes on, or it was played and neither side can move any more.
enum class TMoveResult : uint8_t { Illegal, Continues, GameOver };

// Why a game ended before the rules ended it. The game stops where it stands; the result
// page opens only for a game the rules ended or the computer's failure ended.
enum class TAbortReason : uint8_t {
    ModuleFailed,    // the AI module faulted, gave no answer in time or an illegal square
    PeerLeft,        // the remote player closed the connection
    ConnectionLost,  // the connection broke without a goodbye
    UserLeft,        // the person at this computer left the game (Menu, Esc)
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

    // ---- the players and the game's record ----------------------------------------
    // The players of this game. Their kinds, names and levels are chosen outside (the
    // new-game page, the command line, the peer's proposal); what they play is the
    // game's. The player's own choices, which the new-game page offers and the settings
    // store keeps, are the settings' (TSettings::FBlackPlayer): a network game changes
    // only these.
    int32_t FGameTime = 0;  // ms
    TShortString<20> FAnnouncedName;
    TPlayer FBlack;
    TPlayer FWhite;
    bool FSoundAvailable = false;
    double FGameStart = 0.0;

    // ---- the game's state, changed only by the operations below ---------------------
    // Board, move order, counters and the side to move.
    const TPosition& Position() const { return position_; }
    // Neither side can move, or the game was aborted: no move is played any more.
    bool GameEnded() const { return ended_; }
    // Why the game was aborted; nothing while it goes on or when the rules ended it.
    std::optional<TAbortReason> AbortReason() const { return abortReason_; }
    // The discs of each colour on the board.
    TDiscCounts Counts() const { return position_.Counts(); }
    uint8_t DiscCount(TSide side) const {
        const TDiscCounts c = Counts();
        return side == kBlack ? c.Black : side == kWhite ? c.White : uint8_t{0};
    }

    // ---- operations -------------------------------------------------------------
    // The player whose turn it is (the side to move of the position), or none.
    TPlayer* CurrentPlayer() { return PlayerOf(position_.FSideToMove); }
    const TPlayer* CurrentPlayer() const { return PlayerOf(position_.FSideToMove); }
    TPlayer* PlayerOf(TSide side) {
        return side == kBlack ? &FBlack : side == kWhite ? &FWhite : nullptr;
    }
    const TPlayer* PlayerOf(TSide side) const {
        return side == kBlack ? &FBlack : side == kWhite ? &FWhite : nullptr;
    }

    // Sets up the board of a new game (the start variant of the settings, reported as
    // BoardStarted); nobody is to move until SetTurn.
    void NewBoard();
    // The same from `start` (a playable position, CheckStart): its discs, all marked as
    // start discs; FirstMover(start) is then given the turn with SetTurn.
    void NewBoard(const TStartPosition& start);
    // Empties the board for the menu (reported as BoardCleared).
    void ResetGame();
    // Plays the move of `side` when it is legal, reporting it (MovePlayed, TurnChanged,
    // MoveDone), and ends the game when afterwards neither side can move. An illegal
    // square, or any square once the game has ended, changes and reports nothing.
    TMoveResult ApplyMove(TSquare sq, TSide side);
    void NextPlayer();
    void SetTurn(TSide side);
    // Sets the game to `pos` at rest (reported as PositionSet): it has ended when neither
    // side can move there. Players and settings are left alone.
    void SetPosition(const TPosition& pos);
    // Ends the game where it stands for `reason`; an awaited computer answer is dropped.
    // A game that has already ended keeps its first end.
    void Abort(TAbortReason reason);
    // The winner, none for a draw; stops the game clock and sets FGameTime.
    TSide GameResult();
    bool IsNetworkGame() const;
    TPlayer* LocalPlayer();
    TPlayer* RemotePlayer();
    const TPlayer* RemotePlayer() const;
    // A move of `side` goes to the peer: the game has a remote player and `side` is not it.
    bool IsSentToPeer(TSide side) const;

    // Asks the computer player for its square (turn control): the square is played when
    // the answer comes, at once or later, and then the listener hears of it; a player
    // that has no answer aborts the game (ModuleFailed). Does nothing once the game has
    // ended, or while an answer is awaited.
    void PlayComputerMove();
    // True while the computer player's answer is awaited.
    bool ComputerThinking() const { return computerThinking_; }
    // Forgets an awaited answer (leaving the game, a new board, taking moves back).
    void CancelComputerMove();

private:
    void BoardReady();  // a new board is set up: the game goes on, the listeners hear it
    void ComputerAnswered(TSide side, std::optional<TSquare> square);

    TPosition position_;
    bool ended_ = false;
    std::optional<TAbortReason> abortReason_;
    TListenerList<IGameListener> listeners_;
    IGameWindow* window_ = nullptr;
    IComputerPlayer* computer_ = nullptr;
    IComputerListener* computerListener_ = nullptr;
    bool computerThinking_ = false;
    std::unique_ptr<TSettings> ownSettings_;  // a game of its own only
    TSettings* settings_;
};
