#include "ui/recovery/crash_recovery.h"

#include <utility>
#include <vector>

#include <QFileInfo>
#include <QSettings>

#include "core/segments/segment_plan.h"
#include "core/util/text_helpers.h"
#include "ui/app/editor_session.h"
#include "ui/app/prompter.h"
#include "ui/recovery/recovered_map.h"
#include "ui/recovery/recovery_info.h"
#include "ui/recovery/recovery_store.h"
#include "ui/recovery/recovery_writer.h"

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

// A write still under way when the next is due is waited for this long at a time.
constexpr int BusyRetryMs = 250;

const QString UntitledName = QStringLiteral("Untitled.map");

QString QPath(const fs::path& path) { return QString::fromStdU32String(path.u32string()); }

QString Reasoned(const QString& text, const Result& result) {
  return result.Reason().empty() ? text : text + QStringLiteral("\n") + QString::fromStdString(result.Reason());
}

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
  if (number && interval > 0) settings.IntervalMs = interval;
  return settings;
}

CrashRecovery::CrashRecovery(EditorSession& session, Prompter& prompter, RecoverySettings settings)
    : session_(session),
      prompter_(prompter),
      settings_(std::move(settings)),
      writer_(std::make_unique<RecoveryWriter>()) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &CrashRecovery::WriteNow);
}

CrashRecovery::~CrashRecovery() { writer_->Wait(); }

void CrashRecovery::Start() {
  if (slot_) return;
  const RecoveryStore store(settings_.Folder);
  if (const Result prepared = store.Prepare(); !prepared) {
    prompter_.Warning(Reasoned(QStringLiteral("Unsaved work cannot be kept for recovery in \"%1\".").arg(QPath(store.Folder())),
                               prepared));
    return;
  }
  // Those not recovered now stay for a later start; their locks go with them.
  std::vector<std::unique_ptr<RecoverySlot>> leftovers = store.TakeOverLeftovers();
  for (std::unique_ptr<RecoverySlot>& leftover : leftovers) {
    if (Offer(*leftover)) {
      // The recovered file stays where it is, as this editor's own, until this editor writes anew.
      slot_ = std::move(leftover);
      break;
    }
  }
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
    info = RecoveryInfo{};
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
      return false;
  }
  const RestoreOutcome restored = RestoreRecoveredMap(session_, slot.MapPath(), info);
  if (!restored.Read) {
    prompter_.Warning(Reasoned(QStringLiteral("The recovery file of \"%1\" could not be read.").arg(info.MapName), restored.Read));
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
  // Any of these may follow a change of the cells; a write that would change nothing is skipped.
  const auto noteChange = [this] { NoteChange(); };
  connect(&session_, &EditorSession::cellsRedrawRequested, this, noteChange);
  connect(&session_, &EditorSession::cellObjectRedrawRequested, this, noteChange);
  connect(&session_, &EditorSession::repaintRequested, this, noteChange);
  connect(&session_, &EditorSession::mapReplaced, this, noteChange);
  connect(&session_, &EditorSession::modifiedChanged, this, [this](bool modified) {
    // Saved, or replaced after the save question: the file would keep what nobody needs.
    if (modified) {
      NoteChange();
    } else {
      Discard();
    }
  });
}

void CrashRecovery::NoteChange() {
  if (!slot_ || !session_.Document().Modified() || timer_.isActive()) return;
  timer_.start(settings_.IntervalMs);
}

void CrashRecovery::WriteNow() {
  const MapDocument& doc = session_.Document();
  if (!slot_ || !doc.Modified()) return;
  if (writer_->Busy()) {
    timer_.start(BusyRetryMs);
    return;
  }
  RecoveryInfo info = DescribeMap();
  if (writtenInfo_ && info == *writtenInfo_ && writer_->WroteSameMap(doc)) return;
  writtenInfo_ = info;
  info.WrittenAt = QDateTime::currentDateTimeUtc();
  const std::uint64_t generation = generation_;
  writer_->Start(doc, RecoveryInfoJson(info).toStdString(), slot_->MapPath(), slot_->InfoPath(),
                 [this, generation](const Result& result) {
                   QMetaObject::invokeMethod(
                       this, [this, generation, result] { WriteFinished(generation, result); }, Qt::QueuedConnection);
                 });
}

void CrashRecovery::WriteFinished(std::uint64_t generation, const Result& result) {
  if (generation != generation_) return;
  ++writesFinished_;
  if (result) return;
  writtenInfo_.reset();
  if (!failureTold_) {
    failureTold_ = true;
    prompter_.Warning(Reasoned(QStringLiteral("Unsaved work could not be written for recovery to \"%1\".")
                                   .arg(QPath(slot_ ? slot_->MapPath() : settings_.Folder)),
                               result));
  }
  NoteChange();
}

RecoveryInfo CrashRecovery::DescribeMap() const {
  const MapDocument& doc = session_.Document();
  RecoveryInfo info;
  info.FileName = QString::fromStdString(doc.MapFileName);
  if (!doc.SegmentEditing) {
    info.MapName = doc.MapFileName.empty() ? UntitledName : QString::fromStdString(FileTitle(doc.MapFileName));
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

void CrashRecovery::Discard() {
  ++generation_;
  timer_.stop();
  writer_->ForgetLastWrite();
  writtenInfo_.reset();
  if (slot_) slot_->RemoveFiles();
}

void CrashRecovery::EndCleanly() {
  Discard();
  slot_.reset();
}

bool CrashRecovery::WritePending() const { return timer_.isActive() || writer_->Busy(); }

fs::path CrashRecovery::MapPath() const { return slot_ ? slot_->MapPath() : fs::path(); }

}  // namespace tarnwick
