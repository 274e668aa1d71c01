#include "ui/view/map_paint.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/cursor_preview.h"
#include "core/render/map_tile_cache.h"
#include "core/render/picture_reach.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"
#include "ui/common/text_surface_canvas.h"
#include "ui/view/map_overlay.h"

namespace tarnwick {

namespace {

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

QFont MapFont() {
  QFont font("Segoe UI");
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

// Forces full opacity: a grey of 240, 240, 240 becomes 0xFFF0F0F0.
std::uint32_t ToPixel(const QColor& colour) { return 0xFF000000u | (colour.rgb() & 0x00FFFFFFu); }

}  // namespace

namespace {

// How long the editor is left alone before the warm-up begins, and how many cells' pictures it
// gathers between two events.
constexpr int IdleMilliseconds = 400;
constexpr std::int64_t GatheredCellsPerSlice = 40'000;

}  // namespace

MapPaint::MapPaint(const MapDocument& doc, ViewState& view, ImageLibraries& libs, QWidget* parent)
    : QWidget(parent), doc_(doc), view_(view), libs_(libs) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(MapFont());
  idle_.setSingleShot(true);
  idle_.setInterval(IdleMilliseconds);
  connect(&idle_, &QTimer::timeout, this, &MapPaint::PlanWarmUp);
  gathering_.setInterval(0);
  connect(&gathering_, &QTimer::timeout, this, &MapPaint::GatherWarmUp);
}

MapPaint::~MapPaint() { CancelWarmUp(); }

// Door labels and "*" marks are written on the button face, as the map's own text.
TextSurfaceCanvas MapPaint::Canvas() {
  return TextSurfaceCanvas(surface_, libs_, cache_, origin_, image_, MapFont(), ButtonFace());
}

QRect MapPaint::VisibleRect() const {
  // Inside a scroll area the parent is the viewport and our position is minus the scroll.
  const QWidget* viewport = parentWidget();
  const QRect paintArea(QPoint(0, 0), size());
  if (viewport == nullptr) return paintArea;
  // Scrolled by (100, 40) in an 800 x 600 viewport, the position is (-100, -40) and the result
  // starts at (100, 40). The intersection trims it where the map is smaller than the viewport.
  return QRect(-pos(), viewport->size()).intersected(paintArea);
}

ViewportGeometry MapPaint::Geometry() const {
  const QRect visible = VisibleRect();
  ViewportGeometry geometry;
  geometry.ScrollX = visible.x();
  geometry.ScrollY = visible.y();
  geometry.ViewWidth = visible.width();
  geometry.ViewHeight = visible.height();
  geometry.PaintWidth = width();
  geometry.PaintHeight = height();
  return geometry;
}

bool MapPaint::BackingMatches(const QRect& visible) const {
  // Any scroll or viewport resize makes the copy stale, even when no repaint was asked for.
  return !fullPending_ && origin_ == visible.topLeft() && surface_.Width() == visible.width() &&
         surface_.Height() == visible.height();
}

// Places of the map without any image show a shade apart from the window's, so that the map's
// extent shows on an empty map too; past the map the scroll box shows the window's.
std::uint32_t MapPaint::BackgroundPixel() const { return ToPixel(MapBackground(*this)); }

QColor MapPaint::MapBackground(const QWidget& widget) { return widget.palette().color(QPalette::Mid); }

void MapPaint::RenderFull(const QRect& visible) {
  const std::uint32_t background = BackgroundPixel();
  surface_.Resize(visible.width(), visible.height(), background);
  surface_.Fill(background);
  // A steady or scrolled view copies the map's pictures from tiles instead of drawing them.
  renderer_.UseTiles(background);
  origin_ = visible.topLeft();
  // Wrapped, not copied: the image shows the surface's own pixels.
  image_ = SurfaceImage(surface_);
  fullPending_ = false;
  ++fullRepaints_;
  if (surface_.Width() == 0 || surface_.Height() == 0) {
    view_.PreviewShown = false;
    return;
  }
  TextSurfaceCanvas canvas = Canvas();
  renderer_.MapPaintPaint(doc_, view_, Geometry(), canvas);
  // Tiles drawn for other switches would be let go: no need to go on with them.
  if (warmer_.Busy() && warmer_.Look() != LookAt(ExtentAt(view_.ZoomFactor))) CancelWarmUp();
  idle_.start();
}

QImage MapPaint::RenderedAfresh(const QColor& background) const {
  const QRect visible = VisibleRect();
  Surface surface(visible.width(), visible.height(), ToPixel(background));
  QImage image = SurfaceImage(surface);
  if (surface.Width() > 0 && surface.Height() > 0) {
    ScaledImageCache cache;
    TextSurfaceCanvas canvas(surface, libs_, cache, visible.topLeft(), image, MapFont(), ButtonFace());
    ViewState view = view_;
    MapRenderer().MapPaintPaint(doc_, view, Geometry(), canvas);
  }
  return image.copy();
}

void MapPaint::RepaintMap() {
  fullPending_ = true;
  // This only queues a paint, so several requests before the next one cost a single full render.
  update();
}

void MapPaint::CellsChanged(const CellRegion& region) {
  // Drawn from the cells as they were: useless now.
  CancelWarmUp();
  idle_.start();
  renderer_.CellsChanged(region);
  const QRect visible = VisibleRect();
  if (!BackingMatches(visible) || image_.isNull()) {
    RepaintMap();
    return;
  }
  TextSurfaceCanvas canvas = Canvas();
  const ClipRect drawn = renderer_.RepaintCells(doc_, view_, Geometry(), canvas, region, BackgroundPixel());
  if (drawn.Left < drawn.Right && drawn.Top < drawn.Bottom)
    update(QRect(origin_.x() + drawn.Left, origin_.y() + drawn.Top, drawn.Right - drawn.Left, drawn.Bottom - drawn.Top));
}

void MapPaint::MapReplaced() {
  CancelWarmUp();
  renderer_.MapReplaced();
  RepaintMap();
}

// The whole view is updated because the old preview must vanish too, and its place is not
// remembered.
void MapPaint::PreviewChanged() { update(VisibleRect()); }

void MapPaint::AddOverlay(MapOverlay& overlay) {
  if (std::find(overlays_.begin(), overlays_.end(), &overlay) != overlays_.end()) return;
  overlays_.push_back(&overlay);
  update(VisibleRect());
}

void MapPaint::RemoveOverlay(MapOverlay& overlay) {
  const auto found = std::find(overlays_.begin(), overlays_.end(), &overlay);
  if (found == overlays_.end()) return;
  overlays_.erase(found);
  update(VisibleRect());
}

DrawingPlan MapPaint::ExtentAt(double zoom) const {
  ViewState at = view_;
  at.ZoomFactor = zoom;
  const PixelSize paint = PaintAreaSize(doc_.MapWidth(), doc_.MapHeight(), zoom);
  return ViewExtentPlan(at, {0, 0, paint.Width, paint.Height, paint.Width, paint.Height});
}

TileLook MapPaint::LookAt(const DrawingPlan& extent) const {
  return MapTileCache::LookOf(extent, BackgroundPixel(), libs_.Openings());
}

void MapPaint::PlanWarmUp() {
  MapTileCache* tiles = renderer_.Tiles();
  const QRect visible = VisibleRect();
  if (tiles == nullptr || visible.isEmpty() || warmer_.Busy()) return;
  const double current = view_.ZoomFactor;
  const LabelSize label = Canvas().LargestLabel();
  const TileLook look = LookAt(ExtentAt(current));
  std::vector<WarmZoom> zooms;
  // `area` in paint-area pixels at `zoom`.
  const auto warm = [&](double zoom, PixelRect area) {
    if (zoom == current) return;
    for (const WarmZoom& planned : zooms)
      if (planned.Extent.Zoom == zoom) return;
    WarmZoom planned{ExtentAt(zoom), {}};
    planned.Tiles = tiles->TilesLacking(planned.Extent, area, look, LibraryReach(libs_, zoom, label));
    if (!planned.Tiles.empty()) zooms.push_back(std::move(planned));
  };
  const double lowest = LowestZoomLevel();
  const PixelSize whole = PaintAreaSize(doc_.MapWidth(), doc_.MapHeight(), lowest);
  warm(lowest, {0, 0, whole.Width, whole.Height});
  // Around the view's centre, which a zoom by the buttons keeps, half as large again each way.
  for (const double zoom : {ZoomLevelAbove(current), ZoomLevelBelow(current)}) {
    const double scale = zoom / current;
    const double centreX = (visible.x() + visible.width() / 2.0) * scale;
    const double centreY = (visible.y() + visible.height() / 2.0) * scale;
    const double halfWidth = visible.width() * 0.75;
    const double halfHeight = visible.height() * 0.75;
    warm(zoom, {static_cast<std::int64_t>(centreX - halfWidth), static_cast<std::int64_t>(centreY - halfHeight),
                static_cast<std::int64_t>(centreX + halfWidth), static_cast<std::int64_t>(centreY + halfHeight)});
  }
  if (zooms.empty()) return;
  warmer_.Prepare(doc_.MapGrid(), std::move(zooms), look);
  gathering_.start();
}

void MapPaint::GatherWarmUp() {
  if (!warmer_.GatherSome(libs_, GatheredCellsPerSlice)) return;
  gathering_.stop();
  // Called on the warm-up's thread: the tiles are taken on this one.
  warmer_.Start([this] { QMetaObject::invokeMethod(this, [this] { AdoptWarmTiles(); }, Qt::QueuedConnection); });
}

void MapPaint::AdoptWarmTiles() {
  std::vector<DrawnTile> drawn = warmer_.TakeDrawn();
  if (MapTileCache* tiles = renderer_.Tiles(); tiles != nullptr && !drawn.empty()) (void)tiles->Adopt(warmer_.Look(), drawn);
}

void MapPaint::CancelWarmUp() {
  gathering_.stop();
  warmer_.Cancel();
}

void MapPaint::paintEvent(QPaintEvent* event) {
  const QRect visible = VisibleRect();
  QPainter painter(this);
  if (!BackingMatches(visible)) {
    RenderFull(visible);
    // The event may cover only a strip; the whole view changed.
    if (!event->rect().contains(visible)) update(visible);
  }
  if (!image_.isNull()) painter.drawImage(origin_, image_);
  const QRect painted = event->rect().intersected(visible);
  for (MapOverlay* overlay : overlays_) overlay->PaintOver(painter, visible, painted);
  DrawPreview(painter);
  DrawFocusFrame(painter);
}

void MapPaint::ShowFocusFrame(bool shown) {
  if (shown == focusFrame_) return;
  focusFrame_ = shown;
  update(VisibleRect());
}

void MapPaint::DrawFocusFrame(QPainter& painter) const {
  if (!focusFrame_) return;
  // On the edge of what the view shows, where it covers the least of the map.
  constexpr int Width = 2;
  painter.setPen(QPen(palette().color(QPalette::Highlight), Width));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(VisibleRect().adjusted(Width / 2, Width / 2, -Width / 2, -Width / 2));
}

void MapPaint::DrawPreview(QPainter& painter) const {
  if (!view_.PreviewShown) return;
  // A callback that was not set counts as false.
  const bool eraser = preview_.eraserActive ? preview_.eraserActive() : false;
  const bool objectSets = preview_.objectSetMode ? preview_.objectSetMode() : false;
  QPen pen(Qt::white, 1, Qt::DotLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // Inverting, as a focus rectangle does, keeps the frame visible on any tile.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  for (const PreviewRect& rect :
       CursorPreviewRects(view_, view_.PreviewCol, view_.PreviewRow, eraser, objectSets)) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) continue;
    // A QRect made from two points includes both, so Left 0 and Right 48 give the points 0 and 47
    // and a width of 48.
    painter.drawRect(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)));
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

ShiftState MapPaint::ShiftStateOf(const QMouseEvent& event) {
  ShiftState shift;
  const Qt::KeyboardModifiers keys = event.modifiers();
  shift.Shift = keys.testFlag(Qt::ShiftModifier);
  shift.Alt = keys.testFlag(Qt::AltModifier);
  shift.Ctrl = keys.testFlag(Qt::ControlModifier);
  // These are all the buttons held during the event, not just the one that caused it.
  const Qt::MouseButtons buttons = event.buttons();
  shift.Left = buttons.testFlag(Qt::LeftButton);
  shift.Right = buttons.testFlag(Qt::RightButton);
  shift.Middle = buttons.testFlag(Qt::MiddleButton);
  return shift;
}

MouseButton MapPaint::ButtonOf(const QMouseEvent& event) {
  switch (event.button()) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return MouseButton::None;
  }
}

void MapPaint::mousePressEvent(QMouseEvent* event) {
  const MouseButton button = ButtonOf(*event);
  if (button == MouseButton::None) return;
  const QPoint at = event->position().toPoint();
  emit mousePressed(button, ShiftStateOf(*event), at.x(), at.y());
}

void MapPaint::mouseReleaseEvent(QMouseEvent* event) {
  const MouseButton button = ButtonOf(*event);
  if (button == MouseButton::None) return;
  const QPoint at = event->position().toPoint();
  emit mouseReleased(button, ShiftStateOf(*event), at.x(), at.y());
}

void MapPaint::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit mouseMoved(ShiftStateOf(*event), at.x(), at.y());
}

}  // namespace tarnwick
