#pragma once

#include <QCoreApplication>
#include <QSettings>

namespace tarnwick::testing {

// Forgets everything the editor remembered (in the test run's own settings folder), so that a
// test starts as a first run.
inline void ForgetSettings() {
  QCoreApplication::setOrganizationName(QStringLiteral("Tarnwick"));
  QCoreApplication::setApplicationName(QStringLiteral("Tarnwick"));
  QSettings settings;
  settings.clear();
  settings.sync();
}

}  // namespace tarnwick::testing
