// Events that arrive by themselves (the module's answer, the peer's move, the end of the
// connection, the end of a flip animation) against what the window shows when they come
// (nothing, the warning page, the result page, the settings, the menu after the game was
// left): which pages the user sees, in which order, and what becomes of the game.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "EventWait.h"
#include "NetCtrl.h"
#include "NetUi.h"
#include "SessionPacket.h"
#include "SlowModule.h"
#include "WindowFixture.h"
#include "pages/WarningPage.h"

// Pages by name in the test's messages.
void PrintTo(TPageId id, std::ostream* os) {
    static const char* const kNames[kPageCount] = {
        "NewGame", "Host",    "GameOver", "Config", "Help",       "Join",       "LangSelect",
        "Chat",    "Warning", "SaveGame", "Lookup", "SavedGames", "Transcript", "Analysis"};
    *os << kNames[PageSlot(id)];
}

namespace {

// The peer at the other end of the game connection, as the session sees it. It delivers
// what the test tells it to, also after this copy closed the connection (a packet or the
// end of the connection may already be on its way then).
class TFakePeer : public INetTransport {
public:
    void SetEvents(INetTransportEvents* events) override { events_ = events; }
    bool Listen(uint16_t, std::string&) override { return true; }
    void StopListening() override {}
    void Resolve(const std::string&) override {}
    void Connect(const std::vector<std::string>&, uint16_t) override {}
    void Send(const TNetPacket& p) override {
        const TSessionPacket packet = ReadSessionPacket(p);
        if (packet.What == TSessionMessage::Move) Moves.push_back(TSquare(packet.Col, packet.Row));
    }
    void HoldPackets(bool) override {}
    void Close() override { connected_ = false; }
    bool Connected() const override { return connected_; }

    // Connects to the listening copy and confirms its proposal.
    void Join() {
        connected_ = true;
        events_->TransportAccepted();
        events_->TransportPacket(HelloReplyPacket(Utf8ToCp1250Text("Peer")));
    }
    void Move(TSquare sq) {
        if (events_) events_->TransportPacket(MovePacket(sq.Col, sq.Row));
    }
    void Drop() {
        connected_ = false;
        if (events_) events_->TransportClosed(TLinkEnd::Broken);
    }

    std::vector<TSquare> Moves;  // the moves this copy sent

private:
    INetTransportEvents* events_ = nullptr;
    bool connected_ = false;
};

// What the user sees of the popup, looked at every few milliseconds: each page that comes
// on top, in order, and the warning page's text each time. Once `Closing` is on it presses
// Escape on whatever page is on top until the popup is gone, as a user would.
class TPopupWatch {
public:
    explicit TPopupWatch(TfrmPopup& popup) : popup_(popup) {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

    // Runs `step` once, as soon as a page is on top.
    void WhenShown(std::function<void()> step) { step_ = std::move(step); }

    std::vector<TPageId> Seen;
    std::vector<int> DiscsSeen;  // the discs on the board when each page came on top
    std::function<int()> Discs;
    std::vector<std::string> Warnings;
    bool Closing = false;

private:
    void Look() {
        if (!popup_.IsModal() || !popup_.isVisible()) {
            last_.reset();
            return;
        }
        const TPageId page = popup_.CurrentPage();
        if (last_ != page) {
            last_ = page;
            Seen.push_back(page);
            if (Discs) DiscsSeen.push_back(Discs());
            onTop_.start();
        }
        // A warning may replace the one on top: the page stays, its text changes.
        const std::string text =
            popup_.PageAs<TWarningPage>(TPageId::Warning)->Message().LossyCp1250().Bytes();
        if (page == TPageId::Warning && (Warnings.empty() || Warnings.back() != text))
            Warnings.push_back(text);
        if (step_) {
            // Not from inside this timer's own handler: the step waits for events.
            QTimer::singleShot(0, [step = std::move(step_)] { step(); });
            step_ = nullptr;
            return;
        }
        if (Closing && onTop_.elapsed() >= 20) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(popup_.Page(page), &escape);
            onTop_.restart();
        }
    }

    TfrmPopup& popup_;
    QTimer timer_;
    std::optional<TPageId> last_;
    QElapsedTimer onTop_;
    std::function<void()> step_;
};

enum class TEvent { ModuleAnswer, PeerMove, ConnectionLost, AnimationEnd };
// LostWarning: the warning that the connection was lost (a network game, left by then).
enum class TDialog { None, Warning, Result, Settings, LeftGame, LostWarning };

struct TCell {
    const char* name;
    TEvent event;
    TDialog dialog;
    std::vector<TPageId> pages;  // the pages the user sees, in order
    int mainPage;                // the game window's page afterwards (0 menu, 1 game)
    int discs;                   // discs on the board afterwards
};

void PrintTo(const TCell& cell, std::ostream* os) { *os << cell.name; }

using P = TPageId;
using E = TEvent;
using D = TDialog;

// The game before the event: black local plays D3 (5 discs), then:
//  - module answer: white is the computer, whose answer E3 is awaited (6 discs after it);
//  - peer move: white is the peer, whose move E3 is awaited (6 discs after it);
//  - connection lost: white is the peer, which drops the connection: the warning over the
//    board as the game left it, then the save page, then the menu;
//  - end of animation: white is local, D3's flips are still turning (5 discs after).
// On the result page the event ends the game, or comes after its end: the last move turns
// the two discs left into three of one colour (for the module and the peer, their move;
// otherwise black's), a stray move packet follows the peer's last move, the peer drops the
// connection after black's last move. Leaving the game gives up whatever was awaited.
const TCell kCells[] = {
    {"ModuleAnswerPlaysWithNothingOpen", E::ModuleAnswer, D::None, {}, 1, 6},
    {"ModuleAnswerPlaysUnderTheWarning", E::ModuleAnswer, D::Warning, {P::Warning}, 1, 6},
    {"ModuleAnswerEndingTheGameOpensTheResultOnce",
     E::ModuleAnswer,
     D::Result,
     {P::GameOver},
     1,
     3},
    {"ModuleAnswerPlaysUnderTheSettings", E::ModuleAnswer, D::Settings, {P::Config}, 1, 6},
    {"ModuleAnswerAfterLeavingIsDropped", E::ModuleAnswer, D::LeftGame, {}, 0, 0},

    {"PeerMovePlaysWithNothingOpen", E::PeerMove, D::None, {}, 1, 6},
    {"PeerMovePlaysUnderTheWarning", E::PeerMove, D::Warning, {P::Warning}, 1, 6},
    {"PeerMoveEndingTheGameOpensTheResultOnce", E::PeerMove, D::Result, {P::GameOver}, 1, 3},
    {"PeerMovePlaysUnderTheSettings", E::PeerMove, D::Settings, {P::Config}, 1, 6},
    {"PeerMoveAfterLeavingIsIgnored", E::PeerMove, D::LeftGame, {}, 0, 0},

    {"ConnectionLostWarnsOffersTheSaveAndLeaves",
     E::ConnectionLost,
     D::None,
     {P::Warning, P::SaveGame},
     0,
     0},
    {"ConnectionLostReplacesTheWarning",
     E::ConnectionLost,
     D::Warning,
     {P::Warning, P::SaveGame},
     0,
     0},
    {"ConnectionLostAfterTheEndKeepsTheResult", E::ConnectionLost, D::Result, {P::GameOver}, 0, 0},
    {"ConnectionLostReplacesTheSettings",
     E::ConnectionLost,
     D::Settings,
     {P::Config, P::Warning, P::SaveGame},
     0,
     0},
    {"ConnectionLostAfterLeavingSaysNothing", E::ConnectionLost, D::LeftGame, {}, 0, 0},

    {"AnimationEndsWithNothingOpen", E::AnimationEnd, D::None, {}, 1, 5},
    {"AnimationEndsUnderTheWarning", E::AnimationEnd, D::Warning, {P::Warning}, 1, 5},
    {"LastAnimationOpensTheResultOnce", E::AnimationEnd, D::Result, {P::GameOver}, 1, 3},
    {"AnimationEndsUnderTheSettings", E::AnimationEnd, D::Settings, {P::Config}, 1, 5},
    {"AnimationTickAfterLeavingDoesNothing", E::AnimationEnd, D::LeftGame, {}, 0, 0},

    // The connection lost during black's last move (the game is over: its result, then
    // the menu), or with the peer's move on its way (ignored behind the warning).
    {"LastAnimationAfterTheConnectionWasLostShowsTheResult",
     E::AnimationEnd,
     D::LostWarning,
     {P::GameOver},
     0,
     0},
    {"PeerMoveAfterTheConnectionWasLostIsIgnored",
     E::PeerMove,
     D::LostWarning,
     {P::Warning, P::SaveGame},
     0,
     0},
};

constexpr TSquare kD3{3, 2};
constexpr TSquare kE3{4, 2};
constexpr TSquare kC4{2, 3};
constexpr uint8_t kE3RowMajor = 2 * 8 + 4;
constexpr uint8_t kC4RowMajor = 3 * 8 + 2;
constexpr const char* kLostText = "Connection lost";

class AsyncEventsTest : public TWindowTest, public ::testing::WithParamInterface<TCell> {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        ASSERT_TRUE(slow.Ok());
        slow.CloseGate();  // the module answers when the event is fired
        p.AI.FLibName = TSlowModule::Path();
        SetLanguageText("CONNECTIONLOST", kLostText);
        ASSERT_TRUE(w->PrepareForm());
        w->show();
        w->Net()->UseTransport(peer);
        watch = std::make_unique<TPopupWatch>(*w->Popup());
        watch->Discs = [this] { return Discs(); };
    }
    void TearDown() override {
        watch.reset();
        TWindowTest::TearDown();
        ClearLanguageTexts();
    }

    static void Settle(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }

    int Discs() const {
        int n = 0;
        for (int i = 0; i < 64; ++i)
            n += p.Game.Position().FBoard[TSquare::FromRowMajor(i)] != kNone;
        return n;
    }

    void Click(TSquare sq) {
        const QPointF pos(sq.Col * 43 + 20, sq.Row * 43 + 20);
        QMouseEvent e(QEvent::MouseButtonPress, pos,
                      w->findChild<TDisplay32*>("Display32")->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->findChild<TDisplay32*>("Display32"), &e);
    }

    // A new game from the new-game page's choice: black local, white of `white`'s kind.
    // With the peer as white, hosted: the peer joins and confirms first.
    void StartAgainst(TPlayerKind white) {
        if (white == kRemote) {
            TUiText warning;
            ASSERT_TRUE(
                w->Net()->Control().StartHosting(false, Utf8ToCp1250Text("Host"), false, warning));
            peer.Join();
            ASSERT_EQ(w->Net()->Control().State(), TNetState::Starting);
        }
        TNewGameChoice choice;
        choice.Kind[1] = kLocal;
        choice.Kind[0] = white;
        const bool started = w->Turn().StartFromNewGame(choice);
        ASSERT_TRUE(started);
        if (white == kRemote) {
            w->Net()->NewGameFinished(mrOk, started);
            ASSERT_EQ(w->Net()->Control().State(), TNetState::Playing);
        }
        ASSERT_EQ(w->FPage, 1);
    }

    // Two discs, `toMove`'s on E4 and the other side's on D4: C4 ends the game.
    void LastMoveAhead(TSide toMove) {
        TPosition pos = p.Game.Position();
        pos.FBoard.Clear();
        pos.FBoard[TSquare(4, 3)] = toMove;
        pos.FBoard[TSquare(3, 3)] = toMove == kBlack ? kWhite : kBlack;
        p.Game.SetPosition(pos);
        p.Game.SetTurn(toMove);
    }

    static TPlayerKind WhiteFor(const TCell& c) {
        if (c.dialog == D::LostWarning) return kRemote;
        switch (c.event) {
            case E::ModuleAnswer:
                return kComputer;
            case E::PeerMove:
            case E::ConnectionLost:
                return kRemote;
            case E::AnimationEnd:
                return kLocal;
        }
        return kLocal;
    }

    // The game with the event ahead (before the dialog opens).
    void Prepare(const TCell& c) {
        StartAgainst(WhiteFor(c));
        if (c.dialog == D::Result || (c.dialog == D::LostWarning && c.event == E::AnimationEnd)) {
            // The move that ends the game: the module's or the peer's (the event itself),
            // or black's, whose last animation opens the result page.
            if (c.event == E::ModuleAnswer) {
                LastMoveAhead(kWhite);
                slow.SetAnswer(kC4RowMajor);
                slow.LetThrough();
                w->Turn().AnimationEnded();  // the turn passes to the computer
            } else if (c.event == E::PeerMove) {
                LastMoveAhead(kWhite);
                peer.Move(kC4);
            } else {
                LastMoveAhead(kBlack);
                Click(kC4);
            }
            return;
        }
        slow.SetAnswer(kE3RowMajor);
        callsBefore_ = slow.Calls();
        Click(kD3);
        ASSERT_EQ(Discs(), 5);
        if (c.event == E::ModuleAnswer) { ASSERT_TRUE(p.Game.ComputerThinking()); }
        if (c.event == E::AnimationEnd) { ASSERT_TRUE(w->Presenter().AnimationTimerRunning()); }
        // The peer's turn comes after the flips (its move is not taken during them).
        if (WhiteFor(c) == kRemote) {
            ASSERT_TRUE(WaitUntil([&] { return !w->Presenter().AnimationTimerRunning(); }));
        }
    }

    // The event, and the time it takes to be handled.
    void Fire(const TCell& c) {
        switch (c.event) {
            case E::ModuleAnswer:
                if (c.dialog == D::Result) break;  // its answer ended the game already
                slow.LetThrough();
                ASSERT_TRUE(WaitUntil([&] { return slow.Calls() > callsBefore_; }));
                break;
            case E::PeerMove:
                // After the game's last move, a stray packet for a square taken.
                peer.Move(c.dialog == D::Result ? TSquare(4, 3) : kE3);
                break;
            case E::ConnectionLost:
                peer.Drop();
                break;
            case E::AnimationEnd:
                // A tick that was due when the game was left.
                if (c.dialog == D::LeftGame || c.dialog == D::LostWarning)
                    w->Presenter().AnimationTick();
                break;
        }
        // The move's flips run to their end, and what they lead to happens.
        ASSERT_TRUE(WaitUntil(
            [&] { return !w->Presenter().AnimationTimerRunning() && !p.Game.ComputerThinking(); }));
        Settle(50);
    }

    TSlowModule slow;
    int callsBefore_ = 0;  // the module's calls before the one awaited
    TFakePeer peer;
    std::unique_ptr<TPopupWatch> watch;
};

TEST_P(AsyncEventsTest, WhatTheUserSeesAndWhatBecomesOfTheGame) {
    const TCell& c = GetParam();
    Prepare(c);
    if (HasFatalFailure()) return;
    const std::size_t movesSent = peer.Moves.size();
    int discsBefore = Discs();
    TfrmPopup& popup = *w->Popup();
    switch (c.dialog) {
        case D::None:
            watch->Closing = true;  // a page that the event opens is read and closed
            Fire(c);
            break;
        case D::LeftGame:
            w->btMenuClick();
            ASSERT_EQ(w->FPage, 0);
            watch->Closing = true;
            Fire(c);
            break;
        case D::Warning:
        case D::Settings:
        case D::Result:
            watch->WhenShown([&] {
                Fire(c);
                EXPECT_TRUE(popup.IsModal()) << "the dialog is still open";
                watch->Closing = true;
            });
            if (c.dialog == D::Warning) popup.ShowWarning(TCp1250Text("Look out"));
            if (c.dialog == D::Settings) w->btConfigClick();
            if (c.dialog == D::Result) {
                ASSERT_TRUE(WaitUntil([&] { return watch->Closing && !popup.IsModal(); }));
            }
            break;
        case D::LostWarning:
            watch->WhenShown([&] {
                Fire(c);
                watch->Closing = true;
            });
            discsBefore = Discs();
            peer.Drop();
            ASSERT_TRUE(WaitUntil([&] { return watch->Closing && !popup.IsModal(); }));
            break;
    }
    // Whatever the closing leads to (the save page after a network game cut short, the
    // menu after a finished one) happens now.
    ASSERT_TRUE(WaitUntil([&] { return !popup.IsModal() && w->FPage == c.mainPage; }));
    Settle(100);

    EXPECT_EQ(watch->Seen, c.pages);
    EXPECT_FALSE(popup.IsModal());
    EXPECT_EQ(w->FPage, c.mainPage);
    EXPECT_EQ(Discs(), c.discs);
    // The peer hears of no move after the event: no move is played for the local side
    // by anything that happened meanwhile.
    EXPECT_EQ(peer.Moves.size(), movesSent);
    const bool lost = c.event == E::ConnectionLost || c.dialog == D::LostWarning;
    if (lost && c.dialog != D::Result && c.dialog != D::LeftGame && c.pages.back() == P::SaveGame) {
        ASSERT_FALSE(watch->Warnings.empty());
        EXPECT_EQ(watch->Warnings.back(), kLostText);
        // Behind the warning and the save page the board is the game's as it was left.
        ASSERT_EQ(watch->DiscsSeen.size(), watch->Seen.size());
        for (std::size_t i = 0; i < watch->Seen.size(); ++i) {
            if (watch->Seen[i] == P::Warning || watch->Seen[i] == P::SaveGame) {
                EXPECT_EQ(watch->DiscsSeen[i], discsBefore) << int(watch->Seen[i]);
            }
        }
    }
    if (c.mainPage == 0) {
        EXPECT_EQ(p.Game.CurrentPlayer(), nullptr) << "the game was left";
        EXPECT_FALSE(p.Game.ComputerThinking());
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, AsyncEventsTest, ::testing::ValuesIn(kCells),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
