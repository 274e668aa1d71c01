#pragma once

namespace tarnwick {

enum class MouseButton { Left, Right, Middle, None };

// The keys and buttons held during a mouse or key event.
struct ShiftState {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
  bool Left = false;
  bool Right = false;
  bool Middle = false;
};

}  // namespace tarnwick
