// "Tile.Atr": any text gives a list of flags; writing the list and reading it again gives the
// same list; the palette's sizing and toggling keep it sound.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/tools/tile_attributes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::uint8_t> flags = tarnwick::TileAttributes::ParseText(text);
  for (const std::uint8_t flag : flags)
    if (flag > 1) std::abort();
  if (tarnwick::TileAttributes::ParseText(tarnwick::TileAttributes::FormatText(flags)) != flags) std::abort();

  tarnwick::TileAttributes attributes;
  const std::int32_t sets = size > 0 ? data[0] : 0;
  attributes.SetSetCount(sets);
  if (attributes.Count() != (sets > 0 ? sets + 1 : 0)) std::abort();
  for (std::size_t i = 1; i < size && i < 64; ++i) attributes.Toggle(static_cast<std::int8_t>(data[i]));
  return 0;
}
