#pragma once

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "ui/commands/command_dialogs.h"

namespace tarnwick::testing {

// Answers the document commands' dialogs from queues; an empty queue answers as closing the
// dialog would: no size, no shift.
class FakeCommandDialogs : public CommandDialogs {
 public:
  std::optional<MapSize> AskMapSize(std::optional<MapSize> resizing) override {
    ++sizeDialogs;
    resized.push_back(resizing);
    if (sizes.empty()) return std::nullopt;
    const std::optional<MapSize> size = sizes.front();
    sizes.pop_front();
    return size;
  }
  MapShift AskMapShift() override {
    if (shifts.empty()) return {};
    const MapShift shift = shifts.front();
    shifts.pop_front();
    return shift;
  }
  void ShowProgress(int done, int total) override { progress.emplace_back(done, total); }
  void ShowExportProgress(int done, int total) override { exportProgress.emplace_back(done, total); }

  std::deque<std::optional<MapSize>> sizes;
  std::deque<MapShift> shifts;
  int sizeDialogs = 0;
  std::vector<std::optional<MapSize>> resized;  // what each size dialog was told it resizes
  std::vector<std::pair<int, int>> progress;
  std::vector<std::pair<int, int>> exportProgress;
};

}  // namespace tarnwick::testing
