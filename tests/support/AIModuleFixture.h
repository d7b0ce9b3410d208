#pragma once
// A built AI module loaded as the game loads it, for the modules' own tests: a fresh copy
// for each test (releasing it must really unload it, so the next load starts with a new
// engine), what the module file exports, and how the module fills its description record.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "ElfSymbols.h"
#include "QuorvelAI.h"

// What the caller's description record holds before the module writes it.
constexpr uint8_t kCallerByte = 0xA5;

class AIModuleFixture : public ::testing::Test {
protected:
    // `path`: the module file, loaded anew for each test.
    explicit AIModuleFixture(const char* path) : path_(path) {}

    void SetUp() override { Load(); }
    void TearDown() override { Unload(); }

    void Load() {
        handle_ = dlopen(path_, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        makeMove_ = reinterpret_cast<TMakeMoveProc>(dlsym(handle_, "MakeMove"));
        getInfo_ = reinterpret_cast<TGetModuleInfoProc>(dlsym(handle_, "GetModuleInfo"));
        ASSERT_NE(makeMove_, nullptr);
        ASSERT_NE(getInfo_, nullptr);
    }
    void Unload() {
        if (!handle_) return;
        EXPECT_EQ(dlclose(handle_), 0);
        handle_ = nullptr;
        EXPECT_EQ(dlopen(path_, RTLD_NOW | RTLD_NOLOAD), nullptr)
            << "the module stays in memory after its release";
    }
    // The module's answer for a 64-byte board seen from the side to move.
    int Move(const std::array<uint8_t, 64>& b, uint8_t level, uint8_t turn = 1) {
        return makeMove_(b.data(), turn, level);
    }
    // The module's description, written into a record that held kCallerByte throughout.
    TAIModuleInfo Describe() {
        TAIModuleInfo info;
        std::memset(&info, kCallerByte, sizeof info);
        getInfo_(&info);
        return info;
    }

    const char* path_;
    void* handle_ = nullptr;
    TMakeMoveProc makeMove_ = nullptr;
    TGetModuleInfoProc getInfo_ = nullptr;
};

// The module file exports MakeMove and GetModuleInfo and nothing else, and carries its own
// C++ runtime, so the game need not supply it.
inline void ExpectOnlyTheTwoExports(const char* path) {
    const TElfSymbols syms = ReadDynamicSymbols(path);
    EXPECT_EQ(syms.Defined, (std::set<std::string>{"GetModuleInfo", "MakeMove"}));
    EXPECT_TRUE(syms.NonFunctions.empty());
    for (const std::string& lib : syms.Needed) {
        EXPECT_EQ(lib.find("libstdc++"), std::string::npos) << lib;
        EXPECT_EQ(lib.find("libgcc_s"), std::string::npos) << lib;
    }
}

// A counted text of the description record: a length byte, then the characters.
inline std::string CountedText(const uint8_t* field) {
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

// The six counted texts of a description record, each with its field's size.
struct TInfoText {
    const uint8_t* Field;
    size_t Size;
};
inline std::array<TInfoText, 6> InfoTexts(const TAIModuleInfo& info) {
    return {{{info.Name, sizeof info.Name},
             {info.Comment, sizeof info.Comment},
             {info.Copyrights, sizeof info.Copyrights},
             {info.Author, sizeof info.Author},
             {info.EMail, sizeof info.EMail},
             {info.WWW, sizeof info.WWW}}};
}

// Every text of a record from Describe() fits its field, and behind each text the
// caller's bytes are untouched.
inline void ExpectOnlyTextsWritten(const TAIModuleInfo& info) {
    for (const TInfoText& f : InfoTexts(info)) {
        ASSERT_LT(f.Field[0], f.Size);
        for (size_t i = 1 + f.Field[0]; i < f.Size; ++i)
            EXPECT_EQ(f.Field[i], kCallerByte) << CountedText(f.Field);
    }
}
