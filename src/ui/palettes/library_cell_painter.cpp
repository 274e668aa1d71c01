/*
 * Draws one library image at a given zoom by way of a reused off-screen buffer that is cleared to
 * the background before each image.
 */
#include "ui/palettes/library_cell_painter.h"

#include <QImage>
#include <QPainter>

#include "core/imagelib/tqb_images.h"

namespace tarnwick {

void LibraryCellPainter::Paint(QPainter& painter, const QRect& cell, const QColor& background,
                               TQbImages& library, std::int32_t image, double zoom) {
  if (image < 0 || cell.isEmpty()) return;
  const std::uint32_t fill = 0xFF000000u | (background.rgb() & 0x00FFFFFFu);
  if (surface_.Width() != cell.width() || surface_.Height() != cell.height())
    surface_.Resize(cell.width(), cell.height(), fill);
  else
    surface_.Fill(fill);
  library.DrawScaled(surface_, 0, 0, image, zoom);
  // The view borrows the pixels of surface_, so it must be drawn before the surface is resized or
  // filled again.
  const QImage view(reinterpret_cast<const uchar*>(surface_.Data()), surface_.Width(), surface_.Height(),
                    surface_.Width() * 4, QImage::Format_RGB32);
  painter.drawImage(cell.topLeft(), view);
}

}  // namespace tarnwick
