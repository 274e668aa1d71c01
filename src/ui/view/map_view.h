#pragma once

#include <functional>
#include <optional>

#include <QScrollArea>

namespace tarnwick {

class EditorSession;
class MapPaint;

// The map as the main window shows it: the scroll box, the paint area inside it sized to the
// whole map at the current zoom, and the view's side of the session (redraws, repaints, the
// cursor preview, zoom). Mouse presses and moves on the paint area go to the session's mouse
// dispatch. Reached by the keyboard, it shows a focus frame; the arrow keys scroll it.
class MapView : public QScrollArea {
  Q_OBJECT

 public:
  MapView(EditorSession& session, QWidget* parent = nullptr);

  MapPaint& Paint() { return *paint_; }

  // One step of the zoom ladder in or out, keeping the map point under `anchor` (a viewport
  // position) where it is.
  void ZoomAt(QPoint anchor, bool in);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Panning on the paint area: a middle-button drag, or a left drag while Space is held.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Pan {
    QPoint fromGlobal;
    QPoint fromScroll;
    Qt::MouseButton button;
  };

  // The paint area covers the whole map at the current zoom.
  void SizePaintArea();
  // Resizes for the new zoom and scrolls so that the anchor (the viewport's centre unless a
  // zoom at the pointer set one) shows the same map point as before.
  void ApplyZoom(double zoom);
  QPoint ScrollPosition() const;
  void ScrollTo(QPoint position);

  EditorSession& session_;
  MapPaint* paint_;
  double shownZoom_;
  std::optional<QPoint> zoomAnchor_;
  std::optional<Pan> pan_;
  bool spaceHeld_ = false;
  int wheelRemainder_ = 0;
};

}  // namespace tarnwick
