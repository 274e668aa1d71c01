#pragma once

#include <cstdint>
#include <vector>

namespace tarnwick {

// Visits cells depth first in exactly the order of a recursion that, after a successful visit,
// visits (c - step, r), (c, r - step), (c + step, r), (c, r + step) in turn, but keeps its
// frames on the heap so that fills over a whole map cannot overflow the call stack.
// `visit(c, r, depth)` answers whether to go on to the cell's neighbours.
template <typename Visit>
void VisitDepthFirst(int col, int row, int step, Visit&& visit) {
  struct Frame {
    int c;
    int r;
    std::int32_t depth;
    int nextNeighbour;
  };
  static constexpr int dx[] = {-1, 0, 1, 0};
  static constexpr int dy[] = {0, -1, 0, 1};

  if (!visit(col, row, std::int32_t{0})) return;
  std::vector<Frame> frames;
  frames.push_back({col, row, 0, 0});
  while (!frames.empty()) {
    Frame& top = frames.back();
    if (top.nextNeighbour == 4) {
      frames.pop_back();
      continue;
    }
    const int n = top.nextNeighbour++;
    const int c = top.c + dx[n] * step;
    const int r = top.r + dy[n] * step;
    const std::int32_t depth = top.depth + 1;
    if (visit(c, r, depth)) frames.push_back({c, r, depth, 0});
  }
}

}  // namespace tarnwick
