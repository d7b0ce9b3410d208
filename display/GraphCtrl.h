#pragma once
// The board renderer: builds the board tiles from the pictures of graphics.dat, draws the
// board into the board control's buffer, runs the flip animation and fills the status
// area of the main window. One instance lives for the whole run.
#include <cstdint>
#include <string>

#include "Bitmap32.h"
#include "DiscFlips.h"
#include "G32ImageList.h"
#include "GameCtrl.h"
#include "GameHost.h"
#include "GameListener.h"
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
};

// Subscribed to the game, it shows each move: the flips start and the placed disc is
// marked when the move is played, the hover disc follows the turn outside animations, and
// the board and the status are drawn once the turn has settled.
class TDisplay : public IGameDisplay, public IGameListener {
public:
    explicit TDisplay(TGame& game);
    ~TDisplay() override;
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    // The game whose board and status are drawn: the running game, or a replay's own game
    // while it is shown. Its reports reach the renderer through its listener list.
    void Show(TGame& game) { game_ = &game; }
    const TGame& Shown() const { return *game_; }

    // Collaborators; each may be absent (then what it would do is skipped).
    void SetWindow(IGameWindow* window) { window_ = window; }  // timer, disc sound
    // Told when the animation ends (the turn control).
    void SetAnimationListener(IAnimationListener* listener) { animationListener_ = listener; }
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

    // IGameDisplay
    void DrawBoard() override;
    void UpdateStatus() override;
    void UpdateHoverDisk() override;

    // IGameListener
    void BoardStarted() override;
    void BoardCleared() override;
    void PositionSet() override { flips_.Clear(); }
    void MovePlayed(TSquare square, TSide side, const TFlips& flipped) override;
    void TurnChanged(TSide side) override;
    void MoveDone(TSquare square, TSide side) override;

    // One step of the flip animation (the 26 ms animation timer).
    void AnimationTick();
    // The flip animation of a square.
    TDiscFlip& Flip(TSquare sq) { return flips_[sq]; }
    const TDiscFlip& Flip(TSquare sq) const { return flips_[sq]; }
    void ClearFlips() { flips_.Clear(); }

    int BackgroundCount() const;  // custom tile included
    int LastFrameIndex() const;   // frames of the disc set - 1; -1 before the first build
    // Size target to 43 x 43 and copy the tile into it; an index without a tile gives a
    // transparent tile.
    void GetBackgroundTile(int index, TBitmap32& target) const;
    void GetDiskSetPreview(int index, TBitmap32& target) const;
    TBitmap32& MainBackground() { return FMainBackground; }
    TBitmap32& PopupBackground() { return FPopupBackground; }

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
    TSquare FHoverPos;         // (-1, -1) for none
    TSide FHoverDisk = kNone;  // the faint disc of the hover square
    TSquare FLastMovePos;      // (-1, -1) for none
    // The keyboard cursor and a suggested move, framed over their squares; an empty
    // suggested square also shows the faint disc of the hover square. (-1, -1) for none.
    TSquare FCursorPos;
    TSquare FHintPos;

private:
    // The tile FBackgroundIndex shows; tile 0 when the index lies beyond the strip.
    int SquareTileIndex() const;

    TGame* game_;
    IGameWindow* window_ = nullptr;
    IAnimationListener* animationListener_ = nullptr;
    TG32ImageList graphics_;
    TG32ImageList skinList_;
    TDiscFlips flips_;
};

// Copies tile `tile` (43 x 43 at x = 43 * tile) of strip into dst at (x, y), replacing
// pixels. False, with nothing copied, when the tile or the target square is not inside.
bool CopyTile(const TBitmap32& strip, int tile, TBitmap32& dst, int x, int y);

// round(part / total * 100) with halves to even; total > 0.
int GaugePercent(int part, int total);
