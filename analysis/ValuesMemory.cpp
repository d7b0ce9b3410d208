/*
 * Stores move values in an ordered map under a 66-byte key; Find and Keep both build it through
 * KeyOf, so they agree on which positions are the same.
 */
#include "ValuesMemory.h"

#include <algorithm>
#include <vector>

TValuesMemory::TKey TValuesMemory::KeyOf(const TPosition& position, uint8_t level) {
    TKey key{};
    size_t i = 0;
    for (TSide side : position.FBoard) key[i++] = uint8_t(side);
    key[64] = uint8_t(position.FSideToMove);
    key[65] = level;
    return key;
}

std::optional<TMoveValues> TValuesMemory::Find(const TPosition& position, uint8_t level) const {
    const auto it = kept_.find(KeyOf(position, level));
    if (it == kept_.end()) return std::nullopt;
    return it->second.Values;
}

void TValuesMemory::Keep(const TPosition& position, uint8_t level, const TMoveValues& values) {
    if (kept_.size() >= kCapacity) {
        // The older half goes: what was looked at last is what is looked at again.
        std::vector<uint64_t> ages;
        ages.reserve(kept_.size());
        for (const auto& [key, kept] : kept_) ages.push_back(kept.Age);
        std::nth_element(ages.begin(), ages.begin() + ptrdiff_t(ages.size() / 2), ages.end());
        const uint64_t median = ages[ages.size() / 2];
        // Ages are distinct because every Keep advances age_, so 20000 entries lose exactly 10000
        // and the median one stays.
        std::erase_if(kept_, [median](const auto& item) { return item.second.Age < median; });
    }
    // For a key already present, emplace changes neither values nor age; age_ still advances, and
    // such gaps keep the order intact.
    kept_.emplace(KeyOf(position, level), TKept{values, ++age_});
}
