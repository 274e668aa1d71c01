#include <charconv>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "cli/apply_script.h"
#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/shown_text.h"
#include "core/document/editor_host.h"
#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "core/objects/object_set.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/util/file_access.h"
#include "core/util/program_random.h"

namespace tarnwick::cli {

namespace {

// When newSize is set, mapPath stays empty and a new map takes the place of a read one.
struct ApplyArgs {
  std::string mapPath;
  std::optional<std::pair<int, int>> newSize;
  std::string scriptPath;
  std::string outPath;
};

std::optional<int> ParseMapSide(std::string_view text) {
  int value = 0;
  // from_chars skips no blanks and takes no plus sign, and comparing its end with the text's end
  // refuses leftovers such as "40a". Empty text and numbers too large for an int come back as
  // errors.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > MapDocument::MaxMapSize)
    return std::nullopt;
  return value;
}

// "WxH" with both sides 1..999.
std::optional<std::pair<int, int>> ParseMapSize(const std::string& text) {
  // Splits at the first "x": "40x30" gives 40 and 30, while "40x30x2" fails because "30x2" is not
  // a whole number.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto width = ParseMapSide(std::string_view(text).substr(0, x));
  const auto height = ParseMapSide(std::string_view(text).substr(x + 1));
  if (!width || !height) return std::nullopt;
  return std::pair{*width, *height};
}

// Empty on success, else the usage problem.
std::string ReadArgs(const CommandArgs& args, ApplyArgs& parsed) {
  ParsedArgs words;
  if (std::string problem = ParseArgs(args, {}, {"-o", "--new"}, words); !problem.empty()) return problem;
  if (words.Values.count("--new")) {
    parsed.newSize = ParseMapSize(words.Values["--new"]);
    if (!parsed.newSize) return "--new takes WxH with both sides 1..999";
  }
  // With --new the map's place falls away and only the script is expected.
  const std::size_t wanted = parsed.newSize ? 1 : 2;
  if (words.Positional.size() != wanted)
    return words.Positional.size() < wanted ? "give (MAP | --new WxH) SCRIPT -o OUT.map" : "too many arguments";
  parsed.outPath = words.ValueOr("-o", "");
  if (parsed.outPath.empty()) return "no output map given (-o OUT.map)";
  if (!parsed.newSize) parsed.mapPath = words.Positional[0];
  // The script is the last word in both forms, also when it is the only one.
  parsed.scriptPath = words.Positional.back();
  return {};
}

// Reads the script line by line, each line parsed and handed to `run` (none: only checked). A bad
// line, or a run that stops, ends the reading; answers whether it went through to the end.
bool ReadScript(const std::string& path, const std::function<bool(const ScriptCommand&)>& run, std::ostream& err) {
  int badLine = 0;
  std::string reason;
  bool stopped = false;
  const Result read = ForEachScriptFileLine(path, [&](int number, std::string_view line) {
    std::optional<ScriptCommand> command;
    reason = ParseScriptLine(line, number, command);
    if (!reason.empty()) {
      badLine = number;
      return false;
    }
    if (command && run && !run(*command)) {
      stopped = true;
      return false;
    }
    return true;
  });
  if (!read) {
    FileError(err, path, "cannot read the script: " + read.Reason());
    return false;
  }
  if (badLine != 0) {
    err << Shown(path) << ":" << badLine << ": " << Shown(reason) << "\n";
    return false;
  }
  return !stopped;
}

}  // namespace

int RunApply(const CommandArgs& args, std::ostream&, std::ostream& err) {
  ApplyArgs parsed;
  if (const std::string problem = ReadArgs(args, parsed); !problem.empty()) return UsageError(err, "apply", problem);
  // The whole script is checked before any press, so that a bad line anywhere leaves the map
  // unwritten; then it is read again and run. Neither reading holds more than one line.
  if (!ReadScript(parsed.scriptPath, {}, err)) return ExitFailed;

  auto doc = std::make_unique<MapDocument>();
  if (parsed.newSize) {
    doc->NewMap(parsed.newSize->first, parsed.newSize->second);
  } else {
    MapValue read;
    if (!ReadMapForCommand(read, parsed.mapPath, err)) return ExitFailed;
    doc->LoadMap(std::move(read));
  }

  // A fresh generator, as at the editor's start, so a script always paints the same pieces.
  ToolState tools;
  ProgramRandom random;
  ScriptHost host;
  ViewState view;
  view.ZoomFactor = 1.0;
  MouseDispatch dispatch(ToolServices{*doc, tools, random, host}, view);
  ObjectSetList sets;
  const std::filesystem::path scriptFolder = std::filesystem::path(parsed.scriptPath).parent_path();
  ScriptRunner runner(ScriptTarget{*doc, dispatch, tools, host, sets, scriptFolder, parsed.scriptPath, err});
  if (!ReadScript(parsed.scriptPath, [&runner](const ScriptCommand& command) { return runner.Run(command); }, err))
    return ExitFailed;

  if (const Result written = WriteMapFile(doc->Map(), parsed.outPath, SpecialTarget::WriteThrough); !written)
    return FileError(err, parsed.outPath, written.Reason());
  return ExitOk;
}

}  // namespace tarnwick::cli
