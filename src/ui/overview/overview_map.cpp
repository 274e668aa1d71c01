/*
 * Paints the picture and outline it is handed and reports the pointer in picture pixels.
 * PictureOrigin links the two coordinate systems: painting adds it, picking subtracts it. The
 * widget does no scaling; it only signals its resizes, so that its owner can supply a picture that
 * fits.
 */
#include "ui/overview/overview_map.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

namespace tarnwick {

OverviewMap::OverviewMap(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("OverviewMap"));
  // Qt no longer clears the background, so paintEvent must fill the whole exposed area itself or
  // old pixels would remain.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(64, 48);
  setCursor(Qt::PointingHandCursor);
}

void OverviewMap::ShowPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void OverviewMap::ShowOutline(const QRect& outline) {
  if (outline == outline_) return;
  outline_ = outline;
  update();
}

void OverviewMap::PictureChanged(const QRect& pixels) { update(pixels.translated(PictureOrigin())); }

QPoint OverviewMap::PictureOrigin() const {
  // A picture 200 wide in a widget 240 wide starts at x = 20. One wider than the widget starts at
  // 0 and is cut at the right.
  return {std::max(0, (width() - picture_.width()) / 2), std::max(0, (height() - picture_.height()) / 2)};
}

void OverviewMap::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  const QPoint origin = PictureOrigin();
  painter.drawImage(origin, picture_);
  if (outline_.isValid()) {
    // Red stands out on tiles of any colour, and on the white of an empty map.
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1.
    painter.drawRect(outline_.translated(origin).adjusted(0, 0, -1, -1));
  }
}

void OverviewMap::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Pick(event->position().toPoint());
}

void OverviewMap::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons().testFlag(Qt::LeftButton)) Pick(event->position().toPoint());
}

void OverviewMap::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit resized();
}

void OverviewMap::Pick(QPoint widgetPosition) {
  // With no picture the upper bounds below would be -1, which std::clamp does not allow.
  if (picture_.isNull()) return;
  const QPoint pixel = widgetPosition - PictureOrigin();
  // A drag past the edge keeps to the nearest pixel, so the view follows to the map's border.
  emit picturePixelPicked(
      {std::clamp(pixel.x(), 0, picture_.width() - 1), std::clamp(pixel.y(), 0, picture_.height() - 1)});
}

}  // namespace tarnwick
