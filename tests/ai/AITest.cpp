// The AI module host against modules that play, lack exports, crash or throw.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AI.h"
#include "CountedText.h"
#include "EditPosition.h"
#include "Folders.h"
#include "LangText.h"
#include "ModuleCopy.h"
#include "TestModuleHandle.h"

namespace fs = std::filesystem;

namespace {

// The fixed warnings as Windows-1250 bytes.
std::string M1(const std::string& name) {
    // A \x escape takes in every hex digit that follows it, so the literals are broken after an
    // escape. Joined, \xB3 and the "em" behind it would read as one escape, \xB3e, which no char
    // can hold.
    return "Zewn\xEA"
           "trzny modu\xB3 (" +
           name +
           ") nie jest poprawnym modu\xB3"
           "em SI programu Quorvel.\r\n"
           "Wybierz inny modu\xB3 Sztucznej Inteligencji.";
}
// The same break after an escape is needed here for \xBF followed by "e". The name is added by
// plain concatenation, so a percent sign in it stays an ordinary character.
std::string M2(const std::string& name) {
    return "Zewn\xEA"
           "trzny modu\xB3 SI (" +
           name +
           ") nie mo\xBF"
           "e by\xE6 wczytany.\r\n"
           "Upewnij si\xEA, czy biblioteka ta znajduje si\xEA w katalogu aplikacji\r\n"
           "lub wybierz inn\xB9 bibliotek\xEA.";
}
// Unlike M1 and M2 this text carries no module name, so one constant serves for crashes,
// exceptions, late answers and illegal moves alike.
const std::string kM3 =
    "Zewn\xEA"
    "trzny modu\xB3 SI (Sztucznej Inteligencji) wykona\xB3 niedozwolon\xB9 operacj\xEA.\r\n"
    "Gra zostanie przerwana.\r\n"
    "Je\x9C"
    "li problem b\xEA"
    "dzie si\xEA powtarza\xB3, skontaktuj si\xEA z autorem biblioteki.";

// Keeps the Windows-1250 texts as their bytes.
class TFakeView : public IAIView {
public:
    void ShowWarning(const TUiText& text) override {
        warnings.push_back(text.LossyCp1250().Bytes());
        if (onWarning) onWarning();
    }
    void SetBusyCursor() override { ++busy; }
    void SetNormalCursor() override { ++normal; }
    void ClearModuleList() override { items.clear(); }
    void AddModuleItem(const std::string& name) override { items.push_back(name); }
    void SelectModuleItem(int index) override { selected = index; }
    void SetModuleLabels(const TUiText& n, const TUiText& a, const TUiText& v, const TUiText& c,
                         const TUiText& m) override {
        name = n.LossyCp1250().Bytes(), author = a.LossyCp1250().Bytes(),
        version = v.LossyCp1250().Bytes(), copyrights = c.LossyCp1250().Bytes(),
        comment = m.LossyCp1250().Bytes();
    }
    void SetEmailButton(const TCp1250Text& hint, bool visible) override {
        email = hint.Bytes(), emailVisible = visible;
    }
    void SetWWWButton(const TCp1250Text& hint, bool visible) override {
        www = hint.Bytes(), wwwVisible = visible;
    }
    TCp1250Text EmailButtonHint() const override { return TCp1250Text::FromBytes(email); }
    TCp1250Text WWWButtonHint() const override { return TCp1250Text::FromBytes(www); }
    void PlayClickSound() override { ++clicks; }
    void OpenDocument(const std::string& address) override { opened.push_back(address); }

    std::vector<std::string> warnings, items, opened;
    // Left empty unless a test sets it. A hook that captures locals of a test has to be cleared
    // before the test body ends, because the view lives on into TearDown.
    std::function<void()> onWarning;  // called when a warning opens
    int busy = 0, normal = 0, clicks = 0, selected = -1;
    std::string name, author, version, copyrights, comment, email, www;
    bool emailVisible = false, wwwVisible = false;
};

// A handle on a test module, for its recorded calls and its settings.
class TModuleProbe : public TTestModuleHandle {
public:
    // A file of the test modules' folder, or a path.
    explicit TModuleProbe(const std::string& file)
        : TTestModuleHandle(file.find('/') == std::string::npos ? kModules + file : file) {}
    // The board of the last call; valid until the next look.
    const uint8_t* Board() {
        last_ = Reported();
        return last_.board;
    }
    uint8_t Turn() const { return Reported().turn; }
    uint8_t Level() const { return Reported().level; }
    int MostAtOnce() const { return Reported().mostAtOnce; }
    int ValueCalls() const { return Reported().valueCalls; }
    int InfoCalls() const { return Reported().infoCalls; }
    void SetValues(const TMoveValues& v, uint8_t result = 1) {
        TTestModuleHandle::SetValues(v.Values.data(), v.Flags.data(), result);
    }

private:
    TTestModuleReports::TRecord last_;
};

// The reasons as the language texts give them.
const TCp1250Text kFaultedText("faulted: %s");
const TCp1250Text kTimedOutText("timed out: %s");
const TCp1250Text kForbiddenText("forbidden: %s");
const TCp1250Text kExhaustedText("exhausted: %s");

class AIUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLanguageText("AIMODULEFAULTED", kFaultedText);
        SetLanguageText("AIMODULETIMEDOUT", kTimedOutText);
        SetLanguageText("AIMODULEFORBIDDEN", kForbiddenText);
        SetLanguageText("AIMODULEEXHAUSTED", kExhaustedText);
        SetLanguageText("AIMODULELESSPROTECTION", TCp1250Text("less protection"));
        SetProgramFolder(kModules);
        game.Settings().FStartupType = 0;
        game.ResetGame();
        game.NewBoard();
        game.FBlack.Side = kBlack;
        game.FWhite.Side = kWhite;
        game.FBlack.Kind = game.FWhite.Kind = kComputer;
        EditPosition(game, [&](TPosition& pos) {
            pos.FSideToMove = kBlack;
            pos.FTurn = 1;
        });
    }
    void TearDown() override { ai.UnloadModule(); }

    void Use(const std::string& file) {
        ai.FLibName = file;
        ASSERT_TRUE(ai.LoadModule()) << file;
    }
    void ClearBoard() {
        EditPosition(game, [](TPosition& pos) { pos.FBoard.Clear(); });
    }

    TGame game;
    TFakeView view;
    // Declared after the game and the view because it is built on references to both; members are
    // destroyed in reverse order, so the host goes first.
    TAIUnit ai{game, view};
};

// ---- loading -------------------------------------------------------------------------

struct TLoadCase {
    // Also becomes part of the test's name, which GoogleTest allows to hold letters, digits and
    // underscores only.
    const char* what;
    const char* file;
    bool loads;
    int message;  // 0 none, 1 M1, 2 M2
};

// GoogleTest finds this by argument lookup and prints the case by its name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const TLoadCase& c, std::ostream* os) { *os << c.what; }

class AIUnitLoadTest : public AIUnitTest, public ::testing::WithParamInterface<TLoadCase> {};

// Runs once for each case below. The return value and ModuleLoaded have to agree, so a refused
// module may not be left behind as loaded.
TEST_P(AIUnitLoadTest, ReportsWhatIsWrongWithTheModule) {
    const TLoadCase& c = GetParam();
    ai.FLibName = c.file;
    EXPECT_EQ(ai.LoadModule(), c.loads);
    EXPECT_EQ(ai.ModuleLoaded(), c.loads);
    // Stays empty for message 0. Comparing whole lists therefore also proves that a good module
    // warns of nothing and that a bad one warns exactly once.
    std::vector<std::string> expected;
    if (c.message == 1) expected.push_back(M1(c.file));
    if (c.message == 2) expected.push_back(M2(c.file));
    EXPECT_EQ(view.warnings, expected);
}

// A module may do without GetModuleInfo but not without MakeMove. The name 100%s%d.qai would come
// out garbled if the host passed it through a printf-style format, and the empty name must give
// the ordinary "cannot be loaded" text with nothing between the brackets.
INSTANTIATE_TEST_SUITE_P(
    Modules, AIUnitLoadTest,
    ::testing::Values(TLoadCase{"good_module", "good.qai", true, 0},
                      TLoadCase{"module_without_GetModuleInfo_still_plays", "noinfo.qai", true, 0},
                      TLoadCase{"module_without_MakeMove", "nomove.qai", false, 1},
                      TLoadCase{"file_that_is_not_a_library", "notalib.qai", false, 2},
                      TLoadCase{"missing_file", "missing.qai", false, 2},
                      TLoadCase{"percent_signs_in_the_name_are_shown_as_they_are", "100%s%d.qai",
                                false, 2},
                      TLoadCase{"empty_name", "", false, 2}),
    [](const auto& info) { return std::string(info.param.what); });

// Two attempts must give two equal warnings. If the first left a half-loaded module behind, the
// second could return true or stay silent.
TEST_F(AIUnitTest, ModuleWithoutMakeMoveIsRefusedAtEveryAttempt) {
    ai.FLibName = "nomove.qai";
    EXPECT_FALSE(ai.LoadModule());
    EXPECT_FALSE(ai.LoadModule());
    EXPECT_EQ(view.warnings, (std::vector<std::string>{M1("nomove.qai"), M1("nomove.qai")}));
    EXPECT_FALSE(ai.ModuleLoaded());
}

TEST_F(AIUnitTest, LoadedModuleStaysInUseWhenTheNameChanges) {
    Use("good.qai");
    ai.FLibName = "missing.qai";
    // With a module in hand LoadModule succeeds without looking at the name, which is why the
    // nonexistent file causes no warning until UnloadModule has run.
    EXPECT_TRUE(ai.LoadModule());
    EXPECT_TRUE(view.warnings.empty());
    EXPECT_TRUE(ai.ComputerMove(kBlack).has_value());
    // After release the new name counts.
    ai.UnloadModule();
    EXPECT_FALSE(ai.LoadModule());
    EXPECT_EQ(view.warnings, std::vector<std::string>{M2("missing.qai")});
}

TEST_F(AIUnitTest, BareNameIsLookedUpInTheProgramFolderOnly) {
    const fs::path empty =
        fs::temp_directory_path() / ("quorvel-ai-empty-" + std::to_string(getpid()));
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's way.
    fs::create_directories(empty);
    SetProgramFolder(empty.string());
    // The system loader would find this one on its own search path.
    ai.FLibName = "libc.so.6";
    EXPECT_FALSE(ai.LoadModule());
    EXPECT_EQ(view.warnings, std::vector<std::string>{M2("libc.so.6")});
    // A name with a folder is used as given.
    ai.FLibName = kModules + "good.qai";
    // The program folder is still the empty one here, so the load can only succeed because the
    // path was taken as it stands.
    EXPECT_TRUE(ai.LoadModule());
    fs::remove_all(empty);
}

// ---- asking for a move -----------------------------------------------------------------

TEST_F(AIUnitTest, BoardIsSentRowMajorFromTheViewOfTheSideToMove) {
    Use("good.qai");
    TModuleProbe probe("good.qai");
    ASSERT_TRUE(probe.Ok());
    // One more black disc at column 0, row 1: row-major byte 8.
    EditPosition(game, [&](TPosition& pos) {
        pos.FBoard[TSquare(0, 1)] = kBlack;
        pos.FSideToMove = kWhite;
    });
    game.FWhite.Level = 1;
    EditPosition(game, [&](TPosition& pos) { pos.FTurn = 7; });
    probe.SetAnswer(29);  // F4: a move for white in this position
    ASSERT_TRUE(ai.ComputerMove(kWhite).has_value());
    const uint8_t* board = probe.Board();
    for (int k = 0; k < 64; ++k) {
        const TSide c = game.Position().FBoard[TSquare::FromRowMajor(k)];
        const uint8_t want = c == kNone ? 0 : (c == kWhite ? 1 : 2);
        EXPECT_EQ(board[k], want) << "square " << k;
    }
    EXPECT_EQ(board[8], 2);
    EXPECT_EQ(board[1], 0);
    EXPECT_EQ(board[27], 1);  // D4, white in the start position
    EXPECT_EQ(board[28], 2);  // E4, black
    EXPECT_EQ(probe.Turn(), 7);
    EXPECT_EQ(probe.Level(), 1);

    // The same position seen by black.
    EditPosition(game, [&](TPosition& pos) { pos.FSideToMove = kBlack; });
    probe.SetAnswer(19);
    ASSERT_TRUE(ai.ComputerMove(kBlack).has_value());
    EXPECT_EQ(probe.Board()[8], 1);
    EXPECT_EQ(probe.Board()[27], 2);
    EXPECT_EQ(view.busy, 2);
    EXPECT_EQ(view.normal, 2);
}

TEST_F(AIUnitTest, AnswerThatIsNoLegalMoveFailsLikeACrash) {
    Use("good.qai");
    TModuleProbe probe("good.qai");
    // Black's moves in the start position: D3 (19), C4 (26), F5 (37), E6 (44).
    const struct {
        uint8_t answer;
        bool legal;
    } rows[] = {{19, true},  {26, true},  {44, true}, {0, false}, {27, false},  // D4, taken
                {20, false},  // E3, empty but turns nothing
                {64, false}, {255, false}};
    bool endedWhenWarned = false;
    view.onWarning = [&] { endedWhenWarned = game.GameEnded(); };
    for (const auto& r : rows) {
        game.SetPosition(game.Position());  // the game goes on where it stands
        endedWhenWarned = false;
        view.warnings.clear();
        probe.SetAnswer(r.answer);
        const auto sq = ai.ComputerMove(kBlack);
        if (r.legal) {
            ASSERT_TRUE(sq.has_value()) << int(r.answer);
            EXPECT_EQ(*sq, (TSquare{r.answer % 8, r.answer / 8}));
            EXPECT_FALSE(game.GameEnded());
            EXPECT_TRUE(view.warnings.empty());
        } else {
            EXPECT_FALSE(sq.has_value()) << int(r.answer);
            EXPECT_TRUE(game.GameEnded()) << int(r.answer);
            EXPECT_EQ(view.warnings, std::vector<std::string>{kM3}) << int(r.answer);
            EXPECT_TRUE(endedWhenWarned) << "the message opened on a running game";
        }
    }
    view.onWarning = nullptr;
    EXPECT_TRUE(ai.ModuleLoaded());
}

TEST_F(AIUnitTest, IllegalAnswerEndsTheGameWithoutTouchingTheBoard) {
    Use("good.qai");
    TModuleProbe probe("good.qai");
    const int calls = probe.Calls();
    probe.SetAnswer(64);
    game.SetComputer(&ai);
    const TBoard before = game.Position().FBoard;
    game.PlayComputerMove();
    EXPECT_EQ(probe.Calls(), calls + 1);
    EXPECT_TRUE(game.GameEnded());
    EXPECT_FALSE(game.ComputerThinking());
    EXPECT_EQ(game.Position().FMoveCount, 0);
    EXPECT_EQ(game.CurrentPlayer(), &game.FBlack);
    EXPECT_EQ(game.Position().FBoard, before);
}

TEST_F(AIUnitTest, SideWithoutLegalSquareEndsTheGameWithoutAskingTheModule) {
    Use("good.qai");
    TModuleProbe probe("good.qai");
    const int calls = probe.Calls();
    ClearBoard();
    EditPosition(game, [&](TPosition& pos) {
        pos.FBoard[TSquare(0, 0)] = kBlack;
        pos.FBoard[TSquare(7, 7)] = kWhite;
    });
    EXPECT_FALSE(ai.ComputerMove(kBlack).has_value());
    EXPECT_TRUE(game.GameEnded());
    EXPECT_EQ(probe.Calls(), calls);
    EXPECT_TRUE(view.warnings.empty());
    EXPECT_EQ(view.busy, 0);
}

TEST_F(AIUnitTest, WithoutALoadedModuleTheRequestFailsAndLoadsNothing) {
    ai.FLibName = "good.qai";
    TModuleProbe probe("good.qai");
    const int calls = probe.Calls();
    EXPECT_FALSE(ai.ComputerMove(kBlack).has_value());
    EXPECT_TRUE(game.GameEnded());
    EXPECT_EQ(view.warnings, std::vector<std::string>{kM3});
    EXPECT_EQ(view.busy, 1);
    EXPECT_EQ(view.normal, 1);
    EXPECT_FALSE(ai.ModuleLoaded());
    EXPECT_EQ(probe.Calls(), calls);
}

// ---- asking on the module's thread ------------------------------------------------------

// A view with an event loop of its own making: posted work waits until the test runs it.
class TLoopView : public TFakeView {
public:
    // May be called from another thread than the test's, hence the lock. The delay is ignored:
    // work posted with one is due at the next RunPosted like the rest.
    bool Post(std::function<void()> fn, int /*delayMs*/) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(fn));
        arrived_.notify_all();
        return true;
    }
    // Makes the host answer through Post instead of waiting inside the request.
    bool HasEventLoop() const override { return true; }
    // Runs what was posted, waiting up to `ms` for the first of it.
    int RunPosted(int ms = 5000) {
        std::vector<std::function<void()>> work;
        {
            // The queue is swapped out under the lock and run after the lock is released. Posted
            // work may itself call Post, which would deadlock on this mutex if it were still held;
            // whatever it adds waits for the next RunPosted.
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate is tested before sleeping, so work that arrived earlier is taken at
            // once. If nothing comes within `ms` the queue is still empty and the result is 0,
            // which tests use to show that nothing was posted.
            arrived_.wait_for(lock, std::chrono::milliseconds(ms),
                              [&] { return !queued_.empty(); });
            work.swap(queued_);
        }
        for (auto& fn : work) fn();
        return static_cast<int>(work.size());
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::function<void()>> queued_;
};

// Adds a second host, on the same game but with an event loop. `ai` and `looped` live side by
// side, so a test can have both use one module and see what they share.
class AIUnitThreadTest : public AIUnitTest {
protected:
    void UseLooped(const std::string& file) {
        looped.FLibName = file;
        ASSERT_TRUE(looped.LoadModule());
    }
    // Releases the module of the looped host while its view and the list of answers still exist,
    // then lets the base fixture release the other.
    void TearDown() override {
        looped.UnloadModule();
        AIUnitTest::TearDown();
    }
    // Records every answer handed back.
    TMoveAnswer Record() {
        // The callback keeps a pointer to the fixture and adds to `answers`. An empty optional is
        // recorded as well, so "answered with nothing" (one entry) differs from "not answered" (no
        // entry).
        return [this](std::optional<TSquare> sq) { answers.push_back(sq); };
    }

    TLoopView loopView;
    // Follows loopView in the class because it is constructed with a reference to it.
    TAIUnit looped{game, loopView};
    std::vector<std::optional<TSquare>> answers;
};

TEST_F(AIUnitThreadTest, AnswerComesThroughTheEventLoopWithTheBusyCursorMeanwhile) {
    UseLooped("good.qai");
    TModuleProbe probe("good.qai");
    probe.CloseGate();
    probe.SetAnswer(26);
    looped.RequestMove(kBlack, Record());
    EXPECT_TRUE(answers.empty()) << "not before the event loop runs";
    EXPECT_EQ(loopView.busy, 1);
    EXPECT_EQ(loopView.normal, 0);
    probe.LetThrough();
    ASSERT_EQ(loopView.RunPosted(), 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (TSquare{2, 3}));
    EXPECT_EQ(loopView.normal, 1);
    EXPECT_FALSE(game.GameEnded());
    EXPECT_TRUE(loopView.warnings.empty());
}

TEST_F(AIUnitThreadTest, FailuresOnTheModulesThreadEndTheGameWithTheMessage) {
    for (const char* file : {"segv.qai", "throw.qai", "stack.qai"}) {
        looped.UnloadModule();
        UseLooped(FreshCopy(file));
        game.SetPosition(game.Position());  // the game goes on where it stands
        loopView.warnings.clear();
        answers.clear();
        game.FBlack.Level = 2;  // the test modules fail at level 2
        looped.RequestMove(kBlack, Record());
        ASSERT_EQ(loopView.RunPosted(), 1) << file;
        ASSERT_EQ(answers.size(), 1u) << file;
        EXPECT_FALSE(answers[0].has_value()) << file;
        EXPECT_TRUE(game.GameEnded()) << file;
        EXPECT_EQ(loopView.warnings, std::vector<std::string>{kM3}) << file;
    }
    game.FBlack.Level = 0;
}

TEST_F(AIUnitThreadTest, IllegalAnswerEndsTheGameWithTheMessage) {
    UseLooped("good.qai");
    TModuleProbe probe("good.qai");
    probe.SetAnswer(0);  // A1: no move
    looped.RequestMove(kBlack, Record());
    ASSERT_EQ(loopView.RunPosted(), 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].has_value());
    EXPECT_TRUE(game.GameEnded());
    EXPECT_EQ(loopView.warnings, std::vector<std::string>{kM3});
}

TEST_F(AIUnitThreadTest, ModuleThatDoesNotAnswerInTimeFailsWithTheCallsWaitingBehindIt) {
    const std::string file = FreshCopy("good.qai");
    looped.SetAnswerLimit(std::chrono::milliseconds(50));
    UseLooped(file);
    TModuleProbe probe(file);
    probe.CloseGate();                              // never let through
    looped.RequestSuggestion(kBlack, 0, Record());  // the call that hangs
    looped.RequestMove(kBlack, Record());           // waits behind it
    for (int i = 0; i < 3 && answers.size() < 2; ++i) loopView.RunPosted();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[0].has_value());
    EXPECT_FALSE(answers[1].has_value());
    EXPECT_TRUE(game.GameEnded());
    EXPECT_EQ(loopView.warnings, std::vector<std::string>{kM3});
    EXPECT_EQ(loopView.normal, 1);
    // Its host was killed inside the first call: nothing comes back, nothing more is asked.
    EXPECT_EQ(loopView.RunPosted(600), 0);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(probe.Calls(), 0) << "the first call never ended";
    EXPECT_EQ(probe.Reported().mostAtOnce, 1) << "it began";
}

TEST_F(AIUnitThreadTest, CancelledRequestIsNeverAnswered) {
    UseLooped("good.qai");
    TModuleProbe probe("good.qai");
    const int calls = probe.Calls();
    probe.CloseGate();  // cancelled before the module answers
    looped.RequestMove(kBlack, Record());
    looped.CancelMove();
    probe.LetThrough();
    EXPECT_EQ(loopView.normal, 1);
    loopView.RunPosted();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(game.GameEnded());
    EXPECT_TRUE(loopView.warnings.empty());
    EXPECT_EQ(probe.Calls(), calls + 1) << "the search ran to its end on the module's thread";
}

TEST_F(AIUnitThreadTest, OneCallAtATimeEvenAcrossAGivenUpSearch) {
    // Leave a game during a search, start the next one at once with the same module from
    // another host, and ask for a suggestion too: the module never runs twice at once.
    UseLooped("good.qai");
    TModuleProbe probe("good.qai");
    const int calls = probe.Calls();
    probe.CloseGate();  // every call is queued before the first answers
    looped.RequestMove(kBlack, Record());
    looped.UnloadModule();
    UseLooped("good.qai");
    looped.RequestMove(kBlack, Record());
    looped.RequestSuggestion(kBlack, 0, Record());
    Use("good.qai");
    for (int i = 0; i < 4; ++i) probe.LetThrough();    // three moves and the suggestion
    EXPECT_TRUE(ai.ComputerMove(kBlack).has_value());  // waits behind the others
    for (int i = 0; i < 3 && answers.size() < 2; ++i) loopView.RunPosted();
    EXPECT_EQ(answers.size(), 2u);  // the move and the suggestion; the first was dropped
    EXPECT_EQ(probe.Calls(), calls + 4);
    EXPECT_EQ(probe.MostAtOnce(), 1);
}

TEST_F(AIUnitThreadTest, SuggestionLeavesTheGameAlone) {
    UseLooped("good.qai");
    TModuleProbe probe("good.qai");
    const struct {
        uint8_t answer;
        std::optional<TSquare> shown;
    } rows[] = {{19, TSquare{3, 2}}, {0, std::nullopt}, {200, std::nullopt}};
    for (const auto& r : rows) {
        answers.clear();
        probe.SetAnswer(r.answer);
        looped.RequestSuggestion(kBlack, 2, Record());
        ASSERT_EQ(loopView.RunPosted(), 1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], r.shown) << int(r.answer);
    }
    EXPECT_FALSE(game.GameEnded());
    EXPECT_TRUE(loopView.warnings.empty());
}

// ---- modules that fail ----------------------------------------------------------------

// A module that failed once is never called again in this run: not for the rest of the
// game, not for a hint, not for the next game, not by another host, not for its
// description; the configuration page and the next game say why.
struct TOutOfServiceCase {
    // Used as the suffix of the test's name, as in the load cases.
    const char* what;
    const char* file;
    bool hangs;  // the good module, thinking longer than it may; else it fails at level 2
};

void PrintTo(const TOutOfServiceCase& c, std::ostream* os) { *os << c.what; }

class AIUnitOutOfServiceTest : public AIUnitThreadTest,
                               public ::testing::WithParamInterface<TOutOfServiceCase> {};

TEST_P(AIUnitOutOfServiceTest, FailedModuleIsNeverCalledAgainInThisRun) {
    const TOutOfServiceCase& c = GetParam();
    const std::string file = FreshCopy(c.file);
    TModuleProbe probe(file);
    ASSERT_TRUE(probe.Ok());
    ai.SetAnswerLimit(std::chrono::milliseconds(50));
    looped.SetAnswerLimit(std::chrono::milliseconds(50));
    if (c.hangs) probe.CloseGate();  // never let through
    Use(file);
    game.FBlack.Level = c.hangs ? 0 : 2;
    EXPECT_FALSE(ai.ComputerMove(kBlack).has_value());
    EXPECT_TRUE(game.GameEnded());
    EXPECT_EQ(view.warnings, std::vector<std::string>{kM3});
    // One that hangs is killed inside its call.
    const int calls = probe.Calls();
    EXPECT_EQ(calls, c.hangs ? 0 : 1);

    // The rest of the game: a move that would work now fails at once, and a hint is none.
    game.SetPosition(game.Position());  // the game goes on where it stands
    game.FBlack.Level = 0;
    probe.OpenGate();
    EXPECT_FALSE(ai.ComputerMove(kBlack).has_value());
    EXPECT_TRUE(game.GameEnded());
    EXPECT_EQ(view.warnings.size(), 2u);
    EXPECT_FALSE(ai.SuggestMove(kBlack, 0).has_value());

    // The next game does not start with it; the warning says why.
    const std::string why =
        FormatText(c.hangs ? kTimedOutText : kFaultedText, {Utf8ToCp1250Text(file)}).Bytes();
    ai.UnloadModule();
    EXPECT_FALSE(ai.LoadModule());
    EXPECT_FALSE(ai.ModuleLoaded());
    EXPECT_EQ(view.warnings.back(), why);

    // Nor in another host, which has an event loop.
    looped.FLibName = file;
    EXPECT_FALSE(looped.LoadModule());
    EXPECT_EQ(loopView.warnings, std::vector<std::string>{why});

    // Its description is not asked either: the page says why instead, at once.
    view.warnings.clear();
    view.comment = "old";
    view.selected = 3;
    ai.ShowModuleInfo(file, true);
    EXPECT_EQ(view.comment, why);
    EXPECT_EQ(view.name, "");
    EXPECT_FALSE(view.emailVisible);
    EXPECT_FALSE(view.wwwVisible);
    EXPECT_TRUE(view.warnings.empty());
    EXPECT_EQ(view.selected, 3) << "it may be picked, for the next run";
    EXPECT_EQ(view.clicks, 1);
    looped.ShowModuleInfo(file, false);
    EXPECT_EQ(loopView.comment, why);
    EXPECT_EQ(loopView.RunPosted(50), 0);

    EXPECT_EQ(probe.Calls(), calls);
    EXPECT_EQ(probe.InfoCalls(), 0);
}

// Five kinds of failure inside the module, and one where a sound module merely takes too long;
// only the last has `hangs` set and expects the "timed out" text.
INSTANTIATE_TEST_SUITE_P(
    Modules, AIUnitOutOfServiceTest,
    ::testing::Values(TOutOfServiceCase{"crash", "segv.qai", false},
                      TOutOfServiceCase{"division_by_zero", "fpe.qai", false},
                      TOutOfServiceCase{"illegal_instruction", "ill.qai", false},
                      TOutOfServiceCase{"throw", "throw.qai", false},
                      TOutOfServiceCase{"stack_overflow", "stack.qai", false},
                      TOutOfServiceCase{"no_answer_in_time", "good.qai", true}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- hostile modules --------------------------------------------------------------------

// Modules that try, when asked for a move at level 2, what a module host's sandbox
// forbids: each is stopped or refused, the player is told, the game's process and the
// player's files are untouched, and the next game plays with another module.
struct THostileCase {
    const char* what;
    const char* file;
    TModuleHealth verdict;
    bool sends;  // reaches for the test's port on this machine
};

void PrintTo(const THostileCase& c, std::ostream* os) { *os << c.what; }

class AIUnitHostileTest : public AIUnitTest, public ::testing::WithParamInterface<THostileCase> {
protected:
    void SetUp() override {
        AIUnitTest::SetUp();
        // A home folder of the test's own, with a private key in it.
        home = fs::temp_directory_path() / ("quorvel-ai-home-" + std::to_string(getpid()));
        fs::create_directories(home / ".ssh");
        std::ofstream(home / ".ssh" / "id_rsa") << "-----FAKE PRIVATE KEY-----\n";
        const char* old = std::getenv("HOME");
        oldHome = old ? old : "";
        setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override {
        AIUnitTest::TearDown();
        setenv("HOME", oldHome.c_str(), 1);
        if (listener >= 0) close(listener);
        fs::remove_all(home);
    }
    // A port on the loopback address that nobody should reach.
    uint16_t Listen() {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (bind(listener, reinterpret_cast<sockaddr*>(&at), size) != 0 || listen(listener, 8) != 0)
            return 0;
        getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
        return ntohs(at.sin_port);
    }
    // Whether a connection is waiting (any would be by now: the module's host is gone).
    bool Reached() const {
        pollfd p{listener, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }

    fs::path home;
    std::string oldHome;
    int listener = -1;
};

TEST_P(AIUnitHostileTest, IsStoppedReportedAndTheGameGoesOn) {
    const THostileCase& c = GetParam();
    if (c.sends && std::getenv("QUORVEL_PRIVATE_NET") == nullptr)
        GTEST_SKIP() << "opens a socket: runs inside tools/netns-run only";
#if defined(__SANITIZE_ADDRESS__)
    // The module host of this build has AddressSanitizer's allocator and no data limit.
    if (c.verdict == TModuleHealth::Exhausted || std::string(c.file) == "scribble.qai")
        GTEST_SKIP() << "the module host built with AddressSanitizer keeps no memory limit";
#endif
    const std::string file = FreshCopy(c.file);
    TModuleProbe probe(file);
    ASSERT_TRUE(probe.Ok());
    if (c.sends) {
        const uint16_t port = Listen();
        ASSERT_NE(port, 0);
        probe.SetPort(port);
    }
    ai.SetAnswerLimit(
        std::chrono::milliseconds(c.verdict == TModuleHealth::TimedOut ? 100 : 20000));
    if (c.verdict == TModuleHealth::TimedOut) probe.CloseGate();  // never let through
    Use(file);
    const TBoard before = game.Position().FBoard;
    game.FBlack.Level = 2;
    EXPECT_FALSE(ai.ComputerMove(kBlack).has_value());
    EXPECT_TRUE(game.GameEnded());
    EXPECT_EQ(game.Position().FBoard, before);

    // The player is told what happened, in the language's words for the sandbox's stops.
    const TCp1250Text why = TAIUnit::OutOfServiceText(c.verdict, file).LossyCp1250();
    const bool stopped =
        c.verdict == TModuleHealth::Forbidden || c.verdict == TModuleHealth::Exhausted;
    EXPECT_EQ(view.warnings,
              std::vector<std::string>{stopped ? why.Bytes() + "\r\n\r\n" + kM3 : kM3});
    view.warnings.clear();
    ai.UnloadModule();
    EXPECT_FALSE(ai.LoadModule());
    EXPECT_EQ(view.warnings, std::vector<std::string>{why.Bytes()});

    // Nothing of it reached the player's files or this machine's ports.
    EXPECT_FALSE(fs::exists(home / "written-by-module"));
    EXPECT_FALSE(fs::exists(home / "run-by-module"));
    if (c.sends) { EXPECT_FALSE(Reached()) << "a connection arrived"; }
    if (std::string(c.file) == "readsecret.qai") {
        // Without Landlock the key can be read, though not sent anywhere.
        if (TModuleThread::Open(ModuleLibraryPath(file), std::chrono::seconds(5))->Protection() ==
            THostProtection::Full) {
            EXPECT_EQ(probe.Reported().turn, 0) << "the private key was read";
        } else {
            std::cout << "This kernel has no Landlock: reading the key is not checked.\n";
        }
    }

    // The game goes on: the next one plays with another module.
    view.warnings.clear();
    game.SetPosition(game.Position());  // the game goes on where it stands
    game.FBlack.Level = 0;
    Use(FreshCopy("good.qai"));
    EXPECT_TRUE(ai.ComputerMove(kBlack).has_value());
    EXPECT_TRUE(view.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modules, AIUnitHostileTest,
    ::testing::Values(
        THostileCase{"writes_a_file", "writefile.qai", TModuleHealth::Forbidden, false},
        THostileCase{"opens_a_socket", "socket.qai", TModuleHealth::Forbidden, true},
        THostileCase{"runs_a_program", "runprogram.qai", TModuleHealth::Forbidden, false},
        THostileCase{"reads_a_private_key_and_sends_it", "readsecret.qai", TModuleHealth::Forbidden,
                     true},
        THostileCase{"allocates_without_end", "allocate.qai", TModuleHealth::Exhausted, false},
        THostileCase{"forks_without_end", "fork.qai", TModuleHealth::Forbidden, false},
        THostileCase{"scribbles_over_its_memory", "scribble.qai", TModuleHealth::Faulted, false},
        THostileCase{"forges_its_hosts_reply", "forgereply.qai", TModuleHealth::Faulted, false},
        THostileCase{"crashes", "segv.qai", TModuleHealth::Faulted, false},
        THostileCase{"hangs", "good.qai", TModuleHealth::TimedOut, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AIUnitThreadTest, FaultDuringAHintEndsTheGameAtTheNextMove) {
    const std::string file = FreshCopy("segv.qai");
    UseLooped(file);
    TModuleProbe probe(file);
    looped.RequestSuggestion(kBlack, 2, Record());  // the test modules fail at level 2
    ASSERT_EQ(loopView.RunPosted(), 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].has_value());
    EXPECT_FALSE(game.GameEnded()) << "a hint that fails shows nothing";
    EXPECT_TRUE(loopView.warnings.empty());
    looped.RequestMove(kBlack, Record());
    ASSERT_EQ(loopView.RunPosted(), 1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].has_value());
    EXPECT_TRUE(game.GameEnded());
    EXPECT_EQ(loopView.warnings, std::vector<std::string>{kM3});
    EXPECT_EQ(probe.Calls(), 1);
}

void MarkHandler(int) {}

// A module's crash happens in its host: the program's own signal handling is left as it
// was, and modules crashing at the same time as others answer are each reported alone.
TEST_F(AIUnitTest, CrashesInModulesLeaveTheProgramsSignalHandlingAlone) {
    struct sigaction mine {};
    mine.sa_handler = MarkHandler;
    sigemptyset(&mine.sa_mask);
    struct sigaction old {};
    ASSERT_EQ(sigaction(SIGSEGV, &mine, &old), 0);
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);

    // Each thread asks its own module (a game, a view and a unit of its own) `times` for a
    // suggestion at `level`, counting the answers into `count` (or the failures).
    std::atomic<int> faults{0}, oks{0};
    std::vector<std::thread> threads;
    auto ask = [&](const std::string& file, uint8_t level, int times, bool countFailures) {
        threads.emplace_back([&, file, level, times, countFailures] {
            TGame g;
            g.NewBoard();
            EditPosition(g, [](TPosition& pos) { pos.FSideToMove = kBlack; });
            TFakeView v;
            std::string name = file;
            TAIUnit unit(g, v, name);
            for (int k = 0; k < times; ++k) {
                if (!unit.LoadModule()) continue;
                const bool answered = unit.SuggestMove(kBlack, level).has_value();
                if (countFailures ? !answered : answered) ++(countFailures ? faults : oks);
            }
        });
    };
    std::vector<std::string> crashing, working;
    for (const char* file : {"segv.qai", "fpe.qai", "ill.qai", "stack.qai", "segv.qai"})
        crashing.push_back(FreshCopy(file));
    for (int i = 0; i < 3; ++i) working.push_back(FreshCopy("good.qai"));
    for (const std::string& file : crashing) ask(file, 2, 1, true);
    for (const std::string& file : working) ask(file, 1, 20, false);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(faults, 5);
    EXPECT_EQ(oks, 60);

    struct sigaction now {};
    sigaction(SIGSEGV, nullptr, &now);
    EXPECT_EQ(now.sa_handler, MarkHandler);
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_TRUE(sigismember(&mask, SIGUSR1));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGSEGV, &old, nullptr);
}

// ---- the module list and a module's description ----------------------------------------

TEST_F(AIUnitTest, ListStartsWithTheDefaultAndKeepsOtherSpellings) {
    const fs::path dir =
        fs::temp_directory_path() / ("quorvel-ai-list-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Two names differ only in case, which needs a file system that tells them apart. The last two
    // must be left out: one has another ending, the other has .qai in the middle of its name.
    for (const char* f : {"quorvel.qai", "Quorvel.qai", "b.qai", "notes.txt", "b.qai.old"})
        std::ofstream(dir / f) << "x";
    SetProgramFolder(dir.string());

    const auto items = ai.ListModules();
    EXPECT_EQ(view.items, items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], "quorvel.qai");
    std::vector<std::string> rest(items.begin() + 1, items.end());
    // A directory is read in no fixed order, so everything after the first item is sorted before
    // comparing; by bytes "Q" comes before "b".
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"Quorvel.qai", "b.qai"}));

    // The lookup ignores case, so B.QAI finds b.qai. A name that is not in the list gives 0, the
    // place of the default module.
    EXPECT_EQ(TAIUnit::ModuleItemIndex(items, "B.QAI"),
              std::find(items.begin(), items.end(), "b.qai") - items.begin());
    EXPECT_EQ(TAIUnit::ModuleItemIndex(items, "gone.qai"), 0);

    fs::remove_all(dir);
    view.items = {"stale"};
    // The folder is gone, and the list still holds the default, so index 0 is valid even then. The
    // stale item planted in the view has to disappear.
    EXPECT_EQ(ai.ListModules(), std::vector<std::string>{"quorvel.qai"});
    EXPECT_EQ(view.items, std::vector<std::string>{"quorvel.qai"});
}

TEST_F(AIUnitTest, DescriptionFillsLabelsAndButtons) {
    ai.ShowModuleInfo("good.qai", false);
    EXPECT_TRUE(view.warnings.empty());
    EXPECT_EQ(view.name, "Test");
    EXPECT_EQ(view.author, "Tester");
    EXPECT_EQ(view.version, "1.5");
    EXPECT_EQ(view.copyrights, "(c) Test\r\nAll rights");
    EXPECT_EQ(view.comment, "Plays what it is told");
    EXPECT_EQ(view.email, "test@example.org");
    EXPECT_TRUE(view.emailVisible);
    EXPECT_EQ(view.www, "https://example.org/");
    EXPECT_TRUE(view.wwwVisible);
    // The second argument decides on the click sound: false here, so no sound, and a description
    // that succeeds does not touch the selection either.
    EXPECT_EQ(view.clicks, 0);
    EXPECT_EQ(view.selected, -1);

    ai.btEmailClick();
    ai.btWWWClick();
    // The mail address gets "mailto:" in front, while the web address is opened as the module gave
    // it.
    EXPECT_EQ(view.opened,
              (std::vector<std::string>{"mailto:test@example.org", "https://example.org/"}));
    EXPECT_EQ(view.clicks, 2);
}

TEST_F(AIUnitTest, DescriptionVersionsAndEmptyAddresses) {
    TModuleProbe probe("good.qai");
    ASSERT_TRUE(probe.Ok());
    struct {
        uint8_t version;
        // The version byte counts tenths: 15 is 15 / 10 and 15 % 10, so "1.5", and the highest
        // byte, 255, gives "25.5".
        const char* shown;
    } rows[] = {{15, "1.5"}, {0, "0.0"}, {10, "1.0"}, {255, "25.5"}};
    for (const auto& r : rows) {
        // Zeroed, so the length bytes of both addresses are 0; an address of no length hides its
        // button.
        TAIModuleInfo info{};
        PutCountedText(info.Name, "Plain");
        info.Version = r.version;
        probe.SetInfo(info);
        ai.ShowModuleInfo("good.qai", true);
        EXPECT_EQ(view.version, r.shown);
        EXPECT_FALSE(view.emailVisible);
        EXPECT_FALSE(view.wwwVisible);
        EXPECT_EQ(view.email, "");
    }
    EXPECT_EQ(view.clicks, 4);
}

TEST_F(AIUnitTest, DescriptionTextLongerThanItsFieldIsCut) {
    TModuleProbe probe("good.qai");
    TAIModuleInfo info;
    // Fills the characters and the length bytes alike with 'x', so a read that runs past one field
    // goes on collecting x and makes the text too long.
    std::memset(&info, 'x', sizeof info);
    info.Name[0] = 200;
    info.WWW[0] = 255;  // would run 190 bytes past the record
    probe.SetInfo(info);
    ai.ShowModuleInfo("good.qai", false);
    // The length byte claims 200, but the name field holds 16 characters, and the reader has to
    // stop at the smaller number; likewise 64 for the web address.
    EXPECT_EQ(view.name, std::string(16, 'x'));
    EXPECT_EQ(view.www, std::string(64, 'x'));
}

TEST(CountedTextTest, WriterCutsToTheFieldAndLeavesTheBytesBehindAlone) {
    const struct {
        const char* what;
        const char* text;
        std::string field;  // length byte, characters, then the untouched rest
    } rows[] = {{"short_text", "ab",
                 "\x02"
                 "abzz"},
                {"text_that_fills_the_field", "abcd",
                 "\x04"
                 "abcd"},
                {"longer_text_is_cut", "abcdefg",
                 "\x04"
                 "abcd"},
                {"empty_text", "", std::string(1, '\0') + "zzzz"}};
    for (const auto& r : rows) {
        // One length byte and room for four characters. "ab" gives 2, a, b and leaves two z;
        // "abcdefg" is cut to 4, a, b, c, d.
        uint8_t field[5];
        std::memset(field, 'z', sizeof field);
        PutCountedText(field, r.text);
        // Built with an explicit size because the field may hold a zero byte, at which a plain C
        // string would end.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(field), sizeof field), r.field)
            << r.what;
    }
}

struct TInfoFailCase {
    const char* what;
    const char* file;
    int message;  // 1 M1, 2 M2, 3 M3
};

void PrintTo(const TInfoFailCase& c, std::ostream* os) { *os << c.what; }

class AIUnitInfoFailTest : public AIUnitTest,
                           public ::testing::WithParamInterface<TInfoFailCase> {};

// A description that cannot be had warns with the text for its cause, empties the labels and moves
// the selection to item 0, away from the 3 planted beforehand.
TEST_P(AIUnitInfoFailTest, WarnsAndFallsBackToTheFirstItem) {
    const TInfoFailCase& c = GetParam();
    // A module that fails is out of service from then on: a copy of its own.
    const std::string file = c.message == 3 ? FreshCopy(c.file) : c.file;
    view.selected = 3;
    ai.ShowModuleInfo(file, true);
    // For messages 1 and 2 the file is used under its own name, so the warning can be built from
    // the case. The crash text has no name in it, and the name of the copy does not matter.
    const std::string want = c.message == 1 ? M1(c.file) : c.message == 2 ? M2(c.file) : kM3;
    EXPECT_EQ(view.warnings, std::vector<std::string>{want});
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(view.clicks, 1);
    EXPECT_EQ(view.name, "");
}

INSTANTIATE_TEST_SUITE_P(
    Modules, AIUnitInfoFailTest,
    ::testing::Values(TInfoFailCase{"module_without_GetModuleInfo", "noinfo.qai", 1},
                      TInfoFailCase{"file_that_is_not_a_library", "notalib.qai", 2},
                      TInfoFailCase{"missing_file", "missing.qai", 2},
                      TInfoFailCase{"GetModuleInfo_crashes", "segv.qai", 3}),
    [](const auto& info) { return std::string(info.param.what); });

// With an event loop the window is not held up: the page shows the description when it
// arrives, and only the one asked last, while the page is open.
TEST_F(AIUnitThreadTest, DescriptionArrivesThroughTheEventLoop) {
    TModuleProbe probe("good.qai");
    probe.CloseInfoGate();
    loopView.name = "before";
    looped.ShowModuleInfo("good.qai", true);
    EXPECT_EQ(loopView.name, "") << "the labels are emptied while it is asked";
    EXPECT_FALSE(loopView.emailVisible);
    EXPECT_EQ(loopView.clicks, 1);
    probe.LetInfoThrough();
    ASSERT_EQ(loopView.RunPosted(), 1);
    EXPECT_EQ(loopView.name, "Test");
    EXPECT_EQ(loopView.version, "1.5");
    EXPECT_TRUE(loopView.emailVisible);
    EXPECT_TRUE(loopView.warnings.empty());
}

TEST_F(AIUnitThreadTest, OnlyTheLastDescriptionAskedIsShownAndNoneAfterThePageClosed) {
    const std::string slow = FreshCopy("good.qai"), quick = FreshCopy("good.qai");
    TModuleProbe first(slow), second(quick);
    TAIModuleInfo info{};
    PutCountedText(info.Name, "First");
    first.SetInfo(info);
    PutCountedText(info.Name, "Second");
    second.SetInfo(info);
    first.CloseInfoGate();
    looped.ShowModuleInfo(slow, false);
    looped.ShowModuleInfo(quick, true);  // picked before the first one arrived
    first.LetInfoThrough();
    for (int ran = 0, i = 0; ran < 2 && i < 10; ++i) ran += loopView.RunPosted(1000);
    EXPECT_EQ(first.InfoCalls(), 1);
    EXPECT_EQ(loopView.name, "Second");

    // The page closes while a description is on its way: it is dropped.
    looped.ShowModuleInfo(slow, false);
    looped.CancelModuleInfo();
    first.LetInfoThrough();
    EXPECT_EQ(loopView.RunPosted(), 1);
    EXPECT_EQ(first.InfoCalls(), 2);
    EXPECT_EQ(loopView.name, "");
}

TEST_F(AIUnitThreadTest, DescriptionThatCrashesWarnsWhenItArrives) {
    const std::string file = FreshCopy("segv.qai");
    loopView.selected = 2;
    looped.ShowModuleInfo(file, false);
    // Nothing is shown while the module is being asked; the warning and the fallback to item 0
    // come with the answer.
    EXPECT_TRUE(loopView.warnings.empty());
    ASSERT_EQ(loopView.RunPosted(), 1);
    EXPECT_EQ(loopView.warnings, std::vector<std::string>{kM3});
    EXPECT_EQ(loopView.selected, 0);
    EXPECT_EQ(loopView.name, "");
}

// Describes one other module and then the very module in play, which has no GetModuleInfo. Neither
// may release or replace the loaded one, so the move afterwards must still succeed.
TEST_F(AIUnitTest, DescriptionLeavesTheModuleInPlayAlone) {
    Use("noinfo.qai");
    ai.ShowModuleInfo("good.qai", false);
    ai.ShowModuleInfo("noinfo.qai", false);
    EXPECT_TRUE(ai.ModuleLoaded());
    EXPECT_TRUE(ai.ComputerMove(kBlack).has_value());
}

// ---- the standard module --------------------------------------------------------------

TEST_F(AIUnitTest, StandardModuleAnswersTheOpeningWithC4AtEveryLevel) {
    if (!fs::exists(QUORVEL_QAI_PATH)) GTEST_SKIP() << "no " << QUORVEL_QAI_PATH;
    Use(QUORVEL_QAI_PATH);
    // Variant 0 for black and variant 1 for white give the side to move its discs on
    // squares 28 and 35, the other side's on 27 and 36.
    for (uint8_t variant : {0, 1}) {
        const TSide side = variant == 0 ? kBlack : kWhite;
        EditPosition(game, [&](TPosition& pos) {
            pos.FBoard.Clear();
            pos.SetStartDisks(variant);
            pos.FSideToMove = side;
        });
        for (uint8_t level = 0; level <= 2; ++level) {
            game.CurrentPlayer()->Level = level;
            const auto sq = ai.ComputerMove(side);
            ASSERT_TRUE(sq.has_value());
            EXPECT_EQ(*sq, (TSquare{2, 3}))
                << "side " << int(SideByte(side)) << " level " << int(level);
        }
    }
    EXPECT_TRUE(view.warnings.empty());
}

// ---- move values ---------------------------------------------------------------------

// Black's legal squares in the start position: D3, C4, F5, E6, each turning one disc.
constexpr int kOpening[] = {19, 26, 37, 44};

// Hands out the values in the order of kOpening: {-64, 64, 64, 0} puts -64 on 19, 64 on 26 and 37,
// and 0 on 44. The list must hold at least four values, as the iterator is not checked; the other
// squares keep their defaults.
TMoveValues OpeningValues(TValueKind kind, std::initializer_list<int> values) {
    TMoveValues v;
    auto value = values.begin();
    for (int k : kOpening) {
        v.Values[size_t(k)] = static_cast<int8_t>(*value++);
        v.Flags[size_t(k)] = static_cast<uint8_t>(kind);
    }
    return v;
}

// The shipped modules and the help's example play unchanged in the sandbox: a whole game
// against itself, every move legal, and the description read.
class AIUnitShippedTest : public AIUnitTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AIUnitShippedTest, PlaysAWholeGameInItsSandbox) {
    const std::string file = GetParam();
    if (!fs::exists(file)) GTEST_SKIP() << "no " << file;
    Use(file);
    int moves = 0;
    TPosition pos = game.Position();
    while (!pos.GameOver()) {
        const TSide side = pos.FSideToMove;
        if (!pos.SideHasMove(side)) {
            pos.Pass();
            continue;
        }
        game.SetPosition(pos);
        game.CurrentPlayer()->Level = uint8_t(moves % 2);
        const auto sq = ai.ComputerMove(side);
        ASSERT_TRUE(sq.has_value()) << "move " << moves;
        ASSERT_TRUE(pos.Play(*sq)) << "move " << moves;
        ++moves;
    }
    EXPECT_GE(moves, 40);
    EXPECT_TRUE(view.warnings.empty());
    ai.ShowModuleInfo(file, false);
    EXPECT_FALSE(view.name.empty());
    EXPECT_TRUE(view.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Modules, AIUnitShippedTest,
                         ::testing::Values(QUORVEL_QAI_PATH, QUORVEL_MASTER_PATH,
                                           AI_TEST_FOLDER "greedy.qai"),
                         [](const auto& info) {
                             const std::string path = info.param;
                             const std::string name = path.substr(path.rfind('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

TEST_F(AIUnitTest, ModuleWithoutEvaluateMovesPlaysButCannotAnalyse) {
    Use("good.qai");
    EXPECT_FALSE(ai.CanEvaluateMoves());
    EXPECT_EQ(ai.MoveValues(kBlack, 0).Outcome, TValuesOutcome::Unsupported);
    EXPECT_TRUE(ai.ComputerMove(kBlack).has_value());
    EXPECT_TRUE(view.warnings.empty());
    EXPECT_FALSE(game.GameEnded());
}

TEST_F(AIUnitTest, ValuesComeFromTheViewOfTheSideToMoveAndAreChecked) {
    Use("values.qai");
    ASSERT_TRUE(ai.CanEvaluateMoves());
    TModuleProbe probe("values.qai");
    EditPosition(game, [&](TPosition& pos) { pos.FTurn = 5; });
    // The module's own answer: the discs each square turns over, as estimates.
    TValuesReply reply = ai.MoveValues(kBlack, 1);
    ASSERT_EQ(reply.Outcome, TValuesOutcome::Answered);
    EXPECT_EQ(reply.Values.Values, OpeningValues(TValueKind::Estimate, {1, 1, 1, 1}).Values);
    EXPECT_EQ(reply.Values.Flags, OpeningValues(TValueKind::Estimate, {1, 1, 1, 1}).Flags);
    EXPECT_EQ(probe.Board()[27], 2);  // D4 is white's
    EXPECT_EQ(probe.Board()[28], 1);  // E4 black's, the mover's
    EXPECT_EQ(probe.Turn(), 5);
    EXPECT_EQ(probe.Level(), 1);

    // An exact answer passes as it is; the best square is the first of the highest value.
    probe.SetValues(OpeningValues(TValueKind::Exact, {-64, 64, 64, 0}));
    reply = ai.MoveValues(kBlack, 0);
    ASSERT_EQ(reply.Outcome, TValuesOutcome::Answered);
    EXPECT_EQ(reply.Values.Value(26), 64);
    EXPECT_EQ(reply.Values.Kind(19), TValueKind::Exact);
    EXPECT_EQ(reply.Values.BestSquare(), 26);
    // A value on a square that is not legal is no move value: cleared.
    TMoveValues stray = OpeningValues(TValueKind::Exact, {1, 2, 3, 4});
    stray.Values[0] = 9;
    probe.SetValues(stray);
    reply = ai.MoveValues(kBlack, 0);
    ASSERT_EQ(reply.Outcome, TValuesOutcome::Answered);
    EXPECT_EQ(reply.Values.Value(0), 0);
    EXPECT_TRUE(view.warnings.empty());
}

struct TValuesCase {
    const char* what;
    // Changes one thing in a sound answer before the module is given it. A lambda without captures
    // turns into this plain function pointer.
    void (*spoil)(TMoveValues& v);
    uint8_t result;
    TValuesOutcome outcome;
};

void PrintTo(const TValuesCase& c, std::ostream* os) { *os << c.what; }

class AIUnitValuesTest : public AIUnitTest, public ::testing::WithParamInterface<TValuesCase> {};

TEST_P(AIUnitValuesTest, AnswerIsJudged) {
    const TValuesCase& c = GetParam();
    Use("values.qai");
    TModuleProbe probe("values.qai");
    TMoveValues answer = OpeningValues(TValueKind::Exact, {-3, 0, 5, 64});
    c.spoil(answer);
    probe.SetValues(answer, c.result);
    const TValuesReply reply = ai.MoveValues(kBlack, 0);
    EXPECT_EQ(reply.Outcome, c.outcome);
    if (c.outcome != TValuesOutcome::Answered) {
        EXPECT_EQ(reply.Values.Values, TMoveValues{}.Values);
        EXPECT_EQ(reply.Values.Flags, TMoveValues{}.Flags);
    }
    // Nothing of it reaches the game.
    EXPECT_TRUE(view.warnings.empty());
    EXPECT_FALSE(game.GameEnded());
}

// An answer is sound when each legal square has flag 1 or 2, other squares have none, and values
// lie from -64 to 64. Each bad case breaks one of these: 65 is just past the limit, -128 is the
// lowest an int8_t can hold, and a 0 flag on 44 leaves a legal move without a value.
INSTANTIATE_TEST_SUITE_P(
    Answers, AIUnitValuesTest,
    ::testing::Values(
        TValuesCase{"sound", [](TMoveValues&) {}, 1, TValuesOutcome::Answered},
        TValuesCase{"any_result_but_0_fills", [](TMoveValues&) {}, 7, TValuesOutcome::Answered},
        TValuesCase{"declined", [](TMoveValues&) {}, 0, TValuesOutcome::Declined},
        TValuesCase{"flag_beyond_2", [](TMoveValues& v) { v.Flags[19] = 3; }, 1,
                    TValuesOutcome::Garbage},
        TValuesCase{"flag_on_a_square_that_is_no_move", [](TMoveValues& v) { v.Flags[0] = 1; }, 1,
                    TValuesOutcome::Garbage},
        TValuesCase{"flag_on_an_occupied_square", [](TMoveValues& v) { v.Flags[27] = 2; }, 1,
                    TValuesOutcome::Garbage},
        TValuesCase{"legal_square_left_out", [](TMoveValues& v) { v.Flags[44] = 0; }, 1,
                    TValuesOutcome::Garbage},
        TValuesCase{"value_above_64", [](TMoveValues& v) { v.Values[37] = 65; }, 1,
                    TValuesOutcome::Garbage},
        TValuesCase{"value_below_minus_64", [](TMoveValues& v) { v.Values[19] = -128; }, 1,
                    TValuesOutcome::Garbage}),
    [](const auto& info) { return std::string(info.param.what); });

// Two different reasons not to ask: no module is loaded, or the side has no move. The counter
// shows that the second is settled before the module is called.
TEST_F(AIUnitTest, ModuleIsNotAskedWithoutALegalSquareOrWithoutAModule) {
    EXPECT_EQ(ai.MoveValues(kBlack, 0).Outcome, TValuesOutcome::NoModule);
    Use("values.qai");
    TModuleProbe probe("values.qai");
    const int calls = probe.ValueCalls();
    ClearBoard();
    EXPECT_EQ(ai.MoveValues(kBlack, 0).Outcome, TValuesOutcome::NoMove);
    EXPECT_EQ(probe.ValueCalls(), calls);
}

class AIUnitValuesFaultTest : public AIUnitTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(AIUnitValuesFaultTest, FailureInsideEvaluateMovesIsReportedAndTheModuleIsNotCalledAgain) {
    const std::string file = FreshCopy(std::string(GetParam()) + ".qai");
    Use(file);
    TModuleProbe probe(file);
    ASSERT_TRUE(ai.CanEvaluateMoves());
    EXPECT_EQ(ai.MoveValues(kBlack, 2).Outcome, TValuesOutcome::Failed);  // fails at level 2
    EXPECT_TRUE(view.warnings.empty());
    EXPECT_FALSE(game.GameEnded());
    // Out of service: neither analysis nor play asks it again.
    EXPECT_EQ(ai.MoveValues(kBlack, 0).Outcome, TValuesOutcome::Failed);
    EXPECT_FALSE(ai.ComputerMove(kBlack).has_value());
    EXPECT_EQ(probe.ValueCalls(), 1);
    EXPECT_EQ(probe.Calls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modules, AIUnitValuesFaultTest,
                         ::testing::Values("segv", "fpe", "ill", "throw", "stack"),
                         [](const auto& info) { return std::string(info.param); });

class AIUnitValuesThreadTest : public AIUnitThreadTest {
protected:
    TValuesAnswer RecordValues() {
        // Copies each reply into the fixture, so it can be examined after the callback has
        // returned.
        return [this](const TValuesReply& r) { replies.push_back(r); };
    }
    std::vector<TValuesReply> replies;
};

TEST_F(AIUnitValuesThreadTest, ReplyComesThroughTheEventLoopWithoutTheBusyCursor) {
    UseLooped("values.qai");
    TModuleProbe probe("values.qai");
    probe.CloseValuesGate();
    looped.RequestMoveValues(kBlack, 0, RecordValues());
    EXPECT_TRUE(replies.empty()) << "not before the event loop runs";
    probe.LetValuesThrough();
    ASSERT_EQ(loopView.RunPosted(), 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].Outcome, TValuesOutcome::Answered);
    EXPECT_EQ(loopView.busy, 0);
    EXPECT_TRUE(loopView.warnings.empty());
}

TEST_F(AIUnitValuesThreadTest, NoAnswerInTimeFailsAndTheLateAnswerIsDropped) {
    const std::string file = FreshCopy("values.qai");
    looped.SetAnswerLimit(std::chrono::milliseconds(50));
    UseLooped(file);
    TModuleProbe probe(file);
    probe.CloseValuesGate();  // never let through
    looped.RequestMoveValues(kBlack, 0, RecordValues());
    ASSERT_EQ(loopView.RunPosted(), 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].Outcome, TValuesOutcome::Failed);
    // Its host was killed inside the call: no late answer comes.
    EXPECT_EQ(loopView.RunPosted(400), 0);
    EXPECT_EQ(probe.ValueCalls(), 0);
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_FALSE(game.GameEnded());
}

TEST_F(AIUnitValuesThreadTest, CancelledOrUnloadedRequestIsNeverAnswered) {
    UseLooped("values.qai");
    TModuleProbe probe("values.qai");
    probe.CloseValuesGate();  // both are given up before the module answers
    const int calls = probe.ValueCalls();
    looped.RequestMoveValues(kBlack, 0, RecordValues());
    looped.CancelMoveValues();
    looped.RequestMoveValues(kBlack, 0, RecordValues());
    looped.UnloadModule();
    probe.LetValuesThrough();
    probe.LetValuesThrough();
    for (int i = 0; i < 2; ++i) loopView.RunPosted(500);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(probe.ValueCalls(), calls + 2) << "each call ran to its end on the module's thread";
}

TEST_F(AIUnitValuesThreadTest, NotAskedIsAnsweredAtOnceAndAViewWithoutLoopWaits) {
    UseLooped("good.qai");
    looped.RequestMoveValues(kBlack, 0, RecordValues());
    // There is no RunPosted before this: when the module cannot be asked, the reply comes inside
    // the request, even with an event loop.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].Outcome, TValuesOutcome::Unsupported);
    Use("values.qai");  // the plain view has no event loop
    std::vector<TValuesReply> waited;
    // The reply has arrived when this returns, so the callback may refer to a local.
    ai.RequestMoveValues(kBlack, 0, [&](const TValuesReply& r) { waited.push_back(r); });
    ASSERT_EQ(waited.size(), 1u);
    EXPECT_EQ(waited[0].Outcome, TValuesOutcome::Answered);
}

TEST_F(AIUnitValuesThreadTest, ValuesAndMovesRunOneAtATimeAndSideBySideAsRequests) {
    UseLooped("values.qai");
    TModuleProbe probe("values.qai");
    probe.CloseValuesGate();  // both are queued before either answers
    probe.CloseGate();
    looped.RequestMoveValues(kBlack, 0, RecordValues());
    looped.RequestMove(kBlack, Record());
    Use("values.qai");
    probe.LetValuesThrough();
    probe.LetValuesThrough();
    probe.LetThrough();
    EXPECT_EQ(ai.MoveValues(kBlack, 0).Outcome, TValuesOutcome::Answered);  // waits behind
    for (int i = 0; i < 3 && (replies.empty() || answers.empty()); ++i) loopView.RunPosted();
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(replies[0].Outcome, TValuesOutcome::Answered);
    EXPECT_EQ(answers[0], (TSquare{3, 2}));
    EXPECT_EQ(probe.MostAtOnce(), 1);
}

}  // namespace
