#pragma once
// The board renderer: builds the board tiles from the pictures of graphics.dat, draws a
// board view (TBoardView) into the board control's buffer and fills the status area of the
// main window from the game it shows. It keeps no state of the board: whoever owns a view
// updates it and has it drawn. One instance lives for the whole run.
#include <cstdint>
#include <string>

#include "Bitmap32.h"
#include "BoardView.h"
#include "G32ImageList.h"
#include "GameBoardView.h"
#include "GameCtrl.h"
#include "ScaledArt.h"
#include "UiText.h"

// The main window's status controls and board control, as the renderer fills them.
class IStatusView {
public:
    virtual ~IStatusView() = default;
    // Texts are Windows-1250.
    virtual void SetPlayerName(TSide side, const TUiText& text) = 0;
    // Clears the side's icon, then shows the image of `kind` in the player-kind list
    // imPlayerType.
    virtual void SetPlayerKindIcon(TSide side, TPlayerKind kind) = 0;
    virtual void SetGauge(int percent) = 0;
    virtual void SetActivePlayerLeft(int x) = 0;  // 400 black, 477 white
    virtual void SetPoints(TSide side, const TUiText& text) = 0;
    virtual void SetGameTurn(const TUiText& text) = 0;
    virtual void SetClientSize(int w, int h) = 0;
    // The board control's 344 x 344 off-screen buffer, and its immediate repaint.
    virtual TBitmap32& BoardBuffer() = 0;
    virtual void RepaintBoard() = 0;
    // The board at the screen's pixels, (344 x scale) square, which the control shows
    // instead of BoardBuffer() while the renderer's pixel scale is above 1; nullptr where
    // the control has none.
    virtual TBitmap32* ScreenBoardBuffer() { return nullptr; }
};

// The board's tiles at a pixel scale above 1 (43 x scale device pixels a square), built
// for a screen whose device pixel ratio is above 1.
struct TScreenTiles {
    int Scale = 1;
    TBitmap32 Backgrounds, WhiteDisks, BlackDisks, EmptyTiles, MarkedTiles, LegalTile;
};

class TDisplay {
public:
    // `game` gives the settings (disc set, squares, marks) and is the status shown until a
    // board is.
    explicit TDisplay(TGame& game);
    ~TDisplay();
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    // The board the user looks at: the running game's, or a replay's own while it shows;
    // nullptr for none (nothing is drawn then). DrawBoard draws its view and UpdateStatus
    // the status of its game; the renderer only reads it.
    void Show(const TGameBoardView* board) { shown_ = board; }
    // The game whose position and status show.
    const TGame& Shown() const { return shown_ ? shown_->Game() : *game_; }

    void SetBoardControl(IStatusView* control) { FBoardControl = control; }

    // The board graphics ("graphics.dat") and the scratch list skin files are read into.
    TG32ImageList& Graphics() { return graphics_; }
    const TG32ImageList& Graphics() const { return graphics_; }
    TG32ImageList& SkinList() { return skinList_; }

    // Reads quorvel.dat and graphics.dat from the data folder and builds every tile. Catches every failure and returns false.
    bool LoadData();
    // Rebuild the tiles from Graphics(); throw EPictureCollectionError when a picture
    // is missing (LoadData catches it, other callers must too).
    void BuildBackgrounds();
    void BuildCustomBackground();
    void BuildDiskImages();

    // The board at the screen's pixels: `scale` (1, 2 or 3) device pixels for each pixel of
    // the 344 x 344 board. Above 1 every tile is built a second time from the pictures drawn
    // at that scale ("name@2x", or the scale-1 picture enlarged smoothly), and DrawBoard
    // also fills the board control's ScreenBoardBuffer(). The 43 x 43 tiles stay as they
    // are. Builds at once when the graphics are loaded; a missing picture leaves scale 1.
    void SetPixelScale(int scale);
    int PixelScale() const { return screen_.Scale; }
    const TScreenTiles& ScreenTiles() const { return screen_; }

    // The shown board into the board control (at the screen's pixels as well, where the
    // pixel scale is above 1) and its immediate repaint; nothing without a board or a
    // control, and no repaint when a tile is missing.
    void DrawBoard();
    // `view` into `target`, a 344 x 344 board picture or one `scale` times that size, with
    // the tiles of that scale. False when a tile is missing (what was drawn so far stays).
    bool Draw(const TBoardView& view, TBitmap32& target, int scale = 1) const;
    // The names, kind icons, points, gauge, marker and move number of the shown game.
    void UpdateStatus();

    int BackgroundCount() const;  // custom tile included
    int LastFrameIndex() const;   // frames of the disc set - 1; -1 before the first build
    // Size target to 43 x 43 and copy the tile into it; an index without a tile gives a
    // transparent tile.
    void GetBackgroundTile(int index, TBitmap32& target) const;
    void GetDiskSetPreview(int index, TBitmap32& target) const;
    TBitmap32& MainBackground() { return FMainBackground; }
    TBitmap32& PopupBackground() { return FPopupBackground; }
    // The two backgrounds drawn at scales 2 and 3, where the skin has them.
    TScaledBackground& ScaledMainBackground() { return mainScaled_; }
    TScaledBackground& ScaledPopupBackground() { return popupScaled_; }
    // Takes both backgrounds and their scaled forms out of a skin's pictures ("main",
    // "popup"); throws EPictureCollectionError when one of the two is missing.
    void LoadBackgrounds(const TPictureCollection& skin);
    // Board pictures a skin file brings with it under the names of graphics.dat
    // ("game_back", "game_disk_marked", ...), and "game_legal_move", a mark the board
    // then shows on every legal move of a local player: looked up before graphics.dat's
    // while the skin is in use; the tiles are built again when the board pictures changed.
    // A reader that takes only "main" and "popup" from a skin never sees them. Nothing is
    // kept from a file without such pictures.
    void LoadSkinBoard(const std::string& path);

    // "game_disk_black_%d" or "game_disk_white_%d" of FDiskIndex.
    std::string DiskPictureName(TSide side) const;
    static std::string DiskSetPictureName(TSide side, int set);

    // ---- fields, in declaration order -------------------------------------------
    TBitmap32 FBackgrounds;  // n tiles of "game_back", then the custom-colour tile
    TBitmap32 FWhiteDisks;   // one tile per animation frame
    TBitmap32 FBlackDisks;
    TBitmap32 FEmptyTiles;       // 0 empty, 1 faint black disc, 2 faint white disc
    TBitmap32 FDiskSetPreviews;  // one per disc set 0..2
    TBitmap32 FMarkedTiles;      // 0 marked black, 1 marked white
    TBitmap32 FMainBackground;   // opaque
    TBitmap32 FPopupBackground;  // opaque
    IStatusView* FBoardControl = nullptr;

private:
    // The tile FBackgroundIndex shows; tile 0 when the index lies beyond the strip.
    int SquareTileIndex() const;
    void BuildScreenTiles();
    // The 64 squares of `view` and its frames into `buffer` from strips of `tile`-pixel
    // tiles; false when a tile is missing.
    bool DrawSquares(const TBoardView& view, TBitmap32& buffer, int scale, const TBitmap32& white,
                     const TBitmap32& black, const TBitmap32& empty, const TBitmap32& marked,
                     const TBitmap32& legal) const;
    // The board pictures at `scale`: the skin's own where it brought them, else those of
    // graphics.dat.
    TScaledPictures BoardPictures(int scale) const;

    TGame* game_;
    const TGameBoardView* shown_ = nullptr;
    TG32ImageList graphics_;
    TG32ImageList skinList_;
    TScaledBackground mainScaled_;
    TScaledBackground popupScaled_;
    TScreenTiles screen_;
    TG32ImageList skinBoard_;  // the skin's own board pictures; empty for most skins
    TBitmap32 legalTile_;      // the square with the legal-move mark, where there is one
};

// Copies tile `tile` (43 x 43 at x = 43 * tile) of strip into dst at (x, y), replacing
// pixels. False, with nothing copied, when the tile or the target square is not inside.
bool CopyTile(const TBitmap32& strip, int tile, TBitmap32& dst, int x, int y);
// The same with tiles of `size` x `size` pixels.
bool CopyTile(const TBitmap32& strip, int tile, int size, TBitmap32& dst, int x, int y);

// round(part / total * 100) with halves to even; total > 0.
int GaugePercent(int part, int total);
