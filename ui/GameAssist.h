#pragma once
// Help at the board during a game on this computer (the main window's page 1 without a
// remote side): taking moves back (btUndo where the chat button sits in a network game,
// and Ctrl+Z), a suggested move from the AI module shown for a moment (btHint beside it,
// and H), playing with the keyboard (the arrow keys move a cursor square over the board,
// Enter or Space plays it; the mouse keeps working and hides the cursor), and the game
// on the board as a transcript (Ctrl+E).
#include <QObject>
#include <QTimer>
#include <array>

#include "AI.h"
#include "GameCtrl.h"
#include "GraphCtrl.h"

class QWidget;
class TfrmMain;
class TFlatButton;

class TGameAssist : public QObject {
    Q_OBJECT
public:
    // `board` is the board control, whose cells the keyboard cursor names to screen readers.
    TGameAssist(TfrmMain& main, QWidget& board, TGame& game, TDisplay& display, TAIUnit& ai);

    // The buttons show on the game page of a game without a remote side; leaving the
    // page takes the cursor and the suggestion off the board.
    void ShowFor(bool on);
    // A key on page 1; true when it was one of these.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

    bool UndoAvailable() const;
    void Undo();
    void Hint();
    // The game on the board on the transcript page.
    void ExportGame();

    // The mouse moved over or pressed on the board: the cursor hides, a suggestion goes.
    void MouseOnBoard();

    // The keyboard cursor (invalid while hidden).
    TSquare Cursor() const { return shown_ ? cursor_ : TSquare{}; }
    void MoveCursor(int dCol, int dRow);
    void PlayCursor();
    // The suggested square while it shows.
    TSquare Suggestion() const;
    // How long a suggestion shows (ms).
    static constexpr int kHintMs = 1600;

    void ApplyTexts();
    std::array<TFlatButton*, 2> Buttons() const { return {btUndo_, btHint_}; }

private:
    // Draws the cursor; unless `always`, only when it or its faint disc changed.
    void DrawCursor(bool always = true);
    void ClearHint();
    void Poll();
    bool LocalToMove() const;
    // The running game's board view, which the presenter owns.
    TBoardView& View();

    TfrmMain& main_;
    QWidget& board_;
    TGame& game_;
    TDisplay& display_;
    TAIUnit& ai_;
    TFlatButton* btUndo_ = nullptr;
    TFlatButton* btHint_ = nullptr;
    TSquare cursor_{3, 3};
    bool shown_ = false;
    QTimer hintTimer_;
    QTimer poll_;  // keeps the undo button and the cursor's faint disc up to date
};
