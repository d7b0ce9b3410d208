// How the game window lives while the master module thinks. A game runs in the real game
// window (offscreen): a person plays black (the first legal square each time), master.qai
// plays white at the level given (3, the strongest, unless told; numbered as in the game). While each reply is
// searched, a timer asks the board for a new frame every 16 ms, as an animation would; the
// benchmark records when the board is painted and when the event loop turns. For every
// reply it prints the search time (the freeze a search on the interface thread would
// cause), the frames painted meanwhile, the longest gap between two painted frames and the
// longest gap between two turns of the event loop. The first reply is asked while the
// first move's flip animation still runs: its row also shows the animation's own frames.
//
//   bench_responsiveness [LEVEL 1..3] [REPLIES]
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Folders.h"
#include "GameNumbers.h"
#include "LangText.h"
#include "MainWindow.h"
#include "Splash.h"

namespace {

// Paint events of one widget, as times on a shared clock.
class TPaintLog : public QObject {
public:
    TPaintLog(QWidget* widget, const QElapsedTimer& clock) : clock_(clock) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) times.push_back(clock_.nsecsElapsed());
        return false;
    }
    std::vector<qint64> times;

private:
    const QElapsedTimer& clock_;
};

// The longest gap (ms) between consecutive times within [from, to], the ends included.
double LongestGap(const std::vector<qint64>& times, qint64 from, qint64 to) {
    qint64 last = from, longest = 0;
    for (qint64 t : times) {
        if (t < from || t > to) continue;
        longest = std::max(longest, t - last);
        last = t;
    }
    longest = std::max(longest, to - last);
    return longest / 1e6;
}

int CountWithin(const std::vector<qint64>& times, qint64 from, qint64 to) {
    return static_cast<int>(
        std::count_if(times.begin(), times.end(), [&](qint64 t) { return t >= from && t <= to; }));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    int level = kToolLevels - 1;  // 0-based inside, as the game keeps it
    if (argc > 1) {
        const TGameNumber read = ReadLevel(argv[1], "LEVEL");
        if (!read.Index) {
            std::fprintf(stderr, "bench_responsiveness: %s\n", read.Problem.c_str());
            return 2;
        }
        level = *read.Index;
    }
    const int replies = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
    QApplication app(argc, argv);
    SetProgramFolder(QUORVEL_DIR);
    ClearLanguageTexts();

    TProgram p;
    p.AI.FLibName = "master.qai";
    auto w = std::make_unique<TfrmMain>(p.Game, p.Display, p.AI, p.AIView);
    w->CreatePopup();
    if (!w->PrepareForm()) {
        std::fprintf(stderr, "the data files could not be loaded\n");
        return 1;
    }
    w->show();

    QElapsedTimer clock;
    clock.start();
    TPaintLog paints(w->findChild<TDisplay32*>("Display32"), clock);
    std::vector<qint64> loopTurns;
    QTimer loopProbe;
    loopProbe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&loopProbe, &QTimer::timeout,
                     [&] { loopTurns.push_back(clock.nsecsElapsed()); });
    loopProbe.start(1);
    QTimer frameAsk;  // a new board frame every 16 ms
    frameAsk.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameAsk, &QTimer::timeout,
                     [&] { w->findChild<TDisplay32*>("Display32")->update(); });
    frameAsk.start(16);

    TNewGameChoice choice;
    choice.Kind[1] = kLocal;
    choice.Kind[0] = kComputer;
    choice.Level[0] = level;
    choice.Name[1] = Utf8ToCp1250Text("Bench");
    if (!w->Turn().StartFromNewGame(choice)) {
        std::fprintf(stderr, "master.qai could not be loaded from %s\n", QUORVEL_DIR);
        return 1;
    }
    auto runUntil = [&](const std::function<bool()>& done) {
        while (!done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };

    std::printf("master.qai level %d, the window offscreen; a frame asked for every 16 ms\n",
                level + 1);
    std::printf("%-6s %10s %8s %14s %14s %12s\n", "reply", "search ms", "frames", "frame gap ms",
                "loop gap ms", "anim frames");
    double worstFrameGap = 0, worstLoopGap = 0, longestSearch = 0, totalSearch = 0;
    int done = 0;
    for (int i = 0; i < replies && !p.Game.GameEnded(); ++i) {
        runUntil([&] {
            return p.Game.GameEnded() ||
                   (!w->Presenter().AnimationTimerRunning() && !p.Game.ComputerThinking() &&
                    p.Game.CurrentPlayer() == &p.Game.FBlack);
        });
        if (p.Game.GameEnded()) break;
        TSquare sq;
        for (int k = 0; k < 64 && !sq.Valid(); ++k)
            if (p.Game.Position().FlipCounts(TSquare(k % 8, k / 8), kBlack).Total > 0)
                sq = {k % 8, k / 8};
        if (!sq.Valid()) break;
        w->Display32MouseDown(sq.Col * kSquareSize + 20, sq.Row * kSquareSize + 20, true);
        // The reply is asked at the end of the animation (during it on the first move).
        runUntil([&] { return p.Game.ComputerThinking() || p.Game.GameEnded(); });
        if (!p.Game.ComputerThinking()) break;
        const qint64 from = clock.nsecsElapsed();
        const bool animating = w->Presenter().AnimationTimerRunning();
        runUntil([&] { return !p.Game.ComputerThinking(); });
        const qint64 to = clock.nsecsElapsed();
        const double searchMs = (to - from) / 1e6;
        const double frameGap = LongestGap(paints.times, from, to);
        const double loopGap = LongestGap(loopTurns, from, to);
        std::printf("%-6d %10.1f %8d %14.1f %14.1f %12s\n", i + 1, searchMs,
                    CountWithin(paints.times, from, to), frameGap, loopGap,
                    animating ? "during" : "-");
        worstFrameGap = std::max(worstFrameGap, frameGap);
        worstLoopGap = std::max(worstLoopGap, loopGap);
        longestSearch = std::max(longestSearch, searchMs);
        totalSearch += searchMs;
        ++done;
    }
    if (done == 0) {
        std::fprintf(stderr, "no reply was searched\n");
        return 1;
    }
    std::printf(
        "\n%d replies: search %.1f ms on average, %.1f ms at most; longest gap between "
        "painted frames %.1f ms, between event-loop turns %.1f ms\n\n",
        done, totalSearch / done, longestSearch, worstFrameGap, worstLoopGap);
    w.reset();
    p.AI.UnloadModule();
    return 0;
}
