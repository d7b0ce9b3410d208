#pragma once
// The move values a module has given in this run, kept by position, so that a position
// shows the same values wherever it is shown: on the board during play and in a replay,
// and in the analysis of the game. A search to a time limit can answer a little
// differently each time it is asked; the first answer stands for the rest of the run.
// Only full answers (Answered) are kept. Keyed by the discs and the side to move alone:
// the move order and counters do not change what a move is worth.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "MoveValues.h"
#include "Position.h"

class TValuesMemory {
public:
    // The values of `position` at `level`, if they were given before.
    std::optional<TMoveValues> Find(const TPosition& position, uint8_t level) const;
    // Keeps `values` of `position` at `level`; an answer already kept stays.
    void Keep(const TPosition& position, uint8_t level, const TMoveValues& values);
    // Forgets everything (another module is asked from now on).
    void Clear() { kept_.clear(); }
    size_t Size() const { return kept_.size(); }

    // Enough for the positions of a few hundred games; past it the oldest half goes.
    static constexpr size_t kCapacity = 20000;

private:
    // The 64 squares' colours, the side to move and the level.
    using TKey = std::array<uint8_t, 66>;
    static TKey KeyOf(const TPosition& position, uint8_t level);

    struct TKept {
        TMoveValues Values;
        uint64_t Age = 0;
    };
    std::map<TKey, TKept> kept_;
    uint64_t age_ = 0;
};
