#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/segments/segment_plan.h"
#include "core/util/result.h"

namespace tarnwick {

// Where segment editing stood when a recovery file was written: enough to open the plan again
// and put the window back where it was.
struct RecoveredSegmentWindow {
  std::string PlanFolder;  // UTF-8
  std::string Ident;       // UTF-8, as the plan holds it
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  std::int32_t LeftColumn = 0;
  std::int32_t TopRow = 0;
  SegmentPlan::Names Names;

  bool operator==(const RecoveredSegmentWindow&) const = default;
};

// The side file of a recovery file ("<id>.json"): what the map was, so that the question can
// name it and a recovered map takes its place again.
struct RecoveryInfo {
  std::string FileName;  // the map's own file (UTF-8); empty for a map never saved
  std::string MapName;   // as the question shows it
  std::int64_t WrittenAtMs = 0;  // milliseconds since 1970-01-01 UTC
  std::optional<RecoveredSegmentWindow> Segments;

  bool operator==(const RecoveryInfo&) const = default;
};

// A side file is a few hundred bytes; anything much larger is not one of ours, and reading it
// must not hold up the editor's start.
inline constexpr std::size_t MaxRecoveryInfoBytes = 64 * 1024;

// The side file's text: JSON with "fileName", "mapName", "writtenAt" (ISO 8601 UTC, to the
// millisecond) and, while segments were edited, "segments".
std::string RecoveryInfoJson(const RecoveryInfo& info);

// Reads a side file's text. Fails, with `info` untouched and the reason said, for text that is
// not a side file: longer than MaxRecoveryInfoBytes, not JSON, a field missing or of the wrong
// type, a time that names no date, or a segment window that is not 3 x 3 of a plan of 1..900
// columns and rows.
Result ParseRecoveryInfo(std::string_view json, RecoveryInfo& info);

// Reads the side file at `path` itself: a symbolic link, FIFO, folder or anything but a regular
// file there is refused unopened, and no more than MaxRecoveryInfoBytes are read.
Result ReadRecoveryInfo(const std::filesystem::path& path, RecoveryInfo& info);

// "2026-12-18T14:50:29.123Z" for a time in milliseconds since 1970 UTC, and back; none for a
// text of another form or a date outside the years 1..9999.
std::string IsoUtcText(std::int64_t msSinceEpoch);
std::optional<std::int64_t> ParseIsoUtcText(std::string_view text);

}  // namespace tarnwick
