// The History dock's rows follow the history a change at a time; after any walk of edits,
// undos, trims and clears they are what a list built afresh from the history shows.
#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/document/map_document.h"
#include "support/map_fixture.h"
#include "ui/history/history_list_model.h"

namespace tarnwick::testing {
namespace {

QStringList ModelRows(const HistoryListModel& model) {
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row) rows << model.index(row).data().toString();
  return rows;
}

QStringList FreshRows(const MapDocument& doc) {
  QStringList rows{QStringLiteral("<empty>")};
  for (std::size_t i = 0; i < doc.History().Count(); ++i)
    rows << QString::fromStdString(doc.History().Step(i).Name());
  return rows;
}

TEST(HistoryListModelTest, RowsFollowEveryChangeOfTheHistoryAsAFreshListWouldShowThem) {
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
  MapDocument::StepId stroke = MapDocument::NoStep;
  for (int round = 0; round < 3000; ++round) {
    switch (next(10)) {
      case 0: case 1: case 2: case 3: {
        MapEdit edit = doc->BeginEdit("Step " + std::to_string(round));
        edit.SetLight(static_cast<int>(next(40)), static_cast<int>(next(40)), static_cast<int>(next(200)) + 1);
        stroke = edit.Commit();
        break;
      }
      case 4: {  // a stroke that joins the newest step
        MapEdit edit = doc->BeginEdit("Joined");
        edit.SetLight(static_cast<int>(next(40)), static_cast<int>(next(40)), static_cast<int>(next(200)) + 1);
        stroke = edit.Commit(stroke);
        break;
      }
      case 5: case 6: (void)doc->Undo(); break;
      case 7: (void)doc->Redo(); break;
      case 8: doc->GoToStep(next(static_cast<std::uint32_t>(doc->History().Count()) + 1)); break;
      case 9:
        if (next(20) == 0) doc->ClearHistory();
        break;
    }
    model.Follow();
    ASSERT_EQ(ModelRows(model), FreshRows(*doc)) << "round " << round;
    ASSERT_EQ(model.CurrentRow(), static_cast<int>(doc->History().Current()));
  }
}

}  // namespace
}  // namespace tarnwick::testing
