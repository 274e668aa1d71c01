#pragma once

// Where a picture placed on the map lies on the paint area, at any zoom: the one rule the view,
// its tiles, the cursor preview, the overview and the export all place pictures by.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/pixels/blit.h"
#include "core/util/map_units.h"

namespace tarnwick {

// A point of the paint area at zoom 1, where a cell is 48 x 32 pixels.
struct MapPoint {
  std::int64_t X = 0;
  std::int64_t Y = 0;
};

// The paint-area pixel of a map coordinate at a zoom: rounded down, which for the cells (never
// left of or above the map) is the truncation of the cell geometry. Held far inside 64 bits.
inline std::int64_t MapPixel(std::int64_t mapCoordinate, double zoom) {
  constexpr std::int64_t Limit = 1'000'000'000'000'000;
  const double pixel = static_cast<double>(mapCoordinate) * zoom;
  if (pixel >= 0 && pixel < static_cast<double>(Limit)) return static_cast<std::int64_t>(pixel);
  if (std::isnan(pixel)) return 0;
  if (pixel <= -static_cast<double>(Limit)) return -Limit;
  if (pixel >= static_cast<double>(Limit)) return Limit;
  const auto truncated = static_cast<std::int64_t>(pixel);
  return static_cast<double>(truncated) > pixel ? truncated - 1 : truncated;
}

// Paint-area pixels [Left, Right) x [Top, Bottom).
struct PixelRect {
  std::int64_t Left = 0;
  std::int64_t Top = 0;
  std::int64_t Right = 0;
  std::int64_t Bottom = 0;
  bool Empty() const { return Left >= Right || Top >= Bottom; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A picture hangs from the top-left corner of its cell (tiles, marks) or stands on the
// bottom-left one (objects).
enum class PictureAnchor : std::uint8_t { TopLeft, BottomLeft };

// How far a picture's sides reach. A side a whole number of cells long ends on the cell edge it
// reaches, so that pictures that meet on the map meet on screen at every zoom; any other side is
// its size times the zoom, rounded (ScaledSize), from the corner's pixel.
struct PictureSides {
  std::int64_t Width = 0;  // scaled
  std::int64_t Height = 0;
  int Cols = 0;  // whole cells across, or 0
  int Rows = 0;  // whole cells down, or 0

  // From the picture's size in its library and the size it is drawn at.
  static PictureSides Of(int sourceWidth, int sourceHeight, std::int64_t scaledWidth, std::int64_t scaledHeight) {
    // A picture without a size of its own (or one no drawing gives) covers nothing.
    if (scaledWidth <= 0 || scaledHeight <= 0) return {};
    return {scaledWidth, scaledHeight, WholeCells(sourceWidth, CellWidth), WholeCells(sourceHeight, CellHeight)};
  }
  static PictureSides Of(int sourceWidth, int sourceHeight, double zoom) {
    return Of(sourceWidth, sourceHeight, ScaledSize(sourceWidth, zoom), ScaledSize(sourceHeight, zoom));
  }
  bool Empty() const { return Width <= 0 || Height <= 0; }

 private:
  static int WholeCells(int size, int cellSize) { return size > 0 && size % cellSize == 0 ? size / cellSize : 0; }
};

// The pixels a picture covers, from its corner's pixel (x, y) and `edgeX(k)` / `edgeY(k)`, the
// pixels of the cell edges k columns right of the corner and k rows below it (k < 0: above).
// The drawing loops pass edges they have worked out once for a whole frame.
template <typename EdgeX, typename EdgeY>
[[gnu::always_inline]] inline PixelRect PlacePicture(std::int64_t x, std::int64_t y, PictureAnchor anchor,
                                                     const PictureSides& sides, EdgeX edgeX, EdgeY edgeY) {
  const std::int64_t right = sides.Cols != 0 ? edgeX(sides.Cols) : x + sides.Width;
  if (anchor == PictureAnchor::TopLeft) return {x, y, right, sides.Rows != 0 ? edgeY(sides.Rows) : y + sides.Height};
  return {x, sides.Rows != 0 ? edgeY(-sides.Rows) : y - sides.Height, right, y};
}

// The same for a corner on the map, everything worked out at the zoom.
inline PixelRect PictureExtent(MapPoint corner, PictureAnchor anchor, const PictureSides& sides, double zoom) {
  return PlacePicture(
      MapPixel(corner.X, zoom), MapPixel(corner.Y, zoom), anchor, sides,
      [&](int k) { return MapPixel(corner.X + std::int64_t{k} * CellWidth, zoom); },
      [&](int k) { return MapPixel(corner.Y + std::int64_t{k} * CellHeight, zoom); });
}

// Cells [col, col + cols) x [row, row + rows) on the paint area: from their first corner to
// their far edges, as a picture that covers them exactly.
inline PixelRect CellsExtent(std::int64_t col, std::int64_t row, std::int64_t cols, std::int64_t rows, double zoom) {
  return {MapPixel(col * CellWidth, zoom), MapPixel(row * CellHeight, zoom), MapPixel((col + cols) * CellWidth, zoom),
          MapPixel((row + rows) * CellHeight, zoom)};
}

}  // namespace tarnwick
