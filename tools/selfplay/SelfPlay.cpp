// quorvel-selfplay: a whole game between two computer players, in text.
//
// The game runs through the real rules, turn control and AI host with one module for
// both sides (the standard quorvel.qai unless --module names another); the window is a
// stand-in whose flip animation ends at once. The module, the levels and the start
// layout are printed first, numbered as in the game, then the board after every move,
// then the score and the winner.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AI.h"
#include "GameCtrl.h"
#include "GameNumbers.h"
#include "GameTypes.h"
#include "TerminalAIView.h"
#include "TurnCtrl.h"

namespace {

// Whatever is not kBlack comes out as "white", kNone included, so callers pass a side that has
// moved or its opponent.
const char* SideName(TSide side) { return side == kBlack ? "black" : "white"; }

void PrintBoard(const TGame& game) {
    std::printf("    A B C D E F G H\n");
    for (int row = 0; row < 8; ++row) {
        std::printf(" %d ", row + 1);
        for (int col = 0; col < 8; ++col) {
            // TSquare takes the column first and the row second, so the letter heading runs with
            // col.
            const TSide c = game.Position().FBoard[TSquare(col, row)];
            std::printf(" %s", c == kBlack ? "\u25CF" : c == kWhite ? "\u25CB" : "\u00B7");
        }
        std::printf("\n");
    }
}

// The flip animation "runs" from a move until the next AnimationEnded.
class TInstantWindow : public IGameWindow, public IGameListener {
public:
    // A move and a timer start both raise the same flag. The loop in main goes on for as long as
    // this flag stands when AnimationEnded returns.
    void MovePlayed(TSquare, TSide, const TFlips&) override { running = true; }
    void StartAnimationTimer() override { running = true; }
    void StopAnimationTimer() override { running = false; }
    bool AnimationTimerRunning() const override { return running; }
    void StopGameClock() override {}
    uint32_t GameClockStartTick() const override { return startTick; }
    // The milliseconds are cut to 32 bits and wrap after about 49.7 days. An unsigned difference
    // of two ticks still comes out right across one wrap.
    uint32_t TickCount() const override {
        using namespace std::chrono;
        return static_cast<uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void PlayDiskSound(int) override {}

    bool running = false;
    uint32_t startTick = 0;
};

// Prints each move as it is played; the flips are on the board by then.
class TPrintingDisplay : public IGameDisplay, public IGameListener {
public:
    explicit TPrintingDisplay(const TGame& game) : game_(game) {}
    void MovePlayed(TSquare sq, TSide side, const TFlips&) override {
        // The same side twice in a row means the other had no move: black, then black again,
        // prints that white passes. lastSide_ starts as kNone, so the first move reports no pass.
        if (side == lastSide_)
            std::printf("(%s has no move and passes)\n", SideName(Opponent(side)));
        lastSide_ = side;
        // FMoveOrder is indexed by the square's row-major number and already holds this move's
        // number when the listener is called.
        std::printf("\nMove %d: %s %s\n", game_.Position().FMoveOrder[size_t(sq.RowMajor())],
                    SideName(side), SquareName(sq).c_str());
        PrintBoard(game_);
        // Flushing after each board shows the moves as they happen, even when the output goes to a
        // pipe or a file.
        std::fflush(stdout);
    }
    void DrawBoard() override {}
    void UpdateStatus() override {}
    void UpdateHoverDisk() override {}

private:
    // Held by reference, so the game has to outlive the display. In main it is declared first and
    // therefore destroyed last.
    const TGame& game_;
    TSide lastSide_ = kNone;
};

class TTextHost : public ITurnListener {
public:
    explicit TTextHost(TInstantWindow& window) : window_(window) {}
    // The host stamps the start time into the window, which hands it back through
    // GameClockStartTick.
    void GameStarted() override { window_.startTick = window_.TickCount(); }
    void RulesWanted() override {}
    // Setting over ends the loop in main and marks the result as valid; a winner of kNone then
    // means a draw.
    void GameOver(const TGameOutcome& outcome) override {
        over = true;
        winner = outcome.Winner;
    }
    void GameLeft(TAbortReason) override {}
    void PeerMoved() override {}

    bool over = false;
    TSide winner = kNone;

private:
    TInstantWindow& window_;
};

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: quorvel-selfplay [--module MODULE] [--levels B,W] [--variant N]\n"
                 "  --module MODULE  the AI module of both sides: a file in the program folder,\n"
                 "                   or a path; default %s\n"
                 "  --levels B,W     levels of black and white, 1 to 3 as in the game;\n"
                 "                   default 1,1\n"
                 "  --variant N      start layout, 1 to 4 as in the game; default 1\n",
                 kDefaultModuleName);
}

int Refuse(const std::string& problem) {
    std::fprintf(stderr, "quorvel-selfplay: %s\n", problem.c_str());
    return 2;
}

}  // namespace

// The exit status is 0 for a finished game without warnings, 1 for a game that failed, stopped
// early or raised a warning, and 2 for bad arguments.
int main(int argc, char** argv) {
    uint8_t levels[2] = {0, 0};  // black, white; 0-based inside, as the game keeps them
    uint8_t variant = 0;
    std::string module = kDefaultModuleName;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        // An option that needs a value but stands last fails the i + 1 < argc test and ends in the
        // usage branch with status 2.
        if (arg == "--levels" && i + 1 < argc) {
            const std::string v = argv[++i];
            // The split is at the first comma, so "1,2,3" gives "1" for black and leaves "2,3" to
            // be judged by ReadGameNumber.
            const auto comma = v.find(',');
            if (comma == std::string::npos)
                return Refuse("--levels needs two levels from 1 to 3, such as 1,3");
            const std::string shown = arg + " " + v;
            const TGameNumber black =
                ReadGameNumber(v.substr(0, comma), kToolLevels, "level", arg, shown);
            const TGameNumber white =
                ReadGameNumber(v.substr(comma + 1), kToolLevels, "level", arg, shown);
            // Index must be tested before it is dereferenced below. Both numbers are read by now,
            // and black's problem is reported first when both are bad.
            if (!black.Index) return Refuse(black.Problem);
            if (!white.Index) return Refuse(white.Problem);
            levels[0] = *black.Index;
            levels[1] = *white.Index;
        } else if (arg == "--variant" && i + 1 < argc) {
            const TGameNumber v = ReadStartLayout(argv[++i], arg);
            if (!v.Index) return Refuse(v.Problem);
            // An empty module name does not match this branch either and gets the usage text.
            variant = *v.Index;
        } else if (arg == "--module" && i + 1 < argc && argv[i + 1][0] != '\0') {
            module = argv[++i];
        } else {
            Usage(stderr);
            return 2;
        }
    }

    // These objects hold references or pointers to one another. Destruction runs in reverse order,
    // so turns goes first and the game last; keep the order of declaration.
    TGame game;
    TInstantWindow window;
    TPrintingDisplay display(game);
    TTextHost host(window);
    TTerminalAIView view;
    TAIUnit ai(game, view, module);
    TTurnControl turns(game, &window, &display, &host, &ai, nullptr);
    game.SetWindow(&window);
    game.AddListener(&display);
    // The window has to listen to the game too, because its MovePlayed raises the running flag.
    game.AddListener(&window);
    game.SetComputer(&ai);

    game.Settings().FStartupType = static_cast<uint8_t>(variant);
    game.ResetGame();

    std::printf("Quorvel self-play with %s: black level %d, white level %d, start layout %d\n",
                module.c_str(), levels[0] + 1, levels[1] + 1, variant + 1);
    game.NewBoard();
    PrintBoard(game);

    TNewGameChoice choice;  // index 0 white, 1 black
    choice.Kind[0] = choice.Kind[1] = kComputer;
    choice.Name[0] = Utf8ToCp1250Text("Komputer (białe)");
    choice.Name[1] = Utf8ToCp1250Text("Komputer (czarne)");
    // The order is turned round here: levels holds black first, choice holds white first. With
    // --levels 1,3 the array is {0, 2}, so Level[0] becomes 2 for white and Level[1] becomes 0 for
    // black.
    choice.Level[0] = uint8_t(levels[1]);
    choice.Level[1] = uint8_t(levels[0]);
    if (!turns.StartFromNewGame(choice)) {
        std::fprintf(stderr, "quorvel-selfplay: the AI module could not be loaded; game failed\n");
        return 1;
    }

    // Each move starts the animation; its end asks the next computer player.
    while (window.running && !host.over) turns.AnimationEnded();

    // The loop can also end because no animation is running, which means that nobody moved and no
    // result was announced. The game is then left properly and reported as a failure.
    if (!host.over) {
        std::printf("\nGame stopped after %d moves without a result.\n",
                    game.Position().FMoveCount);
        turns.LeaveGame();
        return 1;
    }
    std::printf("\nFinal score: black %d, white %d\n", game.DiscCount(kBlack),
                game.DiscCount(kWhite));
    std::printf("%s\n", host.winner == kNone    ? "Draw"
                        : host.winner == kBlack ? "Winner: black"
                                                : "Winner: white");
    turns.LeaveGame();
    // A game played to its end still returns 1 if the view counted a warning, so a calling script
    // notices it.
    return view.warnings == 0 ? 0 : 1;
}
