#pragma once

// A surface canvas that stamps text as a small block whose colour depends on the text, so that a
// label drawn out of place, or out of order with the images around it, shows in the pixels. The
// calls are kept too.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/render/surface_canvas.h"

namespace tarnwick::testing {

// The stamp of a text at paint-area point (x, y) on a surface whose pixel (0, 0) lies at
// (originX, originY), inside `clip`.
inline void StampText(Surface& surface, const ClipRect& clip, int originX, int originY, int x, int y,
                      const std::string& text) {
  const auto colour = static_cast<std::uint32_t>(0xFF000000u | (std::hash<std::string>{}(text) & 0xFFFFFFu) | 1u);
  for (int dy = 0; dy < 6; ++dy) {
    for (int dx = 0; dx < 11; ++dx) {
      const int px = x - originX + dx, py = y - originY + dy;
      if (px >= clip.Left && py >= clip.Top && px < clip.Right && py < clip.Bottom) surface.Row(py)[px] = colour;
    }
  }
}
inline constexpr LabelSize StampSize{11, 6};

class StampingCanvas : public SurfaceCanvas {
 public:
  using SurfaceCanvas::SurfaceCanvas;

  void DrawText(int x, int y, const std::string& text) override {
    calls.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + text);
    StampText(Target(), Clip(), OriginX(), OriginY(), x, y, text);
  }
  LabelSize LargestLabel() const override { return StampSize; }

  std::vector<std::string> calls;
};

}  // namespace tarnwick::testing
