// make-fuzz-seeds: writes the seed corpus of the JWS fuzz targets into DIR (fuzz/corpus/README.md).
// Small generated figures of versions 230, 300, 350, 351, 420, 600 and 700, each plain (values
// the writer keeps) and awkward (values it normalises, duplicate and self-reaching block
// definitions, insertions of missing numbers), an empty figure, and two with bytes after the
// last block definition (an image section holding one image, and bytes a version-600 file
// carries that no reader looks at), and three with block definitions no insertion reaches kept in
// the file, some nested, as figure files Jw_cad saves hold them. The same seeds every run.
// The writer raises 300 to 351, so the version-300 seed is written at 350 (the same layout) with
// 300 put into its header.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "figures/figure_generator.h"
#include "jww/jws_figure.h"

namespace {

constexpr std::size_t kVersionOffset = 200;

bool WriteSeed(const std::filesystem::path& dir, const std::string& name, morvane::JwsFigure& doc,
               std::int32_t version) {
    std::vector<std::uint8_t> bytes;
    const std::int32_t written = version == 300 ? 350 : version;
    if (const morvane::IoStatus saved = doc.SaveToBytes(bytes, written); !saved) {
        std::fprintf(stderr, "make-fuzz-seeds: %s: %s\n", name.c_str(), saved.Describe().c_str());
        return false;
    }
    if (version != written) {
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[kVersionOffset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(version) >> (8 * i));
        }
    }
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-fuzz-seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (const std::int32_t version : {230, 300, 350, 351, 420, 600, 700}) {
        for (const bool awkward : {false, true}) {
            morvane::FigureRecipe recipe;
            recipe.version = version;
            recipe.entities = awkward ? 40 : 20;
            recipe.seed = static_cast<std::uint64_t>(version) * 2 + (awkward ? 1 : 0);
            recipe.rawAttributes = awkward;
            recipe.awkwardBlocks = awkward;
            morvane::JwsFigure doc;
            morvane::GenerateFigure(recipe, doc);
            if (version >= 700 && !doc.texts.empty()) {
                doc.texts[0].text = morvane::JwwString(std::string("\xf3\x56\x62\x5f", 4), morvane::TextForm::Unicode);
            }
            const std::string name = "v" + std::to_string(version) + (awkward ? "-awkward" : "") + ".jws";
            ok = WriteSeed(dir, name, doc, version) && ok;
        }
    }
    morvane::FigureRecipe empty;
    empty.entities = 0;
    morvane::JwsFigure doc;
    morvane::GenerateFigure(empty, doc);
    ok = WriteSeed(dir, "empty.jws", doc, 600) && ok;

    for (const std::int32_t version : {600, 700}) {
        morvane::FigureRecipe recipe;
        recipe.version = version;
        recipe.entities = 12;
        recipe.seed = static_cast<std::uint64_t>(version) * 2 + 7;
        morvane::GenerateFigure(recipe, doc);
        doc.texts[0].text = morvane::JwwString("^@BM%temp%image.bmp,100,50");
        doc.trailingBytes = std::string("\x01\x00\x00\x00image bytes", 15);
        ok = WriteSeed(dir, version >= 700 ? "v700-images.jws" : "v600-trailing.jws", doc, version) && ok;
    }
    for (const std::int32_t version : {351, 600, 700}) {
        morvane::FigureRecipe recipe;
        recipe.version = version;
        recipe.entities = version == 600 ? 12 : 1;
        recipe.seed = static_cast<std::uint64_t>(version) * 2 + 9;
        recipe.awkwardBlocks = version == 700;
        recipe.unreachedDefinitions = 3;
        morvane::GenerateFigure(recipe, doc);
        morvane::MarkEveryDefinitionWritten(doc);
        ok = WriteSeed(dir, "v" + std::to_string(version) + "-unreached.jws", doc, version) && ok;
    }
    return ok ? 0 : 1;
}
