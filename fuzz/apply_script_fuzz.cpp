// The apply script reader, and the commands it reads run on a small map, as "tarnwick-cli apply"
// runs them; the result is encoded as a map file in memory instead of being written. Set files
// are loaded only from this target's own folder, which holds the demo's "quorv.set".

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/apply_script.h"
#include "cli/demo_workspace.h"
#include "core/document/map_file.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/util/program_random.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// The process's folder, with the demo object sets that scripts may load.
const fs::path& Folder() {
  static const bool setsWritten = [] {
    std::ofstream sets(tarnwick::fuzz::ProcessFolder() / "quorv.set", std::ios::binary);
    sets << tarnwick::cli::DemoObjectSetText();
    return true;
  }();
  (void)setsWritten;
  return tarnwick::fuzz::ProcessFolder();
}

// Every line read: a bad one stops the reading with a reason, in which control characters are
// escaped.
void ForEachScriptLineChecked(std::string_view text, bool& good) {
  tarnwick::cli::ForEachScriptLine(text, [&good](int number, std::string_view line) {
    std::optional<tarnwick::cli::ScriptCommand> command;
    const std::string reason = tarnwick::cli::ParseScriptLine(line, number, command);
    if (reason.empty()) return true;
    if (command) std::abort();
    for (const char c : reason)
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
    good = false;
    return false;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // As the command does: the whole script checked first, then read again and run.
  bool good = true;
  ForEachScriptLineChecked(text, good);
  if (!good) return 0;

  static const auto doc = std::make_unique<MapDocument>();
  doc->NewMap(24, 18);
  ToolState tools;
  ProgramRandom random;
  cli::ScriptHost host;
  ViewState view;
  view.ZoomFactor = 1.0;
  MouseDispatch dispatch(ToolServices{*doc, tools, random, host}, view);
  ObjectSetList sets;
  std::ostringstream messages;
  cli::ScriptRunner runner(cli::ScriptTarget{*doc, dispatch, tools, host, sets, Folder(), "fuzz", messages});
  cli::ForEachScriptLine(text, [&](int number, std::string_view line) {
    std::optional<cli::ScriptCommand> command;
    if (!cli::ParseScriptLine(line, number, command).empty()) std::abort();  // it was good a moment ago
    // No set file from elsewhere: the target reads nothing outside its folder.
    if (!command || (command->kind == cli::ScriptCommand::Kind::LoadSets && command->file.find('/') != std::string::npos))
      return true;
    return runner.Run(*command);
  });
  for (const char c : messages.str())
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') std::abort();
  std::string bytes;
  if (!EncodeMapFile(doc->Map(), 0.0, bytes)) std::abort();
  // Nothing of this input left running into the next: the leak check would take the buffers of
  // a step still being packed for lost.
  doc->FinishHistoryPacking();
  return 0;
}
