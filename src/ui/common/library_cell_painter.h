#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/pixels/surface.h"
#include "core/render/scaled_image_cache.h"

class QPainter;

namespace tarnwick {

class Canvas;
class ImageLibraries;
class TQbImages;

// Draws library images into a grid cell: the cell is rendered into a Surface (shown as a QImage
// without copying), so what is outside the images keeps the cell's background.
class LibraryCellPainter {
 public:
  LibraryCellPainter();
  ~LibraryCellPainter();

  // One image through the library's own scaled blit, its top-left at the cell's.
  void Paint(QPainter& painter, const QRect& cell, const QColor& background, TQbImages& library,
             std::int32_t image, double zoom);
  // Whatever `draw` puts on a core canvas whose (0, 0) is the cell's top-left corner.
  void PaintThrough(QPainter& painter, const QRect& cell, const QColor& background, ImageLibraries& libraries,
                    const std::function<void(Canvas&)>& draw);

 private:
  bool Prepare(const QRect& cell, const QColor& background);
  void Show(QPainter& painter, const QRect& cell) const;

  Surface surface_;
  std::unique_ptr<ScaledImageCache> cache_;
};

}  // namespace tarnwick
