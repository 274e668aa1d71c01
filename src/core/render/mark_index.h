#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/document/cell_rect.h"
#include "core/document/map_document.h"
#include "core/render/map_renderer.h"

namespace tarnwick {

// The map's cells that carry marks (attribute marks, animation, light, door), so that a frame
// copied from tiles draws its few marks without reading every visible cell. It is kept by bands
// of rows, each read from the grid when first needed and again after a change touched it.
class MarkIndex {
 public:
  struct MarkedCell {
    std::int32_t Col;
    std::int32_t Row;
    std::int32_t Marks;  // as the renderer packs them; never 0
  };

  // Calls draw(cell) for the marked cells of the range, rows outer and columns inner.
  template <typename Draw>
  void ForEach(const MapDocument& doc, const CellRange& range, Draw draw) {
    if (range.Empty()) return;
    for (std::int64_t band = range.FirstRow / BandRows; band <= range.LastRow / BandRows && band < BandCount; ++band) {
      for (const MarkedCell& cell : Band(doc, static_cast<int>(band))) {
        if (cell.Row < range.FirstRow || cell.Col < range.FirstCol || cell.Col > range.LastCol) continue;
        if (cell.Row > range.LastRow) break;
        draw(cell);
      }
    }
  }

  // Every kind of mark the range's rows hold (their Marks or-ed together), to tell whether a
  // frame writes any text.
  std::int32_t KindsIn(const MapDocument& doc, const CellRange& range);

  // The cells changed: the bands that hold them are read again when next needed.
  void CellsChanged(const CellRect& cells);
  // Everything is read again.
  void Clear();

 private:
  static constexpr int BandRows = 32;
  static constexpr int Rows = MapDocument::MaxMapSize;  // rows and columns 0..998: nothing is drawn at 999
  static constexpr int BandCount = (Rows + BandRows - 1) / BandRows;

  const std::vector<MarkedCell>& Band(const MapDocument& doc, int band);

  std::array<std::vector<MarkedCell>, BandCount> bands_;
  std::array<std::int32_t, BandCount> kinds_{};
  std::array<bool, BandCount> current_{};
};

}  // namespace tarnwick
