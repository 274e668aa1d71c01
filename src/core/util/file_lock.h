#pragma once

#include <filesystem>
#include <string>

#include "core/util/file_access.h"

namespace tarnwick {

// An advisory lock on a file (flock), held while this object holds it. The system lets go of the
// lock when the process ends, however it ends, so a lock that can be taken belongs to no process
// alive: unlike a process id written into the file, this holds in a sandbox or a container where
// every start gets the same id.
class FileLock {
 public:
  enum class Outcome {
    Taken,          // this object holds the lock
    HeldElsewhere,  // another open of the file holds it: its owner is alive
    Absent,         // no such file, and it was not to be made
    Failed,         // the file could not be made or opened; see the reason
  };
  // Whether TryLock may make the file.
  enum class Create { IfMissing, Never };

  FileLock() = default;
  FileLock(FileLock&&) noexcept = default;
  FileLock& operator=(FileLock&&) noexcept = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens the regular file at `path` itself (a symbolic link or anything else there is refused)
  // and takes its lock without waiting. In a folder this user may not write, an existing file is
  // opened for reading only, which is enough to lock it. A lock taken on a file that another
  // process removed meanwhile is let go and tried again, so that a taken lock is the one at
  // `path`. `reason` says why for Failed.
  Outcome TryLock(const std::filesystem::path& path, Create create, std::string& reason);
  bool Held() const { return static_cast<bool>(file_); }
  // Lets go of the lock; the file stays.
  void Release() { file_.Reset(); }

 private:
  UniqueFd file_;
};

}  // namespace tarnwick
