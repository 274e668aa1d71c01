#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/document/cell_layers.h"
#include "core/pixels/surface.h"
#include "core/regions/cell_clip.h"
#include "core/render/cell_pictures.h"
#include "core/render/picture_extent.h"

namespace tarnwick {

class ImageLibraries;

// A copied piece as the map will show it once put down, for a window to draw under the pointer:
// the chosen layers of its cells, drawn by the map's own drawing over nothing and faded, as
// premultiplied pixels (0 where no picture lands) that the map shows through. Marks draw their
// pictures but no text. The drawing is kept as tiles at one zoom, each drawn the first time it is
// asked for, so that following the pointer only copies them; past the budget the tiles used
// least recently go.
//
// Pixels are counted from the corner of the piece's top-left cell at the zoom, so the stamp lies
// on the map where that cell's corner does. Its cells start on an even column and row, as a
// piece does, so its big tiles are those the map draws.
class ClipStamp {
 public:
  static constexpr int TileSize = 256;
  static constexpr std::size_t DefaultBudgetBytes = std::size_t{64} << 20;
  // How much of a picture's colour the stamp keeps, of 255.
  static constexpr std::uint32_t Opacity = 170;

  explicit ClipStamp(ImageLibraries& libraries, std::size_t budgetBytes = DefaultBudgetBytes);
  ~ClipStamp();
  ClipStamp(const ClipStamp&) = delete;
  ClipStamp& operator=(const ClipStamp&) = delete;

  // The piece, shown in the chosen layers only, as a put-down writes them.
  void SetPiece(const CellClip& clip, CellLayerSet layers);
  // The zoom and what the view shows. Tiles drawn otherwise go, and so do those drawn from
  // libraries opened before the current ones.
  void SetLook(double zoom, const LayerSwitches& switches);

  std::int32_t Width() const;
  std::int32_t Height() const;
  // Every pixel the stamp may draw: its cells and what their pictures reach past them.
  PixelRect Extent();
  // Calls `visit` with every tile that meets `area` and the pixel of its top-left corner, drawing
  // those not kept.
  using TileVisit = std::function<void(const Surface& tile, std::int64_t left, std::int64_t top)>;
  void ForEachTile(const PixelRect& area, const TileVisit& visit);

  // Tiles drawn since the stamp was made, and those kept now: for tests and benchmarks.
  std::uint64_t TilesDrawn() const;
  std::size_t TilesKept() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tarnwick
