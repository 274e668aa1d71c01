/*
 * Switches the left button to placing object sets and gives the view the row's footprint, without
 * touching tools.CurrentObjectSet.
 */
#include "core/tools/object_set_choice.h"

#include "core/objects/object_set.h"
#include "core/objects/object_set_footprint.h"
#include "core/render/view_state.h"
#include "core/tools/tool_state.h"

namespace tarnwick {

void ChooseObjectSet(const ObjectSetList& list, int row, ToolState& tools, ViewState& view) {
  tools.Draw = DrawMode::ObjectSet;
  SetFootprint(view, list.GetObjectSet(row));
}

}  // namespace tarnwick
