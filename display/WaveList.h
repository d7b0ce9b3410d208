#pragma once
// The sound list of "sound.dat": named RIFF WAVE sounds in the picture-collection
// container. Only reading and lookup live here; playing is the window's business.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ObjectStream.h"

struct TWaveItem {
    std::string Name;  // Windows-1250
    bool Looped = false;
    int32_t MaxPlayingCount = 0;
    std::vector<uint8_t> Wave;  // a complete RIFF WAVE file
};

// The format chunk of a RIFF WAVE file.
struct TWaveFormat {
    uint16_t FormatTag = 0;  // 1 = PCM
    uint16_t Channels = 0;
    uint32_t SamplesPerSec = 0;
    uint16_t BitsPerSample = 0;
    uint32_t DataBytes = 0;
};

// Checks that bytes are a RIFF WAVE file with a "fmt " and a "data" chunk and returns
// its format; throws EReadError otherwise.
TWaveFormat ParseWave(const uint8_t* data, size_t size);

class TWaveList {
public:
    // Removes all sounds, then reads one file; throws EReadError on any failure (the
    // sounds read so far stay).
    void LoadFile(const std::string& path);
    void ReadStream(const uint8_t* data, size_t size);

    int Count() const { return static_cast<int>(items_.size()); }
    const TWaveItem& Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    // Position of the first sound with this name, without regard to case; -1 when absent.
    int IndexOf(std::string_view name) const;
    void Clear() { items_.clear(); }

private:
    std::vector<TWaveItem> items_;
};
