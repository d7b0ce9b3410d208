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
template <class TSlot>
TSlot* AllocateSlots(size_t count) {
    const size_t bytes = (count * sizeof(TSlot) + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, bytes);
    if (!memory) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    TSlot* slots = static_cast<TSlot*>(memory);
    std::uninitialized_default_construct_n(slots, count);
    return slots;
}

}  // namespace

void TTranspositionTable::TFree::operator()(TSlot* p) const { std::free(p); }

TTranspositionTable::TTranspositionTable(int bits)
    : slots_(AllocateSlots<TSlot>(size_t(1) << bits)),
      size_(size_t(1) << bits),
      shift_(64 - bits) {}

void TTranspositionTable::Clear() {
    for (size_t i = 0; i < size_; ++i) {
        slots_[i].P.store(0, std::memory_order_relaxed);
        slots_[i].O.store(0, std::memory_order_relaxed);
        slots_[i].Data.store(0, std::memory_order_relaxed);
    }
}

void TTranspositionTable::Store(TBits P, TBits O, int depth, int alpha, int beta, int value,
                                int move) {
    TSlot* line = &slots_[Index(P, O)];
    TBits slotP[2], slotO[2];
    uint64_t data[2];
    for (int k = 0; k < 2; ++k) {
        data[k] = line[k].Data.load(std::memory_order_relaxed);
        slotP[k] = line[k].P.load(std::memory_order_relaxed) ^ data[k];
        slotO[k] = line[k].O.load(std::memory_order_relaxed) ^ data[k];
    }
    int k = 0;
    if (!(slotP[0] == P && slotO[0] == O)) {
        if (slotP[1] == P && slotO[1] == O) k = 1;
        else if (DepthOf(data[1]) < DepthOf(data[0])) k = 1;  // replace the shallower of the two
    }
    const bool same = slotP[k] == P && slotO[k] == O;
    const TBounds old = Unpack(data[k]);
    int lower = -32767, upper = 32767;
    if (same && old.Depth == depth) {
        lower = old.Lower;
        upper = old.Upper;
    } else if (same && old.Depth > depth) {
        return;  // a deeper result of this position stays
    }
    if (value > alpha) lower = std::max(lower, value);
    if (value < beta) upper = std::min(upper, value);
    if (lower > upper) {  // a sharper search contradicts the old bounds: keep the new
        lower = value > alpha ? value : -32767;
        upper = value < beta ? value : 32767;
    }
    if (move == kNoMove && same) move = old.Move;
    const uint64_t d = Pack(lower, upper, depth, move);
    line[k].Data.store(d, std::memory_order_relaxed);
    line[k].P.store(P ^ d, std::memory_order_relaxed);
    line[k].O.store(O ^ d, std::memory_order_relaxed);
}

}  // namespace master::inline MASTER_ISA
