#include "core/render/frame_pictures.h"

namespace tarnwick::render_detail {

void LayerPictures::Gather(std::span<const std::int32_t> values) {
  // Only the values gathered last time have records: a table that grew large is not swept.
  for (const std::int32_t value : values_) ids_[Group(value)][Index(value)] = 0;
  pictures_.assign(1, FramePicture{});
  values_.clear();
  std::int32_t last = -1;
  for (const std::int32_t value : values) {
    // Neighbours often name the same picture, and all but a few values are known by then.
    if (value < 0 || value == last) continue;
    last = value;
    const std::vector<std::uint32_t>& first = ids_[0];
    if (static_cast<std::uint32_t>(value) < first.size() && first[static_cast<std::size_t>(value)] != 0) continue;
    if (IdOf(value) != 0 || Group(value) >= ids_.size()) continue;
    // The id last, so that a failed allocation leaves no id without its record.
    std::vector<std::uint32_t>& ids = ids_[Group(value)];
    if (Index(value) >= ids.size()) ids.resize(Index(value) + 1, 0);
    values_.push_back(value);
    pictures_.emplace_back();
    ids[Index(value)] = static_cast<std::uint32_t>(pictures_.size() - 1);
  }
}

void LayerPictures::Fill(std::size_t record, const ScaledImage& picture, BlitMode mode) {
  FramePicture& added = pictures_[record + 1];
  added = FramePicture{};
  if (picture.Empty()) return;
  added.Picture = &picture;
  const bool keyed = mode == BlitMode::Keyed && picture.HasTransparentPixels;
  added.Narrow = picture.NarrowRows.empty() ? nullptr : NarrowRowsFor(picture, keyed);
  added.Width = picture.Width;
  added.Height = picture.Height;
  added.Sides = PictureSides::Of(picture.SourceWidth, picture.SourceHeight, picture.Width, picture.Height);
  added.Small = added.Narrow != nullptr;
  added.Mode = mode;
}

InteriorColumns::InteriorColumns(const FrameCellEdges& edges, std::size_t cols, const PictureWriter& writer) {
  const auto fits = [&](std::size_t ci) {
    const std::int64_t left = HeldPixel(edges.X(ci)) - writer.OriginX;
    return left >= writer.Clip.Left && left + NarrowBlocks * PixelLaneCount <= writer.Clip.Right;
  };
  // One run of columns: the edges grow from left to right, and where they would not, the
  // columns after the run are drawn with clipping, which draws the same.
  First = 0;
  while (First < cols && !fits(First)) ++First;
  Last = First;
  while (Last < cols && fits(Last)) ++Last;
}

void FrameCellEdges::Reset(const CellRange& range, double zoom, int spanCols, int spanRows) {
  x_.clear();
  y_.clear();
  rowsAbove_ = spanRows;
  if (range.Empty()) return;
  for (std::int64_t c = range.FirstCol; c <= range.LastCol + 1 + spanCols; ++c) x_.push_back(MapPixel(c * CellWidth, zoom));
  for (std::int64_t r = range.FirstRow - spanRows; r <= range.LastRow + 1 + spanRows; ++r)
    y_.push_back(MapPixel(r * CellHeight, zoom));
}

}  // namespace tarnwick::render_detail
