// Games from a given start (a random start, white to move, a pass at the first move): GGF
// records of them import and export with the same start and moves, they are kept in the
// positions file beside the archive and listed with their scores, and the archive itself
// stays byte for byte what a reader of its 432-byte records expects.
#include <gtest/gtest.h>

#include <regex>

#include "ArchiveDelete.h"
#include "ArchiveList.h"
#include "GameImport.h"
#include "PositionGames.h"
#include "SavedGames.h"
#include "TempFolder.h"

namespace {

// A GGF record of `moves` from `start` as a game server writes it: BO with the side to
// move, each move with its colour, a pass written out.
std::string ServerGgf(const TStartPosition& start, const std::vector<TSquare>& moves) {
    // The board goes out as BO[8, then eight rows each led by a space, then a space and the sign
    // of the side to move. BoardTag compares this text as it stands, so the spacing matters to the
    // tests.
    std::string text = "(;GM[Othello]PC[server]PB[Anna]PW[Bolek]TY[8]BO[8";
    for (int row = 0; row < 8; ++row) {
        text += ' ';
        for (int col = 0; col < 8; ++col) {
            const TSide c = start.Board[TSquare(col, row)];
            text += c == kBlack ? '*' : c == kWhite ? 'O' : '-';
        }
    }
    text += start.ToMove == kBlack ? " *]" : " O]";
    TPosition pos = PositionOfStart(start);
    // This is the side whose turn it would be if nobody had to pass, while pos.FSideToMove is the
    // side that really moves. When they differ, the skipped side's pass is written first: black
    // expected but white to play gives B[PA] and then W[...]. A pass at the very first move is
    // caught the same way, because the comparison starts from start.ToMove.
    TSide expected = start.ToMove;
    for (const TSquare& sq : moves) {
        if (pos.FSideToMove != expected) text += expected == kBlack ? "B[PA]" : "W[PA]";
        text += pos.FSideToMove == kBlack ? "B[" : "W[";
        // Columns and rows count from zero, so Col 3, Row 2 is written as D3.
        text += char('A' + sq.Col);
        text += char('1' + sq.Row);
        text += "//1.5]";
        expected = Opponent(pos.FSideToMove);
        EXPECT_TRUE(pos.Play(sq));
    }
    return text + ";)";
}

// Random legal moves from `start`, at most `count`.
std::vector<TSquare> RandomMoves(const TStartPosition& start, unsigned seed, int count) {
    // A fixed seed makes mt19937 give the same numbers on each run, so a failing game can be
    // replayed.
    std::mt19937 rng(seed);
    TPosition pos = PositionOfStart(start);
    std::vector<TSquare> moves;
    // The game may end before count moves. The loop relies on the side to move having a legal move
    // until GameOver, since an empty list would make the remainder below divide by zero.
    while (int(moves.size()) < count && !pos.GameOver()) {
        const auto legal = pos.LegalMoves(pos.FSideToMove);
        moves.push_back(legal[rng() % legal.size()]);
        pos.Play(moves.back());
    }
    return moves;
}

// The colours and squares of a GGF record's moves, passes included, in lower case.
std::string MoveTags(const std::string& ggf) {
    // Group 1 is the colour and group 2 the square or pass; whatever follows up to the bracket is
    // matched but dropped, so B[D3//1.5] becomes "Bd3 ". Player tags do not slip in: in PB[Anna]
    // the text after the bracket is neither a square nor PA.
    static const std::regex tag(R"(([BW])\[([a-hA-H][1-8]|[pP][aA])[^\]]*\])");
    std::string out;
    for (auto it = std::sregex_iterator(ggf.begin(), ggf.end(), tag); it != std::sregex_iterator();
         ++it) {
        std::string m = (*it)[2];
        // The cast is needed because tolower is undefined for negative char values other than EOF.
        for (char& c : m) c = char(std::tolower(static_cast<unsigned char>(c)));
        out += (*it)[1].str() + m + " ";
    }
    return out;
}

// Returns the whole tag from BO[ to its closing bracket, or an empty string if there is none.
std::string BoardTag(const std::string& ggf) {
    std::smatch m;
    return std::regex_search(ggf, m, std::regex(R"(BO\[[^\]]*\])")) ? m.str() : "";
}

// One row of the table. The name also becomes a test name suffix, so it must be unique and use
// only letters, digits and underscores; moves is an upper limit, as the game may finish sooner.
struct OddStart {
    const char* name;
    TStartPosition start;
    int moves;
};

// Order matters: PositionsFile stores the games in this order and matches them to rows by index.
const OddStart kOddStarts[] = {
    {"random_start", RandomStart(31, 8), 52},  // to the end of the game
    {"white_to_move", WhiteToMoveOnLayout0(), 20},
    {"pass_at_the_first_move", PassingStart(), 10},
};

class GgfRoundTrip : public ::testing::TestWithParam<OddStart> {};

// Takes a game from server text to a move list, out to exported text and back in, comparing at
// each stage.
TEST_P(GgfRoundTrip, ImportsAndExportsTheSameStartAndMoves) {
    const OddStart& row = GetParam();
    const std::vector<TSquare> moves = RandomMoves(row.start, 5, row.moves);
    const std::string server = ServerGgf(row.start, moves);
    const TImportedGame imported = ImportGame(server);
    ASSERT_EQ(imported.Error, TImportError::None) << server;
    ASSERT_TRUE(imported.List.Start.has_value());
    EXPECT_EQ(*imported.List.Start, row.start);
    EXPECT_EQ(imported.List.Moves, moves);

    const std::string exported =
        ExportGgf(imported.List, imported.BlackName, imported.WhiteName, 0.0);
    EXPECT_EQ(BoardTag(exported), BoardTag(server));
    // Moves are compared through MoveTags because letter case and the extra fields after the
    // square may differ between the two texts.
    EXPECT_EQ(MoveTags(exported), MoveTags(server));
    const TReplay replay(imported.List);
    ASSERT_TRUE(replay.Complete());
    if (replay.Final().GameOver()) {
        const TDiscCounts c = replay.Final().Counts();
        // The result is black's discs minus white's: 40 to 24 must give RE[+16.000], 24 to 40
        // RE[-16.000], and a draw RE[+0.000]. The casts to int keep the difference signed.
        EXPECT_NE(exported.find("RE[" + std::string(c.Black >= c.White ? "+" : "-") +
                                std::to_string(std::abs(int(c.Black) - int(c.White))) + ".000]"),
                  std::string::npos)
            << exported;
    }
    // And back again: the same game.
    const TImportedGame again = ImportGame(exported);
    ASSERT_EQ(again.Error, TImportError::None);
    EXPECT_EQ(again.List, imported.List);
}

INSTANTIATE_TEST_SUITE_P(Table, GgfRoundTrip, ::testing::ValuesIn(kOddStarts),
                         [](const auto& info) { return std::string(info.param.name); });

// The first board is full, so neither side can move. On the second, D4 is empty, yet black could
// still play F5, flanking E5 against D5, so the refusal has to come from the centre. The move a1
// is illegal on both, and the expected error is still the one for the start.
TEST(GivenStartGames, RefusedStartsSayWhy) {
    const struct {
        const char* name;
        std::string board;
        TStartProblem problem;
    } rows[] = {
        {"neither_side_can_move",
         "******** ******** ******** ******** ******** ******** ******** *******O *",
         TStartProblem::NoMove},
        {"centre_empty",
         "-------- -------- -------- ----*--- ---*O--- -------- -------- -------- *",
         TStartProblem::CentreEmpty},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TImportedGame g = ImportGame("(;GM[Othello]TY[8]BO[8 " + row.board + "]B[a1];)");
        EXPECT_EQ(g.Error, TImportError::StartPosition);
        EXPECT_EQ(g.Problem, row.problem);
    }
}

class PositionsFile : public ::testing::Test {
protected:
    // Leaves one standard game in the archive and three given-start games stored through
    // StoreGame. A failed ASSERT here ends the set-up, and the test body is then not run.
    void SetUp() override {
        standard = PlayRandomGame(1, 41);
        archive = ArchiveBytes(std::vector<TArchiveRecord>{
            SavedRecord(standard, "Anna", "Computer", "Turniej", 45413.5)});
        folder.Write("quorvel.qdb", archive);
        for (const OddStart& row : kOddStarts) {
            const TImportedGame g =
                ImportGame(ServerGgf(row.start, RandomMoves(row.start, 9, row.moves)));
            ASSERT_EQ(g.Error, TImportError::None);
            const TArchiveStatus s = StoreGame(Path(), ImportedRecord(g, 45000.0), g.List);
            ASSERT_TRUE(s.Ok) << s.Error;
            // Checked before the push_back, so the expected numbers are 2, 3 and 4, following on
            // from the archive's game 1.
            EXPECT_EQ(s.Number, 2 + imported.size());
            imported.push_back(g);
        }
    }
    std::string Path() const { return folder.Path("quorvel.qdb"); }

    TempFolder folder;
    TPlayedGame standard;
    // The archive's bytes as first written, kept as the baseline that the tests compare the file
    // with.
    std::vector<uint8_t> archive;
    // After SetUp, element i belongs to kOddStarts[i] and is listed at index 1 + i.
    std::vector<TImportedGame> imported;
};

TEST_F(PositionsFile, ListsEveryGameWithItsScoreAndLeavesTheArchiveAsItWas) {
    // The archive holds its one game, byte for byte; the others are beside it.
    EXPECT_EQ(folder.Read("quorvel.qdb"), archive);
    EXPECT_EQ(folder.Read("quorvel-positions.qdb").size(), 3 * kPositionRecordSize);
    // A reader of the archive's 432-byte records alone sees the one game it always saw.
    std::vector<TArchiveRecord> faithful;
    ASSERT_TRUE(ReadArchive(Path(), faithful).Ok);
    ASSERT_EQ(faithful.size(), 1u);
    EXPECT_EQ(faithful[0].MoveOrder, standard.FinalMoveOrder);
    std::vector<TCp1250Text> categories;
    ASSERT_TRUE(LoadArchiveCategories(Path(), categories).Ok);
    EXPECT_EQ(categories.size(), 1u);

    TArchiveListing listing;
    ASSERT_TRUE(listing.Load(Path()).Ok);
    ASSERT_TRUE(listing.IsArchive());
    ASSERT_EQ(listing.Count(), 4u);
    EXPECT_EQ(listing.ArchiveCount(), 1u);
    // The archive's game is listed first, ahead of those from the positions file.
    const TArchiveEntry& first = listing.Check(0);
    EXPECT_FALSE(first.GivenStart);
    EXPECT_EQ(first.Black, standard.Positions.back().Counts().Black);
    for (std::size_t i = 0; i < imported.size(); ++i) {
        SCOPED_TRACE(kOddStarts[i].name);
        const TArchiveEntry& e = listing.Check(1 + i);
        EXPECT_FALSE(e.Damaged());
        EXPECT_TRUE(e.GivenStart);
        EXPECT_EQ(e.Number, 2 + i);
        EXPECT_EQ(e.Variant, kGivenStart);
        // The expected score comes from replaying the imported moves, independently of the
        // listing.
        const TDiscCounts c = TReplay(imported[i].List).Final().Counts();
        EXPECT_EQ(e.Black, c.Black);
        EXPECT_EQ(e.White, c.White);
        EXPECT_EQ(Cp1250ToUtf8(e.BlackName), "Anna");
        EXPECT_EQ(listing.Moves(1 + i), std::optional<TMoveList>(imported[i].List));
    }
}

TEST_F(PositionsFile, DeletingTakesTheGameFromTheFileThatHoldsIt) {
    TArchiveListing listing;
    ASSERT_TRUE(listing.Load(Path()).Ok);
    // Index 2 is the second given-start game, imported[1]. After the reload imported[2] has moved
    // down from index 3 to 2, which the Moves check below confirms.
    EXPECT_EQ(DeleteListedGame(listing, 2).Outcome, TDeleteOutcome::Deleted);
    EXPECT_EQ(folder.Read("quorvel.qdb"), archive);
    ASSERT_TRUE(listing.Load(Path()).Ok);
    ASSERT_EQ(listing.Count(), 3u);
    EXPECT_EQ(listing.Moves(2), std::optional<TMoveList>(imported[2].List));
    // The archive's own game goes from the archive; the positions file keeps its two.
    EXPECT_EQ(DeleteListedGame(listing, 0).Outcome, TDeleteOutcome::Deleted);
    EXPECT_TRUE(folder.Read("quorvel.qdb").empty());
    EXPECT_EQ(folder.Read("quorvel-positions.qdb").size(), 2 * kPositionRecordSize);
}

TEST_F(PositionsFile, StandardGamesAreStoredInTheArchiveAsBefore) {
    // ServerGgf writes a BO tag even for a standard start; the importer must recognise that layout
    // and leave Start unset, and the game then belongs in the archive.
    const TImportedGame g = ImportGame(ServerGgf(StartOf(TPosition::Start(1)), standard.Moves));
    ASSERT_EQ(g.Error, TImportError::None);
    EXPECT_FALSE(g.List.Start.has_value());
    const TArchiveRecord r = ImportedRecord(g, 45000.0);
    ASSERT_TRUE(StoreGame(Path(), r, g.List).Ok);
    // Storing must only append: the old bytes unchanged, followed by the one encoded record.
    std::vector<uint8_t> expected = archive;
    const TArchiveBytes bytes = EncodeArchiveRecord(r);
    expected.insert(expected.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(folder.Read("quorvel.qdb"), expected);
    EXPECT_EQ(folder.Read("quorvel-positions.qdb").size(), 3 * kPositionRecordSize);
}

// The suffix goes before the extension, or at the end when there is none; a dot in a folder name,
// as in /a.b/games, does not count as an extension.
TEST(PositionGamesPath, SitsBesideTheArchive) {
    EXPECT_EQ(PositionGamesPath("/a/b/quorvel.qdb"), "/a/b/quorvel-positions.qdb");
    EXPECT_EQ(PositionGamesPath("games"), "games-positions");
    EXPECT_EQ(PositionGamesPath("/a.b/games"), "/a.b/games-positions");
}

}  // namespace
