#pragma once

#include <string>
#include <string_view>

namespace tarnwick::cli {

// Outside text (a file name, a script's word, a JSON key, a plan's identifier) as a message
// shows it: control characters as escapes (C0 and DEL as \xNN, C1 as \u0080..\u009F, bytes that
// are no UTF-8 as \xNN), so that they neither cut the message short nor act on the terminal, and
// a text longer than a few lines cut in the middle to "...", so that a hostile file cannot make
// a message of megabytes.
std::string Shown(std::string_view text);

}  // namespace tarnwick::cli
