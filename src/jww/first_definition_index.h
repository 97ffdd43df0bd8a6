#pragma once
// The first block definition of each number, which is the one an insertion of that number
// reaches. A sorted list of (number, position) pairs: 8 bytes a definition, where a hash map
// took about 60, more than an empty definition takes in its file.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "jww/jww_records.h"

namespace morvane {

class FirstDefinitionIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Bytes it takes for each definition, for the reader's memory budget.
    static constexpr std::size_t kBytesPerDefinition = sizeof(std::pair<std::int32_t, std::uint32_t>);

    explicit FirstDefinitionIndex(const std::vector<JwwBlockDefinition>& defs) {
        entries_.reserve(defs.size());
        for (std::size_t i = 0; i < defs.size(); ++i) {
            entries_.emplace_back(defs[i].number.value(), static_cast<std::uint32_t>(i));
        }
        std::sort(entries_.begin(), entries_.end());  // by number, then position: the first comes first
    }

    // The position of the first definition with this number, or kNone.
    std::size_t Find(std::int32_t number) const {
        const auto at = std::lower_bound(entries_.begin(), entries_.end(), std::pair{number, std::uint32_t{0}});
        return at != entries_.end() && at->first == number ? at->second : kNone;
    }

private:
    std::vector<std::pair<std::int32_t, std::uint32_t>> entries_;
};

}  // namespace morvane
