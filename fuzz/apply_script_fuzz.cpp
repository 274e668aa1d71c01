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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  cli::ScriptParse script = cli::ParseApplyScript({reinterpret_cast<const char*>(data), size});
  if (script.errorLine != 0) {
    if (script.error.empty() || !script.commands.empty()) std::abort();
    // Messages show control characters escaped.
    for (const char c : script.error)
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
    return 0;
  }
  // No set file from elsewhere: the target reads nothing outside its folder.
  std::erase_if(script.commands, [](const cli::ScriptCommand& command) {
    return command.kind == cli::ScriptCommand::Kind::LoadSets && command.file.find('/') != std::string::npos;
  });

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
  (void)cli::RunApplyScript(script.commands, cli::ScriptTarget{*doc, dispatch, tools, host, sets, Folder(), "fuzz", messages});
  for (const char c : messages.str())
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') std::abort();
  std::string bytes;
  if (!EncodeMapFile(*doc, 0.0, bytes)) std::abort();
  return 0;
}
