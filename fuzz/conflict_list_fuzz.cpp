// Conflict lists ("MAP.conflicts.json" beside a merged map): text that reads, written again and
// read back, is the same list; text that does not read leaves the list as it was. A list that
// fits its merged map marks every cell it names, and taking theirs at each leaves none open.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "core/compare/conflict_list.h"
#include "core/compare/conflict_resolution.h"
#include "core/document/map_document.h"

namespace {

void ResolveEveryConflict(const tarnwick::ConflictList& list) {
  static tarnwick::MapDocument doc;
  doc.NewMap(list.Out.Width, list.Out.Height);
  const tarnwick::CellColumns map = tarnwick::CellColumns::Of(doc.Map());
  if (!tarnwick::CheckConflictsFor(list, map).Ok()) return;
  tarnwick::ConflictResolution conflicts(list.Conflicts);
  conflicts.CompareAll(map);
  std::set<std::pair<std::int32_t, std::int32_t>> cells;
  for (const tarnwick::MergeConflict& conflict : list.Conflicts) cells.emplace(conflict.X, conflict.Y);
  if (conflicts.Marks().Count() != static_cast<std::int64_t>(cells.size())) std::abort();
  {
    tarnwick::MapEdit edit = doc.BeginEdit("Take Theirs");
    for (const auto& [x, y] : cells)
      if (!conflicts.Take(edit, map, x, y, tarnwick::ComparedSide::Theirs)) std::abort();
    edit.Commit();
  }
  conflicts.CompareAll(map);
  if (conflicts.Marks().Count() != 0) std::abort();
}

}  // namespace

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
  ResolveEveryConflict(list);
  return 0;
}
