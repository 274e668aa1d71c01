#pragma once

#include <system_error>
#include <thread>

namespace tarnwick {

// Runs `beside` on a thread of its own while `here` runs on the calling thread, and returns once
// both are done. When no thread can be had, `beside` runs here first: the work is done either
// way, on one thread or two.
template <typename Beside, typename Here>
void RunBeside(Beside&& beside, Here&& here) {
  std::jthread worker;
  try {
    worker = std::jthread([&beside] { beside(); });
  } catch (const std::system_error&) {
    beside();
  }
  here();
}

}  // namespace tarnwick
