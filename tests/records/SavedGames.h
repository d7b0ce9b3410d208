#pragma once
// Archive records of games played through the real turn flow, and whole archive files.
#include <cstring>
#include <string>
#include <vector>

#include "ArchiveCtrl.h"
#include "PlayedGames.h"

// The record saving would store for a played game.
// The texts are Windows-1250 bytes.
inline TArchiveRecord SavedRecord(const TPlayedGame& game, const std::string& black,
                                  const std::string& white, const std::string& category,
                                  double start) {
    TArchiveRecord r;
    r.Category = TCp1250Text::FromBytes(category);
    r.MoveOrder = game.FinalMoveOrder;
    r.BlackName = TCp1250Text::FromBytes(black);
    r.WhiteName = TCp1250Text::FromBytes(white);
    r.Comment = TCp1250Text::FromBytes("Comment of " + black);
    r.Start = start;
    r.Duration = 61000;
    return r;
}

inline std::vector<uint8_t> ArchiveBytes(const std::vector<TArchiveBytes>& records) {
    std::vector<uint8_t> out;
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

inline std::vector<uint8_t> ArchiveBytes(const std::vector<TArchiveRecord>& records) {
    std::vector<TArchiveBytes> raw;
    for (const auto& r : records) raw.push_back(EncodeArchiveRecord(r));
    return ArchiveBytes(raw);
}

// Record `i` of an archive's bytes.
inline std::vector<uint8_t> RecordSlice(const std::vector<uint8_t>& file, std::size_t i) {
    return std::vector<uint8_t>(file.begin() + std::ptrdiff_t(i * kArchiveRecordSize),
                                file.begin() + std::ptrdiff_t((i + 1) * kArchiveRecordSize));
}
