#include "NetGameEnd.h"

#include <QTimer>

#include "MainWindow.h"
#include "Popup.h"
#include "Replay.h"
#include "pages/SavePage.h"

TNetGameEnd::TNetGameEnd(TfrmMain& main, TfrmPopup& popup, TGame& game)
    : QObject(&popup), main_(main), popup_(popup), game_(game) {
    // Each step follows the closing of the page before it, after the click that closed it.
    connect(&popup_, &TfrmPopup::modalFinished, this, [this] {
        if (step_ != TStep::None) QTimer::singleShot(0, this, &TNetGameEnd::PageClosed);
    });
}

void TNetGameEnd::Stop(TAbortReason why, const TUiText& text) {
    why_ = why;
    step_ = TStep::Warning;
    // Nothing is played any more: a late move, the animation's last tick or a module's
    // answer finds the game over; the board stays as the game left it.
    main_.Turn().StopAtConnectionEnd(why);
    popup_.ShowWarning(text);
}

void TNetGameEnd::PageClosed() {
    if (popup_.IsModal()) return;  // another page opened meanwhile: its closing counts
    const TStep step = std::exchange(step_, TStep::None);
    if (step == TStep::None || main_.FPage != 1) return;
    auto* save = popup_.PageAs<TSavePage>(TPageId::SaveGame);
    const auto moves = MovesOfGame(game_);
    if (step == TStep::Saving || !save || !moves || moves->Moves.empty()) {
        Leave();
        return;
    }
    step_ = TStep::Saving;
    save->Prepare();
    popup_.SetPage(TPageId::SaveGame);
    popup_.Open();
}

void TNetGameEnd::Leave() { main_.Turn().LeaveGame(why_); }
