#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/map_document.h"
#include "core/objects/object_set.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"

namespace tarnwick::cli {

// One line of an apply script: a palette choice, a set file, a press of a tool on a map cell, or
// an undo or redo of one step of the history.
struct ScriptCommand {
  enum class Kind { TileSet, SmallSet, Tile, Press, Object, LoadSets, SetRow, Undo, Redo };

  int line = 0;
  std::string text;  // the line's words, for messages
  Kind kind = Kind::Press;
  int value = 0;     // the set, tile, object or set window row chosen
  std::string file;  // the set file to load
  // For presses:
  ToolMode tool = ToolMode::Normal;
  DrawMode draw = DrawMode::BigTile;
  MouseButton button = MouseButton::Left;
  ShiftState shift;
  int col = 0;
  int row = 0;
  // What the light and door dialogs answer to the press.
  std::int32_t lightAnswer = 0;
  bool doorAnswered = false;
  std::uint8_t doorByte = 0;
  std::uint8_t doorOffset = 0;
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  int errorLine = 0;  // 0 when the script is good
  std::string error;
};

// Reads the whole script; the first bad line stops it with its number and a reason.
ScriptParse ParseApplyScript(std::string_view text);

// A host answering from the script's lines, counting beeps so that each can be reported.
class ScriptHost : public NullEditorHost {
 public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

// What the presses act on: the palette choices are written where the palettes would write them.
struct ScriptTarget {
  MapDocument& doc;
  MouseDispatch& dispatch;
  ToolState& tools;
  ScriptHost& host;
  ObjectSetList& sets;
  // Relative set files are found in this folder (the script's).
  std::filesystem::path folder;
  // For messages: "SCRIPT:LINE: ..." on `err`.
  std::string scriptName;
  std::ostream& err;
};

// Presses each cell as a left-, right- or both-button click at zoom 1; undo and redo walk the
// document's history as Ctrl+Z and Ctrl+Y do. A beep, a press outside the map, and an undo or
// redo with no step to take, are reported and the run goes on; a set file that cannot be loaded
// is reported and stops it (false).
bool RunApplyScript(const std::vector<ScriptCommand>& commands, ScriptTarget target);

}  // namespace tarnwick::cli
