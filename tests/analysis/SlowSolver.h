#pragma once
// A slow exact solver for the tests, independent of every engine of the game: a plain
// negamax with alpha-beta over a 64-byte board, written to be plainly right, not fast.
// Boards are seen from the side to move, row-major: 0 empty, 1 the mover's disc, 2 the
// other side's. A finished game is worth its disc difference (mover minus other).
#include <array>
#include <cstdint>
#include <optional>

namespace slow {

using TBoard = std::array<uint8_t, 64>;

constexpr int kSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// The mover's disc on `square` with the discs it turns over; false (board untouched) when
// the square is not a legal move.
inline bool Play(TBoard& b, int square) {
    if (b[square] != 0) return false;
    const int row = square / 8, col = square % 8;
    bool any = false;
    for (const auto& step : kSteps) {
        int r = row + step[0], c = col + step[1], n = 0;
        while (r >= 0 && r < 8 && c >= 0 && c < 8 && b[r * 8 + c] == 2) {
            r += step[0];
            c += step[1];
            ++n;
        }
        if (n == 0 || r < 0 || r > 7 || c < 0 || c > 7 || b[r * 8 + c] != 1) continue;
        for (int i = 1; i <= n; ++i) b[(row + i * step[0]) * 8 + col + i * step[1]] = 1;
        any = true;
    }
    if (any) b[square] = 1;
    return any;
}

// The same board seen by the other side.
inline TBoard Swapped(const TBoard& b) {
    TBoard s{};
    for (int k = 0; k < 64; ++k) s[k] = b[k] == 0 ? 0 : 3 - b[k];
    return s;
}

inline bool Legal(const TBoard& b, int square) {
    TBoard copy = b;
    return Play(copy, square);
}

inline bool HasMove(const TBoard& b) {
    for (int k = 0; k < 64; ++k)
        if (Legal(b, k)) return true;
    return false;
}

inline int Empties(const TBoard& b);

inline int DiscDifference(const TBoard& b) {
    int d = 0;
    for (uint8_t v : b) d += v == 1 ? 1 : v == 2 ? -1 : 0;
    return d;
}

// The score of a finished game for the mover: the disc difference, the empty squares
// counted for the winner.
inline int FinalScore(const TBoard& b) {
    const int d = DiscDifference(b);
    const int empty = Empties(b);
    return d > 0 ? d + empty : d < 0 ? d - empty : 0;
}

// The exact value for the mover within (alpha, beta): below alpha it may give any value
// at most alpha, above beta any value at least beta.
inline int Solve(const TBoard& b, int alpha, int beta, bool passed = false) {
    bool moved = false;
    for (int k = 0; k < 64; ++k) {
        TBoard child = b;
        if (!Play(child, k)) continue;
        moved = true;
        const int v = -Solve(Swapped(child), -beta, -alpha);
        if (v > alpha) alpha = v;
        if (alpha >= beta) return alpha;
    }
    if (moved) return alpha;
    if (passed) return FinalScore(b);  // neither side can move: the game is over
    return -Solve(Swapped(b), -beta, -alpha, true);
}

// The exact value of every legal square of the mover, nothing for the others.
inline std::array<std::optional<int>, 64> MoveValues(const TBoard& b) {
    std::array<std::optional<int>, 64> values;
    for (int k = 0; k < 64; ++k) {
        TBoard child = b;
        if (Play(child, k)) values[k] = -Solve(Swapped(child), -64, 64);
    }
    return values;
}

inline int Empties(const TBoard& b) {
    int n = 0;
    for (uint8_t v : b) n += v == 0;
    return n;
}

}  // namespace slow
