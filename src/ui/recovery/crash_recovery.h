#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include <QObject>
#include <QTimer>

#include "core/util/result.h"
#include "core/recovery/recovery_info.h"

namespace tarnwick {

class EditorSession;
class Prompter;
class RecoverySlot;
class RecoveryWriter;

struct RecoverySettings {
  static constexpr int DefaultIntervalMs = 60'000;

  std::filesystem::path Folder;
  // How often a modified map is looked at: the longest time from a change to its write.
  int IntervalMs = DefaultIntervalMs;

  // The recovery folder in the user's data folder, and the interval of the setting
  // "recovery/intervalMs" when one is set.
  static RecoverySettings ForUser();
};

// Keeps unsaved work safe from a crash. While the map has unsaved changes, it is looked at once
// an interval, and when it changed since it was last written it is written to a recovery file of
// this editor's own: so the first write comes at most an interval after the first change, and no
// write comes while nothing changes. A save, "No" at the save question, a map that stops being
// modified and a clean exit delete the file; any other end leaves it, and the next editor to
// start offers to recover it.
class CrashRecovery : public QObject {
  Q_OBJECT

 public:
  CrashRecovery(EditorSession& session, Prompter& prompter, RecoverySettings settings);
  // An end that was not clean: a write under way is finished and the recovery file stays.
  ~CrashRecovery() override;

  // Offers, one question each, what editors that did not exit cleanly left (not what running
  // editors keep), until one is recovered; then keeps this editor's work from now on.
  void Start();
  // The unsaved work was saved or given up. A map still modified is written again only once it
  // changes.
  void Discard();
  // What each interval does: writes the map when it is modified and changed since it was last
  // written or given up.
  void WriteIfChanged();
  // The editor exits as the user asked: nothing stays behind.
  void EndCleanly();

  // Writes that have ended since the start, and whether one is under way.
  int WritesFinished() const { return writesFinished_; }
  bool Writing() const;
  // The map is being looked at once an interval.
  bool Watching() const { return timer_.isActive(); }
  // Where this editor's recovery file goes; empty before Start, or when the folder cannot be used.
  std::filesystem::path MapPath() const;

 private:
  // True when the slot's map was recovered.
  bool Offer(RecoverySlot& slot);
  void WatchSession();
  // The map as it stands needs no write.
  void Settle();
  void WriteFinished(std::uint64_t generation, const Result& result);
  RecoveryInfo DescribeMap() const;

  EditorSession& session_;
  Prompter& prompter_;
  RecoverySettings settings_;
  std::unique_ptr<RecoverySlot> slot_;
  std::unique_ptr<RecoveryWriter> writer_;
  QTimer timer_;
  // Counts discards, so that a write finished after one is not taken for current work.
  std::uint64_t generation_ = 0;
  // What describes the map last written or settled (its time aside); none when a write is due
  // whatever the map holds.
  std::optional<RecoveryInfo> settledInfo_;
  int writesFinished_ = 0;
  bool failureTold_ = false;
};

}  // namespace tarnwick
