#include "figures/figure_file_layout.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/byte_reader.h"

namespace morvane {

namespace {

constexpr std::array<std::string_view, 7> kEntityClasses = {"CDataSen",    "CDataEnko",  "CDataTen",  "CDataMoji",
                                                            "CDataSunpou", "CDataSolid", "CDataBlock"};

class Walk {
public:
    explicit Walk(std::span<const std::uint8_t> bytes) : bytes_(bytes), in_(bytes) {}

    FileLayout Run() {
        if (!in_.Skip(200)) return Failed("the header is cut short");
        layout_.version = in_.I32();
        layout_.headerSize = layout_.version >= 351 ? 15 : 13;
        if (!in_.Skip(kFileHeaderSize - 204)) return Failed("the header is cut short");
        if (!Objects(Count(), layout_.entities, "the entity section")) return layout_;
        const std::uint32_t definitions = Count();
        for (std::uint32_t j = 0; j < definitions && in_.ok(); ++j) {
            if (!Definition()) return Failed("block definition " + std::to_string(j + 1) + " is cut short");
        }
        if (!in_.ok()) return Failed("the block definitions are cut short");
        layout_.tail = in_.Offset();
        return layout_;
    }

private:
    // The first failure says most; an enclosing part does not overwrite it.
    FileLayout Failed(const std::string& why) {
        if (layout_.failure.empty()) layout_.failure = why + " (offset " + std::to_string(in_.Offset()) + ")";
        return layout_;
    }

    std::uint32_t Count() {
        const std::uint16_t small = in_.U16();
        return small == 0xFFFF ? in_.U32() : small;
    }

    // The class a tag names, after the reader's table: each name keeps the index it was last
    // given, and one index counter numbers classes and objects alike. The reader looks up only
    // the tags of entities; a definition's tag names its class in a table of its own here, so
    // that entities are found as the reader finds them.
    std::string Tag(bool ofDefinition) {
        auto& table = ofDefinition ? definitionClasses_ : entityClasses_;
        const std::uint16_t tag = in_.U16();
        if (tag == 0xFFFF) {
            const std::uint16_t schema = in_.U16();
            const std::uint16_t length = in_.U16();
            std::string name;
            if (!in_.ReadString(name, length)) return {};
            table[name] = counter_++;
            layout_.schemas.emplace(name, schema);
            return name;
        }
        const std::int64_t index =
            tag == 0x7FFF ? static_cast<std::int64_t>(in_.U32() & 0x7FFFFFFFu) : std::int64_t{tag} - 0x8000;
        for (const auto& [name, at] : table) {
            if (at == index) return name;
        }
        return {};
    }

    bool IsEntityClass(const std::string& name) const {
        return std::ranges::any_of(kEntityClasses,
                                   [&name](std::string_view entityClass) { return name == entityClass; });
    }

    bool Objects(std::uint32_t count, std::vector<FileObject>& out, const std::string& where) {
        while (out.size() < count) {
            FileObject object;
            object.className = Tag(false);
            if (!in_.ok()) {
                Failed(where + " is cut short");
                return false;
            }
            if (!IsEntityClass(object.className)) continue;
            object.begin = in_.Offset();
            if (!Body(object)) {
                Failed(where + " is cut short inside a " + object.className);
                return false;
            }
            object.end = in_.Offset();
            ++counter_;
            out.push_back(std::move(object));
        }
        return true;
    }

    // An attribute header and the rest of a fixed part of `size` bytes (at version 351 or later).
    void Fixed(FileObject& object, std::size_t size) {
        object.headers.push_back(in_.Offset());
        in_.Skip(size - (15 - layout_.headerSize));
    }

    void Point(FileObject& object) {
        const std::size_t at = in_.Offset();
        Fixed(object, 35);
        if (in_.ok() && bytes_[at + 4] == 100) in_.Skip(20);  // the code part of pen style 100
    }

    void TextField() {
        std::uint64_t length = in_.U8();
        if (length == 0xFF) {
            length = in_.U16();
            if (length == 0xFFFE) {  // Unicode: a length in code units, in the same steps
                length = in_.U8();
                if (length == 0xFF) length = in_.U16();
                if (length == 0xFFFF) length = in_.U32();
                length *= 2;
            } else if (length == 0xFFFF) {
                length = in_.U32();
            }
        }
        in_.Skip(static_cast<std::size_t>(length));
    }

    void Text(FileObject& object) {
        Fixed(object, 83);
        TextField();
        TextField();
    }

    bool Body(FileObject& object) {
        const std::size_t at = in_.Offset();
        const std::string& name = object.className;
        if (name == "CDataSen") {
            Fixed(object, 47);
        } else if (name == "CDataEnko") {
            Fixed(object, 75);
        } else if (name == "CDataTen") {
            Point(object);
        } else if (name == "CDataMoji") {
            Text(object);
        } else if (name == "CDataSunpou") {
            Fixed(object, 15);
            Fixed(object, 47);
            Text(object);
            if (layout_.version >= 420) {
                in_.Skip(2);
                Fixed(object, 47);
                Fixed(object, 47);
                for (int i = 0; i < 4; ++i) Point(object);
            }
        } else if (name == "CDataSolid") {
            Fixed(object, 79);
            if (in_.ok() && U16At(at + 5) == 10) in_.Skip(4);  // the colour of pen colour 10
        } else if (name == "CDataBlock") {
            Fixed(object, 59);
            object.numberAt = in_.Offset() - 4;
        }
        return in_.ok();
    }

    // A definition: whatever its tag names, a definition body follows (only a new class takes an
    // index), then its entities.
    bool Definition() {
        FileObject def;
        def.className = Tag(true);
        if (!in_.ok()) return false;
        if (def.className.empty()) def.className.assign(1, '?');
        def.begin = in_.Offset();
        Fixed(def, 27);
        def.numberAt = def.begin + layout_.headerSize;
        if (in_.ok() && (U32At(bytes_, def.numberAt + 8) & 0x80000000u) != 0) in_.Skip(8);  // a 64-bit stamp
        TextField();
        def.end = in_.Offset();
        const std::uint32_t count = Count();
        if (!in_.ok()) return false;
        ++counter_;
        const std::string where = "the entities of block definition " + std::to_string(layout_.definitions.size() + 1);
        if (!Objects(count, def.entities, where)) return false;
        layout_.definitions.push_back(std::move(def));
        return true;
    }

    std::uint16_t U16At(std::size_t at) const {
        ByteReader field(bytes_.subspan(at));
        return field.U16();
    }

    std::span<const std::uint8_t> bytes_;
    ByteReader in_;
    FileLayout layout_;
    std::map<std::string, std::int64_t> entityClasses_;
    std::map<std::string, std::int64_t> definitionClasses_;
    std::int64_t counter_ = 1;
};

}  // namespace

FileLayout WalkFigureFile(std::span<const std::uint8_t> bytes) { return Walk(bytes).Run(); }

std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at > bytes.size()) return 0;
    ByteReader in(bytes.subspan(at));
    return in.U32();
}

}  // namespace morvane
