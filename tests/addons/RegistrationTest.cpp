// The add-on file types on the desktop: the files written below XDG_DATA_HOME, the
// previous default application kept, twice the same as once, parts that can't be written.
#include <sys/stat.h>

#include <map>

#include "AddOnsFixture.h"
#include "FileTypes.h"
#include "LangCtrl.h"
#include "LangText.h"

namespace {

class RegistrationTest : public AddOnsFixture {
protected:
    std::string Data(const std::string& rel) const { return temp_.Path("data") + "/" + rel; }

    // Every file below the data folder with its contents and modification time.
    std::map<std::string, std::pair<std::string, long long>> Snapshot() const {
        std::map<std::string, std::pair<std::string, long long>> files;
        for (const auto& e : fs::recursive_directory_iterator(temp_.Path("data"))) {
            if (!e.is_regular_file()) continue;
            struct stat st {};
            stat(e.path().c_str(), &st);
            files[e.path().string()] = {ReadAll(e.path().string()),
                                        st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
        }
        return files;
    }

    std::vector<std::vector<std::string>> runs_;
    TRunTool recorder_ = [this](const std::vector<std::string>& argv) { runs_.push_back(argv); };
};

TEST_F(RegistrationTest, WritesTypesActionsIconsAndDefaultsThenTellsTheDesktop) {
    WriteAll(prog_ + "icons/hicolor/16x16/mimetypes/application-x-quorvel-ai-module.png", "ai16");
    WriteAll(prog_ + "icons/hicolor/48x48/mimetypes/application-x-quorvel-skin.png", "skin48");
    ASSERT_TRUE(LoadLanguage("Test", false));
    SetupFilesExt(recorder_);

    const std::string xml = ReadAll(Data("mime/packages/quorvel.xml"));
    for (const char* part :
         {"<mime-type type=\"application/x-quorvel-ai-module\">",
          "<comment>Quorvel external Artificial Intelligence module</comment>",
          "<glob pattern=\"*.qai\"/>", "<icon name=\"application-x-quorvel-ai-module\"/>",
          "<mime-type type=\"application/x-quorvel-skin\">",
          "<comment>Quorvel additional Skin File</comment>", "<glob pattern=\"*.qsk\"/>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;

    const std::string ai = Data("applications/quorvel-install-ai.desktop");
    EXPECT_EQ(DesktopEntryValue(ai, "Name"), "Install with Quorvel");
    EXPECT_EQ(DesktopEntryValue(ai, "Exec"), prog_ + "quorvel /install_ai %f");
    EXPECT_EQ(DesktopEntryValue(ai, "MimeType"), "application/x-quorvel-ai-module;");
    EXPECT_EQ(DesktopEntryValue(ai, "NoDisplay"), "true");
    const std::string skin = Data("applications/quorvel-install-skin.desktop");
    EXPECT_EQ(DesktopEntryValue(skin, "Exec"), prog_ + "quorvel /install_skin %f");
    EXPECT_EQ(DesktopEntryValue(skin, "MimeType"), "application/x-quorvel-skin;");

    const std::string list = Data("applications/mimeapps.list");
    EXPECT_EQ(DefaultApplication(list, "application/x-quorvel-ai-module"),
              "quorvel-install-ai.desktop");
    EXPECT_EQ(DefaultApplication(list, "application/x-quorvel-skin"),
              "quorvel-install-skin.desktop");

    EXPECT_EQ(ReadAll(Data("icons/hicolor/16x16/mimetypes/application-x-quorvel-ai-module.png")),
              "ai16");
    EXPECT_EQ(ReadAll(Data("icons/hicolor/48x48/mimetypes/application-x-quorvel-skin.png")),
              "skin48");

    ASSERT_FALSE(runs_.empty());
    const std::vector<std::string> mime{"update-mime-database", Data("mime")};
    const std::vector<std::string> apps{"update-desktop-database", Data("applications/")};
    EXPECT_EQ(runs_.back(), apps);
    EXPECT_NE(std::find(runs_.begin(), runs_.end(), mime), runs_.end());
}

TEST_F(RegistrationTest, TwiceIsTheSameAsOnce) {
    ASSERT_TRUE(LoadLanguage("Test", false));
    WriteAll(Data("applications/mimeapps.list"),
             "[Default Applications]\napplication/x-quorvel-skin=painter.desktop\n");
    SetupFilesExt(recorder_);
    const auto once = Snapshot();
    SetupFilesExt(recorder_);
    EXPECT_EQ(Snapshot(), once);
}

TEST_F(RegistrationTest, KeepsThePreviousDefaultApplicationAndEveryOtherLine) {
    const std::string list = Data("applications/mimeapps.list");
    WriteAll(list,
             "[Added Associations]\ntext/plain=editor.desktop;\n\n"
             "[Default Applications]\nimage/png=viewer.desktop\n"
             "application/x-quorvel-skin=painter.desktop\n\n"
             "[Removed Associations]\n");
    const TFileType& skinType = kFileTypes[1];
    RegisterFileType(skinType, "Install", "/opt/q/quorvel", recorder_);

    const std::string entry = Data("applications/quorvel-install-skin.desktop");
    EXPECT_EQ(DesktopEntryValue(entry, "X-Quorvel-UndoClass"), "painter.desktop");
    EXPECT_EQ(DefaultApplication(list, "application/x-quorvel-skin"),
              "quorvel-install-skin.desktop");
    EXPECT_EQ(ReadAll(list),
              "[Added Associations]\ntext/plain=editor.desktop;\n\n"
              "[Default Applications]\nimage/png=viewer.desktop\n"
              "application/x-quorvel-skin=quorvel-install-skin.desktop\n\n"
              "[Removed Associations]\n");

    // Registering again (the type is ours now) keeps the value; another program taking
    // the type over in between is what the next registration remembers.
    RegisterFileType(skinType, "Install", "/opt/q/quorvel", recorder_);
    EXPECT_EQ(DesktopEntryValue(entry, "X-Quorvel-UndoClass"), "painter.desktop");
    WriteAll(list, "[Default Applications]\napplication/x-quorvel-skin=other.desktop\n");
    RegisterFileType(skinType, "Install", "/opt/q/quorvel", recorder_);
    EXPECT_EQ(DesktopEntryValue(entry, "X-Quorvel-UndoClass"), "other.desktop");
}

TEST_F(RegistrationTest, APartThatCannotBeWrittenIsSkipped) {
    // A file where the applications folder should be: no actions, no defaults.
    WriteAll(Data("applications"), "not a folder");
    RegisterFileType(kFileTypes[0], "Install", "/opt/q/quorvel", recorder_);
    EXPECT_NE(ReadAll(Data("mime/packages/quorvel.xml")).find("*.qai"), std::string::npos);
    EXPECT_EQ(ReadAll(Data("applications")), "not a folder");
    EXPECT_FALSE(runs_.empty());
}

TEST_F(RegistrationTest, NothingWithoutExtensionOrTypeName) {
    TFileType type = kFileTypes[0];
    type.Extension = "";
    RegisterFileType(type, "Install", "/opt/q/quorvel", recorder_);
    type = kFileTypes[0];
    type.TypeName = "";
    RegisterFileType(type, "Install", "/opt/q/quorvel", recorder_);
    EXPECT_FALSE(fs::exists(temp_.Path("data")));
    EXPECT_TRUE(runs_.empty());
}

// ---- the Exec line ---------------------------------------------------------------------

struct ExecCase {
    const char* name;
    const char* argument;
    const char* written;
};

const ExecCase kExecCases[] = {
    {"Plain", "/usr/lib/quorvel/quorvel", "/usr/lib/quorvel/quorvel"},
    {"Space", "/home/a b/quorvel", "\"/home/a b/quorvel\""},
    {"Percent", "/x%f/quorvel", "/x%%f/quorvel"},
    {"QuoteDollarBacktick", "/a\"$`/q", "\"/a\\\"\\$\\`/q\""},
    {"Backslash", "/a\\b/q", "\"/a\\\\\\\\b/q\""},
    {"Semicolon", "/a;b/q", "\"/a;b/q\""},
};

class ExecLineTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecLineTest, QuotesAndEscapes) {
    EXPECT_EQ(DesktopExecArgument(GetParam().argument), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ExecLineTest, ::testing::ValuesIn(kExecCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstallActionEntry, NoEntryForAProgramPathWithALineBreakAndNameOnOneLine) {
    EXPECT_EQ(InstallActionEntry(kFileTypes[0], "x", "/a\nExec=evil/quorvel", {}), "");
    const std::string e = InstallActionEntry(kFileTypes[0], "Line\nExec=evil", "/q", {});
    EXPECT_NE(e.find("Name=Line Exec=evil\n"), std::string::npos);
    EXPECT_EQ(e.find("\nExec=evil"), std::string::npos);
    // Without a caption the type's name stands in.
    EXPECT_NE(InstallActionEntry(kFileTypes[1], "", "/q", {}).find("Name=Quorvel Skin File\n"),
              std::string::npos);
}

// ---- with the desktop's own tools --------------------------------------------------------

TEST_F(RegistrationTest, TheDesktopToolsFindTheTypes) {
    if (system("command -v update-mime-database >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "update-mime-database is not installed";
    ASSERT_TRUE(LoadLanguage("Test", false));
    SetupFilesExt();
    const std::string globs = ReadAll(Data("mime/globs2"));
    EXPECT_NE(globs.find("application/x-quorvel-ai-module:*.qai"), std::string::npos) << globs;
    EXPECT_NE(globs.find("application/x-quorvel-skin:*.qsk"), std::string::npos);
    if (system("command -v update-desktop-database >/dev/null 2>&1") == 0) {
        const std::string cache = ReadAll(Data("applications/mimeinfo.cache"));
        EXPECT_NE(cache.find("application/x-quorvel-skin=quorvel-install-skin.desktop;"),
                  std::string::npos)
            << cache;
    }
}

}  // namespace
