#pragma once

#include <chrono>
#include <csignal>
#include <functional>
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

}  // namespace tarnwick::testing
