#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/result.h"

namespace tarnwick {

// One flag per big-tile set, kept in "Tile.Atr": a line "1" flags a set, any other line does not.
// Nothing in the editor reads the flags; the "Palette" window shows them as "#".
class TileAttributes {
 public:
  static constexpr const char* FileName = "Tile.Atr";
  // Far more than the flags of every set a library can hold, a line each: a larger file is
  // refused rather than read.
  static constexpr std::size_t MaxFileBytes = 16u << 20;

  // Reads the file of `folder` (its name matched without regard to case). Without a file the
  // list stays as it is.
  Result LoadAttributes(const std::filesystem::path& folder);

  // Writes every entry as a line "1" or "0" ended by CR LF, replacing the file of `folder`
  // (an existing differently-cased name is reused) without ever leaving it half written.
  Result SaveAttributes(const std::filesystem::path& folder) const;

  // Sizing the palette for `setCount` sets: fewer than that many entries grow with zeros to
  // setCount + 1; a longer list keeps every entry.
  void SetSetCount(std::int32_t setCount);

  // F1: flips entry `set` when it exists; false otherwise.
  bool Toggle(std::int32_t set);

  bool IsFlagged(std::int32_t set) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(flags_.size()); }
  const std::vector<std::uint8_t>& Flags() const { return flags_; }

  // The text form, split out for testing line ends.
  static std::vector<std::uint8_t> ParseText(std::string_view text);
  static std::string FormatText(const std::vector<std::uint8_t>& flags);

  // Where the file of `folder` is: the existing entry whose name matches without regard to case,
  // or `folder` / "Tile.Atr" when there is none.
  static std::filesystem::path PathIn(const std::filesystem::path& folder);

 private:
  std::vector<std::uint8_t> flags_;
};

}  // namespace tarnwick
