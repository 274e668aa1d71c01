/*
 * Turns lines of script text into edits of a map document. Two readers, one for text in memory and
 * one for a file, hand out numbered lines; ParseScriptLine makes each into a command, nothing, or
 * a reason for refusal, without touching the map. ScriptRunner::Run then carries a command out,
 * either directly on the document or as a mouse press through the tool dispatch. The chosen tiles,
 * set row, selection, clipboard and layers last from one command to the next, so the order of
 * lines matters.
 */
#include "cli/apply_script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <unistd.h>
#include <utility>

#include "cli/shown_text.h"
#include "core/document/cell_grid.h"
#include "core/objects/object_set_file.h"
#include "core/regions/region_edits.h"
#include "core/tools/big_autotile.h"
#include "core/tools/placement.h"
#include "core/tools/small_autotile.h"
#include "core/util/file_access.h"
#include "core/util/map_units.h"

namespace tarnwick::cli {

namespace {

// Sets whose every image number still fits the 16-bit cell fields.
constexpr int MaxTileSet = 65535 / BigTileSetSize - 1;
constexpr int MaxSmallSet = 65535 / SmallTileSetSize - 1;
constexpr int MaxTile = 65534;
// A press may name any cell of the grid, even one outside the current map, which Run only reports.
// Select and paste use the map limit below instead.
constexpr int MaxCell = CellGrid::Size - 1;
// The last cell of the largest map.
constexpr int MaxMapCell = MapDocument::MaxMapSize - 1;
// The last image of the last object library; -1 chooses none.
constexpr int MaxObjectNumber = ObjectLibraryCount * ObjectNumberMultiplier - 1;
// Bounds for numbers with no range of their own: ParseInt then refuses only what does not fit an
// int.
constexpr int MinInt = std::numeric_limits<int>::min();
constexpr int MaxInt = std::numeric_limits<int>::max();

// The words are views into `line`, so its characters must outlive them. Blanks at the end leave
// `i` equal to `start`, so no empty word is added: "tile  5 " gives "tile" and "5".
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Both limits are inclusive, and the whole word must be the number: "12x", "+5" and a value too
// large for int all give nullopt, as does an empty word.
std::optional<int> ParseInt(std::string_view word, int low, int high) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < low || value > high) return std::nullopt;
  return value;
}

// Works on one line and uses it up: some steps remove words from `words_`, so that what is left
// has the shape Press expects, a verb, X, Y and modifiers. Make a new parser for each line.
class LineParser {
 public:
  explicit LineParser(std::vector<std::string_view> words) : words_(std::move(words)) {}

  // Fills `command` or answers why the line is bad.
  std::string Parse(ScriptCommand& command) {
    // Needs at least one word; ParseScriptLine returns on blank lines before it gets here.
    const std::string_view verb = words_[0];
    if (verb == "tile-set") return Choice(command, ScriptCommand::Kind::TileSet, 0, MaxTileSet);
    if (verb == "small-set") return Choice(command, ScriptCommand::Kind::SmallSet, 0, MaxSmallSet);
    if (verb == "tile") return Choice(command, ScriptCommand::Kind::Tile, -1, MaxTile);
    if (verb == "object") return Choice(command, ScriptCommand::Kind::Object, -1, MaxObjectNumber);
    if (verb == "set") return Choice(command, ScriptCommand::Kind::SetRow, 0, MaxInt);
    if (verb == "undo" || verb == "redo") {
      command.kind = verb == "undo" ? ScriptCommand::Kind::Undo : ScriptCommand::Kind::Redo;
      if (words_.size() != 1) return std::string(verb) + " takes nothing more";
      return {};
    }
    if (verb == "copy" || verb == "cut" || verb == "delete") {
      command.kind = verb == "copy"  ? ScriptCommand::Kind::Copy
                     : verb == "cut" ? ScriptCommand::Kind::Cut
                                     : ScriptCommand::Kind::Delete;
      if (words_.size() != 1) return std::string(verb) + " takes nothing more";
      return {};
    }
    if (verb == "select") return Select(command);
    if (verb == "paste") return Paste(command);
    if (verb == "layers") return Layers(command);
    if (verb == "sets") {
      command.kind = ScriptCommand::Kind::LoadSets;
      if (words_.size() != 2) return "sets takes one file";
      command.file = std::string(words_[1]);
      return {};
    }

    // Set before the verb is known to be a press. With an unknown verb the half-filled command
    // comes back along with a reason, and ParseScriptLine then drops it.
    command.kind = ScriptCommand::Kind::Press;
    if (verb == "auto") return Press(command, ToolMode::Auto, DrawMode::BigTile, {"ctrl", "shift", "alt"});
    if (verb == "normal") return Press(command, ToolMode::Normal, DrawMode::BigTile, {"alt"});
    if (verb == "small") return Press(command, ToolMode::Auto, DrawMode::SmallTile, {});
    if (verb == "fill") return Press(command, ToolMode::Fill, DrawMode::BigTile, {});
    if (verb == "erase") return Press(command, ToolMode::Eraser, DrawMode::BigTile, {"ctrl", "shift", "alt"});
    if (verb == "fill-attribute") {
      // The button has to be taken out first: it stands where Press looks for modifiers and would
      // be refused there as unexpected.
      if (std::string reason = Buttons(command, {"left", "right", "both"}); !reason.empty()) return reason;
      return Press(command, ToolMode::FillAttribute, DrawMode::BigTile, {});
    }
    if (verb == "attribute") {
      if (std::string reason = Buttons(command, {"left", "right"}); !reason.empty()) return reason;
      return Press(command, ToolMode::Attribute, DrawMode::BigTile, {"ctrl", "shift"});
    }
    if (verb == "place-object") return Press(command, ToolMode::Normal, DrawMode::Object, {"ctrl", "alt"});
    if (verb == "place-set") return Press(command, ToolMode::Normal, DrawMode::ObjectSet, {});
    if (verb == "light") {
      // Takes the value from between the cell and the modifiers: "light 4 5 200 alt" is left as
      // "light 4 5 alt" for Press.
      const auto value = TakeNumber(3);
      if (!value) return "light needs X Y and the light value";
      command.lightAnswer = *value;
      return Press(command, ToolMode::Normal, DrawMode::Light, {"alt"});
    }
    if (verb == "door") return Door(command);
    return "unknown command '" + Shown(verb) + "'";
  }

 private:
  // For verbs with exactly one number. The limits given here are also the ones shown in the
  // message, so the two cannot drift apart.
  std::string Choice(ScriptCommand& command, ScriptCommand::Kind kind, int low, int high) {
    command.kind = kind;
    if (words_.size() != 2) return std::string(words_[0]) + " takes one number";
    const auto value = ParseInt(words_[1], low, high);
    if (!value)
      return std::string(words_[0]) + " must be a number " + std::to_string(low) + ".." + std::to_string(high);
    command.value = *value;
    return {};
  }

  // "select X Y W H" or "select none".
  std::string Select(ScriptCommand& command) {
    if (words_.size() == 2 && words_[1] == "none") {
      command.kind = ScriptCommand::Kind::SelectNone;
      return {};
    }
    command.kind = ScriptCommand::Kind::Select;
    const std::string usage = "select takes X Y W H (X and Y 0.." + std::to_string(MaxMapCell) + ", W and H 1.." +
                              std::to_string(MapDocument::MaxMapSize) + ") or none";
    if (words_.size() != 5) return usage;
    const auto col = ParseInt(words_[1], 0, MaxMapCell);
    const auto row = ParseInt(words_[2], 0, MaxMapCell);
    const auto width = ParseInt(words_[3], 1, MapDocument::MaxMapSize);
    const auto height = ParseInt(words_[4], 1, MapDocument::MaxMapSize);
    if (!col || !row || !width || !height) return usage;
    // Right and Bottom are one past the last cell: "select 2 3 4 5" gives 2, 3, 6, 8. Each number
    // is checked alone, so the rectangle may run past the edge of the largest map.
    command.rect = CellRect{*col, *row, *col + *width, *row + *height};
    return {};
  }

  // "paste X Y": the clipboard's top-left cell, which may lie left of or above the map.
  std::string Paste(ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::Paste;
    const std::string usage =
        "paste takes X Y, each " + std::to_string(-MaxMapCell) + ".." + std::to_string(MaxMapCell);
    if (words_.size() != 3) return usage;
    const auto col = ParseInt(words_[1], -MaxMapCell, MaxMapCell);
    const auto row = ParseInt(words_[2], -MaxMapCell, MaxMapCell);
    if (!col || !row) return usage;
    command.col = *col;
    command.row = *row;
    return {};
  }

  // The list must be a single word. A blank after a comma splits it in two, and the line is
  // refused with the list of known names.
  std::string Layers(ScriptCommand& command) {
    command.kind = ScriptCommand::Kind::Layers;
    const std::optional<CellLayerSet> layers = words_.size() == 2 ? ParseCellLayerSet(words_[1]) : std::nullopt;
    if (!layers) {
      std::string names;
      for (const CellLayer layer : AllCellLayers) names.append(names.empty() ? "" : ", ").append(CellLayerName(layer));
      return "layers takes all, none, or layer names joined by commas: " + names;
    }
    command.layers = *layers;
    return {};
  }

  // The button word follows the cell; it is taken out before the modifiers are read.
  std::string Buttons(ScriptCommand& command, std::initializer_list<std::string_view> allowed) {
    const std::string verb(words_[0]);
    if (words_.size() < 4) return verb + " needs X Y and a button";
    const std::string_view word = words_[3];
    if (std::find(allowed.begin(), allowed.end(), word) == allowed.end())
      return verb + ": unknown button '" + Shown(word) + "'";
    // "both" is a left press with the right button marked as held; "right" sets the button and the
    // mark, "left" leaves the mark off.
    command.button = word == "right" ? MouseButton::Right : MouseButton::Left;
    command.shift.Right = word != "left";
    words_.erase(words_.begin() + 3);
    return {};
  }

  // The number at `index`, taken out of the line so that the modifiers follow the cell.
  std::optional<int> TakeNumber(std::size_t index) {
    if (words_.size() <= index) return std::nullopt;
    // A word that is not a number stays in the line, and the caller decides what its absence
    // means. Taking one out moves the next word to the same index.
    const auto value = ParseInt(words_[index], MinInt, MaxInt);
    if (value) words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(index));
    return value;
  }

  // "door X Y INDEX OFFSET [core]": the dialog closed with OK; "door X Y cancel": closed otherwise.
  std::string Door(ScriptCommand& command) {
    if (words_.size() >= 4 && words_[3] == "cancel") {
      // With "cancel" gone, Press is given no allowed modifiers, so anything after it, "core"
      // included, is refused.
      words_.erase(words_.begin() + 3);
      command.doorAnswered = false;
      return Press(command, ToolMode::Normal, DrawMode::Door, {});
    }
    const auto index = TakeNumber(3);
    // Index 3 again, because the first number has been removed: "door 3 4 7 2 core" becomes "door
    // 3 4 2 core", then "door 3 4 core". If the first is missing, the second is not looked for.
    const auto offset = index ? TakeNumber(3) : std::nullopt;
    if (!index || !offset) return "door needs X Y INDEX OFFSET [core], or X Y cancel";
    // Two numbers were taken from behind the cell, so at least three words remain and the search
    // start is valid. The word is looked up early because the conversion below needs it; it stays
    // in the line for Press to check.
    const bool core = std::find(words_.begin() + 3, words_.end(), "core") != words_.end();
    command.doorAnswered = true;
    DoorValuesFromNumbers(core, *index, *offset, command.doorByte, command.doorOffset);
    return Press(command, ToolMode::Normal, DrawMode::Door, {"core"});
  }

  // The last step of every press verb. Words 1 and 2 are the cell, and each word after them must
  // be in `modifiers` and appear once, in any order. Button words and extra numbers must be gone
  // by now.
  std::string Press(ScriptCommand& command, ToolMode tool, DrawMode draw,
                    std::initializer_list<std::string_view> modifiers) {
    const std::string verb(words_[0]);
    command.tool = tool;
    command.draw = draw;
    if (words_.size() < 3) return verb + " needs X Y";
    const auto col = ParseInt(words_[1], 0, MaxCell);
    const auto row = ParseInt(words_[2], 0, MaxCell);
    if (!col || !row) return "X and Y must be cells 0.." + std::to_string(MaxCell);
    command.col = *col;
    command.row = *row;
    std::set<std::string_view> seen;
    for (std::size_t i = 3; i < words_.size(); ++i) {
      const std::string_view word = words_[i];
      if (std::find(modifiers.begin(), modifiers.end(), word) == modifiers.end())
        return verb + ": unexpected '" + Shown(word) + "'";
      if (!seen.insert(word).second) return verb + ": '" + Shown(word) + "' given twice";
      // "core" may also pass the check above, but it sets no key here: Door has already used it.
      if (word == "ctrl") command.shift.Ctrl = true;
      if (word == "shift") command.shift.Shift = true;
      if (word == "alt") command.shift.Alt = true;
    }
    return {};
  }

  // Views into the caller's line, which must live as long as the parser.
  std::vector<std::string_view> words_;
};

}  // namespace

// Numbers start at 1 and count empty lines too, so they match an editor's. "a\n\nb" gives "a", ""
// and "b"; a newline at the very end adds no further line. A visitor that returns false ends the
// walk.
void ForEachScriptLine(std::string_view text, const ScriptLineVisitor& visit) {
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!visit(++number, line)) return;
  }
}

// Reads in pieces and carries an unfinished line over in `line`, so a line may span several reads.
// Lines are visited as they are found: when a later read or an overlong line fails, the earlier
// ones have already been handled. The view passed to `visit` holds only during the call, since the
// buffer is reused.
Result ForEachScriptFileLine(const std::filesystem::path& file, const ScriptLineVisitor& visit) {
  UniqueFd opened;
  if (Result result = OpenRegularFile(file, opened); !result) return result;
  std::string line;
  std::vector<char> piece(64 * 1024);
  int number = 0;
  bool stopped = false;
  const auto tooLong = [&number] {
    // `number` counts the lines already visited, so the one still being gathered is the next.
    return Result::Failure("line " + std::to_string(number + 1) + " is longer than " +
                           std::to_string(MaxScriptLineBytes) + " bytes");
  };
  for (;;) {
    const ssize_t got = ::read(opened.Get(), piece.data(), piece.size());
    if (got < 0) {
      // A signal interrupted the read before any bytes came; it is simply tried again.
      if (errno == EINTR) continue;
      return Result::Failure(std::strerror(errno));
    }
    if (got == 0) break;
    std::string_view bytes(piece.data(), static_cast<std::size_t>(got));
    while (!bytes.empty()) {
      const std::size_t end = bytes.find('\n');
      const std::string_view part = bytes.substr(0, end);
      // Checked before appending, so the buffer stays within the limit even if the file has no
      // newline at all. The newline is not counted, a carriage return is.
      if (line.size() + part.size() > MaxScriptLineBytes) return tooLong();
      line.append(part);
      // No newline in the rest of this piece: what was appended waits for the next read.
      if (end == std::string_view::npos) break;
      bytes.remove_prefix(end + 1);
      if (!visit(++number, line)) {
        // The break leaves only the inner loop, so the flag carries the stop to the outer one. A
        // visitor's stop is not a read failure and gives Success.
        stopped = true;
        break;
      }
      line.clear();
    }
    if (stopped) return Result::Success();
  }
  // A last line without a newline. The visitor's answer does not matter, as nothing follows.
  if (!line.empty()) (void)visit(++number, line);
  return Result::Success();
}

// An empty answer with no command means a blank line or comment, to be skipped. A reason comes
// with no command, so a caller must look at both.
std::string ParseScriptLine(std::string_view line, int number, std::optional<ScriptCommand>& command) {
  command.reset();
  // For files with CRLF line ends: SplitWords does not split at a carriage return, and "undo\r"
  // would be an unknown command.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::vector<std::string_view> words = SplitWords(line);
  // A comment must be the line's first word; "tile 5 # grass" is refused as having too many words.
  // Words from SplitWords are not empty, so front() is valid.
  if (words.empty() || words[0].front() == '#') return {};
  ScriptCommand read;
  read.line = number;
  // The text kept for messages has single spaces, whatever blanks the script used.
  for (const std::string_view word : words) read.text.append(read.text.empty() ? "" : " ").append(word);
  std::string reason = LineParser(words).Parse(read);
  if (reason.empty()) command = std::move(read);
  return reason;
}

namespace {

// Why the tool of a press beeped.
const char* BeepReason(const ScriptCommand& command) {
  if (command.draw == DrawMode::ObjectSet) return "the set is refused: a cell it puts an object on holds one";
  if (command.draw == DrawMode::Light) return "no light to edit on this cell";
  return "the tool refused the press";
}

}  // namespace

void ScriptRunner::Tell(const ScriptCommand& command, const std::string& text) {
  // Only the script's name goes through Shown here. Callers must do the same with script words,
  // paths and other outside text they put in `text`.
  target_.err << Shown(target_.scriptName) << ":" << command.line << ": " << text << "\n";
}

// The set window's row chosen: the tools get a copy of its set, as from the window.
void ScriptRunner::ChooseSetRow(int row) {
  // The row is kept even if no set is there yet, so "set 3" may come before "sets FILE": loading
  // chooses the row again.
  setRow_ = row;
  const ObjectSet* set = target_.sets.GetObjectSet(row);
  target_.tools.CurrentObjectSet = set != nullptr ? std::optional<ObjectSet>(*set) : std::nullopt;
}

void ScriptRunner::RunRegionCommand(const ScriptCommand& command) {
  MapDocument& doc = target_.doc;
  // Worked out before the command runs, so it describes the selection left by earlier lines. Copy,
  // cut and delete need at least one selected cell on the map.
  const bool selectedOnMap = !selection_.ClippedTo(doc.MapWidth(), doc.MapHeight()).Empty();
  const auto needSelection = [&] {
    if (!selectedOnMap) Tell(command, Shown(command.text) + ": nothing is selected on the map");
    return selectedOnMap;
  };
  switch (command.kind) {
    case ScriptCommand::Kind::Select: {
      // Added without clearing first; "select none" is what clears. A rectangle wholly right of or
      // below the map is added too, with a message. One that starts inside and runs over the edge
      // gets none: on a map 100 wide, "select 98 0 10 1" is silent.
      selection_.Add(command.rect);
      const CellRect rect = command.rect;
      if (rect.Left >= doc.MapWidth() || rect.Top >= doc.MapHeight())
        Tell(command, Shown(command.text) + ": outside the map " + std::to_string(doc.MapWidth()) + " x " +
                          std::to_string(doc.MapHeight()));
      break;
    }
    case ScriptCommand::Kind::SelectNone:
      selection_.Clear();
      break;
    case ScriptCommand::Kind::Copy:
      // The layers play no part in copying; they are applied by cut, delete and paste.
      if (needSelection()) clipboard_ = CopyRegion(doc, selection_);
      break;
    case ScriptCommand::Kind::Cut:
      if (needSelection()) (void)CutRegion(doc, selection_, layers_, clipboard_);
      break;
    case ScriptCommand::Kind::Delete:
      if (needSelection()) (void)DeleteRegion(doc, selection_, layers_);
      break;
    case ScriptCommand::Kind::Paste:
      if (clipboard_.Empty()) {
        Tell(command, Shown(command.text) + ": nothing has been copied");
        break;
      }
      (void)PasteClip(doc, clipboard_, command.col, command.row, layers_);
      break;
    case ScriptCommand::Kind::Layers:
      layers_ = command.layers;
      break;
    default:
      break;
  }
}

// False comes only from a sets file that does not load. Other troubles, such as nothing to undo or
// a beep, are told and the script may go on.
bool ScriptRunner::Run(const ScriptCommand& command) {
  switch (command.kind) {
    case ScriptCommand::Kind::Select:
    case ScriptCommand::Kind::SelectNone:
    case ScriptCommand::Kind::Copy:
    case ScriptCommand::Kind::Cut:
    case ScriptCommand::Kind::Delete:
    case ScriptCommand::Kind::Paste:
    case ScriptCommand::Kind::Layers:
      RunRegionCommand(command);
      break;
    case ScriptCommand::Kind::TileSet:
      target_.tools.SelectedTileSet = command.value;
      break;
    case ScriptCommand::Kind::SmallSet:
      target_.tools.SelectedSmallTileSet = command.value;
      break;
    case ScriptCommand::Kind::Tile:
      target_.tools.SelectedTile = command.value;
      break;
    case ScriptCommand::Kind::Object:
      target_.tools.SelectedObject = command.value;
      break;
    case ScriptCommand::Kind::LoadSets: {
      std::filesystem::path file(command.file);
      // Relative names start from the target's folder, not from the process's working directory.
      if (file.is_relative()) file = target_.folder / file;
      if (const Result loaded = LoadObjectSets(target_.sets, file); !loaded) {
        Tell(command, Shown(file.string()) + ": " + Shown(loaded.Reason()));
        return false;
      }
      // The tools hold a copy of the set, so it must be taken anew from the loaded list, or
      // presses would still place the old one.
      ChooseSetRow(setRow_);
      break;
    }
    case ScriptCommand::Kind::SetRow:
      ChooseSetRow(command.value);
      break;
    case ScriptCommand::Kind::Undo:
      if (!target_.doc.Undo()) Tell(command, "nothing to undo");
      break;
    case ScriptCommand::Kind::Redo:
      if (!target_.doc.Redo()) Tell(command, "nothing to redo");
      break;
    case ScriptCommand::Kind::Press: {
      // Tools and answers are set before the press, since the host may be asked while it runs.
      // They are all set on every press, so an earlier door or light line leaves no answer behind.
      target_.tools.Tool = command.tool;
      target_.tools.Draw = command.draw;
      target_.host.lightAnswer = command.lightAnswer;
      target_.host.doorAnswered = command.doorAnswered;
      target_.host.doorByteAnswer = command.doorByte;
      target_.host.doorOffsetAnswer = command.doorOffset;
      // The press still runs, on cells the map file does not keep: most likely the script was
      // written for a larger map, which deserves a word.
      if (command.col >= target_.doc.MapWidth() || command.row >= target_.doc.MapHeight())
        Tell(command, Shown(command.text) + ": outside the map " + std::to_string(target_.doc.MapWidth()) + " x " +
                          std::to_string(target_.doc.MapHeight()));
      // The host's count runs on through the script, so only a change during this press shows that
      // it beeped.
      const int beepsBefore = target_.host.beeps;
      // One pixel inside the cell, at zoom 1.
      target_.dispatch.MapPaintMouseDown(command.button, command.shift, command.col * CellWidth + 1,
                                         command.row * CellHeight + 1);
      if (target_.host.beeps != beepsBefore) Tell(command, std::string("beep: ") + BeepReason(command));
      break;
    }
  }
  return true;
}

}  // namespace tarnwick::cli
