// The presenter between the game and the window: a move takes one path to the board view
// it owns, which the renderer draws once the turn has settled; its animation clock turns
// the view's flips, and the course of the game goes on only when the last disc has landed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Folders.h"
#include "GamePresenter.h"

namespace {

class FakeComputer : public IComputerPlayer {
public:
    bool LoadModule() override { return true; }
    void UnloadModule() override {}
    void RequestMove(TSide, TMoveAnswer) override {}
    void CancelMove() override {}
};

class FakeGameView : public IGameView {
public:
    void ShowGamePage() override {}
    void ShowMenuPage() override {}
    void ShowRules(std::function<void()> closed) override { closed(); }
    void ShowResult(const TGameOutcome& outcome) override { results.push_back(outcome.Winner); }
    void FlashTaskbar() override {}
    void ShowGameTime(uint32_t) override {}
    void PlayDiskSound(int column) override { sounds.push_back(column); }
    std::vector<TSide> results;
    std::vector<int> sounds;
};

class FakeStatus : public IStatusView {
public:
    FakeStatus() { buffer.SetSize(kBoardPixels, kBoardPixels); }
    void SetPlayerName(TSide, const TUiText&) override {}
    void SetPlayerKindIcon(TSide, TPlayerKind) override {}
    void SetGauge(int) override {}
    void SetActivePlayerLeft(int) override {}
    void SetPoints(TSide side, const TUiText& text) override {
        points[side] = text.LossyCp1250().Bytes();
    }
    void SetGameTurn(const TUiText&) override {}
    void SetClientSize(int, int) override {}
    TBitmap32& BoardBuffer() override { return buffer; }
    void RepaintBoard() override { ++repaints; }
    std::map<TSide, std::string> points;
    int repaints = 0;
    TBitmap32 buffer;
};

class GamePresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(QUORVEL_DIR);
        ASSERT_TRUE(display.LoadData());
        display.SetBoardControl(&status);
        game.Settings().FAnimationSpeed = 1;
        ASSERT_TRUE(presenter.Turn().StartFromNewGame(TNewGameChoice{}));  // two people
    }
    void TearDown() override { SetProgramFolder(""); }
    const TBoardView& View() const { return presenter.Board().View(); }
    int FlipsRunning() const {
        int n = 0;
        for (const TSquare& sq : kAllSquares) n += View().Flips[sq].Flipping ? 1 : 0;
        return n;
    }
    // Ticks the animation clock until it stops; the number of ticks.
    int TickToTheEnd() {
        int ticks = 0;
        while (presenter.AnimationTimerRunning() && ticks < 1000) {
            presenter.AnimationTick();
            ++ticks;
        }
        return ticks;
    }

    TGame game;
    TDisplay display{game};
    FakeComputer computer;
    FakeGameView gameView;
    FakeStatus status;
    TGamePresenter presenter{game, display, computer, gameView, nullptr};
};

TEST_F(GamePresenterTest, TheViewFollowsAMoveAndIsDrawnOnceTheTurnHasSettled) {
    const TPosition before = game.Position();
    TSquare move;
    for (const TSquare& sq : kAllSquares)
        if (before.IsLegal(sq, kBlack)) move = sq;
    ASSERT_TRUE(move.Valid());
    EXPECT_EQ(View().LocalToMove, kBlack);
    const int repaints = status.repaints;

    presenter.LocalMove(move);
    // The view holds the new position with the move marked and its flip running; the
    // board and the status were drawn once, and the disc sounded from its column.
    EXPECT_EQ(View().Position.FBoard, game.Position().FBoard);
    EXPECT_NE(View().Position.FBoard, before.FBoard);
    EXPECT_EQ(View().LastMove, move);
    EXPECT_EQ(FlipsRunning(), 1);
    EXPECT_TRUE(presenter.AnimationTimerRunning());
    EXPECT_EQ(status.repaints, repaints + 1);
    EXPECT_EQ(status.points[kBlack], "04");
    EXPECT_EQ(status.points[kWhite], "01");
    EXPECT_EQ(gameView.sounds, std::vector<int>{move.Col});
    // White's faint disc waits for the end of the animation.
    EXPECT_EQ(View().LocalToMove, kBlack);

    // Each tick draws the board; the flipped disc lands with its sound, and the tick after
    // that ends the animation: white is to move on a board at rest.
    const int ticks = TickToTheEnd();
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(status.repaints, repaints + 1 + ticks);
    EXPECT_EQ(gameView.sounds.size(), 2u);
    EXPECT_EQ(FlipsRunning(), 0);
    EXPECT_EQ(View().LocalToMove, kWhite);
    EXPECT_EQ(View().LastMove, move);
}

TEST_F(GamePresenterTest, TheLastMovesMarkFollowsTheSettingsOnEveryBoard) {
    // The mark is the view's: set from the settings with the move, and again when the
    // settings page has changed them (the played move stays as it is).
    game.Settings().FShowMarks = true;
    TSquare move;
    for (const TSquare& sq : kAllSquares)
        if (game.Position().IsLegal(sq, kBlack)) move = sq;
    presenter.LocalMove(move);
    TickToTheEnd();
    EXPECT_EQ(View().LastMoveMark, TLastMoveMark::Shown);
    game.Settings().FShowMarks = false;
    presenter.FollowSettings();
    EXPECT_EQ(View().LastMoveMark, TLastMoveMark::Hidden);
    EXPECT_EQ(View().LastMove, move);
    // Another board shown (a replay's) follows as well.
    TGame other(game.Settings());
    TGameBoardView board(other, nullptr);
    other.AddListener(&board);
    other.SetPosition(TPosition::Start(0));
    struct Ended : IAnimationListener {
        void AnimationEnded() override {}
    } ended;
    presenter.Show(board, ended);
    game.Settings().FShowMarks = true;
    presenter.FollowSettings();
    EXPECT_EQ(board.View().LastMoveMark, TLastMoveMark::Shown);
    EXPECT_EQ(View().LastMoveMark, TLastMoveMark::Shown);
    presenter.ShowGame();
}

TEST_F(GamePresenterTest, TheResultWaitsForTheLastDiscToLand) {
    // Black takes B1 with A1, and no white disc is left: the game is over.
    TPosition end;
    end.FBoard[TSquare(1, 0)] = kWhite;
    end.FBoard[TSquare(2, 0)] = kBlack;
    end.FSideToMove = kBlack;
    end.FTurn = 2;
    end.FMoveCount = 10;
    game.SetPosition(end);
    presenter.LocalMove(TSquare(0, 0));
    ASSERT_TRUE(game.GameEnded());
    EXPECT_TRUE(gameView.results.empty()) << "shown while the disc still turns";
    TickToTheEnd();
    EXPECT_EQ(gameView.results, std::vector<TSide>{kBlack});
}

TEST_F(GamePresenterTest, AnotherBoardShownIsDrawnAndAnimatedUntilTheGameIsShownAgain) {
    // A board of its own (as the replay has): the clock turns its flips and the end of its
    // animation goes to its own listener; the running game's view stays as it was.
    struct Ended : IAnimationListener {
        explicit Ended(TGamePresenter& p) : presenter(p) {}
        void AnimationEnded() override {
            ++count;
            presenter.StopAnimationTimer();
        }
        TGamePresenter& presenter;
        int count = 0;
    } ended(presenter);
    TGame other(game.Settings());
    TGameBoardView board(other, nullptr);
    other.AddListener(&board);
    other.SetPosition(TPosition::Start(0));
    board.View().Flips[TSquare(3, 3)] = TDiscFlip{true, 0, 0.0f};
    presenter.Show(board, ended);
    EXPECT_EQ(&display.Shown(), &other);
    presenter.StartAnimationTimer();
    presenter.AnimationTick();
    EXPECT_EQ(board.View().Flips[TSquare(3, 3)].Frame, 1);
    TickToTheEnd();
    EXPECT_EQ(ended.count, 1);
    EXPECT_EQ(gameView.sounds, std::vector<int>{3});
    EXPECT_EQ(FlipsRunning(), 0);
    presenter.ShowGame();
    EXPECT_EQ(&display.Shown(), &game);
    other.RemoveListener(&board);
}

}  // namespace
