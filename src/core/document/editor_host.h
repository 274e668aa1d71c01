#pragma once

#include <cstdint>
#include <string>

namespace tarnwick {

// What the core asks of the windows around the map while a tool runs. The editor's session
// implements it; tests and the command-line tool pass fakes that record or answer from fields.
// Redraws are not asked for: the document announces what changed.
class EditorHost {
 public:
  virtual ~EditorHost() = default;

  // The status line under the map and the cursor preview (drawn from the view state).
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void PreviewChanged() = 0;

  virtual void Beep() = 0;
  // A drag with the left button painted nothing, with a tool that paints on a Ctrl-drag: the
  // user may not know the key.
  virtual void DragNeedsCtrl() {}

  // The light dialog, opened on `value`: the number typed, however it was closed.
  virtual std::int32_t AskLight(std::int32_t value) = 0;
  // The door dialog, opened on a door byte (door number, DoorCore in bit 7) and an offset:
  // false when it was not closed with OK; otherwise both hold the typed values.
  virtual bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) = 0;
};

// A host that shows nothing and answers from its fields: for headless runs.
class NullEditorHost : public EditorHost {
 public:
  void ShowStatus(const std::string&) override {}
  void PreviewChanged() override {}
  void Beep() override {}
  std::int32_t AskLight(std::int32_t) override { return lightAnswer; }
  bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) override {
    if (!doorAnswered) return false;
    doorByte = doorByteAnswer;
    offset = doorOffsetAnswer;
    return true;
  }

  std::int32_t lightAnswer = 0;
  bool doorAnswered = false;
  std::uint8_t doorByteAnswer = 0;
  std::uint8_t doorOffsetAnswer = 0;
};

}  // namespace tarnwick
