/*
 * Runs the File and Tools commands on the session's document, putting questions and failures to
 * the user through the prompter and the dialogs. Commands that replace the open map pass the save
 * question first, then the segment-editing check, and only then ask for a file or a size, so a
 * cancel at any of these points keeps the map's cells. Reads and writes answer with a Result,
 * whose reason is added to the message shown. The session learns a new file name only after the
 * read or write has succeeded.
 */
#include "ui/app/document_commands.h"

#include <filesystem>
#include <memory>

#include <QStringList>

#include "core/document/bulk_commands.h"
#include "core/document/map_file.h"
#include "core/render/overview_export.h"
#include "core/segments/segment_plan.h"
#include "core/util/text_helpers.h"
#include "ui/app/command_dialogs.h"
#include "ui/app/editor_session.h"
#include "ui/app/prompter.h"

namespace tarnwick {

namespace {

// QString::fromUtf8 needs the literal's bytes in UTF-8, so this source must stay saved and
// compiled in that encoding.
const QString SaveQuestion = QString::fromUtf8("文件以被更新，是否保存?");
const QString ConversionDone = QString::fromUtf8("转换完成!!");
const QString UseSegmentTool = QStringLiteral("Use Segment Tool");
const QString UntitledMap = QStringLiteral("Untitled.map");

// Goes through UTF-32 so that names outside ASCII survive; a narrow string would be read in the
// system's own encoding on Windows.
std::filesystem::path PathOf(const QString& file) { return std::filesystem::path(file.toStdU32String()); }

// `what` must hold "%1", which the file name replaces. The reason goes on a line of its own, and
// an empty reason adds no line break.
QString Reasoned(const QString& what, const QString& file, const std::string& reason) {
  QString text = what.arg(file);
  if (!reason.empty()) text += QStringLiteral("\n") + QString::fromStdString(reason);
  return text;
}

}  // namespace

DocumentCommands::DocumentCommands(EditorSession& session, Prompter& prompter, CommandDialogs& dialogs)
    : session_(session), prompter_(prompter), dialogs_(dialogs) {}

bool DocumentCommands::AskToSave() {
  // The lambda looks at SegmentEditing when it is called, so the save that runs fits the mode at
  // that moment.
  return AskToSaveFirst(prompter_, SaveQuestion, session_.Document().Modified(),
                        [this] { return session_.Document().SegmentEditing() ? SaveSegments() : SaveAs(); });
}

bool DocumentCommands::SaveSegments() {
  const Result saved = session_.Segments().SaveSegmentWindow();
  Report(saved);
  return saved.Ok();
}

void DocumentCommands::Report(const Result& result) {
  const QString reason = QString::fromStdString(result.Reason());
  // There is no default branch, so a compiler that checks enum switches can point out a kind added
  // later.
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

// True means the command must stop. Callers that also ask to save do that first, so segment work
// can be saved even though the command is then refused.
bool DocumentCommands::RefuseWhileSegmentEditing() {
  if (!session_.Document().SegmentEditing()) return false;
  prompter_.Notice(UseSegmentTool);
  return true;
}

void DocumentCommands::ResetMap() {
  MapDocument& doc = session_.Document();
  session_.ShowMapName(UntitledMap);
  doc.NewMap(doc.MapWidth(), doc.MapHeight());
}

void DocumentCommands::New() {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  const std::optional<MapSize> size = dialogs_.AskMapSize();
  if (!size) return;
  // The name is dropped only once a size is chosen; a cancelled size dialog leaves the old map
  // with its name.
  session_.SetMapFileName({});
  session_.ShowMapName(UntitledMap);
  session_.Document().NewMap(size->Width, size->Height);
}

void DocumentCommands::Open() { OpenMapFile(false); }

void DocumentCommands::OpenOldFormat() { OpenMapFile(true); }

// Both open commands share this path and differ only in how the file is read and whether its cells
// are converted afterwards.
void DocumentCommands::OpenMapFile(bool oldFormat) {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  const QStringList files = prompter_.ChooseOpenFiles(FileKind::Map);
  if (files.isEmpty()) return;
  // Only the first file is opened, even when several were chosen.
  const QString& file = files.constFirst();
  MapDocument& doc = session_.Document();
  if (const Result read = ReadMapFile(doc, PathOf(file), oldFormat); !read) {
    prompter_.Warning(Reasoned(QStringLiteral("The map \"%1\" could not be opened."), file, read.Reason()));
    return;
  }
  session_.SetMapFileName(file.toStdString());
  session_.ShowMapName(QString::fromStdString(FileTitle(doc.MapFileName())));
  // Conversion works on the cells just read, so it must follow the read. Nothing is written back
  // here, unlike in the batch command.
  if (oldFormat) ConvertOldCells(doc);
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
  // Progress starts at 0 and moves after each file, whether it could be read or not: three files
  // give 0, 1, 2, 3, so the last call always reaches the total.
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
  prompter_.Notice(ConversionDone);
}

void DocumentCommands::Save() {
  // The check stands here because SaveAs makes none of its own.
  if (RefuseWhileSegmentEditing()) return;
  SaveAs();
}

bool DocumentCommands::SaveAs() {
  const QString file = prompter_.ChooseSaveFile(FileKind::Map);
  // An empty name means the dialog was cancelled. Both early returns leave the modified mark
  // alone, and the false answer stops the command that asked to save.
  if (file.isEmpty()) return false;
  MapDocument& doc = session_.Document();
  if (const Result written = WriteMapFile(doc, PathOf(file)); !written) {
    prompter_.Warning(Reasoned(QStringLiteral("The map could not be saved to \"%1\"."), file, written.Reason()));
    return false;
  }
  session_.SetMapFileName(file.toStdString());
  session_.ShowMapName(QString::fromStdString(FileTitle(doc.MapFileName())));
  doc.MarkSaved();
  return true;
}

void DocumentCommands::SaveToBitmap() {
  std::error_code error;
  // With an error code, current_path does not throw but gives an empty path on failure; the
  // picture's path is then the relative "map.bmp".
  const std::filesystem::path path = std::filesystem::current_path(error) / "map.bmp";
  if (const Result written = ExportOverview(session_.Document(), session_.Libraries(), path); !written) {
    prompter_.Warning(Reasoned(QStringLiteral("\"%1\" could not be written."),
                               QString::fromStdU32String(path.u32string()), written.Reason()));
  }
}

// The document announces what these change, and marks the map modified when they do.
void DocumentCommands::Resize() {
  const std::optional<MapSize> size = dialogs_.AskMapSize();
  if (!size) return;
  (void)ResizeMap(session_.Document(), size->Width, size->Height);
}

// Inside this class the member hides the free function of the same name, hence the namespace in
// front of the call.
void DocumentCommands::MapScroll() {
  const MapShift shift = dialogs_.AskMapShift();
  (void)tarnwick::MapScroll(session_.Document(), shift.Dx, shift.Dy);
}

void DocumentCommands::MoveObjects(std::int32_t image, std::int32_t rows) {
  (void)CellMoveMove(session_.Document(), image, rows);
}

void DocumentCommands::RemoveObjects(std::int32_t image) { (void)CellMoveRemove(session_.Document(), image); }

}  // namespace tarnwick
