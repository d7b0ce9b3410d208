#include "SkinCtrl.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "AddOnFiles.h"
#include "Folders.h"
#include "G32ImageList.h"
#include "GraphCtrl.h"
#include "LangText.h"
#include "TextCase.h"

namespace {

constexpr TColor32 kMagenta = Color32(255, 0, 255);
constexpr int kBoardLeft = 19, kBoardTop = 19;  // where the board sits in the main window

bool IsMagenta(TColor32 c) { return (c & 0xFFFFFFu) == (kMagenta & 0xFFFFFFu); }

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string FileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies `src` onto `dst` at (x, y), replacing pixels, clipped to `dst`.
void CopyOnto(const TBitmap32& src, TBitmap32& dst, int x, int y) {
    for (int sy = 0; sy < src.Height(); ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst.Height()) continue;
        for (int sx = 0; sx < src.Width(); ++sx) {
            const int dx = x + sx;
            if (dx >= 0 && dx < dst.Width()) dst.SetPixel(dx, dy, src.Pixel(sx, sy) | 0xFF000000u);
        }
    }
}

// Scales `src` into the rectangle `r` of `dst` by averaging the source pixels under each
// target pixel. Magenta counts as "outside": a target pixel whose source is mostly
// magenta stays magenta, the others average only the pixels inside, so no pink seam
// appears along the window's edge.
void ScaleOnto(const TBitmap32& src, TBitmap32& dst, const TRect32& r) {
    const int w = r.Width(), h = r.Height();
    if (w <= 0 || h <= 0 || src.Empty()) return;
    for (int ty = std::max(r.Top, 0); ty < std::min(r.Bottom, dst.Height()); ++ty) {
        const int y0 = int(int64_t(ty - r.Top) * src.Height() / h);
        const int y1 = std::max(y0 + 1, int(int64_t(ty - r.Top + 1) * src.Height() / h));
        for (int tx = std::max(r.Left, 0); tx < std::min(r.Right, dst.Width()); ++tx) {
            const int x0 = int(int64_t(tx - r.Left) * src.Width() / w);
            const int x1 = std::max(x0 + 1, int(int64_t(tx - r.Left + 1) * src.Width() / w));
            uint64_t red = 0, green = 0, blue = 0, inside = 0, all = 0;
            for (int y = y0; y < y1 && y < src.Height(); ++y)
                for (int x = x0; x < x1 && x < src.Width(); ++x) {
                    const TColor32 c = src.Pixel(x, y);
                    ++all;
                    if (IsMagenta(c)) continue;
                    red += RedOf(c);
                    green += GreenOf(c);
                    blue += BlueOf(c);
                    ++inside;
                }
            if (inside == 0 || inside * 2 < all) {
                dst.SetPixel(tx, ty, kMagenta);
                continue;
            }
            const auto avg = [inside](uint64_t sum) {
                return uint8_t((sum + inside / 2) / inside);
            };
            TColor32 c = Color32(avg(red), avg(green), avg(blue));
            // An average that happens to be exactly magenta would read as a hole.
            if (IsMagenta(c)) c = Color32(254, 0, 255);
            dst.SetPixel(tx, ty, c);
        }
    }
}

}  // namespace

// ---- skin files --------------------------------------------------------------------

std::string SkinLoadPath(const std::string& name) {
    if (!IsBareFileName(name)) return {};
    if (const std::string data = DataFolder() + name; FileExists(data)) return data;
    return SkinFilePath(name);
}

// ---- loading -----------------------------------------------------------------------

bool LoadSkin(const std::string& name, TDisplay& display,
              const std::function<void(const TSkinColors&)>& applyColors) {
    // The file: Data/ first, then the skin folders.
    const std::string path = SkinLoadPath(name);
    if (path.empty()) return false;
    // Read it into the scratch list.
    TPictureCollection& list = display.SkinList().Items;
    try {
        list.LoadFile(path);
    } catch (const std::exception&) {
        list.Clear();
        return false;
    }
    // Both backgrounds and the eight colours.
    try {
        const TPictureCollectionItem& main = list.FindPicture("main");
        const TPictureCollectionItem& popup = list.FindPicture("popup");
        display.LoadBackgrounds(list);
        TSkinColors colors;
        for (int i = 0; i < 4; ++i) {
            colors.M[size_t(i)] = uint32_t(main.IntData(i));
            colors.P[size_t(i)] = uint32_t(popup.IntData(i));
        }
        if (applyColors) applyColors(colors);
        list.Clear();
        display.LoadSkinBoard(path);
    } catch (const std::exception&) {
        // The default backgrounds come back; the colours stay as they are.
        list.Clear();
        display.LoadData();
    }
    return true;
}

// ---- the skin list -----------------------------------------------------------------

std::string SkinInfo(const std::string& path) {
    TPictureCollection list;
    list.LoadFile(path);
    const TPictureCollectionItem& main = list.FindPicture("main");
    return main.StrData00 + "|" + FileNameOf(path) + "|" + main.StrData01 + "|" + main.StrData02 +
           "|";
}

void SkinPreview(const std::string& path, const TBitmap32& board, TBitmap32& target) {
    // The target, and the skin's "main" picture.
    target.SetSize(kSkinPreviewSize, kSkinPreviewSize);
    TPictureCollection list;
    list.LoadFile(path);
    const TPictureCollectionItem& main = list.FindPicture("main");
    target.Clear(kMagenta);
    // With no picture to scale from, the preview stays plain magenta.
    if (main.Picture.Kind() != TPictureKind::PNG || main.PictureWidth() <= 0 ||
        main.PictureHeight() <= 0)
        return;
    // The picture with the board on it, scaled to fit (halves to even).
    TBitmap32 scratch;
    main.CopyToBitmap(scratch);
    CopyOnto(board, scratch, kBoardLeft, kBoardTop);
    const double w = scratch.Width(), h = scratch.Height();
    const double a = w > h ? kSkinPreviewSize / w : kSkinPreviewSize / h;
    const double c = kSkinPreviewSize / 2.0;
    const TRect32 r{int(std::nearbyint(c - a * w / 2)), int(std::nearbyint(c - a * h / 2)),
                    int(std::nearbyint(c + a * w / 2)), int(std::nearbyint(c + a * h / 2))};
    ScaleOnto(scratch, target, r);
}

TSkinList FillSkinList(const TBitmap32& board) {
    TSkinList out;
    // The default skin first.
    TBitmap32 preview;
    try {
        SkinPreview(DataFolder() + kDefaultSkinFile, board, preview);
    } catch (const std::exception&) {
        preview.SetSize(kSkinPreviewSize, kSkinPreviewSize);
        preview.Clear(kMagenta);
    }
    out.Entries.emplace_back(kDefaultSkinEntry);
    out.Previews.push_back(std::move(preview));
    // Then every skin file that can be read and has its "main" picture.
    for (const std::string& path : ListSkinFiles()) {
        try {
            std::string entry = SkinInfo(path);
            TBitmap32 p;
            SkinPreview(path, board, p);
            out.Entries.push_back(std::move(entry));
            out.Previews.push_back(std::move(p));
        } catch (const std::exception&) {
            // Left out of the list, silently.
        }
    }
    return out;
}

int SelectCurrentSkin(const std::vector<std::string>& entries, const std::string& skin) {
    if (entries.size() <= 1) return 0;
    int found = 0;
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (DecodeSkinEntry(entries[i]).FileName == skin) found = int(i);
    return found;
}

TSkinStrRec DecodeSkinEntry(const std::string& entry) {
    TSkinStrRec rec;
    if (entry == kDefaultSkinEntry) {
        rec.Title = LanguageText("NONE");
        rec.FileName = kDefaultSkinEntry;
        return rec;
    }
    // The entry holds the skin file's own Windows-1250 texts around the file name.
    std::string parts[4];
    std::size_t start = 0;
    for (std::string& part : parts) {
        if (start > entry.size()) break;
        const std::size_t bar = entry.find('|', start);
        part = entry.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    rec.Title = TCp1250Text::FromBytes(parts[0]);
    rec.FileName = std::move(parts[1]);
    rec.Info1 = TCp1250Text::FromBytes(parts[2]);
    rec.Info2 = TCp1250Text::FromBytes(parts[3]);
    return rec;
}

uint32_t SkinEntryLineColor(uint32_t entryColor) { return entryColor - 1052688u; }

// ---- glyphs ------------------------------------------------------------------------

TBitmap32 ArrowGlyph(TArrowDirection direction, TColor32 color) {
    TBitmap32 glyph(9, 9);
    glyph.Clear(kMagenta);
    const bool left = direction == TArrowDirection::Left;
    // The tip, then three columns growing by one pixel up and down each.
    glyph.SetPixel(left ? 2 : 6, 4, color);
    for (int step = 1; step <= 3; ++step) {
        const int x = left ? 2 + step : 6 - step;
        for (int y = 4 - step; y <= 4 + step; ++y) glyph.SetPixel(x, y, color);
    }
    return glyph;
}
