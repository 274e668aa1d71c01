#include "core/render/surface_canvas.h"

#include <algorithm>
#include <cmath>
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
  // Walk the longer axis, only over the part inside the clip: a line may start and end far
  // outside the surface, and walking all of it would take long.
  const std::int64_t ax = std::int64_t{x0} - originX_, ay = std::int64_t{y0} - originY_;
  const std::int64_t bx = std::int64_t{x1} - originX_, by = std::int64_t{y1} - originY_;
  const bool alongX = std::llabs(bx - ax) >= std::llabs(by - ay);
  const std::int64_t from = alongX ? ax : ay, to = alongX ? bx : by;
  const std::int64_t minorFrom = alongX ? ay : ax, minorTo = alongX ? by : bx;
  const std::int64_t low = std::max<std::int64_t>(std::min(from, to), alongX ? clip_.Left : clip_.Top);
  const std::int64_t high = std::min<std::int64_t>(std::max(from, to), (alongX ? clip_.Right : clip_.Bottom) - 1);
  for (std::int64_t major = low; major <= high; ++major) {
    std::int64_t minor = minorFrom;
    if (to != from)
      minor += std::llround(static_cast<long double>(major - from) * static_cast<long double>(minorTo - minorFrom) /
                            static_cast<long double>(to - from));
    if (alongX)
      PutPixel(major, minor);
    else
      PutPixel(minor, major);
  }
}

}  // namespace tarnwick
