#include "TranspositionTable.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace master::inline MASTER_ISA {

namespace {

constexpr size_t kHugePage = size_t(1) << 21;

// Memory for the slots in whole huge pages where the system offers them: the table is
// read at random, and with small pages nearly every look-up would also miss the
// processor's cache of page addresses.
TTranspositionTable::TEntry* AllocateSlots(size_t count) {
    using TEntry = TTranspositionTable::TEntry;
    const size_t bytes = (count * sizeof(TEntry) + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, bytes);
    if (!memory) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    TEntry* slots = static_cast<TEntry*>(memory);
    std::uninitialized_default_construct_n(slots, count);
    return slots;
}

}  // namespace

void TTranspositionTable::TFree::operator()(TEntry* p) const { std::free(p); }

TTranspositionTable::TTranspositionTable(int bits)
    : slots_(AllocateSlots(size_t(1) << bits)), size_(size_t(1) << bits), shift_(64 - bits) {}

void TTranspositionTable::Clear() { std::fill(slots_.get(), slots_.get() + size_, TEntry{}); }

void TTranspositionTable::Store(TBits P, TBits O, int depth, int alpha, int beta, int value,
                                int move) {
    const size_t i = Index(P, O);
    TEntry* e = &slots_[i];
    if (!(e->P == P && e->O == O)) {
        TEntry* other = e + 1;
        if (other->P == P && other->O == O) e = other;
        else if (other->Depth < e->Depth) e = other;  // replace the shallower of the two
    }
    int lower = -32767, upper = 32767;
    if (e->P == P && e->O == O && e->Depth == depth) {
        lower = e->Lower;
        upper = e->Upper;
    } else if (e->P == P && e->O == O && e->Depth > depth) {
        return;  // a deeper result of this position stays
    }
    if (value > alpha) lower = std::max(lower, value);
    if (value < beta) upper = std::min(upper, value);
    if (lower > upper) {  // a sharper search contradicts the old bounds: keep the new
        lower = value > alpha ? value : -32767;
        upper = value < beta ? value : 32767;
    }
    if (move == kNoMove && e->P == P && e->O == O) move = e->Move;
    e->P = P;
    e->O = O;
    e->Lower = int16_t(lower);
    e->Upper = int16_t(upper);
    e->Depth = uint8_t(depth);
    e->Move = uint8_t(move);
}

}  // namespace master::inline MASTER_ISA
