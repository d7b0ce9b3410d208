#pragma once
// A network game whose connection ended while it went on (the peer closed it, or the link
// broke): the game stops where it stands and its board stays behind the warning that says
// which of the two happened; once the warning is closed, the save page offers to keep
// the game in the archive as any finished game; then the menu.
#include <QObject>

#include "GameCtrl.h"
#include "UiText.h"

class TfrmMain;
class TfrmPopup;

class TNetGameEnd : public QObject {
    Q_OBJECT
public:
    TNetGameEnd(TfrmMain& main, TfrmPopup& popup, TGame& game);

    // The connection ended for `why` (PeerLeft, ConnectionLost) during the game; `text`
    // is the warning.
    void Stop(TAbortReason why, const TUiText& text);

private:
    enum class TStep : uint8_t { None, Warning, Saving };
    void PageClosed();
    void Leave();

    TfrmMain& main_;
    TfrmPopup& popup_;
    TGame& game_;
    TStep step_ = TStep::None;
    TAbortReason why_ = TAbortReason::ConnectionLost;
};
