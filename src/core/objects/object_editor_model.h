#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "core/objects/object_set.h"

namespace tarnwick {

// An argument of the entry operations that is not given.
inline constexpr std::int32_t NotGiven = -2;

enum class EditorMode { Object, Tile, Door, DoorCore, Light };
enum class ShiftDirection { Left, Right, Up, Down };

// What the object editor's controls hold, read by the window from its widgets (and written
// back where the core changes them: the animation values on opening, the buttons by keys).
struct ObjectEditorControls {
  std::int32_t SeAniFrame = 0;    // "Frames"
  std::int32_t SeAniTick = 0;     // "Ticks"
  bool CkAlpha = false;           // "Alpha??"
  std::int32_t SeLight = 0;       // light value of the Light mode
  std::int32_t SeDoor = 0;        // door number of the Door modes, 0..127
  std::int32_t SeDoorOffset = 0;  // door offset of the Door modes
  bool CkViewMark = true;         // "View Mask (atributes)": paint marks, lights and doors
  bool CkViewLineNumber = false;  // "Line numbers" in the library strip
  EditorMode Mode = EditorMode::Object;  // the mode button down: BObj, BTile, BDoor, BDoorCore, BLight
  bool BtnMark1 = false;          // "MFR": presses toggle FrontMark
  bool BtnMark2 = false;          // "MBK": presses toggle BackMark
  bool BtnDoorTest = false;       // "Door Test": objects drawn as opened doors
  int StripColumn = 0;            // the library strip's current column
};

// The door number spin edit's range; the other spin edits hold any integer.
inline constexpr std::int32_t MaxDoorNumber = 127;

// A spin edit's value: its text read as a number (not a number reads as 0), then kept to the
// edit's range.
std::int32_t SpinEditValue(std::string_view text, std::int32_t low = std::numeric_limits<std::int32_t>::min(),
                           std::int32_t high = std::numeric_limits<std::int32_t>::max());

// The object editor's working copy of one set and the library its strip shows; both survive
// between openings of the editor. Cells are editor columns and rows, compared with Dx and Dy.
//
// Order rule: an entry the editor makes goes before the first entry whose Dy is greater than
// its row, or at the end; so a set built in the editor is ordered by rows, and within a row by
// creation. Loaded entries keep their order; shifting does not reorder.
class ObjectEditorModel {
 public:
  std::vector<ObjectSetEntry> EditEntries;
  // The strip's library: the library of ObjectNumber SelectedLibrary x 65535.
  std::int32_t SelectedLibrary = 0;

  // Working copies of the set's entries (none for a null set).
  void LoadEntries(const ObjectSet* set);
  // Appends copies of the working entries to `list`.
  void StoreEntries(std::vector<ObjectSetEntry>& list) const;

  // The animation controls show the first entry's values (0, 0 and unchecked without one).
  void ControlsFromEntries(ObjectEditorControls& controls) const;
  // "Done/Save": every entry takes the controls' frames and ticks (low 8 bits) and Alpha, which
  // only holds with frames above 0. Negative frames leave every entry as it was.
  void EntriesFromControls(const ObjectEditorControls& controls);

  // -1 for tile or object (what the palettes answer for no choice) does nothing. The first
  // entry at the cell takes the object and the tile that are given, and XORs in the marks;
  // without one, a new entry is made by the order rule.
  void UpsertEntry(std::int32_t col, std::int32_t row, std::int32_t tile, std::int32_t object, std::int32_t marks);
  // The first entry at the cell (or a new one) takes the light; -1 does nothing.
  void SetEntryLight(std::int32_t col, std::int32_t row, std::int32_t value);
  // The first entry at the cell (or a new one) takes the offset; with core it gains DoorCore
  // and keeps its number, without core it takes the number and keeps DoorCore. -1 for number
  // or offset does nothing.
  void SetEntryDoor(std::int32_t col, std::int32_t row, std::int32_t number, std::int32_t offset, bool core);
  // The last entry at the cell; null for none. Valid until the entries change.
  const ObjectSetEntry* FindEntry(std::int32_t col, std::int32_t row) const;
  void DeleteEntriesAt(std::int32_t col, std::int32_t row);
  // Moves every entry without a tile one cell; entries with a tile stay.
  void ShiftEntries(ShiftDirection direction);
  void ClearEntries() { EditEntries.clear(); }

  // A choice in the library list: 0 <= item < 19 becomes SelectedLibrary; false for others.
  bool ChooseLibrary(int item);
  // The library's number among the canvas's libraries.
  int SelectedLibraryId() const;
  // The strip's column count for a library of `imageCount` images: at most 65535, at least 1.
  static int StripColumnCount(int imageCount);
  // The ObjectNumber of the strip's column, -1 when the selected library (of `imageCount`
  // images) has no image there.
  std::int32_t SelectedObjectRef(int column, int imageCount) const;

 private:
  ObjectSetEntry* FirstEntryAt(std::int32_t col, std::int32_t row);
  // A new entry at the cell (tile and object -1, the rest 0), placed by the order rule.
  ObjectSetEntry& InsertNewEntry(std::int32_t col, std::int32_t row);
};

}  // namespace tarnwick
