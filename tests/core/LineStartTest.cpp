// A game whose first moves are a given line from the usual start (a balanced opening):
// the line's moves are the game's own, numbered from 1 on the usual start's marks whatever
// start layout the settings hold, the side to move after them gets the turn (the computer
// is asked at once when it is that side), and what can't start is refused before any
// board is set up.
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "Replay.h"

namespace {

std::vector<TSquare> Line(const char* transcript) {
    // Two characters a move, as the usual notation writes them.
    std::vector<TSquare> moves;
    for (const char* c = transcript; c[0] && c[1]; c += 2) moves.push_back({c[0] - 'a', c[1] - '1'});
    return moves;
}

TEST(LineStart, TheLinesMovesAreTheGamesOwnFromTheUsualStart) {
    const struct {
        const char* name;
        TPlayerKind black, white;
        const char* line;
        size_t movesAfter;  // the line and the computer's answer to it, if any
        TSide toMove;
    } rows[] = {
        {"a person to move", kLocal, kComputer, "f5d6c3d3c4f4f6f3", 8, kBlack},
        {"the computer to move", kComputer, kLocal, "f5d6c3d3c4f4f6f3", 9, kWhite},
        {"white after an odd line", kLocal, kComputer, "f5d6c3d3c4f4f6", 8, kBlack},
        {"no line at all", kLocal, kLocal, "", 0, kBlack},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GameRig rig;
        rig.game.Settings().FStartupType = 2;  // the parallel layout in the settings
        const std::vector<TSquare> line = Line(row.line);
        ASSERT_TRUE(rig.turn.StartFromLine(Choice(row.black, row.white), line));
        EXPECT_EQ(rig.host.page, 1);
        EXPECT_EQ(rig.computer.requests, row.movesAfter > line.size() ? 1 : 0);
        EXPECT_EQ(rig.game.Position().FSideToMove, row.toMove);
        const std::optional<TMoveList> list = MovesOfGame(rig.game);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->Variant, 0);
        ASSERT_EQ(list->Moves.size(), row.movesAfter);
        EXPECT_TRUE(std::equal(line.begin(), line.end(), list->Moves.begin()));
        // The game goes on as any other: the next move is numbered after the line's.
        rig.FinishAnimation();
        const TSquare sq = FirstLegal(rig.game, rig.game.Position().FSideToMove).value();
        const TPlayer* mover = rig.game.CurrentPlayer();
        if (mover->Kind == kLocal) {
            rig.turn.LocalMove(sq);
            EXPECT_EQ(rig.game.Position().FMoveOrder[size_t(sq.RowMajor())], row.movesAfter + 1);
        }
    }
}

TEST(LineStart, WhatCantStartIsRefusedBeforeTheBoardIsSetUp) {
    const struct {
        const char* name;
        TPlayerKind black, white;
        const char* line;
        bool loadable;
    } rows[] = {
        {"a move that is not legal", kLocal, kComputer, "f5d6c3d3c4f4f6a1", true},
        {"a remote side", kLocal, kRemote, "f5d6c3d3c4f4f6f3", true},
        {"no module", kLocal, kComputer, "f5d6c3d3c4f4f6f3", false},
        // A wipe-out in nine moves: the line leaves no game to play.
        {"a line that ends the game", kLocal, kLocal, "d3c3b3d2e1d6d7e3f4", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GameRig rig;
        rig.computer.loadable = row.loadable;
        EXPECT_FALSE(rig.turn.StartFromLine(Choice(row.black, row.white), Line(row.line)));
        EXPECT_EQ(rig.host.page, 0);
        EXPECT_EQ(rig.game.Position().FMoveCount, 0);
        EXPECT_EQ(rig.computer.requests, 0);
    }
}

}  // namespace
