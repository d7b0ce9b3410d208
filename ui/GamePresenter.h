#pragma once
// Between the game and the window: the presenter owns the turn sequence (the turn control)
// and the two clocks of a game, the 26 ms flip animation and the game clock. Every move,
// whether a click, the AI module's answer or the peer's packet, takes one path:
//
//   click ──► window ──► LocalMove ─┐
//   module answer ──► TGame ────────┼─► TGame::ApplyMove ──► reports ──► renderer (flips),
//   peer packet ──► TNetControl ────┘        presenter (animation clock), network link
//     animation clock ──► renderer ticks ──► AnimationEnded ──► turn control: the next
//     turn (the computer asked) or the end (GameOver) ──► presenter ──► window (pages)
//
// The window only shows what the presenter tells it (IGameView) and hands it its input.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>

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
    virtual void ShowRules() = 0;
    // The result page (the game clock has stopped).
    virtual void ShowResult(const TGameOutcome& outcome) = 0;
    virtual void FlashTaskbar() = 0;
    // The game clock's reading, once a second while it runs.
    virtual void ShowGameTime(uint32_t ms) = 0;
    virtual void PlayDiskSound(int column) = 0;
};

class TGamePresenter : public QObject,
                       public IGameWindow,
                       public IGameListener,
                       private ITurnListener {
    Q_OBJECT
public:
    // Subscribes to `game` and wires the renderer to it; the collaborators outlive it.
    TGamePresenter(TGame& game, TDisplay& display, IComputerPlayer& computer, IGameView& view,
                   QObject* parent);
    ~TGamePresenter() override;

    TTurnControl& Turn() { return turn_; }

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
    void StopGameClock() override { gameClock_.stop(); }
    uint32_t GameClockStartTick() const override { return gameStart_; }
    uint32_t TickCount() const override;
    bool GameClockRunning() const { return gameClock_.isActive(); }
    // The game clock runs again, still counting from the start of the game (an undo in a
    // finished game).
    void ResumeGameClock() { gameClock_.start(); }
    // Both clocks stop (the window closes).
    void StopClocks();

    void PlayDiskSound(int column) override { view_.PlayDiskSound(column); }

    // ---- IGameListener: a played move starts the animation clock, a finished one
    // sounds its disc from its column -----------------------------------------------------
    void MovePlayed(TSquare square, TSide side, const TFlips& flipped) override;
    void MoveDone(TSquare square, TSide side) override;

private:
    // ITurnListener
    void GameStarted() override;
    void RulesWanted() override { view_.ShowRules(); }
    void GameOver(const TGameOutcome& outcome) override { view_.ShowResult(outcome); }
    void GameLeft(TAbortReason why) override;
    void PeerMoved() override { view_.FlashTaskbar(); }

    void AnimationPulse();

    TGame& game_;
    TDisplay& display_;
    IGameView& view_;
    TTurnControl turn_;
    // The flip animation: ticks at least 26 ms apart, however early the system timer fires.
    QTimer animation_;
    bool animating_ = false;
    QElapsedTimer lastTick_;
    // The game clock, started with the game page; gameStart_ is its tick then.
    QTimer gameClock_;
    uint32_t gameStart_ = 0;
};
