// The drills of the new-game page in the game window: a balanced opening chosen by
// keyboard starts a game from one of the shipped lines, played as the game's own first
// moves from the usual start; practising the Tiger, the computer follows the line and a
// move that leaves it is shown with its cost from the values of a stub source.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include "BalancedOpenings.h"
#include "EventWait.h"
#include "FakeAnalysisSource.h"
#include "FlatControls.h"
#include "NamedOpenings.h"
#include "OpeningCoach.h"
#include "Replay.h"
#include "Transcript.h"
#include "WindowFixture.h"
#include "pages/DrillChoice.h"
#include "pages/NewGamePage.h"
#include "pages/OwnerDrawnCombo.h"

namespace {

class OpeningCoachTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        TPlayer& black = p.Game.Settings().FBlackPlayer;
        TPlayer& white = p.Game.Settings().FWhitePlayer;
        black.Kind = kLocal;
        black.Name = Utf8ToCp1250Text("Tester");
        white.Kind = kComputer;
        white.Level = 0;
        // The parallel layout in the settings: a drill still opens from the usual start.
        p.Game.Settings().FStartupType = 2;
    }
    TFakeAnalysisSource values;  // outlives the window, which TearDown ends
    QString DrillText() const { return w->findChild<QLabel*>("lbDrill")->text(); }
    std::vector<TSquare> GameMoves() const {
        const std::optional<TMoveList> list = MovesOfGame(p.Game);
        EXPECT_TRUE(list);
        EXPECT_EQ(list ? list->Variant : 99, 0) << "a game from the usual start";
        return list ? list->Moves : std::vector<TSquare>{};
    }
    void Key(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    void Play(const char* square) {
        const TTranscriptRead read = ReadTranscript(square);
        ASSERT_TRUE(read.Ok && read.Moves.size() == 1);
        ASSERT_TRUE(p.Game.Position().IsLegal(read.Moves[0], kBlack)) << square;
        w->Presenter().LocalMove(read.Moves[0]);
        FinishAnimations();
    }
};

}  // namespace

TEST_F(OpeningCoachTest, ABalancedOpeningChosenByKeyboardIsPlayedAsTheGamesFirstMoves) {
    auto* page = w->Popup()->PageAs<TNewGamePage>(TPageId::NewGame);
    ASSERT_NE(page, nullptr);
    TDrillChoice* drills = page->drills;
    ASSERT_NE(drills, nullptr);
    bool asked = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (asked || !w->Popup()->IsModal() || w->Popup()->CurrentPage() != TPageId::NewGame)
            return;
        asked = true;
        // Offered for a game at this computer; the box takes the keyboard.
        EXPECT_TRUE(drills->isVisible());
        EXPECT_TRUE(drills->cbDrill->focusPolicy() & Qt::TabFocus);
        Key(drills->cbDrill, Qt::Key_Down);
        EXPECT_EQ(drills->Request().Kind, TDrillKind::Balanced);
        EXPECT_FALSE(drills->edOpening->isVisible()) << "no opening to type for this one";
        Key(drills->cbDrill, Qt::Key_Return);
    });
    poll.start();
    Key(w.get(), Qt::Key_Return);  // New game
    ASSERT_TRUE(WaitUntil([&] { return asked && !w->Popup()->IsModal(); }, kEventWaitMs,
                          "the new-game page confirmed"));
    poll.stop();
    FinishAnimations();

    // The game holds the line's 8 moves from the usual start, black to move after them, and
    // the line is one of the list's.
    const std::vector<TSquare> moves = GameMoves();
    ASSERT_EQ(moves.size(), 8u);
    EXPECT_EQ(p.Game.Position().FSideToMove, kBlack);
    EXPECT_FALSE(p.Game.GameEnded());
    bool listed = false;
    for (const TBalancedOpening& o : TBalancedList::Shipped().Openings())
        listed = listed || o.Moves == moves;
    EXPECT_TRUE(listed) << SpacedLine(moves);
    EXPECT_EQ(DrillText().toStdString(), "Balanced opening: " + SpacedLine(moves));
    EXPECT_TRUE(w->findChild<QLabel*>("lbDrill")->isVisibleTo(w.get()));

    // The menu ends the drill; a game from the usual start has none.
    w->Turn().LeaveGame();
    EXPECT_TRUE(DrillText().isEmpty());
    TNewGameChoice choice = TNewGameChoice::Of(p.Game.Settings());
    ASSERT_TRUE(w->Turn().StartFromNewGame(choice));
    FinishAnimations();
    EXPECT_TRUE(DrillText().isEmpty());
    EXPECT_FALSE(w->Helpers().Coach().Active());
}

TEST_F(OpeningCoachTest, ANetworkGameIsOfferedNoDrill) {
    auto* page = w->Popup()->PageAs<TNewGamePage>(TPageId::NewGame);
    ASSERT_NE(page, nullptr);
    page->drills->cbDrill->setCurrentIndex(int(TDrillKind::Balanced));
    TNewGameChoice choice = TNewGameChoice::Of(p.Game.Settings());
    choice.Kind[TNewGameChoice::kWhite] = kRemote;
    page->SetChoice(choice);
    EXPECT_TRUE(page->drills->isHidden());
    EXPECT_EQ(page->drills->Request().Kind, TDrillKind::UsualStart);
    // The joiner's form, whose kinds are the host's.
    choice.Kind[TNewGameChoice::kWhite] = kComputer;
    page->SetChoice(choice);
    EXPECT_EQ(page->drills->Request().Kind, TDrillKind::Balanced);
    page->SetKindsEnabled(false);
    EXPECT_EQ(page->drills->Request().Kind, TDrillKind::UsualStart);
    // Nor does the turn control start a line with a remote side.
    choice.Kind[TNewGameChoice::kWhite] = kRemote;
    EXPECT_FALSE(w->Turn().StartFromLine(choice, TBalancedList::Shipped().Openings()[0].Moves));
}

TEST_F(OpeningCoachTest, TheComputerFollowsThePractisedLineAndLeavingItShowsItsCost) {
    const TNamedOpening* tiger = nullptr;
    for (const TNamedOpening& o : TOpeningTable::Shipped().Openings())
        if (o.Key == "TIGER") tiger = &o;
    ASSERT_NE(tiger, nullptr);
    w->Helpers().Coach().SetValueSource(values);
    const TSquare c3{2, 2}, c5{2, 4};
    const struct {
        const char* name;
        TValuesOutcome outcome;
        int line, played;
        uint8_t lineKind, playedKind;
        const char* cost;
    } rows[] = {
        {"exact", TValuesOutcome::Answered, 2, -2, 2, 2, ", cost in discs: 4"},
        {"estimate", TValuesOutcome::Answered, 3, -1, 2, 1, ", cost in discs: about 4"},
        {"no worse", TValuesOutcome::Answered, -1, 0, 1, 1, ", no worse by the module's values"},
        {"equal", TValuesOutcome::Answered, 1, 1, 2, 2, ", no worse by the module's values"},
        {"no values", TValuesOutcome::Unsupported, 0, 0, 0, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TNewGameChoice choice = TNewGameChoice::Of(p.Game.Settings());
        ASSERT_TRUE(
            w->Helpers().Coach().Start(w->Turn(), choice, {TDrillKind::Practise, tiger}, 0));
        FinishAnimations();
        EXPECT_EQ(DrillText(), "Practising the Tiger: 0 of 5 moves");
        Play("f5");
        // The computer's reply is the line's, whatever the module would play.
        ASSERT_TRUE(WaitUntil([&] { return GameMoves().size() == 2; }, kEventWaitMs, "d6"));
        FinishAnimations();
        EXPECT_EQ(SpacedLine(GameMoves()), "f5 d6");
        EXPECT_EQ(DrillText(), "Practising the Tiger: 2 of 5 moves");
        EXPECT_FALSE(values.ValuesOpen());

        Play("c5");
        const std::string left = "You left the Tiger at move 3: c5 instead of c3";
        EXPECT_EQ(DrillText().toStdString(), left);
        // Asked about the position in which the line was left, black to move.
        ASSERT_TRUE(values.ValuesOpen());
        ASSERT_TRUE(values.Asked);
        const TPosition asked = *values.Asked;
        EXPECT_EQ(asked.FSideToMove, kBlack);
        EXPECT_EQ(asked.FBoard, PositionAfterLine({GameMoves()[0], GameMoves()[1]})->FBoard);
        TValuesReply reply;
        reply.Outcome = row.outcome;
        if (row.outcome == TValuesOutcome::Answered) {
            for (const TSquare& sq : asked.LegalMoves(kBlack)) {
                reply.Values.Flags[size_t(sq.RowMajor())] = 1;
                reply.Values.Values[size_t(sq.RowMajor())] = -10;
            }
            reply.Values.Values[size_t(c3.RowMajor())] = int8_t(row.line);
            reply.Values.Flags[size_t(c3.RowMajor())] = row.lineKind;
            reply.Values.Values[size_t(c5.RowMajor())] = int8_t(row.played);
            reply.Values.Flags[size_t(c5.RowMajor())] = row.playedKind;
        }
        values.AnswerValues(reply);
        EXPECT_EQ(DrillText().toStdString(), left + row.cost);
        // The game goes on against the computer: it is not asked about the same place again.
        FinishAnimations();
        EXPECT_GE(GameMoves().size(), 4u);
        EXPECT_FALSE(values.ValuesOpen());
        EXPECT_EQ(DrillText().toStdString(), left + row.cost);
        w->Turn().LeaveGame();
    }
}

TEST(LineCost, TheLinesValueLessThePlayedOneExactOnlyWhereBothAre) {
    TMoveValues v;
    const TSquare a{0, 0}, b{1, 0}, off{7, 7};
    v.Values[0] = 6;
    v.Flags[0] = 2;
    v.Values[1] = -2;
    v.Flags[1] = 2;
    ASSERT_TRUE(CostOfLeaving(v, a, b));
    EXPECT_EQ(CostOfLeaving(v, a, b)->Discs, 8);
    EXPECT_TRUE(CostOfLeaving(v, a, b)->Exact);
    EXPECT_EQ(CostOfLeaving(v, b, a)->Discs, -8);
    v.Flags[1] = 1;
    EXPECT_FALSE(CostOfLeaving(v, a, b)->Exact);
    EXPECT_FALSE(CostOfLeaving(v, a, off)) << "a square without a value";
    EXPECT_FALSE(CostOfLeaving(v, TSquare{}, b));
}
