/*
 * Fills the view's footprint table with one-cell rectangles for a set's object-bearing entries,
 * packed from the front.
 */
#include "core/objects/object_set_footprint.h"

#include <cstddef>
#include <cstdint>

#include "core/objects/object_set.h"
#include "core/render/view_state.h"

namespace tarnwick {

void SetFootprint(ViewState& view, const ObjectSet* set) {
  view.ClearFootprint();
  if (set == nullptr) return;
  std::size_t count = 0;
  for (const ObjectSetEntry& entry : set->Entries) {
    if (count == view.FootprintRects.size()) break;
    if (entry.ObjectRef < 0) continue;
    // Offsets come from files: the + 1 wraps instead of overflowing, and still differs.
    const auto next = [](std::int32_t v) {
      // The largest 32-bit value becomes the smallest.
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + 1u);
    };
    // An entry at (2, -1) gives corners (2, -1) and (3, 0).
    view.FootprintRects[count++] = FootprintRect{entry.Dx, entry.Dy, next(entry.Dx), next(entry.Dy)};
  }
}

}  // namespace tarnwick
