#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "core/objects/object_set.h"
#include "core/pixels/surface.h"
#include "core/render/scaled_image_cache.h"

class QKeyEvent;

namespace tarnwick {

class EditorSession;
class ObjectSetCommands;
class PaletteGrid;

// "Object Sets": every set of the session's list as a small picture, one a row, with a blank
// row at the end for a new set. A click chooses the row's set for "Draw Tile Set", a double
// click or Enter opens it in the object editor, and Insert and Delete (with Ctrl or Shift)
// insert, copy, paste and delete sets; Home and End go to the first and the last set. Save and
// Load write and read the whole list.
class ObjectSetWindow : public QWidget {
  Q_OBJECT

 public:
  // Opens a set (null for none) in the object editor: the set to store back when the user
  // pressed "Done/Save", nothing when the editor was left any other way.
  using SetEditor = std::function<std::optional<ObjectSet>(const ObjectSet* set)>;

  ObjectSetWindow(EditorSession& session, ObjectSetCommands& commands, QWidget* parent);

  void SetSetEditor(SetEditor editor) { setEditor_ = std::move(editor); }

  // The set of the grid's current row: what "Draw Tile Set" places.
  const ObjectSet* CurrentObjectSet() const;
  // A new set after the current row's (a step Ctrl+Z takes back), which becomes the current row.
  void AddAfterCurrent(ObjectSet set);
  PaletteGrid* Grid() const { return setGrid_; }

 private:
  void DrawRows(QPainter& painter, int firstRow, int lastRow);
  bool SetGridKeyDown(QKeyEvent& event);
  void OpenInEditor();
  void ShowList();
  void DescribeList();
  // The current row's set is chosen for "Draw Tile Set", as a click chooses it.
  void ChooseCurrentRow();

  EditorSession& session_;
  ObjectSetCommands& commands_;
  PaletteGrid* setGrid_;
  SetEditor setEditor_;
  Surface rowsSurface_;
  ScaledImageCache cache_;
  // The sets one by one with their pieces, as a screen reader hears them after the chosen row:
  // made again when the list changes, not at every choice.
  QString listWords_;
};

}  // namespace tarnwick
