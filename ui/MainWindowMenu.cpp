// The game window's buttons: what each does, the maker's logo and the window menu.
#include <QContextMenuEvent>
#include <QMenu>
#include <QRandomGenerator>
#include <QTimer>
#include <utility>

#include "GameKeeper.h"
#include "LangText.h"
#include "MainWindow.h"
#include "NetUi.h"
#include "OpeningCoach.h"
#include "ReplayPanel.h"
#include "WhileAlive.h"
#include "pages/DrillChoice.h"

void TfrmMain::ConnectMenuButtons() {
    buttons_.OnClick(TMenuButton::SavedGames, [this] { btSavedGamesClick(); });
    buttons_.OnClick(TMenuButton::NewGame, [this] { btNewGameClick(); });
    buttons_.OnClick(TMenuButton::JoinGame, [this] { btJoinGameClick(); });
    buttons_.OnClick(TMenuButton::Help, [this] { btHelpClick(); });
    buttons_.OnClick(TMenuButton::Config, [this] { btConfigClick(); });
    buttons_.OnClick(TMenuButton::Close, [this] { btCloseClick(); });
    buttons_.OnClick(TMenuButton::Menu, [this] { btMenuClick(); });
    buttons_.OnClick(TMenuButton::Chat, [this] { btChatClick(); });
}

TfrmPopup* TfrmMain::ClickForPopup() {
    PlayClick();
    return popup_.get();
}

void TfrmMain::btNewGameClick() {
    // A click sound, and nothing more without the popup window.
    if (!ClickForPopup()) return;
    // The page's boxes show the player's own choices (those of the last game from this
    // page; a network game leaves them alone).
    TNewGameChoice choice = TNewGameChoice::Of(game_.Settings());
    if (auto* page = popup_->PageAs<TNewGamePageBase>(TPageId::NewGame)) {
        page->SetKindsEnabled(true);
        page->SetNamesEnabled(true);
        page->SetLevelsVisible(true);  // a joined game's form hid them
    }
    // Start the game when the page is confirmed (a hosted game once the peer joined).
    popup_->ShowNewGame(
        choice, WhileAlive(this, [this](int result, const TNewGameChoice& chosen) {
            // The page's opening choice: a drill starts its own game (OpeningCoach.h).
            const auto* drills = popup_->findChild<TDrillChoice*>();
            const TDrillRequest drill = drills ? drills->Request() : TDrillRequest{};
            const bool started =
                result == mrOk &&
                (drill.Kind == TDrillKind::UsualStart
                     ? Turn().StartFromNewGame(chosen)
                     : helpers_->Coach().Start(Turn(), chosen, drill,
                                               QRandomGenerator::global()->generate64()));
            if (TNetUi* net = Net()) net->NewGameFinished(result, started);
        }));
}

void TfrmMain::btJoinGameClick() {
    if (!ClickForPopup()) return;
    if (TNetUi* net = Net()) net->JoinGame();
}

void TfrmMain::btMenuClick() {
    if (FPage == 2) {
        PlayClick();
        helpers_->Replay().Leave();
        return;
    }
    helpers_->Keeper().Keep();  // left unfinished, it can be continued
    Turn().LeaveGame();
}

void TfrmMain::btSavedGamesClick() { helpers_->Replay().OpenSavedGames(); }

void TfrmMain::btHelpClick() {
    if (TfrmPopup* popup = ClickForPopup()) popup->ShowHelp();
}

void TfrmMain::btConfigClick() {
    if (TfrmPopup* popup = ClickForPopup()) popup->ShowConfig(FPage == 1);
}

void TfrmMain::btCloseClick() {
    // The click is heard to its end before the window closes; the window stays alive
    // meanwhile (a timer, not a wait).
    const int ms = PlayClick();
    if (ms > 0) QTimer::singleShot(ms, this, &QWidget::close);
    else close();
}

void TfrmMain::btChatClick() {
    if (TfrmPopup* popup = ClickForPopup()) popup->ShowChat();
}

void TfrmMain::imKMBSoftwareLogoClick() {
    PlayClick();
    // The box's language and licence follow the help's language.
    const bool polish = LanguageText("HELPPREFIX") == "pl";
    KMBAbout1.Lang = polish ? 1 : 0;
    KMBAbout1.License = QString::fromLatin1(polish ? "licencja.htm" : "license.htm");
    // The click again once the box is closed.
    ShowAbout([this](int) { PlayClick(); });
}

void TfrmMain::ShowAbout(std::function<void(int)> then) {
    KMBAbout1.Execute(this, std::move(then));
}

void TfrmMain::contextMenuEvent(QContextMenuEvent* e) {
    // The window menu's "&About..." item, on the frameless window's background.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("&About..."), this, [this] { ShowAbout(); });
    menu->popup(e->globalPos());
}
