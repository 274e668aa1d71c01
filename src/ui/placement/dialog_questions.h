#pragma once

#include <cstdint>

#include "ui/models/tool_controller.h"

namespace tarnwick {

class DoorDialog;
class LightDialog;

// The placement tools' questions, answered by the two modal dialogs.
class DialogQuestions : public PlacementQuestions {
 public:
  DialogQuestions(LightDialog& light, DoorDialog& door) : light_(light), door_(door) {}
  std::int32_t AskLight(std::int32_t value) override;
  bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) override;

 private:
  LightDialog& light_;
  DoorDialog& door_;
};

}  // namespace tarnwick
