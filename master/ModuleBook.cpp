#include "ModuleBook.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <random>

#include "OpeningBook.h"

namespace master::book {

namespace {

constexpr int kDefaultVariety[3] = {4, 2, 1};

// The folder of the file this code was loaded from (master.qai in the program).
std::string OwnFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname) return {};
    const std::string file = info.dli_fname;
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

// A seed that differs from run to run without asking the system for random bytes (a host
// process may not allow that call): the clock and where this run's data lie.
uint64_t RunSeed(const void* here) {
    const uint64_t t = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint64_t w = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    return t * 0x9E3779B97F4A7C15ULL ^ w ^ uint64_t(reinterpret_cast<uintptr_t>(here));
}

struct TModuleBook {
    std::optional<TOpeningBook> Book;
    std::mt19937_64 Random;
    const char* Variety = nullptr;
    int Level = 0;
};

TModuleBook& Loaded() {
    static TModuleBook book = [] {
        TModuleBook b;
        b.Random.seed(RunSeed(&b));
        try {
            const std::string path = BookPathFor(std::getenv("QUORVEL_MASTER_BOOK"), OwnFolder());
            if (!path.empty()) b.Book = TOpeningBook::Load(path);
        } catch (...) {
            b.Book.reset();  // no memory for it: no book
        }
        b.Variety = std::getenv("QUORVEL_MASTER_VARIETY");
        return b;
    }();
    return book;
}

}  // namespace

int VarietyFor(int level, const char* setting) {
    if (setting && *setting) {
        char* end = nullptr;
        const long v = std::strtol(setting, &end, 10);
        if (*end == '\0' && v >= 0 && v <= 64) return int(v);
    }
    return kDefaultVariety[level >= 0 && level <= 2 ? level : 1];
}

std::string BookPathFor(const char* setting, const std::string& moduleFolder) {
    if (setting && std::string(setting) == "0") return {};
    if (setting && std::string(setting).find('/') != std::string::npos) return setting;
    if (moduleFolder.empty()) return {};
    return moduleFolder + "/master.book";
}

std::optional<uint8_t> ModuleBookMove(const uint8_t* board, uint8_t level) {
    static std::mutex lock;  // the host calls one at a time; a test's threads may not
    const std::lock_guard<std::mutex> hold(lock);
    TModuleBook& b = Loaded();
    if (level <= 2) b.Level = level;
    if (!b.Book) return std::nullopt;
    TBits P = 0, O = 0;
    for (int k = 0; k < 64; ++k) {
        if (board[k] == 1) P |= TBits(1) << k;
        if (board[k] == 2) O |= TBits(1) << k;
    }
    try {
        return b.Book->Choose(P, O, VarietyFor(b.Level, b.Variety), b.Random);
    } catch (...) {
        return std::nullopt;  // no memory for the list of moves: the engine answers
    }
}

}  // namespace master::book
