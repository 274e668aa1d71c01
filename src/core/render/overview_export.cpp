#include "core/render/overview_export.h"

#include <algorithm>
#include <cctype>

#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/bmp_writer.h"
#include "core/render/png_writer.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"

namespace tarnwick {

namespace {

constexpr double OverviewZoom = 0.125;
constexpr int CellWidth = 6;
constexpr int CellHeight = 4;

bool EndsWithPng(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png";
}

}  // namespace

Surface RenderOverview(const MapDocument& doc, ImageLibraries& libraries) {
  const int width = std::clamp(doc.MapWidth, 0, MapDocument::MaxMapSize);
  const int height = std::clamp(doc.MapHeight, 0, MapDocument::MaxMapSize);
  Surface picture(width * CellWidth, height * CellHeight, ColourWhite);
  // The cache holds each image once, scaled: the libraries keep nothing decoded.
  ScaledImageCache cache;
  SurfaceCanvas canvas(picture, libraries, cache);

  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (x % 2 != 0 || y % 2 != 0) continue;
      const std::int32_t n = doc.GetBackImage(x, y);  // BackMark makes it name no image
      if (n >= 0) canvas.DrawScaled(LibraryTiles, CellWidth * x, CellHeight * y, n, OverviewZoom);
    }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::int32_t n = doc.GetMiddleImage(x, y);
      if (n >= 0) canvas.DrawScaledTransparent(LibrarySmTiles, CellWidth * x, CellHeight * y, n, OverviewZoom, true);
    }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::int32_t n = doc.GetObjectNumber(x, y);
      if (n >= 0)
        canvas.DrawScaledTransparent(ObjectLibraryId(ObjectLibraryOf(n)), CellWidth * x, CellHeight * (y + 1),
                                     n % ObjectNumberMultiplier, OverviewZoom, false);
    }
  return picture;
}

bool WritePicture(const Surface& picture, const std::filesystem::path& path, std::string* reason) {
  return EndsWithPng(path) ? WritePngFile(picture, path, reason) : WriteBmpFile(picture, path, reason);
}

bool ExportOverview(const MapDocument& doc, ImageLibraries& libraries, const std::filesystem::path& path,
                    std::string* reason) {
  return WritePicture(RenderOverview(doc, libraries), path, reason);
}

}  // namespace tarnwick
