/*
 * Runs the segment commands on the session's plan, and asks about unsaved work before an edit that
 * would replace the map. The four arrows go through MoveWindow, which picks the new top-left
 * segment, to EditWindow, which asks, loads and reports. The segment window is an optional
 * partner: while attached, its scroll position is where the arrows start and it is closed after
 * the edit; otherwise the plan's own position is used.
 */
#include "ui/segments/segment_commands.h"

#include <algorithm>

#include <QString>

#include "core/segments/segment_plan.h"
#include "ui/commands/document_commands.h"
#include "ui/models/editor_session.h"
#include "ui/common/language.h"
#include "ui/common/prompter.h"

namespace tarnwick {

namespace {

constexpr const char* SaveWorkQuestion = QT_TRANSLATE_NOOP("Tarnwick", "작업중인 맵을 저장하시겠습니까?");

// One segment back or on (step -1 or 1) from `first` when there is room: the window, three
// segments wide, stays inside the grid of names, which keeps at least one cell.
std::int32_t Step(std::int32_t first, std::int32_t step, std::int32_t count) {
  if (step < 0) return first > 0 ? first - 1 : first;
  // With 5 names the window can start at 0, 1 or 2: from 1, 1 + 2 = 3 is below 4, so it moves to
  // 2; from 2, 4 is not below 4, so it stays. A count of 0 is treated as 1 and allows no step.
  if (step > 0) return first + SegmentPlan::WindowSize - 1 < std::max(count, 1) - 1 ? first + 1 : first;
  return first;
}

}  // namespace

SegmentCommands::SegmentCommands(EditorSession& session, Prompter& prompter, DocumentCommands& documents)
    : session_(session), prompter_(prompter), documents_(documents) {}

bool SegmentCommands::AskToSaveBeforeLoading() {
  const MapDocument& doc = session_.Map().Document();
  return AskToSaveFirst(prompter_, Translated(SaveWorkQuestion), doc.Modified(),
                        [&] { return doc.SegmentEditing() ? documents_.SaveSegments() : documents_.SaveAs(); });
}

bool SegmentCommands::EditWindow(std::int32_t leftColumn, std::int32_t topRow) {
  SegmentPlan& plan = session_.Map().Segments();
  // Without a plan nothing is loaded, so there is nothing to ask about.
  if (!plan.HasPlanFolder()) {
    // This call is made for the message its result carries; false keeps the segment window open.
    documents_.Report(plan.EditWindow(leftColumn, topRow));
    return false;
  }
  if (!AskToSaveBeforeLoading()) return false;
  documents_.Report(plan.EditWindow(leftColumn, topRow));
  return plan.HasPlanFolder();
}

void SegmentCommands::MoveWindow(std::int32_t columns, std::int32_t rows) {
  if (!session_.Map().Document().SegmentEditing()) return;
  const SegmentPlan& plan = session_.Map().Segments();
  const std::int32_t left = Step(grid_ != nullptr ? grid_->LeftColumn() : plan.LeftColumn(), columns, plan.Columns());
  const std::int32_t top = Step(grid_ != nullptr ? grid_->TopRow() : plan.TopRow(), rows, plan.Rows());
  if (EditWindow(left, top) && grid_ != nullptr) grid_->CloseWindow();
}

void SegmentCommands::MoveLeft() { MoveWindow(-1, 0); }

void SegmentCommands::MoveRight() { MoveWindow(1, 0); }

void SegmentCommands::MoveUp() { MoveWindow(0, -1); }

void SegmentCommands::MoveDown() { MoveWindow(0, 1); }

void SegmentCommands::SaveSegments() {
  SegmentPlan& plan = session_.Map().Segments();
  // Without a plan folder the user gets a notice. With one, but with no segments being edited,
  // nothing happens.
  if (!plan.HasPlanFolder()) {
    prompter_.Notice(Translated(CancelledText));
    return;
  }
  if (session_.Map().Document().SegmentEditing()) documents_.SaveSegments();
}

void SegmentCommands::Report(const Result& result) { documents_.Report(result); }

void SegmentCommands::CancelEditing() { session_.Map().Segments().CancelEditing(); }

void SegmentCommands::ClearSegments() { session_.Map().Segments().ClearSegments(); }

}  // namespace tarnwick
