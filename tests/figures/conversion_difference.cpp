/*
 * Compares a figure file with its conversion and says in words where they first differ in a way
 * the conversion is not meant to cause; an empty string means no such difference. Expected changes
 * are curve attributes written as 1, renumbered blocks and the loss of block definitions that the
 * main list does not reach. ConversionDifference() walks both files into layouts of offsets, works
 * out which definitions are reached and under which numbers, and then compares object by object.
 * UnstampedPlace() takes one file and finds the first curve attribute that is not 1.
 */
#include "figures/conversion_difference.h"

#include <algorithm>
#include <map>
#include <vector>

#include "common/byte_reader.h"
#include "figures/figure_file_layout.h"

namespace morvane {

namespace {

std::int32_t I32At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(U32At(bytes, at));
}

// The fields of an attribute header: offset in the header, size, name.
struct HeaderField {
    std::size_t at;
    std::size_t size;
    const char* name;
};

// Without the pen width the fields fill 13 bytes, with it 15; layer, layer group and flags then
// move from 7, 9 and 11 to 9, 11 and 13. The fields follow each other without gaps.
std::vector<HeaderField> HeaderFields(std::size_t headerSize) {
    const bool wide = headerSize == 15;
    std::vector<HeaderField> fields = {{0, 4, "curve attribute"}, {4, 1, "pen style"}, {5, 2, "pen colour"}};
    if (wide) fields.push_back({7, 2, "pen width"});
    const std::size_t after = wide ? 9 : 7;
    fields.push_back({after, 2, "layer"});
    fields.push_back({after + 2, 2, "layer group"});
    fields.push_back({after + 4, 2, "flags"});
    return fields;
}

std::uint32_t ValueAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
    // subspan() needs an offset within the span. The value only goes into a message, so 0 will do
    // beyond the end.
    if (at > bytes.size()) return 0;
    ByteReader in(bytes.subspan(at));
    return size == 1 ? in.U8() : size == 2 ? in.U16() : in.U32();
}

// Keeps views of both files, whose bytes must outlive it. A step that finds a difference stores
// the message in first_ and returns true, which ends the run.
class Comparison {
public:
    Comparison(std::span<const std::uint8_t> source, std::span<const std::uint8_t> converted)
        : source_(source), converted_(converted) {}

    std::string Run() {
        s_ = WalkFigureFile(source_);
        if (!s_.failure.empty()) return "the source cannot be walked: " + s_.failure;
        c_ = WalkFigureFile(converted_);
        if (!c_.failure.empty()) return "the result cannot be walked: " + c_.failure;
        if (s_.version != c_.version) {
            return "written at version " + std::to_string(c_.version) + ", the source's is " +
                   std::to_string(s_.version);
        }
        // The order matters: Reach() reports no difference and returns false, but it fills
        // reached_ and writtenNumber_, which Objects() and Definitions() depend on. The chain
        // stops at the first step that returns true, so no later message replaces the one in
        // first_.
        if (Header() || Reach() || Objects(s_.entities, c_.entities, "entity", "") || Definitions() || Schemas() ||
            Tail()) {
            return first_;
        }
        return {};
    }

private:
    bool Differs(std::string what) {
        first_ = std::move(what);
        return true;
    }

    bool Header() {
        for (std::size_t i = 0; i < kFileHeaderSize; ++i) {
            if (source_[i] == converted_[i]) continue;
            const char* part = i < 7 ? "signature" : i < 200 ? "filler" : "values";
            return Differs("header byte " + std::to_string(i) + " (" + part + ") written as " +
                           std::to_string(converted_[i]) + ", the source has " + std::to_string(source_[i]));
        }
        return false;
    }

    // The definitions the main list's insertions reach, each by the first definition of its
    // number, and the number each is written under.
    bool Reach() {
        // Runs backwards so that the first definition of a number is the last to be stored: of two
        // numbered 7 at indices 0 and 1, index 0 remains.
        for (std::size_t d = s_.definitions.size(); d-- > 0;) firstByNumber_[Number(s_.definitions[d])] = d;
        reached_.assign(s_.definitions.size(), false);
        std::vector<std::size_t> pending;
        const auto reach = [&](const std::vector<FileObject>& objects) {
            for (const FileObject& o : objects) {
                // Offset 0 lies in the file header, so it can stand for an object without a block
                // number.
                if (o.numberAt == 0) continue;
                const auto found = firstByNumber_.find(I32At(source_, o.numberAt));
                // Passing over a definition already reached ends cycles and puts each one in
                // pending at most once.
                if (found == firstByNumber_.end() || reached_[found->second]) continue;
                reached_[found->second] = true;
                pending.push_back(found->second);
            }
        };
        reach(s_.entities);
        // An index, not a range: reach appends to the list it walks.
        for (std::size_t at = 0; at < pending.size(); ++at) {  // NOLINT(modernize-loop-convert)
            reach(s_.definitions[pending[at]].entities);
        }
        std::int32_t next = 0;
        // Numbers go by position in the source, not by the order of reaching: with definitions 0,
        // 2 and 3 reached, they are written as 0, 1 and 2.
        for (std::size_t d = 0; d < reached_.size(); ++d) {
            if (reached_[d]) writtenNumber_[d] = next++;
        }
        return false;
    }

    std::int32_t Number(const FileObject& o) const { return I32At(source_, o.numberAt); }

    // What a block number of the source is written as.
    std::int32_t WrittenNumber(std::int32_t number) const {
        const auto found = firstByNumber_.find(number);
        // An insertion whose number has no definition is expected to be written with 0.
        if (found == firstByNumber_.end()) return 0;
        const auto written = writtenNumber_.find(found->second);
        return written == writtenNumber_.end() ? number : written->second;
    }

    bool Objects(const std::vector<FileObject>& s, const std::vector<FileObject>& c, const std::string& noun,
                 const std::string& of) {
        // The counts come first: equal sizes make c[i] valid below, and a lost entity is reported
        // as such, not as a mismatch of the ones that move up.
        if (s.size() != c.size()) {
            return Differs(std::to_string(c.size()) + " " + noun + "s written" + of + ", the source has " +
                           std::to_string(s.size()));
        }
        for (std::size_t i = 0; i < s.size(); ++i) {
            const std::string where = noun + " " + std::to_string(i + 1) + " of " + std::to_string(s.size()) + of;
            if (Object(s[i], c[i], where)) return true;
        }
        return false;
    }

    // One object: the same class and the same bytes, but for its curve attributes (1) and its
    // block number (renumbered).
    bool Object(const FileObject& s, const FileObject& c, const std::string& where) {
        const std::string named = where + " (" + s.className + ")";
        if (s.className != c.className) return Differs(named + ": written as a " + c.className);
        const bool numbered = s.numberAt != 0;
        // The number's place is compared from the object's begin, since dropped definitions shift
        // the file offsets of what follows.
        if (s.headers.size() != c.headers.size() || numbered != (c.numberAt != 0) ||
            (numbered && c.numberAt - c.begin != s.numberAt - s.begin)) {
            return Differs(named + ": its layout changed");
        }
        for (const std::size_t h : c.headers) {
            if (const std::uint32_t curve = U32At(converted_, h); curve != 1) {
                return Differs(named + ": curve attribute written as " + std::to_string(curve));
            }
        }
        if (numbered) {
            const std::int32_t expected = WrittenNumber(Number(s));
            const std::int32_t written = I32At(converted_, c.numberAt);
            if (written != expected) {
                return Differs(named + ": block number " + std::to_string(Number(s)) + " written as " +
                               std::to_string(written) + ", expected " + std::to_string(expected));
            }
        }
        // The common part is compared before the lengths, so that a changed field is named even if
        // the object also grew or shrank.
        const std::size_t length = std::min(s.end - s.begin, c.end - c.begin);
        for (std::size_t k = 0; k < length; ++k) {
            if (Patched(s, k)) continue;
            if (source_[s.begin + k] != converted_[c.begin + k]) return Differs(named + ": " + Where(s, c, k));
        }
        if (s.end - s.begin != c.end - c.begin) {
            return Differs(named + ": " + std::to_string(c.end - c.begin) + " bytes written, the source has " +
                           std::to_string(s.end - s.begin));
        }
        return false;
    }

    // Body byte k lies in a field the conversion changes.
    bool Patched(const FileObject& o, std::size_t k) const {
        // k counts from the object's begin, the header and number offsets from the start of the
        // file. With begin 100 and a header at 100, k from 0 to 3 is skipped. Object() checks
        // these fields by value before it compares bytes.
        const std::size_t at = o.begin + k;
        for (const std::size_t h : o.headers) {
            if (at >= h && at < h + 4) return true;
        }
        return o.numberAt != 0 && at >= o.numberAt && at < o.numberAt + 4;
    }

    // Names the field of body byte k, with both values when it is an attribute.
    std::string Where(const FileObject& s, const FileObject& c, std::size_t k) const {
        for (std::size_t i = 0; i < s.headers.size(); ++i) {
            // Made relative to the body like k, so that k - h is the place in the header. With h =
            // 0 and k = 6 the pen colour, 2 bytes at 5, is found and its whole value reported.
            const std::size_t h = s.headers[i] - s.begin;
            if (k < h || k >= h + s_.headerSize) continue;
            for (const HeaderField& f : HeaderFields(s_.headerSize)) {
                if (k - h < f.at || k - h >= f.at + f.size) continue;
                const std::string part = s.headers.size() > 1 ? " of attribute header " + std::to_string(i + 1) : "";
                return f.name + part + " " + std::to_string(ValueAt(source_, s.begin + h + f.at, f.size)) +
                       " written as " + std::to_string(ValueAt(converted_, c.begin + h + f.at, f.size));
            }
        }
        return "byte " + std::to_string(k) + " of its body (offset " + std::to_string(s.begin + k) +
               " of the source) written as " + std::to_string(converted_[c.begin + k]) + ", the source has " +
               std::to_string(source_[s.begin + k]);
    }

    bool Definitions() {
        // Source order, the same in which Reach() gave out the numbers, so the entry at d should
        // be the definition written as number d.
        std::vector<const FileObject*> expected;
        for (std::size_t d = 0; d < s_.definitions.size(); ++d) {
            if (reached_[d]) expected.push_back(&s_.definitions[d]);
        }
        if (expected.size() != c_.definitions.size()) {
            return Differs(std::to_string(c_.definitions.size()) + " block definitions written, " +
                           std::to_string(expected.size()) + " of the source's " +
                           std::to_string(s_.definitions.size()) + " are reached");
        }
        for (std::size_t d = 0; d < expected.size(); ++d) {
            const FileObject& s = *expected[d];
            const std::string where = "block definition " + std::to_string(d + 1) + " of " +
                                      std::to_string(expected.size()) + " (number " + std::to_string(Number(s)) +
                                      " in the source)";
            if (Object(s, c_.definitions[d], where)) return true;
            if (Objects(s.entities, c_.definitions[d].entities, "entity", " of " + where)) return true;
        }
        return false;
    }

    // A class found in one file alone passes here: one missing from the result may have belonged
    // to dropped definitions.
    bool Schemas() {
        for (const auto& [name, schema] : c_.schemas) {
            const auto source = s_.schemas.find(name);
            if (source != s_.schemas.end() && source->second != schema) {
                return Differs("class " + name + " written with schema number " + std::to_string(schema) +
                               ", the source has " + std::to_string(source->second));
            }
        }
        return false;
    }

    bool Tail() {
        const auto s = source_.subspan(s_.tail);
        const auto c = converted_.subspan(c_.tail);
        // With both ends given, std::equal also takes unequal lengths as a difference and does not
        // read past the shorter tail.
        if (std::equal(s.begin(), s.end(), c.begin(), c.end())) return false;
        return Differs(std::to_string(c.size()) + " bytes written after the last block definition, the source has " +
                       std::to_string(s.size()) + (s.size() == c.size() ? " (different ones)" : ""));
    }

    std::span<const std::uint8_t> source_;
    std::span<const std::uint8_t> converted_;
    // Offsets in s_ are places in source_, those in c_ places in converted_; after a dropped
    // definition the two no longer agree.
    FileLayout s_;
    FileLayout c_;
    std::map<std::int32_t, std::size_t> firstByNumber_;
    std::vector<bool> reached_;
    std::map<std::size_t, std::int32_t> writtenNumber_;  // by source definition
    std::string first_;
};

// Names the first object found by its place in the list, counted from 1; the result is empty if
// the curve attributes are all 1.
std::string UnstampedIn(std::span<const std::uint8_t> file, const std::vector<FileObject>& objects,
                        const std::string& of) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        for (const std::size_t h : objects[i].headers) {
            if (const std::uint32_t curve = U32At(file, h); curve != 1) {
                return objects[i].className + " " + std::to_string(i + 1) + of + " has curve attribute " +
                       std::to_string(curve);
            }
        }
    }
    return {};
}

}  // namespace

std::string ConversionDifference(std::span<const std::uint8_t> source, std::span<const std::uint8_t> converted) {
    return Comparison(source, converted).Run();
}

std::string UnstampedPlace(std::span<const std::uint8_t> file) {
    const FileLayout layout = WalkFigureFile(file);
    if (!layout.failure.empty()) return "cannot be walked: " + layout.failure;
    std::string place = UnstampedIn(file, layout.entities, " of the main list");
    // Goes on only while nothing has been found. A definition's own header is looked at before its
    // entities.
    for (std::size_t d = 0; d < layout.definitions.size() && place.empty(); ++d) {
        const std::string of = " of block definition " + std::to_string(d + 1);
        // A list of one lets UnstampedIn() check the definition itself; its message then gives 1
        // as the place in that list.
        place = UnstampedIn(file, {layout.definitions[d]}, of);
        if (place.empty()) place = UnstampedIn(file, layout.definitions[d].entities, of);
    }
    return place;
}

}  // namespace morvane
