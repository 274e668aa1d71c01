/*
 * Switches the session to another workspace folder and records it in the settings. A folder chosen
 * by the user is checked for libraries and then goes through Open, which asks the mayLeave hook,
 * switches the session, remembers the folder and runs the opened hook last. OfferToChoose leads
 * into the same path after a question.
 */
#include "ui/commands/workspace_commands.h"

#include <filesystem>

#include <QDir>

#include "ui/models/editor_session.h"
#include "ui/common/file_paths.h"
#include "ui/common/prompter.h"
#include "ui/common/settings_store.h"
#include "ui/models/workspace_folder.h"

namespace tarnwick {

namespace {

QString NoLibrariesIn(const QString& folder) {
  return QStringLiteral(
             "No image libraries (\"Tiles.qbl\" and the others) were found in \"%1\".\n\n"
             "Choose the folder that holds them with File > Open Workspace..., or write a sample "
             "workspace with `tarnwick-cli demo DIR`.")
      .arg(QDir::toNativeSeparators(folder));
}

}  // namespace

WorkspaceCommands::WorkspaceCommands(EditorSession& session, Prompter& prompter, EditorSettings& settings,
                                     Hooks hooks)
    : session_(session), prompter_(prompter), settings_(settings), hooks_(std::move(hooks)) {}

void WorkspaceCommands::ChooseAndOpen() {
  const QString folder = prompter_.ChooseFolder(QStringLiteral("Open Workspace"));
  if (folder.isEmpty()) return;
  // Open does not make this check itself; a folder refused here leaves the session's workspace as
  // it was.
  if (!HoldsLibraries(PathOf(folder))) {
    prompter_.Warning(NoLibrariesIn(folder));
    return;
  }
  Open(folder);
}

void WorkspaceCommands::Open(const QString& folder) {
  // An unset hook counts as consent.
  if (hooks_.mayLeave && !hooks_.mayLeave()) return;
  session_.Workspace().OpenFolder(QDir(folder).absolutePath().toStdString());
  Remember();
  if (hooks_.opened) hooks_.opened();
}

void WorkspaceCommands::OfferToChoose() {
  const QString folder = QString::fromStdString(session_.Workspace().Folder());
  if (prompter_.AskYesNo(NoLibrariesIn(folder) + QStringLiteral("\n\nChoose a workspace folder now?")))
    ChooseAndOpen();
}

// A session folder without libraries is passed over, so the settings keep the last folder that had
// them.
void WorkspaceCommands::Remember() {
  if (HoldsLibraries(std::filesystem::path(session_.Workspace().Folder())))
    settings_.SetLastWorkspace(QString::fromStdString(session_.Workspace().Folder()));
}

}  // namespace tarnwick
