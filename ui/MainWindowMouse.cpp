// The mouse on the game window's board: the square under it named beside the board, the
// faint disc on a square the person to move may play, the hourglass while the other side
// thinks, and a press of the left button as the move on its square.
#include <QApplication>
#include <QCursor>

#include "GameAssist.h"
#include "MainWindow.h"

bool TfrmMain::PointerOverBoard() const { return QApplication::widgetAt(QCursor::pos()) == board_; }

void TfrmMain::Display32MouseMove(int x, int y) {
    // Covered, or the pointer is elsewhere: no square.
    if (!PointerOverBoard()) {
        lbCurPos_->clear();
        Presenter().Board().View().Hover = TSquare{-1, -1};
        return;
    }
    // A new square under the mouse (positions left of or above the board are none).
    if (x >= 0 && y >= 0) {
        const int col = x / kSquareSize, row = y / kSquareSize;
        if (col != FLastHoverSquare.Col || row != FLastHoverSquare.Row) {
            lbCurPos_->setText(QStringLiteral("%1%2").arg(QChar(char16_t('A' + col))).arg(row + 1));
            helpers_->Assist().MouseOnBoard();  // the mouse takes over from the keyboard cursor
            if (Presenter().AnimationTimerRunning()) return;
            TPlayer* p = game_.CurrentPlayer();
            if (p && FPage != 2) {  // a replay shows no square to play
                const bool legal =
                    p->Kind == kLocal && game_.Position().IsLegal(TSquare(col, row), p->Side);
                Presenter().Board().View().Hover = legal ? TSquare{col, row} : TSquare{-1, -1};
                display_.DrawBoard();
            }
            FLastHoverSquare = TSquare{col, row};
        }
    }
    // Off the board: no hover square.
    if (x < 0 || y < 0) {
        Presenter().Board().View().Hover = TSquare{-1, -1};
        display_.DrawBoard();
    }
    // The hourglass while the computer or the peer is to move during a game.
    const TPlayer* p = game_.CurrentPlayer();
    const Qt::CursorShape shape =
        p && Presenter().GameClockRunning() && p->Kind != kLocal ? Qt::WaitCursor : Qt::ArrowCursor;
    if (board_->cursor().shape() != shape) board_->setCursor(shape);
}

void TfrmMain::Display32MouseDown(int x, int y, bool leftButton) {
    if (FPage == 2) return;  // a replayed game is watched, not played
    helpers_->Assist().MouseOnBoard();
    // A press of another button, or outside the board, plays nothing.
    if (!leftButton || x < 0 || y < 0 || x >= kBoardPixels || y >= kBoardPixels) return;
    Presenter().LocalMove(TSquare{x / kSquareSize, y / kSquareSize});
}
