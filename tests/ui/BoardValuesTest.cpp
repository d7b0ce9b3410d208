// The values of the moves on the board: V and btValues switch them on and off during a
// game on this computer and in a replay, the best move stands out, and an answer for a
// position that has left the board is dropped. The values come from a fake source that
// answers when the test says so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include "AnalysisSource.h"
#include "BoardValues.h"
#include "EventWait.h"
#include "FakeAnalysisSource.h"
#include "FlatControls.h"
#include "Folders.h"
#include "GameAnalysis.h"
#include "LangCtrl.h"
#include "LangText.h"
#include "MoveValuesOverlay.h"
#include "RandomGame.h"
#include "ReplayPanel.h"
#include "Splash.h"
#include "WindowFixture.h"
#include "pages/AnalysisPage.h"
#include "pages/PageText.h"

namespace {

class BoardValuesTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        SetLanguageText("VALUESUNSUPPORTED", "%s gives no values.");
        ASSERT_TRUE(w->PrepareForm());
        p.Game.Settings().FAnimationSpeed = 0;
        auto fake = std::make_unique<TFakeAnalysisSource>();
        source = fake.get();
        w->Helpers().GameAnalysis().SetSource(std::move(fake));
    }
    // The first legal square of the side to move.
    TSquare FirstLegal() const {
        const TSide side = p.Game.CurrentPlayer()->Side;
        for (int k = 0; k < 64; ++k)
            if (p.Game.Position().IsLegal(TSquare::FromRowMajor(k), side))
                return TSquare::FromRowMajor(k);
        return {};
    }
    TSquare LastLegal() const {
        const TSide side = p.Game.CurrentPlayer()->Side;
        for (int k = 63; k >= 0; --k)
            if (p.Game.Position().IsLegal(TSquare::FromRowMajor(k), side))
                return TSquare::FromRowMajor(k);
        return {};
    }
    void Play(TSquare sq) {
        w->Display32MouseDown(sq.Col * 43 + 20, sq.Row * 43 + 20, true);
        FinishAnimations();
    }
    // The colour of a square's value plate, left of its text.
    QColor PlateColor(TSquare sq) {
        const QImage img = w->findChild<TDisplay32*>("Display32")->grab().toImage();
        return img.pixelColor(sq.Col * 43 + 21 - 12, sq.Row * 43 + 21);
    }
    static int Distance(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    }

    TFakeAnalysisSource* source = nullptr;
};

// Every way the values can fail is said in the hint box beside the board, about the
// values, in each shipped language, and fits the box: no line cut at its top or bottom.
TEST_F(BoardValuesTest, WhyThereAreNoValuesFitsTheHintBoxInEveryLanguage) {
    const QLabel& hint = *w->findChild<QLabel*>("lbHint");
    const QFontMetrics fm(hint.font());
    for (const char* language : {"English", "Polski"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(LoadLanguage(TCp1250Text::FromBytes(language), false));
        for (TValuesOutcome outcome :
             {TValuesOutcome::NoModule, TValuesOutcome::Unsupported, TValuesOutcome::Declined,
              TValuesOutcome::Failed, TValuesOutcome::Garbage}) {
            const QString text = QText(ValuesOutcomeText(outcome, "quorvel.qai"));
            SCOPED_TRACE(text.toStdString());
            EXPECT_TRUE(text.startsWith(QStringLiteral("quorvel.qai")) ||
                        text.contains(QStringLiteral(" quorvel.qai")));
            EXPECT_FALSE(text.contains(QStringLiteral("anali"), Qt::CaseInsensitive));
            EXPECT_FALSE(text.contains(QStringLiteral("analy"), Qt::CaseInsensitive));
            const QRect needed = fm.boundingRect(QRect(0, 0, hint.width(), 1000),
                                                 int(hint.alignment()) | Qt::TextWordWrap, text);
            EXPECT_LE(needed.height(), hint.height());
            EXPECT_LE(needed.width(), hint.width());
        }
    }
    ClearLanguageTexts();
}

TEST_F(BoardValuesTest, TheToggleShowsEveryLegalMovesValueWithTheBestMarked) {
    StartGame(kLocal);
    TBoardValues& values = w->Helpers().Values();
    EXPECT_FALSE(values.Button()->isHidden());
    EXPECT_FALSE(values.On());
    EXPECT_EQ(source->ValueRequests, 0) << "nothing is asked while the values are off";

    Key(Qt::Key_V);
    ASSERT_TRUE(values.On());
    EXPECT_TRUE(values.Button()->isChecked());
    ASSERT_EQ(source->ValueRequests, 1);
    EXPECT_EQ(*source->Asked, p.Game.Position());
    EXPECT_FALSE(values.Overlay().HasValues()) << "nothing shows before the answer";

    const TSquare best = LastLegal(), other = FirstLegal();
    ASSERT_NE(best, other);
    const TValuesReply answer = MadeUpValues(*source->Asked, best);
    source->AnswerValues(answer);
    ASSERT_TRUE(values.Overlay().HasValues());
    EXPECT_FALSE(values.Overlay().isHidden());
    EXPECT_TRUE(values.Overlay().IsBest(best));
    EXPECT_FALSE(values.Overlay().IsBest(other));
    // Drawn on the board: the best on the selection colour, the others on a dark plate
    // (see-through for an estimate, so nearer one than the other), a square without a move
    // untouched.
    const QColor select = WinColor(w->Popup()->FSelectColor), dark(0x24, 0x27, 0x2C);
    EXPECT_LT(Distance(PlateColor(best), select), Distance(PlateColor(best), dark));
    EXPECT_LT(Distance(PlateColor(other), dark), Distance(PlateColor(other), select));
    const QColor emptyBefore = PlateColor({0, 0});
    values.Overlay().Clear();
    EXPECT_EQ(PlateColor({0, 0}), emptyBefore);
    values.Overlay().Show(answer.Values);

    // A second V takes them away; the button does the same as the key.
    Key(Qt::Key_V);
    EXPECT_FALSE(values.On());
    EXPECT_FALSE(values.Overlay().HasValues());
    EXPECT_TRUE(values.Overlay().isHidden());
    values.Button()->click();
    EXPECT_TRUE(values.On());
    EXPECT_EQ(source->ValueRequests, 2);
    // Leaving the game takes them off the board and forgets the open request.
    const int cancels = source->Cancels;
    w->btMenuClick();
    EXPECT_TRUE(values.Button()->isHidden());
    EXPECT_GT(source->Cancels, cancels);
    EXPECT_FALSE(values.Overlay().HasValues());
}

TEST_F(BoardValuesTest, AnAnswerForAPositionThatLeftTheBoardIsDropped) {
    StartGame(kLocal);
    TBoardValues& values = w->Helpers().Values();
    values.SetOn(true);
    ASSERT_EQ(source->ValueRequests, 1);
    const TPosition first = *source->Asked;
    // A move is played before the answer comes.
    Play(FirstLegal());
    source->AnswerValues(MadeUpValues(first, {}));
    EXPECT_FALSE(values.Overlay().HasValues()) << "the late answer is dropped";
    // The next look at the board asks for the new position, whose answer shows.
    values.Refresh();
    ASSERT_EQ(source->ValueRequests, 2);
    EXPECT_EQ(*source->Asked, p.Game.Position());
    source->AnswerValues(MadeUpValues(*source->Asked, {}));
    EXPECT_TRUE(values.Overlay().HasValues());
    // Shown values leave the board as soon as it moves on.
    Play(FirstLegal());
    values.Refresh();
    EXPECT_FALSE(values.Overlay().HasValues());
    EXPECT_EQ(source->ValueRequests, 3);
}

TEST_F(BoardValuesTest, NothingIsAskedWhileTheComputerIsToMove) {
    StartGame(kComputer);
    w->Helpers().Values().SetOn(true);
    EXPECT_EQ(source->ValueRequests, 1);  // black, the person here, is to move
    source->AnswerValues(MadeUpValues(*source->Asked, {}));
    // Black plays; while white (the computer) is to move nothing is asked.
    w->Display32MouseDown(FirstLegal().Col * 43 + 20, FirstLegal().Row * 43 + 20, true);
    for (int i = 0; i < 1000 && w->Presenter().AnimationTimerRunning(); ++i)
        w->Presenter().AnimationTick();
    if (p.Game.CurrentPlayer()->Kind == kComputer) {
        w->Helpers().Values().Refresh();
        EXPECT_EQ(source->ValueRequests, 1);
        EXPECT_FALSE(w->Helpers().Values().Overlay().HasValues());
    }
}

TEST_F(BoardValuesTest, InTheReplayEachPositionGetsItsValues) {
    const TRandomGame game = PlayRandomMoves(0, 5);
    TReplayRequest request;
    request.Game = game.List;
    w->Helpers().Replay().Start(request);
    TBoardValues& values = w->Helpers().Values();
    EXPECT_FALSE(values.Button()->isHidden());
    EXPECT_FALSE(w->Helpers().GameAnalysis().Button()->isHidden());
    Key(Qt::Key_V);
    ASSERT_EQ(source->ValueRequests, 1);
    EXPECT_EQ(source->Asked->FBoard, game.Positions[0].FBoard);
    source->AnswerValues(MadeUpValues(*source->Asked, {}));
    EXPECT_TRUE(values.Overlay().HasValues());
    Key(Qt::Key_Right);
    FinishAnimations();
    values.Refresh();
    EXPECT_FALSE(values.Overlay().HasValues());
    ASSERT_EQ(source->ValueRequests, 2);
    EXPECT_EQ(source->Asked->FBoard, game.Positions[1].FBoard);
    // A module without move values: said plainly, and the values go off.
    TValuesReply none;
    none.Outcome = TValuesOutcome::Unsupported;
    source->AnswerValues(none);
    EXPECT_FALSE(values.On());
    EXPECT_EQ(w->findChild<QLabel*>("lbHint")->text(), QStringLiteral("fake.qai gives no values."));
    // Back to the menu: the buttons go.
    Key(Qt::Key_Escape);
    EXPECT_TRUE(values.Button()->isHidden());
    EXPECT_TRUE(w->Helpers().GameAnalysis().Button()->isHidden());
}

TEST_F(BoardValuesTest, APositionChosenOnTheAnalysisPageShowsInTheReplay) {
    const TRandomGame game = PlayRandomMoves(2, 9);
    TReplayRequest request;
    request.Game = game.List;
    w->Helpers().Replay().Start(request);
    TfrmPopup& popup = *w->Popup();
    QTimer chooser;
    chooser.setInterval(2);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        if (!popup.IsModal() || !popup.isVisible()) return;
        chooser.stop();
        EXPECT_EQ(popup.CurrentPage(), TPageId::Analysis);
        EXPECT_EQ(source->Game, game.List);
        source->Report(MadeUpAnalysis(game.List));
        popup.PageAs<TAnalysisPage>(TPageId::Analysis)->ChooseStep(23);
    });
    chooser.start();
    Key(Qt::Key_A);
    ASSERT_TRUE(WaitUntil([&] { return !popup.IsModal(); }, kEventWaitMs, "the analysis page"));
    EXPECT_EQ(w->FPage, 2);
    EXPECT_EQ(w->Helpers().Replay().Step(), 23);
    EXPECT_EQ(w->Display().Shown().Position().FBoard, game.Positions[23].FBoard);
}

}  // namespace
