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

class StampingCanvas : public SurfaceCanvas {
 public:
  using SurfaceCanvas::SurfaceCanvas;

  void DrawText(int x, int y, const std::string& text) override {
    calls.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + text);
    const auto colour = static_cast<std::uint32_t>(0xFF000000u | (std::hash<std::string>{}(text) & 0xFFFFFFu) | 1u);
    for (int dy = 0; dy < 6; ++dy) {
      for (int dx = 0; dx < 11; ++dx) {
        const int px = x - OriginX() + dx, py = y - OriginY() + dy;
        if (px >= Clip().Left && py >= Clip().Top && px < Clip().Right && py < Clip().Bottom)
          Target().Row(py)[px] = colour;
      }
    }
  }
  LabelSize LargestLabel() const override { return {11, 6}; }

  std::vector<std::string> calls;
};

}  // namespace tarnwick::testing
