// The rules: start positions, the move test, moves with their flips, passes, the end
// of the game, the result and the clock text.
#include <gtest/gtest.h>

#include <random>

#include "FakeHost.h"

namespace {

// Gives the row-major number of a square, for FMoveOrder, which is indexed by a plain number where
// FBoard takes a TSquare. Index(5, 4) is 4 * 8 + 5 = 37. There is no range check, so both
// arguments must be 0..7.
int Index(int col, int row) { return row * 8 + col; }

// One start variant with the colours expected on the four centre squares. With `marks` false,
// FMoveOrder must be zero on all 64 squares, the centre included.
struct VariantRow {
    const char* name;
    uint8_t variant;
    TSide d4, e4, d5, e5;
    bool marks;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VariantRow. Without it a failing row would be printed as raw bytes.
void PrintTo(const VariantRow& row, std::ostream* os) { *os << row.name; }

class StartVariant : public ::testing::TestWithParam<VariantRow> {};

// The variant has to be set before ResetGame, because the marks come from the variant at the reset
// while the discs come from the one in force at NewBoard.
TEST_P(StartVariant, CentreDiscsAndMarks) {
    const VariantRow& v = GetParam();
    GameRig rig;
    TGame& g = rig.game;
    g.Settings().FStartupType = v.variant;
    g.ResetGame();
    g.NewBoard();
    EXPECT_EQ(g.Position().FBoard[TSquare(3, 3)], v.d4);
    EXPECT_EQ(g.Position().FBoard[TSquare(4, 3)], v.e4);
    EXPECT_EQ(g.Position().FBoard[TSquare(3, 4)], v.d5);
    EXPECT_EQ(g.Position().FBoard[TSquare(4, 4)], v.e5);
    int occupied = 0;
    for (TSide c : g.Position().FBoard) occupied += c != kNone;
    EXPECT_EQ(occupied, 4);
    // The mark depends on the disc's colour, not on the square: in variant 0 square 27 (D4) holds
    // white and so expects 101, in variant 1 it holds black and expects 100.
    const auto mark = [](TSide color) { return color == kBlack ? 100 : 101; };
    for (int k = 0; k < 64; ++k) {
        const int col = k % 8, row = k / 8;
        const bool centre = (col == 3 || col == 4) && (row == 3 || row == 4);
        const int expected = (v.marks && centre) ? mark(g.Position().FBoard[TSquare(col, row)]) : 0;
        EXPECT_EQ(g.Position().FMoveOrder[k], expected) << "square " << k;
    }
}

// The row names become part of the test names, so they must be unique and hold only characters
// googletest accepts there. The last row uses 7 as a variant outside 0..3.
INSTANTIATE_TEST_SUITE_P(
    Rules, StartVariant,
    ::testing::Values(VariantRow{"variant0", 0, kWhite, kBlack, kBlack, kWhite, true},
                      VariantRow{"variant1", 1, kBlack, kWhite, kWhite, kBlack, true},
                      VariantRow{"variant2", 2, kWhite, kWhite, kBlack, kBlack, true},
                      VariantRow{"variant3", 3, kBlack, kBlack, kWhite, kWhite, true},
                      VariantRow{"outOfRangeShowsVariant2WithoutMarks", 7, kWhite, kWhite, kBlack,
                                 kBlack, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rules, Variant0MarksAndOpeningMoves) {
    GameRig rig;
    TGame& g = rig.game;
    g.Settings().FStartupType = 0;
    g.ResetGame();
    g.NewBoard();
    EXPECT_EQ(g.Position().FMoveOrder[27], 101);
    EXPECT_EQ(g.Position().FMoveOrder[36], 101);
    EXPECT_EQ(g.Position().FMoveOrder[28], 100);
    EXPECT_EQ(g.Position().FMoveOrder[35], 100);
    std::vector<std::string> legal;
    // Rows run in the outer loop, so the squares are collected in row-major order and the expected
    // list must keep that order: D3 (19), C4 (26), F5 (37), E6 (44).
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const auto fc = g.Position().FlipCounts(TSquare(col, row), kBlack);
            if (fc.Total > 0) {
                legal.push_back(SquareName(TSquare(col, row)));
                // Each opening move brackets a single disc. D3, for example, walks down over white
                // D4 and stops at black D5.
                EXPECT_EQ(fc.Total, 1) << SquareName(TSquare(col, row));
            }
        }
    EXPECT_EQ(legal, (std::vector<std::string>{"D3", "C4", "F5", "E6"}));
}

// Separates the two sources of a new board. D4 is black in variant 1 and white in variant 0, so
// after the switch the square shows a white disc but still carries black's mark, 100. A mark
// refreshed by NewBoard would be 101.
TEST(Rules, NewBoardKeepsMarksOfTheLastReset) {
    GameRig rig;
    TGame& g = rig.game;
    g.Settings().FStartupType = 1;
    g.ResetGame();
    g.Settings().FStartupType = 0;
    g.NewBoard();
    EXPECT_EQ(g.Position().FBoard[TSquare(3, 3)], kWhite);  // discs follow the variant now in force
    EXPECT_EQ(g.Position().FMoveOrder[Index(3, 3)], 100);   // marks follow the one at the reset
}

// FlipCounts takes the side as an argument and changes nothing here, so one made-up board serves
// all the cases for both colours, whoever's turn it is.
TEST(Rules, DirectionWalkEdges) {
    GameRig rig;
    TGame& g = rig.game;
    ClearBoard(g);
    const char* rows[8] = {
        "WB......",  // A1 white, B1 black: C1 for white? line runs off nothing
        "........",
        "..BW....",  // C3 black next to D3 white
        "........",
        ".....WB.",  // F5 white, G5 black, H5 empty: a line ending on empty
        "........", "........", ".......W",
    };
    SetBoard(g, rows);
    // Black at B3 beside its own disc at C3: nothing in that direction, nothing at all.
    EXPECT_EQ(g.Position().FlipCounts(TSquare(1, 2), kBlack).Total, 0);
    // White at C1 brackets B1 against A1.
    EXPECT_EQ(g.Position().FlipCounts(TSquare(2, 0), kWhite).Total, 1);
    // Dir holds the flips per direction and Total their sum. Checking the direction as well shows
    // that the one disc was found on the walk to the left, over B1 to A1.
    EXPECT_EQ(g.Position().FlipCounts(TSquare(2, 0), kWhite).Dir[6], 1);  // direction 6 is left
    // Black at E5: F5 white then G5 black -> one flip to the right.
    EXPECT_EQ(g.Position().FlipCounts(TSquare(4, 4), kBlack).Dir[2], 1);
    // White at H5? G5 black then F5 white -> one flip to the left.
    EXPECT_EQ(g.Position().FlipCounts(TSquare(7, 4), kWhite).Dir[6], 1);
    // A line of opponent discs running off the board turns nothing.
    EXPECT_EQ(g.Position().FlipCounts(TSquare(7, 6), kBlack).Total, 0);
    // Occupied squares are never legal.
    EXPECT_EQ(g.Position().FlipCounts(TSquare(0, 0), kBlack).Total, 0);
}

TEST(Rules, OutsideTheBoardIsNeverAMove) {
    GameRig rig;
    TGame& g = rig.WithSides();
    g.NewBoard();
    const TPosition before = g.Position();
    // The column and the row each need their own check. (8, 3) would give the row-major number 3 *
    // 8 + 8 = 32, which is a real square, A5. The value near the lowest int covers coordinates on
    // which careless arithmetic could overflow.
    const int squares[][2] = {{-1, 0},    {0, -1},          {8, 3},    {3, 8},
                              {100, 100}, {-2147483647, 5}, {255, 255}};
    for (const auto& sq : squares) {
        EXPECT_EQ(g.Position().FlipCounts(TSquare(sq[0], sq[1]), kBlack).Total, 0);
        EXPECT_EQ(g.ApplyMove(TSquare(sq[0], sq[1]), kBlack), TMoveResult::Illegal);
    }
    // Compared once after the loop, with the whole position, so a change left behind by any of the
    // refused moves shows here.
    EXPECT_EQ(g.Position(), before);
    EXPECT_EQ(g.Position().FMoveCount, 0);
    EXPECT_FALSE(rig.window.animating);
}

TEST(Rules, IllegalMoveChangesNothing) {
    GameRig rig;
    TGame& g = rig.WithSides();
    g.NewBoard();
    g.SetTurn(kBlack);
    // CurrentPlayer returns a pointer to one of the game's own two players, so comparing pointers
    // is enough to see that the turn did not move.
    TPlayer* before = g.CurrentPlayer();
    EXPECT_EQ(g.ApplyMove(TSquare(3, 3), kBlack), TMoveResult::Illegal);  // occupied
    EXPECT_EQ(g.ApplyMove(TSquare(0, 0), kBlack), TMoveResult::Illegal);  // turns nothing
    EXPECT_EQ(g.CurrentPlayer(), before);
    EXPECT_TRUE(rig.window.diskSounds.empty());
    EXPECT_EQ(g.Position().FMoveCount, 0);
}

TEST(Rules, ThreeDirectionsFlipWithStaggeredDelays) {
    GameRig rig;
    TGame& g = rig.WithSides();
    g.SetTurn(kBlack);
    ClearBoard(g);
    // Black plays A1: right along row 1 (three whites), down column A (two), diagonal (one).
    const char* rows[8] = {
        ".WWWB...", "WW......", "W.B.....", "B.......", "........", "........", "........",
        "......WB",  // keeps a move for black afterwards, so the game goes on
    };
    SetBoard(g, rows);
    EXPECT_EQ(g.ApplyMove(TSquare(0, 0), kBlack), TMoveResult::Continues);
    // In a direction with n flips, the disc at distance d from the new one gets delay n - d. To
    // the right n is 3, so B1 waits 2, C1 waits 1 and D1 starts at once. Each direction counts for
    // itself, which is why B2 also has 0.
    const struct {
        int col, row;
        float delay;
    } flips[] = {
        {1, 0, 2.f}, {2, 0, 1.f}, {3, 0, 0.f},  // right: farthest starts first
        {1, 1, 0.f},                            // down-right
        {0, 1, 1.f}, {0, 2, 0.f},               // down
    };
    for (const auto& f : flips) {
        const ReportedFlip& c = rig.display.Flip(TSquare(f.col, f.row));
        // No animation has been run at this point: the position holds the new colours as soon as
        // ApplyMove returns, while the display has only been told of the flips.
        EXPECT_EQ(g.Position().FBoard[TSquare(f.col, f.row)], kBlack)
            << SquareName(TSquare(f.col, f.row));
        EXPECT_TRUE(c.flipping);
        EXPECT_FLOAT_EQ(c.delay, f.delay) << SquareName(TSquare(f.col, f.row));
    }
    // Counts over all reported squares, 3 + 1 + 2, so that a flip outside the table above fails
    // too. The disc just placed is not among them.
    int flipping = 0;
    for (const ReportedFlip& c : rig.display.flips) flipping += c.flipping;
    EXPECT_EQ(flipping, 6);
    EXPECT_EQ(g.Position().FBoard[TSquare(0, 0)], kBlack);
    EXPECT_FALSE(rig.display.Flip(TSquare(0, 0)).flipping);
    EXPECT_EQ(rig.display.lastMove, (TSquare{0, 0}));
    EXPECT_TRUE(rig.window.animating);
    EXPECT_EQ(rig.window.diskSounds, std::vector<int>{0});
    EXPECT_EQ(g.Position().FMoveOrder[0], 1);
}

TEST(Rules, OpponentWithoutMovePassesSilently) {
    GameRig rig;
    TGame& g = rig.WithSides();
    g.SetTurn(kBlack);
    const uint8_t turnBefore = g.Position().FTurn;
    SetBoard(g, kWhiteCannotAnswer);
    EXPECT_EQ(g.ApplyMove(TSquare(6, 7), kBlack), TMoveResult::Continues);
    EXPECT_EQ(g.CurrentPlayer(), &g.FBlack);
    // The turn number goes up when the turn comes round to black. White's silent pass completes
    // the round, so one move by black raises it by one, just as a move and an answer would.
    EXPECT_EQ(g.Position().FTurn, turnBefore + 1);
}

TEST(Rules, FillingTheLastSquareEndsTheGame) {
    GameRig rig;
    TGame& g = rig.WithSides();
    g.SetTurn(kBlack);
    // H8 is the only empty square and G8 the only white disc, bracketed by F8. The move turns G8,
    // which gives 62 + 1 + 1 = 64 black discs and no square for either side.
    EditPosition(g, [&](TPosition& pos) {
        for (const TSquare& sq : kAllSquares) pos.FBoard[sq] = kBlack;
        pos.FBoard[TSquare(6, 7)] = kWhite;
        pos.FBoard[TSquare(7, 7)] = kNone;
    });
    EXPECT_EQ(g.ApplyMove(TSquare(7, 7), kBlack), TMoveResult::GameOver);
    EXPECT_EQ(g.DiscCount(kBlack), 64);
}

TEST(Rules, SixtiethMoveIsRecordedButCounterStopsAt59) {
    GameRig rig;
    TGame& g = rig.WithSides();
    g.SetTurn(kBlack);
    ClearBoard(g);
    // Two separate columns give black two independent moves, A1 over A2 and F5 over F6, so the
    // first leaves the second legal. The count is set to 58 directly; it need not match the four
    // discs on the board.
    EditPosition(g, [&](TPosition& pos) {
        pos.FBoard[TSquare(0, 1)] = kWhite;
        pos.FBoard[TSquare(0, 2)] = kBlack;
        pos.FBoard[TSquare(5, 5)] = kWhite;
        pos.FBoard[TSquare(5, 6)] = kBlack;
        pos.FMoveCount = 58;
    });
    EXPECT_EQ(g.ApplyMove(TSquare(0, 0), kBlack), TMoveResult::Continues);
    EXPECT_EQ(g.Position().FMoveCount, 59);
    EXPECT_EQ(g.Position().FMoveOrder[Index(0, 0)], 59);
    // After A1 white could answer at F8, over F7 to F6, so the turn has gone to white and must be
    // handed back to black for the second move.
    EditPosition(g, [&](TPosition& pos) { pos.FSideToMove = kBlack; });
    g.ApplyMove(TSquare(5, 4), kBlack);
    EXPECT_EQ(g.Position().FMoveCount, 59);
    // The number written is the count before the move plus one, 59 + 1 = 60, although the count
    // itself stays at 59. The count alone therefore cannot tell 59 moves from 60.
    EXPECT_EQ(g.Position().FMoveOrder[Index(5, 4)], 60);
}

TEST(Rules, ResultAndGameTime) {
    GameRig rig;
    TGame& g = rig.game;
    rig.host.Page(1);
    rig.window.tick = 5000;
    rig.host.Page(1);  // clock starts at tick 5000
    ClearBoard(g);
    for (int i = 0; i < 64; ++i)
        EditPosition(g, [&](TPosition& pos) {
            pos.FBoard[TSquare::FromRowMajor(i)] = i < 32 ? kBlack : kWhite;
        });
    rig.window.tick = 65000;
    // GameResult does more than compare the discs: it also stops the clock and stores the time
    // played, 65000 - 5000 = 60000. The two checks below therefore have to come after it. With 32
    // discs each the result is kNone.
    EXPECT_EQ(g.GameResult(), kNone);
    EXPECT_EQ(g.FGameTime, 60000);
    EXPECT_FALSE(rig.window.clockRunning);
    EditPosition(g, [&](TPosition& pos) {
        pos.FBoard[TSquare::FromRowMajor(32)] = kBlack;
    });  // 33 black against 31 white
    EXPECT_EQ(g.GameResult(), kBlack);
    // Three of black's 33 discs become white, leaving 30 against 34.
    for (int i = 0; i < 3; ++i)
        EditPosition(g, [&](TPosition& pos) { pos.FBoard[TSquare::FromRowMajor(i)] = kWhite; });
    EXPECT_EQ(g.GameResult(), kWhite);
}

TEST(Rules, SetTurnAndNextPlayerCountTurns) {
    GameRig rig;
    TGame& g = rig.WithSides();
    // The counters are cleared first because the checks below expect absolute turn numbers.
    EditPosition(g, [](TPosition& pos) { pos.ClearCounters(); });
    g.SetTurn(kBlack);
    EXPECT_EQ(g.CurrentPlayer(), &g.FBlack);
    EXPECT_EQ(g.Position().FTurn, 1);
    // Passing the turn from black to white keeps the number at 1; only the step back to black
    // makes it 2.
    g.NextPlayer();
    EXPECT_EQ(g.CurrentPlayer(), &g.FWhite);
    EXPECT_EQ(g.Position().FTurn, 1);
    g.NextPlayer();
    EXPECT_EQ(g.Position().FTurn, 2);
    g.SetTurn(kWhite);
    EXPECT_EQ(g.CurrentPlayer(), &g.FWhite);
    EXPECT_EQ(g.Position().FTurn, 2);
}

TEST(Rules, PlayerLookups) {
    GameRig rig;
    TGame& g = rig.game;
    // A computer player is neither local nor remote, so a lookup may give nullptr. When both
    // players are local, LocalPlayer gives black. One remote player is enough for a network game.
    const struct {
        TPlayerKind black, white;
        bool net;
        TPlayer* local;
        TPlayer* remote;
    } rows[] = {
        {kLocal, kLocal, false, &g.FBlack, nullptr},
        {kComputer, kLocal, false, &g.FWhite, nullptr},
        {kRemote, kLocal, true, &g.FWhite, &g.FBlack},
        {kComputer, kRemote, true, nullptr, &g.FWhite},
        {kComputer, kComputer, false, nullptr, nullptr},
    };
    for (const auto& r : rows) {
        g.FBlack.Kind = r.black;
        g.FWhite.Kind = r.white;
        EXPECT_EQ(g.IsNetworkGame(), r.net);
        EXPECT_EQ(g.LocalPlayer(), r.local);
        EXPECT_EQ(g.RemotePlayer(), r.remote);
    }
}

// The cut happens when the name is assigned, without any game around the player: of the 26 letters
// the first 20 stay, up to "t".
TEST(Rules, NamesAreCutTo20Characters) {
    TPlayer p;
    p.Name = Utf8ToCp1250Text("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(p.Name.Bytes(), "abcdefghijklmnopqrst");
}

// Random games keep the board consistent: counts add up, a legal move always changes
// the board, an illegal one never does, and every game ends within 60 moves.
TEST(Rules, RandomGamesStayConsistent) {
    // The fixed seed repeats the same games on every run. One generator serves all 200, so an
    // extra draw anywhere changes every game after it.
    std::mt19937 rng(12345);
    for (int game = 0; game < 200; ++game) {
        GameRig rig;
        TGame& g = rig.game;
        g.Settings().FStartupType = static_cast<uint8_t>(game % 4);
        g.ResetGame();
        g.FBlack.Side = kBlack;
        g.FWhite.Side = kWhite;
        g.NewBoard();
        g.SetTurn(kBlack);
        bool over = false;
        int moves = 0;
        while (!over) {
            // The side is read anew for each move, since a silent pass can give the same side two
            // moves in a row.
            const TSide side = g.CurrentPlayer()->Side;
            const std::vector<TSquare> legal = g.Position().LegalMoves(side);
            // ApplyMove must leave the turn with a side that can move unless the game is over.
            // This also keeps the modulo below from dividing by zero.
            ASSERT_FALSE(legal.empty());
            over = g.ApplyMove(legal[rng() % legal.size()], side) == TMoveResult::GameOver;
            ++moves;
            // The four start discs leave 64 - 4 = 60 squares. The limit also ends the loop if
            // GameOver is never returned.
            ASSERT_LE(moves, 60);
            ASSERT_LE(g.DiscCount(kBlack) + g.DiscCount(kWhite), 64);
            // A move adds one disc and flips only change colours, so after move 10 there must be
            // 14 discs.
            ASSERT_EQ(g.DiscCount(kBlack) + g.DiscCount(kWhite), 4 + moves);
        }
        EXPECT_FALSE(g.Position().SideHasMove(kBlack));
        EXPECT_FALSE(g.Position().SideHasMove(kWhite));
    }
}

}  // namespace
