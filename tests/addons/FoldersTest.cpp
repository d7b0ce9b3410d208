// Where add-ons and the archive go: the program folder while it is writable, else the
// per-user data folder; and what the module and skin lists see in both folders.
//
// The ReadOnlyProgramFolder tests need a program folder that this process can't write.
// readonly-run.sh makes one (a read-only bind mount, or a user that does not own it) and
// names it in QUORVEL_READONLY_FOLDER; elsewhere they skip.
#include <unistd.h>

#include "AI.h"
#include "AddOnFiles.h"
#include "AddOnInstall.h"
#include "AddOnsFixture.h"
#include "ArchiveCtrl.h"

namespace {

// Keeps the module names and warnings it is handed, so that a test can look at them after the
// call, and ignores the rest.
class NoView : public IAIView {
public:
    std::vector<std::string> items, warnings;
    void ShowWarning(const TUiText& text) override {
        // Turned into plain bytes so that a failed LoadModule can print its first warning as the
        // test's message.
        warnings.push_back(text.LossyCp1250().Bytes());
    }
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}
    void ClearModuleList() override { items.clear(); }
    void AddModuleItem(const std::string& name) override { items.push_back(name); }
    void PlayClickSound() override {}
    void OpenDocument(const std::string&) override {}
};

// Answers yes and reports each message as closed before the call returns, so an install runs
// through without an event loop. The callbacks must not be empty: calling an empty std::function
// throws.
class SilentInstall : public IInstallView {
public:
    void AskYesNo(const TUiText&, std::function<void(bool)> answer) override { answer(true); }
    void ShowSuccess(const TUiText&, std::function<void()> closed) override { closed(); }
    void ShowFailure(const TUiText&, std::function<void()> closed) override { closed(); }
};

class FoldersTest : public AddOnsFixture {};

// Here the add-on folder and the program folder are the same, so each search list must name it
// once and leave the user's folder out.
TEST_F(FoldersTest, AWritableProgramFolderHoldsEverything) {
    EXPECT_TRUE(ProgramFolderWritable());
    EXPECT_EQ(AddOnFolder(), prog_);
    EXPECT_EQ(AddOnSkinsFolder(), prog_ + "Skins/");
    EXPECT_EQ(ModuleFolders(), std::vector<std::string>{prog_});
    EXPECT_EQ(SkinFolders(), std::vector<std::string>{prog_ + "Skins/"});
    EXPECT_EQ(ArchiveFilePath(), prog_ + "quorvel.qdb");
}

// Root passes ordinary permission checks, so the answer has to come from the path itself. The
// user's folder stands first in the module list, which lets a user's copy win over a packaged one.
TEST_F(FoldersTest, APackagedProgramFolderIsNeverWrittenEvenByRoot) {
    for (const char* folder : {"/usr/lib/quorvel/", "/opt/quorvel/"}) {
        SetProgramFolder(folder);
        EXPECT_FALSE(ProgramFolderWritable()) << folder;
        EXPECT_EQ(AddOnFolder(), temp_.Path("data") + "/Quorvel/");
        EXPECT_EQ(ModuleFolders(),
                  (std::vector<std::string>{temp_.Path("data") + "/Quorvel/", folder}));
        EXPECT_EQ(ArchiveFilePath(), temp_.Path("data") + "/Quorvel/quorvel.qdb");
    }
}

TEST_F(FoldersTest, TheDataHomeFollowsTheEnvironment) {
    EXPECT_EQ(UserDataFolder(), temp_.Path("data") + "/Quorvel/");
    // A relative XDG_DATA_HOME counts as unset, so the folder falls back to HOME. Both objects end
    // with the test body, in reverse order, which brings the fixture's value back before TearDown.
    ScopedEnv relative("XDG_DATA_HOME", "relative/path");
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(UserDataFolder(), "/home/someone/.local/share/Quorvel/");
}

TEST_F(FoldersTest, ListsMeetANameOnceTheFirstFolderWinning) {
    const std::string a = temp_.Path("a") + "/", b = temp_.Path("b") + "/";
    for (const char* f : {"One.qsk", "Two.QSK", "notes.txt"}) WriteAll(a + f, "a");
    for (const char* f : {"Two.QSK", "Three.qsk"}) WriteAll(b + f, "b");
    std::vector<std::string> names = ListFilesInFolders({a, b}, ".qsk");
    // Directory order is not fixed, so the names are sorted before comparing. Two.QSK lies in both
    // folders and must appear once, from a; its capital extension still matches ".qsk", while
    // notes.txt drops out.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{a + "One.qsk", a + "Two.QSK", b + "Three.qsk"}));
    EXPECT_EQ(FindInFolders({a, b}, "Three.qsk"), b + "Three.qsk");
    EXPECT_EQ(FindInFolders({a, b}, "Two.QSK"), a + "Two.QSK");
    // "../b/Three.qsk" leads from a to a file that exists, and "b/Three.qsk" does so from the
    // second folder. An empty result therefore shows that the name was refused, not that the file
    // was missing.
    for (const char* bad : {"", ".", "..", "../b/Three.qsk", "b/Three.qsk"})
        EXPECT_EQ(FindInFolders({a, temp_.Path("") + "/"}, bad), "") << bad;
}

// ---- a program folder this process can't write ---------------------------------------

class ReadOnlyProgramFolder : public AddOnsFixture {
protected:
    void SetUp() override {
        // Must come first: it points the settings and data folders at temporary ones and sets a
        // program folder, which is replaced below.
        AddOnsFixture::SetUp();
        const char* folder = std::getenv("QUORVEL_READONLY_FOLDER");
        if (folder == nullptr) GTEST_SKIP() << "run by readonly-run.sh only";
        SetProgramFolder(folder);
        // Read back, so that the expected paths start with the same text the program uses.
        prog_ = ProgramFolder();
        // Both questions are needed: ProgramFolderWritable can say no because of the path alone,
        // while access asks the system about this very process. A skip here also keeps the test
        // body from running.
        if (ProgramFolderWritable() || access(prog_.c_str(), W_OK) == 0)
            GTEST_SKIP() << "the program folder could not be made read-only here";
        user_ = temp_.Path("data") + "/Quorvel/";
    }
    std::string user_;
};

TEST_F(ReadOnlyProgramFolder, AddOnsAndTheArchiveGoToTheUsersFolder) {
    EXPECT_EQ(AddOnFolder(), user_);
    EXPECT_EQ(ModuleFolders(), (std::vector<std::string>{user_, prog_}));
    EXPECT_EQ(SkinFolders(), (std::vector<std::string>{user_ + "Skins/", prog_ + "Skins/"}));

    // No language chosen: installed without questions.
    WriteAll(temp_.Path("dl/Deep.qai"), ReadAll(prog_ + "quorvel.qai"));
    WriteAll(temp_.Path("dl/Glass.qsk"), ReadAll(prog_ + "Skins/Midnight.qsk"));
    SilentInstall view;
    TGame game;
    // False does not mean a failed install: the copies are checked below. InstallSkin gives true
    // in the last test, where the game is to start with the skin.
    EXPECT_FALSE(InstallAIModule(temp_.Path("dl/Deep.qai"), game.Settings(), view, {}));
    EXPECT_FALSE(InstallSkin(temp_.Path("dl/Glass.qsk"), game.Settings(), view, {}));
    EXPECT_TRUE(fs::is_regular_file(user_ + "Deep.qai"));
    EXPECT_TRUE(fs::is_regular_file(user_ + "Skins/Glass.qsk"));
    EXPECT_FALSE(fs::exists(prog_ + "Deep.qai"));

    TGame played;
    ASSERT_TRUE(SaveGameToArchive(played, TCp1250Text("c"), TCp1250Text("b"), TCp1250Text("w"),
                                  TCp1250Text(""))
                    .Ok);
    // Exactly one record long: the archive was new, and nothing but the saved game is in it.
    EXPECT_EQ(fs::file_size(user_ + "quorvel.qdb"), kArchiveRecordSize);
    EXPECT_FALSE(fs::exists(prog_ + "quorvel.qdb"));
}

TEST_F(ReadOnlyProgramFolder, ListsShowBothFoldersAndTheUsersCopyWins) {
    WriteAll(user_ + "Deep.qai", ReadAll(prog_ + "quorvel.qai"));
    // Parchment's content under Midnight's name: the name alone decides which file hides which.
    WriteAll(user_ + "Skins/Midnight.qsk", ReadAll(prog_ + "Skins/Parchment.qsk"));
    WriteAll(user_ + "Skins/Own.qsk", ReadAll(prog_ + "Skins/Parchment.qsk"));

    TGame game;
    NoView view;
    TAIUnit ai(game, view);
    const auto items = ai.ListModules();
    // The built-in module heads the list although the user's folder is searched before the
    // program's.
    EXPECT_EQ(items.front(), "quorvel.qai");
    EXPECT_EQ(std::count(items.begin(), items.end(), "quorvel.qai"), 1);
    EXPECT_EQ(std::count(items.begin(), items.end(), "Deep.qai"), 1);

    // Loaded by its bare name from the user's folder.
    ai.FLibName = "Deep.qai";
    EXPECT_TRUE(ai.LoadModule()) << (view.warnings.empty() ? "" : view.warnings[0]);
    ai.UnloadModule();
    ai.FLibName = "quorvel.qai";
    EXPECT_TRUE(ai.LoadModule());
    ai.UnloadModule();

    const auto skins = ListSkinFiles();
    EXPECT_NE(std::find(skins.begin(), skins.end(), user_ + "Skins/Midnight.qsk"), skins.end());
    EXPECT_EQ(std::find(skins.begin(), skins.end(), prog_ + "Skins/Midnight.qsk"), skins.end());
    EXPECT_NE(std::find(skins.begin(), skins.end(), user_ + "Skins/Own.qsk"), skins.end());
    // The user has no file called Parchment.qsk, so the program's own stays visible.
    EXPECT_NE(std::find(skins.begin(), skins.end(), prog_ + "Skins/Parchment.qsk"), skins.end());
    EXPECT_EQ(SkinFilePath("Midnight.qsk"), user_ + "Skins/Midnight.qsk");
    EXPECT_EQ(SkinFilePath("Parchment.qsk"), prog_ + "Skins/Parchment.qsk");
}

TEST_F(ReadOnlyProgramFolder, OpeningAShippedSkinStartsTheGameWithIt) {
    SilentInstall view;
    TGame game;
    // The skin already lies in a skin folder, so it is chosen by its bare name and no copy is made
    // in the user's folder.
    EXPECT_TRUE(InstallSkin(prog_ + "Skins/Parchment.qsk", game.Settings(), view, {}));
    EXPECT_EQ(game.Settings().FSkin, "Parchment.qsk");
    EXPECT_FALSE(fs::exists(user_ + "Skins/Parchment.qsk"));
    // The settings keep the choice: the file is in a skin folder.
    TGame later;
    later.Settings().FSkin = "Parchment.qsk";
    LoadSettings(later.Settings(), later.FBlack, later.FWhite);
    EXPECT_EQ(later.Settings().FSkin, "Parchment.qsk");
}

}  // namespace
