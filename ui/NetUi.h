#pragma once
// Network play as the windows show it: hosting from the new-game page and from "/host",
// the host page, joining from the join button and from "/join", the join page, the LAN
// search page, the network form of the new-game page, the chat page, and what the game
// window does when the connection ends. The session rules live in net/ (TNetControl);
// this class turns their events into pages and the pages' buttons into session calls.
#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NetCtrl.h"
#include "NetSession.h"
#include "PortMapper.h"
#include "UiText.h"

class TfrmMain;
class TfrmPopup;
class TUDPServer;
class THostPage;
class TJoinPage;
class TChatPage;
class TLookupPage;
class TNewGamePageBase;
class TNetGameEnd;

class TNetUi : public QObject, public INetEvents {
    Q_OBJECT
public:
    // `ai` is the AI host, `discovery` the one LAN search object of the run; both
    // outlive this object.
    TNetUi(TfrmMain& main, TfrmPopup& popup, TGame& game, TTurnControl& turn, IComputerPlayer& ai,
           TUDPServer& discovery);
    ~TNetUi() override;

    TNetControl& Control() { return *control_; }
    TNetSession& Session() { return session_; }
    // Plays over `transport` from now on instead of the program's own sockets (a test's
    // stand-in for the peer, which outlives this object). Only while no session runs.
    void UseTransport(INetTransport& transport);

    // The join button, after its click sound: the LAN search when the settings ask
    // for it, the join page, and the game once the host's proposal was confirmed.
    void JoinGame();
    // The new-game page closed with `result`; after OK the game was started or not.
    void NewGameFinished(int result, bool started);
    // "/host" and "/join" (the arguments after the program name), when the game window
    // is first shown. Cancelling their page ends the program.
    void RunCommandLine(const std::vector<std::string>& args);
    // The arguments this program was started with, after its name.
    static std::vector<std::string> ProgramArguments();
    // The skin's colours on the network pages' buttons, host box, result list, chat log
    // and message field (roles as in TfrmMain::ApplySkinColors).
    void ApplySkinColors(const std::array<uint32_t, 4>& m, const std::array<uint32_t, 4>& p);

    // The chat page: switch to it, add "%s> %s" when there is a speaker, and open the
    // dialog when it is not on screen (returns at once).
    void AddChatLine(const TCp1250Text* speaker, const TCp1250Text& message, bool remote);

    // INetEvents
    void NetWarning(const TUiText& text) override;
    void PeerAccepted() override;
    void PeerLeft() override;
    void HelloReplyReceived() override;
    void SetJoinState(int state) override;
    void SetJoinStatus(const TUiText& text) override;
    void HelloReceived() override;
    void ChatReceived(const TCp1250Text& message) override;
    void ConnectionLost(TNetState before, TLinkEnd how) override;
    void SessionClosed() override;

private:
    void HostRequested(bool blackRemote);
    void ShowHostPage();
    // The host page's addresses: the local network, the router's public address (or what
    // became of asking for it), the global IPv6 address.
    void ShowHostAddresses();
    void RouterAnswered();
    // This game's players start as the player's own choices.
    void UseOwnPlayers();
    void HostFromCommandLine(const std::vector<std::string>& args);
    // The host page of "/host" and what follows its closing: the game, or the end.
    void OpenCommandLineHostPage();
    void CommandLineHostingEnded(int result);
    // "/join" with a host: the join page connects at once; cancelled, the program ends.
    void JoinFromCommandLine(const std::vector<std::string>& args);
    // The LAN search page; `then` hears whether a host was chosen (once the warning is
    // closed when the search can not start).
    void RunLookup(const std::function<void(bool found)>& then);
    void OpenJoinPage(std::function<void(int)> then);
    // Steps after the join page closed: the game, or the connection ends. False when no
    // game starts.
    bool FinishJoin(int result);
    // The name the hello announces for the host's own side.
    TCp1250Text OwnSideName(bool blackRemote) const;
    void SendChatLine(const TCp1250Text& message);
    void MenuActionAfterModal();
    void EndProgram();

    TfrmMain& main_;
    TfrmPopup& popup_;
    TGame& game_;
    TTurnControl& turn_;
    IComputerPlayer& ai_;
    TUDPServer& discovery_;
    TNetSession session_;
    std::unique_ptr<TNetControl> control_;
    THostPage* hostPage_;
    TJoinPage* joinPage_;
    TNetGameEnd* gameEnd_ = nullptr;  // a child of the popup
    TChatPage* chatPage_;
    TLookupPage* lookupPage_;
    TNewGamePageBase* newGamePage_;
    // The router's forwarding of the game port while hosting (the setting may turn it off).
    enum class TRouterState { Off, Asking, Mapped, Failed };
    TPortMapper router_;
    TRouterState routerState_ = TRouterState::Off;
    bool menuPending_ = false;  // the peer left after the game while a page was open
};
