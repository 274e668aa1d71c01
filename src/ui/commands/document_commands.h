#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "core/util/result.h"

namespace tarnwick {

class CommandDialogs;
class EditorSession;
class Prompter;
class RecentFiles;

// The File menu's commands and the bulk commands of the Tools menu, on the session's document.
// Every question and choice goes through the Prompter and CommandDialogs, so the commands run
// without a window; what they change, the session announces.
class DocumentCommands {
 public:
  DocumentCommands(EditorSession& session, Prompter& prompter, CommandDialogs& dialogs);

  // Maps opened and saved are added to it; none by default.
  void SetRecentFiles(RecentFiles* recent) { recent_ = recent; }

  // The save question: true to go on (unmodified, No, or Yes and the save succeeded). While
  // segments are edited, Yes saves the segments.
  bool AskToSave();
  // Writes the segment window back into its files; false, having said why, when that failed.
  bool SaveSegments();
  // Tells the user how a command ended, by its kind: a notice in a plain box, an error as a
  // warning; a success or a cancellation says nothing.
  void Report(const Result& result);
  // An empty map of the current size, named "Untitled.map" until the label's next tick.
  void ResetMap();

  void New();
  // A file that cannot be read leaves the open map, its name, Modified and undo as they were,
  // and a warning says why.
  void Open();
  // Open without the dialog: a recent file, a dropped file, the file named at start.
  void OpenFile(const QString& file);
  // File > Open Recent: a file that is gone leaves the list with a word.
  void OpenRecent(const QString& file);
  void OpenOldFormat();
  void OldBatchConvert();
  // Save always asks for a name, as Save As does.
  void Save();
  // False when cancelled or failed: the work is then still unsaved. The dialog offers the map's
  // file, so Enter saves in place when it is the file the map was opened from or saved to;
  // any other file that exists is replaced only after a question. The map is written to a
  // regular file only: a FIFO or a device in its place is refused without waiting on it.
  bool SaveAs();
  // The overview picture "map.bmp" in the workspace. Both say where they wrote in the status bar.
  void SaveToBitmap();
  // The overview picture as a chosen BMP or PNG file.
  void SaveOverviewAs();

  void Resize();
  void MapScroll();
  // The Cell Move window's two buttons, with the numbers as typed.
  void MoveObjects(std::int32_t image, std::int32_t rows);
  void RemoveObjects(std::int32_t image);

 private:
  void OpenMapFile(bool oldFormat);
  void ReadMapInto(const QString& file, bool oldFormat);
  // A file without the map title is named as no map; one that would still read as a map is
  // opened only when the user says so.
  bool MayReadAsMap(const QString& file);
  void ExportOverviewTo(const QString& file);
  bool RefuseWhileSegmentEditing();

  EditorSession& session_;
  Prompter& prompter_;
  CommandDialogs& dialogs_;

  RecentFiles* recent_ = nullptr;
  // The file this editor last read the map from or saved it to: the one Save replaces without
  // asking, while the map still bears its name.
  std::string ownFile_;
};

}  // namespace tarnwick
