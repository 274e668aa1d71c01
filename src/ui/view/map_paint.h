#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "core/document/cell_rect.h"
#include "core/render/map_renderer.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/tile_warmer.h"
#include "core/pixels/surface.h"
#include "core/tools/tool_state.h"

namespace tarnwick {

class ImageLibraries;
class MapOverlay;
class TextSurfaceCanvas;
class MapDocument;
struct ViewState;

// The paint area: as large as the whole map at the current zoom, inside the map view's scroll
// box. It keeps a backing image the size of the scroll box's viewport: a full repaint renders
// it, a change of cells renders again the part that those cells can reach, and paintEvent
// shows it with the overlay, if any, and the cursor preview on top. So the screen always shows
// the map as a full repaint would.
class MapPaint : public QWidget {
  Q_OBJECT

 public:
  struct PreviewSource {
    // Whether the Eraser is active and object sets are being drawn: they decide the shape.
    std::function<bool()> eraserActive;
    std::function<bool()> objectSetMode;
  };

  MapPaint(const MapDocument& doc, ViewState& view, ImageLibraries& libs, QWidget* parent = nullptr);
  ~MapPaint() override;

  void SetPreviewSource(PreviewSource source) { preview_ = std::move(source); }
  // Not owned: an overlay stays attached until it is removed or the paint area goes, and is
  // painted in the order attached. The view shows the change at once.
  void AddOverlay(MapOverlay& overlay);
  void RemoveOverlay(MapOverlay& overlay);
  // The part of the paint area the scroll box shows.
  QRect VisibleRect() const;

  // Asks for a full re-render at the next paint (the view moved or grew; the map did not change).
  void RepaintMap();
  // The cells of the region changed: the pixels they can reach are rendered again at once.
  void CellsChanged(const CellRegion& region);
  // Anything in the map may have changed: nothing kept is trusted, and all is rendered again.
  void MapReplaced();
  // The preview state changed: show the overlay as it now is.
  void PreviewChanged();
  // A frame round the part shown, for the keyboard's focus on the view.
  void ShowFocusFrame(bool shown);

  // The backing image and where it lies on the paint area (for tests and grabs).
  const QImage& BackingImage() const { return image_; }
  QPoint BackingOrigin() const { return origin_; }
  int FullRepaintCount() const { return fullRepaints_; }
  // The view's tiles (null before the first frame), and whether tiles of other zooms wait for
  // the editor to be idle or are being drawn: for tests.
  const MapTileCache* Tiles() { return renderer_.Tiles(); }
  bool WarmingUp() const { return idle_.isActive() || warmer_.Busy(); }
  // What the map's places without a picture show.
  static QColor MapBackground(const QWidget& widget);
  // The part of the map the view shows, drawn from nothing by a full repaint of its own (no
  // tiles kept, no cache shared) over `background`: over the map's own background, what the
  // backing must equal after any change.
  QImage RenderedAfresh(const QColor& background) const;

 signals:
  void mousePressed(MouseButton button, const ShiftState& shift, int x, int y);
  void mouseMoved(const ShiftState& shift, int x, int y);
  void mouseReleased(MouseButton button, const ShiftState& shift, int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ViewportGeometry Geometry() const;
  bool BackingMatches(const QRect& visible) const;
  void RenderFull(const QRect& visible);
  std::uint32_t BackgroundPixel() const;
  TextSurfaceCanvas Canvas();
  void DrawPreview(QPainter& painter) const;
  void DrawFocusFrame(QPainter& painter) const;

  // While the editor is idle, the tiles of the zooms the view may go to next are drawn: the
  // whole map at the smallest zoom, and around what the view shows at the zooms next to its own.
  void PlanWarmUp();
  void GatherWarmUp();
  void AdoptWarmTiles();
  void CancelWarmUp();
  // The extent and look of tiles at a zoom, and where around the view they are worth having.
  DrawingPlan ExtentAt(double zoom) const;
  TileLook LookAt(const DrawingPlan& extent) const;
  static ShiftState ShiftStateOf(const QMouseEvent& event);
  static MouseButton ButtonOf(const QMouseEvent& event);

  const MapDocument& doc_;
  ViewState& view_;
  ImageLibraries& libs_;
  PreviewSource preview_;
  std::vector<MapOverlay*> overlays_;
  MapRenderer renderer_;
  ScaledImageCache cache_;
  Surface surface_;
  QImage image_;
  QPoint origin_;
  bool fullPending_ = true;
  bool focusFrame_ = false;
  int fullRepaints_ = 0;
  QTimer idle_;
  QTimer gathering_;
  // Last, so that it stops before anything it reports to goes.
  TileWarmer warmer_;
};

}  // namespace tarnwick
