/*
 * Carries out the compare view's commands on the session's CompareModel. Opening a map or a
 * conflict list first settles on a path, then hands it to the model, and a failed result becomes a
 * warning with the file's name and the reason. Leaving the file dialog without a choice ends the
 * command before the model is called. The class keeps no comparison itself, only references to the
 * session and the prompter, which must outlive it.
 */
#include "ui/compare/compare_commands.h"

#include <system_error>

#include <QFileInfo>
#include <QStringList>

#include "core/document/map_document.h"
#include "ui/common/file_paths.h"
#include "ui/common/language.h"
#include "ui/common/prompter.h"
#include "ui/models/editor_session.h"

namespace tarnwick {

namespace {

QString FileNameOf(const std::filesystem::path& path) { return QFileInfo(QPath(path)).fileName(); }

}  // namespace

CompareCommands::CompareCommands(EditorSession& session, Prompter& prompter) : session_(session), prompter_(prompter) {}

// `+=` adds to the last name itself, where `/=` would step into a directory and replace_extension
// would lose the map's own ending.
std::filesystem::path CompareCommands::ConflictListBeside(const std::filesystem::path& map) {
  std::filesystem::path list = map;
  list += ".conflicts.json";
  return list;
}

void CompareCommands::CompareWith() {
  const QStringList files = prompter_.ChooseOpenFiles(FileKind::Map);
  if (files.isEmpty()) return;
  const std::filesystem::path path = PathOf(files.front());
  if (Result result = session_.Compare().CompareWith(path); !result) {
    prompter_.Warning(Reasoned(
        Translated(QT_TRANSLATE_NOOP("Tarnwick", "This map cannot be compared with \"%1\".")).arg(FileNameOf(path)),
        result.Reason()));
  }
}

void CompareCommands::OpenConflicts() {
  const MapDocument& doc = session_.Map().Document();
  std::filesystem::path list;
  if (!doc.SegmentEditing() && !doc.MapFileName().empty()) {
    const std::filesystem::path beside = ConflictListBeside(PathOf(QString::fromStdString(doc.MapFileName())));
    std::error_code error;
    // With the error code, a failed look-up gives false instead of throwing, and the user is then
    // asked for the list.
    if (std::filesystem::exists(beside, error)) list = beside;
  }
  if (list.empty()) {
    const QStringList files = prompter_.ChooseOpenFiles(FileKind::ConflictList);
    if (files.isEmpty()) return;
    list = PathOf(files.front());
  }
  if (Result result = session_.Compare().ShowConflicts(list); !result) {
    prompter_.Warning(Reasoned(Translated(QT_TRANSLATE_NOOP("Tarnwick",
                                                            "The conflict list \"%1\" cannot be used; nothing changed."))
                                   .arg(FileNameOf(list)),
                               result.Reason()));
  }
}

void CompareCommands::Close() { session_.Compare().Close(); }

void CompareCommands::TakeCurrent(ComparedSide side) {
  CompareModel& compare = session_.Compare();
  // The side's values go to the current cell, so without one there is nothing to take.
  if (!compare.Current()) return;
  if (Result result = compare.Take(*compare.Current(), side); result.Kind() == ResultKind::Notice)
    prompter_.Notice(QString::fromStdString(result.Reason()));
}

}  // namespace tarnwick
