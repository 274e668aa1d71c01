#pragma once

#include <string>
#include <string_view>

namespace tarnwick::cli {

// Text from a file or script as an error message shows it: control characters (a NUL, an
// escape) as \xNN, so that they neither cut the message short nor act on the terminal, and a
// text longer than a few lines cut in the middle to "...", so that a hostile file cannot make
// a message of megabytes.
std::string Shown(std::string_view text);

}  // namespace tarnwick::cli
