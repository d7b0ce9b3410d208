#pragma once
// What a player who does not see the board hears of the game: each move (who played
// where and how many discs it turned), a pass, the score, the end of the game and a game
// ended early (the computer player failed, the peer left, the link broke, the person here
// left it), told
// in the game's language through the accessibility events of an announcement line, and
// the board's cells told when their names change. It listens to the game's reports.
//
// Qt 6.4 has no announcement event, and its AT-SPI bridge drops QAccessible::Alert. So
// each announcement is told three ways:
//   - the announcement line (role status bar, an unpainted one-pixel control) takes the
//     text as its name: AT-SPI object:property-change:accessible-name. Orca reads the
//     line on its "read status bar" command (Orca+KP_Enter twice in the desktop layout);
//   - the cell with the accessible focus (the keyboard cursor's) takes the text as its
//     description: object:property-change:accessible-description, which Orca speaks at
//     once for the object with the focus;
//   - QAccessible::Alert on the line, for bridges that present alerts (Windows plays the
//     alert sound; AT-SPI ignores it in Qt 6.4).
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

#include "GameCtrl.h"
#include "GameListener.h"

// The unpainted control whose accessible name is the latest announcement.
class TAnnouncementLine : public QWidget {
    Q_OBJECT
public:
    explicit TAnnouncementLine(QWidget* parent);
    const QString& Text() const { return text_; }
    // The text becomes the line's name; NameChanged and Alert are sent.
    void Announce(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    QString text_;
};

class TGameAnnouncer : public QObject, public IGameListener {
    Q_OBJECT
public:
    // Listens to `game` from now on; the line is made on `window`, the cells are those
    // of `board` (registered with RegisterAccessibleBoard).
    TGameAnnouncer(TGame& game, QWidget* window, QWidget* board);
    ~TGameAnnouncer() override;

    // Listens to `game` instead, the game the board shows now (a replay's, and the
    // running game again after it): where it stands is told, and the cells that changed.
    void Follow(TGame& game);

    const QString& LastAnnouncement() const { return line_->Text(); }

    // ---- IGameListener ----------------------------------------------------------------
    void BoardStarted() override;
    void BoardCleared() override;
    void PositionSet() override;
    void MovePlayed(TSquare square, TSide side, const TFlips& flipped) override;
    void TurnChanged(TSide side) override;
    void MoveDone(TSquare square, TSide side) override;
    void GameAborted(TAbortReason why) override;

private:
    // A move between its MovePlayed and its MoveDone. The computer's reply may be played
    // inside a move's hand-over, so moves nest; each is told in the order it was played.
    struct TMoveNews {
        TSquare square;
        TSide side = kNone;
        int flipped = 0;
        int handOvers = 0;  // TurnChanged reports: two when the other side passed
        bool done = false;
        QString text;
    };
    // The announcement of the moves done (after those since the person here last moved),
    // followed by the score or the game's end, once the outermost move is done.
    void TellMoves();
    QString ScoreOrEnd() const;
    void Tell(const QString& text);
    // Names of the cells that changed since they were last told.
    void TellCells();

    TGame* game_;
    QWidget* board_;
    TAnnouncementLine* line_;
    std::vector<TMoveNews> moves_;
    QStringList history_;  // the moves told since the person here last moved
    std::array<QString, 64> cellNames_;
};
