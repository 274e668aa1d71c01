#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "core/render/cell_drawing.h"
#include "core/render/map_tile_cache.h"

namespace tarnwick {

namespace render_detail {
class PictureGatherer;
}

class CellGrid;
class ImageLibraries;

// The tiles of one zoom a warm-up draws, with the view's extent plan at that zoom.
struct WarmZoom {
  DrawingPlan Extent;
  std::vector<TileToDraw> Tiles;
};

// Draws tiles of zooms the view may go to next while the editor is idle, so that the first
// frame there copies tiles. A warm-up is prepared, and its pictures gathered, on the editor's
// thread a few cells at a time (the libraries are the editor's); then a thread of its own, which
// runs only when the processors have nothing else to do, draws the tiles from a copy of the
// map's cells and the gathered pictures alone. Nothing it reads is shared with the editor while
// it runs. An edit, another map or another look makes what it draws useless: whoever sees one
// cancels it.
class TileWarmer {
 public:
  TileWarmer();
  ~TileWarmer();  // cancels
  TileWarmer(const TileWarmer&) = delete;
  TileWarmer& operator=(const TileWarmer&) = delete;

  // A warm-up of `zooms` over `grid` as it is now, for tiles of `look`; any earlier one is
  // cancelled.
  void Prepare(const CellGrid& grid, std::vector<WarmZoom> zooms, const TileLook& look);
  // Gathers the pictures of up to about `cells` more of the warm-up's cells; true once all are
  // gathered. A warm-up whose pictures cannot all be held is dropped (and answers true).
  bool GatherSome(ImageLibraries& libraries, std::int64_t cells);
  // Draws the tiles on the warm-up's thread once the pictures are gathered. `ready` is called on
  // that thread whenever tiles wait to be taken, and when the last one is drawn.
  void Start(std::function<void()> ready);
  // The tiles drawn so far, for MapTileCache::Adopt with Look().
  std::vector<DrawnTile> TakeDrawn();
  const TileLook& Look() const { return look_; }

  // Whether a warm-up is prepared and not yet done (gathering, or drawing).
  bool Busy() const;
  // Stops at once (between two tiles) and lets everything go.
  void Cancel();

  // Waits until the tiles are drawn: for tests and benchmarks.
  void WaitUntilDrawn();

 private:
  struct Shared;
  void Draw(const std::stop_token& stop);

  std::unique_ptr<CellGrid> cells_;
  std::vector<WarmZoom> zooms_;
  TileLook look_;
  // Gathering: which zoom, and the next row of its cells.
  std::size_t gatherZoom_ = 0;
  std::int64_t gatherRow_ = 0;
  // The gathering zoom's: it asks for each picture once over all the zoom's slices.
  std::unique_ptr<render_detail::PictureGatherer> gatherer_;
  bool prepared_ = false;
  bool gathered_ = false;
  bool gatherComplete_ = true;
  std::unique_ptr<Shared> shared_;
  std::jthread worker_;
};

}  // namespace tarnwick
