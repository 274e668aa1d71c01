#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/util/file_lock.h"
#include "core/util/result.h"

namespace tarnwick {

struct RecoveryInfo;

// One editor's place in the recovery folder: the lock "<id>.lock", held while the editor runs,
// and the recovery file "<id>.map" with its side file "<id>.json". The lock is an advisory lock
// on the open file, which the system drops when the editor's process ends, however it ends.
// Every file of a slot is read and written at its own name only: a symbolic link, FIFO or
// folder in its place is refused and left alone.
class RecoverySlot {
 public:
  // Takes the slot's lock, making the lock file when it is missing. Null, with the reason when
  // it is worth telling, when a running editor holds it or the lock cannot be had. In a folder
  // this editor may not write, a slot without a lock file is no running editor's: it comes back
  // unlocked, to be read where it is.
  static std::unique_ptr<RecoverySlot> Lock(const std::filesystem::path& folder, const std::string& id,
                                            std::string* reason = nullptr);
  // Lets the lock go; the files stay. The lock file goes too when nothing else of the slot is left.
  ~RecoverySlot();
  RecoverySlot(const RecoverySlot&) = delete;
  RecoverySlot& operator=(const RecoverySlot&) = delete;

  const std::string& Id() const { return id_; }
  std::filesystem::path MapPath() const;
  std::filesystem::path InfoPath() const;
  std::filesystem::path LockPath() const;
  bool Locked() const { return lock_.Held(); }

  // A regular file "<id>.map" (not a link to one).
  bool HasMap() const;
  Result ReadInfo(RecoveryInfo& info) const;
  // The recovery file, its side file, and what writes cut short left of them, where they are
  // regular files; anything else in their place is left alone.
  void RemoveFiles() const;

 private:
  RecoverySlot(std::filesystem::path folder, std::string id, FileLock lock);

  std::filesystem::path folder_;
  std::string id_;
  FileLock lock_;
};

// The folder of recovery files that running editors share. Each editor works in a slot of its
// own; slots whose editor is gone are found and taken over at start.
class RecoveryStore {
 public:
  explicit RecoveryStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // "recovery" in the user's data folder for this program; empty when there is none.
  static std::filesystem::path DefaultFolder();

  const std::filesystem::path& Folder() const { return folder_; }
  // Makes the folder when it is missing; fails for an empty one.
  Result Prepare() const;
  // Whether this editor may make and replace files in the folder.
  bool Writable() const;
  // A new slot for this editor, locked; null, with the reason, when the lock cannot be made.
  std::unique_ptr<RecoverySlot> NewSlot(std::string* reason = nullptr) const;

  struct Leftovers {
    // Slots of editors that are gone and left a recovery file, newest file first, each now
    // locked by the caller (or unlocked in a folder this editor may not write).
    std::vector<std::unique_ptr<RecoverySlot>> Slots;
    // Files in a slot's place that are not regular files, "NAME: reason" each, left alone.
    std::vector<std::string> Refused;
  };
  // Finds the leftovers. Slots that editors left without a recovery file are cleared away;
  // slots of running editors are left alone.
  Leftovers TakeOverLeftovers() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace tarnwick
