/*
 * Draws the selection's outline and the floating piece over the map, and asks the paint area to
 * repaint just the rectangles they touch. A signal from the region model leads to Renew, which
 * invalidates the rectangle last shown and the one needed now. PaintOver then draws both and
 * records their rectangles again at the current zoom. Those two remembered rectangles join the
 * halves: pixels drawn outside them would not be asked for again when the drawing moves away.
 */
#include "ui/regions/region_overlay.h"

#include <vector>

#include <QImage>
#include <QPainter>
#include <QPen>

#include "core/render/picture_extent.h"
#include "core/render/view_state.h"
#include "core/util/map_units.h"
#include "ui/models/region_model.h"
#include "ui/view/map_paint.h"

namespace tarnwick {

namespace {

// The product is taken in 64 bits and narrowed to int after the zoom is applied.
int PixelX(std::int64_t col, double zoom) { return static_cast<int>(MapPixel(col * CellWidth, zoom)); }
int PixelY(std::int64_t row, double zoom) { return static_cast<int>(MapPixel(row * CellHeight, zoom)); }

// Dark dashes on light, seen on any tile.
void DrawDashed(QPainter& painter, const std::vector<QLine>& lines) {
  // The solid white line goes first and the black dashes over it, so the white shows through the
  // gaps: four pixels black, four white. The painter keeps the last pen, which PaintOver's restore
  // undoes.
  painter.setPen(QPen(Qt::white, 1));
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  QPen dashes(Qt::black, 1, Qt::CustomDashLine);
  dashes.setDashPattern({4, 4});
  painter.setPen(dashes);
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// The pixels of a line drawn by DrawDashed, as a rectangle.
QRect Covering(const QRect& cells) { return cells.isNull() ? QRect() : cells.adjusted(-1, -1, 1, 1); }

// The outline of cells: its corners on the first pixels of the cells and of those after them.
QRect CellsOutline(std::int64_t col, std::int64_t row, std::int64_t cols, std::int64_t rows, double zoom) {
  const PixelRect cells = CellsExtent(col, row, cols, rows, zoom);
  // QRect takes both corners as inside it, so Right and Bottom go in without subtracting 1: cells
  // filling pixels 0 to 95 have their far line on pixel 96.
  return QRect(QPoint(static_cast<int>(cells.Left), static_cast<int>(cells.Top)),
               QPoint(static_cast<int>(cells.Right), static_cast<int>(cells.Bottom)));
}

}  // namespace

RegionOverlay::RegionOverlay(const RegionModel& regions, const ViewState& view, ImageLibraries& libraries,
                             MapPaint& paint)
    : QObject(&paint), regions_(regions), view_(view), paint_(paint), stamp_(libraries) {
  paint_.AddOverlay(*this);
  connect(&regions, &RegionModel::selectionChanged, this, [this] {
    outline_ = regions_.Selection().Outline();
    Renew(paintedSelection_, SelectionArea());
  });
  connect(&regions, &RegionModel::pieceChanged, this, [this] {
    // It shows what a put-down or the move will write: the chosen layers.
    stamp_.SetPiece(regions_.FloatingPiece(), regions_.Layers());
    // PieceArea asks the stamp for its extent, so the stamp must have the new piece first.
    Renew(paintedPiece_, PieceArea());
  });
  connect(&regions, &RegionModel::pieceMoved, this, [this] { Renew(paintedPiece_, PieceArea()); });
}

// `painted` is replaced at once, not at the next paint. When a piece goes from A to B to C before
// a paint, the first call invalidates A and B, the second B and C.
void RegionOverlay::Renew(QRect& painted, const QRect& now) {
  if (!painted.isNull()) paint_.update(painted);
  if (!now.isNull()) paint_.update(now);
  painted = now;
}

QRect RegionOverlay::SelectionArea() const {
  const CellRect bounds = regions_.Selection().Bounds();
  // The default QRect is null, which Renew reads as nothing to repaint.
  if (bounds.Empty()) return {};
  return Covering(CellsOutline(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top,
                               view_.ZoomFactor));
}

QPoint RegionOverlay::PieceCorner() const { return PieceCells().topLeft(); }

QRect RegionOverlay::PieceCells() const {
  const CellClip& piece = regions_.FloatingPiece();
  return CellsOutline(regions_.FloatingCol(), regions_.FloatingRow(), piece.Width(), piece.Height(), view_.ZoomFactor);
}

QRect RegionOverlay::PieceArea() {
  if (!regions_.Floating()) return {};
  // The extent depends on zoom and visible layers, so the look is set before it is read.
  // PaintPiece relies on this too, as it calls PieceArea before it draws tiles.
  stamp_.SetLook(view_.ZoomFactor, LayerSwitches::Of(view_));
  const PixelRect extent = stamp_.Extent();
  const QPoint corner = PieceCorner();
  // The extent counts from the piece's corner and ends one past its last pixel, hence the -1:
  // corner 100 with extent 0 to 96 covers pixels 100 to 195.
  const QRect pictures(QPoint(corner.x() + static_cast<int>(extent.Left), corner.y() + static_cast<int>(extent.Top)),
                       QPoint(corner.x() + static_cast<int>(extent.Right) - 1, corner.y() + static_cast<int>(extent.Bottom) - 1));
  return pictures.united(Covering(PieceCells()));
}

// The piece is drawn before the selection, whose dashes therefore stay on top. Both areas are
// recorded whole, even when `painted` is a small part of them.
void RegionOverlay::PaintOver(QPainter& painter, const QRect& /*visible*/, const QRect& painted) {
  painter.save();
  PaintPiece(painter, painted);
  PaintSelection(painter);
  painter.restore();
  // What this paint showed, at the zoom it showed it.
  paintedSelection_ = SelectionArea();
  paintedPiece_ = PieceArea();
}

void RegionOverlay::PaintSelection(QPainter& painter) const {
  if (outline_.empty()) return;
  const double zoom = view_.ZoomFactor;
  std::vector<QLine> lines;
  lines.reserve(outline_.size());
  for (const OutlineEdge& edge : outline_) {
    // An edge lies on a cell boundary: a horizontal one with At 3, From 2 and To 5 runs along the
    // top of row 3 from the left of column 2 to the left of column 5.
    if (edge.Horizontal) {
      lines.emplace_back(PixelX(edge.From, zoom), PixelY(edge.At, zoom), PixelX(edge.To, zoom), PixelY(edge.At, zoom));
    } else {
      lines.emplace_back(PixelX(edge.At, zoom), PixelY(edge.From, zoom), PixelX(edge.At, zoom), PixelY(edge.To, zoom));
    }
  }
  DrawDashed(painter, lines);
}

void RegionOverlay::PaintPiece(QPainter& painter, const QRect& area) {
  const QRect shown = area.intersected(PieceArea());
  if (shown.isEmpty()) return;
  const QPoint corner = PieceCorner();
  // Here the inclusive edges of QRect become exclusive again, counted from the piece's corner:
  // pixels 120 to 219 with the corner at 100 give 20 to 120.
  const PixelRect wanted{shown.left() - corner.x(), shown.top() - corner.y(), shown.right() + 1 - corner.x(),
                         shown.bottom() + 1 - corner.y()};
  // The tiles are premultiplied already: each is one blend over the map.
  stamp_.ForEachTile(wanted, [&](const Surface& tile, std::int64_t left, std::int64_t top) {
    // The image borrows the tile's memory without copying it, so it must not be kept beyond this
    // call. Rows are packed at four bytes a pixel.
    const QImage image(reinterpret_cast<const uchar*>(tile.Data()), tile.Width(), tile.Height(),
                       static_cast<qsizetype>(tile.Width()) * 4, QImage::Format_ARGB32_Premultiplied);
    painter.drawImage(QPoint(corner.x() + static_cast<int>(left), corner.y() + static_cast<int>(top)), image);
  });
  const QRect cells = PieceCells();
  DrawDashed(painter, {QLine(cells.topLeft(), cells.topRight()), QLine(cells.topRight(), cells.bottomRight()),
                       QLine(cells.bottomRight(), cells.bottomLeft()), QLine(cells.bottomLeft(), cells.topLeft())});
}

}  // namespace tarnwick
