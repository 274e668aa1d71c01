#include "core/regions/region_edits.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "core/document/map_document.h"

namespace tarnwick {

namespace {

// The bits of a cell's bytes that a set of layers owns. Writing layers is then a merge of bytes,
// the same few instructions for any set: the 15 bytes as words of 8, 4, 2 and 1.
class LayerBits {
 public:
  explicit LayerBits(CellLayerSet layers) {
    MapCell all{};
    for (const CellLayer layer : AllCellLayers)
      if (layers.Has(layer)) SetLayerValue(all, layer, LayerValueLimit(layer));
    std::memcpy(&low_, BytesOf(all), sizeof low_);
    std::memcpy(&middle_, BytesOf(all) + 8, sizeof middle_);
    std::memcpy(&high_, BytesOf(all) + 12, sizeof high_);
    last_ = BytesOf(all)[14];
  }

  // The owned bits of `to` become those of `from`.
  void Merge(MapCell& to, const MapCell& from) const {
    unsigned char* out = BytesOf(to);
    const unsigned char* in = BytesOf(from);
    MergeWord(out, in, low_);
    MergeWord(out + 8, in + 8, middle_);
    MergeWord(out + 12, in + 12, high_);
    out[14] = static_cast<unsigned char>((out[14] & ~last_) | (in[14] & last_));
  }
  void ClearOwned(MapCell& cell) const { Merge(cell, MapCell{}); }

 private:
  static unsigned char* BytesOf(MapCell& cell) { return reinterpret_cast<unsigned char*>(&cell); }
  static const unsigned char* BytesOf(const MapCell& cell) { return reinterpret_cast<const unsigned char*>(&cell); }
  template <typename Word>
  static void MergeWord(unsigned char* out, const unsigned char* in, Word mask) {
    Word to;
    Word from;
    std::memcpy(&to, out, sizeof to);
    std::memcpy(&from, in, sizeof from);
    to = static_cast<Word>((to & ~mask) | (from & mask));
    std::memcpy(out, &to, sizeof to);
  }

  std::uint64_t low_ = 0;
  std::uint32_t middle_ = 0;
  std::uint16_t high_ = 0;
  unsigned char last_ = 0;
};

struct MapBounds {
  std::int32_t Width;
  std::int32_t Height;
};

MapBounds BoundsOf(const MapDocument& doc) {
  return {std::clamp(doc.MapWidth(), 0, MapDocument::MaxMapSize), std::clamp(doc.MapHeight(), 0, MapDocument::MaxMapSize)};
}

void EmptyRows(MapEdit& edit, std::int32_t x, std::int32_t first, std::int32_t end, const LayerBits& bits) {
  MapCell* column = edit.ColumnRows(x, first, end);
  for (std::int32_t y = first; y < end; ++y) bits.ClearOwned(column[y]);
}

void EmptyLayers(MapEdit& edit, const CellSelection& onMap, const LayerBits& bits) {
  for (const CellRect& rect : onMap.Rects())
    for (std::int32_t x = rect.Left; x < rect.Right; ++x) EmptyRows(edit, x, rect.Top, rect.Bottom, bits);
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

namespace {

// The chosen layers of the selected cells emptied, as the step `name`.
bool EmptyRegion(MapDocument& doc, const CellSelection& selection, CellLayerSet layers, std::string_view name) {
  const MapBounds map = BoundsOf(doc);
  MapEdit edit = doc.BeginEdit(std::string(name));
  EmptyLayers(edit, selection.ClippedTo(map.Width, map.Height), LayerBits(layers));
  return edit.Commit() != MapDocument::NoStep;
}

}  // namespace

bool DeleteRegion(MapDocument& doc, const CellSelection& selection, CellLayerSet layers) {
  return EmptyRegion(doc, selection, layers, DeleteStepName);
}

bool CutRegion(MapDocument& doc, const CellSelection& selection, CellLayerSet layers, CellClip& clip) {
  clip = CopyRegion(doc, selection);
  return EmptyRegion(doc, selection, layers, CutStepName);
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
  const CellRect from = onMap.Bounds();
  if (from.Empty()) return false;
  const std::int64_t byX = EvenFloor(dx);
  const std::int64_t byY = EvenFloor(dy);
  const LayerBits bits(layers);
  MapEdit edit = doc.BeginEdit(std::string(MoveStepName));
  // Column by column across the piece and where it goes, each column emptied, then given the
  // cells that land in it, while its cells are at hand. A cell is read as it was before the
  // edit (Original), so a target overlapping the piece reads nothing the move has written, and a
  // column is done once passed: neither step reaches back.
  const std::int64_t firstColumn = std::min<std::int64_t>(from.Left, std::max<std::int64_t>(0, from.Left + byX));
  const std::int64_t endColumn = std::max<std::int64_t>(from.Right, std::min<std::int64_t>(map.Width, from.Right + byX));
  for (std::int64_t x = firstColumn; x < endColumn; ++x) {
    const auto column = static_cast<std::int32_t>(x);
    for (const CellRect& rect : onMap.Rects())
      if (rect.Left <= column && column < rect.Right) EmptyRows(edit, column, rect.Top, rect.Bottom, bits);
    const std::int64_t source = x - byX;
    for (const CellRect& rect : onMap.Rects()) {
      if (source < rect.Left || source >= rect.Right) continue;
      const std::int64_t top = std::max<std::int64_t>(rect.Top, -byY);
      const std::int64_t bottom = std::min<std::int64_t>(rect.Bottom, map.Height - byY);
      if (top >= bottom) continue;
      MapCell* cells = edit.ColumnRows(column, static_cast<int>(top + byY), static_cast<int>(bottom + byY));
      for (std::int64_t y = top; y < bottom; ++y)
        bits.Merge(cells[y + byY], edit.Original(static_cast<int>(source), static_cast<int>(y)));
    }
  }
  return edit.Commit() != MapDocument::NoStep;
}

}  // namespace tarnwick
