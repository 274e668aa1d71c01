#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

namespace tarnwick {

// Shows the small overview picture in the middle of the widget with the main view's visible
// part outlined. A left press or drag names the picture pixel under the pointer.
class OverviewMap : public QWidget {
  Q_OBJECT

 public:
  explicit OverviewMap(QWidget* parent = nullptr);

  // The picture to show (not copied: it must stay until the next call) and the outline, both in
  // picture pixels.
  void ShowPicture(const QImage& picture);
  void ShowOutline(const QRect& outline);
  // Part of the picture changed (picture pixels).
  void PictureChanged(const QRect& pixels);

  // Where the picture's top-left pixel lies on the widget.
  QPoint PictureOrigin() const;
  const QRect& Outline() const { return outline_; }

  QSize sizeHint() const override { return {240, 180}; }

 signals:
  void picturePixelPicked(QPoint pixel);
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Pick(QPoint widgetPosition);

  QImage picture_;
  QRect outline_;
};

}  // namespace tarnwick
