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

bool EndsWithPng(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png";
}

// Rows read from the grid at a time (even, so that every other row stays every other row).
constexpr int BandRows = 64;

// Calls draw(x, y, n) for the cells of `cells` whose x and y are multiples of `step` and whose
// value n is not negative, row by row. The grid is stored column by column: a band of rows is
// read column by column, then drawn row by row, so no copy of the whole map is needed.
template <typename Value, typename Draw>
void DrawRowByRow(const CellRect& cells, int step, const Value& value, const Draw& draw) {
  if (cells.Empty()) return;
  const auto firstOf = [step](std::int32_t from) { return (from + step - 1) / step * step; };
  const int left = firstOf(cells.Left);
  const int width = cells.Right - cells.Left;
  std::vector<std::int32_t> band(static_cast<std::size_t>(width) * BandRows);
  const auto slot = [&](int x, int y, int top) {
    return static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x - cells.Left);
  };
  for (int top = firstOf(cells.Top); top < cells.Bottom; top += BandRows) {
    const int end = std::min(top + BandRows, cells.Bottom);
    for (int x = left; x < cells.Right; x += step)
      for (int y = top; y < end; y += step) band[slot(x, y, top)] = value(x, y);
    for (int y = top; y < end; y += step)
      for (int x = left; x < cells.Right; x += step)
        if (const std::int32_t n = band[slot(x, y, top)]; n >= 0) draw(x, y, n);
  }
}

// Both canvases that can draw the overview: one that decodes what it misses, and a band that
// draws from pictures gathered beforehand (on another thread).
template <typename OverviewCanvas>
void DrawLayers(const MapDocument& doc, OverviewCanvas& canvas, const CellRect& cells) {
  DrawRowByRow(cells, 2, [&](int x, int y) { return doc.GetBackImage(x, y); },  // BackMark: no image
               [&](int x, int y, std::int32_t n) {
                 canvas.DrawScaled(LibraryTiles, OverviewCellWidth * x, OverviewCellHeight * y, n, OverviewZoom);
               });
  DrawRowByRow(cells, 1, [&](int x, int y) { return doc.GetMiddleImage(x, y); },
               [&](int x, int y, std::int32_t n) {
                 canvas.DrawScaledTransparent(LibrarySmTiles, OverviewCellWidth * x, OverviewCellHeight * y, n,
                                              OverviewZoom, true);
               });
  DrawRowByRow(cells, 1, [&](int x, int y) { return doc.GetObjectNumber(x, y); },
               [&](int x, int y, std::int32_t n) {
                 canvas.DrawScaledTransparent(ObjectLibraryId(ObjectLibraryOf(n)), OverviewCellWidth * x,
                                              OverviewCellHeight * (y + 1), ObjectImageOf(n), OverviewZoom, false);
               });
}

}  // namespace

CellRect OverviewCells(const MapDocument& doc) {
  return {0, 0, std::clamp(doc.MapWidth(), 0, MapDocument::MaxMapSize),
          std::clamp(doc.MapHeight(), 0, MapDocument::MaxMapSize)};
}

void DrawOverviewCells(const MapDocument& doc, SurfaceCanvas& canvas, const CellRect& cells) {
  DrawLayers(doc, canvas, cells);
}

void DrawOverviewCells(const MapDocument& doc, SurfaceBand& canvas, const CellRect& cells) {
  DrawLayers(doc, canvas, cells);
}

Surface RenderOverview(const MapDocument& doc, ImageLibraries& libraries) {
  Surface picture;
  RenderOverview(doc, libraries, picture);
  return picture;
}

void RenderOverview(const MapDocument& doc, ImageLibraries& libraries, Surface& picture) {
  const CellRect cells = OverviewCells(doc);
  picture.Resize(cells.Right * OverviewCellWidth, cells.Bottom * OverviewCellHeight, ColourWhite);
  // The cache holds each image once, scaled: the libraries keep nothing decoded.
  ScaledImageCache cache;
  SurfaceCanvas canvas(picture, libraries, cache);
  DrawOverviewCells(doc, canvas, cells);
}

Result WritePicture(const Surface& picture, const std::filesystem::path& path) {
  return EndsWithPng(path) ? WritePngFile(picture, path) : WriteBmpFile(picture, path);
}

Result ExportOverview(const MapDocument& doc, ImageLibraries& libraries, const std::filesystem::path& path) {
  return WritePicture(RenderOverview(doc, libraries), path);
}

}  // namespace tarnwick
