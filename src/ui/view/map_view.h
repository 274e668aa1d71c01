#pragma once

#include <functional>

#include <QScrollArea>

namespace tarnwick {

class EditorSession;
class MapPaint;

// The map as the main window shows it: the scroll box, the paint area inside it sized to the
// whole map at the current zoom, and the view's side of the session (redraws, repaints, the
// cursor preview, zoom). Mouse presses and moves on the paint area go to the session's mouse
// dispatch.
class MapView : public QScrollArea {
  Q_OBJECT

 public:
  // `windowSize` answers the main window's outer size, which decides how many cells a repaint
  // draws.
  MapView(EditorSession& session, std::function<QSize()> windowSize, QWidget* parent = nullptr);

  MapPaint& Paint() { return *paint_; }

 private:
  // The paint area covers the whole map at the current zoom.
  void SizePaintArea();
  void ApplyZoom(double zoom);

  EditorSession& session_;
  MapPaint* paint_;
};

}  // namespace tarnwick
