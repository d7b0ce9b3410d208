// The book that ships beside master.qai: read whole, every move of it legal by the game's
// own rules, games through it within the variety setting; and master.qai answering from
// it, without it and with a damaged one.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "OpeningBook.h"
#include "Position.h"
#include "QuorvelAI.h"

using namespace master::book;

namespace {

const std::string kBookPath = std::string(QUORVEL_DIR) + "/master.book";

// The position with P's discs black and black to move, by the game's own rules.
TPosition AsPosition(TBits P, TBits O) {
    TPosition pos = TPosition::Start(0);
    pos.FBoard.Clear();
    for (int k = 0; k < 64; ++k) {
        if (P >> k & 1) pos.FBoard[TSquare::FromRowMajor(k)] = kBlack;
        if (O >> k & 1) pos.FBoard[TSquare::FromRowMajor(k)] = kWhite;
    }
    pos.FSideToMove = kBlack;
    return pos;
}

// P and O of the side to move in a game position.
std::pair<TBits, TBits> Bits(const TPosition& pos) {
    TBits P = 0, O = 0;
    for (int k = 0; k < 64; ++k) {
        const TSide c = pos.FBoard[TSquare::FromRowMajor(k)];
        if (c == pos.FSideToMove) P |= TBits(1) << k;
        else if (c != kNone) O |= TBits(1) << k;
    }
    return {P, O};
}

std::array<uint8_t, 64> ModuleBoard(const TPosition& pos) {
    std::array<uint8_t, 64> b{};
    const auto [P, O] = Bits(pos);
    for (int k = 0; k < 64; ++k) b[size_t(k)] = (P >> k & 1) ? 1 : (O >> k & 1) ? 2 : 0;
    return b;
}

const TOpeningBook& Shipped() {
    static const TOpeningBook book = [] {
        std::string error;
        auto b = TOpeningBook::Load(kBookPath, &error);
        EXPECT_TRUE(b) << kBookPath << ": " << error;
        return b.value_or(*TOpeningBook::Parse(TOpeningBook::Write({}, 0)));
    }();
    return book;
}

// master.qai loaded with these environment values (null: unset), released at the end.
class TModule {
public:
    TModule(const char* book, const char* variety) {
        Set("QUORVEL_MASTER_BOOK", book);
        Set("QUORVEL_MASTER_VARIETY", variety);
        handle_ = dlopen(MASTER_QAI_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle_) move_ = reinterpret_cast<TMakeMoveProc>(dlsym(handle_, "MakeMove"));
    }
    ~TModule() {
        if (handle_) dlclose(handle_);
        unsetenv("QUORVEL_MASTER_BOOK");
        unsetenv("QUORVEL_MASTER_VARIETY");
    }
    bool Loaded() const { return move_ != nullptr; }
    int Move(const TPosition& pos, uint8_t level) {
        const auto b = ModuleBoard(pos);
        return move_(b.data(), 1, level);
    }

private:
    static void Set(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    void* handle_ = nullptr;
    TMakeMoveProc move_ = nullptr;
};

}  // namespace

TEST(ShippedBook, EveryPositionHoldsExactlyItsLegalMovesByTheGamesRules) {
    const TOpeningBook& book = Shipped();
    EXPECT_GT(book.Positions(), 1000u);
    EXPECT_GE(book.DeepestPly(), 10);
    for (const TKey& k : book.Keys()) {
        const TPosition pos = AsPosition(k.P, k.O);
        std::set<int> legal, listed;
        for (const TSquare& sq : pos.LegalMoves(kBlack)) legal.insert(sq.RowMajor());
        for (const TBookMove& m : book.Lookup(k.P, k.O)) {
            EXPECT_TRUE(listed.insert(m.Square).second);
            EXPECT_GE(m.Value, -64);
            EXPECT_LE(m.Value, 64);
        }
        ASSERT_EQ(listed, legal);
    }
    // Both start layouts are in it.
    EXPECT_FALSE(
        book.Lookup(Bits(TPosition::Start(0)).first, Bits(TPosition::Start(0)).second).empty());
    EXPECT_FALSE(
        book.Lookup(Bits(TPosition::Start(2)).first, Bits(TPosition::Start(2)).second).empty());
}

TEST(ShippedBook, GamesThroughTheBookStayWithinTheVariety) {
    const TOpeningBook& book = Shipped();
    std::mt19937_64 random(2027);
    std::set<std::vector<int>> games;
    std::map<int, double> depth;
    for (int variety : {0, 2, 4})
        for (int g = 0; g < 30; ++g) {
            TPosition pos = TPosition::Start(uint8_t(g % 4));
            std::vector<int> line;
            for (;;) {
                const auto [P, O] = Bits(pos);
                const std::vector<TBookMove> moves = book.Lookup(P, O);
                const auto sq = book.Choose(P, O, variety, random);
                if (!sq) break;
                int best = -65, value = -65;
                for (const TBookMove& m : moves) {
                    best = std::max<int>(best, m.Value);
                    if (m.Square == *sq) value = m.Value;
                }
                EXPECT_GE(value, best - variety);
                ASSERT_TRUE(pos.Play(TSquare::FromRowMajor(*sq))) << "not legal: " << int(*sq);
                line.push_back(*sq);
            }
            // The best lines are in the book the deepest; a line that gives discs away
            // leaves it sooner.
            EXPECT_GE(line.size(), variety == 0 ? 12u : 2u) << "variety " << variety;
            depth[variety] += double(line.size()) / 30;
            games.insert(line);
        }
    EXPECT_GT(games.size(), 30u) << "games through the book vary";
    std::printf("moves in the book, on average: %.1f (variety 0), %.1f (2), %.1f (4)\n", depth[0],
                depth[2], depth[4]);
}

TEST(ShippedBook, ModuleAnswersFromItsBookWithoutItAndDespiteADamagedOne) {
    TPosition start = TPosition::Start(0);
    std::set<int> answers;
    {
        TModule module(nullptr, nullptr);
        ASSERT_TRUE(module.Loaded());
        for (int i = 0; i < 40; ++i) answers.insert(module.Move(start, 2));
    }
    // The four first moves are one position: the book varies among them.
    EXPECT_GT(answers.size(), 1u);
    for (int sq : answers) EXPECT_TRUE(start.IsLegal(TSquare::FromRowMajor(sq), kBlack)) << sq;

    // A position after a few moves, at the quick level: without a book, with a damaged
    // one and with a missing one the engine answers alike.
    TPosition pos = start;
    for (int sq : {37, 43, 18, 19, 26}) ASSERT_TRUE(pos.Play(TSquare::FromRowMajor(sq)));
    const std::string damaged = ::testing::TempDir() + "damaged.book";
    {
        std::ifstream in(kBookPath, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GT(bytes.size(), 100u);
        bytes[bytes.size() / 2] ^= 0x55;
        std::ofstream(damaged, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    int plain = -1;
    {
        TModule module("0", nullptr);
        plain = module.Move(pos, 0);
    }
    EXPECT_TRUE(pos.IsLegal(TSquare::FromRowMajor(plain), pos.FSideToMove));
    for (const std::string& path : {damaged, ::testing::TempDir() + "missing.book"}) {
        TModule module(path.c_str(), nullptr);
        EXPECT_EQ(module.Move(pos, 0), plain) << path;
    }
    std::remove(damaged.c_str());
}
