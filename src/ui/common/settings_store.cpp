/*
 * Turns the editor's remembered values into typed reads and writes on one QSettings object. For a
 * missing key, the getters of strings, lists and byte arrays give an empty result, while Zoom,
 * ViewSwitch and ToolWindow give nullopt, so a stored 0 or false stays distinct from nothing
 * stored. Key names come from settings_keys, with FolderKey choosing one per file kind. QSettings
 * holds writes back and saves them later, or at once through Sync.
 */
#include "ui/common/settings_store.h"

#include "ui/common/settings_keys.h"

namespace tarnwick {

namespace {

namespace keys = settings_keys;
// These are constructed during static initialisation, whose order across source files is
// unspecified, so the methods below must not be called from another file's static initialiser.
const QString WorkspaceKey = keys::Workspace();
const QString RecentFilesKey = keys::RecentFiles();
const QString GeometryKey = keys::MainWindowGeometry();
const QString StateKey = keys::MainWindowState();
const QString ZoomKey = keys::Zoom();
const QString PlanKey = keys::SegmentPlan();

// The names end up in the user's settings, as in "lastFolder/map"; renaming one loses the folder
// remembered under it.
QString FolderKey(FileKind kind) {
  switch (kind) {
    case FileKind::Map: return keys::LastFolder("map");
    case FileKind::Plan: return keys::LastFolder("plan");
    case FileKind::ObjectSets: return keys::LastFolder("set");
    case FileKind::Picture: return keys::LastFolder("picture");
    case FileKind::ConflictList: return keys::LastFolder("conflicts");
  }
  return {};
}

QString ToolWindowKey(const QString& name, const char* field) { return keys::ToolWindow(name, field); }

QString ViewSwitchKey(const QString& name) { return keys::ViewSwitch(name); }

}  // namespace

QString EditorSettings::LastWorkspace() const { return settings_.value(WorkspaceKey).toString(); }

void EditorSettings::SetLastWorkspace(const QString& folder) { settings_.setValue(WorkspaceKey, folder); }

QStringList EditorSettings::RecentFiles() const { return settings_.value(RecentFilesKey).toStringList(); }

void EditorSettings::SetRecentFiles(const QStringList& files) { settings_.setValue(RecentFilesKey, files); }

QString EditorSettings::LastFolder(FileKind kind) const { return settings_.value(FolderKey(kind)).toString(); }

void EditorSettings::SetLastFolder(FileKind kind, const QString& folder) {
  settings_.setValue(FolderKey(kind), folder);
}

QByteArray EditorSettings::MainWindowGeometry() const { return settings_.value(GeometryKey).toByteArray(); }

QByteArray EditorSettings::MainWindowState() const { return settings_.value(StateKey).toByteArray(); }

void EditorSettings::SetMainWindow(const QByteArray& geometry, const QByteArray& state) {
  settings_.setValue(GeometryKey, geometry);
  settings_.setValue(StateKey, state);
}

std::optional<ToolWindowPlace> EditorSettings::ToolWindow(const QString& name) const {
  const QVariant geometry = settings_.value(ToolWindowKey(name, "geometry"));
  // The geometry alone decides whether a place is stored; without an "open" value beside it, the
  // window counts as closed.
  if (!geometry.isValid()) return std::nullopt;
  return ToolWindowPlace{geometry.toRect(), settings_.value(ToolWindowKey(name, "open")).toBool()};
}

// Removing the group also removes the keys beneath it, such as "toolWindows/x/open".
void EditorSettings::ForgetToolWindows() { settings_.remove(keys::ToolWindows()); }

std::optional<double> EditorSettings::Zoom() const {
  bool ok = false;
  // `ok` turns false for a missing key as well as for text that is no number.
  const double zoom = settings_.value(ZoomKey).toDouble(&ok);
  return ok ? std::optional<double>(zoom) : std::nullopt;
}

void EditorSettings::SetZoom(double zoom) { settings_.setValue(ZoomKey, zoom); }

QString EditorSettings::LastPlanFile() const { return settings_.value(PlanKey).toString(); }

void EditorSettings::SetLastPlanFile(const QString& file) { settings_.setValue(PlanKey, file); }

std::optional<bool> EditorSettings::ViewSwitch(const QString& name) const {
  const QVariant on = settings_.value(ViewSwitchKey(name));
  return on.isValid() ? std::optional<bool>(on.toBool()) : std::nullopt;
}

void EditorSettings::SetViewSwitch(const QString& name, bool on) { settings_.setValue(ViewSwitchKey(name), on); }

}  // namespace tarnwick
