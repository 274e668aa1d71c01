/*
 * Passes each placement question straight to its dialog and hands back what that dialog answers.
 */
#include "ui/placement/dialog_questions.h"

#include "ui/placement/door_dialog.h"
#include "ui/placement/light_dialog.h"

namespace tarnwick {

std::int32_t DialogQuestions::AskLight(std::int32_t value) { return light_.Ask(value); }

bool DialogQuestions::AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) { return door_.Ask(doorByte, offset); }

}  // namespace tarnwick
