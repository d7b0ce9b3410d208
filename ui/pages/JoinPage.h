#pragma once
// Page 5, joining a game: the host's name or address in an editable box whose list is
// the remembered hosts, a status line, Connect and Cancel. The page shows the states
// the session gives it; connecting itself is the session's (connectRequested).
//
// Join state: 0 idle (host box enabled in the OK button's pressed colour, Connect shown,
// status "CONNECTION"), 1 resolving (host box disabled and grey, Connect hidden, status
// "DNSLOOKUP" with the host), 2 connected (nothing changes).
#include <QComboBox>
#include <vector>

#include "Popup.h"
#include "UiText.h"

class TFlatButton;

class TJoinPage : public TPopupPage {
    Q_OBJECT
public:
    explicit TJoinPage(TfrmPopup& popup);

    void SetJoinState(int state);
    void SetStatus(const TUiText& text);
    TUiText Status() const;

    // The host box (Windows-1250). `foundPort`: the game port a LAN search answer
    // announced for that host (0 for none); it holds until the text is edited.
    TCp1250Text HostText() const;
    void SetHostText(const TCp1250Text& text, uint16_t foundPort = 0);
    uint16_t FoundPort() const { return foundPort_; }
    // The list of the host box; the typed text stays, and when it is empty the first
    // host is chosen.
    void SetHosts(const std::vector<TCp1250Text>& hosts);

    // Connect: an empty host box only beeps; otherwise the click, then
    // connectRequested(host).
    void btClientConnectClick();
    void btClientCancelClick();

    // Connect and Cancel of its own instead of the common OK.
    bool OkVisible() const override { return false; }
    bool ShowsNetworkLogo() const override { return true; }
    void EnterPressed() override;
    void Shown(TStartAction action) override;
    void ApplyTexts() override;
    void SetBoxColor(const QColor& c);

    QLabel* lbFindStatus = nullptr;
    QComboBox* edHostName = nullptr;
    TFlatButton* btClientConnect = nullptr;
    TFlatButton* btClientCancel = nullptr;

signals:
    void connectRequested(const TCp1250Text& host);

private:
    void PaintBox(const QColor& c);
    bool filling_ = false;  // the list is being replaced: no click sounds
    uint16_t foundPort_ = 0;
};
