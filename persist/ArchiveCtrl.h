#pragma once
// The saved-game archive: "quorvel.qdb" in the program folder (in the per-user data
// folder when the program folder is not writable, see Folders.h), a plain sequence of
// 432-byte records without header or trailer. Trailing bytes that do not fill a record
// (left by a crash of an older writer) are ignored on reading and dropped on the next
// save.
//
// Record layout (little-endian; every byte that no field uses is zero):
//
//     offset size  field
//       0    31   category     counted string, at most 30 characters
//      31    64   move order   FMoveOrder, row-major
//      95    31   black name   counted string, at most 30 characters
//     126    31   white name   counted string, at most 30 characters
//     157   256   comment      counted string, at most 255 characters, lines split by \r\n
//     413     3   reserved
//     416     8   start        FGameStart, IEEE double, days since 1899-12-30
//     424     4   duration     FGameTime, signed 32-bit milliseconds
//     428     4   reserved
//
// Texts are Windows-1250; a longer text is cut to its field's capacity.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Cp1250.h"

class TGame;

constexpr std::size_t kArchiveRecordSize = 432;
using TArchiveBytes = std::array<uint8_t, kArchiveRecordSize>;

// One archived game, decoded.
struct TArchiveRecord {
    TCp1250Text Category;  // at most 30 characters
    std::array<uint8_t, 64> MoveOrder{};
    TCp1250Text BlackName;  // at most 30 characters
    TCp1250Text WhiteName;  // at most 30 characters
    TCp1250Text Comment;    // at most 255 characters
    double Start = 0.0;     // days since 1899-12-30, local time of day as the fraction
    int32_t Duration = 0;   // milliseconds

    friend bool operator==(const TArchiveRecord&, const TArchiveRecord&) = default;
};

// Outcome of an archive operation; Error is the system's text for the failure (UTF-8).
struct TArchiveStatus {
    bool Ok = true;
    std::string Error;
    std::size_t Number = 0;  // AppendToArchive: the new record's place in the file (from 1)
};

// The archive of the running program: AddOnFolder() + "quorvel.qdb".
std::string ArchiveFilePath();

// A record of the finished game: the move order, start and duration from `game`, the
// texts from the save page. Line breaks of the comment become \r\n; every text is cut
// to its field's capacity.
TArchiveRecord MakeArchiveRecord(const TGame& game, const TCp1250Text& category,
                                 const TCp1250Text& blackName, const TCp1250Text& whiteName,
                                 const TCp1250Text& comment);

// The 432 bytes of a record, and back. Decoding takes a counted string's length only up
// to the field's capacity.
TArchiveBytes EncodeArchiveRecord(const TArchiveRecord& record);
TArchiveRecord DecodeArchiveRecord(const uint8_t* bytes);
// True when the length byte of every counted string of the 432 bytes lies within its
// field's capacity (decoding cuts a longer one: the record is damaged).
bool ArchiveTextsFit(const uint8_t* bytes);

// All whole records of the archive at `path`, in file order. A missing file holds none.
TArchiveStatus ReadArchive(const std::string& path, std::vector<TArchiveRecord>& records);

// Writes `size` bytes to the open file `fd`; false with errno set on failure. The
// default writes with write(2); tests put a failing one in its place.
using TArchiveWriteFn = std::function<bool(int fd, const uint8_t* data, std::size_t size)>;

// Appends `record` to the archive at `path`. The file is written anew beside the old one
// (the old whole records followed by the new one), flushed to the disk and then renamed
// over it, so a failure at any point leaves the old archive as it was. The archive's
// lock is held from the read to the rename (AtomicFile.h), so saves from any number of
// windows and programs at once each keep their record.
TArchiveStatus AppendToArchive(const std::string& path, const TArchiveRecord& record,
                               const TArchiveWriteFn& write = {});

// The save page's OK: appends the finished game to the program's archive.
TArchiveStatus SaveGameToArchive(const TGame& game, const TCp1250Text& category,
                                 const TCp1250Text& blackName, const TCp1250Text& whiteName,
                                 const TCp1250Text& comment);

// The categories for the save page: every non-empty category of the archive at `path`
// once, compared without regard to letter case, in the form met first in file order.
TArchiveStatus LoadArchiveCategories(const std::string& path, std::vector<TCp1250Text>& categories);
TArchiveStatus LoadArchiveCategories(std::vector<TCp1250Text>& categories);
