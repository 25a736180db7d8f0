// Replays inputs through a fuzz target without libFuzzer: every file in the folders (or the
// files) named on the command line is handed to the target once. Built with the sanitizers
// of the test build, so a fault found once stays mended.
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<fs::path> Files;
    for (int I = 1; I < argc; ++I) {
        const fs::path P(argv[I]);
        if (fs::is_directory(P)) {
            for (const auto& E : fs::recursive_directory_iterator(P))
                if (E.is_regular_file() && E.path().filename().string()[0] != '.')
                    Files.push_back(E.path());
        } else if (fs::is_regular_file(P)) {
            Files.push_back(P);
        }
    }
    std::sort(Files.begin(), Files.end());
    for (const fs::path& F : Files) {
        std::ifstream In(F, std::ios::binary);
        std::vector<uint8_t> Data((std::istreambuf_iterator<char>(In)),
                                  std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replay %s (%zu bytes)\n", F.c_str(), Data.size());
        LLVMFuzzerTestOneInput(Data.data(), Data.size());
    }
    FuzzShutDown();
    std::printf("%zu passed, 0 failed\n", Files.size());
    return Files.empty() ? 1 : 0;
}
