#include "ArchiveDelete.h"

#include <cstring>
#include <vector>

TDeleteResult DeleteArchiveRecord(const std::string& path, std::size_t index,
                                  const TArchiveBytes& expected, const TFileWriteFn& write) {
    // Checked and taken out under the archive's lock, so a save at the same moment is
    // neither lost nor mistaken for the record listed.
    TDeleteOutcome outcome = TDeleteOutcome::Deleted;
    const auto remove = [&](std::vector<uint8_t>& bytes) {
        const std::size_t count = bytes.size() / kArchiveRecordSize;
        bytes.resize(count * kArchiveRecordSize);
        const std::size_t at = index * kArchiveRecordSize;
        if (index >= count ||
            std::memcmp(bytes.data() + at, expected.data(), kArchiveRecordSize) != 0) {
            outcome = TDeleteOutcome::Changed;
            return TFileChange::Keep;
        }
        bytes.erase(bytes.begin() + std::ptrdiff_t(at),
                    bytes.begin() + std::ptrdiff_t(at + kArchiveRecordSize));
        return TFileChange::Write;
    };
    if (const int err = UpdateFileContent(path, remove, write))
        return {TDeleteOutcome::Failed, std::strerror(err)};
    return {outcome, {}};
}
