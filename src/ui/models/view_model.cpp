#include "ui/models/view_model.h"

namespace tarnwick {

ViewModel::ViewModel(QObject* parent) : QObject(parent) {}

void ViewModel::SetZoom(double zoom) {
  view_.ZoomFactor = zoom;
  emit zoomChanged(zoom);
}

void ViewModel::ZoomIn() { SetZoom(ZoomLevelAbove(view_.ZoomFactor)); }

void ViewModel::ZoomOut() { SetZoom(ZoomLevelBelow(view_.ZoomFactor)); }

void ViewModel::SetSwitch(bool ViewState::*flag, bool on) {
  view_.*flag = on;
  emit switchesChanged();
}

void ViewModel::RepaintMap() { emit repaintRequested(); }

void ViewModel::PreviewMoved() { emit previewChanged(); }

// The palette reads it when it draws, and lays its columns out anew when shown again.
void ViewModel::SetObjectsAtNormalSize(bool on) { objectsAtNormalSize_ = on; }

}  // namespace tarnwick
