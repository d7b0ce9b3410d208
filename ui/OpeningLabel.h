#pragma once
// The name of the opening the game on the board has reached, on one line under the move
// number of the status area (the whole line in its hint where a long name is cut): during play, after an undo and in the replay (whose game of its own it
// follows while the replay shows). It follows the game's reports and shows nothing on
// the menu's empty board or before a named opening is reached.
#include "Cp1250.h"
#include "GameCtrl.h"
#include "GameListener.h"
#include "UiText.h"

class QLabel;
struct TNamedOpening;

// An opening's name in the current language: the language file's text for "OPENING-" and
// its key, else the name as players use it; only the first of several names (those after
// " / " are other names for the same line).
TUiText OpeningName(const TNamedOpening& opening);
// The line "Opening: Tiger" for the longest named opening a game reached (the name alone
// in a language without the line's text); empty for none.
TUiText OpeningLine(const TNamedOpening* opening);

class TOpeningLabel : public IGameListener {
public:
    // Subscribes to `game` until destroyed or told to follow another; `label` must
    // outlive this.
    TOpeningLabel(TGame& game, QLabel& label);
    ~TOpeningLabel() override;
    TOpeningLabel(const TOpeningLabel&) = delete;
    TOpeningLabel& operator=(const TOpeningLabel&) = delete;

    // From now on the opening of `game` (which must outlive this or be followed no more).
    void Follow(TGame& game);
    // Shows the opening of the game's position (again, e.g. in a new language).
    void Show();

    void BoardStarted() override { Show(); }
    void BoardCleared() override { Show(); }
    void PositionSet() override { Show(); }
    void MoveDone(TSquare, TSide) override { Show(); }

private:
    TGame* game_;
    QLabel& label_;
};
