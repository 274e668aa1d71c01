#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/util/result.h"

class QLockFile;

namespace tarnwick {

struct RecoveryInfo;

// One editor's place in the recovery folder: the lock "<id>.lock", held while the editor runs,
// and the recovery file "<id>.map" with its side file "<id>.json".
class RecoverySlot {
 public:
  // Takes the slot's lock. Null when a running editor holds it or the lock cannot be made; a lock
  // left by an editor that is gone is taken over.
  static std::unique_ptr<RecoverySlot> Lock(const std::filesystem::path& folder, const std::string& id);
  // Lets the lock go; the files stay.
  ~RecoverySlot();
  RecoverySlot(const RecoverySlot&) = delete;
  RecoverySlot& operator=(const RecoverySlot&) = delete;

  const std::string& Id() const { return id_; }
  std::filesystem::path MapPath() const;
  std::filesystem::path InfoPath() const;
  std::filesystem::path LockPath() const;

  bool HasMap() const;
  // False when the side file is missing or damaged.
  bool ReadInfo(RecoveryInfo& info) const;
  // The recovery file, its side file, and what writes cut short left of them.
  void RemoveFiles() const;

 private:
  RecoverySlot(std::filesystem::path folder, std::string id, std::unique_ptr<QLockFile> lock);

  std::filesystem::path folder_;
  std::string id_;
  std::unique_ptr<QLockFile> lock_;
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
  // A new slot for this editor, locked; null when the lock cannot be made.
  std::unique_ptr<RecoverySlot> NewSlot() const;
  // The slots of editors that are gone and left a recovery file, newest file first, each now
  // locked by the caller. Slots they left without one are cleared away; slots of running editors
  // are left alone.
  std::vector<std::unique_ptr<RecoverySlot>> TakeOverLeftovers() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace tarnwick
