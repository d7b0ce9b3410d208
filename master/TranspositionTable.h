#pragma once
// The transposition table: bounds of positions already searched, found by the full
// position (both bitboards are stored, so no two positions ever share an entry).
// Each position may sit in one of two neighbouring slots; a new position replaces the
// slot that holds the shallower search. The two slots fill one 64-byte line of the
// processor's cache (the table starts on a line), so a look-up waits for memory once.
// The table is cleared before every move the module chooses, so the choice never depends
// on earlier calls.
//
// Searches on several threads share one table without locks: a slot is three words, the
// entry's data and each bitboard XOR-ed with that data, each read and written whole. A
// slot that one thread reads while another writes it mixes words of two entries, and its
// bitboards then no longer match the data (a look-up misses, as if the slot were empty);
// a store that races another is lost, as a replaced entry would be. A look-up writes
// nothing, so the threads' caches share the lines they read.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Bitboard.h"

namespace master::inline MASTER_ISA {

class TTranspositionTable {
public:
    static constexpr uint8_t kNoMove = 64;

    // What a look-up finds.
    struct TBounds {
        int Lower = 0, Upper = 0;  // the value lies in Lower..Upper
        int Depth = 0;             // how deep the bounds were searched
        int Move = kNoMove;        // best or refuting square found
    };
    struct TFound {
        bool Hit = false;
        TBounds Bounds;
        explicit operator bool() const { return Hit; }
        const TBounds* operator->() const { return &Bounds; }
    };

    // 2^bits slots.
    explicit TTranspositionTable(int bits);

    void Clear();

    // The bounds of P, O, if any.
    TFound Find(TBits P, TBits O) const {
        const TSlot* line = &slots_[Index(P, O)];
        TFound found;
        for (int k = 0; k < 2; ++k) {
            const uint64_t data = line[k].Data.load(std::memory_order_relaxed);
            if ((line[k].P.load(std::memory_order_relaxed) ^ data) == P &&
                (line[k].O.load(std::memory_order_relaxed) ^ data) == O && DepthOf(data)) {
                found.Hit = true;
                found.Bounds = Unpack(data);
                break;
            }
        }
        return found;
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
    struct TSlot {
        std::atomic<uint64_t> P{0}, O{0};  // the bitboards XOR the data
        std::atomic<uint64_t> Data{0};     // bounds, depth and move; 0 = unused
        uint64_t Unused = 0;               // pads a slot to half a cache line
    };
    static_assert(2 * sizeof(TSlot) == 64, "a position's two slots fill one cache line");

    // Data: Lower and Upper (16 bits each, offset by 32768), Depth, Move (8 bits each).
    static uint64_t Pack(int lower, int upper, int depth, int move) {
        return uint64_t(uint16_t(lower + 32768)) | uint64_t(uint16_t(upper + 32768)) << 16 |
               uint64_t(uint8_t(depth)) << 32 | uint64_t(uint8_t(move)) << 40;
    }
    static int DepthOf(uint64_t data) { return int(data >> 32 & 0xFF); }
    static TBounds Unpack(uint64_t data) {
        return {int(data & 0xFFFF) - 32768, int(data >> 16 & 0xFFFF) - 32768, DepthOf(data),
                int(data >> 40 & 0xFF)};
    }

    size_t Index(TBits P, TBits O) const {
        TBits h = P * 0x9E3779B97F4A7C15ULL ^ (O + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 31;
        return size_t(h >> shift_) & ~size_t(1);
    }

    struct TFree {
        void operator()(TSlot* p) const;
    };
    std::unique_ptr<TSlot[], TFree> slots_;
    size_t size_;
    int shift_;
};

}  // namespace master::inline MASTER_ISA
