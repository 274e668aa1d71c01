#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"

namespace tarnwick::cli {

// One line of an apply script: a palette choice or a press of a tool on a map cell.
struct ScriptCommand {
  enum class Kind { TileSet, SmallSet, Tile, Press };

  int line = 0;
  Kind kind = Kind::Press;
  int value = 0;  // the set or tile chosen
  // For presses:
  ToolMode tool = ToolMode::Normal;
  DrawMode draw = DrawMode::BigTile;
  MouseButton button = MouseButton::Left;
  ShiftState shift;
  int col = 0;
  int row = 0;
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  int errorLine = 0;  // 0 when the script is good
  std::string error;
};

// Reads the whole script; the first bad line stops it with its number and a reason.
ScriptParse ParseApplyScript(std::string_view text);

// What the presses act on: the palette choices are written where the palettes would write them.
struct ScriptTarget {
  MouseDispatch& dispatch;
  ToolState& tools;
  NullEditorHost& host;
};

// Presses each cell as a left-, right- or both-button click at zoom 1.
void RunApplyScript(const std::vector<ScriptCommand>& commands, ScriptTarget target);

}  // namespace tarnwick::cli
