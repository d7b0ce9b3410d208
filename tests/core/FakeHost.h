#pragma once
// Recording fakes of the renderer, the main window, the computer player and the network
// link, so that the rules and the turn flow can be driven without any window. The
// renderer, the window and the link hear the game's reports as the real ones do.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EditPosition.h"
#include "GameCtrl.h"
#include "GameHost.h"
#include "GameListener.h"
#include "TurnCtrl.h"

// The first legal square of a side in row-major order, or none.
inline std::optional<TSquare> FirstLegal(const TGame& game, TSide side) {
    for (const TSquare& sq : kAllSquares)
        if (game.Position().IsLegal(sq, side)) return sq;
    return std::nullopt;
}

// What the new-game page hands over for these kinds of black and white player.
inline TNewGameChoice Choice(TPlayerKind blackKind, TPlayerKind whiteKind) {
    TNewGameChoice c;
    c.Kind[1] = blackKind;
    c.Kind[0] = whiteKind;
    c.Name[1] = Utf8ToCp1250Text("Black");
    c.Name[0] = Utf8ToCp1250Text("White");
    return c;
}

inline int Discs(const TGame& g) {
    int n = 0;
    for (TSide c : g.Position().FBoard) n += c != kNone;
    return n;
}

// The flip of one square as the renderer was told of it.
struct ReportedFlip {
    bool flipping = false;
    uint8_t delay = 0;
};

// Keeps what the renderer keeps of the reports (the last move, the hover square, which
// discs flip) and draws when a move is done.
struct FakeDisplay : IGameDisplay, IGameListener {
    TSquare lastMove, hover{3, 3};  // the hover square lies somewhere until a reset
    std::array<ReportedFlip, 64> flips{};
    int draws = 0, statusUpdates = 0, hoverUpdates = 0, turnChanges = 0;
    std::vector<std::string>* log = nullptr;
    ReportedFlip& Flip(TSquare sq) { return flips[size_t(sq.RowMajor())]; }
    bool AnyFlipping() const {
        for (const ReportedFlip& f : flips)
            if (f.flipping) return true;
        return false;
    }
    void DrawBoard() override {
        ++draws;
        if (log) log->push_back("draw");
    }
    void UpdateStatus() override { ++statusUpdates; }
    void UpdateHoverDisk() override { ++hoverUpdates; }
    void BoardStarted() override { lastMove = TSquare{}; }
    void BoardCleared() override {
        flips.fill(ReportedFlip{});
        lastMove = hover = TSquare{};
    }
    void PositionSet() override { flips.fill(ReportedFlip{}); }
    void MovePlayed(TSquare square, TSide, const TFlips& flipped) override {
        for (const TFlip& f : flipped) Flip(f.Square) = ReportedFlip{true, f.Delay};
        Flip(square) = ReportedFlip{};
        lastMove = square;
    }
    void TurnChanged(TSide) override { ++turnChanges; }
    void MoveDone(TSquare, TSide) override {
        DrawBoard();
        UpdateStatus();
    }
};

// The animation timer starts with each move, and the disc sounds when the move is done.
struct FakeWindow : IGameWindow, IGameListener {
    bool animating = false, clockRunning = false;
    uint32_t tick = 0, clockStart = 0;
    std::vector<int> diskSounds;
    void MovePlayed(TSquare, TSide, const TFlips&) override { StartAnimationTimer(); }
    void MoveDone(TSquare square, TSide) override { PlayDiskSound(square.Col); }
    void StartAnimationTimer() override { animating = true; }
    void StopAnimationTimer() override { animating = false; }
    bool AnimationTimerRunning() const override { return animating; }
    void StopGameClock() override { clockRunning = false; }
    uint32_t GameClockStartTick() const override { return clockStart; }
    uint32_t TickCount() const override { return tick; }
    void PlayDiskSound(int column) override { diskSounds.push_back(column); }
};

// Plays whatever the callback chooses. It answers at once, unless `later` is set: then
// the answer waits in `open` until the test calls Answer(), as a module thinking on its
// own thread would.
struct FakeComputer : IComputerPlayer {
    TGame* game = nullptr;
    bool loadable = true, loaded = false;
    bool later = false;
    int requests = 0, cancels = 0;
    std::vector<std::string>* log = nullptr;
    // Default: the first legal square in row-major order.
    std::function<std::optional<TSquare>(TSide)> choose;
    struct Open {
        TSide color;
        TMoveAnswer done;
    };
    std::optional<Open> open;

    bool LoadModule() override {
        loaded = loadable;
        return loadable;
    }
    void UnloadModule() override {
        open.reset();
        loaded = false;
    }
    void RequestMove(TSide color, TMoveAnswer done) override {
        ++requests;
        if (log) log->push_back("computer " + std::to_string(SideByte(color)));
        open = Open{color, std::move(done)};
        if (!later) Answer();
    }
    void CancelMove() override {
        ++cancels;
        open.reset();
    }
    // Delivers the open request's answer (chosen now, on the board as it is).
    void Answer() {
        if (!open) return;
        Open request = std::move(*open);
        open.reset();
        std::optional<TSquare> sq;
        if (choose) {
            sq = choose(request.color);
        } else {
            sq = FirstLegal(*game, request.color);
        }
        request.done(sq);
    }
};

// Does what the main window does with the turn control's reports: the game page and the
// game clock at the start, the menu page, gauge and click when the game is left.
struct FakeTurnHost : ITurnListener {
    FakeWindow* window = nullptr;
    int page = 0, gauge = -1, clicks = 0, flashes = 0, hoverClears = 0;
    std::vector<int> gameOvers;
    std::vector<std::string> helpDocs;
    std::vector<std::optional<TAbortReason>> endReasons;
    std::vector<TAbortReason> leftFor;
    std::vector<std::string>* log = nullptr;
    void Page(int p) {
        page = p;
        if (window) {
            window->clockRunning = p == 1;
            if (p == 1) window->clockStart = window->tick;
        }
    }
    void GameStarted() override {
        Page(1);
        ++hoverClears;
    }
    void RulesWanted() override { helpDocs.push_back("rules"); }
    void GameOver(const TGameOutcome& outcome) override {
        gameOvers.push_back(SideByte(outcome.Winner));
        endReasons.push_back(outcome.Aborted);
        if (log) log->push_back("gameover " + std::to_string(SideByte(outcome.Winner)));
    }
    void GameLeft(TAbortReason why) override {
        leftFor.push_back(why);
        gauge = 50;
        ++clicks;
        Page(0);
    }
    void PeerMoved() override { ++flashes; }
};

// Sends what the session sends: the moves of this copy's side in a network game.
struct FakeNet : INetLink, IGameListener {
    const TGame* game = nullptr;
    std::vector<TSquare> sent;
    int closes = 0;
    void MovePlayed(TSquare square, TSide side, const TFlips&) override {
        if (game->IsSentToPeer(side)) sent.push_back(square);
    }
    void CloseConnection() override { ++closes; }
};

// A game wired to all the fakes.
struct GameRig {
    TGame game;
    FakeDisplay display;
    FakeWindow window;
    FakeComputer computer;
    FakeTurnHost host;
    FakeNet net;
    TTurnControl turn{game, &window, &display, &host, &computer, &net};

    GameRig() {
        game.AddListener(&display);
        game.AddListener(&window);
        game.AddListener(&net);
        game.SetWindow(&window);
        game.SetComputer(&computer);
        computer.game = &game;
        net.game = &game;
        host.window = &window;
        game.ResetGame();
        game.NextPlayer();
    }

    // The game with its sides assigned, as every game start does.
    TGame& WithSides() {
        game.FBlack.Side = kBlack;
        game.FWhite.Side = kWhite;
        return game;
    }

    // Runs the animation to its end as the renderer would: the end-of-animation steps.
    void FinishAnimation() {
        if (!window.animating) return;
        display.flips.fill(ReportedFlip{});
        turn.AnimationEnded();
    }
};

inline void ClearBoard(TGame& g) {
    EditPosition(g, [](TPosition& pos) { pos.FBoard.Clear(); });
}

// Black to play G8 (turning G7): afterwards white's only disc, B1, has no move, while
// black still has C1.
inline const char* kWhiteCannotAnswer[8] = {
    "BW......", "........", "........", "........", "........", ".....BBB", ".....BWB", ".....B.B",
};

// Sets discs from an 8-line picture: '.' empty, 'B' black, 'W' white (rows top down).
inline void SetBoard(TGame& g, const char* const rows[8]) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const char ch = rows[r][c];
            EditPosition(g, [&](TPosition& pos) {
                pos.FBoard[TSquare(c, r)] = ch == 'B' ? kBlack : ch == 'W' ? kWhite : kNone;
            });
        }
}
