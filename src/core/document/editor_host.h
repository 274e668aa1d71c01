#pragma once

#include <cstdint>
#include <string>

namespace tarnwick {

struct ObjectSet;

// What the core asks of the windows around the map. The editor's session implements it; tests
// and the command-line tool pass fakes that record or answer from fields.
class EditorHost {
 public:
  virtual ~EditorHost() = default;

  // Map view (partial redraws leave their pixels until the next full repaint).
  virtual void RedrawCells(int col, int row, int colSpan, int rowSpan) = 0;
  virtual void DrawCellObject(int col, int row) = 0;
  virtual void RepaintMap() = 0;

  // The status line under the map and the cursor preview (drawn from the view state).
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void PreviewChanged() = 0;

  virtual void Beep() = 0;

  // The palettes' and the object set window's current choices.
  // The image chosen in the "Tiles" palette, -1 for none.
  virtual int SelectedTile() const = 0;
  // The ObjectNumber chosen in the "Objects" palette, -1 for none.
  virtual std::int32_t SelectedObject() const = 0;
  // The set chosen in the "Object Sets" window; null for none. Valid until the list changes.
  virtual const ObjectSet* CurrentObjectSet() const = 0;

  // The light dialog, opened on `value`: the number typed, however it was closed.
  virtual std::int32_t AskLight(std::int32_t value) = 0;
  // The door dialog, opened on a door byte (door number, DoorCore in bit 7) and an offset:
  // false when it was not closed with OK; otherwise both hold the typed values.
  virtual bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) = 0;
};

// A host that shows nothing and answers from its fields: for headless runs.
class NullEditorHost : public EditorHost {
 public:
  void RedrawCells(int, int, int, int) override {}
  void DrawCellObject(int, int) override {}
  void RepaintMap() override {}
  void ShowStatus(const std::string&) override {}
  void PreviewChanged() override {}
  void Beep() override {}
  int SelectedTile() const override { return selectedTile; }
  std::int32_t SelectedObject() const override { return selectedObject; }
  const ObjectSet* CurrentObjectSet() const override { return currentObjectSet; }
  std::int32_t AskLight(std::int32_t) override { return lightAnswer; }
  bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) override {
    if (!doorAnswered) return false;
    doorByte = doorByteAnswer;
    offset = doorOffsetAnswer;
    return true;
  }

  int selectedTile = -1;
  std::int32_t selectedObject = -1;
  const ObjectSet* currentObjectSet = nullptr;
  std::int32_t lightAnswer = 0;
  bool doorAnswered = false;
  std::uint8_t doorByteAnswer = 0;
  std::uint8_t doorOffsetAnswer = 0;
};

}  // namespace tarnwick
