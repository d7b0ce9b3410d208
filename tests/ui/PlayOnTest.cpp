// Play on from here: from a step of a replay (a game from a start layout and one from a
// given start) and from the analysis page, the new-game page opens with that position
// attached and no remote person offered, and its OK begins the game from it with the
// position's side to move; a finished position is refused, Cancel keeps the replay, and
// the next new game from the menu is an ordinary one again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

#include "BoardValues.h"
#include "FakeAnalysisSource.h"
#include "FlatControls.h"
#include "Folders.h"
#include "GameAnalysis.h"
#include "LangText.h"
#include "PlayOn.h"
#include "PositionEditor.h"
#include "RandomGame.h"
#include "ReplayPanel.h"
#include "Splash.h"
#include "pages/AnalysisPage.h"
#include "pages/EditorBoard.h"
#include "pages/GivenStartView.h"
#include "pages/NewGamePage.h"
#include "pages/OwnerDrawnCombo.h"
#include "pages/PositionEditorPage.h"
#include "pages/WarningPage.h"

namespace {

class PlayOnTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(QUORVEL_DIR);
        ClearLanguageTexts();
        SetLanguageLines({"PLAYONAFTERBLACK=After move %d, black to move",
                          "PLAYONAFTERWHITE=After move %d, white to move",
                          "PLAYONSETUPWHITE=Set up, white to move",
                          "PLAYONSTARTWHITE=The start, white to move",
                          "PLAYONNONETWORK=No network game.", "POSITIONOVER=The game is over.",
                          "ANALYSISBLACK=Black", "ANALYSISWHITE=White",
                          "ANALYSISMISTAKE=%d. %s: %s %s, better %s %s, loses %d"});
        w = std::make_unique<TfrmMain>(p.Game, p.Display, p.AI, p.AIView);
        w->CreatePopup();
        w->Popup()->SetPageChangeDelay(0);
        ASSERT_TRUE(w->PrepareForm());
        p.Game.Settings().FAnimationSpeed = 0;
        // Two people at this computer, as the new-game page offers them from the settings.
        for (TPlayer* own : {&p.Game.Settings().FBlackPlayer, &p.Game.Settings().FWhitePlayer})
            own->Kind = kLocal;
        p.Game.Settings().FBlackPlayer.Name = Utf8ToCp1250Text("Ala");
        p.Game.Settings().FWhitePlayer.Name = Utf8ToCp1250Text("Ola");
        p.Game.ResetGame();
        auto fake = std::make_unique<TFakeAnalysisSource>();
        source = fake.get();
        w->Helpers().GameAnalysis().SetSource(std::move(fake));
        newGame = w->Popup()->PageAs<TNewGamePage>(TPageId::NewGame);
        ASSERT_NE(newGame, nullptr);
    }
    void TearDown() override {
        w.reset();
        ClearLanguageTexts();
        SetProgramFolder("");
    }
    void Key(QWidget* to, int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }
    void Replay(const TMoveList& list) {
        TReplayRequest r;
        r.Game = list;
        r.BlackName = "Black";
        r.WhiteName = "White";
        w->Helpers().Replay().Start(r);
    }
    bool NewGamePageOpen() const {
        return w->Popup()->IsModal() && w->Popup()->CurrentPage() == TPageId::NewGame;
    }
    // The new-game page shows `pos` as the start, after `moves` moves, without a remote
    // person; its OK begins the game there with two people at this computer.
    void ExpectOfferedAndBegun(const TPosition& pos, int moves) {
        ASSERT_TRUE(NewGamePageOpen());
        ASSERT_TRUE(newGame->GivenStart().has_value());
        EXPECT_EQ(newGame->GivenStart()->Position, StartOf(pos));
        EXPECT_EQ(newGame->GivenStart()->AfterMove, moves);
        EXPECT_TRUE(newGame->GivenStartView()->isVisible());
        const char* side = FirstMover(StartOf(pos)) == kBlack ? "black" : "white";
        EXPECT_EQ(newGame->GivenStartView()->Line(),
                  moves == 0 ? QStringLiteral("The start, %1 to move").arg(side)
                             : QStringLiteral("After move %1, %2 to move").arg(moves).arg(side));
        EXPECT_EQ(newGame->GivenStartView()->NetworkLine(), QStringLiteral("No network game."));
        for (TOwnerDrawnCombo* box : {newGame->cbPlayerBlackType, newGame->cbPlayerWhiteType})
            EXPECT_EQ(box->count(), 2) << "no remote person for a given start";
        Key(w->Popup(), Qt::Key_Return);
        ASSERT_FALSE(w->Popup()->IsModal());
        EXPECT_FALSE(w->Helpers().Replay().Active());
        EXPECT_EQ(w->FPage, 1);
        EXPECT_EQ(p.Game.Position().FBoard, pos.FBoard);
        EXPECT_EQ(p.Game.Position().FSideToMove, FirstMover(StartOf(pos)));
        EXPECT_EQ(p.Game.FBlack.Name.Bytes(), "Ala");
        EXPECT_EQ(p.Game.FWhite.Kind, kLocal);
        // The page is the ordinary one again.
        EXPECT_FALSE(newGame->GivenStart().has_value());
        EXPECT_EQ(newGame->cbPlayerBlackType->count(), 3);
        // The game goes on from there by the rules.
        const TSide mover = p.Game.Position().FSideToMove;
        const TSquare sq = p.Game.Position().LegalMoves(mover).front();
        w->Turn().LocalMove(sq);
        EXPECT_EQ(p.Game.Position().FBoard[sq], mover);
    }

    TProgram p;
    std::unique_ptr<TfrmMain> w;
    TNewGamePage* newGame = nullptr;
    TFakeAnalysisSource* source = nullptr;
};

TEST_F(PlayOnTest, FromAStepOfTheReplayTheNewGameBeginsThere) {
    // A game from the second start layout, and one from a given start with white to move.
    TStartPosition given = StartOf(TPosition::Start(0));
    given.ToMove = kWhite;
    TPosition pos = PositionOfStart(given);
    std::vector<TSquare> moves;
    std::vector<TPosition> positions{pos};
    for (int n = 0; n < 20 && !pos.GameOver(); ++n) {
        moves.push_back(pos.LegalMoves(pos.FSideToMove).back());
        pos.Play(moves.back());
        positions.push_back(pos);
    }
    const TRandomGame layout = PlayRandomMoves(1, 31);
    struct TRow {
        const char* name;
        TMoveList list;
        std::vector<TPosition> positions;
        int step;
    };
    for (const TRow& row :
         {TRow{"layout", layout.List, layout.Positions, 7},
          TRow{"given start", TMoveList{kGivenStart, moves, given}, positions, 4},
          TRow{"given start, at its start", TMoveList{kGivenStart, moves, given}, positions, 0}}) {
        SCOPED_TRACE(row.name);
        Replay(row.list);
        w->Helpers().Replay().GoTo(row.step);
        // The button and P alike; Escape on the page keeps the replay where it was.
        w->findChild<TFlatButton*>("btPlayOn")->click();
        ASSERT_TRUE(NewGamePageOpen());
        Key(w->Popup(), Qt::Key_Escape);
        EXPECT_FALSE(w->Popup()->IsModal());
        EXPECT_TRUE(w->Helpers().Replay().Active());
        EXPECT_EQ(w->Helpers().Replay().Step(), row.step);
        EXPECT_FALSE(newGame->GivenStart().has_value());
        Key(w.get(), Qt::Key_P);
        ExpectOfferedAndBegun(row.positions[size_t(row.step)], row.step);
        w->Turn().LeaveGame();
    }
}

TEST_F(PlayOnTest, AFinishedPositionIsRefusedWithItsReason) {
    const TRandomGame game = PlayRandomMoves(0, 8);
    ASSERT_TRUE(game.Positions.back().GameOver());
    Replay(game.List);
    w->Helpers().Replay().Last();
    Key(w.get(), Qt::Key_P);
    ASSERT_TRUE(w->Popup()->IsModal());
    EXPECT_EQ(w->Popup()->CurrentPage(), TPageId::Warning);
    auto* warning = w->Popup()->Page(TPageId::Warning);
    bool said = false;
    for (QLabel* l : warning->findChildren<QLabel*>()) said |= l->text() == "The game is over.";
    EXPECT_TRUE(said);
    Key(w->Popup(), Qt::Key_Return);
    EXPECT_FALSE(w->Popup()->IsModal());
    EXPECT_TRUE(w->Helpers().Replay().Active()) << "no game began";
    EXPECT_EQ(w->FPage, 2);
}

// From the analysis of the replayed game: P on the list of mistakes plays on from the
// position in which the chosen mistake was played; without a chosen one, from the step
// the replay showed.
TEST_F(PlayOnTest, FromTheAnalysisTheChosenMistakesPosition) {
    const TRandomGame game = PlayRandomMoves(2, 44);
    ASSERT_GE(game.List.Moves.size(), 21u);
    for (const bool mistake : {true, false}) {
        SCOPED_TRACE(mistake ? "a mistake chosen" : "the replay's step");
        Replay(game.List);
        w->Helpers().Replay().GoTo(13);
        Key(w.get(), Qt::Key_A);
        ASSERT_TRUE(w->Popup()->IsModal());
        ASSERT_EQ(w->Popup()->CurrentPage(), TPageId::Analysis);
        auto* analysis = w->Popup()->PageAs<TAnalysisPage>(TPageId::Analysis);
        source->Report(MadeUpAnalysis(game.List));
        ASSERT_TRUE(analysis->btAnalysisPlayOn->isVisible());
        analysis->lbMistakes->setCurrentRow(mistake ? 1 : -1);  // row 1: move 10
        Key(analysis->lbMistakes, Qt::Key_P);
        const int step = mistake ? 9 : 13;
        ExpectOfferedAndBegun(game.Positions[size_t(step)], step);
        w->Turn().LeaveGame();
    }
}

// The position editor from the menu (F6): its OK leads to the new-game page with the
// position set up, whose OK begins the game there; Analyse replays the position alone
// with the values of its moves on.
TEST_F(PlayOnTest, FromThePositionEditorToAGameOrItsAnalysis) {
    auto* editor = w->Popup()->PageAs<TPositionEditorPage>(TPageId::PositionEditor);
    ASSERT_NE(editor, nullptr);
    TStartPosition set = StartOf(TPosition::Start(0));
    set.Board[TSquare(0, 0)] = kBlack;
    set.ToMove = kWhite;
    for (const bool play : {true, false}) {
        SCOPED_TRACE(play ? "play" : "analyse");
        ASSERT_EQ(w->FPage, 0);
        Key(w.get(), Qt::Key_F6);
        ASSERT_TRUE(w->Popup()->IsModal());
        ASSERT_EQ(w->Popup()->CurrentPage(), TPageId::PositionEditor);
        EXPECT_FALSE(editor->btEditorCurrent->isEnabled()) << "the menu's board is empty";
        editor->SetPosition(set);
        if (!play) {
            Key(editor->pbEditorBoard, Qt::Key_A);
            EXPECT_FALSE(w->Popup()->IsModal());
            ASSERT_TRUE(w->Helpers().Replay().Active());
            EXPECT_EQ(w->Helpers().Replay().Steps(), 0);
            EXPECT_EQ(w->Display().Shown().Position().FBoard, set.Board);
            EXPECT_EQ(w->Display().Shown().Position().FSideToMove, kWhite);
            EXPECT_TRUE(w->Helpers().Values().On());
            EXPECT_TRUE(source->ValuesOpen()) << "the values of the position are asked";
            // From there the editor offers the position shown.
            Key(w.get(), Qt::Key_F6);
            ASSERT_EQ(w->Popup()->CurrentPage(), TPageId::PositionEditor);
            EXPECT_TRUE(editor->btEditorCurrent->isEnabled());
            Key(w->Popup(), Qt::Key_Escape);
            break;
        }
        Key(w->Popup(), Qt::Key_Return);
        ASSERT_TRUE(NewGamePageOpen());
        ASSERT_TRUE(newGame->GivenStart().has_value());
        EXPECT_FALSE(newGame->GivenStart()->AfterMove.has_value());
        EXPECT_EQ(newGame->GivenStartView()->Line(), QStringLiteral("Set up, white to move"));
        Key(w->Popup(), Qt::Key_Return);
        EXPECT_EQ(w->FPage, 1);
        EXPECT_EQ(p.Game.Position().FBoard, set.Board);
        EXPECT_EQ(p.Game.Position().FSideToMove, kWhite);
        w->Turn().LeaveGame();
    }
}

}  // namespace
