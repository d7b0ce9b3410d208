#pragma once
// The unfinished game: a local game left before its end (the Menu button, Escape, the
// program closed) is kept so that it can be continued, on the menu or after the next
// start. It is the last such game only, in a file of its own in the per-user data folder
// (UserDataFolder() + "unfinished-game.txt"), replaced whole and atomically (AtomicFile.h)
// as every other save of the program is.
//
// The file is this program's own addition: no file format of the game holds it, and the
// settings, the archive and the language and skin files are never touched by it. It is
// plain text, one field per line:
//
//     Quorvel unfinished game 1
//     black KIND LEVEL NAME      KIND 0 person, 1 computer; LEVEL 0..2; NAME hex of the
//     white KIND LEVEL NAME        Windows-1250 bytes (at most 20), "-" for none
//     start VARIANT              a start layout 0..4 with black to move, or
//     start given SIDE BOARD       b/w to move and 64 squares row-major: - x (black) o
//     moves f5d6c3...            the squares played in order (passes follow from the rules)
//     time MS                    the game clock's reading
//     date DAYS                  the game's start, days since 1899-12-30 (as the archive's)
//     end
//
// Reading is strict: a file that is not whole, is another program's, names a remote side
// or holds moves that do not replay to a game still going on is no kept game. Such a
// file is left as it is; it is neither offered nor removed nor written over.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "MoveList.h"
#include "PlayerKind.h"

class TGame;

struct TKeptPlayer {
    TPlayerKind Kind = kLocal;  // never remote: a network game is not kept
    uint8_t Level = 0;          // 0..2
    TCp1250Text Name;           // at most 20 bytes

    friend bool operator==(const TKeptPlayer&, const TKeptPlayer&) = default;
};

struct TKeptGame {
    TKeptPlayer Black;
    TKeptPlayer White;
    TMoveList Moves;  // at least one move
    uint32_t PlayedMs = 0;
    double Started = 0.0;  // FGameStart

    friend bool operator==(const TKeptGame&, const TKeptGame&) = default;
};

// The running game as it would be kept, or nothing: a network game, a game that has
// ended (by the rules or aborted), no move played yet, or a board its move order does not
// explain. `playedMs` is the game clock's reading.
std::optional<TKeptGame> KeptGameOf(const TGame& game, uint32_t playedMs);

// The file's text, and back (nothing for anything but a whole, valid kept game).
std::string FormatKeptGame(const TKeptGame& kept);
std::optional<TKeptGame> ParseKeptGame(const std::string& text);

// The file of the running program's user.
std::string KeptGamePath();

// What a read of the file found.
enum class TKeptFile : uint8_t {
    None,     // no file
    Kept,     // a kept game
    Foreign,  // something else: damaged, of a newer version or another program's
};

struct TKeptRead {
    TKeptFile File = TKeptFile::None;
    std::optional<TKeptGame> Game;  // when File is Kept
};

TKeptRead ReadKeptGame(const std::string& path);
// Keeps `kept` in place of the last kept game (the folder is made when missing). Fails
// with EEXIST, writing nothing, when the path holds a file that is not a kept game. 0, or
// the errno of the failure.
int WriteKeptGame(const std::string& path, const TKeptGame& kept);
// Removes the kept game. Only a file that is one is removed (a symbolic link itself, not
// what it leads to); anything else at the path stays.
void ClearKeptGame(const std::string& path);
