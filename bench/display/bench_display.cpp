// Prints the time of one DrawBoard (64 tile copies into the 344 x 344 board buffer, the
// repaint a no-op) beside one memcpy of the same 473,344 bytes, and the time of
// LoadData on the program folder's data files when they exist.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "Folders.h"
#include "GraphCtrl.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times each call of f separately and returns the middle sample, so a few slow runs don't shift
// the result. runs must be at least 1; an odd count gives a true middle, as 9 runs give index 4 of
// the sorted times.
double MedianMicroseconds(int runs, const std::function<void()>& f) {
    std::vector<double> t(static_cast<size_t>(runs));
    for (double& v : t) {
        const auto a = Clock::now();
        f();
        v = std::chrono::duration<double, std::micro>(Clock::now() - a).count();
    }
    // Only the element at runs / 2 is read, so it alone has to be in its sorted place.
    std::nth_element(t.begin(), t.begin() + runs / 2, t.end());
    return t[static_cast<size_t>(runs / 2)];
}

// Discards every status update and keeps only the pixel buffer that the board is drawn into, so
// the timing leaves out any window work.
class NullView : public IStatusView {
public:
    NullView() { buffer.SetSize(kBoardPixels, kBoardPixels); }
    void SetPlayerName(TSide, const TUiText&) override {}
    void SetPlayerKindIcon(TSide, TPlayerKind) override {}
    void SetGauge(int) override {}
    void SetActivePlayerLeft(int) override {}
    void SetPoints(TSide, const TUiText&) override {}
    void SetGameTurn(const TUiText&) override {}
    void SetClientSize(int, int) override {}
    TBitmap32& BoardBuffer() override { return buffer; }
    void RepaintBoard() override {}
    TBitmap32 buffer;
};

// A picture set of solid frames, for when the real data files are not built.
void FillSynthetic(TPictureCollection& c) {
    // Frames lie side by side in one bitmap: 27 frames of 41 x 41 make a strip of 1107 x 41.
    auto add = [&](const std::string& name, int frames, int w, int h, TColor32 color) {
        TBitmap32 bmp(w * frames, h);
        bmp.Clear(color);
        TPictureCollectionItem& item = c.Add();
        item.SetName(name);
        item.PatternWidth = w;
        item.PatternHeight = h;
        item.Picture.AssignPixels(bmp);
    };
    // Eight 43-pixel tiles span the 344-pixel board; the 41-pixel discs are slightly smaller than
    // their tile.
    add("game_back", 3, 43, 43, Color32(30, 120, 40));
    for (int set = 0; set < 3; ++set) {
        add(TDisplay::DiskSetPictureName(kBlack, set), 27, 41, 41, Color32(20, 20, 20, 240));
        add(TDisplay::DiskSetPictureName(kWhite, set), 27, 41, 41, Color32(230, 230, 230, 240));
    }
    add("game_disk_shadow", 14, 43, 43, Color32(0, 0, 0, 80));
    add("game_disk_marked", 1, 41, 41, Color32(255, 0, 0, 100));
}

}  // namespace

int main() {
    SetProgramFolder(std::string(QUORVEL_DIR) + "/");
    TGame game;
    NullView view;
    TDisplay display(game);
    TGameBoardView board(game, nullptr);
    game.AddListener(&board);
    display.SetBoardControl(&view);
    display.Show(&board);

    // LoadData: both picture files decoded and every tile built.
    const bool haveData = std::filesystem::exists(DataFolder() + "graphics.dat") &&
                          std::filesystem::exists(DataFolder() + "quorvel.dat");
    // This first call is untimed and shows that the files load; the timed calls ignore the result.
    // A failed load ends in the synthetic branch too.
    if (haveData && display.LoadData()) {
        const double load = MedianMicroseconds(9, [&] { display.LoadData(); });
        std::printf("LoadData (Data/ of %s): %.1f ms (median of 9)\n", QUORVEL_DIR, load / 1000);
    } else {
        std::printf("LoadData: skipped, no loadable data files in %s\n", DataFolder().c_str());
        FillSynthetic(display.Graphics().Items);
        display.BuildBackgrounds();
    }

    // A full board, a few discs in mid-flip, hover and mark.
    TPosition full;
    // Parity of the row-major index alternates along a row but repeats every 8, so the colours
    // form columns, not a checkerboard.
    for (int i = 0; i < 64; ++i)
        full.FBoard[TSquare::FromRowMajor(i)] = i % 2 == 0 ? kBlack : kWhite;
    // One square is left empty for the hover set below on the same square.
    full.FBoard[TSquare(3, 3)] = kNone;
    game.SetPosition(full);
    for (int i = 0; i < 64; i += 5) {
        TDiscFlip& flip = board.View().Flips[TSquare::FromRowMajor(i)];
        flip.Flipping = true;
        // The modulo keeps the frame within 0..LastFrameIndex(): with a last index of 26, square
        // 30 gets frame 3.
        flip.Frame = uint8_t(i % (display.LastFrameIndex() + 1));
    }
    board.View().Hover = {3, 3};
    board.View().LocalToMove = kBlack;
    board.View().LastMove = {4, 4};
    board.View().LastMoveMark = TLastMoveMark::Shown;

    constexpr int kRuns = 3001;
    const double draw = MedianMicroseconds(kRuns, [&] { display.DrawBoard(); });
    const size_t bytes = size_t(kBoardPixels) * kBoardPixels * sizeof(TColor32);
    // Both vectors are filled here, so their memory is already touched before the first timed
    // copy.
    std::vector<uint8_t> src(bytes, 7), dst(bytes);
    const double copy = MedianMicroseconds(kRuns, [&] {
        std::memcpy(dst.data(), src.data(), bytes);
        // Tells the compiler that dst's memory may be read here; otherwise it could drop the copy
        // as unused.
        asm volatile("" : : "r"(dst.data()) : "memory");
    });
    std::printf("DrawBoard: %.1f us; memcpy of %zu bytes: %.1f us; ratio %.2f (median of %d)\n",
                draw, bytes, copy, draw / copy, kRuns);
    return 0;
}
