// The game window's buttons: what each does, the maker's logo and the window menu.
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "GameKeeper.h"
#include "LangText.h"
#include "MainWindow.h"
#include "NetUi.h"
#include "ReplayPanel.h"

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
    const int result = popup_->ShowNewGame(choice);
    const bool started = result == mrOk && Turn().StartFromNewGame(choice);
    if (net_) net_->NewGameFinished(result, started);
}

void TfrmMain::btJoinGameClick() {
    if (!ClickForPopup()) return;
    if (net_) net_->JoinGame();
}

void TfrmMain::btMenuClick() {
    if (FPage == 2) {
        PlayClick();
        replay_->Leave();
        return;
    }
    keeper_->Keep();  // left unfinished, it can be continued
    Turn().LeaveGame();
}

void TfrmMain::btSavedGamesClick() { replay_->OpenSavedGames(); }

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
    ShowAbout();
    PlayClick();
}

void TfrmMain::ShowAbout() { KMBAbout1.Execute(this); }

void TfrmMain::contextMenuEvent(QContextMenuEvent* e) {
    // The window menu's "&About..." item, on the frameless window's background.
    QMenu menu(this);
    menu.addAction(QStringLiteral("&About..."), this, &TfrmMain::ShowAbout);
    menu.exec(e->globalPos());
}
