#pragma once

#include <QString>

// Every key of the editor's settings file, in one place.
namespace tarnwick::settings_keys {

inline QString Workspace() { return QStringLiteral("workspace"); }
inline QString RecentFiles() { return QStringLiteral("recentFiles"); }
inline QString MainWindowGeometry() { return QStringLiteral("mainWindow/geometry"); }
inline QString MainWindowState() { return QStringLiteral("mainWindow/state"); }
inline QString Zoom() { return QStringLiteral("view/zoom"); }
// A View switch, by its menu item's name.
inline QString ViewSwitch(const QString& name) { return QStringLiteral("view/") + name; }
// The last folder of a kind of file: "map", "plan", "set", "picture".
inline QString LastFolder(const char* kind) { return QStringLiteral("lastFolder/") + QString::fromLatin1(kind); }
// Where an earlier version kept the tool windows, each a window of its own: the group, and a
// window's place and whether it was open, "geometry" and "open".
inline QString ToolWindows() { return QStringLiteral("toolWindows"); }
inline QString ToolWindow(const QString& name, const char* field) {
  return QStringLiteral("%1/%2/%3").arg(ToolWindows(), name, QString::fromLatin1(field));
}
inline QString Language() { return QStringLiteral("language"); }
// The plan file the segment window showed last.
inline QString SegmentPlan() { return QStringLiteral("segments/planFile"); }
// For tests: how often the recovery copy may be written, in milliseconds.
inline QString RecoveryInterval() { return QStringLiteral("recovery/intervalMs"); }

}  // namespace tarnwick::settings_keys
