// What one edit costs the window as the history grows: a press of the attribute brush on the map
// with 10 and with 100,000 steps in the history, the History dock shown and hidden. Everything an
// edit sets off runs: the history's step, the dock's rows, the menus, the map's repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <memory>

#include "core/document/map_document.h"
#include "support/fake_prompter.h"
#include "support/temp_dir.h"
#include "ui/models/editor_session.h"
#include "ui/history/history_dock.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tarnwick_application.h"
#include "ui/view/map_paint.h"
#include "ui/view/map_view.h"

namespace tarnwick {
namespace {

class EditorWithHistory {
 public:
  EditorWithHistory(std::size_t steps, bool dockShown) : app_(&prompter_) {
    app_.Main().show();
    if (dockShown) app_.Main().History().show();
    MapDocument& doc = app_.Session().Map().Document();
    // Small steps beyond the map, as a long session of small edits leaves them.
    for (std::size_t i = 0; i < steps; ++i) {
      MapEdit edit = doc.BeginEdit("Light");
      MapCell& cell = *edit.CellAt(CellGrid::Size - 1, CellGrid::Size - 1);
      cell.Light = static_cast<std::uint8_t>(cell.Light + 1);
    }
    QApplication::processEvents();
    app_.Session().Tools().SetToolMode(ToolMode::Attribute);
  }

  // One press of the attribute brush, which sets the cell's mark and with Ctrl clears it: the
  // presses take turns, so that every one is a step.
  void Press() {
    MapPaint& paint = app_.Main().View().Paint();
    const QPointF at(100, 50);
    const Qt::KeyboardModifiers keys = clears_ ? Qt::ControlModifier : Qt::NoModifier;
    clears_ = !clears_;
    QMouseEvent press(QEvent::MouseButtonPress, at, paint.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, keys);
    QApplication::sendEvent(&paint, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, paint.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, keys);
    QApplication::sendEvent(&paint, &release);
    QApplication::processEvents();
  }

  std::size_t Steps() { return app_.Session().Map().Document().History().Count(); }

 private:
  testing::TempDir dir_;
  testing::FakePrompter prompter_;
  TarnwickApplication app_;
  bool clears_ = false;
};

void BM_EditWithHistory(benchmark::State& state) {
  EditorWithHistory editor(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) editor.Press();
  // The history at the end: each press added a step.
  state.counters["steps"] = static_cast<double>(editor.Steps());
}
BENCHMARK(BM_EditWithHistory)
    ->ArgNames({"steps", "dock"})
    ->Args({10, 0})
    ->Args({100'000, 0})
    ->Args({10, 1})
    ->Args({100'000, 1})
    ->Unit(benchmark::kMicrosecond)
    // A fixed count, so that the short history stays short: a few thousand steps at the end.
    ->Iterations(3000);

}  // namespace
}  // namespace tarnwick
