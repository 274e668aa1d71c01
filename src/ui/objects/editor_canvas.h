#pragma once

#include <functional>

#include <QImage>
#include <QWidget>

#include "core/objects/object_editor_canvas.h"
#include "core/pixels/surface.h"
#include "core/render/scaled_image_cache.h"

namespace tarnwick {

class ImageLibraries;

// The object editor's canvas: the set under edit at full size around the origin, on white. It
// keeps what it shows in a backing image: a repaint runs the editor's painting, a press draws
// one cell over it (so a removed mark stays until the next repaint), and the cell cursor is an
// overlay on top.
class EditorCanvas : public QWidget {
  Q_OBJECT

 public:
  // `controls` answers what the editor's controls hold when the canvas paints.
  EditorCanvas(ObjectEditor& editor, ImageLibraries& libraries, std::function<ObjectEditorControls()> controls,
               QWidget* parent);

  EditorCanvasGeometry Geometry() const { return {width(), height()}; }
  // A full repaint at the next paint.
  void Repaint();
  void DrawEntryCell(EditorCell cell);
  const QImage& BackingImage() const { return image_; }

 signals:
  void pressed(int x, int y, bool ctrl);
  void moved(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RenderFull();

  ObjectEditor& editor_;
  ImageLibraries& libraries_;
  std::function<ObjectEditorControls()> controls_;
  ScaledImageCache cache_;
  Surface surface_;
  QImage image_;
  bool fullPending_ = true;
};

}  // namespace tarnwick
