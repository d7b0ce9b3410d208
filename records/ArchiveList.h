#pragma once
// The saved-game archive as a list: every record's date, names, category and comment,
// read in one pass over the file; the moves of a record are replayed only when its score
// or its soundness is asked for, so that an archive of many thousand games opens at once.
// A record that is not a game (texts longer than their fields, a move order no game
// leaves, a move that is not legal, no date) is marked damaged with the reason; the list
// goes on with the next. Bytes after the last whole record are counted, not listed.
// Games from a given start, kept in the positions file beside the archive
// (PositionGames.h), follow the archive's records in the same list.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveCtrl.h"
#include "MoveList.h"
#include "PositionGames.h"

enum class TRecordFault : uint8_t {
    None,
    TextTooLong,  // a counted string longer than its field
    MoveOrder,    // a value no game writes, a move number twice or missing
    StartMarks,   // the centre squares carry no start position
    IllegalMove,  // FaultMove is not a legal move (FaultSquare)
    NoDate,       // the start is not a date after 1899-12-30
};

struct TArchiveEntry {
    std::size_t Number = 0;   // 1-based place in the list (the archive's records first)
    bool GivenStart = false;  // from the positions file: a game from a given start
    double Start = 0.0;       // days since 1899-12-30
    int32_t Duration = 0;     // ms
    bool Dated = false;       // Start is a date (PlausibleGameDate)
    TCp1250Text Category, BlackName, WhiteName, Comment;

    // Known once the record has been checked (TArchiveListing::Check).
    bool Checked = false;
    TRecordFault Fault = TRecordFault::None;
    int FaultMove = 0;             // IllegalMove: its number (1-based)
    TSquare FaultSquare;           // IllegalMove: its square
    uint8_t Variant = 0;           // start variant (0..3, kUnmarkedStart, kGivenStart)
    int Moves = 0;                 // moves played (the legal ones)
    uint8_t Black = 0, White = 0;  // final disc counts
    bool Finished = false;         // neither side could move at the end

    bool Damaged() const { return Fault != TRecordFault::None; }
};

// Which games the list shows. An empty name shows every game; otherwise the games in
// whose black or white name it appears, whatever the letter case. The category is
// compared without regard to letter case.
struct TArchiveFilter {
    bool AnyCategory = true;
    TCp1250Text Category;  // when !AnyCategory; empty: the games without a category
    TCp1250Text Name;
};

class TArchiveListing {
public:
    // Reads the archive at `path` and its positions file; a missing file holds no games.
    TArchiveStatus Load(const std::string& path);
    const std::string& Path() const { return path_; }

    // The games of both files, and of the archive alone (entries 0 .. ArchiveCount()-1;
    // the positions file's follow).
    std::size_t Count() const { return entries_.size(); }
    std::size_t ArchiveCount() const { return archiveCount_; }
    // Entry i is record i - ArchiveCount() of the positions file.
    bool FromPositionsFile(std::size_t i) const { return i >= archiveCount_; }
    // Bytes after the last whole record of the archive (an incomplete record); left out
    // of the list. Those of the positions file are left out without a word.
    std::size_t TrailingBytes() const { return trailing_; }
    // False when the file is plainly no archive: its length is not a whole number of
    // records and its first record is not a game (damaged, or not even whole). An
    // archive damaged in places (a record overwritten, a write cut short at the end)
    // still has either a whole number of records or a sound first one, and is listed
    // with its remarks.
    bool IsArchive();

    // Entry `i` (0-based, file order) with its list fields; Check fills in the rest.
    const TArchiveEntry& Entry(std::size_t i) const { return entries_.at(i); }
    const TArchiveEntry& Check(std::size_t i);
    void CheckAll();

    // The 432 bytes of record i (of a positions-file entry, its archive-record part), and
    // the record decoded.
    const uint8_t* RecordBytes(std::size_t i) const {
        return bytes_.data() + i * kArchiveRecordSize;
    }
    TArchiveBytes RecordCopy(std::size_t i) const;
    TArchiveRecord Record(std::size_t i) const { return DecodeArchiveRecord(RecordBytes(i)); }
    // The game of record i: its start variant and its legal moves; nothing when the
    // move order is damaged.
    std::optional<TMoveList> Moves(std::size_t i) const;
    // The whole record of a positions-file entry as the file holds it.
    TPositionBytes PositionRecordCopy(std::size_t i) const;

    // Indices of the entries the filter lets through, newest first (by start; records
    // without a date last; the later in the file first on equal starts).
    std::vector<std::size_t> Select(const TArchiveFilter& filter) const;
    // Every non-empty category once, compared without regard to letter case, in the
    // form met first in file order.
    std::vector<TCp1250Text> Categories() const;

private:
    TMoveOrderRead ReadOrder(std::size_t i) const;

    std::string path_;
    std::vector<uint8_t> bytes_;  // the whole records' 432 bytes, the archive's first
    std::size_t archiveCount_ = 0;
    std::vector<TPositionBytes> positions_;  // the positions file's records
    std::vector<TArchiveEntry> entries_;
    std::size_t trailing_ = 0;
};

// True when `days` can be a game's start: a finite date after 1899-12-30, before 10000.
bool PlausibleGameDate(double days);
