#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

namespace tarnwick {

class RecentFiles;

// The items' captions, in the list's order: "&1 demo.map", the first nine with their number as
// the mnemonic; a name two files share is followed by the file's folder ("&2 demo.map
// (~/maps/old)"), the home folder written "~".
QStringList RecentFileCaptions(const QStringList& files);

// File > Open Recent: one item per recent map, "1 demo.map" with the whole path as its tip,
// kept in step with the list.
class RecentFilesMenu : public QObject {
  Q_OBJECT

 public:
  RecentFilesMenu(QMenu& menu, RecentFiles& recent, std::function<void(const QString&)> open);

 private:
  void Rebuild();

  QMenu& menu_;
  RecentFiles& recent_;
  std::function<void(const QString&)> open_;
};

}  // namespace tarnwick
