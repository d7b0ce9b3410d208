// The unfinished-game file: what a game leaves in it reads back as the same game, and a
// file that is damaged, another program's or not a file at all is never taken for one,
// written over or removed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "GameCtrl.h"
#include "KeptGame.h"
#include "Replay.h"
#include "TempFolder.h"

namespace {

// f5 d6 c3 from the usual start: black to move next.
TKeptGame Sample() {
    TKeptGame kept;
    // The literal is split before the d because a hex escape takes each hex digit that follows it:
    // \xf3d would be read as one escape and not as ó and d.
    kept.Black = {kLocal, 0,
                  TCp1250Text::FromBytes("Ma\xb3gorzata \xa3\xf3"
                                         "d\x9f")};
    kept.White = {kComputer, 2, TCp1250Text::FromBytes("Computer")};
    // TSquare takes the column and then the row, both from 0: f5 is (5, 4), d6 is (3, 5) and c3 is
    // (2, 2).
    kept.Moves = TMoveList{0, {TSquare(5, 4), TSquare(3, 5), TSquare(2, 2)}};
    kept.PlayedMs = 83125;
    kept.Started = 46391.625;
    return kept;
}

// A start with white to move, where a game from a position begins.
TKeptGame GivenStart() {
    TPosition pos = TPosition::Start(0);
    pos.Play(TSquare(5, 4));  // f5: white to move
    TKeptGame kept = Sample();
    kept.Black = {kComputer, 1, {}};
    kept.White = {kLocal, 0, TCp1250Text::FromBytes("W")};
    // f5 belongs to the start here and not to the moves, so the kept game has to carry the discs
    // and the side to move for f6 to be legal.
    kept.Moves = TMoveList{kGivenStart, {TSquare(5, 5)}, StartOf(pos)};  // f6
    return kept;
}

TEST(KeptGame, ReadsBackAsTheGameItKept) {
    TKeptGame unmarked = Sample();
    unmarked.Moves.Variant = kUnmarkedStart;  // the discs of layout 3
    // A kept game needs at least one move, and a legal one, so the first that black has in this
    // layout is taken.
    unmarked.Moves.Moves = {TPosition::Start(2).LegalMoves(kBlack).front()};
    TKeptGame noNames = Sample();
    noNames.Black.Name = noNames.White.Name = TCp1250Text();
    for (const TKeptGame& kept : {Sample(), GivenStart(), unmarked, noNames}) {
        const auto back = ParseKeptGame(FormatKeptGame(kept));
        ASSERT_TRUE(back) << FormatKeptGame(kept);
        EXPECT_EQ(*back, kept) << FormatKeptGame(kept);
    }
}

TEST(KeptGame, TheRunningGameIsKeptWithItsPlayersMovesAndClock) {
    TGame game;
    game.FBlack.Kind = kComputer;
    game.FBlack.Level = 2;
    game.FWhite.Kind = kLocal;
    game.FWhite.Name = TCp1250Text::FromBytes("Ala");
    game.FGameStart = 46000.5;
    game.NewBoard();
    game.SetTurn(kBlack);
    EXPECT_FALSE(KeptGameOf(game, 0)) << "no move played: nothing to continue";
    ASSERT_EQ(game.ApplyMove(TSquare(5, 4), kBlack), TMoveResult::Continues);
    ASSERT_EQ(game.ApplyMove(TSquare(5, 5), kWhite), TMoveResult::Continues);
    const auto kept = KeptGameOf(game, 4200);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Black, (TKeptPlayer{kComputer, 2, {}}));
    EXPECT_EQ(kept->White.Name.Bytes(), "Ala");
    EXPECT_EQ(kept->Moves.Moves, (std::vector<TSquare>{TSquare(5, 4), TSquare(5, 5)}));
    EXPECT_EQ(kept->PlayedMs, 4200u);
    EXPECT_EQ(kept->Started, 46000.5);
    // What it reads back replays to the board the game shows.
    const auto back = ParseKeptGame(FormatKeptGame(*kept));
    ASSERT_TRUE(back);
    // Replaying compares the start, the moves and their order at once: a change in one of them
    // would generally lead to other discs.
    EXPECT_EQ(TReplay(back->Moves).Final().FBoard, game.Position().FBoard);

    game.Abort(TAbortReason::UserLeft);
    EXPECT_FALSE(KeptGameOf(game, 4200)) << "an ended game is not kept";
    game.NewBoard();
    // White becomes remote before the move is played. The game is then running and has a move, so
    // the remote side is the one reason left to refuse it.
    game.FWhite.Kind = kRemote;
    game.SetTurn(kBlack);
    ASSERT_EQ(game.ApplyMove(TSquare(5, 4), kBlack), TMoveResult::Continues);
    EXPECT_FALSE(KeptGameOf(game, 0)) << "a network game is not kept";
}

TEST(KeptGame, ADamagedOrForeignTextIsNoGame) {
    // The damaged texts below are made from this one by replacing a piece of it, so the values in
    // Sample, such as level 2 and 83125 ms, must match the strings searched for there.
    const std::string good = FormatKeptGame(Sample());
    // Every cut short of the whole text, at any byte, is no game.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(ParseKeptGame(good.substr(0, n))) << "cut at " << n;
    // Replaces the first occurrence. A piece that is not found fails the test; otherwise a change
    // of the file format could leave a case refused for some other reason than the one it names.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
    };
    // Some cases lie just past a limit: 42 hex digits make a name of 21 bytes, and 360000001 ms is
    // one more than 100 hours of 3600000 ms each.
    const struct {
        const char* why;
        std::string text;
    } cases[] = {
        {"another version", with("game 1\n", "game 2\n")},
        {"a remote side", with("white 1 2", "white 2 2")},
        {"a level beyond 3", with("white 1 2", "white 1 3")},
        {"a name that is no hex", with("436f6d7075746572", "43zz")},
        {"a name of 21 bytes", with("436f6d7075746572", std::string(42, '4'))},
        {"a control character in a name", with("436f6d7075746572", "0a41")},
        {"an illegal move", with("moves f5d6c3", "moves f5d6a1")},
        {"a square off the board", with("moves f5d6c3", "moves f5d6c9")},
        {"no moves", with("moves f5d6c3", "moves")},
        {"a finished game", with("moves f5d6c3", "moves f5d6c5f4e3f6d3f3e6e7d7g6f8f7g5h6h4g4h3h5")},
        {"a start layout beyond 4", with("start 0", "start 7")},
        {"a given start without discs", with("start 0", "start given b " + std::string(64, '-'))},
        {"a time beyond a hundred hours", with("time 83125", "time 360000001")},
        {"a negative date", with("date 46391", "date -46391")},
        {"a line after the end", good + "black 0 0 -\n"},
        {"a field twice", with("white 1 2", "black 0 0 -\nwhite 1 2")},
        {"a word after a field", with("time 83125", "time 83125 7")},
        {"Windows line ends", with("\nwhite", "\r\nwhite")},
        {"the settings file", "[Quorvel]\nSkin=default\n"},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseKeptGame(c.text)) << c.why;
    std::string noise(300, '\0');
    // 37 is odd, so the first 256 bytes take each byte value once, zero and line feed included,
    // and the noise is the same in each run.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = char(i * 37 + 11);
    EXPECT_FALSE(ParseKeptGame(noise));
}

class KeptGameFile : public ::testing::Test {
protected:
    TempFolder dir_;
    // The Quorvel folder does not exist at first, so the first write has to create it.
    std::string path_ = dir_.Path("Quorvel/unfinished-game.txt");
};

TEST_F(KeptGameFile, WritesTheLastGameAndClearsOnlyItself) {
    EXPECT_EQ(ReadKeptGame(path_).File, TKeptFile::None);
    ClearKeptGame(path_);  // nothing there: nothing happens
    ASSERT_EQ(WriteKeptGame(path_, Sample()), 0) << "the folder is made";
    ASSERT_EQ(WriteKeptGame(path_, GivenStart()), 0) << "the last game replaces the one before";
    const TKeptRead read = ReadKeptGame(path_);
    ASSERT_EQ(read.File, TKeptFile::Kept);
    EXPECT_EQ(*read.Game, GivenStart());
    // A neighbour in the same folder shows that clearing removes the one file and not the folder.
    dir_.Write("Quorvel/quorvel.qdb", {1, 2, 3});
    ClearKeptGame(path_);
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_TRUE(std::filesystem::exists(dir_.Path("Quorvel/quorvel.qdb")));
    EXPECT_EQ(std::filesystem::directory_iterator(dir_.Path("Quorvel"))->path().filename(),
              "quorvel.qdb")
        << "no temporary file is left";
}

TEST_F(KeptGameFile, AForeignFileIsNeitherOfferedNorWrittenOverNorRemoved) {
    std::filesystem::create_directories(dir_.Path("Quorvel"));
    const std::vector<uint8_t> foreign = {'n', 'o', 't', ' ', 'o', 'u', 'r', 's', '\n'};
    dir_.Write("Quorvel/unfinished-game.txt", foreign);
    EXPECT_EQ(ReadKeptGame(path_).File, TKeptFile::Foreign);
    // The refusal comes back as an errno value, so a caller can tell an occupied path from other
    // failures.
    EXPECT_EQ(WriteKeptGame(path_, Sample()), EEXIST);
    ClearKeptGame(path_);
    EXPECT_EQ(dir_.Read("Quorvel/unfinished-game.txt"), foreign);

    // A damaged kept game (cut short) is not one either.
    const std::string cut = FormatKeptGame(Sample()).substr(0, 40);
    // A damaged game counts as Foreign too, so ClearKeptGame leaves it in place just as it leaves
    // another program's file.
    dir_.Write("Quorvel/unfinished-game.txt", std::vector<uint8_t>(cut.begin(), cut.end()));
    EXPECT_EQ(ReadKeptGame(path_).File, TKeptFile::Foreign);
    ClearKeptGame(path_);
    EXPECT_TRUE(std::filesystem::exists(path_));
}

TEST_F(KeptGameFile, AFolderOrALinkAtThePathIsHandledWithoutHarm) {
    // A folder where the file should be: no game, no write, nothing removed.
    std::filesystem::create_directories(path_ + "/inside");
    EXPECT_EQ(ReadKeptGame(path_).File, TKeptFile::Foreign);
    EXPECT_NE(WriteKeptGame(path_, Sample()), 0);
    ClearKeptGame(path_);
    EXPECT_TRUE(std::filesystem::exists(path_ + "/inside"));
    // The folder has to go before a link can take its place. Quorvel around it stays, as symlink
    // does not create folders.
    std::filesystem::remove_all(path_);

    // A link to a kept game elsewhere: clearing removes the link, not what it leads to.
    const std::string target = dir_.Path("elsewhere.txt");
    ASSERT_EQ(WriteKeptGame(target, Sample()), 0);
    ASSERT_EQ(::symlink(target.c_str(), path_.c_str()), 0);
    EXPECT_EQ(ReadKeptGame(path_).File, TKeptFile::Kept);
    ClearKeptGame(path_);
    // is_symlink looks at the link itself, while exists would follow it. Reading the target
    // afterwards shows that the game it leads to is still whole.
    EXPECT_FALSE(std::filesystem::is_symlink(path_));
    EXPECT_EQ(ReadKeptGame(target).File, TKeptFile::Kept);
}

}  // namespace
