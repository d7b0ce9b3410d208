// Runs a fuzz target without the fuzzer, as part of the test run: every file named on the
// command line (a folder stands for the files in it, in name order) is fed to the target
// whole and cut short at a few lengths, and then a few fixed inputs. A target that finds
// a fault stops the program (abort, a crash), which fails the test; so does a seed
// folder without files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<uint8_t>;

void Feed(const TBytes& input) {
    // A copy of exactly the input's length, so that a read past its end is a read past
    // the block (as the fuzzer hands it).
    const auto block = std::make_unique<uint8_t[]>(std::max<size_t>(input.size(), 1));
    std::copy(input.begin(), input.end(), block.get());
    LLVMFuzzerTestOneInput(block.get(), input.size());
}

// The whole input, then cut after 1, 2 and 7 bytes, at a quarter, a half and three
// quarters of its length, and one byte short: a file or stream that ends too early.
void FeedWithCuts(const TBytes& input) {
    Feed(input);
    const size_t n = input.size();
    std::vector<size_t> cuts = {1, 2, 7, n / 4, n / 2, n * 3 / 4, n - 1};
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t cut : cuts)
        if (cut > 0 && cut < n) Feed(TBytes(input.begin(), input.begin() + long(cut)));
}

bool ReadFile(const fs::path& path, TBytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Inputs every target must take: nothing, one byte, bytes of every value, long runs.
std::vector<TBytes> FixedInputs() {
    std::vector<TBytes> inputs = {{}, {0x00}, {0xFF}, {0x00, 0x00}, {0x01, 0xFF}};
    TBytes all(256);
    for (size_t i = 0; i < all.size(); ++i) all[i] = uint8_t(i);
    inputs.push_back(all);
    inputs.push_back(TBytes(all.rbegin(), all.rend()));
    inputs.push_back(TBytes(4096, 0x00));
    inputs.push_back(TBytes(4096, 0xFF));
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg = argv[i];
        std::vector<fs::path> paths;
        if (fs::is_directory(arg)) {
            for (const auto& entry : fs::directory_iterator(arg))
                if (entry.is_regular_file()) paths.push_back(entry.path());
            std::sort(paths.begin(), paths.end());
            if (paths.empty()) {
                std::fprintf(stderr, "%s: no seed files\n", argv[i]);
                return 1;
            }
        } else {
            paths.push_back(arg);
        }
        for (const fs::path& path : paths) {
            TBytes input;
            if (!ReadFile(path, input)) {
                std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
                return 1;
            }
            std::printf("%s (%zu bytes)\n", path.c_str(), input.size());
            std::fflush(stdout);
            FeedWithCuts(input);
            ++files;
        }
    }
    const std::vector<TBytes> fixed = FixedInputs();
    for (const TBytes& input : fixed) Feed(input);
    std::printf("%d files and %zu fixed inputs replayed\n", files, fixed.size());
    return 0;
}
