// Writes the example figures of examples/ (see examples/README.md):
//   morvane-make-examples [FOLDER]    (default: examples)
#include <cstdio>
#include <filesystem>
#include <string>

#include "figures/example_figures.h"

// Creates the folder and writes three door figures and one window figure into it, going on after a
// failure so that each file still gets its line of output; one failure makes the exit code 1.
int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "examples";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // No bytes count as a failure, and WriteBytes is then not called.
        const bool written = !bytes.empty() && morvane::examples::WriteBytes(folder / name, bytes);
        std::printf("%s %s (%zu bytes)\n", written ? "wrote" : "could not write", (folder / name).string().c_str(),
                    bytes.size());
        ok = ok && written;
    };
    for (const int version : {300, 420, 600}) {
        write("door-v" + std::to_string(version) + ".jws", morvane::examples::DoorFigureBytes(version));
    }
    write("window.jwk", morvane::examples::WindowJwkBytes());
    return ok ? 0 : 1;
}
