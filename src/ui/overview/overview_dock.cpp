#include "ui/overview/overview_dock.h"

#include <algorithm>
#include <cmath>

#include <QScrollArea>
#include <QScrollBar>

#include "core/document/map_document.h"
#include "core/render/overview_export.h"
#include "core/render/picture_reach.h"
#include "core/render/view_state.h"
#include "core/util/map_units.h"
#include "ui/models/editor_session.h"
#include "ui/overview/overview_map.h"

namespace tarnwick {

// What a drawing on another thread works on: its own copy of the map and the pictures gathered
// for it, so that the window's thread goes on editing meanwhile.
struct OverviewDock::WholeDrawing {
  MapValue Map;
  ScaledImageCache Pictures;
  OverviewPicture Picture;
};

OverviewDock::OverviewDock(EditorSession& session, QScrollArea& mapView, QWidget* parent)
    : QDockWidget(QStringLiteral("Overview"), parent), session_(session), mapView_(mapView) {
  setObjectName(QStringLiteral("OverviewDock"));
  map_ = new OverviewMap(this);
  map_->setAccessibleName(QStringLiteral("Overview of the whole map"));
  map_->setAccessibleDescription(
      QStringLiteral("The part the map view shows is outlined; a click brings the cell under the pointer to the "
                     "middle of the view."));
  map_->resize(map_->sizeHint());
  setWidget(map_);

  connect(map_, &OverviewMap::resized, this, &OverviewDock::Refit);
  connect(map_, &OverviewMap::picturePixelPicked, this, &OverviewDock::CentreViewOn);
  connect(&session_.Workspace(), &WorkspaceModel::librariesOpened, this, &OverviewDock::MapReplaced);
  // The outline follows every move of the main view: scrolling, zooming, resizing.
  for (const QScrollBar* bar : {mapView_.horizontalScrollBar(), mapView_.verticalScrollBar()}) {
    connect(bar, &QScrollBar::valueChanged, this, &OverviewDock::ShowOutline);
    connect(bar, &QScrollBar::rangeChanged, this, &OverviewDock::ShowOutline);
  }
  connect(&session_.View(), &ViewModel::zoomChanged, this, &OverviewDock::ShowOutline);
}

OverviewDock::~OverviewDock() = default;

QPoint OverviewDock::CellAt(QPoint picturePixel) const {
  const CellRect& cells = picture_.Cells();
  const double reduction = picture_.Reduction();
  // The middle of the pixel's block of the exported picture.
  const auto cell = [reduction](int pixel, int cellPixels, int count) {
    const auto index = static_cast<int>(std::floor((pixel + 0.5) * reduction / cellPixels));
    return std::clamp(index, 0, std::max(count - 1, 0));
  };
  return {cell(picturePixel.x(), OverviewCellWidth, cells.Right),
          cell(picturePixel.y(), OverviewCellHeight, cells.Bottom)};
}

void OverviewDock::CellsChanged(const CellRegion& region) {
  if (stale_) return;
  if (drawing_) {
    changedMeanwhile_.insert(changedMeanwhile_.end(), region.begin(), region.end());
    return;
  }
  const ClipRect drawn = picture_.DrawCells(session_.Map().Document().Map(), session_.Workspace().Libraries(), cache_, region);
  if (drawn.Left < drawn.Right && drawn.Top < drawn.Bottom)
    map_->PictureChanged(QRect(drawn.Left, drawn.Top, drawn.Right - drawn.Left, drawn.Bottom - drawn.Top));
}

void OverviewDock::MapReplaced() {
  // Whatever is under way is of another map now.
  worker_ = std::jthread();
  drawing_.reset();
  changedMeanwhile_.clear();
  stale_ = !isVisible();
  if (stale_) return;
  const MapValue& map = session_.Map().Document().Map();
  const CellRect cells = OverviewCells(map);
  const int reduction = OverviewPicture::ReductionToFit(cells, map_->width(), map_->height());
  if (std::int64_t{cells.Right} * cells.Bottom > ForegroundCells) {
    StartWholeDrawing(cells, reduction);
    return;
  }
  picture_.Reset(cells, reduction, LibraryReach(session_.Workspace().Libraries(), OverviewZoom));
  picture_.DrawAll(map, session_.Workspace().Libraries(), cache_);
  ShowPicture();
}

void OverviewDock::StartWholeDrawing(const CellRect& cells, int reduction) {
  const MapValue& map = session_.Map().Document().Map();
  auto drawing = std::make_shared<WholeDrawing>();
  drawing->Map = map;
  drawing->Picture.Reset(cells, reduction, LibraryReach(session_.Workspace().Libraries(), OverviewZoom));
  if (!GatherOverviewPictures(drawing->Map, session_.Workspace().Libraries(), drawing->Pictures)) {
    // Too many pictures to hold at once: drawn here, decoding as it goes.
    picture_ = std::move(drawing->Picture);
    picture_.DrawAll(map, session_.Workspace().Libraries(), cache_);
    ShowPicture();
    return;
  }
  drawing_ = drawing;
  worker_ = std::jthread([this, drawing](std::stop_token stop) {
    if (!drawing->Picture.DrawAll(drawing->Map, drawing->Pictures, stop)) return;
    QMetaObject::invokeMethod(this, [this, drawing] { ShowWholeDrawing(drawing); }, Qt::QueuedConnection);
  });
}

void OverviewDock::ShowWholeDrawing(const std::shared_ptr<WholeDrawing>& done) {
  if (done != drawing_) return;
  drawing_.reset();
  picture_ = std::move(done->Picture);
  if (!changedMeanwhile_.empty())
    picture_.DrawCells(session_.Map().Document().Map(), session_.Workspace().Libraries(), cache_, changedMeanwhile_);
  changedMeanwhile_.clear();
  ShowPicture();
}

void OverviewDock::Refit() {
  if (stale_) return;
  const int reduction =
      OverviewPicture::ReductionToFit(OverviewCells(session_.Map().Document().Map()), map_->width(), map_->height());
  // A drawing under way only reads its reduction, which was set before it started.
  const int current = drawing_ ? drawing_->Picture.Reduction() : picture_.Reduction();
  if (reduction != current) MapReplaced();
}

void OverviewDock::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  if (stale_) MapReplaced();
}

void OverviewDock::ShowPicture() {
  const Surface& picture = picture_.Picture();
  // Shown without a copy: the picture's pixels stay where they are until the next Reset.
  shown_ = QImage(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                  static_cast<qsizetype>(picture.Width()) * 4, QImage::Format_RGB32);
  map_->ShowPicture(shown_);
  ShowOutline();
}

void OverviewDock::ShowOutline() {
  const double zoom = session_.View().State().ZoomFactor;
  const double reduction = picture_.Reduction();
  if (zoom <= 0 || shown_.isNull()) return;
  // Paint-area pixels to small-picture pixels: to the map at zoom 1, then the overview's eighth.
  const double scale = OverviewZoom / zoom / reduction;
  const QSize viewport = mapView_.viewport()->size();
  const double left = mapView_.horizontalScrollBar()->value() * scale;
  const double top = mapView_.verticalScrollBar()->value() * scale;
  const QPoint topLeft(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)));
  const QPoint bottomRight(static_cast<int>(std::ceil(left + viewport.width() * scale)),
                           static_cast<int>(std::ceil(top + viewport.height() * scale)));
  map_->ShowOutline(QRect(topLeft, bottomRight - QPoint(1, 1)).intersected(shown_.rect()));
}

void OverviewDock::CentreViewOn(QPoint picturePixel) {
  const QPoint cell = CellAt(picturePixel);
  const double zoom = session_.View().State().ZoomFactor;
  const QSize viewport = mapView_.viewport()->size();
  const auto scroll = [zoom](int index, int cellPixels, int viewportPixels) {
    return static_cast<int>(std::lround((index + 0.5) * cellPixels * zoom - viewportPixels / 2.0));
  };
  // The scroll bars keep to their ranges: near the map's edge the cell stays off centre.
  mapView_.horizontalScrollBar()->setValue(scroll(cell.x(), CellWidth, viewport.width()));
  mapView_.verticalScrollBar()->setValue(scroll(cell.y(), CellHeight, viewport.height()));
}

}  // namespace tarnwick
