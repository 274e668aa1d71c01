/*
 * Turns a list of command-line words into the run of one command and an exit code. RunCli hands
 * the words to RunCommand, which answers "--version" and the help words itself and looks up any
 * other first word in Commands, whose runner then gets the words after the name. Help comes from a
 * second constant table, HelpEntries, tied to the first only by the command's name; the full help
 * and the help of one command are both drawn from it. Once the command is done, RunCli flushes the
 * output to learn whether it could be written.
 */
#include "cli/cli.h"

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/commands.h"

namespace tarnwick::cli {

namespace {

using CommandRunner = int (*)(const CommandArgs&, std::ostream&, std::ostream&);

// Ties the first word of a command line to the function that carries it out. The function gets the
// words after the name, then the output stream, then the error stream, and its answer becomes the
// exit code.
struct Command {
  // Compared whole and with case, so neither "Info" nor "inf" finds "info".
  std::string_view name;
  CommandRunner run;
};

// A new command needs a row here and at least one in HelpEntries under the same name. Without the
// second it would run, but its "--help" would print nothing and still answer ExitOk. "help" and
// "--version" have no row because RunCommand handles them before it searches this table.
constexpr Command Commands[] = {
    {"info", RunInfo},   {"convert-old", RunConvertOld}, {"demo", RunDemo},   {"export", RunExport},
    {"apply", RunApply}, {"plan", RunPlan},              {"sets", RunSets},   {"diff", RunDiff},
    {"merge", RunMerge}, {"cells", RunCells},            {"git-setup", RunGitSetup},
};

// One form of a command as the full help lists it; `COMMAND --help` shows the command's forms
// from the same text.
struct HelpEntry {
  // Rows with the same command are forms of one command and are printed together, in table order:
  // "plan" has five of them, "sets" two.
  std::string_view command;
  // The two "sets" rows leave this empty although they are separate forms, since an option and not
  // a second word tells them apart; help for "sets" therefore shows both.
  std::string_view subcommand;  // "new" of "plan new"; empty for commands without one
  // Has to start with its synopsis line and end that line with a newline: PrintCommandHelp cuts
  // the text there, and substr would throw std::out_of_range if no newline were found. The last
  // line ends in a newline too, which the blank lines between entries rely on.
  std::string_view text;        // the form's lines, indented as in the full help
};

// The order here is the order of the full help. Raw literals let the texts hold quotes and
// backslashes as they stand, but a closing parenthesis directly followed by a double quote would
// end a text early. Limits, defaults and exit codes in the texts are typed out by hand, so a
// change to one of them in a command has to be repeated here.
constexpr HelpEntry HelpEntries[] = {
    {"info", "", R"(  info MAP [--json] [--cells]
      Prints the map's width, height, scramble word, save time (ISO 8601, local time) and how
      many cells hold a big tile, a small tile, an object, a light and a door.
      --json   one JSON object with the keys width, height, xorWord, saveTime, counts
      --cells  with --json: adds "cells", every cell inside the map whose fields other than
               Trailer are not all zero, column by column
)"},
    {"convert-old", "", R"(  convert-old MAP...
      Reads each map in the old format, converts its cells and writes it back in place in the
      current format with the file's own scramble word. One line per file, then a summary; a
      file that cannot be read is reported and skipped.
)"},
    {"demo", "", R"(  demo DIR
      Writes the demo workspace into DIR: image libraries with their index files,
      "quorv.set", "Tile.Atr" and "demo.map".
)"},
    {"export", "", R"(  export MAP [-o FILE] [--libs DIR]
      Writes the overview picture of MAP (one pixel block of 6 x 4 per cell) to FILE
      (default "map.bmp"; a name ending in ".png" writes PNG), drawn with the image libraries
      in DIR (default: the working directory). A library the map draws from that DIR lacks,
      a library or index file that cannot be used, and each image left out (larger than 4096
      pixels a side, or lying past the end of its file) are named on standard error; the
      picture is written all the same. A FIFO or a terminal (such as /dev/stdout) as FILE is
      written straight through; a failed write is an error.
      A name ending in ".bmp" or with no extension writes BMP; any other ending is refused
      (but for a FIFO or a terminal, which gets BMP).
)"},
    {"apply", "", R"(  apply (MAP | --new WxH) SCRIPT -o OUT.map
      Applies a script of tool presses and region edits to MAP (or to a new empty map of
      W x H cells) and writes the result to OUT.map. Script lines (X and Y are map cells):
        tile-set S | small-set S | tile N
        auto X Y [ctrl] [shift] [alt]      normal X Y [alt]       small X Y
        fill X Y                           fill-attribute X Y left|right|both
        erase X Y [ctrl] [shift] [alt]     attribute X Y left|right [ctrl] [shift]
        object N              the "Objects" palette's choice, an object number
                              (library x 65535 + image), -1 for none
        place-object X Y [ctrl] [alt]      a "Draw Object" press
        sets FILE             loads an object-set file (relative to the script's folder);
                              a file with a set of more than 2000000 entries or with
                              more than 2147483646 sets is refused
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
        select X Y W H        adds the W x H cells from X, Y to the selection, widened to
                              even cells (even start, even size); "select none" clears it
        copy                  copies the selected cells on the map, every layer, to the
                              clipboard, which lives for the run
        cut | delete          cut copies them too; both empty their chosen layers
        paste X Y             puts the clipboard down with its top-left cell at X, Y (each
                              -998..998, rounded down to even), writing every copied cell in
                              the chosen layers; what falls off the map is left out
        layers LIST           the layers paste writes and cut and delete empty: "all" (the
                              start), "none" or names joined by commas, of tiles,
                              small-tiles, objects, marks, animation, lights, doors
      Blank lines and lines starting with "#" are ignored. A bad line stops the run with its
      line number and nothing is written; so does a set file that cannot be loaded. A press
      that beeps (a refused set, a light edit on a cell without light), an undo or redo with
      no step to take, a copy, cut or delete with nothing selected on the map, and a paste
      with nothing copied, are reported with the line and the run goes on. Cut, delete and
      each paste are one step of the history, as in the editor.
)"},
    {"sets", "", R"(  sets FILE --json
      Prints the object sets of FILE as {"sets": [SET, ...]}: each SET a list of entries, each
      entry an object with the keys Dx, Dy, TileIndex, ObjectRef, Frames, Ticks, Alpha
      (true or false), LightValue, DoorValue, DoorOffsetValue and Marks.
)"},
    {"sets", "", R"(  sets --from-json IN.json -o OUT.set
      Writes the sets of IN.json, in the same form, to the object-set file OUT.set; a SET may
      be null for an empty slot. JSON of another form is wrong usage, named at its first bad
      place, and nothing is written.
)"},
    {"plan", "new", R"(  plan new PLAN.mp --ident ID --cols C --rows R
      Writes a segment plan file: an identifier (at most 15 bytes in code page 936, no "/",
      "\", ":" or control characters, not "." or "..") and C x R segments of 40 x 40 cells
      (1 to 900 each way). Segment files live beside the plan, each named the identifier, then
      its row + 100, then its column + 100, then ".sem" (A100100.sem, A101102.sem, ...).
      Segment files are only ever regular files in the plan's folder: the plan commands
      refuse and name a symbolic link, FIFO, device or folder in a segment's place, read or
      write nothing it leads to, and go on with the other segments. They take a plan file of
      exactly 24 bytes; a file of another size is not a plan file.
)"},
    {"plan", "info", R"(  plan info PLAN.mp [--json]
      Prints the identifier, the column and row counts and every segment's column, row, name
      and whether its file exists, is missing or is refused (and why).
      --json   one JSON object with the keys ident, cols, rows and segments, a list of
               {"col", "row", "name", "exists"}, with "refused" (the reason) where a
               segment's place holds something other than a regular file
)"},
    {"plan", "split", R"(  plan split MAP PLAN.mp
      Writes the segment files of the plan that MAP covers: segment (c, r) takes the map's
      cells 40c..40c+39 and 40r..40r+39; cells outside the map are empty. Segments beyond
      the map are not written: an absent one stays absent (every reader takes it as empty),
      an existing one is left as it is. A symbolic link, FIFO, device or folder in a
      segment's place is refused and named, and nothing it leads to is written.
)"},
    {"plan", "join", R"(  plan join PLAN.mp -o OUT.map
      Assembles every segment of the plan into one map of min(999, 40 x cols) by
      min(999, 40 x rows) cells and writes it to OUT.map. A missing segment leaves its area
      empty and is named on standard error; so does a refused one (a symbolic link, FIFO,
      device or folder in its place), and the exit code is then 1.
)"},
    {"plan", "diff", R"(  plan diff A.mp B.mp [--json]
      Compares two plans segment by segment, as diff compares two segment files: every
      segment place of either plan, its file in each plan's folder (a missing file holds
      empty cells). Places are cells of the whole plan (40 x column + x, 40 x row + y).
      Prints the plans' differences (identifier, columns, rows), then each segment that
      differs, headed "segment COLUMN, ROW (A's file -> B's file):", with its lines.
      --json   one JSON object: "plan" (the plans' differences, each {"old", "new"}),
               "segments", a list of {"col", "row", "a", "b", "header", "cells"} ("a" and
               "b" are {"name", "exists"}, null where that plan has no such place), and
               "counts"
      Exit codes: 0 the same, 1 they differ, 2 wrong usage or a file that cannot be read
      (the other segments are compared all the same).
)"},
    {"diff", "", R"(  diff A B [--json] [--picture OUT.png [--libs DIR]]
      Compares two maps, or two segment files (told apart by their title, else by a name
      ending in ".sem"), cell by cell and layer by layer: tiles, small-tiles, objects (with
      their library), marks (back, front and ExtraImage), animation, lights and doors. A
      cell outside a map's size is empty. Prints the headers' differences ("size: ...",
      "title: ..."), then a line for each layer that changed, column by column:
        (12, 40) tiles: image 311 (set 6, piece 11) -> image 312 (set 6, piece 12)
      and a count. Images are counted from 0. Nothing is printed when they are the same.
      A file cut short (fewer cells than its header promises) is not compared.
      --json     one JSON object: "a", "b", "header" (only what differs: "size" and "title",
                 each {"old", "new"}), "cells", a list of {"x", "y", "changes"}, each change
                 {"layer", "old", "new"}, and "counts". Values are packed numbers: tiles and
                 small-tiles the image + 1 (0 none), objects library x 65536 + image + 1,
                 marks ExtraImage x 4 + 2 for the front mark + 1 for the back mark,
                 animation tick x 256 + frames (+ 128 for alpha), lights the light, doors
                 offset x 256 + door (+ 128 for the door core)
      --picture  writes the overview of B (as export draws it; PNG, or BMP for a name
                 ending in ".bmp") with every changed cell outlined, a group of neighbours
                 changed alike as one outline, in the colour of what changed:
                   orange tiles, yellow small tiles, red objects, magenta marks,
                   blue animation, cyan lights, green doors, black several layers
                 The libraries are found as export finds them, beside B or with --libs.
      Exit codes: 0 the same, 1 they differ, 2 wrong usage or a file that cannot be read
      (or a picture or output that cannot be written).
)"},
    {"merge", "", R"(  merge BASE OURS THEIRS -o OUT [--json] [--name NAME] [--conflicts FILE] [--picture OUT.png [--libs DIR]]
      Merges two maps (or segment files) that were both changed from BASE, layer by layer of
      every cell: a layer changed on one side only takes that side; changed on both to the
      same value, that value; changed on both to different values, it is a conflict, which
      keeps OURS and is listed. Maps of different sizes give a map of the larger width and
      height, and the sizes are named; a cell outside a map is empty. A BASE of no bytes
      (a file added on both sides) is a map that held nothing. OUT is written in every case,
      even with conflicts (it may be OURS itself); then a line per conflict:
        conflict (3, 7) lights: base none, ours light 1, theirs light 2; kept ours
      and a count (on standard error when OUT is the standard output).
      --json       the conflict list instead, as one JSON object: "sizes" ("base", "ours",
                   "theirs", "out", each {"width", "height"}), "fromTheirs" (the cells that
                   took changes from THEIRS) and "conflicts", a list of {"x", "y", "layer",
                   "base", "ours", "theirs"}, the values packed as diff --json packs them
      --name       what the report calls OUT (git hands over a temporary file in its place)
      --conflicts  writes that list to FILE when there are conflicts, for resolving them
                   later; removes a FILE an earlier merge left when there are none
      --picture    writes the overview of OUT with the conflicts outlined in red and the
                   cells that took changes from THEIRS in blue; libraries as for diff,
                   beside OURS or with --libs
      Exit codes: 0 merged cleanly, 1 conflicts (OUT written all the same), 2 wrong usage
      or a file that cannot be read or written.
)"},
    {"cells", "", R"(  cells FILE
      Prints a map or segment file as text: a line with its kind, size and title, then a
      line for each cell that holds anything, column by column, in the words of diff:
        (4, 9) tiles: image 3 (set 0, piece 3); lights: light 2
      so that a version-control system's line diff shows the cells that changed (see
      git-setup). A file cut short is shown as far as it goes, and a line says so.
)"},
    {"git-setup", "", R"(  git-setup [--program PATH]
      Prints the lines that put maps and segment files under git: the .gitattributes lines,
      the "git config" commands that make "git diff" and "git log -p" show the cells that
      changed (through cells) and "git merge" merge maps (through merge, the conflict list
      going to PATH-OF-THE-MAP.conflicts.json beside the map), and a .gitignore line for
      those lists. PATH is the program git runs (default "tarnwick-cli", found on the PATH).
)"},
    {"help", "", R"(  help [COMMAND], --help, -h
      Shows this text; "help COMMAND" and "COMMAND --help" show only COMMAND's part of it.
)"},
    {"--version", "", R"(  --version
      Prints the version.
)"},
};

// Ends with the newline after "Commands:", so that the first entry follows on the next line
// without a gap.
constexpr std::string_view HelpIntro =
    R"(tarnwick-cli - the headless companion of the Tarnwick map editor

Usage: tarnwick-cli COMMAND [ARGUMENTS]

Commands:
)";

// Closes the full help and also the help of a single command, which is why it names the commands
// whose codes mean something else.
constexpr std::string_view ExitCodes =
    "Exit codes: 0 success, 1 a file failed, 2 wrong usage; diff, plan diff and merge as they say.\n";

// The bare word "help" is left out on purpose of the match: it asks for help only as the first
// word, so "cells help" still hands "help" to the cells command as an ordinary argument.
bool IsHelpWord(std::string_view word) { return word == "--help" || word == "-h"; }

// Writes every entry with its indentation as stored. Each text already ends its last line, so the
// extra newline leaves one blank line after each entry, the last one included, before the exit
// codes.
void PrintFullHelp(std::ostream& out) {
  out << HelpIntro;
  for (const HelpEntry& entry : HelpEntries) out << entry.text << "\n";
  out << ExitCodes;
}

// The entries of `command` (only its `subcommand` form when one is named), each headed
// "Usage: tarnwick-cli ..."; false when there is none.
bool PrintCommandHelp(std::ostream& out, std::string_view command, std::string_view subcommand) {
  // Does two jobs: it tells whether a blank line is due before the next form, and it is the answer
  // to the caller.
  bool printed = false;
  for (const HelpEntry& entry : HelpEntries) {
    // An empty subcommand lets every form of the command through: "plan" alone gives five forms,
    // "plan" with "join" just one.
    if (entry.command != command || (!subcommand.empty() && entry.subcommand != subcommand)) continue;
    const std::string_view text = entry.text;
    const std::size_t firstLineEnd = text.find('\n');
    // Takes the first line without its indentation. For "  demo DIR" the line ends at 10 and the
    // first other character is at 2, which leaves "demo DIR" to follow the program name.
    const std::string_view synopsis = text.substr(0, firstLineEnd).substr(text.find_first_not_of(' '));
    // The rest of the text starts at the newline itself, not after it, so it ends the usage line
    // and the description keeps the indentation of the full help.
    out << (printed ? "\n" : "") << "Usage: tarnwick-cli " << synopsis << text.substr(firstLineEnd);
    printed = true;
  }
  // With no matching entry nothing at all has been written, so RunHelp can still report an error
  // without stray text on the output.
  if (printed) out << "\n" << ExitCodes;
  return printed;
}

// The form the words after `command` name, "new" of "plan new ..."; empty when the command has
// no forms named by a second word or the words name none.
std::string_view SubcommandOf(std::string_view command, const CommandArgs& rest) {
  // Guards the rest[0] below, as a command may come with no words after it.
  if (rest.empty()) return {};
  // Only the first word is looked at, so "plan new --help" finds "new" while "plan --help new"
  // finds no form and gets the help of all five. The view returned is the table's own, not one
  // into the caller's words, so it stays valid after those are gone.
  for (const HelpEntry& entry : HelpEntries)
    if (entry.command == command && !entry.subcommand.empty() && entry.subcommand == rest[0]) return entry.subcommand;
  return {};
}

// Puts the words back into one line for a message, with single spaces between them: "plan" and
// "bogus" become "plan bogus". Quoting is not restored, so a word that held a space looks like
// two.
std::string Joined(const CommandArgs& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// "help [COMMAND [FORM]]"; help words among them ask nothing more ("help --help" is "help").
int RunHelp(std::string_view asked, const CommandArgs& rest, std::ostream& out, std::ostream& err) {
  // What is left once the help words are taken out, in the order given. Because they go before the
  // form is looked up, "help plan --help new" still shows only "plan new".
  CommandArgs topic;
  std::copy_if(rest.begin(), rest.end(), std::back_inserter(topic), [](const std::string& word) { return !IsHelpWord(word); });
  // Covers "help", "--help" and "-h" alone as well as any mix of just these. It also makes sure
  // that topic[0] and topic.begin() + 1 below exist.
  if (topic.empty()) {
    PrintFullHelp(out);
    return ExitOk;
  }
  const CommandArgs words(topic.begin() + 1, topic.end());
  const std::string_view subcommand = SubcommandOf(topic[0], words);
  // One word may follow the command if it names a form, otherwise none may: "help plan new"
  // passes, while "help plan bogus", "help info x" and "help plan new x" are refused. The count is
  // tested first, so a refused request prints no help before its error. PrintCommandHelp then
  // catches a first word that has no entry.
  if (words.size() > (subcommand.empty() ? 0u : 1u) || !PrintCommandHelp(out, topic[0], subcommand))
    return UsageError(err, asked, "no command '" + Joined(topic) + "'");
  return ExitOk;
}

// Picks what to do from the first word alone and answers the exit code. The order matters:
// "--version" and the help words are settled first since they are not in Commands, then the table
// is searched, and a word found nowhere is a usage error.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Has to come before args.front() and args.begin() + 1, neither of which is allowed on an empty
  // list.
  if (args.empty()) {
    err << "tarnwick-cli: no command given; see tarnwick-cli --help\n";
    return ExitUsage;
  }
  const std::string& command = args.front();
  const CommandArgs rest(args.begin() + 1, args.end());
  if (command == "--version") {
    out << "tarnwick-cli " << TARNWICK_VERSION << "\n";
    return ExitOk;
  }
  // The word as typed goes along, so that an error can name "-h" or "--help" and not just "help".
  // All three take a topic: "-h export" does the same as "help export".
  if (command == "help" || IsHelpWord(command)) return RunHelp(command, rest, out, err);
  for (const Command& known : Commands) {
    if (known.name != command) continue;
    // "--help" anywhere among a command's words, as in "export demo.map --help".
    if (std::any_of(rest.begin(), rest.end(), IsHelpWord)) {
      // The runner is not called, so help is shown even when the other words would be wrong usage,
      // and no file is touched. In return no command can be given a file named exactly "-h" or
      // "--help"; "./--help" gets through, because only whole words are compared.
      PrintCommandHelp(out, command, SubcommandOf(command, rest));
      return ExitOk;
    }
    return known.run(rest, out, err);
  }
  // Reached by an unknown word with "--help" after it as well, since that is looked for only once
  // a name has matched.
  return UsageError(err, "unknown command '" + command + "'", "see tarnwick-cli --help");
}

}  // namespace

// The one function here that other files can call; the rest sits in the unnamed namespace. The
// streams are parameters, so a caller can collect the output in memory instead of printing it.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Kept until after the flush, because the command's own result decides whether a failed write
  // may still change the exit code.
  const int code = RunCommand(args, out, err);
  // What a command printed may still sit in a buffer: a full disk, a full device or a reader that
  // went away shows only now, and the output is then cut short.
  out.flush();
  // Stream error flags stay set until cleared, so this sees a write that failed in the middle of
  // the command as well as a failed flush. A code other than ExitOk is passed on unchanged.
  if (!out && code == ExitOk) return FileError(err, "standard output", "write failed");
  return code;
}

}  // namespace tarnwick::cli
