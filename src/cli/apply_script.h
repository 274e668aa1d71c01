#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/cell_layers.h"
#include "core/document/cell_rect.h"
#include "core/document/map_document.h"
#include "core/objects/object_set.h"
#include "core/regions/cell_clip.h"
#include "core/regions/cell_selection.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"
#include "core/util/result.h"

namespace tarnwick::cli {

// One line of an apply script: a palette choice, a set file, a press of a tool on a map cell, an
// undo or redo of one step of the history, or a region operation (select, copy, cut, delete,
// paste, the layers they work on).
struct ScriptCommand {
  enum class Kind {
    TileSet, SmallSet, Tile, Press, Object, LoadSets, SetRow, Undo, Redo,
    Select, SelectNone, Copy, Cut, Delete, Paste, Layers,
  };

  int line = 0;
  std::string text;  // the line's words, for messages
  Kind kind = Kind::Press;
  int value = 0;     // the set, tile, object or set window row chosen
  std::string file;  // the set file to load
  // For select: the rectangle as given, snapped when it is added.
  CellRect rect;
  // For layers:
  CellLayerSet layers = CellLayerSet::All();
  // For presses, and paste's target (col, row):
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

// The longest script line read; a longer one is no line a person wrote.
inline constexpr std::size_t MaxScriptLineBytes = 4096;

// Called with each line of a script (without its line end), numbered from 1; false stops.
using ScriptLineVisitor = std::function<bool(int number, std::string_view line)>;

// The lines of a script held in memory.
void ForEachScriptLine(std::string_view text, const ScriptLineVisitor& visit);
// The lines of a script file, read a piece at a time, so that a script of any length takes the
// room of one line. Fails as OpenRegularFile does, on a read that fails, and on a line longer
// than MaxScriptLineBytes (naming it); the visitor has had the lines before.
Result ForEachScriptFileLine(const std::filesystem::path& file, const ScriptLineVisitor& visit);

// Reads one line. Answers "" and fills `command`, or leaves it empty for a blank or comment
// line; otherwise answers why the line is bad.
std::string ParseScriptLine(std::string_view line, int number, std::optional<ScriptCommand>& command);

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

// Runs a script's commands one after another. Presses each cell as a left-, right- or
// both-button click at zoom 1; undo and redo walk the document's history as Ctrl+Z and Ctrl+Y do.
// The region lines work on a selection and a clipboard of the run's own, as the Edit menu does.
// A beep, a press outside the map, an undo or redo with no step to take, and a copy, cut or
// delete with nothing selected on the map or a paste with nothing copied, are reported and the
// run goes on; a set file that cannot be loaded is reported and stops it (Run answers false).
class ScriptRunner {
 public:
  explicit ScriptRunner(ScriptTarget target) : target_(std::move(target)) {}
  bool Run(const ScriptCommand& command);

 private:
  // "SCRIPT:LINE: TEXT" on the target's error stream.
  void Tell(const ScriptCommand& command, const std::string& text);
  void ChooseSetRow(int row);
  void RunRegionCommand(const ScriptCommand& command);

  ScriptTarget target_;
  // The set window's current row, which survives loading a set file.
  int setRow_ = 0;
  CellSelection selection_;
  CellClip clipboard_;
  // What paste writes and cut and delete empty.
  CellLayerSet layers_ = CellLayerSet::All();
};

}  // namespace tarnwick::cli
