/*
 * Sizes and fills the pixel block; negative dimensions count as zero, and the pixel count is
 * multiplied as size_t, not int.
 */
#include "core/pixels/surface.h"

#include <algorithm>

namespace tarnwick {

Surface::Surface(int width, int height, std::uint32_t fill) { Resize(width, height, fill); }

void Surface::Resize(int width, int height, std::uint32_t fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

void Surface::Fill(std::uint32_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

}  // namespace tarnwick
