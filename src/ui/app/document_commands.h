#pragma once

#include <cstdint>

#include <QString>

#include "core/util/result.h"

namespace tarnwick {

class CommandDialogs;
class EditorSession;
class Prompter;

// The File menu's commands and the bulk commands of the Tools menu, on the session's document.
// Every question and choice goes through the Prompter and CommandDialogs, so the commands run
// without a window; what they change, the session announces.
class DocumentCommands {
 public:
  DocumentCommands(EditorSession& session, Prompter& prompter, CommandDialogs& dialogs);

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
  void Open();
  void OpenOldFormat();
  void OldBatchConvert();
  // Save always asks for a name, as Save As does.
  void Save();
  // False when cancelled or failed: the work is then still unsaved.
  bool SaveAs();
  // The overview picture "map.bmp" in the working directory.
  void SaveToBitmap();

  void Resize();
  void MapScroll();
  // The Cell Move window's two buttons, with the numbers as typed.
  void MoveObjects(std::int32_t image, std::int32_t rows);
  void RemoveObjects(std::int32_t image);

 private:
  void OpenMapFile(bool oldFormat);
  bool RefuseWhileSegmentEditing();

  EditorSession& session_;
  Prompter& prompter_;
  CommandDialogs& dialogs_;
};

}  // namespace tarnwick
