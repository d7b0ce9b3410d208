// The named openings: every line of the shipped table played from the start and
// recognised in each of the board's eight symmetries, through transpositions and as the
// longest opening a game reached; the table's reading and its refusals.
#include <gtest/gtest.h>

#include <set>

#include "Folders.h"
#include "NamedOpenings.h"
#include "Replay.h"
#include "ShippedFile.h"
#include "Transcript.h"

namespace {

const TOpeningTable& Table() {
    static const TOpeningTable table = [] {
        std::string error;
        auto t = TOpeningTable::Parse(ShippedFile("openings.txt"), &error);
        EXPECT_TRUE(t) << error;
        return t.value_or(TOpeningTable{});
    }();
    return table;
}

// Symmetry s of the board (bit 2 swaps rows and columns, then bit 0 mirrors left-right,
// bit 1 top-bottom): written out here on squares, apart from the table's own code.
TSquare Image(int s, TSquare sq) {
    int col = sq.Col, row = sq.Row;
    if (s & 4) std::swap(col, row);
    if (s & 1) col = 7 - col;
    if (s & 2) row = 7 - row;
    return TSquare{col, row};
}

// The start variant whose discs are the image of the usual start under s.
uint8_t StartImage(int s) {
    const TPosition start = TPosition::Start(0);
    TBoard image;
    for (const TSquare& sq : kAllSquares) image[Image(s, sq)] = start.FBoard[sq];
    for (uint8_t v = 0; v < 4; ++v)
        if (TPosition::Start(v).FBoard == image) return v;
    ADD_FAILURE() << "no start variant is the image of the start under " << s;
    return 0;
}

TMoveList Line(const std::string& transcript, uint8_t variant = 0) {
    const TTranscriptRead read = ReadTranscript(transcript);
    EXPECT_TRUE(read.Ok) << transcript;
    return TMoveList{variant, read.Moves};
}

std::string KeyReached(const TMoveList& game) {
    const TNamedOpening* o = Table().Reached(game);
    return o ? o->Key : "";
}

}  // namespace

TEST(NamedOpenings, ShippedTableHoldsSeventyLegalLinesWithDistinctKeys) {
    const auto& openings = Table().Openings();
    EXPECT_GE(openings.size(), 70u);
    std::set<std::string> keys;
    for (const TNamedOpening& o : openings) {
        EXPECT_TRUE(keys.insert(o.Key).second) << "repeated key " << o.Key;
        EXPECT_FALSE(o.Name.empty()) << o.Key;
        // Parse has played the line; so does the replay, move by move, from the start.
        const TReplay replay(TMoveList{0, o.Moves});
        EXPECT_TRUE(replay.Complete()) << o.Key << ": move " << replay.IllegalMove();
    }
    for (const char* name :
         {"TIGER",      "ROSE",        "BUFFALO",     "HEATH",   "COW",        "SNAKE",
          "STEPHENSON", "NO-KUNG",     "ROSE-V-TOTH", "AUBREY",  "BRIGHTWELL", "LEADERS-TIGER",
          "ISHII",      "MIMURA",      "TAMENORI",    "IWASAKI", "HAMILTON",   "CHIMNEY",
          "COW-BAT",    "RACCOON-DOG", "SWALLOW",     "SAILBOAT"})
        EXPECT_EQ(keys.count(name), 1u) << name;
}

TEST(NamedOpenings, EveryLineIsRecognisedInEachOfTheEightSymmetries) {
    for (const TNamedOpening& o : Table().Openings()) {
        // The opening that names the line's position: itself, or a line listed before it
        // that reaches the same position.
        const TReplay plain(TMoveList{0, o.Moves});
        const TNamedOpening* owner = Table().At(plain.Final());
        ASSERT_NE(owner, nullptr) << o.Key;
        EXPECT_LE(owner, &o) << o.Key << " is named by a line listed after it";
        for (int s = 0; s < 8; ++s) {
            SCOPED_TRACE(o.Key + " in symmetry " + std::to_string(s));
            TMoveList image{StartImage(s), {}};
            for (const TSquare& sq : o.Moves) image.Moves.push_back(Image(s, sq));
            const TReplay replay(image);
            ASSERT_TRUE(replay.Complete());
            EXPECT_EQ(Table().At(replay.Final()), owner);
            EXPECT_EQ(Table().Reached(image), owner);
            EXPECT_EQ(Table().ReachedBy(replay.Final()), owner);
        }
    }
}

TEST(NamedOpenings, TheLongestOpeningReachedNamesTheGame) {
    struct TCase {
        const char* Game;
        uint8_t Variant;
        const char* Key;  // "" for none
    } cases[] = {
        {"", 0, ""},                              // the start
        {"f5", 0, ""},                            // no name for one move
        {"f5d6", 0, "PERPENDICULAR"},             //
        {"f5d6c3d3c4", 0, "TIGER"},               //
        {"f5d6c4d3c3", 0, "TIGER"},               // another order, the same position
        {"f5d6c3d3c4f4f6", 0, "STEPHENSON"},      // Tiger on to Stephenson
        {"f5d6c3d3c4f4f6g5", 0, "NO-KUNG"},       //
        {"f5d6c3d3c4f4f6g5e3", 0, "NO-KUNG"},     // left the table: the name stays
        {"f5d6c3d3c4f4c5b3c2e6", 0, "TAMENORI"},  //
        {"c5c6d6c4f3", 1, "BUFFALO"},             // the mirrored start variant
        {"d3", 2, ""},                            // a parallel start: no named opening
        {"f5d6c3d3c4a1", 0, ""},                  // not a legal game
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Game);
        if (c.Variant == 2) { ASSERT_TRUE(TReplay(Line(c.Game, c.Variant)).Complete()); }
        EXPECT_EQ(KeyReached(Line(c.Game, c.Variant)), c.Key);
    }
}

TEST(NamedOpenings, PositionsCarryTheirHistoryInTheMoveOrder) {
    TPosition pos = TPosition::Start(0);
    for (const TSquare& sq : Line("f5d6c3d3c4f4f6").Moves) ASSERT_TRUE(pos.Play(sq));
    ASSERT_NE(Table().ReachedBy(pos), nullptr);
    EXPECT_EQ(Table().ReachedBy(pos)->Key, "STEPHENSON");
    // A move order that does not explain the board names nothing.
    TPosition broken = pos;
    broken.FMoveOrder[0] = 5;
    EXPECT_EQ(Table().ReachedBy(broken), nullptr);
    TPosition moved = pos;
    moved.FBoard[TSquare{0, 0}] = kBlack;
    EXPECT_EQ(Table().ReachedBy(moved), nullptr);
    // The menu's empty board.
    TPosition empty;
    empty.Clear(0);
    EXPECT_EQ(Table().ReachedBy(empty), nullptr);
}

TEST(NamedOpenings, ShippedTableIsReadFromTheProgramFolder) {
    SetProgramFolder(QUORVEL_DIR);
    EXPECT_EQ(TOpeningTable::Shipped().Openings().size(), Table().Openings().size());
    SetProgramFolder("");
}

TEST(NamedOpenings, TablesThatAreNotWellFormedAreRefused) {
    struct TCase {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"TIGER\tTiger\tf5d6c3d3c4a1\n", "line 1: the move a1 is not legal there"},
        {"# c\n\nTIGER\tTiger\tf5d6c3d3c4\nCOW\tCow f5d6\n", "line 4: not KEY, name and moves"},
        {"TIGER\tTiger\tf5d6c3d3c4\textra\n", "line 1: not KEY, name and moves"},
        {"tiger\tTiger\tf5d6c3d3c4\n", "line 1: a key of other than capital letters"},
        {"TIGER\tTiger\tf5 zz\n", "line 1: moves not in the usual notation"},
        {"TIGER\t\tf5d6c3d3c4\n", "line 1: not KEY, name and moves"},
    };
    for (const TCase& c : cases) {
        std::string error;
        EXPECT_FALSE(TOpeningTable::Parse(c.Text, &error)) << c.Text;
        EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.Text << " -> " << error;
    }
    // Comments, blank lines and CR LF line ends are fine.
    const auto ok = TOpeningTable::Parse("# header\r\n\r\nTIGER\tTiger\tf5d6c3d3c4\r\n");
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->Openings().size(), 1u);
    EXPECT_EQ(ok->Openings()[0].Name, "Tiger");
}
