#pragma once
// The game's helpers, which the game window owns and hands out: undo, hint and keyboard
// play; the replay of a saved game; the named opening and the opening drills (with the
// values of their own module); game analysis and the values of the moves on the board; a
// new game from a shown position and the position editor; the unfinished game kept and the
// menu's offer to continue it; the game's news for screen readers. The presenter is made
// among them, since the drills are its computer player and the keeper reads its clock.
//
// They are made in one fixed order: their buttons take the window's tab order from it,
// and the opening label, the drills, the presenter, the announcer and the keeper hear the
// game's reports in it. The helpers that are QObjects are children of the window and go
// with it; network play goes first, then the presenter, which holds the turn control.
#include <Qt>
#include <memory>
#include <vector>

class QLabel;
class TAIUnit;
class TContinueOffer;
class TDisplay;
class TDisplay32;
class TFlatButton;
class TGame;
class TGameAnalysis;
class TGameAnnouncer;
class TGameAssist;
class TGameKeeper;
class TGamePresenter;
class TModuleAnalysis;
class TOpeningCoach;
class TOpeningLabel;
class TPlayOn;
class TPositionEditor;
class TReplayPanel;
class TBoardValues;
class TfrmMain;
class TfrmPopup;
class TNetUi;
class TUDPServer;

class TGameHelpers {
public:
    // The labels are the window's: the named opening reached, and the balanced opening or
    // the line practised.
    TGameHelpers(TfrmMain& main, TDisplay32& board, TGame& game, TDisplay& display, TAIUnit& ai,
                 QLabel& openingLabel, QLabel& drillLabel);
    ~TGameHelpers();
    TGameHelpers(const TGameHelpers&) = delete;
    TGameHelpers& operator=(const TGameHelpers&) = delete;

    TGamePresenter& Presenter() { return *presenter_; }
    TGameAssist& Assist() { return *assist_; }
    TReplayPanel& Replay() { return *replay_; }
    TOpeningLabel& Opening() { return *opening_; }
    TGameAnnouncer& Announcer() { return *announcer_; }
    TOpeningCoach& Coach() { return *coach_; }
    TGameAnalysis& GameAnalysis() { return *analysis_; }
    TBoardValues& Values() { return *values_; }
    TPlayOn& PlayOn() { return *playOn_; }
    TPositionEditor& PositionEditor() { return *editor_; }
    TGameKeeper& Keeper() { return *keeper_; }
    TContinueOffer& ContinueOffer() { return *continue_; }

    // The language texts on the helpers' buttons and labels.
    void ApplyTexts();
    // Each helper's share of a window page (0 menu, 1 game, 2 replay of a saved game).
    void ShowFor(int page);
    // The helpers' keys on that page, ahead of the window's own; true when one took it.
    bool KeyDown(int page, int key, Qt::KeyboardModifiers modifiers);
    // The helpers' buttons, which the skin's control table does not name.
    std::vector<TFlatButton*> Buttons() const;
    // Network play, which exists with the popup, and the LAN search object of the run
    // (without one the helpers make their own).
    void StartNetwork(TfrmPopup& popup, TUDPServer* discovery);
    TNetUi* Net() const { return net_.get(); }

    // The window closes on that page: a game left there is kept, the clocks stop, a
    // replay ends.
    void Close(int page);

private:
    TfrmMain& main_;
    TGame& game_;
    TAIUnit& ai_;
    std::unique_ptr<TOpeningLabel> opening_;
    TGameAssist* assist_ = nullptr;
    TReplayPanel* replay_ = nullptr;
    TGameAnalysis* analysis_ = nullptr;
    TPlayOn* playOn_ = nullptr;
    TPositionEditor* editor_ = nullptr;
    TBoardValues* values_ = nullptr;
    // The drills (OpeningCoach.h): the game's computer player in front of the module host,
    // with the values of their own module for the cost of a move.
    std::unique_ptr<TModuleAnalysis> drillValues_;
    std::unique_ptr<TOpeningCoach> coach_;
    TGamePresenter* presenter_ = nullptr;
    TGameAnnouncer* announcer_ = nullptr;
    std::unique_ptr<TGameKeeper> keeper_;
    TContinueOffer* continue_ = nullptr;
    std::unique_ptr<TUDPServer> ownDiscovery_;
    std::unique_ptr<TNetUi> net_;
};
