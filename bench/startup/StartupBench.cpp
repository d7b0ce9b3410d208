// Starts the program several times on the offscreen platform with a language already
// chosen, and prints the time from launch to the game window being shown (less the
// splash's one-second wait) and the program's resident memory at that moment, on the
// menu. Then, as often, it starts the program and opens help as F1 does, and prints the
// time from that request to the first painted help page and the memory then: the
// program's, the web engine's processes' and the proportional sum of all.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "GameCtrl.h"
#include "RegCtrl.h"

extern char** environ;

namespace {

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct Run {
    double ms = 0;
    long rssKb = 0;
    bool ok = false;
    // With help opened:
    double helpMs = 0;
    long helpRssKb = 0, engineRssKb = 0, pssKb = 0;
    bool helpOk = false;
};

Run StartOnce(const std::string& program, bool help) {
    setenv("QUORVEL_REPORT_STARTUP", help ? "help" : "1", 1);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const long long launched = NowNs();
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Run run;
    if (rc != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    char buf[512];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long shown = 0, waited = 0;
    const size_t at = text.find("QUORVEL_STARTUP");
    if (at != std::string::npos &&
        std::sscanf(text.c_str() + at,
                    "QUORVEL_STARTUP shown_ns=%lld splash_wait_ns=%lld vmrss_kb=%ld", &shown,
                    &waited, &run.rssKb) == 3) {
        run.ms = double(shown - launched - waited) / 1e6;
        run.ok = true;
    }
    long long painted = 0;
    const size_t h = text.find("QUORVEL_HELP painted_ns=");
    if (help && h != std::string::npos &&
        std::sscanf(text.c_str() + h,
                    "QUORVEL_HELP painted_ns=%lld vmrss_kb=%ld engine_rss_kb=%ld pss_kb=%ld",
                    &painted, &run.helpRssKb, &run.engineRssKb, &run.pssKb) == 4) {
        run.helpMs = double(painted) / 1e6;
        run.helpOk = true;
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : QUORVEL_PROGRAM;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    // A settings store of our own with a language chosen, so no language page shows.
    char dir[] = "/tmp/quorvel-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    setenv("XDG_CONFIG_HOME", dir, 1);
    {
        TGame game;
        LoadSettings(game.Settings(), game.Settings().FBlackPlayer,
                     game.Settings().FWhitePlayer);  // the defaults
        game.Settings().FLanguage = Utf8ToCp1250Text("English");
        if (!SaveSettings(game.Settings(), game.Settings().FBlackPlayer,
                          game.Settings().FWhitePlayer)) {
            std::fprintf(stderr, "cannot write the settings store in %s\n", dir);
            return 1;
        }
    }
    if (!std::getenv("DISPLAY") || !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) {
        const Run r = StartOnce(program, false);
        if (!r.ok) {
            std::fprintf(stderr, "run %d: the program reported no start-up figures\n", i + 1);
            std::filesystem::remove_all(dir);
            return 1;
        }
        std::printf("run %d: %.1f ms to the game window, VmRSS %ld kB at the menu\n", i + 1, r.ms,
                    r.rssKb);
        results.push_back(r);
    }
    std::sort(results.begin(), results.end(),
              [](const Run& a, const Run& b) { return a.ms < b.ms; });
    const Run& median = results[results.size() / 2];
    std::printf(
        "start-up (median of %d, splash wait excluded): %.1f ms, VmRSS %ld kB at the menu\n", runs,
        median.ms, median.rssKb);

    // Help, opened from the menu.
    std::vector<Run> helpRuns;
    for (int i = 0; i < runs; ++i) {
        const Run r = StartOnce(program, true);
        if (!r.helpOk) {
            std::printf("help: the program painted no help page (no help in this build?)\n");
            break;
        }
        std::printf(
            "help run %d: %.1f ms to the first painted help page; VmRSS %ld kB, "
            "web engine processes %ld kB, PSS of all %ld kB\n",
            i + 1, r.helpMs, r.helpRssKb, r.engineRssKb, r.pssKb);
        helpRuns.push_back(r);
    }
    if (!helpRuns.empty()) {
        std::sort(helpRuns.begin(), helpRuns.end(),
                  [](const Run& a, const Run& b) { return a.helpMs < b.helpMs; });
        const Run& m = helpRuns[helpRuns.size() / 2];
        std::printf(
            "help (median of %zu): %.1f ms to the first painted page; VmRSS %ld kB, "
            "web engine processes %ld kB, PSS of all %ld kB\n",
            helpRuns.size(), m.helpMs, m.helpRssKb, m.engineRssKb, m.pssKb);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
