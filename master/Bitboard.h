#pragma once
// Bitboards of the master module: bit k stands for square k = row * 8 + column (row 0 at
// the top, column 0 at the left), the numbering of the AI module interface. A position
// is two bitboards, P for the side to move and O for the other side.
//
// Moves() finds the legal squares of P with a shift-and-fill over the four line
// directions; Flips() finds the discs one move turns over with one table of rays per
// square: rays towards higher square numbers by an addition whose carry runs through the
// opponent's discs, rays towards lower numbers by the highest non-opponent square. With
// AVX2 (the x86-64-v3 build) the four directions of each run side by side in the four
// lanes of one register, rays towards lower numbers by a fill along the ray instead.
#include <array>
#include <bit>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __AVX2__
#include <immintrin.h>
#endif

#include "Isa.h"

namespace master::inline MASTER_ISA {

using TBits = uint64_t;

constexpr TBits Bit(int square) { return TBits(1) << square; }
// Without the population-count instruction std::popcount calls a library routine; the
// same sum of bit fields inline is cheaper.
inline int Count(TBits b) {
#if defined(__x86_64__) && !defined(__POPCNT__)
    b -= (b >> 1) & 0x5555555555555555ULL;
    b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((b * 0x0101010101010101ULL) >> 56);
#else
    return std::popcount(b);
#endif
}
// Count(a) + Count(b) with one shared summing step (the portable build).
inline int Count2(TBits a, TBits b) {
#if defined(__x86_64__) && !defined(__POPCNT__)
    a -= (a >> 1) & 0x5555555555555555ULL;
    b -= (b >> 1) & 0x5555555555555555ULL;
    a = (a & 0x3333333333333333ULL) + ((a >> 2) & 0x3333333333333333ULL);
    b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
    a += b;  // at most 8 in each four bits
    a = (a & 0x0F0F0F0F0F0F0F0FULL) + ((a >> 4) & 0x0F0F0F0F0F0F0F0FULL);
    return int((a * 0x0101010101010101ULL) >> 56);
#else
    return std::popcount(a) + std::popcount(b);
#endif
}
// Count(b & kCorners).
inline int CountCorners(TBits b) {
#if defined(__x86_64__) && !defined(__POPCNT__)
    const TBits c = b & 0x8100000000000081ULL;
    const TBits low = (c & 0x0100000000000001ULL) + ((c >> 7) & 0x0100000000000001ULL);
    return int((low + (low >> 56)) & 0xFF);
#else
    return std::popcount(b & 0x8100000000000081ULL);
#endif
}
inline int FirstSquare(TBits b) { return std::countr_zero(b); }
inline TBits WithoutFirst(TBits b) { return b & (b - 1); }

constexpr TBits kCorners = 0x8100000000000081ULL;
constexpr TBits kXSquares = 0x0042000000004200ULL;  // diagonally next to a corner
constexpr TBits kCSquares = 0x4281000000008142ULL;  // on an edge next to a corner
constexpr TBits kEdges = 0xFF818181818181FFULL;
constexpr TBits kNotColumnA = 0xFEFEFEFEFEFEFEFEULL;
constexpr TBits kNotColumnH = 0x7F7F7F7F7F7F7F7FULL;

// The eight squares around every square of b (b itself only where a neighbour is in b).
template <class T>
constexpr T Neighbours(T b) {
    const T h = ((b << 1) & kNotColumnA) | ((b >> 1) & kNotColumnH);
    const T row = b | h;
    return h | (row << 8) | (row >> 8);
}

namespace detail {

constexpr std::array<TBits, 64> MakeNeighbourTable() {
    std::array<TBits, 64> t{};
    for (int sq = 0; sq < 64; ++sq) t[sq] = Neighbours(Bit(sq));
    return t;
}

}  // namespace detail

// The squares around each square.
inline constexpr std::array<TBits, 64> kNeighbour = detail::MakeNeighbourTable();

// Two bitboards side by side, each operation applied to both (one SSE2 instruction on
// x86-64): a position and its colours swapped cost about as much as one.
using TBitsPair = TBits __attribute__((vector_size(16)));

// The bit counts of each byte of each half (each at most 8).
template <class T>
inline T ByteCounts(T b) {
    b -= (b >> 1) & 0x5555555555555555ULL;
    b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
    return (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
}

// The sum of the bytes of the first half minus that of the second (bytes as counted by
// ByteCounts, or sums of them up to 255).
inline int ByteSumDifference(TBitsPair bytes) {
#ifdef __SSE2__
    const __m128i s = _mm_sad_epu8(__m128i(bytes), _mm_setzero_si128());
    return _mm_cvtsi128_si32(s) - _mm_extract_epi16(s, 4);
#else
    const TBitsPair w = (bytes & 0x00FF00FF00FF00FFULL) + ((bytes >> 8) & 0x00FF00FF00FF00FFULL);
    return int((w[0] * 0x0001000100010001ULL) >> 48) - int((w[1] * 0x0001000100010001ULL) >> 48);
#endif
}

// Count of the first half minus that of the second.
inline int CountDifference(TBitsPair b) {
#if defined(__POPCNT__)
    return std::popcount(b[0]) - std::popcount(b[1]);
#else
    return ByteSumDifference(ByteCounts(b));
#endif
}

namespace detail {

// One direction of the legal-square fill: runs of O (masked against wrapping) that
// start next to a disc of P, extended up to six squares, then one step further.
template <int Shift, class T>
inline T MovesAlong(T P, T Om) {
    T up = Om & (P << Shift);
    up |= Om & (up << Shift);
    const T upPairs = Om & (Om << Shift);
    up |= upPairs & (up << (2 * Shift));
    up |= upPairs & (up << (2 * Shift));
    T down = Om & (P >> Shift);
    down |= Om & (down >> Shift);
    const T downPairs = upPairs >> Shift;
    down |= downPairs & (down >> (2 * Shift));
    down |= downPairs & (down >> (2 * Shift));
    return (up << Shift) | (down >> Shift);
}

struct TRays {
    TBits Up[4];    // squares beyond the square towards higher numbers: +1, +8, +9, +7
    TBits Down[4];  // towards lower numbers: -1, -8, -9, -7
};

constexpr std::array<TRays, 64> MakeRays() {
    std::array<TRays, 64> rays{};
    const int dc[4] = {1, 0, 1, -1};
    const int dr[4] = {0, 1, 1, 1};
    for (int sq = 0; sq < 64; ++sq) {
        for (int d = 0; d < 4; ++d) {
            for (int sign = 1; sign >= -1; sign -= 2) {
                TBits ray = 0;
                int c = sq % 8 + sign * dc[d], r = sq / 8 + sign * dr[d];
                while (c >= 0 && c < 8 && r >= 0 && r < 8) {
                    ray |= Bit(r * 8 + c);
                    c += sign * dc[d];
                    r += sign * dr[d];
                }
                (sign > 0 ? rays[sq].Up[d] : rays[sq].Down[d]) = ray;
            }
        }
    }
    return rays;
}

inline constexpr std::array<TRays, 64> kRays = MakeRays();

}  // namespace detail

// Legal squares of P against O (TBits, or TBitsPair for two positions at once).
template <class T>
inline T MovesOf(T P, T O) {
    const T inner = O & 0x7E7E7E7E7E7E7E7EULL;
    const T moves = detail::MovesAlong<1>(P, inner) | detail::MovesAlong<8>(P, O) |
                    detail::MovesAlong<7>(P, inner) | detail::MovesAlong<9>(P, inner);
    return moves & ~(P | O);
}
#ifdef __AVX2__
namespace detail {
// The four 64-bit lanes of v or'ed together.
inline TBits OrLanes(__m256i v) {
    const __m128i x = _mm_or_si128(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    return TBits(_mm_cvtsi128_si64(_mm_or_si128(x, _mm_unpackhi_epi64(x, x))));
}
}  // namespace detail
// MovesOf for one position, the four directions (steps 1, 8, 7, 9) one to a lane.
inline TBits Moves(TBits P, TBits O) {
    const __m256i shift = _mm256_set_epi64x(9, 7, 8, 1);
    const __m256i shift2 = _mm256_add_epi64(shift, shift);
    const __m256i p = _mm256_set1_epi64x(int64_t(P));
    // Runs along a row or a diagonal must not wrap round from one edge to the other.
    const __m256i om = _mm256_and_si256(
        _mm256_set1_epi64x(int64_t(O)),
        _mm256_set_epi64x(0x7E7E7E7E7E7E7E7E, 0x7E7E7E7E7E7E7E7E, -1, 0x7E7E7E7E7E7E7E7E));
    __m256i up = _mm256_and_si256(om, _mm256_sllv_epi64(p, shift));
    __m256i down = _mm256_and_si256(om, _mm256_srlv_epi64(p, shift));
    up = _mm256_or_si256(up, _mm256_and_si256(om, _mm256_sllv_epi64(up, shift)));
    down = _mm256_or_si256(down, _mm256_and_si256(om, _mm256_srlv_epi64(down, shift)));
    const __m256i upPairs = _mm256_and_si256(om, _mm256_sllv_epi64(om, shift));
    const __m256i downPairs = _mm256_srlv_epi64(upPairs, shift);
    up = _mm256_or_si256(up, _mm256_and_si256(upPairs, _mm256_sllv_epi64(up, shift2)));
    down = _mm256_or_si256(down, _mm256_and_si256(downPairs, _mm256_srlv_epi64(down, shift2)));
    up = _mm256_or_si256(up, _mm256_and_si256(upPairs, _mm256_sllv_epi64(up, shift2)));
    down = _mm256_or_si256(down, _mm256_and_si256(downPairs, _mm256_srlv_epi64(down, shift2)));
    const __m256i moves =
        _mm256_or_si256(_mm256_sllv_epi64(up, shift), _mm256_srlv_epi64(down, shift));
    return detail::OrLanes(moves) & ~(P | O);
}
#else
inline TBits Moves(TBits P, TBits O) { return MovesOf(P, O); }
#endif
// The legal squares of P (first half) and of O (second half).
inline TBitsPair MovesOfBoth(TBits P, TBits O) { return MovesOf(TBitsPair{P, O}, TBitsPair{O, P}); }

// Discs of O that P turns over by playing on the empty square `square`; 0 when the
// square is not legal for P.
#ifdef __AVX2__
inline TBits Flips(int square, TBits P, TBits O) {
    const detail::TRays& rays = detail::kRays[square];
    const __m256i p = _mm256_set1_epi64x(int64_t(P));
    const __m256i o = _mm256_set1_epi64x(int64_t(O));
    const __m256i zero = _mm256_setzero_si256();
    // Towards higher numbers: the carry of an addition runs through the opponent's discs
    // on the ray (and every square off it) and stops at the first other square.
    const __m256i up = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rays.Up));
    const __m256i next = _mm256_set1_epi64x(int64_t(Bit(square) << 1));
    const __m256i upOutflank = _mm256_and_si256(
        _mm256_and_si256(
            _mm256_add_epi64(_mm256_or_si256(o, _mm256_xor_si256(up, _mm256_set1_epi64x(-1))),
                             next),
            p),
        up);
    const __m256i upFlips = _mm256_andnot_si256(
        _mm256_cmpeq_epi64(upOutflank, zero),
        _mm256_and_si256(_mm256_add_epi64(upOutflank, _mm256_set1_epi64x(-1)), up));
    // Towards lower numbers: the opponent's discs on the ray filled from the square, kept
    // where one of P's follows them.
    const __m256i down = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rays.Down));
    const __m256i shift = _mm256_set_epi64x(7, 9, 8, 1);  // the steps of Down[0..3]
    const __m256i shift2 = _mm256_add_epi64(shift, shift);
    const __m256i od = _mm256_and_si256(o, down);
    __m256i fill =
        _mm256_and_si256(od, _mm256_srlv_epi64(_mm256_set1_epi64x(int64_t(Bit(square))), shift));
    fill = _mm256_or_si256(fill, _mm256_and_si256(od, _mm256_srlv_epi64(fill, shift)));
    const __m256i pairs = _mm256_and_si256(od, _mm256_srlv_epi64(od, shift));
    fill = _mm256_or_si256(fill, _mm256_and_si256(pairs, _mm256_srlv_epi64(fill, shift2)));
    fill = _mm256_or_si256(fill, _mm256_and_si256(pairs, _mm256_srlv_epi64(fill, shift2)));
    const __m256i downOutflank =
        _mm256_and_si256(_mm256_and_si256(_mm256_srlv_epi64(fill, shift), p), down);
    const __m256i downFlips = _mm256_andnot_si256(_mm256_cmpeq_epi64(downOutflank, zero), fill);
    return detail::OrLanes(_mm256_or_si256(upFlips, downFlips));
}
#else
inline TBits Flips(int square, TBits P, TBits O) {
    const detail::TRays& rays = detail::kRays[square];
    const TBits next = Bit(square) << 1;  // the carry skips squares off the ray
    TBits flips = 0;
    for (int d = 0; d < 4; ++d) {
        const TBits ray = rays.Up[d];
        const TBits outflank = ((O | ~ray) + next) & P & ray;
        flips |= (outflank - (outflank != 0)) & ray;
    }
    for (int d = 0; d < 4; ++d) {
        const TBits ray = rays.Down[d];
        const TBits nearest = TBits(0x8000000000000000ULL) >> std::countl_zero((~O & ray) | 1);
        const TBits outflank = nearest & P & ray;
        flips |= (TBits(0) - (outflank << 1)) & ray;
    }
    return flips;
}
#endif

// Column 0 of b as eight bits, row r in bit r.
inline unsigned PackColumnA(TBits b) {
    return unsigned(((b & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56);
}

// Squares at which P could take part in a later move: the empty squares next to O.
inline TBits Frontier(TBits O, TBits empty) { return Neighbours(O) & empty; }

}  // namespace master::inline MASTER_ISA
