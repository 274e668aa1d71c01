#include "core/util/file_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {

namespace {

// Another process may remove a lock file between its open here and the lock: the lock is then on
// a file no name leads to, and the open is tried again.
constexpr int MaxAttempts = 8;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

FileLock::Outcome FileLock::TryLock(const std::filesystem::path& path, Create create, std::string& reason) {
  Release();
  constexpr int Common = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
  for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
    UniqueFd opened(::open(path.c_str(), O_RDWR | Common | (create == Create::IfMissing ? O_CREAT : 0), 0600));
    // A folder this user may not write still lets an existing file be read, and locked.
    if (!opened && (errno == EACCES || errno == EROFS || errno == EPERM))
      opened = UniqueFd(::open(path.c_str(), O_RDONLY | Common));
    if (!opened) {
      if (errno == ENOENT) return Outcome::Absent;
      if (errno == ELOOP) {
        reason = "a symbolic link, not a regular file";
      } else {
        reason = std::strerror(errno);
      }
      return Outcome::Failed;
    }
    struct stat held {};
    if (::fstat(opened.Get(), &held) != 0) {
      reason = std::strerror(errno);
      return Outcome::Failed;
    }
    if (!S_ISREG(held.st_mode)) {
      reason = "not a regular file";
      return Outcome::Failed;
    }
    int locked = 0;
    do {
      locked = ::flock(opened.Get(), LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      if (errno == EWOULDBLOCK) return Outcome::HeldElsewhere;
      reason = std::strerror(errno);
      return Outcome::Failed;
    }
    struct stat named {};
    const bool present = ::lstat(path.c_str(), &named) == 0;
    if (present && SameFile(held, named)) {
      file_ = std::move(opened);
      return Outcome::Taken;
    }
    if (!present && create == Create::Never) return Outcome::Absent;
  }
  reason = "the lock file keeps being replaced";
  return Outcome::Failed;
}

}  // namespace tarnwick
