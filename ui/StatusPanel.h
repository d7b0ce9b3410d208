#pragma once
// The status column of the game and replay pages: the score plate with each side's points
// and the marker over the side to move, the players' kinds and names, the gauge of black's
// share of the discs, the game clock and the move number. The renderer fills it through
// IStatusView, together with the board control it draws into.
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "GraphCtrl.h"

class TDisplay32;
class TFlatProgressBar;

class TStatusPanel : public IStatusView {
public:
    // The controls are made on `window`; `kindsKnown` says whether the game shown knows
    // who played (a replayed saved game keeps only the names).
    TStatusPanel(QWidget& window, TDisplay32& board, std::function<bool()> kindsKnown);

    // The pictures of ui.dat: the marker, the score plate, the three kind icons.
    void LoadPictures();
    // The column shows on the game and the replay pages.
    void ShowFor(bool on);
    // The clock line: the game's time, or a replayed game's date.
    void ShowTime(const QString& text);
    // The icon of a kind of player (0 local, 1 computer, 2 remote); null for another.
    QPixmap PlayerKindIcon(int kind) const;

    // IStatusView
    void SetPlayerName(TSide side, const TUiText& text) override;
    void SetPlayerKindIcon(TSide side, TPlayerKind kind) override;
    void SetGauge(int percent) override;
    void SetActivePlayerLeft(int x) override;
    void SetPoints(TSide side, const TUiText& text) override;
    void SetGameTurn(const TUiText& text) override;
    void SetClientSize(int w, int h) override;
    TBitmap32& BoardBuffer() override;
    TBitmap32* ScreenBoardBuffer() override;
    void RepaintBoard() override;

private:
    QWidget& window_;
    TDisplay32& board_;
    std::function<bool()> kindsKnown_;
    QLabel* imActivePlayer_;
    QLabel* imResult_;
    QLabel* lbPointsBlack_;
    QLabel* lbPointsWhite_;
    QLabel* imPlayerBlack_;
    QLabel* imPlayerWhite_;
    QLabel* lbPlayerBlackName_;
    QLabel* lbPlayerWhiteName_;
    TFlatProgressBar* gauge_;
    QLabel* lbGameTime_;
    QLabel* lbGameTurn_;
    std::array<QPixmap, 3> kindIcons_;  // imPlayerType: 0 local, 1 computer, 2 remote
};
