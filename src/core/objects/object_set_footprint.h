#pragma once

namespace tarnwick {

struct ObjectSet;
struct ViewState;

// The cursor's footprint of a set: one entry per set entry that carries an object, at most 400;
// no set clears the table.
void SetFootprint(ViewState& view, const ObjectSet* set);

}  // namespace tarnwick
