/*
 * Loads the archive and its positions file into one run of equal-sized records, so that a single
 * index serves both. Load decodes just the list fields; Check replays a record on demand and
 * caches the verdict in its entry. Select and Categories work on the decoded fields alone and need
 * no replay.
 */
#include "ArchiveList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AtomicFile.h"
#include "GameDate.h"
#include "Replay.h"
#include "TextCase.h"

namespace {

bool Contains(const std::string& haystackLower, const std::string& needleLower) {
    return haystackLower.find(needleLower) != std::string::npos;
}

}  // namespace

// NaN fails the first comparison, so it never reaches the calendar conversion.
bool PlausibleGameDate(double days) { return days > 0.0 && CivilFromDays(days).has_value(); }

TArchiveStatus TArchiveListing::Load(const std::string& path) {
    path_ = path;
    entries_.clear();
    positions_.clear();
    trailing_ = 0;
    archiveCount_ = 0;
    if (const int err = ReadWholeFile(path, bytes_)) {
        bytes_.clear();
        return {false, std::strerror(err)};
    }
    // Whole records only: with 432-byte records, a file of 1000 bytes gives 2 records, 136
    // trailing bytes and a buffer cut to 864. The cut matters because the positions file's parts
    // are appended right behind it.
    archiveCount_ = bytes_.size() / kArchiveRecordSize;
    trailing_ = bytes_.size() - archiveCount_ * kArchiveRecordSize;
    bytes_.resize(archiveCount_ * kArchiveRecordSize);
    // The positions file: its records' archive parts follow the archive's records.
    std::vector<uint8_t> side;
    // A failure here fails the whole load, and the archive's records already read are dropped, so
    // no half list is shown.
    if (const int err = ReadWholeFile(PositionGamesPath(path), side)) {
        bytes_.clear();
        archiveCount_ = 0;
        return {false, PositionGamesPath(path) + ": " + std::strerror(err)};
    }
    positions_.resize(side.size() / kPositionRecordSize);
    for (std::size_t j = 0; j < positions_.size(); ++j) {
        std::memcpy(positions_[j].data(), side.data() + j * kPositionRecordSize,
                    kPositionRecordSize);
        // Only the leading archive part is appended, which keeps the stride uniform for
        // RecordBytes; the full record stays in positions_ for the side to move and for deletion.
        bytes_.insert(bytes_.end(), positions_[j].begin(),
                      positions_[j].begin() + std::ptrdiff_t(kArchiveRecordSize));
    }
    const std::size_t count = archiveCount_ + positions_.size();
    entries_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TArchiveRecord r = DecodeArchiveRecord(RecordBytes(i));
        TArchiveEntry& e = entries_[i];
        e.Number = i + 1;
        e.GivenStart = FromPositionsFile(i);
        e.Start = r.Start;
        e.Dated = PlausibleGameDate(r.Start);
        e.Duration = r.Duration;
        e.Category = r.Category;
        e.BlackName = r.BlackName;
        e.WhiteName = r.WhiteName;
        e.Comment = r.Comment;
    }
    return {};
}

bool TArchiveListing::IsArchive() {
    // Not const because Check stores its result in entry 0. An empty file has no trailing bytes
    // and so counts as an archive.
    return trailing_ == 0 || (archiveCount_ > 0 && !Check(0).Damaged());
}

TPositionBytes TArchiveListing::PositionRecordCopy(std::size_t i) const {
    return positions_.at(i - archiveCount_);
}

TMoveOrderRead TArchiveListing::ReadOrder(std::size_t i) const {
    const auto& order = Record(i).MoveOrder;
    if (!FromPositionsFile(i)) return ReadMoveOrder(order);
    // A given start needs the side to move, which is held in the positions record and not in the
    // move order; without it the order is reported as faulty before any replay.
    const auto side = PositionRecordSide(positions_.at(i - archiveCount_).data());
    if (!side) {
        TMoveOrderRead bad;
        bad.Fault = TMoveOrderFault::StartMarks;
        return bad;
    }
    return ReadGivenStartOrder(order, *side);
}

TArchiveBytes TArchiveListing::RecordCopy(std::size_t i) const {
    TArchiveBytes out;
    std::memcpy(out.data(), RecordBytes(i), kArchiveRecordSize);
    return out;
}

std::optional<TMoveList> TArchiveListing::Moves(std::size_t i) const {
    const TMoveOrderRead read = ReadOrder(i);
    if (read.Fault != TMoveOrderFault::None) return std::nullopt;
    return TReplay(read.List).Played();
}

const TArchiveEntry& TArchiveListing::Check(std::size_t i) {
    TArchiveEntry& e = entries_.at(i);
    if (e.Checked) return e;
    // Set before the work so that the early returns below are remembered too. Each record is thus
    // replayed at most once per Load.
    e.Checked = true;
    const uint8_t* bytes = RecordBytes(i);
    // The texts fit their fields.
    if (!ArchiveTextsFit(bytes)) {
        e.Fault = TRecordFault::TextTooLong;
        return e;
    }
    // The move order is one a game leaves.
    const TMoveOrderRead read = ReadOrder(i);
    if (read.Fault != TMoveOrderFault::None) {
        e.Fault = read.Fault == TMoveOrderFault::StartMarks ? TRecordFault::StartMarks
                                                            : TRecordFault::MoveOrder;
        return e;
    }
    // Every move is legal when the game is played again; the score is the final one.
    const TReplay replay(read.List);
    // Filled in before the legality test, so a record with an illegal move still shows the score
    // reached by the moves before it.
    e.Variant = read.List.Variant;
    e.Moves = replay.Steps();
    const TDiscCounts counts = replay.Final().Counts();
    e.Black = counts.Black;
    e.White = counts.White;
    e.Finished = replay.Final().GameOver();
    if (!replay.Complete()) {
        e.Fault = TRecordFault::IllegalMove;
        e.FaultMove = replay.IllegalMove();
        // Move numbers are 1-based and the list 0-based: illegal move 5 is Moves[4].
        e.FaultSquare = read.List.Moves[size_t(replay.IllegalMove() - 1)];
        return e;
    }
    // A game has a start date.
    if (!e.Dated) e.Fault = TRecordFault::NoDate;
    return e;
}

void TArchiveListing::CheckAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i) Check(i);
}

std::vector<std::size_t> TArchiveListing::Select(const TArchiveFilter& filter) const {
    const std::string name = LowerCase(filter.Name.Bytes());
    std::vector<std::size_t> out;
    out.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TArchiveEntry& e = entries_[i];
        if (!filter.AnyCategory &&
            !SameTextIgnoringCase(e.Category.Bytes(), filter.Category.Bytes()))
            continue;
        if (!name.empty() && !Contains(LowerCase(e.BlackName.Bytes()), name) &&
            !Contains(LowerCase(e.WhiteName.Bytes()), name))
            continue;
        out.push_back(i);
    }
    // Undated entries skip the comparison of Start, which may be NaN there and would break the
    // ordering the sort requires. Indices are distinct, so the last line settles every tie:
    // entries 3 and 7 with equal starts come out as 7, 3.
    std::stable_sort(out.begin(), out.end(), [this](std::size_t a, std::size_t b) {
        const double sa = entries_[a].Start, sb = entries_[b].Start;
        const bool da = entries_[a].Dated, db = entries_[b].Dated;
        if (da != db) return da;             // games with a date first
        if (da && sa != sb) return sa > sb;  // newest first
        return a > b;                        // later in the file first
    });
    return out;
}

std::vector<TCp1250Text> TArchiveListing::Categories() const {
    std::vector<TCp1250Text> out;
    for (const TArchiveEntry& e : entries_) {
        if (e.Category.empty()) continue;
        const bool known = std::any_of(out.begin(), out.end(), [&e](const TCp1250Text& c) {
            return SameTextIgnoringCase(c.Bytes(), e.Category.Bytes());
        });
        if (!known) out.push_back(e.Category);
    }
    return out;
}
