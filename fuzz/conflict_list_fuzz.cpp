// Conflict lists ("MAP.conflicts.json" beside a merged map): text that reads, written again and
// read back, is the same list; text that does not read leaves the list as it was.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/compare/conflict_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tarnwick::ConflictList untouched{.Out = {3, 4}, .CellsFromTheirs = 5, .Conflicts = {{1, 2, tarnwick::CellLayer::Door, 1, 2, 3}}};
  tarnwick::ConflictList list = untouched;
  if (!tarnwick::ParseConflictList(text, list).Ok()) {
    if (!(list == untouched)) std::abort();
    return 0;
  }
  std::string written;
  tarnwick::AppendConflictListJson(written, list);
  tarnwick::ConflictList again;
  if (!tarnwick::ParseConflictList(written, again).Ok() || !(again == list)) std::abort();
  return 0;
}
