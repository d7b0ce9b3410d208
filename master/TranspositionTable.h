#pragma once
// The transposition table: bounds of positions already searched, found by the full
// position (both bitboards are stored, so no two positions ever share an entry).
// Each position may sit in one of two neighbouring slots; a new position replaces the
// slot that holds the shallower search. The two slots fill one 64-byte line of the
// processor's cache (the table starts on a line), so a look-up waits for memory once.
// The table is cleared before every move the module chooses, so the choice never depends
// on earlier calls.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Bitboard.h"

namespace master::inline MASTER_ISA {

class TTranspositionTable {
public:
    static constexpr uint8_t kNoMove = 64;

    struct TEntry {
        TBits P = 0, O = 0;
        int16_t Lower = 0, Upper = 0;  // the value lies in Lower..Upper
        uint8_t Depth = 0;             // how deep the bounds were searched; 0 = unused
        uint8_t Move = kNoMove;        // best or refuting square found
        uint8_t Unused[10] = {};       // pads a slot to half a cache line
    };
    static_assert(2 * sizeof(TEntry) == 64, "a position's two slots fill one cache line");

    // 2^bits slots.
    explicit TTranspositionTable(int bits);

    void Clear();

    // The entry of P, O, or nullptr.
    const TEntry* Find(TBits P, TBits O) const {
        const size_t i = Index(P, O);
        const TEntry* e = &slots_[i];
        if (e->P == P && e->O == O && e->Depth) return e;
        ++e;
        if (e->P == P && e->O == O && e->Depth) return e;
        return nullptr;
    }

    // Asks the processor to fetch the slots of P, O from memory while the caller does
    // other work, so that a later Find or Store need not wait for them.
    void Prefetch(TBits P, TBits O) const { __builtin_prefetch(&slots_[Index(P, O)]); }

    // Records the result `value` of a search of `depth` with the window alpha..beta
    // (fail-soft: at or below alpha an upper bound, at or above beta a lower bound,
    // between them exact). Bounds of an equally deep search of the same position are
    // combined.
    void Store(TBits P, TBits O, int depth, int alpha, int beta, int value, int move);

    size_t Size() const { return size_; }

private:
    size_t Index(TBits P, TBits O) const {
        TBits h = P * 0x9E3779B97F4A7C15ULL ^ (O + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 31;
        return size_t(h >> shift_) & ~size_t(1);
    }

    struct TFree {
        void operator()(TEntry* p) const;
    };
    std::unique_ptr<TEntry[], TFree> slots_;
    size_t size_;
    int shift_;
};

}  // namespace master::inline MASTER_ISA
