// quorvel-archive run as scripts run it: a table of commands with their output, errors
// and exit status, then import and export against the archive's bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "ArchiveList.h"
#include "SavedGames.h"
#include "TempFolder.h"
#include "Transcript.h"

// POSIX leaves this declaration to the program. It hands the test's own environment to each
// program started.
extern char** environ;

namespace {

// The exit status stays -1 if the program can't be started or is ended by a signal, so a crash
// can't match the 0, 1 or 2 a test expects.
struct TRun {
    int Exit = -1;
    std::string Out, Err;
};

// Reads the bytes unchanged. A file that can't be opened gives an empty string, so a run that
// produced no file looks like one without output.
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
    // Output goes to files instead of pipes, so the program can't block on a full pipe while the
    // test waits for it to end. Each run overwrites the files of the previous one in the same
    // folder.
    const std::string out = folder.Path("stdout.txt"), err = folder.Path("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The argument array starts with the program itself and must end with a null pointer. It only
    // points into the caller's strings, which outlive the call; the casts are there because
    // posix_spawn takes non-const pointers.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    TRun run;
    // posix_spawn returns an error number, with 0 for success. It takes the program as a path and
    // doesn't search PATH.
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

// Both expressions must match the whole text, so an empty one demands no output at all. Literal
// brackets, dots and stars need escaping, and a tail of further lines is written (.|\n)* because a
// dot doesn't match a line break.
struct CommandRow {
    const char* name;
    std::vector<std::string> args;  // after --file ARCHIVE
    int exit;
    std::string out;  // regular expressions the whole output must match
    std::string err;
};

// The archive holds four good games, one for each variant, and a damaged fifth. Tests compare
// against the bytes kept here, and a test that changes the file on purpose can write them back.
class ArchiveTool : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint8_t v = 0; v <= 3; ++v)
            games.push_back(PlayRandomGame(v, 700 + v, v == 2 ? 30 : 60));
        std::vector<TArchiveBytes> raw;
        for (std::size_t i = 0; i < games.size(); ++i)
            raw.push_back(EncodeArchiveRecord(SavedRecord(
                games[i], names[i], "Computer", i == 1 ? "Turniej" : "", 45413.5 + double(i))));
        // Game 5: move 3 on a square no rule allows.
        TArchiveBytes damaged = raw[0];
        // The fifth record is a copy of the first apart from its moves, so it lists with the same
        // names and date. Start 45413.5 is noon on 2024-05-01, and each later game adds a day.
        std::memcpy(damaged.data() + 31, StartMarks(0).data(), 64);
        damaged[31 + 37] = 1;  // f5
        damaged[31 + 43] = 2;  // d6
        damaged[31 + 0] = 3;   // a1
        raw.push_back(damaged);
        archive = ArchiveBytes(raw);
        folder.Write("games.qdb", archive);
        // One transcript has spaces and a line end, the other neither, so both forms get read. The
        // illegal one plays f5 again as move 3, when that square is already taken.
        folder.Write("good.txt", {'f', '5', ' ', 'd', '6', ' ', 'c', '3', '\n'});
        folder.Write("illegal.txt", {'f', '5', 'd', '6', 'f', '5'});
    }
    TRun Tool(std::vector<std::string> args, const std::string& input = "/dev/null") {
        // The archive option goes in front of the command, so a row lists just what follows it and
        // can't reach another archive by accident.
        args.insert(args.begin(), {"--file", folder.Path("games.qdb")});
        return RunProgram(folder, ARCHIVE_TOOL, args, input);
    }
    // Runs every row and checks its exit status and output; no command of a table
    // changes the archive.
    template <std::size_t N>
    void RunRows(const CommandRow (&rows)[N]) {
        // The array is taken by reference so that its length is deduced and a table can grow
        // without a count to maintain.
        for (const CommandRow& row : rows) {
            SCOPED_TRACE(row.name);
            const TRun run = Tool(row.args);
            EXPECT_EQ(run.Exit, row.exit) << run.Err;
            EXPECT_TRUE(std::regex_match(run.Out, std::regex(row.out))) << run.Out;
            EXPECT_TRUE(std::regex_match(run.Err, std::regex(row.err))) << run.Err;
            // Checked after each row, failed imports included, so the rows don't depend on their
            // order.
            EXPECT_EQ(folder.Read("games.qdb"), archive);
        }
    }

    TempFolder folder;
    std::vector<TPlayedGame> games;
    std::vector<uint8_t> archive;
    const char* names[4] = {"Anna", "\xA3ukasz", "Bogdan", "Cezary"};  // Łukasz in Windows-1250
};

TEST_F(ArchiveTool, CommandsAndErrors) {
    // The first game's score is worked out from the replayed position and must match exactly; for
    // the second only the form of the score is checked.
    const std::string score0 = std::to_string(games[0].Positions.back().Counts().Black) + "-" +
                               std::to_string(games[0].Positions.back().Counts().White);
    // Status 1 means that the request was understood but the game or file can't be used, and
    // status 2 that the command line is wrong, in which case more text may follow the message.
    // Names are printed as UTF-8 although the archive stores Windows-1250, hence the plain Ł
    // expected for the byte A3. Game 3 breaks off early, so its GGF result is a question mark.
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
         "quorvel-archive: --variant needs a number from 1 to 4\n(.|\n)*"},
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
    std::string lines;
    for (std::size_t i = 0; i < game.Moves.size(); ++i) {
        // Four of the 64 squares are filled at the start and each move fills one more, so 60 - i
        // squares are empty before move i. With 8 as the limit, exact lines begin at i = 52, which
        // is move 53. With 0 there are none, since at least one square is empty before any move.
        const int empties = 60 - int(i);
        // Builds a regular expression, since the values and the best move depend on the module.
        // The side comes from the game because a pass lets one side move twice running, so it
        // can't be told from the move number.
        lines += std::to_string(i + 1) + "\t" + (game.Sides[i] == kBlack ? "B" : "W") + "\t" +
                 SquareText(game.Moves[i]) + "\t-?[0-9]+\t-?[0-9]+\t[a-h][1-8]\t" +
                 (empties <= exactFrom ? "exact" : "estimate") + "\n";
    }
    return lines;
}

TEST_F(ArchiveTool, AnalyzeCommandsAndErrors) {
    // File names are appended directly to this prefix, so it has to end with a path separator.
    const std::string modules = AI_TEST_MODULES;
    // The two successful rows differ in the limit for exact lines: 8 for the solver and 0 for the
    // default module at level 0. In the error rows standard output stays empty, even for the
    // module that crashes, because it already fails at move 1. Status 1 covers modules and games
    // that can't be used, status 2 a wrong command line.
    const CommandRow rows[] = {
        {"analyze_a_whole_game",
         {"analyze", "1", "--module", SOLVER_QAI_PATH},
         0,
         AnalysisLines(games[0], 8),
         ""},
        {"analyze_at_a_level_with_the_default_module",
         {"analyze", "3", "--level", "0"},
         0,
         AnalysisLines(games[2], 0),
         ""},
        {"module_without_EvaluateMoves",
         {"analyze", "1", "--module", modules + "good.qai"},
         1,
         "",
         "quorvel-archive: .*good.qai cannot analyse games \\(it has no EvaluateMoves\\)\n"},
        {"module_that_fails",
         {"analyze", "2", "--module", modules + "segv.qai", "--level", "2"},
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
        {"level_beyond_2",
         {"analyze", "1", "--level", "3"},
         2,
         "",
         "quorvel-archive: --level needs a number from 0 to 2\n(.|\n)*"},
        {"level_missing",
         {"analyze", "1", "--level"},
         2,
         "",
         "quorvel-archive: --level needs a number from 0 to 2\n(.|\n)*"},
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
    // The loop stops at 4 because game 5 is damaged and can't be exported.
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
            // A plain transcript holds only moves, so the import has to be told the start
            // position. GGF carries the board itself. The option counts variants from 1, so game
            // n, played as variant n - 1, needs the value n.
            if (!ggf) import.insert(import.end(), {"--variant", std::to_string(n)});  // variant n-1
            const TRun imported = Tool(import);
            ASSERT_EQ(imported.Exit, 0) << imported.Err;
            // Appended as saving appends: the old records keep their bytes.
            const std::vector<uint8_t> now = folder.Read("games.qdb");
            // This size check must stop the test on failure, because the comparison and the
            // decoding below read up to the end of the sixth record.
            ASSERT_EQ(now.size(), archive.size() + kArchiveRecordSize);
            EXPECT_TRUE(std::equal(archive.begin(), archive.end(), now.begin()));
            const TArchiveRecord added = DecodeArchiveRecord(now.data() + archive.size());
            // Equal move orders show that the start marks and every move number survived the round
            // trip.
            EXPECT_EQ(added.MoveOrder, games[size_t(n - 1)].FinalMoveOrder);
            // A transcript has no player names, so they come back empty. Through GGF the name must
            // return as the archive's own bytes, which the Ł of game 2 puts to the test.
            EXPECT_EQ(added.BlackName.Bytes(), ggf ? names[n - 1] : "");
            EXPECT_EQ(imported.Out, "imported as game 6 (" +
                                        std::to_string(games[size_t(n - 1)].Moves.size()) +
                                        " moves)\n");
            // Back to five records, so the next import is again game 6 and is compared with the
            // same old bytes.
            folder.Write("games.qdb", archive);
        }
    }
}

TEST_F(ArchiveTool, StandardInputAndAPartialRecord) {
    std::vector<uint8_t> bytes = archive;
    bytes.insert(bytes.end(), 100, 0);
    folder.Write("games.qdb", bytes);
    const TRun list = Tool({"list"});
    // The leftover bytes cause only a warning: the whole records are still listed and the status
    // stays 0.
    EXPECT_EQ(list.Exit, 0);
    EXPECT_NE(list.Err.find("ends with 100 bytes that do not fill a game record"),
              std::string::npos);
    // A dash as the file name means standard input, which is connected here to the good
    // transcript.
    const TRun imported = Tool({"import", "-"}, folder.Path("good.txt"));
    EXPECT_EQ(imported.Exit, 0) << imported.Err;
    // Saving drops the partial record; the whole ones stay.
    const std::vector<uint8_t> now = folder.Read("games.qdb");
    // Exactly one record more than the whole ones: had the 100 bytes stayed, the new record would
    // start off a record boundary.
    EXPECT_EQ(now.size(), archive.size() + kArchiveRecordSize);
    EXPECT_TRUE(std::equal(archive.begin(), archive.end(), now.begin()));
}

// Without --file the tool uses the archive of the game in its own program folder.
TEST_F(ArchiveTool, TheGamesOwnArchiveByDefault) {
    std::filesystem::create_directory(folder.Dir() / "program");
    const std::string tool = (folder.Dir() / "program" / "quorvel-archive").string();
    // The tool is copied so that its program folder is the temporary one, and the test never
    // touches an archive beside the built tool.
    std::filesystem::copy_file(ARCHIVE_TOOL, tool);
    const std::string own = (folder.Dir() / "program" / "quorvel.qdb").string();
    // No archive exists there yet, so the list is empty; the import that follows has to create the
    // file.
    EXPECT_EQ(RunProgram(folder, tool, {"list"}).Out, "");
    const TRun imported = RunProgram(folder, tool, {"import", folder.Path("good.txt")});
    EXPECT_EQ(imported.Exit, 0) << imported.Err;
    EXPECT_EQ(std::filesystem::file_size(own), kArchiveRecordSize);
    const TRun listed = RunProgram(folder, tool, {"list"});
    // The transcript gives neither names nor a category, so those columns are empty. It has no
    // date either, so only the form of the date is checked.
    EXPECT_TRUE(std::regex_match(listed.Out, std::regex("1\t[-0-9 :]+\t\t\t[0-9]+-[0-9]+\t\n")))
        << listed.Out;
    // The moves come back without the spaces of the imported text.
    EXPECT_EQ(RunProgram(folder, tool, {"export", "1"}).Out, "f5d6c3\n");
}

TEST_F(ArchiveTool, UnreadableArchive) {
    // Called directly because the fixture's helper would put its own archive option first. A
    // folder exists but can't be read as a file, so this must be an error and not an empty list.
    const TRun run = RunProgram(folder, ARCHIVE_TOOL, {"--file", folder.Dir().string(), "list"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Err.find("Is a directory"), std::string::npos) << run.Err;
}

}  // namespace
