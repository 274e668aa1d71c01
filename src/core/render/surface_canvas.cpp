#include "core/render/surface_canvas.h"

#include <algorithm>
#include <cstdlib>

#include "core/render/scaled_image_cache.h"

namespace tarnwick {

SurfaceCanvas::SurfaceCanvas(Surface& surface, ImageLibraries& libraries, ScaledImageCache& cache, int originX,
                             int originY)
    : surface_(surface),
      libraries_(libraries),
      cache_(cache),
      originX_(originX),
      originY_(originY),
      clip_(FullClip(surface)) {}

void SurfaceCanvas::SetOrigin(int originX, int originY) {
  originX_ = originX;
  originY_ = originY;
}

void SurfaceCanvas::SetClip(const ClipRect& clip) {
  clip_ = {std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, surface_.Width()),
           std::min(clip.Bottom, surface_.Height())};
}

void SurfaceCanvas::ResetClip() { clip_ = FullClip(surface_); }

void SurfaceCanvas::Draw(int library, int x, int y, int image, double zoom, BlitMode mode, bool topAnchored) {
  const ScaledImage& picture = cache_.Get(libraries_, library, image, zoom);
  if (picture.Empty()) return;
  const std::int64_t left = std::int64_t{x} - originX_;
  const std::int64_t top = (topAnchored ? std::int64_t{y} : std::int64_t{y} - picture.Height) - originY_;
  BlitScaled(surface_, clip_, left, top, picture.View(), picture.Width, picture.Height, mode);
}

void SurfaceCanvas::DrawScaled(int library, int x, int y, int image, double zoom) {
  Draw(library, x, y, image, zoom, BlitMode::Opaque, true);
}

void SurfaceCanvas::DrawScaledTransparent(int library, int x, int y, int image, double zoom, bool topAnchored) {
  Draw(library, x, y, image, zoom, BlitMode::Keyed, topAnchored);
}

void SurfaceCanvas::DrawText(int, int, const std::string&) {}

void SurfaceCanvas::PutPixel(std::int64_t x, std::int64_t y) {
  if (x < clip_.Left || x >= clip_.Right || y < clip_.Top || y >= clip_.Bottom) return;
  surface_.Row(static_cast<int>(y))[x] = ColourBlack;
}

void SurfaceCanvas::DrawLine(int x0, int y0, int x1, int y1) {
  // Bresenham in 64 bits: paint-area coordinates may be anywhere in the int range.
  std::int64_t x = std::int64_t{x0} - originX_;
  std::int64_t y = std::int64_t{y0} - originY_;
  const std::int64_t endX = std::int64_t{x1} - originX_;
  const std::int64_t endY = std::int64_t{y1} - originY_;
  const std::int64_t dx = std::llabs(endX - x);
  const std::int64_t dy = -std::llabs(endY - y);
  const int stepX = x < endX ? 1 : -1;
  const int stepY = y < endY ? 1 : -1;
  // A line far outside the surface would take long to walk; skip it whole.
  const auto outside = [&](std::int64_t a, std::int64_t b, std::int64_t low, std::int64_t high) {
    return (a < low && b < low) || (a >= high && b >= high);
  };
  if (outside(x, endX, clip_.Left, clip_.Right) || outside(y, endY, clip_.Top, clip_.Bottom)) return;
  std::int64_t error = dx + dy;
  for (;;) {
    PutPixel(x, y);
    if (x == endX && y == endY) break;
    const std::int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

}  // namespace tarnwick
