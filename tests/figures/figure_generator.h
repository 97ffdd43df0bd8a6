#pragma once
// Builds Jww figures in memory for the benchmarks, the fuzz seeds and the round-trip tests: any
// number of entities of every kind in a reproducible mix, and a fixed set of block definitions
// (used directly, used only through another definition, unused), and on request a library of
// definitions no insertion reaches, as figure files Jw_cad saves hold them.
#include <cstdint>

namespace morvane {

class JwsFigure;

struct FigureRecipe {
    std::int32_t version = 600;
    std::int64_t entities = 1000;  // entities of the main list
    std::uint64_t seed = 1;
    // Attribute values outside the writer's ranges, "^m" and "^@BM%temp%" texts, control bytes:
    // a figure the writer has to normalise. Off: a figure the writer reproduces as it is.
    bool rawAttributes = false;
    // Definitions with a duplicate number, a definition that reaches itself, and insertions of
    // a number no definition has.
    bool awkwardBlocks = false;
    // This many more block definitions, none of which an insertion reaches, each a mix of 10 to
    // 100 entities: before, between and after the used ones, one inserting another unreached one,
    // one inserting a used one. Then the main list begins with its insertions, and the
    // definitions are numbered with gaps (7, 10, 13 ...), so that the writer renumbers those it
    // keeps. Write such a figure after MarkEveryDefinitionWritten to keep them in the file.
    std::int32_t unreachedDefinitions = 0;
};

// Fills doc (emptied first) as the reader would leave it after reading such a figure at
// recipe.version: 16 layer groups, the order lists, the block definitions marked with
// MarkUsedBlocks. With rawAttributes off every value is one the writer keeps unchanged.
void GenerateFigure(const FigureRecipe& recipe, JwsFigure& doc);

// Marks every block definition used under its own number, so that the writer writes them all as
// they stand: the file then holds the definitions no insertion reaches, which a reader of it
// finds unused again.
void MarkEveryDefinitionWritten(JwsFigure& doc);

}  // namespace morvane
