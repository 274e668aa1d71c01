#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "core/document/map_value.h"
#include "core/util/result.h"

namespace tarnwick {

class MapDocument;

// Writes recovery files without stalling the window: the caller's thread copies the map (the
// rows each column uses, as MapValue copies them) and a worker thread writes the copy, the side
// file first and then the map, each replacing its old file whole at its own name: a symbolic
// link, FIFO or folder in its place is refused, not written through.
class RecoveryWriter {
 public:
  // Told how a write ended: on the worker thread, or on the caller's when no worker could start.
  using Finished = std::function<void(const Result&)>;

  RecoveryWriter();
  // Waits for a write under way.
  ~RecoveryWriter();
  RecoveryWriter(const RecoveryWriter&) = delete;
  RecoveryWriter& operator=(const RecoveryWriter&) = delete;

  // A write is under way.
  bool Busy() const { return busy_; }
  // Copies the map and starts writing it with `info` as its side file. False, with nothing
  // copied or started, while the previous write is still under way.
  bool Start(const MapDocument& doc, std::string info, std::filesystem::path mapPath, std::filesystem::path infoPath,
             Finished finished);
  // Returns once no write is under way.
  void Wait();
  // The map is the revision last written whole, or marked settled since, and no write is under
  // way: writing it would change nothing. The document's revision tells, not a look at its cells.
  bool Unchanged(const MapDocument& doc) const;
  // The map needs no write as it stands (it was just read from its recovery file, or given up).
  void MarkSettled(const MapDocument& doc);
  // Every map needs a write again.
  void ForgetSettled();

 private:
  // The worker's own map; only the thread that holds `busy_` touches it.
  MapValue copy_;
  std::thread worker_;
  std::atomic<bool> busy_{false};
  // The document's revision last written or settled. Written by the worker before it clears
  // `busy_`.
  std::optional<std::uint64_t> settledRevision_;
};

}  // namespace tarnwick
