#pragma once
// The game session between a hosting and a joining copy: the hello, the hello reply,
// moves both ways, chat lines, and what happens when the connection ends. It decides
// what every packet from the peer may do; the window (INetEvents) shows the pages.
//
// Host:   Idle -> Listening (host page; answers LAN lookups when hosting from the
//         new-game page) -> HelloSent (a peer connected, listening stopped, hello sent)
//         -> Starting (the reply came) -> Playing (the game started) -> Idle.
// Joiner: Idle -> Resolving -> Connecting -> WaitingHello (connected) -> Confirming (the
//         hello came; the new-game page shows the proposal) -> Starting (reply sent)
//         -> Playing -> Idle.
//
// What a peer's packet may do, by state (anything else is ignored, see SessionPacket.h
// for the packets that are ignored in every state):
//   hello        only in WaitingHello: start variant, kinds and the remote name;
//   hello reply  only in HelloSent: the remote name;
//   move         only in Playing, and then only when the remote player is to move
//                (TTurnControl::RemoteMove);
//   chat         only in Playing.
// Every move of this copy's side (a person's click or the computer's answer) goes to the
// peer as a move packet, heard from the game as it is played.
// In Starting the packets wait until the game has started, so that nothing applies to a
// board that is not yet set up.
//
// Texts handed to the window are Windows-1250 language texts (custom/LangText.h).
#include <cstdint>
#include <string>

#include "GameCtrl.h"
#include "GameListener.h"
#include "NetTransport.h"
#include "TurnCtrl.h"
#include "UiText.h"

class TUDPServer;

enum class TNetState {
    Idle,
    Listening,
    HelloSent,
    Resolving,
    Connecting,
    WaitingHello,
    Confirming,
    Starting,
    Playing,
};

// What the window shows of the session.
class INetEvents {
public:
    virtual ~INetEvents() = default;
    // A warning for the warning page ("NETERROR" when the LAN search can't listen).
    virtual void NetWarning(const TUiText& text) = 0;
    // Host: a peer connected and has been sent the hello.
    virtual void PeerAccepted() = 0;
    // Host: that peer left before it confirmed; this copy listens again.
    virtual void PeerLeft() = 0;
    // Host: the peer confirmed; its name is stored. The host dialog closes with OK.
    virtual void HelloReplyReceived() = 0;
    // Joiner: the join page's state (0 idle, 1 resolving, 2 connected) and status.
    virtual void SetJoinState(int state) = 0;
    virtual void SetJoinStatus(const TUiText& text) = 0;
    // Joiner: the host's proposal is stored (start variant, kinds, remote name).
    virtual void HelloReceived() = 0;
    // A chat line from the peer: printable, at most 255 characters.
    virtual void ChatReceived(const TCp1250Text& message) = 0;
    // The peer closed the connection, or it broke (`how`), while the session was in
    // `before`. The session is Idle again.
    virtual void ConnectionLost(TNetState before, TLinkEnd how) = 0;
    // The connection, or the listening, ended for whatever reason (Cancel, the Menu
    // button, the peer gone, hosting started anew); the session is Idle.
    virtual void SessionClosed() {}
};

class TNetControl : public INetLink, public IGameListener, public INetTransportEvents {
public:
    // `discovery` may be null (then hosting answers no lookups).
    TNetControl(TGame& game, TTurnControl& turn, INetTransport& transport, INetEvents& events,
                TUDPServer* discovery);
    ~TNetControl() override;

    TNetState State() const { return state_; }
    // The game connection's port: FTcpPort when FCustomTcpPort is on and it is a port
    // number, otherwise 32150.
    uint16_t Port() const;

    // ---- host ----------------------------------------------------------------------
    // Listens for a peer. `blackRemote`: the joiner plays black (else white);
    // `ownName`: the name the hello announces for the host's side; `answerLookups`:
    // answer LAN lookups while waiting. False with the "NETERROR" text in `warning`
    // when the port can't be had.
    bool StartHosting(bool blackRemote, const TCp1250Text& ownName, bool answerLookups,
                      TUiText& warning);
    // Stops waiting: no listening, no lookup answers, and a peer that connected but did
    // not confirm yet is sent away. Nothing happens in other states.
    void StopHosting();

    // ---- joiner --------------------------------------------------------------------
    // Resolves `host` (the host field's Windows-1250 text: a name or an address, maybe
    // with ":port", HostField.h) and connects to it: on the port written in it, else on
    // `foundPort` when that is not 0 (the port a LAN search answer announced), else on
    // Port(). A literal address is not looked up.
    void Join(const TCp1250Text& host, uint16_t foundPort = 0);
    // The join page or the proposal was cancelled: a pending resolution or connect or
    // a connection not yet in a game ends. Nothing happens in other states.
    void CancelJoin();
    // The user confirmed the proposal: the hello reply carries `localName`.
    void ConfirmJoin(const TCp1250Text& localName);

    // ---- both ----------------------------------------------------------------------
    // After the handshake the window starts the game: on success the session plays
    // (packets that waited are handled now), otherwise the connection closes.
    void GameStarted(bool started);
    void SendChat(const TCp1250Text& message);

    // INetLink: the Menu button.
    void CloseConnection() override;

    // IGameListener: a move of this copy's side goes to the peer.
    void MovePlayed(TSquare square, TSide side, const TFlips& flipped) override;

    // INetTransportEvents
    void TransportAccepted() override;
    void TransportResolved(const std::vector<std::string>& addresses) override;
    void TransportConnectDone(int error) override;
    void TransportPacket(const TNetPacket& p) override;
    void TransportClosed(TLinkEnd how) override;

private:
    void SendMove(TSquare square);
    void Close();
    void AnswerLookups(bool on);

    TGame& game_;
    TTurnControl& turn_;
    INetTransport& transport_;
    INetEvents& events_;
    TUDPServer* discovery_;
    TNetState state_ = TNetState::Idle;
    // Hosting: the joiner's colour, the hello's name, lookup answering.
    bool blackRemote_ = false;
    TCp1250Text ownName_;
    bool answerLookups_ = false;
    bool answering_ = false;
    // Joining: the host field's text, for the status texts, and the port to connect to.
    TCp1250Text host_;
    uint16_t joinPort_ = 0;
};
