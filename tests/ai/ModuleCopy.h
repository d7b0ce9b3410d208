#pragma once
// Copies of the test modules. A module that fails is out of service for the rest of the
// process: a test that makes one fail uses a copy under a name of its own, so that the
// other tests find the original sound.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The folder of the test modules, ending in '/'.
inline const std::string kModules = AI_TEST_FOLDER;

// A new copy of test module `file` (a file name in kModules); its path.
inline std::string FreshCopy(const std::string& file) {
    static int copies = 0;
    // A folder of this run's own (mkdtemp), so a folder left by a run that crashed, or by
    // another process that had the same process id, is never reused.
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvel-ai-copies-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        static std::filesystem::path made;
        made = pattern;
        // Loaded libraries stay loaded when their files go.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return made;
    }();
    const std::filesystem::path to = dir / (std::to_string(++copies) + "-" + file);
    std::filesystem::copy_file(kModules + file, to);
    return to.string();
}
