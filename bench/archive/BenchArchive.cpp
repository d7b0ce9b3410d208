// bench_archive [GAMES]: the saved-games list over an archive of GAMES games (10000 by
// default) of random moves, written to a temporary folder. Prints, as the median of
// several runs:
//   - opening the list: reading the file and the list fields of every record, ordering
//     them newest first, and replaying the games of the first screen (their scores);
//   - the saved-games page opened on it and drawn (Qt's offscreen platform);
//   - filtering by a name and by a category;
//   - replaying every game (what `quorvel-archive list` does);
//   - deleting one game (the whole file written anew and renamed over the old one);
//   - a transcript and a GGF record out and back in.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QPixmap>

#include "ArchiveCtrl.h"
#include "ArchiveDelete.h"
#include "ArchiveList.h"
#include "AtomicFile.h"
#include "GameCtrl.h"
#include "GameImport.h"
#include "LangText.h"
#include "MoveList.h"
#include "Popup.h"
#include "pages/SavedGamesPage.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kFirstScreen = 12;  // rows the saved-games page shows at once

// A game of random legal moves through the rules, as its move order.
std::array<uint8_t, 64> RandomGame(std::mt19937& rng) {
    TGame game;
    game.Settings().FStartupType = uint8_t(rng() % 4);
    game.ResetGame();
    game.NewBoard();
    game.FBlack.Side = kBlack;
    game.FWhite.Side = kWhite;
    game.SetTurn(kBlack);
    while (!game.GameEnded()) {
        const TSide side = game.CurrentPlayer()->Side;
        const std::vector<TSquare> legal = game.Position().LegalMoves(side);
        if (legal.empty()) break;
        game.ApplyMove(legal[rng() % legal.size()], side);
    }
    return game.Position().FMoveOrder;
}

// The popup's needs, without a main window.
class TBenchPopupHost : public IPopupHost {
public:
    TBenchPopupHost() : background_(400, 287) { background_.Clear(Color32(0x80, 0x80, 0x80)); }
    void PlayClickSound() override {}
    const TBitmap32& PopupBackground() const override { return background_; }
    QPixmap PlayerKindIcon(int) const override { return {}; }
    TGame* Game() override { return &game_; }
    QWidget* MainWindow() override { return nullptr; }

private:
    TBitmap32 background_;
    TGame game_;
};

// Median milliseconds of `runs` runs of `step`.
double MedianMs(int runs, const std::function<void()>& step) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::size_t games = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("quorvel-bench-archive-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "quorvel.qdb").string();

    // The archive: random games with names, categories and comments.
    std::mt19937 rng(12345);
    const TCp1250Text categories[] = {TCp1250Text(""), TCp1250Text("Turniej"),
                                      TCp1250Text("Trening"), TCp1250Text("Liga"),
                                      TCp1250Text("Blitz")};
    std::vector<uint8_t> bytes;
    bytes.reserve(games * kArchiveRecordSize);
    const auto built = Clock::now();
    for (std::size_t i = 0; i < games; ++i) {
        TArchiveRecord r;
        r.MoveOrder = RandomGame(rng);
        r.BlackName = FormatText(TCp1250Text("Player %d"), {int(rng() % 200)});
        r.WhiteName = rng() % 2 ? TCp1250Text("Computer")
                                : FormatText(TCp1250Text("Player %d"), {int(rng() % 200)});
        r.Category = categories[rng() % 5];
        r.Comment = FormatText(TCp1250Text("Game %d of the benchmark archive"), {int(i)});
        r.Start = 44000.0 + double(rng() % 3000) + double(rng() % 86400) / 86400.0;
        r.Duration = int32_t(rng() % 3600000);
        const TArchiveBytes b = EncodeArchiveRecord(r);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    if (ReplaceFileContent(path, bytes) != 0) {
        std::fprintf(stderr, "bench_archive: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("archive: %zu games, %zu bytes (made in %.0f ms)\n", games, bytes.size(),
                std::chrono::duration<double, std::milli>(Clock::now() - built).count());

    const int runs = 9;
    TArchiveListing list;
    const double load = MedianMs(runs, [&] { list.Load(path); });
    std::vector<std::size_t> order;
    const double select = MedianMs(runs, [&] { order = list.Select({}); });
    const double screen = MedianMs(runs, [&] {
        list.Load(path);
        order = list.Select({});
        for (std::size_t k = 0; k < std::min(kFirstScreen, order.size()); ++k) list.Check(order[k]);
    });
    std::printf("open the list (read, newest first, scores of the first %zu rows): %.2f ms\n",
                kFirstScreen, screen);
    std::printf("  read the file and every record's list fields:            %.2f ms\n", load);
    std::printf("  order newest first:                                       %.2f ms\n", select);

    // The page as the game opens it: filled and drawn (the rows on screen get their scores).
    {
        TBenchPopupHost host;
        TfrmPopup popup(host);
        popup.SetPageChangeDelay(0);
        popup.SetPage(TPageId::SavedGames);
        auto* page = popup.PageAs<TSavedGamesPage>(TPageId::SavedGames);
        const double shownPage = MedianMs(runs, [&] {
            page->Prepare(path);
            (void)page->grab();
        });
        std::printf("open the saved-games page (filled and drawn):              %.2f ms\n",
                    shownPage);
    }

    std::size_t shown = 0;
    const double byName = MedianMs(runs, [&] {
        shown = list.Select({true, TCp1250Text(""), TCp1250Text("player 1")}).size();
    });
    std::printf("filter by a name (\"player 1\", %zu games):                 %.2f ms\n", shown,
                byName);
    const double byCategory = MedianMs(runs, [&] {
        shown = list.Select({false, TCp1250Text("turniej"), TCp1250Text("")}).size();
    });
    std::printf("filter by a category (\"turniej\", %zu games):              %.2f ms\n", shown,
                byCategory);

    std::size_t damaged = 0;
    const double all = MedianMs(3, [&] {
        list.Load(path);
        list.CheckAll();
        damaged = 0;
        for (std::size_t i = 0; i < list.Count(); ++i) damaged += list.Entry(i).Damaged();
    });
    std::printf(
        "replay every game (scores of all, as quorvel-archive list): %.1f ms (%.1f us a game, %zu "
        "damaged)\n",
        all, all * 1000.0 / double(std::max<std::size_t>(games, 1)), damaged);

    const double del = MedianMs(3, [&] {
        list.Load(path);
        const std::size_t victim = list.Count() / 2;
        DeleteArchiveRecord(path, victim, list.RecordCopy(victim));
    });
    std::printf("delete one game (file written anew, flushed, renamed):      %.1f ms\n", del);

    list.Load(path);
    const TMoveList game = *list.Moves(0);
    std::string text, ggf;
    const double out = MedianMs(101, [&] {
        text = ExportTranscript(game);
        ggf = ExportGgf(game, TCp1250Text("Player 1"), TCp1250Text("Computer"), 45000.5);
    });
    const double in = MedianMs(101, [&] {
        ImportGame(text);
        ImportGame(ggf);
    });
    std::printf("transcript and GGF of one game: out %.3f ms, back in %.3f ms\n", out, in);

    std::filesystem::remove_all(dir);
    return 0;
}
