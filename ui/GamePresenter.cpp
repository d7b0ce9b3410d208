#include "GamePresenter.h"

#include <chrono>

namespace {

constexpr int kAnimationInterval = 26;  // ms between flip-animation ticks
constexpr int kGameClockInterval = 1000;

}  // namespace

TGamePresenter::TGamePresenter(TGame& game, TDisplay& display, IComputerPlayer& computer,
                               IGameView& view, QObject* parent)
    : QObject(parent),
      game_(game),
      display_(display),
      view_(view),
      turn_(game, this, &display, this, &computer, nullptr) {
    game_.SetWindow(this);
    game_.SetComputer(&computer);
    // What a move shows: the renderer's flips and drawing, then the animation clock and the
    // disc sound; the network link subscribes when network play exists.
    game_.AddListener(&display_);
    game_.AddListener(this);
    display_.SetWindow(this);
    display_.SetAnimationListener(&turn_);

    animation_.setTimerType(Qt::PreciseTimer);
    animation_.setInterval(kAnimationInterval);
    connect(&animation_, &QTimer::timeout, this, &TGamePresenter::AnimationPulse);
    gameClock_.setInterval(kGameClockInterval);
    ticks_ = [] {
        using namespace std::chrono;
        return uint32_t(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    connect(&gameClock_, &QTimer::timeout, this, [this] { view_.ShowGameTime(clock_.Reading()); });
}

TGamePresenter::~TGamePresenter() {
    StopClocks();
    display_.SetWindow(nullptr);
    display_.SetAnimationListener(nullptr);
    game_.RemoveListener(this);
    game_.RemoveListener(&display_);
    game_.SetWindow(nullptr);
    game_.SetComputer(nullptr);
}

void TGamePresenter::StopClocks() {
    StopAnimationTimer();
    gameClock_.stop();
    clock_.Pause();
}

// ---- the game clock --------------------------------------------------------------------

void TGamePresenter::StopGameClock() {
    const bool wasOn = gameClock_.isActive();
    gameClock_.stop();
    clock_.Pause();
    if (wasOn) view_.ShowGameTime(clock_.Reading());
}

void TGamePresenter::ResumeGameClock() {
    gameClock_.start();
    if (!rulesOpen_) clock_.Resume();
}

void TGamePresenter::ContinueGameClock(uint32_t playedMs) {
    clock_.Start(playedMs);
    gameClock_.start();
    view_.ShowGameTime(clock_.Reading());
}

void TGamePresenter::RulesWanted() {
    // Reading the rules is not playing: the clock waits for them to close.
    rulesOpen_ = true;
    clock_.Pause();
    view_.ShowRules([this] {
        if (!rulesOpen_) return;
        rulesOpen_ = false;
        if (gameClock_.isActive()) clock_.Resume();
    });
}

// ---- the animation clock ---------------------------------------------------------------

void TGamePresenter::StartAnimationTimer() {
    if (animating_) return;
    animating_ = true;
    lastTick_.start();
    animation_.start();
}

void TGamePresenter::StopAnimationTimer() {
    animating_ = false;
    animation_.stop();
}

void TGamePresenter::AnimationPulse() {
    // A tick that fires early waits for the rest of the interval.
    if (!animating_) return;
    const qint64 elapsed = lastTick_.elapsed();
    if (elapsed < kAnimationInterval) {
        QTimer::singleShot(int(kAnimationInterval - elapsed), Qt::PreciseTimer, this, [this] {
            if (animating_ && lastTick_.elapsed() >= kAnimationInterval) AnimationTick();
        });
        return;
    }
    AnimationTick();
}

void TGamePresenter::AnimationTick() {
    lastTick_.restart();
    display_.AnimationTick();
}

// ---- what the game reports -------------------------------------------------------------

void TGamePresenter::MovePlayed(TSquare, TSide, const TFlips&) { StartAnimationTimer(); }

void TGamePresenter::MoveDone(TSquare square, TSide) { view_.PlayDiskSound(square.Col); }

void TGamePresenter::GameStarted() {
    rulesOpen_ = false;
    clock_.Start();
    gameClock_.start();
    view_.ShowGamePage();
}

void TGamePresenter::GameLeft(TAbortReason) {
    gameClock_.stop();
    clock_.Pause();
    view_.ShowMenuPage();
}
