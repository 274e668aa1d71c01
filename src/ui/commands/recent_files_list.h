#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tarnwick {

class EditorSettings;

// The maps opened or saved last, the most recent first, kept in the settings as they change.
class RecentFiles : public QObject {
  Q_OBJECT

 public:
  static constexpr int Capacity = 10;

  explicit RecentFiles(EditorSettings& settings, QObject* parent = nullptr);

  QStringList Files() const;
  // To the top, once (by its absolute path); the oldest goes beyond Capacity.
  void Add(const QString& file);
  void Remove(const QString& file);

 signals:
  void changed();

 private:
  void Store(const QStringList& files);

  EditorSettings& settings_;
};

}  // namespace tarnwick
