#pragma once
// Skins: picture collection files (*.qsk) that change the look of both windows. A skin
// holds two pictures: "main", the 566 x 410 background of the game window, and "popup",
// the 400 x 287 background of the popup window. Magenta (255, 0, 255) in a background
// lies outside the window's shape. "main" carries the colours M0..M3 in IntData00..03,
// the skin's title in StrData00 and two description lines in StrData01 and StrData02;
// "popup" carries the colours P0..P3 in IntData00..03. The built-in skin is
// Data/quorvel.dat.
//
// This is the skin logic without widgets: finding and reading skin files, the entries
// and previews of the skin list, the arrow glyph. Putting the colours on the controls is
// the windows' business (they hand LoadSkin a step that does it).
//
// Skin texts (title, lines) are Windows-1250; file names are as the file system spells
// them. A skin list entry joins both, so its parts are decoded separately for display.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Bitmap32.h"
#include "Cp1250.h"
#include "UiText.h"

class TDisplay;

inline constexpr const char* kDefaultSkinFile = "quorvel.dat";  // in Data/
inline constexpr const char* kDefaultSkinEntry = "default";     // its skin list entry
inline constexpr int kSkinPreviewSize = 36;

// The eight colours of a skin, window-system values (0x00BBGGRR, red in the lowest
// byte) as the file holds them: M0..M3 from "main", P0..P3 from "popup".
struct TSkinColors {
    std::array<uint32_t, 4> M{};
    std::array<uint32_t, 4> P{};
};

// A skin list entry taken apart. The default entry gives the text of "NONE" as its
// title, "default" as its file name and two empty lines.
struct TSkinStrRec {
    TUiText Title;         // shown only: the skin's own text, or the language's "NONE"
    std::string FileName;  // file system name, or "default"
    TCp1250Text Info2;     // the second description line
    TCp1250Text Info1;     // the first description line
};

// ---- skin files --------------------------------------------------------------------

// The skin folders and their files are base/AddOnFiles.h's SkinFolders(), ListSkinFiles()
// and SkinFilePath().

// The file that LoadSkin reads for `name`: Data/ + name when that file exists,
// otherwise SkinFilePath(name). Empty when no such file exists, and for an empty name or
// one that holds a folder part (a skin name is a file name).
std::string SkinLoadPath(const std::string& name);

// ---- loading -----------------------------------------------------------------------

// Loads the skin file `name` (found as SkinLoadPath says) and puts it on: "main" into the
// renderer's main background, "popup" into its popup background, and the eight colours
// through `applyColors`. Uses the renderer's scratch list, which is empty again
// afterwards.
//   - No such file: false, nothing changes.
//   - The file cannot be read: false, nothing changes.
//   - "main" or "popup" missing: the renderer reloads its data (the default backgrounds
//     come back), the colours stay as they are, and the result is still true.
// The caller redraws the windows.
bool LoadSkin(const std::string& name, TDisplay& display,
              const std::function<void(const TSkinColors&)>& applyColors);

// ---- the skin list -----------------------------------------------------------------

// The entry of a skin file: title, "|", its file name (without folder), "|", line 1, "|",
// line 2, "|". Throws EReadError when the file cannot be read and EPictureCollectionError
// when it has no "main" picture.
std::string SkinInfo(const std::string& path);
// The 36 x 36 preview of a skin file: its "main" picture with `board` (the board
// control's current picture) drawn at (19, 19), scaled to fit, on magenta. A "main"
// picture that is empty or not a PNG gives plain magenta. Throws as SkinInfo does.
void SkinPreview(const std::string& path, const TBitmap32& board, TBitmap32& target);

struct TSkinList {
    std::vector<std::string> Entries;  // "default" first, then one per readable skin file
    std::vector<TBitmap32> Previews;   // one per entry, in the same order
};
// The default skin (Data/quorvel.dat) and every skin file of ListSkinFiles(). A file that
// cannot be read or has no "main" picture is left out.
TSkinList FillSkinList(const TBitmap32& board);
// The entry of the skin in use: with one entry, 0; otherwise the last entry from 1 on
// whose file name equals `skin` exactly (letter case counts), else 0.
int SelectCurrentSkin(const std::vector<std::string>& entries, const std::string& skin);
// Splits an entry at "|": title, file name, line 1, line 2 (missing parts are empty).
TSkinStrRec DecodeSkinEntry(const std::string& entry);
// The colour of the line under a skin list entry: the entry colour's value less 16 in
// each colour byte, as one subtraction of the 32-bit values (0x00BBGGRR).
uint32_t SkinEntryLineColor(uint32_t entryColor);

// ---- glyphs ------------------------------------------------------------------------

enum class TArrowDirection { Left, Right };
// A 9 x 9 picture filled with magenta (its transparent colour) with a small triangle in
// `color`, pointing left or right.
TBitmap32 ArrowGlyph(TArrowDirection direction, TColor32 color);
