/*
 * Builds two known drawings as test input: a door held in the figure model and a window written
 * directly as .jwk bytes. Door entities go through Add, which keeps the entity lists and the
 * drawing order in step, for the figure and its block definitions alike. DoorFigureBytes then
 * serializes that model and patches the version numbers for version 300. The window goes through
 * small record writers sharing one ByteWriter, so the sequence of calls is the file layout and
 * must agree with the counts in its header.
 */
#include "figures/example_figures.h"

#include <fstream>
#include <string>

#include "common/byte_writer.h"

namespace morvane::examples {

namespace {

// cp932 bytes: "ＭＳ ゴシック", "扉" (door), "窓" (window).
const std::string kGothicFont = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
const std::string kDoor = "\x94\xE0";
const std::string kWindow = "\x91\x8B";

JwwEntityHeader Header(std::uint32_t curveAttr, std::uint8_t penStyle, std::uint16_t penColor,
                       std::uint16_t layer = 0) {
    return JwwEntityHeader{curveAttr, penStyle, penColor, 0, layer, 0, 0};
}

// Appends the entity to its list and names it by the next order entry.
template <class T>
void Add(JwwEntitySet& set, std::vector<T>& list, EntityKind kind, const T& entity) {
    // The index is taken before the entity is appended, so it is the position the entity is about
    // to get: 0 for the first line, 1 for the second. Swapping the two statements would make
    // entries point one past their entity.
    set.order.push_back({kind, static_cast<std::int32_t>(list.size())});
    list.push_back(entity);
}

void AddLine(JwwEntitySet& set, JwwEntityHeader header, double x1, double y1, double x2, double y2) {
    Add(set, set.lines, kKindLine, JwwLine{header, x1, y1, x2, y2});
}

void AddArc(JwwEntitySet& set, JwwEntityHeader header, double cx, double cy, double r, double start, double sweep,
            bool full) {
    Add(set, set.arcs, kKindArc, JwwArc{header, cx, cy, r, start, sweep, 0.0, 1.0, full ? 1 : 0});
}

JwwText Text(JwwEntityHeader header, double x, double y, const std::string& text) {
    JwwText entity{};
    entity.header = header;
    entity.x1 = x;
    entity.y1 = y;
    // The end point is estimated from the byte count, so a two-byte character counts twice: kDoor
    // placed at x 100 ends at 105, the ten bytes of "W900 H2000" at 125.
    entity.x2 = x + 2.5 * static_cast<double>(text.size());
    entity.y2 = y;
    entity.textType = 2;
    entity.sizeX = entity.sizeY = 2.5;
    entity.spacing = 0.5;
    entity.angle = 0;
    entity.fontName = kGothicFont;
    entity.text = text;
    return entity;
}

JwwPoint Point(JwwEntityHeader header, double x, double y) { return JwwPoint{header, x, y, 0, 0, 0.0, 1.0}; }

}  // namespace

JwsFigure DoorFigure(std::int32_t version) {
    JwsFigure doc;
    doc.signature = "JwsData";
    doc.version = version;
    doc.layerGroups.assign(16, JwwLayerGroup{1.0});
    doc.layerGroups[1].scale = 50.0;
    doc.extentMinX = -10;
    doc.extentMinY = -5;
    doc.extentMaxX = 910;
    doc.extentMaxY = 2000;

    // Frame and leaf.
    AddLine(doc, Header(0, 1, 2), 0, 0, 0, 2000);
    AddLine(doc, Header(3, 2, 3, 1), 0, 2000, 900, 2000);
    AddLine(doc, Header(5000, 1, 2), 900, 2000, 900, 0);
    // Hinge circle and swing arc.
    AddArc(doc, Header(0, 1, 1), 0, 0, 10, 0, 6.283185307179586, true);
    AddArc(doc, Header(3, 2, 5), 0, 0, 900, 0, 1.5707963267948966, false);
    // A plain point and a point with a code part (pen style 100).
    Add(doc, doc.points, kKindPoint, Point(Header(0, 1, 1), 450, 1000));
    JwwPoint coded = Point(Header(0, 100, 1), 900, 1000);
    coded.pointCode = 7;
    coded.pointAngle = 0.5;
    coded.pointScale = 2.0;
    Add(doc, doc.points, kKindPoint, coded);
    // Texts: the Japanese name and a plain one.
    Add(doc, doc.texts, kKindText, Text(Header(0, 1, 2), 100, 2100, kDoor));
    Add(doc, doc.texts, kKindText, Text(Header(5000, 1, 3), 100, 2200, "W900 H2000"));
    // The width, dimensioned, with every nested part.
    JwwDimension dim;
    dim.header = Header(0, 1, 1);
    dim.dimLine = JwwLine{Header(0, 1, 1), 0, -100, 900, -100};
    dim.dimText = Text(Header(0, 1, 1), 400, -90, "900");
    dim.auxMode = 1;
    dim.auxLine1 = JwwLine{Header(0, 1, 1), 0, 0, 0, -110};
    dim.auxLine2 = JwwLine{Header(0, 1, 1), 900, 0, 900, -110};
    dim.auxPoint1 = Point(Header(0, 1, 1), 0, -100);
    dim.auxPoint2 = Point(Header(0, 1, 1), 900, -100);
    dim.auxPoint3 = Point(Header(0, 1, 1), 0, 0);
    dim.auxPoint4 = Point(Header(0, 1, 1), 900, 0);
    Add(doc, doc.dims, kKindDimension, dim);
    // The handle as a solid that carries its own colour (pen colour 10).
    Add(doc, doc.solids, kKindSolid, JwwSolid{Header(3, 1, 10), 800, 950, 850, 950, 850, 1050, 800, 1050, 0x0000FF});
    // The threshold mark, placed twice from block 1.
    Add(doc, doc.blocks, kKindBlock, JwwBlockInsertion{Header(0, 1, 1), 450, 0, 1.0, 1.0, 0.0, 1});

    // Both definitions exist before references to them are taken, because a later resize could
    // move the elements and leave the references dangling.
    doc.blockDefs.resize(2);
    JwwBlockDefinition& mark = doc.blockDefs[0];
    mark.header = Header(0, 1, 1);
    mark.number = 1;
    mark.stamp = 1;
    mark.name = "threshold";
    AddLine(mark, Header(0, 1, 1), -20, 0, 20, 0);
    AddArc(mark, Header(5000, 1, 1), 0, 0, 5, 0, 3.141592653589793, false);
    JwwBlockDefinition& unused = doc.blockDefs[1];
    unused.header = Header(0, 1, 1);
    unused.number = 2;
    unused.stamp = 2;
    unused.name = "spare";
    AddLine(unused, Header(0, 1, 1), 0, 0, 1, 1);
    // Called after the insertion and both definitions are in place, since the block marks are
    // derived from them.
    doc.MarkUsedBlocks();
    return doc;
}

std::vector<std::uint8_t> DoorFigureBytes(std::int32_t version) {
    const bool patched = version == 300;
    JwsFigure doc = DoorFigure(patched ? 350 : version);
    std::vector<std::uint8_t> bytes;
    if (!doc.SaveToBytes(bytes, doc.version)) return {};
    if (!patched) return bytes;
    // The version field of the header, then the schema number of every class written in full.
    const auto low = static_cast<std::uint8_t>(version & 0xFF);
    const auto high = static_cast<std::uint8_t>((version >> 8) & 0xFF);
    // Low byte first: 300 is 0x012C, so 0x2C, 0x01 replaces the 0x5E, 0x01 of 350.
    bytes[200] = low;
    bytes[201] = high;
    const std::string className = "CData";
    // Searches for a class written in full: FF FF, a two-byte schema number, a two-byte name
    // length, then the name. Checking the name at i + 6 keeps other data that happens to hold FF
    // FF 5E 01 from being altered, and the loop bound keeps all eleven bytes inside the buffer.
    for (std::size_t i = 452; i + 6 + className.size() <= bytes.size(); ++i) {
        if (bytes[i] != 0xFF || bytes[i + 1] != 0xFF || bytes[i + 2] != 350 % 256 || bytes[i + 3] != 350 / 256)
            continue;
        if (std::string(bytes.begin() + static_cast<std::ptrdiff_t>(i + 6),
                        bytes.begin() + static_cast<std::ptrdiff_t>(i + 6 + className.size())) != className) {
            continue;
        }
        bytes[i + 2] = low;
        bytes[i + 3] = high;
    }
    return bytes;
}

namespace {

void Single(ByteWriter& out, float v) { out.Block(v); }

void WriteJwkLine(ByteWriter& out, float x1, float y1, float x2, float y2, std::uint8_t lineType, std::uint8_t color,
                  std::uint8_t curveFlags) {
    Single(out, x1);
    Single(out, y1);
    Single(out, x2);
    Single(out, y2);
    out.U8(lineType);
    out.U8(color);
    out.U8(0x10);  // layer 0 of layer group 1
    out.U8(0);
    out.U8(curveFlags);
    out.U8(0);
}

void WriteJwkArc(ByteWriter& out, float cx, float cy, float r, std::uint16_t flatness, std::int32_t startDeg,
                 std::int32_t endDeg, std::int32_t tiltDeg, std::uint8_t color) {
    Single(out, cx);
    Single(out, cy);
    Single(out, r);
    out.U16(flatness);
    // Angles are stored in units of 1/65536 degree, so -90 becomes -5898240. Whole degrees fit in
    // 32 bits up to 32767.
    out.I32(startDeg * 65536);
    out.I32(endDeg * 65536);
    out.I32(tiltDeg * 65536);
    out.U8(1);
    out.U8(color);
    out.U8(0x10);
    out.U8(0);
    out.U8(0);
    out.U8(0);
}

void WriteJwkPoint(ByteWriter& out, float x, float y, std::uint8_t color) {
    Single(out, x);
    Single(out, y);
    // Here the 0x10 byte comes before the colour, whereas line and arc records write the colour
    // first.
    out.U8(0x10);
    out.U8(color);
    out.U8(0);
    out.U8(0);
}

void WriteJwkText(ByteWriter& out, float x1, float y1, float x2, float y2, std::uint16_t poolOffset,
                  std::uint8_t textType) {
    Single(out, x1);
    Single(out, y1);
    Single(out, x2);
    Single(out, y2);
    out.U16(poolOffset);
    out.U16(0);
    out.U8(textType);
    out.U8(0x10);
    out.U8(0);
    out.U8(0);
}

}  // namespace

std::vector<std::uint8_t> WindowJwkBytes() {
    // Each '\0' is appended as a char, so it stays in the string and ends its text. The pool is 2
    // + 1 + 5 + 1 = 9 bytes, which makes the counts "3,2,2,2,0,0,0,9,2".
    const std::string pool = kWindow + '\0' + "W1800" + '\0';
    std::vector<std::uint8_t> bytes;
    MemorySink sink(bytes);
    ByteWriter out(sink);

    const std::string signature = "jw_cad(c)sym........";
    out.Bytes(signature);
    // The signature and the counts are each padded to 200 bytes, so the records start at offset
    // 400. The subtraction is unsigned: a text longer than 200 bytes would wrap to a huge fill
    // count.
    out.Fill(0, 200 - signature.size());
    // lines, arcs, points, texts, three unused, text pool size, scale.
    const std::string counts = "3,2,2,2,0,0,0," + std::to_string(pool.size()) + ",2";
    out.Bytes(counts);
    out.Fill(0, 200 - counts.size());

    // Sill, jamb and head as one curve: a new curve, then two continuing lines.
    WriteJwkLine(out, 0, 0, 3600, 0, 1, 1, 0x40);
    WriteJwkLine(out, 3600, 0, 3600, 2400, 1, 2, 0x80);
    WriteJwkLine(out, 3600, 2400, 0, 2400, 2, 7, 0x80);
    WriteJwkArc(out, 1800, 1200, 200, 10000, 0, 360, 0, 3);
    WriteJwkArc(out, 1800, 1200, 600, 5000, -90, 90, 30, 8);
    WriteJwkPoint(out, 0, 1200, 1);
    WriteJwkPoint(out, 3600, 1200, 5);
    WriteJwkText(out, 200, 2600, 800, 2600, 0, 3);
    // The pool offset skips the first text and its terminator: 2 + 1 = 3.
    WriteJwkText(out, 200, -400, 200, -1000, static_cast<std::uint16_t>(kWindow.size() + 1), 5);
    out.Bytes(pool);
    // Bytes still held by the writer must reach the vector before it is returned.
    out.Flush();
    return bytes;
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check lets errors from the last buffered bytes count. A failed open also
    // ends here, as the stream stays in its failed state and the write does nothing.
    file.close();
    return !file.fail();
}

}  // namespace morvane::examples
