// "/install_ai" and "/install_skin": the question, the copy, the result, and the ways
// they end without a copy.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <utility>

#include "AddOnFiles.h"
#include "AddOnInstall.h"
#include "AddOnsFixture.h"
#include "Cp1250.h"
#include "LangText.h"

namespace {

// Records the message boxes (as UTF-8) and answers the question as told, as the boxes do:
// later, when the test lets the user answer (AnswerAll).
class FakeView : public IInstallView {
public:
    // Read when the box is closed, not when it is asked: the step stored by AskYesNo holds `this`,
    // so a change made while the question is open still counts.
    bool answer = true;
    std::vector<std::string> questions, successes, failures;
    void AskYesNo(const TUiText& text, std::function<void(bool)> then) override {
        questions.push_back(text.Utf8());
        Later([this, then] { then(answer); });
    }
    void ShowSuccess(const TUiText& text, std::function<void()> closed) override {
        successes.push_back(text.Utf8());
        Later(closed);
    }
    void ShowFailure(const TUiText& text, std::function<void()> closed) override {
        failures.push_back(text.Utf8());
        Later(closed);
    }
    // Answers each box in turn; `whileOpen` checks what holds as long as one is open.
    void AnswerAll(const std::function<void()>& whileOpen = {}) {
        // A step may open the next box through Later, so the loop runs until a step leaves none
        // open. In ModuleYes it runs twice: the question, then the success message that the "yes"
        // brings up.
        while (open_) {
            if (whileOpen) whileOpen();
            // The step is taken out before it is called. If open_ still held it, a box opened by
            // that step would fail the check in Later, and the new step would be mixed up with the
            // running one.
            std::exchange(open_, nullptr)();
        }
    }

private:
    void Later(std::function<void()> step) {
        // The expectation does not stop the test: the second box takes the place of the first,
        // whose step then never runs.
        EXPECT_FALSE(open_) << "one box at a time";
        open_ = std::move(step);
    }
    // What closing the open box sets off; empty when no box is open. An empty `closed` callback
    // also leaves it empty, so AnswerAll has nothing to run for such a box.
    std::function<void()> open_;
};

// Decides both which install function a case calls and which folder it expects the file in.
enum class Kind { Module, Skin };

// The messages when no language file loads.
constexpr const char* kBuiltInDeep =
    "Czy zainstalować moduł sztucznej inteligencji Deep.qai?\n"
    "Do you want to install the AI module Deep.qai?";
// Without a language file a message carries both languages, Polish first, split by a line break,
// and the file name is put into each of them.
constexpr const char* kBuiltInGlass =
    "Czy zainstalować skórkę Glass.qsk?\nDo you want to install the skin Glass.qsk?";
constexpr const char* kBuiltInSuccess =
    "Instalacja zakończyła się pomyślnie.\nThe installation was successful.";
constexpr const char* kBuiltInFailure = "Instalacja nie powiodła się.\nThe installation failed.";

// One way through an install step.
struct InstallCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    Kind kind;
    const char* language;  // the chosen language ("" for none, "Gone" for a missing file)
    bool answer;           // the user's answer to the question
    // The argument: "OUTSIDE/x" is a file in a folder outside the program, "TARGET/x"
    // the add-on folder itself, "" nothing.
    const char* argument;
    // "", "target-is-folder", "skins-is-file", "old-copy", "source-is-folder"
    const char* prepare;
    // Null when the install ends before asking: the argument is refused, or the file is already in
    // the add-on folder.
    const char* question;   // the question shown, nullptr for none
    const char* success;    // the success message shown, nullptr for none
    const char* failure;    // the failure message shown, nullptr for none
    // Also set when the file lay in the add-on folder from the start, as in ModuleAlreadyInPlace,
    // where it must simply still be there.
    const char* installed;  // the file name expected in the add-on folder, nullptr for none
    // The expected return value of the install function: true when the caller is to go on and
    // start the game.
    bool runMain;
};

// The rows also fix the order of the checks. A bad source or name (ModuleMissingFile,
// ModuleParentFolderName) fails with no question, while a target that cannot be written
// (ModuleUnwritableTarget) shows only after the user said yes, so that row expects a question and
// a failure.
const InstallCase kCases[] = {
    {"ModuleYes", Kind::Module, "Test", true, "OUTSIDE/Deep.qai", "", "Install module Deep.qai?",
     "Installed.", nullptr, "Deep.qai", false},
    {"ModuleNo", Kind::Module, "Test", false, "OUTSIDE/Deep.qai", "", "Install module Deep.qai?",
     nullptr, nullptr, nullptr, false},
    {"ModuleReplacesOldCopy", Kind::Module, "Test", true, "OUTSIDE/Deep.qai", "old-copy",
     "Install module Deep.qai?", "Installed.", nullptr, "Deep.qai", false},
    {"ModuleAlreadyInPlace", Kind::Module, "Test", true, "TARGET/Deep.qai", "", nullptr, nullptr,
     nullptr, "Deep.qai", false},
    {"ModuleInPlaceOtherSpelling", Kind::Module, "Test", true, "TARGET/./Deep.qai", "", nullptr,
     nullptr, nullptr, "Deep.qai", false},
    {"ModuleMissingArgument", Kind::Module, "Test", true, "", "", nullptr, nullptr,
     "Not installed.", nullptr, false},
    {"ModuleMissingFile", Kind::Module, "Test", true, "OUTSIDE/Gone.qai", "", nullptr, nullptr,
     "Not installed.", nullptr, false},
    {"ModuleSourceIsAFolder", Kind::Module, "Test", true, "OUTSIDE/Folder.qai", "source-is-folder",
     nullptr, nullptr, "Not installed.", nullptr, false},
    {"ModuleUnwritableTarget", Kind::Module, "Test", true, "OUTSIDE/Deep.qai", "target-is-folder",
     "Install module Deep.qai?", nullptr, "Not installed.", nullptr, false},
    {"ModuleWithoutLanguage", Kind::Module, "", true, "OUTSIDE/Deep.qai", "", kBuiltInDeep,
     kBuiltInSuccess, nullptr, "Deep.qai", false},
    {"ModuleLanguageFileGoneAnsweredNo", Kind::Module, "Gone", false, "OUTSIDE/Deep.qai", "",
     kBuiltInDeep, nullptr, nullptr, nullptr, false},
    {"ModuleMissingFileWithoutLanguage", Kind::Module, "", true, "OUTSIDE/Gone.qai", "", nullptr,
     nullptr, kBuiltInFailure, nullptr, false},
    {"ModuleOfAnotherExtension", Kind::Module, "Test", true, "OUTSIDE/notes.txt", "", nullptr,
     nullptr, "Not installed.", nullptr, false},
    {"ModuleNamedLikeTheArchive", Kind::Module, "Test", true, "OUTSIDE/quorvel.qdb", "", nullptr,
     nullptr, "Not installed.", nullptr, false},
    {"ModuleParentFolderName", Kind::Module, "Test", true, "OUTSIDE/..", "", nullptr, nullptr,
     "Not installed.", nullptr, false},
    {"ModuleNameWithALineBreak", Kind::Module, "Test", true, "OUTSIDE/Deep\nEvil.qai", "", nullptr,
     nullptr, "Not installed.", nullptr, false},
    {"SkinNameWithATab", Kind::Skin, "", true, "OUTSIDE/Glass\t.qsk", "", nullptr, nullptr,
     kBuiltInFailure, nullptr, false},
    {"SkinYes", Kind::Skin, "Test", true, "OUTSIDE/Glass.qsk", "", "Install skin Glass.qsk?",
     "Installed.", nullptr, "Glass.qsk", false},
    {"SkinNo", Kind::Skin, "Test", false, "OUTSIDE/Glass.qsk", "", "Install skin Glass.qsk?",
     nullptr, nullptr, nullptr, false},
    {"SkinReplacesOldCopy", Kind::Skin, "Test", true, "OUTSIDE/Glass.qsk", "old-copy",
     "Install skin Glass.qsk?", "Installed.", nullptr, "Glass.qsk", false},
    {"SkinAlreadyInPlaceStartsTheGame", Kind::Skin, "Test", true, "TARGET/Glass.qsk", "", nullptr,
     nullptr, nullptr, "Glass.qsk", true},
    {"SkinMissingArgument", Kind::Skin, "Test", true, "", "", nullptr, nullptr, "Not installed.",
     nullptr, false},
    {"SkinUnwritableTarget", Kind::Skin, "Test", true, "OUTSIDE/Glass.qsk", "skins-is-file",
     "Install skin Glass.qsk?", nullptr, "Not installed.", nullptr, false},
    {"SkinWithoutLanguage", Kind::Skin, "", true, "OUTSIDE/Glass.qsk", "", kBuiltInGlass,
     kBuiltInSuccess, nullptr, "Glass.qsk", false},
    {"SkinWithoutLanguageAnsweredNo", Kind::Skin, "", false, "OUTSIDE/Glass.qsk", "", kBuiltInGlass,
     nullptr, nullptr, nullptr, false},
};

// Differs from kOldContents, so reading a file back tells whether it was replaced or left alone.
constexpr const char* kNewContents = "new add-on";
constexpr const char* kOldContents = "old add-on";

// Turns an expected message into the full list of boxes: null gives an empty list, so comparing
// with it proves that no box came up, and a text demands exactly one.
std::vector<std::string> Shown(const char* text) {
    return text ? std::vector<std::string>{text} : std::vector<std::string>{};
}

class InstallTest : public AddOnsFixture, public ::testing::WithParamInterface<InstallCase> {};

// Each row runs in four steps: lay out the files, call the install function, close the boxes one
// by one, then compare the messages, the folder and the settings with the row.
TEST_P(InstallTest, AsksCopiesAndReports) {
    const InstallCase& c = GetParam();
    ChooseLanguage(c.language);
    // Modules go straight into the program folder, skins into its Skins folder. Both paths end in
    // a slash because file names are appended directly.
    const std::string target = c.kind == Kind::Module ? prog_ : prog_ + "Skins/";
    const std::string outside = temp_.Path("downloads") + "/";
    // The files with refused names exist too, so those rows fail because of the name and not
    // because the file is missing. Gone.qai is left out on purpose for the rows that need a
    // missing file.
    for (const char* f :
         {"Deep.qai", "Glass.qsk", "quorvel.qdb", "notes.txt", "Deep\nEvil.qai", "Glass\t.qsk"})
        WriteAll(outside + f, kNewContents);
    // Holds other contents than the quorvel.qdb in the downloads folder, so an install that let
    // ModuleNamedLikeTheArchive through would be seen in the final check.
    WriteAll(prog_ + "quorvel.qdb", kOldContents);

    std::string argument = c.argument;
    // rfind with position 0 tests for a prefix; 8 and 7 are the lengths of "OUTSIDE/" and
    // "TARGET/". "OUTSIDE/Deep.qai" becomes the downloads folder plus "Deep.qai", and an empty
    // argument stays empty.
    if (argument.rfind("OUTSIDE/", 0) == 0) argument = outside + argument.substr(8);
    if (argument.rfind("TARGET/", 0) == 0) {
        WriteAll(target + FileNamePart(argument), kNewContents);
        // Keeps the spelling of the row: "TARGET/./Deep.qai" still has its "./", so the install
        // must see that it is the same file although the path text differs.
        argument = target + argument.substr(7);
    }
    // These steps need the expanded argument: source-is-folder creates a folder at that very path,
    // and old-copy takes the file name from it.
    const std::string prepare = c.prepare;
    // A folder that bears the module's name blocks the place where the file should go.
    if (prepare == "target-is-folder") fs::create_directories(target + "Deep.qai");
    if (prepare == "source-is-folder") fs::create_directories(argument);
    if (prepare == "skins-is-file") {
        // The folder has to go first, since a file cannot be written at a path that a folder
        // holds.
        fs::remove_all(prog_ + "Skins");
        WriteAll(prog_ + "Skins", "a file where the folder should be");
    }
    if (prepare == "old-copy") WriteAll(target + FileNamePart(argument), kOldContents);

    FakeView view;
    view.answer = c.answer;
    TGame game;
    bool finished = false;
    // Catches a second call as well as a missing one: the flag is checked here before it is set,
    // and again after the last box.
    const auto done = [&finished] {
        EXPECT_FALSE(finished) << "the install ends once";
        finished = true;
    };
    const bool runMain = c.kind == Kind::Module
                             ? InstallAIModule(argument, game.Settings(), view, done)
                             : InstallSkin(argument, game.Settings(), view, done);
    // Nothing is copied while the question is open, and the install goes on only after the
    // last box is closed.
    const bool copiedBefore = c.installed && fs::exists(target + c.installed);
    // The callback runs before each box is closed, so it sees the state while the user is still
    // looking at it.
    view.AnswerAll([&] {
        EXPECT_FALSE(finished);
        // Holds only during the question. Once a success message is open the copy has been made,
        // and a file that was there beforehand, as with old-copy, proves nothing by existing.
        if (c.installed && !copiedBefore && view.successes.empty()) {
            EXPECT_FALSE(fs::exists(target + c.installed)) << "copied before the answer";
        }
    });

    EXPECT_EQ(runMain, c.runMain);
    // When the game is to start, the install has not ended the program's run, so `done` must not
    // have been called.
    EXPECT_EQ(finished, !c.runMain) << "ended once the last box closed, unless the game starts";
    EXPECT_EQ(view.questions, Shown(c.question));
    EXPECT_EQ(view.successes, Shown(c.success));
    EXPECT_EQ(view.failures, Shown(c.failure));
    if (c.installed) {
        // New contents prove the replacement in the old-copy rows and an unharmed file in the rows
        // that were already in place.
        EXPECT_EQ(ReadAll(target + c.installed), kNewContents);
    } else if (prepare == "" && fs::is_directory(target)) {
        // Nothing at all went into the add-on folder.
        for (const auto& entry : fs::directory_iterator(target)) {
            const std::string name = entry.path().filename().string();
            // Names that may be there without an install. After ModuleNo a stray Deep.qai would
            // fail here and be named in the output.
            EXPECT_TRUE(name == "Data" || name == "Skins" || name == "quorvel.qdb") << name;
        }
    }
    if (prepare == "old-copy" && !c.installed) {
        EXPECT_EQ(ReadAll(target + FileNamePart(argument)), kOldContents);
    }
    // Nothing else of the program is touched, and no temporary file stays behind.
    EXPECT_EQ(ReadAll(prog_ + "quorvel.qdb"), kOldContents);
    // With skins-is-file the target is no folder, and a directory_iterator on it would throw.
    if (fs::is_directory(target)) {
        for (const auto& entry : fs::directory_iterator(target)) {
            // A name that starts with a dot is taken for a leftover temporary file.
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        }
    }
    // Copying a skin does not select it: SkinYes leaves the setting alone, and only the row that
    // goes on to the game finds the skin's name there.
    EXPECT_EQ(game.Settings().FSkin, c.runMain ? "Glass.qsk" : "");
}

TEST_F(AddOnsFixture, AnUnreadableFileFailsBeforeTheQuestion) {
    // Root may read a file whatever its permission bits say, so the failure could not be brought
    // about.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ChooseLanguage("Test");
    const std::string source = temp_.Path("downloads") + "/Locked.qai";
    WriteAll(source, kNewContents);
    // Replaces all permission bits with none, so even the owner cannot open the file, though it
    // exists and is a regular one.
    fs::permissions(source, fs::perms::none);
    FakeView view;
    TGame game;
    InstallAIModule(source, game.Settings(), view, {});
    // Had a question come up, this would answer it with yes and let the copy run, so the checks
    // below would notice.
    view.AnswerAll();
    EXPECT_TRUE(view.questions.empty());
    EXPECT_EQ(view.failures, Shown("Not installed."));
    EXPECT_FALSE(fs::exists(prog_ + "Locked.qai"));
}

INSTANTIATE_TEST_SUITE_P(Paths, InstallTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the copy itself -------------------------------------------------------------------

class CopyTest : public AddOnsFixture {};

TEST_F(CopyTest, CopiesBytesAndReplacesALinkInsteadOfWritingThroughIt) {
    std::string bytes;
    // The cast keeps the low byte, and as 7 is odd the pattern runs through all 256 values, zero
    // included: i = 37 gives 259, stored as 3. A copy that stops at a zero byte or changes line
    // ends would show.
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
    WriteAll(temp_.Path("src.qsk"), bytes);
    WriteAll(temp_.Path("elsewhere.txt"), "keep me");
    fs::create_symlink(temp_.Path("elsewhere.txt"), prog_ + "Skins/src.qsk");

    ASSERT_TRUE(CopyAddOnFile(temp_.Path("src.qsk"), prog_ + "Skins/src.qsk"));
    EXPECT_EQ(ReadAll(prog_ + "Skins/src.qsk"), bytes);
    // Reading the target follows a link, so the contents alone would also match after writing
    // through it. This check and the one on elsewhere.txt tell the two apart.
    EXPECT_FALSE(fs::is_symlink(prog_ + "Skins/src.qsk"));
    EXPECT_EQ(ReadAll(temp_.Path("elsewhere.txt")), "keep me");
}

TEST_F(CopyTest, RefusesWhatIsNoRegularFileAndKeepsTheTarget) {
    WriteAll(prog_ + "Skins/x.qsk", kOldContents);
    // A plain open of a pipe for reading waits until someone writes to it, and nobody does here,
    // so the copy has to refuse it without getting stuck.
    ASSERT_EQ(mkfifo(temp_.Path("pipe.qsk").c_str(), 0600), 0);
    EXPECT_FALSE(CopyAddOnFile(temp_.Path("pipe.qsk"), prog_ + "Skins/x.qsk"));
    EXPECT_FALSE(CopyAddOnFile(temp_.Path(""), prog_ + "Skins/x.qsk"));
    EXPECT_FALSE(CopyAddOnFile(temp_.Path("none.qsk"), prog_ + "Skins/x.qsk"));
    // One look after all the refusals is enough: had any of them emptied, replaced or removed the
    // target, the old contents would be gone.
    EXPECT_EQ(ReadAll(prog_ + "Skins/x.qsk"), kOldContents);
}

TEST_F(CopyTest, CopyOntoItselfKeepsTheContents) {
    WriteAll(prog_ + "Skins/x.qsk", kOldContents);
    // Source and target are one file, and this counts as success. Emptying the target before
    // reading the source would destroy the only copy.
    EXPECT_TRUE(CopyAddOnFile(prog_ + "Skins/x.qsk", prog_ + "Skins/x.qsk"));
    EXPECT_EQ(ReadAll(prog_ + "Skins/x.qsk"), kOldContents);
}

}  // namespace
