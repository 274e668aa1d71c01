/*
 * Turns presses, mouse moves, keys and paint requests on the object editor's canvas into edits of
 * ObjectEditorModel and drawing calls on a Canvas. A press is mapped from pixel to cell, changes
 * the model, and answers with an effect that tells the window what to redraw: one cell through
 * DrawEntryCell or the whole canvas through PboxPaint. Edits never draw by themselves, so the
 * window must act on that answer. BeginRun comes before a run's presses, since the guard against
 * early ones counts from the tick it takes.
 */
#include "core/objects/object_editor_canvas.h"

#include <map>
#include <utility>

#include "core/document/map_cell.h"
#include "core/imagelib/library_ids.h"
#include "core/objects/screen_range.h"
#include "core/render/canvas.h"
#include "core/util/int_math.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

constexpr double FullSize = 1.0;
constexpr double HalfSize = 0.5;
constexpr std::int32_t MarksBoth = EntryBackMark | EntryFrontMark;
// The door number sits in the low seven bits of DoorValue, next to the DoorCore flag in the same
// byte.
constexpr std::uint8_t DoorNumberMask = 0x7F;


// Holds for negative cells too: -3 % 2 is -1 in C++, so comparing with 0 is right where comparing
// with 1 would not be.
bool IsEven(std::int32_t v) { return v % 2 == 0; }

// Where an entry's cell starts on the canvas; false when no screen shows it.
bool CellCorner(const EditorCanvasGeometry& g, std::int64_t col, std::int64_t row, int& x, int& y) {
  // Summed in 64 bits because Dx and Dy may be any 32-bit value, and 48 times such a number
  // overflows an int. The casts to int come only after the range test; on false, x and y keep
  // their old values.
  const std::int64_t px = g.OriginX() + std::int64_t{CellWidth} * col;
  const std::int64_t py = g.OriginY() + std::int64_t{CellHeight} * row;
  // The row is tested by its bottom edge, since that is the y from which objects and markers are
  // drawn.
  if (!OnAnyScreen(px) || !OnAnyScreen(py + CellHeight)) return false;
  x = static_cast<int>(px);
  y = static_cast<int>(py);
  return true;
}

// An object number that may have gone past 32 bits (the "Door Test" offsets added), drawn as
// ObjectLibraryOf and the image within it would draw it.
void DrawObject(Canvas& canvas, std::int64_t number, int x, int bottom) {
  // Callers pass no negative number. A library past the last one falls back to library 0, while
  // the image is still the remainder of the division.
  const std::int64_t library = number / ObjectNumberMultiplier;
  const int objectLibrary = (library >= 0 && library < ObjectLibraryCount) ? static_cast<int>(library) : 0;
  canvas.DrawScaledTransparent(ObjectLibraryId(objectLibrary), x, bottom,
                               static_cast<int>(number % ObjectNumberMultiplier), FullSize, false);
}

void DrawMarker(Canvas& canvas, int image, int x, int bottom) {
  canvas.DrawScaledTransparent(LibrarySmTiles, x, bottom, image, FullSize, false);
}

// Door number 5 with offset 3 reads "D5/3", or "Dx5/3" when DoorCore is set.
std::string DoorText(const ObjectSetEntry& e) {
  return std::string((e.DoorValue & DoorCore) != 0 ? "Dx" : "D") + std::to_string(e.DoorValue & DoorNumberMask) + "/" +
         std::to_string(e.DoorOffsetValue);
}

}  // namespace

EditorCell EditorCanvasGeometry::PixelToCell(int x, int y) const {
  // With a width of 800 the origin is x = 352, so pixel 351 gives -1 / 48, which FloorDiv rounds
  // to column -1. Plain division would give 0 and make column 0 twice as wide.
  return EditorCell{static_cast<std::int32_t>(FloorDiv(std::int64_t{x} - OriginX(), CellWidth)),
                    static_cast<std::int32_t>(FloorDiv(std::int64_t{y} - OriginY(), CellHeight))};
}

EditorRect EditorCanvasGeometry::CellRect(EditorCell cell) const {
  const std::int64_t left = OriginX() + std::int64_t{CellWidth} * cell.Col;
  const std::int64_t top = OriginY() + std::int64_t{CellHeight} * cell.Row;
  return EditorRect{left, top, left + CellWidth, top + CellHeight};
}

// SetClock has to run first: it replaces a null clock, and calling an empty std::function throws.
ObjectEditor::ObjectEditor(Clock clock) : openTick_() {
  SetClock(std::move(clock));
  openTick_ = clock_();
}

void ObjectEditor::SetClock(Clock clock) {
  // openTick_ still holds the old clock's reading until BeginRun takes a new one.
  clock_ = clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); });
}

void ObjectEditor::BeginRun(ObjectEditorControls& controls) {
  openTick_ = clock_();
  Model.ControlsFromEntries(controls);
}

// Only the animation values wait for OK; presses have already changed Model.EditEntries by then.
bool ObjectEditor::EndRun(bool ok, const ObjectEditorControls& controls) {
  if (ok) Model.EntriesFromControls(controls);
  return ok;
}

EditorPress ObjectEditor::PboxMouseDown(const ObjectEditorControls& controls, const EditorCanvasGeometry& geometry,
                                        int x, int y, bool ctrl, std::int32_t selectedTile, int libraryImageCount) {
  using Effect = EditorPress::Effect;
  // The guard comes before anything else, so an ignored press leaves even the cursor as it was. A
  // press exactly 1000 ms after opening counts.
  if (clock_() - openTick_ < PressGuard) return {Effect::Ignored, {}};
  Cursor.CursorShown = false;
  const EditorCell cell = geometry.PixelToCell(x, y);
  const auto [c, r] = cell;

  // Ctrl outranks the mark buttons, and these outrank the mode, so while a mark button is down no
  // tile, object, light or door is placed.
  if (ctrl) {
    Model.DeleteEntriesAt(c, r);
    return {Effect::RepaintCanvas, cell};
  }
  if (controls.BtnMark1 || controls.BtnMark2) {
    const std::int32_t marks = controls.BtnMark1 && controls.BtnMark2 ? MarksBoth
                               : controls.BtnMark1                     ? EntryFrontMark
                                                                       : EntryBackMark;
    // Tile and object must be NotGiven here; NoChoice (-1) would make UpsertEntry drop the marks
    // as well.
    Model.UpsertEntry(c, r, NotGiven, NotGiven, marks);
    return {Effect::DrawCell, cell};
  }
  switch (controls.Mode) {
    case EditorMode::Tile:
      if (!IsEven(c) || !IsEven(r)) return {Effect::Beep, cell};
      Model.UpsertEntry(c, r, selectedTile, NotGiven, NotGiven);
      return {Effect::DrawCell, cell};
    case EditorMode::Object:
      // SelectedObjectRef answers -1 for a column without an image, and UpsertEntry then changes
      // nothing; the cell is still redrawn.
      Model.UpsertEntry(c, r, NotGiven, Model.SelectedObjectRef(controls.StripColumn, libraryImageCount), NotGiven);
      return {Effect::DrawCell, cell};
    case EditorMode::Light:
      Model.SetEntryLight(c, r, controls.SeLight);
      return {Effect::NoRedraw, cell};
    case EditorMode::Door:
      Model.SetEntryDoor(c, r, controls.SeDoor, controls.SeDoorOffset, false);
      return {Effect::NoRedraw, cell};
    case EditorMode::DoorCore:
      Model.SetEntryDoor(c, r, controls.SeDoor, controls.SeDoorOffset, true);
      return {Effect::NoRedraw, cell};
  }
  // Reached only when Mode holds none of the listed values.
  return {Effect::NoRedraw, cell};
}

std::string ObjectEditor::PboxMouseMove(const EditorCanvasGeometry& geometry, int x, int y) {
  Cursor.CursorX = x;
  Cursor.CursorY = y;
  Cursor.CursorShown = true;
  const EditorCell cell = geometry.PixelToCell(x, y);
  return std::to_string(cell.Col) + " : " + std::to_string(cell.Row);
}

// The cursor is kept in pixels, so its cell is worked out anew for the geometry passed in and
// follows a change of canvas size.
std::optional<EditorRect> ObjectEditor::CursorRect(const EditorCanvasGeometry& geometry) const {
  if (!Cursor.CursorShown) return std::nullopt;
  return geometry.CellRect(geometry.PixelToCell(Cursor.CursorX, Cursor.CursorY));
}

// Takes no controls, so marks are drawn whatever CkViewMark says, and objects without the "Door
// Test" offsets. Nothing is cleared first.
void ObjectEditor::DrawEntryCell(const EditorCanvasGeometry& geometry, Canvas& canvas, EditorCell cell) const {
  const ObjectSetEntry* e = Model.FindEntry(cell.Col, cell.Row);
  int x = 0, y = 0;
  if (e == nullptr || !CellCorner(geometry, cell.Col, cell.Row, x, y)) return;
  const int bottom = y + CellHeight;
  if (e->TileIndex >= 0) canvas.DrawScaled(LibraryTiles, x, y, e->TileIndex, FullSize);
  if (e->ObjectRef >= 0) DrawObject(canvas, e->ObjectRef, x, bottom);
  if (e->Marks & EntryBackMark) DrawMarker(canvas, MarkExtra, x, bottom);
  if (e->Marks & EntryFrontMark) DrawMarker(canvas, MarkFront, x, bottom);
}

void ObjectEditor::PboxPaint(const ObjectEditorControls& controls, const EditorCanvasGeometry& geometry,
                             Canvas& canvas) {
  Cursor.CursorShown = false;
  const std::vector<ObjectSetEntry>& entries = Model.EditEntries;
  int x = 0, y = 0;

  // Tiles get a pass of their own before the objects, because objects can reach over neighbouring
  // cells and a later entry's tile would otherwise cover them.
  for (const ObjectSetEntry& e : entries) {
    if (e.TileIndex >= 0 && CellCorner(geometry, e.Dx, e.Dy, x, y))
      canvas.DrawScaled(LibraryTiles, x, y, e.TileIndex, FullSize);
  }

  // "Door Test": the door offsets of each cell, summed once rather than per entry.
  std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> doorOffsets;
  // Entries with door number 0 add nothing. Two door entries at one cell with offsets 2 and 3 give
  // 5, so an object numbered 100 there is drawn as 105. With the button up the map stays empty and
  // the numbers stay as they are.
  if (controls.BtnDoorTest) {
    for (const ObjectSetEntry& e : entries)
      if ((e.DoorValue & DoorNumberMask) != 0) doorOffsets[{e.Dx, e.Dy}] += e.DoorOffsetValue;
  }
  for (const ObjectSetEntry& e : entries) {
    if (e.ObjectRef < 0 || !CellCorner(geometry, e.Dx, e.Dy, x, y)) continue;
    // Widened before the offset is added, since ObjectRef may already lie near the 32-bit limit.
    std::int64_t number = e.ObjectRef;
    if (const auto found = doorOffsets.find({e.Dx, e.Dy}); found != doorOffsets.end()) number += found->second;
    DrawObject(canvas, number, x, y + CellHeight);
  }

  if (controls.CkViewMark) {
    for (const ObjectSetEntry& e : entries) {
      if (!CellCorner(geometry, e.Dx, e.Dy, x, y)) continue;
      const int bottom = y + CellHeight;
      if (e.Marks & EntryFrontMark) DrawMarker(canvas, MarkFront, x, bottom);
      if (e.Marks & EntryBackMark) DrawMarker(canvas, MarkExtra, x, bottom);
      if (e.LightValue != 0) DrawMarker(canvas, MarkLight, x, bottom);
      // Tests the whole byte, so an entry with DoorCore but number 0 still gets its text.
      if (e.DoorValue != 0) canvas.DrawText(x + 10, bottom - 28, DoorText(e));
    }
  }

  // Drawn last so that it lies over everything. The vertical line at w / 2 is the right edge of
  // column 0, as OriginX is 48 pixels to its left.
  const int w = geometry.Width;
  const int h = geometry.Height;
  canvas.DrawColouredLine(0, h / 2, w, h / 2, CrossHairColour);
  canvas.DrawColouredLine(w / 2, 0, w / 2, h, CrossHairColour);
}

// Changes only the controls, never the entries; the window must show them again on
// ControlsChanged.
EditorKeyResult ObjectEditor::FormKeyDown(EditorKey key, ObjectEditorControls& controls) {
  switch (key) {
    case EditorKey::F1:
      // A mode button that is down cannot be released: the key only ever selects its mode.
      controls.Mode = EditorMode::Tile;
      return EditorKeyResult::ControlsChanged;
    case EditorKey::F2:
      controls.Mode = EditorMode::Object;
      return EditorKeyResult::ControlsChanged;
    case EditorKey::F3:
    case EditorKey::F7:
      // Flips independently of BtnMark2 and of Mode, so both mark buttons can be down at once,
      // which PboxMouseDown treats as MarksBoth.
      controls.BtnMark1 = !controls.BtnMark1;
      return EditorKeyResult::ControlsChanged;
    case EditorKey::F4:
    case EditorKey::F8:
      controls.BtnMark2 = !controls.BtnMark2;
      return EditorKeyResult::ControlsChanged;
    case EditorKey::F5:
      return EditorKeyResult::RepaintCanvas;
    // F6 has no binding and is reported like an unknown key.
    case EditorKey::F6:
    case EditorKey::Other:
      break;
  }
  return EditorKeyResult::NotHandled;
}

void DrawStripCell(const ObjectEditorModel& model, Canvas& canvas, int column, int imageCount, int left, int top) {
  // The strip has at least one column even for an empty library, so column 0 can arrive with an
  // imageCount of 0.
  if (column < 0 || column >= imageCount) return;
  canvas.DrawScaled(model.SelectedLibraryId(), left, top, column, HalfSize);
}

}  // namespace tarnwick
