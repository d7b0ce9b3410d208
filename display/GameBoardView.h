#pragma once
// The board view of one game, kept up to date from the game's reports: a played move
// starts its flips and is marked, a new board rewinds the flips, a reset or a jump ends
// them; the discs follow every report, and the faint disc of the person to move follows
// the turn outside animations; the last move's mark follows the settings.
#include <functional>

#include "BoardView.h"
#include "GameCtrl.h"
#include "GameListener.h"

class TGameBoardView : public IGameListener {
public:
    // `animating` says whether a flip animation runs now. The view does not subscribe
    // itself: its owner adds it to the game's listeners, before whoever draws on MoveDone.
    TGameBoardView(const TGame& game, std::function<bool()> animating);

    const TGame& Game() const { return game_; }
    TBoardView& View() { return view_; }
    const TBoardView& View() const { return view_; }
    // The faint disc is the side of the player to move when that player sits at this
    // computer, none otherwise.
    void FollowPlayer();
    // The last move's mark as the game's settings choose it (read at every report, and
    // again when the settings may have changed).
    void FollowSettings();

    // IGameListener
    void BoardStarted() override;
    void BoardCleared() override;
    void PositionSet() override;
    void MovePlayed(TSquare square, TSide side, const TFlips& flipped) override;
    void TurnChanged(TSide side) override;
    void MoveDone(TSquare square, TSide side) override;

private:
    const TGame& game_;
    std::function<bool()> animating_;
    TBoardView view_;
};
