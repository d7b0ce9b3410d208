/*
 * Creates a uniquely named folder below the test temp directory and deletes the whole tree in the
 * destructor. Write and Read both build their file names through Path, so a plain name lands
 * inside that folder.
 */
#pragma once
// A fresh, empty folder for one test, removed with everything in it when the object
// goes; with helpers to write and read whole files in it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder() {
        std::string templ =
            (std::filesystem::path(testing::TempDir()) / "quorvel-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside templ's own buffer, so templ is the real path only
        // after this call.
        if (::mkdtemp(templ.data()) == nullptr)
            throw std::runtime_error("cannot make a folder for the test");
        dir_ = templ;
    }
    ~TempFolder() {
        // With an error_code remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would delete the same folder twice.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    void Write(const std::string& name, const std::vector<uint8_t>& data) const {
        std::ofstream f(Path(name), std::ios::binary);
        f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    std::vector<uint8_t> Read(const std::string& name) const {
        std::ifstream f(Path(name), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)),
                                    std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path dir_;
};
