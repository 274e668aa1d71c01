#pragma once

#include <optional>

#include <QByteArray>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "ui/common/prompter.h"

namespace tarnwick {

// Where a tool window stood when the editor last closed, and whether it was open.
struct ToolWindowPlace {
  QRect Geometry;
  bool Open = false;
};

// What the editor remembers from run to run, in the user's settings of the application
// "Tarnwick" (organisation "Tarnwick"), where the language switcher keeps the language too.
// Every value that was never stored answers nothing, so the caller keeps its own default.
class EditorSettings {
 public:
  EditorSettings() = default;
  EditorSettings(const EditorSettings&) = delete;
  EditorSettings& operator=(const EditorSettings&) = delete;

  QString LastWorkspace() const;
  void SetLastWorkspace(const QString& folder);

  // The most recent first.
  QStringList RecentFiles() const;
  void SetRecentFiles(const QStringList& files);

  // The folder of the last file of that kind chosen in a file dialog.
  QString LastFolder(FileKind kind) const;
  void SetLastFolder(FileKind kind, const QString& folder);

  QByteArray MainWindowGeometry() const;
  QByteArray MainWindowState() const;
  void SetMainWindow(const QByteArray& geometry, const QByteArray& state);

  // By the window's object name: where an earlier version kept a tool window of its own. The
  // main window's state holds the tool windows now.
  std::optional<ToolWindowPlace> ToolWindow(const QString& name) const;
  void ForgetToolWindows();

  std::optional<double> Zoom() const;
  void SetZoom(double zoom);

  // The plan file the segment window last opened or saved; empty for none.
  QString LastPlanFile() const;
  void SetLastPlanFile(const QString& file);

  // A check item of the View or Options menu, by its object name.
  std::optional<bool> ViewSwitch(const QString& name) const;
  void SetViewSwitch(const QString& name, bool on);

  // Writes what is pending to the file now.
  void Sync() { settings_.sync(); }

 private:
  mutable QSettings settings_;
};

}  // namespace tarnwick
