/*
 * Mirrors a modified map into a locked slot of the recovery folder and offers the maps that ended
 * editors left there. Start takes a slot, either a recovered leftover or a new one, and connects
 * to the session last. From then on the timer calls WriteIfChanged, which hands the map to the
 * writer; the outcome comes back to this object's thread as a queued call to WriteFinished. The
 * member settledInfo_ and the writer's own copy together decide whether a write is due, while
 * generation_ tells results from before a discard from current ones.
 */
#include "ui/recovery/crash_recovery.h"

#include <utility>
#include <vector>

#include <QFileInfo>
#include <QSettings>

#include "core/segments/segment_plan.h"
#include "core/util/text_helpers.h"
#include "ui/app/editor_session.h"
#include "ui/app/file_paths.h"
#include "ui/app/prompter.h"
#include "ui/recovery/recovered_map.h"
#include "ui/recovery/recovery_info.h"
#include "ui/recovery/recovery_store.h"
#include "ui/recovery/recovery_writer.h"

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

const QString UntitledName = QStringLiteral("Untitled.map");

QString RecoveryQuestion(const RecoveryInfo& info) {
  return QStringLiteral("Tarnwick did not exit cleanly and left unsaved work.\nRecover \"%1\" from %2?")
      .arg(info.MapName, info.WrittenAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

}  // namespace

RecoverySettings RecoverySettings::ForUser() {
  RecoverySettings settings;
  settings.Folder = RecoveryStore::DefaultFolder();
  bool number = false;
  const int interval = QSettings().value(QStringLiteral("recovery/intervalMs")).toInt(&number);
  // A missing or non-numeric setting clears number, so it keeps the 60,000 ms default, as 0 or a
  // negative interval does.
  if (number && interval > 0) settings.IntervalMs = interval;
  return settings;
}

CrashRecovery::CrashRecovery(EditorSession& session, Prompter& prompter, RecoverySettings settings)
    : session_(session),
      prompter_(prompter),
      settings_(std::move(settings)),
      writer_(std::make_unique<RecoveryWriter>()) {
  timer_.setInterval(settings_.IntervalMs);
  connect(&timer_, &QTimer::timeout, this, &CrashRecovery::WriteIfChanged);
}

// Waits while the members still exist, because the worker's callback posts to this object. A
// WriteFinished still queued is dropped by Qt along with its receiver.
CrashRecovery::~CrashRecovery() { writer_->Wait(); }

void CrashRecovery::Start() {
  // With a slot already held, a second run would connect to the session twice.
  if (slot_) return;
  const RecoveryStore store(settings_.Folder);
  if (const Result prepared = store.Prepare(); !prepared) {
    const QString folder = QPath(store.Folder());
    prompter_.Warning(Reasoned(QStringLiteral("Unsaved work cannot be kept for recovery in \"%1\".").arg(folder), prepared.Reason()));
    return;
  }
  // Those not recovered now stay for a later start; their locks go with them.
  std::vector<std::unique_ptr<RecoverySlot>> leftovers = store.TakeOverLeftovers();
  for (std::unique_ptr<RecoverySlot>& leftover : leftovers) {
    if (Offer(*leftover)) {
      // The recovered file stays where it is, as this editor's own, and holds the map as it stands.
      slot_ = std::move(leftover);
      Settle();
      break;
    }
  }
  // The recovered slot was moved out and left a null entry, so this unlocks the others and not
  // this editor's own.
  leftovers.clear();
  if (!slot_) slot_ = store.NewSlot();
  if (!slot_) {
    prompter_.Warning(QStringLiteral("Unsaved work cannot be kept for recovery in \"%1\": the folder cannot be locked.")
                          .arg(QPath(store.Folder())));
    return;
  }
  WatchSession();
}

bool CrashRecovery::Offer(RecoverySlot& slot) {
  RecoveryInfo info;
  if (!slot.ReadInfo(info)) {
    info.MapName = UntitledName;
    info.WrittenAt = QFileInfo(QPath(slot.MapPath())).lastModified();
  }
  switch (prompter_.AskYesNoCancel(RecoveryQuestion(info))) {
    case PromptAnswer::Yes:
      break;
    case PromptAnswer::No:
      slot.RemoveFiles();
      return false;
    case PromptAnswer::Cancel:
      // Asked again at the next start.
      return false;
  }
  const RestoreOutcome restored = RestoreRecoveredMap(session_, slot.MapPath(), info);
  if (!restored.Read) {
    const QString text = QStringLiteral("The recovery file of \"%1\" could not be read.").arg(info.MapName);
    prompter_.Warning(Reasoned(text, restored.Read.Reason()));
    // Left in place, the same unreadable file would be offered again at the next start.
    slot.RemoveFiles();
    return false;
  }
  if (info.Segments && !restored.SegmentsResumed)
    prompter_.Warning(QStringLiteral("The segment plan of \"%1\" is no longer in \"%2\" as it was: the segments are "
                                     "recovered as an ordinary map.")
                          .arg(info.MapName, info.Segments->PlanFolder));
  return true;
}

void CrashRecovery::WatchSession() {
  connect(&session_, &EditorSession::modifiedChanged, this, [this](bool modified) {
    if (modified) {
      // Starting a running QTimer begins its interval anew, so a repeated signal would put the
      // write off.
      if (!timer_.isActive()) timer_.start();
    } else {
      // Saved, or replaced after the save question: nobody needs the file any more.
      Discard();
    }
  });
  // A recovered map was marked modified before the connection above existed, so no signal starts
  // the timer for it.
  if (session_.Document().Modified()) timer_.start();
}

void CrashRecovery::WriteIfChanged() {
  const MapDocument& doc = session_.Document();
  // The connection outlives the slot: a change after EndCleanly starts the timer again, and this
  // stops it at the first tick.
  if (!slot_ || !doc.Modified()) {
    timer_.stop();
    return;
  }
  // One write at a time; a slow one is taken up again at the next interval.
  if (writer_->Busy()) return;
  RecoveryInfo info = DescribeMap();
  // Both tests are needed: a new file name or segment window calls for a write even when the cells
  // are the same.
  if (settledInfo_ && info == *settledInfo_ && writer_->Unchanged(doc)) return;
  // Kept before the time is stamped, since a differing WrittenAt would make every comparison fail
  // and every interval write.
  settledInfo_ = info;
  info.WrittenAt = QDateTime::currentDateTimeUtc();
  const std::uint64_t generation = generation_;
  // The callback may run on the worker thread, so it only posts. The result is captured by value
  // because the reference need not outlive the callback.
  writer_->Start(doc, RecoveryInfoJson(info).toStdString(), slot_->MapPath(), slot_->InfoPath(),
                 [this, generation](const Result& result) {
                   QMetaObject::invokeMethod(
                       this, [this, generation, result] { WriteFinished(generation, result); }, Qt::QueuedConnection);
                 });
}

void CrashRecovery::WriteFinished(std::uint64_t generation, const Result& result) {
  // A write begun at generation 4 and finished after a Discard made it 5 says nothing about
  // current work, so even its failure is not reported.
  if (generation != generation_) return;
  ++writesFinished_;
  if (result) return;
  // Written again at the next interval.
  settledInfo_.reset();
  // One warning for this object's lifetime; later failures are retried without asking for
  // attention each interval.
  if (!failureTold_) {
    failureTold_ = true;
    prompter_.Warning(Reasoned(QStringLiteral("Unsaved work could not be written for recovery to \"%1\".")
                                   .arg(QPath(slot_ ? slot_->MapPath() : settings_.Folder)),
                               result.Reason()));
  }
}

// WrittenAt stays unset, so two descriptions of the same state compare equal.
RecoveryInfo CrashRecovery::DescribeMap() const {
  const MapDocument& doc = session_.Document();
  RecoveryInfo info;
  info.FileName = QString::fromStdString(doc.MapFileName());
  if (!doc.SegmentEditing()) {
    info.MapName = doc.MapFileName().empty() ? UntitledName : QString::fromStdString(FileTitle(doc.MapFileName()));
    return info;
  }
  const SegmentPlan& plan = session_.Segments();
  info.MapName = QString::fromStdString(plan.TopLeftSegmentName());
  RecoveredSegmentWindow window;
  window.PlanFolder = QPath(plan.PlanFolder());
  window.Ident = plan.Ident();
  window.Columns = plan.Columns();
  window.Rows = plan.Rows();
  window.LeftColumn = plan.LeftColumn();
  window.TopRow = plan.TopRow();
  window.Names = plan.WindowNames();
  info.Segments = std::move(window);
  return info;
}

// Sets both things that WriteIfChanged compares; with only one of them the next tick would still
// write.
void CrashRecovery::Settle() {
  writer_->MarkSettled(session_.Document());
  settledInfo_ = DescribeMap();
}

void CrashRecovery::Discard() {
  // Raised before the wait, so that the result of the write waited for is already out of date. The
  // wait comes before the removal, or the worker could put the files back after they were deleted.
  ++generation_;
  writer_->Wait();
  if (slot_) slot_->RemoveFiles();
  if (session_.Document().Modified()) {
    Settle();
  } else {
    timer_.stop();
    // The file is gone, so a later modified map that happened to equal the old copy must not pass
    // as already written.
    writer_->ForgetSettled();
    settledInfo_.reset();
  }
}

// Discard needs the slot to find its files, so the slot goes last. The timer is stopped here as
// well because Discard leaves it running for a map still modified.
void CrashRecovery::EndCleanly() {
  Discard();
  timer_.stop();
  slot_.reset();
}

bool CrashRecovery::Writing() const { return writer_->Busy(); }

fs::path CrashRecovery::MapPath() const { return slot_ ? slot_->MapPath() : fs::path(); }

}  // namespace tarnwick
