#include "cli/cli.h"

#include <ostream>

#include "cli/commands.h"

namespace tarnwick::cli {

namespace {

constexpr const char* HelpText =
    R"(tarnwick-cli - the headless companion of the Tarnwick map editor

Usage: tarnwick-cli COMMAND [ARGUMENTS]

Commands:
  info MAP [--json] [--cells]
      Prints the map's width, height, scramble word, save time (ISO 8601, local time) and how
      many cells hold a big tile, a small tile, an object, a light and a door.
      --json   one JSON object with the keys width, height, xorWord, saveTime, counts
      --cells  with --json: adds "cells", every cell inside the map whose fields other than
               Trailer are not all zero, column by column

  convert-old MAP...
      Reads each map in the old format, converts its cells and writes it back in place in the
      current format with the file's own scramble word. One line per file, then a summary; a
      file that cannot be read is reported and skipped.

  demo DIR
      Writes the demo workspace into DIR: image libraries with their index files,
      "quorv.set", "Tile.Atr" and "demo.map".

  export MAP [-o FILE] [--libs DIR]
      Writes the overview picture of MAP (one pixel block of 6 x 4 per cell) to FILE
      (default "map.bmp"; a name ending in ".png" writes PNG), drawn with the image libraries
      in DIR (default: the working directory). A library the map draws from that DIR lacks,
      and an image too large to decode, are named on standard error and left out. A FIFO or
      a terminal (such as /dev/stdout) as FILE is written straight through.

  apply (MAP | --new WxH) SCRIPT -o OUT.map
      Applies a script of tool presses to MAP (or to a new empty map of W x H cells) and
      writes the result to OUT.map. Script lines (X and Y are map cells):
        tile-set S | small-set S | tile N
        auto X Y [ctrl] [shift] [alt]      normal X Y [alt]       small X Y
        fill X Y                           fill-attribute X Y left|right|both
        erase X Y [ctrl] [shift] [alt]     attribute X Y left|right [ctrl] [shift]
        object N              the "Objects" palette's choice, an object number
                              (library x 65535 + image), -1 for none
        place-object X Y [ctrl] [alt]      a "Draw Object" press
        sets FILE             loads an object-set file (relative to the script's folder)
        set K                 the "Object Sets" window's row K becomes the current set
        place-set X Y         a "Draw Tile Set" press with the current set
        light X Y V [alt]     a "Set Light Effect" press, the light dialog answering V
        door X Y INDEX OFFSET [core] | door X Y cancel
                              an "Update Door" press, the door dialog closed with OK (the
                              door number INDEX, DoorCore with "core") or cancelled
        undo                  takes back the last step, as Ctrl+Z in the editor: the last
                              press that changed the map (a whole erase or attribute stroke)
        redo                  applies the step undone last again, as Ctrl+Y; a press after
                              an undo drops the steps that could have been redone
      Blank lines and lines starting with "#" are ignored. A bad line stops the run with its
      line number and nothing is written; so does a set file that cannot be loaded. A press
      that beeps (a refused set, a light edit on a cell without light), and an undo or redo
      with no step to take, are reported with the line and the run goes on.

  sets FILE --json
      Prints the object sets of FILE as {"sets": [SET, ...]}: each SET a list of entries, each
      entry an object with the keys Dx, Dy, TileIndex, ObjectRef, Frames, Ticks, Alpha
      (true or false), LightValue, DoorValue, DoorOffsetValue and Marks.

  sets --from-json IN.json -o OUT.set
      Writes the sets of IN.json, in the same form, to the object-set file OUT.set; a SET may
      be null for an empty slot. JSON of another form is wrong usage, named at its first bad
      place.

  plan new PLAN.mp --ident ID --cols C --rows R
      Writes a segment plan file: an identifier (at most 15 bytes in code page 936, no "/",
      "\", ":" or control characters, not "." or "..") and C x R segments of 40 x 40 cells
      (1 to 900 each way). Segment files live beside the plan, each named the identifier, then
      its row + 100, then its column + 100, then ".sem" (A100100.sem, A101102.sem, ...).

  plan info PLAN.mp [--json]
      Prints the identifier, the column and row counts and every segment's column, row, name
      and whether its file exists.
      --json   one JSON object with the keys ident, cols, rows and segments, a list of
               {"col", "row", "name", "exists"}

  plan split MAP PLAN.mp
      Writes every segment file of the plan from MAP: segment (c, r) takes the map's cells
      40c..40c+39 and 40r..40r+39; cells outside the map are empty.

  plan join PLAN.mp -o OUT.map
      Assembles every segment of the plan into one map of min(999, 40 x cols) by
      min(999, 40 x rows) cells and writes it to OUT.map. A missing segment leaves its area
      empty and is named on standard error.

  help, --help, -h
      Shows this text.

Exit codes: 0 success, 1 a file failed, 2 wrong usage.
)";

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "tarnwick-cli: no command given; see tarnwick-cli --help\n";
    return ExitUsage;
  }
  const std::string& command = args.front();
  const CommandArgs rest(args.begin() + 1, args.end());
  if (command == "help" || command == "--help" || command == "-h") {
    out << HelpText;
    return ExitOk;
  }
  if (command == "info") return RunInfo(rest, out, err);
  if (command == "convert-old") return RunConvertOld(rest, out, err);
  if (command == "demo") return RunDemo(rest, out, err);
  if (command == "export") return RunExport(rest, out, err);
  if (command == "apply") return RunApply(rest, out, err);
  if (command == "plan") return RunPlan(rest, out, err);
  if (command == "sets") return RunSets(rest, out, err);
  err << "tarnwick-cli: unknown command '" << command << "'; see tarnwick-cli --help\n";
  return ExitUsage;
}

}  // namespace tarnwick::cli
