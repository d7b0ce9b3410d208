#include "NetUi.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <algorithm>

#include "Cp1250.h"
#include "FlatControls.h"
#include "HostJoinArgs.h"
#include "LangText.h"
#include "LocalAddresses.h"
#include "MainWindow.h"
#include "NetGameEnd.h"
#include "RegCtrl.h"
#include "SkinColors.h"
#include "UDPServer.h"
#include "WhileAlive.h"
#include "pages/ChatPage.h"
#include "pages/HostPage.h"
#include "pages/JoinPage.h"
#include "pages/LookupPage.h"
#include "pages/PageText.h"

namespace {

constexpr std::size_t kNameMax = 20;

// The sides of a TNewGameChoice.
constexpr int kChoiceWhite = TNewGameChoice::kWhite;
constexpr int kChoiceBlack = TNewGameChoice::kBlack;

}  // namespace

TNetUi::TNetUi(TfrmMain& main, TfrmPopup& popup, TGame& game, TTurnControl& turn,
               IComputerPlayer& ai, TUDPServer& discovery)
    : main_(main),
      popup_(popup),
      game_(game),
      turn_(turn),
      ai_(ai),
      discovery_(discovery),
      hostPage_(popup.PageAs<THostPage>(TPageId::Host)),
      joinPage_(popup.PageAs<TJoinPage>(TPageId::Join)),
      chatPage_(popup.PageAs<TChatPage>(TPageId::Chat)),
      lookupPage_(popup.PageAs<TLookupPage>(TPageId::Lookup)),
      newGamePage_(popup.PageAs<TNewGamePageBase>(TPageId::NewGame)) {
    control_ = std::make_unique<TNetControl>(game_, turn_, session_, *this, &discovery_);
    gameEnd_ = new TNetGameEnd(main_, popup_, game_);
    // The session hears every move from the game and sends this copy's own (a person's
    // or the computer's) to the peer; the Menu button closes it through the turn control.
    turn_.SetNetLink(control_.get());

    connect(newGamePage_, &TNewGamePageBase::hostRequested, this, &TNetUi::HostRequested);
    connect(hostPage_, &THostPage::cancelled, this, [this] { control_->StopHosting(); });
    connect(joinPage_, &TJoinPage::connectRequested, this,
            [this](const TCp1250Text& host) { control_->Join(host, joinPage_->FoundPort()); });
    connect(chatPage_, &TChatPage::sendRequested, this, &TNetUi::SendChatLine);
    lookupPage_->SetDiscovery(&discovery_);
    connect(&router_, &TPortMapper::mapped, this, [this](const TPortMapping& m) {
        qInfo("router: TCP port %u forwarded, reachable from the Internet at %s:%u (%s)",
              m.InternalPort, m.ExternalAddress.c_str(), m.ExternalPort,
              m.Method == TMapMethod::UPnP ? "UPnP IGD" : "NAT-PMP");
        RouterAnswered();
    });
    connect(&router_, &TPortMapper::failed, this, [this](uint16_t port, const std::string& reason) {
        qInfo("router: TCP port %u not forwarded: %s", port, reason.c_str());
        RouterAnswered();
    });
    connect(&router_, &TPortMapper::removed, this, [] { qInfo("router: forwarding removed"); });
    connect(&popup_, &TfrmPopup::modalFinished, this, [this] {
        if (menuPending_) QTimer::singleShot(0, this, &TNetUi::MenuActionAfterModal);
    });
}

void TNetUi::UseTransport(INetTransport& transport) {
    control_ = std::make_unique<TNetControl>(game_, turn_, transport, *this, &discovery_);
    turn_.SetNetLink(control_.get());
}

TNetUi::~TNetUi() {
    lookupPage_->SetDiscovery(nullptr);
    turn_.SetNetLink(nullptr);
    control_.reset();
}

// ---- hosting -----------------------------------------------------------------------------

TCp1250Text TNetUi::OwnSideName(bool blackRemote) const {
    // The hello announces the host's own side as its page shows it: the name typed for a
    // person, the computer's name for the computer.
    const TPlayerKind kind = newGamePage_->Choice().Kind[blackRemote ? kChoiceWhite : kChoiceBlack];
    if (kind == kComputer) return StoredComputerName();
    return game_.FAnnouncedName.Text();
}

void TNetUi::HostRequested(bool blackRemote) {
    TUiText warning;
    if (!control_->StartHosting(blackRemote, OwnSideName(blackRemote), true, warning)) {
        // The warning replaces the new-game page; its OK ends the dialog with Cancel.
        popup_.ShowWarning(warning);
        return;
    }
    ShowHostPage();
}

void TNetUi::ShowHostPage() {
    hostPage_->SetStatus(LanguageText("WAITFORCONNECTION"));
    // Friends on the Internet reach this computer through the home router once it
    // forwards the port; asking takes a few seconds and the page shows the answer.
    if (game_.Settings().FMapRouterPort && control_->State() == TNetState::Listening) {
        router_.Map(control_->Port());
        routerState_ = TRouterState::Asking;
    }
    ShowHostAddresses();
    popup_.SetPage(TPageId::Host);
}

void TNetUi::ShowHostAddresses() {
    // Where a friend can reach this game, most useful first: the local network, then
    // the Internet through the router and over IPv6.
    const uint16_t port = control_->Port();
    TUiText text = FormatText(LanguageText("LOCALIP"),
                              {TUiText::FromUtf8(LocalAddresses(port, kSessionPort))});
    const int number = port;
    const TPortMapping& m = router_.Current();
    switch (routerState_) {
        case TRouterState::Asking:
            text += "\r\n" + FormatText(LanguageText("ROUTERASK"), {number});
            break;
        case TRouterState::Mapped:
            // The port always shows: the friend's copy may use another one.
            text += "\r\n" +
                    FormatText(
                        IsPublicIPv4(m.ExternalAddress) ? LanguageText("ROUTERIP")
                                                        : LanguageText("ROUTERPRIVATE"),
                        {TUiText::FromUtf8(AddressWithPort(m.ExternalAddress, m.ExternalPort, 0))});
            break;
        case TRouterState::Failed:
            text += "\r\n" + FormatText(LanguageText("ROUTERNONE"), {number});
            break;
        case TRouterState::Off:
            break;
    }
    const TPeerAddresses reach = PeerAddresses();
    if (!reach.IPv6.empty())
        text += "\r\n" +
                FormatText(
                    LanguageText("INTERNETIP"),
                    {TUiText::FromUtf8(AddressWithPort(reach.IPv6.front(), port, kSessionPort))});
    hostPage_->SetAddresses(text);
}

void TNetUi::RouterAnswered() {
    if (routerState_ != TRouterState::Asking) return;
    routerState_ =
        router_.Current().Method != TMapMethod::None ? TRouterState::Mapped : TRouterState::Failed;
    const TNetState s = control_->State();
    if (s == TNetState::Listening || s == TNetState::HelloSent) ShowHostAddresses();
}

void TNetUi::SessionClosed() {
    // Hosting ended (Cancel, the game over, the peer gone): the router forgets the port.
    if (routerState_ == TRouterState::Off) return;
    router_.Remove();
    routerState_ = TRouterState::Off;
}

void TNetUi::NewGameFinished(int result, bool started) {
    if (control_->State() == TNetState::Starting) control_->GameStarted(result == mrOk && started);
    else if (result != mrOk) control_->StopHosting();  // also when the window was closed
}

void TNetUi::PeerAccepted() { hostPage_->SetStatus(LanguageText("PEERCONNECTED")); }

void TNetUi::PeerLeft() { hostPage_->SetStatus(LanguageText("WAITFORCONNECTION")); }

void TNetUi::HelloReplyReceived() { popup_.CloseModal(mrOk); }

void TNetUi::UseOwnPlayers() {
    // The command line changes the players of this game only, never the player's own.
    game_.FBlack = game_.Settings().FBlackPlayer;
    game_.FWhite = game_.Settings().FWhitePlayer;
}

void TNetUi::HostFromCommandLine(const std::vector<std::string>& args) {
    UseOwnPlayers();
    ParseHostJoinArguments(args, game_);
    const bool blackRemote = SettleHostedKinds(game_);
    newGamePage_->SetChoice(TNewGameChoice::Of(game_));
    const TPlayer& own = blackRemote ? game_.FWhite : game_.FBlack;
    const TCp1250Text ownName = own.Kind == kComputer ? StoredComputerName() : own.Name.Text();
    TUiText warning;
    // Without a listening socket the host page still shows, after the warning; Cancel
    // ends the program.
    if (!control_->StartHosting(blackRemote, ownName, false, warning)) {
        popup_.ShowWarning(warning, WhileAlive(this, [this](int) { OpenCommandLineHostPage(); }));
        return;
    }
    OpenCommandLineHostPage();
}

void TNetUi::OpenCommandLineHostPage() {
    ShowHostPage();
    popup_.Open(WhileAlive(this, [this](int result) { CommandLineHostingEnded(result); }));
}

void TNetUi::CommandLineHostingEnded(int result) {
    if (result == mrOk && control_->State() == TNetState::Starting) {
        const bool computer = game_.FBlack.Kind == kComputer || game_.FWhite.Kind == kComputer;
        const bool ready = !computer || ai_.LoadModule();
        if (ready) turn_.StartHosted();
        control_->GameStarted(ready);
        if (ready) return;
    }
    control_->StopHosting();
    EndProgram();
}

// ---- joining -----------------------------------------------------------------------------

void TNetUi::JoinGame() {
    joinPage_->SetJoinState(0);
    // The join page follows the search, whatever the search found.
    const auto join = WhileAlive(this, [this](bool) {
        OpenJoinPage(WhileAlive(this, [this](int result) { FinishJoin(result); }));
    });
    if (game_.Settings().FAutoLookup) RunLookup(join);
    else join(false);
}

void TNetUi::RunLookup(const std::function<void(bool found)>& then) {
    // Without a search the warning says why; what follows waits for it to be closed.
    if (!lookupPage_->Prepare([then](int) { then(false); })) return;
    popup_.SetStartAction(TStartAction::LookupAtOnce);
    popup_.Open(WhileAlive(this, [this, then](int result) {
        lookupPage_->Finish();
        then(result == mrOk);
    }));
}

void TNetUi::OpenJoinPage(std::function<void(int)> then) {
    // The remembered hosts: those stored, and those joined since the start.
    joinPage_->SetHosts(game_.Settings().FHosts);
    joinPage_->SetStatus(LanguageText("CONNECTION"));
    popup_.ShowJoin(std::move(then));
}

void TNetUi::SetJoinState(int state) { joinPage_->SetJoinState(state); }

void TNetUi::SetJoinStatus(const TUiText& text) { joinPage_->SetStatus(text); }

void TNetUi::HelloReceived() {
    // The new-game page in its network form: the proposal, only the own name editable.
    newGamePage_->SetChoice(TNewGameChoice::Of(game_));
    newGamePage_->SetKindsEnabled(false);
    newGamePage_->SetNamesEnabled(game_.FBlack.Kind == kLocal, game_.FWhite.Kind == kLocal);
    newGamePage_->SetLevelsVisible(false);
    popup_.SetPage(TPageId::NewGame);
}

bool TNetUi::FinishJoin(int result) {
    if (result != mrOk || control_->State() != TNetState::Confirming) {
        // Cancelled: whatever was under way ends here, so that no later hello changes
        // the settings behind the user's back.
        control_->CancelJoin();
        return false;
    }
    const TNewGameChoice choice = newGamePage_->Choice();
    const TCp1250Text blackName = choice.Name[kChoiceBlack].Left(kNameMax);
    const TCp1250Text whiteName = choice.Name[kChoiceWhite].Left(kNameMax);
    game_.FWhite.Side = kWhite;
    game_.FBlack.Side = kBlack;
    TCp1250Text localName;
    if (choice.Kind[kChoiceBlack] == kLocal) localName = blackName;
    if (choice.Kind[kChoiceWhite] == kLocal) localName = whiteName;
    control_->ConfirmJoin(localName);
    // The host typed here goes to the top of the remembered hosts.
    const TCp1250Text host = joinPage_->HostText();
    std::vector<TCp1250Text>& hosts = game_.Settings().FHosts;
    if (!host.empty() && std::find(hosts.begin(), hosts.end(), host) == hosts.end()) {
        hosts.insert(hosts.begin(), host);
        joinPage_->SetHosts(hosts);
    }
    turn_.StartJoined(whiteName, blackName);
    control_->GameStarted(true);
    return true;
}

void TNetUi::JoinFromCommandLine(const std::vector<std::string>& args) {
    UseOwnPlayers();
    const std::string host = ParseHostJoinArguments(args, game_);
    if (host.empty()) return;  // the program starts normally
    joinPage_->SetJoinState(0);
    joinPage_->SetHostText(Utf8ToCp1250Text(host));
    popup_.SetStartAction(TStartAction::ConnectAtOnce);
    OpenJoinPage(WhileAlive(this, [this](int result) {
        if (!FinishJoin(result)) EndProgram();
    }));
}

std::vector<std::string> TNetUi::ProgramArguments() {
    std::vector<std::string> args;
    const QStringList all = QCoreApplication::arguments();
    for (int i = 1; i < all.size(); ++i) args.push_back(all[i].toStdString());
    return args;
}

void TNetUi::RunCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return;
    if (args[0] == "/host") HostFromCommandLine(args);
    else if (args[0] == "/join") JoinFromCommandLine(args);
}

void TNetUi::EndProgram() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

// ---- the game ----------------------------------------------------------------------------

void TNetUi::AddChatLine(const TCp1250Text* speaker, const TCp1250Text& message, bool remote) {
    // A page change hides and shows the window: only when another page is up. Whenever
    // the page comes on screen, it comes to be answered: the field takes the keyboard.
    const bool showsAgain = popup_.CurrentPage() != TPageId::Chat || !popup_.isVisible();
    if (showsAgain) popup_.SetStartAction(TStartAction::TypeMessage);
    if (popup_.CurrentPage() != TPageId::Chat) popup_.SetPage(TPageId::Chat);
    if (speaker) {
        const bool blackRemote = game_.RemotePlayer() == &game_.FBlack;
        const bool white = remote ? !blackRemote : blackRemote;
        chatPage_->AddLine(FormatText("%s> %s", {*speaker, message}), remote, white);
    }
    // A line from the peer opens the page and is done: the game goes on meanwhile.
    if (!popup_.isVisible() && !popup_.IsModal()) popup_.Open();
}

void TNetUi::SendChatLine(const TCp1250Text& message) {
    control_->SendChat(message);
    const TPlayer& local = game_.RemotePlayer() == &game_.FBlack ? game_.FWhite : game_.FBlack;
    AddChatLine(&local.Name.Text(), message, false);
}

void TNetUi::ChatReceived(const TCp1250Text& message) {
    main_.FlashTaskbar();
    const TPlayer* remote = game_.RemotePlayer();
    const TCp1250Text name = remote ? remote->Name.Text() : TCp1250Text();
    AddChatLine(&name, message, true);
}

// The session's warnings come from its events: none of them waits for the user.
void TNetUi::NetWarning(const TUiText& text) { popup_.ShowWarning(text); }

void TNetUi::ConnectionLost(TNetState before, TLinkEnd how) {
    // A peer that closed the connection left on purpose; a broken link is nobody's doing.
    // A language file from before the difference says the connection was lost.
    TUiText lost = how == TLinkEnd::PeerClosed ? LanguageText("OPPONENTLEFT") : TUiText();
    if (lost.empty()) lost = LanguageText("CONNECTIONLOST");
    switch (before) {
        case TNetState::Playing:
        case TNetState::Starting:
            if (main_.Presenter().GameClockRunning()) {
                // A last move that ended the game is drawn to its end and its result page
                // opens as after any game (the menu follows it); otherwise the game stops
                // behind the warning and can still be saved.
                if (game_.GameEnded()) menuPending_ = true;
                else
                    gameEnd_->Stop(how == TLinkEnd::PeerClosed ? TAbortReason::PeerLeft
                                                               : TAbortReason::ConnectionLost,
                                   lost);
            } else if (popup_.IsModal()) {
                // The game is over and its result (or save) page is open: back to the
                // menu once it closes, so that the finished game can still be saved.
                menuPending_ = true;
            } else {
                main_.btMenuClick();
            }
            break;
        case TNetState::WaitingHello:
            joinPage_->SetJoinState(0);
            joinPage_->SetStatus(lost);
            break;
        case TNetState::Confirming:
        case TNetState::HelloSent:
            popup_.ShowWarning(lost);
            break;
        default:
            break;
    }
}

void TNetUi::MenuActionAfterModal() {
    if (!menuPending_ || popup_.IsModal()) return;
    menuPending_ = false;
    if (main_.FPage == 1 && control_->State() == TNetState::Idle) main_.btMenuClick();
}

// ---- skin --------------------------------------------------------------------------------

void TNetUi::ApplySkinColors(const std::array<uint32_t, 4>& m, const std::array<uint32_t, 4>& p) {
    for (TFlatButton* b : {hostPage_->btCancel, joinPage_->btClientConnect,
                           joinPage_->btClientCancel, lookupPage_->btSkip, chatPage_->btSend})
        ApplySkinToButton(*b, m);
    joinPage_->SetBoxColor(WinColor(m[2]));
    lookupPage_->SetListColor(WinColor(m[2]));
    chatPage_->SetLogColor(WinColor(p[2]));
    chatPage_->edMsgText->SetColorFlat(WinColor(p[2]));
    chatPage_->edMsgText->SetColorFocused(WinColor(p[2]));
    chatPage_->edMsgText->SetColorBorder(WinColor(m[1]));
    chatPage_->edMsgText->SetFontColor(WinColor(p[3]));
}
