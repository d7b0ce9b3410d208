// What a screen reader finds on the board and hears of the game: the 64 cells of the
// board's table with their squares, discs and legal moves (of the replayed game during a
// replay), the cell under the keyboard cursor with the focus, the gauge as a progress bar,
// and the announcement line telling each move, a pass, the score, the end and a game
// ended early, in the English texts of the program folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <string>
#include <vector>

#include "BoardAccessible.h"
#include "FlatControls.h"
#include "GameAnnouncer.h"
#include "LangCtrl.h"
#include "MainWindow.h"
#include "RandomGame.h"
#include "ReplayPanel.h"
#include "WindowFixture.h"

namespace {

std::string Name(QAccessibleInterface* iface) {
    return iface ? iface->text(QAccessible::Name).toStdString() : std::string("(none)");
}

QAccessibleInterface* Line(QWidget* window) {
    return QAccessible::queryAccessibleInterface(
        window->findChild<TAnnouncementLine*>(QStringLiteral("lbAnnouncement")));
}

// A game of its own on a bare board control: positions set at will.
class AnnouncerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(QUORVEL_DIR);
        ASSERT_TRUE(LoadLanguage(TCp1250Text("English"), false));
        board->setGeometry(19, 19, 344, 344);
        RegisterAccessibleBoard(board, game, [] { return TSquare{}; });
        announcer = std::make_unique<TGameAnnouncer>(game, &window, board);
    }
    void TearDown() override {
        announcer.reset();
        ClearLanguageTexts();
        SetProgramFolder("");
    }
    std::string Said() { return announcer->LastAnnouncement().toStdString(); }

    TGame game;
    QWidget window;
    QWidget* board = new QWidget(&window);
    std::unique_ptr<TGameAnnouncer> announcer;
};

// Black A1 and A3, white B1 and B3: after black's C1 white has no move, after C3 none.
TPosition PassPosition() {
    TPosition pos;
    pos.FBoard[TSquare{0, 0}] = kBlack;
    pos.FBoard[TSquare{1, 0}] = kWhite;
    pos.FBoard[TSquare{0, 2}] = kBlack;
    pos.FBoard[TSquare{1, 2}] = kWhite;
    pos.FSideToMove = kBlack;
    pos.FTurn = 5;
    return pos;
}

}  // namespace

TEST_F(AnnouncerTest, TellsMovesPassesScoreAndTheEnd) {
    game.NewBoard();
    EXPECT_EQ(Said(), "New game. Black to move");
    game.SetPosition(PassPosition());
    EXPECT_EQ(Said(), "Score: black 2, white 2");
    EXPECT_EQ(CellAccessibleName(game, TSquare{2, 0}), "C1, empty, legal move");
    EXPECT_EQ(CellAccessibleName(game, TSquare{1, 0}), "B1, white disc");
    EXPECT_EQ(CellAccessibleName(game, TSquare{3, 0}), "D1, empty");

    ASSERT_EQ(game.ApplyMove(TSquare{2, 0}, kBlack), TMoveResult::Continues);
    EXPECT_EQ(Said(),
              "Black played C1, discs turned: 1. White has no move and passes. Score: black 4, "
              "white 1");
    EXPECT_EQ(CellAccessibleName(game, TSquare{1, 0}), "B1, black disc");
    EXPECT_EQ(CellAccessibleName(game, TSquare{2, 2}), "C3, empty, legal move");

    ASSERT_EQ(game.ApplyMove(TSquare{2, 2}, kBlack), TMoveResult::GameOver);
    EXPECT_EQ(Said(), "Black played C3, discs turned: 1. Game over. Black wins 6 to 0");
    EXPECT_EQ(CellAccessibleName(game, TSquare{3, 3}), "D4, empty") << "nothing legal at the end";
}

TEST_F(AnnouncerTest, AGameEndedEarlyIsToldWithWhy) {
    struct TCase {
        TAbortReason why;
        const char* said;
    };
    const TCase cases[] = {
        {TAbortReason::ModuleFailed, "The game has ended: the computer player failed"},
        {TAbortReason::PeerLeft, "The game has ended: your opponent left"},
        {TAbortReason::ConnectionLost,
         "The game has ended: the connection to your opponent was lost"},
        {TAbortReason::UserLeft, "You left the game"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.said);
        game.NewBoard();
        game.SetTurn(kBlack);
        ASSERT_NE(game.ApplyMove(TSquare{3, 2}, kBlack), TMoveResult::Illegal);  // D3
        game.Abort(c.why);
        EXPECT_EQ(Said(), std::string(c.said) + ". Score: black 4, white 1");
        // A game that has ended is not ended again: nothing more is told.
        game.Abort(TAbortReason::ConnectionLost);
        EXPECT_EQ(Said(), std::string(c.said) + ". Score: black 4, white 1");
    }
}

TEST_F(AnnouncerTest, TheComputersReplyIsToldWithThePersonsMove) {
    // A reader that looks only after the quick reply hears both moves; the person's next
    // move starts the news again.
    game.FWhite.Kind = kComputer;
    game.NewBoard();
    game.SetTurn(kBlack);
    ASSERT_NE(game.ApplyMove(TSquare{3, 2}, kBlack), TMoveResult::Illegal);  // D3
    EXPECT_EQ(Said(), "Black played D3, discs turned: 1. Score: black 4, white 1");
    ASSERT_NE(game.ApplyMove(TSquare{2, 2}, kWhite), TMoveResult::Illegal);  // C3
    EXPECT_EQ(Said(),
              "Black played D3, discs turned: 1. White played C3, discs turned: 1. Score: "
              "black 3, white 3");
    ASSERT_NE(game.ApplyMove(TSquare{2, 3}, kBlack), TMoveResult::Illegal);  // C4
    EXPECT_EQ(Said(), "Black played C4, discs turned: 1. Score: black 5, white 2");
}

TEST_F(AnnouncerTest, LinesAndCellsInAnotherLanguage) {
    ASSERT_TRUE(LoadLanguage(TCp1250Text("Polski"), false));
    game.NewBoard();
    game.SetTurn(kBlack);
    EXPECT_EQ(CellAccessibleName(game, TSquare{3, 2}).toStdString(), "D3, puste, dozwolony ruch");
    EXPECT_EQ(CellAccessibleName(game, TSquare{3, 3}).toStdString(), "D4, biały pionek");
    game.ApplyMove(TSquare{3, 2}, kBlack);
    EXPECT_EQ(Said(), "Czarne zagrały D3, odwrócone pionki: 1. Wynik: czarne 4, białe 1");
}

// The game window's board as Qt's accessibility bridge sees it. (The offscreen platform
// has no bridge, so Qt sends no events here: the AT-SPI test hears them.)
class BoardAccessibleTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        ASSERT_TRUE(LoadLanguage(TCp1250Text("English"), false));
        w->ApplyTexts();
    }
    QAccessibleInterface* Board() {
        return QAccessible::queryAccessibleInterface(w->findChild<QWidget*>("Display32"));
    }
};

TEST_F(BoardAccessibleTest, SixtyFourCellsInATable) {
    w->show();
    StartGame(kLocal);
    QAccessibleInterface* board = Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->role(), QAccessible::Table);
    EXPECT_EQ(Name(board), "Board");
    ASSERT_EQ(board->childCount(), 64);
    QAccessibleTableInterface* table = board->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 8);
    EXPECT_EQ(table->columnCount(), 8);
    int legal = 0;
    for (int i = 0; i < 64; ++i) {
        QAccessibleInterface* cell = board->child(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->parent(), board);
        EXPECT_EQ(board->indexOfChild(cell), i);
        const TSquare sq = TSquare::FromRowMajor(i);
        EXPECT_EQ(table->cellAt(sq.Row, sq.Col), cell);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), sq.Row);
        EXPECT_EQ(Name(cell).substr(0, 2), SquareName(sq));
        legal += Name(cell).ends_with(", legal move");
        // The cell lies over its square of the board on the screen.
        EXPECT_EQ(board->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    }
    EXPECT_EQ(legal, 4);
    EXPECT_EQ(Name(board->child(TSquare{3, 3}.RowMajor())), "D4, white disc");
    EXPECT_EQ(Name(board->child(TSquare{4, 3}.RowMajor())), "E4, black disc");
}

TEST_F(BoardAccessibleTest, TheFocusFollowsTheCursorAndTheCellsTellTheMove) {
    w->show();
    StartGame(kLocal);
    Key(Qt::Key_Right);  // shows the cursor where it was: D4
    Key(Qt::Key_Up);     // D3, a legal move of black
    const TSquare d3{3, 2};
    QAccessibleInterface* board = Board();
    EXPECT_EQ(board->focusChild(), board->child(d3.RowMajor()));
    EXPECT_TRUE(board->child(d3.RowMajor())->state().focused);
    EXPECT_EQ(Name(board->focusChild()), "D3, empty, legal move");

    Key(Qt::Key_Return);
    FinishAnimations();
    EXPECT_EQ(Name(board->child(d3.RowMajor())), "D3, black disc");
    EXPECT_EQ(Name(board->child(TSquare{3, 3}.RowMajor())), "D4, black disc") << "turned";
    EXPECT_EQ(Name(board->child(TSquare{2, 2}.RowMajor())), "C3, empty, legal move")
        << "legal for white now";
    const std::string news = "Black played D3, discs turned: 1. Score: black 4, white 1";
    EXPECT_EQ(board->focusChild()->text(QAccessible::Description).toStdString(), news);
    QAccessibleInterface* line = Line(w.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->role(), QAccessible::StatusBar);
    EXPECT_EQ(Name(line), news);
    // The cursor moves on: the cell it reaches is read by its name alone.
    Key(Qt::Key_Left);
    EXPECT_EQ(board->focusChild()->text(QAccessible::Description).toStdString(), "");
}

namespace {

// The visible objects under `iface` that a screen reader would read without a name.
void Unnamed(QAccessibleInterface* iface, std::vector<std::string>& out) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* c = iface->child(i);
        if (!c || c->state().invisible) continue;
        const QObject* o = c->object();
        // A label without text says nothing (the hint line between hints); a plain
        // container is not read.
        const bool silent =
            c->role() == QAccessible::Client || c->role() == QAccessible::StaticText;
        if (c->text(QAccessible::Name).isEmpty() && !silent)
            out.push_back((o ? o->objectName().toStdString() : std::string("?")) + " (role " +
                          std::to_string(int(c->role())) + ")");
        if (c->role() != QAccessible::Table) Unnamed(c, out);
    }
}

}  // namespace

TEST_F(BoardAccessibleTest, EveryControlOfBothPagesHasAName) {
    w->show();
    std::vector<std::string> unnamed;
    Unnamed(QAccessible::queryAccessibleInterface(w.get()), unnamed);
    StartGame(kComputer);
    Unnamed(QAccessible::queryAccessibleInterface(w.get()), unnamed);
    EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
    QAccessibleInterface* points =
        QAccessible::queryAccessibleInterface(w->findChild<QWidget*>("lbPointsBlack"));
    EXPECT_EQ(points->text(QAccessible::Description).toStdString(), "Black's discs");
    EXPECT_EQ(Name(QAccessible::queryAccessibleInterface(w->findChild<QWidget*>("imPlayerWhite"))),
              "Computer");
    EXPECT_EQ(Name(QAccessible::queryAccessibleInterface(w->findChild<QWidget*>("imActivePlayer"))),
              "Black to move");
}

TEST_F(BoardAccessibleTest, TheGaugeIsAProgressBarWithItsValue) {
    w->show();
    auto* gauge = w->findChild<TFlatProgressBar*>(QStringLiteral("Gauge"));
    ASSERT_NE(gauge, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(gauge);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ProgressBar);
    EXPECT_EQ(Name(iface), "Computer's thinking");
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 100);
    // The value set, not the one the animation has drawn so far.
    w->SetGauge(80);
    EXPECT_EQ(value->currentValue().toInt(), 80);
    EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), "80 %");
    w->SetGauge(20);
    EXPECT_EQ(value->currentValue().toInt(), 20);
}

TEST_F(BoardAccessibleTest, AReplaysCellsAndNewsAreOfTheReplayedGame) {
    w->show();
    StartGame(kLocal);
    Key(Qt::Key_Right);
    Key(Qt::Key_Up);
    Key(Qt::Key_Return);  // D3: the running game differs from the replayed one
    FinishAnimations();
    const TRandomGame played = PlayRandomMoves(0, 7, 20);
    TReplayRequest request;
    request.Game = played.List;
    request.BlackName = "Black";
    request.WhiteName = "White";
    w->Helpers().Replay().Start(request);
    QAccessibleInterface* board = Board();
    auto expectCells = [&](const TPosition& pos, const char* what) {
        for (TSquare sq : kAllSquares) {
            const TSide disc = pos.FBoard[sq];
            const std::string name = Name(board->child(sq.RowMajor()));
            const std::string lies = disc == kBlack   ? ", black disc"
                                     : disc == kWhite ? ", white disc"
                                                      : ", empty";
            EXPECT_EQ(name.substr(0, 2 + lies.size()), SquareName(sq) + lies) << what;
        }
    };
    w->Helpers().Replay().GoTo(12);
    expectCells(played.Positions[12], "step 12");
    w->Helpers().Replay().Forward();
    for (int i = 0; i < 1000 && w->Presenter().AnimationTimerRunning(); ++i)
        w->Presenter().AnimationTick();
    expectCells(played.Positions[13], "step 13");
    const TSquare moved = played.List.Moves[12];
    const std::string news = Name(Line(w.get()));
    EXPECT_NE(news.find("played " + SquareName(moved)), std::string::npos) << news;
    // Back to the menu: the running game's (emptied) board again.
    w->Helpers().Replay().Leave();
    expectCells(TPosition{}, "after the replay");
}
