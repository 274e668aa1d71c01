#pragma once

#include <cstdint>

namespace tarnwick {

// The one pseudo-random generator of a run. It starts from the same state every run and is
// never reseeded, so the same presses always paint the same pieces.
class ProgramRandom {
 public:
  // A number in 0..n-1 (n > 0).
  std::int32_t Below(std::int32_t n) {
    state_ = state_ * 134775813u + 1u;
    const std::uint64_t product = static_cast<std::uint64_t>(state_) * static_cast<std::uint32_t>(n);
    return static_cast<std::int32_t>(product >> 32);
  }

  std::uint32_t State() const { return state_; }

 private:
  std::uint32_t state_ = 0;
};

}  // namespace tarnwick
