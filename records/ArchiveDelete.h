#pragma once
// Taking a game out of the archive. The file is written anew without the record and
// renamed over the old one, as saving does, so a failure leaves the archive as it was
// and every other record keeps its bytes and its order.
#include <cstddef>
#include <string>

#include "ArchiveCtrl.h"
#include "ArchiveList.h"
#include "AtomicFile.h"

enum class TDeleteOutcome : uint8_t {
    Deleted,
    Changed,  // the record is no longer where it was listed (the file changed meanwhile)
    Failed,   // reading or writing failed: Error holds the system's text
};

struct TDeleteResult {
    TDeleteOutcome Outcome = TDeleteOutcome::Deleted;
    std::string Error;
};

// Deletes record `index` (0-based, file order) of the archive at `path`, provided it
// still holds the bytes `expected` there. Bytes after the last whole record are dropped,
// as saving drops them.
TDeleteResult DeleteArchiveRecord(const std::string& path, std::size_t index,
                                  const TArchiveBytes& expected, const TFileWriteFn& write = {});

// Deletes entry `i` of `listing` from the file that holds it (the archive, or the
// positions file beside it), provided the file still holds the bytes listed.
TDeleteResult DeleteListedGame(const TArchiveListing& listing, std::size_t i,
                               const TFileWriteFn& write = {});
