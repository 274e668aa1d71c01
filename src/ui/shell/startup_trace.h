#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tarnwick {

// A diagnostic for measuring start-up (bench/startup.sh), not a user option: with
// TARNWICK_STARTUP_TRACE set, the end of each start-up phase goes to standard error as
// "tarnwick-startup PHASE NANOSECONDS", on the wall clock so that a script can set it against
// the moment it started the process, and the editor quits once the map view has painted the map.
inline bool StartupTraceOn() {
  static const bool on = std::getenv("TARNWICK_STARTUP_TRACE") != nullptr;
  return on;
}

inline void MarkStartupPhase(const char* phase) {
  if (!StartupTraceOn()) return;
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  std::fprintf(stderr, "tarnwick-startup %s %lld\n", phase,
               static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count()));
}

}  // namespace tarnwick
