/*
 * Gives each editor a set of files under one id in a shared folder, and uses the lock to tell a
 * running editor's set from an abandoned one. NewSlot makes a set under a fresh id, while
 * TakeOverLeftovers gathers ids from file names, tries each lock and then decides by what stands
 * at the map's name. Both go through RecoverySlot::Lock, whose slot may come back unlocked, so
 * NewSlot checks Locked before handing one out.
 */
#include "ui/recovery/recovery_store.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <unistd.h>

#include <QStandardPaths>
#include <QString>
#include <QUuid>

#include "core/recovery/recovery_info.h"
#include "core/util/file_access.h"

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view MapSuffix = ".map";
constexpr std::string_view InfoSuffix = ".json";
constexpr std::string_view LockSuffix = ".lock";

// The slot a file of the folder belongs to; "" for any other file (temporary files start with a dot).
std::string SlotIdOf(const std::string& name) {
  if (name.empty() || name.front() == '.') return {};
  for (const std::string_view suffix : {MapSuffix, InfoSuffix, LockSuffix}) {
    // The strict size test keeps the start position from wrapping below zero and refuses a bare
    // suffix. "ab.map" has 6 characters, so the suffix is compared from position 2 and the id is
    // "ab".
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      return name.substr(0, name.size() - suffix.size());
  }
  return {};
}

fs::file_time_type ModifiedTime(const fs::path& path) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(path, error);
  // A time that cannot be read counts as the oldest, so that such a file sorts last among the
  // leftovers.
  return error ? fs::file_time_type::min() : time;
}

bool IsRegular(const fs::path& path) { return LookNoFollow(path).What == FileEntry::Kind::RegularFile; }

void RemoveIfRegular(const fs::path& path) {
  if (IsRegular(path)) ::unlink(path.c_str());
}

}  // namespace

std::unique_ptr<RecoverySlot> RecoverySlot::Lock(const fs::path& folder, const std::string& id, std::string* reason) {
  const fs::path path = folder / (id + std::string(LockSuffix));
  FileLock lock;
  std::string why;
  switch (lock.TryLock(path, FileLock::Create::IfMissing, why)) {
    case FileLock::Outcome::Taken:
    case FileLock::Outcome::Absent:  // could not be made: no editor holds it either
      return std::unique_ptr<RecoverySlot>(new RecoverySlot(folder, id, std::move(lock)));
    // No reason is set here: TakeOverLeftovers takes a null slot with an empty reason for a
    // running editor's and passes over it silently.
    case FileLock::Outcome::HeldElsewhere:
      return nullptr;
    case FileLock::Outcome::Failed:
      break;
  }
  if (reason != nullptr) *reason = why;
  return nullptr;
}

RecoverySlot::RecoverySlot(fs::path folder, std::string id, FileLock lock)
    : folder_(std::move(folder)), id_(std::move(id)), lock_(std::move(lock)) {}

RecoverySlot::~RecoverySlot() {
  // Removed while still held, so that nobody takes a lock on a file about to go.
  if (Locked() && LookNoFollow(MapPath()).What == FileEntry::Kind::Absent &&
      LookNoFollow(InfoPath()).What == FileEntry::Kind::Absent)
    RemoveIfRegular(LockPath());
}

fs::path RecoverySlot::MapPath() const { return folder_ / (id_ + std::string(MapSuffix)); }

fs::path RecoverySlot::InfoPath() const { return folder_ / (id_ + std::string(InfoSuffix)); }

fs::path RecoverySlot::LockPath() const { return folder_ / (id_ + std::string(LockSuffix)); }

bool RecoverySlot::HasMap() const { return IsRegular(MapPath()); }

Result RecoverySlot::ReadInfo(RecoveryInfo& info) const { return ReadRecoveryInfo(InfoPath(), info); }

void RecoverySlot::RemoveFiles() const {
  const fs::path map = MapPath();
  const fs::path info = InfoPath();
  RemoveIfRegular(map);
  RemoveIfRegular(info);
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    if (IsTemporaryFileOf(name, map) || IsTemporaryFileOf(name, info)) RemoveIfRegular(entry.path());
  }
}

fs::path RecoveryStore::DefaultFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // Joining onto an empty path would give the relative "recovery", which lies in the working
  // folder. The empty path is returned instead, and Prepare refuses it.
  if (data.isEmpty()) return {};
  return fs::path(data.toStdU32String()) / "recovery";
}

Result RecoveryStore::Prepare() const {
  // Never the working folder, where the user's maps are.
  if (folder_.empty()) return Result::Failure("there is no data folder");
  std::error_code error;
  fs::create_directories(folder_, error);
  // A folder that already exists is no error, so the error code is tested and not the returned
  // flag, which is false in that case.
  if (error) return Result::Failure(error.message());
  return Result::Success();
}

bool RecoveryStore::Writable() const { return ::access(folder_.c_str(), W_OK | X_OK) == 0; }

std::unique_ptr<RecoverySlot> RecoveryStore::NewSlot(std::string* reason) const {
  if (!Writable()) {
    if (reason != nullptr) *reason = "the folder cannot be written";
    return nullptr;
  }
  std::unique_ptr<RecoverySlot> slot =
      RecoverySlot::Lock(folder_, QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(), reason);
  // Lock answers Absent with a slot that holds no lock. That will do for reading leftovers, but a
  // new slot without a lock would look abandoned to the next editor that starts.
  if (slot && !slot->Locked()) {
    if (reason != nullptr) *reason = "the lock file cannot be made";
    return nullptr;
  }
  return slot;
}

RecoveryStore::Leftovers RecoveryStore::TakeOverLeftovers() const {
  // The names are gathered before any slot is touched, since locking and clearing add and remove
  // files in this same folder. The set folds "a.map", "a.json" and "a.lock" into the one id "a",
  // so each slot is tried once.
  std::set<std::string> ids;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
    if (std::string id = SlotIdOf(entry.path().filename().string()); !id.empty()) ids.insert(std::move(id));
  }

  Leftovers leftovers;
  for (const std::string& id : ids) {
    std::string reason;
    std::unique_ptr<RecoverySlot> slot = RecoverySlot::Lock(folder_, id, &reason);
    if (!slot) {
      if (!reason.empty()) leftovers.Refused.push_back(id + std::string(LockSuffix) + ": " + reason);
      continue;
    }
    const FileEntry map = LookNoFollow(slot->MapPath());
    if (map.What == FileEntry::Kind::RegularFile) {
      leftovers.Slots.push_back(std::move(slot));
    } else if (map.What == FileEntry::Kind::Other) {
      leftovers.Refused.push_back(id + std::string(MapSuffix) + ": " + map.Reason);
    } else {
      // Without a map there is nothing to recover. Once the side file is gone too, the slot's
      // destructor at the end of this pass removes the lock file it holds.
      slot->RemoveFiles();
    }
  }
  std::sort(leftovers.Slots.begin(), leftovers.Slots.end(), [](const auto& a, const auto& b) {
    return ModifiedTime(a->MapPath()) > ModifiedTime(b->MapPath());
  });
  return leftovers;
}

}  // namespace tarnwick
