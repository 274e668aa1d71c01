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

// Rows read from the grid at a time (even, so that every other row stays every other row).
constexpr int BandRows = 64;

// Calls draw(x, y, n) for the cells whose x and y are multiples of `step` and whose value n is
// not negative, row by row. The grid is stored column by column: a band of rows is read column
// by column, then drawn row by row, so no copy of the whole map is needed.
template <typename Value, typename Draw>
void DrawRowByRow(int width, int height, int step, const Value& value, const Draw& draw) {
  std::vector<std::int32_t> band(static_cast<std::size_t>(width) * BandRows);
  for (int top = 0; top < height; top += BandRows) {
    const int end = std::min(top + BandRows, height);
    for (int x = 0; x < width; x += step)
      for (int y = top; y < end; y += step) band[static_cast<std::size_t>(y - top) * width + x] = value(x, y);
    for (int y = top; y < end; y += step)
      for (int x = 0; x < width; x += step)
        if (const std::int32_t n = band[static_cast<std::size_t>(y - top) * width + x]; n >= 0) draw(x, y, n);
  }
}

}  // namespace

Surface RenderOverview(const MapDocument& doc, ImageLibraries& libraries) {
  Surface picture;
  RenderOverview(doc, libraries, picture);
  return picture;
}

void RenderOverview(const MapDocument& doc, ImageLibraries& libraries, Surface& picture) {
  const int width = std::clamp(doc.MapWidth(), 0, MapDocument::MaxMapSize);
  const int height = std::clamp(doc.MapHeight(), 0, MapDocument::MaxMapSize);
  picture.Resize(width * OverviewCellWidth, height * OverviewCellHeight, ColourWhite);
  // The cache holds each image once, scaled: the libraries keep nothing decoded.
  ScaledImageCache cache;
  SurfaceCanvas canvas(picture, libraries, cache);

  DrawRowByRow(width, height, 2, [&](int x, int y) { return doc.GetBackImage(x, y); },  // BackMark: no image
               [&](int x, int y, std::int32_t n) {
                 canvas.DrawScaled(LibraryTiles, OverviewCellWidth * x, OverviewCellHeight * y, n, OverviewZoom);
               });
  DrawRowByRow(width, height, 1, [&](int x, int y) { return doc.GetMiddleImage(x, y); },
               [&](int x, int y, std::int32_t n) {
                 canvas.DrawScaledTransparent(LibrarySmTiles, OverviewCellWidth * x, OverviewCellHeight * y, n,
                                              OverviewZoom, true);
               });
  DrawRowByRow(width, height, 1, [&](int x, int y) { return doc.GetObjectNumber(x, y); },
               [&](int x, int y, std::int32_t n) {
                 canvas.DrawScaledTransparent(ObjectLibraryId(ObjectLibraryOf(n)), OverviewCellWidth * x,
                                              OverviewCellHeight * (y + 1), ObjectImageOf(n), OverviewZoom, false);
               });
}

Result WritePicture(const Surface& picture, const std::filesystem::path& path) {
  return EndsWithPng(path) ? WritePngFile(picture, path) : WriteBmpFile(picture, path);
}

Result ExportOverview(const MapDocument& doc, ImageLibraries& libraries, const std::filesystem::path& path) {
  return WritePicture(RenderOverview(doc, libraries), path);
}

}  // namespace tarnwick
