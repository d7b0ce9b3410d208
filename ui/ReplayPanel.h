#pragma once
// A saved or imported game played again on the main board (the main window's page 2):
// the board and its flip animation, the disc sounds, the score, the gauge
// and the move number as in a game, with six buttons in the column where the chat button
// sits in a game: to the start, one move back, play on / stop, one move on, to the end.
// The arrow keys, Home, End and Space do the same; Esc and the Menu button go back to the
// menu. The replay plays on a game of its own with a board view of its own, which the
// presenter shows meanwhile: the running game is never touched.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <optional>
#include <string>

#include "GameBoardView.h"
#include "GameCtrl.h"
#include "GraphCtrl.h"
#include "Replay.h"
#include "pages/ReplayRequest.h"

class TfrmMain;
class TFlatButton;
class TGameAnnouncer;

class TReplayPanel : public QObject, private IAnimationListener {
    Q_OBJECT
public:
    TReplayPanel(TfrmMain& main, TGame& game, TDisplay& display);
    ~TReplayPanel() override;

    // The saved-games page (and the transcript page it leads to); a chosen game replays.
    void OpenSavedGames();
    // Starts replaying `request` at its start position (main window page 2).
    void Start(const TReplayRequest& request);
    // Back to the menu: the presenter shows the running game again, on an empty board.
    void Leave();
    bool Active() const { return replay_.has_value(); }

    // A key on page 2; true when it was the replay's.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // Steps; each finishes a running flip animation first.
    void First();
    void Back();
    void Forward();
    void Last();
    void TogglePlay();
    // Straight to step `step` (0 the start), the board at rest.
    void GoTo(int step);
    bool Playing() const { return playTimer_.isActive(); }
    int Step() const { return step_; }
    int Steps() const { return replay_ ? replay_->Steps() : 0; }
    const TReplayRequest& Request() const { return request_; }

    // The buttons show on page 2 only.
    void ShowFor(bool on);
    void ApplyTexts();
    std::array<TFlatButton*, 5> Buttons() const { return buttons_; }

private:
    // The end of a replayed move's animation: no turn flow follows.
    void AnimationEnded() override;
    void FinishAnimation();
    void RefreshStatus();
    void UpdateButtons();
    void PlayTick();
    int PauseMs() const;

    TfrmMain& main_;
    TGame& game_;  // the running game, shown again when the replay ends
    TGame shown_;  // the replayed game's position and names, on the program's settings
    TDisplay& display_;
    TGameBoardView board_;  // the replayed game's board view, shown while the replay runs
    std::array<TFlatButton*, 5> buttons_{};  // first, back, play, forward, last
    std::optional<TReplay> replay_;
    TReplayRequest request_;
    int step_ = 0;
    QTimer playTimer_;  // play on: checks for the end of each animation, then moves on
    QPointer<TGameAnnouncer> announcer_;  // tells the replayed game while it is shown
    qint64 restSince_ = -1;
};
