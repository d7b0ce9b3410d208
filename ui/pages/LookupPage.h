#pragma once
// Page 10, the search for hosted games on the local network: a status line, the list of
// answers (owner-drawn, 20 pixels each: the host's name left, its address right) and
// Skip. The search sends one lookup request and waits FLookupTimeout milliseconds.
//
//   Prepare()  switch to the page (OK hidden, Skip shown, busy cursor) and listen;
//              false when the port can't be had: the "NETERROR" warning opens then,
//              and `afterWarning` runs once it is closed.
//   then the popup opens with the start action LookupAtOnce, and the search
//   starts once the window is on screen.
//   Finish()   after the dialog closed: OK shown again, no listening, normal cursor.
//
// OK with a chosen answer asks the join page to connect to its address at once. When the
// request could be sent on no interface at all, the status line says so ("SEARCHSENDFAILED"
// with the system's message) and the page stays until Skip.
#include <QListWidget>
#include <QTimer>

#include "Popup.h"

class TFlatButton;
class TUDPServer;

class TLookupPage : public TPopupPage {
    Q_OBJECT
public:
    explicit TLookupPage(TfrmPopup& popup);

    void SetDiscovery(TUDPServer* discovery);
    bool Prepare(std::function<void(int)> afterWarning = {});
    void Finish();
    bool Searching() const { return lookupTimer_.isActive(); }

    // The end of the waiting time.
    void LookupTimerTimer();
    void btSkipClick();

    bool OkVisible() const override;
    bool ShowsNetworkLogo() const override { return true; }
    void OkClicked() override;
    void Shown(TStartAction action) override;
    void ApplyTexts() override;
    void SetListColor(const QColor& c);

    QLabel* lbLookupStatus = nullptr;
    QListWidget* lbLookupResult = nullptr;
    TFlatButton* btSkip = nullptr;

private:
    // The list empty, disabled and grey.
    void ShowSearching();
    void StartSearch();
    void AddResult(int index);
    void UpdateOk();
    void SetBusyCursor(bool on);

    TUDPServer* discovery_ = nullptr;
    QTimer lookupTimer_;
    bool active_ = false;  // between Prepare() and Finish()
    bool done_ = false;    // the waiting time is over: answers may be chosen
    bool busyCursor_ = false;
    QColor listColor_{0x88, 0x88, 0xAA};
};
