#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "core/segments/segment_plan.h"

namespace tarnwick {

// Where segment editing stood when a recovery file was written: enough to open the plan again
// and put the window back where it was.
struct RecoveredSegmentWindow {
  QString PlanFolder;
  std::string Ident;  // UTF-8, as the plan holds it
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  std::int32_t LeftColumn = 0;
  std::int32_t TopRow = 0;
  SegmentPlan::Names Names;

  bool operator==(const RecoveredSegmentWindow&) const = default;
};

// The side file of a recovery file: what the map was, so that the question can name it and a
// recovered map takes its place again.
struct RecoveryInfo {
  QString FileName;  // the map's own file; empty for a map never saved
  QString MapName;   // as the question shows it
  QDateTime WrittenAt;
  std::optional<RecoveredSegmentWindow> Segments;

  bool operator==(const RecoveryInfo&) const = default;
};

// The side file's text (JSON).
QByteArray RecoveryInfoJson(const RecoveryInfo& info);
// False, with `info` untouched, for text that is not a side file: not JSON, a field missing or
// of the wrong type, a time that names no date, or a segment window that is not 3 x 3.
bool ParseRecoveryInfo(const QByteArray& json, RecoveryInfo& info);

}  // namespace tarnwick
