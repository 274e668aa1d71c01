#pragma once

#include <filesystem>
#include <string_view>

namespace tarnwick {

// A map file (and a segment file) begins with its title: the length byte 13, then
// "Quorvantelish". The reading rules never look at it, so this is how a map is told apart from
// another file before it is read.
inline constexpr std::string_view MapTitle = "Quorvantelish";

bool StartsWithMapTitle(std::string_view bytes);
// Whether the regular file at `path` starts with the title; false when it cannot be read.
bool HasMapTitle(const std::filesystem::path& path);

}  // namespace tarnwick
