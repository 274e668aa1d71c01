// The overview dock's picture of a fully populated 999 x 999 map with the demo libraries: how
// long it takes to follow one Auto press and one 40 x 40 fill (a frame is 16.7 ms), and to draw
// the whole picture again, on the window's thread or from pictures gathered for another thread.
// The argument is the reduction: 25 fits a dock 240 pixels wide, 6 one of 1000.

#include <cstdlib>
#include <benchmark/benchmark.h>

#include <stop_token>

#include "cli/demo_workspace.h"
#include "core/document/editor_host.h"
#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/overview_export.h"
#include "core/render/overview_picture.h"
#include "core/render/picture_reach.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"
#include "full_map_workspace.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

// The overview as the dock keeps it, drawn whole once, with its own picture cache.
struct Overview {
  explicit Overview(int reduction) {
    bench::FullMapWorkspace& map = bench::SharedFullMap();
    picture.Reset(OverviewCells(map.doc->Map()), reduction, LibraryReach(map.libraries, OverviewZoom));
    picture.DrawAll(map.doc->Map(), map.libraries, cache);
  }
  OverviewPicture picture;
  ScaledImageCache cache;
};

// Hears the region an edit announces.
struct RegionHeard : MapDocumentObserver {
  void CellsChanged(const CellRegion& changed) override {
    region.insert(region.end(), changed.begin(), changed.end());
  }
  CellRegion region;
};

// One Auto press in the middle of the map: the region it announces.
CellRegion PressAuto() {
  bench::FullMapWorkspace& map = bench::SharedFullMap();
  ToolState tools;
  tools.Tool = ToolMode::Auto;
  tools.Draw = DrawMode::BigTile;
  ProgramRandom random;
  NullEditorHost host;
  ViewState view;
  view.ZoomFactor = 1.0;
  MouseDispatch dispatch(ToolServices{*map.doc, tools, random, host}, view);
  RegionHeard heard;
  map.doc->SetObserver(&heard);
  dispatch.MapPaintMouseDown(MouseButton::Left, {}, 500 * 48 + 1, 500 * 32 + 1);
  map.doc->SetObserver(nullptr);
  return heard.region;
}

// Pressed once: the same press again changes nothing.
const CellRegion& AutoPressRegion() {
  static const CellRegion region = PressAuto();
  return region;
}

void BM_OverviewAfterAutoPress(benchmark::State& state) {
  Overview overview(static_cast<int>(state.range(0)));
  const CellRegion& region = AutoPressRegion();
  for (auto _ : state) {
    const ClipRect drawn = overview.picture.DrawCells(bench::SharedFullMap().doc->Map(), bench::SharedFullMap().libraries,
                                                          overview.cache, region);
    benchmark::DoNotOptimize(drawn);
  }
  state.counters["rects"] = static_cast<double>(region.size());
  if (region.empty()) state.SkipWithError("the press announced nothing");
}
BENCHMARK(BM_OverviewAfterAutoPress)->Arg(25)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_OverviewAfterFill40x40(benchmark::State& state) {
  Overview overview(static_cast<int>(state.range(0)));
  const CellRegion region = {CellRect{480, 480, 520, 520}};
  for (auto _ : state) {
    const ClipRect drawn = overview.picture.DrawCells(bench::SharedFullMap().doc->Map(), bench::SharedFullMap().libraries,
                                                          overview.cache, region);
    benchmark::DoNotOptimize(drawn);
  }
}
BENCHMARK(BM_OverviewAfterFill40x40)->Arg(25)->Arg(6)->Unit(benchmark::kMillisecond);

// A replaced map drawn on the window's thread, pictures already decoded.
void BM_OverviewWholeDrawing(benchmark::State& state) {
  Overview overview(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    overview.picture.DrawAll(bench::SharedFullMap().doc->Map(), bench::SharedFullMap().libraries, overview.cache);
  }
}
BENCHMARK(BM_OverviewWholeDrawing)->Arg(25)->Arg(6)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What the window's thread pays before a large map is drawn on another thread: copying the map
// and gathering the pictures it uses.
void BM_OverviewWholeDrawingHandOver(benchmark::State& state) {
  bench::FullMapWorkspace& map = bench::SharedFullMap();
  MapValue copy;
  for (auto _ : state) {
    copy = map.doc->Map();
    ScaledImageCache pictures;
    benchmark::DoNotOptimize(GatherOverviewPictures(copy, map.libraries, pictures));
  }
}
BENCHMARK(BM_OverviewWholeDrawingHandOver)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The other thread's part: drawing from the gathered pictures alone.
void BM_OverviewWholeDrawingFromGathered(benchmark::State& state) {
  bench::FullMapWorkspace& map = bench::SharedFullMap();
  ScaledImageCache pictures;
  if (!GatherOverviewPictures(map.doc->Map(), map.libraries, pictures)) std::abort();
  OverviewPicture picture;
  picture.Reset(OverviewCells(map.doc->Map()), static_cast<int>(state.range(0)), LibraryReach(map.libraries, OverviewZoom));
  for (auto _ : state) benchmark::DoNotOptimize(picture.DrawAll(map.doc->Map(), pictures, std::stop_token()));
}
BENCHMARK(BM_OverviewWholeDrawingFromGathered)->Arg(25)->Arg(6)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace tarnwick
