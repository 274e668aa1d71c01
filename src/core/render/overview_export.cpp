#include "core/render/overview_export.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/bmp_writer.h"
#include "core/render/png_writer.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"

namespace tarnwick {

namespace {

// Each cell at an eighth of its size: 6 x 4 pixels.
constexpr double OverviewZoom = 0.125;
constexpr int OverviewCellWidth = 6;
constexpr int OverviewCellHeight = 4;

bool EndsWithPng(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png";
}

}  // namespace

Surface RenderOverview(const MapDocument& doc, ImageLibraries& libraries) {
  Surface picture;
  RenderOverview(doc, libraries, picture);
  return picture;
}

void RenderOverview(const MapDocument& doc, ImageLibraries& libraries, Surface& picture) {
  const int width = std::clamp(doc.MapWidth, 0, MapDocument::MaxMapSize);
  const int height = std::clamp(doc.MapHeight, 0, MapDocument::MaxMapSize);
  picture.Resize(width * OverviewCellWidth, height * OverviewCellHeight, ColourWhite);
  // The cache holds each image once, scaled: the libraries keep nothing decoded.
  ScaledImageCache cache;
  SurfaceCanvas canvas(picture, libraries, cache);

  // The grid is stored column by column; read it that way once, then draw row by row.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::int32_t> back(count), middle(count), objects(count);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      back[at] = doc.GetBackImage(x, y);  // BackMark makes it name no image
      middle[at] = doc.GetMiddleImage(x, y);
      objects[at] = doc.GetObjectNumber(x, y);
    }

  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2) {
      const std::int32_t n = back[static_cast<std::size_t>(y) * width + x];
      if (n >= 0) canvas.DrawScaled(LibraryTiles, OverviewCellWidth * x, OverviewCellHeight * y, n, OverviewZoom);
    }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::int32_t n = middle[static_cast<std::size_t>(y) * width + x];
      if (n >= 0) canvas.DrawScaledTransparent(LibrarySmTiles, OverviewCellWidth * x, OverviewCellHeight * y, n, OverviewZoom, true);
    }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::int32_t n = objects[static_cast<std::size_t>(y) * width + x];
      if (n >= 0)
        canvas.DrawScaledTransparent(ObjectLibraryId(ObjectLibraryOf(n)), OverviewCellWidth * x, OverviewCellHeight * (y + 1),
                                     ObjectImageOf(n), OverviewZoom, false);
    }
}

Result WritePicture(const Surface& picture, const std::filesystem::path& path) {
  return EndsWithPng(path) ? WritePngFile(picture, path) : WriteBmpFile(picture, path);
}

Result ExportOverview(const MapDocument& doc, ImageLibraries& libraries, const std::filesystem::path& path) {
  return WritePicture(RenderOverview(doc, libraries), path);
}

}  // namespace tarnwick
