// The master engine's legal squares and turned discs against the slow rules, square by
// square, on positions from random games and on boards filled at random (runs of
// discs along every line and against every edge, which games rarely reach).
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>

#include "Bitboard.h"
#include "SlowReference.h"

namespace {

#if MASTER_TEST_V3
// The x86-64-v3 build of these tests: every test skips where the processor lacks those
// instructions.
class TNeedsV3 : public ::testing::Environment {
    void SetUp() override {
        if (!__builtin_cpu_supports("x86-64-v3")) GTEST_SKIP() << "no x86-64-v3 here";
    }
};
[[maybe_unused]] ::testing::Environment* const kNeedsV3 =
    ::testing::AddGlobalTestEnvironment(new TNeedsV3);
#endif

using master::Bit;
using master::TBits;
using randomgames::TBoard;

std::string Text(const TBoard& b) {
    std::string s;
    for (int i = 0; i < 64; ++i) {
        if (i % 8 == 0) s += '/';
        s += ".XO"[b[i] < 3 ? b[i] : 0];
    }
    return s;
}

// Every empty square: legal exactly when the slow rules turn discs there, and the
// turned discs are the same.
void ExpectSameAsSlowRules(const TBoard& b) {
    TBits P, O;
    slow::ToBits(b, P, O);
    TBits legal = 0;
    for (int sq : randomgames::LegalSquares(b, 1)) legal |= Bit(sq);
    ASSERT_EQ(master::Moves(P, O), legal) << Text(b);
    TBits legalOther = 0;
    for (int sq : randomgames::LegalSquares(b, 2)) legalOther |= Bit(sq);
    const master::TBitsPair both = master::MovesOfBoth(P, O);
    ASSERT_EQ(both[0], legal) << Text(b);
    ASSERT_EQ(both[1], legalOther) << Text(b);
    for (int sq = 0; sq < 64; ++sq) {
        if (b[sq] != 0) continue;
        int out[64];
        const int n = randomgames::Flips(b, sq, 1, out);
        TBits flips = 0;
        for (int i = 0; i < n; ++i) flips |= Bit(out[i]);
        ASSERT_EQ(master::Flips(sq, P, O), flips) << "square " << sq << " on " << Text(b);
    }
}

TEST(MoveGenerator, PositionsFromRandomGames) {
    for (const TBoard& b : randomgames::Positions(501, 20000)) ExpectSameAsSlowRules(b);
}

TEST(MoveGenerator, BoardsFilledAtRandom) {
    std::mt19937 rng(502);
    for (int i = 0; i < 20000; ++i) {
        // Densities from nearly empty to nearly full, with either side dominating.
        const unsigned empty = rng() % 100, own = rng() % 100;
        TBoard b;
        for (uint8_t& v : b) v = rng() % 100 < empty ? 0 : rng() % 100 < own ? 1 : 2;
        ExpectSameAsSlowRules(b);
    }
}

// The bit counts the searches rank moves by, against the library's count, on sparse,
// dense and edge-heavy bitboards.
TEST(MoveGenerator, BitCounts) {
    std::mt19937_64 rng(503);
    for (int i = 0; i < 200000; ++i) {
        TBits a = rng(), b = rng();
        switch (i % 4) {
            case 1:
                a &= rng(), b &= rng() & rng();
                break;
            case 2:
                a |= rng(), b |= rng() | rng();
                break;
            case 3:
                a |= master::kEdges, b &= master::kCorners;
                break;
        }
        ASSERT_EQ(master::Count(a), std::popcount(a)) << std::hex << a;
        ASSERT_EQ(master::Count2(a, b), std::popcount(a) + std::popcount(b))
            << std::hex << a << " " << b;
        ASSERT_EQ(master::CountCorners(a), std::popcount(a & master::kCorners)) << std::hex << a;
        ASSERT_EQ(master::CountDifference(master::TBitsPair{a, b}),
                  std::popcount(a) - std::popcount(b));
        // Byte sums up to 255: eight times a count and less.
        const master::TBitsPair bytes = master::ByteCounts(master::TBitsPair{a, b}) * 8 +
                                        master::ByteCounts(master::TBitsPair{b, a}) * 7;
        ASSERT_EQ(master::ByteSumDifference(bytes), std::popcount(a) - std::popcount(b));
    }
}

TEST(MoveGenerator, LinesThatEndAtTheEdge) {
    // A run of the other side's discs that reaches the edge brackets nothing; one that
    // ends in an own disc brackets the whole run, in each of the eight directions.
    const int dc[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    const int dr[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    for (int sq = 0; sq < 64; ++sq) {
        for (int d = 0; d < 8; ++d) {
            for (bool closed : {false, true}) {
                TBoard b{};
                int c = sq % 8 + dc[d], r = sq / 8 + dr[d];
                while (c >= 0 && c < 8 && r >= 0 && r < 8) {
                    b[r * 8 + c] = 2;
                    c += dc[d];
                    r += dr[d];
                }
                if (closed) {
                    c -= dc[d];
                    r -= dr[d];
                    if (r * 8 + c != sq) b[r * 8 + c] = 1;
                }
                SCOPED_TRACE("square " + std::to_string(sq) + " direction " + std::to_string(d));
                ExpectSameAsSlowRules(b);
            }
        }
    }
}

TEST(MoveGenerator, NeighboursStayOnTheBoard) {
    for (int sq = 0; sq < 64; ++sq) {
        TBits want = 0;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int c = sq % 8 + dc, r = sq / 8 + dr;
                if ((dc || dr) && c >= 0 && c < 8 && r >= 0 && r < 8) want |= Bit(r * 8 + c);
            }
        EXPECT_EQ(master::Neighbours(Bit(sq)), want) << "square " << sq;
    }
}

}  // namespace
