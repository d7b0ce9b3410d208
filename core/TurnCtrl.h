#pragma once
// Who moves when: local clicks, the computer, the peer's move packets, the end of each
// flip animation, starting and leaving a game. Driven by events; there is no game loop,
// and no step here runs the event loop itself (nothing is handled in the middle of one).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GameCtrl.h"
#include "GameHost.h"
#include "MoveList.h"

// How a game ended, as the result page shows it.
struct TGameOutcome {
    TSide Winner = kNone;  // none for a draw
    TDiscCounts Counts;
    std::optional<TAbortReason> Aborted;  // the computer's failure ended it early
};

// What the turn control tells about the course of a game; the window subscribes and
// decides what each report shows (pages, gauge, cursor, sounds, the result page).
class ITurnListener {
public:
    virtual ~ITurnListener() = default;
    // A game begins: the board is set up, black is about to get the turn. The game clock
    // starts here (the window's clock, read back through IGameWindow).
    virtual void GameStarted() = 0;
    // The first game of the first run from the new-game page is on the board, black to
    // move: the rules are worth reading now.
    virtual void RulesWanted() = 0;
    // The game ended and its last move has been drawn.
    virtual void GameOver(const TGameOutcome& outcome) = 0;
    // The game was left for `why` (the person left it, the peer left, the connection was
    // lost): the board is empty, nobody is to move, the module is released.
    virtual void GameLeft(TAbortReason why) = 0;
    // The peer's move was played.
    virtual void PeerMoved() = 0;
};

// The network session's side of a game: leaving it closes the connection. (Moves reach
// the peer through the session's game listener.)
class INetLink {
public:
    virtual ~INetLink() = default;
    virtual void CloseConnection() = 0;
};

// What the new-game page hands over: per side (index 0 white, 1 black) the kind of player,
// the name (Windows-1250; a remote side's name comes from the peer) and the level (0..2).
struct TNewGameChoice {
    static constexpr int kWhite = 0, kBlack = 1;
    TPlayerKind Kind[2] = {kLocal, kLocal};
    TCp1250Text Name[2];
    uint8_t Level[2] = {0, 0};

    // The players of `game` as the page shows them (the network form).
    static TNewGameChoice Of(const TGame& game);
    // The player's own choices, which the page offers for a new game.
    static TNewGameChoice Of(const TSettings& settings);
};

class TTurnControl : public IAnimationListener, public IComputerListener {
public:
    TTurnControl(TGame& game, IGameWindow* window, IGameDisplay* display, ITurnListener* host,
                 IComputerPlayer* computer, INetLink* net)
        : game_(game),
          window_(window),
          display_(display),
          host_(host),
          computer_(computer),
          net_(net) {
        game_.SetComputerListener(this);
    }
    ~TTurnControl() override { game_.SetComputerListener(nullptr); }
    TTurnControl(const TTurnControl&) = delete;
    TTurnControl& operator=(const TTurnControl&) = delete;

    void SetNetLink(INetLink* net) { net_ = net; }

    // The person at this computer plays `square` (a click or the keyboard). Ignored during
    // an animation and unless a local person is to move; an illegal square changes nothing.
    void LocalMove(TSquare square);
    // A move packet from the peer: played when it is the remote side's turn and legal. A
    // square that is no move changes nothing: a stray packet after the peer's last move
    // must not reopen a finished game.
    void RemoteMove(TSquare square);
    // The end of a flip animation: the timer stops and the hover disc follows the turn;
    // then the result when the game is over, else the computer's move when it is the
    // computer's turn. The caller draws the board.
    void AnimationEnded() override;
    // The computer's answer has been dealt with: the result page when it ended the game
    // (a move that ends it opens the page at the end of its animation).
    void ComputerAnswered() override;

    // The new-game page was confirmed: false when the AI module can't be loaded. The
    // choice becomes the game's players and the player's own choices.
    bool StartFromNewGame(const TNewGameChoice& choice);
    // A game from `start` (a position set up or taken from another game) with the
    // players of `choice`: the first mover of the start gets the turn. False, and no
    // game, when the start can't be played (CheckStart), when a side is remote (the
    // session's packets carry only the four start layouts) or when the AI module can't
    // be loaded.
    bool StartFromPosition(const TNewGameChoice& choice, const TStartPosition& start);
    // A game from the usual start (d5 and e4 black) whose first moves are `line`, played
    // at once as the game's own moves, so that it is a game from the usual start like any
    // other (its record, undo and replay hold them); then the side to move after the line
    // gets the turn. False, and no game, when a move of the line is not legal where it
    // stands, when the line ends the game, when a side is remote (the session's packets
    // carry a start layout, not moves played before the game) or when the AI module can't
    // be loaded.
    bool StartFromLine(const TNewGameChoice& choice, const std::vector<TSquare>& line);
    // Joining: the local side's name comes from its name box (Windows-1250).
    void StartJoined(const TCp1250Text& whiteName, const TCp1250Text& blackName);
    // Hosting, once the peer has joined; kinds and names set.
    void StartHosted();
    // The Menu button (UserLeft), and the end of the connection (PeerLeft, ConnectionLost).
    // A computer's answer still awaited is dropped.
    void LeaveGame(TAbortReason why = TAbortReason::UserLeft);
    // A game left unfinished goes on: `players` (a person or the computer on each side)
    // and the game of `moves` at its last move, its side to move to play. The player's
    // own choices stay as they are. False, and no game, when a side is remote, the moves
    // do not replay to a game that goes on, or the AI module can't be loaded.
    bool ContinueGame(const TNewGameChoice& players, const TMoveList& moves);
    // The connection of a network game ended (PeerLeft, ConnectionLost): the game stops
    // where it stands, with its last move drawn to the end, and the board stays until the
    // game is left (LeaveGame). Nothing is played any more and no result page opens.
    void StopAtConnectionEnd(TAbortReason why);

private:
    enum class TStartFrom : uint8_t { NewGamePage, Joined, Hosted };
    // Every start: the sides, the board of the start variant, the clock, black to move,
    // the board and the status drawn, then GameStarted.
    // With `played`, that position (reached from `start` by moves) is set at rest instead
    // of giving the start's first mover the turn.
    void BeginGame(TStartFrom from, const std::optional<TStartPosition>& start = std::nullopt,
                   const std::optional<TPosition>& played = std::nullopt);
    void TakePlayers(const TNewGameChoice& choice);
    void EndGame();

    TGame& game_;
    IGameWindow* window_;
    IGameDisplay* display_;
    ITurnListener* host_;
    IComputerPlayer* computer_;
    INetLink* net_;
    bool awaitingReply_ = false;  // the computer's reply after an animation is awaited
};
