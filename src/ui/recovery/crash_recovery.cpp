/*
 * Keeps unsaved map work in recovery files and offers it back after an unclean exit. Start readies
 * the folder, offers leftover slots one at a time, gets a slot for this session and only then
 * watches the document. From there a timer drives WriteIfChanged, which hands the document to the
 * writer, and the result returns through WriteFinished. Saving the work or giving it up leads to
 * Discard, which removes the files. settledInfo_ and the writer's own mark say what need not be
 * written again, and generation_ tells the results of discarded writes from current ones.
 */
#include "ui/recovery/crash_recovery.h"

#include <memory>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

#include "ui/common/settings_keys.h"
#include <QStringList>

#include "core/document/map_file.h"
#include "core/recovery/recovery_info.h"
#include "core/segments/segment_plan.h"
#include "core/util/file_access.h"
#include "ui/models/editor_session.h"
#include "ui/common/file_paths.h"
#include "ui/common/prompter.h"
#include "ui/recovery/recovered_map.h"
#include "ui/recovery/recovery_store.h"
#include "ui/recovery/recovery_writer.h"

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

// Times are kept as UTC milliseconds and shown in the user's local time.
QString TimeText(std::int64_t msSinceEpoch) {
  return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Both texts go in with one arg call, so a "%2" inside the map name is not mistaken for the place
// of the time.
QString RecoveryQuestion(const QString& mapName, const QString& time) {
  return QStringLiteral("Tarnwick did not exit cleanly and left unsaved work.\nRecover \"%1\" from %2?").arg(mapName, time);
}

QString DamagedCopyQuestion(const QString& mapName, const QString& time, const MapValue& read,
                            const MapBodyExtent& extent) {
  return QStringLiteral("Tarnwick did not exit cleanly and left unsaved work of \"%1\" from %2, but its recovery "
                        "copy is damaged: it holds %3 of the %4 bytes of a %5 x %6 map.\n"
                        "Recover what can be read? It opens without a file name, so that saving asks where.")
      .arg(mapName, time)
      .arg(extent.ReadBytes)
      .arg(extent.ExpectedBytes)
      .arg(read.MapWidth())
      .arg(read.MapHeight());
}

// Reads the recovery map at its own name only.
Result ReadRecoveryMap(const std::filesystem::path& path, MapValue& map, MapBodyExtent& extent) {
  // The map is read through the descriptor opened here and not by its path again, so the file read
  // is the one that passed the check for a regular file.
  UniqueFd file;
  if (Result opened = OpenRegularFileNoFollow(path, file); !opened) return opened;
  return ReadOpenMapFile(map, file, false, &extent);
}

}  // namespace

RecoverySettings RecoverySettings::ForUser() {
  RecoverySettings settings;
  settings.Folder = RecoveryStore::DefaultFolder();
  bool number = false;
  const int interval = QSettings().value(settings_keys::RecoveryInterval()).toInt(&number);
  // A missing, unreadable, zero or negative setting leaves the default interval in place.
  if (number && interval > 0) settings.IntervalMs = interval;
  return settings;
}

CrashRecovery::CrashRecovery(EditorSession& session, Prompter& prompter, RecoverySettings settings)
    : session_(session),
      prompter_(prompter),
      settings_(std::move(settings)),
      writer_(std::make_unique<RecoveryWriter>()) {
  // The timer is only prepared here; it starts once there is a slot and modified work.
  timer_.setInterval(settings_.IntervalMs);
  connect(&timer_, &QTimer::timeout, this, &CrashRecovery::WriteIfChanged);
}

// The writer's callback holds a pointer to this object, so a running write must end before the
// members go.
CrashRecovery::~CrashRecovery() { writer_->Wait(); }

void CrashRecovery::Start() {
  // A second call does nothing while a slot is held.
  if (slot_) return;
  const RecoveryStore store(settings_.Folder);
  const QString folder = QPath(store.Folder());
  if (const Result prepared = store.Prepare(); !prepared) {
    prompter_.Warning(Reasoned(QStringLiteral("Unsaved work cannot be kept for recovery in \"%1\".").arg(folder), prepared.Reason()));
    return;
  }
  // Those not recovered now stay for a later start; their locks go with them.
  RecoveryStore::Leftovers leftovers = store.TakeOverLeftovers();
  if (!leftovers.Refused.empty()) {
    QStringList lines;
    for (const std::string& line : leftovers.Refused) lines << QString::fromStdString(line);
    prompter_.Warning(QStringLiteral("These files in the recovery folder \"%1\" are not recovery files and were left "
                                     "alone:\n%2")
                          .arg(folder, lines.join(QStringLiteral("\n"))));
  }
  std::unique_ptr<RecoverySlot> recovered;
  // Stops at the first slot that is recovered, since the session holds one map; the slots after it
  // are not asked about this time.
  for (std::unique_ptr<RecoverySlot>& leftover : leftovers.Slots) {
    if (Offer(*leftover)) {
      recovered = std::move(leftover);
      break;
    }
  }
  leftovers.Slots.clear();
  // The recovered file stays where it is, as this editor's own, and holds the map as it stands;
  // in a folder that cannot be written it was only read.
  std::string reason;
  if (recovered && recovered->Locked() && store.Writable()) {
    slot_ = std::move(recovered);
    // The file already holds this map, so it is marked as settled and the first timer tick does
    // not write it again.
    Settle();
  } else {
    recovered.reset();
    slot_ = store.NewSlot(&reason);
  }
  if (!slot_) {
    prompter_.Warning(Reasoned(QStringLiteral("Unsaved work cannot be kept for recovery in \"%1\".").arg(folder), reason));
    return;
  }
  // Connected only after the recovery, so signals sent while the map was being restored cannot
  // reach Discard and remove the file just taken over.
  WatchSession();
}

// True only when the map was put into the session. An unreadable map or the answer No removes the
// slot's files, while Cancel keeps them.
bool CrashRecovery::Offer(RecoverySlot& slot) {
  RecoveryInfo info;
  const Result described = slot.ReadInfo(info);
  const QString mapName = described ? QString::fromStdString(info.MapName) : DocumentModel::UntitledName();
  // Without a usable description, the map file's own modification time stands in for the time of
  // writing.
  const QString time = described ? TimeText(info.WrittenAtMs)
                                 : QFileInfo(QPath(slot.MapPath())).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Clears whatever a failed read may have filled in, so that no half-read name or segment plan is
  // restored.
  if (!described) info = RecoveryInfo{};

  MapValue read;
  MapBodyExtent extent;
  if (const Result result = ReadRecoveryMap(slot.MapPath(), read, extent); !result) {
    prompter_.Warning(Reasoned(QStringLiteral("The recovery file of \"%1\" from %2 could not be read and is removed.")
                                   .arg(mapName, time),
                               result.Reason()));
    slot.RemoveFiles();
    return false;
  }
  QString question = extent.Whole() ? RecoveryQuestion(mapName, time) : DamagedCopyQuestion(mapName, time, read, extent);
  // A side file that is there but cannot be used is named, so that nobody wonders where the name went.
  if (!described && LookNoFollow(slot.InfoPath()).What != FileEntry::Kind::Absent)
    question += QStringLiteral("\n\nIts description \"%1\" could not be read (%2) and is set aside.")
                    .arg(QPath(slot.InfoPath()), QString::fromStdString(described.Reason()));
  switch (prompter_.AskYesNoCancel(question)) {
    case PromptAnswer::Yes:
      break;
    case PromptAnswer::No:
      slot.RemoveFiles();
      return false;
    case PromptAnswer::Cancel:
      // Asked again at the next start.
      return false;
  }
  const bool resumed = RestoreRecoveredMap(session_, std::move(read), info,
                                           extent.Whole() ? RecoveredCopy::Whole : RecoveredCopy::Damaged);
  // Said only of a whole copy that was recorded with a segment window; the question about a
  // damaged copy has already told the user what to expect.
  if (extent.Whole() && info.Segments && !resumed)
    prompter_.Warning(QStringLiteral("The segment plan of \"%1\" is no longer in \"%2\" as it was: the segments are "
                                     "recovered as an ordinary map.")
                          .arg(mapName, QString::fromStdString(info.Segments->PlanFolder)));
  // Also true when the segment plan could not be resumed, because the map itself is now in the
  // session.
  return true;
}

void CrashRecovery::WatchSession() {
  connect(&session_.Map(), &DocumentModel::modifiedChanged, this, [this](bool modified) {
    if (modified) {
      // Starting a running QTimer begins its interval anew, so steady editing could otherwise put
      // the write off again and again.
      if (!timer_.isActive()) timer_.start();
    } else {
      // Saved, or replaced after the save question: nobody needs the file any more.
      Discard();
    }
  });
  connect(&session_.Map(), &DocumentModel::workGivenUp, this, &CrashRecovery::Discard);
  // Catches up with a map that was modified before the connections were made, such as one just
  // recovered.
  if (session_.Map().Document().Modified()) timer_.start();
}

void CrashRecovery::WriteIfChanged() {
  const MapDocument& doc = session_.Map().Document();
  if (!slot_ || !doc.Modified()) {
    timer_.stop();
    return;
  }
  // One write at a time; a slow one is taken up again at the next interval.
  if (writer_->Busy()) return;
  RecoveryInfo info = DescribeMap();
  // Both must match: the description, which covers names and the segment window, and the map as
  // the writer last took it.
  if (settledInfo_ && info == *settledInfo_ && writer_->Unchanged(doc)) return;
  // Stored before the time is filled in, so that a later DescribeMap, which sets no time, can
  // compare equal to it.
  settledInfo_ = info;
  info.WrittenAtMs = QDateTime::currentMSecsSinceEpoch();
  // The callback carries the number in force at the start, and the queued call runs WriteFinished
  // from this object's event loop whichever thread the writer reports from.
  const std::uint64_t generation = generation_;
  writer_->Start(doc, RecoveryInfoJson(info), slot_->MapPath(), slot_->InfoPath(),
                 [this, generation](const Result& result) {
                   QMetaObject::invokeMethod(
                       this, [this, generation, result] { WriteFinished(generation, result); }, Qt::QueuedConnection);
                 });
}

void CrashRecovery::WriteFinished(std::uint64_t generation, const Result& result) {
  // A write begun at generation 3 and overtaken by a Discard, which makes it 4, has nothing more
  // to say: its files are gone, and its failure must not disturb the newer state.
  if (generation != generation_) return;
  ++writesFinished_;
  if (result) return;
  // Written again at the next interval.
  settledInfo_.reset();
  // The user is told once; later failures are still tried again, but silently.
  if (!failureTold_) {
    failureTold_ = true;
    prompter_.Warning(Reasoned(QStringLiteral("Unsaved work could not be written for recovery to \"%1\".")
                                   .arg(QPath(slot_ ? slot_->MapPath() : settings_.Folder)),
                               result.Reason()));
  }
}

// Leaves WrittenAtMs unset for the caller. Segments is filled only during segment editing, and its
// absence marks an ordinary map.
RecoveryInfo CrashRecovery::DescribeMap() const {
  const MapDocument& doc = session_.Map().Document();
  RecoveryInfo info;
  info.FileName = doc.MapFileName();
  info.MapName = session_.Map().ShortName().toStdString();
  if (!doc.SegmentEditing()) return info;
  const SegmentPlan& plan = session_.Map().Segments();
  RecoveredSegmentWindow window;
  window.PlanFolder = plan.PlanFolder().string();
  window.Ident = plan.Ident();
  window.Columns = plan.Columns();
  window.Rows = plan.Rows();
  window.LeftColumn = plan.LeftColumn();
  window.TopRow = plan.TopRow();
  window.Names = plan.WindowNames();
  info.Segments = std::move(window);
  return info;
}

// Declares the map as it stands to be dealt with, so nothing is written until the document or its
// description changes.
void CrashRecovery::Settle() {
  writer_->MarkSettled(session_.Map().Document());
  settledInfo_ = DescribeMap();
}

// The order matters: the new generation disowns a running write, the wait lets that write finish,
// and only then are the files removed, since a write still going could put them back.
void CrashRecovery::Discard() {
  ++generation_;
  writer_->Wait();
  if (slot_) slot_->RemoveFiles();
  // Work that was given up may still count as modified. It is then settled as it stands and the
  // timer is left alone, so only further changes are written. With unmodified work the marks are
  // dropped, and the next modification is written in any case.
  if (session_.Map().Document().Modified()) {
    Settle();
  } else {
    timer_.stop();
    writer_->ForgetSettled();
    settledInfo_.reset();
  }
}

void CrashRecovery::EndCleanly() {
  Discard();
  // Discard leaves the timer running when the map is still modified, so it is stopped here before
  // the slot is let go.
  timer_.stop();
  slot_.reset();
}

bool CrashRecovery::Writing() const { return writer_->Busy(); }

// Empty while no slot is held, that is before a successful Start and after EndCleanly.
fs::path CrashRecovery::MapPath() const { return slot_ ? slot_->MapPath() : fs::path(); }

}  // namespace tarnwick
