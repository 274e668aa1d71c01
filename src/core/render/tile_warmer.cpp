#include "core/render/tile_warmer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include "core/document/cell_grid.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/pass_walker.h"
#include "core/render/picture_gatherer.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"

namespace tarnwick {

struct TileWarmer::Shared {
  // The warm-up's pictures: filled on the editor's thread while gathering, only read while the
  // tiles are drawn.
  ScaledImageCache Cache;
  std::uint64_t LossesBeforeGathering = 0;

  std::mutex Mutex;
  std::condition_variable Finished;
  std::vector<DrawnTile> Drawn;
  bool Done = false;
  std::function<void()> Ready;
};

namespace {

// Tiles handed on together: few enough that a frame soon gets what is there, enough that the
// editor's thread is not woken for each.
constexpr std::size_t TilesPerHandOver = 8;

// The cells the tiles of a zoom are drawn from, as one range.
CellRange CellsOf(const WarmZoom& zoom) {
  CellRange all;
  bool any = false;
  for (const TileToDraw& tile : zoom.Tiles) {
    if (tile.Cells.Empty()) continue;
    all = any ? CellRange{std::min(all.FirstCol, tile.Cells.FirstCol), std::max(all.LastCol, tile.Cells.LastCol),
                          std::min(all.FirstRow, tile.Cells.FirstRow), std::max(all.LastRow, tile.Cells.LastRow)}
              : tile.Cells;
    any = true;
  }
  return all;
}

// The warm-up runs only when nothing else wants the processors, so that it never delays a
// frame or an edit.
void RunWhenIdle() {
#if defined(__linux__)
  sched_param idle{};
  (void)pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
}

// A warm-up being stopped is waited for, so it finishes its tile as any thread would: on busy
// processors an idle one could keep the editor waiting for seconds.
void RunNormally(std::jthread& worker) {
#if defined(__linux__)
  sched_param normal{};
  (void)pthread_setschedparam(worker.native_handle(), SCHED_OTHER, &normal);
#else
  (void)worker;
#endif
}

}  // namespace

TileWarmer::TileWarmer() : shared_(std::make_unique<Shared>()) {}

TileWarmer::~TileWarmer() { Cancel(); }

void TileWarmer::Prepare(const CellGrid& grid, std::vector<WarmZoom> zooms, const TileLook& look) {
  Cancel();
  if (!cells_) cells_ = std::make_unique<CellGrid>();
  cells_->CopyFrom(grid);
  zooms_ = std::move(zooms);
  look_ = look;
  gatherZoom_ = 0;
  gatherRow_ = zooms_.empty() ? 0 : CellsOf(zooms_.front()).FirstRow;
  gatherer_.reset();
  prepared_ = true;
  gathered_ = false;
  gatherComplete_ = true;
  shared_->LossesBeforeGathering = shared_->Cache.Losses();
  shared_->Done = false;
}

bool TileWarmer::GatherSome(ImageLibraries& libraries, std::int64_t cells) {
  if (!prepared_ || gathered_) return true;
  render_detail::KeptLayers kept;
  std::int64_t left = std::max<std::int64_t>(cells, 1);
  while (gatherZoom_ < zooms_.size() && left > 0) {
    const WarmZoom& zoom = zooms_[gatherZoom_];
    const CellRange range = CellsOf(zoom);
    if (range.Empty() || gatherRow_ > range.LastRow) {
      if (++gatherZoom_ < zooms_.size()) gatherRow_ = CellsOf(zooms_[gatherZoom_]).FirstRow;
      gatherer_.reset();
      continue;
    }
    if (!gatherer_) gatherer_ = std::make_unique<render_detail::PictureGatherer>(libraries, shared_->Cache);
    const std::int64_t columns = range.LastCol - range.FirstCol + 1;
    const std::int64_t rows = std::max<std::int64_t>(1, left / columns);
    DrawingPlan plan = zoom.Extent;
    plan.Cells = {range.FirstCol, range.LastCol, gatherRow_, std::min(range.LastRow, gatherRow_ + rows - 1)};
    plan.WithText = false;
    render_detail::WalkCells(*cells_, plan, *gatherer_, kept);
    gatherComplete_ = gatherComplete_ && gatherer_->Complete();
    left -= (plan.Cells.LastRow - plan.Cells.FirstRow + 1) * columns;
    gatherRow_ = plan.Cells.LastRow + 1;
  }
  if (gatherZoom_ < zooms_.size()) return false;
  // Drawn from the cache alone, tiles would miss any picture it let go.
  if (!gatherComplete_ || shared_->Cache.Losses() != shared_->LossesBeforeGathering) {
    Cancel();
    return true;
  }
  gathered_ = true;
  return true;
}

void TileWarmer::Start(std::function<void()> ready) {
  if (!prepared_ || !gathered_ || worker_.joinable()) return;
  shared_->Ready = std::move(ready);
  try {
    worker_ = std::jthread([this](const std::stop_token& stop) { Draw(stop); });
  } catch (const std::system_error&) {
    Cancel();  // no thread to be had: no warm-up
  }
}

void TileWarmer::Draw(const std::stop_token& stop) {
  Shared& shared = *shared_;
  {
    // Under the lock Cancel raises it with: once stopped, it never lowers itself again.
    const std::lock_guard lock(shared.Mutex);
    if (stop.stop_requested()) return;
    RunWhenIdle();
  }
  DrawingMemory memory;
  std::size_t waiting = 0;
  const auto handOver = [&] {
    if (shared.Ready) shared.Ready();
    waiting = 0;
  };
  for (const WarmZoom& zoom : zooms_) {
    for (const TileToDraw& tile : zoom.Tiles) {
      if (stop.stop_requested()) return;
      Surface pixels(MapTileCache::TileSize, MapTileCache::TileSize, look_.Background);
      const PictureWriter writer{&pixels, FullClip(pixels), static_cast<int>(tile.X * MapTileCache::TileSize),
                                 static_cast<int>(tile.Y * MapTileCache::TileSize)};
      SurfaceBand band(shared.Cache, writer);
      MapTileCache::DrawTileOn(*cells_, zoom.Extent, tile, band, memory);
      {
        const std::lock_guard lock(shared.Mutex);
        shared.Drawn.push_back({zoom.Extent.Zoom, tile, std::move(pixels)});
      }
      if (++waiting == TilesPerHandOver) handOver();
    }
  }
  {
    const std::lock_guard lock(shared.Mutex);
    shared.Done = true;
  }
  shared.Finished.notify_all();
  handOver();
}

std::vector<DrawnTile> TileWarmer::TakeDrawn() {
  std::vector<DrawnTile> drawn;
  const std::lock_guard lock(shared_->Mutex);
  drawn.swap(shared_->Drawn);
  return drawn;
}

bool TileWarmer::Busy() const {
  if (!prepared_) return false;
  if (!gathered_) return true;
  const std::lock_guard lock(shared_->Mutex);
  return !shared_->Done;
}

void TileWarmer::Cancel() {
  if (worker_.joinable()) {
    worker_.request_stop();
    {
      const std::lock_guard lock(shared_->Mutex);
      RunNormally(worker_);
    }
    worker_.join();
  }
  worker_ = std::jthread();
  prepared_ = false;
  gathered_ = false;
  zooms_.clear();
  gatherer_.reset();
  const std::lock_guard lock(shared_->Mutex);
  shared_->Drawn.clear();
  shared_->Done = false;
  shared_->Ready = nullptr;
}

void TileWarmer::WaitUntilDrawn() {
  if (!worker_.joinable()) return;
  std::unique_lock lock(shared_->Mutex);
  shared_->Finished.wait(lock, [&] { return shared_->Done; });
}

}  // namespace tarnwick
