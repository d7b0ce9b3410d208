#include "GameAnnouncer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>
#include <algorithm>

#include "BoardAccessible.h"
#include "LangText.h"
#include "pages/PageText.h"

namespace {

// The announcement line as a status bar whose name is the latest announcement.
class TAnnouncementLineAccessible : public QAccessibleWidget {
public:
    explicit TAnnouncementLineAccessible(TAnnouncementLine* line)
        : QAccessibleWidget(line, QAccessible::StatusBar) {}
    QString text(QAccessible::Text t) const override {
        const auto* line = static_cast<const TAnnouncementLine*>(widget());
        // Before the first announcement, what the line is for.
        if (t == QAccessible::Name)
            return line->Text().isEmpty() ? QText(LanguageText("A11YNEWS")) : line->Text();
        if (t == QAccessible::Description) return QText(LanguageText("A11YNEWS"));
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* LineFactory(const QString&, QObject* object) {
    if (auto* line = qobject_cast<TAnnouncementLine*>(object))
        return new TAnnouncementLineAccessible(line);
    return nullptr;
}

}  // namespace

TAnnouncementLine::TAnnouncementLine(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(LineFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("lbAnnouncement"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(1, 1);
}

void TAnnouncementLine::Announce(const QString& text) {
    text_ = text;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

TGameAnnouncer::TGameAnnouncer(TGame& game, QWidget* window, QWidget* board)
    : QObject(window), game_(&game), board_(board), line_(new TAnnouncementLine(window)) {
    // Inside the board's lower right corner, where the window's shape always holds it.
    line_->move(board->geometry().bottomRight() - QPoint(1, 1));
    game_->AddListener(this);
}

TGameAnnouncer::~TGameAnnouncer() { game_->RemoveListener(this); }

void TGameAnnouncer::Follow(TGame& game) {
    if (&game == game_) return;
    game_->RemoveListener(this);
    game_ = &game;
    game_->AddListener(this);
    ShowAccessibleBoardGame(board_, game);
    moves_.clear();
    history_.clear();
    TellCells();
}

void TGameAnnouncer::GameAborted(TAbortReason why) {
    moves_.clear();
    history_.clear();
    const char* key = "A11YABORTLEFT";
    switch (why) {
        case TAbortReason::ModuleFailed:
            key = "A11YABORTMODULE";
            break;
        case TAbortReason::PeerLeft:
            key = "A11YABORTPEERLEFT";
            break;
        case TAbortReason::ConnectionLost:
            key = "A11YABORTLINKLOST";
            break;
        case TAbortReason::UserLeft:
            key = "A11YABORTLEFT";
            break;
    }
    // Where the game stood when it ended.
    Tell(QText(LanguageText(key)) + QStringLiteral(". ") + ScoreOrEnd());
}

void TGameAnnouncer::BoardStarted() {
    moves_.clear();
    history_.clear();
    Tell(QText(LanguageText("A11YNEWGAME")));
    TellCells();
}

void TGameAnnouncer::BoardCleared() {
    moves_.clear();
    history_.clear();
    TellCells();
}

void TGameAnnouncer::PositionSet() {
    // Taken back or jumped to: only where the game stands now.
    moves_.clear();
    history_.clear();
    Tell(ScoreOrEnd());
    TellCells();
}

void TGameAnnouncer::MovePlayed(TSquare square, TSide side, const TFlips& flipped) {
    moves_.push_back(TMoveNews{square, side, flipped.Count, 0, false, {}});
}

void TGameAnnouncer::TurnChanged(TSide) {
    // The hand-over belongs to the innermost move not yet done.
    for (auto it = moves_.rbegin(); it != moves_.rend(); ++it)
        if (!it->done) {
            ++it->handOvers;
            return;
        }
}

void TGameAnnouncer::MoveDone(TSquare square, TSide side) {
    auto it = moves_.rbegin();
    while (it != moves_.rend() && (it->done || it->square != square || it->side != side)) ++it;
    if (it == moves_.rend()) return;
    it->done = true;
    const TUiText where = TUiText::FromUtf8(SquareName(square));
    QString text =
        QText(FormatText(LanguageText(side == kBlack ? "A11YBLACKPLAYED" : "A11YWHITEPLAYED"),
                         {where, it->flipped}));
    // The turn went over twice: the other side had no move. At the end of the game both
    // hand-overs happen too, and the end is told instead.
    if (it->handOvers >= 2 && !game_->GameEnded())
        text += QStringLiteral(". ") +
                QText(LanguageText(side == kBlack ? "A11YWHITEPASSES" : "A11YBLACKPASSES"));
    it->text = text;
    if (std::all_of(moves_.begin(), moves_.end(), [](const TMoveNews& m) { return m.done; }))
        TellMoves();
}

void TGameAnnouncer::TellMoves() {
    // The news runs from the last move of the person at this computer: a reader that
    // looks at the line only after the computer's quick reply still hears both moves.
    const TPlayer* mover = game_->PlayerOf(moves_.front().side);
    const bool someoneHere = game_->FBlack.Kind == kLocal || game_->FWhite.Kind == kLocal;
    if (!someoneHere || (mover && mover->Kind == kLocal)) history_.clear();
    for (const TMoveNews& m : moves_) history_ << m.text;
    moves_.clear();
    Tell(QStringList(history_ + QStringList{ScoreOrEnd()}).join(QStringLiteral(". ")));
    TellCells();
}

QString TGameAnnouncer::ScoreOrEnd() const {
    const TDiscCounts c = game_->Counts();
    if (game_->GameEnded() && !game_->AbortReason()) {
        if (c.Black > c.White)
            return QText(FormatText(LanguageText("A11YBLACKWINS"), {int{c.Black}, int{c.White}}));
        if (c.White > c.Black)
            return QText(FormatText(LanguageText("A11YWHITEWINS"), {int{c.White}, int{c.Black}}));
        return QText(FormatText(LanguageText("A11YDRAW"), {int{c.Black}, int{c.White}}));
    }
    return QText(FormatText(LanguageText("A11YSCORE"), {int{c.Black}, int{c.White}}));
}

void TGameAnnouncer::Tell(const QString& text) {
    line_->Announce(text);
    SetBoardNews(board_, text);
}

void TGameAnnouncer::TellCells() {
    for (TSquare sq : kAllSquares) {
        QString name = CellAccessibleName(*game_, sq);
        QString& told = cellNames_[static_cast<size_t>(sq.RowMajor())];
        if (name == told) continue;
        told = std::move(name);
        NotifyCellNameChanged(board_, sq);
    }
}
