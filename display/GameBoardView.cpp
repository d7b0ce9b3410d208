/*
 * Copies the game's position into the view at each report and adjusts flips, last move and hover
 * to suit the event. A started board lets running flips go on, while a cleared board or a set
 * position stops them. The settings are read again when a board starts or is cleared, a position
 * is set or a move is played.
 */
#include "GameBoardView.h"

TGameBoardView::TGameBoardView(const TGame& game, std::function<bool()> animating)
    : game_(game), animating_(std::move(animating)) {
    view_.Position = game_.Position();
    FollowSettings();
}

void TGameBoardView::FollowSettings() {
    view_.LastMoveMark = game_.Settings().FShowMarks ? TLastMoveMark::Shown : TLastMoveMark::Hidden;
}

void TGameBoardView::FollowPlayer() {
    const TPlayer* p = game_.CurrentPlayer();
    view_.LocalToMove = p != nullptr && p->Kind == kLocal ? p->Side : kNone;
}

void TGameBoardView::BoardStarted() {
    FollowSettings();
    view_.Position = game_.Position();
    view_.Flips.Rewind();
    view_.LastMove = TSquare{};
}

void TGameBoardView::BoardCleared() {
    FollowSettings();
    view_.Position = game_.Position();
    view_.Flips.Clear();
    view_.LastMove = TSquare{};
    view_.Hover = TSquare{};
}

void TGameBoardView::PositionSet() {
    FollowSettings();
    view_.Position = game_.Position();
    view_.Flips.Clear();
}

void TGameBoardView::MovePlayed(TSquare square, TSide, const TFlips& flipped) {
    view_.Position = game_.Position();
    view_.Flips.Start(square, flipped);
    view_.LastMove = square;
    FollowSettings();
}

// While an animation runs, LocalToMove keeps its old value until FollowPlayer is called again. An
// empty animating_ counts as no animation.
void TGameBoardView::TurnChanged(TSide) {
    view_.Position = game_.Position();
    // During an animation the faint disc waits for its end.
    if (!(animating_ && animating_())) FollowPlayer();
}

void TGameBoardView::MoveDone(TSquare, TSide) { view_.Position = game_.Position(); }
