// Network play through the real windows against a scripted peer on the loopback
// interface of a private namespace: hosting from the new-game page, a move each way, a
// chat line, the peer leaving during and after the game; joining and cancelling the
// proposal; the new-game page whole again afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "ArchiveCtrl.h"
#include "FlatControls.h"
#include "Folders.h"
#include "LangCtrl.h"
#include "LangText.h"
#include "MainWindow.h"
#include "NetCtrl.h"
#include "NetUi.h"
#include "PageClose.h"
#include "RegCtrl.h"
#include "ScriptedPeer.h"
#include "Splash.h"
#include "UiData.h"
#include "pages/ChatPage.h"
#include "pages/HostPage.h"
#include "pages/JoinPage.h"
#include "pages/NewGamePage.h"
#include "pages/OwnerDrawnCombo.h"
#include "pages/SavePage.h"
#include "pages/WarningPage.h"

namespace {

// Black `blackKind`, white `whiteKind`, English, no animation, the game connection on
// `port`.
QString Settings(TPlayerKind whiteKind, uint16_t port, TPlayerKind blackKind = kLocal) {
    // QString::arg replaces the lowest-numbered marker still left, so the three calls fill %1
    // (white kind), %2 (port) and %3 (black kind) in that order, wherever they stand in the text.
    // The %20 inside the key names is a valid marker too and survives only because 1 to 3 are used
    // up first; a fourth arg() would overwrite it. Numbers are written as eight hex digits: port
    // 50000 becomes 0000c350.
    return QStringLiteral(
               "[Quorvel]\nPW_Name=sz:White\nPB_Name=sz:Ala\nLanguage=sz:English\n"
               "PW_Type=dword:%1\nPB_Type=dword:%3\nPW_AILevel=dword:00000000\n"
               "PB_AILevel=dword:00000000\nAILibName=sz:quorvel.qai\n"
               "Background%20Index=dword:00000000\nDisk%20Index=dword:00000000\n"
               "Background%20Custom%20Color=dword:00000000\nStartup%20Type=dword:00000000\n"
               "Animation%20Speed=dword:00000000\nSound%20Volume=dword:00000000\n"
               "Custom%20TCP%20Port=dword:00000001\nFirst%20Run=dword:00000000\n"
               "TCP%20Port=dword:%2\nSave%20Game=dword:00000000\nBPP=dword:00000000\nSkin=sz:\n"
               "Auto%20Lookup=dword:00000000\nShow%20Marks=dword:00000000\n"
               "Lookup%20Timeout=dword:000003e8\n")
        .arg(PlayerKindByte(whiteKind), 8, 16, QLatin1Char('0'))
        .arg(port, 8, 16, QLatin1Char('0'))
        .arg(PlayerKindByte(blackKind), 8, 16, QLatin1Char('0'));
}

// Steps run in order from the event loop while the pages are open: each
// waits for its condition, then acts once.
class TScript {
public:
    // One tick runs at most one step. next_ moves on before the action is called, so an action
    // that itself processes events, as the chat step does, cannot be entered a second time by the
    // next tick. The timer dies with the script, so no step runs after the script leaves its
    // scope.
    TScript() {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (next_ < steps_.size() && steps_[next_].first()) steps_[next_++].second();
        });
        timer_.start();
    }
    // Call this before the event loop gets to the steps, not from inside an action: growing the
    // vector may move the function that is running. The closures used here capture locals by
    // reference, so those locals must outlive the script's last step.
    void Then(std::function<bool()> when, std::function<void()> act) {
        steps_.emplace_back(std::move(when), std::move(act));
    }
    // True as soon as the last action has started, not when its effects are over; that is why
    // callers also wait for the page to close or for the menu. A script with no steps is done at
    // once.
    bool Done() const { return next_ == steps_.size(); }

private:
    QTimer timer_;
    std::vector<std::pair<std::function<bool()>, std::function<void()>>> steps_;
    // Index of the first step not yet started; equal to steps_.size() when none is left.
    size_t next_ = 0;
};

// Gives each test its own program folder, port and program. SetUp prepares only the folder and the
// process-wide state; the test then calls Start with the player kinds it needs, because they have
// to be in the settings file before the program reads it. Pages are driven by a TScript while
// WaitUntil keeps the event loop turning.
class NetGameFlow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* v = std::getenv("QUORVEL_PRIVATE_NET");
        if (!v || std::strcmp(v, "1") != 0)
            GTEST_SKIP() << "opens sockets: run inside tools/netns-run (QUORVEL_PRIVATE_NET=1)";
        // A skip or a failed assertion in SetUp keeps the test body from running, but GoogleTest
        // still calls TearDown, so TearDown has to cope with a program that was not created.
        ASSERT_TRUE(folder.isValid());
        const QString dir = folder.path();
        // The data and the engine are linked, not copied. Removing the temporary folder deletes
        // the links and leaves the files they point to.
        ASSERT_TRUE(QFile::link(QStringLiteral(QUORVEL_DIR "Data"), dir + QStringLiteral("/Data")));
        ASSERT_TRUE(QFile::link(QStringLiteral(QUORVEL_DIR "quorvel.qai"),
                                dir + QStringLiteral("/quorvel.qai")));
        QDir(dir).mkpath(QStringLiteral("Skins"));
        SetProgramFolder(dir.toStdString() + "/");
        ResetUiPictures();
        ClearLanguageTexts();
        // section(…, 0, -2) drops the last path component, so /a/b/file gives /a/b. The folder
        // must exist before Start, since opening a QFile for writing does not create missing
        // directories.
        QDir().mkpath(QString::fromStdString(SettingsFilePath()).section(QLatin1Char('/'), 0, -2));
        port = FreePort();
    }
    void TearDown() override {
        // The program goes first, while the folder, texts and pictures it works with are still in
        // place. From here on main and popup point to nothing valid.
        program.reset();
        ClearLanguageTexts();
        SetApplyTexts({});
        SetProgramFolder("");
        ResetUiPictures();
    }
    // Writes the settings file, loads it into a fresh TProgram and lets the splash window finish
    // loading; only then are main and popup set. Black is a local player unless the caller says
    // otherwise. May be called again in one test, after a reset of program.
    void Start(TPlayerKind whiteKind, TPlayerKind blackKind = kLocal) {
        QFile f(QString::fromStdString(SettingsFilePath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Settings(whiteKind, port, blackKind).toUtf8());
        f.close();
        program = std::make_unique<TProgram>();
        // The two player records filled here are members of the same Settings object, so the tests
        // can later read the player's own choices from program->Settings.
        LoadSettings(program->Settings, program->Settings.FBlackPlayer,
                     program->Settings.FWhitePlayer);
        TfrmSplash splash(*program);
        splash.LoadGame();
        // The loading goes on from the event loop after LoadGame returns, so the main window is
        // looked up only once the splash reports the end.
        ASSERT_TRUE(WaitUntil([&] { return splash.LoadingDone(); }, kEventWaitMs, "the loading"));
        ASSERT_NE(program->Main, nullptr);
        main = program->Main.get();
        popup = main->Popup();
        popup->SetPageChangeDelay(0);
    }
    // The test for mrNone leaves out a page that has been answered but is still on the screen.
    // Without it a step could act on a page that is already closing.
    bool Showing(TPageId page) const {
        return popup->IsModal() && popup->isVisible() && popup->CurrentPage() == page &&
               popup->ModalResult() == mrNone;
    }
    // The text of the warning page.
    std::string WarningText() const {
        return popup->PageAs<TWarningPage>(TPageId::Warning)->Message().LossyCp1250().Bytes();
    }
    // Each comparison adds 0 or 1. A move adds one disc and turned discs do not change the count,
    // so the tests wait for 5 after one move and 6 after a move each way.
    int Discs() const {
        int n = 0;
        for (TSide c : program->Game.Position().FBoard) n += c != kNone;
        return n;
    }
    // Reads the position at the moment of the call, so call it after the previous move is on the
    // board. Empty when the side has no move; the tests dereference the result directly because
    // they ask only in the first moves of a game.
    std::optional<TSquare> FirstLegal(TSide side) const {
        const std::vector<TSquare> legal = program->Game.Position().LegalMoves(side);
        if (legal.empty()) return std::nullopt;
        return legal.front();
    }
    // The pages open with a click return at once: the script plays them to their end.
    ::testing::AssertionResult Played(const TScript& script) {
        // Both conditions are needed: the script counts as done while its last action is still
        // closing the page, and a page may be closed between two steps. The result can be used
        // with ASSERT_TRUE or EXPECT_TRUE.
        return WaitUntil([&] { return script.Done() && !popup->IsModal(); }, kEventWaitMs,
                         "the script played and the page closed");
    }
    // The join page, once it shows, connects to this computer.
    void ConnectFromTheJoinPage(TScript& script) {
        // Only adds the step; nothing happens until the caller clicks the join button and the
        // event loop runs. The peer must be listening by then, and the caller adds the step that
        // accepts the connection.
        script.Then([this] { return Showing(TPageId::Join); },
                    [this] {
                        auto* join = popup->PageAs<TJoinPage>(TPageId::Join);
                        join->SetHostText(Utf8ToCp1250Text("127.0.0.1"));
                        join->btClientConnectClick();
                    });
    }
    // Hosts from the new-game page until the game runs: the peer joins and confirms.
    void HostUntilPlaying(TScriptedPeer& peer) {
        // The three steps are queued before the click, which returns at once; Played then runs
        // them. The function is void because the fatal assertions return from it. An ASSERT inside
        // a step leaves only that step.
        TScript script;
        script.Then([&] { return Showing(TPageId::NewGame); }, [&] { popup->btOKClick(); });
        script.Then([&] { return Showing(TPageId::Host); },
                    [&] { ASSERT_TRUE(peer.ConnectTo(port)); });
        // Waiting for a whole packet means NextPacket has one to return, so the result is used
        // without a check.
        script.Then([&] { return peer.PendingBytes() >= kNetPacketSize; },
                    [&] {
                        const auto hello = peer.NextPacket();
                        EXPECT_EQ(hello->Arg1, 2);  // the peer plays white
                        EXPECT_EQ(hello->Text.Bytes(), "Ala");
                        // The first argument of PacketBytes is the packet kind: in these tests 0
                        // is the greeting with the name, 1 a move with column and row, and 2 a
                        // chat line. This greeting is the confirmation that starts the game.
                        peer.Send(PacketBytes(0, "Peer", 0, 0));
                    });
        main->btNewGameClick();
        ASSERT_TRUE(Played(script));
        ASSERT_EQ(main->FPage, 1);
        ASSERT_EQ(main->Net()->Control().State(), TNetState::Playing);
    }

    QTemporaryDir folder;
    uint16_t port = 0;
    std::unique_ptr<TProgram> program;
    // Borrowed from program, like popup: set by Start and valid until program is reset or
    // replaced.
    TfrmMain* main = nullptr;
    TfrmPopup* popup = nullptr;
};

}  // namespace

TEST_F(NetGameFlow, HostedGameMovesChatsAndEndsWithAWarningWhenThePeerLeaves) {
    Start(kRemote);
    TGame& game = program->Game;
    TScriptedPeer peer;
    HostUntilPlaying(peer);
    EXPECT_EQ(game.FWhite.Name.Bytes(), "Peer");
    EXPECT_TRUE(main->findChild<TFlatButton*>("btChat")->isVisible());

    // A local click goes out; the peer's answer is played.
    const auto black = FirstLegal(kBlack);
    // Squares lie 43 apart and the 20 puts the click inside one, off its edge: column 2, row 3
    // gives the point 106, 149.
    main->Display32MouseDown(black->Col * 43 + 20, black->Row * 43 + 20, true);
    const auto sent = peer.NextPacket();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Kind, nkMove);
    EXPECT_EQ(sent->Arg1, black->Col);
    // White's legal squares depend on the discs black's move turned, so they are read only after
    // the animation is over.
    ASSERT_TRUE(WaitUntil([&] { return !main->Presenter().AnimationTimerRunning(); }));
    const auto white = FirstLegal(kWhite);
    peer.Send(PacketBytes(1, "", white->Col, white->Row));
    ASSERT_TRUE(WaitUntil([&] { return Discs() == 6; }));

    // A chat line opens the chat page with the speaker's name and the field ready for the
    // answer, which goes back.
    std::string line;
    bool fieldFocused = false;
    {
        TScript script;
        script.Then([&] { return Showing(TPageId::Chat); },
                    [&] {
                        auto* chat = popup->PageAs<TChatPage>(TPageId::Chat);
                        // Lets pending focus changes take effect before focusWidget() is read. The
                        // script's timer may fire in here, which is harmless since this step is
                        // already counted as started.
                        QApplication::processEvents();
                        fieldFocused = popup->focusWidget() == chat->edMsgText;
                        line = chat->Line(chat->LineCount() - 1).LossyCp1250().Bytes();
                        chat->edMsgText->setText(QStringLiteral("fine"));
                        chat->btSendClick();
                        // Without this the page would stay open and the wait below would run out.
                        popup->btOKClick();
                    });
        peer.Send(PacketBytes(2, "<b>hi</b>\r\n", 0, 0));
        ASSERT_TRUE(WaitUntil([&] { return script.Done() && !popup->IsModal(); }));
    }
    // The tags are shown as plain text, and the carriage return and the line feed each become a
    // space, hence the two spaces at the end.
    EXPECT_EQ(line, "Peer> <b>hi</b>  ");
    EXPECT_TRUE(fieldFocused);
    // The move was taken from the peer's queue earlier, so the next packet is the chat answer.
    const auto answer = peer.NextPacket();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Kind, nkChat);
    EXPECT_EQ(answer->Text.Bytes(), "fine");

    // The peer leaves during the game: the warning, the save page (declined), the menu.
    std::string warning;
    TScript script;
    script.Then([&] { return Showing(TPageId::Warning); },
                [&] {
                    warning = WarningText();
                    popup->btOKClick();
                });
    script.Then([&] { return Showing(TPageId::SaveGame); }, [&] { popup->CloseModal(mrCancel); });
    // No click opens these pages: the closed connection does, so the script has to be ready before
    // the peer closes.
    peer.Close();
    ASSERT_TRUE(WaitUntil([&] { return main->FPage == 0 && script.Done(); }));
    EXPECT_EQ(warning, LanguageText("OPPONENTLEFT").LossyCp1250().Bytes())
        << "the peer closed: it left";
    EXPECT_EQ(main->Net()->Control().State(), TNetState::Idle);
}

// The connection ends during the game, closed by the peer or broken: the warning says
// which, the board stays as the game left it behind the warning and the save page, and
// the game saved from there is in the archive with its moves.
TEST_F(NetGameFlow, TheEndOfTheConnectionKeepsTheBoardAndTheGameCanBeSaved) {
    // text is the key of the expected warning; broken chooses how the connection is ended further
    // down.
    const struct {
        const char* how;
        bool broken;
        const char* text;
    } cases[] = {{"the peer closed the connection", false, "OPPONENTLEFT"},
                 {"the link broke", true, "CONNECTIONLOST"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Start builds the new TProgram before its assignment destroys the old one. The reset ends
        // the previous pass first, so that two programs do not exist side by side.
        program.reset();
        // Each pass expects exactly one saved game, so the one from the pass before must go. On
        // the first pass there may be no file, and remove then just returns false.
        QFile::remove(QString::fromStdString(ArchiveFilePath()));
        Start(kRemote);
        TScriptedPeer peer;
        HostUntilPlaying(peer);
        const auto black = FirstLegal(kBlack);
        main->Display32MouseDown(black->Col * 43 + 20, black->Row * 43 + 20, true);
        ASSERT_TRUE(peer.NextPacket());
        ASSERT_TRUE(WaitUntil([&] { return !main->Presenter().AnimationTimerRunning(); }));
        const auto white = FirstLegal(kWhite);
        peer.Send(PacketBytes(1, "", white->Col, white->Row));
        ASSERT_TRUE(WaitUntil([&] { return Discs() == 6; }));
        // Six discs can be on the board while the last ones are still turning. The copies below
        // must show the final position, as the pages are compared with them.
        ASSERT_TRUE(WaitUntil([&] { return !main->Presenter().AnimationTimerRunning(); }));
        const auto board = program->Game.Position().FBoard;
        const auto order = program->Game.Position().FMoveOrder;

        std::string warning;
        bool boardBehindWarning = false, boardBehindSave = false;
        TScript script;
        script.Then([&] { return Showing(TPageId::Warning); },
                    [&] {
                        warning = WarningText();
                        boardBehindWarning =
                            main->FPage == 1 && program->Game.Position().FBoard == board;
                        popup->btOKClick();
                    });
        script.Then([&] { return Showing(TPageId::SaveGame); },
                    [&] {
                        boardBehindSave =
                            main->FPage == 1 && program->Game.Position().FBoard == board;
                        popup->btOKClick();  // saved under the names the page offers
                    });
        // The peer's Close ends the connection in an orderly way, so the broken link is reported
        // straight to the control instead, with the peer's socket still open.
        if (c.broken) main->Net()->Control().TransportClosed(TLinkEnd::Broken);
        else peer.Close();
        ASSERT_TRUE(WaitUntil([&] { return main->FPage == 0 && script.Done(); }));
        EXPECT_EQ(warning, LanguageText(c.text).LossyCp1250().Bytes());
        EXPECT_TRUE(boardBehindWarning);
        EXPECT_TRUE(boardBehindSave);
        EXPECT_EQ(main->Net()->Control().State(), TNetState::Idle);
        std::vector<TArchiveRecord> saved;
        ASSERT_TRUE(ReadArchive(ArchiveFilePath(), saved).Ok);
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0].MoveOrder, order) << "the two moves, as the board showed them";
        EXPECT_EQ(saved[0].BlackName.Bytes(), "Ala");
    }
}

TEST_F(NetGameFlow, PeerLeavingAfterTheGameWaitsForTheOpenPageThenReturnsToTheMenu) {
    Start(kRemote);
    TScriptedPeer peer;
    HostUntilPlaying(peer);
    // The game is over (its clock stopped) and its result page is open.
    main->Presenter().StopGameClock();
    bool warned = false, stillOnGamePage = false;
    TScript script;
    script.Then([&] { return Showing(TPageId::GameOver); }, [&] { peer.Close(); });
    // Idle shows that the program has noticed the peer leaving while the result page is still
    // open. Only then does looking for the warning prove anything.
    script.Then([&] { return main->Net()->Control().State() == TNetState::Idle; },
                [&] {
                    warned = popup->CurrentPage() == TPageId::Warning;
                    stillOnGamePage = main->FPage == 1;
                    popup->CloseModal(mrCancel);
                });
    // The flags are read right after this call, so the script must have closed the page by then.
    // stillOnGamePage starts as false and so also proves that the second step ran.
    ResultWhenClosed([&](auto then) { popup->ShowGameOver(kBlack, then); });
    EXPECT_FALSE(warned);
    EXPECT_TRUE(stillOnGamePage);
    ASSERT_TRUE(WaitUntil([&] { return main->FPage == 0; }));
}

TEST_F(NetGameFlow, CancellingTheHostPageAfterAPeerConnectedSendsItAway) {
    Start(kRemote);
    TScriptedPeer peer;
    TScript script;
    script.Then([&] { return Showing(TPageId::NewGame); }, [&] { popup->btOKClick(); });
    script.Then([&] { return Showing(TPageId::Host); }, [&] { ASSERT_TRUE(peer.ConnectTo(port)); });
    // A TCP connect can succeed before the program has accepted it. The greeting's arrival shows
    // that the host has taken the connection, so the cancel meets a connected peer and not just an
    // open port.
    script.Then([&] { return peer.PendingBytes() >= kNetPacketSize; },
                [&] { popup->PageAs<THostPage>(TPageId::Host)->btCancelClick(); });
    main->btNewGameClick();
    EXPECT_TRUE(Played(script));
    EXPECT_EQ(main->FPage, 0);
    EXPECT_TRUE(peer.WaitClosed());
    // Nothing listens any more.
    TScriptedPeer late;
    EXPECT_FALSE(late.ConnectTo(port));
}

TEST_F(NetGameFlow, JoinShowsTheProposalAndCancellingItClosesTheConnection) {
    Start(kComputer);
    TGame& game = program->Game;
    TScriptedPeer host;
    ASSERT_TRUE(host.Listen(port));
    bool kindsDisabled = false, levelsHidden = false, onlyOwnName = false;
    TScript script;
    ConnectFromTheJoinPage(script);
    // The condition does the work here: Accept is tried on each tick until it succeeds, and is not
    // called again once the script has moved on.
    script.Then([&] { return host.Accept(); },
                [&] { host.Send(PacketBytes(0, "Host", 2, 3)); });  // the joiner plays white
    script.Then([&] { return Showing(TPageId::NewGame); },
                [&] {
                    // The state of the page is noted while it is open and checked after it has
                    // closed, when the script is finished.
                    auto* page = popup->PageAs<TNewGamePage>(TPageId::NewGame);
                    kindsDisabled = !page->cbPlayerBlackType->isEnabled() &&
                                    !page->cbPlayerWhiteType->isEnabled();
                    levelsHidden = !page->cbPlayerBlackLevel->isVisible() &&
                                   !page->cbPlayerWhiteLevel->isVisible();
                    onlyOwnName = page->edPlayerWhiteName->isEnabled() &&
                                  !page->edPlayerBlackName->isVisible();
                    popup->CloseModal(mrCancel);
                });
    main->btJoinGameClick();
    EXPECT_TRUE(Played(script));
    EXPECT_TRUE(kindsDisabled);
    EXPECT_TRUE(levelsHidden);
    EXPECT_TRUE(onlyOwnName);
    // The last number of the host's greeting, 3, has become the startup type of the game, and
    // stays so although the proposal was cancelled.
    EXPECT_EQ(game.Settings().FStartupType, 3);
    EXPECT_TRUE(host.WaitClosed());
    EXPECT_EQ(main->FPage, 0);

    // The next local game: kinds and names editable again, and the computer's level box
    // back.
    game.FBlack.Kind = kLocal;
    game.FWhite.Kind = kComputer;
    bool levelBack = false, kindsBack = false;
    TScript again;
    again.Then([&] { return Showing(TPageId::NewGame); },
               [&] {
                   auto* page = popup->PageAs<TNewGamePage>(TPageId::NewGame);
                   levelBack = page->cbPlayerWhiteLevel->isVisible();
                   kindsBack =
                       page->cbPlayerWhiteType->isEnabled() && page->edPlayerBlackName->isEnabled();
                   popup->CloseModal(mrCancel);
               });
    main->btNewGameClick();
    ASSERT_TRUE(Played(again));
    EXPECT_TRUE(levelBack);
    EXPECT_TRUE(kindsBack);
}

TEST_F(NetGameFlow, JoinedGameRepliesWithTheOwnNameAndRemembersTheHost) {
    Start(kComputer);
    TGame& game = program->Game;
    TScriptedPeer host;
    ASSERT_TRUE(host.Listen(port));
    TScript script;
    ConnectFromTheJoinPage(script);
    // A 1 in the greeting makes the joiner black, where the 2 in the other join tests makes it
    // white.
    script.Then([&] { return host.Accept(); }, [&] { host.Send(PacketBytes(0, "Host", 1, 0)); });
    script.Then([&] { return Showing(TPageId::NewGame); },
                [&] {
                    auto* page = popup->PageAs<TNewGamePage>(TPageId::NewGame);
                    // The name typed here replaces the "Ala" of the settings, so the reply shows
                    // that the page's text is what goes to the host.
                    page->edPlayerBlackName->setText(QStringLiteral("Ola"));
                    popup->btOKClick();
                });
    main->btJoinGameClick();
    ASSERT_TRUE(Played(script));
    const auto reply = host.NextPacket();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Kind, nkHello);
    EXPECT_EQ(reply->Arg1, 0);
    EXPECT_EQ(reply->Text.Bytes(), "Ola");
    EXPECT_EQ(main->FPage, 1);
    EXPECT_EQ(game.FBlack.Kind, kLocal);
    EXPECT_EQ(game.FWhite.Kind, kRemote);
    EXPECT_EQ(game.FWhite.Name.Bytes(), "Host");
    ASSERT_FALSE(program->Settings.FHosts.empty());
    EXPECT_EQ(program->Settings.FHosts.front().Bytes(), "127.0.0.1");
    // The joiner (black) moves first.
    const auto black = FirstLegal(kBlack);
    main->Display32MouseDown(black->Col * 43 + 20, black->Row * 43 + 20, true);
    const auto move = host.NextPacket();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->Kind, nkMove);
}

TEST_F(NetGameFlow, AJoinedGameLeavesThePlayersOwnChoicesAsTheyWere) {
    // Black "Ala" a person, white "White" the computer at level 3: the player's own
    // choices. The host makes this copy play white.
    Start(kComputer);
    // Levels count from 0, so level 3 is stored as 2. It is set after Start because the settings
    // file written there gives both players level 0.
    program->Settings.FWhitePlayer.Level = 2;
    TGame& game = program->Game;
    TScriptedPeer host;
    ASSERT_TRUE(host.Listen(port));
    QString offered;
    TScript script;
    ConnectFromTheJoinPage(script);
    script.Then([&] { return host.Accept(); }, [&] { host.Send(PacketBytes(0, "Host", 2, 0)); });
    script.Then([&] { return Showing(TPageId::NewGame); },
                [&] {
                    offered =
                        popup->PageAs<TNewGamePage>(TPageId::NewGame)->edPlayerWhiteName->text();
                    popup->btOKClick();
                });
    main->btJoinGameClick();
    ASSERT_TRUE(Played(script));
    // The player's own name is offered for the side they play, and goes to the host.
    EXPECT_EQ(offered, QStringLiteral("Ala"));
    const auto reply = host.NextPacket();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text.Bytes(), "Ala");
    EXPECT_EQ(game.FBlack.Kind, kRemote);
    EXPECT_EQ(game.FBlack.Name.Bytes(), "Host");

    // A move each way, then the player leaves.
    const auto black = FirstLegal(kBlack);
    // The host plays black in this game and so moves first.
    host.Send(PacketBytes(1, "", black->Col, black->Row));
    ASSERT_TRUE(
        WaitUntil([&] { return Discs() == 5 && !main->Presenter().AnimationTimerRunning(); }));
    const auto white = FirstLegal(kWhite);
    main->Display32MouseDown(white->Col * 43 + 20, white->Row * 43 + 20, true);
    ASSERT_TRUE(host.NextPacket());
    main->btMenuClick();
    // Checked without waiting: leaving by the menu button goes back to the menu within the click,
    // with no page in between.
    ASSERT_EQ(main->FPage, 0);

    // The settings hold the player's own choices, and the next new game offers them.
    const TSettings& own = program->Settings;
    EXPECT_EQ(own.FBlackPlayer.Kind, kLocal);
    EXPECT_EQ(own.FBlackPlayer.Name.Bytes(), "Ala");
    EXPECT_EQ(own.FWhitePlayer.Kind, kComputer);
    EXPECT_EQ(own.FWhitePlayer.Name.Bytes(), "White");
    EXPECT_EQ(own.FWhitePlayer.Level, 2);
    int blackKind = -1, whiteKind = -1, whiteLevel = -1;
    QString blackName;
    TScript again;
    again.Then([&] { return Showing(TPageId::NewGame); },
               [&] {
                   auto* page = popup->PageAs<TNewGamePage>(TPageId::NewGame);
                   blackKind = page->cbPlayerBlackType->currentIndex();
                   whiteKind = page->cbPlayerWhiteType->currentIndex();
                   whiteLevel = page->cbPlayerWhiteLevel->currentIndex();
                   blackName = page->edPlayerBlackName->text();
                   popup->CloseModal(mrCancel);
               });
    main->btNewGameClick();
    ASSERT_TRUE(Played(again));
    // The first entry of the kind box is a person and the second the computer, so 0 and 1 match
    // the kinds given to Start.
    EXPECT_EQ(blackKind, 0) << "a person, not the remote player";
    EXPECT_EQ(whiteKind, 1);
    EXPECT_EQ(whiteLevel, 2);
    EXPECT_EQ(blackName, QStringLiteral("Ala"));

    // And so does the store after the program ends.
    main->close();
    // A fresh object filled from the file, so the values checked here come from what closing the
    // window stored and not from the running program's memory.
    TSettings stored;
    LoadSettings(stored, stored.FBlackPlayer, stored.FWhitePlayer);
    EXPECT_EQ(stored.FBlackPlayer.Kind, kLocal);
    EXPECT_EQ(stored.FBlackPlayer.Name.Bytes(), "Ala");
    EXPECT_EQ(stored.FWhitePlayer.Kind, kComputer);
    EXPECT_EQ(stored.FWhitePlayer.Name.Bytes(), "White");
}

TEST_F(NetGameFlow, AComputerHostingAgainstAPeerSendsItsMoves) {
    Start(kRemote, kComputer);
    TGame& game = program->Game;
    TScriptedPeer peer;
    std::string announced;
    TScript script;
    script.Then([&] { return Showing(TPageId::NewGame); }, [&] { popup->btOKClick(); });
    script.Then([&] { return Showing(TPageId::Host); }, [&] { ASSERT_TRUE(peer.ConnectTo(port)); });
    script.Then([&] { return peer.PendingBytes() >= kNetPacketSize; },
                [&] {
                    announced = peer.NextPacket()->Text.Bytes();
                    peer.Send(PacketBytes(0, "Peer", 0, 0));
                });
    main->btNewGameClick();
    ASSERT_TRUE(Played(script));
    ASSERT_EQ(main->FPage, 1);
    // A computer player is announced by the language's word for it; the name "Ala" from the
    // settings is not sent.
    EXPECT_EQ(announced, LanguageText("PLAYERCOMP").LossyCp1250().Bytes());
    // The computer opens (black): its square reaches the peer and is on the board.
    const auto first = peer.NextPacket();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Kind, nkMove);
    EXPECT_EQ(game.Position().FBoard[TSquare(first->Arg1, first->Arg2)], kBlack);
    // The peer answers; the computer's next move follows at the end of the animation.
    ASSERT_TRUE(WaitUntil([&] { return game.CurrentPlayer() == &game.FWhite; }));
    const auto white = FirstLegal(kWhite);
    peer.Send(PacketBytes(1, "", white->Col, white->Row));
    const auto second = peer.NextPacket();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Kind, nkMove);
    // The square just played must be black again, even though white's answer has turned discs in
    // between.
    EXPECT_EQ(game.Position().FBoard[TSquare(second->Arg1, second->Arg2)], kBlack);
}
