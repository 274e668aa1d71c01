/*
 * Renders a grid cell off screen and then paints it: Prepare sizes and clears the one surface kept
 * between calls, the images are drawn into it from (0, 0), and Show puts the result at the cell's
 * corner. Both public paint methods follow that order, and an empty cell stops them before
 * anything is drawn.
 */
#include "ui/common/library_cell_painter.h"

#include <QImage>
#include <QPainter>

#include "core/imagelib/tqb_images.h"
#include "core/render/surface_canvas.h"

namespace tarnwick {

LibraryCellPainter::LibraryCellPainter() : cache_(std::make_unique<ScaledImageCache>()) {}

LibraryCellPainter::~LibraryCellPainter() = default;

bool LibraryCellPainter::Prepare(const QRect& cell, const QColor& background) {
  if (cell.isEmpty()) return false;
  // The top byte is forced to opaque, so a background of RGB 10 20 30 (hex) fills with 0xFF102030.
  const std::uint32_t fill = 0xFF000000u | (background.rgb() & 0x00FFFFFFu);
  if (surface_.Width() != cell.width() || surface_.Height() != cell.height())
    surface_.Resize(cell.width(), cell.height(), fill);
  else
    surface_.Fill(fill);
  return true;
}

void LibraryCellPainter::Show(QPainter& painter, const QRect& cell) const {
  // Rows are packed at width * 4 bytes; the view must be drawn before surface_ is resized.
  const QImage view(reinterpret_cast<const uchar*>(surface_.Data()), surface_.Width(), surface_.Height(),
                    surface_.Width() * 4, QImage::Format_RGB32);
  painter.drawImage(cell.topLeft(), view);
}

void LibraryCellPainter::Paint(QPainter& painter, const QRect& cell, const QColor& background, TQbImages& library,
                               std::int32_t image, double zoom) {
  if (image < 0 || !Prepare(cell, background)) return;
  library.DrawScaled(surface_, 0, 0, image, zoom);
  Show(painter, cell);
}

void LibraryCellPainter::PaintThrough(QPainter& painter, const QRect& cell, const QColor& background,
                                      ImageLibraries& libraries, const std::function<void(Canvas&)>& draw) {
  if (!Prepare(cell, background)) return;
  SurfaceCanvas canvas(surface_, libraries, *cache_, 0, 0);
  draw(canvas);
  Show(painter, cell);
}

}  // namespace tarnwick
