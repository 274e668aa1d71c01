/*
 * Adds Qt text to the core's surface canvas by painting on a QImage laid over the same pixels, so
 * text and pictures cover each other in call order. SurfaceImage makes such a view; the surface
 * must outlive it and keep its buffer and size meanwhile.
 */
#include "ui/common/text_surface_canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tarnwick {

TextSurfaceCanvas::TextSurfaceCanvas(Surface& surface, ImageLibraries& libraries, ScaledImageCache& cache,
                                     QPoint origin, QImage& image, QFont font, QColor textBackground)
    : SurfaceCanvas(surface, libraries, cache, origin.x(), origin.y()),
      origin_(origin),
      image_(image),
      font_(std::move(font)),
      textBackground_(std::move(textBackground)) {}

void TextSurfaceCanvas::DrawText(int x, int y, const std::string& text) {
  QPainter painter(&image_);
  const ClipRect& clip = Clip();
  // The clip is used as surface pixels, so origin_ is subtracted from the text's point alone: x
  // 130 with an origin of 100 lands at 30.
  painter.setClipRect(QRect(clip.Left, clip.Top, clip.Right - clip.Left, clip.Bottom - clip.Top));
  painter.setFont(font_);
  const QString shown = QString::fromStdString(text);
  const QFontMetrics metrics(font_);
  const QRect box(x - origin_.x(), y - origin_.y(), metrics.horizontalAdvance(shown), metrics.height());
  painter.fillRect(box, textBackground_);
  painter.setPen(Qt::black);
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

LabelSize TextSurfaceCanvas::LargestLabel() const {
  const QFontMetrics metrics(font_);
  int digit = 0;
  // Digits may differ in width, so the widest stands for all six.
  for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, metrics.horizontalAdvance(QChar(c)));
  // "Dx", three digits, "/", three digits; the star is narrower.
  return {metrics.horizontalAdvance(QStringLiteral("Dx/")) + 6 * digit, metrics.height()};
}

QImage SurfaceImage(Surface& surface) {
  return QImage(reinterpret_cast<uchar*>(surface.Data()), surface.Width(), surface.Height(),
                static_cast<qsizetype>(surface.Width()) * 4, QImage::Format_RGB32);
}

}  // namespace tarnwick
