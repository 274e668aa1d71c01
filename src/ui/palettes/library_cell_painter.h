#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>

#include "core/pixels/surface.h"

class QPainter;

namespace tarnwick {

class TQbImages;

// Draws one library image into a grid cell through the library's own scaled blit: the cell is
// rendered into a Surface (shown as a QImage without copying), so what is outside the image
// keeps the cell's background.
class LibraryCellPainter {
 public:
  void Paint(QPainter& painter, const QRect& cell, const QColor& background, TQbImages& library,
             std::int32_t image, double zoom);

 private:
  Surface surface_;
};

}  // namespace tarnwick
