// The pages of network play: host, join, chat and the LAN search, as views of the
// session (which tests/net drives on its own).
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "EventWait.h"
#include "FlatControls.h"
#include "PageClose.h"
#include "PagesFixture.h"
#include "UDPServer.h"
#include "pages/ChatPage.h"
#include "pages/HostPage.h"
#include "pages/JoinPage.h"
#include "pages/LookupPage.h"
#include "pages/PageText.h"
#include "pages/WarningPage.h"

using Bytes = std::vector<uint8_t>;

// State 0 waits for a host, state 1 is the attempt to connect and state 2 the connection. The
// states are entered in the order 1, 2, 0, since what state 2 must leave alone is what state 1 has
// set.
TEST_F(PopupPagesTest, JoinPageStates) {
    SetLanguageText("CONNECTION", "type a host");
    SetLanguageText("DNSLOOKUP", "looking up %s");
    auto* page = popup->PageAs<TJoinPage>(TPageId::Join);
    // The host is set before state 1 is entered, because the status line puts it in place of %s.
    page->SetHostText(Utf8ToCp1250Text("example"));
    page->SetJoinState(1);
    EXPECT_FALSE(page->edHostName->isEnabled());
    EXPECT_TRUE(page->edHostName->styleSheet().contains(QStringLiteral("#adadaf")));
    EXPECT_TRUE(page->btClientConnect->isHidden());
    EXPECT_EQ(page->Status().LossyCp1250().Bytes(), "looking up example");
    // Connected: nothing changes.
    page->SetJoinState(2);
    EXPECT_FALSE(page->edHostName->isEnabled());
    EXPECT_EQ(page->Status().LossyCp1250().Bytes(), "looking up example");
    // Going back to 0 has to undo all of state 1: the field, its colour, the Connect button and
    // the status line.
    page->SetJoinState(0);
    EXPECT_TRUE(page->edHostName->isEnabled());
    EXPECT_TRUE(page->edHostName->styleSheet().contains(popup->OkButton()->ColorDown().name()));
    EXPECT_FALSE(page->btClientConnect->isHidden());
    EXPECT_EQ(page->Status().LossyCp1250().Bytes(), "type a host");
}

TEST_F(PopupPagesTest, JoinPageConnectsOnlyWithAHostAndOnlyWhenConnectShows) {
    auto* page = popup->PageAs<TJoinPage>(TPageId::Join);
    std::vector<std::string> requests;
    // Keeps the host of each request, so the final comparison checks both how many there were and
    // what they asked for.
    QObject::connect(page, &TJoinPage::connectRequested,
                     [&](const TCp1250Text& h) { requests.push_back(h.Bytes()); });
    page->SetHostText(Utf8ToCp1250Text(""));
    WhenShown([&] {
        Press(Qt::Key_Return);  // empty host: a beep, nothing else
        page->SetHostText(Utf8ToCp1250Text("192.0.2.9"));
        Press(Qt::Key_Return);
        page->SetJoinState(1);  // Connect hidden: Enter does nothing
        Press(Qt::Key_Return);
        // Three presses of Enter have not closed the page; only the Cancel click on the next line
        // does.
        EXPECT_EQ(popup->ModalResult(), mrNone);
        page->btClientCancelClick();
    });
    EXPECT_EQ(ResultWhenClosed([&](auto then) { popup->ShowJoin(then); }), mrCancel);
    // One entry for three presses: neither the empty host nor the press with Connect hidden got
    // through.
    EXPECT_EQ(requests, std::vector<std::string>{"192.0.2.9"});
}

TEST_F(PopupPagesTest, JoinPageAskedToConnectAtOnceDoesSoOnce) {
    auto* page = popup->PageAs<TJoinPage>(TPageId::Join);
    int requests = 0;
    QObject::connect(page, &TJoinPage::connectRequested, [&] { ++requests; });
    // State 0 makes Connect show, and the page connects only while it does.
    page->SetJoinState(0);
    page->SetHostText(Utf8ToCp1250Text("peer"));
    // The action has to be pending before the page opens, as the page takes it when it shows.
    popup->SetStartAction(TStartAction::ConnectAtOnce);
    WhenShown([&] {
        // Showing again (a page change hides and shows the window) connects no more.
        popup->SetPage(TPageId::Join);
        // The delay leaves time for a second request to turn up before the popup closes.
        QTimer::singleShot(50, [&] { popup->CloseModal(mrCancel); });
    });
    ResultWhenClosed([&](auto then) { popup->ShowJoin(then); });
    EXPECT_EQ(requests, 1);
    // The action is used up by the first showing, which is why the second one finds nothing to do.
    EXPECT_EQ(popup->PendingStartAction(), TStartAction::None);
}

TEST_F(PopupPagesTest, JoinPageHostListKeepsTheTypedHost) {
    auto* page = popup->PageAs<TJoinPage>(TPageId::Join);
    page->SetHostText(Utf8ToCp1250Text(""));
    // An empty field takes the first host of the list.
    page->SetHosts({Utf8ToCp1250Text("first"), Utf8ToCp1250Text("second")});
    EXPECT_EQ(page->HostText().Bytes(), "first");
    page->SetHostText(Utf8ToCp1250Text("typed"));
    page->SetHosts({Utf8ToCp1250Text("a"), Utf8ToCp1250Text("b"), Utf8ToCp1250Text("c")});
    EXPECT_EQ(page->HostText().Bytes(), "typed");
    // The new list replaces the old one; added to it, there would be 2 + 3 = 5 entries.
    EXPECT_EQ(page->edHostName->count(), 3);
}

TEST_F(PopupPagesTest, HostPageShowsAddressesAsPlainLinesAndCancelStopsHosting) {
    auto* page = popup->PageAs<THostPage>(TPageId::Host);
    // The list comes with CR LF after each address, the last one included. The label gets plain
    // line feeds and no empty line at the end, and the tags stay visible as text.
    page->SetAddresses(TCp1250Text("192.0.2.1\r\n<b>192.0.2.2</b>\r\n"));
    EXPECT_EQ(page->lbIPAddress->text(), QStringLiteral("192.0.2.1\n<b>192.0.2.2</b>"));
    EXPECT_EQ(page->lbIPAddress->textFormat(), Qt::PlainText);
    EXPECT_EQ(page->lbServerStatus->textFormat(), Qt::PlainText);
    int cancelled = 0;
    QObject::connect(page, &THostPage::cancelled, [&] { ++cancelled; });
    popup->SetPage(TPageId::Host);
    bool okHidden = false;
    WhenShown([&] {
        // Read while the page is open: once the popup is closed, isVisible is false for its
        // buttons in any case.
        okHidden = !popup->OkButton()->isVisible();
        // One click has two effects, both checked below: the page emits `cancelled` and the popup
        // closes with mrCancel.
        page->btCancel->click();
    });
    EXPECT_EQ(OpenAndWait(), mrCancel);
    EXPECT_TRUE(okHidden);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(PopupPagesTest, ChatLogKeepsTheLastLinesOnly) {
    auto* page = popup->PageAs<TChatPage>(TPageId::Chat);
    for (int i = 0; i < kMaxChatLines + 700; ++i)
        page->AddLine(FormatText("line %d", {i}), i % 2, false);
    EXPECT_EQ(page->LineCount(), kMaxChatLines);
    EXPECT_EQ(page->Line(0).LossyCp1250().Bytes(), "line 700");
    EXPECT_EQ(page->Line(kMaxChatLines - 1).LossyCp1250().Bytes(),
              "line " + std::to_string(kMaxChatLines + 699));
}

TEST_F(PopupPagesTest, ChatSendsWholeLinesOnEnterAndNothingWhenEmpty) {
    SetLanguageText("CHATDEFTEXT", "say something");
    auto* page = popup->PageAs<TChatPage>(TPageId::Chat);
    // Puts the invitation into the field, where the focus has to remove it later.
    page->ApplyTexts();
    std::vector<std::string> sent;
    QObject::connect(page, &TChatPage::sendRequested,
                     [&](const TCp1250Text& m) { sent.push_back(m.Bytes()); });
    popup->SetPage(TPageId::Chat);
    // 254 characters is the most one message carries. The text set below has 257, and its last
    // three, "cut", must not be sent.
    const std::string longest(254, 'w');
    WhenShown([&] {
        // The invitation goes when the field gets the focus.
        page->edMsgText->setFocus();
        // Lets the pending focus events run before the field is read.
        QApplication::processEvents();
        EXPECT_TRUE(page->edMsgText->text().isEmpty());
        Press(Qt::Key_Return);  // empty: nothing
        page->edMsgText->setText(QString::fromStdString(longest + "cut"));
        Press(Qt::Key_Return);
        // The field is emptied after sending, so another Enter would not send the line twice.
        EXPECT_TRUE(page->edMsgText->text().isEmpty());
        EXPECT_EQ(popup->ModalResult(), mrNone);  // Enter never closes the chat
        popup->CloseModal(mrOk);
    });
    OpenAndWait();
    // A single entry also shows that the first Enter, on the empty field, sent nothing.
    EXPECT_EQ(sent, std::vector<std::string>{longest});
}

TEST_F(PopupPagesTest, ChatLinesAreDrawnAsTextWithTheLastOneSelected) {
    auto* page = popup->PageAs<TChatPage>(TPageId::Chat);
    page->SetLogColor(QColor(0x20, 0x80, 0x20));
    page->AddLine(TCp1250Text("Ala> <b>not bold</b>"), true, false);
    page->AddLine(TCp1250Text("Ola> &lt;"), false, true);
    popup->SetPage(TPageId::Chat);
    QImage shot;
    WhenShown([&] {
        // The picture is taken while the page is open and laid out. It shows the viewport only, so
        // its coordinates start at the first row.
        shot = page->lbChatLog->viewport()->grab().toImage();
        popup->CloseModal(mrOk);
    });
    OpenAndWait();
    // Stops here if the step never ran, since the pixels below are read from the picture.
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(page->Line(0).LossyCp1250().Bytes(), "Ala> <b>not bold</b>");
    // Rows are 18 pixels high, so y = 9 is the middle of the first and 18 + 9 = 27 the middle of
    // the second. x = 340 lies to the right of these short texts, where only the background shows.
    EXPECT_EQ(shot.pixelColor(340, 9), QColor(0x20, 0x80, 0x20));
    EXPECT_EQ(shot.pixelColor(340, 18 + 9), WinColor(popup->FSelectColor));
}

// ---- the LAN search page (opens sockets) ---------------------------------------------

namespace {

// Plays a whole LAN search on one machine. The page sends its request through `discovery`, the
// request arrives at `peer`, and the handler set up below sends answers back to the port
// `discovery` listens on.
class LookupPageTest : public PopupPagesTest {
protected:
    void SetUp() override {
        // The variable may be unset, so the pointer is checked before strcmp. A skip here returns
        // before anything is created, and the test's body does not run.
        const char* v = std::getenv("QUORVEL_PRIVATE_NET");
        if (!v || std::strcmp(v, "1") != 0)
            GTEST_SKIP() << "opens sockets: run inside tools/netns-run (QUORVEL_PRIVATE_NET=1)";
        PopupPagesTest::SetUp();
        // Port 0 lets the system pick a free one. The bind has to come first, because the port it
        // yields is where `discovery` sends its requests.
        ASSERT_TRUE(peer.bind(QHostAddress::AnyIPv4, 0));
        discovery = std::make_unique<TUDPServer>(host.game, 0, peer.localPort());
        // The same number stands in the last four bytes of each PacketReply.
        discovery->SetLookupId(4711);
        page = popup->PageAs<TLookupPage>(TPageId::Lookup);
        page->SetDiscovery(discovery.get());
        // A short time-out in milliseconds, so that each search ends soon.
        host.game.Settings().FLookupTimeout = 400;
        SetLanguageText("SEARCHGAMES", "searching");
        SetLanguageText("SEARCHRESULT", "found");
        QObject::connect(&peer, &QUdpSocket::readyRead, [this] {
            // Reads until nothing is pending, as one readyRead may stand for several datagrams.
            while (peer.hasPendingDatagrams()) {
                const QNetworkDatagram d = peer.receiveDatagram();
                ++requests;
                // Two hosts answer; one of them twice (the request reached it twice).
                for (const char* name : {"Ala", "Ola", "Ala"}) {
                    const Bytes reply = PacketReply(name);
                    peer.writeDatagram(reinterpret_cast<const char*>(reply.data()),
                                       qint64(reply.size()), QHostAddress::LocalHost,
                                       discovery->LocalPort());
                }
            }
        });
    }
    // Runs `step` once the page shows and the search is over.
    void WhenSearchDone(std::function<void()> step) {
        WhenShown([this, step] {
            // Checks every 10 ms. The popup owns the timer, so it goes with the popup if the
            // search never ends. It is removed with deleteLater because it is its own handler that
            // is running, and `step` is copied since this function returns long before it is
            // called.
            QTimer* poll = new QTimer(popup.get());
            QObject::connect(poll, &QTimer::timeout, [this, poll, step] {
                if (page->Searching()) return;
                poll->stop();
                poll->deleteLater();
                step();
            });
            poll->start(10);
        });
    }
    void TearDown() override {
        // The page is null when the test was skipped. Otherwise it has to let go of `discovery`
        // before that is destroyed, and both steps come before the base class takes its own
        // objects down.
        if (page) page->SetDiscovery(nullptr);
        discovery.reset();
        PopupPagesTest::TearDown();
    }
    // Builds a reply of 265 bytes: the name's length in byte 1, the name from byte 2 and the
    // lookup id in bytes 261 to 264, the rest zero. The id goes in lowest byte first: 4711 is
    // 0x1267, so the bytes are 0x67, 0x12, 0, 0. The name must end before byte 261.
    static Bytes PacketReply(const char* name) {
        Bytes b(265, 0);
        b[0] = 4;
        b[1] = uint8_t(std::strlen(name));
        std::memcpy(&b[2], name, std::strlen(name));
        const uint32_t id = 4711;
        for (int i = 0; i < 4; ++i) b[261 + size_t(i)] = uint8_t(id >> (8 * i));
        return b;
    }

    QUdpSocket peer;
    std::unique_ptr<TUDPServer> discovery;
    TLookupPage* page = nullptr;
    int requests = 0;
    bool answer = true;
};

}  // namespace

TEST_F(LookupPageTest, AnswersAreListedAndTheChosenOneIsJoinedAtOnce) {
    ASSERT_TRUE(page->Prepare());
    // OK stays hidden until there is an answer to join.
    EXPECT_FALSE(popup->OkButton()->isVisible());
    popup->SetStartAction(TStartAction::LookupAtOnce);
    bool okAfterSearch = false, skipAfter = true;
    std::string status;
    int rows = 0;
    WhenSearchDone([&] {
        rows = page->lbLookupResult->count();
        status = ToCp1250Text(page->lbLookupStatus->text()).Bytes();
        okAfterSearch = popup->OkButton()->isVisible();
        skipAfter = page->btSkip->isVisible();
        // Row 1 is the second host, so this also shows that a choice other than the preset one is
        // taken.
        page->lbLookupResult->setCurrentRow(1);
        popup->btOKClick();
    });
    EXPECT_EQ(OpenAndWait(), mrOk);
    page->Finish();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(rows, 2);  // the same answer twice is listed once
    EXPECT_EQ(discovery->GetName(1).Bytes(), "Ola");
    EXPECT_EQ(status, "found:");
    EXPECT_TRUE(okAfterSearch);  // the first answer is chosen already
    EXPECT_FALSE(skipAfter);
    // The lookup page does not connect by itself. It fills in the join page's host with the
    // address the answer came from and leaves an action pending for that page.
    EXPECT_EQ(popup->PendingStartAction(), TStartAction::ConnectAtOnce);
    EXPECT_EQ(popup->PageAs<TJoinPage>(TPageId::Join)->HostText().Bytes(), "127.0.0.1");
    EXPECT_FALSE(discovery->Listening());
    // The popup is closed by now, so isHidden is asked, not isVisible: Finish has to give the
    // other pages their OK button back.
    EXPECT_FALSE(popup->OkButton()->isHidden());
}

TEST_F(LookupPageTest, TabReachesTheAnswersAndOkEachNamed) {
    SetLanguageText("POPUPLOOKUP", "LAN search");
    popup->ApplyTexts();
    ASSERT_TRUE(page->Prepare());
    popup->SetStartAction(TStartAction::LookupAtOnce);
    // Opens the popup without a step or a result, because this test runs the event loop itself
    // while the page stays open.
    popup->Open([](int) {});
    QApplication::setActiveWindow(popup.get());
    // Tab moves the focus only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup.get()));
    ASSERT_TRUE(
        WaitUntil([this] { return page->lbLookupResult->count() > 0 && !page->Searching(); },
                  kEventWaitMs, "the search's answers"));
    const std::vector<QWidget*> round = TabRound();
    ASSERT_NE(std::find(round.begin(), round.end(), page->lbLookupResult), round.end());
    EXPECT_NE(std::find(round.begin(), round.end(), popup->OkButton()), round.end());
    QAccessibleInterface* answers = QAccessible::queryAccessibleInterface(page->lbLookupResult);
    EXPECT_EQ(answers->role(), QAccessible::List);
    EXPECT_FALSE(answers->text(QAccessible::Name).isEmpty()) << "the answers have no name";
    // Asserted because the next line reads through the first child.
    ASSERT_GE(answers->childCount(), 1);
    EXPECT_EQ(answers->child(0)->text(QAccessible::Name).toStdString(), "Ala");
    popup->CloseModal(mrCancel);
    page->Finish();
}

TEST_F(LookupPageTest, TheFirstAnswerIsChosenSoThatEnterJoinsIt) {
    ASSERT_TRUE(page->Prepare());
    popup->SetStartAction(TStartAction::LookupAtOnce);
    // -1 is what a list without a chosen row reports, so it cannot pass for the expected 0.
    int row = -1;
    bool ok = false;
    WhenSearchDone([&] {
        row = page->lbLookupResult->currentRow();
        ok = popup->OkButton()->isVisible();
        Press(Qt::Key_Return);
        // If Enter did not close the popup, this does, and the test fails on the result without
        // hanging.
        if (popup->IsModal()) popup->CloseModal(mrCancel);
    });
    EXPECT_EQ(OpenAndWait(), mrOk);
    page->Finish();
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(popup->PendingStartAction(), TStartAction::ConnectAtOnce);
    EXPECT_EQ(popup->PageAs<TJoinPage>(TPageId::Join)->HostText().Bytes(), "127.0.0.1");
}

TEST_F(LookupPageTest, ARequestThatCanBeSentNowhereIsShownUntilSkip) {
    SetLanguageText("SEARCHSENDFAILED", "cannot search: %s");
    // No route to that address in the private namespace.
    discovery->SetBroadcastAddress(QHostAddress(QStringLiteral("192.0.2.1")));
    ASSERT_TRUE(page->Prepare());
    popup->SetStartAction(TStartAction::LookupAtOnce);
    std::string status;
    bool listening = true;
    WhenShown([&] {
        // The time-out is 400 ms. After 600 the page must still be open with its message, unlike a
        // search that merely got no answer, which closes by itself.
        QTimer::singleShot(600, popup.get(), [&] {  // longer than the lookup time-out
            status = ToCp1250Text(page->lbLookupStatus->text()).Bytes();
            listening = discovery->Listening();
            page->btSkipClick();
        });
    });
    EXPECT_EQ(OpenAndWait(), mrCancel);
    page->Finish();
    // rfind with position 0 tests for a prefix. The next check wants the text to be longer than
    // the prefix, so some reason has to stand in place of %s.
    EXPECT_EQ(status.rfind("cannot search: ", 0), 0u) << status;
    EXPECT_GT(status.size(), std::string("cannot search: ").size());
    EXPECT_FALSE(listening);
    EXPECT_EQ(requests, 0);
}

TEST_F(LookupPageTest, NoAnswerClosesThePageAsCancelled) {
    // Removes the handler from SetUp, so requests still arrive at `peer` but nobody answers them.
    QObject::disconnect(&peer, &QUdpSocket::readyRead, nullptr, nullptr);
    ASSERT_TRUE(page->Prepare());
    popup->SetStartAction(TStartAction::LookupAtOnce);
    const int clicks = host.Clicks;
    // No step closes the popup here: the page has to do it when the 400 ms are over.
    EXPECT_EQ(OpenAndWait(), mrCancel);
    page->Finish();
    EXPECT_GT(host.Clicks, clicks);
    EXPECT_EQ(popup->PendingStartAction(), TStartAction::None);
}

TEST_F(LookupPageTest, ATakenPortWarnsAndShowsNoSearch) {
    SetLanguageText("NETERROR", "net error: %s");
    TUDPServer squatter(host.game, 0, 0);
    ASSERT_TRUE(squatter.Listen(true));
    // Asks for the port that `squatter` already holds, so its own attempt to listen has to fail.
    TUDPServer blocked(host.game, squatter.LocalPort(), squatter.LocalPort());
    page->SetDiscovery(&blocked);
    std::optional<int> afterWarning;
    EXPECT_FALSE(page->Prepare([&](int result) { afterWarning = result; }));
    // The warning is open on its own once Prepare returns; what follows waits for it.
    EXPECT_TRUE(popup->IsModal());
    ASSERT_EQ(popup->CurrentPage(), TPageId::Warning);
    const std::string message =
        popup->PageAs<TWarningPage>(TPageId::Warning)->Message().LossyCp1250().Bytes();
    EXPECT_EQ(message.rfind("net error: ", 0), 0u) << message;
    // Prepare has already returned false, but the callback must wait until the warning is
    // answered.
    EXPECT_FALSE(afterWarning.has_value());
    popup->btOKClick();
    // The callback gets mrCancel although OK was pressed: OK only dismisses the warning, and there
    // was no search to confirm.
    EXPECT_EQ(afterWarning, std::optional<int>(mrCancel));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // `blocked` ends with this test, so the page is given the fixture's object again before that.
    page->SetDiscovery(discovery.get());
}

TEST_F(PopupPagesTest, ChatFieldTakesTheKeyboardWhenOpenedToTalkOnly) {
    SetLanguageText("CHATDEFTEXT", "say something");
    auto* page = popup->PageAs<TChatPage>(TPageId::Chat);
    page->ApplyTexts();
    // Tab reaches the field.
    EXPECT_TRUE(page->edMsgText->focusPolicy() & Qt::TabFocus);
    // The chat button and F8 open the page to talk: the field has the focus.
    bool focused = false;
    WhenShown([&] {
        QApplication::processEvents();
        focused = popup->focusWidget() == page->edMsgText;
        popup->CloseModal(mrOk);
    });
    // ShowChat is the way in for talking; the second half opens the same page through SetPage and
    // OpenAndWait instead.
    ResultWhenClosed([&](auto then) { popup->ShowChat(then); });
    EXPECT_TRUE(focused);
    // Opened for another reason (a caller that does not ask for typing), the field is left
    // alone: its invitation stays.
    page->edMsgText->setText(QStringLiteral("say something"));
    popup->SetPage(TPageId::Chat);
    // Starts as true, so only the step can turn it into the expected false.
    bool fieldFocused = true;
    std::string field;
    WhenShown([&] {
        QApplication::processEvents();
        fieldFocused = popup->focusWidget() == page->edMsgText;
        field = ToCp1250Text(page->edMsgText->text()).Bytes();
        Press(Qt::Key_Tab);  // and Tab takes the keyboard there
        QApplication::processEvents();
        // `focused` is still true from the first half; this assignment makes it tell the effect of
        // Tab.
        focused = popup->focusWidget() == page->edMsgText;
        popup->CloseModal(mrOk);
    });
    OpenAndWait();
    EXPECT_FALSE(fieldFocused);
    EXPECT_EQ(field, "say something");
    EXPECT_TRUE(focused);
}
