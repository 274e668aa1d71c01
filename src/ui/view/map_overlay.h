#pragma once

class QPainter;
class QRect;

namespace tarnwick {

// Something drawn over the map and under the cursor preview on every frame, never into the
// backing image: taking it away leaves the map as a full repaint shows it.
class MapOverlay {
 public:
  virtual ~MapOverlay() = default;
  // `visible` is the part of the paint area the scroll box shows and `painted` the part of it
  // this frame paints, both in the painter's coordinates. An overlay that keeps a layer for the
  // whole view keys it on `visible`; one drawn afresh each time needs draw only `painted`.
  virtual void PaintOver(QPainter& painter, const QRect& visible, const QRect& painted) = 0;
};

}  // namespace tarnwick
