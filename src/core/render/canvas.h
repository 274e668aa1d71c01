#pragma once

#include <cstdint>
#include <string>

#include "core/imagelib/library_ids.h"

namespace tarnwick {

// Where the map renderer draws. Coordinates are paint-area pixels; an implementation maps
// them to its own pixels and clips. Image numbers a library does not hold draw nothing.
class Canvas {
 public:
  virtual ~Canvas() = default;

  // Opaque, top-left corner at (x, y), image size times zoom (rounded half to even).
  virtual void DrawScaled(int library, int x, int y, int image, double zoom) = 0;
  // Black left out; (x, y) is the top-left corner, or the bottom-left when !topAnchored.
  virtual void DrawScaledTransparent(int library, int x, int y, int image, double zoom, bool topAnchored) = 0;
  // Text in the map's font, on an opaque background of the paint area's colour.
  virtual void DrawText(int x, int y, const std::string& text) = 0;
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
