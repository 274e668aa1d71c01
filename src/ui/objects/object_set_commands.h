#pragma once

#include <QString>

namespace tarnwick {

class EditorSession;
class Prompter;
struct SetFileProblems;

// The object-set files of the session's set list: the default "quorv.set" at start, the set
// window's Save and Load, and the question whether to save changed sets before the editor
// closes. Failures are shown as warnings that name the file; the list stays as it was.
class ObjectSetCommands {
 public:
  ObjectSetCommands(EditorSession& session, Prompter& prompter);

  // The workspace's "quorv.set". A file that loads but had lines it could not take as written
  // is named in one warning, here and by the loads below.
  void LoadDefaults();
  // False when cancelled or failed. The dialog offers the file in use (the one the sets were
  // read from or saved to, which Enter replaces without a question), else the workspace's
  // "quorv.set".
  bool Save();
  // The set window's Load: the save question first, as any command that replaces the sets asks.
  void Load();
  // Load with the file already chosen (a dropped set file), after the save question.
  void LoadFile(const QString& file);
  // True to go on: the sets are unchanged, saved, or the user chose not to.
  bool AskToSaveSets();

 private:
  void LoadChosenFile(const QString& file);
  QString DefaultFile() const;
  void TellProblems(const QString& file, const SetFileProblems& problems);

  EditorSession& session_;
  Prompter& prompter_;
  // The file the sets were read from or saved to; empty while they are of no file.
  QString inUse_;
};

}  // namespace tarnwick
