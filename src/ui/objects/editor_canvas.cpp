/*
 * Renders the edited set into a backing surface and copies that to the widget, with the cell
 * cursor drawn on top at each paint. fullPending_ decides between rendering everything again and
 * showing the image as it is, so moving the cursor costs only a copy. Mouse events are passed on
 * as signals, and the window that receives them decides what to draw.
 */
#include "ui/objects/editor_canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/common/text_surface_canvas.h"

namespace tarnwick {

namespace {
constexpr std::uint32_t White = 0xFFFFFFFFu;
}  // namespace

EditorCanvas::EditorCanvas(ObjectEditor& editor, ImageLibraries& libraries,
                           std::function<ObjectEditorControls()> controls, QWidget* parent)
    : QWidget(parent), editor_(editor), libraries_(libraries), controls_(std::move(controls)) {
  setObjectName(QStringLiteral("Pbox"));
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
  // The image covers the whole widget, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only marks the image as stale: several calls before the next paint cost one rendering.
void EditorCanvas::Repaint() {
  fullPending_ = true;
  update();
}

void EditorCanvas::RenderFull() {
  surface_.Resize(width(), height(), White);
  surface_.Fill(White);
  image_ = SurfaceImage(surface_);
  fullPending_ = false;
  TextSurfaceCanvas canvas(surface_, libraries_, cache_, QPoint(0, 0), image_, font(), Qt::white);
  editor_.PboxPaint(controls_(), Geometry(), canvas);
}

void EditorCanvas::DrawEntryCell(EditorCell cell) {
  // A cell drawn now would be lost, since the pending rendering fills the surface with white
  // first.
  if (fullPending_ || image_.isNull()) {
    Repaint();
    return;
  }
  TextSurfaceCanvas canvas(surface_, libraries_, cache_, QPoint(0, 0), image_, font(), Qt::white);
  editor_.DrawEntryCell(Geometry(), canvas, cell);
  update();
}

void EditorCanvas::paintEvent(QPaintEvent*) {
  if (fullPending_ || surface_.Width() != width() || surface_.Height() != height()) RenderFull();
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
  if (const std::optional<EditorRect> cursor = editor_.CursorRect(Geometry())) {
    // Inverting, as a focus rectangle does, keeps the frame visible on any picture.
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // A QRect made from two corners includes both, while Right and Bottom lie just outside the
    // cursor: Left 0 and Right 48 pass 0 and 47, a width of 48.
    painter.drawRect(QRect(QPoint(static_cast<int>(cursor->Left), static_cast<int>(cursor->Top)),
                           QPoint(static_cast<int>(cursor->Right) - 1, static_cast<int>(cursor->Bottom) - 1)));
  }
}

void EditorCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit pressed(at.x(), at.y(), event->modifiers().testFlag(Qt::ControlModifier));
}

void EditorCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit moved(at.x(), at.y());
}

void EditorCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Repaint();
}

}  // namespace tarnwick
