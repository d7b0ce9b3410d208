#pragma once
// A new game from a position of another game or one set up by hand ("play on from
// here"): the new-game page opens with the position attached, and its OK begins the game
// from it against the computer or a person at this computer. On the replay page the
// button btPlayOn (and the key P) take the position the replay shows; the analysis page
// and the position editor hand theirs in through Offer.
#include <QObject>

#include "pages/GivenStart.h"

class TfrmMain;
class TFlatButton;

class TPlayOn : public QObject {
    Q_OBJECT
public:
    explicit TPlayOn(TfrmMain& main);

    // The new-game page with `given` attached; a position that can't be played is refused
    // with a warning naming why. OK leaves the replay (or a game still shown) and begins.
    void Offer(const TGivenStart& given);
    // The position the replay shows, offered.
    void OfferReplayed();

    // The button shows on the replay page.
    void ShowFor(int page);
    // P on the replay page; true when it was this key.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    TFlatButton* Button() const { return btPlayOn_; }
    void ApplyTexts();

private:
    void Begin(const TGivenStart& given, int result);

    TfrmMain& main_;
    TFlatButton* btPlayOn_ = nullptr;
};
