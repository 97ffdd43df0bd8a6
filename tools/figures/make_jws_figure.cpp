// make-jws-figure: writes one generated figure, for benchmark runs and manual checks.
// Usage: make-jws-figure ENTITIES VERSION OUT.jws [--raw] [--awkward] [--seed N]
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "figures/figure_file.h"
#include "figures/figure_generator.h"
#include "jww/jws_figure.h"

namespace {

// Fills a FigureRecipe from the command line, generates the figure in memory and saves it,
// returning 2 for bad arguments before anything is generated and 1 when saving fails.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that doesn't fit, so "12x" gives 12 without an
    // error; the end check rejects it. Empty text fails through ec.
    return ec == std::errc{} && end == text.data() + text.size();
}

int Usage() {
    std::fprintf(stderr, "usage: make-jws-figure ENTITIES VERSION OUT.jws [--raw] [--awkward] [--seed N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    morvane::FigureRecipe recipe;
    if (!ParseNumber(argv[1], recipe.entities) || !ParseNumber(argv[2], recipe.version)) return Usage();
    for (int i = 4; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--raw") {
            recipe.rawAttributes = true;
        } else if (arg == "--awkward") {
            recipe.awkwardBlocks = true;
        } else if (arg == "--seed" && i + 1 < argc) {
            // ++i steps over the number so that the loop doesn't take it for an option. A last
            // --seed with no number after it ends in the usage error.
            if (!ParseNumber(argv[++i], recipe.seed)) return Usage();
        } else {
            return Usage();
        }
    }
    morvane::JwsFigure doc;
    morvane::GenerateFigure(recipe, doc);
    if (const morvane::IoStatus saved = morvane::SaveFigureFile(doc, argv[3], recipe.version); !saved) {
        std::fprintf(stderr, "make-jws-figure: cannot write %s: %s\n", argv[3], saved.Describe().c_str());
        return 1;
    }
    return 0;
}
