// The settings store: defaults, round trip, the all-or-nothing main block, the setup
// language, the skin rule and the host list, against a private XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "Folders.h"
#include "GameCtrl.h"
#include "RegCtrl.h"
#include "Settings.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Everything the store keeps: the settings record and the players' choices.
struct TStored {
    // Includes FHosts and FSetupLanguage, which are loaded apart from the main block and do not
    // share its all-or-nothing rule.
    TSettings S;
    // Passed to the store separately from the settings; the file keeps them under the PB_ and PW_
    // names.
    TPlayer FBlack, FWhite;
};

// Whatever `v` holds beforehand matters: a skin already named in it counts as chosen in this start
// and wins over the stored one if its file exists.
void Load(TStored& v) { LoadSettings(v.S, v.FBlack, v.FWhite); }
bool Save(const TStored& v) { return SaveSettings(v.S, v.FBlack, v.FWhite); }

// The hosts LoadSettings reads, in UTF-8.
std::vector<std::string> StoredHosts() {
    // Starts from a fresh record, so no skin or host from the calling test gets in.
    TStored v;
    Load(v);
    std::vector<std::string> hosts;
    for (const TCp1250Text& h : v.S.FHosts) hosts.push_back(Cp1250ToUtf8(h));
    return hosts;
}

// The file a save of Custom() with the hosts "łódź.lan" and "192.0.2.7" writes.
const char* const kCustomFile = R"([Quorvel]
AILibName=sz:strong.qai
Animation%20Speed=dword:00000000
Auto%20Lookup=dword:00000000
BPP=dword:00000000
Background%20Custom%20Color=dword:80123456
Background%20Index=dword:00000004
Custom%20TCP%20Port=dword:00000001
Disk%20Index=dword:00000002
First%20Run=dword:00000000
Hosts\host00=sz:łódź.lan
Hosts\host01=sz:192.0.2.7
Language=sz:English
Lookup%20Timeout=dword:000009c4
Map%20Router%20Port=dword:00000000
PB_AILevel=dword:00000002
PB_Name=sz:Jan
PB_Type=dword:00000001
PW_AILevel=dword:00000001
PW_Name=sz:Łucja Żak
PW_Type=dword:00000002
Save%20Game=dword:00000002
Show%20Marks=dword:00000001
Skin=sz:Wood.qsk
Sound%20Volume=dword:00000023
Startup%20Type=dword:00000003
TCP%20Port=dword:00009c40
)";

// An environment variable set (or, for nullptr, unset) for the life of the object.
class ScopedEnv {
public:
    // Only the pointer to `name` is kept, so the string must outlive the object; the tests pass
    // literals. The old value is copied first, because setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Objects for the same variable may be nested as long as they end in reverse order, as scopes
    // do: the inner one puts back the outer one's value.
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Empty when the variable was not set, which is different from being set to an empty text: the
    // first is restored with unsetenv, the second with setenv.
    std::optional<std::string> old_;
};

// Points both places the store depends on, the configuration folder and the program folder with
// its Skins, into a temporary folder, so the tests do not touch the user's own settings. Tests
// save and load through the store and use Raw() or SetRaw() to look at or damage the file behind
// it.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before anything asks for SettingsFilePath(), which follows this variable. The
        // config folder is not created here, so the first load or save has to do it.
        xdg_.emplace("XDG_CONFIG_HOME", (root_ / "config").c_str());
        // Skins starts empty, so "Wood.qsk" in Custom() is a name without a file unless a test
        // creates one.
        fs::create_directories(root_ / "prog" / "Skins");
        SetProgramFolder((root_ / "prog").string());
    }
    void TearDown() override {
        // Restores the variable explicitly, while the temporary folder still exists.
        xdg_.reset();
        SetProgramFolder("");
    }

    // Direct access to the file, for setting up stored values and damage.
    QSettings Raw() const {
        // A QSettings cannot be copied; returning it directly builds it in the caller's variable.
        return QSettings(QString::fromStdString(SettingsFilePath()), QSettings::IniFormat);
    }
    // `name` is the full key with its group, such as "Quorvel/PB_Name", and `value` includes the
    // type prefix, since nothing is added here.
    void SetRaw(const char* name, const QString& value) {
        QSettings s = Raw();
        s.setValue(QString::fromLatin1(name), value);
        // Writes the change to disk at once, so a following Load finds it in the file.
        s.sync();
    }

    // Every stored value different from its default, the module "strong.qai", no hosts.
    static TStored Custom() {
        TStored g;
        g.FWhite.Name = Utf8ToCp1250Text("Łucja Żak");
        g.FBlack.Name = Utf8ToCp1250Text("Jan");
        g.S.FLanguage = Utf8ToCp1250Text("English");
        g.FWhite.Kind = kRemote;
        g.FBlack.Kind = kComputer;
        g.FBlack.Level = 2;
        g.FWhite.Level = 1;
        g.S.FBackgroundIndex = 4;
        g.S.FDiskIndex = 2;
        // Above 0x7FFFFFFF, so the round trip also covers a colour that does not fit a positive
        // 32-bit signed number.
        g.S.FBackgroundColor = 0x80123456u;
        g.S.FStartupType = 3;
        g.S.FAnimationSpeed = 0;
        g.S.FSoundVolume = 35;
        g.S.FCustomTcpPort = true;
        g.S.FTcpPort = 40000;
        g.S.FSaveGameMode = 2;
        g.S.FLowColor = false;
        // A save stores 0 whatever this holds, so it is true here to show the change; see First
        // Run in kCustomFile.
        g.S.FFirstRun = true;
        g.S.FAutoLookup = false;
        g.S.FShowMarks = true;
        g.S.FLookupTimeout = 2500;
        g.S.FSkin = "Wood.qsk";
        g.S.FMapRouterPort = false;
        g.S.FLibName = "strong.qai";
        return g;
    }

    // The state of the main block after a reset. The skin is expected empty, so a caller whose
    // record already names one clears it before loading; a chosen skin may survive the reset.
    static void ExpectBlockBDefaults(const TStored& g) {
        EXPECT_EQ(g.FWhite.Name.Bytes(), "Player 2");
        EXPECT_EQ(g.FBlack.Name.Bytes(), "Player 1");
        EXPECT_TRUE(g.S.FLanguage.empty());
        EXPECT_EQ(g.FWhite.Kind, kComputer);
        EXPECT_EQ(g.FBlack.Kind, kLocal);
        EXPECT_EQ(g.FBlack.Level, 0);
        EXPECT_EQ(g.FWhite.Level, 0);
        EXPECT_EQ(g.S.FBackgroundIndex, 0);
        EXPECT_EQ(g.S.FDiskIndex, 0);
        EXPECT_EQ(g.S.FBackgroundColor, 0xFF8080FFu);
        EXPECT_EQ(g.S.FStartupType, 0);
        EXPECT_EQ(g.S.FAnimationSpeed, 1);
        EXPECT_EQ(g.S.FSoundVolume, 80);
        EXPECT_FALSE(g.S.FCustomTcpPort);
        EXPECT_EQ(g.S.FTcpPort, 12345);
        EXPECT_EQ(g.S.FSaveGameMode, 0);
        EXPECT_TRUE(g.S.FLowColor);
        EXPECT_TRUE(g.S.FFirstRun);
        EXPECT_TRUE(g.S.FAutoLookup);
        EXPECT_FALSE(g.S.FShowMarks);
        EXPECT_EQ(g.S.FLookupTimeout, 1000);
        EXPECT_TRUE(g.S.FSkin.empty());
        // The module has a standard name as its default, unlike the language and the skin, which
        // become empty.
        EXPECT_EQ(g.S.FLibName, "quorvel.qai");
    }

    // Stores Custom().
    void StoreCustom() { ASSERT_TRUE(Save(Custom())); }
    // Custom() with the join page's host list `hosts` (UTF-8 here).
    static TStored WithHosts(const std::vector<std::string>& hosts,
                             std::string lib = "strong.qai") {
        // Starts from Custom(), so the main block is valid and only the hosts and the module vary
        // between calls.
        TStored v = Custom();
        for (const std::string& h : hosts) v.S.FHosts.push_back(Utf8ToCp1250Text(h));
        v.S.FLibName = std::move(lib);
        return v;
    }

    TempFolder temp_;
    fs::path root_ = temp_.Dir();
    // Optional so that the variable can be set in SetUp, once root_ is known, and put back in
    // TearDown.
    std::optional<ScopedEnv> xdg_;
};

TEST_F(SettingsStoreTest, FirstStartGivesDefaults) {
    TStored g = Custom();  // whatever the fields held before
    // Otherwise the name would count as a skin chosen in this start, and the result would depend
    // on whether its file exists.
    g.S.FSkin.clear();
    Load(g);
    ExpectBlockBDefaults(g);
    EXPECT_TRUE(g.S.FSetupLanguage.empty());
    EXPECT_TRUE(g.S.FHosts.empty());
}

TEST_F(SettingsStoreTest, ReadingCreatesTheMissingStore) {
    const struct {
        const char* name;
        // A plain function pointer; a lambda without captures converts to it, so further readers
        // can be added as rows.
        void (*read)();
    } rows[] = {
        {"LoadSettings",
         [] {
             TStored g;
             Load(g);
         }},
    };
    for (const auto& r : rows) {
        // Removes the whole configuration folder, so the read must create the folders as well as
        // the file.
        fs::remove_all(root_ / "config");
        r.read();
        EXPECT_TRUE(fs::is_regular_file(SettingsFilePath())) << r.name;
    }
}

TEST_F(SettingsStoreTest, FileFollowsXdgConfigHome) {
    // XDG_CONFIG_HOME under the temporary folder (nullptr: unset); the file expected there.
    const struct {
        // Row label for the failure message; these rows are not separate tests.
        const char* what;
        const char* xdg;
        const char* file;
    } rows[] = {
        {"Absolute", "/xdg", "/xdg/Quorvel/quorvel.ini"},
        {"AbsoluteWithSlash", "/xdg/", "/xdg/Quorvel/quorvel.ini"},
        {"RelativeIgnored", "relative/dir", "/home/.config/Quorvel/quorvel.ini"},
        {"EmptyIgnored", "", "/home/.config/Quorvel/quorvel.ini"},
        {"Unset", nullptr, "/home/.config/Quorvel/quorvel.ini"},
    };
    const std::string root = root_.string();
    for (const auto& r : rows) {
        // Only absolute values are moved under the temporary root. The relative and the empty one
        // are passed as they are, because being ignored is what they test. For "/xdg/" the
        // expected path shows that no doubled slash may appear.
        const std::string xdg = r.xdg && r.xdg[0] == '/' ? root + r.xdg : (r.xdg ? r.xdg : "");
        // Overrides the fixture's value for one pass of the loop and restores it at the end of
        // that pass.
        const ScopedEnv xdgEnv("XDG_CONFIG_HOME", r.xdg ? xdg.c_str() : nullptr);
        // Set for every row, also those that should not use it, so a wrong fallback shows up as a
        // path under /home.
        const ScopedEnv homeEnv("HOME", (root + "/home").c_str());
        EXPECT_EQ(SettingsFilePath(), root + r.file) << r.what;
    }
}

// The values differ from the defaults where possible, so a field that was left out of saving or
// loading would come back as its default and fail here.
TEST_F(SettingsStoreTest, RoundTripKeepsEveryField) {
    const TStored want = WithHosts({"łódź.lan", "192.0.2.7"});
    ASSERT_TRUE(Save(want));
    TStored g;
    Load(g);
    EXPECT_EQ(g.FWhite.Name, want.FWhite.Name);
    EXPECT_EQ(g.FBlack.Name, want.FBlack.Name);
    EXPECT_EQ(g.S.FLanguage, want.S.FLanguage);
    EXPECT_EQ(g.FWhite.Kind, want.FWhite.Kind);
    EXPECT_EQ(g.FBlack.Kind, want.FBlack.Kind);
    EXPECT_EQ(g.FBlack.Level, want.FBlack.Level);
    EXPECT_EQ(g.FWhite.Level, want.FWhite.Level);
    EXPECT_EQ(g.S.FBackgroundIndex, want.S.FBackgroundIndex);
    EXPECT_EQ(g.S.FDiskIndex, want.S.FDiskIndex);
    EXPECT_EQ(g.S.FBackgroundColor, want.S.FBackgroundColor);
    EXPECT_EQ(g.S.FStartupType, want.S.FStartupType);
    EXPECT_EQ(g.S.FAnimationSpeed, want.S.FAnimationSpeed);
    EXPECT_EQ(g.S.FSoundVolume, want.S.FSoundVolume);
    EXPECT_EQ(g.S.FCustomTcpPort, want.S.FCustomTcpPort);
    EXPECT_EQ(g.S.FTcpPort, want.S.FTcpPort);
    EXPECT_EQ(g.S.FSaveGameMode, want.S.FSaveGameMode);
    EXPECT_EQ(g.S.FLowColor, want.S.FLowColor);
    EXPECT_FALSE(g.S.FFirstRun);  // the first run ends with the save
    EXPECT_EQ(g.S.FAutoLookup, want.S.FAutoLookup);
    EXPECT_EQ(g.S.FShowMarks, want.S.FShowMarks);
    EXPECT_EQ(g.S.FLookupTimeout, want.S.FLookupTimeout);
    EXPECT_EQ(g.S.FSkin, want.S.FSkin);
    EXPECT_EQ(g.S.FLibName, want.S.FLibName);
    EXPECT_EQ(g.S.FMapRouterPort, want.S.FMapRouterPort);
    EXPECT_EQ(g.S.FHosts, want.S.FHosts);
}

TEST_F(SettingsStoreTest, StoredValuesAreTypedAndUtf8) {
    StoreCustom();
    QSettings s = Raw();
    // A text has the prefix "sz:" and a number "dword:" with eight hex digits, so a sound volume
    // of 35 reads dword:00000023.
    EXPECT_EQ(s.value("Quorvel/PW_Name").toString(), QString::fromUtf8("sz:Łucja Żak"));
    EXPECT_EQ(s.value("Quorvel/Background Custom Color").toString(), "dword:80123456");
    EXPECT_EQ(s.value("Quorvel/Sound Volume").toString(), "dword:00000023");
    EXPECT_EQ(s.value("Quorvel/Custom TCP Port").toString(), "dword:00000001");
    EXPECT_EQ(s.value("Quorvel/First Run").toString(), "dword:00000000");
    EXPECT_FALSE(s.contains("Quorvel/Setup Language Code"));  // read only
}

// The whole file as a save writes it: every value of the record and of the players, the
// hosts beside them, byte for byte. A copy of the program reads the same file.
TEST_F(SettingsStoreTest, SavedFileIsExactlyTheStoredValues) {
    ASSERT_TRUE(Save(WithHosts({"łódź.lan", "192.0.2.7"})));
    // Opened as binary so that the comparison sees the line ends exactly as they were written.
    std::ifstream in(SettingsFilePath(), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Changing a name, a number format or the order of the keys breaks this, and with it the
    // reading of files that already exist.
    EXPECT_EQ(file, kCustomFile);
}

// Any damage to an integer or boolean value, or a mistyped text, resets the whole main
// block, names and module included.
struct DamageRow {
    const char* what;
    // The value's name without the group, which the test puts in front.
    const char* name;
    // The complete stored text including any type prefix, so a row can also leave the prefix out
    // or give the wrong one.
    std::optional<const char*> value;  // none: the value is deleted
};

void PrintTo(const DamageRow& row, std::ostream* os) { *os << row.what; }

// Each row starts from a complete valid store and damages one value, so a reset can only come from
// that value.
class SettingsDamageTest : public SettingsStoreTest,
                           public ::testing::WithParamInterface<DamageRow> {};

TEST_P(SettingsDamageTest, ResetsWholeMainBlock) {
    StoreCustom();
    {
        QSettings s = Raw();
        const QString key = QStringLiteral("Quorvel/") + QString::fromLatin1(GetParam().name);
        // Only an absent row value deletes the key; an empty number such as "dword:" is still
        // written.
        if (GetParam().value) s.setValue(key, QString::fromUtf8(*GetParam().value));
        else s.remove(key);
        s.sync();
    }
    TStored g;
    Load(g);
    ExpectBlockBDefaults(g);
}

// Covers missing numbers at both ends of the block, wrong or absent types, and malformed digits:
// "dword:100000000" has nine instead of eight, and "g" is not a hex digit. A missing text is not
// listed, because it does not reset the block.
INSTANTIATE_TEST_SUITE_P(
    Damage, SettingsDamageTest,
    ::testing::Values(DamageRow{"LastIntegerMissing", "Lookup Timeout", std::nullopt},
                      DamageRow{"FirstIntegerMissing", "PW_Type", std::nullopt},
                      DamageRow{"BooleanMissing", "Show Marks", std::nullopt},
                      DamageRow{"IntegerStoredAsText", "TCP Port", "sz:12345"},
                      DamageRow{"IntegerWithoutType", "Sound Volume", "80"},
                      DamageRow{"IntegerTooLong", "Disk Index", "dword:100000000"},
                      DamageRow{"IntegerNotHex", "Startup Type", "dword:0000000g"},
                      DamageRow{"IntegerEmpty", "Save Game", "dword:"},
                      DamageRow{"NameStoredAsInteger", "PW_Name", "dword:00000001"},
                      DamageRow{"ModuleStoredAsInteger", "AILibName", "dword:00000001"}),
    [](const auto& info) { return std::string(info.param.what); });

// Nothing can be read from or written to a folder in place of the file, and loading must still
// leave every field with a usable value.
TEST_F(SettingsStoreTest, UnreadableStoreGivesDefaults) {
    fs::create_directories(SettingsFilePath());  // a folder where the file should be
    TStored g = Custom();
    g.S.FSkin.clear();
    Load(g);
    ExpectBlockBDefaults(g);
    EXPECT_TRUE(g.S.FHosts.empty());
}

// Unlike a missing number, a missing text is accepted: it reads as empty, or as the standard name
// for the module, and the rest of the block is kept.
TEST_F(SettingsStoreTest, MissingTextsReadAsEmpty) {
    StoreCustom();
    {
        QSettings s = Raw();
        s.remove("Quorvel/PB_Name");
        s.remove("Quorvel/Language");
        s.remove("Quorvel/AILibName");
        s.sync();
    }
    TStored g;
    Load(g);
    EXPECT_TRUE(g.FBlack.Name.empty());
    EXPECT_TRUE(g.S.FLanguage.empty());
    EXPECT_EQ(g.S.FLibName, "quorvel.qai");  // a missing module name means the standard module
    EXPECT_EQ(g.S.FLookupTimeout, 2500);     // the rest loaded normally
    EXPECT_EQ(g.FWhite.Name, Custom().FWhite.Name);
}

// These values have the right type but do not fit their fields. They are cut or converted one by
// one and must not trigger the reset of the main block.
TEST_F(SettingsStoreTest, ValuesAreCutToTheirFields) {
    StoreCustom();
    SetRaw("Quorvel/PB_Name", "sz:ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
    SetRaw("Quorvel/Language", QStringLiteral("sz:") + QString(40, QChar('L')));
    SetRaw("Quorvel/Sound Volume", "dword:00000150");         // a byte field keeps the low 8 bits
    SetRaw("Quorvel/Custom TCP Port", "dword:00000007");      // any non-zero is true
    SetRaw("Quorvel/TCP Port", "dword:ffffffff");             // 32-bit signed
    SetRaw("Quorvel/PW_Name", QString::fromUtf8("sz:日本"));  // no Windows-1250 letters
    TStored g;
    Load(g);
    // Player names hold 20 characters, so "UVWXY" is lost; the language below holds 30.
    EXPECT_EQ(g.FBlack.Name.Bytes(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(g.S.FLanguage.Bytes(), std::string(30, 'L'));
    // 0x150 is 336; without its upper bits 0x50 remains, which is 80.
    EXPECT_EQ(g.S.FSoundVolume, 0x50);
    EXPECT_TRUE(g.S.FCustomTcpPort);
    EXPECT_EQ(g.S.FTcpPort, -1);
    // One question mark for each character that has no Windows-1250 counterpart.
    EXPECT_EQ(g.FWhite.Name.Bytes(), "??");
}

struct SetupLanguageRow {
    const char* what;
    std::optional<const char*> stored;  // none: not stored
    const char* expected;
};

void PrintTo(const SetupLanguageRow& row, std::ostream* os) { *os << row.what; }

// Runs on the settings fixture because the code is read from the same file as the main block, and
// the test checks that neither affects the other.
class SetupLanguageTest : public SettingsStoreTest,
                          public ::testing::WithParamInterface<SetupLanguageRow> {};

TEST_P(SetupLanguageTest, MapsInstallerCode) {
    // The code is added after the save, since a save does not write it; a row without a code needs
    // only the save.
    StoreCustom();
    if (GetParam().stored)
        SetRaw("Quorvel/Setup Language Code", QString::fromUtf8(*GetParam().stored));
    TStored g;
    Load(g);
    EXPECT_EQ(g.S.FSetupLanguage.Bytes(), GetParam().expected);
    EXPECT_EQ(g.S.FLanguage.Bytes(), "English");  // the stored language is never replaced
    EXPECT_EQ(g.S.FLookupTimeout, 2500);          // block A never disturbs the main block
}

// "plk" and "enu" are matched in any case and turned into language names. Another code is kept as
// it is, cut to 30 characters: the 34 digits lose their last four. A missing or mistyped code
// gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Codes, SetupLanguageTest,
    ::testing::Values(SetupLanguageRow{"PolishLower", "sz:plk", "Polski"},
                      SetupLanguageRow{"PolishMixed", "sz:PlK", "Polski"},
                      SetupLanguageRow{"EnglishUpper", "sz:ENU", "English"},
                      SetupLanguageRow{"OtherCodeKept", "sz:DEU", "DEU"},
                      SetupLanguageRow{"LongCodeCut", "sz:0123456789012345678901234567890123",
                                       "012345678901234567890123456789"},
                      SetupLanguageRow{"Missing", std::nullopt, ""},
                      SetupLanguageRow{"StoredAsInteger", "dword:00000001", ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SettingsStoreTest, SkinChosenInThisStartWinsWhenItsFileExists) {
    StoreCustom();  // stored skin "Wood.qsk"
    // Only the existence of the file counts here; its contents are not a real skin.
    std::ofstream(root_ / "prog" / "Skins" / "Glass.qsk") << "skin";

    TStored chosen;
    chosen.S.FSkin = "Glass.qsk";
    Load(chosen);
    EXPECT_EQ(chosen.S.FSkin, "Glass.qsk");

    TStored missing;
    missing.S.FSkin = "Gone.qsk";  // no such file: the stored skin is read
    Load(missing);
    EXPECT_EQ(missing.S.FSkin, "Wood.qsk");
}

// The skin rule is applied even when the rest of the main block is reset, so a choice made in this
// start is not lost on an empty store.
TEST_F(SettingsStoreTest, SkinChosenInThisStartSurvivesDefaults) {
    std::ofstream(root_ / "prog" / "Skins" / "Glass.qsk") << "skin";
    TStored g;
    g.S.FSkin = "Glass.qsk";
    Load(g);  // empty store: the main block takes its defaults
    EXPECT_EQ(g.S.FSkin, "Glass.qsk");
    EXPECT_EQ(g.FBlack.Name.Bytes(), "Player 1");
}

TEST_F(SettingsStoreTest, SaveFailureIsReported) {
    // The parent folder has to exist first, because opening a stream does not create folders.
    fs::create_directories(root_ / "config");
    // A file where the store needs its folder, so the settings file cannot be created and the save
    // must return false.
    std::ofstream(root_ / "config" / "Quorvel") << "not a folder";
    EXPECT_FALSE(Save(WithHosts({"a"})));
}

TEST_F(SettingsStoreTest, SaveStoresAtMostEightHostsInOrder) {
    std::vector<std::string> hosts;
    for (int i = 0; i < 10; ++i) hosts.push_back("host-" + std::to_string(i));
    ASSERT_TRUE(Save(WithHosts(hosts)));
    // Of ten hosts the first eight are stored, host-0 to host-7, under host00 to host07; the other
    // two are dropped without making the save fail.
    EXPECT_EQ(StoredHosts(), std::vector<std::string>(hosts.begin(), hosts.begin() + 8));
    QSettings s = Raw();
    EXPECT_EQ(s.value("Quorvel/Hosts/host07").toString(), "sz:host-7");
    EXPECT_FALSE(s.contains("Quorvel/Hosts/host08"));
}

// A save overwrites only as many entries as it is given. With a, b, c, d stored, saving "new"
// replaces host00 and leaves host01 to host03; saving no hosts changes nothing.
TEST_F(SettingsStoreTest, SavingFewerHostsNeverShrinksTheList) {
    ASSERT_TRUE(Save(WithHosts({"a", "b", "c", "d"}, "")));
    ASSERT_TRUE(Save(WithHosts({"new"}, "")));
    EXPECT_EQ(StoredHosts(), (std::vector<std::string>{"new", "b", "c", "d"}));
    ASSERT_TRUE(Save(WithHosts({}, "")));  // join page never opened
    EXPECT_EQ(StoredHosts(), (std::vector<std::string>{"new", "b", "c", "d"}));
}

// Loading skips missing entries and does not stop at the first gap: host02 and host05 become the
// first and second host in the list.
TEST_F(SettingsStoreTest, HostGapsCloseUp) {
    SetRaw("Quorvel/Hosts/host02", "sz:alpha.lan");
    SetRaw("Quorvel/Hosts/host05", "sz:192.168.1.7");
    SetRaw("Quorvel/Hosts/host09", "sz:beyond");  // only host00..host07 count
    EXPECT_EQ(StoredHosts(), (std::vector<std::string>{"alpha.lan", "192.168.1.7"}));
}

TEST_F(SettingsStoreTest, DamagedHostEmptiesTheList) {
    SetRaw("Quorvel/Hosts/host00", "sz:alpha.lan");
    SetRaw("Quorvel/Hosts/host01", "dword:00000001");
    // The record holds a host of its own beforehand, so the test also shows that a failed read
    // clears it.
    TStored g = WithHosts({"stale"});
    Load(g);
    EXPECT_TRUE(g.S.FHosts.empty());
}

TEST_F(SettingsStoreTest, HostsWithPolishLettersAndCommasRoundTrip) {
    // In an INI file an unquoted comma separates list items and outer spaces are trimmed, so these
    // hosts return intact only if the values are quoted when written.
    const std::vector<std::string> hosts{"łódź.lan", "a, b", " padded "};
    ASSERT_TRUE(Save(WithHosts(hosts, "")));
    EXPECT_EQ(StoredHosts(), hosts);
}

}  // namespace
