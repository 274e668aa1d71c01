#include "ui/segments/segment_commands.h"

#include <QString>

#include "core/segments/segment_plan.h"
#include "ui/app/document_commands.h"
#include "ui/app/editor_session.h"
#include "ui/app/prompter.h"

namespace tarnwick {

namespace {

const QString SaveWorkQuestion = QString::fromUtf8("작업중인 맵을 저장하시겠습니까?");

}  // namespace

SegmentCommands::SegmentCommands(EditorSession& session, Prompter& prompter, DocumentCommands& documents)
    : session_(session), prompter_(prompter), documents_(documents) {}

bool SegmentCommands::AskToSaveBeforeLoading() {
  const MapDocument& doc = session_.Document();
  return AskToSaveFirst(prompter_, SaveWorkQuestion, doc.Modified(),
                        [&] { return doc.SegmentEditing() ? documents_.SaveSegments() : documents_.SaveAs(); });
}

bool SegmentCommands::EditWindow(std::int32_t leftColumn, std::int32_t topRow) {
  SegmentPlan& plan = session_.Segments();
  // Without a plan nothing is loaded, so there is nothing to ask about.
  if (!plan.HasPlanFolder()) {
    documents_.Report(plan.EditWindow(leftColumn, topRow));
    return false;
  }
  if (!AskToSaveBeforeLoading()) return false;
  documents_.Report(plan.EditWindow(leftColumn, topRow));
  return plan.HasPlanFolder();
}

void SegmentCommands::MoveWindow(Move move) {
  if (!session_.Document().SegmentEditing()) return;
  if (!AskToSaveBeforeLoading()) return;
  documents_.Report(move(session_));
}

void SegmentCommands::MoveLeft() {
  MoveWindow([](EditorSession& session) { return session.Segments().MoveWindowLeft(); });
}

void SegmentCommands::MoveRight() {
  MoveWindow([](EditorSession& session) { return session.Segments().MoveWindowRight(); });
}

void SegmentCommands::MoveUp() {
  MoveWindow([](EditorSession& session) { return session.Segments().MoveWindowUp(); });
}

void SegmentCommands::MoveDown() {
  MoveWindow([](EditorSession& session) { return session.Segments().MoveWindowDown(); });
}

void SegmentCommands::SaveSegments() {
  SegmentPlan& plan = session_.Segments();
  if (!plan.HasPlanFolder()) {
    prompter_.Notice(QString::fromUtf8(CancelledText));
    return;
  }
  if (session_.Document().SegmentEditing()) documents_.SaveSegments();
}

void SegmentCommands::Report(const Result& result) { documents_.Report(result); }

void SegmentCommands::CancelEditing() { session_.Segments().CancelEditing(); }

void SegmentCommands::ClearSegments() { session_.Segments().ClearSegments(); }

}  // namespace tarnwick
