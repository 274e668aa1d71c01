#pragma once

#include <vector>

#include <QObject>
#include <QRect>

#include "core/regions/cell_selection.h"
#include "core/regions/clip_stamp.h"
#include "ui/view/map_overlay.h"

namespace tarnwick {

class ImageLibraries;
class MapPaint;
class RegionModel;
struct ViewState;

// The selection tool's drawing over the map: the selection's outline and the floating piece,
// its stamp with the outline of its cells, at the view's zoom wherever the view is scrolled. It
// follows the model's announcements; each change paints again what it covered and covers.
// A child of the paint area, attached to it for as long as both live.
class RegionOverlay : public QObject, public MapOverlay {
  Q_OBJECT

 public:
  RegionOverlay(const RegionModel& regions, const ViewState& view, ImageLibraries& libraries, MapPaint& paint);

  void PaintOver(QPainter& painter, const QRect& visible, const QRect& painted) override;

  // The paint-area pixels the selection's outline and the floating piece take at the view's
  // zoom (empty when there is none), and the stamp: for tests and benchmarks.
  QRect SelectionArea() const;
  QRect PieceArea();
  const ClipStamp& Stamp() const { return stamp_; }

 private:
  // Paints `painted` again, which showed what is gone, and `now`, which shows what came.
  void Renew(QRect& painted, const QRect& now);
  void PaintSelection(QPainter& painter) const;
  void PaintPiece(QPainter& painter, const QRect& area);
  // The corner of the floating piece's top-left cell.
  QPoint PieceCorner() const;
  QRect PieceCells() const;

  const RegionModel& regions_;
  const ViewState& view_;
  MapPaint& paint_;
  ClipStamp stamp_;
  // The selection's outline in cells, worked out when it changes rather than at every paint.
  std::vector<OutlineEdge> outline_;
  // What the last paint showed, in paint-area pixels.
  QRect paintedSelection_;
  QRect paintedPiece_;
};

}  // namespace tarnwick
