#pragma once
// Games begun from a position other than the four start layouts with black to move (a
// game server's random start, a balanced opening, a position set up by hand) are kept in a
// file of their own beside the archive: "quorvel-positions.qdb" beside "quorvel.qdb" (for
// any archive NAME.qdb, NAME-positions.qdb).
//
// Why not in the archive itself: a reader of quorvel.qdb that knows only its 432-byte
// records takes start marks (100, 101) on the four centre squares alone and black as the
// first to move; such a game's move order marks start discs all over the board and its
// first mover may be white, so that reader would call the record damaged or replay a
// different game. In a file it never opens, the games are out of its way, and the archive
// stays byte for byte what it always was. The saved-games list and quorvel-archive read
// both files and show their games in one list, the archive's first.
//
// The file is a plain sequence of 448-byte records without header or trailer:
//
//     offset size  field
//       0   432   the game as an archive record (ArchiveCtrl.h), its move order marking
//                 every start disc wherever it stands (100 black, 101 white)
//     432     4   "QPOS"
//     436     1   the side to move in the start position: 1 black, 2 white
//     437    11   reserved, zero
//
// Bytes after the last whole record are ignored on reading and dropped on the next save.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "ArchiveCtrl.h"
#include "AtomicFile.h"
#include "MoveList.h"

constexpr std::size_t kPositionRecordSize = 448;
using TPositionBytes = std::array<uint8_t, kPositionRecordSize>;

// The positions file that belongs to the archive at `archivePath`.
std::string PositionGamesPath(const std::string& archivePath);

TPositionBytes EncodePositionRecord(const TArchiveRecord& record, TSide toMove);
// The side to move of a position record; nothing when its tag or side byte is not one
// this file holds.
std::optional<TSide> PositionRecordSide(const uint8_t* bytes);

// Appends a game from a given start to the positions file of the archive at
// `archivePath`, under that file's lock, as AppendToArchive does. Number is the game's
// place in the list of both files (the archive's whole records first).
TArchiveStatus AppendPositionGame(const std::string& archivePath, const TArchiveRecord& record,
                                  TSide toMove, const TFileWriteFn& write = {});

// Stores an imported or finished game where it belongs: a game from a start layout with
// black to move in the archive, exactly as saving always stored it, any other in the
// positions file.
TArchiveStatus StoreGame(const std::string& archivePath, const TArchiveRecord& record,
                         const TMoveList& game);

// The save page's OK: the finished game into the program's archive, or into the
// positions file beside it when it began from a given start.
TArchiveStatus SaveFinishedGame(const TGame& game, const TCp1250Text& category,
                                const TCp1250Text& blackName, const TCp1250Text& whiteName,
                                const TCp1250Text& comment);
