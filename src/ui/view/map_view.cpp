#include "ui/view/map_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/render/view_state.h"
#include "ui/models/editor_session.h"
#include "ui/view/map_paint.h"

namespace tarnwick {

MapView::MapView(EditorSession& session, QWidget* parent)
    : QScrollArea(parent), session_(session), shownZoom_(session.View().State().ZoomFactor) {
  setObjectName(QStringLiteral("MainScroll"));
  setAccessibleName(QStringLiteral("Map"));
  setAccessibleDescription(QStringLiteral(
      "The map at the current zoom. The arrow keys and Page Up and Page Down scroll it; Ctrl+plus and "
      "Ctrl+minus zoom; Space with a drag pans."));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);

  paint_ = new MapPaint(session.Map().Document(), session.View().State(), session.Workspace().Libraries());
  paint_->setObjectName(QStringLiteral("MapPaint"));
  paint_->resize(469, 317);
  setWidget(paint_);
  // The current tool decides whether its preview is the chosen set's footprint.
  paint_->SetPreviewSource({[] { return false; }, [&session] { return session.Tools().Dispatch().CursorShowsFootprint(); }});

  // F5 trusts nothing kept; an edit, undo or redo redraws just what its cells can reach.
  connect(&session.View(), &ViewModel::repaintRequested, paint_, &MapPaint::MapReplaced);
  connect(&session.Map(), &DocumentModel::cellsChanged, paint_, &MapPaint::CellsChanged);
  // The tiles are kept per view switch: showing or hiding a layer asks for a frame, no more.
  connect(&session.View(), &ViewModel::switchesChanged, paint_, &MapPaint::RepaintMap);
  connect(&session.View(), &ViewModel::previewChanged, paint_, &MapPaint::PreviewChanged);
  // The preview's shape depends on the tool and the drawing mode.
  connect(&session.Tools(), &ToolController::toolModeChanged, paint_, &MapPaint::PreviewChanged);
  connect(&session.Tools(), &ToolController::drawModeChanged, paint_, &MapPaint::PreviewChanged);
  connect(&session.View(), &ViewModel::zoomChanged, this, &MapView::ApplyZoom);
  // Pictures of other files: nothing kept is trusted.
  connect(&session.Workspace(), &WorkspaceModel::librariesOpened, paint_, &MapPaint::MapReplaced);
  connect(&session.Map(), &DocumentModel::mapReplaced, this, [this] {
    SizePaintArea();
    paint_->MapReplaced();
  });

  connect(paint_, &MapPaint::mousePressed, this, [&session](MouseButton button, const ShiftState& shift, int x, int y) {
    session.Tools().Dispatch().MapPaintMouseDown(button, shift, x, y);
  });
  connect(paint_, &MapPaint::mouseMoved, this,
          [&session](const ShiftState& shift, int x, int y) { session.Tools().Dispatch().MapPaintMouseMove(shift, x, y); });

  // Scrolling shows cells not drawn yet: a full repaint, as every platform repaint is.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, paint_, &MapPaint::RepaintMap);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, paint_, &MapPaint::RepaintMap);
  paint_->installEventFilter(this);
  SizePaintArea();
}

void MapView::SizePaintArea() {
  const MapDocument& doc = session_.Map().Document();
  const PixelSize size = PaintAreaSize(doc.MapWidth(), doc.MapHeight(), session_.View().State().ZoomFactor);
  paint_->resize(size.Width, size.Height);
}

void MapView::ApplyZoom(double zoom) {
  const QPoint anchor = zoomAnchor_.value_or(viewport()->rect().center());
  zoomAnchor_.reset();
  const QPointF mapPoint = QPointF(ScrollPosition() + anchor) / shownZoom_;
  shownZoom_ = zoom;
  SizePaintArea();
  ScrollTo((mapPoint * zoom).toPoint() - anchor);
  const ScrollSteps steps = ScrollStepsFor(zoom);
  horizontalScrollBar()->setSingleStep(steps.Horizontal);
  verticalScrollBar()->setSingleStep(steps.Vertical);
  paint_->RepaintMap();
}

void MapView::ZoomAt(QPoint anchor, bool in) {
  zoomAnchor_ = anchor;
  if (in) {
    session_.View().ZoomIn();
  } else {
    session_.View().ZoomOut();
  }
  zoomAnchor_.reset();
}

QPoint MapView::ScrollPosition() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

void MapView::ScrollTo(QPoint position) {
  // The scroll bars clamp to their ranges.
  horizontalScrollBar()->setValue(position.x());
  verticalScrollBar()->setValue(position.y());
}

void MapView::wheelEvent(QWheelEvent* event) {
  if (!event->modifiers().testFlag(Qt::ControlModifier)) {
    QScrollArea::wheelEvent(event);
    return;
  }
  event->accept();
  // Fine-grained wheels send parts of a notch; a step is taken per whole notch.
  constexpr int Notch = 120;
  wheelRemainder_ += event->angleDelta().y();
  const QPoint anchor = event->position().toPoint();
  while (wheelRemainder_ >= Notch || wheelRemainder_ <= -Notch) {
    const bool in = wheelRemainder_ > 0;
    wheelRemainder_ += in ? -Notch : Notch;
    ZoomAt(anchor, in);
  }
}

void MapView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    if (!event->isAutoRepeat()) {
      spaceHeld_ = true;
      paint_->setCursor(Qt::OpenHandCursor);
    }
    event->accept();
    return;
  }
  QScrollArea::keyPressEvent(event);
}

void MapView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    if (!event->isAutoRepeat()) {
      spaceHeld_ = false;
      paint_->unsetCursor();
    }
    event->accept();
    return;
  }
  QScrollArea::keyReleaseEvent(event);
}

void MapView::focusInEvent(QFocusEvent* event) {
  QScrollArea::focusInEvent(event);
  // Shown as the style shows focus: once the keyboard moved it, not on every click.
  paint_->ShowFocusFrame(window()->testAttribute(Qt::WA_KeyboardFocusChange));
}

void MapView::focusOutEvent(QFocusEvent* event) {
  // The release of a Space held while focus left would never arrive.
  spaceHeld_ = false;
  paint_->unsetCursor();
  paint_->ShowFocusFrame(false);
  QScrollArea::focusOutEvent(event);
}

bool MapView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != paint_) return QScrollArea::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const bool spaceDrag = spaceHeld_ && mouse->button() == Qt::LeftButton;
      if (pan_ || (!spaceDrag && mouse->button() != Qt::MiddleButton)) break;
      pan_ = Pan{mouse->globalPosition().toPoint(), ScrollPosition(), mouse->button()};
      paint_->setCursor(Qt::ClosedHandCursor);
      // A middle press still reaches the tools as it always did; a Space drag never draws.
      return spaceDrag;
    }
    case QEvent::MouseMove: {
      if (!pan_) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      ScrollTo(pan_->fromScroll - (mouse->globalPosition().toPoint() - pan_->fromGlobal));
      return pan_->button == Qt::LeftButton;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!pan_ || mouse->button() != pan_->button) break;
      const bool swallowed = pan_->button == Qt::LeftButton;
      pan_.reset();
      if (spaceHeld_) {
        paint_->setCursor(Qt::OpenHandCursor);
      } else {
        paint_->unsetCursor();
      }
      return swallowed;
    }
    default:
      break;
  }
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace tarnwick
