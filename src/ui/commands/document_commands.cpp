#include "ui/commands/document_commands.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <QFileInfo>
#include <QStringList>

#include "core/document/bulk_commands.h"
#include "core/document/map_file.h"
#include "core/document/map_title.h"
#include "core/render/overview_export.h"
#include "core/segments/segment_plan.h"
#include "core/util/file_access.h"
#include "ui/commands/command_dialogs.h"
#include "ui/models/editor_session.h"
#include "ui/common/file_paths.h"
#include "ui/common/language.h"
#include "ui/common/prompter.h"
#include "ui/commands/recent_files_list.h"

namespace tarnwick {

namespace {

constexpr const char* SaveQuestion = QT_TRANSLATE_NOOP("Tarnwick", "文件以被更新，是否保存?");
constexpr const char* ConversionDone = QT_TRANSLATE_NOOP("Tarnwick", "转换完成!!");
const QString UseSegmentTool = QStringLiteral("Use Segment Tool");

}  // namespace

DocumentCommands::DocumentCommands(EditorSession& session, Prompter& prompter, CommandDialogs& dialogs)
    : session_(session), prompter_(prompter), dialogs_(dialogs) {}

bool DocumentCommands::AskToSave() {
  if (!AskToSaveFirst(prompter_, Translated(SaveQuestion), session_.Map().Document().Modified(),
                      [this] { return session_.Map().Document().SegmentEditing() ? SaveSegments() : SaveAs(); }))
    return false;
  if (session_.Map().Document().Modified()) session_.Map().GiveUpWork();
  return true;
}

bool DocumentCommands::SaveSegments() {
  const Result saved = session_.Map().Segments().SaveSegmentWindow();
  Report(saved);
  return saved.Ok();
}

void DocumentCommands::Report(const Result& result) {
  // Messages of the core that the interface translates go through the language in force.
  const QString reason = Translated(result.Reason().c_str());
  switch (result.Kind()) {
    case ResultKind::Done:
    case ResultKind::Cancelled:
      return;
    case ResultKind::Notice:
      prompter_.Notice(reason);
      return;
    case ResultKind::Error:
      prompter_.Warning(reason);
      return;
  }
}

bool DocumentCommands::RefuseWhileSegmentEditing() {
  if (!session_.Map().Document().SegmentEditing()) return false;
  prompter_.Notice(UseSegmentTool);
  return true;
}

void DocumentCommands::ResetMap() {
  MapDocument& doc = session_.Map().Document();
  doc.NewMap(doc.MapWidth(), doc.MapHeight());
  session_.Map().ShowUntitled();
}

void DocumentCommands::New() {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  const std::optional<MapSize> size = dialogs_.AskMapSize(std::nullopt);
  if (!size) return;
  session_.Map().Document().SetFileName({});
  session_.Map().Document().NewMap(size->Width, size->Height);
  session_.Map().ShowUntitled();
}

void DocumentCommands::Open() { OpenMapFile(false); }

void DocumentCommands::OpenOldFormat() { OpenMapFile(true); }

void DocumentCommands::OpenFile(const QString& file) {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  ReadMapInto(file, false);
}

void DocumentCommands::OpenRecent(const QString& file) {
  // Only a name that leads nowhere is gone; a loop of links or a file that cannot be read is
  // named for what it is when it is opened.
  std::error_code error;
  if (std::filesystem::status(PathOf(file), error).type() == std::filesystem::file_type::not_found) {
    if (recent_ != nullptr) recent_->Remove(file);
    prompter_.Notice(QStringLiteral("\"%1\" no longer exists; it was taken off the recent files.").arg(file));
    return;
  }
  OpenFile(file);
}

void DocumentCommands::OpenMapFile(bool oldFormat) {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  const QStringList files = prompter_.ChooseOpenFiles(FileKind::Map);
  if (files.isEmpty()) return;
  ReadMapInto(files.constFirst(), oldFormat);
}

void DocumentCommands::ReadMapInto(const QString& file, bool oldFormat) {
  if (!MayReadAsMap(file)) return;
  // The file is read into a map of its own: the open map, its name, Modified and undo are
  // replaced only once the file has been read, so a damaged file loses nothing.
  MapValue read;
  if (const Result result = ReadMapFile(read, PathOf(file), oldFormat); !result) {
    prompter_.Warning(Reasoned(QStringLiteral("The map \"%1\" could not be opened.").arg(file), result.Reason()));
    return;
  }
  if (oldFormat) ConvertOldCells(read);
  MapDocument& doc = session_.Map().Document();
  doc.LoadMap(std::move(read));
  ownFile_ = file.toStdString();
  doc.SetFileName(ownFile_);
  // Open Recent reads the current format: an old file would come back garbled.
  if (recent_ != nullptr && !oldFormat) recent_->Add(file);
}

bool DocumentCommands::MayReadAsMap(const QString& file) {
  const std::filesystem::path path = PathOf(file);
  // A file that cannot be opened at all is no question of being a map or not.
  UniqueFd probe;
  if (const Result opened = OpenRegularFile(path, probe); !opened) {
    prompter_.Warning(Reasoned(QStringLiteral("The map \"%1\" could not be opened.").arg(file), opened.Reason()));
    return false;
  }
  if (HasMapTitle(path)) return true;
  // What reading would make of it, tried on a map of its own.
  MapValue trial;
  const Result readable = ReadMapFile(trial, path, false);
  if (!readable) {
    prompter_.Warning(Reasoned(QStringLiteral("\"%1\" is not a map file.").arg(file), readable.Reason()));
    return false;
  }
  return prompter_.AskYesNo(QStringLiteral("\"%1\" is not a map file: it does not begin with the map title.\n"
                                           "Read as a map it would be %2 x %3 cells. Open it anyway?")
                                .arg(file)
                                .arg(trial.MapWidth())
                                .arg(trial.MapHeight()));
}

void DocumentCommands::OldBatchConvert() {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  const QStringList files = prompter_.ChooseOpenFiles(FileKind::Map);
  if (files.isEmpty()) return;

  // The files go through a map of their own: the open map must not turn into the last file
  // converted, or a later Save would write that file's cells under the open map's name.
  MapValue converted;
  const auto total = static_cast<int>(files.size());
  QStringList unwritten;
  dialogs_.ShowProgress(0, total);
  for (int i = 0; i < total; ++i) {
    const std::filesystem::path path = PathOf(files[i]);
    if (ReadMapFile(converted, path, true)) {
      ConvertOldCells(converted);
      if (const Result written = WriteMapFile(converted, path); !written)
        unwritten << Reasoned(files[i], written.Reason());
    }
    dialogs_.ShowProgress(i + 1, total);
  }
  // A file read but not written back is not converted: saying so beats a bare "done".
  if (!unwritten.isEmpty())
    prompter_.Warning(QStringLiteral("These maps could not be written:\n") + unwritten.join("\n"));
  prompter_.Notice(Translated(ConversionDone));
}

void DocumentCommands::Save() {
  if (RefuseWhileSegmentEditing()) return;
  SaveAs();
}

bool DocumentCommands::SaveAs() {
  MapDocument& doc = session_.Map().Document();
  const QString suggested = QString::fromStdString(doc.MapFileName());
  // Only a file this editor read the map from or saved it to is replaced without a question: a
  // name that came from elsewhere (a recovery file) may name any file.
  const QString own = !doc.MapFileName().empty() && doc.MapFileName() == ownFile_ ? suggested : QString();
  const QString file = prompter_.ChooseSaveFile(FileKind::Map, suggested, own);
  if (file.isEmpty()) return false;
  if (const Result saved = SaveMapDocument(doc, PathOf(file)); !saved) {
    prompter_.Warning(Reasoned(QStringLiteral("The map could not be saved to \"%1\".").arg(file), saved.Reason()));
    return false;
  }
  ownFile_ = file.toStdString();
  session_.Map().Document().SetFileName(ownFile_);
  if (recent_ != nullptr) recent_->Add(file);
  return true;
}

void DocumentCommands::SaveToBitmap() {
  ExportOverviewTo(QString::fromStdString((std::filesystem::path(session_.Workspace().Folder()) / "map.bmp").string()));
}

void DocumentCommands::SaveOverviewAs() {
  const QString file = prompter_.ChooseSaveFile(FileKind::Picture);
  if (!file.isEmpty()) ExportOverviewTo(file);
}

void DocumentCommands::ExportOverviewTo(const QString& file) {
  dialogs_.ShowExportProgress(0, 1);
  const Result written = ExportOverview(session_.Map().Document().Map(), session_.Workspace().Libraries(), PathOf(file));
  dialogs_.ShowExportProgress(1, 1);
  if (!written) {
    prompter_.Warning(Reasoned(QStringLiteral("\"%1\" could not be written.").arg(file), written.Reason()));
    return;
  }
  // Save To BMP names no file: where it went is worth a word.
  prompter_.Tell(QStringLiteral("The overview was written to \"%1\".").arg(file));
}

// The document announces what these change, and marks the map modified when they do.
void DocumentCommands::Resize() {
  const MapDocument& doc = session_.Map().Document();
  const std::optional<MapSize> size = dialogs_.AskMapSize(MapSize{doc.MapWidth(), doc.MapHeight()});
  if (!size) return;
  (void)ResizeMap(session_.Map().Document(), size->Width, size->Height);
}

void DocumentCommands::MapScroll() {
  const MapShift shift = dialogs_.AskMapShift();
  (void)tarnwick::MapScroll(session_.Map().Document(), shift.Dx, shift.Dy);
}

void DocumentCommands::MoveObjects(std::int32_t image, std::int32_t rows) {
  (void)CellMoveMove(session_.Map().Document(), image, rows);
}

void DocumentCommands::RemoveObjects(std::int32_t image) { (void)CellMoveRemove(session_.Map().Document(), image); }

}  // namespace tarnwick
