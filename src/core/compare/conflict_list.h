#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/compare/map_merge.h"
#include "core/document/map_size.h"
#include "core/util/result.h"

namespace tarnwick {

// What a merge leaves for whoever resolves its conflicts: the sizes of the three maps and of
// the merged one, how many cells took changes from theirs, and every conflict in order of
// position (column by column). Merge prints it with --json and writes it beside the merged map:
//   {"sizes": {"base": {"width": W, "height": H}, "ours": {...}, "theirs": {...}, "out": {...}},
//    "fromTheirs": N,
//    "conflicts": [{"x": X, "y": Y, "layer": "tiles", "base": B, "ours": O, "theirs": T}, ...]}
// with the layers named as CellLayerName names them and their values packed as LayerValue packs
// them, so that SetLayerValue takes any side's value back into a cell.
struct ConflictList {
  MapSize Base;
  MapSize Ours;
  MapSize Theirs;
  MapSize Out;
  std::int64_t CellsFromTheirs = 0;
  std::vector<MergeConflict> Conflicts;
  friend bool operator==(const ConflictList&, const ConflictList&) = default;
};

// The list as JSON text, appended to `text`.
void AppendConflictListJson(std::string& text, const ConflictList& list);

// Reads the list back. Refuses, naming the first bad place, JSON of another form: a size
// outside 0..999, a conflict outside the merged size, a layer that is none or a value beyond
// what its layer holds. Keys it does not know are passed over. `list` is unchanged on failure.
Result ParseConflictList(std::string_view json, ConflictList& list);

// A list as large as every cell of the largest map conflicting in every layer, with room.
inline constexpr std::size_t MaxConflictListBytes = std::size_t{1} << 29;

// Reads a list file: a regular file of at most MaxConflictListBytes.
Result ReadConflictList(const std::filesystem::path& path, ConflictList& list);

}  // namespace tarnwick
