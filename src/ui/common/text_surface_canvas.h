#pragma once

#include <string>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>

#include "core/render/surface_canvas.h"

namespace tarnwick {

// The core's surface canvas, with text written by Qt into the same pixels: black, top-left at
// the point, on an opaque box of a given colour. `image` must show the surface's pixels.
class TextSurfaceCanvas : public SurfaceCanvas {
 public:
  TextSurfaceCanvas(Surface& surface, ImageLibraries& libraries, ScaledImageCache& cache, QPoint origin,
                    QImage& image, QFont font, QColor textBackground);

  // Inside the canvas's clip, like its pictures.
  void DrawText(int x, int y, const std::string& text) override;
  LabelSize LargestLabel() const override;

 private:
  QPoint origin_;
  QImage& image_;
  QFont font_;
  QColor textBackground_;
};

// A QImage that shows a surface's pixels without copying them.
QImage SurfaceImage(Surface& surface);

}  // namespace tarnwick
