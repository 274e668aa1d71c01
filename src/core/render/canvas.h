#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/imagelib/library_ids.h"
#include "core/render/picture_extent.h"

namespace tarnwick {

class ImageLibraries;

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
  // map point, covering the pixels PictureExtent gives. A canvas that does not fit pictures draws
  // them at their scaled size from the corner's pixel, as the plain calls above.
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
  // The libraries whose pictures the canvas draws, for how far they reach; null when it knows
  // none (then only cells whose own area is seen are drawn).
  virtual ImageLibraries* PictureLibraries() { return nullptr; }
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
