#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/imagelib/library_ids.h"

namespace tarnwick {

// A point of the paint area at zoom 1, where a cell is 48 x 32 pixels.
struct MapPoint {
  std::int64_t X = 0;
  std::int64_t Y = 0;
};

// The paint-area pixel of a map coordinate at a zoom: rounded down, which for the cells (never
// left of or above the map) is the truncation of the cell geometry. Held far inside 64 bits.
// Every picture drawn asks for four, so the usual case is a single conversion.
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

// How large a text the canvas may write on the map, in pixels: how far a label reaches from
// the point it is written at.
struct LabelSize {
  int Width = 0;
  int Height = 0;
};

// Where the map renderer draws. Coordinates are paint-area pixels; an implementation maps
// them to its own pixels and clips. Image numbers a library does not hold draw nothing.
class Canvas {
 public:
  virtual ~Canvas() = default;

  // Opaque, top-left corner at (x, y), image size times zoom (rounded half to even).
  virtual void DrawScaled(int library, int x, int y, int image, double zoom) = 0;
  // Black left out; (x, y) is the top-left corner, or the bottom-left when !topAnchored.
  virtual void DrawScaledTransparent(int library, int x, int y, int image, double zoom, bool topAnchored) = 0;

  // The map's pictures: image n with its top-left (or, !topAnchored, bottom-left) corner on a
  // map point, covering the pixels from that point's pixel to the pixel of the point where its
  // far edge lies. Both ends are found alike, so pictures that meet on the map meet on screen at
  // every zoom, where a size rounded on its own would leave a column of background between
  // them. A canvas that does not fit pictures draws them at their scaled size from the corner's
  // pixel, as the plain calls above.
  virtual void DrawOnMap(int library, MapPoint corner, int image, double zoom, bool keyed, bool topAnchored) {
    const int x = static_cast<int>(std::clamp<std::int64_t>(MapPixel(corner.X, zoom), INT32_MIN, INT32_MAX));
    const int y = static_cast<int>(std::clamp<std::int64_t>(MapPixel(corner.Y, zoom), INT32_MIN, INT32_MAX));
    if (keyed) {
      DrawScaledTransparent(library, x, y, image, zoom, topAnchored);
    } else {
      DrawScaled(library, x, y, image, zoom);
    }
  }

  // Text in the map's font, on an opaque background of the paint area's colour.
  virtual void DrawText(int x, int y, const std::string& text) = 0;
  // The largest box a map label ("Dx127/255" at most) takes; none for a canvas that writes no text.
  virtual LabelSize LargestLabel() const { return {}; }
  // A one-pixel black line, both ends included.
  virtual void DrawLine(int x0, int y0, int x1, int y1) = 0;
  // The same in a colour 0xAARRGGBB (as surfaces hold pixels). The map draws black lines only:
  // a canvas made for it alone may keep this default, which draws black.
  virtual void DrawColouredLine(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    (void)colour;
    DrawLine(x0, y0, x1, y1);
  }
};

}  // namespace tarnwick
