#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tarnwick::testing {

// Long enough for a loaded machine; only code that waits forever comes near it.
inline constexpr std::chrono::seconds HangLimit{30};

// Runs `body` in a child process and answers whether it returned within `limit`; a child still
// running then is killed. For calls that must never wait on a FIFO: if they came to, the test
// fails instead of hanging the suite. The child's file changes are seen by the test, its memory
// changes are not, so the test repeats the call itself once it is known to return.
inline bool ReturnsWithin(std::chrono::milliseconds limit, const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    body();
    ::_exit(0);  // no exit handlers: they belong to the test process
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return false;
}

// The user a test runs code as when a folder must be read-only to it: root may write anywhere.
inline constexpr uid_t UnprivilegedId = 65534;

// Runs `body` in a child process as a user without root's powers (when the test runs as root)
// and answers what it returned, or -1 when it could not run or did not end normally. The child
// must be able to reach the test's folders: OpenToOthers opens a folder chain for it.
inline int RunUnprivileged(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedId) != 0 || ::setuid(UnprivilegedId) != 0))
      ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Lets other users into `folder` (read and enter; also write when asked).
inline void OpenToOthers(const std::filesystem::path& folder, bool writable = false) {
  namespace fs = std::filesystem;
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec |
                              (writable ? fs::perms::group_write | fs::perms::others_write : fs::perms::none));
}

}  // namespace tarnwick::testing
