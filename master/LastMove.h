#pragma once
// The last empty square: how many discs a move there turns over, from the mover's discs
// alone (every other square holds the opponent's). The four lines through the square
// are read as eight-bit patterns and looked up in a table of counts, which is cheaper
// than finding the discs themselves.
#include <array>

#include "Bitboard.h"

namespace master::inline MASTER_ISA {

namespace detail {

// Discs turned on an eight-square line by a move at `pos`, the mover's discs in
// `pattern` (bit pos is ignored), all other squares the opponent's.
constexpr uint8_t LineCount(int pos, int pattern) {
    int n = 0;
    for (int step = -1; step <= 1; step += 2) {
        int run = 0, i = pos + step;
        while (i >= 0 && i < 8 && !(pattern >> i & 1)) ++run, i += step;
        if (i >= 0 && i < 8) n += run;
    }
    return uint8_t(n);
}

constexpr std::array<std::array<uint8_t, 256>, 8> MakeLineCounts() {
    std::array<std::array<uint8_t, 256>, 8> t{};
    for (int pos = 0; pos < 8; ++pos)
        for (int p = 0; p < 256; ++p) t[pos][p] = LineCount(pos, p);
    return t;
}

struct TLastLines {
    TBits Diagonal, AntiDiagonal;        // the square's diagonals of the +9 and +7 steps
    uint8_t DiagonalOn, AntiDiagonalOn;  // their columns
};

constexpr std::array<TLastLines, 64> MakeLastLines() {
    std::array<TLastLines, 64> t{};
    for (int sq = 0; sq < 64; ++sq) {
        const int r = sq / 8, c = sq % 8;
        for (int i = 0; i < 8; ++i) {
            if (i - c + r >= 0 && i - c + r < 8) {
                t[sq].Diagonal |= Bit((i - c + r) * 8 + i);
                t[sq].DiagonalOn |= uint8_t(1 << i);
            }
            if (c + r - i >= 0 && c + r - i < 8) {
                t[sq].AntiDiagonal |= Bit((c + r - i) * 8 + i);
                t[sq].AntiDiagonalOn |= uint8_t(1 << i);
            }
        }
    }
    return t;
}

inline constexpr auto kLineCounts = MakeLineCounts();
inline constexpr auto kLastLines = MakeLastLines();

// Columns of the squares of b that lie on one diagonal, as eight bits.
inline unsigned DiagonalPattern(TBits b) { return unsigned((b * 0x0101010101010101ULL) >> 56); }

}  // namespace detail

// Discs turned by P at `square`, the only empty square, all others not P's being O's.
// When `forOpponent` is set: the discs that O turns there.
inline int LastFlipCount(int square, TBits P, bool forOpponent) {
    using namespace detail;
    const int r = square >> 3, c = square & 7;
    const TLastLines& l = kLastLines[square];
    unsigned row = unsigned(P >> (r * 8)) & 0xFF;
    unsigned column = PackColumnA(P >> c);
    unsigned diagonal = DiagonalPattern(P & l.Diagonal);
    unsigned anti = DiagonalPattern(P & l.AntiDiagonal);
    if (forOpponent) {
        // O's discs, with the squares off a diagonal left as the mover's opponent.
        row = ~row & 0xFF;
        column = ~column & 0xFF;
        diagonal = ~diagonal & l.DiagonalOn;
        anti = ~anti & l.AntiDiagonalOn;
    }
    return kLineCounts[c][row] + kLineCounts[r][column] + kLineCounts[c][diagonal] +
           kLineCounts[c][anti];
}

}  // namespace master::inline MASTER_ISA
