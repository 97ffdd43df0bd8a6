// make-jws-figure: writes one generated figure, for benchmark runs and manual checks.
// Usage: make-jws-figure ENTITIES VERSION OUT.jws [--raw] [--awkward] [--seed N] [--empty-definitions N]
//                       [--unreached N]
// --unreached N: N more block definitions that no insertion reaches, kept in the file as figure
// files Jw_cad saves keep them.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "figures/figure_file.h"
#include "figures/figure_generator.h"
#include "jww/jws_figure.h"

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

int Usage() {
    std::fprintf(stderr,
                 "usage: make-jws-figure ENTITIES VERSION OUT.jws [--raw] [--awkward] [--seed N] "
                 "[--empty-definitions N] [--unreached N]\n");
    return 2;
}

// Empty block definitions after the others, the smallest objects a file can hold and the
// costliest in memory for their size (the memory benchmark's input). Nothing reaches them; they
// are marked used only so that the writer writes them.
void AddEmptyDefinitions(morvane::JwsFigure& doc, std::int64_t n) {
    auto next = static_cast<std::int32_t>(doc.UsedBlockCount());
    for (std::int64_t i = 0; i < n; ++i) {
        morvane::JwwBlockDefinition& def = doc.blockDefs.emplace_back();
        def.header.penStyle = 1;
        def.header.penColor = 1;
        def.number = static_cast<std::int32_t>(1000 + i);
        def.used = 1;
        def.usedIndex = next++;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    morvane::FigureRecipe recipe;
    std::int64_t emptyDefinitions = 0;
    if (!ParseNumber(argv[1], recipe.entities) || !ParseNumber(argv[2], recipe.version)) return Usage();
    for (int i = 4; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--raw") {
            recipe.rawAttributes = true;
        } else if (arg == "--awkward") {
            recipe.awkwardBlocks = true;
        } else if (arg == "--seed" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], recipe.seed)) return Usage();
        } else if (arg == "--unreached" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], recipe.unreachedDefinitions)) return Usage();
        } else if (arg == "--empty-definitions" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], emptyDefinitions)) return Usage();
        } else {
            return Usage();
        }
    }
    morvane::JwsFigure doc;
    morvane::GenerateFigure(recipe, doc);
    AddEmptyDefinitions(doc, emptyDefinitions);
    if (recipe.unreachedDefinitions > 0) morvane::MarkEveryDefinitionWritten(doc);
    if (const morvane::IoStatus saved = morvane::SaveFigureFile(doc, argv[3], recipe.version); !saved) {
        std::fprintf(stderr, "make-jws-figure: cannot write %s: %s\n", argv[3], saved.Describe().c_str());
        return 1;
    }
    return 0;
}
