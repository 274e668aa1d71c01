#pragma once

#include <QString>

namespace tarnwick {

class EditorSession;
class Prompter;

// The object-set files of the session's set list: the default "quorv.set" at start, the set
// window's Save and Load, and the question whether to save changed sets before the editor
// closes. Failures are shown as warnings that name the file; the list stays as it was.
class ObjectSetCommands {
 public:
  ObjectSetCommands(EditorSession& session, Prompter& prompter);

  void LoadDefaults();
  // False when cancelled or failed.
  bool Save();
  void Load();
  // Load with the file already chosen (a dropped set file).
  void LoadFile(const QString& file);
  // True to go on: the sets are unchanged, saved, or the user chose not to.
  bool AskToSaveSets();

 private:
  EditorSession& session_;
  Prompter& prompter_;
};

}  // namespace tarnwick
