// The compare view over the full 999 x 999 map of the demo workspace, held against a map that
// differs in every cell, in patches of every kind of outline (so that lines run everywhere),
// beside the same work with no comparison open.
//
// Frames of the map view, 1920 x 1080: a steady frame is what every update of the view shows
// again; a scroll of four cells draws the map from its tiles and moves the outlines, drawing
// only the strips it uncovers; a jump draws both afresh (at the smallest zooms the map is too
// small for one, and it scrolls).
//
// An edit of a cell in the whole editor with the Differences dock shown: the cell compared
// again, its outline and the dock's rows, beside the same edit with nothing compared.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <cstdlib>
#include <memory>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "core/render/view_state.h"
#include "full_map_sides.h"
#include "full_map_workspace.h"
#include "support/fake_prompter.h"
#include "view_size.h"
#include "ui/commands/document_commands.h"
#include "ui/compare/compare_commands.h"
#include "ui/compare/compare_view.h"
#include "ui/compare/difference_outlines.h"
#include "ui/models/compare_model.h"
#include "ui/models/document_model.h"
#include "ui/models/editor_session.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tarnwick_application.h"
#include "ui/view/map_paint.h"

namespace tarnwick {
namespace {

using bench::ViewHeight;
using bench::ViewWidth;

// The full map with one layer of every cell changed, as a file to compare with.
std::filesystem::path DifferentEverywhere(bench::FullMapWorkspace& workspace) {
  const std::filesystem::path path = workspace.dir / "everywhere.map";
  if (!WriteMapFile(bench::DifferentInEveryCell(workspace.doc->Map()), path)) std::abort();
  return path;
}

class ComparedView {
 public:
  explicit ComparedView(bool outlines) {
    bench::FullMapWorkspace& workspace = bench::SharedFullMap();
    FillWholeMapLike(*workspace.doc);
    static const std::filesystem::path other = DifferentEverywhere(workspace);
    if (outlines && !compare_.CompareWith(other)) std::abort();
    area_.setFrameShape(QFrame::NoFrame);
    area_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_.setWidgetResizable(false);
    paint_ = new MapPaint(map_.Document(), view_, workspace.libraries);
    area_.setWidget(paint_);
    new DifferenceOutlines(compare_, view_, *paint_);
    area_.resize(ViewWidth, ViewHeight);
    area_.show();
    // A window not yet on screen paints nothing.
    while (!area_.windowHandle()->isExposed()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  void AtZoom(double zoom) {
    view_.ZoomFactor = zoom;
    const PixelSize size = PaintAreaSize(map_.Document().MapWidth(), map_.Document().MapHeight(), zoom);
    paint_->resize(size.Width, size.Height);
    Scroll().setValue(Scroll().maximum() / 2);
    area_.verticalScrollBar()->setValue(area_.verticalScrollBar()->maximum() / 2);
    Frame();
  }
  void Frame() { paint_->repaint(); }
  QScrollBar& Scroll() { return *area_.horizontalScrollBar(); }
  std::int64_t Differences() const { return compare_.Marks().Count(); }
  int MapRenders() const { return paint_->FullRepaintCount(); }

 private:
  // The document of the view is a copy of the shared full map.
  void FillWholeMapLike(const MapDocument& full) { map_.Document().LoadMap(full.Map()); }

  DocumentModel map_;
  CompareModel compare_{map_};
  ViewState view_;
  QScrollArea area_;
  MapPaint* paint_ = nullptr;
};

enum class Motion { Steady, Scroll, Jump };

void CompareFrame(benchmark::State& state, Motion motion) {
  ComparedView view(state.range(1) != 0);
  const double zoom = static_cast<double>(state.range(0)) / 100.0;
  view.AtZoom(zoom);
  const int step = motion == Motion::Scroll ? ScrollStepsFor(zoom).Horizontal
                                            : std::min(view.Scroll().maximum() / 2, ViewWidth + 1);
  int direction = 1;
  const int rendersBefore = view.MapRenders();
  for (auto _ : state) {
    if (motion != Motion::Steady) {
      view.Scroll().setValue(view.Scroll().value() + direction * step);
      direction = -direction;
    }
    view.Frame();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["differences"] = static_cast<double>(view.Differences());
  // Every frame of a scroll or a jump renders the map afresh; a steady one does not.
  state.counters["renders"] = benchmark::Counter(static_cast<double>(view.MapRenders() - rendersBefore),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_CompareFrameSteady(benchmark::State& state) { CompareFrame(state, Motion::Steady); }
void BM_CompareFrameScroll(benchmark::State& state) { CompareFrame(state, Motion::Scroll); }
void BM_CompareFrameJump(benchmark::State& state) { CompareFrame(state, Motion::Jump); }

void ZoomsWithAndWithoutOutlines(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"zoom", "outlines"});
  for (const int zoom : {5, 10, 20, 40, 100, 200})
    for (const int outlines : {0, 1}) bench->Args({zoom, outlines});
}
BENCHMARK(BM_CompareFrameSteady)->Apply(ZoomsWithAndWithoutOutlines)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareFrameScroll)->Apply(ZoomsWithAndWithoutOutlines)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareFrameJump)->Apply(ZoomsWithAndWithoutOutlines)->UseRealTime()->Unit(benchmark::kMillisecond);

// The whole editor on the full map, comparing it with the map that differs everywhere or not.
class EditorComparing {
 public:
  explicit EditorComparing(bool comparing) : app_(&prompter_) {
    app_.Main().show();
    bench::FullMapWorkspace& workspace = bench::SharedFullMap();
    static const std::filesystem::path other = DifferentEverywhere(workspace);
    static const std::filesystem::path full = [&workspace] {
      const std::filesystem::path path = workspace.dir / "full.map";
      if (!WriteMapFile(workspace.doc->Map(), path)) std::abort();
      return path;
    }();
    app_.Commands().OpenFile(QString::fromStdString(full.string()));
    if (comparing) {
      prompter_.openChoices.push_back({QString::fromStdString(other.string())});
      app_.Compare().Commands().CompareWith();
      if (!app_.Session().Compare().Active()) std::abort();
    }
    QApplication::processEvents();
  }

  // An edit of one cell in view, a step of its own, and everything it sets off.
  void Edit() {
    MapEdit edit = app_.Session().Map().Document().BeginEdit("Light");
    MapCell& cell = *edit.CellAt(5, 3);
    cell.Light = static_cast<std::uint8_t>(cell.Light ^ 1);
    edit.Commit();
    QApplication::processEvents();
  }
  std::size_t Steps() { return app_.Session().Map().Document().History().Count(); }
  std::int64_t Differences() { return app_.Session().Compare().Marks().Count(); }

 private:
  testing::FakePrompter prompter_;
  TarnwickApplication app_;
};

void BM_EditWhileComparing(benchmark::State& state) {
  EditorComparing editor(state.range(0) != 0);
  for (auto _ : state) editor.Edit();
  state.counters["differences"] = static_cast<double>(editor.Differences());
  state.counters["steps"] = static_cast<double>(editor.Steps());
}
BENCHMARK(BM_EditWhileComparing)->ArgName("comparing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace tarnwick
