// A saved game replayed on the main board: each step forward and back shows the position
// the rules gave when the game was played, the status follows, the board can't be played
// on, the end of the game opens no result page, and leaving gives the real game back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include "FlatControls.h"
#include "Folders.h"
#include "LangText.h"
#include "RandomGame.h"
#include "ReplayPanel.h"
#include "Splash.h"

namespace {

// Every test gets a fresh program and main window, so settings, names or a replay left by one test
// can't reach the next.
class ReplayPanelTest : public ::testing::Test {
protected:
    // The texts are cleared before REPLAYMOVE is set, so the status line has one known wording.
    // The game is then given names, a computer player, a level and a start layout that a replay
    // would overwrite if it failed to put them back.
    void SetUp() override {
        SetProgramFolder(QUORVEL_DIR);
        ClearLanguageTexts();
        SetLanguageText("REPLAYMOVE", "Move %d of %d");
        w = std::make_unique<TfrmMain>(p.Game, p.Display, p.AI, p.AIView);
        w->CreatePopup();
        w->Popup()->SetPageChangeDelay(0);
        ASSERT_TRUE(w->PrepareForm());
        // Any speed but 0 makes a step start the animation timer, which the stepping test checks
        // after each key.
        p.Game.Settings().FAnimationSpeed = 2;
        p.Game.FBlack.Name = Utf8ToCp1250Text("Settings black");
        p.Game.FBlack.Kind = kComputer;
        p.Game.FWhite.Name = Utf8ToCp1250Text("Settings white");
        p.Game.FWhite.Level = 2;
        p.Game.Settings().FStartupType = 1;
        p.Game.ResetGame();
    }
    void TearDown() override {
        // The window works on the parts of p, so it goes first, while they and the program folder
        // are still there.
        w.reset();
        SetProgramFolder("");
    }
    // Runs the animation by calling its tick directly instead of waiting for the timer. The limit
    // of 1000 ticks keeps an animation that doesn't end from hanging the test; the comparisons
    // after it then fail.
    void FinishAnimations() {
        for (int i = 0; i < 1000 && w->Presenter().AnimationTimerRunning(); ++i)
            w->Presenter().AnimationTick();
    }
    void Key(int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &e);
    }
    // The board at rest equals position k of the played game, and the status shows it.
    void ExpectStep(const TRandomGame& game, int k) {
        // The animation has to be over first, as the board may still be changing during it. k may
        // be 0 up to the number of moves, since Positions has one entry more than Moves.
        FinishAnimations();
        ASSERT_EQ(w->Helpers().Replay().Step(), k);
        EXPECT_EQ(w->Display().Shown().Position().FBoard, game.Positions[size_t(k)].FBoard)
            << "step " << k;
        // The move numbers are compared as well as the discs: a step back has to take the undone
        // move's number off the board too.
        EXPECT_EQ(w->Display().Shown().Position().FMoveOrder, game.Positions[size_t(k)].FMoveOrder)
            << "step " << k;
        // The points have at least two digits, so 2 discs are shown as "02".
        EXPECT_EQ(w->findChild<QLabel*>("lbPointsBlack")->text(),
                  QString::asprintf("%.2d", game.Positions[size_t(k)].Counts().Black));
        EXPECT_EQ(w->findChild<QLabel*>("lbPointsWhite")->text(),
                  QString::asprintf("%.2d", game.Positions[size_t(k)].Counts().White));
        EXPECT_EQ(w->findChild<QLabel*>("lbGameTurn")->text(),
                  QStringLiteral("Move %1 of %2").arg(k).arg(game.List.Moves.size()));
    }
    // Start counts days, with the time of day as the fraction: 45413 is 1 May 2024 and .5 is noon,
    // which the status test expects as "2024-05-01 12:00".
    TReplayRequest Request(const TRandomGame& game) {
        TReplayRequest r;
        r.Game = game.List;
        r.BlackName = "A black name of thirty letters";
        r.WhiteName = "White";
        r.Start = 45413.5;
        return r;
    }

    // Declared before w so that it is destroyed after it, even if TearDown didn't run.
    TProgram p;
    std::unique_ptr<TfrmMain> w;
};

TEST_F(ReplayPanelTest, StepsForwardAndBackShowTheGamesPositions) {
    // Each start layout gets its own fixed seed (70 to 73), so a failure can be repeated. The
    // replay isn't left between rounds: from the second on, Start is called while another replay
    // is active.
    for (uint8_t variant = 0; variant <= 3; ++variant) {
        SCOPED_TRACE(int(variant));
        const TRandomGame game = PlayRandomMoves(variant, 70 + variant);
        w->Helpers().Replay().Start(Request(game));
        EXPECT_EQ(w->FPage, 2);
        const int n = int(game.List.Moves.size());
        ExpectStep(game, 0);
        for (int k = 1; k <= n; ++k) {
            Key(Qt::Key_Right);
            // Checked before ExpectStep, which would run the animation to its end.
            EXPECT_TRUE(w->Presenter().AnimationTimerRunning() ||
                        p.Game.Settings().FAnimationSpeed == 0)
                << "animated";
            ExpectStep(game, k);
        }
        Key(Qt::Key_Right);  // past the end: nothing
        ExpectStep(game, n);
        for (int k = n - 1; k >= 0; --k) {
            Key(Qt::Key_Left);
            ExpectStep(game, k);
        }
        Key(Qt::Key_End);
        ExpectStep(game, n);
        Key(Qt::Key_Home);
        ExpectStep(game, 0);
        // Back and forth in the middle of an animation ends it first, then steps.
        Key(Qt::Key_Right);
        // Nothing finishes the animation between these keys, so each arrives while the step before
        // may still be moving. From step 0 they lead to 1, 2 and back to 1.
        Key(Qt::Key_Right);
        Key(Qt::Key_Left);
        ExpectStep(game, 1);
    }
    EXPECT_TRUE(w->Popup()->isHidden()) << "no result page at the end of a replay";
}

TEST_F(ReplayPanelTest, ThePageShowsTheGamesStatusAndTakesNoMoves) {
    w->show();
    const TRandomGame game = PlayRandomMoves(0, 5);
    w->Helpers().Replay().Start(Request(game));
    // isHidden reads the widget's own state, so a control counts as shown even if a parent of it
    // is not on screen.
    for (const char* shown : {"btMenu", "lbPointsBlack", "Gauge", "lbGameTurn", "btReplayFirst",
                              "btReplayBack", "btReplayPlay", "btReplayNext", "btReplayLast"})
        EXPECT_FALSE(w->findChild<QWidget*>(QString::fromLatin1(shown))->isHidden()) << shown;
    for (const char* hidden :
         {"btNewGame", "btSavedGames", "btClose", "btUndo", "btHint", "btChat"})
        EXPECT_TRUE(w->findChild<QWidget*>(QString::fromLatin1(hidden))->isHidden()) << hidden;
    EXPECT_FALSE(w->Presenter().GameClockRunning());
    EXPECT_EQ(w->findChild<QLabel*>("lbGameTime")->text(), QStringLiteral("2024-05-01 12:00"));
    EXPECT_EQ(w->findChild<QLabel*>("lbPlayerBlackName")->text(),
              QStringLiteral("A black name of thirty letters"));
    // A press on a legal square plays nothing.
    const TSquare first = game.List.Moves[0];
    // Squares are 43 pixels apart and 20 more lands well inside one. For d3 (column 3, row 2) that
    // is 149, 106. The square is the game's first move, so a board in play would accept it.
    w->Display32MouseDown(first.Col * 43 + 20, first.Row * 43 + 20, true);
    EXPECT_EQ(w->Display().Shown().Position().FBoard, game.Positions[0].FBoard);
    EXPECT_EQ(w->Helpers().Replay().Buttons()[0]->isEnabled(), false) << "at the start";
    EXPECT_EQ(w->Helpers().Replay().Buttons()[4]->isEnabled(), true);
}

TEST_F(ReplayPanelTest, AReplayShowsNoPlayerKindItDoesNotKnow) {
    // The last game had the computer on black; a saved game keeps names only.
    const TRandomGame game = PlayRandomMoves(0, 5);
    w->Helpers().Replay().Start(Request(game));
    for (const char* icon : {"imPlayerBlack", "imPlayerWhite"})
        EXPECT_TRUE(w->findChild<QLabel*>(QString::fromLatin1(icon))->pixmap().isNull()) << icon;
    // A game shows its players' kinds again.
    w->Helpers().Replay().Leave();
    TNewGameChoice choice;
    choice.Kind[TNewGameChoice::kBlack] = kLocal;
    choice.Kind[TNewGameChoice::kWhite] = kLocal;
    // The icon check below means something only if the game really started.
    ASSERT_TRUE(w->Turn().StartFromNewGame(choice));
    EXPECT_FALSE(w->findChild<QLabel*>("imPlayerBlack")->pixmap().isNull());
    w->btMenuClick();
}

TEST_F(ReplayPanelTest, PlayOnRunsToTheEndAndStops) {
    p.Game.Settings().FAnimationSpeed = 3;
    // Six moves keep the real-time wait short; this test lets the timers run instead of ticking by
    // hand.
    const TRandomGame game = PlayRandomMoves(2, 9, 6);
    w->Helpers().Replay().Start(Request(game));
    Key(Qt::Key_Space);
    EXPECT_TRUE(w->Helpers().Replay().Playing());
    QElapsedTimer t;
    t.start();
    while (w->Helpers().Replay().Playing() && t.elapsed() < 20000) QApplication::processEvents();
    // The loop also ends after 20 seconds, so this tells a finished replay from one that ran out
    // of time.
    EXPECT_FALSE(w->Helpers().Replay().Playing());
    ExpectStep(game, 6);
    // Space at the end plays again from the start; a second Space stops.
    Key(Qt::Key_Space);
    EXPECT_TRUE(w->Helpers().Replay().Playing());
    Key(Qt::Key_Space);
    EXPECT_FALSE(w->Helpers().Replay().Playing());
}

TEST_F(ReplayPanelTest, LeavingGivesTheRealGameBack) {
    // Taken before the replay starts, to compare the whole position after leaving.
    const TPosition menu = p.Game.Position();
    // Layout 3 differs from the 1 in the settings, so a replay that left its own layout behind
    // would be noticed below.
    const TRandomGame game = PlayRandomMoves(3, 11);
    w->Helpers().Replay().Start(Request(game));
    Key(Qt::Key_End);
    Key(Qt::Key_Escape);
    EXPECT_EQ(w->FPage, 0);
    EXPECT_FALSE(w->Helpers().Replay().Active());
    EXPECT_EQ(p.Game.FBlack.Name.Bytes(), "Settings black");
    EXPECT_EQ(p.Game.FBlack.Kind, kComputer);
    EXPECT_EQ(p.Game.FWhite.Name.Bytes(), "Settings white");
    EXPECT_EQ(p.Game.FWhite.Level, 2);
    EXPECT_EQ(p.Game.Settings().FStartupType, 1);
    EXPECT_EQ(p.Game.Position(), menu);
    // The Menu button leaves as Esc does.
    w->Helpers().Replay().Start(Request(game));
    w->btMenuClick();
    EXPECT_EQ(w->FPage, 0);
    EXPECT_EQ(p.Game.FBlack.Name.Bytes(), "Settings black");
}

TEST_F(ReplayPanelTest, EscapeDuringAReplayDoesNotCloseTheProgram) {
    // A window that was never shown isn't visible in any case, so without this the last check
    // would fail for the wrong reason.
    w->show();
    const TRandomGame game = PlayRandomMoves(0, 2, 10);
    w->Helpers().Replay().Start(Request(game));
    Key(Qt::Key_Escape);
    EXPECT_EQ(w->FPage, 0);
    EXPECT_TRUE(w->isVisible());
}

}  // namespace
