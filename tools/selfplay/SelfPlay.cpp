// quorvel-selfplay: a whole game between two computer players, in text.
//
// The game runs through the real rules, turn control and AI host with the module of the
// program folder; the window is a stand-in whose flip animation ends at once. The board
// is printed after every move, then the score and the winner.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AI.h"
#include "GameCtrl.h"
#include "TerminalAIView.h"
#include "TurnCtrl.h"

namespace {

const char* SideName(TSide side) { return side == kBlack ? "black" : "white"; }

void PrintBoard(const TGame& game) {
    std::printf("    A B C D E F G H\n");
    for (int row = 0; row < 8; ++row) {
        std::printf(" %d ", row + 1);
        for (int col = 0; col < 8; ++col) {
            const TSide c = game.Position().FBoard[TSquare(col, row)];
            std::printf(" %s", c == kBlack ? "\u25CF" : c == kWhite ? "\u25CB" : "\u00B7");
        }
        std::printf("\n");
    }
}

// The flip animation "runs" from a move until the next AnimationEnded.
class TInstantWindow : public IGameWindow, public IGameListener {
public:
    void MovePlayed(TSquare, TSide, const TFlips&) override { running = true; }
    void StartAnimationTimer() override { running = true; }
    void StopAnimationTimer() override { running = false; }
    bool AnimationTimerRunning() const override { return running; }
    void StopGameClock() override {}
    uint32_t GameClockStartTick() const override { return startTick; }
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
        if (side == lastSide_)
            std::printf("(%s has no move and passes)\n", SideName(Opponent(side)));
        lastSide_ = side;
        std::printf("\nMove %d: %s %s\n", game_.Position().FMoveOrder[size_t(sq.RowMajor())],
                    SideName(side), SquareName(sq).c_str());
        PrintBoard(game_);
        std::fflush(stdout);
    }
    void DrawBoard() override {}
    void UpdateStatus() override {}
    void UpdateHoverDisk() override {}

private:
    const TGame& game_;
    TSide lastSide_ = kNone;
};

class TTextHost : public ITurnListener {
public:
    explicit TTextHost(TInstantWindow& window) : window_(window) {}
    void GameStarted() override { window_.startTick = window_.TickCount(); }
    void RulesWanted() override {}
    void GameOver(const TGameOutcome& outcome) override {
        over = true;
        winner = outcome.Winner;
    }
    void GameLeft() override {}
    void PeerMoved() override {}

    bool over = false;
    TSide winner = kNone;

private:
    TInstantWindow& window_;
};

void Usage(FILE* to) {
    std::fprintf(
        to,
        "usage: quorvel-selfplay [--levels B,W] [--variant N]\n"
        "  --levels B,W  strength of black and white, 0..2 (shown as levels 1..3); default 0,0\n"
        "  --variant N   start position 0..3; default 0\n");
}

bool ParseDigit(const char* s, int max, int& out) {
    if (s == nullptr || s[0] < '0' || s[0] > '0' + max || s[1] != '\0') return false;
    out = s[0] - '0';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int levels[2] = {0, 0};  // black, white
    int variant = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--levels" && i + 1 < argc) {
            const std::string v = argv[++i];
            const auto comma = v.find(',');
            if (comma == std::string::npos ||
                !ParseDigit(v.substr(0, comma).c_str(), 2, levels[0]) ||
                !ParseDigit(v.substr(comma + 1).c_str(), 2, levels[1])) {
                std::fprintf(stderr,
                             "quorvel-selfplay: --levels wants two levels 0..2, such as 0,2\n");
                return 2;
            }
        } else if (arg == "--variant" && i + 1 < argc) {
            if (!ParseDigit(argv[++i], 3, variant)) {
                std::fprintf(stderr, "quorvel-selfplay: --variant wants 0..3\n");
                return 2;
            }
        } else {
            Usage(stderr);
            return 2;
        }
    }

    TGame game;
    TInstantWindow window;
    TPrintingDisplay display(game);
    TTextHost host(window);
    TTerminalAIView view;
    TAIUnit ai(game, view);
    TTurnControl turns(game, &window, &display, &host, &ai, nullptr);
    game.SetWindow(&window);
    game.AddListener(&display);
    game.AddListener(&window);
    game.SetComputer(&ai);

    game.Settings().FStartupType = static_cast<uint8_t>(variant);
    game.ResetGame();

    std::printf("Quorvel self-play: black level %d, white level %d, variant %d\n", levels[0] + 1,
                levels[1] + 1, variant + 1);
    game.NewBoard();
    PrintBoard(game);

    TNewGameChoice choice;  // index 0 white, 1 black
    choice.Kind[0] = choice.Kind[1] = kComputer;
    choice.Name[0] = Utf8ToCp1250Text("Komputer (białe)");
    choice.Name[1] = Utf8ToCp1250Text("Komputer (czarne)");
    choice.Level[0] = uint8_t(levels[1]);
    choice.Level[1] = uint8_t(levels[0]);
    if (!turns.StartFromNewGame(choice)) {
        std::fprintf(stderr, "quorvel-selfplay: the AI module could not be loaded; game failed\n");
        return 1;
    }

    // Each move starts the animation; its end asks the next computer player.
    while (window.running && !host.over) turns.AnimationEnded();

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
    return view.warnings == 0 ? 0 : 1;
}
