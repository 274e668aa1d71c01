#pragma once

namespace tarnwick::bench {

// The view the frame benchmarks measure: a full-HD screen.
constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;

}  // namespace tarnwick::bench
