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

// The last tile of `strip` becomes tile 0 in the hue and saturation of `custom`, its
// lightness shifted so that a pixel of lightness refL gets the custom colour's.
void RecolourLastTile(TBitmap32& strip, int size, TColor32 custom, double refL) {
    const int last = strip.Width() / size - 1;
    if (last < 0) return;
    const THSL c = RGBToHSL(custom);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double l = std::clamp(RGBToHSL(strip.Pixel(x, y)).L - refL + c.L, 0.0, 1.0);
            strip.SetPixel(size * last + x, y, HSLToRGB(c.H, c.S, l));
        }
    }
}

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
    return CopyTile(strip, tile, kTile, dst, x, y);
}

bool CopyTile(const TBitmap32& strip, int tile, int size, TBitmap32& dst, int x, int y) {
    if (size <= 0 || tile < 0 || strip.Height() < size || tile >= strip.Width() / size)
        return false;
    if (x < 0 || y < 0 || x + size > dst.Width() || y + size > dst.Height()) return false;
    const int sx = tile * size;
    for (int row = 0; row < size; ++row)
        std::memcpy(dst.ScanLine(y + row) + x, strip.ScanLine(row) + sx, size * sizeof(TColor32));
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
    skinBoard_.Items.Clear();
    try {
        const std::string folder = DataFolder();
        // The default skin: the two window backgrounds.
        TPictureCollection& skin = skinList_.Items;
        skin.LoadFile(folder + "quorvel.dat");
        LoadBackgrounds(skin);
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

void TDisplay::LoadBackgrounds(const TPictureCollection& skin) {
    const TPictureCollectionItem& main = skin.FindPicture("main");
    const TPictureCollectionItem& popup = skin.FindPicture("popup");
    main.CopyToBitmap(FMainBackground);
    popup.CopyToBitmap(FPopupBackground);
    mainScaled_.Load(skin, "main", FMainBackground);
    popupScaled_.Load(skin, "popup", FPopupBackground);
}

void TDisplay::BuildBackgrounds() {
    const TPictureCollectionItem& back = BoardPictures(1).Find("game_back");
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
    if (BackgroundCount() < 1) return;
    // The custom colour, and the reference pixel inside tile 0; tile 0 in the custom hue
    // and saturation, its lightness shifted.
    RecolourLastTile(FBackgrounds, kTile, game_->Settings().FBackgroundColor,
                     RGBToHSL(FBackgrounds.Pixel(1, 1)).L);
}

namespace {

// The pictures the disc tiles are made of.
struct TDiscPictures {
    const TPictureCollectionItem& White;
    const TPictureCollectionItem& Black;
    const TPictureCollectionItem& Shadow;
    const TPictureCollectionItem& Mark;
    const TPictureCollectionItem* LegalMove;  // optional
};

TDiscPictures DiscPictures(const TScaledPictures& src, const std::string& white,
                           const std::string& black) {
    return {src.Find(white), src.Find(black), src.Find("game_disk_shadow"),
            src.Find("game_disk_marked"), src.Lookup("game_legal_move")};
}

// The strips the disc tiles go into.
struct TDiscStrips {
    TBitmap32& WhiteDisks;
    TBitmap32& BlackDisks;
    TBitmap32& EmptyTiles;
    TBitmap32& MarkedTiles;
    TBitmap32& LegalTile;
};

// Every disc, empty and mark tile on `square`, at the scale of `src`: every place and size
// is the scale-1 one times the scale.
void ComposeDiscTiles(const TScaledPictures& src, const TDiscPictures& pic, const TBitmap32& square,
                      const TDiscStrips& out) {
    const int s = src.Scale(), tile = kTile * s;
    const int frames = pic.White.FrameCount();

    // One tile per animation frame in each disc strip, three empty and two marked tiles.
    out.WhiteDisks.SetSize(tile * frames, tile);
    out.BlackDisks.SetSize(tile * frames, tile);
    out.EmptyTiles.SetSize(3 * tile, tile);
    out.MarkedTiles.SetSize(2 * tile, tile);

    // Scratch bitmaps: the square is copied, shadow and disc are blended. A CopyFrame
    // that finds no such frame leaves the previous content, which is drawn again.
    TBitmap32 shadow, disc;

    // One tile per animation frame: square, shadow, disc.
    auto buildStrip = [&](TBitmap32& strip, const TPictureCollectionItem& discPic) {
        for (int i = 0; i < frames; ++i) {
            square.DrawTo(strip, tile * i, 0);
            src.CopyFrame(pic.Shadow, shadow, ShadowFrame(i));
            Blend(shadow, strip, tile * i, 0);
            src.CopyFrame(discPic, disc, i);
            Blend(disc, strip, tile * i + s, s);
        }
    };
    buildStrip(out.WhiteDisks, pic.White);
    buildStrip(out.BlackDisks, pic.Black);

    // Empty squares, plain and with a faint disc and shadow.
    for (int t = 0; t < 3; ++t) square.DrawTo(out.EmptyTiles, tile * t, 0);
    constexpr uint8_t kFaint = 150;
    src.CopyFrame(pic.Shadow, shadow, 1);
    Blend(shadow, out.EmptyTiles, tile, 0, kFaint);
    src.CopyFrame(pic.Black, disc, 0);
    Blend(disc, out.EmptyTiles, tile + s, s, kFaint);
    Blend(shadow, out.EmptyTiles, 2 * tile, 0, kFaint);
    src.CopyFrame(pic.White, disc, 0);
    Blend(disc, out.EmptyTiles, 2 * tile + s, s, kFaint);

    // Resting discs with the mark over them, no shadow.
    square.DrawTo(out.MarkedTiles, 0, 0);
    square.DrawTo(out.MarkedTiles, tile, 0);
    src.CopyFrame(pic.Black, disc, 0);
    Blend(disc, out.MarkedTiles, s, s);
    src.CopyToBitmap32(pic.Mark, disc);
    Blend(disc, out.MarkedTiles, s, s);
    src.CopyFrame(pic.White, disc, 0);
    Blend(disc, out.MarkedTiles, tile + s, s);
    src.CopyToBitmap32(pic.Mark, disc);
    Blend(disc, out.MarkedTiles, tile + s, s);

    // Where the board pictures have one, the mark of a legal move on the square, drawn at
    // (0, 0) over it.
    out.LegalTile.SetSize(0, 0);
    if (pic.LegalMove) {
        TBitmap32 mark;
        src.CopyToBitmap32(*pic.LegalMove, mark);
        if (!mark.Empty()) {
            out.LegalTile.SetSize(tile, tile);
            square.DrawTo(out.LegalTile, 0, 0);
            Blend(mark, out.LegalTile, 0, 0);
        }
    }
}

}  // namespace

TScaledPictures TDisplay::BoardPictures(int scale) const {
    return TScaledPictures(graphics_.Items, scale,
                           skinBoard_.Items.Count() > 0 ? &skinBoard_.Items : nullptr);
}

void TDisplay::LoadSkinBoard(const std::string& path) {
    TPictureCollection& list = skinBoard_.Items;
    const bool had = list.Count() > 0;
    try {
        list.LoadFile(path);
    } catch (const std::exception&) { list.Clear(); }
    // Only a skin with board pictures of its own is kept.
    bool board = false;
    for (const char* name : {"game_back", "game_disk_shadow", "game_disk_marked", "game_legal_move",
                             "game_disk_black_0", "game_disk_white_0"})
        board = board || list.PictureIndex(name) >= 0;
    if (!board) list.Clear();
    if ((!had && !board) || FWhiteDisks.Empty()) return;
    try {
        BuildBackgrounds();
    } catch (const std::exception&) {
        // A skin whose board pictures cannot make the tiles keeps the usual board.
        list.Clear();
        try {
            BuildBackgrounds();
        } catch (const std::exception&) {}
    }
}

void TDisplay::BuildDiskImages() {
    const TScaledPictures src = BoardPictures(1);
    const TDiscPictures pic = DiscPictures(src, DiskPictureName(kWhite), DiskPictureName(kBlack));
    const TPictureCollectionItem* setWhite[3];
    const TPictureCollectionItem* setBlack[3];
    for (int k = 0; k < 3; ++k) {
        setWhite[k] = &src.Find(DiskSetPictureName(kWhite, k));
        setBlack[k] = &src.Find(DiskSetPictureName(kBlack, k));
    }

    // The square is a copy of the background tile; discs, empty squares and marks on it.
    TBitmap32 square, disc;
    GetBackgroundTile(SquareTileIndex(), square);
    square.DrawMode = TDrawMode::Opaque;
    ComposeDiscTiles(src, pic, square,
                     {FWhiteDisks, FBlackDisks, FEmptyTiles, FMarkedTiles, legalTile_});

    // Previews: left half of the white disc, right half of the black one.
    FDiskSetPreviews.SetSize(3 * kTile, kTile);
    for (int k = 0; k < 3; ++k) {
        square.DrawTo(FDiskSetPreviews, kTile * k, 0);
        setWhite[k]->CopyFrame(disc, 0);
        BlendRect(disc, FDiskSetPreviews, kTile * k + 2, 1, TRect32{0, 0, 20, 40});
        setBlack[k]->CopyFrame(disc, 0);
        BlendRect(disc, FDiskSetPreviews, kTile * k + 22, 1, TRect32{20, 0, 40, 40});
    }

    if (screen_.Scale > 1) BuildScreenTiles();
}

void TDisplay::BuildScreenTiles() {
    const int s = screen_.Scale, tile = kTile * s;
    const TScaledPictures src = BoardPictures(s);
    // The backgrounds at the scale, cut to as many tiles as the scale-1 strip has, then the
    // custom tile, recoloured with the reference lightness of the scale-1 tile 0.
    const TPictureCollectionItem& back = src.Find("game_back");
    const int n = BackgroundCount() - 1;
    screen_.Backgrounds.SetSize(tile * (n + 1), tile);
    TBitmap32 scratch;
    src.CopyToBitmap32(back, scratch);
    scratch.DrawMode = TDrawMode::Opaque;
    scratch.DrawTo(screen_.Backgrounds, 0, 0, TRect32{0, 0, tile * n, tile});
    if (n >= 0)
        RecolourLastTile(screen_.Backgrounds, tile, game_->Settings().FBackgroundColor,
                         RGBToHSL(FBackgrounds.Pixel(1, 1)).L);

    const TDiscPictures pic = DiscPictures(src, DiskPictureName(kWhite), DiskPictureName(kBlack));
    TBitmap32 square(tile, tile);
    CopyTile(screen_.Backgrounds, SquareTileIndex(), tile, square, 0, 0);
    square.DrawMode = TDrawMode::Opaque;
    ComposeDiscTiles(src, pic, square,
                     {screen_.WhiteDisks, screen_.BlackDisks, screen_.EmptyTiles,
                      screen_.MarkedTiles, screen_.LegalTile});
}

void TDisplay::SetPixelScale(int scale) {
    scale = std::clamp(scale, 1, 3);
    if (scale == screen_.Scale) return;
    screen_ = TScreenTiles{};
    screen_.Scale = scale;
    // Before the graphics are loaded, the tiles are built with the others.
    if (scale == 1 || FWhiteDisks.Empty()) return;
    try {
        BuildScreenTiles();
    } catch (const std::exception&) {
        // Without the pictures the board stays at scale 1, enlarged by the window.
        screen_ = TScreenTiles{};
    }
}

bool TDisplay::DrawSquares(const TBoardView& view, TBitmap32& buffer, int scale,
                           const TBitmap32& white, const TBitmap32& black, const TBitmap32& empty,
                           const TBitmap32& marked, const TBitmap32& legal) const {
    const int tile = kTile * scale;
    const TSide local = view.LocalToMove;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const TSquare here{c, r};
            const TSide color = view.Position.FBoard[here];
            const TDiscFlip& flip = view.Flips[here];
            const int x = c * tile, y = r * tile;
            bool ok;
            if (flip.Flipping && color != kNone) {
                ok = CopyTile(color == kBlack ? black : white, flip.Frame, tile, buffer, x, y);
            } else {
                if (color == kBlack) ok = CopyTile(black, 0, tile, buffer, x, y);
                else if (color == kWhite) ok = CopyTile(white, 0, tile, buffer, x, y);
                else if (here == view.Hover || here == view.Hint)
                    ok = CopyTile(empty, SideByte(local), tile, buffer, x, y);
                else if (!legal.Empty() && local != kNone && view.Position.IsLegal(here, local))
                    // Board pictures with a legal-move mark show every move the local
                    // player to move has.
                    ok = CopyTile(legal, 0, tile, buffer, x, y);
                else ok = CopyTile(empty, 0, tile, buffer, x, y);
                if (ok && view.LastMoveMark == TLastMoveMark::Shown && here == view.LastMove &&
                    color != kNone)
                    ok = CopyTile(marked, color == kBlack ? 0 : 1, tile, buffer, x, y);
            }
            if (!ok) return false;
        }
    }
    DrawSquareFrame(buffer, view.Hint, kHintFrame, scale);
    DrawSquareFrame(buffer, view.Cursor, kCursorFrame, scale);
    return true;
}

bool TDisplay::Draw(const TBoardView& view, TBitmap32& target, int scale) const {
    if (scale > 1) {
        if (scale != screen_.Scale || screen_.WhiteDisks.Empty()) return false;
        return DrawSquares(view, target, scale, screen_.WhiteDisks, screen_.BlackDisks,
                           screen_.EmptyTiles, screen_.MarkedTiles, screen_.LegalTile);
    }
    return DrawSquares(view, target, 1, FWhiteDisks, FBlackDisks, FEmptyTiles, FMarkedTiles,
                       legalTile_);
}

void TDisplay::DrawBoard() {
    if (FBoardControl == nullptr || shown_ == nullptr) return;
    const TBoardView& view = shown_->View();
    // A tile that does not exist stops the drawing; what was drawn so far stays.
    if (!Draw(view, FBoardControl->BoardBuffer())) return;
    // The same board at the screen's pixels, which the control shows on a finer screen.
    if (screen_.Scale > 1 && !screen_.WhiteDisks.Empty()) {
        if (TBitmap32* fine = FBoardControl->ScreenBoardBuffer()) {
            const int side = kBoardPixels * screen_.Scale;
            if (fine->Width() != side || fine->Height() != side) fine->SetSize(side, side);
            if (!Draw(view, *fine, screen_.Scale)) return;
        }
    }
    FBoardControl->RepaintBoard();
}

void TDisplay::UpdateStatus() {
    const TGame& game = Shown();
    // The players' names and kind icons.
    for (const TPlayer* p : {&game.FBlack, &game.FWhite}) {
        const TSide side = p == &game.FBlack ? kBlack : kWhite;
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
    const TDiscCounts counts = game.Counts();
    const int black = counts.Black, white = counts.White;
    if (black == 0 && white == 0) return;
    if (FBoardControl == nullptr) return;
    // The gauge shows black's share of the discs, halves to even.
    FBoardControl->SetGauge(GaugePercent(black, black + white));
    // The marker stands under the player to move.
    if (const TPlayer* p = game.CurrentPlayer()) {
        if (p->Side == kBlack) FBoardControl->SetActivePlayerLeft(400);
        else if (p->Side == kWhite) FBoardControl->SetActivePlayerLeft(477);
    }
    // The points of each side and the number of the move to come.
    FBoardControl->SetPoints(kBlack, FormatText("%.2d", {black}));
    FBoardControl->SetPoints(kWhite, FormatText("%.2d", {white}));
    FBoardControl->SetGameTurn(
        FormatText("%s: %d", {LanguageText("MOVE"), game.Position().FMoveCount + 1}));
}
