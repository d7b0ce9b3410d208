/*
 * Removes one fixed-size record from a file of records, provided the bytes the caller saw are
 * still at that index. Both public functions end in one helper, which passes its comparison and
 * its erase to UpdateFileContent as a single callback.
 */
#include "ArchiveDelete.h"

#include <cstring>
#include <vector>

namespace {

TDeleteResult DeleteRecordAt(const std::string& path, std::size_t index, std::size_t size,
                             const uint8_t* expected, const TFileWriteFn& write) {
    // Checked and taken out under the archive's lock, so a save at the same moment is
    // neither lost nor mistaken for the record listed.
    TDeleteOutcome outcome = TDeleteOutcome::Deleted;
    const auto remove = [&](std::vector<uint8_t>& bytes) {
        const std::size_t count = bytes.size() / size;
        bytes.resize(count * size);
        const std::size_t at = index * size;
        // The index test must come first: if the file has become shorter, memcmp would read past
        // the buffer.
        if (index >= count || std::memcmp(bytes.data() + at, expected, size) != 0) {
            outcome = TDeleteOutcome::Changed;
            return TFileChange::Keep;
        }
        bytes.erase(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size));
        return TFileChange::Write;
    };
    if (const int err = UpdateFileContent(path, remove, write))
        return {TDeleteOutcome::Failed, std::strerror(err)};
    return {outcome, {}};
}

}  // namespace

TDeleteResult DeleteArchiveRecord(const std::string& path, std::size_t index,
                                  const TArchiveBytes& expected, const TFileWriteFn& write) {
    return DeleteRecordAt(path, index, kArchiveRecordSize, expected.data(), write);
}

TDeleteResult DeleteListedGame(const TArchiveListing& listing, std::size_t i,
                               const TFileWriteFn& write) {
    // The listing itself is not updated, so after a deletion it must be loaded again before its
    // later indices match the file.
    if (!listing.FromPositionsFile(i))
        return DeleteArchiveRecord(listing.Path(), i, listing.RecordCopy(i), write);
    const TPositionBytes expected = listing.PositionRecordCopy(i);
    // With 10 archive records, entry 12 is record 2 of the positions file.
    return DeleteRecordAt(PositionGamesPath(listing.Path()), i - listing.ArchiveCount(),
                          kPositionRecordSize, expected.data(), write);
}
