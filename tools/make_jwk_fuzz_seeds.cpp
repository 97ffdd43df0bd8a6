// Writes the seed files of the fuzz target fuzz_jwk_convert from the test suite's sample figures.
// Usage: make_jwk_fuzz_seeds FOLDER   (the committed seeds are in fuzz/corpus/fuzz_jwk_convert/)
// Built with the tests: cmake --build --preset ci --target make_jwk_fuzz_seeds
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "jwk/jwk_sample_figures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_jwk_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : morvane::testing::FuzzSeedFigures()) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (folder / name).string().c_str());
            return 1;
        }
    }
    return 0;
}
