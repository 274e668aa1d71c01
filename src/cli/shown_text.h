#pragma once

#include <string>
#include <string_view>

namespace tarnwick::cli {

// Text from a file or script as an error message shows it: control characters (a NUL, an
// escape) as \xNN, so that they neither cut the message short nor act on the terminal.
std::string Shown(std::string_view text);

}  // namespace tarnwick::cli
