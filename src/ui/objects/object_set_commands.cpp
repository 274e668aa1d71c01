/*
 * Moves the workspace's object-set list to and from set files, with the prompter asking for file
 * names and showing what went wrong. Load and LoadFile both ask about unsaved changes first and
 * then meet in LoadChosenFile. The file in use ties the methods together: a load or save that
 * succeeds sets it, and Save offers it the next time.
 */
#include "ui/objects/object_set_commands.h"

#include <filesystem>

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "core/objects/object_set_file.h"
#include "core/util/file_access.h"
#include "ui/models/editor_session.h"
#include "ui/common/file_paths.h"
#include "ui/common/prompter.h"

namespace tarnwick {

namespace {

const QString SaveSetsQuestion = QStringLiteral("The object sets were changed. Save them first?");

}  // namespace

ObjectSetCommands::ObjectSetCommands(EditorSession& session, Prompter& prompter)
    : session_(session), prompter_(prompter) {}

QString ObjectSetCommands::DefaultFile() const {
  return QPath(ResolveCaseInsensitive(std::filesystem::path(session_.Workspace().Folder()) / DefaultObjectSetFile));
}

void ObjectSetCommands::LoadDefaults() {
  SetFileProblems problems;
  // The load can succeed with no file on disk, so existence is tested as well. Without a file
  // inUse_ stays empty, and Save still offers the default name but names no file as the one in
  // use.
  const Result loaded = LoadDefaultObjectSets(session_.Workspace().ObjectSets(), session_.Workspace().Folder(), &problems);
  // A file that could not be read is not one to write over without a question.
  inUse_ = loaded && QFileInfo::exists(DefaultFile()) ? DefaultFile() : QString();
  if (!loaded) prompter_.Warning(Reasoned(QStringLiteral("The object sets \"%1\" could not be read.").arg(QStringLiteral("quorv.set")),
                                          loaded.Reason()));
  else
    TellProblems(QStringLiteral("quorv.set"), problems);
}

void ObjectSetCommands::TellProblems(const QString& file, const SetFileProblems& problems) {
  if (!problems.Any()) return;
  QStringList text;
  if (problems.Count != 0) {
    QStringList lines;
    for (const std::size_t line : problems.Lines) lines << QString::number(line);
    QString named = lines.join(QStringLiteral(", "));
    // Lines may hold fewer numbers than Count: with 25 bad lines and 20 listed, the text ends in
    // "and 5 more".
    if (problems.Count > problems.Lines.size())
      named += QStringLiteral(" and %1 more").arg(problems.Count - problems.Lines.size());
    text << QStringLiteral("These lines of \"%1\" could not be read as they are written: %2.\n"
                           "They were read as far as they go, with what is missing or unreadable as 0; saving "
                           "the sets writes them back so.")
                .arg(file, named);
  }
  // Zero means the file did not end inside a line. This can be true together with unreadable
  // lines, and both paragraphs then share one warning.
  if (problems.EndsInsideLine != 0)
    text << QStringLiteral("\"%1\" ends inside line %2, as a file cut short does: sets after it may be missing.")
                .arg(file)
                .arg(problems.EndsInsideLine);
  prompter_.Warning(text.join(QStringLiteral("\n\n")));
}

bool ObjectSetCommands::Save() {
  const QString file = prompter_.ChooseSaveFile(FileKind::ObjectSets, inUse_.isEmpty() ? DefaultFile() : inUse_, inUse_);
  if (file.isEmpty()) return false;
  if (const Result saved = SaveObjectSets(session_.Workspace().ObjectSets(), PathOf(file)); !saved) {
    prompter_.Warning(Reasoned(QStringLiteral("The object sets could not be saved to \"%1\".").arg(file), saved.Reason()));
    return false;
  }
  // Set only after the write succeeded, so a failed save under another name leaves the former file
  // in use.
  inUse_ = file;
  return true;
}

void ObjectSetCommands::Load() {
  if (!AskToSaveSets()) return;
  const QStringList files = prompter_.ChooseOpenFiles(FileKind::ObjectSets);
  // The dialog returns a list, but one file replaces the whole set list, so only the first is
  // read.
  if (!files.isEmpty()) LoadChosenFile(files.constFirst());
}

void ObjectSetCommands::LoadFile(const QString& file) {
  if (AskToSaveSets()) LoadChosenFile(file);
}

void ObjectSetCommands::LoadChosenFile(const QString& file) {
  SetFileProblems problems;
  if (const Result loaded = LoadObjectSets(session_.Workspace().ObjectSets(), PathOf(file), &problems); !loaded) {
    prompter_.Warning(Reasoned(QStringLiteral("The object sets \"%1\" could not be read.").arg(file), loaded.Reason()));
    return;
  }
  // A file with problem lines still counts as loaded and becomes the file in use; only a failed
  // load returns before this.
  inUse_ = file;
  TellProblems(QFileInfo(file).fileName(), problems);
}

bool ObjectSetCommands::AskToSaveSets() {
  // Save goes in as a callback, and its false tells of a cancelled dialog or a failed write.
  return AskToSaveFirst(prompter_, SaveSetsQuestion, session_.Workspace().ObjectSets().Modified(), [this] { return Save(); });
}

}  // namespace tarnwick
