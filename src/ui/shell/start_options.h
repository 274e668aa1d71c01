#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "ui/common/language.h"

namespace tarnwick {

// What the editor's command line asks: `tarnwick [--language original|english] [MAP | PLAN.mp]`,
// `--help` or `--version`.
struct StartOptions {
  // Print `text` and end with `exitCode` instead of starting.
  bool exitNow = false;
  int exitCode = 0;
  QString text;
  bool toStandardError = false;
  // The map or plan to open at start, as an absolute path; empty for none.
  QString file;
  // The interface's language for this run; none to start in the usual one.
  std::optional<Language> language;
};

// `arguments` as the program got them, its own name first.
StartOptions ParseStartOptions(const QStringList& arguments);

}  // namespace tarnwick
