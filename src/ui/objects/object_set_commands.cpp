/*
 * Carries the session's object-set list between memory and disk. File choices and failure warnings
 * go through the prompter, while the reading and writing is left to the core functions, whose
 * Result supplies the reason shown. A successful load ends in the session's change notice, which
 * makes views of the list redraw. Saving sends no such notice.
 */
#include "ui/objects/object_set_commands.h"

#include <filesystem>

#include <QString>
#include <QStringList>

#include "core/objects/object_set_file.h"
#include "ui/app/editor_session.h"
#include "ui/app/file_paths.h"
#include "ui/app/prompter.h"

namespace tarnwick {

namespace {

const QString SaveSetsQuestion = QStringLiteral("The object sets were changed. Save them first?");

}  // namespace

ObjectSetCommands::ObjectSetCommands(EditorSession& session, Prompter& prompter)
    : session_(session), prompter_(prompter) {}

// Unlike LoadFile, this sends the change notice even after a failed read, so listeners refresh
// either way.
void ObjectSetCommands::LoadDefaults() {
  const Result loaded = LoadDefaultObjectSets(session_.ObjectSets(), session_.StartDirectory());
  if (!loaded) prompter_.Warning(Reasoned(QStringLiteral("The object sets \"%1\" could not be read.").arg(QStringLiteral("quorv.set")),
                                          loaded.Reason()));
  session_.NotifyObjectSetsChanged();
}

bool ObjectSetCommands::Save() {
  const QString file = prompter_.ChooseSaveFile(FileKind::ObjectSets);
  // An empty name means the dialog was cancelled, which gives false without a warning.
  if (file.isEmpty()) return false;
  if (const Result saved = SaveObjectSets(session_.ObjectSets(), PathOf(file)); !saved) {
    prompter_.Warning(Reasoned(QStringLiteral("The object sets could not be saved to \"%1\".").arg(file), saved.Reason()));
    return false;
  }
  return true;
}

void ObjectSetCommands::Load() {
  const QStringList files = prompter_.ChooseOpenFiles(FileKind::ObjectSets);
  // Only the first chosen file is read, since there is one list to fill.
  if (!files.isEmpty()) LoadFile(files.constFirst());
}

void ObjectSetCommands::LoadFile(const QString& file) {
  if (const Result loaded = LoadObjectSets(session_.ObjectSets(), PathOf(file)); !loaded) {
    prompter_.Warning(Reasoned(QStringLiteral("The object sets \"%1\" could not be read.").arg(file), loaded.Reason()));
    return;
  }
  session_.NotifyObjectSetsChanged();
}

bool ObjectSetCommands::AskToSaveSets() {
  return AskToSaveFirst(prompter_, SaveSetsQuestion, session_.ObjectSets().Modified(), [this] { return Save(); });
}

}  // namespace tarnwick
