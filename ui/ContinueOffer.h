#pragma once
// The menu's offer to continue the game left unfinished (TGameKeeper): the button
// btContinueGame below the menu's others while a game is kept, also right after the
// program starts, and F2. Continuing puts the game back as it was left: the players
// (a computer side at its level), the board, the side to move, the clock and the date.
#include <QObject>

class TfrmMain;
class TFlatButton;
class TGame;
class TGameKeeper;

class TContinueOffer : public QObject {
    Q_OBJECT
public:
    TContinueOffer(TfrmMain& main, TGame& game, TGameKeeper& keeper);

    // The button shows on the menu (page 0) while a game is kept.
    void ShowFor(int page);
    // F2 on the menu; true when it was that key.
    bool KeyDown(int key);
    // The kept game goes on (nothing happens when none is kept or the AI module can't be
    // loaded, which the module's own warning says).
    void Continue();
    void ApplyTexts();
    TFlatButton* Button() const { return button_; }

private:
    TfrmMain& main_;
    TGame& game_;
    TGameKeeper& keeper_;
    TFlatButton* button_ = nullptr;
};
