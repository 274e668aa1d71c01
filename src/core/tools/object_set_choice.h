#pragma once

namespace tarnwick {

class ObjectSetList;
struct ToolState;
struct ViewState;

// A click on a row of "Object Sets": the left button places sets (DrawMode "Draw Tile Set", the
// Tools menu's check stays where it was) and the map's footprint preview shows the row's set; a
// row without a set empties the preview. The caller redraws the preview.
void ChooseObjectSet(const ObjectSetList& list, int row, ToolState& tools, ViewState& view);

}  // namespace tarnwick
