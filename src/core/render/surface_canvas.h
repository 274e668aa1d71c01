#pragma once

#include <cstdint>

#include "core/render/blit.h"
#include "core/render/canvas.h"
#include "core/render/scaled_image_cache.h"

namespace tarnwick {

class ImageLibraries;

// A Canvas that draws into a Surface through the scaled-image cache. The surface may show only
// part of the paint area: Origin is the paint-area position of the surface's pixel (0, 0).
class SurfaceCanvas : public Canvas {
 public:
  SurfaceCanvas(Surface& surface, ImageLibraries& libraries, ScaledImageCache& cache, int originX = 0,
                int originY = 0);

  void SetOrigin(int originX, int originY);
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }

  // Limits drawing to a rectangle of surface pixels (clipped to the surface).
  void SetClip(const ClipRect& clip);
  void ResetClip();

  // Final and inline: a caller that knows it holds a SurfaceCanvas draws without a virtual call,
  // which at small zooms, a million tiny pictures a repaint, is a good part of the cost.
  void DrawScaled(int library, int x, int y, int image, double zoom) final {
    Draw(library, x, y, image, zoom, BlitMode::Opaque, true);
  }
  void DrawScaledTransparent(int library, int x, int y, int image, double zoom, bool topAnchored) final {
    Draw(library, x, y, image, zoom, BlitMode::Keyed, topAnchored);
  }
  // Text needs a font: the window's canvas draws it.
  void DrawText(int x, int y, const std::string& text) override;
  void DrawLine(int x0, int y0, int x1, int y1) override;

  Surface& Target() { return surface_; }

 private:
  void Draw(int library, int x, int y, int image, double zoom, BlitMode mode, bool topAnchored) {
    const ScaledImage& picture = cache_.Get(libraries_, library, image, zoom);
    if (picture.Empty()) return;
    const std::int64_t left = std::int64_t{x} - originX_;
    const std::int64_t top = (topAnchored ? std::int64_t{y} : std::int64_t{y} - picture.Height) - originY_;
    const std::int64_t right = left + picture.Width;
    const std::int64_t bottom = top + picture.Height;
    if (right <= clip_.Left || bottom <= clip_.Top || left >= clip_.Right || top >= clip_.Bottom) return;
    // A keyed copy of a picture without black is an opaque one.
    const bool keyed = mode == BlitMode::Keyed && picture.HasTransparentPixels;
    if (left >= clip_.Left && top >= clip_.Top && right <= clip_.Right && bottom <= clip_.Bottom) {
      CopyInside(picture, static_cast<int>(left), static_cast<int>(top), keyed);
    } else {
      BlitScaled(surface_, clip_, left, top, picture.View(), picture.Width, picture.Height,
                 keyed ? BlitMode::Keyed : BlitMode::Opaque);
    }
  }
  // A picture wholly inside the clip, which lies inside the surface: the cache stores it at its
  // drawn size, so each row is a straight copy with nothing to work out first.
  void CopyInside(const ScaledImage& picture, int left, int top, bool keyed);
  void PutPixel(std::int64_t x, std::int64_t y);

  Surface& surface_;
  ImageLibraries& libraries_;
  ScaledImageCache& cache_;
  int originX_;
  int originY_;
  ClipRect clip_;
};

}  // namespace tarnwick
