// The shipped list of balanced openings is what quorvel-balanced's judge says: a sample of
// its lines, spread over the list, judged again by the master engine at the depth the
// list's header names gives each line's value, within 2 discs of even.
#include <gtest/gtest.h>

#include <regex>

#include "BalancedJudge.h"
#include "BalancedOpenings.h"
#include "ShippedFile.h"

namespace {

// Bit k for the discs of `side` on row-major square k (a1 = 0).
uint64_t Discs(const TPosition& pos, TSide side) {
    uint64_t bits = 0;
    for (const TSquare& sq : kAllSquares)
        if (pos.FBoard[sq] == side) bits |= uint64_t(1) << sq.RowMajor();
    return bits;
}

}  // namespace

TEST(BalancedJudge, SampledLinesHaveTheValuesTheEngineGivesAtTheHeadersDepth) {
    const std::string text = ShippedFile("balanced.txt");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex("search ([0-9]+) plies deep")))
        << "the header names no depth";
    const int depth = std::stoi(m[1]);
    const auto list = TBalancedList::Parse(text);
    ASSERT_TRUE(list && !list->Empty());
    const auto& all = list->Openings();
    balanced::TJudge judge;
    const size_t samples = 12;
    for (size_t i = 0; i < samples; ++i) {
        const TBalancedOpening& o = all[i * (all.size() - 1) / (samples - 1)];
        const std::optional<TPosition> pos = PositionAfterLine(o.Moves);
        ASSERT_TRUE(pos);
        const int value = judge.Value(Discs(*pos, kBlack), Discs(*pos, kWhite), depth);
        EXPECT_EQ(value, o.Value) << SpacedLine(o.Moves);
        EXPECT_LE(std::abs(value), 2) << SpacedLine(o.Moves);
    }
}
