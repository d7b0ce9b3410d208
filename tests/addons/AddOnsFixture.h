#pragma once
// A private world for the add-on tests: a program folder with a language file, and the
// settings and data folders of the desktop pointed at temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Folders.h"
#include "GameCtrl.h"
#include "RegCtrl.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

// An environment variable set for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The texts the install steps show, in a language file of the test's own.
inline constexpr const char* kTestLanguage =
    "EXTINSTALL=Install with Quorvel\r\n"
    "EXTAIINSTALL=Install module %s?\r\n"
    "EXTSKININSTALL=Install skin %s?\r\n"
    "EXTINSTALLSUCCESS=Installed.\r\n"
    "EXTINSTALLFAILD=Not installed.\r\n";

class AddOnsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        prog_ = temp_.Path("prog") + "/";
        fs::create_directories(prog_ + "Data");
        fs::create_directories(prog_ + "Skins");
        WriteAll(prog_ + "Data/Test.qlg", kTestLanguage);
        SetProgramFolder(prog_);
        config_.emplace("XDG_CONFIG_HOME", temp_.Path("config"));
        data_.emplace("XDG_DATA_HOME", temp_.Path("data"));
        // The machine's own defaults and desktop stay out of the tests.
        configDirs_.emplace("XDG_CONFIG_DIRS", temp_.Path("etc1") + ":" + temp_.Path("etc2"));
        dataDirs_.emplace("XDG_DATA_DIRS", temp_.Path("share1") + ":" + temp_.Path("share2"));
        desktop_.emplace("XDG_CURRENT_DESKTOP", "");
    }
    void TearDown() override { SetProgramFolder(""); }

    // Stores the settings with `language` chosen ("" for none).
    void ChooseLanguage(const std::string& language) {
        TGame game;
        game.Settings().FLanguage = Utf8ToCp1250Text(language);
        ASSERT_TRUE(SaveSettings(game.Settings(), game.FBlack, game.FWhite));
    }

    TempFolder temp_;
    std::string prog_;
    std::optional<ScopedEnv> config_, data_, configDirs_, dataDirs_, desktop_;
};
