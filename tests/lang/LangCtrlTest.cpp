// Loading language files from the program folder, and the language list.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Folders.h"
#include "LangCtrl.h"
#include "LangText.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs LoadLanguage, ListLanguages and the language choice helpers against a temporary program
// folder whose Data subfolder holds the language files. The program folder, the text table and the
// apply callback are shared by the whole process, so the fixture resets them before and after each
// test. A test writes files, loads one by its name without the extension, then looks at the table
// through LanguageText. Preselect needs no files and works on lists of names alone.
class LanguageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "Data");
        SetProgramFolder(root_.string());
        ClearLanguageTexts();
        SetApplyTexts(nullptr);
    }
    void TearDown() override {
        // A callback may hold references to locals of the test body, which are gone by now, so it
        // is dropped before anything else runs.
        SetApplyTexts(nullptr);
        ClearLanguageTexts();
        SetProgramFolder("");
        // Readable again, so that the folder can go.
        std::error_code ec;
        // The error code form does not throw, which matters when a test has removed Data itself.
        fs::permissions(root_ / "Data", fs::perms::owner_all, fs::perm_options::add, ec);
    }
    void Write(const std::string& name, const std::string& contents) {
        // Binary mode keeps the line breaks exactly as given. The temporary stream closes at the
        // end of the statement, so the contents are on disk before the next call reads them, and
        // writing the same name again replaces the file.
        std::ofstream(root_ / "Data" / name, std::ios::binary) << contents;
    }
    TempFolder temp_;
    // Initialised from temp_, so it must stay declared after it.
    fs::path root_ = temp_.Dir();
};

TEST_F(LanguageFolder, LoadsTheFileOfTheNamedLanguage) {
    Write("Polski.qlg", "MOVE=Ruch\r\nPOINTS1=punkt\r\n");
    Write("English.qlg", "MOVE=Move\r\n");
    ASSERT_TRUE(LoadLanguage(TCp1250Text("Polski"), false));
    EXPECT_EQ(LanguageText("MOVE").LossyCp1250().Bytes(), "Ruch");
    ASSERT_TRUE(LoadLanguage(TCp1250Text("English"), false));
    EXPECT_EQ(LanguageText("MOVE").LossyCp1250().Bytes(), "Move");
    EXPECT_EQ(LanguageText("POINTS1").LossyCp1250().Bytes(), "")
        << "a later load replaces every line";
}

TEST_F(LanguageFolder, EmptyFileLoadsAnEmptyTable) {
    Write("Polski.qlg", "MOVE=Ruch\r\n");
    Write("Empty.qlg", "");
    ASSERT_TRUE(LoadLanguage(TCp1250Text("Polski"), false));
    // An empty file is a successful load that clears the table, unlike an unreadable one, which
    // returns false and leaves the table alone.
    EXPECT_TRUE(LoadLanguage(TCp1250Text("Empty"), false));
    EXPECT_TRUE(LanguageLines().empty());
}

TEST_F(LanguageFolder, FileThatCannotBeReadKeepsPreviousTexts) {
    Write("Polski.qlg", "MOVE=Ruch\r\n");
    ASSERT_TRUE(LoadLanguage(TCp1250Text("Polski"), false));
    // A folder with the right extension is found by name but cannot be read as a file.
    fs::create_directory(root_ / "Data" / "Folder.qlg");

    EXPECT_FALSE(LoadLanguage(TCp1250Text("Missing"), false));
    EXPECT_FALSE(LoadLanguage(TCp1250Text("Folder"), false));
    EXPECT_FALSE(LoadLanguage(TCp1250Text("polski"), false)) << "file names keep their letter case";
    EXPECT_FALSE(LoadLanguage(TCp1250Text(""), false));
    EXPECT_EQ(LanguageText("MOVE").LossyCp1250().Bytes(), "Ruch");
}

TEST_F(LanguageFolder, FileWithoutReadPermissionFails) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Write("Locked.qlg", "MOVE=Locked\r\n");
    fs::permissions(root_ / "Data" / "Locked.qlg", fs::perms::none);
    EXPECT_FALSE(LoadLanguage(TCp1250Text("Locked"), false));
    EXPECT_EQ(LanguageText("MOVE").LossyCp1250().Bytes(), "");
}

TEST_F(LanguageFolder, NameThatLeavesTheDataFolderIsNotOpened) {
    // The file really exists where the name would lead, so the false result comes from the name
    // being refused and not from a missing file.
    fs::create_directories(root_ / "Other");
    std::ofstream(root_ / "Other" / "Lang.qlg") << "MOVE=outside\r\n";
    EXPECT_FALSE(LoadLanguage(TCp1250Text("../Other/Lang"), false));
    EXPECT_EQ(LanguageText("MOVE").LossyCp1250().Bytes(), "");
}

TEST_F(LanguageFolder, ApplyRunsAfterTheTextsAreInPlace) {
    Write("English.qlg", "BTOK=&OK\r\n");
    std::string seen;
    // The callback reads the table itself, so seen holds the new text only if the lines were
    // replaced before the call.
    SetApplyTexts([&] { seen = LanguageText("BTOK").LossyCp1250().Bytes(); });
    EXPECT_TRUE(LoadLanguage(TCp1250Text("English"), true));
    EXPECT_EQ(seen, "&OK");

    seen.clear();
    EXPECT_TRUE(LoadLanguage(TCp1250Text("English"), false));
    EXPECT_EQ(seen, "") << "no apply without the flag";
}

TEST_F(LanguageFolder, FailingApplyGivesFalseButKeepsNewTexts) {
    Write("Polski.qlg", "MOVE=Ruch\r\n");
    // The exception does not leave LoadLanguage but turns into false, and by then the new lines
    // are already in the table.
    SetApplyTexts([] { throw std::runtime_error("windows missing"); });
    EXPECT_FALSE(LoadLanguage(TCp1250Text("Polski"), true));
    EXPECT_EQ(LanguageText("MOVE").LossyCp1250().Bytes(), "Ruch");

    SetApplyTexts(nullptr);
    EXPECT_FALSE(LoadLanguage(TCp1250Text("Polski"), true)) << "nothing to apply the texts to";
    EXPECT_TRUE(LoadLanguage(TCp1250Text("Polski"), false));
}

TEST_F(LanguageFolder, ListsLanguageFilesWithTheirFlags) {
    Write("Polski.qlg", "");
    Write("Polski.bmp", "BM");
    Write("English.qlg", "");
    Write("deutsch.qlg", "");
    Write("notes.txt", "");
    Write("Upper.QLG", "");
    Write("Orphan.bmp", "BM");
    Write(
        "\xC4\x8C"
        "e\xC5\xA1tina.qlg",
        "");  // "Čeština" as the file system spells it

    const std::vector<LanguageEntry> list = ListLanguages();
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(e.name.Bytes());
    // The order ignores case: by plain byte values "English" would come before "deutsch". The last
    // name comes back in Windows-1250, where C4 8C has become C8 and C5 A1 has become 9A.
    // Upper.QLG is left out because the extension must be in small letters, and a bitmap alone
    // makes no entry.
    EXPECT_EQ(names, (std::vector<std::string>{"deutsch", "English", "Polski",
                                               "\xC8"
                                               "e\x9Atina"}));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].flagPath, (root_ / "Data" / "Polski.bmp").string());
    EXPECT_EQ(list[1].flagPath, "") << "no bitmap, no flag";
    EXPECT_EQ(LanguageFlagPath(list[2].name), list[2].flagPath);

    Write(
        "\xC4\x8C"
        "e\xC5\xA1tina.qlg",
        "MOVE=Tah\r\n");
    // The Windows-1250 name has to be turned back into the UTF-8 file name for this to find the
    // file.
    EXPECT_TRUE(LoadLanguage(list[3].name, false)) << "a listed name loads its file";
    EXPECT_EQ(LanguageText("MOVE").LossyCp1250().Bytes(), "Tah");
}

TEST_F(LanguageFolder, NoDataFolderListsNothing) {
    fs::remove_all(root_ / "Data");
    EXPECT_TRUE(ListLanguages().empty());
}

TEST_F(LanguageFolder, OverlongChosenNameIsCutAndThenNotFound) {
    const std::string name(35, 'L');
    Write(name + ".qlg", "MOVE=long\r\n");
    // The name is cut from 35 to 30 bytes while the file keeps all 35 letters, so the stored name
    // matches no file.
    const TCp1250Text stored = ChosenLanguageName(TCp1250Text::FromBytes(name));
    EXPECT_EQ(stored.Bytes(), std::string(30, 'L'));
    EXPECT_FALSE(LoadLanguage(stored, false));
    EXPECT_EQ(ChosenLanguageName(TCp1250Text("Polski")).Bytes(), "Polski");
}

// The language field is the current choice and setup is the installer's; expected is an index into
// list, or -1 when there is nothing to pick.
struct PreselectCase {
    const char* name;
    std::vector<std::string> list;
    const char* language;
    const char* setup;
    int expected;
};

void PrintTo(const PreselectCase& c, std::ostream* os) { *os << c.name; }

class Preselect : public ::testing::TestWithParam<PreselectCase> {};

TEST_P(Preselect, PicksEntry) {
    const PreselectCase& c = GetParam();
    std::vector<TCp1250Text> list;
    for (const std::string& name : c.list) list.push_back(TCp1250Text::FromBytes(name));
    EXPECT_EQ(PreselectLanguage(list, TCp1250Text::FromBytes(c.language),
                                TCp1250Text::FromBytes(c.setup)),
              c.expected);
}

// English sits at 1 and not at 0, so falling back to English can be told from falling back to the
// first entry.
const std::vector<std::string> kThree{"Deutsch", "English", "Polski"};

// The installer's language counts only when no current language is set: "Klingon" gives 0 even
// though setup names English. With no current language, an unknown installer language gives
// English, or entry 0 if English is not listed either.
INSTANTIATE_TEST_SUITE_P(
    LanguagePage, Preselect,
    ::testing::Values(
        PreselectCase{"CurrentLanguage", kThree, "Polski", "", 2},
        PreselectCase{"CurrentLanguageIgnoringCase", kThree, "POLSKI", "English", 2},
        PreselectCase{"CurrentLanguageMissingGivesFirst", kThree, "Klingon", "English", 0},
        PreselectCase{"InstallerLanguage", kThree, "", "polski", 2},
        PreselectCase{"InstallerLanguageMissingGivesEnglish", kThree, "", "Francais", 1},
        PreselectCase{
            "InstallerLanguageAndEnglishMissing", {"Deutsch", "Polski"}, "", "Francais", 0},
        PreselectCase{"NothingSetGivesFirst", kThree, "", "", 0},
        PreselectCase{"EmptyList", {}, "Polski", "", -1}),
    [](const ::testing::TestParamInfo<PreselectCase>& info) {
        // The name becomes part of the test's name, so it must be unique within the suite and hold
        // no spaces or punctuation.
        return std::string(info.param.name);
    });

}  // namespace
