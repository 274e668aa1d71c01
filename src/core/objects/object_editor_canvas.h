#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/objects/object_editor_model.h"

namespace tarnwick {

class Canvas;

// The pen of the editor's cross-hair (0xAARRGGBB).
inline constexpr std::uint32_t CrossHairColour = 0xFF808080u;

struct EditorCell {
  std::int32_t Col = 0;
  std::int32_t Row = 0;
  friend bool operator==(const EditorCell&, const EditorCell&) = default;
};

// A rectangle of canvas pixels; Right and Bottom are just outside it.
struct EditorRect {
  std::int64_t Left = 0;
  std::int64_t Top = 0;
  std::int64_t Right = 0;
  std::int64_t Bottom = 0;
  friend bool operator==(const EditorRect&, const EditorRect&) = default;
};

// The canvas of the editor, W x H pixels, at full size around a fixed origin
// (W div 2 - 48, H div 2): cell (0, 0) is just left of the vertical centre line and just below
// the horizontal one; columns and rows go on without limit both ways.
struct EditorCanvasGeometry {
  int Width = 0;
  int Height = 0;

  int OriginX() const { return Width / 2 - 48; }
  int OriginY() const { return Height / 2; }
  // Rounds towards minus infinity: the pixel left of the origin is column -1.
  EditorCell PixelToCell(int x, int y) const;
  // The cell's pixels, 48 x 32 from (ox + 48 col, oy + 32 row).
  EditorRect CellRect(EditorCell cell) const;
};

// The cell cursor: the mouse position at which it was last drawn. The window draws it as an
// overlay while CursorShown.
struct EditorCursor {
  bool CursorShown = false;
  int CursorX = 0;
  int CursorY = 0;
};

// What a press on the canvas asks of the window.
struct EditorPress {
  enum class Effect {
    Ignored,        // within a second of opening: nothing at all
    NoRedraw,       // the entries may have changed (light, door): shown at the next repaint
    DrawCell,       // DrawEntryCell(Cell) over what the canvas shows
    RepaintCanvas,  // Ctrl: the cell's entries were deleted
    Beep,           // a tile on a cell with an odd column or row: nothing changed
  };
  Effect What = Effect::Ignored;
  EditorCell Cell;
};

enum class EditorKey { F1, F2, F3, F4, F5, F6, F7, F8, Other };

enum class EditorKeyResult {
  NotHandled,
  ControlsChanged,  // a mode or mark button changed: show the controls again
  RepaintCanvas,    // F5
};

// The object editor: its working entries, the canvas rules and the one-second guard after
// opening. It lives as long as the program, so the entries and the library survive between
// openings. The clock is steady (a change of the system time moves nothing) and injectable.
class ObjectEditor {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Presses this soon after opening are the tail of the double click that opened the editor.
  static constexpr std::chrono::milliseconds PressGuard{1000};

  // A null clock reads std::chrono::steady_clock. Creation counts as an opening.
  explicit ObjectEditor(Clock clock = nullptr);
  // Another clock from now on (null: the steady clock); the next opening reads it.
  void SetClock(Clock clock);

  ObjectEditorModel Model;
  EditorCursor Cursor;

  // RunObjectEditor, around the modal window. BeginRun before showing it: OpenTick := now and
  // the animation controls take the first entry's values. EndRun once it closed: with OK the
  // entries take the animation controls; answers `ok`. Entries edited and left with Cancel stay
  // in the editor.
  void BeginRun(ObjectEditorControls& controls);
  bool EndRun(bool ok, const ObjectEditorControls& controls);

  // A press of any button at pixel (x, y). Removes the cursor. Ctrl deletes the cell's entries;
  // otherwise the mark buttons (both: marks 3, MFR: 2, MBK: 1, toggled), then the mode: Tile
  // puts `selectedTile` (-1 for none) on cells with even column and row and beeps on others,
  // Object puts the strip's object (the selected library has `libraryImageCount` images),
  // Light and Door set the spin edits' values.
  EditorPress PboxMouseDown(const ObjectEditorControls& controls, const EditorCanvasGeometry& geometry, int x, int y,
                            bool ctrl, std::int32_t selectedTile, int libraryImageCount);
  // The cursor follows the mouse; answers Label1's caption, the cell as "3 : -1".
  std::string PboxMouseMove(const EditorCanvasGeometry& geometry, int x, int y);
  // The rectangle the cursor overlay frames; none while it is not shown.
  std::optional<EditorRect> CursorRect(const EditorCanvasGeometry& geometry) const;

  // A repaint over the window's white background: removes the cursor, then tiles, objects
  // ("Door Test": each object as the image its cell's door offsets further on), with
  // "View Mask (atributes)" the marks, lights and door texts, then the gray cross-hair.
  void PboxPaint(const ObjectEditorControls& controls, const EditorCanvasGeometry& geometry, Canvas& canvas);
  // The last entry of the cell drawn over the canvas: tile, object, then its marks.
  void DrawEntryCell(const EditorCanvasGeometry& geometry, Canvas& canvas, EditorCell cell) const;

  // F1 Tile mode, F2 Object mode, F3 or F7 toggles "MFR", F4 or F8 "MBK", F5 repaints.
  static EditorKeyResult FormKeyDown(EditorKey key, ObjectEditorControls& controls);

 private:
  Clock clock_;
  std::chrono::steady_clock::time_point openTick_;
};

// The library strip (one row, 24-pixel columns): image `column` of the editor's library at half
// size with its top-left at the cell's (nothing beyond the library's `imageCount` images).
void DrawStripCell(const ObjectEditorModel& model, Canvas& canvas, int column, int imageCount, int left, int top);
inline constexpr int StripColWidth = 24;
// Where a strip number `textWidth` pixels wide starts, in the cell starting at `left`: right
// aligned when it is wider than the column. It is written 16 pixels above the cell's bottom.
constexpr int StripNumberLeft(int left, int textWidth) {
  return textWidth > StripColWidth ? left + StripColWidth - textWidth : left;
}

}  // namespace tarnwick
