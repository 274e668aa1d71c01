#pragma once

#include <cstdint>

#include "core/render/blit.h"
#include "core/render/canvas.h"

namespace tarnwick {

class ImageLibraries;
class ScaledImageCache;
struct ScaledImage;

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

  void DrawScaled(int library, int x, int y, int image, double zoom) override;
  void DrawScaledTransparent(int library, int x, int y, int image, double zoom, bool topAnchored) override;
  // Text needs a font: the window's canvas draws it.
  void DrawText(int x, int y, const std::string& text) override;
  void DrawLine(int x0, int y0, int x1, int y1) override;

  Surface& Target() { return surface_; }

 private:
  void Draw(int library, int x, int y, int image, double zoom, BlitMode mode, bool topAnchored);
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
