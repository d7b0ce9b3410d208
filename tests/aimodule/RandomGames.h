#pragma once
// Positions from random games, reproducible from a seed: each is a 64-byte board seen
// from the side to move (0 empty, 1 own disc, 2 the other side's), as the game hands
// it to an AI module. Shared by the module tests and the module benchmark.
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace randomgames {

using TBoard = std::array<uint8_t, 64>;

inline int Flips(const TBoard& b, int sq, int me, int* out) {
    static const int dc[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static const int dr[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    if (b[sq] != 0) return 0;
    const int other = 3 - me;
    int n = 0;
    for (int d = 0; d < 8; ++d) {
        int c = sq % 8 + dc[d], r = sq / 8 + dr[d], run = 0;
        while (c >= 0 && c < 8 && r >= 0 && r < 8 && b[r * 8 + c] == other) {
            c += dc[d];
            r += dr[d];
            ++run;
        }
        if (run == 0 || c < 0 || c >= 8 || r < 0 || r >= 8 || b[r * 8 + c] != me) continue;
        for (int i = 1; i <= run; ++i) {
            if (out) out[n] = (sq / 8 + i * dr[d]) * 8 + sq % 8 + i * dc[d];
            ++n;
        }
    }
    return n;
}

inline std::vector<int> LegalSquares(const TBoard& b, int me) {
    std::vector<int> squares;
    for (int sq = 0; sq < 64; ++sq)
        if (Flips(b, sq, me, nullptr) > 0) squares.push_back(sq);
    return squares;
}

inline void Play(TBoard& b, int sq, int me) {
    int flipped[64];
    int n = Flips(b, sq, me, flipped);
    b[sq] = static_cast<uint8_t>(me);
    for (int i = 0; i < n; ++i) b[flipped[i]] = static_cast<uint8_t>(me);
}

inline int Empties(const TBoard& b) {
    int n = 0;
    for (uint8_t v : b) n += v == 0;
    return n;
}

// The board as side `me` (1 or 2) sees it.
inline TBoard ViewOf(const TBoard& b, int me) {
    TBoard v{};
    for (int i = 0; i < 64; ++i) v[i] = b[i] == 0 ? 0 : b[i] == me ? 1 : 2;
    return v;
}

// `count` positions in which the side to move has a legal square, from random games
// that start from either diagonal start. Every position of a game is taken, so early,
// middle and end-game positions all appear.
inline std::vector<TBoard> Positions(uint32_t seed, size_t count) {
    std::mt19937 rng(seed);
    std::vector<TBoard> out;
    while (out.size() < count) {
        TBoard b{};
        const bool crossed = rng() & 1;
        b[27] = b[36] = crossed ? 1 : 2;
        b[28] = b[35] = crossed ? 2 : 1;
        int me = 1;
        for (;;) {
            std::vector<int> moves = LegalSquares(b, me);
            if (moves.empty()) {
                me = 3 - me;
                moves = LegalSquares(b, me);
                if (moves.empty()) break;
            }
            out.push_back(ViewOf(b, me));
            if (out.size() == count) break;
            Play(b, moves[rng() % moves.size()], me);
            me = 3 - me;
        }
    }
    return out;
}

}  // namespace randomgames
