#include "core/render/cell_drawing.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "core/document/cell_grid.h"
#include "core/pixels/blit.h"
#include "core/render/canvas.h"
#include "core/render/frame_pictures.h"
#include "core/render/pass_walker.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"
#include "core/util/run_beside.h"

namespace tarnwick {

using namespace render_detail;

LayerSwitches LayerSwitches::Of(const ViewState& view) {
  return {view.ShowBackgroundTiles, view.ShowMiddleTiles, view.ShowObjects, view.ShowAttributes,
          view.TransparentMiddle,   true};
}

struct DrawingMemory::Parts {
  KeptLayers Kept;
  // The sweep's, when it runs in two parts at once: each part's scratch, and the later part's
  // marks by cell until they join the earlier part's.
  SweepScratch EarlierSweep;
  SweepScratch LaterSweep;
  std::vector<std::int32_t> LaterMarks;
  FramePictures Pictures;
  // The last drawing, for its marks to be drawn again with their text.
  DrawingPlan LastPlan;
};

DrawingMemory::DrawingMemory() : parts_(std::make_unique<Parts>()) {}
DrawingMemory::~DrawingMemory() = default;

namespace {

// The tallest picture each banded pass draws: a row whose cells lie further than that from a
// band draws nothing into it.
struct TallestPictures {
  int BigTile = 0;
  int SmallTile = 0;
  int Object = 0;
};

// Finds every picture the picture passes will draw, once each (putting it in the cache), for the
// bands to draw from: the layers name them on two threads, then the cache is asked for each.
// False when the cache let any picture go meanwhile, so that some may be missing.
bool FindFramePictures(const PassWalker<SurfaceCanvas>& walker, SurfaceCanvas& canvas, const KeptLayers& kept,
                       const RepaintThreading& threading, FramePictures& pictures, TallestPictures& tallest) {
  const LayerSwitches& switches = walker.Plan().Switches;
  const std::span<const std::int32_t> none;
  const auto keptOf = [&](DrawPass pass) { return PassShown(pass, switches) ? walker.KeptOf(pass, kept) : none; };
  const auto gatherOthers = [&] {
    pictures.BigTiles.Gather(keptOf(DrawPass::BigTiles));
    pictures.Objects.Gather(keptOf(DrawPass::Objects));
  };
  // A thread pays only where the layers name many cells: elsewhere starting it costs more than
  // it saves, and on a busy machine waiting for it to run costs far more.
  bool gathered = false;
  const auto gatherOthersBeside = [&] {
    try {
      gatherOthers();
      gathered = true;
    } catch (const std::bad_alloc&) {
    }
  };
  const auto gatherSmallTiles = [&] { pictures.SmallTiles.Gather(keptOf(DrawPass::SmallTiles)); };
  if (static_cast<std::int64_t>(kept.Objects.size()) >= threading.MinNamingCells)
    RunBeside(gatherOthersBeside, gatherSmallTiles);
  else
    gatherSmallTiles();
  if (!gathered) gatherOthers();  // not on a thread, or no memory there: gather them here
  const std::uint64_t lossesBefore = canvas.CacheLosses();
  const double zoom = walker.Plan().Zoom;
  const auto find = [&](LayerPictures& layer, DrawPass pass, int& tallestOf) {
    const std::vector<std::int32_t>& values = layer.Values();
    for (std::size_t record = 0; record < values.size(); ++record) {
      const PassPicture rule = walker.PictureOf(pass, values[record]);
      const ScaledImage& picture = canvas.Picture(rule.Library, rule.Image, zoom);
      tallestOf = std::max(tallestOf, picture.Height);
      layer.Fill(record, picture, rule.Keyed ? BlitMode::Keyed : BlitMode::Opaque);
    }
  };
  find(pictures.BigTiles, DrawPass::BigTiles, tallest.BigTile);
  find(pictures.SmallTiles, DrawPass::SmallTiles, tallest.SmallTile);
  find(pictures.Objects, DrawPass::Objects, tallest.Object);
  return canvas.CacheLosses() == lossesBefore;
}

// The cells the widest and tallest pictures of the frame span, for the edges to reach.
struct LargestSpan {
  int Cols = 0;
  int Rows = 0;
};
LargestSpan SpanOf(const FramePictures& pictures) {
  LargestSpan span;
  for (const LayerPictures* layer : {&pictures.BigTiles, &pictures.SmallTiles, &pictures.Objects}) {
    for (std::size_t record = 0; record < layer->Values().size(); ++record) {
      const PictureSides& sides = layer->Of(layer->Values()[record]).Sides;
      span.Cols = std::max(span.Cols, sides.Cols);
      span.Rows = std::max(span.Rows, sides.Rows);
    }
  }
  return span;
}

// The picture passes as the single-threaded drawing draws them, cut to one band.
void DrawBand(const PassWalker<SurfaceCanvas>& walker, PictureWriter& band, const KeptLayers& kept,
              const FramePictures& pictures, const TallestPictures& tallest) {
  const ClipRect& clip = band.Clip;
  const std::int64_t originY = band.OriginY;
  const auto reaches = [&](std::int64_t top, std::int64_t bottom) {
    return top - originY < clip.Bottom && bottom - originY > clip.Top;
  };
  // A picture placed on the map may cover a pixel more than its scaled size.
  constexpr std::int64_t Slack = 1;
  const auto topOf = [&](std::int64_t r) { return std::int64_t{walker.OriginY(r)}; };
  const CellRange& range = walker.Range();
  const LayerSwitches& switches = walker.Plan().Switches;
  const auto hanging = [&](const LayerPictures& layer, DrawPass pass, int tallestOf) {
    if (!PassShown(pass, switches)) return;
    DrawLayerInBand<PictureAnchor::TopLeft>(layer, walker.KeptOf(pass, kept), range, pictures.Edges, band,
                                            [&](std::int64_t r) { return reaches(topOf(r), topOf(r) + tallestOf + Slack); });
  };
  hanging(pictures.BigTiles, DrawPass::BigTiles, tallest.BigTile);
  hanging(pictures.SmallTiles, DrawPass::SmallTiles, tallest.SmallTile);
  if (PassShown(DrawPass::Objects, switches)) {
    DrawLayerInBand<PictureAnchor::BottomLeft>(pictures.Objects, walker.KeptOf(DrawPass::Objects, kept), range,
                                               pictures.Edges, band, [&](std::int64_t r) {
                                                 const std::int64_t bottom = walker.OriginY(r + 1);
                                                 return reaches(bottom - tallest.Object - Slack, bottom);
                                               });
  }
}

// Draws the picture passes as the top and bottom halves of the surface at once: each half's
// pixels take only the draws clipped to it, in the same order, so the result is the
// single-threaded one. False, having drawn nothing, when the pictures could not all be held.
bool DrawPassesInBands(const PassWalker<SurfaceCanvas>& walker, SurfaceCanvas& canvas, const KeptLayers& kept,
                       const RepaintThreading& threading, FramePictures& pictures) {
  TallestPictures tallest;
  if (!FindFramePictures(walker, canvas, kept, threading, pictures, tallest)) return false;
  const LargestSpan span = SpanOf(pictures);
  pictures.Edges.Reset(walker.Range(), walker.Plan().Zoom, span.Cols, span.Rows);
  const int height = canvas.Target().Height();
  PictureWriter top = canvas.BandWriter(0, height / 2);
  PictureWriter bottom = canvas.BandWriter(height / 2, height);
  RunBeside([&] { DrawBand(walker, bottom, kept, pictures, tallest); },
            [&] { DrawBand(walker, top, kept, pictures, tallest); });
  return true;
}

// The sweep of a drawing in bands, with nothing drawn yet: its top and bottom halves at once.
void SweepInTwo(const PassWalker<SurfaceCanvas>& walker, DrawingMemory::Parts& memory) {
  KeptLayers& kept = memory.Kept;
  walker.SizeKept(kept);
  kept.Marks.clear();
  const auto keepMark = [&kept](std::size_t cell, std::int32_t marks) { kept.Marks.push_back({cell, marks}); };
  const CellRange& range = walker.Range();
  const std::int64_t split = walker.MiddleBandRow();
  if (split > range.LastRow) {
    walker.SweepRows(range.FirstRow, range.LastRow, kept, memory.EarlierSweep, keepMark);
    return;
  }
  // Sized here, so that the other thread allocates nothing and cannot throw.
  const std::size_t cols = walker.Columns();
  const std::size_t laterStart = static_cast<std::size_t>(split - range.FirstRow) * cols;
  memory.LaterMarks.assign(static_cast<std::size_t>(range.LastRow - split + 1) * cols, 0);
  walker.ReserveSweep(memory.LaterSweep);
  RunBeside(
      [&] {
        walker.SweepRows(split, range.LastRow, kept, memory.LaterSweep,
                         [&](std::size_t cell, std::int32_t marks) { memory.LaterMarks[cell - laterStart] = marks; });
      },
      [&] { walker.SweepRows(range.FirstRow, split - 1, kept, memory.EarlierSweep, keepMark); });
  for (std::size_t at = 0; at < memory.LaterMarks.size(); ++at)
    if (memory.LaterMarks[at] != 0) kept.Marks.push_back({laterStart + at, memory.LaterMarks[at]});
}

// Any target: one sweep, the picture passes, the marks.
template <typename Target>
void DrawPlainly(const CellGrid& grid, const DrawingPlan& plan, Target& target, DrawingMemory::Parts& memory) {
  memory.LastPlan = plan;
  WalkCells(grid, plan, target, memory.Kept);
}

}  // namespace

void DrawCells(const CellGrid& grid, const DrawingPlan& plan, Canvas& canvas, DrawingMemory& memory) {
  if (auto* surface = dynamic_cast<SurfaceCanvas*>(&canvas)) return DrawCells(grid, plan, *surface, memory);
  DrawPlainly(grid, plan, canvas, memory.Get());
}

void DrawCells(const CellGrid& grid, const DrawingPlan& plan, SurfaceBand& canvas, DrawingMemory& memory) {
  DrawPlainly(grid, plan, canvas, memory.Get());
}

void DrawCells(const CellGrid& grid, const DrawingPlan& plan, SurfaceCanvas& canvas, DrawingMemory& memory,
               const RepaintThreading& threading) {
  DrawingMemory::Parts& parts = memory.Get();
  const CellRange& cells = plan.Cells;
  const ClipRect& clip = canvas.Clip();
  const std::int64_t cellCount = cells.Empty() ? 0 : (cells.LastCol - cells.FirstCol + 1) * (cells.LastRow - cells.FirstRow + 1);
  const std::int64_t clipPixels = std::int64_t{clip.Right - clip.Left} * (clip.Bottom - clip.Top);
  if (cells.Empty() || (cellCount < threading.MinVisibleCells && clipPixels < threading.MinClipPixels)) {
    DrawPlainly(grid, plan, canvas, parts);
    return;
  }
  parts.LastPlan = plan;
  PassWalker<SurfaceCanvas> walker(grid, plan, canvas, cells);
  SweepInTwo(walker, parts);
  if (!DrawPassesInBands(walker, canvas, parts.Kept, threading, parts.Pictures)) walker.DrawPicturePasses(parts.Kept);
  walker.DrawMarks(parts.Kept, plan.WithText);
}

void DrawMarksWithText(const CellGrid& grid, SurfaceCanvas& canvas, DrawingMemory& memory) {
  DrawingMemory::Parts& parts = memory.Get();
  if (parts.LastPlan.Cells.Empty()) return;
  DrawingPlan plan = parts.LastPlan;
  plan.WithText = true;
  const PassWalker<SurfaceCanvas> walker(grid, plan, canvas, plan.Cells);
  walker.DrawMarks(parts.Kept, true);
}

bool LastDrawingWritesText(DrawingMemory& memory) {
  const DrawingMemory::Parts& parts = memory.Get();
  std::int32_t kinds = 0;
  for (const KeptMark& mark : parts.Kept.Marks) kinds |= mark.Marks;
  return WritesText(parts.LastPlan.Switches, parts.LastPlan.Zoom, kinds);
}

}  // namespace tarnwick
