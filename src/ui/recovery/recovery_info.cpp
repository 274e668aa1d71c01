/*
 * Turns a RecoveryInfo into JSON text and back. Both directions spell the keys as literals, so a
 * key has to change in both at once. Reading goes through small typed helpers that return false on
 * a missing field or a wrong type, and one false rejects the whole text. The values gather in a
 * local object that replaces the caller's only at the end.
 */
#include "ui/recovery/recovery_info.h"

#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarnwick {

namespace {

// The outer array runs over the first index and the inner over the second, so names[2][0] is the
// first entry of the third inner array; ParseNames relies on this order.
QJsonArray NamesJson(const SegmentPlan::Names& names) {
  QJsonArray columns;
  for (const auto& column : names) {
    QJsonArray rows;
    for (const std::string& name : column) rows.append(QString::fromStdString(name));
    columns.append(rows);
  }
  return columns;
}

// A missing or mistyped value turns into an empty array and fails the size check. On failure names
// may be partly filled, which does no harm as ParseRecoveryInfo then drops the window.
bool ParseNames(const QJsonValue& value, SegmentPlan::Names& names) {
  const QJsonArray columns = value.toArray();
  if (columns.size() != SegmentPlan::WindowSize) return false;
  for (int i = 0; i < SegmentPlan::WindowSize; ++i) {
    const QJsonArray rows = columns[i].toArray();
    if (rows.size() != SegmentPlan::WindowSize) return false;
    for (int j = 0; j < SegmentPlan::WindowSize; ++j) {
      if (!rows[j].isString()) return false;
      names[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = rows[j].toString().toStdString();
    }
  }
  return true;
}

// A whole number that fits 32 bits; JSON numbers are doubles.
bool ParseInt(const QJsonObject& object, const char* key, std::int32_t& number) {
  const QJsonValue value = object.value(QLatin1String(key));
  // A missing key gives an undefined value, which fails this test too.
  if (!value.isDouble()) return false;
  const double raw = value.toDouble();
  // Range and wholeness are checked before the cast, which is undefined for a double out of range:
  // 2147483648 and 2.5 are refused, 3.0 becomes 3. The negated form refuses NaN as well.
  if (!(raw >= std::numeric_limits<std::int32_t>::min() && raw <= std::numeric_limits<std::int32_t>::max()) ||
      std::trunc(raw) != raw)
    return false;
  number = static_cast<std::int32_t>(raw);
  return true;
}

bool ParseText(const QJsonObject& object, const char* key, QString& text) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (!value.isString()) return false;
  text = value.toString();
  return true;
}

bool ParseSegments(const QJsonObject& object, RecoveredSegmentWindow& window) {
  QString ident;
  if (!ParseText(object, "planFolder", window.PlanFolder) || !ParseText(object, "ident", ident) ||
      !ParseInt(object, "columns", window.Columns) || !ParseInt(object, "rows", window.Rows) ||
      !ParseInt(object, "leftColumn", window.LeftColumn) || !ParseInt(object, "topRow", window.TopRow) ||
      !ParseNames(object.value(QLatin1String("names")), window.Names))
    return false;
  window.Ident = ident.toStdString();
  return true;
}

}  // namespace

QByteArray RecoveryInfoJson(const RecoveryInfo& info) {
  QJsonObject root;
  root[QLatin1String("fileName")] = info.FileName;
  root[QLatin1String("mapName")] = info.MapName;
  // An unset time becomes an empty string, which ParseRecoveryInfo refuses as no valid date.
  root[QLatin1String("writtenAt")] = info.WrittenAt.toUTC().toString(Qt::ISODateWithMs);
  if (info.Segments) {
    const RecoveredSegmentWindow& window = *info.Segments;
    QJsonObject segments;
    segments[QLatin1String("planFolder")] = window.PlanFolder;
    segments[QLatin1String("ident")] = QString::fromStdString(window.Ident);
    segments[QLatin1String("columns")] = window.Columns;
    segments[QLatin1String("rows")] = window.Rows;
    segments[QLatin1String("leftColumn")] = window.LeftColumn;
    segments[QLatin1String("topRow")] = window.TopRow;
    segments[QLatin1String("names")] = NamesJson(window.Names);
    root[QLatin1String("segments")] = segments;
  }
  return QJsonDocument(root).toJson();
}

bool ParseRecoveryInfo(const QByteArray& json, RecoveryInfo& info) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
  const QJsonObject root = document.object();

  RecoveryInfo parsed;
  QString writtenAt;
  if (!ParseText(root, "fileName", parsed.FileName) || !ParseText(root, "mapName", parsed.MapName) ||
      !ParseText(root, "writtenAt", writtenAt))
    return false;
  parsed.WrittenAt = QDateTime::fromString(writtenAt, Qt::ISODateWithMs);
  if (!parsed.WrittenAt.isValid()) return false;
  // No key means an ordinary map. A key that holds something other than an object, null included,
  // counts as damage, so a lost segment window is not mistaken for an ordinary map.
  if (root.contains(QLatin1String("segments"))) {
    const QJsonValue segments = root.value(QLatin1String("segments"));
    if (!segments.isObject()) return false;
    RecoveredSegmentWindow window;
    if (!ParseSegments(segments.toObject(), window)) return false;
    parsed.Segments = std::move(window);
  }
  info = std::move(parsed);
  return true;
}

}  // namespace tarnwick
