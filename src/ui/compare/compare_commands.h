#pragma once

#include <filesystem>

#include "core/compare/live_comparison.h"

namespace tarnwick {

class EditorSession;
class Prompter;

// What the compare view's menu items and buttons do, through the prompter: choose what to
// compare with, say why it cannot be, and take a side's values for the current difference.
class CompareCommands {
 public:
  CompareCommands(EditorSession& session, Prompter& prompter);

  // File > Compare With...: another map file, which may be a version exported from version
  // control.
  void CompareWith();
  // File > Open Conflicts...: the conflict list a merge wrote beside the map being edited
  // (ConflictListBeside), or, when there is none, one the user chooses.
  void OpenConflicts();
  void Close();
  // The current difference takes `side`'s values.
  void TakeCurrent(ComparedSide side);

  // Where a merge leaves the conflicts of MAP: "MAP.conflicts.json" ("town.map.conflicts.json").
  static std::filesystem::path ConflictListBeside(const std::filesystem::path& map);

 private:
  EditorSession& session_;
  Prompter& prompter_;
};

}  // namespace tarnwick
