// Taking moves back against the computer, between two people at one computer, and where
// it is not offered. After each step back the game must equal one that never had the
// moves taken back: board, move order, player to move and counters.
#include <gtest/gtest.h>

#include <random>

#include "EditPosition.h"
#include "PlayedGames.h"
#include "Undo.h"

namespace {

std::vector<TSquare> Legal(const TGame& g, TSide side) { return g.Position().LegalMoves(side); }

// A game between a person and the computer. The person plays the squares of `person` in
// turn (or random ones, remembered there); the computer plays the squares of `computer`
// in turn (or random ones, remembered there).
struct PersonAgainstComputer {
    GameRig rig;
    std::mt19937 rng;
    std::vector<TSquare> personMoves, computerMoves;
    std::size_t personNext = 0, computerNext = 0;

    PersonAgainstComputer(uint8_t variant, TPlayerKind blackKind, TPlayerKind whiteKind,
                          unsigned seed, std::vector<TSquare> person = {},
                          std::vector<TSquare> computer = {})
        : rng(seed), personMoves(std::move(person)), computerMoves(std::move(computer)) {
        rig.game.Settings().FStartupType = variant;
        rig.game.ResetGame();
        rig.computer.choose = [this](TSide side) -> std::optional<TSquare> {
            const auto legal = Legal(rig.game, side);
            if (legal.empty()) return std::nullopt;
            if (computerNext < computerMoves.size()) return computerMoves[computerNext++];
            const TSquare sq = legal[rng() % legal.size()];
            computerMoves.push_back(sq);
            ++computerNext;
            return sq;
        };
        EXPECT_TRUE(rig.turn.StartFromNewGame(Choice(blackKind, whiteKind)));
        rig.FinishAnimation();
    }

    bool PersonToMove() const {
        return !rig.game.GameEnded() && rig.game.CurrentPlayer() &&
               rig.game.CurrentPlayer()->Kind == kLocal;
    }

    // One move of the person and the computer's replies, to the end of their animation.
    void PersonMoves() {
        ASSERT_TRUE(PersonToMove());
        const TSide side = rig.game.CurrentPlayer()->Side;
        TSquare sq;
        if (personNext < personMoves.size()) {
            sq = personMoves[personNext];
        } else {
            const auto legal = Legal(rig.game, side);
            sq = legal[rng() % legal.size()];
            personMoves.push_back(sq);
        }
        ++personNext;
        rig.turn.LocalMove(TSquare(sq.Col, sq.Row));
        while (rig.window.animating) rig.FinishAnimation();
    }
};

void ExpectSameGame(const TGame& a, const TGame& b) {
    ExpectSamePosition(a.Position(), b.Position());
    // The counts the status shows are those of the board (the reference never drew one).
    EXPECT_EQ(a.DiscCount(kBlack), b.Position().Counts().Black);
    EXPECT_EQ(a.DiscCount(kWhite), b.Position().Counts().White);
    ASSERT_NE(a.CurrentPlayer(), nullptr);
    EXPECT_EQ(a.CurrentPlayer()->Kind, kLocal);
}

struct UndoRow {
    const char* name;
    uint8_t variant;
    TPlayerKind blackKind, whiteKind;
};

class UndoAgainstComputer : public ::testing::TestWithParam<UndoRow> {};

TEST_P(UndoAgainstComputer, EachStepEqualsAGameWithoutTheUndoneMoves) {
    const UndoRow& row = GetParam();
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        PersonAgainstComputer game(row.variant, row.blackKind, row.whiteKind, seed);
        int turns = 0;
        while (game.PersonToMove() && turns < 12) {
            game.PersonMoves();
            ++turns;
        }
        // Back one person's move at a time, each time against a game that played the
        // same moves and stopped before that move.
        for (int keep = turns - 1; keep >= 0; --keep) {
            SCOPED_TRACE(keep);
            ASSERT_TRUE(FindUndoStep(game.rig.game).has_value());
            ASSERT_TRUE(UndoLastLocalMove(game.rig.game));
            EXPECT_FALSE(game.rig.display.AnyFlipping());
            PersonAgainstComputer reference(row.variant, row.blackKind, row.whiteKind, seed,
                                            game.personMoves, game.computerMoves);
            for (int t = 0; t < keep; ++t) reference.PersonMoves();
            ExpectSameGame(game.rig.game, reference.rig.game);
            EXPECT_FALSE(game.rig.game.GameEnded());
        }
        // At the start (after the computer's opening, when it has one) nothing is left.
        EXPECT_FALSE(FindUndoStep(game.rig.game).has_value());
        EXPECT_FALSE(UndoLastLocalMove(game.rig.game));
        // The game goes on from there as any game does.
        game.personMoves.clear();
        game.personNext = 0;
        game.PersonMoves();
        EXPECT_GT(game.rig.game.Position().FMoveCount, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UndoAgainstComputer,
                         ::testing::Values(UndoRow{"person_black_variant_0", 0, kLocal, kComputer},
                                           UndoRow{"person_white_variant_1", 1, kComputer, kLocal},
                                           UndoRow{"person_black_variant_2", 2, kLocal, kComputer},
                                           UndoRow{"person_white_variant_3", 3, kComputer, kLocal}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Undo, AFinishedGameOpensAgain) {
    PersonAgainstComputer game(0, kLocal, kComputer, 5);
    while (game.PersonToMove()) game.PersonMoves();
    ASSERT_TRUE(game.rig.game.GameEnded());
    ASSERT_EQ(game.rig.host.gameOvers.size(), 1u);
    const int moves = int(ReadMoveOrder(game.rig.game.Position().FMoveOrder).List.Moves.size());
    ASSERT_TRUE(UndoLastLocalMove(game.rig.game));
    EXPECT_FALSE(game.rig.game.GameEnded());
    EXPECT_EQ(game.rig.game.CurrentPlayer(), &game.rig.game.FBlack);
    EXPECT_LT(int(ReadMoveOrder(game.rig.game.Position().FMoveOrder).List.Moves.size()), moves);
    // The person can play again from there.
    EXPECT_FALSE(Legal(game.rig.game, kBlack).empty());
}

TEST(Undo, TwoPeopleTakeBackOneMoveEach) {
    const TPlayedGame played = PlayRandomGame(0, 21, 8);
    GameRig rig;
    rig.turn.StartFromNewGame(Choice(kLocal, kLocal));
    for (const TSquare& sq : played.Moves) {
        rig.turn.LocalMove(TSquare(sq.Col, sq.Row));
        rig.FinishAnimation();
    }
    for (int keep = int(played.Moves.size()) - 1; keep >= 0; --keep) {
        ASSERT_TRUE(UndoLastLocalMove(rig.game));
        ExpectSamePosition(rig.game.Position(), played.Positions[size_t(keep)]);
    }
    EXPECT_FALSE(UndoLastLocalMove(rig.game));
}

TEST(Undo, NotOfferedWithoutAPersonOrWithARemoteSide) {
    struct Row {
        TPlayerKind black, white;
    };
    for (Row r : {Row{kComputer, kComputer}, Row{kLocal, kRemote}, Row{kRemote, kLocal}}) {
        SCOPED_TRACE(testing::Message() << int(r.black) << "-" << int(r.white));
        GameRig rig;
        rig.turn.StartFromNewGame(Choice(r.black, r.white));
        for (int i = 0; i < 6 && !rig.game.GameEnded(); ++i) {
            const TSide side = rig.game.CurrentPlayer()->Side;
            const TSquare sq = FirstLegal(rig.game, side).value();
            rig.game.ApplyMove(TSquare(sq.Col, sq.Row), side);
            rig.FinishAnimation();
        }
        ASSERT_GT(rig.game.Position().FMoveCount, 0);
        const auto before = rig.game.Position();
        EXPECT_FALSE(FindUndoStep(rig.game).has_value());
        EXPECT_FALSE(UndoLastLocalMove(rig.game));
        EXPECT_EQ(rig.game.Position(), before);
    }
}

// A board that its move order does not explain (changed behind the rules' back) is left
// alone.
TEST(Undo, BoardThatTheMovesDoNotExplainIsLeftAlone) {
    PersonAgainstComputer game(0, kLocal, kComputer, 9);
    game.PersonMoves();
    game.PersonMoves();
    EditPosition(game.rig.game, [&](TPosition& pos) { pos.FBoard[TSquare(0, 0)] = kWhite; });
    EXPECT_FALSE(FindUndoStep(game.rig.game).has_value());
}

}  // namespace

namespace {

// The start marks follow the variant of the last reset; a game begun after the variant
// changed grew from other discs. Its moves are still found, and undone.
TEST(Undo, GameWhoseMarksAreOfAnotherVariant) {
    GameRig rig;
    rig.game.Settings().FStartupType = 0;
    rig.game.ResetGame();
    rig.game.Settings().FStartupType = 2;
    rig.turn.StartFromNewGame(Choice(kLocal, kLocal));
    std::vector<TPosition> positions{rig.game.Position()};
    for (int i = 0; i < 5; ++i) {
        const TSquare sq = FirstLegal(rig.game, rig.game.CurrentPlayer()->Side).value();
        rig.turn.LocalMove(TSquare(sq.Col, sq.Row));
        rig.FinishAnimation();
        positions.push_back(rig.game.Position());
    }
    const auto moves = MovesOfGame(rig.game);
    ASSERT_TRUE(moves.has_value());
    EXPECT_EQ(moves->Variant, 2);
    ASSERT_TRUE(UndoLastLocalMove(rig.game));
    ExpectSamePosition(rig.game.Position(), positions[4]);
}

}  // namespace
