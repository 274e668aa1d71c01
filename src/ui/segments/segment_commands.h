#pragma once

#include <cstdint>

#include "core/util/result.h"

namespace tarnwick {

class DocumentCommands;
class EditorSession;
class Prompter;

// What the arrows need of the segment window: the grid's visible top-left cell, from which they
// move, and closing the window once editing began.
class SegmentGridView {
 public:
  virtual ~SegmentGridView() = default;
  virtual std::int32_t LeftColumn() const = 0;
  virtual std::int32_t TopRow() const = 0;
  virtual void CloseWindow() = 0;
};

// What the segment window and the main window's segment controls do to the session's plan:
// each reads its inputs, asks the save question where the map would be replaced, runs the plan
// command and tells the user how it went.
class SegmentCommands {
 public:
  SegmentCommands(EditorSession& session, Prompter& prompter, DocumentCommands& documents);

  // The segment window, once made (null when it goes).
  void AttachGrid(SegmentGridView* grid) { grid_ = grid; }

  // "进行编辑": the window whose top-left segment is (leftColumn, topRow). True when editing
  // began from a plan file, so the segment window may close.
  bool EditWindow(std::int32_t leftColumn, std::int32_t topRow);
  // The four arrows: nothing unless segments are being edited. Each moves one segment from the
  // grid's visible top-left cell when the plan has room (it stays put otherwise), edits the
  // window there as "进行编辑" does and closes the segment window.
  void MoveLeft();
  void MoveRight();
  void MoveUp();
  void MoveDown();
  // "保存编辑方案".
  void SaveSegments();
  // "取消数据编辑".
  void CancelEditing();
  // "Clear Segments": the map emptied, with the undo snapshot taken first.
  void ClearSegments();

  // Tells the user why a plan command failed, when it says.
  void Report(const Result& result);

  // The save question before segments replace the map: Yes saves (the
  // segments, or Save As) and stops when that fails or is cancelled; No goes on; Cancel stops.
  bool AskToSaveBeforeLoading();

 private:
  void MoveWindow(std::int32_t columns, std::int32_t rows);

  EditorSession& session_;
  Prompter& prompter_;
  DocumentCommands& documents_;
  SegmentGridView* grid_ = nullptr;
};

}  // namespace tarnwick
