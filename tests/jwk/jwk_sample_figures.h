#pragma once
// Named sample figures shared by the end-to-end test and the fuzz seed generator
// (tools/make_jwk_fuzz_seeds.cpp): small, but each reaches a different part of the reader and
// the translator.
#include <string>
#include <utility>
#include <vector>

#include "jwk/jwk_fixture_builder.h"

namespace morvane::testing {

// Every kind, curves, snapped and dropped entities, several text types, a cp932 text and
// image references, at scale 100.
inline JwkFixtureBuilder MixedFigure() {
    using namespace std::string_literals;
    JwkFixtureBuilder figure;
    figure.Add(LineRecord{0, 0, 1000, 0.00004f, 1, 2, 0x12, 0x40, 0x08})
        .Add(LineRecord{1000, 0, 1000, 500, 2, 7, 0x12, 0x80, 0x00})
        .Add(LineRecord{5, 5, 5, 5, 1, 1, 0, 0x40, 0})  // dropped
        .Add(LineRecord{-250, 300, 1234, 5678, 9, 0, 0xF0, 0x20, 0xB8})
        .Add(ArcRecord{100, 100, 50, 10000, 0, Degrees(360), 0, 3, 4, 0x01, 0x30})
        .Add(ArcRecord{-100, 0, 80, 6000, Degrees(350), Degrees(10), Degrees(45), 1, 8, 0x23, 0})
        .Add(ArcRecord{.radius = 0.00001f})  // dropped
        .Add(TextRecord{0, 0, 300, 0, "\x90\x7D\x8C\x60 figure"s, {}, 3, 0x11, 0x10, 0x81})
        .Add(TextRecord{.x1 = 10, .y1 = 10, .x2 = 10, .y2 = -90, .text = "down", .textType = 10})
        .Add(TextRecord{.x2 = 50, .y2 = 50, .text = "^@BM%temp%pic.bmp,200,100,0", .textType = 12})
        .Add(TextRecord{.x2 = 1, .text = "^@BMlogo.bmp,40"})
        .Add(PointRecord{0, 0, 0x05, 6, 0x70})
        .Add(PointRecord{1234, 5678, 0, 7, 0})
        .Scale("100");
    return figure;
}

// texts text records that all name the text at offset 0 of pool: the translation gives each its
// own copy, so a small file of them can stand for gigabytes.
inline JwkFixtureBuilder TextsNamingOnePooledText(std::size_t texts, std::string pool) {
    JwkFixtureBuilder figure;
    figure.Pool(std::move(pool));
    for (std::size_t i = 0; i < texts; ++i) figure.Add(TextRecord{.x2 = 10, .poolOffset = 0});
    return figure;
}

// The seeds of the fuzz target, by file name.
inline std::vector<std::pair<std::string, std::vector<std::uint8_t>>> FuzzSeedFigures() {
    using namespace std::string_literals;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;
    seeds.emplace_back("empty.jwk", JwkFixtureBuilder().Bytes());
    seeds.emplace_back("mixed.jwk", MixedFigure().Bytes());

    JwkFixtureBuilder arcs;
    for (int from = -90; from <= 720; from += 135) {
        arcs.Add(ArcRecord{10, -10, 25, static_cast<std::uint16_t>(3000 + from * 10), Degrees(from),
                           Degrees(from + 100), Degrees(from / 3.0), 2, static_cast<std::uint8_t>(from & 0xFF), 0x5A,
                           0xF0});
    }
    seeds.emplace_back("arcs.jwk", arcs.Bytes());

    JwkFixtureBuilder pool;
    pool.Pool("one\0\x82\xA0two\r\n\0^@BMimg.bmp,1e400\0tail\x82"s)
        .Add(TextRecord{.x2 = 1, .poolOffset = 0, .textType = 1})
        .Add(TextRecord{.x2 = 1, .poolOffset = 4, .textType = 11})
        .Add(TextRecord{.x2 = 1, .poolOffset = 12, .textType = 200})
        .Add(TextRecord{.x2 = 1, .poolOffset = 30})
        .Add(TextRecord{.x2 = 1, .poolOffset = 65535});
    seeds.emplace_back("text-pool.jwk", pool.Bytes());

    // Within the memory budget while its first text ends where it does; without that zero byte
    // each of the 600 texts would copy 60 KB.
    seeds.emplace_back("shared-text.jwk",
                       TextsNamingOnePooledText(600, std::string(20, 'A') + '\0' + std::string(60000, 'B')).Bytes());

    JwkFixtureBuilder fourFields;
    fourFields.Header("2,1,0,0").Add(LineRecord{.x2 = 3}).Add(LineRecord{.y2 = 3}).Add(ArcRecord{.radius = 2});
    seeds.emplace_back("four-fields.jwk", fourFields.Bytes());

    auto cut = MixedFigure().Bytes();
    cut.resize(cut.size() - 100);
    seeds.emplace_back("cut.jwk", cut);
    return seeds;
}

}  // namespace morvane::testing
