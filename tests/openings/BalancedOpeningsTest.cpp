// The balanced openings: the shipped list read by the game (every line 8 legal moves from
// the usual start, black to move after them, within 2 discs of even, no two lines whose
// positions are images of each other under the board's symmetries), the list's reading
// and refusals, and the pick of a game's opening.
#include <gtest/gtest.h>

#include <set>

#include "BalancedOpenings.h"
#include "Folders.h"
#include "ShippedFile.h"

namespace {

// The smallest image of a board under the eight symmetries, as 64 colours: written out
// here on squares, apart from the code under test.
std::array<TSide, 64> SmallestImage(const TBoard& board) {
    std::array<TSide, 64> best{};
    bool first = true;
    for (int s = 0; s < 8; ++s) {
        std::array<TSide, 64> image{};
        for (const TSquare& sq : kAllSquares) {
            int col = sq.Col, row = sq.Row;
            if (s & 4) std::swap(col, row);
            if (s & 1) col = 7 - col;
            if (s & 2) row = 7 - row;
            image[size_t(row * 8 + col)] = board[sq];
        }
        if (first || image < best) best = image;
        first = false;
    }
    return best;
}

}  // namespace

TEST(BalancedOpenings, EveryShippedLineIsEightLegalMovesWithinTwoDiscsAndNoTwoAreImages) {
    std::string error;
    const auto list = TBalancedList::Parse(ShippedFile("balanced.txt"), &error);
    ASSERT_TRUE(list) << error;
    ASSERT_FALSE(list->Empty());
    std::set<std::array<TSide, 64>> seen;
    for (const TBalancedOpening& o : list->Openings()) {
        const std::string line = SpacedLine(o.Moves);
        ASSERT_EQ(o.Moves.size(), 8u) << line;
        TPosition pos = TPosition::Start(0);
        for (size_t i = 0; i < o.Moves.size(); ++i) {
            // Black and white in turn: no pass inside the line.
            ASSERT_EQ(pos.FSideToMove, i % 2 ? kWhite : kBlack) << line;
            ASSERT_TRUE(pos.Play(o.Moves[i])) << line << ", move " << i + 1;
        }
        EXPECT_EQ(pos.FSideToMove, kBlack) << line;
        EXPECT_LE(std::abs(o.Value), 2) << line;
        EXPECT_TRUE(seen.insert(SmallestImage(pos.FBoard)).second)
            << line << " reaches the position of another line of the list";
    }
    // The game reads the same list.
    SetProgramFolder(QUORVEL_DIR);
    EXPECT_EQ(TBalancedList::Shipped().Openings().size(), list->Openings().size());
    SetProgramFolder("");
}

TEST(BalancedOpenings, ReadingRefusesWhatIsNoBalancedLine) {
    const struct {
        const char* text;
        const char* why;
    } rows[] = {
        {"f5d6c3d3c4f4f6f3\n", "not moves and value separated by a tab"},
        {"f5d6c3d3c4f4f6\t0\n", "not 8 moves"},
        {"f5d6c3d3c4f4f6f3e3\t0\n", "not 8 moves"},
        {"f5d6c3d3c4f4f6x3\t0\n", "not 8 moves"},
        {"f5d6c3d3c4f4f6a1\t0\n", "the move a1 is not legal"},
        {"f5d6c3d3c4f4f6f3\tone\n", "a value that is not a number"},
        {"f5d6c3d3c4f4f6f3\t1x\n", "a value that is not a number"},
        {"f5d6c3d3c4f4f6f3\t65\n", "a value that is not a number"},
    };
    for (const auto& row : rows) {
        std::string error;
        EXPECT_FALSE(TBalancedList::Parse(row.text, &error)) << row.text;
        EXPECT_NE(error.find(row.why), std::string::npos) << row.text << ": " << error;
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
    // Comments, blank lines and Windows line ends are fine.
    const auto ok = TBalancedList::Parse("# a list\n\nf5d6c3d3c4f4f6f3\t-1\r\n");
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->Openings().size(), 1u);
    EXPECT_EQ(ok->Openings()[0].Value, -1);
    EXPECT_EQ(SpacedLine(ok->Openings()[0].Moves), "f5 d6 c3 d3 c4 f4 f6 f3");
}

TEST(BalancedOpenings, ThePickIsALegalStartForAnyNumber) {
    SetProgramFolder(QUORVEL_DIR);
    const TBalancedList& list = TBalancedList::Shipped();
    SetProgramFolder("");
    ASSERT_FALSE(list.Empty());
    const size_t n = list.Openings().size();
    for (uint64_t r : {uint64_t(0), uint64_t(1), uint64_t(n - 1), uint64_t(n), ~uint64_t(0),
                       uint64_t(0x9E3779B97F4A7C15ull)}) {
        const TBalancedOpening* o = list.Pick(r);
        ASSERT_NE(o, nullptr);
        const std::optional<TPosition> pos = PositionAfterLine(o->Moves);
        ASSERT_TRUE(pos) << SpacedLine(o->Moves);
        EXPECT_EQ(pos->FSideToMove, kBlack);
        EXPECT_FALSE(pos->GameOver());
        EXPECT_EQ(pos->FMoveCount, 8);
    }
    // Numbers n apart pick one line; neighbours pick different ones.
    EXPECT_EQ(list.Pick(3), list.Pick(3 + n));
    EXPECT_NE(list.Pick(3), list.Pick(4));
    EXPECT_EQ(list.Pick(n - 1), &list.Openings().back());
    EXPECT_EQ(TBalancedList{}.Pick(7), nullptr);
}
