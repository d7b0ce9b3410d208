/*
 * Keeps games begun from a given start in a second file beside the archive. SaveFinishedGame and
 * StoreGame choose the file by whether the move list has such a start. AppendPositionGame encodes
 * the record, changes the file through UpdateFileContent and numbers the game across both files.
 * EncodePositionRecord and PositionRecordSide share the offsets below, so the two must change
 * together.
 */
#include "PositionGames.h"

#include <cstring>
#include <vector>

#include <sys/stat.h>

#include "Folders.h"
#include "Replay.h"

namespace {

constexpr char kTag[4] = {'Q', 'P', 'O', 'S'};
constexpr std::size_t kTagAt = kArchiveRecordSize, kSideAt = kArchiveRecordSize + 4;

// Whole records of the archive at `path` (0 for a missing file).
std::size_t ArchiveRecords(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return std::size_t(st.st_size) / kArchiveRecordSize;
}

}  // namespace

// A dot begins an extension only in the file name itself: in /a.b/games it belongs to the folder,
// and the result is /a.b/games-positions.
std::string PositionGamesPath(const std::string& archivePath) {
    const std::size_t slash = archivePath.rfind('/');
    const std::size_t dot = archivePath.rfind('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    if (!hasExt) return archivePath + "-positions";
    return archivePath.substr(0, dot) + "-positions" + archivePath.substr(dot);
}

TPositionBytes EncodePositionRecord(const TArchiveRecord& record, TSide toMove) {
    // Zero-filled first, which leaves the reserved bytes after the side at zero.
    TPositionBytes out{};
    const TArchiveBytes game = EncodeArchiveRecord(record);
    std::memcpy(out.data(), game.data(), kArchiveRecordSize);
    std::memcpy(out.data() + kTagAt, kTag, sizeof kTag);
    out[kSideAt] = SideByte(toMove);
    return out;
}

// Reads as far as offset 436, so the caller must pass a whole record.
std::optional<TSide> PositionRecordSide(const uint8_t* bytes) {
    if (std::memcmp(bytes + kTagAt, kTag, sizeof kTag) != 0) return std::nullopt;
    const uint8_t side = bytes[kSideAt];
    if (side == SideByte(kBlack)) return kBlack;
    if (side == SideByte(kWhite)) return kWhite;
    return std::nullopt;
}

TArchiveStatus AppendPositionGame(const std::string& archivePath, const TArchiveRecord& record,
                                  TSide toMove, const TFileWriteFn& write) {
    const TPositionBytes rec = EncodePositionRecord(record, toMove);
    std::size_t number = 0;
    const auto append = [&](std::vector<uint8_t>& bytes) {
        // In a file of 1000 bytes two records are whole, so the new one is number 3; the 104 bytes
        // left over are cut off and it starts at 896.
        number = bytes.size() / kPositionRecordSize + 1;
        bytes.resize((number - 1) * kPositionRecordSize);
        bytes.insert(bytes.end(), rec.begin(), rec.end());
        return TFileChange::Write;
    };
    if (const int err = UpdateFileContent(PositionGamesPath(archivePath), append, write))
        return {false, std::strerror(err)};
    // With 10 records in the archive, the third game in the positions file is number 13.
    return {true, {}, ArchiveRecords(archivePath) + number};
}

TArchiveStatus SaveFinishedGame(const TGame& game, const TCp1250Text& category,
                                const TCp1250Text& blackName, const TCp1250Text& whiteName,
                                const TCp1250Text& comment) {
    const auto moves = MovesOfGame(game);
    if (!moves || !moves->Start)
        return SaveGameToArchive(game, category, blackName, whiteName, comment);
    MakeFolders(AddOnFolder());
    return AppendPositionGame(ArchiveFilePath(),
                              MakeArchiveRecord(game, category, blackName, whiteName, comment),
                              moves->Start->ToMove);
}

// The record must describe the same game: only the start and its side are taken from the move
// list.
TArchiveStatus StoreGame(const std::string& archivePath, const TArchiveRecord& record,
                         const TMoveList& game) {
    if (game.Start) return AppendPositionGame(archivePath, record, game.Start->ToMove);
    return AppendToArchive(archivePath, record);
}
