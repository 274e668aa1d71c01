#pragma once

class QPainter;
class QRect;

namespace tarnwick {

// Something drawn over the map and under the cursor preview on every frame, never into the
// backing image: taking it away leaves the map as a full repaint shows it.
class MapOverlay {
 public:
  virtual ~MapOverlay() = default;
  // `visible` is the part of the paint area the frame shows, in the painter's coordinates.
  virtual void PaintOver(QPainter& painter, const QRect& visible) = 0;
};

}  // namespace tarnwick
