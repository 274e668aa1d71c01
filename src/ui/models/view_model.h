#pragma once

#include <QObject>

#include "core/render/view_state.h"

namespace tarnwick {

// How the map is seen: the zoom on its ladder, the View menu's switches, the cursor preview's
// state and the objects palette's size option, each change announced.
class ViewModel : public QObject {
  Q_OBJECT

 public:
  // At the start-up defaults: 100:40, no preview, footprint cells 1 x 1.
  explicit ViewModel(QObject* parent = nullptr);

  const ViewState& State() const { return view_; }
  // For the tools, which move the preview, and the paint area, which clears it when it repaints.
  ViewState& State() { return view_; }

  void SetZoom(double zoom);
  void ZoomIn();   // the "Zoom In" button: one step larger
  void ZoomOut();  // the "Zoom Out" button: one step smaller
  void SetSwitch(bool ViewState::*flag, bool on);
  // F5 and the View menu: the whole map drawn again.
  void RepaintMap();
  // The preview's state (in View()) changed.
  void PreviewMoved();

  // "View Normal Object Size": the objects palette shows its pictures at their own size.
  bool ObjectsAtNormalSize() const { return objectsAtNormalSize_; }
  void SetObjectsAtNormalSize(bool on);

 signals:
  // Announced even when the factor stays: the buttons resize and repaint at the ends too.
  void zoomChanged(double zoom);
  void switchesChanged();
  void repaintRequested();
  void previewChanged();

 private:
  ViewState view_;
  bool objectsAtNormalSize_ = false;
};

}  // namespace tarnwick
