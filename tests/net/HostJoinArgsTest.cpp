// The "/host" and "/join" command lines.
#include <gtest/gtest.h>

#include "GameCtrl.h"
#include "HostJoinArgs.h"

namespace {

// One command line with the game state expected after it. Both kinds and both names are given even
// where the arguments leave them alone, so a case also shows what must not change.
struct TArgsCase {
    const char* name;
    std::vector<std::string> args;
    TPlayerKind blackKind, whiteKind;
    std::string blackName, whiteName;
    // The game starts with 2, so 0 here means the variant was reset and 2 that it was left alone,
    // unless the arguments themselves ask for 2.
    int startupType;
    // What hostname= gave under /join; empty for the /host cases.
    std::string hostName;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TArgsCase. Without it a failure would not show the case by its name.
void PrintTo(const TArgsCase& c, std::ostream* os) { *os << c.name; }

class ArgsCases : public ::testing::TestWithParam<TArgsCase> {};

}  // namespace

TEST_P(ArgsCases, SetTheGameAndGiveTheHostName) {
    const TArgsCase& c = GetParam();
    TGame game;
    // The two kinds start out different and neither is kRemote, so a kRemote afterwards can only
    // come from the arguments.
    game.FBlack.Kind = kLocal;
    game.FWhite.Kind = kComputer;
    game.FBlack.Name = Utf8ToCp1250Text("Black");
    game.FWhite.Name = Utf8ToCp1250Text("White");
    game.Settings().FStartupType = 2;
    // The call both changes the game and returns the host, so it must come before the checks
    // below. With local=white and name=Ola, White becomes kLocal and takes the name, while Black
    // becomes kRemote and keeps its own.
    EXPECT_EQ(ParseHostJoinArguments(c.args, game), c.hostName);
    EXPECT_EQ(game.FBlack.Kind, c.blackKind);
    EXPECT_EQ(game.FWhite.Kind, c.whiteKind);
    EXPECT_EQ(game.FBlack.Name.Bytes(), c.blackName);
    EXPECT_EQ(game.FWhite.Name.Bytes(), c.whiteName);
    EXPECT_EQ(game.Settings().FStartupType, c.startupType);
    // Whichever seat turns local or remote, the side each one plays must stay as it was.
    EXPECT_EQ(game.FBlack.Side, kBlack);
    EXPECT_EQ(game.FWhite.Side, kWhite);
}

// Under /host a startuptype that is missing, not a number (2x) or out of range (9) turns the
// starting 2 into 0, while /join leaves it at 2. Of repeated arguments the last one counts. A name
// is cut to 20 characters, so A to Z ends at T. The lambda makes the case name part of the test
// name, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgsCases,
    ::testing::Values(
        TArgsCase{"HostBlackNamedVariant3",
                  {"/host", "local=black", "name=Ala", "startuptype=3"},
                  kLocal,
                  kRemote,
                  "Ala",
                  "White",
                  3,
                  ""},
        TArgsCase{"HostWhite",
                  {"/host", "local=white", "name=Ola"},
                  kRemote,
                  kLocal,
                  "Black",
                  "Ola",
                  0,
                  ""},
        TArgsCase{"HostAloneKeepsKindsVariantZero",
                  {"/host"},
                  kLocal,
                  kComputer,
                  "Black",
                  "White",
                  0,
                  ""},
        TArgsCase{"HostEmptyNameKeepsName",
                  {"/host", "local=black", "name="},
                  kLocal,
                  kRemote,
                  "Black",
                  "White",
                  0,
                  ""},
        TArgsCase{"HostLaterArgumentWins",
                  {"/host", "local=white", "local=black", "startuptype=1", "startuptype=2"},
                  kLocal,
                  kRemote,
                  "Black",
                  "White",
                  2,
                  ""},
        TArgsCase{"HostVariantNotANumber",
                  {"/host", "startuptype=2x"},
                  kLocal,
                  kComputer,
                  "Black",
                  "White",
                  0,
                  ""},
        TArgsCase{"HostVariantOutOfRange",
                  {"/host", "startuptype=9"},
                  kLocal,
                  kComputer,
                  "Black",
                  "White",
                  0,
                  ""},
        TArgsCase{"HostNameCutToTwenty",
                  {"/host", "local=black", "name=ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                  kLocal,
                  kRemote,
                  "ABCDEFGHIJKLMNOPQRST",
                  "White",
                  0,
                  ""},
        TArgsCase{"PrefixOnlyCounts",
                  {"/host", "localwhite"},
                  kLocal,
                  kComputer,
                  "Black",
                  "White",
                  0,
                  ""},
        TArgsCase{
            "CaseCounts", {"/host", "LOCAL=white"}, kLocal, kComputer, "Black", "White", 0, ""},
        TArgsCase{"JoinGivesHost",
                  {"/join", "hostname=192.0.2.7"},
                  kLocal,
                  kComputer,
                  "Black",
                  "White",
                  2,
                  "192.0.2.7"},
        TArgsCase{
            "JoinEmptyHost", {"/join", "hostname="}, kLocal, kComputer, "Black", "White", 2, ""},
        TArgsCase{"JoinWithoutEquals",
                  {"/join", "hostname"},
                  kLocal,
                  kComputer,
                  "Black",
                  "White",
                  2,
                  "hostname"},
        TArgsCase{"JoinIgnoresHostArguments",
                  {"/join", "hostname=h", "local=white"},
                  kLocal,
                  kComputer,
                  "Black",
                  "White",
                  2,
                  "h"}),
    [](const ::testing::TestParamInfo<TArgsCase>& i) { return std::string(i.param.name); });

// In these rows Black's kind alone decides. If it is kRemote, the result is true and a remote
// White turns kLocal; otherwise White ends as kRemote, whatever it was. Two remote or two local
// seats thus end with exactly one remote.
TEST(SettleHostedKinds, TheAnnouncedSideIsRemoteAndTheOtherNot) {
    struct Row {
        TPlayerKind black, white;
        bool blackRemote;
        TPlayerKind blackAfter, whiteAfter;
    };
    const Row table[] = {
        {kRemote, kLocal, true, kRemote, kLocal},
        {kLocal, kRemote, false, kLocal, kRemote},
        {kRemote, kRemote, true, kRemote, kLocal},
        {kLocal, kLocal, false, kLocal, kRemote},  // settings without a remote side
        {kLocal, kComputer, false, kLocal, kRemote},
        {kComputer, kRemote, false, kComputer, kRemote},  // the computer hosts
    };
    for (const Row& r : table) {
        // A new game for each row, because the call changes the kinds in place.
        TGame game;
        game.FBlack.Kind = r.black;
        game.FWhite.Kind = r.white;
        EXPECT_EQ(SettleHostedKinds(game), r.blackRemote);
        EXPECT_EQ(game.FBlack.Kind, r.blackAfter);
        EXPECT_EQ(game.FWhite.Kind, r.whiteAfter);
    }
}
