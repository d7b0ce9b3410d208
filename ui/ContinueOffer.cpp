/*
 * Carries a kept unfinished game from the keeper back onto the board, from a menu button or F2.
 * The main window's page decides whether the button shows, and Continue() checks page and game
 * again before it acts. It rebuilds the two players, has the turn logic replay the moves, and then
 * restores clock and start date and stores the game again.
 */
#include "ContinueOffer.h"

#include "FlatControls.h"
#include "GameKeeper.h"
#include "LangText.h"
#include "MainWindow.h"
#include "pages/GameOverPage.h"
#include "pages/PageText.h"

namespace {

TPlayer PlayerOf(const TKeptPlayer& kept) {
    TPlayer p;
    p.Kind = kept.Kind;
    p.Level = kept.Level;
    p.Name = kept.Name;
    return p;
}

}  // namespace

TContinueOffer::TContinueOffer(TfrmMain& main, TGame& game, TGameKeeper& keeper)
    : QObject(&main), main_(main), game_(game), keeper_(keeper) {
    // In the menu's column, between Settings and Exit.
    button_ = main_.MakeButton("btContinueGame", 395, 225, 136, 25, "Continue game", "");
    connect(button_, &QAbstractButton::clicked, this, &TContinueOffer::Continue);
    button_->hide();
    // Tab reaches it where it stands, between Settings and Exit.
    QWidget* settings = main_.findChild<QWidget*>(QStringLiteral("btConfig"));
    QWidget* exit = main_.findChild<QWidget*>(QStringLiteral("btClose"));
    // If either neighbour isn't found, the tab order stays as it was.
    if (settings && exit) {
        QWidget::setTabOrder(settings, button_);
        QWidget::setTabOrder(button_, exit);
    }
}

void TContinueOffer::ShowFor(int page) {
    const bool on = page == 0 && keeper_.Kept().has_value();
    if (on) ApplyTexts();  // the hint names the kept game's players
    button_->setVisible(on);
}

bool TContinueOffer::KeyDown(int key) {
    // On the menu F2 counts as handled even with no game to continue. isHidden() asks about the
    // button's own state, not whether its window is showing.
    if (key != Qt::Key_F2 || main_.FPage != 0) return false;
    if (!button_->isHidden()) Continue();
    return true;
}

void TContinueOffer::Continue() {
    // A copy, so the values used further down don't depend on what the keeper holds by then.
    const std::optional<TKeptGame> kept = keeper_.Kept();
    if (!kept || main_.FPage != 0) return;
    main_.PlayClick();
    TNewGameChoice players;
    const TKeptPlayer* sides[2] = {&kept->White, &kept->Black};  // the choice's order
    for (int i = 0; i < 2; ++i) {
        players.Kind[i] = sides[i]->Kind;
        players.Name[i] = sides[i]->Name;
        players.Level[i] = sides[i]->Level;
    }
    // On failure the clock, the date and the kept game are left untouched.
    if (!main_.Turn().ContinueGame(players, kept->Moves)) return;
    main_.Presenter().ContinueGameClock(kept->PlayedMs);
    game_.FGameStart = kept->Started;
    // Must come last: saved any earlier, the game would lack the restored clock and start date.
    keeper_.Keep();  // with its own clock and date again
}

void TContinueOffer::ApplyTexts() {
    button_->setText(QText(LanguageText("BTCONTINUEGAME")));
    const std::optional<TKeptGame>& kept = keeper_.Kept();
    if (!kept) return;
    button_->setToolTip(QText(FormatText(
        LanguageText("BTCONTINUEGAMEHINT"),
        {ShownPlayerName(PlayerOf(kept->Black)), ShownPlayerName(PlayerOf(kept->White))})));
}
