// The turn flow between local, computer and remote players, driven by clicks, move
// packets and the end of each flip animation.
#include <gtest/gtest.h>

#include "FakeHost.h"

namespace {

TEST(TurnFlow, ComputerOpeningAsBlackMovesAtOnce) {
    GameRig rig;
    ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kComputer, kLocal)));
    EXPECT_EQ(rig.computer.requests, 1);
    EXPECT_EQ(Discs(rig.game), 5);
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FWhite);
    EXPECT_EQ(rig.host.page, 1);
    // The local player's click during the computer's animation is ignored.
    const TSquare sq = FirstLegal(rig.game, kWhite).value();
    rig.turn.LocalMove(TSquare(sq.Col, sq.Row));
    EXPECT_EQ(Discs(rig.game), 5);
    rig.FinishAnimation();
    rig.turn.LocalMove(TSquare(sq.Col, sq.Row));
    EXPECT_EQ(Discs(rig.game), 6);
}

TEST(TurnFlow, ComputerAsWhiteAnswersTheFirstMoveInsideIt) {
    GameRig rig;
    std::vector<std::string> log;
    rig.computer.log = &log;
    rig.display.log = &log;
    ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kLocal, kComputer)));
    EXPECT_EQ(rig.computer.requests, 0);
    log.clear();
    rig.turn.LocalMove(TSquare(3, 2));  // D3
    // The reply came before the first move's own drawing: both moves animate together.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "computer 2");
    EXPECT_EQ(rig.game.Position().FMoveCount, 2);
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FBlack);
    // From the second black move on, the computer waits for the end of the animation.
    rig.FinishAnimation();
    EXPECT_EQ(rig.computer.requests, 1);
    const TSquare sq = FirstLegal(rig.game, kBlack).value();
    rig.turn.LocalMove(TSquare(sq.Col, sq.Row));
    EXPECT_EQ(rig.computer.requests, 1);
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FWhite);
    rig.FinishAnimation();
    EXPECT_EQ(rig.computer.requests, 2);
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FBlack);
}

TEST(TurnFlow, TwoComputersPlayToTheResultPage) {
    GameRig rig;
    ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kComputer, kComputer)));
    EXPECT_EQ(rig.game.Position().FMoveCount, 2);  // the first pair is made at once
    int ticks = 0;
    while (rig.window.animating && ticks < 100) {
        rig.FinishAnimation();
        ++ticks;
    }
    ASSERT_EQ(rig.host.gameOvers.size(), 1u);
    const int b = rig.game.DiscCount(kBlack), w = rig.game.DiscCount(kWhite);
    EXPECT_EQ(rig.host.gameOvers[0], b == w ? 0 : (b > w ? 1 : 2));
    EXPECT_FALSE(rig.game.Position().SideHasMove(kBlack));
    EXPECT_FALSE(rig.game.Position().SideHasMove(kWhite));
    EXPECT_FALSE(rig.window.clockRunning);
}

TEST(TurnFlow, FailingComputerAsBlackLeavesTheStartPosition) {
    GameRig rig;
    rig.computer.choose = [&](TSide) -> std::optional<TSquare> { return std::nullopt; };
    ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kComputer, kLocal)));
    EXPECT_TRUE(rig.game.GameEnded());
    EXPECT_EQ(Discs(rig.game), 4);
    EXPECT_FALSE(rig.window.animating);
    EXPECT_TRUE(rig.host.gameOvers.empty());
    // Local clicks change nothing now: white is not to move.
    rig.turn.LocalMove(TSquare(3, 2));
    EXPECT_EQ(Discs(rig.game), 4);
}

TEST(TurnFlow, FailedReplyIsNotAskedAgainBeforeTheResult) {
    GameRig rig;
    std::vector<std::string> log;
    rig.computer.log = &log;
    rig.host.log = &log;
    rig.computer.choose = [&](TSide) -> std::optional<TSquare> { return std::nullopt; };
    ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kLocal, kComputer)));
    rig.turn.LocalMove(TSquare(3, 2));  // D3; white's reply fails inside it
    EXPECT_TRUE(rig.game.GameEnded());
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FWhite);
    rig.FinishAnimation();
    // The game closes at the end of the black move's animation; the failed module is
    // not asked a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"computer 2", "gameover 1"}));
    EXPECT_FALSE(rig.window.animating);
}

TEST(TurnFlow, ReplyThatTakesItsTimeKeepsTheOrderAndLeavingDropsIt) {
    GameRig rig;
    rig.computer.later = true;
    ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kLocal, kComputer)));
    rig.turn.LocalMove(TSquare(3, 2));  // D3: white's first reply is asked at once
    EXPECT_EQ(rig.game.Position().FMoveCount, 1);
    EXPECT_TRUE(rig.game.ComputerThinking());
    rig.FinishAnimation();  // not asked twice while it thinks
    EXPECT_EQ(rig.computer.requests, 1);
    const TSquare sq = FirstLegal(rig.game, kWhite).value();
    rig.turn.LocalMove(TSquare(sq.Col, sq.Row));  // not black's turn: ignored
    EXPECT_EQ(rig.game.Position().FMoveCount, 1);
    rig.computer.Answer();
    EXPECT_EQ(rig.game.Position().FMoveCount, 2);
    EXPECT_TRUE(rig.window.animating);
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FBlack);
    rig.FinishAnimation();
    // From the second black move on, the question waits for the end of the animation.
    const TSquare black = FirstLegal(rig.game, kBlack).value();
    rig.turn.LocalMove(TSquare(black.Col, black.Row));
    EXPECT_EQ(rig.computer.requests, 1);
    rig.FinishAnimation();
    EXPECT_EQ(rig.computer.requests, 2);
    // Menu while it thinks: the answer is given up on and never played.
    rig.turn.LeaveGame();
    EXPECT_EQ(rig.computer.cancels, 1);
    EXPECT_FALSE(rig.game.ComputerThinking());
    rig.computer.Answer();
    EXPECT_EQ(Discs(rig.game), 0);
    EXPECT_EQ(rig.host.page, 0);
    EXPECT_TRUE(rig.host.gameOvers.empty());
}

TEST(TurnFlow, ReplyThatFailsLaterOpensTheResult) {
    GameRig rig;
    rig.computer.later = true;
    rig.computer.choose = [&](TSide) -> std::optional<TSquare> { return std::nullopt; };
    ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kLocal, kComputer)));
    rig.turn.LocalMove(TSquare(3, 2));
    rig.FinishAnimation();
    EXPECT_TRUE(rig.host.gameOvers.empty());
    rig.computer.Answer();
    EXPECT_EQ(rig.host.gameOvers, std::vector<int>{1});
    EXPECT_EQ(rig.host.endReasons.back(), TAbortReason::ModuleFailed);
}

TEST(TurnFlow, NewGameNeedsTheModuleEvenWithoutAComputer) {
    GameRig rig;
    rig.computer.loadable = false;
    EXPECT_FALSE(rig.turn.StartFromNewGame(Choice(kLocal, kLocal)));
    EXPECT_EQ(rig.host.page, 0);
    EXPECT_EQ(Discs(rig.game), 0);
}

TEST(TurnFlow, NewGameTakesKindsNamesLevelsAndShowsRulesOnce) {
    GameRig rig;
    rig.game.Settings().FFirstRun = true;
    TNewGameChoice c = Choice(kLocal, kLocal);
    c.Name[1] = Utf8ToCp1250Text("A very long player name indeed");
    c.Level[0] = 2;
    ASSERT_TRUE(rig.turn.StartFromNewGame(c));
    EXPECT_EQ(rig.game.FWhite.Kind, kLocal);
    EXPECT_EQ(rig.game.FWhite.Level, 2);
    EXPECT_EQ(rig.game.FBlack.Name.Bytes(), "A very long player n");
    EXPECT_EQ(rig.game.FBlack.Side, kBlack);
    EXPECT_EQ(rig.game.FWhite.Side, kWhite);
    EXPECT_EQ(rig.host.helpDocs, std::vector<std::string>{"rules"});
    EXPECT_FALSE(rig.game.Settings().FFirstRun);
    EXPECT_EQ(rig.host.hoverClears, 1);
    rig.turn.LeaveGame();
    ASSERT_TRUE(rig.turn.StartFromNewGame(c));
    EXPECT_EQ(rig.host.helpDocs.size(), 1u);
}

struct ClickRow {
    const char* name;
    bool animating;
    TPlayerKind moverKind;
    bool applied;
};

void PrintTo(const ClickRow& row, std::ostream* os) { *os << row.name; }

class LocalClick : public ::testing::TestWithParam<ClickRow> {};

TEST_P(LocalClick, OnlyALeftClickOfALocalPlayerOutsideAnimationsMoves) {
    const ClickRow& r = GetParam();
    GameRig rig;
    rig.game.FBlack.Kind = r.moverKind;
    rig.game.FWhite.Kind = kLocal;
    rig.game.FBlack.Side = kBlack;
    rig.game.FWhite.Side = kWhite;
    rig.game.NewBoard();
    EditPosition(rig.game, [](TPosition& pos) { pos.FSideToMove = kBlack; });
    rig.window.animating = r.animating;
    rig.turn.LocalMove(TSquare(3, 2));
    EXPECT_EQ(Discs(rig.game), r.applied ? 5 : 4);
}

INSTANTIATE_TEST_SUITE_P(TurnFlow, LocalClick,
                         ::testing::Values(ClickRow{"legalClick", false, kLocal, true},
                                           ClickRow{"duringAnimation", true, kLocal, false},
                                           ClickRow{"remoteToMove", false, kRemote, false},
                                           ClickRow{"computerToMove", false, kComputer, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TurnFlow, ClickWithoutPlayerOrOutsideTheBoardDoesNothing) {
    GameRig rig;
    rig.game.ResetGame();
    rig.turn.LocalMove(TSquare(3, 2));  // menu state: nobody to move
    EXPECT_EQ(Discs(rig.game), 0);
    ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kLocal, kLocal)));
    rig.turn.LocalMove(TSquare(-1, 2));
    rig.turn.LocalMove(TSquare(8, 8));
    rig.turn.LocalMove(TSquare(2325, 0));
    rig.turn.LocalMove(TSquare());
    EXPECT_EQ(Discs(rig.game), 4);
}

TEST(TurnFlow, NetworkGameSendsOnlyLegalLocalMoves) {
    GameRig rig;
    rig.game.FBlack.Kind = kLocal;
    rig.game.FWhite.Kind = kRemote;
    rig.turn.StartJoined(Utf8ToCp1250Text(""), Utf8ToCp1250Text("Me"));
    rig.turn.LocalMove(TSquare(0, 0));  // illegal: nothing sent, nothing changes
    EXPECT_TRUE(rig.net.sent.empty());
    EXPECT_EQ(Discs(rig.game), 4);
    rig.turn.LocalMove(TSquare(3, 2));
    EXPECT_EQ(rig.net.sent, (std::vector<TSquare>{{3, 2}}));
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FWhite);
    rig.FinishAnimation();
    // A click while the remote player holds the turn is ignored.
    rig.turn.LocalMove(TSquare(2, 4));
    EXPECT_EQ(rig.net.sent.size(), 1u);
}

TEST(TurnFlow, TheComputersMovesGoToThePeerAndThePeersNeverComeBack) {
    GameRig rig;
    rig.game.FBlack.Kind = kComputer;
    rig.game.FWhite.Kind = kRemote;
    rig.turn.StartHosted();  // the computer opens at once
    ASSERT_EQ(rig.game.Position().FMoveCount, 1);
    EXPECT_EQ(rig.net.sent, std::vector<TSquare>{rig.display.lastMove});
    const TSquare reply = FirstLegal(rig.game, kWhite).value();
    rig.turn.RemoteMove(TSquare(reply.Col, reply.Row));
    EXPECT_EQ(rig.game.Position().FMoveCount, 2);
    EXPECT_EQ(rig.net.sent.size(), 1u);
    rig.FinishAnimation();  // the computer's next move
    ASSERT_EQ(rig.game.Position().FMoveCount, 3);
    ASSERT_EQ(rig.net.sent.size(), 2u);
    EXPECT_EQ(rig.net.sent[1], rig.display.lastMove);
}

TEST(TurnFlow, RemoteMovesApplyOnlyInTurn) {
    GameRig rig;
    rig.game.FBlack.Kind = kRemote;
    rig.game.FWhite.Kind = kLocal;
    rig.turn.StartJoined(Utf8ToCp1250Text("Me"), Utf8ToCp1250Text(""));
    EXPECT_FALSE(rig.game.Settings().FFirstRun);
    rig.turn.RemoteMove(TSquare(0, 0));  // illegal: changes nothing
    EXPECT_EQ(Discs(rig.game), 4);
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FBlack);
    rig.turn.RemoteMove(TSquare(200, -3));  // off the board
    EXPECT_EQ(Discs(rig.game), 4);
    rig.turn.RemoteMove(TSquare(3, 2));
    EXPECT_EQ(Discs(rig.game), 5);
    EXPECT_EQ(rig.host.flashes, 3);
    rig.turn.RemoteMove(TSquare(2, 4));  // out of turn: white (local) is to move
    EXPECT_EQ(Discs(rig.game), 5);
    EXPECT_EQ(rig.host.flashes, 3);
}

TEST(TurnFlow, StrayPacketAfterThePeersLastMoveKeepsTheGameEnded) {
    GameRig rig;
    rig.game.FBlack.Kind = kRemote;
    rig.game.FWhite.Kind = kLocal;
    rig.turn.StartJoined(Utf8ToCp1250Text("Me"), Utf8ToCp1250Text(""));
    EditPosition(rig.game, [&](TPosition& pos) {
        for (const TSquare& sq : kAllSquares) pos.FBoard[sq] = kBlack;
        pos.FBoard[TSquare(6, 7)] = kWhite;
        pos.FBoard[TSquare(7, 7)] = kNone;
    });
    rig.turn.RemoteMove(TSquare(7, 7));  // the peer fills the last square
    ASSERT_TRUE(rig.game.GameEnded());
    rig.turn.RemoteMove(TSquare(0, 0));  // an occupied square while the animation runs
    EXPECT_TRUE(rig.game.GameEnded());
    rig.FinishAnimation();
    EXPECT_EQ(rig.host.gameOvers, std::vector<int>{1});
}

TEST(TurnFlow, LocalMoveThatLeavesThePeerWithoutMove) {
    GameRig rig;
    rig.game.FBlack.Kind = kLocal;
    rig.game.FWhite.Kind = kRemote;
    rig.turn.StartJoined(Utf8ToCp1250Text(""), Utf8ToCp1250Text("Me"));
    ClearBoard(rig.game);
    SetBoard(rig.game, kWhiteCannotAnswer);
    rig.turn.LocalMove(TSquare(6, 7));
    EXPECT_EQ(rig.net.sent, (std::vector<TSquare>{{6, 7}}));
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FBlack);
    EXPECT_FALSE(rig.game.GameEnded());
}

TEST(TurnFlow, ComputerMoveThatEndsTheGameOpensTheResultAfterItsAnimation) {
    GameRig rig;
    ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kLocal, kLocal)));
    rig.game.FBlack.Kind = kComputer;
    rig.window.animating = false;
    EditPosition(rig.game, [&](TPosition& pos) {
        for (const TSquare& sq : kAllSquares) pos.FBoard[sq] = kBlack;
        pos.FBoard[TSquare(6, 7)] = kWhite;
        pos.FBoard[TSquare(7, 7)] = kNone;
        pos.FSideToMove = kBlack;
    });
    rig.window.animating = true;
    rig.FinishAnimation();  // the computer fills the last square
    EXPECT_EQ(rig.game.Position().FBoard[TSquare(7, 7)], kBlack);
    EXPECT_EQ(rig.computer.requests, 1);
    // Not yet: its own animation runs, and the game clock with it. The turn is back with
    // the computer (both sides pass).
    EXPECT_TRUE(rig.host.gameOvers.empty());
    EXPECT_TRUE(rig.window.animating);
    EXPECT_TRUE(rig.window.clockRunning);
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FBlack);
    // The move ended the game by the rules: at the end of its animation the result page
    // opens at once, the clock stopped, and the computer is not asked again.
    EXPECT_TRUE(rig.game.GameEnded());
    EXPECT_EQ(rig.game.AbortReason(), std::nullopt);
    rig.window.tick = 5000;
    rig.FinishAnimation();
    EXPECT_EQ(rig.computer.requests, 1);
    EXPECT_EQ(rig.host.gameOvers, std::vector<int>{1});
    EXPECT_FALSE(rig.window.animating);
    EXPECT_FALSE(rig.window.clockRunning);
    EXPECT_EQ(rig.game.FGameTime, 5000);
    rig.FinishAnimation();  // nothing more: no animation runs
    EXPECT_EQ(rig.computer.requests, 1);
    EXPECT_EQ(rig.host.gameOvers.size(), 1u);
}

TEST(TurnFlow, LeavingResetsEverything) {
    GameRig rig;
    ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kLocal, kComputer)));
    rig.turn.LocalMove(TSquare(3, 2));
    rig.turn.LeaveGame();
    EXPECT_EQ(Discs(rig.game), 0);
    EXPECT_EQ(rig.game.CurrentPlayer(), nullptr);
    EXPECT_FALSE(rig.window.animating);
    EXPECT_FALSE(rig.window.clockRunning);
    EXPECT_EQ(rig.host.gauge, 50);
    EXPECT_EQ(rig.host.page, 0);
    EXPECT_FALSE(rig.computer.loaded);
    EXPECT_EQ(rig.net.closes, 1);
    EXPECT_EQ(rig.display.lastMove, TSquare{});
    EXPECT_EQ(rig.display.hover, TSquare{});
    // The report says why the game ended; the connection's end is told apart.
    ASSERT_TRUE(rig.turn.StartFromNewGame(Choice(kLocal, kLocal)));
    rig.turn.LeaveGame(TAbortReason::ConnectionLost);
    EXPECT_EQ(rig.host.leftFor,
              (std::vector<TAbortReason>{TAbortReason::UserLeft, TAbortReason::ConnectionLost}));
    EXPECT_FALSE(rig.game.GameEnded()) << "the board is empty for the menu";
}

}  // namespace

namespace {

TEST(TurnFlow, HostedGameStartsWithoutTouchingTheFirstRunFlag) {
    GameRig rig;
    rig.game.Settings().FFirstRun = true;
    rig.game.FBlack.Kind = kLocal;
    rig.game.FWhite.Kind = kRemote;
    rig.turn.StartHosted();
    EXPECT_EQ(rig.host.page, 1);
    EXPECT_EQ(rig.host.hoverClears, 1);
    EXPECT_TRUE(rig.game.Settings().FFirstRun);
    EXPECT_TRUE(rig.host.helpDocs.empty());
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FBlack);
    EXPECT_EQ(rig.game.Position().FTurn, 1);
    EXPECT_EQ(Discs(rig.game), 4);
}

TEST(TurnFlow, EveryHandOverOfTheTurnIsReportedAndAPassTwice) {
    GameRig rig;
    TGame& g = rig.WithSides();
    rig.display.turnChanges = 0;
    g.SetTurn(kBlack);
    EXPECT_EQ(rig.display.turnChanges, 1);
    SetBoard(g, kWhiteCannotAnswer);
    rig.display.turnChanges = 0;
    EXPECT_EQ(g.ApplyMove(TSquare(6, 7), kBlack),
              TMoveResult::Continues);  // white has no move and passes
    EXPECT_EQ(rig.display.turnChanges, 2);
    EXPECT_EQ(rig.display.draws, 1);
}

}  // namespace

namespace {

// f5 d6 c3: white to move; white is the computer, which is asked at once on continuing.
const TMoveList kThreeMoves{0, {TSquare(5, 4), TSquare(3, 5), TSquare(2, 2)}};

// A whole game from the usual start, each side playing its first legal square.
TMoveList PlayedToTheEnd() {
    TMoveList list{0, {}};
    TPosition pos = TPosition::Start(0);
    while (!pos.GameOver()) {
        const TSquare sq = pos.LegalMoves(pos.FSideToMove).front();
        pos.Play(sq);
        list.Moves.push_back(sq);
    }
    return list;
}

}  // namespace

TEST(TurnFlow, AGameContinuedGoesOnFromItsLastMoveWithTheComputerToMove) {
    GameRig rig;
    rig.game.Settings().FFirstRun = true;
    TNewGameChoice players = Choice(kLocal, kComputer);
    players.Level[TNewGameChoice::kWhite] = 2;
    const TNewGameChoice own = TNewGameChoice::Of(rig.game.Settings());
    ASSERT_TRUE(rig.turn.ContinueGame(players, kThreeMoves));
    EXPECT_EQ(rig.host.page, 1);
    EXPECT_TRUE(rig.host.helpDocs.empty()) << "no rules for a game continued";
    EXPECT_EQ(rig.game.FWhite.Level, 2);
    EXPECT_EQ(rig.game.FWhite.Side, kWhite);
    // The computer was to move: it is asked, and its answer is played.
    EXPECT_EQ(rig.computer.requests, 1);
    EXPECT_EQ(rig.game.Position().FMoveCount, 4);
    EXPECT_EQ(rig.game.CurrentPlayer(), &rig.game.FBlack);
    // The player's own choices are left as they were.
    const TNewGameChoice after = TNewGameChoice::Of(rig.game.Settings());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(after.Kind[i], own.Kind[i]);
        EXPECT_EQ(after.Level[i], own.Level[i]);
    }
}

TEST(TurnFlow, OnlyAGameThatGoesOnIsContinued) {
    const struct {
        const char* why;
        TNewGameChoice players;
        TMoveList moves;
        bool loadable;
    } cases[] = {
        {"a remote side", Choice(kLocal, kRemote), kThreeMoves, true},
        {"an illegal move", Choice(kLocal, kLocal), TMoveList{0, {TSquare(0, 0)}}, true},
        {"a finished game", Choice(kLocal, kLocal), PlayedToTheEnd(), true},
        {"no AI module", Choice(kLocal, kLocal), kThreeMoves, false},
    };
    for (const auto& c : cases) {
        GameRig rig;
        rig.computer.loadable = c.loadable;
        EXPECT_FALSE(rig.turn.ContinueGame(c.players, c.moves)) << c.why;
        EXPECT_EQ(rig.host.page, 0) << c.why;
        EXPECT_EQ(Discs(rig.game), 0) << c.why;
    }
}

TEST(TurnFlow, TheEndOfTheConnectionStopsTheGameWhereItStands) {
    GameRig rig;
    rig.game.FWhite.Kind = kRemote;
    rig.turn.StartHosted();
    rig.turn.LocalMove(TSquare(3, 2));  // D3, still turning over
    ASSERT_TRUE(rig.window.animating);
    rig.turn.StopAtConnectionEnd(TAbortReason::PeerLeft);
    EXPECT_FALSE(rig.window.clockRunning);
    EXPECT_EQ(rig.net.closes, 1);
    // The move's flips end; no result page, no more moves: the board stays for the save.
    rig.FinishAnimation();
    EXPECT_TRUE(rig.host.gameOvers.empty());
    rig.turn.RemoteMove(FirstLegal(rig.game, kWhite).value_or(TSquare(0, 0)));
    EXPECT_EQ(Discs(rig.game), 5);
    EXPECT_EQ(rig.host.page, 1);
    rig.turn.LeaveGame(TAbortReason::PeerLeft);
    EXPECT_EQ(Discs(rig.game), 0);
    EXPECT_EQ(rig.host.page, 0);
}
