#pragma once
// The values of the legal moves on the board, switched on and off with btValues and the
// key V during a game on this computer (while a person here is to move) and in a replay.
// The values are asked on the module's thread whenever the board comes to rest in a new
// position; an answer for a position that is no longer on the board is dropped.
#include <QObject>
#include <QTimer>
#include <optional>

#include "AnalysisSource.h"
#include "Replay.h"

class QWidget;
class TfrmMain;
class TFlatButton;
class TGame;
class TMoveValuesOverlay;

class TBoardValues : public QObject {
    Q_OBJECT
public:
    // The values are drawn over `board`, the board control.
    TBoardValues(TfrmMain& main, QWidget& board, TGame& game);

    // The main window's page changed: the button shows on a game page without a remote side
    // and on the replay page; elsewhere the values leave the board.
    void ShowFor(int page);
    // V on pages 1 and 2; true when it was this key.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

    void SetOn(bool on);
    void Toggle() { SetOn(!on_); }
    bool On() const { return on_; }
    // Compares the board with the values shown or asked for and asks anew when needed
    // (the window does this every 150 ms while the values are on).
    void Refresh();

    TMoveValuesOverlay& Overlay() const { return *overlay_; }
    TFlatButton* Button() const { return btValues_; }
    void ApplyTexts();

private:
    // The position on the board: the game's, or the replay's while one is shown.
    const TPosition& Looked() const;
    // Whether values are wanted for the position now on the board.
    bool Wanted(const TPosition& pos) const;
    void Answer(const TPosition& asked, const TValuesReply& reply);

    TfrmMain& main_;
    TGame& game_;
    TFlatButton* btValues_ = nullptr;
    TMoveValuesOverlay* overlay_ = nullptr;
    int page_ = 0;
    bool on_ = false;
    std::optional<TPosition> asked_, shown_;
    QTimer poll_;
};
