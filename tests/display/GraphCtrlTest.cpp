// The board renderer against small synthetic picture sets: every frame is a solid,
// recognisable colour, so a tile on the board tells which picture it came from.
#include <gtest/gtest.h>

#include <map>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EditPosition.h"
#include "Folders.h"
#include "GraphCtrl.h"
#include "LangText.h"
#include "ObjectStream.h"
#include "Png.h"
#include "TempFolder.h"
#include "TurnCtrl.h"

namespace fs = std::filesystem;

namespace {

// Side of one square tile in pixels. Eight squares span 344 pixels, and tile n of a strip begins
// at x = n * T, which is how the tests below address a frame.
constexpr int T = 43;

// ---- synthetic pictures ---------------------------------------------------------------

struct TPic {
    // Pixels may hold several frames side by side. The pattern size is that of one frame, and 0 by
    // 0 is kept for pictures that are not strips of frames, such as the mark.
    std::string Name;
    TBitmap32 Pixels;
    int PatternWidth = 0, PatternHeight = 0;
};

// Tile 0 of "game_back" is shaded grey so that the custom tile has a shape to follow;
// the other tiles are solid.
TColor32 BackColor(int tile, int x, int y) {
    // The shade runs from 40 at the top left to 40 + 84 + 42 = 166 at the bottom right, so no
    // channel overflows and each step right or down is brighter.
    if (tile == 0) {
        const int v = 40 + 2 * x + y;
        return Color32(v, v, v);
    }
    // Red tells the tile number. At (0, 0) tile 1 has the same red as tile 0, namely 40, so there
    // only green, 150 against 40, tells them apart.
    return Color32(40 * tile, 150, 60);
}
// The colour is a code that the tests can read back: red gives the side, green the frame and blue
// the set. White, set 1, frame 5 is (220, 25, 140); the longest strip used, 27 frames, reaches
// green 130.
TColor32 DiscColor(TSide side, int set, int frame) {
    return Color32(side == kWhite ? 220 : 30, frame * 5, 100 + set * 40);
}
// Only blue varies, from 10 for frame 0 to 140 for frame 13, so a shadow pixel cannot be taken for
// a disc or a square.
TColor32 ShadowColor(int frame) { return Color32(0, 0, 10 + frame * 10); }
constexpr TColor32 kMarkColor = Color32(255, 0, 0);

// The colour is asked for by frame number alone, so a single pixel is enough to tell which frame a
// tile was cut from. The pattern size is set to one frame, not to the whole strip.
TPic SolidStrip(const std::string& name, int frames, int w, int h, auto colorOf) {
    TPic p{name, TBitmap32(w * frames, h), w, h};
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.Pixels.SetPixel(f * w + x, y, colorOf(f));
    return p;
}

// The defaults make a complete set: 129 pixels of background are three whole tiles. The helpers
// that follow each change one value and keep the others.
struct TGraphicsOptions {
    int BackWidth = 3 * T;
    int Frames = 13;    // frames of every disc set
    std::string Leave;  // a picture to leave out
};
TGraphicsOptions BackWidth(int w) {
    TGraphicsOptions o;
    o.BackWidth = w;
    return o;
}
TGraphicsOptions Frames(int n) {
    TGraphicsOptions o;
    o.Frames = n;
    return o;
}
TGraphicsOptions Leaving(std::string name) {
    TGraphicsOptions o;
    o.Leave = std::move(name);
    return o;
}

// Builds every picture the renderer asks for at scale 1: the background strip, three disc sets in
// two colours, the shadows and the last-move mark. The one named in Leave is taken out at the end,
// so a test can remove exactly one.
std::vector<TPic> MakeGraphics(const TGraphicsOptions& o) {
    std::vector<TPic> pics;
    TPic back{"game_back", TBitmap32(o.BackWidth, T)};
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < o.BackWidth; ++x)
            back.Pixels.SetPixel(x, y, BackColor(x / T, x % T, y));
    pics.push_back(std::move(back));
    for (int set = 0; set < 3; ++set)
        for (TSide side : {kBlack, kWhite})
            pics.push_back(SolidStrip(TDisplay::DiskSetPictureName(side, set), o.Frames, 41, 41,
                                      [&](int f) { return DiscColor(side, set, f); }));
    // There are 14 shadow frames whatever the number of disc frames. A 13-frame disc uses the
    // first 13, and a 27-frame disc climbs to the last one, number 13, at its middle.
    pics.push_back(SolidStrip("game_disk_shadow", 14, T, T, ShadowColor));
    // Only the block from 11 to 29 is painted. The rest stays transparent, so the disc under the
    // mark shows around it and both can be sampled in one tile.
    TPic mark{"game_disk_marked", TBitmap32(41, 41)};
    for (int y = 11; y < 30; ++y)
        for (int x = 11; x < 30; ++x) mark.Pixels.SetPixel(x, y, kMarkColor);
    pics.push_back(std::move(mark));
    std::erase_if(pics, [&](const TPic& p) { return p.Name == o.Leave; });
    return pics;
}

// Clearing first lets a test swap the pictures of a display already in use. The tiles do not
// follow by themselves: BuildBackgrounds or a change of the pixel scale has to come after it.
void FillCollection(TPictureCollection& c, const std::vector<TPic>& pics) {
    c.Clear();
    for (const TPic& p : pics) {
        TPictureCollectionItem& item = c.Add();
        item.SetName(p.Name);
        item.PatternWidth = p.PatternWidth;
        item.PatternHeight = p.PatternHeight;
        item.Picture.AssignPixels(p.Pixels);
    }
}

// ---- a collection file writer ---------------------------------------------------------

void WriteCollection(const fs::path& path, const std::vector<TPic>& pics) {
    // The kind name goes in front of the picture's bytes inside the binary value, so the reader
    // learns the picture format before the PNG data.
    static constexpr std::string_view kKind = "TPNGObject";
    TObjectWriter w("Q", "TPictureCollectionComponent");
    for (const TPic& p : pics) {
        // Each picture is one item between BeginItem and EndItem, and every property is written as
        // its name followed at once by its value. Changing that order would put a value under the
        // wrong name.
        w.BeginItem();
        w.PropertyName("Name");
        w.String(p.Name);
        w.PropertyName("PatternWidth");
        w.Integer(p.PatternWidth);
        w.PropertyName("PatternHeight");
        w.Integer(p.PatternHeight);
        // The picture: its kind name, then the PNG file.
        const std::vector<uint8_t> png = PngEncode(p.Pixels);
        std::vector<uint8_t> data;
        data.reserve(1 + kKind.size() + png.size());
        // One length byte, then the letters without a terminator: TPNGObject has 10 letters, so
        // the data starts with 10 and the PNG begins at offset 11.
        data.push_back(uint8_t(kKind.size()));
        for (char c : kKind) data.push_back(uint8_t(c));
        data.insert(data.end(), png.begin(), png.end());
        w.PropertyName("Picture.Data");
        w.Binary(data);
        w.EndItem();
    }
    const std::vector<uint8_t> bytes = w.Finish();
    // Binary mode matters: in text mode some platforms would rewrite line-feed bytes inside the
    // PNG data.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// ---- fakes ------------------------------------------------------------------------------

class FakeView : public IStatusView {
public:
    // The board buffer needs its full size before the first draw, because the renderer does not
    // draw into a buffer of another size. The screen buffer is left empty here, as the renderer
    // sizes that one itself.
    FakeView() { buffer.SetSize(kBoardPixels, kBoardPixels); }
    void SetPlayerName(TSide side, const TUiText& text) override {
        names[side] = text.LossyCp1250().Bytes();
    }
    void SetPlayerKindIcon(TSide side, TPlayerKind kind) override { icons[side] = kind; }
    void SetGauge(int percent) override { gauge = percent; }
    void SetActivePlayerLeft(int x) override { marker = x; }
    void SetPoints(TSide side, const TUiText& text) override {
        points[side] = text.LossyCp1250().Bytes();
    }
    void SetGameTurn(const TUiText& text) override { turn = text.LossyCp1250().Bytes(); }
    void SetClientSize(int w, int h) override { clientW = w, clientH = h; }
    TBitmap32& BoardBuffer() override { return buffer; }
    TBitmap32* ScreenBoardBuffer() override { return &screen; }
    // Counting the repaints shows whether a draw was completed: a DrawBoard that gives up on the
    // way leaves the count unchanged.
    void RepaintBoard() override { ++repaints; }

    std::map<TSide, std::string> names, points;
    std::string turn;
    std::map<TSide, TPlayerKind> icons;
    // The -1 values mean that the setter was not called. Zero would not do, as 0 percent is a real
    // gauge reading.
    int gauge = -1, marker = -1, clientW = 0, clientH = 0, repaints = 0;
    TBitmap32 buffer;
    TBitmap32 screen;  // the board at the screen's pixels
};

class FakeWindow : public IGameWindow {
public:
    // No real timer runs. The flag is all that the board view sees of an animation, and tests also
    // set it directly to place themselves inside or outside one.
    void StartAnimationTimer() override { running = true; }
    void StopAnimationTimer() override { running = false, ++stops; }
    bool AnimationTimerRunning() const override { return running; }
    void StopGameClock() override {}
    uint32_t GameClockReading() const override { return 0; }
    void PlayDiskSound(int column) override { sounds.push_back(column); }

    bool running = false;
    int stops = 0;
    std::vector<int> sounds;
};

// ---- fixture ----------------------------------------------------------------------------

class DisplayTest : public ::testing::Test {
protected:
    // The display gets both its output, the control, and its input, the view, before anything is
    // drawn; with either missing DrawBoard does nothing. The board listens to the game so that
    // moves and resets reach the view.
    void SetUp() override {
        display.SetBoardControl(&view);
        display.Show(&board);
        game.SetWindow(&window);
        game.AddListener(&board);
    }
    // Settings such as the disc set, the background index and the custom colour go into the tiles
    // here, so a test changes them before calling this, or builds again afterwards.
    void Build(const TGraphicsOptions& o = {}) {
        FillCollection(display.Graphics().Items, MakeGraphics(o));
        display.BuildBackgrounds();
    }
    // The board square (c, r) holds exactly tile `tile` of `strip`.
    bool SquareShows(int c, int r, const TBitmap32& strip, int tile) const {
        // Compares all 43 x 43 pixels, so a tile with the right disc but a wrong shadow or mark
        // does not pass.
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x)
                if (view.buffer.Pixel(c * T + x, r * T + y) != strip.Pixel(tile * T + x, y))
                    return false;
        return true;
    }
    // The disc of (c, r) set on the board and flipping; setting the board keeps the flips
    // already running (the game's PositionSet clears them).
    void Flip(int c, int r, TSide color, float delay) {
        // The flips are copied out before the edit and put back after it. Without that, a second
        // call to Flip would end the flip started by the first, and no test could have two discs
        // turning.
        std::array<TDiscFlip, 64> running;
        for (const TSquare& sq : kAllSquares) running[size_t(sq.RowMajor())] = FlipOf(sq);
        EditPosition(game, [&](TPosition& pos) { pos.FBoard[TSquare(c, r)] = color; });
        for (const TSquare& sq : kAllSquares) FlipOf(sq) = running[size_t(sq.RowMajor())];
        FlipOf(TSquare(c, r)) = TDiscFlip{true, 0, delay};
    }
    // Gives a reference into the live view, so tests can write a frame or a delay directly instead
    // of ticking towards it.
    TDiscFlip& FlipOf(TSquare sq) { return board.View().Flips[sq]; }

    // Members are built in the order they are declared: the display and the board are initialised
    // from the game, so the game has to stand before them.
    TGame game;
    FakeView view;
    FakeWindow window;
    TDisplay display{game};
    // The view the renderer draws, following the game as the presenter's does.
    TGameBoardView board{game, [this] { return window.running; }};
};

// ---- tiles ------------------------------------------------------------------------------

TEST_F(DisplayTest, BackgroundStripHoldsPictureTilesAndOneCustomTile) {
    struct Row {
        const char* name;
        int width;
        int count;
    };
    // Only whole tiles count, plus the custom one: 129 / 43 = 3 gives 4, 128 / 43 = 2 gives 3, and
    // 20 / 43 = 0 still leaves the custom tile as number 0.
    for (const Row& row :
         {Row{"three whole tiles", 129, 4}, Row{"a partial tile is dropped", 128, 3},
          Row{"narrower than a tile", 20, 1}}) {
        SCOPED_TRACE(row.name);
        Build(BackWidth(row.width));
        EXPECT_EQ(display.BackgroundCount(), row.count);
        EXPECT_EQ(display.FBackgrounds.Height(), T);
    }
    Build(BackWidth(129));
    TBitmap32 tile;
    display.GetBackgroundTile(2, tile);
    ASSERT_EQ(tile.Width(), T);
    EXPECT_EQ(tile.Pixel(5, 5), BackColor(2, 5, 5));
    display.GetBackgroundTile(9, tile);  // no such tile
    // A number past the end yields a tile of full size with every pixel zero, so a caller can draw
    // the result without checking the number first.
    EXPECT_EQ(tile.Width(), T);
    EXPECT_EQ(tile.Pixel(5, 5), 0u);
}

TEST_F(DisplayTest, GreyCustomColourFollowsTheShadeOfTileZero) {
    game.Settings().FBackgroundColor = 0xFF808080;  // lightness 128/255, no saturation
    Build();
    const int base = 3 * T;  // the custom tile
    // Pixel (1, 1) is the reference point: there the custom tile has exactly the chosen colour,
    // and every other pixel is lighter or darker by as much as tile 0 differs from its own (1, 1).
    EXPECT_EQ(display.FBackgrounds.Pixel(base + 1, 1), Color32(128, 128, 128));
    const int ref = RedOf(BackColor(0, 1, 1));
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            const TColor32 p = display.FBackgrounds.Pixel(base + x, y);
            ASSERT_EQ(RedOf(p), GreenOf(p));
            ASSERT_EQ(RedOf(p), BlueOf(p));
            ASSERT_EQ(AlphaOf(p), 255);
            // The reference shade is 40 + 2 + 1 = 43. Pixel (0, 0) gives 40 - 43 + 128 = 125 and
            // pixel (42, 42) gives 166 - 43 + 128 = 251, so nothing is clamped. One step is
            // allowed for rounding.
            ASSERT_NEAR(RedOf(p), RedOf(BackColor(0, x, y)) - ref + 128, 1) << x << "," << y;
        }
}

TEST_F(DisplayTest, CustomColourKeepsHueAndClampsLightness) {
    game.Settings().FBackgroundColor = 0xFF2060C0;
    Build();
    const int base = 3 * T;
    // A saturated colour has to come back in all three channels at the reference pixel, which
    // shows that only the lightness is shifted and the hue is kept.
    const TColor32 ref = display.FBackgrounds.Pixel(base + 1, 1);
    EXPECT_NEAR(RedOf(ref), 0x20, 1);
    EXPECT_NEAR(GreenOf(ref), 0x60, 1);
    EXPECT_NEAR(BlueOf(ref), 0xC0, 1);
    // Near white: the brighter pixels of tile 0 end at white, never wrap round.
    game.Settings().FBackgroundColor = 0xFFF0F0F0;
    display.BuildBackgrounds();
    // At the far corner tile 0 is 166 - 43 = 123 brighter than at the reference, and 240 + 123 =
    // 363 has to end at 255.
    EXPECT_EQ(display.FBackgrounds.Pixel(base + 42, 42), Color32(255, 255, 255));
}

TEST_F(DisplayTest, DiscStripsLayShadowFramesUpAndDown) {
    struct Row {
        const char* name;
        int frames;
        std::vector<int> shadows;
    };
    // With 27 frames the shadow index is i up to 13 and 26 - i after it: frame 20 takes shadow 6.
    // With 13 frames the strip ends before the middle is reached, so the shadow only climbs.
    const Row rows[] = {
        {"13 frames", 13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"27 frames", 27, {0,  1,  2,  3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                           12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2,  1,  0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game.Settings().FDiskIndex = 1;
        Build(Frames(row.frames));
        ASSERT_EQ(display.LastFrameIndex(), row.frames - 1);
        ASSERT_EQ(display.FBlackDisks.Width(), T * row.frames);
        for (int i = 0; i < row.frames; ++i) {
            for (const TBitmap32* strip : {&display.FWhiteDisks, &display.FBlackDisks}) {
                // Shadow is opaque here: it covers the square; the disc lies at (1, 1).
                EXPECT_EQ(strip->Pixel(T * i, 0), ShadowColor(row.shadows[i])) << "frame " << i;
                EXPECT_EQ(strip->Pixel(T * i + 42, 42), ShadowColor(row.shadows[i]));
            }
            // The disc is 41 pixels wide and set one pixel in, so (1, 1) and (41, 41) are its
            // first and last corner. Together with the shadow at (0, 0) and (42, 42) they fix its
            // place in the tile.
            EXPECT_EQ(display.FWhiteDisks.Pixel(T * i + 1, 1), DiscColor(kWhite, 1, i));
            EXPECT_EQ(display.FBlackDisks.Pixel(T * i + 41, 41), DiscColor(kBlack, 1, i));
        }
    }
}

TEST_F(DisplayTest, ABlackFrameBeyondItsPictureRepeatsTheLastOneDrawn) {
    // White has 13 frames and sets the strip length; black has only 10.
    game.Settings().FDiskIndex = 1;
    // Only the black picture of the set in use is shortened; the strip length of 13 must come from
    // white alone.
    std::vector<TPic> pics = MakeGraphics(Frames(13));
    for (TPic& p : pics)
        if (p.Name == TDisplay::DiskSetPictureName(kBlack, 1))
            p = SolidStrip(p.Name, 10, 41, 41, [](int f) { return DiscColor(kBlack, 1, f); });
    FillCollection(display.Graphics().Items, pics);
    display.BuildBackgrounds();
    ASSERT_EQ(display.LastFrameIndex(), 12);
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        // Frames 0 to 9 have pictures of their own, and 10, 11 and 12 fall back to picture 9.
        // Without this a black disc would vanish near the end of its flip.
        EXPECT_EQ(display.FBlackDisks.Pixel(T * i + 1, 1), DiscColor(kBlack, 1, std::min(i, 9)));
        EXPECT_EQ(display.FBlackDisks.Pixel(T * i, 0),
                  ShadowColor(i));  // the shadow still follows i
    }
}

TEST_F(DisplayTest, EmptyMarkAndPreviewTiles) {
    game.Settings().FBackgroundIndex = 2;
    Build();
    const TColor32 square = BackColor(2, 0, 0);
    // Empty tiles: plain, then a faint shadow and disc blended with opacity 150.
    EXPECT_EQ(display.FEmptyTiles.Pixel(20, 20), square);
    // The expected value is built in the order the layers lie: shadow frame 1 over the square
    // first, then the disc over that result. Blending the disc straight onto the square would give
    // another colour.
    const TColor32 faintShadow = BlendPixel(ShadowColor(1), square, 150);
    // The tile's corner lies outside the disc, so only the shadow is seen there. Tile 1 is for
    // black and tile 2 for white.
    EXPECT_EQ(display.FEmptyTiles.Pixel(T, 0), faintShadow);
    EXPECT_EQ(display.FEmptyTiles.Pixel(T + 20, 20),
              BlendPixel(DiscColor(kBlack, 0, 0), faintShadow, 150));
    EXPECT_EQ(display.FEmptyTiles.Pixel(2 * T + 20, 20),
              BlendPixel(DiscColor(kWhite, 0, 0), faintShadow, 150));
    // Mark tiles: no shadow, resting disc, mark over it.
    EXPECT_EQ(display.FMarkedTiles.Pixel(0, 0), square);
    // At (5, 5) the disc is visible beside the mark and at (20, 20) the mark covers it, so the two
    // samples prove both layers and their order.
    EXPECT_EQ(display.FMarkedTiles.Pixel(5, 5), DiscColor(kBlack, 0, 0));
    EXPECT_EQ(display.FMarkedTiles.Pixel(20, 20), kMarkColor);
    EXPECT_EQ(display.FMarkedTiles.Pixel(T + 5, 5), DiscColor(kWhite, 0, 0));
    EXPECT_EQ(display.FMarkedTiles.Pixel(T + 20, 20), kMarkColor);
    // Previews: white half x 2..21, black half x 22..41, rows 1..40.
    for (int k = 0; k < 3; ++k) {
        // Each preview shows set k, whichever set is in use, on the square of the chosen
        // background. The samples lie on both sides of every edge: x 1 and 2, 21 and 22, 41 and
        // 42, and row 40 against 41.
        TBitmap32 p;
        display.GetDiskSetPreview(k, p);
        EXPECT_EQ(p.Pixel(1, 20), square);
        EXPECT_EQ(p.Pixel(2, 1), DiscColor(kWhite, k, 0));
        EXPECT_EQ(p.Pixel(21, 40), DiscColor(kWhite, k, 0));
        EXPECT_EQ(p.Pixel(22, 20), DiscColor(kBlack, k, 0));
        EXPECT_EQ(p.Pixel(41, 40), DiscColor(kBlack, k, 0));
        EXPECT_EQ(p.Pixel(42, 20), square);
        EXPECT_EQ(p.Pixel(20, 41), square);
    }
}

TEST_F(DisplayTest, BackgroundIndexPicksTheSquareAndFallsBackToTileZero) {
    struct Row {
        const char* name;
        int index;
        TColor32 square;
    };
    // The strip holds tiles 0 to 2 from the picture and the custom one as 3, so 4 is the first
    // number without a tile. The custom tile's pixel (0, 0) is 125, three below the chosen 128,
    // because tile 0 is three darker there than at (1, 1).
    game.Settings().FBackgroundColor = 0xFF808080;
    for (const Row& row :
         {Row{"picture tile", 1, BackColor(1, 0, 0)}, Row{"custom tile", 3, Color32(125, 125, 125)},
          Row{"beyond the strip", 4, BackColor(0, 0, 0)},
          Row{"far beyond", 255, BackColor(0, 0, 0)}}) {
        SCOPED_TRACE(row.name);
        game.Settings().FBackgroundIndex = uint8_t(row.index);
        Build();
        EXPECT_NEAR(RedOf(display.FEmptyTiles.Pixel(0, 0)), RedOf(row.square), 1);
        EXPECT_EQ(GreenOf(display.FEmptyTiles.Pixel(0, 0)), GreenOf(row.square));
    }
}

// ---- drawing ----------------------------------------------------------------------------

TEST_F(DisplayTest, DrawBoardPicksTilesByCellHoverAndMark) {
    Build();
    // All discs go on in one edit and the flips are added after it, since setting a position ends
    // the flips that are running.
    EditPosition(game, [&](TPosition& pos) {
        pos.FBoard[TSquare(0, 0)] = kBlack;
        pos.FBoard[TSquare(1, 0)] = kWhite;
        pos.FBoard[TSquare(4, 0)] = kWhite;  // last move
        pos.FBoard[TSquare(5, 5)] = kBlack;  // hover on an occupied square shows the disc
    });
    Flip(2, 0, kWhite, 0);
    // Flip starts at frame 0, so the frame is moved on by hand. Frames 5 and 7 differ, which shows
    // that each disc is drawn at its own frame.
    FlipOf(TSquare(2, 0)).Frame = 5;
    Flip(3, 0, kBlack, 0);
    FlipOf(TSquare(3, 0)).Frame = 7;
    board.View().LastMove = {4, 0};
    board.View().LocalToMove = kWhite;

    struct Row {
        const char* name;
        bool marks;
        TSquare hover;
        int c, r;
        const TBitmap32* strip;
        int tile;
    };
    // Each row names the square to look at and the strip and tile expected there. The faint disc
    // is tile 2 because the local player to move is white; tile 1 would be black's.
    const Row rows[] = {
        {"resting black", false, {3, 3}, 0, 0, &display.FBlackDisks, 0},
        {"resting white", false, {3, 3}, 1, 0, &display.FWhiteDisks, 0},
        {"flipping white at its frame", false, {3, 3}, 2, 0, &display.FWhiteDisks, 5},
        {"flipping black at its frame", false, {3, 3}, 3, 0, &display.FBlackDisks, 7},
        {"last move unmarked with marks off", false, {3, 3}, 4, 0, &display.FWhiteDisks, 0},
        {"last move marked with marks on", true, {3, 3}, 4, 0, &display.FMarkedTiles, 1},
        {"empty hover square shows the faint disc", false, {3, 3}, 3, 3, &display.FEmptyTiles, 2},
        {"other empty square stays plain", false, {3, 3}, 3, 4, &display.FEmptyTiles, 0},
        {"occupied hover square shows its disc", false, {5, 5}, 5, 5, &display.FBlackDisks, 0},
        {"no hover square", false, {-1, -1}, 3, 3, &display.FEmptyTiles, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        board.View().LastMoveMark = row.marks ? TLastMoveMark::Shown : TLastMoveMark::Hidden;
        board.View().Hover = row.hover;
        const int before = view.repaints;
        // The board is the same in every row and only the mark and the hover change, so each draw
        // must replace what the draw before it left on the square.
        display.DrawBoard();
        EXPECT_EQ(view.repaints, before + 1);
        EXPECT_TRUE(SquareShows(row.c, row.r, *row.strip, row.tile));
    }
}

TEST_F(DisplayTest, HoverDiscOnlyForALocalPlayerToMove) {
    Build();
    board.View().Hover = {2, 3};
    struct Row {
        const char* name;
        TPlayerKind kind;
        bool white;
        int tile;
    };
    for (const Row& row :
         {Row{"local black", kLocal, false, 1}, Row{"local white", kLocal, true, 2},
          Row{"computer", kComputer, false, 0}, Row{"remote", kRemote, true, 0}}) {
        SCOPED_TRACE(row.name);
        game.FBlack.Side = kBlack;
        game.FWhite.Side = kWhite;
        TPlayer& p = row.white ? game.FWhite : game.FBlack;
        p.Kind = row.kind;
        EditPosition(game, [&](TPosition& pos) { pos.FSideToMove = p.Side; });
        // The edit changes the game, and FollowPlayer brings the view's local side up to date. A
        // computer or a remote player to move leaves no local side, so the square under the
        // pointer stays plain.
        board.FollowPlayer();
        display.DrawBoard();
        EXPECT_TRUE(SquareShows(2, 3, display.FEmptyTiles, row.tile));
    }
    // Nobody to move is the state of the menu; the view must then hold no side at all rather than
    // keep the last one.
    EditPosition(game, [&](TPosition& pos) { pos.FSideToMove = kNone; });
    board.FollowPlayer();
    EXPECT_EQ(board.View().LocalToMove, kNone);
}

TEST_F(DisplayTest, DrawBoardStopsAtAMissingTileWithoutRepaint) {
    Build(Frames(13));
    EditPosition(game, [&](TPosition& pos) { pos.FBoard[TSquare(0, 0)] = kBlack; });
    Flip(0, 1, kWhite, 0);
    // The strip has frames 0 to 12, so 40 names no tile. Squares are drawn row by row: row 0 is
    // complete when the draw stops at the first square of row 1.
    FlipOf(TSquare(0, 1)).Frame = 40;  // beyond the strip: square (0, 1) comes after row 0
    display.DrawBoard();
    // The half-drawn board is not shown: the repaint comes only after all squares were drawn.
    EXPECT_EQ(view.repaints, 0);
    EXPECT_TRUE(SquareShows(0, 0, display.FBlackDisks, 0));
    EXPECT_TRUE(SquareShows(7, 0, display.FEmptyTiles, 0));
    EXPECT_EQ(view.buffer.Pixel(1, T + 1), 0u);  // never drawn

    // Before any tiles exist, and with a buffer of the wrong size, nothing is read.
    TGame other;
    TDisplay bare(other);
    TGameBoardView otherBoard(other, nullptr);
    FakeView small;
    small.buffer.SetSize(100, 100);
    bare.SetBoardControl(&small);
    bare.Show(&otherBoard);
    bare.DrawBoard();
    EXPECT_EQ(small.repaints, 0);
    EditPosition(other, [&](TPosition& pos) { pos.FBoard[TSquare(3, 3)] = kWhite; });
    // Draw reports the failure by its result, while DrawBoard simply skips the repaint.
    EXPECT_FALSE(bare.Draw(otherBoard.View(), small.buffer));
    // Without a board shown, or without a control, nothing is drawn.
    TDisplay unshown(other);
    unshown.SetBoardControl(&small);
    unshown.DrawBoard();
    unshown.UpdateStatus();
    EXPECT_EQ(small.repaints, 0);
    // The last two displays lack one half each, first the view and then the control. For the
    // second there is no counter to look at: the test passes if both calls return.
    TDisplay unattached(other);
    unattached.Show(&otherBoard);
    unattached.DrawBoard();
    unattached.UpdateStatus();
}

TEST_F(DisplayTest, DrawPutsAGivenViewIntoAnyPicture) {
    // The renderer draws the view it is given into the picture it is given, and keeps
    // nothing of it: the last move's mark, the suggested square's faint disc and frame, a
    // flip at its picture.
    Build(Frames(13));
    // This view belongs to no game. All that the picture shows has to come from these fields, so
    // the same renderer can also draw positions that are not being played.
    TBoardView v;
    v.LastMoveMark = TLastMoveMark::Shown;
    v.Position = TPosition::Start(0);
    v.Position.FBoard[TSquare(2, 3)] = kBlack;  // C4 just played
    v.Position.FBoard[TSquare(3, 3)] = kBlack;
    v.Position.FBoard[TSquare(4, 4)] = kWhite;
    v.Position.FBoard[TSquare(4, 5)] = kNone;
    v.LastMove = {2, 3};
    v.LocalToMove = kWhite;
    v.Hint = {4, 5};                           // E6, empty: white's faint disc, framed
    v.Flips[TSquare(3, 3)] = {true, 9, 0.0f};  // D4 turning to black, at picture 9
    // A picture of the caller's own, not the control's buffer; it has the board's size before the
    // call, as Draw does not accept another size.
    TBitmap32 picture(kBoardPixels, kBoardPixels);
    ASSERT_TRUE(display.Draw(v, picture));
    auto shows = [&](TSquare sq, const TBitmap32& strip, int tile) {
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x)
                if (picture.Pixel(sq.Col * T + x, sq.Row * T + y) != strip.Pixel(tile * T + x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(shows({2, 3}, display.FMarkedTiles, 0)) << "last move marked black";
    EXPECT_TRUE(shows({3, 3}, display.FBlackDisks, 9)) << "the flip at its picture";
    EXPECT_TRUE(shows({4, 4}, display.FWhiteDisks, 0)) << "a resting disc";
    // The suggestion: the faint white disc in the middle, the amber frame at the edge.
    EXPECT_EQ(picture.Pixel(4 * T + 21, 5 * T + 21), display.FEmptyTiles.Pixel(2 * T + 21, 21));
    // Only a difference is asked for at the edge, so the exact colour and blending of the frame
    // can change without breaking the test; the centre must stay equal to the faint tile.
    EXPECT_NE(picture.Pixel(4 * T + 3, 5 * T + 21), display.FEmptyTiles.Pixel(2 * T + 3, 21));
    // Another phase of the same view draws another picture; the board control was never
    // touched.
    v.Flips[TSquare(3, 3)].Frame = 2;
    // The mark setting is still Shown, but a default square is no square of the board, so C4 goes
    // back to the plain black disc.
    v.LastMove = {};
    ASSERT_TRUE(display.Draw(v, picture));
    EXPECT_TRUE(shows({3, 3}, display.FBlackDisks, 2));
    EXPECT_TRUE(shows({2, 3}, display.FBlackDisks, 0)) << "no last move: no mark";
    // Both draws went into the caller's picture, and the control was not asked to repaint for
    // either.
    EXPECT_EQ(view.repaints, 0);
}

// ---- animation --------------------------------------------------------------------------

TEST(DiscFlipsTest, StepPerTickAndStartDelayInQuarterSteps) {
    // The delay is the time a disc waits before its first frame. A disc turned by a move gets a
    // longer one the nearer it lies to the new disc.
    struct Row {
        const char* name;
        uint8_t speed;
        float delay;
        std::vector<int> frames;
    };
    // Frame after each tick (0 again once the disc has landed); 13 frames, last index 12.
    const Row rows[] = {
        {"speed 1, delay 0.25 waits one tick", 1, 0.25f, {0, 1, 2, 3}},
        {"speed 1, delay 1 waits four ticks", 1, 1.0f, {0, 0, 0, 0, 1}},
        {"speed 2", 2, 0.0f, {2, 4, 6, 8, 10, 12, 0}},
        {"speed 3, delay 1 waits one tick", 3, 1.0f, {0, 4, 8, 12, 0}},
        {"speed 0 lands in the first tick", 0, 0.0f, {0}},
        {"unknown speed counts as 1", 9, 0.0f, {1, 2, 3}},
    };
    // A waiting tick takes a quarter of the step from the delay. At speed 1 the step is 1, so a
    // delay of 1 lasts four ticks; at speed 3 the step is 4 and the same delay is gone after one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TDiscFlips flips;
        std::vector<int> landed;
        flips[TSquare(1, 1)] = TDiscFlip{true, 0, row.delay};
        for (size_t t = 0; t < row.frames.size(); ++t) {
            // Advance answers whether a disc was in motion during this tick, and the tick in which
            // the last one lands still counts as true. The caller can thus draw the landed disc
            // before the animation stops.
            EXPECT_TRUE(flips.Advance(FlipStep(row.speed, 12), 12,
                                      [&](int column) { landed.push_back(column); }));
            EXPECT_EQ(flips[TSquare(1, 1)].Frame, row.frames[t]) << "tick " << t;
        }
        // The last frame, 12, is shown for a tick of its own. The next step would go past it, and
        // that is when the disc lands and its frame returns to 0, the resting picture.
        const bool down = !flips[TSquare(1, 1)].Flipping;
        // The callback gets the column of the disc, once and only at the landing; a row that ends
        // in mid-flip has not called it.
        EXPECT_EQ(landed, down ? std::vector<int>{1} : std::vector<int>{});
        // The tick after the last landing finds nothing flipping.
        if (down) { EXPECT_FALSE(flips.Advance(FlipStep(row.speed, 12), 12, nullptr)); }
    }
}

TEST(DiscFlipsTest, EveryDiscLandsOnceInBoardOrderAndWithoutTilesAfterItsDelay) {
    TDiscFlips flips;
    flips[TSquare(7, 0)] = TDiscFlip{true, 0, 1.0f};  // starts one tick later
    flips[TSquare(0, 0)] = TDiscFlip{true, 0, 0.0f};
    std::vector<int> landed;
    int ticks = 0;
    // The limit of 100 ticks keeps a disc that never lands from hanging the test; the count
    // compared below would then be wrong.
    while (flips.Advance(FlipStep(3, 12), 12, [&](int c) { landed.push_back(c); }) && ticks < 100)
        ++ticks;
    // Disc 1: frames 4, 8, 12, landed in tick 4; disc 2 lands in tick 5; tick 6 finds none.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(landed, (std::vector<int>{0, 7}));
    // Before any tiles exist (last frame -1) a delayed disc still lands at speed 0, one
    // frame a tick.
    flips[TSquare(3, 3)] = TDiscFlip{true, 0, 1.0f};
    // The step is 1 here, so four ticks use up the delay of 1 at a quarter each and the fifth
    // lands the disc. No callback is given, which Advance allows.
    for (int t = 0; t < 5; ++t) flips.Advance(FlipStep(0, -1), LastFlipFrame(-1), nullptr);
    EXPECT_FALSE(flips[TSquare(3, 3)].Flipping);
    // The last frame is held at 255 however long the strip is.
    EXPECT_EQ(LastFlipFrame(300), 255);
}

// ---- status -----------------------------------------------------------------------------

// ---- what a move shows ------------------------------------------------------------------

TEST_F(DisplayTest, APlayedMoveFlipsItsDiscsAndMarksItInTheView) {
    Build(Frames(13));
    game.FBlack.Side = kBlack;
    game.FWhite.Side = kWhite;
    game.SetTurn(kBlack);
    // Black plays A1: three whites along row 1, two down column A, one on the diagonal.
    const char* rows[8] = {".WWWB...", "WW......", "W.B.....", "B.......",
                           "........", "........", "........", "......WB"};
    // The pair in the bottom row decides who moves next. After A1 the only white disc left is G8,
    // which has no line to turn, so white passes; black can still take it from F8, so the game is
    // not over.
    EditPosition(game, [&](TPosition& pos) {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                pos.FBoard[TSquare(c, r)] = rows[r][c] == 'B'   ? kBlack
                                            : rows[r][c] == 'W' ? kWhite
                                                                : kNone;
    });
    FlipOf(TSquare(0, 0)) = TDiscFlip{true, 6, 0.0f};  // left over: the new disc rests
    window.running = true;                             // the window's timer starts with the move
    // The result Continues covers the pass as well: the turn comes back to black, which the view's
    // side to move confirms further down.
    EXPECT_EQ(game.ApplyMove(TSquare(0, 0), kBlack), TMoveResult::Continues);
    // A disc's delay is the number of turned discs beyond it in its line. In row 1 of three discs,
    // B1 waits 2, C1 waits 1 and D1 starts at once, so the flips run towards the new disc.
    const struct {
        int col, row;
        float delay;
    } flips[] = {{1, 0, 2.f}, {2, 0, 1.f}, {3, 0, 0.f}, {1, 1, 0.f}, {0, 1, 1.f}, {0, 2, 0.f}};
    for (const auto& f : flips) {
        const TDiscFlip& d = FlipOf(TSquare(f.col, f.row));
        EXPECT_TRUE(d.Flipping) << f.col << "," << f.row;
        EXPECT_EQ(d.Frame, 0);
        EXPECT_FLOAT_EQ(d.FramesLeft, f.delay) << f.col << "," << f.row;
    }
    // The played disc is put down, not turned, so the flip left on its square must be gone;
    // otherwise A1 would appear at frame 6.
    EXPECT_FALSE(FlipOf(TSquare(0, 0)).Flipping);
    EXPECT_EQ(FlipOf(TSquare(0, 0)).Frame, 0);
    EXPECT_EQ(board.View().LastMove, (TSquare{0, 0}));
    // The view holds the position after the move: white had no move, black goes on.
    EXPECT_EQ(board.View().Position.FBoard, game.Position().FBoard);
    EXPECT_EQ(board.View().Position.FSideToMove, kBlack);
    // The discs the move turned show their first picture of the flip.
    display.DrawBoard();
    // The position already has B1 black, so its colour picks the black strip and the flip picks
    // the frame, here the first one. Nothing of the old white disc is needed for drawing.
    EXPECT_TRUE(SquareShows(1, 0, display.FBlackDisks, 0));
}

TEST_F(DisplayTest, TheHoverDiscFollowsTheTurnOnlyOutsideAnimations) {
    game.FBlack.Side = kBlack;
    game.FWhite.Side = kWhite;
    game.SetTurn(kBlack);
    EXPECT_EQ(board.View().LocalToMove, kBlack);
    window.running = true;
    // The turn is white's now, but the view keeps black while the timer runs.
    game.NextPlayer();
    EXPECT_EQ(board.View().LocalToMove, kBlack);  // waits for the end of the animation
    window.running = false;
    // The first call hands the turn back to black and the second gives it to white again. Only
    // now, with no animation running, does the view take the change over.
    game.NextPlayer();
    game.NextPlayer();
    EXPECT_EQ(board.View().LocalToMove, kWhite);
}

TEST_F(DisplayTest, ANewBoardRewindsTheFlipsAndAResetOrAJumpEndsThem) {
    struct Row {
        const char* name;
        std::function<void(TGame&)> act;
        bool stillFlipping;
        bool markKept, hoverKept;
    };
    // The three ways to replace a board differ on purpose in the view. A new board sets flips back
    // to frame 0 but lets them run, a reset clears everything, and a set position ends the flips
    // yet keeps the mark and the pointer's square.
    const Row rows[] = {
        {"new board", [](TGame& g) { g.NewBoard(); }, true, false, true},
        {"reset for the menu", [](TGame& g) { g.ResetGame(); }, false, false, false},
        {"position set", [](TGame& g) { g.SetPosition(TPosition::Start(0)); }, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so the flip, the mark and the hover are set anew before each
        // act.
        FlipOf(TSquare(2, 5)) = TDiscFlip{true, 7, 1.0f};
        board.View().LastMove = TSquare{2, 5};
        board.View().Hover = TSquare{4, 4};
        row.act(game);
        EXPECT_EQ(FlipOf(TSquare(2, 5)).Flipping, row.stillFlipping);
        EXPECT_EQ(FlipOf(TSquare(2, 5)).Frame, 0);
        EXPECT_EQ(board.View().LastMove == (TSquare{2, 5}), row.markKept);
        EXPECT_EQ(board.View().Hover == (TSquare{4, 4}), row.hoverKept);
    }
}

TEST(GaugeTest, RoundsHalvesToEven) {
    struct Row {
        int black, white, percent;
    };
    // The halves are the telling cases: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
    // Rounding halves up would give 13 for the first, and 1 of 200, exactly 0.5, would show 1
    // instead of 0.
    for (const Row& r :
         {Row{1, 7, 12}, Row{3, 5, 38}, Row{5, 3, 62}, Row{7, 1, 88}, Row{1, 2, 33}, Row{2, 1, 67},
          Row{1, 1, 50}, Row{0, 64, 0}, Row{64, 0, 100}, Row{1, 199, 0}}) {
        EXPECT_EQ(GaugePercent(r.black, r.black + r.white), r.percent) << r.black << ":" << r.white;
    }
}

TEST_F(DisplayTest, UpdateStatusFillsNamesIconsScoresAndMove) {
    // The language texts are shared by the whole test program, so they are cleared before use and
    // again at the end, lest another test see these words.
    ClearLanguageTexts();
    SetLanguageText("PLAYERCOMP", "Komputer");
    SetLanguageText("MOVE", "Ruch");
    struct Row {
        const char* name;
        TPlayerKind kind;
        const char* shown;
    };
    for (const Row& row : {Row{"local", kLocal, "Ala"}, Row{"computer", kComputer, "Komputer"},
                           Row{"remote", kRemote, "@Ala"}}) {
        SCOPED_TRACE(row.name);
        game.FBlack.Kind = row.kind;
        game.FBlack.Name = Utf8ToCp1250Text("Ala");
        game.FWhite.Kind = kLocal;
        game.FWhite.Name = Utf8ToCp1250Text("Ola");
        display.UpdateStatus();
        // The kind decides the shown name: a local player's is taken as it is, a computer's is
        // replaced by the language text, and a remote one gets an @ in front.
        EXPECT_EQ(view.names[kBlack], row.shown);
        EXPECT_EQ(view.names[kWhite], "Ola");
        EXPECT_EQ(view.icons[kBlack], row.kind);
        EXPECT_EQ(view.icons[kWhite], kLocal);
    }
    // Empty board: names only.
    EXPECT_EQ(view.gauge, -1);
    // Like the gauge, the move text still has its starting value: with no discs on the board
    // UpdateStatus stops after the names and icons.
    EXPECT_EQ(view.turn, "");

    EditPosition(game, [&](TPosition& pos) { pos.FBoard[TSquare(0, 0)] = kBlack; });
    for (int i = 1; i < 8; ++i)
        EditPosition(game, [&](TPosition& pos) { pos.FBoard[TSquare(i, 0)] = kWhite; });
    game.FBlack.Side = kBlack;
    game.FWhite.Side = kWhite;
    EditPosition(game, [&](TPosition& pos) {
        pos.FSideToMove = kWhite;
        pos.FMoveCount = 11;
    });
    display.UpdateStatus();
    // One black disc against seven white is 12.5 percent, rounded to the even 12.
    EXPECT_EQ(view.gauge, 12);
    // The marker's x follows the side to move: 477 for white, and 400 for black after the next
    // edit.
    EXPECT_EQ(view.marker, 477);
    EXPECT_EQ(view.points[kBlack], "01");
    EXPECT_EQ(view.points[kWhite], "07");
    // The text counts the move about to be made: 11 moves were played, so it shows 12.
    EXPECT_EQ(view.turn, "Ruch: 12");
    EditPosition(game, [&](TPosition& pos) { pos.FSideToMove = kBlack; });
    display.UpdateStatus();
    EXPECT_EQ(view.marker, 400);
    ClearLanguageTexts();
}

// ---- the board at the screen's pixels ---------------------------------------------------

// The scale-1 pictures and, for white of set 0 only, a 2x picture of its own colour: the
// other pictures are enlarged.
constexpr TColor32 kFineWhite = Color32(250, 240, 10);

TEST_F(DisplayTest, ScreenTilesTakeTheScaledPictureOrEnlargeTheScaleOneOne) {
    std::vector<TPic> pics = MakeGraphics({});
    // The 2x frames are 82 pixels wide, twice 41, and in a colour no scale-1 picture has. A tile
    // that shows it cannot have been enlarged.
    pics.push_back(SolidStrip("game_disk_white_0@2x", 13, 82, 82, [](int) { return kFineWhite; }));
    FillCollection(display.Graphics().Items, pics);
    display.BuildBackgrounds();
    EXPECT_EQ(display.PixelScale(), 1);
    EXPECT_TRUE(display.ScreenTiles().WhiteDisks.Empty()) << "nothing built at scale 1";

    display.SetPixelScale(2);
    const TScreenTiles& t = display.ScreenTiles();
    ASSERT_EQ(t.Scale, 2);
    // Pairs each strip at the screen's scale with its scale-1 partner. The tile counts are three
    // picture tiles and a custom one, 13 frames for each colour, three empty tiles and two marked
    // ones.
    struct Row {
        const char* name;
        const TBitmap32& fine;
        const TBitmap32& one;
        int tiles;
    };
    for (const Row& row : {Row{"backgrounds", t.Backgrounds, display.FBackgrounds, 4},
                           Row{"white", t.WhiteDisks, display.FWhiteDisks, 13},
                           Row{"black", t.BlackDisks, display.FBlackDisks, 13},
                           Row{"empty", t.EmptyTiles, display.FEmptyTiles, 3},
                           Row{"marked", t.MarkedTiles, display.FMarkedTiles, 2}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.fine.Width(), 2 * T * row.tiles);
        EXPECT_EQ(row.fine.Height(), 2 * T);
        EXPECT_EQ(row.one.Width(), T * row.tiles) << "the 43 x 43 tiles stay as they are";
    }
    // White comes from its own 2x picture; black, drawn only at scale 1, enlarged: inside
    // its disc the same colour; the square around both at the background's place.
    EXPECT_EQ(t.WhiteDisks.Pixel(2 * 21, 2 * 21), kFineWhite);
    // Point (21, 21) at scale 1 is (42, 42) at scale 2. The pictures are flat, so enlarging them
    // must not change the colour inside the disc.
    EXPECT_EQ(t.BlackDisks.Pixel(2 * 21, 2 * 21), display.FBlackDisks.Pixel(21, 21));
    EXPECT_EQ(t.BlackDisks.Pixel(2 * 43 * 3 + 60, 60), display.FBlackDisks.Pixel(43 * 3 + 30, 30));
    // The custom tile follows the scale-1 reference: the same colour where tile 0 is flat.
    EXPECT_EQ(t.Backgrounds.Pixel(2 * 43 * 3 + 2, 2), display.FBackgrounds.Pixel(43 * 3 + 1, 1));

    // Going back to scale 1 drops the finer tiles, as the normal ones then serve for both.
    display.SetPixelScale(1);
    EXPECT_TRUE(display.ScreenTiles().WhiteDisks.Empty());
}

TEST_F(DisplayTest, DrawBoardAlsoDrawsTheBoardAtTheScreensPixels) {
    display.SetPixelScale(3);  // before the tiles: built with them
    Build();
    // The position and the view together use every strip that a board at rest needs: black and
    // white discs, a marked last move, a faint hover disc and plain squares.
    EditPosition(game, [&](TPosition& pos) {
        pos.FBoard[TSquare(0, 0)] = kBlack;
        pos.FBoard[TSquare(1, 0)] = kWhite;
    });
    board.View().LastMove = {1, 0};
    board.View().LastMoveMark = TLastMoveMark::Shown;
    board.View().LocalToMove = kBlack;
    board.View().Hover = {2, 2};
    board.View().Cursor = {5, 5};
    display.DrawBoard();
    // The screen picture started empty, so its size shows that the renderer made it: three screen
    // pixels for each board pixel.
    ASSERT_EQ(view.screen.Width(), 3 * kBoardPixels);
    ASSERT_EQ(view.screen.Height(), 3 * kBoardPixels);
    // Every square shows the tile of the same state as at scale 1: the synthetic pictures
    // are flat, so the middle of each third of a square has the scale-1 colour there.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            for (int y : {10, 21, 30})
                for (int x : {10, 21, 30}) {
                    SCOPED_TRACE(testing::Message()
                                 << "square " << c << "," << r << " at " << x << "," << y);
                    const int px = c * T + x, py = r * T + y;
                    // Each board pixel becomes a block of 3 x 3, and 3 * px + 1 is the middle of
                    // that block, away from any smoothing at its border. The sampled points also
                    // stay clear of the cursor's ring, which lies near the edge of its square.
                    EXPECT_EQ(view.screen.Pixel(3 * px + 1, 3 * py + 1), view.buffer.Pixel(px, py));
                }
    // The cursor's frame is drawn at the screen's pixels too: on its ring at both scales.
    EXPECT_NE(view.buffer.Pixel(5 * T + 21, 5 * T + 3), view.buffer.Pixel(5 * T + 21, 5 * T + 21));
    // The ring runs through row 3 of the square, so that point must differ from the square's
    // centre. In the screen picture the same row is 3 * 3 + 1 = 10 pixels down.
    EXPECT_NE(view.screen.Pixel(3 * (5 * T + 21), 3 * (5 * T + 3) + 1),
              view.screen.Pixel(3 * (5 * T + 21), 3 * (5 * T + 21)));
}

TEST_F(DisplayTest, APictureMissingAtTheScaleLeavesTheBoardAtScaleOne) {
    display.SetPixelScale(2);
    Build();
    // The tiles for scale 2 are already built when the mark disappears, so only the next change of
    // scale can notice it.
    FillCollection(display.Graphics().Items, MakeGraphics(Leaving("game_disk_marked")));
    display.SetPixelScale(3);
    // The fallback is scale 1, not the scale used before: a board with some tiles at the new scale
    // and some at the old one is never kept.
    EXPECT_EQ(display.PixelScale(), 1);
    EXPECT_TRUE(display.ScreenTiles().WhiteDisks.Empty());
}

// ---- loading ----------------------------------------------------------------------------

class LoadDataTest : public DisplayTest {
protected:
    void SetUp() override {
        // The base fixture comes first, since LoadData needs the control to pass on the window's
        // size.
        DisplayTest::SetUp();
        fs::create_directories(dir / "Data");
        // The program folder is shared by all tests and is joined to file names as plain text, so
        // it ends in a slash. TearDown takes it back, or later tests would look in this folder.
        SetProgramFolder(dir.string() + "/");
        TPic mainPic{"main", TBitmap32(566, 410)};
        // The half-transparent alpha is there to be removed: the loading test expects the same
        // colour fully opaque.
        mainPic.Pixels.Clear(Color32(1, 2, 3, 128));
        TPic popupPic{"popup", TBitmap32(400, 287)};
        popupPic.Pixels.Clear(Color32(4, 5, 6));
        WriteCollection(dir / "Data/quorvel.dat", {mainPic, popupPic});
    }
    void TearDown() override { SetProgramFolder(""); }

    // The folder has to stand before dir, which is a reference to a value inside it.
    TempFolder folder;
    const fs::path& dir = folder.Dir();
};

TEST_F(LoadDataTest, LoadsBackgroundsAndTiles) {
    WriteCollection(dir / "Data/graphics.dat", MakeGraphics({}));
    ASSERT_TRUE(display.LoadData());
    EXPECT_EQ(display.MainBackground().Width(), 566);
    EXPECT_EQ(display.MainBackground().Pixel(0, 0), Color32(1, 2, 3));  // opaque
    EXPECT_EQ(display.PopupBackground().Height(), 287);
    EXPECT_EQ(display.SkinList().Items.Count(), 0);
    // The client size is that of the main background, so the window follows the picture and not a
    // fixed number.
    EXPECT_EQ(view.clientW, 566);
    EXPECT_EQ(view.clientH, 410);
    EXPECT_EQ(display.BackgroundCount(), 4);
    EXPECT_EQ(display.LastFrameIndex(), 12);
    // The collection remains filled after the tiles are built, so they can be built again for
    // other settings or another scale without reading the file.
    EXPECT_GE(display.Graphics().Items.PictureIndex("game_disk_marked"), 0);
}

TEST_F(LoadDataTest, FailsOnAnyMissingPart) {
    struct Row {
        const char* name;
        std::string leave;
        int diskIndex;
        bool graphicsFile;
    };
    // The black picture of set 2 is missing while set 0 is in use, and loading still fails: all
    // three sets must be complete, because the player can switch between them. Set number 3 fails
    // although every picture is there.
    const Row rows[] = {
        {"a disc set is missing", "game_disk_black_2", 0, true},
        {"the shadow is missing", "game_disk_shadow", 0, true},
        {"the mark is missing", "game_disk_marked", 0, true},
        {"the backgrounds are missing", "game_back", 0, true},
        {"disc set number beyond the sets", "", 3, true},
        {"no graphics file", "", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The file of the row before is removed first; without this the last row would find a
        // complete set on disc and load it.
        fs::remove(dir / "Data/graphics.dat");
        if (row.graphicsFile)
            WriteCollection(dir / "Data/graphics.dat", MakeGraphics(Leaving(row.leave)));
        game.Settings().FDiskIndex = uint8_t(row.diskIndex);
        EXPECT_FALSE(display.LoadData());
    }
    // Everything else is put right again, so this last failure can only come from the missing file
    // with the main and popup backgrounds.
    game.Settings().FDiskIndex = 0;
    fs::remove(dir / "Data/quorvel.dat");
    WriteCollection(dir / "Data/graphics.dat", MakeGraphics({}));
    EXPECT_FALSE(display.LoadData());
}

}  // namespace

// A skin that brings board pictures of its own: they replace those of graphics.dat while it
// is in use, and its legal-move mark shows on every move of a local player to move.
TEST_F(LoadDataTest, ASkinsOwnBoardPicturesAndItsLegalMoveMark) {
    WriteCollection(dir / "Data/graphics.dat", MakeGraphics({}));
    ASSERT_TRUE(display.LoadData());
    // Kept for the end of the test, where the skin without board pictures must bring exactly this
    // colour back.
    const TColor32 plainSquare = display.FEmptyTiles.Pixel(21, 21);

    constexpr TColor32 kSkinSquare = Color32(20, 90, 160), kLegal = Color32(255, 255, 255);
    // One tile wide, so the skin's strip has a single picture tile.
    TPic back{"game_back", TBitmap32(T, T)};
    back.Pixels.Clear(kSkinSquare);
    TPic legal{"game_legal_move", TBitmap32(T, T)};
    for (int y = 17; y < 26; ++y)
        for (int x = 17; x < 26; ++x) legal.Pixels.SetPixel(x, y, kLegal);
    TPic mainPic{"main", TBitmap32(566, 410)}, popupPic{"popup", TBitmap32(400, 287)};
    // This skin brings a background and a legal-move mark but no discs, so the discs on the board
    // have to come from graphics.dat.
    WriteCollection(dir / "Contrast.qsk", {mainPic, popupPic, back, legal});
    WriteCollection(dir / "Plain.qsk", {mainPic, popupPic});

    display.LoadSkinBoard((dir / "Contrast.qsk").string());
    EXPECT_EQ(display.FEmptyTiles.Pixel(21, 21), kSkinSquare);
    game.FBlack.Kind = kLocal;
    game.FWhite.Kind = kComputer;
    game.FBlack.Side = kBlack;
    game.FWhite.Side = kWhite;
    // NewBoard puts the four opening discs down; the side to move is then set by hand, and
    // FollowPlayer makes the view see black as the local player.
    game.NewBoard();
    EditPosition(game, [&](TPosition& pos) { pos.FSideToMove = kBlack; });
    board.FollowPlayer();
    display.DrawBoard();
    // Black's four opening moves are marked; other empty squares are plain.
    for (const TSquare& sq : kAllSquares) {
        if (game.Position().FBoard[sq] != kNone) continue;
        SCOPED_TRACE(testing::Message() << "square " << sq.Col << "," << sq.Row);
        const bool isLegal = game.Position().IsLegal(sq, kBlack);
        // Compares both ways at once: a legal square must show the mark at its centre, (21, 21),
        // which lies inside the painted block from 17 to 25, and any other empty square must not.
        EXPECT_EQ(view.buffer.Pixel(sq.Col * T + 21, sq.Row * T + 21) == kLegal, isLegal);
    }
    // The computer to move: no marks.
    EditPosition(game, [&](TPosition& pos) { pos.FSideToMove = kWhite; });
    board.FollowPlayer();
    display.DrawBoard();
    // Here the squares with discs are checked too: no disc or square colour used in this test is
    // pure white, so a match could only be the mark.
    for (const TSquare& sq : kAllSquares)
        EXPECT_NE(view.buffer.Pixel(sq.Col * T + 21, sq.Row * T + 21), kLegal);

    // A skin without board pictures brings back those of graphics.dat.
    display.LoadSkinBoard((dir / "Plain.qsk").string());
    EXPECT_EQ(display.FEmptyTiles.Pixel(21, 21), plainSquare);
}
