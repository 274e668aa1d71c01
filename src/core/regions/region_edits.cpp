#include "core/regions/region_edits.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "core/document/map_document.h"

namespace tarnwick {

namespace {

// The bits of a cell's bytes that a set of layers owns. Writing layers is then a merge of bytes,
// the same few instructions for any set.
class LayerBits {
 public:
  explicit LayerBits(CellLayerSet layers) {
    MapCell all{};
    for (const CellLayer layer : AllCellLayers)
      if (layers.Has(layer)) SetLayerValue(all, layer, LayerValueLimit(layer));
    std::memcpy(bits_.data(), &all, sizeof all);
  }

  // The owned bits of `to` become those of `from`.
  void Merge(MapCell& to, const MapCell& from) const {
    auto* out = reinterpret_cast<unsigned char*>(&to);
    const auto* in = reinterpret_cast<const unsigned char*>(&from);
    for (std::size_t i = 0; i < sizeof(MapCell); ++i)
      out[i] = static_cast<unsigned char>((out[i] & ~bits_[i]) | (in[i] & bits_[i]));
  }
  void ClearOwned(MapCell& cell) const { Merge(cell, MapCell{}); }

 private:
  std::array<unsigned char, sizeof(MapCell)> bits_{};
};

struct MapBounds {
  std::int32_t Width;
  std::int32_t Height;
};

MapBounds BoundsOf(const MapDocument& doc) {
  return {std::clamp(doc.MapWidth(), 0, MapDocument::MaxMapSize), std::clamp(doc.MapHeight(), 0, MapDocument::MaxMapSize)};
}

void EmptyLayers(MapEdit& edit, const CellSelection& onMap, const LayerBits& bits) {
  for (const CellRect& rect : onMap.Rects())
    for (std::int32_t x = rect.Left; x < rect.Right; ++x) {
      MapCell* column = edit.ColumnRows(x, rect.Top, rect.Bottom);
      for (std::int32_t y = rect.Top; y < rect.Bottom; ++y) bits.ClearOwned(column[y]);
    }
}

void PutDown(MapEdit& edit, MapBounds map, const CellClip& clip, std::int32_t col, std::int32_t row,
             const LayerBits& bits) {
  // 64-bit: a target far off the map must not overflow on the way to being clipped.
  const std::int64_t left = EvenFloor(col);
  const std::int64_t top = EvenFloor(row);
  const std::int64_t firstCol = std::max<std::int64_t>(0, -left);
  const std::int64_t endCol = std::min<std::int64_t>(clip.Width(), map.Width - left);
  const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
  const std::int64_t endRow = std::min<std::int64_t>(clip.Height(), map.Height - top);
  if (firstRow >= endRow) return;
  for (std::int64_t c = firstCol; c < endCol; ++c) {
    const auto clipCol = static_cast<std::int32_t>(c);
    const std::uint8_t* holds = clip.HoldsColumn(clipCol);
    // Only the rows between the column's first and last cell of the piece are touched.
    const std::uint8_t* first = std::find(holds + firstRow, holds + endRow, std::uint8_t{1});
    if (first == holds + endRow) continue;
    const std::int64_t end = std::find(std::make_reverse_iterator(holds + endRow),
                                       std::make_reverse_iterator(first), std::uint8_t{1}).base() - holds;
    const std::int64_t begin = first - holds;
    MapCell* column = edit.ColumnRows(static_cast<int>(left + c), static_cast<int>(top + begin), static_cast<int>(top + end));
    const MapCell* cells = clip.Column(clipCol);
    for (std::int64_t r = begin; r < end; ++r)
      if (holds[r] != 0) bits.Merge(column[top + r], cells[r]);
  }
}

// Where a side at `start` goes when shifted by `by` rounded down to even; far shifts stop at the
// ends of the 32-bit range, far off any map.
std::int32_t ShiftedBy(std::int32_t start, std::int32_t by) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{start} + EvenFloor(by),
                                                            std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

CellClip CopyRegion(const MapDocument& doc, const CellSelection& selection) {
  const MapBounds map = BoundsOf(doc);
  const CellSelection onMap = selection.ClippedTo(map.Width, map.Height);
  const CellRect bounds = onMap.Bounds();
  if (bounds.Empty()) return CellClip();
  CellClip clip(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
  for (const CellRect& rect : onMap.Rects())
    for (std::int32_t x = rect.Left; x < rect.Right; ++x)
      clip.PutRows(x - bounds.Left, rect.Top - bounds.Top, rect.Bottom - bounds.Top,
                   doc.MapGrid().Column(x) + rect.Top);
  return clip;
}

bool DeleteRegion(MapDocument& doc, const CellSelection& selection, CellLayerSet layers) {
  const MapBounds map = BoundsOf(doc);
  MapEdit edit = doc.BeginEdit(std::string(DeleteStepName));
  EmptyLayers(edit, selection.ClippedTo(map.Width, map.Height), LayerBits(layers));
  return edit.Commit() != MapDocument::NoStep;
}

bool CutRegion(MapDocument& doc, const CellSelection& selection, CellLayerSet layers, CellClip& clip) {
  clip = CopyRegion(doc, selection);
  const MapBounds map = BoundsOf(doc);
  MapEdit edit = doc.BeginEdit(std::string(CutStepName));
  EmptyLayers(edit, selection.ClippedTo(map.Width, map.Height), LayerBits(layers));
  return edit.Commit() != MapDocument::NoStep;
}

bool PasteClip(MapDocument& doc, const CellClip& clip, std::int32_t col, std::int32_t row, CellLayerSet layers) {
  const MapBounds map = BoundsOf(doc);
  MapEdit edit = doc.BeginEdit(std::string(PasteStepName));
  PutDown(edit, map, clip, col, row, LayerBits(layers));
  return edit.Commit() != MapDocument::NoStep;
}

bool MoveRegion(MapDocument& doc, const CellSelection& selection, std::int32_t dx, std::int32_t dy,
                CellLayerSet layers) {
  const MapBounds map = BoundsOf(doc);
  const CellSelection onMap = selection.ClippedTo(map.Width, map.Height);
  // The piece is copied whole before its cells are emptied, so an overlapping target reads
  // nothing the move has already written.
  const CellClip piece = CopyRegion(doc, onMap);
  const CellRect from = onMap.Bounds();
  const LayerBits bits(layers);
  MapEdit edit = doc.BeginEdit(std::string(MoveStepName));
  EmptyLayers(edit, onMap, bits);
  if (!piece.Empty()) PutDown(edit, map, piece, ShiftedBy(from.Left, dx), ShiftedBy(from.Top, dy), bits);
  return edit.Commit() != MapDocument::NoStep;
}

}  // namespace tarnwick
