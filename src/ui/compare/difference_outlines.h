#pragma once

#include <optional>

#include <QObject>
#include <QRect>

#include "core/compare/marked_cells.h"
#include "core/compare/outline_layer.h"
#include "core/document/cell_rect.h"
#include "ui/view/map_overlay.h"

namespace tarnwick {

class CompareModel;
class MapPaint;
struct ViewState;

// The comparison's outlines over the map, and a frame around the difference gone to last. They
// lie over the paint area only while a comparison is open: otherwise the paint area has no
// overlay, and nothing is drawn or worked out for them. The outlines are kept as pixels of the
// view (OutlineLayer), so that a frame redraws only what a scroll uncovered or what changed.
class DifferenceOutlines : public QObject, public MapOverlay {
  Q_OBJECT

 public:
  // A child of `paint`, which it lies over.
  DifferenceOutlines(const CompareModel& compare, const ViewState& view, MapPaint& paint);
  ~DifferenceOutlines() override;

  void PaintOver(QPainter& painter, const QRect& visible, const QRect& painted) override;

 private:
  void ComparisonChanged();
  void CellsCompared(const CellRegion& region);
  void CurrentChanged();
  // The frame around a cell, in paint-area pixels.
  QRect FrameRect(CellPoint cell) const;

  const CompareModel& compare_;
  const ViewState& view_;
  MapPaint& paint_;
  OutlineLayer layer_;
  std::optional<CellPoint> framed_;
};

}  // namespace tarnwick
