#include "core/render/picture_reach.h"

#include <algorithm>
#include <cmath>

#include "core/imagelib/image_libraries.h"
#include "core/pixels/blit.h"
#include "core/render/canvas.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

// A picture placed on the map covers at most a pixel more than its scaled size (its two ends are
// truncated apart), so every reach gets that pixel, and one more against rounding.
constexpr std::int64_t FittingSlack = 2;

// The first and last cell whose edge lies within [from, to) pixels, widened by one each way so
// that rounding in the cell positions can never leave one out. A zoom that is no number puts
// every pixel in cell 0.
double CellsOf(double pixel, double cellPixels) {
  const double cells = pixel / cellPixels;
  return std::isnan(cells) ? 0.0 : std::clamp(cells, -1e15, 1e15);
}
std::int64_t CellBelow(double pixel, double cellPixels) {
  return static_cast<std::int64_t>(std::floor(CellsOf(pixel, cellPixels))) - 1;
}
std::int64_t CellAbove(double pixel, double cellPixels) {
  return static_cast<std::int64_t>(std::ceil(CellsOf(pixel, cellPixels))) + 1;
}

std::int64_t Widest(const PictureReach& reach) {
  return std::max({reach.TileWidth, reach.SmallWidth, reach.ObjectWidth, reach.LabelWidth}) + FittingSlack;
}
std::int64_t TallestHanging(const PictureReach& reach) {
  return std::max({reach.TileHeight, reach.SmallHeight, reach.LabelHeight}) + FittingSlack;
}
std::int64_t TallestStanding(const PictureReach& reach) { return reach.ObjectHeight + FittingSlack; }

}  // namespace

PictureReach LibraryReach(ImageLibraries& libraries, double zoom, LabelSize label) {
  const auto scaled = [zoom](int size) { return ScaledSize(size, zoom); };
  PictureReach reach;
  const TQbImages::Size tiles = libraries.Library(LibraryTiles).LargestImageSize();
  const TQbImages::Size small = libraries.Library(LibrarySmTiles).LargestImageSize();
  reach.TileWidth = scaled(tiles.Width);
  reach.TileHeight = scaled(tiles.Height);
  reach.SmallWidth = scaled(small.Width);
  reach.SmallHeight = scaled(small.Height);
  // Width and height are maximised separately, so the two may come from different libraries.
  for (int library = 0; library < ObjectLibraryCount; ++library) {
    const TQbImages::Size objects = libraries.Objects(library).LargestImageSize();
    reach.ObjectWidth = std::max(reach.ObjectWidth, scaled(objects.Width));
    reach.ObjectHeight = std::max(reach.ObjectHeight, scaled(objects.Height));
  }
  // The label size is already in pixels, so the zoom is not applied to it.
  reach.LabelWidth = label.Width;
  reach.LabelHeight = label.Height;
  return reach;
}

CellRange ReachingCells(const PixelRect& pixels, double zoom, const PictureReach& reach) {
  const double cellWidth = CellWidth * zoom;
  const double cellHeight = CellHeight * zoom;
  CellRange cells;
  cells.FirstCol = CellBelow(static_cast<double>(pixels.Left - Widest(reach)), cellWidth);
  // No reach is added here, because nothing is drawn to the left of its cell.
  cells.LastCol = CellAbove(static_cast<double>(pixels.Right), cellWidth);
  // Hanging pictures reach down from rows above. The second term keeps an extra row even when that
  // reach is too short to cross one.
  cells.FirstRow = std::min(CellBelow(static_cast<double>(pixels.Top - TallestHanging(reach)), cellHeight),
                            CellBelow(static_cast<double>(pixels.Top), cellHeight) - 1);
  // Objects rise from their cell's bottom edge, so rows below the pixels can still reach them.
  cells.LastRow = std::max(CellAbove(static_cast<double>(pixels.Bottom), cellHeight),
                           CellAbove(static_cast<double>(pixels.Bottom + TallestStanding(reach)), cellHeight));
  return cells;
}

PixelRect ReachedPixels(const CellRect& cells, double zoom, const PictureReach& reach) {
  // Without this, the slack would give an empty set of cells a non-empty rectangle.
  if (cells.Empty()) return {};
  const auto x = [zoom](std::int64_t col) { return MapPixel(col * CellWidth, zoom); };
  const auto y = [zoom](std::int64_t row) { return MapPixel(row * CellHeight, zoom); };
  PixelRect pixels;
  pixels.Left = x(cells.Left);
  // Right is exclusive, so the last column is Right - 1. If it spans pixels 96 to 144 and the
  // reach is 50, the result is 146.
  pixels.Right = std::max(x(cells.Right), x(std::int64_t{cells.Right} - 1) + Widest(reach));
  // Top + 1 is the bottom edge of the first row, where its objects stand.
  pixels.Top = std::min(y(cells.Top), y(std::int64_t{cells.Top} + 1) - TallestStanding(reach));
  pixels.Bottom = std::max(y(cells.Bottom), y(std::int64_t{cells.Bottom} - 1) + TallestHanging(reach));
  return pixels;
}

}  // namespace tarnwick
