// quorvel-archive run as scripts run it: a table of commands with their output, errors
// and exit status, then import and export against the archive's bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

#include "ArchiveList.h"
#include "GameImport.h"
#include "PositionGames.h"
#include "SavedGames.h"
#include "TempFolder.h"
#include "Transcript.h"

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn so that the
// tool runs with the test's own environment.
extern char** environ;

namespace {

struct TRun {
    // -1 means that the program did not start or was ended by a signal. A real exit status lies
    // between 0 and 255, so the two cannot be confused.
    int Exit = -1;
    std::string Out, Err;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `program` with `args`, standard input from `input` (a file), and collects its
// output and exit status. No shell is involved.
TRun RunProgram(const TempFolder& folder, const std::string& program,
                const std::vector<std::string>& args, const std::string& input = "/dev/null") {
    // The two names are fixed, so each call overwrites the output of the one before and calls in
    // one folder must not overlap. The test with forty imports therefore spawns its own processes,
    // with an output file for each.
    const std::string out = folder.Path("stdout.txt"), err = folder.Path("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions are carried out in the child, in this order, before the program starts, and put
    // the files in place of descriptors 0, 1 and 2.
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The pointers lead into program and args, which outlive the call. The casts are needed
    // because posix_spawn takes char* although it does not change the strings.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    TRun run;
    // posix_spawn returns 0 or an error number, and there is a process to wait for just when it is
    // 0. The output is read after waitpid, when the program can no longer write.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.Out = ReadText(out);
    run.Err = ReadText(err);
    return run;
}

struct CommandRow {
    const char* name;
    std::vector<std::string> args;  // after --file ARCHIVE
    int exit;
    // regex_match asks for the whole text, so an empty pattern demands no output at all, and
    // brackets and stars that are meant literally have to be escaped.
    std::string out;  // regular expressions the whole output must match
    std::string err;
};

// games.qdb holds five games: 1 to 4 are played from start layouts 1 to 4, and 5 is a damaged copy
// of game 1. The same bytes stay in archive, so a test can tell whether a command changed the file
// and can put it back.
class ArchiveTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The seeds are fixed, so the games are the same in each run. Game 3 is given 30 where the
        // others get 60, which leaves it unfinished, as the RE[?] in its export shows.
        for (uint8_t v = 0; v <= 3; ++v)
            games.push_back(PlayRandomGame(v, 700 + v, v == 2 ? 30 : 60));
        std::vector<TArchiveBytes> raw;
        // 45413.5 is noon on 1 May 2024 and each game is a day later, so game 3 is dated 3 May.
        // Game 2 alone has a category.
        for (std::size_t i = 0; i < games.size(); ++i)
            raw.push_back(EncodeArchiveRecord(SavedRecord(
                games[i], names[i], "Computer", i == 1 ? "Turniej" : "", 45413.5 + double(i))));
        // Game 5: move 3 on a square no rule allows.
        TArchiveBytes damaged = raw[0];
        // The copy keeps the names and the date of game 1, but its squares are laid out anew: the
        // start marks first, then three moves, each as its number on its square. f5 is square 37,
        // from 4 rows of 8 plus column 5.
        std::memcpy(damaged.data() + 31, StartMarks(0).data(), 64);
        damaged[31 + 37] = 1;  // f5
        damaged[31 + 43] = 2;  // d6
        damaged[31 + 0] = 3;   // a1
        raw.push_back(damaged);
        archive = ArchiveBytes(raw);
        folder.Write("games.qdb", archive);
        folder.Write("good.txt", {'f', '5', ' ', 'd', '6', ' ', 'c', '3', '\n'});
        // f5 is taken by the first move, so the third cannot be played.
        folder.Write("illegal.txt", {'f', '5', 'd', '6', 'f', '5'});
    }
    TRun Tool(std::vector<std::string> args, const std::string& input = "/dev/null") {
        args.insert(args.begin(), {"--file", folder.Path("games.qdb")});
        return RunProgram(folder, ARCHIVE_TOOL, args, input);
    }
    // Runs every row and checks its exit status and output; no command of a table
    // changes the archive.
    template <std::size_t N>
    void RunRows(const CommandRow (&rows)[N]) {
        for (const CommandRow& row : rows) {
            SCOPED_TRACE(row.name);
            const TRun run = Tool(row.args);
            EXPECT_EQ(run.Exit, row.exit) << run.Err;
            EXPECT_TRUE(std::regex_match(run.Out, std::regex(row.out))) << run.Out;
            EXPECT_TRUE(std::regex_match(run.Err, std::regex(row.err))) << run.Err;
            // Compared after each row and not once at the end, so the row that changed a byte is
            // the one reported.
            EXPECT_EQ(folder.Read("games.qdb"), archive);
        }
    }

    TempFolder folder;
    std::vector<TPlayedGame> games;
    std::vector<uint8_t> archive;
    const char* names[4] = {"Anna", "\xA3ukasz", "Bogdan", "Cezary"};  // Łukasz in Windows-1250
};

TEST_F(ArchiveTool, CommandsAndErrors) {
    // The final score of game 1 is worked out from its last position, so its line is checked to
    // the digit. The lines of the other sound games are matched by pattern.
    const std::string score0 = std::to_string(games[0].Positions.back().Counts().Black) + "-" +
                               std::to_string(games[0].Positions.back().Counts().White);
    // Status 1 means that the command was understood but the file or game would not do, and 2 that
    // the command line was wrong. Messages with status 2 are followed by more text, matched with
    // (.|\n)* because a dot does not match a line break. The option counts layouts from 1, while
    // PlayRandomGame and StartMarks are given them from 0.
    const CommandRow rows[] = {
        {"list",
         {"list"},
         0,
         "1\t2024-05-01 12:00\tAnna\tComputer\t" + score0 +
             "\t\n"
             "2\t2024-05-02 12:00\tŁukasz\tComputer\t[0-9]+-[0-9]+\tTurniej\n"
             "3\t.*\n4\t.*\n"
             "5\t2024-05-01 12:00\tAnna\tComputer\tdamaged: move 3 \\(a1\\) is not a legal "
             "move\t\n",
         ""},
        {"export_transcript", {"export", "1"}, 0, "([a-h][1-8]){20,60}\n", ""},
        {"export_ggf",
         {"export", "3", "--ggf"},
         0,
         "\\(;GM\\[Othello\\]PC\\[Quorvel\\]DT\\[2024\\.05\\.03_12:00:00\\]PB\\[Bogdan\\]"
         "PW\\[Computer\\]TY\\[8\\]RE\\[\\?\\]BO\\[8 -------- -------- -------- ---OO--- "
         "---\\*\\*--- "
         "-------- -------- -------- \\*\\].*;\\)\n",
         ""},
        {"export_beyond_the_end",
         {"export", "6"},
         1,
         "",
         "quorvel-archive: there is no game 6: .*games.qdb holds 5 games\n"},
        {"export_damaged",
         {"export", "5"},
         1,
         "",
         "quorvel-archive: game 5 is damaged: move 3 \\(a1\\) is not a legal move\n"},
        {"export_zero", {"export", "0"}, 2, "", "quorvel-archive: not a game number: 0\n(.|\n)*"},
        {"export_not_a_number",
         {"export", "1x"},
         2,
         "",
         "quorvel-archive: not a game number: 1x\n(.|\n)*"},
        {"export_without_number", {"export"}, 2, "", "quorvel-archive: export takes .*\n(.|\n)*"},
        {"import_illegal",
         {"import", folder.Path("illegal.txt")},
         1,
         "",
         "quorvel-archive: .*illegal.txt: move 3 \\(f5\\) is not a legal move\n"},
        {"import_missing_file",
         {"import", folder.Path("none.txt")},
         1,
         "",
         "quorvel-archive: .*none.txt: No such file or directory\n"},
        {"import_bad_variant",
         {"import", folder.Path("good.txt"), "--variant", "5"},
         2,
         "",
         "quorvel-archive: --variant needs a start layout from 1 to 4\n(.|\n)*"},
        {"import_variant_counted_from_0",
         {"import", folder.Path("good.txt"), "--variant", "0"},
         2,
         "",
         "quorvel-archive: --variant 0: start layouts are numbered from 1 to 4, as in the game "
         "\\(there is no start layout 0\\)\n(.|\n)*"},
        {"no_command", {}, 2, "", "quorvel-archive: no command\nusage:(.|\n)*"},
        {"unknown_command", {"show"}, 2, "", "quorvel-archive: unknown command show\n(.|\n)*"},
        {"unknown_option",
         {"list", "--all"},
         2,
         "",
         "quorvel-archive: unknown option --all\n(.|\n)*"},
        {"list_with_argument",
         {"list", "3"},
         2,
         "",
         "quorvel-archive: list takes no arguments\n(.|\n)*"},
    };
    RunRows(rows);
}

// The lines analyze prints for `game`: its moves and sides, any values, and "exact" where
// the analysing module solves exactly (solver.qai: from 8 empty squares on; 0 for never).
std::string AnalysisLines(const TPlayedGame& game, int exactFrom) {
    // The result is a regular expression. Number, side, move and last word are fixed for each
    // line, while the two values and the second square are left open, as they depend on the
    // module.
    std::string lines;
    for (std::size_t i = 0; i < game.Moves.size(); ++i) {
        // The start has 4 discs and each move fills one square, so 60 - i squares are empty before
        // move i + 1. With exactFrom 8 the first exact line is move 53, where i is 52. With 0
        // there is none, since even the last possible move has 1 empty square before it.
        const int empties = 60 - int(i);
        lines += std::to_string(i + 1) + "\t" + (game.Sides[i] == kBlack ? "B" : "W") + "\t" +
                 SquareText(game.Moves[i]) + "\t-?[0-9]+\t-?[0-9]+\t[a-h][1-8]\t" +
                 (empties <= exactFrom ? "exact" : "estimate") + "\n";
    }
    return lines;
}

TEST_F(ArchiveTool, AnalyzeCommandsAndErrors) {
    const std::string modules = AI_TEST_MODULES;
    // A module has to load, have MakeMove, have EvaluateMoves and then give an answer, and each
    // failure has its own message: good.qai stops at EvaluateMoves and segv.qai at its first
    // answer. A crash and a silence of 30 seconds share one message. These failures give status 1,
    // while options that do not fit the command give 2.
    const CommandRow rows[] = {
        {"analyze_a_whole_game",
         {"analyze", "1", "--module", SOLVER_QAI_PATH},
         0,
         AnalysisLines(games[0], 8),
         ""},
        {"analyze_at_a_level_with_the_default_module",
         {"analyze", "3", "--level", "1"},
         0,
         AnalysisLines(games[2], 0),
         ""},
        {"module_without_EvaluateMoves",
         {"analyze", "1", "--module", modules + "good.qai"},
         1,
         "",
         "quorvel-archive: .*good.qai cannot analyse games \\(it has no EvaluateMoves\\)\n"},
        {"module_that_fails",
         {"analyze", "2", "--module", modules + "segv.qai", "--level", "3"},
         1,
         "",
         "quorvel-archive: .*segv.qai failed at move 1 \\(it crashed, or gave no answer within "
         "30 seconds\\)\n"},
        {"not_a_module",
         {"analyze", "1", "--module", modules + "nomove.qai"},
         1,
         "",
         "quorvel-archive: .*nomove.qai is not an AI module of Quorvel \\(it has no MakeMove\\)\n"},
        {"missing_module",
         {"analyze", "1", "--module", "missing.qai"},
         1,
         "",
         "quorvel-archive: cannot load the AI module missing.qai\n"},
        {"game_beyond_the_end",
         {"analyze", "6"},
         1,
         "",
         "quorvel-archive: there is no game 6: .*games.qdb holds 5 games\n"},
        {"damaged_game",
         {"analyze", "5"},
         1,
         "",
         "quorvel-archive: game 5 is damaged: move 3 \\(a1\\) is not a legal move\n"},
        {"without_number", {"analyze"}, 2, "", "quorvel-archive: analyze takes .*\n(.|\n)*"},
        {"game_zero", {"analyze", "0"}, 2, "", "quorvel-archive: not a game number: 0\n(.|\n)*"},
        {"level_beyond_3",
         {"analyze", "1", "--level", "4"},
         2,
         "",
         "quorvel-archive: --level needs a level from 1 to 3\n(.|\n)*"},
        {"level_counted_from_0",
         {"analyze", "1", "--level", "0"},
         2,
         "",
         "quorvel-archive: --level 0: levels are numbered from 1 to 3, as in the game "
         "\\(there is no level 0\\)\n(.|\n)*"},
        {"level_missing",
         {"analyze", "1", "--level"},
         2,
         "",
         "quorvel-archive: --level needs a level from 1 to 3\n(.|\n)*"},
        {"module_missing",
         {"analyze", "1", "--module"},
         2,
         "",
         "quorvel-archive: --module needs a module file\n(.|\n)*"},
        {"module_for_another_command",
         {"export", "1", "--module", SOLVER_QAI_PATH},
         2,
         "",
         "quorvel-archive: --module and --level belong to analyze\n(.|\n)*"},
        {"analyze_with_ggf",
         {"analyze", "1", "--ggf"},
         2,
         "",
         "quorvel-archive: analyze takes .*\n(.|\n)*"},
    };
    RunRows(rows);
}

TEST_F(ArchiveTool, ExportAndImportBackGiveTheSameGame) {
    // Game 5 is left out, as a damaged game cannot be exported.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        for (bool ggf : {false, true}) {
            std::vector<std::string> args{"export", std::to_string(n)};
            if (ggf) args.push_back("--ggf");
            const TRun exported = Tool(args);
            ASSERT_EQ(exported.Exit, 0) << exported.Err;
            const std::vector<uint8_t> text(exported.Out.begin(), exported.Out.end());
            folder.Write("game.txt", text);
            std::vector<std::string> import{"import", folder.Path("game.txt")};
            // A transcript is bare moves, so the start layout has to be named, while GGF carries
            // the board itself. Game n was played from the layout that the option calls n.
            if (!ggf) import.insert(import.end(), {"--variant", std::to_string(n)});  // variant n-1
            const TRun imported = Tool(import);
            ASSERT_EQ(imported.Exit, 0) << imported.Err;
            // Appended as saving appends: the old records keep their bytes.
            const std::vector<uint8_t> now = folder.Read("games.qdb");
            ASSERT_EQ(now.size(), archive.size() + kArchiveRecordSize);
            EXPECT_TRUE(std::equal(archive.begin(), archive.end(), now.begin()));
            const TArchiveRecord added = DecodeArchiveRecord(now.data() + archive.size());
            EXPECT_EQ(added.MoveOrder, games[size_t(n - 1)].FinalMoveOrder);
            // A transcript holds no names either, so the black name is empty after importing one.
            EXPECT_EQ(added.BlackName.Bytes(), ggf ? names[n - 1] : "");
            EXPECT_EQ(imported.Out, "imported as game 6 (" +
                                        std::to_string(games[size_t(n - 1)].Moves.size()) +
                                        " moves)\n");
            // Puts the five games back, so that the next import is game 6 again.
            folder.Write("games.qdb", archive);
        }
    }
}

TEST_F(ArchiveTool, StandardInputAndAPartialRecord) {
    std::vector<uint8_t> bytes = archive;
    bytes.insert(bytes.end(), 100, 0);
    folder.Write("games.qdb", bytes);
    const TRun list = Tool({"list"});
    EXPECT_EQ(list.Exit, 0);
    // The tail is remarked on standard error while the status stays 0, as the whole records can
    // still be listed.
    EXPECT_NE(list.Err.find("ends with 100 bytes that do not fill a game record"),
              std::string::npos);
    const TRun imported = Tool({"import", "-"}, folder.Path("good.txt"));
    EXPECT_EQ(imported.Exit, 0) << imported.Err;
    // Saving drops the partial record; the whole ones stay.
    const std::vector<uint8_t> now = folder.Read("games.qdb");
    // The new record takes the place of the tail: five old records and one new make 2592 bytes,
    // without the extra 100.
    EXPECT_EQ(now.size(), archive.size() + kArchiveRecordSize);
    EXPECT_TRUE(std::equal(archive.begin(), archive.end(), now.begin()));
}

// A GGF game from a random start, with white to move, goes to the positions file beside
// the archive, lists with its score, exports as it came and is analysed; the archive
// keeps its bytes.
TEST_F(ArchiveTool, GameFromARandomStartBesideTheArchive) {
    TStartPosition start = RandomStart(77, 44);
    // The side is changed before a position is made from the start, so that the moves, the list
    // and the export agree on who begins.
    start.ToMove = kWhite;
    TPosition pos = PositionOfStart(start);
    std::vector<TSquare> moves;
    // The first legal move is taken each time, which makes the game repeatable. front() needs a
    // move to exist, so Play has to leave the turn with a side that can move as long as the game
    // is not over.
    while (!pos.GameOver()) {
        moves.push_back(pos.LegalMoves(pos.FSideToMove).front());
        pos.Play(moves.back());
    }
    const TMoveList list{kGivenStart, moves, start};
    const std::string ggf =
        ExportGgf(list, TCp1250Text::FromBytes("Anna"), TCp1250Text::FromBytes("Bolek"), 45413.5);
    folder.Write("odd.ggf", std::vector<uint8_t>(ggf.begin(), ggf.end()));
    const TRun imported = Tool({"import", folder.Path("odd.ggf")});
    ASSERT_EQ(imported.Exit, 0) << imported.Err;
    EXPECT_EQ(imported.Out, "imported as game 6 (" + std::to_string(moves.size()) + " moves)\n");
    // The archive does not grow, and yet the game is number 6: games in the positions file are
    // numbered on after the archive's five.
    EXPECT_EQ(folder.Read("games.qdb"), archive);
    EXPECT_EQ(folder.Read("games-positions.qdb").size(), kPositionRecordSize);

    const TRun listed = Tool({"list"});
    ASSERT_EQ(listed.Exit, 0) << listed.Err;
    const TDiscCounts c = pos.Counts();
    EXPECT_NE(listed.Out.find("\n6\t2024-05-01 12:00\tAnna\tBolek\t" + std::to_string(c.Black) +
                              "-" + std::to_string(c.White) + "\t\n"),
              std::string::npos)
        << listed.Out;
    const TRun exported = Tool({"export", "6", "--ggf"});
    ASSERT_EQ(exported.Exit, 0) << exported.Err;
    // The tool adds a line end. Apart from that the text is the imported one, byte for byte.
    EXPECT_EQ(exported.Out, ggf + "\n");

    const TRun analysed = Tool({"analyze", "6", "--module", SOLVER_QAI_PATH});
    ASSERT_EQ(analysed.Exit, 0) << analysed.Err;
    std::string expected;
    // The sides are found by replaying, since a player may have to pass and the colours then do
    // not alternate. Either last word is accepted, as the empty squares are not counted here.
    TPosition at = PositionOfStart(start);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        expected += std::to_string(i + 1) + "\t" + (at.FSideToMove == kBlack ? "B" : "W") + "\t" +
                    SquareText(moves[i]) + "\t-?[0-9]+\t-?[0-9]+\t[a-h][1-8]\t(exact|estimate)\n";
        at.Play(moves[i]);
    }
    EXPECT_TRUE(std::regex_match(analysed.Out, std::regex(expected))) << analysed.Out;

    // Into a new archive: only the positions file is made, and the pair is listed.
    const std::string only = folder.Path("only.qdb");
    EXPECT_EQ(
        RunProgram(folder, ARCHIVE_TOOL, {"--file", only, "import", folder.Path("odd.ggf")}).Exit,
        0);
    EXPECT_FALSE(std::filesystem::exists(only));
    // With a positions file beside it, an archive that does not exist is no error for list, unlike
    // in the row list_missing of FilesThatAreNoArchiveOrMissing.
    const TRun alone = RunProgram(folder, ARCHIVE_TOOL, {"--file", only, "list"});
    EXPECT_EQ(alone.Exit, 0) << alone.Err;
    EXPECT_EQ(alone.Out.rfind("1\t2024-05-01 12:00\tAnna\tBolek\t", 0), 0u) << alone.Out;
}

// Without --file the tool uses the archive of the game in its own program folder.
TEST_F(ArchiveTool, TheGamesOwnArchiveByDefault) {
    std::filesystem::create_directory(folder.Dir() / "program");
    const std::string tool = (folder.Dir() / "program" / "quorvel-archive").string();
    // The tool looks in the folder it is run from, so a copy is needed. Run from where it was
    // built, it would use the archive of that folder.
    std::filesystem::copy_file(ARCHIVE_TOOL, tool);
    const std::string own = (folder.Dir() / "program" / "quorvel.qdb").string();
    EXPECT_EQ(RunProgram(folder, tool, {"list"}).Out, "");
    const TRun imported = RunProgram(folder, tool, {"import", folder.Path("good.txt")});
    EXPECT_EQ(imported.Exit, 0) << imported.Err;
    EXPECT_EQ(std::filesystem::file_size(own), kArchiveRecordSize);
    const TRun listed = RunProgram(folder, tool, {"list"});
    // good.txt holds no names, so both name fields are empty. The date is matched by its
    // characters alone, because it is not known beforehand.
    EXPECT_TRUE(std::regex_match(listed.Out, std::regex("1\t[-0-9 :]+\t\t\t[0-9]+-[0-9]+\t\n")))
        << listed.Out;
    EXPECT_EQ(RunProgram(folder, tool, {"export", "1"}).Out, "f5d6c3\n");
}

// Files that are not archives, or not there: a row writes the file (or leaves it out),
// runs one command on it and gets its exit status, output and error; the file is then
// as it was, unless the command made it.
struct BadFileRow {
    const char* name;
    // Receives the fixture's five games to build on. No value means that there is no file, which
    // is not the same as a file of zero bytes.
    std::function<std::optional<std::vector<uint8_t>>(const std::vector<uint8_t>& archive)> file;
    std::vector<std::string> args;  // after --file FILE
    int exit;
    std::string out, err;      // regular expressions the whole output must match
    std::size_t recordsAfter;  // whole records in the file afterwards
};

// mt19937 gives the same numbers for the same seed with each standard library, so the files and
// the errors they lead to repeat exactly.
std::vector<uint8_t> RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) b = uint8_t(random());
    return bytes;
}

TEST_F(ArchiveTool, FilesThatAreNoArchiveOrMissing) {
    using Bytes = std::vector<uint8_t>;
    const auto none = [](const Bytes&) { return std::optional<Bytes>(); };
    const auto random300 = [](const Bytes&) { return std::optional<Bytes>(RandomBytes(300, 1)); };
    const auto randomWithTail = [](const Bytes&) {
        return std::optional<Bytes>(RandomBytes(2 * kArchiveRecordSize + 300, 2));
    };
    const auto randomWhole = [](const Bytes&) {
        return std::optional<Bytes>(RandomBytes(2 * kArchiveRecordSize, 3));
    };
    // The first record is a real game, which sets this file apart from randomWithTail: its tail
    // leads to a remark and not to a refusal.
    const auto gamesWithTail = [](const Bytes& games) {
        Bytes bytes = games;
        const Bytes tail = RandomBytes(300, 4);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return std::optional<Bytes>(bytes);
    };
    const auto empty = [](const Bytes&) { return std::optional<Bytes>(Bytes()); };
    const std::string good = folder.Path("good.txt");
    const std::string missing = ".*bad.qdb: the file does not exist\n";
    // The rows show the rule behind both refusals. A size that is a multiple of 432 is taken for
    // an archive even if its records are damaged, while another size needs a first record that is
    // a game. 300 bytes do not fill one; 2 * 432 + 300 = 1164 bytes fill two, but the first is
    // random.
    const std::string noArchive300 =
        "quorvel-archive: .*bad.qdb is not a game archive of Quorvel: its 300 bytes are not a "
        "whole number of 432-byte game records and do not fill one\n";
    const std::string noArchive1164 =
        "quorvel-archive: .*bad.qdb is not a game archive of Quorvel: its 1164 bytes are not a "
        "whole number of 432-byte game records and the first record is not a game\n";
    const BadFileRow rows[] = {
        {"list_missing", none, {"list"}, 1, "", "quorvel-archive: " + missing, 0},
        {"export_missing", none, {"export", "1"}, 1, "", "quorvel-archive: " + missing, 0},
        {"analyze_missing", none, {"analyze", "1"}, 1, "", "quorvel-archive: " + missing, 0},
        {"import_makes_a_new_archive",
         none,
         {"import", good},
         0,
         "imported as game 1 \\(3 moves\\)\n",
         "",
         1},
        {"list_random_bytes", random300, {"list"}, 1, "", noArchive300, 0},
        {"import_into_random_bytes", random300, {"import", good}, 1, "", noArchive300, 0},
        {"export_random_records_with_a_tail",
         randomWithTail,
         {"export", "1"},
         1,
         "",
         noArchive1164,
         2},
        // Whole records, all damaged: an archive, listed with the remarks.
        {"list_random_whole_records",
         randomWhole,
         {"list"},
         0,
         "1\t.*\tdamaged: [^\n]*\n2\t.*\tdamaged: [^\n]*\n",
         "",
         2},
        // Sound games and a cut-off write after them: listed, the tail remarked.
        {"list_games_with_a_tail",
         gamesWithTail,
         {"list"},
         0,
         "1\t(.|\n)*\n5\t[^\n]*\n",
         "quorvel-archive: .*bad.qdb ends with 300 bytes that do not fill a game record; they "
         "are left out\n",
         5},
        {"list_empty_file", empty, {"list"}, 0, "", "", 0},
    };
    const std::string path = folder.Path("bad.qdb");
    for (const BadFileRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes what the row before left, since a row without a file needs the path to be free.
        std::filesystem::remove(path);
        const std::optional<Bytes> before = row.file(archive);
        if (before) folder.Write("bad.qdb", *before);
        std::vector<std::string> args{"--file", path};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const TRun run = RunProgram(folder, ARCHIVE_TOOL, args);
        EXPECT_EQ(run.Exit, row.exit) << run.Err;
        EXPECT_TRUE(std::regex_match(run.Out, std::regex(row.out))) << run.Out;
        EXPECT_TRUE(std::regex_match(run.Err, std::regex(row.err))) << run.Err;
        const bool exists = std::filesystem::exists(path);
        // The file is there if the row wrote it or the command made it. The second happens in
        // import_makes_a_new_archive, which expects one record where there was no file.
        EXPECT_EQ(exists, before.has_value() || row.recordsAfter > 0);
        if (!exists) continue;
        const Bytes after = folder.Read("bad.qdb");
        // before has a value whenever it is read here: a row without a file reaches this line just
        // after a successful import, and that skips the comparison.
        if (row.exit != 0 || row.args[0] != "import") { EXPECT_TRUE(after == *before); }
        // Whole division drops the tail: 300 / 432 is 0, 1164 / 432 is 2 and 2460 / 432 is 5.
        EXPECT_EQ(after.size() / kArchiveRecordSize, row.recordsAfter);
    }
    // A save that cannot be made says so.
    const TRun nowhere =
        RunProgram(folder, ARCHIVE_TOOL, {"--file", folder.Path("none/bad.qdb"), "import", good});
    EXPECT_EQ(nowhere.Exit, 1);
    // The folder none does not exist, so no file can be created in it and the reason given is
    // ENOENT.
    EXPECT_EQ(nowhere.Err, "quorvel-archive: " + folder.Path("none/bad.qdb") +
                               ": the game could not be saved, the archive is as it was: " +
                               std::strerror(ENOENT) + "\n");
}

// Forty imports into one archive at the same moment, as two game windows and scripts
// may save at once; in the second round every fifth is killed (SIGKILL) while they run.
// Every import that reported its game has it in the archive, under the number it
// reported, and the archive stays a sequence of whole, sound records.
TEST_F(ArchiveTool, FortyImportsAtOnceKeepEveryGame) {
    constexpr int kImports = 40;
    const std::string path = folder.Path("busy.qdb");
    for (const bool kills : {false, true}) {
        SCOPED_TRACE(kills ? "with kills" : "without kills");
        std::filesystem::remove(path);
        std::vector<pid_t> pids;
        for (int i = 0; i < kImports; ++i) {
            // Each import writes to a file of its own, from which the number it reported is read
            // back after it has ended.
            const std::string out = folder.Path("import" + std::to_string(i) + ".txt");
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
            const std::string tool = ARCHIVE_TOOL, good = folder.Path("good.txt");
            const char* argv[] = {tool.c_str(), "--file",     path.c_str(),
                                  "import",     good.c_str(), nullptr};
            pid_t pid = 0;
            ASSERT_EQ(posix_spawn(&pid, tool.c_str(), &actions, nullptr,
                                  const_cast<char* const*>(argv), environ),
                      0);
            posix_spawn_file_actions_destroy(&actions);
            pids.push_back(pid);
        }
        int killed = 0;
        // Imports 0, 5 and so on up to 35 are signalled, eight in all. None has been waited for
        // yet, so each process number still belongs to its import, even if that has already ended.
        if (kills)
            for (int i = 0; i < kImports; i += 5) killed += kill(pids[size_t(i)], SIGKILL) == 0;
        std::vector<std::size_t> reported;
        for (int i = 0; i < kImports; ++i) {
            int status = 0;
            ASSERT_EQ(waitpid(pids[size_t(i)], &status, 0), pids[size_t(i)]);
            // An import that finished before the signal exits normally, and its number counts. A
            // killed one may have saved without its report being complete, so its output is not
            // looked at.
            if (!WIFEXITED(status)) {
                EXPECT_TRUE(kills && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
                continue;
            }
            EXPECT_EQ(WEXITSTATUS(status), 0);
            const std::string out = ReadText(folder.Path("import" + std::to_string(i) + ".txt"));
            std::smatch number;
            ASSERT_TRUE(std::regex_match(out, number,
                                         std::regex("imported as game ([0-9]+) "
                                                    "\\(3 moves\\)\n")))
                << out;
            reported.push_back(std::stoul(number[1]));
        }
        if (!kills) { EXPECT_EQ(reported.size(), std::size_t(kImports)); }
        const std::vector<uint8_t> bytes = folder.Read("busy.qdb");
        ASSERT_EQ(bytes.size() % kArchiveRecordSize, 0u);
        const std::size_t count = bytes.size() / kArchiveRecordSize;
        // Killed imports may have saved before they died, never more than all.
        EXPECT_GE(count, reported.size());
        EXPECT_LE(count, std::size_t(kImports));
        // adjacent_find sees equal neighbours, so the numbers are sorted first. Two equal ones
        // would mean that two imports claim the same record. After sorting the last is the
        // highest, and it must not lie beyond the records in the file.
        std::sort(reported.begin(), reported.end());
        EXPECT_EQ(std::adjacent_find(reported.begin(), reported.end()), reported.end());
        if (!reported.empty()) { EXPECT_LE(reported.back(), count); }
        TArchiveListing listing;
        ASSERT_TRUE(listing.Load(path).Ok);
        for (std::size_t i = 0; i < listing.Count(); ++i) {
            // Each record is also checked as a game: it has to be undamaged and hold the three
            // moves of good.txt, so a mixed-up record does not pass on its size alone.
            const TArchiveEntry& e = listing.Check(i);
            EXPECT_FALSE(e.Damaged()) << i;
            EXPECT_EQ(e.Moves, 3) << i;
        }
    }
}

TEST_F(ArchiveTool, UnreadableArchive) {
    const TRun run = RunProgram(folder, ARCHIVE_TOOL, {"--file", folder.Dir().string(), "list"});
    // The path exists but is a folder, so this is not the error for a file that does not exist,
    // and the system's own reason is passed on.
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Err.find("Is a directory"), std::string::npos) << run.Err;
}

}  // namespace
