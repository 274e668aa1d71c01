#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include <QDockWidget>
#include <QImage>

#include "core/document/cell_rect.h"
#include "core/render/overview_picture.h"
#include "core/render/scaled_image_cache.h"

class QScrollArea;

namespace tarnwick {

class EditorSession;
class OverviewMap;

// "Overview": the whole map small, as the overview export draws it, at the size that fits the
// dock, with the main view's visible part outlined. A click or drag centres the main view on
// the cell under the pointer. Changes of cells draw again only what those cells can reach; a
// replaced map is drawn whole, on another thread when it is large.
class OverviewDock : public QDockWidget {
  Q_OBJECT

 public:
  // Maps of more cells are drawn whole on another thread: this many take about a frame.
  static constexpr std::int64_t ForegroundCells = 65'536;

  // `mapView` is the main view the dock outlines and moves.
  OverviewDock(EditorSession& session, QScrollArea& mapView, QWidget* parent = nullptr);
  ~OverviewDock() override;

  const OverviewPicture& Picture() const { return picture_; }
  OverviewMap& Map() { return *map_; }
  // A whole drawing on another thread has not been shown yet.
  bool Drawing() const { return drawing_ != nullptr; }
  // The cell a pixel of the small picture shows.
  QPoint CellAt(QPoint picturePixel) const;

 public slots:
  // The region's cells changed.
  void CellsChanged(const CellRegion& region);
  // Anything may have changed, the map's size included.
  void MapReplaced();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct WholeDrawing;

  // The picture fits the dock again when the reduction that fits changed.
  void Refit();
  void StartWholeDrawing(const CellRect& cells, int reduction);
  void ShowWholeDrawing(const std::shared_ptr<WholeDrawing>& done);
  void ShowPicture();
  void ShowOutline();
  void CentreViewOn(QPoint picturePixel);

  EditorSession& session_;
  QScrollArea& mapView_;
  OverviewMap* map_;
  OverviewPicture picture_;
  ScaledImageCache cache_;
  QImage shown_;
  // A hidden dock draws nothing: it draws all again when shown.
  bool stale_ = true;
  // The whole drawing under way, and the cells changed since its copy of the map was taken.
  std::shared_ptr<WholeDrawing> drawing_;
  CellRegion changedMeanwhile_;
  // Last: stopped and joined before anything it reports to goes.
  std::jthread worker_;
};

}  // namespace tarnwick
