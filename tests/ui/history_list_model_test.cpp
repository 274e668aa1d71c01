// The History dock's rows follow the history a change at a time; after any walk of edits,
// strokes, undos, trims, clears and strokes opened and closed they are what rows made afresh from
// the history show.
#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/document/map_document.h"
#include "support/map_fixture.h"
#include "ui/history/history_list_model.h"

namespace tarnwick::testing {
namespace {

using Row = HistoryListModel::RowContent;
using Kind = HistoryListModel::RowKind;

std::vector<Row> ModelRows(const HistoryListModel& model) {
  std::vector<Row> rows;
  for (int row = 0; row < model.rowCount(); ++row) rows.push_back(model.Content(row));
  return rows;
}

// Rows made from the history alone: a row a run of steps of one stroke, and a row a block under
// the open stroke's own.
struct FreshRows {
  std::vector<Row> rows{Row{}};
  int current = 0;
};

FreshRows RowsOf(const EditHistory& history, std::optional<EditHistory::StepId> open) {
  FreshRows fresh;
  for (std::size_t first = 0; first < history.Count();) {
    std::size_t end = first + 1;
    while (end < history.Count() && history.StrokeAt(end) == history.StrokeAt(first)) ++end;
    const std::size_t steps = end - first;
    const bool opened = steps > 1 && open == history.StrokeAt(first);
    const bool holdsCurrent = history.Current() > first && history.Current() <= end;
    if (holdsCurrent) fresh.current = static_cast<int>(fresh.rows.size());
    fresh.rows.push_back(Row{steps > 1 ? Kind::Stroke : Kind::Step, first, steps});
    for (std::size_t block = first; opened && block < end; ++block) {
      if (holdsCurrent && block + 1 == history.Current()) fresh.current = static_cast<int>(fresh.rows.size());
      fresh.rows.push_back(Row{Kind::Block, block, 1});
    }
    first = end;
  }
  return fresh;
}

std::string Describe(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows)
    text += std::to_string(static_cast<int>(row.Kind)) + ":" + std::to_string(row.First) + "+" + std::to_string(row.Steps) + " ";
  return text;
}

TEST(HistoryListModelTest, RowsFollowEveryChangeOfTheHistoryAsFreshRowsWouldShowThem) {
  auto doc = std::make_unique<MapDocument>();
  // A budget of a few small steps, so that the oldest go as new ones come.
  doc->SetHistoryBudget(2000);
  HistoryListModel model(*doc, nullptr);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  std::uint32_t random = 12345;
  const auto next = [&random](std::uint32_t below) {
    random = random * 1103515245u + 12345u;
    return (random >> 16) % below;
  };
  const EditHistory& history = doc->History();
  // The stroke the test opened, as long as the model should keep it open.
  std::optional<EditHistory::StepId> open;
  MapDocument::StepId joined = MapDocument::NoStep;
  for (int round = 0; round < 4000; ++round) {
    const auto edit = [&](MapDocument::StepId join, MapDocument::StepId stroke) {
      MapEdit step = doc->BeginEdit("Step " + std::to_string(round));
      step.SetLight(static_cast<int>(next(40)), static_cast<int>(next(40)), static_cast<int>(next(200)) + 1);
      joined = step.Commit(join, stroke);
    };
    const MapDocument::StepId newestStroke = history.Current() > 0 ? history.StrokeAt(history.Current() - 1) : 0;
    switch (next(13)) {
      case 0: case 1: edit(MapDocument::NoStep, MapDocument::NoStep); break;
      case 2: case 3: case 4: edit(MapDocument::NoStep, newestStroke); break;  // a block of the stroke
      case 5: edit(joined, MapDocument::NoStep); break;                       // a brush joining its step
      case 6: case 7: (void)doc->Undo(); break;
      case 8: (void)doc->Redo(); break;
      case 9: doc->GoToStep(next(static_cast<std::uint32_t>(history.Count()) + 1)); break;
      case 10:
        if (next(30) == 0) doc->ClearHistory();
        break;
      case 11: case 12: {
        const int row = static_cast<int>(next(static_cast<std::uint32_t>(model.rowCount())));
        const Row content = model.Content(row);
        if (content.Kind == Kind::Stroke || content.Kind == Kind::Block) {
          const EditHistory::StepId stroke = history.StrokeAt(content.First);
          open = open == stroke ? std::nullopt : std::optional<EditHistory::StepId>(stroke);
        }
        model.ToggleStroke(row);
        break;
      }
    }
    model.Follow();
    // A stroke left with fewer than two blocks, or gone, is closed.
    if (open) {
      std::size_t blocks = 0;
      for (std::size_t i = 0; i < history.Count(); ++i) blocks += history.StrokeAt(i) == *open ? 1 : 0;
      if (blocks < 2) open.reset();
    }
    const FreshRows fresh = RowsOf(history, open);
    ASSERT_EQ(Describe(ModelRows(model)), Describe(fresh.rows)) << "round " << round;
    ASSERT_EQ(model.CurrentRow(), fresh.current) << "round " << round;
  }
}

// A click on a row: up to its step or block; on a stroke's row, before the stroke while any of
// it is applied, and the whole stroke otherwise.
TEST(HistoryListModelTest, ChoosingARowAppliesTheStepsUpToItAndAStrokesRowTakesTheStrokeBackOrMakesIt) {
  auto doc = std::make_unique<MapDocument>();
  HistoryListModel model(*doc, nullptr);
  const auto step = [&](MapDocument::StepId stroke) {
    MapEdit edit = doc->BeginEdit("Auto");
    edit.SetLight(static_cast<int>(doc->History().Count()), 0, 1);
    return edit.Commit(MapDocument::NoStep, stroke);
  };
  (void)step(MapDocument::NoStep);                    // row 1: a step alone
  const MapDocument::StepId stroke = step(MapDocument::NoStep);  // row 2: a stroke of three blocks
  (void)step(stroke);
  (void)step(stroke);
  (void)step(MapDocument::NoStep);  // row 3
  model.Follow();
  ASSERT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.index(2).data().toString(), QStringLiteral("Auto stroke \u00B7 3 blocks"));

  struct Case {
    const char* name;
    std::size_t applied;
    int row;
    std::size_t after;
  };
  const std::vector<Case> table = {
      {"the start", 5, 0, 0},
      {"a step alone", 5, 1, 1},
      {"the stroke, applied: back to before it", 5, 2, 1},
      {"the stroke, partly applied", 3, 2, 1},
      {"the stroke, taken back: made again", 1, 2, 4},
      {"the stroke from before the step before it", 0, 2, 4},
      {"a step after the stroke", 0, 3, 5},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    doc->GoToStep(c.applied);
    model.Follow();
    EXPECT_EQ(model.StepsAfterChoosing(c.row), c.after);
  }

  doc->GoToStep(3);
  model.Follow();
  EXPECT_EQ(model.CurrentRow(), 2) << "a closed stroke stands for its blocks";
  EXPECT_EQ(model.index(2).data().toString(), QStringLiteral("Auto stroke \u00B7 2 of 3 blocks"));
  model.ToggleStroke(2);
  ASSERT_EQ(model.rowCount(), 7);
  EXPECT_EQ(model.CurrentRow(), 4) << "the second block";
  EXPECT_TRUE(model.index(3).data().toString().endsWith("Auto, block 1"));
  EXPECT_EQ(model.StepsAfterChoosing(5), 4u) << "the third block";
  EXPECT_FALSE(model.index(4).data(Qt::ForegroundRole).isValid());
  EXPECT_TRUE(model.index(5).data(Qt::ForegroundRole).isValid()) << "an undone block is greyed";
  model.ToggleStroke(5);
  EXPECT_EQ(model.rowCount(), 4) << "a block's row closes its stroke";
}

}  // namespace
}  // namespace tarnwick::testing
