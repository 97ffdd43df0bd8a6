#pragma once
// Builds small DOS figure files (.jwk) in memory, for the tests and the fuzz seeds: the
// signature block, the comma-separated header block, the four record sections and the text pool.
// By default the header announces exactly the records and the pool that were added; Header()
// and Pool() replace them with raw bytes for malformed files.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace morvane::testing {

struct LineRecord {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint8_t lineType = 1, color = 1, layerByte = 0, curveFlags = 0, flagsHigh = 0;
};

struct ArcRecord {
    float centerX = 0, centerY = 0, radius = 0;
    std::uint16_t flatness = 10000;                            // x 10000
    std::int32_t startAngle = 0, endAngle = 0, tiltAngle = 0;  // degrees x 65536, see Degrees()
    std::uint8_t lineType = 1, color = 1, layerByte = 0, flags = 0;
};

struct PointRecord {
    float x = 0, y = 0;
    std::uint8_t layerByte = 0, color = 1, flags = 0;
};

struct TextRecord {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text{};                         // put into the pool, zero-terminated
    std::optional<std::uint16_t> poolOffset{};  // when set, the text is not pooled and this offset is used
    std::uint8_t textType = 1, layerByte = 0, flags = 0, flagsHigh = 0;
};

// An angle in degrees as the file stores it.
inline std::int32_t Degrees(double degrees) { return static_cast<std::int32_t>(std::lround(degrees * 65536)); }

class JwkFixtureBuilder {
public:
    JwkFixtureBuilder& Add(const LineRecord& line) { return Push(lines_, line); }
    JwkFixtureBuilder& Add(const ArcRecord& arc) { return Push(arcs_, arc); }
    JwkFixtureBuilder& Add(const PointRecord& point) { return Push(points_, point); }
    JwkFixtureBuilder& Add(const TextRecord& text) { return Push(texts_, text); }

    // The text of the ninth header field.
    JwkFixtureBuilder& Scale(std::string scale) {
        scale_ = std::move(scale);
        return *this;
    }
    // Replaces the whole header block 2 (cut or zero-padded to 200 bytes).
    JwkFixtureBuilder& Header(std::string block) {
        header_ = std::move(block);
        return *this;
    }
    // Replaces the pooled texts with these raw pool bytes.
    JwkFixtureBuilder& Pool(std::string bytes) {
        pool_ = std::move(bytes);
        return *this;
    }
    // Appended after the pool (a file cut short is made with Bytes() and resize instead).
    JwkFixtureBuilder& Trailer(std::string bytes) {
        trailer_ = std::move(bytes);
        return *this;
    }

    std::vector<std::uint8_t> Bytes() const {
        std::string pool = pool_.value_or(std::string());
        std::vector<std::uint16_t> offsets;
        for (const auto& text : texts_) {
            if (text.poolOffset || pool_) {
                offsets.push_back(text.poolOffset.value_or(0));
                continue;
            }
            offsets.push_back(static_cast<std::uint16_t>(pool.size()));
            pool += text.text;
            pool += '\0';
        }

        std::vector<std::uint8_t> out;
        PutBlock(out, "jw_cad(c)sym........");
        PutBlock(out, header_.value_or(std::to_string(lines_.size()) + "," + std::to_string(arcs_.size()) + "," +
                                       std::to_string(points_.size()) + "," + std::to_string(texts_.size()) +
                                       ",0,0,0," + std::to_string(pool.size()) + "," + scale_));
        for (const auto& l : lines_) {
            Put(out, l.x1, l.y1, l.x2, l.y2, l.lineType, l.color, l.layerByte, std::uint8_t{0}, l.curveFlags,
                l.flagsHigh);
        }
        for (const auto& a : arcs_) {
            Put(out, a.centerX, a.centerY, a.radius, a.flatness, a.startAngle, a.endAngle, a.tiltAngle, a.lineType,
                a.color, a.layerByte, std::uint8_t{0}, a.flags, std::uint8_t{0});
        }
        for (const auto& p : points_) Put(out, p.x, p.y, p.layerByte, p.color, p.flags, std::uint8_t{0});
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            const auto& t = texts_[i];
            Put(out, t.x1, t.y1, t.x2, t.y2, offsets[i], std::uint16_t{0}, t.textType, t.layerByte, t.flags,
                t.flagsHigh);
        }
        out.insert(out.end(), pool.begin(), pool.end());
        out.insert(out.end(), trailer_.begin(), trailer_.end());
        return out;
    }

private:
    template <class T>
    JwkFixtureBuilder& Push(std::vector<T>& list, const T& item) {
        list.push_back(item);
        return *this;
    }

    static void PutBlock(std::vector<std::uint8_t>& out, std::string text) {
        text.resize(200, '\0');
        out.insert(out.end(), text.begin(), text.end());
    }

    template <class... Fields>
    static void Put(std::vector<std::uint8_t>& out, Fields... fields) {
        (PutOne(out, fields), ...);
    }

    template <class T>
    static void PutOne(std::vector<std::uint8_t>& out, T value) {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));  // the test hosts are little-endian, as the files
        out.insert(out.end(), bytes, bytes + sizeof(T));
    }

    std::vector<LineRecord> lines_;
    std::vector<ArcRecord> arcs_;
    std::vector<PointRecord> points_;
    std::vector<TextRecord> texts_;
    std::string scale_ = "1";
    std::optional<std::string> header_;
    std::optional<std::string> pool_;
    std::string trailer_;
};

}  // namespace morvane::testing
