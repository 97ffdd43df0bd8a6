/*
 * Empties a figure, as every load does first, and counts its used block definitions.
 */
#include "jww/jws_figure.h"

#include <algorithm>

namespace morvane {

void JwsFigure::Clear() {
    ClearEntities();
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<JwwLayerGroup>().swap(layerGroups);
    std::vector<JwwBlockDefinition>().swap(blockDefs);
    signature.clear();
    version = 0;
    basePointX = basePointY = 0;
    headerInts.fill(0);
    headerReals.fill(0);
    extentMinX = extentMinY = extentMaxX = extentMaxY = 0;
    trailingBytes.clear();
}

std::size_t JwsFigure::UsedBlockCount() const {
    // Counts flags set by MarkUsedBlocks, so later changes to insertions do not show until it runs
    // again.
    return static_cast<std::size_t>(
        std::count_if(blockDefs.begin(), blockDefs.end(), [](const JwwBlockDefinition& def) { return def.used != 0; }));
}

}  // namespace morvane
