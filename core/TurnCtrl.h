#pragma once
// Who moves when: local clicks, the computer, the peer's move packets, the end of each
// flip animation, starting and leaving a game. Driven by events; there is no game loop,
// and no step here runs the event loop itself (nothing is handled in the middle of one).
#include <cstdint>
#include <string>

#include "GameCtrl.h"
#include "GameHost.h"

// The main window's side of the turn flow (pages, cursor, gauge, modal result page).
class ITurnHost {
public:
    virtual ~ITurnHost() = default;
    // 0 menu page, 1 game page (page 1 starts the game clock and stores its start tick).
    virtual void ChangeMPage(int page) = 0;
    virtual void SetGauge(int percent) = 0;
    virtual void PlayClickSound() = 0;
    virtual void SetNormalCursor() = 0;
    // The result page, modal; the winner is none for a draw.
    virtual void ShowGameOver(TSide winner) = 0;
    virtual void ShowHelpDocument(const std::string& name) = 0;
    virtual void FlashTaskbar() = 0;
    // The board's mouse-move handling with position (-1, -1).
    virtual void ClearHoverSquare() = 0;
};

// The network session's side of a game: leaving it closes the connection. (Moves reach
// the peer through the session's game listener.)
class INetLink {
public:
    virtual ~INetLink() = default;
    virtual void CloseConnection() = 0;
};

// What the new-game page hands over: per side (index 0 white, 1 black) the kind box's
// item index, the name box's text (Windows-1250) and the level box's index.
struct TNewGameChoice {
    int KindIndex[2] = {0, 0};
    TCp1250Text Name[2];
    int LevelIndex[2] = {0, 0};
};

class TTurnControl : public IAnimationListener, public IComputerListener {
public:
    TTurnControl(TGame& game, IGameWindow* window, IGameDisplay* display, ITurnHost* host,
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

    // A mouse press on the board at pixel (x, y) of the 344 x 344 board.
    void LocalMove(int x, int y, bool leftButton);
    // A move packet from the peer.
    void RemoteMove(int col, int row);
    // Steps 1-4 of the end of a flip animation: stop the timer, hover disc, the result
    // page when the game is over, else the computer's move when it is the computer's
    // turn. The caller draws the board.
    void AnimationEnded() override;
    // The computer's answer has been dealt with: the result page when it ended the game
    // (a move that ends it opens the page at the end of its animation).
    void ComputerAnswered() override;

    // The new-game page was confirmed: false when the AI module can't be loaded.
    bool StartFromNewGame(const TNewGameChoice& choice);
    // Joining: the local side's name comes from its name box (Windows-1250).
    void StartJoined(const TCp1250Text& whiteName, const TCp1250Text& blackName);
    // Hosting from the command line, once the peer has joined; kinds and names set.
    void StartHosted();
    // The Menu button, also used when the connection closes. A computer's answer still
    // awaited is dropped.
    void LeaveGame();

private:
    void BeginGame();

    TGame& game_;
    IGameWindow* window_;
    IGameDisplay* display_;
    ITurnHost* host_;
    IComputerPlayer* computer_;
    INetLink* net_;
    bool awaitingReply_ = false;  // the computer's reply after an animation is awaited
};
