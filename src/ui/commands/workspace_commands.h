#pragma once

#include <functional>

#include <QString>

namespace tarnwick {

class EditorSession;
class EditorSettings;
class Prompter;

// The workspace: the folder the libraries, "quorv.set" and "Tile.Atr" are read from. Opening
// one makes it the session's start directory, reopens the libraries from it, lets the windows
// load the rest, and remembers it for the next start.
class WorkspaceCommands {
 public:
  struct Hooks {
    // Asked before the object sets are replaced: false keeps the workspace.
    std::function<bool()> mayLeave;
    // The libraries are open: the palettes are sized and the object sets loaded.
    std::function<void()> opened;
  };

  WorkspaceCommands(EditorSession& session, Prompter& prompter, EditorSettings& settings, Hooks hooks);

  // File > Open Workspace...: a chosen folder without libraries is refused with a word.
  void ChooseAndOpen();
  void Open(const QString& folder);
  // At start, when no folder held the libraries: says so, names the folder, and offers to choose.
  void OfferToChoose();
  // The session's workspace is used: remembered as the last one.
  void Remember();

 private:
  EditorSession& session_;
  Prompter& prompter_;
  EditorSettings& settings_;
  Hooks hooks_;
};

}  // namespace tarnwick
