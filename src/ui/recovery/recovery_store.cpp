/*
 * Keeps recovery files in a shared folder, grouped into slots by the part of the name before the
 * suffix. Holding a slot's lock file is what entitles an editor to use or delete its other files,
 * so a RecoverySlot can only be had by way of Lock. Prepare comes before the rest, since a lock
 * file needs its folder. Destroying a slot releases the lock and leaves the map and side file for
 * a later start.
 */
#include "ui/recovery/recovery_store.h"

#include <algorithm>
#include <set>
#include <system_error>

#include <QLockFile>
#include <QStandardPaths>
#include <QString>
#include <QUuid>

#include "core/util/file_access.h"
#include "ui/app/file_paths.h"
#include "ui/recovery/recovery_info.h"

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
    // For "ab12.map" this yields "ab12". The size is tested first because the unsigned subtraction
    // would wrap for a name shorter than the suffix.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      return name.substr(0, name.size() - suffix.size());
  }
  return {};
}

fs::file_time_type ModifiedTime(const fs::path& path) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(path, error);
  // A file whose time cannot be read counts as the oldest and so sorts last among the leftovers.
  return error ? fs::file_time_type::min() : time;
}

}  // namespace

std::unique_ptr<RecoverySlot> RecoverySlot::Lock(const fs::path& folder, const std::string& id) {
  auto lock = std::make_unique<QLockFile>(QPath(folder / (id + std::string(LockSuffix))));
  // An editor may run for days: only a lock whose process is gone is stale, never an old one.
  lock->setStaleLockTime(0);
  // A timeout of 0 means no waiting, so slots held by running editors do not hold up the start.
  if (!lock->tryLock(0)) return nullptr;
  return std::unique_ptr<RecoverySlot>(new RecoverySlot(folder, id, std::move(lock)));
}

RecoverySlot::RecoverySlot(fs::path folder, std::string id, std::unique_ptr<QLockFile> lock)
    : folder_(std::move(folder)), id_(std::move(id)), lock_(std::move(lock)) {}

// Defined here because the header only declares QLockFile, and unique_ptr needs the complete type
// to delete it.
RecoverySlot::~RecoverySlot() = default;

fs::path RecoverySlot::MapPath() const { return folder_ / (id_ + std::string(MapSuffix)); }

fs::path RecoverySlot::InfoPath() const { return folder_ / (id_ + std::string(InfoSuffix)); }

fs::path RecoverySlot::LockPath() const { return folder_ / (id_ + std::string(LockSuffix)); }

bool RecoverySlot::HasMap() const {
  std::error_code error;
  return fs::is_regular_file(MapPath(), error);
}

bool RecoverySlot::ReadInfo(RecoveryInfo& info) const {
  std::string bytes;
  if (!ReadWholeFile(InfoPath(), bytes)) return false;
  return ParseRecoveryInfo(QByteArray::fromStdString(bytes), info);
}

// Errors are ignored, as a file already absent is the wanted outcome. The lock file is not removed
// here: the slot stays held.
void RecoverySlot::RemoveFiles() const {
  std::error_code error;
  const fs::path map = MapPath();
  const fs::path info = InfoPath();
  fs::remove(map, error);
  fs::remove(info, error);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    // Other editors may be writing in the same folder, so temporary files are matched against this
    // slot's two names.
    if (IsTemporaryFileOf(name, map) || IsTemporaryFileOf(name, info)) fs::remove(entry.path(), error);
  }
}

fs::path RecoveryStore::DefaultFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // Appending to an empty path would give the relative path "recovery", so the empty path is
  // passed on for Prepare to refuse.
  if (data.isEmpty()) return {};
  return fs::path(data.toStdU32String()) / "recovery";
}

Result RecoveryStore::Prepare() const {
  // Never the working folder, where the user's maps are.
  if (folder_.empty()) return Result::Failure("there is no data folder");
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) return Result::Failure(error.message());
  return Result::Success();
}

std::unique_ptr<RecoverySlot> RecoveryStore::NewSlot() const {
  // A fresh UUID keeps editors that start together from competing for one slot.
  return RecoverySlot::Lock(folder_, QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
}

std::vector<std::unique_ptr<RecoverySlot>> RecoveryStore::TakeOverLeftovers() const {
  // One slot can show up as three files, hence a set. The ids are gathered before any locking,
  // because taking locks and removing files changes the folder being walked.
  std::set<std::string> ids;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
    if (std::string id = SlotIdOf(entry.path().filename().string()); !id.empty()) ids.insert(std::move(id));
  }

  std::vector<std::unique_ptr<RecoverySlot>> leftovers;
  for (const std::string& id : ids) {
    std::unique_ptr<RecoverySlot> slot = RecoverySlot::Lock(folder_, id);
    if (!slot) continue;
    // Looked at only under the lock, when no other editor can still be writing the map.
    if (slot->HasMap()) {
      leftovers.push_back(std::move(slot));
    } else {
      // The writer stores the side file before the map, so a first write cut short between them
      // leaves a slot with no map to offer.
      slot->RemoveFiles();
    }
  }
  std::sort(leftovers.begin(), leftovers.end(), [](const auto& a, const auto& b) {
    return ModifiedTime(a->MapPath()) > ModifiedTime(b->MapPath());
  });
  return leftovers;
}

}  // namespace tarnwick
