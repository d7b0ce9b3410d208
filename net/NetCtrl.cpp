/*
 * Runs the network session as a state machine: calls from the window and callbacks from the
 * transport each act only in the states where they make sense, and are dropped otherwise. Hosting
 * goes from StartHosting through TransportAccepted to the hello reply, joining from Join through
 * resolving, connecting and the hello to ConfirmJoin. Both paths meet in Starting, where incoming
 * packets are held until GameStarted. The state is set before the transport or the window is told
 * to go on, so a callback made during that call already finds the new state.
 */
#include "NetCtrl.h"

#include "ConnectErrors.h"
#include "HostField.h"
#include "LangText.h"
#include "SessionPacket.h"
#include "UDPServer.h"

// Registers this object with the transport and the game; the destructor uses both again, and
// `discovery` when given, so they must outlive it.
TNetControl::TNetControl(TGame& game, TTurnControl& turn, INetTransport& transport,
                         INetEvents& events, TUDPServer* discovery)
    : game_(game), turn_(turn), transport_(transport), events_(events), discovery_(discovery) {
    transport_.SetEvents(this);
    game_.AddListener(this);
}

TNetControl::~TNetControl() {
    game_.RemoveListener(this);
    // Detached before closing, so that closing can't call back into an object being destroyed. The
    // private Close() is not used here because it would also raise SessionClosed.
    transport_.SetEvents(nullptr);
    transport_.Close();
    AnswerLookups(false);
}

uint16_t TNetControl::Port() const {
    // The range is checked before the cast, which would wrap: 70000 would become 4464. Such a
    // setting gives kSessionPort instead.
    if (game_.Settings().FCustomTcpPort && game_.Settings().FTcpPort > 0 &&
        game_.Settings().FTcpPort <= 65535)
        return static_cast<uint16_t>(game_.Settings().FTcpPort);
    return kSessionPort;
}

// Raises SessionClosed even when the session was already Idle, as at the start of Join and
// StartHosting.
void TNetControl::Close() {
    transport_.Close();
    AnswerLookups(false);
    state_ = TNetState::Idle;
    events_.SessionClosed();
}

// Turning answers off twice is harmless: answering_ is true only after a successful Listen, so a
// second call does nothing.
void TNetControl::AnswerLookups(bool on) {
    if (!discovery_) return;
    if (on) {
        std::string error;
        discovery_->SetAnnouncedPort(Port());
        answering_ = discovery_->Listen(true, &error);
        // The socket's message is Qt's, in UTF-8 (translated when Qt's translations are in use).
        if (!answering_)
            events_.NetWarning(FormatText(LanguageText("NETERROR"), {TUiText::FromUtf8(error)}));
    } else if (answering_) {
        discovery_->SetAnnouncedPort(0);
        discovery_->Listen(false);
        answering_ = false;
    }
}

// ---- host ------------------------------------------------------------------------------

bool TNetControl::StartHosting(bool blackRemote, const TCp1250Text& ownName, bool answerLookups,
                               TUiText& warning) {
    // Ends whatever session was running; if listening then fails, the session stays Idle.
    Close();
    std::string error;
    if (!transport_.Listen(Port(), error)) {
        warning = FormatText(LanguageText("NETERROR"), {TUiText::FromUtf8(error)});
        return false;
    }
    blackRemote_ = blackRemote;
    ownName_ = ownName;
    answerLookups_ = answerLookups;
    state_ = TNetState::Listening;
    if (answerLookups_) AnswerLookups(true);  // hosting goes on without it when it fails
    return true;
}

void TNetControl::StopHosting() {
    if (state_ == TNetState::Listening || state_ == TNetState::HelloSent) Close();
}

void TNetControl::TransportAccepted() {
    if (state_ != TNetState::Listening) return;
    // Listening has stopped with this connection; so do the lookup answers.
    AnswerLookups(false);
    state_ = TNetState::HelloSent;
    transport_.Send(HelloPacket(blackRemote_, game_.Settings().FStartupType, ownName_));
    events_.PeerAccepted();
}

// ---- joiner ----------------------------------------------------------------------------

void TNetControl::Join(const TCp1250Text& host, uint16_t foundPort) {
    Close();
    host_ = host;
    const THostField field = ReadHostField(host);
    // The typed port wins, then the found one, then the setting: "host.example:40000" with
    // foundPort 5000 gives 40000, "host.example" gives 5000, and with foundPort 0 it gives Port().
    joinPort_ = field.Port ? field.Port : foundPort ? foundPort : Port();
    state_ = TNetState::Resolving;
    events_.SetJoinState(1);
    transport_.Resolve(field.Host);
}

void TNetControl::CancelJoin() {
    switch (state_) {
        case TNetState::Resolving:
        case TNetState::Connecting:
        case TNetState::WaitingHello:
        case TNetState::Confirming:
            Close();
            break;
        default:
            break;
    }
}

void TNetControl::TransportResolved(const std::vector<std::string>& addresses) {
    // An answer that comes after the join was cancelled finds another state and is dropped.
    if (state_ != TNetState::Resolving) return;
    if (addresses.empty()) {
        state_ = TNetState::Idle;
        events_.SetJoinState(0);
        events_.SetJoinStatus(FormatText(LanguageText("DNSERROR"), {host_}));
        return;
    }
    events_.SetJoinStatus(FormatText(LanguageText("DNSSUCCESS"), {host_}));
    state_ = TNetState::Connecting;
    transport_.Connect(addresses, joinPort_);
}

void TNetControl::TransportConnectDone(int error) {
    if (state_ != TNetState::Connecting) return;
    if (error == 0) {
        state_ = TNetState::WaitingHello;
        events_.SetJoinState(2);
        return;
    }
    Close();
    events_.SetJoinState(0);
    events_.SetJoinStatus(
        FormatText(LanguageText("CONNECTIONFAILD") + ". [%s]", {ConnectErrorText(error)}));
}

void TNetControl::ConfirmJoin(const TCp1250Text& localName) {
    if (state_ != TNetState::Confirming) return;
    transport_.Send(HelloReplyPacket(localName));
    state_ = TNetState::Starting;
    // A move or chat line handed over in Starting would be dropped by TransportPacket and lost, so
    // packets wait in the transport until GameStarted.
    transport_.HoldPackets(true);
}

// ---- both ------------------------------------------------------------------------------

void TNetControl::GameStarted(bool started) {
    if (state_ != TNetState::Starting) return;
    if (!started) {
        Close();
        return;
    }
    // Must come before the release: held packets are handled then, and moves and chat count only
    // in Playing.
    state_ = TNetState::Playing;
    transport_.HoldPackets(false);
}

void TNetControl::SendChat(const TCp1250Text& message) {
    if (state_ == TNetState::Playing) transport_.Send(ChatPacket(message));
}

void TNetControl::MovePlayed(TSquare square, TSide side, const TFlips&) {
    if (game_.IsSentToPeer(side)) SendMove(square);
}

void TNetControl::SendMove(TSquare square) {
    // Starting too: a computer that opens the game moves while the game is being started.
    if (state_ == TNetState::Playing || state_ == TNetState::Starting)
        transport_.Send(MovePacket(square.Col, square.Row));
}

void TNetControl::CloseConnection() { Close(); }

void TNetControl::TransportPacket(const TNetPacket& p) {
    const TSessionPacket s = ReadSessionPacket(p);
    switch (s.What) {
        case TSessionMessage::Hello:
            if (state_ != TNetState::WaitingHello) return;
            // The host's proposal replaces this copy's start variant, for later games too.
            game_.Settings().FStartupType = s.StartupType;
            // The kinds are seen from this copy: when the joiner plays black, black is local here
            // and white remote, and the host's name goes to white.
            game_.FBlack.Kind = s.JoinerBlack ? kLocal : kRemote;
            game_.FWhite.Kind = s.JoinerBlack ? kRemote : kLocal;
            (s.JoinerBlack ? game_.FWhite : game_.FBlack).Name = s.Text;
            state_ = TNetState::Confirming;
            events_.HelloReceived();
            return;
        case TSessionMessage::HelloReply:
            if (state_ != TNetState::HelloSent) return;
            (blackRemote_ ? game_.FBlack : game_.FWhite).Name = s.Text;
            // Set before the window is told, because GameStarted does nothing unless the state is
            // Starting.
            state_ = TNetState::Starting;
            transport_.HoldPackets(true);
            events_.HelloReplyReceived();
            return;
        case TSessionMessage::Move:
            if (state_ == TNetState::Playing) turn_.RemoteMove(TSquare{s.Col, s.Row});
            return;
        case TSessionMessage::Chat:
            if (state_ == TNetState::Playing) events_.ChatReceived(s.Text);
            return;
        case TSessionMessage::Ignored:
            return;
    }
}

void TNetControl::TransportClosed(TLinkEnd how) {
    // Kept because Close() resets state_ to Idle, while ConnectionLost must report where the
    // session was.
    const TNetState before = state_;
    if (before == TNetState::Idle) return;
    if (before == TNetState::HelloSent) {
        // The peer went away before it confirmed: wait for the next one.
        transport_.Close();
        std::string error;
        // If the port can't be had again, control falls through to the common end below, and the
        // loss is reported with HelloSent as the earlier state.
        if (transport_.Listen(Port(), error)) {
            state_ = TNetState::Listening;
            if (answerLookups_) AnswerLookups(true);
            events_.PeerLeft();
            return;
        }
    }
    Close();
    events_.ConnectionLost(before, how);
}
