#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QString>

#include "support/temp_dir.h"

namespace tarnwick::testing {

// Points the user's and the system's settings at a fresh temporary folder for as long as it
// lives (the whole test run), so no test reads or writes the settings of the user running it.
class TempSettings {
 public:
  TempSettings() {
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarnwick"));
    const QString folder = QString::fromStdString(dir_.Path().string());
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::UserScope, folder + QStringLiteral("/user"));
      QSettings::setPath(format, QSettings::SystemScope, folder + QStringLiteral("/system"));
    }
  }
  TempSettings(const TempSettings&) = delete;
  TempSettings& operator=(const TempSettings&) = delete;

 private:
  TempDir dir_;
};

// Forgets everything the editor remembered: a test starts as a first run.
inline void ForgetSettings() {
  QSettings settings;
  settings.clear();
  settings.sync();
}

}  // namespace tarnwick::testing
