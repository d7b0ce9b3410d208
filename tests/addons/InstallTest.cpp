// "/install_ai" and "/install_skin": the question, the copy, the result, and the ways
// they end without a copy.
#include <sys/stat.h>

#include "AddOnFiles.h"
#include "AddOnInstall.h"
#include "AddOnsFixture.h"
#include "LangText.h"

namespace {

// Records the message boxes and answers the question as told.
class FakeView : public IInstallView {
public:
    bool answer = true;
    std::vector<std::string> questions, successes, failures;
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    void ShowSuccess(const std::string& text) override { successes.push_back(text); }
    void ShowFailure(const std::string& text) override { failures.push_back(text); }
};

enum class Kind { Module, Skin };

// One way through an install step.
struct InstallCase {
    const char* name;
    Kind kind;
    const char* language;  // the chosen language ("" for none, "Gone" for a missing file)
    bool answer;           // the user's answer to the question
    // The argument: "OUTSIDE/x" is a file in a folder outside the program, "TARGET/x"
    // the add-on folder itself, "" nothing.
    const char* argument;
    const char* prepare;    // "", "target-is-folder", "skins-is-file", "old-copy"
    const char* question;   // the question shown, nullptr for none
    const char* result;     // "success", "failure" or nullptr for no result message
    const char* installed;  // the file name expected in the add-on folder, nullptr for none
    bool runMain;
};

const InstallCase kCases[] = {
    {"ModuleYes", Kind::Module, "Test", true, "OUTSIDE/Deep.qai", "", "Install module Deep.qai?",
     "success", "Deep.qai", false},
    {"ModuleNo", Kind::Module, "Test", false, "OUTSIDE/Deep.qai", "", "Install module Deep.qai?",
     nullptr, nullptr, false},
    {"ModuleReplacesOldCopy", Kind::Module, "Test", true, "OUTSIDE/Deep.qai", "old-copy",
     "Install module Deep.qai?", "success", "Deep.qai", false},
    {"ModuleAlreadyInPlace", Kind::Module, "Test", true, "TARGET/Deep.qai", "", nullptr, nullptr,
     "Deep.qai", false},
    {"ModuleInPlaceOtherSpelling", Kind::Module, "Test", true, "TARGET/./Deep.qai", "", nullptr,
     nullptr, "Deep.qai", false},
    {"ModuleMissingArgument", Kind::Module, "Test", true, "", "", "Install module ?", "failure",
     nullptr, false},
    {"ModuleMissingFile", Kind::Module, "Test", true, "OUTSIDE/Gone.qai", "",
     "Install module Gone.qai?", "failure", nullptr, false},
    {"ModuleUnwritableTarget", Kind::Module, "Test", true, "OUTSIDE/Deep.qai", "target-is-folder",
     "Install module Deep.qai?", "failure", nullptr, false},
    {"ModuleWithoutLanguage", Kind::Module, "", true, "OUTSIDE/Deep.qai", "", nullptr, nullptr,
     "Deep.qai", false},
    {"ModuleLanguageFileGone", Kind::Module, "Gone", false, "OUTSIDE/Deep.qai", "", nullptr,
     nullptr, "Deep.qai", false},
    {"ModuleFailsSilentlyWithoutLanguage", Kind::Module, "", true, "OUTSIDE/Gone.qai", "", nullptr,
     nullptr, nullptr, false},
    {"ModuleOfAnotherExtension", Kind::Module, "Test", true, "OUTSIDE/quorvel.qdb", "",
     "Install module quorvel.qdb?", "failure", nullptr, false},
    {"ModuleParentFolderName", Kind::Module, "Test", true, "OUTSIDE/..", "", "Install module ..?",
     "failure", nullptr, false},
    {"SkinYes", Kind::Skin, "Test", true, "OUTSIDE/Glass.qsk", "", "Install skin Glass.qsk?",
     "success", "Glass.qsk", false},
    {"SkinNo", Kind::Skin, "Test", false, "OUTSIDE/Glass.qsk", "", "Install skin Glass.qsk?",
     nullptr, nullptr, false},
    {"SkinReplacesOldCopy", Kind::Skin, "Test", true, "OUTSIDE/Glass.qsk", "old-copy",
     "Install skin Glass.qsk?", "success", "Glass.qsk", false},
    {"SkinAlreadyInPlaceStartsTheGame", Kind::Skin, "Test", true, "TARGET/Glass.qsk", "", nullptr,
     nullptr, "Glass.qsk", true},
    {"SkinMissingArgument", Kind::Skin, "Test", true, "", "", "Install skin ?", "failure", nullptr,
     false},
    {"SkinUnwritableTarget", Kind::Skin, "Test", true, "OUTSIDE/Glass.qsk", "skins-is-file",
     "Install skin Glass.qsk?", "failure", nullptr, false},
    {"SkinWithoutLanguage", Kind::Skin, "", true, "OUTSIDE/Glass.qsk", "", nullptr, nullptr,
     "Glass.qsk", false},
};

constexpr const char* kNewContents = "new add-on";
constexpr const char* kOldContents = "old add-on";

class InstallTest : public AddOnsFixture, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(InstallTest, AsksCopiesAndReports) {
    const InstallCase& c = GetParam();
    ChooseLanguage(c.language);
    const std::string target = c.kind == Kind::Module ? prog_ : prog_ + "Skins/";
    const std::string outside = temp_.Path("downloads") + "/";
    for (const char* f : {"Deep.qai", "Glass.qsk", "quorvel.qdb"})
        WriteAll(outside + f, kNewContents);
    WriteAll(prog_ + "quorvel.qdb", kOldContents);

    std::string argument = c.argument;
    if (argument.rfind("OUTSIDE/", 0) == 0) argument = outside + argument.substr(8);
    if (argument.rfind("TARGET/", 0) == 0) {
        WriteAll(target + FileNamePart(argument), kNewContents);
        argument = target + argument.substr(7);
    }
    const std::string prepare = c.prepare;
    if (prepare == "target-is-folder") fs::create_directories(target + "Deep.qai");
    if (prepare == "skins-is-file") {
        fs::remove_all(prog_ + "Skins");
        WriteAll(prog_ + "Skins", "a file where the folder should be");
    }
    if (prepare == "old-copy") WriteAll(target + FileNamePart(argument), kOldContents);

    FakeView view;
    view.answer = c.answer;
    TGame game;
    std::string libName;
    const bool runMain = c.kind == Kind::Module ? InstallAIModule(argument, game, libName, view)
                                                : InstallSkin(argument, game, libName, view);

    EXPECT_EQ(runMain, c.runMain);
    EXPECT_EQ(view.questions,
              c.question ? std::vector<std::string>{c.question} : std::vector<std::string>{});
    const std::string result = c.result ? c.result : "";
    EXPECT_EQ(view.successes, result == "success" ? std::vector<std::string>{"Installed."}
                                                  : std::vector<std::string>{});
    EXPECT_EQ(view.failures, result == "failure" ? std::vector<std::string>{"Not installed."}
                                                 : std::vector<std::string>{});
    if (c.installed) {
        EXPECT_EQ(ReadAll(target + c.installed), kNewContents);
    } else if (prepare == "") {
        EXPECT_FALSE(fs::exists(target + "Deep.qai"));
        EXPECT_FALSE(fs::exists(target + "Glass.qsk"));
    }
    if (prepare == "old-copy" && !c.installed) {
        EXPECT_EQ(ReadAll(target + FileNamePart(argument)), kOldContents);
    }
    // Nothing else of the program is touched, and no temporary file stays behind.
    EXPECT_EQ(ReadAll(prog_ + "quorvel.qdb"), kOldContents);
    if (fs::is_directory(target)) {
        for (const auto& entry : fs::directory_iterator(target)) {
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        }
    }
    EXPECT_EQ(game.FSkin, c.runMain ? "Glass.qsk" : "");
}

INSTANTIATE_TEST_SUITE_P(Paths, InstallTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the copy itself -------------------------------------------------------------------

class CopyTest : public AddOnsFixture {};

TEST_F(CopyTest, CopiesBytesAndReplacesALinkInsteadOfWritingThroughIt) {
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
    WriteAll(temp_.Path("src.qsk"), bytes);
    WriteAll(temp_.Path("elsewhere.txt"), "keep me");
    fs::create_symlink(temp_.Path("elsewhere.txt"), prog_ + "Skins/src.qsk");

    ASSERT_TRUE(CopyAddOnFile(temp_.Path("src.qsk"), prog_ + "Skins/src.qsk"));
    EXPECT_EQ(ReadAll(prog_ + "Skins/src.qsk"), bytes);
    EXPECT_FALSE(fs::is_symlink(prog_ + "Skins/src.qsk"));
    EXPECT_EQ(ReadAll(temp_.Path("elsewhere.txt")), "keep me");
}

TEST_F(CopyTest, RefusesWhatIsNoRegularFileAndKeepsTheTarget) {
    WriteAll(prog_ + "Skins/x.qsk", kOldContents);
    ASSERT_EQ(mkfifo(temp_.Path("pipe.qsk").c_str(), 0600), 0);
    EXPECT_FALSE(CopyAddOnFile(temp_.Path("pipe.qsk"), prog_ + "Skins/x.qsk"));
    EXPECT_FALSE(CopyAddOnFile(temp_.Path(""), prog_ + "Skins/x.qsk"));
    EXPECT_FALSE(CopyAddOnFile(temp_.Path("none.qsk"), prog_ + "Skins/x.qsk"));
    EXPECT_EQ(ReadAll(prog_ + "Skins/x.qsk"), kOldContents);
}

TEST_F(CopyTest, CopyOntoItselfKeepsTheContents) {
    WriteAll(prog_ + "Skins/x.qsk", kOldContents);
    EXPECT_TRUE(CopyAddOnFile(prog_ + "Skins/x.qsk", prog_ + "Skins/x.qsk"));
    EXPECT_EQ(ReadAll(prog_ + "Skins/x.qsk"), kOldContents);
}

}  // namespace
