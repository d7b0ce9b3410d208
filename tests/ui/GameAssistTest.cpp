// Help at the board in a game on this computer: keyboard play with a cursor square, taking
// moves back against the computer, and a suggested move from the AI module.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include "EditPosition.h"
#include "EventWait.h"
#include "FlatControls.h"
#include "Folders.h"
#include "GameAssist.h"
#include "LangText.h"
#include "Replay.h"
#include "SlowModule.h"
#include "Splash.h"
#include "Undo.h"
#include "WindowFixture.h"

namespace {

class GameAssistTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        ASSERT_TRUE(w->PrepareForm());
        p.Game.Settings().FAnimationSpeed = 0;
    }

    // The suggestion asked for with H, once the module has answered.
    TSquare AwaitSuggestion() {
        QElapsedTimer t;
        t.start();
        while (!w->Helpers().Assist().Suggestion().Valid() &&
               w->findChild<QLabel*>("lbHint")->text().isEmpty() && t.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return w->Helpers().Assist().Suggestion();
    }
    int Discs() const {
        int n = 0;
        for (TSide c : p.Game.Position().FBoard) n += c != kNone;
        return n;
    }
    // The board picture's pixel in the middle of a square's frame (its left edge).
    TColor32 FramePixel(TSquare sq) const {
        return w->Status().BoardBuffer().Pixel(sq.Col * 43 + 3, sq.Row * 43 + 21);
    }
};

TEST_F(GameAssistTest, ArrowKeysMoveAVisibleCursorAndEnterPlaysIt) {
    StartGame(kLocal);
    TGameAssist& assist = w->Helpers().Assist();
    EXPECT_FALSE(assist.Cursor().Valid());
    const TColor32 before = FramePixel({2, 3});
    // The first arrow shows the cursor where it was (D4), the next ones move it.
    Key(Qt::Key_Right);
    EXPECT_EQ(assist.Cursor(), (TSquare{3, 3}));
    Key(Qt::Key_Left);
    EXPECT_EQ(assist.Cursor(), (TSquare{2, 3}));  // C4, a black opening square
    EXPECT_EQ(w->findChild<QLabel*>("lbCurPos")->text(), QStringLiteral("C4"));
    EXPECT_EQ(w->Presenter().Board().View().Cursor, (TSquare{2, 3}));
    // Drawn like the hover square (the faint disc), and framed.
    EXPECT_EQ(w->Presenter().Board().View().Hover, (TSquare{2, 3}));
    EXPECT_NE(FramePixel({2, 3}), before);
    // It stops at the edge of the board.
    for (int i = 0; i < 10; ++i) Key(Qt::Key_Up);
    EXPECT_EQ(assist.Cursor(), (TSquare{2, 0}));
    EXPECT_FALSE(w->Presenter().Board().View().Hover.Valid()) << "C1 is no move: no faint disc";
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Down);
    // Enter and Space play the square as a click would.
    Key(Qt::Key_Return);
    EXPECT_EQ(p.Game.Position().FBoard[TSquare(2, 3)], kBlack);
    EXPECT_EQ(Discs(), 5);
    FinishAnimations();
    Key(Qt::Key_Up);  // C3: white's reply square in this opening
    const bool legal = p.Game.Position().FlipCounts(TSquare(2, 2), kWhite).Total > 0;
    Key(Qt::Key_Space);
    EXPECT_EQ(Discs(), legal ? 6 : 5);
    // An illegal square changes nothing.
    FinishAnimations();
    while (assist.Cursor() != TSquare{0, 0}) {
        Key(Qt::Key_Left);
        Key(Qt::Key_Up);
    }
    const int discs = Discs();
    Key(Qt::Key_Return);
    EXPECT_EQ(Discs(), discs);
    // The mouse takes over: the cursor hides, the next arrow brings it back.
    w->Display32MouseDown(-5, -5, true);
    EXPECT_FALSE(assist.Cursor().Valid());
    EXPECT_FALSE(w->Presenter().Board().View().Cursor.Valid());
    Key(Qt::Key_Down);
    EXPECT_TRUE(assist.Cursor().Valid());
    // Leaving the game takes the cursor off the board.
    w->btMenuClick();
    EXPECT_FALSE(w->Presenter().Board().View().Cursor.Valid());
}

TEST_F(GameAssistTest, TheMenuShowsNoCursorFrameAndNoSquareName) {
    StartGame(kLocal);
    const TColor32 empty = FramePixel({3, 3});
    // The keyboard cursor on D4, then Esc's way out through Menu.
    Key(Qt::Key_Right);
    ASSERT_EQ(w->findChild<QLabel*>("lbCurPos")->text(), QStringLiteral("D4"));
    ASSERT_NE(FramePixel({3, 3}), empty);
    w->btMenuClick();
    EXPECT_TRUE(w->findChild<QLabel*>("lbCurPos")->text().isEmpty());
    const TColor32 shown = FramePixel({3, 3});
    p.Display.DrawBoard();
    EXPECT_EQ(shown, FramePixel({3, 3})) << "the empty board as it is drawn anew: no frame";
    // The square named by the mouse goes as well.
    StartGame(kLocal);
    w->findChild<QLabel*>("lbCurPos")->setText(QStringLiteral("G7"));
    w->btMenuClick();
    EXPECT_TRUE(w->findChild<QLabel*>("lbCurPos")->text().isEmpty());
}

TEST_F(GameAssistTest, UndoAgainstTheComputerGoesBackToTheStart) {
    StartGame(kComputer);
    std::vector<TPosition> before;
    for (int i = 0; i < 4; ++i) {
        before.push_back(p.Game.Position());
        const std::vector<TSquare> legal = p.Game.Position().LegalMoves(kBlack);
        ASSERT_FALSE(legal.empty());
        const TSquare sq = legal.front();
        w->Display32MouseDown(sq.Col * 43 + 20, sq.Row * 43 + 20, true);
        FinishAnimations();
        ASSERT_EQ(p.Game.CurrentPlayer(), &p.Game.FBlack);
    }
    EXPECT_TRUE(w->Helpers().Assist().Buttons()[0]->isVisible() || !w->isVisible());
    for (int i = 3; i >= 0; --i) {
        ASSERT_TRUE(w->Helpers().Assist().UndoAvailable()) << i;
        Key(Qt::Key_Z, Qt::ControlModifier);
        const TPosition now = p.Game.Position();
        EXPECT_EQ(now.FBoard, before[size_t(i)].FBoard) << i;
        EXPECT_EQ(now.FMoveOrder, before[size_t(i)].FMoveOrder) << i;
        EXPECT_EQ(now.FMoveCount, before[size_t(i)].FMoveCount) << i;
        EXPECT_EQ(now.FTurn, before[size_t(i)].FTurn) << i;
        EXPECT_EQ(p.Game.CurrentPlayer(), &p.Game.FBlack);
        // The status follows: the score and the move to come.
        EXPECT_EQ(w->findChild<QLabel*>("lbPointsBlack")->text(),
                  QString::asprintf("%.2d", now.Counts().Black));
    }
    EXPECT_FALSE(w->Helpers().Assist().UndoAvailable());
    EXPECT_EQ(Discs(), 4);
}

TEST_F(GameAssistTest, UndoInAFinishedGameRunsTheClockAgain) {
    StartGame(kComputer);
    // Black plays its first legal square until the game ends (the result page is closed
    // at once).
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (w->Popup()->IsModal()) w->Popup()->CloseModal(mrCancel);
    });
    closer.start();
    for (int guard = 0; guard < 64 && !p.Game.GameEnded(); ++guard) {
        TSquare sq;
        for (int k = 0; k < 64 && !sq.Valid(); ++k)
            if (p.Game.Position().FlipCounts(TSquare(k % 8, k / 8), kBlack).Total > 0)
                sq = {k % 8, k / 8};
        if (!sq.Valid()) break;
        w->Display32MouseDown(sq.Col * 43 + 20, sq.Row * 43 + 20, true);
        FinishAnimations();
    }
    closer.stop();
    ASSERT_TRUE(p.Game.GameEnded());
    EXPECT_FALSE(w->Presenter().GameClockRunning());
    ASSERT_TRUE(w->Helpers().Assist().UndoAvailable());
    w->Helpers().Assist().Undo();
    EXPECT_FALSE(p.Game.GameEnded());
    EXPECT_TRUE(w->Presenter().GameClockRunning());
    EXPECT_EQ(p.Game.CurrentPlayer(), &p.Game.FBlack);
}

TEST_F(GameAssistTest, UndoWhileTheComputerThinksDropsItsAnswer) {
    TSlowModule slow;
    ASSERT_TRUE(slow.Ok());
    slow.SetAnswer(20);  // E3, white's reply to D3
    slow.CloseGate();    // the module answers once the move is taken back
    const int before = slow.Calls();
    p.AI.FLibName = TSlowModule::Path();
    StartGame(kComputer);
    w->Display32MouseDown(3 * 43 + 20, 2 * 43 + 20, true);  // D3
    ASSERT_TRUE(p.Game.ComputerThinking());
    ASSERT_TRUE(w->Helpers().Assist().UndoAvailable());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(p.Game.ComputerThinking());
    EXPECT_EQ(Discs(), 4);
    EXPECT_EQ(p.Game.CurrentPlayer(), &p.Game.FBlack);
    slow.LetThrough();
    ASSERT_TRUE(WaitUntil([&] { return slow.Calls() > before; }, kEventWaitMs, "the answer"));
    // Whatever the answer led to has run once the events it posted are handled.
    QApplication::processEvents();
    EXPECT_EQ(Discs(), 4) << "the answer to the move taken back is not played";
    p.AI.UnloadModule();
}

TEST_F(GameAssistTest, HintShowsALegalSquareForAMomentWithoutPlayingIt) {
    StartGame(kComputer);
    const TPosition before = p.Game.Position();
    Key(Qt::Key_H);
    const TSquare hint = AwaitSuggestion();
    ASSERT_TRUE(hint.Valid());
    EXPECT_GT(p.Game.Position().FlipCounts(TSquare(hint.Col, hint.Row), kBlack).Total, 0);
    EXPECT_EQ(p.Game.Position(), before) << "shown, not played";
    EXPECT_FALSE(p.Game.GameEnded());
    EXPECT_EQ(w->Presenter().Board().View().Hint, hint);
    // It goes after a moment.
    QElapsedTimer t;
    t.start();
    while (w->Helpers().Assist().Suggestion().Valid() && t.elapsed() < 5000)
        QApplication::processEvents();
    EXPECT_FALSE(w->Helpers().Assist().Suggestion().Valid());
    // No suggestion while the computer is to move, nor without a module.
    EditPosition(p.Game, [&](TPosition& pos) { pos.FSideToMove = kWhite; });
    Key(Qt::Key_H);
    QApplication::processEvents();
    EXPECT_FALSE(w->Helpers().Assist().Suggestion().Valid());
    EditPosition(p.Game, [&](TPosition& pos) { pos.FSideToMove = kBlack; });
    p.AI.UnloadModule();
    SetLanguageText("HINTNONE", "No move to suggest");
    Key(Qt::Key_H);
    EXPECT_FALSE(w->Helpers().Assist().Suggestion().Valid());
    EXPECT_EQ(w->findChild<QLabel*>("lbHint")->text(), QStringLiteral("No move to suggest"));
}

TEST_F(GameAssistTest, ButtonsWhereTheChatButtonSitsInLocalGamesOnly) {
    w->show();
    StartGame(kComputer);
    const auto buttons = w->Helpers().Assist().Buttons();
    EXPECT_FALSE(buttons[0]->isHidden());
    EXPECT_FALSE(buttons[1]->isHidden());
    EXPECT_EQ(buttons[0]->geometry(), QRect(395, 230, 66, 25));
    EXPECT_EQ(buttons[1]->geometry(), QRect(465, 230, 66, 25));
    EXPECT_TRUE(w->findChild<TFlatButton*>("btChat")->isHidden());
    // A network game has its chat button there, and no undo or hint.
    p.Game.FWhite.Kind = kRemote;
    w->ChangeMPage(1);
    EXPECT_TRUE(buttons[0]->isHidden());
    EXPECT_TRUE(buttons[1]->isHidden());
    EXPECT_FALSE(w->findChild<TFlatButton*>("btChat")->isHidden());
    const TPosition before = p.Game.Position();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.Game.Position(), before);
    // The menu page shows none of them.
    p.Game.FWhite.Kind = kComputer;
    w->ChangeMPage(0);
    EXPECT_TRUE(buttons[0]->isHidden());
}

}  // namespace
