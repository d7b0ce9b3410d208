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
      turn_(game, this, this, this, &computer, nullptr),
      board_(game, [this] { return animating_; }) {
    game_.SetWindow(this);
    game_.SetComputer(&computer);
    // What a move shows: the board view's flips and mark, then the animation clock, the
    // drawing and the disc sound; the network link subscribes when network play exists.
    game_.AddListener(&board_);
    game_.AddListener(this);
    display_.Show(&board_);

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
    display_.Show(nullptr);
    game_.RemoveListener(this);
    game_.RemoveListener(&board_);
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
    // Each flipping disc of the shown board turns as far as the animation speed says; the
    // first tick that finds none flipping ends the animation. The board of this step is
    // drawn in either case.
    const int last = display_.LastFrameIndex();
    const bool running = shown_->View().Flips.Advance(
        FlipStep(game_.Settings().FAnimationSpeed, last), LastFlipFrame(last),
        [this](int column) { PlayDiskSound(column); });
    if (!running) animationEnded_->AnimationEnded();
    display_.DrawBoard();
}

// ---- the board -------------------------------------------------------------------------

void TGamePresenter::Show(TGameBoardView& board, IAnimationListener& ended) {
    shown_ = &board;
    animationEnded_ = &ended;
    display_.Show(shown_);
}

void TGamePresenter::FollowSettings() {
    board_.FollowSettings();
    if (shown_ != &board_) shown_->FollowSettings();
}

void TGamePresenter::ShowGame() { Show(board_, turn_); }

// ---- what the game reports -------------------------------------------------------------

void TGamePresenter::MovePlayed(TSquare, TSide, const TFlips&) { StartAnimationTimer(); }

void TGamePresenter::MoveDone(TSquare square, TSide) {
    display_.DrawBoard();
    display_.UpdateStatus();
    view_.PlayDiskSound(square.Col);
}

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
