// quorvel-archive: the saved-game archive of Quorvel for scripts.
//
//   quorvel-archive [--file ARCHIVE] list
//   quorvel-archive [--file ARCHIVE] export N [--ggf]
//   quorvel-archive [--file ARCHIVE] import FILE [--variant 1..4]
//   quorvel-archive [--file ARCHIVE] analyze N [--module MODULE] [--level 1..3]
//
// Without --file the archive of the game is used (the one saving writes to). A file that
// --file names must exist (import makes a new one) and be an archive. Levels and start
// layouts are numbered as in the game. Texts are printed in UTF-8. Errors go to standard
// error; the exit status is 1 when the command failed and 2 when the command line is
// wrong.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ArchiveCtrl.h"
#include "ArchiveList.h"
#include "AtomicFile.h"
#include "Cp1250.h"
#include "GameAnalyser.h"
#include "GameCtrl.h"
#include "GameDate.h"
#include "GameImport.h"
#include "GameNumbers.h"
#include "OpeningCommand.h"
#include "PositionGames.h"
#include "Transcript.h"

namespace {

// Success is the plain 0 the commands return. main hands back whatever a command returns, so these
// values reach the calling script as the exit status.
constexpr int kFailed = 1, kUsage = 2;

// Goes to standard output for --help and to standard error through Usage. It repeats defaults that
// the code sets elsewhere, the module in kDefaultAnalysisModule and the level at the end of main,
// so a change there needs one here.
const char* const kUsageText =
    "usage: quorvel-archive [--file ARCHIVE] list\n"
    "       quorvel-archive [--file ARCHIVE] export N [--ggf]\n"
    "       quorvel-archive [--file ARCHIVE] import FILE [--variant 1..4]\n"
    "       quorvel-archive [--file ARCHIVE] analyze N [--module MODULE] [--level 1..3]\n"
    "       quorvel-archive opening TRANSCRIPT\n"
    "\n"
    "  list     one line per game, tab-separated: number, date, black, white, score\n"
    "           (black-white, or why the game is damaged), category\n"
    "  export   game N (counted from 1, as list numbers them) as a move transcript on\n"
    "           one line, or with --ggf as a GGF record\n"
    "  import   appends the transcript or GGF game in FILE (- for standard input) to\n"
    "           the archive, as saving a game does; --variant gives a transcript's start\n"
    "           layout, 1 to 4 as in the game (otherwise the first in which every move\n"
    "           is legal)\n"
    "  analyze  judges every move of game N with an AI module that can analyse (default\n"
    "           master.qai) at level 1 to 3 as in the game (default 3); one line per\n"
    "           move, tab-separated: move number, colour (B or W), the move played, its\n"
    "           value, the best value, one best move, and exact or estimate; values in\n"
    "           discs from the mover's view (the final disc difference with best play)\n"
    "  opening  the name of the longest named opening the transcript's game reaches\n"
    "           (nothing when it reaches none); status 2 when it is not a legal game\n"
    "\n"
    "Without --file the game's own archive is used. A file --file names must exist,\n"
    "except for import, which makes a new archive, and must be an archive.\n";

// Returns the status instead of exiting, so that a caller can report and leave in one statement. A
// null problem prints the usage text alone.
int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "quorvel-archive: %s\n", problem);
    std::fputs(kUsageText, stderr);
    return kUsage;
}

// Takes the message without program name or line break and adds both. Like Usage it only returns
// the status; the caller must still return it.
int Fail(const std::string& message) {
    std::fprintf(stderr, "quorvel-archive: %s\n", message.c_str());
    return kFailed;
}

// A list field, printed as UTF-8: tabs and line breaks would split the line.
std::string Field(const TCp1250Text& text) {
    std::string out = Cp1250ToUtf8(text);
    // Replacing single bytes after the conversion is harmless to other letters: every byte of a
    // multi-byte UTF-8 character is 0x80 or above, so none can equal a tab or line break.
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

// The reason alone, without the word "damaged" or the game's number, which List and LoadGame put
// in front. FaultMove and FaultSquare are read for an illegal move only. An undamaged entry gives
// an empty string.
std::string DamageText(const TArchiveEntry& e) {
    switch (e.Fault) {
        case TRecordFault::TextTooLong:
            return "a name or the category is longer than its field";
        case TRecordFault::MoveOrder:
            return "the move order holds values no game writes";
        case TRecordFault::StartMarks:
            return "the marks of the start position are damaged";
        case TRecordFault::IllegalMove:
            return "move " + std::to_string(e.FaultMove) + " (" + SquareText(e.FaultSquare) +
                   ") is not a legal move";
        case TRecordFault::NoDate:
            return "the start is not a date";
        case TRecordFault::None:
            break;
    }
    return {};
}

// Accepts decimal digits only and gives none for null, empty, zero or overflowing text: "007" is
// 7, while "0", "+3" and "3x" are refused. Callers can therefore subtract 1 to get an index
// without wrapping.
std::optional<std::size_t> GameNumber(const char* text) {
    if (!text || !*text) return std::nullopt;
    // Needed because strtoull by itself skips leading blanks and accepts a sign, turning "-1" into
    // a huge number instead of failing.
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return std::nullopt;
    // strtoull sets errno on overflow but doesn't clear it on success, so an old error would
    // otherwise make a good number look bad.
    errno = 0;
    const unsigned long long n = std::strtoull(text, nullptr, 10);
    if (errno != 0 || n == 0) return std::nullopt;
    return static_cast<std::size_t>(n);
}

// Which archive the command works on: the game's own, which holds no games until the
// first is saved, or a file named with --file, which must be there unless the command
// makes it.
enum class TArchiveChoice : uint8_t { GamesOwn, Named, NamedOrNew };

// True only when the system says that nothing is there. Other failures of stat, such as a
// directory that may not be searched, count as not missing, so that LoadListing goes on and Load
// gets to report them.
bool FileMissing(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// Words the refusal for a listing whose IsArchive is false. With no whole record the bytes "do not
// fill one"; otherwise the first record is blamed.
std::string NotAnArchiveText(const std::string& path, const TArchiveListing& listing) {
    // The size is put together from the listing, not asked of the file again: two whole records
    // and 5 bytes over give 2 * kArchiveRecordSize + 5.
    const std::size_t size = listing.ArchiveCount() * kArchiveRecordSize + listing.TrailingBytes();
    return path + " is not a game archive of Quorvel: its " + std::to_string(size) +
           " bytes are not a whole number of " + std::to_string(kArchiveRecordSize) +
           "-byte game records and " +
           (listing.ArchiveCount() == 0 ? "do not fill one" : "the first record is not a game");
}

// The common first step of the commands that work on an archive. On false the message is already
// printed and status holds the exit status, so the caller only returns it; on true status is left
// alone. Only the Named choice insists that a file exists; for the other two a missing one is left
// to Load.
bool LoadListing(const std::string& path, TArchiveChoice choice, TArchiveListing& listing,
                 int& status) {
    // Games from given starts alone live in the positions file: the archive is then
    // still to be made.
    if (choice == TArchiveChoice::Named && FileMissing(path) &&
        FileMissing(PositionGamesPath(path))) {
        status = Fail(path + ": the file does not exist");
        return false;
    }
    const TArchiveStatus loaded = listing.Load(path);
    if (!loaded.Ok) {
        status = Fail(path + ": " + loaded.Error);
        return false;
    }
    if (!listing.IsArchive()) {
        status = Fail(NotAnArchiveText(path, listing));
        return false;
    }
    // Only a warning, so the command goes on and can still return 0. It goes to standard error to
    // keep the output for scripts free of it.
    if (listing.TrailingBytes() > 0)
        std::fprintf(stderr,
                     "quorvel-archive: %s ends with %zu bytes that do not fill a game record; "
                     "they are left out\n",
                     path.c_str(), listing.TrailingBytes());
    return true;
}

// A damaged game keeps its line, with the reason in the score field, so the numbers of the games
// after it don't shift and the command still succeeds.
int List(const std::string& path, TArchiveChoice choice) {
    TArchiveListing listing;
    int status = 0;
    if (!LoadListing(path, choice, listing, status)) return status;
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        // Check counts from 0, whereas the printed number comes from the entry itself.
        const TArchiveEntry& e = listing.Check(i);
        // An intact game gives for example "40-24", black first; a script can tell a damaged one
        // by the prefix "damaged: ".
        const std::string score = e.Damaged()
                                      ? "damaged: " + DamageText(e)
                                      : std::to_string(e.Black) + "-" + std::to_string(e.White);
        std::printf("%zu\t%s\t%s\t%s\t%s\t%s\n", e.Number, FormatGameDate(e.Start).c_str(),
                    Field(e.BlackName).c_str(), Field(e.WhiteName).c_str(), score.c_str(),
                    Field(e.Category).c_str());
    }
    return 0;
}

// Game N (from 1) of the archive and its moves; none when it can't be had, the reason
// reported and the exit status set.
struct TStoredGame {
    // Held by value, so the game stays usable after the listing it was read from is gone.
    TArchiveEntry Entry;
    TMoveList Moves;
};

// Shared by Export and Analyze. The number counts from 1 and must not be 0, which GameNumber
// ensures. When the result is empty, the caller returns status without printing anything more.
std::optional<TStoredGame> LoadGame(const std::string& path, TArchiveChoice choice,
                                    std::size_t number, int& status) {
    TArchiveListing listing;
    if (!LoadListing(path, choice, listing, status)) return std::nullopt;
    // With 3 games in the listing, number 3 passes and becomes index 2 below, while 4 is refused.
    if (number > listing.Count()) {
        status =
            Fail("there is no game " + std::to_string(number) + ": " + path + " holds " +
                 std::to_string(listing.Count()) + (listing.Count() == 1 ? " game" : " games"));
        return std::nullopt;
    }
    const TArchiveEntry& e = listing.Check(number - 1);
    // Unlike List, which shows a damaged game, this ends the command, so Export and Analyze work
    // only on games that passed the check.
    if (e.Damaged()) {
        status = Fail("game " + std::to_string(number) + " is damaged: " + DamageText(e));
        return std::nullopt;
    }
    // Must stay behind the damage check, since the result of Moves is dereferenced without a test.
    // Entry and moves are copied out because the listing ends with this function.
    return TStoredGame{e, *listing.Moves(number - 1)};
}

// Names and start date go into the GGF record only; the transcript is made from the moves alone.
int Export(const std::string& path, TArchiveChoice choice, std::size_t number, bool ggf) {
    int status = 0;
    const std::optional<TStoredGame> game = LoadGame(path, choice, number, status);
    if (!game) return status;
    const TArchiveEntry& e = game->Entry;
    const TMoveList& moves = game->Moves;
    const std::string text =
        ggf ? ExportGgf(moves, e.BlackName, e.WhiteName, e.Start) : ExportTranscript(moves);
    std::printf("%s\n", text.c_str());
    return 0;
}

// The AI host's view here: no event loop, so the analysis waits for each answer; the
// warning of a module that can't be loaded is kept for the tool's own message.
class TAnalysisView : public IAIView {
public:
    // A later warning replaces an earlier one. Analyze reads the text only after LoadModule has
    // failed, to choose between its two messages.
    void ShowWarning(const TUiText& text) override { warning = text; }
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}
    void PlayClickSound() override {}
    void OpenDocument(const std::string&) override {}

    TUiText warning;
};

// Used by main when --module is not given.
constexpr const char* kDefaultAnalysisModule = "master.qai";

// Meant for an analysis that did not complete; the ends that are no failure of the module give an
// empty string. The 30 seconds are written out in the text, not taken from a constant.
std::string AnalysisProblem(const TAnalysedGame& a, const std::string& module) {
    const std::string at = "move " + std::to_string(a.FailedMove);
    switch (a.End) {
        case TAnalysisEnd::CannotAnalyse:
            return module + " cannot analyse games (it has no EvaluateMoves)";
        case TAnalysisEnd::Declined:
            return module + " cannot analyse the position before " + at;
        case TAnalysisEnd::ModuleFailed:
            return module + " failed at " + at +
                   " (it crashed, or gave no answer within 30 seconds)";
        case TAnalysisEnd::Garbage:
            return module + " answered values that break the module interface at " + at;
        case TAnalysisEnd::NoModule:
            return module + " is not loaded";
        case TAnalysisEnd::Running:
        case TAnalysisEnd::Complete:
        case TAnalysisEnd::Cancelled:
            break;
    }
    return {};
}

// Prints moves while the analysis runs instead of collecting them first. The level is an index
// from 0, one less than the number the user types.
int Analyze(const std::string& path, TArchiveChoice choice, std::size_t number,
            const std::string& module, uint8_t level) {
    int status = 0;
    const std::optional<TStoredGame> game = LoadGame(path, choice, number, status);
    if (!game) return status;
    const TMoveList& moves = game->Moves;

    // Declared before the analyser that is built on it, so it is also destroyed after it.
    TAnalysisView view;
    TGameAnalyser analyser(view);
    if (!analyser.LoadModule(module))
        return Fail(view.warning == TAIUnit::MessageM2(module)
                        ? "cannot load the AI module " + module
                        : module + " is not an AI module of Quorvel (it has no MakeMove)");
    // Counts the moves already written and lives across the callbacks. If it is 2 when a callback
    // brings 3 moves, only the third is printed, so no move appears twice.
    std::size_t printed = 0;
    const TAnalysedGame analysis = analyser.Run(moves, level, [&](const TAnalysedGame& sofar) {
        // Each move as soon as it is judged.
        for (; printed < sofar.Moves.size(); ++printed) {
            const TAnalysedMove& m = sofar.Moves[printed];
            std::printf("%d\t%c\t%s\t%d\t%d\t%s\t%s\n", m.Number, m.Side == kBlack ? 'B' : 'W',
                        SquareText(m.Played).c_str(), m.Value, m.Best,
                        SquareText(m.BestMove).c_str(), m.Exact ? "exact" : "estimate");
        }
        // Output to a pipe or file is normally buffered in blocks; without the flush a reading
        // script would get the moves late and in bunches.
        std::fflush(stdout);
    });
    // Moves judged before the failure have been printed by now, so a script must look at the exit
    // status to know whether the list is whole.
    if (analysis.End != TAnalysisEnd::Complete) return Fail(AnalysisProblem(analysis, module));
    return 0;
}

// Each text finishes the sentence that ImportProblem begins with "the start position can't be
// played: ".
std::string StartProblemText(TStartProblem problem) {
    switch (problem) {
        case TStartProblem::NoSideToMove:
            return "it names no side to move";
        case TStartProblem::CentreEmpty:
            return "a centre square is empty, which no game leaves";
        case TStartProblem::NoMove:
            return "neither side has a legal move";
        case TStartProblem::None:
            break;
    }
    return {};
}

// Gives the reason only; Import puts the file's name in front. ErrorAt counts from 0 and is shown
// from 1, so an error at the very first byte reads "at byte 1".
std::string ImportProblem(const TImportedGame& game) {
    switch (game.Error) {
        case TImportError::Unreadable:
            return "not a move transcript or a GGF game (at byte " +
                   std::to_string(game.ErrorAt + 1) + ")";
        case TImportError::NotOthello:
            return "the GGF game is not Othello on an 8 x 8 board";
        case TImportError::StartPosition:
            return "the start position can't be played: " + StartProblemText(game.Problem);
        case TImportError::NoMoves:
            return "the game holds no moves";
        case TImportError::IllegalMove:
            return "move " + std::to_string(game.Move) + " (" + game.MoveText +
                   ") is not a legal move";
        case TImportError::None:
            break;
    }
    return {};
}

// The game is read and parsed before the archive is looked at, and the archive is checked before
// StoreGame runs, so each earlier failure returns with nothing stored.
int Import(const std::string& path, TArchiveChoice choice, const std::string& file,
           std::optional<uint8_t> variant) {
    std::vector<uint8_t> bytes;
    if (file == "-") {
        char buf[4096];
        std::size_t n;
        // fread may return fewer bytes than asked for, so the loop goes on until it returns 0 and
        // appends just the n bytes it got.
        while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0)
            bytes.insert(bytes.end(), buf, buf + n);
    } else {
        // Opened once just to see whether that works: a file that can't be opened is reported here
        // with the system's reason, before ReadWholeFile is called.
        std::FILE* probe = std::fopen(file.c_str(), "rb");
        if (!probe) return Fail(file + ": " + std::strerror(errno));
        std::fclose(probe);
        if (const int err = ReadWholeFile(file, bytes))
            return Fail(file + ": " + std::strerror(err));
    }
    const std::string text =
        FileTextToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const TImportedGame game = ImportGame(text, variant);
    if (game.Error != TImportError::None) return Fail(file + ": " + ImportProblem(game));
    // A file that is no archive is never appended to: saving would cut it to whole
    // records and so destroy it.
    int status = 0;
    // Serves only as the check; StoreGame is given the path and not this listing.
    TArchiveListing listing;
    if (!LoadListing(path, choice, listing, status)) return status;
    // A game from a given start goes to the positions file beside the archive, which
    // readers of the archive alone never see (PositionGames.h).
    const TArchiveStatus saved = StoreGame(path, ImportedRecord(game, DateTimeNow()), game.List);
    if (!saved.Ok)
        return Fail(path +
                    ": the game could not be saved, the archive is as it was: " + saved.Error);
    std::printf("imported as game %zu (%zu moves)\n", saved.Number, game.List.Moves.size());
    return 0;
}

}  // namespace

// Collects options and plain arguments in one pass, so options may stand before or after the
// command. Which options a command allows is checked afterwards, once the command is known.
int main(int argc, char** argv) {
    std::string path;
    // Kept apart from path because an empty path can also come from --file "", which is refused
    // below.
    bool pathGiven = false;
    std::vector<std::string> args;
    bool ggf = false;
    // Optional, as are module and level, so that an option left out can be told from one given
    // with its default value.
    std::optional<uint8_t> variant;
    std::optional<std::string> module;
    std::optional<uint8_t> level;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsageText, stdout);
            return 0;
        } else if (a == "--file") {
            if (i + 1 >= argc) return Usage("--file needs the archive's path");
            path = argv[++i];
            pathGiven = true;
        } else if (a == "--ggf") {
            ggf = true;
        } else if (a == "--variant") {
            // A missing value is passed on as an empty string, so that ReadStartLayout words that
            // problem too; --level does the same with ReadLevel.
            const TGameNumber v = ReadStartLayout(i + 1 < argc ? argv[++i] : "", a);
            if (!v.Index) return Usage(v.Problem.c_str());
            variant = v.Index;
        } else if (a == "--module") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return Usage("--module needs a module file");
            module = argv[++i];
        } else if (a == "--level") {
            const TGameNumber v = ReadLevel(i + 1 < argc ? argv[++i] : "", a);
            if (!v.Index) return Usage(v.Problem.c_str());
            level = v.Index;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            // A lone "-" doesn't come here but joins the arguments, where import takes it as
            // standard input. A file whose name starts with a dash has to be written with a path,
            // as in ./-game.
            return Usage(("unknown option " + a).c_str());
        } else {
            args.push_back(a);
        }
    }
    if (!pathGiven) path = ArchiveFilePath();
    // Import alone later widens Named to NamedOrNew, as it may create the file.
    const TArchiveChoice choice = !pathGiven ? TArchiveChoice::GamesOwn : TArchiveChoice::Named;
    if (path.empty()) return Usage("--file needs the archive's path");
    if (args.empty()) return Usage("no command");
    const std::string& command = args[0];
    // One test here covers all the other commands; --ggf and --variant are tested in each branch
    // instead.
    if ((module || level) && command != "analyze")
        return Usage("--module and --level belong to analyze");
    // Works on the transcript alone and never loads an archive.
    if (command == "opening") {
        if (args.size() != 2 || ggf || variant) return Usage("opening takes one transcript");
        return PrintOpening(args[1]);
    }
    if (command == "list") {
        if (args.size() != 1 || ggf || variant) return Usage("list takes no arguments");
        return List(path, choice);
    }
    if (command == "export") {
        if (args.size() != 2 || variant) return Usage("export takes a game number (and --ggf)");
        // Text that is no number ends here with status 2, before the archive is opened; a number
        // beyond the last game gets status 1 from LoadGame.
        const auto n = GameNumber(args[1].c_str());
        if (!n) return Usage(("not a game number: " + args[1]).c_str());
        return Export(path, choice, *n, ggf);
    }
    if (command == "import") {
        if (args.size() != 2 || ggf) return Usage("import takes one file (and --variant)");
        return Import(path, pathGiven ? TArchiveChoice::NamedOrNew : choice, args[1], variant);
    }
    if (command == "analyze") {
        if (args.size() != 2 || ggf || variant)
            return Usage("analyze takes a game number (and --module, --level)");
        const auto n = GameNumber(args[1].c_str());
        if (!n) return Usage(("not a game number: " + args[1]).c_str());
        // The last index is the highest level: level 3 for the user is index 2 here.
        return Analyze(path, choice, *n, module.value_or(kDefaultAnalysisModule),
                       level.value_or(kToolLevels - 1));
    }
    return Usage(("unknown command " + command).c_str());
}
