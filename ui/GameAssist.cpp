/*
 * Gives the person at the board undo, hints, a keyboard cursor and a transcript of the game.
 * Buttons and keys lead to the same methods, which change the game and the marks in the
 * presenter's board view and then have the display redraw. ShowFor switches the whole on and off
 * with the page; while it is on, a timer runs Poll to bring the buttons and the cursor in line
 * with the game. Hints come back later through a callback, which checks that the position is still
 * the one asked about.
 */
#include "GameAssist.h"

#include <QLabel>

#include "BoardAccessible.h"
#include "FlatControls.h"
#include "LangText.h"
#include "MainWindow.h"
#include "PictureNames.h"
#include "Replay.h"
#include "UiData.h"
#include "Undo.h"
#include "pages/PageText.h"
#include "pages/TranscriptPage.h"

namespace {

constexpr uint8_t kHintLevel = 2;  // the strongest level ("Poziom 3")
constexpr int kPollMs = 200;

}  // namespace

TGameAssist::TGameAssist(TfrmMain& main, QWidget& board, TGame& game, TDisplay& display,
                         TAIUnit& ai)
    : QObject(&main), main_(main), board_(board), game_(game), display_(display), ai_(ai) {
    btUndo_ =
        main_.MakeButton("btUndo", 395, 230, 66, 25, "Cofnij",
                         "Cofnięcie ostatniego ruchu wraz z odpowiedziami komputera (Ctrl+Z)");
    btUndo_->SetGlyph(UiPicture(pic::kUndoGlyph));
    btHint_ = main_.MakeButton("btHint", 465, 230, 66, 25, "Rada",
                               "Pokazanie na planszy dobrego ruchu dla Ciebie (H)");
    btHint_->SetGlyph(UiPicture(pic::kHintGlyph));
    btUndo_->hide();
    btHint_->hide();
    connect(btUndo_, &QAbstractButton::clicked, this, [this] {
        main_.PlayClickSound();
        Undo();
    });
    connect(btHint_, &QAbstractButton::clicked, this, [this] {
        main_.PlayClickSound();
        Hint();
    });
    // Single shot, so one timeout takes the hint away; starting it again for a newer hint gives
    // that one the full kHintMs.
    hintTimer_.setSingleShot(true);
    connect(&hintTimer_, &QTimer::timeout, this, [this] { ClearHint(); });
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &TGameAssist::Poll);
}

void TGameAssist::ApplyTexts() {
    btUndo_->setText(QText(LanguageText("BTUNDO")));
    btUndo_->setToolTip(QText(LanguageText("BTUNDOHINT")));
    btHint_->setText(QText(LanguageText("BTHINT")));
    btHint_->setToolTip(QText(LanguageText("BTHINTHINT")));
}

void TGameAssist::ShowFor(bool on) {
    btUndo_->setVisible(on);
    btHint_->setVisible(on);
    if (on) {
        // Run once by hand, or the buttons would keep their old state until the first tick, 200 ms
        // later.
        Poll();
        poll_.start();
        return;
    }
    poll_.stop();
    // A suggestion still being worked out belongs to the page being left.
    ai_.CancelSuggestion();
    if (shown_) main_.ShowSquareName(QString());
    // cursor_ itself keeps its square, so the cursor can come back there later.
    shown_ = false;
    hintTimer_.stop();
    // The cursor's frame and the hint leave the board with the game page.
    const bool marked = View().Cursor.Valid() || View().Hint.Valid();
    View().Cursor = TSquare{};
    View().Hint = TSquare{};
    // Read before the marks were cleared; without a mark there is nothing to redraw.
    if (marked) display_.DrawBoard();
}

TBoardView& TGameAssist::View() { return main_.Presenter().Board().View(); }

TSquare TGameAssist::Suggestion() const { return main_.Presenter().Board().View().Hint; }

// False as well when there is no current player, while a flip is still animated and in a network
// game. Hint relies on this check before it uses CurrentPlayer().
bool TGameAssist::LocalToMove() const {
    const TPlayer* p = game_.CurrentPlayer();
    return p && p->Kind == kLocal && !game_.GameEnded() &&
           !main_.Presenter().AnimationTimerRunning() && !game_.IsNetworkGame();
}

void TGameAssist::Poll() {
    btUndo_->setEnabled(UndoAvailable());
    btHint_->setEnabled(LocalToMove());
    // Passing false keeps the timer from redrawing the board five times a second when nothing has
    // changed.
    if (shown_) DrawCursor(false);
}

// ---- undo ----------------------------------------------------------------------------

bool TGameAssist::UndoAvailable() const {
    return main_.FPage == 1 && FindUndoStep(game_).has_value();
}

void TGameAssist::Undo() {
    if (!UndoAvailable()) return;
    // A flip that still runs ends here; the computer's reply it would bring never comes,
    // nor one it is thinking about now.
    main_.Presenter().StopAnimationTimer();
    game_.CancelComputerMove();
    ai_.CancelSuggestion();
    // The step is looked up after the stops above, from the game as it then stands, and not
    // carried over from the check at the top.
    const auto step = FindUndoStep(game_);
    if (!step) return;
    game_.SetPosition(step->Position);
    ClearHint();
    View().LastMove = step->LastMove;
    // The hover square was judged against the position just left; DrawCursor below works it out
    // again if the cursor shows.
    View().Hover = TSquare{};
    main_.Presenter().Board().FollowPlayer();
    // A finished game goes on: its clock runs again from where the game began.
    if (!main_.Presenter().GameClockRunning()) main_.Presenter().ResumeGameClock();
    display_.DrawBoard();
    display_.UpdateStatus();
    if (shown_) DrawCursor();
    Poll();
}

// ---- hint ----------------------------------------------------------------------------

void TGameAssist::Hint() {
    if (!LocalToMove()) return;
    // The module thinks on its own thread; the suggestion shows when it comes, unless the
    // position has changed meanwhile.
    const TSide side = game_.CurrentPlayer()->Side;
    // A copy, to compare with the position when the answer arrives. If the person plays a move
    // meanwhile, the two differ and the answer is dropped.
    const TPosition asked = game_.Position();
    ai_.RequestSuggestion(side, kHintLevel, [this, asked](std::optional<TSquare> sq) {
        if (!LocalToMove() || !(game_.Position() == asked)) return;
        // An empty answer means no square to show, so a message takes its place and the timer is
        // not started.
        if (!sq) {
            main_.ShowHint(QText(LanguageText("HINTNONE")));
            return;
        }
        main_.Presenter().Board().FollowPlayer();
        View().Hint = *sq;
        display_.DrawBoard();
        hintTimer_.start(kHintMs);
    });
}

void TGameAssist::ClearHint() {
    hintTimer_.stop();
    // Callers need not know whether a hint shows: without one the board is not redrawn.
    if (!View().Hint.Valid()) return;
    View().Hint = TSquare{};
    display_.DrawBoard();
}

// ---- keyboard play -------------------------------------------------------------------

void TGameAssist::MouseOnBoard() {
    ClearHint();
    if (!shown_) return;
    shown_ = false;
    View().Cursor = TSquare{};
    display_.DrawBoard();
}

void TGameAssist::MoveCursor(int dCol, int dRow) {
    // The first arrow key only brings the cursor up, and its direction is ignored; the next one
    // moves it. With no earlier square and no mouse position it appears at column 3, row 3.
    if (!shown_) {
        // Back where it was, or where the mouse was last.
        if (main_.FLastHoverSquare.Valid()) cursor_ = main_.FLastHoverSquare;
        shown_ = true;
    } else {
        // The cursor stops at the edge and does not wrap: from column 7, a step right gives 8,
        // which is cut back to 7.
        cursor_.Col = std::clamp(cursor_.Col + dCol, 0, 7);
        cursor_.Row = std::clamp(cursor_.Row + dRow, 0, 7);
    }
    DrawCursor();
    NotifyCellFocus(&board_, cursor_);
}

// The view's Cursor and Hover hold what was last drawn, so comparing them with the new values
// tells whether a redraw is due.
void TGameAssist::DrawCursor(bool always) {
    // Framed wherever it is; on a square the person to move may play, the faint disc of
    // the hover square as well.
    const TPlayer* p = game_.CurrentPlayer();
    // The animation timer counts too: during a flip the disc is off, and once it ends, a later
    // Poll finds the square legal, sees that Hover differs and draws the disc.
    const bool legal = p && p->Kind == kLocal && !main_.Presenter().AnimationTimerRunning() &&
                       game_.Position().IsLegal(cursor_, p->Side);
    const TSquare hover = legal ? cursor_ : TSquare{};
    if (!always && View().Cursor == cursor_ && View().Hover == hover) return;
    View().Cursor = cursor_;
    View().Hover = hover;
    display_.DrawBoard();
    main_.ShowSquareName(QString::fromStdString(SquareName(cursor_)));
}

void TGameAssist::PlayCursor() {
    if (!shown_) return;
    ClearHint();
    // The same way as a press of the left mouse button on the square.
    main_.Turn().LocalMove(cursor_);
    // The move may have changed which squares are legal, so the disc is judged anew at once
    // instead of at the next tick.
    DrawCursor();
}

// ---- keys ----------------------------------------------------------------------------

bool TGameAssist::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!plain) return false;
            // Columns grow to the right and rows downwards: Left gives (-1, 0) and Down gives (0,
            // 1).
            MoveCursor(key == Qt::Key_Left    ? -1
                       : key == Qt::Key_Right ? 1
                                              : 0,
                       key == Qt::Key_Up     ? -1
                       : key == Qt::Key_Down ? 1
                                             : 0);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Without a visible cursor there is no square to play, so these keys are not taken.
            if (!plain || !shown_) return false;
            PlayCursor();
            return true;
        case Qt::Key_Z:
            if (!ctrl || game_.IsNetworkGame()) return false;
            main_.PlayClickSound();
            Undo();
            return true;
        case Qt::Key_H:
            if (!plain || game_.IsNetworkGame()) return false;
            main_.PlayClickSound();
            Hint();
            return true;
        case Qt::Key_E:
            // Export has no network check, unlike undo and hint. The click is left to ExportGame,
            // which plays it only when there is a popup and a game to show.
            if (!ctrl) return false;
            ExportGame();
            return true;
        default:
            return false;
    }
}

void TGameAssist::ExportGame() {
    TfrmPopup* popup = main_.Popup();
    const auto game = ReplayRequestOfGame(game_);
    if (!popup || !game) return;
    main_.PlayClickSound();
    ShowTranscript(*popup, *game);
}
