#include "GraphCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "BoardMarks.h"
#include "Folders.h"
#include "LangText.h"

namespace {

constexpr int kTile = kSquareSize;  // 43

const char* SideWord(TSide side) { return side == kBlack ? "black" : "white"; }

// The shadow frame under disc frame i: 0, 1, ... 13 and back down to 0 at i = 26.
int ShadowFrame(int i) { return 13 - std::abs(13 - i); }

void Blend(TBitmap32& src, TBitmap32& dst, int x, int y, uint8_t opacity = 255) {
    src.DrawMode = TDrawMode::Blend;
    src.MasterAlpha = opacity;
    src.DrawTo(dst, x, y);
    src.MasterAlpha = 255;
}

void BlendRect(TBitmap32& src, TBitmap32& dst, int x, int y, const TRect32& rect) {
    src.DrawMode = TDrawMode::Blend;
    src.MasterAlpha = 255;
    src.DrawTo(dst, x, y, rect);
}

}  // namespace

bool CopyTile(const TBitmap32& strip, int tile, TBitmap32& dst, int x, int y) {
    if (tile < 0 || strip.Height() < kTile || tile >= strip.Width() / kTile) return false;
    if (x < 0 || y < 0 || x + kTile > dst.Width() || y + kTile > dst.Height()) return false;
    const int sx = tile * kTile;
    for (int row = 0; row < kTile; ++row)
        std::memcpy(dst.ScanLine(y + row) + x, strip.ScanLine(row) + sx, kTile * sizeof(TColor32));
    return true;
}

int GaugePercent(int part, int total) {
    const long long num = 100LL * part;
    long long q = num / total;
    const long long twiceRest = 2 * (num % total);
    if (twiceRest > total || (twiceRest == total && (q & 1))) ++q;
    return static_cast<int>(q);
}

TDisplay::TDisplay(TGame& game) : game_(&game) {}

TDisplay::~TDisplay() = default;

std::string TDisplay::DiskSetPictureName(TSide side, int set) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "game_disk_%s_%d", SideWord(side), set);
    return buf;
}

std::string TDisplay::DiskPictureName(TSide side) const {
    return DiskSetPictureName(side, game_->Settings().FDiskIndex);
}

int TDisplay::BackgroundCount() const { return FBackgrounds.Width() / kTile; }

int TDisplay::LastFrameIndex() const { return FWhiteDisks.Width() / kTile - 1; }

int TDisplay::SquareTileIndex() const {
    const int index = game_->Settings().FBackgroundIndex;
    return index < BackgroundCount() ? index : 0;
}

void TDisplay::GetBackgroundTile(int index, TBitmap32& target) const {
    target.SetSize(kTile, kTile);
    CopyTile(FBackgrounds, index, target, 0, 0);
}

void TDisplay::GetDiskSetPreview(int index, TBitmap32& target) const {
    target.SetSize(kTile, kTile);
    CopyTile(FDiskSetPreviews, index, target, 0, 0);
}

bool TDisplay::LoadData() {
    try {
        const std::string folder = DataFolder();
        // The default skin: the two window backgrounds.
        TPictureCollection& skin = skinList_.Items;
        skin.LoadFile(folder + "quorvel.dat");
        skin.FindPicture("main").CopyToBitmap(FMainBackground);
        skin.FindPicture("popup").CopyToBitmap(FPopupBackground);
        skin.Clear();
        // The board graphics: squares, discs, shadows and marks.
        graphics_.Items.LoadFile(folder + "graphics.dat");
        // The main window keeps the size of the skin picture.
        if (FBoardControl) FBoardControl->SetClientSize(566, 410);
        // Every tile, built from the pictures just read.
        BuildBackgrounds();
        return true;
    } catch (...) {
        skinList_.Items.Clear();
        return false;
    }
}

void TDisplay::BuildBackgrounds() {
    const TPictureCollectionItem& back = graphics_.Items.FindPicture("game_back");
    // The strip holds as many tiles as the picture is wide, and one custom tile.
    const int n = back.PictureWidth() / kTile;
    FBackgrounds.SetSize(kTile * (n + 1), kTile);
    // The picture at (0, 0); whatever lies outside the strip is cut off.
    TBitmap32 scratch;
    back.CopyToBitmap32(scratch);
    scratch.DrawMode = TDrawMode::Opaque;
    scratch.DrawTo(FBackgrounds, 0, 0);
    // The custom-colour tile, then the disc tiles.
    BuildCustomBackground();
    BuildDiskImages();
}

void TDisplay::BuildCustomBackground() {
    const int last = BackgroundCount() - 1;
    if (last < 0) return;
    // The custom colour, and the reference pixel inside tile 0.
    const THSL custom = RGBToHSL(game_->Settings().FBackgroundColor);
    const double refL = RGBToHSL(FBackgrounds.Pixel(1, 1)).L;
    // Tile 0 in the custom hue and saturation, its lightness shifted.
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const double l =
                std::clamp(RGBToHSL(FBackgrounds.Pixel(x, y)).L - refL + custom.L, 0.0, 1.0);
            FBackgrounds.SetPixel(kTile * last + x, y, HSLToRGB(custom.H, custom.S, l));
        }
    }
}

void TDisplay::BuildDiskImages() {
    const TPictureCollection& pics = graphics_.Items;
    const TPictureCollectionItem& white = pics.FindPicture(DiskPictureName(kWhite));
    const TPictureCollectionItem& black = pics.FindPicture(DiskPictureName(kBlack));
    const TPictureCollectionItem& shadowPic = pics.FindPicture("game_disk_shadow");
    const TPictureCollectionItem& markPic = pics.FindPicture("game_disk_marked");
    const TPictureCollectionItem* setWhite[3];
    const TPictureCollectionItem* setBlack[3];
    for (int k = 0; k < 3; ++k) {
        setWhite[k] = &pics.FindPicture(DiskSetPictureName(kWhite, k));
        setBlack[k] = &pics.FindPicture(DiskSetPictureName(kBlack, k));
    }
    const int frames = white.FrameCount();

    // One tile per animation frame in each disc strip, three empty and two marked tiles.
    FWhiteDisks.SetSize(kTile * frames, kTile);
    FBlackDisks.SetSize(kTile * frames, kTile);
    FEmptyTiles.SetSize(3 * kTile, kTile);
    FMarkedTiles.SetSize(2 * kTile, kTile);

    // Scratch bitmaps: the square is copied, shadow and disc are blended. A CopyFrame
    // that finds no such frame leaves the previous content, which is drawn again.
    TBitmap32 square, shadow, disc;
    GetBackgroundTile(SquareTileIndex(), square);
    square.DrawMode = TDrawMode::Opaque;

    // One tile per animation frame: square, shadow, disc.
    auto buildStrip = [&](TBitmap32& strip, const TPictureCollectionItem& pic) {
        for (int i = 0; i < frames; ++i) {
            square.DrawTo(strip, kTile * i, 0);
            shadowPic.CopyFrame(shadow, ShadowFrame(i));
            Blend(shadow, strip, kTile * i, 0);
            pic.CopyFrame(disc, i);
            Blend(disc, strip, kTile * i + 1, 1);
        }
    };
    buildStrip(FWhiteDisks, white);
    buildStrip(FBlackDisks, black);

    // Previews: left half of the white disc, right half of the black one.
    FDiskSetPreviews.SetSize(3 * kTile, kTile);
    for (int k = 0; k < 3; ++k) {
        square.DrawTo(FDiskSetPreviews, kTile * k, 0);
        setWhite[k]->CopyFrame(disc, 0);
        BlendRect(disc, FDiskSetPreviews, kTile * k + 2, 1, TRect32{0, 0, 20, 40});
        setBlack[k]->CopyFrame(disc, 0);
        BlendRect(disc, FDiskSetPreviews, kTile * k + 22, 1, TRect32{20, 0, 40, 40});
    }

    // Empty squares, plain and with a faint disc and shadow.
    for (int t = 0; t < 3; ++t) square.DrawTo(FEmptyTiles, kTile * t, 0);
    constexpr uint8_t kFaint = 150;
    shadowPic.CopyFrame(shadow, 1);
    Blend(shadow, FEmptyTiles, kTile, 0, kFaint);
    black.CopyFrame(disc, 0);
    Blend(disc, FEmptyTiles, kTile + 1, 1, kFaint);
    Blend(shadow, FEmptyTiles, 2 * kTile, 0, kFaint);
    white.CopyFrame(disc, 0);
    Blend(disc, FEmptyTiles, 2 * kTile + 1, 1, kFaint);

    // Resting discs with the mark over them, no shadow.
    square.DrawTo(FMarkedTiles, 0, 0);
    square.DrawTo(FMarkedTiles, kTile, 0);
    black.CopyFrame(disc, 0);
    Blend(disc, FMarkedTiles, 1, 1);
    markPic.CopyToBitmap32(disc);
    Blend(disc, FMarkedTiles, 1, 1);
    white.CopyFrame(disc, 0);
    Blend(disc, FMarkedTiles, kTile + 1, 1);
    markPic.CopyToBitmap32(disc);
    Blend(disc, FMarkedTiles, kTile + 1, 1);
}

void TDisplay::DrawBoard() {
    if (FBoardControl == nullptr) return;
    TBitmap32& buffer = FBoardControl->BoardBuffer();
    // A tile that does not exist stops the drawing; what was drawn so far stays.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const TSquare here{c, r};
            const TSide color = game_->Position().FBoard[here];
            const TDiscFlip& flip = flips_[here];
            const int x = c * kTile, y = r * kTile;
            bool ok;
            if (flip.Flipping && color != kNone) {
                ok =
                    CopyTile(color == kBlack ? FBlackDisks : FWhiteDisks, flip.Frame, buffer, x, y);
            } else {
                if (color == kBlack) ok = CopyTile(FBlackDisks, 0, buffer, x, y);
                else if (color == kWhite) ok = CopyTile(FWhiteDisks, 0, buffer, x, y);
                else
                    ok = CopyTile(FEmptyTiles,
                                  here == FHoverPos || here == FHintPos ? SideByte(FHoverDisk) : 0,
                                  buffer, x, y);
                if (ok && game_->Settings().FShowMarks && here == FLastMovePos && color != kNone)
                    ok = CopyTile(FMarkedTiles, color == kBlack ? 0 : 1, buffer, x, y);
            }
            if (!ok) return;
        }
    }
    DrawSquareFrame(buffer, FHintPos, kHintFrame);
    DrawSquareFrame(buffer, FCursorPos, kCursorFrame);
    FBoardControl->RepaintBoard();
}

void TDisplay::AnimationTick() {
    // How far a disc turns per tick follows the animation speed: all at once, or one,
    // two or four frames.
    const int last = LastFrameIndex();
    int step;
    switch (game_->Settings().FAnimationSpeed) {
        case 0:
            step = std::max(last + 1, 1);
            break;  // at least 1, so delays run out
        case 2:
            step = 2;
            break;
        case 3:
            step = 4;
            break;
        default:
            step = 1;
            break;
    }
    // Advance every flipping disc; the start delay counts in quarter steps.
    // Frame is a byte: a strip longer than 256 frames ends at frame 255.
    const int lastFrame = std::min(last, 255);
    bool running = false;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            TDiscFlip& cell = flips_[TSquare{c, r}];
            if (!cell.Flipping) continue;
            running = true;
            int frame = cell.Frame;
            if (cell.FramesLeft > 0) cell.FramesLeft -= static_cast<float>(step) / 4.0f;
            else frame += step;
            if (frame > lastFrame) {
                cell.Flipping = false;
                cell.Frame = 0;
                if (window_) window_->PlayDiskSound(c);
            } else {
                cell.Frame = static_cast<uint8_t>(frame);
            }
        }
    }
    // The first tick that finds no disc flipping ends the animation.
    if (!running) {
        if (animationListener_) {
            animationListener_->AnimationEnded();
        } else {
            if (window_) window_->StopAnimationTimer();
            UpdateHoverDisk();
        }
    }
    // Draw the board of this step.
    DrawBoard();
}

void TDisplay::BoardStarted() {
    flips_.Rewind();
    FLastMovePos = TSquare{};
}

void TDisplay::BoardCleared() {
    flips_.Clear();
    FLastMovePos = TSquare{};
    FHoverPos = TSquare{};
}

void TDisplay::MovePlayed(TSquare square, TSide, const TFlips& flipped) {
    flips_.Start(square, flipped);
    FLastMovePos = square;
}

void TDisplay::TurnChanged(TSide) {
    // During an animation the hover disc waits for its end.
    if (!(window_ && window_->AnimationTimerRunning())) UpdateHoverDisk();
}

void TDisplay::MoveDone(TSquare, TSide) {
    DrawBoard();
    UpdateStatus();
}

void TDisplay::UpdateHoverDisk() {
    FHoverDisk = kNone;
    const TPlayer* p = game_->CurrentPlayer();
    if (p != nullptr && p->Kind == kLocal) FHoverDisk = p->Side;
}

void TDisplay::UpdateStatus() {
    // The players' names and kind icons.
    for (const TPlayer* p : {&game_->FBlack, &game_->FWhite}) {
        const TSide side = p == &game_->FBlack ? kBlack : kWhite;
        TUiText name;
        if (p->Kind == kComputer) name = LanguageText("PLAYERCOMP");
        else if (p->Kind == kRemote) name = "@" + p->Name.Text();
        else name = p->Name.Text();
        if (FBoardControl) {
            FBoardControl->SetPlayerName(side, name);
            FBoardControl->SetPlayerKindIcon(side, p->Kind);
        }
    }
    // Points, gauge and active-player marker from the counts.
    const TDiscCounts counts = game_->Counts();
    const int black = counts.Black, white = counts.White;
    if (black == 0 && white == 0) return;
    if (FBoardControl == nullptr) return;
    // The gauge shows black's share of the discs, halves to even.
    FBoardControl->SetGauge(GaugePercent(black, black + white));
    // The marker stands under the player to move.
    if (const TPlayer* p = game_->CurrentPlayer()) {
        if (p->Side == kBlack) FBoardControl->SetActivePlayerLeft(400);
        else if (p->Side == kWhite) FBoardControl->SetActivePlayerLeft(477);
    }
    // The points of each side and the number of the move to come.
    FBoardControl->SetPoints(kBlack, FormatText("%.2d", {black}));
    FBoardControl->SetPoints(kWhite, FormatText("%.2d", {white}));
    FBoardControl->SetGameTurn(
        FormatText("%s: %d", {LanguageText("MOVE"), game_->Position().FMoveCount + 1}));
}
