// The floating paste on the heaviest map: a 400 x 400 piece of a fully populated 999 x 999 map
// following the pointer over a 1920 x 1080 view, a frame a move of the pointer by a block (two
// cells), at zooms from the smallest to the largest. A frame is all that a move of the pointer
// sets off and the paint it asks for: the status line and the cursor's preview, the stamp's move,
// the map's pixels and the stamp over them. Beside it, the same moves without a paste, and the
// first frame of a paste, whose stamp is drawn from nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <filesystem>
#include <memory>

#include "cli/demo_workspace.h"
#include "core/document/map_document.h"
#include "core/regions/region_edits.h"
#include "full_map.h"
#include "support/fake_prompter.h"
#include "support/temp_dir.h"
#include "ui/models/editor_session.h"
#include "ui/overview/overview_dock.h"
#include "ui/regions/region_overlay.h"
#include "ui/regions/region_tool.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tarnwick_application.h"
#include "ui/view/map_paint.h"
#include "ui/view/map_view.h"
#include "view_size.h"

namespace tarnwick {
namespace {

using bench::ViewHeight;
using bench::ViewWidth;
constexpr std::int32_t PieceSide = 400;

// The editor in the demo workspace, the full map in it, its view 1920 x 1080 at the top-left.
class StampEditor {
 public:
  StampEditor() : previous_(std::filesystem::current_path()) {
    if (!cli::WriteDemoWorkspace(dir_.Path())) std::abort();
    std::filesystem::current_path(dir_.Path());
    app_ = std::make_unique<TarnwickApplication>(&prompter_);
    app_->Main().show();
    app_->Main().Overview().hide();
    QApplication::processEvents();
    // The main window gives the map all but 20 pixels of its width and 160 of its height.
    app_->Main().resize(ViewWidth + 20, ViewHeight + 160 + app_->Main().height() - app_->Main().centralWidget()->height());
    bench::FillWholeMap(Session().Map().Document(), Session().Workspace().Libraries());
    Session().Tools().SetToolMode(ToolMode::Select);
    CellSelection selection;
    selection.Replace({100, 100, 100 + PieceSide, 100 + PieceSide});
    piece_ = CopyRegion(Session().Map().Document(), selection);
    QApplication::processEvents();
  }
  ~StampEditor() {
    app_.reset();
    std::filesystem::current_path(previous_);
  }

  EditorSession& Session() { return app_->Session(); }
  MapPaint& Paint() { return app_->Main().View().Paint(); }
  // What the frames are measured over: the view's pixels, and the stamp's tiles drawn so far.
  void Count(benchmark::State& state) {
    const QRect visible = Paint().VisibleRect();
    state.counters["view"] = static_cast<double>(visible.width()) * visible.height();
    state.counters["stampTiles"] = static_cast<double>(app_->Regions().Overlay().Stamp().TilesDrawn());
  }

  void AtZoom(double zoom) {
    Session().View().SetZoom(zoom);
    app_->Main().View().Paint().move(0, 0);
    QApplication::processEvents();
    step_ = 0;
  }
  void Float() { Session().Regions().StartPaste(piece_, 0, 0); }

  // The pointer a block further along the view's top row of blocks, back at its left end when
  // it reaches the right one; then the paint the move asked for.
  void MovePointer() {
    const double zoom = Session().View().State().ZoomFactor;
    const int block = static_cast<int>(2 * CellWidth * zoom);
    const int steps = std::max(1, (ViewWidth - block) / std::max(block, 1));
    const QPointF at(1 + block * (step_++ % steps) + block / 2.0, block / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, Paint().mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Paint(), &move);
    QApplication::processEvents();
  }

 private:
  testing::TempDir dir_;
  std::filesystem::path previous_;
  testing::FakePrompter prompter_;
  std::unique_ptr<TarnwickApplication> app_;
  CellClip piece_;
  int step_ = 0;
};

StampEditor& Editor() {
  static StampEditor editor;
  return editor;
}

void ZoomArgs(benchmark::internal::Benchmark* bench) {
  for (const int percent : {5, 20, 40, 100, 200}) bench->Arg(percent);
  bench->ArgName("zoom%");
}

void PointerFrames(benchmark::State& state, bool floating) {
  StampEditor& editor = Editor();
  editor.AtZoom(state.range(0) / 100.0);
  editor.Session().Regions().EndPaste();
  if (floating) editor.Float();
  // The view and the stamp's first tiles, before the frames are counted.
  for (int i = 0; i < 3; ++i) editor.MovePointer();
  for (auto _ : state) editor.MovePointer();
  editor.Count(state);
  editor.Session().Regions().EndPaste();
}

void BM_StampFrame(benchmark::State& state) { PointerFrames(state, true); }
BENCHMARK(BM_StampFrame)->Apply(ZoomArgs)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PointerFrameWithoutPaste(benchmark::State& state) { PointerFrames(state, false); }
BENCHMARK(BM_PointerFrameWithoutPaste)->Apply(ZoomArgs)->UseRealTime()->Unit(benchmark::kMillisecond);

// Ctrl+V: the stamp's tiles in sight drawn from nothing, and the frame.
void BM_StampFirstFrame(benchmark::State& state) {
  StampEditor& editor = Editor();
  editor.AtZoom(state.range(0) / 100.0);
  editor.MovePointer();
  for (auto _ : state) {
    editor.Float();
    editor.MovePointer();
    state.PauseTiming();
    editor.Session().Regions().EndPaste();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  editor.Count(state);
}
BENCHMARK(BM_StampFirstFrame)->Apply(ZoomArgs)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
