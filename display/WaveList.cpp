/*
 * Checks RIFF WAVE bytes and fills the sound list from a collection stream. Loading passes the
 * file's bytes to the stream reader, which appends an item for each entry and sets its fields
 * through a property callback. Each embedded wave goes through the chunk parser before it is
 * stored, so a malformed one ends the whole read with EReadError.
 */
#include "WaveList.h"

#include <algorithm>

#include "TextCase.h"

namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

TWaveFormat ParseWave(const uint8_t* data, size_t size) {
    if (size < 12 || std::string_view(reinterpret_cast<const char*>(data), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(data) + 8, 4) != "WAVE")
        throw EReadError("Not a RIFF WAVE file");
    TWaveFormat fmt;
    bool haveFmt = false, haveData = false;
    size_t pos = 12;
    // pos never exceeds size, so the subtraction cannot wrap. Fewer than 8 bytes left over at the
    // end are ignored.
    while (size - pos >= 8) {
        const std::string_view id(reinterpret_cast<const char*>(data) + pos, 4);
        const uint32_t len = Le32(data + pos + 4);
        pos += 8;
        if (len > size - pos) {
            // A data chunk cut short is still playable; anything else is broken.
            if (id != "data") throw EReadError("WAVE chunk longer than the file");
        }
        // A data chunk that declares 1000 bytes with 600 left counts as 600.
        const size_t have = std::min<size_t>(len, size - pos);
        if (id == "fmt ") {
            // The last field read ends at byte 16; a longer format chunk is accepted and its extra
            // bytes skipped.
            if (have < 16) throw EReadError("WAVE format chunk too short");
            fmt.FormatTag = Le16(data + pos);
            fmt.Channels = Le16(data + pos + 2);
            fmt.SamplesPerSec = Le32(data + pos + 4);
            fmt.BitsPerSample = Le16(data + pos + 14);
            haveFmt = true;
        } else if (id == "data") {
            fmt.DataBytes = uint32_t(have);
            haveData = true;
        }
        pos += have;
        // A 5-byte chunk advances by 6, but a missing pad byte at the very end is tolerated.
        if (pos < size && (have & 1)) ++pos;  // chunks are padded to even sizes
    }
    if (!haveFmt) throw EReadError("WAVE file without a format chunk");
    if (!haveData) throw EReadError("WAVE file without a data chunk");
    return fmt;
}

int TWaveList::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (SameTextIgnoringCase(items_[i].Name, name)) return int(i);
    return -1;
}

void TWaveList::ReadStream(const uint8_t* data, size_t size) {
    items_.clear();
    auto property = [&](const std::string& name, TObjectReader& r) -> bool {
        // Valid because newItem appends an item before any of its properties is reported.
        TWaveItem& item = items_.back();
        if (SameTextIgnoringCase(name, "Name")) {
            item.Name = r.ReadString();
        } else if (SameTextIgnoringCase(name, "Looped")) {
            item.Looped = r.ReadBoolean();
        } else if (SameTextIgnoringCase(name, "MaxPlayingCount")) {
            item.MaxPlayingCount = r.ReadInteger();
        } else if (SameTextIgnoringCase(name, "Wave.WAVE")) {
            std::vector<uint8_t> wave = r.ReadBinary();
            // Called only for its checks, and the format is dropped. If it throws, the item stays
            // in the list with Wave unset.
            ParseWave(wave.data(), wave.size());
            item.Wave = std::move(wave);
        } else {
            return false;
        }
        return true;
    };
    ReadCollectionFile(
        data, size, [&] { items_.emplace_back(); }, property);
}

void TWaveList::LoadFile(const std::string& path) {
    // Read before ReadStream clears the list, so a file that cannot be opened leaves the earlier
    // sounds in place.
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    ReadStream(bytes.data(), bytes.size());
}
