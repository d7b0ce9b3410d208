/*
 * Turns finished games into fixed-size binary records and back, and keeps them in one archive
 * file. Saving runs from a game and the page's texts through MakeArchiveRecord, which cuts the
 * texts, and EncodeArchiveRecord, which lays out the bytes, to AppendToArchive, which rewrites the
 * file under its lock. Reading takes the opposite path, and the category list is built from the
 * decoded records. Both directions share the offsets and capacities below, so changing one makes
 * existing archives unreadable.
 */
#include "ArchiveCtrl.h"

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "AtomicFile.h"
#include "Folders.h"
#include "GameCtrl.h"
#include "LangText.h"
#include "TextCase.h"

namespace {

// Field offsets and capacities of a record.
constexpr std::size_t kCategoryAt = 0, kCategoryCap = 30;
// A counted string takes one length byte plus its capacity, so the category fills bytes 0 to 30
// and the moves start at 31.
constexpr std::size_t kMoveOrderAt = 31;
constexpr std::size_t kBlackNameAt = 95, kWhiteNameAt = 126, kNameCap = 30;
// The comment ends at 157 + 1 + 255 = 413; the three bytes up to kStartAt stay unused.
constexpr std::size_t kCommentAt = 157, kCommentCap = 255;
constexpr std::size_t kStartAt = 416, kDurationAt = 424;

// The length is stored in one byte, so `cap` must not exceed 255. Bytes after the text are not
// written: the record must arrive zero-filled.
void PutCounted(TArchiveBytes& rec, std::size_t at, std::size_t cap, const TCp1250Text& text) {
    const std::string& bytes = text.Bytes();
    const std::size_t n = bytes.size() < cap ? bytes.size() : cap;
    rec[at] = static_cast<uint8_t>(n);
    std::memcpy(rec.data() + at + 1, bytes.data(), n);
}

// A stored length above the capacity is cut, so a damaged record can't pull in the next field: a
// category length of 200 reads 30 characters.
TCp1250Text GetCounted(const uint8_t* rec, std::size_t at, std::size_t cap) {
    const std::size_t n = rec[at] < cap ? rec[at] : cap;
    return TCp1250Text::FromBytes(std::string_view(reinterpret_cast<const char*>(rec + at + 1), n));
}

// Shifting makes the file's byte order independent of the machine's: 0x0102 in two bytes is stored
// as 02 01.
void PutLE(TArchiveBytes& rec, std::size_t at, uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) rec[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLE(const uint8_t* rec, std::size_t at, std::size_t bytes) {
    uint64_t value = 0;
    // Widened before the shift, because a byte promotes only to int, too narrow for shifts of up
    // to 56 bits.
    for (std::size_t i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(rec[at + i]) << (8 * i);
    return value;
}

// Every line break of the comment box (\n, \r or \r\n) becomes \r\n.
TCp1250Text CrLfLines(const TCp1250Text& typed) {
    const std::string& text = typed.Bytes();
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            // Skips the \n of a \r\n pair, which would otherwise count as a second break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return TCp1250Text::FromBytes(out);
}

TArchiveStatus Failure(int err) { return {false, std::strerror(err)}; }

}  // namespace

// No separator is added, so AddOnFolder() has to end with a slash.
std::string ArchiveFilePath() { return AddOnFolder() + "quorvel.qdb"; }

TArchiveRecord MakeArchiveRecord(const TGame& game, const TCp1250Text& category,
                                 const TCp1250Text& blackName, const TCp1250Text& whiteName,
                                 const TCp1250Text& comment) {
    TArchiveRecord r;
    r.Category = category.Left(kCategoryCap);
    r.MoveOrder = game.Position().FMoveOrder;
    r.BlackName = blackName.Left(kNameCap);
    r.WhiteName = whiteName.Left(kNameCap);
    // Converted before the cut, since conversion lengthens the text: 200 characters with 60 bare
    // \n among them grow to 260 and are then cut to 255.
    r.Comment = CrLfLines(comment).Left(kCommentCap);
    r.Start = game.FGameStart;
    r.Duration = game.FGameTime;
    return r;
}

TArchiveBytes EncodeArchiveRecord(const TArchiveRecord& record) {
    TArchiveBytes rec{};  // zero-filled: reserved bytes and string tails stay zero
    PutCounted(rec, kCategoryAt, kCategoryCap, record.Category);
    std::memcpy(rec.data() + kMoveOrderAt, record.MoveOrder.data(), record.MoveOrder.size());
    PutCounted(rec, kBlackNameAt, kNameCap, record.BlackName);
    PutCounted(rec, kWhiteNameAt, kNameCap, record.WhiteName);
    PutCounted(rec, kCommentAt, kCommentCap, record.Comment);
    PutLE(rec, kStartAt, std::bit_cast<uint64_t>(record.Start), 8);
    // A negative duration survives the round trip: -1 is stored as four FF bytes and decoded to -1
    // again.
    PutLE(rec, kDurationAt, static_cast<uint32_t>(record.Duration), 4);
    return rec;
}

// `bytes` must point to at least kArchiveRecordSize readable bytes; nothing here checks it.
// Overlong lengths are cut silently, and ArchiveTextsFit is the way to detect them.
TArchiveRecord DecodeArchiveRecord(const uint8_t* bytes) {
    TArchiveRecord r;
    r.Category = GetCounted(bytes, kCategoryAt, kCategoryCap);
    std::memcpy(r.MoveOrder.data(), bytes + kMoveOrderAt, r.MoveOrder.size());
    r.BlackName = GetCounted(bytes, kBlackNameAt, kNameCap);
    r.WhiteName = GetCounted(bytes, kWhiteNameAt, kNameCap);
    r.Comment = GetCounted(bytes, kCommentAt, kCommentCap);
    r.Start = std::bit_cast<double>(GetLE(bytes, kStartAt, 8));
    r.Duration = static_cast<int32_t>(static_cast<uint32_t>(GetLE(bytes, kDurationAt, 4)));
    return r;
}

bool ArchiveTextsFit(const uint8_t* bytes) {
    return bytes[kCategoryAt] <= kCategoryCap && bytes[kBlackNameAt] <= kNameCap &&
           bytes[kWhiteNameAt] <= kNameCap && bytes[kCommentAt] <= kCommentCap;
}

TArchiveStatus ReadArchive(const std::string& path, std::vector<TArchiveRecord>& records) {
    // Cleared first, so a failed read leaves an empty list, not the caller's old records.
    records.clear();
    std::vector<uint8_t> bytes;
    if (const int err = ReadWholeFile(path, bytes)) return Failure(err);
    const std::size_t count = bytes.size() / kArchiveRecordSize;  // an incomplete tail is ignored
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        records.push_back(DecodeArchiveRecord(bytes.data() + i * kArchiveRecordSize));
    return {};
}

TArchiveStatus AppendToArchive(const std::string& path, const TArchiveRecord& record,
                               const TArchiveWriteFn& write) {
    // The old whole records (a partial record at the end is dropped) and the new one,
    // read and written under the archive's lock, so saves at the same moment from other
    // windows or programs each add their record to what the one before left.
    const TArchiveBytes rec = EncodeArchiveRecord(record);
    // Set inside the callback, because the record's place is known only once the file has been
    // read under the lock.
    std::size_t number = 0;
    const auto append = [&](std::vector<uint8_t>& bytes) {
        // With 1000 bytes there are two whole records, so the new one is number 3: the content
        // shrinks to 864 bytes and grows to 1296.
        number = bytes.size() / kArchiveRecordSize + 1;
        bytes.resize((number - 1) * kArchiveRecordSize);
        bytes.insert(bytes.end(), rec.begin(), rec.end());
        return TFileChange::Write;
    };
    if (const int err = UpdateFileContent(path, append, write)) return Failure(err);
    return {true, {}, number};
}

TArchiveStatus SaveGameToArchive(const TGame& game, const TCp1250Text& category,
                                 const TCp1250Text& blackName, const TCp1250Text& whiteName,
                                 const TCp1250Text& comment) {
    // The per-user data folder is made on the first save that needs it.
    MakeFolders(AddOnFolder());
    // The folder step's result is not checked: if the folder is still missing, opening the
    // temporary file fails and that error is returned.
    return AppendToArchive(ArchiveFilePath(),
                           MakeArchiveRecord(game, category, blackName, whiteName, comment));
}

TArchiveStatus LoadArchiveCategories(const std::string& path,
                                     std::vector<TCp1250Text>& categories) {
    categories.clear();
    std::vector<TArchiveRecord> records;
    const TArchiveStatus status = ReadArchive(path, records);
    if (!status.Ok) return status;
    for (const TArchiveRecord& r : records) {
        if (r.Category.empty()) continue;
        bool known = false;
        for (const TCp1250Text& c : categories)
            if (SameTextIgnoringCase(c.Bytes(), r.Category.Bytes())) {
                known = true;
                break;
            }
        // The first spelling met wins: "Blitz" followed by "blitz" lists "Blitz" alone.
        if (!known) categories.push_back(r.Category);
    }
    return {};
}

TArchiveStatus LoadArchiveCategories(std::vector<TCp1250Text>& categories) {
    return LoadArchiveCategories(ArchiveFilePath(), categories);
}
