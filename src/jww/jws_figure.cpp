#include "jww/jws_figure.h"

namespace morvane {

void JwsFigure::Clear() {
    ClearEntities();
    layerGroups.clear();
    blockDefs.clear();
    blockTree.clear();
    blockTreeCount = 0;
    signature.clear();
    version = 0;
    basePointX = basePointY = 0;
    headerInts.fill(0);
    headerReals.fill(0);
    extentMinX = extentMinY = extentMaxX = extentMaxY = 0;
    blockDefCount = 0;
    usedBlockCount = 0;
    trailingBytes.clear();
}

void JwsFigure::ClearAll() {
    for (auto& def : blockDefs) def.ClearEntities();
    Clear();
}

}  // namespace morvane
