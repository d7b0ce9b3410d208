/*
 * Cuts one record out of an archive held in memory and rewrites the file from what remains, but
 * first compares the record with the bytes the caller expects, so a stale index doesn't remove a
 * different game.
 */
#include "ArchiveDelete.h"

#include <cstring>
#include <vector>

TDeleteResult DeleteArchiveRecord(const std::string& path, std::size_t index,
                                  const TArchiveBytes& expected, const TFileWriteFn& write) {
    std::vector<uint8_t> bytes;
    if (const int err = ReadWholeFile(TargetPath(path), bytes))
        return {TDeleteOutcome::Failed, std::strerror(err)};
    const std::size_t count = bytes.size() / kArchiveRecordSize;
    bytes.resize(count * kArchiveRecordSize);
    const std::size_t at = index * kArchiveRecordSize;
    // The index test must come first, since it keeps memcmp inside the buffer.
    if (index >= count || std::memcmp(bytes.data() + at, expected.data(), kArchiveRecordSize) != 0)
        return {TDeleteOutcome::Changed, {}};
    bytes.erase(bytes.begin() + std::ptrdiff_t(at),
                bytes.begin() + std::ptrdiff_t(at + kArchiveRecordSize));
    if (const int err = ReplaceFileContent(path, bytes, write))
        return {TDeleteOutcome::Failed, std::strerror(err)};
    return {};
}
