#pragma once

#include <filesystem>
#include <string>

#include "core/pixels/surface.h"
#include "core/util/result.h"

namespace tarnwick {

class ImageLibraries;
class MapDocument;

// The overview picture: every cell drawn at 1/8 of its size (6 x 4 pixels) on white, big
// tiles, then small tiles, then objects bottom-anchored on their cell, each layer over the
// whole map before the next.
Surface RenderOverview(const MapDocument& doc, ImageLibraries& libraries);
// The same into a picture that is resized and reused (no fresh memory for repeated exports).
void RenderOverview(const MapDocument& doc, ImageLibraries& libraries, Surface& picture);

// Renders and writes the picture ("map.bmp" by the editor): PNG when the name ends in ".png",
// otherwise a 24-bit BMP, through a temporary file and a rename, so a failure leaves an earlier
// file intact.
Result ExportOverview(const MapDocument& doc, ImageLibraries& libraries, const std::filesystem::path& path);

// Writes a rendered picture the same way.
Result WritePicture(const Surface& picture, const std::filesystem::path& path);

}  // namespace tarnwick
