#pragma once
// Between the game and the window: the presenter owns the turn sequence (the turn control),
// the board view of the running game and the two clocks of a game, the 26 ms flip
// animation and the game clock. Every move, whether a click, the AI module's answer or the
// peer's packet, takes one path:
//
//   click ──► window ──► LocalMove ─┐
//   module answer ──► TGame ────────┼─► TGame::ApplyMove ──► reports ──► board view (flips,
//   peer packet ──► TNetControl ────┘     mark), presenter (animation clock, drawing once
//                                         the turn settled), network link
//     animation clock ──► the shown view's flips advance, the renderer draws the view ──►
//     AnimationEnded ──► turn control: the next turn (the computer asked) or the end
//     (GameOver) ──► presenter ──► window (pages)
//
// The window only shows what the presenter tells it (IGameView) and hands it its input.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "GameBoardView.h"
#include "GameClock.h"
#include "GameCtrl.h"
#include "GameHost.h"
#include "GameListener.h"
#include "GraphCtrl.h"
#include "TurnCtrl.h"

// What the presenter has the window show.
class IGameView {
public:
    virtual ~IGameView() = default;
    // The game page, its clock at 0, no hover square.
    virtual void ShowGamePage() = 0;
    // The menu page after a game was left: the gauge in the middle, a click, the normal
    // cursor.
    virtual void ShowMenuPage() = 0;
    // The rules over the board; `closed` runs when they are closed (at once when there
    // is no help to show them).
    virtual void ShowRules(std::function<void()> closed) = 0;
    // The result page (the game clock has stopped).
    virtual void ShowResult(const TGameOutcome& outcome) = 0;
    virtual void FlashTaskbar() = 0;
    // The game clock's reading, once a second while it runs.
    virtual void ShowGameTime(uint32_t ms) = 0;
    virtual void PlayDiskSound(int column) = 0;
};

class TGamePresenter : public QObject,
                       public IGameWindow,
                       public IGameDisplay,
                       public IGameListener,
                       private ITurnListener {
    Q_OBJECT
public:
    // Subscribes itself and its board view to `game` and has the renderer show that view;
    // the collaborators outlive it.
    TGamePresenter(TGame& game, TDisplay& display, IComputerPlayer& computer, IGameView& view,
                   QObject* parent);
    ~TGamePresenter() override;

    TTurnControl& Turn() { return turn_; }

    // ---- the board ---------------------------------------------------------------------
    // The running game's board view: hover, hint and cursor are set here, the rest follows
    // the game.
    TGameBoardView& Board() { return board_; }
    const TGameBoardView& Board() const { return board_; }
    // What the board shows and the clock animates: `board`, whose animation ends with
    // `ended` (a replay's own board), until ShowGame shows the running game's again.
    void Show(TGameBoardView& board, IAnimationListener& ended);
    void ShowGame();
    // The boards take the settings' choices again (after the settings page).
    void FollowSettings();

    // IGameDisplay: the shown board drawn, the status of its game, the faint disc of the
    // running game's player to move.
    void DrawBoard() override { display_.DrawBoard(); }
    void UpdateStatus() override { display_.UpdateStatus(); }
    void UpdateHoverDisk() override { board_.FollowPlayer(); }

    // ---- input ----------------------------------------------------------------------
    // The person at this computer plays `square` (a click, Enter on the cursor).
    void LocalMove(TSquare square) { turn_.LocalMove(square); }

    // ---- the animation clock ---------------------------------------------------------
    void StartAnimationTimer() override;
    void StopAnimationTimer() override;
    bool AnimationTimerRunning() const override { return animating_; }
    // One step of the flip animation now (the clock's tick; tests step with it).
    void AnimationTick();

    // ---- the game clock ----------------------------------------------------------------
    // The game clock counts the time the game is played: from the game page's opening,
    // not while the rules cover the board, and not between the end of the game and an
    // undo that takes it on. When it stops, the side panel shows the reading that the
    // result page shows.
    void StopGameClock() override;
    uint32_t GameClockReading() const override { return clock_.Reading(); }
    // The game is on (the clock counts, or waits for the rules to close).
    bool GameClockRunning() const { return gameClock_.isActive(); }
    // The game clock runs again, counting on from its reading (an undo in a finished
    // game).
    void ResumeGameClock();
    // A game continued: the clock counts on from the time it had been played.
    void ContinueGameClock(uint32_t playedMs);
    // The millisecond tick count the game clock reads (tests give a fake one).
    void SetTickSource(std::function<uint32_t()> ticks) { ticks_ = std::move(ticks); }
    // Both clocks stop (the window closes).
    void StopClocks();

    void PlayDiskSound(int column) override { view_.PlayDiskSound(column); }

    // ---- IGameListener: a played move starts the animation clock; once the turn has
    // settled the board and the status are drawn and the disc sounds from its column -----
    void MovePlayed(TSquare square, TSide side, const TFlips& flipped) override;
    void MoveDone(TSquare square, TSide side) override;

private:
    // ITurnListener
    void GameStarted() override;
    void RulesWanted() override;
    void GameOver(const TGameOutcome& outcome) override { view_.ShowResult(outcome); }
    void GameLeft(TAbortReason why) override;
    void PeerMoved() override { view_.FlashTaskbar(); }

    void AnimationPulse();

    TGame& game_;
    TDisplay& display_;
    IGameView& view_;
    TTurnControl turn_;
    TGameBoardView board_;
    TGameBoardView* shown_ = &board_;
    IAnimationListener* animationEnded_ = &turn_;
    // The flip animation: ticks at least 26 ms apart, however early the system timer fires.
    QTimer animation_;
    bool animating_ = false;
    QElapsedTimer lastTick_;
    // The game clock: gameClock_ shows the reading once a second while the game is on.
    std::function<uint32_t()> ticks_;
    TGameClock clock_{[this] { return ticks_(); }};
    QTimer gameClock_;
    bool rulesOpen_ = false;
};
