#pragma once

#include <cstdint>
#include <optional>

#include "core/document/map_size.h"

namespace tarnwick {

struct MapShift {
  std::int32_t Dx = 0;
  std::int32_t Dy = 0;
};

// The dialogs the document commands ask, apart from message boxes and file choices (those go
// through the Prompter). The application answers with the real windows; tests with fakes.
class CommandDialogs {
 public:
  virtual ~CommandDialogs() = default;

  // The map size dialog of New and Resize, as read (clamped to 0..999); nothing when cancelled.
  // `resizing` is the size of the map that Resize would change; none for New.
  virtual std::optional<MapSize> AskMapSize(std::optional<MapSize> resizing) = 0;
  // The Map Scroll dialog, which cannot be cancelled: the shift typed, 0 for an empty box.
  virtual MapShift AskMapShift() = 0;
  // Old Batch Convert's progress: `done` of `total` files. Called with done == total at the end.
  virtual void ShowProgress(int done, int total) = 0;
  // Save Overview As: `done` of `total` steps of drawing and writing; done == total at the end.
  virtual void ShowExportProgress(int done, int total) = 0;
};

}  // namespace tarnwick
