/*
 * Takes a shown position to a new game in two steps: Offer prepares the new-game page and opens
 * the popup, and Begin runs as the popup's callback when it closes. The button and the P key both
 * come in through OfferReplayed, which turns the replay's current step into a start position.
 */
#include "PlayOn.h"

#include "FlatControls.h"
#include "LangText.h"
#include "MainWindow.h"
#include "ReplayPanel.h"
#include "pages/NewGamePage.h"
#include "pages/PageText.h"

TPlayOn::TPlayOn(TfrmMain& main) : QObject(&main), main_(main) {
    btPlayOn_ = main_.MakeButton("btPlayOn", 395, 318, 136, 25, "Graj od tej pozycji",
                                 "Nowa partia od pokazanej pozycji (P)");
    // KeyDown reads the hidden state as "P does not apply here", so the button starts hidden until
    // ShowFor(2).
    btPlayOn_->hide();
    connect(btPlayOn_, &QAbstractButton::clicked, this, [this] {
        main_.PlayClickSound();
        OfferReplayed();
    });
}

void TPlayOn::ApplyTexts() {
    btPlayOn_->setText(QText(LanguageText("BTPLAYON")));
    btPlayOn_->setToolTip(QText(LanguageText("BTPLAYONHINT")));
}

void TPlayOn::ShowFor(int page) { btPlayOn_->setVisible(page == 2); }

bool TPlayOn::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_P || (modifiers & (Qt::ControlModifier | Qt::AltModifier))) return false;
    if (btPlayOn_->isHidden()) return false;
    main_.PlayClickSound();
    OfferReplayed();
    return true;
}

void TPlayOn::OfferReplayed() {
    TReplayPanel& replay = main_.Helpers().Replay();
    if (!replay.Active()) return;
    // Open returns at once and the event loop goes on, so a running replay is paused before its
    // step is read.
    if (replay.Playing()) replay.TogglePlay();
    Offer(GivenStartOf(replay.Request().Game, replay.Step()));
}

void TPlayOn::Offer(const TGivenStart& given) {
    TfrmPopup* popup = main_.Popup();
    if (!popup) return;
    const TStartProblem problem = CheckStart(given.Position);
    // Checked before the page is touched: a refused position leaves its fields as they were.
    if (problem != TStartProblem::None) {
        popup->ShowWarning(StartProblemText(problem));
        return;
    }
    auto* page = popup->PageAs<TNewGamePage>(TPageId::NewGame);
    if (!page) return;
    // The player's own choices, as for any new game from the page.
    page->SetKindsEnabled(true);
    page->SetNamesEnabled(true);
    page->SetLevelsVisible(true);
    page->SetChoice(TNewGameChoice::Of(main_.Game()->Settings()));
    page->SetGivenStart(given);
    popup->SetPage(TPageId::NewGame);
    // The callback holds its own copy of the start, since the caller's may be gone by then.
    popup->Open([this, given](int result) { Begin(given, result); });
}

void TPlayOn::Begin(const TGivenStart& given, int result) {
    TfrmPopup* popup = main_.Popup();
    auto* page = popup ? popup->PageAs<TNewGamePage>(TPageId::NewGame) : nullptr;
    if (!page) return;
    const TNewGameChoice choice = page->Choice();
    // The page is the ordinary one again for the next new game.
    page->SetGivenStart(std::nullopt);
    // Cancel ends here, after the attached position has been cleared as well.
    if (result != mrOk) return;
    // What the window shows is left first: the replay, or a finished game still shown.
    if (main_.Helpers().Replay().Active()) main_.Helpers().Replay().Leave();
    if (main_.FPage == 1) main_.Turn().LeaveGame();
    main_.Turn().StartFromPosition(choice, given.Position);
}
