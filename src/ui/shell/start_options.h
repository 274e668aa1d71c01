#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick {

// What the editor's command line asks: `tarnwick [MAP | PLAN.mp]`, `--help` or `--version`.
struct StartOptions {
  // Print `text` and end with `exitCode` instead of starting.
  bool exitNow = false;
  int exitCode = 0;
  QString text;
  bool toStandardError = false;
  // The map or plan to open at start, as an absolute path; empty for none.
  QString file;
};

// `arguments` as the program got them, its own name first.
StartOptions ParseStartOptions(const QStringList& arguments);

}  // namespace tarnwick
