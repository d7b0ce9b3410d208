#pragma once
// Page 1, the host waiting for a peer: a status line, this computer's addresses, and
// Cancel. Enter and Escape press Cancel. The common OK button stays hidden: the page
// closes with OK when the peer has confirmed the game (the session does that).
#include "Popup.h"
#include "UiText.h"

class TFlatButton;

class THostPage : public TPopupPage {
    Q_OBJECT
public:
    explicit THostPage(TfrmPopup& popup);

    void SetStatus(const TUiText& text);
    // `addresses` may hold "\r\n" line breaks.
    void SetAddresses(const TUiText& text);
    TUiText Status() const;

    // Pending events, the click, pending events, then cancelled() (which stops the
    // hosting), then the dialog closes with Cancel.
    void btCancelClick();

    bool OkVisible() const override { return false; }
    bool ShowsNetworkLogo() const override { return true; }
    void EnterPressed() override { btCancelClick(); }
    void EscapePressed() override { btCancelClick(); }
    void ApplyTexts() override;

    QLabel* lbServerStatus = nullptr;
    QLabel* lbIPAddress = nullptr;
    TFlatButton* btCancel = nullptr;

signals:
    void cancelled();
};
