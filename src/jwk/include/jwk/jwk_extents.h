#pragma once
// Growing an axis-parallel box point by point, for the extents of a DOS figure. Each point is
// divided by the figure's scale first; the box never leaves -100000000 ... 100000000.
namespace morvane {

// The box becomes the single point (x / scale, y / scale), clamped.
void InitExtents(double& minX, double& minY, double& maxX, double& maxY, double x, double y, double scale);

// The box grows to hold (x / scale, y / scale), then is clamped.
void AddExtentPoint(double& minX, double& minY, double& maxX, double& maxY, double x, double y, double scale);

}  // namespace morvane
