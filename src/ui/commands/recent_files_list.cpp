/*
 * Holds no list of its own: Add and Remove read the settings' list afresh, change a copy and hand
 * it to Store, which writes it before emitting changed, so a listener that calls Files reads the
 * settings after the write.
 */
#include "ui/commands/recent_files_list.h"

#include <QFileInfo>

#include "ui/common/settings_store.h"

namespace tarnwick {

namespace {

// Links are not resolved: one file reached by two paths makes two entries.
QString Absolute(const QString& file) { return QFileInfo(file).absoluteFilePath(); }

}  // namespace

RecentFiles::RecentFiles(EditorSettings& settings, QObject* parent) : QObject(parent), settings_(settings) {}

QStringList RecentFiles::Files() const {
  QStringList files = settings_.RecentFiles();
  // A settings file edited by hand may hold more.
  while (files.size() > Capacity) files.removeLast();
  return files;
}

void RecentFiles::Add(const QString& file) {
  const QString path = Absolute(file);
  QStringList files = Files();
  // Taking the name out first moves a listed file to the top without a duplicate.
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > Capacity) files.removeLast();
  Store(files);
}

void RecentFiles::Remove(const QString& file) {
  QStringList files = Files();
  // An unlisted name neither writes the settings nor emits changed.
  if (files.removeAll(Absolute(file)) > 0) Store(files);
}

void RecentFiles::Store(const QStringList& files) {
  settings_.SetRecentFiles(files);
  emit changed();
}

}  // namespace tarnwick
