/*
 * Draws the comparison over the map in two steps: the model's signals mark parts of the paint area
 * for repainting, and PaintOver then draws the outline pixels and the frame. The overlay is added
 * when a comparison opens and removed when it closes. Outline pixels are relative to the view last
 * given to the layer, so CellsCompared shifts them by that view's corner, while FrameRect works in
 * paint-area pixels throughout.
 */
#include "ui/compare/difference_outlines.h"

#include <QImage>
#include <QPainter>

#include "core/render/picture_extent.h"
#include "core/render/view_state.h"
#include "core/util/map_units.h"
#include "ui/models/compare_model.h"
#include "ui/view/map_paint.h"

namespace tarnwick {

namespace {

// The frame: white inside black, just outside the cell's outline.
constexpr int FrameMargin = 3;

}  // namespace

DifferenceOutlines::DifferenceOutlines(const CompareModel& compare, const ViewState& view, MapPaint& paint)
    : QObject(&paint), compare_(compare), view_(view), paint_(paint) {
  connect(&compare_, &CompareModel::comparisonChanged, this, &DifferenceOutlines::ComparisonChanged);
  connect(&compare_, &CompareModel::cellsCompared, this, &DifferenceOutlines::CellsCompared);
  connect(&compare_, &CompareModel::currentChanged, this, &DifferenceOutlines::CurrentChanged);
  // A comparison may be open already, with no signal to come that would tell of it.
  ComparisonChanged();
}

DifferenceOutlines::~DifferenceOutlines() = default;

void DifferenceOutlines::ComparisonChanged() {
  if (compare_.Active()) {
    layer_.Forget();
    paint_.AddOverlay(*this);
    paint_.update();
  } else {
    layer_.Release();
    paint_.RemoveOverlay(*this);
  }
}

void DifferenceOutlines::CellsCompared(const CellRegion& region) {
  const OutlineLayer::View& shown = layer_.Shown();
  for (const CellRect& rect : region) {
    // Needs an open comparison. The result is relative to the shown view: a left of 40 in a view
    // that starts at 200 repaints from 240.
    const PixelRect drawn = layer_.CellsChanged(compare_.Marks().Kinds(), compare_.Comparison()->Colours(), rect);
    if (drawn.Empty()) continue;
    paint_.update(QRect(static_cast<int>(shown.Left + drawn.Left), static_cast<int>(shown.Top + drawn.Top),
                        static_cast<int>(drawn.Right - drawn.Left), static_cast<int>(drawn.Bottom - drawn.Top)));
  }
}

// A cell over pixels 100 to 131 gives a box 32 wide and a frame rectangle from 97 to 134.
QRect DifferenceOutlines::FrameRect(CellPoint cell) const {
  const double zoom = view_.ZoomFactor;
  const auto pixel = [zoom](std::int64_t mapCoordinate) { return static_cast<int>(MapPixel(mapCoordinate, zoom)); };
  const QRect box(QPoint(pixel(std::int64_t{cell.X} * CellWidth), pixel(std::int64_t{cell.Y} * CellHeight)),
                  QPoint(pixel(std::int64_t{cell.X + 1} * CellWidth) - 1, pixel(std::int64_t{cell.Y + 1} * CellHeight) - 1));
  return box.adjusted(-FrameMargin, -FrameMargin, FrameMargin, FrameMargin);
}

// With a one-pixel pen, drawRect puts its right and bottom lines one pixel past the rectangle, so
// the area to repaint is a pixel larger on each side. `framed_` keeps the cell so that its frame
// can be erased at the next change.
void DifferenceOutlines::CurrentChanged() {
  // The old frame goes as the new one comes.
  if (framed_) paint_.update(FrameRect(*framed_).adjusted(-1, -1, 1, 1));
  framed_ = compare_.Current();
  if (framed_) paint_.update(FrameRect(*framed_).adjusted(-1, -1, 1, 1));
}

void DifferenceOutlines::PaintOver(QPainter& painter, const QRect& visible, const QRect& /*painted*/) {
  const LiveComparison* comparison = compare_.Comparison();
  if (comparison == nullptr) return;
  layer_.Show(compare_.Marks().Kinds(), comparison->Colours(),
              {view_.ZoomFactor, visible.x(), visible.y(), visible.width(), visible.height()});
  const Surface& pixels = layer_.Pixels();
  // QImage wraps the layer's pixels without copying them, so they must stay in place until
  // drawImage returns.
  if (pixels.Width() > 0 && pixels.Height() > 0) {
    // Clear where no line lies; the lines are opaque.
    const QImage lines(reinterpret_cast<const uchar*>(pixels.Data()), pixels.Width(), pixels.Height(),
                       pixels.Width() * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_ARGB32_Premultiplied);
    painter.drawImage(visible.topLeft(), lines);
  }
  // Drawn after the outlines, so that they do not cover the frame.
  if (framed_) {
    const QRect frame = FrameRect(*framed_);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
  }
}

}  // namespace tarnwick
