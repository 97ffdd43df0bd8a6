/*
 * Checks the naming rules of a run with two tables of paths: which extension picks which kind, and
 * which target and backup follow from a destination folder and a source. The second table chains
 * the calls, handing TargetPathFor's result to BackupPathFor, so a wrong target can fail both
 * checks of its row.
 */
#include "run/figure_name.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

struct KindCase {
    const char* path;
    FigureKind kind;
};

// Only the last extension counts, and it must match whole: "x.jws.txt" and "a.jwsx" are None. A
// bare ".jws" is still Jws, although std::filesystem sees no extension in such a name.
TEST(FigureName, ExtensionDecidesTheRouteInAnyCase) {
    const KindCase cases[] = {
        {"a.jws", FigureKind::Jws}, {"dir/A.JWS", FigureKind::Jws},  {"b.Jwk", FigureKind::Jwk},
        {"b.JWK", FigureKind::Jwk}, {"x.jws.txt", FigureKind::None}, {"notes.txt", FigureKind::None},
        {"jws", FigureKind::None},  {"a.jw", FigureKind::None},      {"a.jwsx", FigureKind::None},
        {".jws", FigureKind::Jws},  {"a._JWS", FigureKind::None},    {"dir.jws/file", FigureKind::None},
    };
    for (const auto& c : cases) EXPECT_EQ(FigureKindOf(c.path), c.kind) << c.path;
}

struct TargetCase {
    const char* folder;
    const char* source;
    const char* target;
    const char* backup;
};

TEST(FigureName, TargetKeepsJwsNameAndGivesJwkCapitalJwsAndBackupUnderscoreJws) {
    const TargetCase cases[] = {
        {"/out", "/in/b.jwk", "/out/b.JWS", "/out/b._JWS"},
        {"/out/", "/in/b.JwK", "/out/b.JWS", "/out/b._JWS"},
        {"/out", "/in/a.jws", "/out/a.jws", "/out/a._JWS"},
        {"/out", "/in/A.Jws", "/out/A.Jws", "/out/A._JWS"},
        {"", "x.jws", "x.jws", "x._JWS"},
        {"/in", "/in/two.dots.jwk", "/in/two.dots.JWS", "/in/two.dots._JWS"},
    };
    for (const auto& c : cases) {
        const auto target = TargetPathFor(c.folder, c.source);
        EXPECT_EQ(target, std::filesystem::path(c.target)) << c.source;
        EXPECT_EQ(BackupPathFor(target), std::filesystem::path(c.backup)) << c.source;
    }
}

}  // namespace
}  // namespace morvane
