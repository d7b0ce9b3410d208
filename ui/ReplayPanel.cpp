#include "ReplayPanel.h"

#include <QDateTime>
#include <QLabel>
#include <cstdlib>

#include "FlatControls.h"
#include "GameAnalysis.h"
#include "GameAnnouncer.h"
#include "GameDate.h"
#include "LangText.h"
#include "MainWindow.h"
#include "OpeningLabel.h"
#include "PictureNames.h"
#include "UiData.h"
#include "WhileAlive.h"
#include "pages/PageText.h"
#include "pages/SavedGamesPage.h"
#include "pages/TranscriptPage.h"

namespace {

// The buttons, left to right, with the glyph of each (replay_glyphs: 0 to the start,
// 1 back, 2 play on, 3 stop, 4 on, 5 to the end).
struct TReplayButton {
    const char* name;
    int glyph;
    const char* hintKey;
    const char* builtInHint;
};
constexpr TReplayButton kButtons[5] = {
    {"btReplayFirst", 0, "REPLAYFIRSTHINT", "Do początku gry (Home)"},
    {"btReplayBack", 1, "REPLAYBACKHINT", "Jeden ruch wstecz (strzałka w lewo)"},
    {"btReplayPlay", 2, "REPLAYPLAYHINT", "Odtwarzanie dalszych ruchów lub zatrzymanie (spacja)"},
    {"btReplayNext", 4, "REPLAYNEXTHINT", "Jeden ruch dalej (strzałka w prawo)"},
    {"btReplayLast", 5, "REPLAYLASTHINT", "Do końca gry (End)"},
};
constexpr int kPauseGlyph = 3;
// The play timer's interval. A tick only asks whether the next move is due; the pause itself is
// measured by the clock in PlayTick.
constexpr int kPollMs = 40;

// The glyph in the button's text colour, so that it reads on every skin's buttons.
QImage Glyph(int index, const QColor& ink) {
    // ARGB32 holds one QRgb for each pixel, with the colour not multiplied by alpha, so the loop
    // can replace the colour and keep the alpha that gives the glyph its shape.
    QImage img = UiPictureFrame(pic::kReplayGlyphs, index).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgba(ink.red(), ink.green(), ink.blue(), qAlpha(line[x]));
    }
    return img;
}

// Counts squares along a row, column or diagonal as the larger of the two differences: from column
// 2, row 3 to column 5, row 6 it is 3.
int Distance(TSquare a, int col, int row) {
    return std::max(std::abs(a.Col - col), std::abs(a.Row - row));
}

}  // namespace

TReplayPanel::TReplayPanel(TfrmMain& main, TGame& game, TDisplay& display)
    : QObject(&main),
      main_(main),
      game_(game),
      shown_(game.Settings()),
      display_(display),
      board_(shown_, [this] { return main_.Presenter().AnimationTimerRunning(); }) {
    // Two people at this computer: the hover disc follows the side to move as in a game.
    for (TPlayer* p : {&shown_.FBlack, &shown_.FWhite}) {
        p->Kind = kLocal;
        p->Level = 0;
    }
    shown_.FBlack.Side = kBlack;
    shown_.FWhite.Side = kWhite;
    for (int i = 0; i < 5; ++i) {
        const TReplayButton& b = kButtons[i];
        TFlatButton* button =
            main_.MakeButton(b.name, 395 + 28 * i, 230, 24, 25, "", b.builtInHint);
        button->hide();
        buttons_[size_t(i)] = button;
    }
    auto click = [this](void (TReplayPanel::*step)()) {
        return [this, step] {
            main_.PlayClickSound();
            (this->*step)();
        };
    };
    connect(buttons_[0], &QAbstractButton::clicked, this, click(&TReplayPanel::First));
    connect(buttons_[1], &QAbstractButton::clicked, this, click(&TReplayPanel::Back));
    connect(buttons_[2], &QAbstractButton::clicked, this, click(&TReplayPanel::TogglePlay));
    connect(buttons_[3], &QAbstractButton::clicked, this, click(&TReplayPanel::Forward));
    connect(buttons_[4], &QAbstractButton::clicked, this, click(&TReplayPanel::Last));
    playTimer_.setInterval(kPollMs);
    connect(&playTimer_, &QTimer::timeout, this, &TReplayPanel::PlayTick);
}

TReplayPanel::~TReplayPanel() {
    // The announcer leaves the replayed game (the window is half gone: not asked).
    if (replay_ && announcer_) announcer_->Follow(game_);
}

void TReplayPanel::ApplyTexts() {
    for (int i = 0; i < 5; ++i)
        buttons_[size_t(i)]->setToolTip(QText(LanguageText(kButtons[i].hintKey)));
}

void TReplayPanel::ShowFor(bool on) {
    for (TFlatButton* b : buttons_) b->setVisible(on);
    if (on) UpdateButtons();
}

// ---- starting and leaving ------------------------------------------------------------

void TReplayPanel::OpenSavedGames() {
    main_.PlayClickSound();
    TfrmPopup* popup = main_.Popup();
    if (!popup) return;
    ShowSavedGames(*popup, WhileAlive(this, [this, popup](int result) {
        // A position chosen on the analysis page of a saved game.
        if (main_.Helpers().GameAnalysis().FollowJump()) return;
        if (result != mrOk) return;
        auto* page = popup->PageAs<TSavedGamesPage>(TPageId::SavedGames);
        if (!page) return;
        if (const auto request = page->TakeRequest()) Start(*request);
    }));
}

void TReplayPanel::Start(const TReplayRequest& request) {
    if (replay_) Leave();
    shown_.FBlack.Name = request.BlackName;
    shown_.FWhite.Name = request.WhiteName;
    // The replay's board view, the animation timer and the disc sounds follow the replayed
    // game, and the board shows its view.
    shown_.AddListener(&board_);
    shown_.AddListener(&main_.Presenter());
    main_.Helpers().Opening().Follow(shown_);
    announcer_ = &main_.Helpers().Announcer();
    announcer_->Follow(shown_);
    main_.Presenter().Show(board_, *this);
    request_ = request;
    replay_.emplace(request.Game);
    step_ = 0;
    main_.ChangeMPage(2);
    main_.ShowGameDate(request.Start > 0.0 ? QString::fromStdString(FormatGameDate(request.Start))
                                           : QString());
    GoTo(0);
}

void TReplayPanel::Leave() {
    playTimer_.stop();
    FinishAnimation();
    replay_.reset();
    step_ = 0;
    shown_.RemoveListener(&main_.Presenter());
    shown_.RemoveListener(&board_);
    main_.Helpers().Opening().Follow(game_);
    main_.Helpers().Announcer().Follow(game_);
    main_.Presenter().ShowGame();
    game_.ResetGame();
    display_.DrawBoard();
    main_.SetGauge(50);
    main_.ChangeMPage(0);
}

// ---- steps ---------------------------------------------------------------------------

void TReplayPanel::FinishAnimation() {
    if (!main_.Presenter().AnimationTimerRunning()) return;
    main_.Presenter().StopAnimationTimer();
    board_.View().Flips.Clear();
}

void TReplayPanel::GoTo(int step) {
    if (!replay_) return;
    FinishAnimation();
    step_ = std::clamp(step, 0, replay_->Steps());
    shown_.SetPosition(replay_->At(step_));
    board_.View().LastMove = replay_->LastMoveAt(step_);
    board_.FollowSettings();
    board_.View().Hover = TSquare{};
    display_.DrawBoard();
    RefreshStatus();
}

void TReplayPanel::First() {
    playTimer_.stop();
    GoTo(0);
}

void TReplayPanel::Last() {
    playTimer_.stop();
    GoTo(Steps());
}

void TReplayPanel::Forward() {
    if (!replay_ || step_ >= replay_->Steps()) {
        playTimer_.stop();
        UpdateButtons();
        return;
    }
    // The move as the game made it: the rules turn the discs, start the animation, sound
    // the disc and draw; the position before it is set first, so a step is always exact.
    FinishAnimation();
    shown_.SetPosition(replay_->At(step_));
    shown_.ApplyMove(replay_->MoveAt(step_ + 1), replay_->SideOf(step_ + 1));
    ++step_;
    RefreshStatus();
}

void TReplayPanel::Back() {
    if (!replay_ || step_ == 0) return;
    playTimer_.stop();
    FinishAnimation();
    const TPosition& from = replay_->At(step_);
    const TPosition& to = replay_->At(step_ - 1);
    const TSquare placed = replay_->MoveAt(step_);
    shown_.SetPosition(to);
    // The placed disc goes; the discs it turned turn back, the nearest first.
    bool flipping = false;
    for (const TSquare& sq : kAllSquares) {
        if (to.FBoard[sq] == kNone || to.FBoard[sq] == from.FBoard[sq]) continue;
        board_.View().Flips[sq] = TDiscFlip{true, 0, float(Distance(placed, sq.Col, sq.Row) - 1)};
        flipping = true;
    }
    --step_;
    board_.View().LastMove = replay_->LastMoveAt(step_);
    board_.FollowSettings();
    if (flipping) main_.Presenter().StartAnimationTimer();
    main_.PlayDiskSound(placed.Col);
    display_.DrawBoard();
    RefreshStatus();
}

void TReplayPanel::AnimationEnded() {
    main_.Presenter().StopAnimationTimer();
    board_.FollowPlayer();
}

void TReplayPanel::TogglePlay() {
    if (!replay_) return;
    if (playTimer_.isActive()) {
        playTimer_.stop();
    } else {
        // Play pressed at the end starts over from the first move.
        if (step_ >= replay_->Steps()) GoTo(0);
        restSince_ = QDateTime::currentMSecsSinceEpoch() - PauseMs();  // the first move at once
        playTimer_.start();
    }
    UpdateButtons();
}

int TReplayPanel::PauseMs() const {
    // The rest between two moves follows the animation speed (0 "None" .. 3 fastest).
    static constexpr int kPause[4] = {700, 450, 300, 200};
    // A setting above 3 uses the shortest pause, 200 ms.
    return kPause[std::min<int>(game_.Settings().FAnimationSpeed, 3)];
}

void TReplayPanel::PlayTick() {
    if (main_.Presenter().AnimationTimerRunning()) {
        restSince_ = -1;
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (restSince_ < 0) restSince_ = now;
    if (now - restSince_ < PauseMs()) return;
    restSince_ = -1;
    Forward();
    if (step_ >= Steps()) {
        playTimer_.stop();
        UpdateButtons();
    }
}

// ---- status --------------------------------------------------------------------------

void TReplayPanel::RefreshStatus() {
    // Score, gauge and the side to move as in a game; the names as the record has them
    // (longer than a player's name may be), the move shown out of the game's moves.
    display_.UpdateStatus();
    main_.Status().SetPlayerName(kBlack, request_.BlackName);
    main_.Status().SetPlayerName(kWhite, request_.WhiteName);
    main_.Status().SetGameTurn(FormatText(LanguageText("REPLAYMOVE"), {step_, Steps()}));
    UpdateButtons();
}

void TReplayPanel::UpdateButtons() {
    // A record without moves is at its start and its end at the same time, which disables all five
    // buttons.
    const bool atStart = step_ == 0, atEnd = step_ >= Steps();
    buttons_[0]->setEnabled(!atStart);
    buttons_[1]->setEnabled(!atStart);
    // Stays enabled at the end of the game, because TogglePlay then begins again from the start.
    buttons_[2]->setEnabled(Steps() > 0);
    buttons_[3]->setEnabled(!atEnd);
    buttons_[4]->setEnabled(!atEnd);
    for (int i = 0; i < 5; ++i) {
        // The middle button shows the stop glyph while the timer runs, so a change of the timer
        // must be followed by this method.
        const int glyph = i == 2 && playTimer_.isActive() ? kPauseGlyph : kButtons[i].glyph;
        buttons_[size_t(i)]->SetGlyph(Glyph(glyph, buttons_[size_t(i)]->FontColor()));
    }
}

// ---- keys ----------------------------------------------------------------------------

bool TReplayPanel::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Returns true when the key was used up. Without a replay no key is taken.
    if (!replay_) return false;
    // Arrows with Ctrl or Alt are left to others; Shift does not matter.
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    switch (key) {
        case Qt::Key_Left:
            if (plain) Back();
            return plain;
        case Qt::Key_Right:
            if (plain) {
                playTimer_.stop();
                Forward();
                UpdateButtons();
            }
            return plain;
        case Qt::Key_Home:
            First();
            return true;
        case Qt::Key_End:
            Last();
            return true;
        case Qt::Key_Space:
            TogglePlay();
            return true;
        case Qt::Key_Escape:
            main_.PlayClickSound();
            Leave();
            return true;
        case Qt::Key_E:
            if (modifiers & Qt::ControlModifier) {
                // Timers go on while the popup is open, so play would otherwise run on behind the
                // transcript. The key counts as used even when there is no popup.
                playTimer_.stop();
                if (TfrmPopup* popup = main_.Popup()) ShowTranscript(*popup, request_);
                return true;
            }
            return false;
        default:
            return false;
    }
}
