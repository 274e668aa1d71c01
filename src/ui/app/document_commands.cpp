#include "ui/app/document_commands.h"

#include <filesystem>
#include <memory>

#include <QFileInfo>
#include <QStringList>

#include "core/document/bulk_commands.h"
#include "core/document/map_file.h"
#include "core/document/map_title.h"
#include "core/render/overview_export.h"
#include "core/segments/segment_plan.h"
#include "core/util/text_helpers.h"
#include "ui/app/command_dialogs.h"
#include "ui/app/editor_session.h"
#include "ui/app/language.h"
#include "ui/app/prompter.h"
#include "ui/app/recent_files_list.h"

namespace tarnwick {

namespace {

constexpr const char* SaveQuestion = TARNWICK_TRANSLATABLE("文件以被更新，是否保存?");
constexpr const char* ConversionDone = TARNWICK_TRANSLATABLE("转换完成!!");
const QString UseSegmentTool = QStringLiteral("Use Segment Tool");
const QString UntitledMap = QStringLiteral("Untitled.map");

std::filesystem::path PathOf(const QString& file) { return std::filesystem::path(file.toStdU32String()); }

QString Reasoned(const QString& what, const QString& file, const std::string& reason) {
  QString text = what.arg(file);
  if (!reason.empty()) text += QStringLiteral("\n") + QString::fromStdString(reason);
  return text;
}

}  // namespace

void TakeMap(MapDocument& doc, const MapDocument& read) {
  doc.MapGrid.CopyFrom(read.MapGrid);
  doc.UndoGrid.Clear();
  doc.MapWidth = read.MapWidth;
  doc.MapHeight = read.MapHeight;
  doc.XorWord = read.XorWord;
}

DocumentCommands::DocumentCommands(EditorSession& session, Prompter& prompter, CommandDialogs& dialogs)
    : session_(session), prompter_(prompter), dialogs_(dialogs) {}

bool DocumentCommands::AskToSave() {
  if (!session_.Document().Modified()) return true;
  switch (prompter_.AskYesNoCancel(Translated(SaveQuestion))) {
    case PromptAnswer::Yes:
      // A save that was cancelled or failed must stop the command: the work is still unsaved.
      return session_.Document().SegmentEditing ? SaveSegments() : SaveAs();
    case PromptAnswer::No:
      if (workSettled_) workSettled_();
      return true;
    case PromptAnswer::Cancel:
      break;
  }
  return false;
}

bool DocumentCommands::SaveSegments() {
  const Result saved = session_.Segments().SaveSegmentWindow();
  Report(saved);
  if (saved && workSettled_) workSettled_();
  return saved.Ok();
}

void DocumentCommands::Report(const Result& result) {
  if (result || result.Reason().empty()) return;
  // Messages of the core that the interface translates go through the language in force.
  const QString reason = Translated(result.Reason().c_str());
  if (result.Reason() == SaveProjectFirstText || result.Reason() == CancelledText) {
    prompter_.Notice(reason);
  } else {
    prompter_.Warning(reason);
  }
}

bool DocumentCommands::RefuseWhileSegmentEditing() {
  if (!session_.Document().SegmentEditing) return false;
  prompter_.Notice(UseSegmentTool);
  return true;
}

void DocumentCommands::ResetMap() {
  MapDocument& doc = session_.Document();
  session_.ShowMapName(UntitledMap);
  if (doc.MapWidth < 0) doc.MapWidth = 1;
  if (doc.MapHeight < 0) doc.MapHeight = 1;
  doc.ClearGrids();
  session_.NotifyMapReplaced();
}

void DocumentCommands::New() {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  const std::optional<MapSize> size = dialogs_.AskMapSize();
  if (!size) return;
  MapDocument& doc = session_.Document();
  doc.MapWidth = size->Width;
  doc.MapHeight = size->Height;
  session_.SetMapFileName({});
  doc.SetModified(false);
  ResetMap();
}

void DocumentCommands::Open() { OpenMapFile(false); }

void DocumentCommands::OpenOldFormat() { OpenMapFile(true); }

void DocumentCommands::OpenFile(const QString& file) {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  ReadMapInto(file, false);
}

void DocumentCommands::OpenRecent(const QString& file) {
  if (!QFileInfo::exists(file)) {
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
  // The file is read into a document of its own: the open map, its name, Modified and undo are
  // replaced only once the file has been read, so a damaged file loses nothing.
  const auto read = std::make_unique<MapDocument>();
  if (const Result result = ReadMapFile(*read, PathOf(file), oldFormat); !result) {
    prompter_.Warning(Reasoned(QStringLiteral("The map \"%1\" could not be opened."), file, result.Reason()));
    return;
  }
  MapDocument& doc = session_.Document();
  TakeMap(doc, *read);
  session_.SetMapFileName(file.toStdString());
  session_.ShowMapName(QString::fromStdString(FileTitle(doc.MapFileName)));
  doc.SetModified(false);
  if (oldFormat) ConvertOldCells(doc);
  session_.NotifyMapReplaced();
  // Open Recent reads the current format: an old file would come back garbled.
  if (recent_ != nullptr && !oldFormat) recent_->Add(file);
}

bool DocumentCommands::MayReadAsMap(const QString& file) {
  const std::filesystem::path path = PathOf(file);
  if (HasMapTitle(path)) return true;
  // What reading would make of it, tried on a document of its own.
  const auto trial = std::make_unique<MapDocument>();
  const Result readable = ReadMapFile(*trial, path, false);
  if (!readable) {
    prompter_.Warning(Reasoned(QStringLiteral("\"%1\" is not a map file."), file, readable.Reason()));
    return false;
  }
  return prompter_.AskYesNo(QStringLiteral("\"%1\" is not a map file: it does not begin with the map title.\n"
                                           "Read as a map it would be %2 x %3 cells. Open it anyway?")
                                .arg(file)
                                .arg(trial->MapWidth)
                                .arg(trial->MapHeight));
}

void DocumentCommands::OldBatchConvert() {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  const QStringList files = prompter_.ChooseOpenFiles(FileKind::Map);
  if (files.isEmpty()) return;

  // The files go through a document of their own: the open map must not turn into the last
  // file converted, or a later Save would write that file's cells under the open map's name.
  const auto converter = std::make_unique<MapDocument>();
  const auto total = static_cast<int>(files.size());
  QStringList unwritten;
  dialogs_.ShowProgress(0, total);
  for (int i = 0; i < total; ++i) {
    const std::filesystem::path path = PathOf(files[i]);
    if (ReadMapFile(*converter, path, true)) {
      ConvertOldCells(*converter);
      if (const Result written = WriteMapFile(*converter, path); !written)
        unwritten << Reasoned(QStringLiteral("%1"), files[i], written.Reason());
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
  MapDocument& doc = session_.Document();
  const QString file = prompter_.ChooseSaveFile(FileKind::Map, QString::fromStdString(doc.MapFileName));
  if (file.isEmpty()) return false;
  if (const Result written = WriteMapFile(doc, PathOf(file)); !written) {
    prompter_.Warning(Reasoned(QStringLiteral("The map could not be saved to \"%1\"."), file, written.Reason()));
    return false;
  }
  session_.SetMapFileName(file.toStdString());
  session_.ShowMapName(QString::fromStdString(FileTitle(doc.MapFileName)));
  doc.SetModified(false);
  if (workSettled_) workSettled_();
  if (recent_ != nullptr) recent_->Add(file);
  return true;
}

void DocumentCommands::SaveToBitmap() {
  ExportOverviewTo(QString::fromStdString((std::filesystem::path(session_.StartDirectory()) / "map.bmp").string()));
}

void DocumentCommands::SaveOverviewAs() {
  const QString file = prompter_.ChooseSaveFile(FileKind::Picture);
  if (!file.isEmpty()) ExportOverviewTo(file);
}

void DocumentCommands::ExportOverviewTo(const QString& file) {
  dialogs_.ShowExportProgress(0, 1);
  const Result written = ExportOverview(session_.Document(), session_.Libraries(), PathOf(file));
  dialogs_.ShowExportProgress(1, 1);
  if (!written) prompter_.Warning(Reasoned(QStringLiteral("\"%1\" could not be written."), file, written.Reason()));
}

void DocumentCommands::Resize() {
  const std::optional<MapSize> size = dialogs_.AskMapSize();
  if (!size) return;
  AfterBulkCommand(ResizeMap(session_.Document(), size->Width, size->Height));
}

void DocumentCommands::MapScroll() {
  const MapShift shift = dialogs_.AskMapShift();
  AfterBulkCommand(tarnwick::MapScroll(session_.Document(), shift.Dx, shift.Dy));
}

void DocumentCommands::MoveObjects(std::int32_t image, std::int32_t rows) {
  AfterBulkCommand(CellMoveMove(session_.Document(), image, rows));
}

void DocumentCommands::RemoveObjects(std::int32_t image) {
  AfterBulkCommand(CellMoveRemove(session_.Document(), image));
}

void DocumentCommands::AfterBulkCommand(bool changed) {
  // These commands change the map: say so at once rather than at some later edit.
  if (changed) session_.Document().SetModified(true);
  session_.NotifyMapReplaced();
}

}  // namespace tarnwick
