#include <charconv>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "cli/apply_script.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "core/document/editor_host.h"
#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/util/program_random.h"

namespace tarnwick::cli {

namespace {

struct ApplyArgs {
  std::string mapPath;
  std::optional<std::pair<int, int>> newSize;
  std::string scriptPath;
  std::string outPath;
};

std::optional<int> ParseMapSide(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > MapDocument::MaxMapSize)
    return std::nullopt;
  return value;
}

// "WxH" with both sides 1..999.
std::optional<std::pair<int, int>> ParseMapSize(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto width = ParseMapSide(std::string_view(text).substr(0, x));
  const auto height = ParseMapSide(std::string_view(text).substr(x + 1));
  if (!width || !height) return std::nullopt;
  return std::pair{*width, *height};
}

// Empty on success, else the usage problem.
std::string ReadArgs(const CommandArgs& args, ApplyArgs& parsed) {
  std::vector<std::string> positional;
  bool haveOut = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-o" || arg == "--new") {
      if (i + 1 >= args.size()) return arg + " needs a value";
      const std::string& value = args[++i];
      if (arg == "-o") {
        if (haveOut) return "-o given twice";
        haveOut = true;
        parsed.outPath = value;
      } else {
        if (parsed.newSize) return "--new given twice";
        parsed.newSize = ParseMapSize(value);
        if (!parsed.newSize) return "--new takes WxH with both sides 1..999";
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option '" + arg + "'";
    } else {
      positional.push_back(arg);
    }
  }
  const std::size_t wanted = parsed.newSize ? 1 : 2;
  if (positional.size() != wanted)
    return positional.size() < wanted ? "give (MAP | --new WxH) SCRIPT -o OUT.map" : "too many arguments";
  if (!haveOut || parsed.outPath.empty()) return "no output map given (-o OUT.map)";
  if (!parsed.newSize) parsed.mapPath = positional[0];
  parsed.scriptPath = positional.back();
  return {};
}

}  // namespace

int RunApply(const CommandArgs& args, std::ostream&, std::ostream& err) {
  ApplyArgs parsed;
  if (const std::string problem = ReadArgs(args, parsed); !problem.empty()) {
    err << "tarnwick-cli: apply: " << problem << "\n";
    return ExitUsage;
  }

  std::ifstream scriptFile(parsed.scriptPath, std::ios::binary);
  if (!scriptFile) {
    err << "tarnwick-cli: " << parsed.scriptPath << ": cannot read the script\n";
    return ExitFailed;
  }
  std::ostringstream scriptText;
  scriptText << scriptFile.rdbuf();
  const ScriptParse script = ParseApplyScript(scriptText.str());
  if (script.errorLine != 0) {
    err << parsed.scriptPath << ":" << script.errorLine << ": " << script.error << "\n";
    return ExitFailed;
  }

  auto doc = std::make_unique<MapDocument>();
  std::string reason;
  if (parsed.newSize) {
    doc->MapWidth = parsed.newSize->first;
    doc->MapHeight = parsed.newSize->second;
  } else if (!ReadMapFile(*doc, parsed.mapPath, false, &reason)) {
    err << "tarnwick-cli: " << parsed.mapPath << ": " << reason << "\n";
    return ExitFailed;
  }

  // A fresh generator, as at the editor's start, so a script always paints the same pieces.
  ToolState tools;
  ProgramRandom random;
  NullEditorHost host;
  ViewState view;
  view.ZoomFactor = 1.0;
  MouseDispatch dispatch(ToolContext{*doc, tools, random, host}, view);
  RunApplyScript(script.commands, ScriptTarget{dispatch, tools, host});

  if (!WriteMapFile(*doc, parsed.outPath, &reason)) {
    err << "tarnwick-cli: " << parsed.outPath << ": " << reason << "\n";
    return ExitFailed;
  }
  return ExitOk;
}

}  // namespace tarnwick::cli
