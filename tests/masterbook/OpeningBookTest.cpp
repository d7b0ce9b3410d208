// The opening book's file: what Write makes, Parse reads back in every symmetry, and every
// kind of damage refused; the choice of a move within the variety setting; the module's
// settings from its environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "Bitboard.h"
#include "ModuleBook.h"
#include "OpeningBook.h"

using namespace master::book;
using master::Bit;
using master::Flips;
using master::Moves;

namespace {

constexpr TBits kStartP = Bit(28) | Bit(35), kStartO = Bit(27) | Bit(36);

// Entries for the start and the four positions after black's first move, every legal
// move valued by its square (so values are told apart).
std::vector<TBookEntry> SmallBook() {
    std::vector<TBookEntry> out;
    auto add = [&](TBits P, TBits O) {
        const TCanonical c = Canonical(P, O);
        TBookEntry e{c.Key, {}};
        for (TBits m = Moves(c.Key.P, c.Key.O); m; m &= m - 1) {
            const int sq = std::countr_zero(m);
            e.Moves.push_back({uint8_t(sq), int8_t(sq % 9 - 4)});
        }
        for (const TBookEntry& have : out)
            if (have.Key == e.Key) return;
        out.push_back(e);
    };
    add(kStartP, kStartO);
    for (TBits m = Moves(kStartP, kStartO); m; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const TBits f = Flips(sq, kStartP, kStartO);
        add(kStartO & ~f, kStartP | f | Bit(sq));
    }
    return out;
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// The check value made right again after a change to the body.
void Reseal(std::vector<uint8_t>& b) {
    Put32(b, 20, Crc32(std::span<const uint8_t>(b).subspan(32)));
}

}  // namespace

TEST(OpeningBook, SymmetriesAreTheEightOfTheSquareAndUndoEachOther) {
    std::set<std::vector<int>> images;
    for (int i = 0; i < kSymmetries; ++i) {
        const TSymmetry s{i};
        std::vector<int> image;
        for (int sq = 0; sq < 64; ++sq) {
            image.push_back(s.Apply(sq));
            EXPECT_EQ(s.Inverse().Apply(s.Apply(sq)), sq);
            EXPECT_EQ(s.Apply(Bit(sq)), Bit(s.Apply(sq)));
        }
        // Neighbours stay neighbours: a symmetry of the board, not any permutation.
        for (int sq = 0; sq < 63; ++sq)
            if (sq % 8 != 7) {
                const int a = s.Apply(sq), b = s.Apply(sq + 1);
                EXPECT_EQ(std::abs(a / 8 - b / 8) + std::abs(a % 8 - b % 8), 1);
            }
        images.insert(image);
    }
    EXPECT_EQ(images.size(), 8u);
    // The four first moves of black are one position.
    std::set<std::pair<TBits, TBits>> after;
    for (TBits m = Moves(kStartP, kStartO); m; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const TBits f = Flips(sq, kStartP, kStartO);
        const TKey k = Canonical(kStartO & ~f, kStartP | f | Bit(sq)).Key;
        after.insert({k.P, k.O});
    }
    EXPECT_EQ(after.size(), 1u);
}

TEST(OpeningBook, WrittenBookReadsBackInEverySymmetry) {
    const std::vector<TBookEntry> entries = SmallBook();
    std::string error;
    const auto book = TOpeningBook::Parse(TOpeningBook::Write(entries, 1), &error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->Positions(), entries.size());
    EXPECT_EQ(book->DeepestPly(), 1);
    for (const TBookEntry& e : entries)
        for (int i = 0; i < kSymmetries; ++i) {
            const TSymmetry s{i};
            const TBits P = s.Apply(e.Key.P), O = s.Apply(e.Key.O);
            // A position that is its own image under another symmetry (the start) has
            // values that are only told apart up to that symmetry; here they are not
            // symmetric, so only its squares are compared.
            bool selfImage = false;
            for (int j = 1; j < kSymmetries; ++j)
                selfImage |= TSymmetry{j}.Apply(e.Key.P) == e.Key.P &&
                             TSymmetry{j}.Apply(e.Key.O) == e.Key.O;
            std::map<int, int> want;
            for (const TBookMove& m : e.Moves) want[s.Apply(m.Square)] = selfImage ? 0 : m.Value;
            std::map<int, int> got;
            for (const TBookMove& m : book->Lookup(P, O)) {
                EXPECT_NE(Moves(P, O) & Bit(m.Square), 0u) << "not legal in the image";
                got[m.Square] = selfImage ? 0 : m.Value;
            }
            EXPECT_EQ(got, want) << "symmetry " << i;
        }
    // A position the book does not hold.
    EXPECT_TRUE(book->Lookup(kStartP | Bit(0), kStartO).empty());
}

TEST(OpeningBook, DamagedFilesAreNoBook) {
    const std::vector<uint8_t> good = TOpeningBook::Write(SmallBook(), 1);
    ASSERT_TRUE(TOpeningBook::Parse(good));
    const size_t n = Get32(good, 12), moves = 32 + 20 * n;
    struct TCase {
        const char* What;
        std::function<void(std::vector<uint8_t>&)> Damage;
        const char* Reason;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "shorter than the header"},
        {"cut short", [](auto& b) { b.pop_back(); }, "the size does not match the counts"},
        {"a byte more", [](auto& b) { b.push_back(0); }, "the size does not match the counts"},
        {"magic", [](auto& b) { b[0] = 'X'; }, "not a master opening book"},
        {"version", [](auto& b) { b[8] = 2; }, "a format version this module does not read"},
        {"header size", [](auto& b) { b[10] = 40; }, "a header of the wrong size"},
        {"huge count", [](auto& b) { Put32(b, 12, 0xFFFFFFF0u); }, "counts out of range"},
        {"one bit of a value", [&](auto& b) { b[moves + 1] ^= 1; },
         "the check value does not match"},
        {"a move not legal",
         [&](auto& b) {
             b[moves] = 0;  // a1 is never legal this early
             Reseal(b);
         },
         "a move that is not legal there"},
        {"a legal move missing",
         [&](auto& b) {
             // The first position's last move becomes the second position's first.
             Put32(b, 32 + 20 + 16, Get32(b, 32 + 20 + 16) - 1);
             Reseal(b);
         },
         nullptr},
        {"a value out of range",
         [&](auto& b) {
             b[moves + 1] = 100;
             Reseal(b);
         },
         "a value out of range"},
        {"positions out of order",
         [&](auto& b) {
             std::swap_ranges(b.begin() + 32, b.begin() + 48, b.begin() + 52);
             Reseal(b);
         },
         "positions out of order"},
        {"a square of both sides",
         [&](auto& b) {
             size_t at = 32;
             while (b[at] == 0) ++at;  // a byte of P's discs; O's same byte 8 on
             b[at + 8] |= b[at];
             Reseal(b);
         },
         "a square held by both sides"},
        {"a move list out of place",
         [&](auto& b) {
             Put32(b, 32 + 20 + 16, Get32(b, 16) + 5);  // past the last move
             Reseal(b);
         },
         "a move list out of place"},
        {"not the stored image",
         [&](auto& b) {
             // The start's key with its colours' image under a mirror: the same position,
             // not the smallest of its images.
             const TKey k{Get32(b, 32) | uint64_t(Get32(b, 36)) << 32,
                          Get32(b, 40) | uint64_t(Get32(b, 44)) << 32};
             const TSymmetry mirror{1};
             const TBits P = mirror.Apply(k.P), O = mirror.Apply(k.O);
             if (TKey{P, O} == k) return;
             Put32(b, 32, uint32_t(P));
             Put32(b, 36, uint32_t(P >> 32));
             Put32(b, 40, uint32_t(O));
             Put32(b, 44, uint32_t(O >> 32));
             Reseal(b);
         },
         nullptr},
    };
    for (const TCase& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.Damage(bytes);
        std::string error;
        EXPECT_FALSE(TOpeningBook::Parse(bytes, &error)) << c.What;
        if (c.Reason) { EXPECT_EQ(error, c.Reason) << c.What; }
    }
}

TEST(OpeningBook, ChoicesStayWithinTheVarietyAndVary) {
    const auto book = TOpeningBook::Parse(TOpeningBook::Write(SmallBook(), 1));
    ASSERT_TRUE(book);
    // After black's first move f5 (row 4, column 5): white's three replies.
    const int f5 = 4 * 8 + 5;
    const TBits f = Flips(f5, kStartP, kStartO);
    const TBits P = kStartO & ~f, O = kStartP | f | Bit(f5);
    const std::vector<TBookMove> moves = book->Lookup(P, O);
    ASSERT_EQ(moves.size(), 3u);
    int best = -65;
    for (const TBookMove& m : moves) best = std::max<int>(best, m.Value);
    std::mt19937_64 random(7);
    for (int variety : {0, 1, 2, 4, 64}) {
        std::set<int> chosen;
        for (int i = 0; i < 200; ++i) {
            const auto sq = book->Choose(P, O, variety, random);
            ASSERT_TRUE(sq);
            const auto it = std::find_if(moves.begin(), moves.end(),
                                         [&](const TBookMove& m) { return m.Square == *sq; });
            ASSERT_NE(it, moves.end());
            EXPECT_GE(it->Value, best - variety) << "variety " << variety;
            chosen.insert(*sq);
        }
        size_t within = 0;
        for (const TBookMove& m : moves) within += m.Value >= best - variety;
        EXPECT_EQ(chosen.size(), within) << "every move within reach is chosen now and then";
    }
    EXPECT_FALSE(book->Choose(P | Bit(0), O, 2, random));
}

TEST(OpeningBook, ModuleSettingsFromTheEnvironment) {
    struct TVariety {
        int Level;
        const char* Setting;
        int Discs;
    } varieties[] = {
        {0, nullptr, 4}, {1, nullptr, 2}, {2, nullptr, 1}, {1, "0", 0},  {2, "7", 7},
        {0, "64", 64},   {1, "65", 2},    {1, "-1", 2},    {1, "2x", 2}, {1, "", 2},
    };
    for (const TVariety& v : varieties)
        EXPECT_EQ(VarietyFor(v.Level, v.Setting), v.Discs)
            << v.Level << " " << (v.Setting ? v.Setting : "unset");
    EXPECT_EQ(BookPathFor(nullptr, "/opt/q"), "/opt/q/master.book");
    EXPECT_EQ(BookPathFor("1", "/opt/q"), "/opt/q/master.book");
    EXPECT_EQ(BookPathFor("0", "/opt/q"), "");
    EXPECT_EQ(BookPathFor("/tmp/other.book", "/opt/q"), "/tmp/other.book");
    EXPECT_EQ(BookPathFor(nullptr, ""), "");
}
