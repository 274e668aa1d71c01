#include "ui/view/map_view.h"

#include <QScrollBar>

#include "core/render/view_state.h"
#include "ui/app/editor_session.h"
#include "ui/view/map_paint.h"

namespace tarnwick {

MapView::MapView(EditorSession& session, std::function<QSize()> windowSize, QWidget* parent)
    : QScrollArea(parent), session_(session) {
  setObjectName(QStringLiteral("MainScroll"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);

  paint_ = new MapPaint(session.Document(), session.View(), session.Libraries());
  paint_->setObjectName(QStringLiteral("MapPaint"));
  paint_->resize(469, 317);
  setWidget(paint_);
  paint_->SetWindowSize(std::move(windowSize));
  // The current tool decides whether its preview is the chosen set's footprint.
  paint_->SetPreviewSource({[] { return false; }, [&session] { return session.Dispatch().CursorShowsFootprint(); }});

  connect(&session, &EditorSession::repaintRequested, paint_, &MapPaint::RepaintMap);
  connect(&session, &EditorSession::previewChanged, paint_, &MapPaint::PreviewChanged);
  // The preview's shape depends on the tool and the drawing mode.
  connect(&session, &EditorSession::toolModeChanged, paint_, &MapPaint::PreviewChanged);
  connect(&session, &EditorSession::drawModeChanged, paint_, &MapPaint::PreviewChanged);
  connect(&session, &EditorSession::zoomChanged, this, &MapView::ApplyZoom);
  connect(&session, &EditorSession::mapReplaced, this, [this] {
    SizePaintArea();
    paint_->RepaintMap();
  });

  connect(paint_, &MapPaint::mousePressed, this, [&session](MouseButton button, const ShiftState& shift, int x, int y) {
    session.Dispatch().MapPaintMouseDown(button, shift, x, y);
  });
  connect(paint_, &MapPaint::mouseMoved, this,
          [&session](const ShiftState& shift, int x, int y) { session.Dispatch().MapPaintMouseMove(shift, x, y); });

  // Scrolling shows cells not drawn yet: a full repaint, as every platform repaint is.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, paint_, &MapPaint::RepaintMap);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, paint_, &MapPaint::RepaintMap);
  SizePaintArea();
}

void MapView::SizePaintArea() {
  const MapDocument& doc = session_.Document();
  const PixelSize size = PaintAreaSize(doc.MapWidth(), doc.MapHeight(), session_.View().ZoomFactor);
  paint_->resize(size.Width, size.Height);
}

void MapView::ApplyZoom(double zoom) {
  SizePaintArea();
  const ScrollSteps steps = ScrollStepsFor(zoom);
  horizontalScrollBar()->setSingleStep(steps.Horizontal);
  verticalScrollBar()->setSingleStep(steps.Vertical);
  paint_->RepaintMap();
}

}  // namespace tarnwick
