// The add-on file types on the desktop: the files written below XDG_DATA_HOME and
// XDG_CONFIG_HOME, the previous default application found where the desktop finds it and
// kept, twice the same as once, parts that can't be written.
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "AddOnsFixture.h"
#include "FileTypes.h"
#include "LangCtrl.h"
#include "LangText.h"

namespace {

// Registers the add-on types in temporary data and configuration folders and reads the resulting
// files back. SetupFilesExt handles the whole set of types and RegisterFileType a single one;
// given recorder_, they leave their command lines in runs_ instead of starting tools. DefaultsTest
// adds a table of existing default lists, and the tests without a fixture check the list order and
// the text of the entries. Lists and installed applications must be written before registering,
// because the previous default is looked up then and stored as X-Quorvel-UndoClass.
class RegistrationTest : public AddOnsFixture {
protected:
    std::string Data(const std::string& rel) const { return temp_.Path("data") + "/" + rel; }
    std::string Config(const std::string& rel) const { return temp_.Path("config") + "/" + rel; }

    // Every file below the data folder with its contents and modification time.
    std::map<std::string, std::pair<std::string, long long>> Snapshot() const {
        // Keyed by path, so two snapshots compare equal whatever order the folders are read in.
        // The data folder must exist, or the iterator throws.
        std::map<std::string, std::pair<std::string, long long>> files;
        for (const auto& e : fs::recursive_directory_iterator(temp_.Path("data"))) {
            if (!e.is_regular_file()) continue;
            struct stat st {};
            stat(e.path().c_str(), &st);
            // The time is kept in nanoseconds, so a file rewritten with the same contents still
            // makes a difference. Today's seconds times 1000000000 are about 1.7e18, which fits in
            // a long long.
            files[e.path().string()] = {ReadAll(e.path().string()),
                                        st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
        }
        return files;
    }

    // One entry per command in the order they were asked for, each with the tool's name first.
    std::vector<std::vector<std::string>> runs_;
    // Captures this, so it writes to the running test's own runs_ and must not outlive the test
    // object.
    TRunTool recorder_ = [this](const std::vector<std::string>& argv) { runs_.push_back(argv); };
};

TEST_F(RegistrationTest, WritesTypesActionsIconsAndDefaultsThenTellsTheDesktop) {
    // Plain text will do as an icon, since the test only compares bytes. Each type gets a single
    // size, which shows that the sizes that don't exist are no obstacle.
    WriteAll(prog_ + "icons/hicolor/16x16/mimetypes/application-x-quorvel-ai-module.png", "ai16");
    WriteAll(prog_ + "icons/hicolor/48x48/mimetypes/application-x-quorvel-skin.png", "skin48");
    // Must come before the setup: the EXTINSTALL text of this language becomes the Name of the
    // install action below.
    ASSERT_TRUE(LoadLanguage(TCp1250Text("Test"), false));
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
    // The desktop replaces %f with the path of the one file being opened, which then arrives as
    // the argument of /install_ai.
    EXPECT_EQ(DesktopEntryValue(ai, "Exec"), prog_ + "quorvel /install_ai %f");
    EXPECT_EQ(DesktopEntryValue(ai, "MimeType"), "application/x-quorvel-ai-module;");
    // Keeps the action out of the application menus while it can still open files of its type.
    EXPECT_EQ(DesktopEntryValue(ai, "NoDisplay"), "true");
    const std::string skin = Data("applications/quorvel-install-skin.desktop");
    EXPECT_EQ(DesktopEntryValue(skin, "Exec"), prog_ + "quorvel /install_skin %f");
    EXPECT_EQ(DesktopEntryValue(skin, "MimeType"), "application/x-quorvel-skin;");

    const std::string list = Config("mimeapps.list");
    // DefaultApplication reads the one list it is given. CurrentDefaultApplication, further down,
    // searches the lists in the desktop's order and must come to the same answer.
    EXPECT_EQ(DefaultApplication(list, "application/x-quorvel-ai-module"),
              "quorvel-install-ai.desktop");
    EXPECT_EQ(DefaultApplication(list, "application/x-quorvel-skin"),
              "quorvel-install-skin.desktop");
    EXPECT_EQ(CurrentDefaultApplication("application/x-quorvel-skin"),
              "quorvel-install-skin.desktop");
    EXPECT_FALSE(fs::exists(Data("applications/mimeapps.list"))) << "the deprecated place";

    EXPECT_EQ(ReadAll(Data("icons/hicolor/16x16/mimetypes/application-x-quorvel-ai-module.png")),
              "ai16");
    EXPECT_EQ(ReadAll(Data("icons/hicolor/48x48/mimetypes/application-x-quorvel-skin.png")),
              "skin48");

    // Stops the test here if nothing ran, because back() on an empty vector is undefined.
    ASSERT_FALSE(runs_.empty());
    const std::vector<std::string> mime{"update-mime-database", Data("mime")};
    const std::vector<std::string> apps{"update-desktop-database", Data("applications/")};
    // The desktop database is built from the finished entries, so its tool has to be the last to
    // run. The MIME tool may stand anywhere before it.
    EXPECT_EQ(runs_.back(), apps);
    EXPECT_NE(std::find(runs_.begin(), runs_.end(), mime), runs_.end());
}

TEST_F(RegistrationTest, TwiceIsTheSameAsOnce) {
    ASSERT_TRUE(LoadLanguage(TCp1250Text("Test"), false));
    // An application counts as the previous default only if its .desktop file is installed, so
    // painter.desktop has to exist.
    WriteAll(temp_.Path("share1") + "/applications/painter.desktop", "[Desktop Entry]\n");
    WriteAll(Config("mimeapps.list"),
             "[Default Applications]\napplication/x-quorvel-skin=painter.desktop\n");
    SetupFilesExt(recorder_);
    // The first run stores painter.desktop as the previous default. The second finds our own
    // action in that place and must neither store it instead nor write any file again.
    const auto once = Snapshot();
    SetupFilesExt(recorder_);
    EXPECT_EQ(Snapshot(), once);
}

TEST_F(RegistrationTest, KeepsThePreviousDefaultApplicationAndEveryOtherLine) {
    // Both must be installed, because each of them is the previous default at some point in this
    // test.
    for (const char* id : {"painter.desktop", "other.desktop"})
        WriteAll(temp_.Path("share2") + "/applications/" + id, "[Desktop Entry]\n");
    const std::string list = Config("mimeapps.list");
    // The list has other groups, other types and blank lines around the skin's line, so that a
    // careless rewrite would show.
    WriteAll(list,
             "[Added Associations]\ntext/plain=editor.desktop;\n\n"
             "[Default Applications]\nimage/png=viewer.desktop\n"
             "application/x-quorvel-skin=painter.desktop\n\n"
             "[Removed Associations]\n");
    // Entry 1 of kFileTypes is the skin and entry 0 the module. The tests rely on this order.
    const TFileType& skinType = kFileTypes[1];
    RegisterFileType(skinType, TCp1250Text("Install"), "/opt/q/quorvel", recorder_);

    const std::string entry = Data("applications/quorvel-install-skin.desktop");
    EXPECT_EQ(DesktopEntryValue(entry, "X-Quorvel-UndoClass"), "painter.desktop");
    EXPECT_EQ(DefaultApplication(list, "application/x-quorvel-skin"),
              "quorvel-install-skin.desktop");
    // The skin's line changes in place. Everything else, blank lines and the empty last group
    // included, must stay byte for byte.
    EXPECT_EQ(ReadAll(list),
              "[Added Associations]\ntext/plain=editor.desktop;\n\n"
              "[Default Applications]\nimage/png=viewer.desktop\n"
              "application/x-quorvel-skin=quorvel-install-skin.desktop\n\n"
              "[Removed Associations]\n");

    // Registering again (the type is ours now) keeps the value; another program taking
    // the type over in between is what the next registration remembers.
    RegisterFileType(skinType, TCp1250Text("Install"), "/opt/q/quorvel", recorder_);
    EXPECT_EQ(DesktopEntryValue(entry, "X-Quorvel-UndoClass"), "painter.desktop");
    // Replaces the whole list, as if another program had taken over the type. Now other.desktop is
    // the default that is not ours, so it replaces painter.desktop as the remembered one.
    WriteAll(list, "[Default Applications]\napplication/x-quorvel-skin=other.desktop\n");
    RegisterFileType(skinType, TCp1250Text("Install"), "/opt/q/quorvel", recorder_);
    EXPECT_EQ(DesktopEntryValue(entry, "X-Quorvel-UndoClass"), "other.desktop");
}

TEST_F(RegistrationTest, APartThatCannotBeWrittenIsSkipped) {
    // A file where the applications folder should be: no actions; a file where the
    // settings folder should be: no defaults.
    WriteAll(Data("applications"), "not a folder");
    WriteAll(temp_.Path("config"), "not a folder either");
    RegisterFileType(kFileTypes[0], TCp1250Text("Install"), "/opt/q/quorvel", recorder_);
    // The type description is written although the actions and the defaults can't be: one failed
    // part does not stop the others.
    EXPECT_NE(ReadAll(Data("mime/packages/quorvel.xml")).find("*.qai"), std::string::npos);
    EXPECT_EQ(ReadAll(Data("applications")), "not a folder");
    EXPECT_EQ(ReadAll(temp_.Path("config")), "not a folder either");
    // The tools are still called, so that the desktop learns of the part that was written.
    EXPECT_FALSE(runs_.empty());
}

TEST_F(RegistrationTest, NothingWithoutExtensionOrTypeName) {
    // A copy, because the table is shared by the other tests. It is taken afresh before the second
    // call, so that just one field is empty each time.
    TFileType type = kFileTypes[0];
    type.Extension = "";
    RegisterFileType(type, TCp1250Text("Install"), "/opt/q/quorvel", recorder_);
    type = kFileTypes[0];
    type.TypeName = "";
    RegisterFileType(type, TCp1250Text("Install"), "/opt/q/quorvel", recorder_);
    // SetUp names the data folder but does not create it, so its absence proves that nothing was
    // written.
    EXPECT_FALSE(fs::exists(temp_.Path("data")));
    EXPECT_TRUE(runs_.empty());
}

// ---- where the desktop keeps its defaults ----------------------------------------------

// A mimeapps.list of the test's world, and what it says for the skin type.
struct ListFile {
    const char* where;  // config, etc1, etc2, data, share1, share2 (applications/ for the
                        // last three is added), followed by the file name
    const char* skinDefault;
};

// The lists are written before registering. Afterwards undo is compared with the remembered
// application, and the lists in rewritten must name our action, while the others keep their old
// value.
struct DefaultsCase {
    const char* name;
    const char* desktop;  // $XDG_CURRENT_DESKTOP
    // The order within a case has no effect, since each list is a file of its own. Which one wins
    // depends on its folder and file name.
    std::vector<ListFile> lists;
    const char* undo;                    // the application that opened skins before ("" for none)
    std::vector<const char*> rewritten;  // lists that name the install action afterwards
};

// Installed: painter, viewer, other and kde/okular (desktop file ID kde-okular.desktop).
const DefaultsCase kDefaultsCases[] = {
    {"UserConfigWinsOverTheDeprecatedDataList",
     "",
     {{"config/mimeapps.list", "painter.desktop"}, {"data/mimeapps.list", "other.desktop"}},
     "painter.desktop",
     {"config/mimeapps.list"}},
    {"DeprecatedDataListAlone",
     "",
     {{"data/mimeapps.list", "other.desktop"}},
     "other.desktop",
     {"config/mimeapps.list"}},
    {"DesktopListOfTheUserFirstAndRewritten",
     "X-Cinnamon:GNOME",
     {{"config/gnome-mimeapps.list", "viewer.desktop"},
      {"config/mimeapps.list", "painter.desktop"}},
     "viewer.desktop",
     {"config/mimeapps.list", "config/gnome-mimeapps.list"}},
    {"EachDesktopNameInTurn",
     "X-Cinnamon:GNOME",
     {{"etc1/gnome-mimeapps.list", "viewer.desktop"},
      {"etc1/x-cinnamon-mimeapps.list", "other.desktop"}},
     "other.desktop",
     {"config/mimeapps.list"}},
    {"ListOfAnotherDesktopIgnored",
     "KDE",
     {{"config/gnome-mimeapps.list", "viewer.desktop"},
      {"share2/mimeapps.list", "painter.desktop"}},
     "painter.desktop",
     {"config/mimeapps.list"}},
    {"SystemConfigBeforeDataLists",
     "",
     {{"etc2/mimeapps.list", "viewer.desktop"}, {"data/mimeapps.list", "other.desktop"}},
     "viewer.desktop",
     {"config/mimeapps.list"}},
    {"ConfigFoldersInTheirOrder",
     "",
     {{"etc1/mimeapps.list", "painter.desktop"}, {"etc2/mimeapps.list", "viewer.desktop"}},
     "painter.desktop",
     {"config/mimeapps.list"}},
    {"DistributionDefaults",
     "",
     {{"share2/mimeapps.list", "viewer.desktop"}},
     "viewer.desktop",
     {"config/mimeapps.list"}},
    {"NotInstalledPassedOverInTheList",
     "",
     {{"config/mimeapps.list", "gone.desktop;viewer.desktop;"}},
     "viewer.desktop",
     {"config/mimeapps.list"}},
    {"NotInstalledPassedOverToTheNextList",
     "",
     {{"config/mimeapps.list", "gone.desktop"}, {"etc1/mimeapps.list", "painter.desktop"}},
     "painter.desktop",
     {"config/mimeapps.list"}},
    {"EntryInASubfolder",
     "",
     {{"etc1/mimeapps.list", "kde-okular.desktop"}},
     "kde-okular.desktop",
     {"config/mimeapps.list"}},
    {"NoDefaultAnywhere", "KDE", {}, "", {"config/mimeapps.list"}},
    {"OursAlready",
     "",
     {{"config/mimeapps.list", "quorvel-install-skin.desktop"}},
     "",
     {"config/mimeapps.list"}},
};

class DefaultsTest : public RegistrationTest, public ::testing::WithParamInterface<DefaultsCase> {
protected:
    // Splits at the first slash: "etc1/gnome-mimeapps.list" stays directly below etc1, while
    // "data/mimeapps.list" becomes data/applications/mimeapps.list, since data folders keep their
    // lists one level deeper.
    std::string ListPath(const std::string& where) const {
        const std::string folder = where.substr(0, where.find('/'));
        const std::string file = where.substr(where.find('/') + 1);
        const bool data = folder == "data" || folder == "share1" || folder == "share2";
        return temp_.Path(folder) + (data ? "/applications/" : "/") + file;
    }
};

TEST_P(DefaultsTest, FindsTheDefaultWhereTheDesktopDoesAndWritesOursWhereItWins) {
    const DefaultsCase& c = GetParam();
    // Takes the place of the empty value from the fixture until the test ends. Upper and lower
    // case differ from the file names on purpose: GNOME belongs to gnome-mimeapps.list.
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", c.desktop);
    // The applications are spread over both shared folders, so the check for an installed one has
    // to search each. No case creates gone.desktop, which is why it is passed over.
    for (const char* id : {"painter.desktop", "viewer.desktop"})
        WriteAll(temp_.Path("share1") + "/applications/" + id, "[Desktop Entry]\n");
    WriteAll(temp_.Path("share2") + "/applications/other.desktop", "[Desktop Entry]\n");
    WriteAll(temp_.Path("share2") + "/applications/kde/okular.desktop", "[Desktop Entry]\n");
    for (const ListFile& list : c.lists)
        WriteAll(ListPath(list.where),
                 std::string("[Default Applications]\napplication/x-quorvel-skin=") +
                     list.skinDefault + "\n");
    const std::string skin = "application/x-quorvel-skin";
    const std::string ours = "quorvel-install-skin.desktop";

    RegisterFileType(kFileTypes[1], TCp1250Text("Install"), "/opt/q/quorvel", recorder_);

    // With "gone.desktop;viewer.desktop;" the first is not installed, so viewer.desktop is
    // remembered. When our own action was the default already, nothing is remembered.
    EXPECT_EQ(DesktopEntryValue(Data("applications/" + ours), "X-Quorvel-UndoClass"), c.undo);
    // Our action must win the desktop's own search. This is why an existing gnome-mimeapps.list of
    // the user is rewritten as well: it is read before the plain mimeapps.list.
    EXPECT_EQ(CurrentDefaultApplication(skin), ours);
    for (const char* where : c.rewritten)
        EXPECT_EQ(DefaultApplication(ListPath(where), skin), ours) << where;
    // Nobody else's list is written.
    for (const ListFile& list : c.lists) {
        const bool rewritten =
            std::find_if(c.rewritten.begin(), c.rewritten.end(), [&](const char* w) {
                // Turned into a string so that the texts are compared. Comparing two const char
                // pointers would compare addresses.
                return std::string(w) == list.where;
            }) != c.rewritten.end();
        if (!rewritten) {
            // The value must be the one written above, so a list that was only read keeps its
            // default.
            EXPECT_EQ(DefaultApplication(ListPath(list.where), skin), list.skinDefault)
                << list.where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, DefaultsTest, ::testing::ValuesIn(kDefaultsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks paths only: the folders named here need not exist, since the function returns every place
// where a list may be.
TEST(MimeAppsLists, TheDesktopsOrder) {
    const ScopedEnv configHome("XDG_CONFIG_HOME", "/h/config");
    // The slash at the end must not give a double slash in the result.
    const ScopedEnv dataHome("XDG_DATA_HOME", "/h/data/");
    // The relative entry is dropped, as the XDG rules ask for absolute paths, and /etc/b/ loses
    // its last slash.
    const ScopedEnv configDirs("XDG_CONFIG_DIRS", "/etc/a:relative:/etc/b/");
    // An empty value counts as unset, so the standard /usr/local/share and /usr/share take its
    // place.
    const ScopedEnv dataDirs("XDG_DATA_DIRS", "");
    // Two desktop names give two extra lists per folder, in this order and in lower case.
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    // Six folders with three names each make 18 paths. Within a folder the desktop's own lists
    // come before the plain one, and all configuration folders come before the data folders.
    const std::vector<std::string> expected{
        "/h/config/ubuntu-mimeapps.list",
        "/h/config/gnome-mimeapps.list",
        "/h/config/mimeapps.list",
        "/etc/a/ubuntu-mimeapps.list",
        "/etc/a/gnome-mimeapps.list",
        "/etc/a/mimeapps.list",
        "/etc/b/ubuntu-mimeapps.list",
        "/etc/b/gnome-mimeapps.list",
        "/etc/b/mimeapps.list",
        "/h/data/applications/ubuntu-mimeapps.list",
        "/h/data/applications/gnome-mimeapps.list",
        "/h/data/applications/mimeapps.list",
        "/usr/local/share/applications/ubuntu-mimeapps.list",
        "/usr/local/share/applications/gnome-mimeapps.list",
        "/usr/local/share/applications/mimeapps.list",
        "/usr/share/applications/ubuntu-mimeapps.list",
        "/usr/share/applications/gnome-mimeapps.list",
        "/usr/share/applications/mimeapps.list",
    };
    EXPECT_EQ(MimeAppsLists(), expected);
}

// ---- the Exec line ---------------------------------------------------------------------

struct ExecCase {
    const char* name;
    const char* argument;
    // The argument as it must stand in the Exec line, including the quotes around it where they
    // are needed.
    const char* written;
};

// A space or semicolon needs quotes, but a percent sign is doubled without them, because a single
// one would start a field code such as %f. A backslash is escaped twice, once for the quotes and
// once for the text of the entry: the one in /a\b/q becomes four.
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
    // The line break would end the Exec line and start another with a command of its own. No entry
    // is made at all, since a changed path would not lead to the program.
    EXPECT_EQ(InstallActionEntry(kFileTypes[0], "x", "/a\nExec=evil/quorvel", {}), "");
    const std::string e = InstallActionEntry(kFileTypes[0], "Line\nExec=evil", "/q", {});
    // A caption is only shown, so its line break becomes a space and the entry is kept.
    EXPECT_NE(e.find("Name=Line Exec=evil\n"), std::string::npos);
    // The words may appear inside the Name line, but not at the start of a line, where they would
    // count as a key.
    EXPECT_EQ(e.find("\nExec=evil"), std::string::npos);
    // Without a caption the type's name stands in.
    EXPECT_NE(InstallActionEntry(kFileTypes[1], "", "/q", {}).find("Name=Quorvel Skin File\n"),
              std::string::npos);
}

// ---- with the desktop's own tools --------------------------------------------------------

TEST_F(RegistrationTest, TheDesktopToolsFindTheTypes) {
    // The shell's command -v returns 0 when the tool is found. Without it there would be no globs2
    // file to read.
    if (system("command -v update-mime-database >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "update-mime-database is not installed";
    ASSERT_TRUE(LoadLanguage(TCp1250Text("Test"), false));
    // Called without recorder_, so the real tools run on the temporary folders.
    SetupFilesExt();
    // This file is made by update-mime-database from the installed package, so finding the types
    // here shows that the tool accepted the XML. Its lines begin with a weight, which is why the
    // search starts at the type.
    const std::string globs = ReadAll(Data("mime/globs2"));
    EXPECT_NE(globs.find("application/x-quorvel-ai-module:*.qai"), std::string::npos) << globs;
    EXPECT_NE(globs.find("application/x-quorvel-skin:*.qsk"), std::string::npos);
    // The second tool is optional: where it is missing, the test still passes on the first part.
    if (system("command -v update-desktop-database >/dev/null 2>&1") == 0) {
        // Built by the tool from the MimeType lines of the entries, with the IDs for a type
        // separated by semicolons.
        const std::string cache = ReadAll(Data("applications/mimeinfo.cache"));
        EXPECT_NE(cache.find("application/x-quorvel-skin=quorvel-install-skin.desktop;"),
                  std::string::npos)
            << cache;
    }
}

}  // namespace
