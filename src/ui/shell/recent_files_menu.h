#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QMenu;

namespace tarnwick {

class RecentFiles;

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
